// Feeds arbitrary text to the value-serialisation reader: it must give a
// value or its error, never crash, hang or build a class it was not given.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kit/SerialRecord.h"
#include "kit/SerialRegistry.h"
#include "kit/Serializer.h"
#include "kit/Unserializer.h"

namespace {

using V = kit::SerialValue;

struct Pos : kit::SerialRecord {
  double x = 0;
  double y = 0;
  std::string serialClassName() const override { return "fuzz.Pos"; }
  V::Fields serialFields() const override { return {{"x", V::number(x)}, {"y", V::number(y)}}; }
  void setSerialFields(const V::Fields& f) override {
    x = V::field(f, "x").asFloat();
    y = V::field(f, "y").asFloat();
  }
};

struct Bag : kit::SerialRecord {
  V items;
  std::string serialClassName() const override { return "fuzz.Bag"; }
  V::Fields serialFields() const override { return {{"items", items}}; }
  void setSerialFields(const V::Fields& f) override {
    items = V::field(f, "items");
    items.asArray();
  }
};

const kit::SerialRegistry& sampleRegistry() {
  static const kit::SerialRegistry r = [] {
    kit::SerialRegistry reg;
    reg.addClass<Pos>("fuzz.Pos");
    reg.addClass<Bag>("fuzz.Bag");
    reg.addEnum("fuzz.State", {{"OFF", 0}, {"ON", 1}, {"PAIR", 2}});
    return reg;
  }();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const V value = kit::Unserializer::run(text, sampleRegistry());
    // What was read writes again and reads back as the same value.
    const std::string again = kit::Serializer::run(value);
    if (!(kit::Unserializer::run(again, sampleRegistry()) == value)) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
