// Fuzzes the face recipe text and the faces file. The input is a recipe, a
// line break, then the faces file. Only the readers' own errors
// (std::runtime_error) may come out, and a recipe without negative numbers
// must read back as it writes. (The marker sheets: fuzz_facemarkers.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Guarded.h"
#include "core/Random.h"
#include "data/FaceSpec.h"
#include "data/Faces.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Random::seed(size);
  const size_t line = text.find('\n');
  const std::string recipe(text.substr(0, line));
  const std::string file(line == std::string_view::npos ? "" : text.substr(line + 1));

  const face::Spec spec = face::Spec::fromString(recipe);
  const bool negative = spec.shoulders < 0 || spec.head < 0 || spec.eyes < 0 || spec.noseMouth < 0 ||
                        spec.palette < 0 || spec.flip < 0;
  if (!negative && face::Spec::fromString(spec.toString()) != spec) std::abort();
  (void)spec.getInvalid();

  guarded([&] {
    data::Faces::loadText(file, "Faces.xml");
    (void)data::Faces::getMetadata(spec);
  });
  data::Faces::reset();
  return 0;
}
