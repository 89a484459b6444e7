// What every fuzz target starts with.

// AddressSanitizer keeps freed blocks aside for a while (its quarantine,
// 256 MB unless told otherwise) to catch a use after free; one input frees
// far less than that, and the default grew every target to half a
// gigabyte. 32 MB still holds what many inputs free.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }
