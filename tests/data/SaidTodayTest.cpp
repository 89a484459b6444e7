// What was said today, kept as sets beside the day's facts: it weighs and
// writes exactly as the lists read straight out of the facts do, whatever
// happens to the facts in between (a snapshot put back, an older one, a
// list written or dropped by hand).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/StringUtil.h"
#include "data/SaidToday.h"
#include "facts/FactSet.h"

namespace data {
namespace {

// The lists as the day's facts hold them, read and written in place each
// time: what the sets must agree with.
class ListsInTheFacts {
 public:
  explicit ListsInTheFacts(booth::FactSet& facts) : facts_(facts) {}

  int32_t weight(const std::string& line) const {
    const bool scripted = isYes(SaidToday::kScriptedNow);
    if (holds(scripted ? SaidToday::kByWalkIns : SaidToday::kByScripted, line)) return 2;
    if (holds(SaidToday::kBefore, line)) return 1;
    return 0;
  }
  void note(const std::string& line) {
    if (line.empty()) return;
    add(SaidToday::kNow, line);
    if (isYes(SaidToday::kScriptedNow)) {
      add(SaidToday::kByScripted, line);
    } else if (isYes(SaidToday::kScriptedToCome)) {
      add(SaidToday::kByWalkIns, line);
    }
  }
  void nextEntrant(bool scripted, bool scriptedToCome) {
    facts_.setValueText(SaidToday::kBefore, facts_.getValueText(SaidToday::kNow).value_or(""));
    facts_.setValueText(SaidToday::kNow, "");
    facts_.setValueText(SaidToday::kScriptedNow, scripted ? "YES" : "NO");
    facts_.setValueText(SaidToday::kScriptedToCome, scriptedToCome ? "YES" : "NO");
  }

 private:
  bool holds(const char* path, const std::string& line) const {
    const std::optional<std::string> list = facts_.getValueText(path);
    if (!list) return false;
    for (const std::string_view item : StringUtil::splitViews(*list, ';'))
      if (item == line) return true;
    return false;
  }
  void add(const char* path, const std::string& line) {
    if (holds(path, line)) return;
    const std::string list = facts_.getValueText(path).value_or("");
    facts_.setValueText(path, list.empty() ? line : list + ";" + line);
  }
  bool isYes(const char* path) const {
    return facts_.getValueText(path) == std::optional<std::string>("YES");
  }

  booth::FactSet& facts_;
};

const char* const kPaths[] = {SaidToday::kNow,       SaidToday::kBefore,      SaidToday::kByScripted,
                              SaidToday::kByWalkIns, SaidToday::kScriptedNow, SaidToday::kScriptedToCome};

// The six facts as text, "-" for an absent one.
std::string saidFacts(const booth::FactSet& facts) {
  std::string out;
  for (const char* path : kPaths) out += facts.getValueText(path).value_or("-") + "|";
  return out;
}

// Lines from our speech file, the empty one and one that only a switch
// would leave empty among them.
const std::vector<std::string> kLines = {"Good day.",
                                         "Hello, inspector.",
                                         "Here are my documents.",
                                         "I am coming home.",
                                         "Home is home.",
                                         "A month.",
                                         "Thank you.",
                                         "",
                                         "This is not fair."};

TEST(SaidTodayTest, WeighsAndWritesAsTheListsInTheFactsDo) {
  // What happens to the day's facts between two steps.
  enum Step { NOTE, NEXT, RESUME_NOW, RESUME_OLDER, WRITE_BY_HAND, DROP_BY_HAND, OTHER_FACT, kNumSteps };
  std::mt19937 draw(20240611);
  int32_t weighed = 0;
  int32_t stepsTaken[kNumSteps] = {};
  for (int32_t run = 0; run < 40; ++run) {
    auto facts = std::make_shared<booth::FactSet>();
    booth::FactSet expected;
    facts->setValueText("Day/Id", "2");
    expected.setValueText("Day/Id", "2");
    SaidToday said;
    ListsInTheFacts lists(expected);
    // Snapshots taken on the way: the facts, and what they held then.
    std::vector<std::pair<std::shared_ptr<booth::FactSet>, booth::FactSet>> snapshots;
    for (int32_t i = 0; i < 120; ++i) {
      const auto step = static_cast<Step>(draw() % kNumSteps);
      ++stepsTaken[step];
      const std::string& line = kLines[draw() % kLines.size()];
      switch (step) {
        case NOTE:
          said.note(*facts, line);
          lists.note(line);
          break;
        case NEXT: {
          const bool scripted = draw() % 3 == 0;
          const bool toCome = draw() % 2 == 0;
          said.nextEntrant(*facts, scripted, toCome);
          lists.nextEntrant(scripted, toCome);
          snapshots.emplace_back(facts->clone(), expected);
          break;
        }
        case RESUME_NOW:
          // The day's facts replaced by a copy of themselves.
          facts = facts->clone();
          break;
        case RESUME_OLDER:
          if (snapshots.empty()) break;
          {
            const auto& [older, heldThen] = snapshots[draw() % snapshots.size()];
            facts = older->clone();
            expected = heldThen;
          }
          break;
        case WRITE_BY_HAND: {
          const char* path = kPaths[draw() % 6];
          facts->setValueText(path, line);
          expected.setValueText(path, line);
          break;
        }
        case DROP_BY_HAND: {
          const std::string path = kPaths[draw() % 6];
          facts->keepOnly([&path](const std::string& p) { return p != path; });
          expected.keepOnly([&path](const std::string& p) { return p != path; });
          break;
        }
        case OTHER_FACT:
          facts->setValueText("Day/Other" + std::to_string(i), "x");
          expected.setValueText("Day/Other" + std::to_string(i), "x");
          break;
        case kNumSteps:
          break;
      }
      ASSERT_EQ(saidFacts(*facts), saidFacts(expected))
          << "run " << run << ", step " << i << " (" << step << ")";
      for (const std::string& each : kLines) {
        ASSERT_EQ(said.weight(*facts, each), lists.weight(each))
            << "run " << run << ", step " << i << " (" << step << "): \"" << each << "\"";
        ++weighed;
      }
    }
  }
  for (const int32_t taken : stepsTaken) EXPECT_GT(taken, 100);
  EXPECT_GT(weighed, 40000);
}

}  // namespace
}  // namespace data
