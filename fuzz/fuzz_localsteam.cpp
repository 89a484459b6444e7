// The achievements file of the local service from outside bytes: reading
// must never crash or hang, and what it writes back must read back to the
// same text (nothing it kept or read changes on a second round).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/LocalSteam.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kit::LocalSteam first("");
  first.readText(text);
  const std::string written = first.toText();
  kit::LocalSteam second("");
  second.readText(written);
  if (second.toText() != written) __builtin_trap();
  (void)second.board("B");
  return 0;
}
