// The scale on the days of the search: an entrant who weighs more than the
// resident card says carries something hidden, and the bulletin of day 11
// says "If the scale disagrees, search them". The careful inspector (the
// referee) asks about the scale, the search button comes down, the search
// photograph shows what is hidden, and the entrant is turned away; what
// the inspector asks, and what the entrant answers, fit the numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Random.h"
#include "data/Error.h"
#include "entrants/DayTables.h"
#include "entrants/Traveler.h"
#include "facts/GameState.h"
#include "media/Lang.h"
#include "rules/Env.h"
#include "support/DayDriver.h"
#include "support/GamePack.h"
#include "support/Referee.h"

namespace {

// The whole kilograms at the start of a weight text ("93kg").
int32_t kilograms(const std::string& text) { return text.empty() ? 0 : std::stoi(text); }

struct Weighed {
  std::string who;
  std::string fault;
  int32_t scale = 0;
  int32_t paper = 0;
  std::vector<std::string> lines;
  bool searched = false;
  bool hiddenShown = false;
  referee::Decision decision = referee::Decision::NONE;
  bool citation = false;
};

// Plays days `first` to `last`, `visits` entrants each, as the referee says,
// and keeps every entrant whose scale disagrees with the card or the decree.
// The van driver of day 11 comes first, six times a day, so that the scale
// is read often; the walk-ins after him carry their own faults.
std::vector<Weighed> weighDays(int32_t first, int32_t last, int32_t visits) {
  std::vector<Weighed> out;
  for (int32_t n = first; n <= last; ++n) {
    GameState::create();
    Random::seed(9100 + n);
    const auto day = DayTables::getDay(n);
    day->makeTravelerTest(std::vector<std::string>(6, "DRIVER_PANEK"));
    DayDriver driver(day);
    for (int32_t i = 0; i < visits; ++i) {
      const size_t said = driver.lines().size();
      const DayDriver::Visit v = driver.playVisit(DayDriver::Play::CORRECT);
      booth::Env& env = *driver.engine().env;
      if (!env.traveler) continue;
      const std::string scale = env.getFactValueText("Booth/Weight", "");
      std::string paper;
      for (const char* kind : {"ResidentCard", "RefugeDecree"}) {
        if (env.hadPaper(kind) && env.getFactValueText(std::string(kind) + "/Weight", "") != scale)
          paper = env.getFactValueText(std::string(kind) + "/Weight", "");
      }
      if (paper.empty()) continue;
      Weighed w;
      w.who = v.travelerId;
      w.fault = env.traveler->modifiedError ? env.traveler->modifiedError->id : "";
      w.scale = kilograms(scale);
      w.paper = kilograms(paper);
      w.lines.assign(driver.lines().begin() + static_cast<std::ptrdiff_t>(said), driver.lines().end());
      w.searched = env.hadPaper("Photo");
      for (const char* fact : {"ContrabandBack", "ContrabandBackLegL", "ContrabandBackLegR"}) {
        if (w.searched && env.getImageBitmapData("Photo", fact, 1, 0, 0)) w.hiddenShown = true;
      }
      w.decision = v.verdict.decision;
      w.citation = v.citation;
      out.push_back(w);
    }
  }
  return out;
}

class ScaleAndSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
  }
};

TEST_F(ScaleAndSearchTest, AScaleThatDisagreesReadsMoreAndTheWordsSaySo) {
  const std::vector<Weighed> weighed = weighDays(11, 15, 100);
  ASSERT_GE(weighed.size(), 30u);
  for (const Weighed& w : weighed) {
    SCOPED_TRACE(w.who + " " + w.fault);
    // Something hidden weighs: the scale reads more than the paper.
    EXPECT_GT(w.scale, w.paper);
    for (const std::string& line : w.lines) {
      EXPECT_EQ(line.find("less"), std::string::npos) << line;
      EXPECT_EQ(line.find("lighter"), std::string::npos) << line;
    }
  }
}

TEST_F(ScaleAndSearchTest, TheCarefulInspectorSearchesWhoWeighsMoreThanTheCard) {
  const std::vector<Weighed> weighed = weighDays(11, 15, 100);
  int32_t cards = 0;
  bool panek = false;
  for (const Weighed& w : weighed) {
    if (w.fault != "Traveler-Weight") continue;
    SCOPED_TRACE(w.who);
    ++cards;
    panek = panek || w.who == "DRIVER_PANEK";
    EXPECT_TRUE(w.searched);
    EXPECT_TRUE(w.hiddenShown);
    EXPECT_EQ(w.decision, referee::Decision::DENY);
    EXPECT_FALSE(w.citation);
  }
  EXPECT_GE(cards, 30);
  EXPECT_TRUE(panek);
}

}  // namespace
