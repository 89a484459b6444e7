// Fuzzes the facts file reader: the input read as a facts file, then every
// paper's default facts and expiry date, every group for every nation, the
// invalidation and citation rules of every fact, and every draw of the world
// with a fixed random source. Only the reader's own errors
// (std::runtime_error) may come out; anything else, a crash or a hang is a
// fault.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Guarded.h"
#include "calendar/Gregorian.h"
#include "core/Random.h"
#include "data/Errors.h"
#include "data/FactDef.h"
#include "data/Facts.h"
#include "data/PaperDef.h"
#include "data/WorldDef.h"
#include "facts/FactSet.h"

namespace {

void queryEverything() {
  altdate::Gregorian today;
  today.set(false, nullptr, 1982, 10, 23);
  std::vector<std::string> nations;
  guarded([&] { nations = data::Facts::debugGetNations(); });
  nations.emplace_back("Nowhere");
  for (const std::string& id : data::Facts::debugGetAllPaperIds()) {
    (void)data::Facts::getFacts(id);
    guarded([&] { (void)data::Facts::generatePaperExpirationDate(id, today, 12); });
    for (const auto& fact : data::Facts::getPaperDef(id)->factDefs) {
      (void)data::Facts::getCiteText(fact->path, "x*");
      for (const std::string& nation : nations) {
        (void)data::Facts::getFactInvalidatesPath(fact->path, "x", nation, fact->path);
      }
    }
  }
  for (const std::string& nation : nations) {
    (void)data::Facts::getFactGroups(nation);
    guarded([&] { (void)data::Facts::getRandomIssuingCity(nation); });
    guarded([&] { (void)data::Facts::getRandomPurpose(nation, std::string("a b c"), std::nullopt, true); });
    guarded([&] { (void)data::Facts::getPotentiallyValidPurposes(nation, std::nullopt); });
  }
  for (const int32_t count : {-1, 0, 1, 3}) {
    guarded([&] { (void)data::Facts::getRandomAccessNations(true, count); });
    guarded([&] { (void)data::Facts::getRandomAccessNations(false, count); });
  }
  guarded([] { (void)data::Facts::getRandomNationality(); });
  guarded([] { (void)data::Facts::getRandomNationality(std::string("visit")); });
  guarded([] { (void)data::Facts::getRandomJob(); });
  guarded([] { (void)data::Facts::getRandomDistrict(); });
  guarded([] { (void)data::Facts::getRandomVaccine(); });
  guarded([] { (void)data::Facts::getRandomDuration(std::string("visit")); });
  guarded([] { (void)data::Facts::getDurationText("1"); });
  guarded([] { (void)data::Facts::getRulebookPageMask(std::string("a"), std::string("b")); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The random source walks through a fixed cycle, so every run repeats.
  int32_t step = 0;
  Random::setSource([&step] { return static_cast<double>((step++ * 7919) % 1000) / 1000.0; });
  guarded([&] {
    data::Facts::loadText(text, "Facts.xml");
    queryEverything();
  });
  data::Facts::reset();
  data::Errors::reset();
  Random::reset();
  return 0;
}
