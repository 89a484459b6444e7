// What every fuzz target starts with.

// AddressSanitizer keeps freed blocks aside for a while (its quarantine,
// 256 MB unless told otherwise) to catch a use after free; one input frees
// far less than that, and the default grew every target to half a
// gigabyte. 16 MB still holds what many inputs free, and keeps a target's
// peak under 128 MB: past half of the -rss_limit_mb that CI gives (256),
// libFuzzer purges the allocator every second, which empties the
// quarantine and hands its pages back, and the target then spent a third
// of its time faulting them in again (32 MB put most targets just past it).
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

// Undefined behaviour stops the target as a crash does: by default the
// fuzz build only prints it and goes on, and the run then passed.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
