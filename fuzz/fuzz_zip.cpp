// Feeds arbitrary bytes to the zip reader: it must either list entries or
// throw its error, never crash, hang or allocate beyond the input's size.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "kit/Zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto entries = kit::Zip::read(std::span<const uint8_t>(data, size), "fuzz.zip");
    size_t total = 0;
    for (const kit::ZipEntry& e : entries) total += e.data.size() + e.name.size();
    if (total > size * 2 + 1024) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
