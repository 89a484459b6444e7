// The soak tester: the title's hidden tap rhythms, the soak script's
// commands at a live booth, the day soaker's default play judged by the
// referee, and a whole run from a new game to an ending in a save folder of
// its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/desk/DeskItem.h"
#include "booth/paper/Paper.h"
#include "core/Clock.h"
#include "core/Node.h"
#include "core/Random.h"
#include "core/Sanitizers.h"
#include "core/Stater.h"
#include "core/TabParser.h"
#include "devtools/DaySoaker.h"
#include "devtools/SoakHeadless.h"
#include "devtools/SoakJudge.h"
#include "devtools/SoakTapper.h"
#include "devtools/Soaker.h"
#include "entrants/Day.h"
#include "entrants/Traveler.h"
#include "facts/GameState.h"
#include "kit/Files.h"
#include "kit/Steam.h"
#include "papers/Approval.h"
#include "papers/PaperDef.h"
#include "persistence/SaveFolders.h"
#include "persistence/SaveManager.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "shell/GameFixture.h"
#include "shell/Options.h"
#include "shell/ScreenPeers.h"
#include "shell/screen/day/DayScreen.h"
#include "shell/screen/title/TitleScreen.h"
#include "support/DayPlayer.h"
#include "ui/Layout.h"

namespace {

using Strings = std::vector<std::string>;

// --- the tap rhythms ---------------------------------------------------------

// Presses at the given times (seconds) in the tap zone; the soak id each
// press started, "" for none.
Strings pressAt(std::vector<SoakTapper>& tappers, const std::vector<double>& times,
                const kit::Point& where = kit::Point(3, 3)) {
  Strings out;
  for (const double t : times)
    out.push_back(SoakTapper::onTitlePress(tappers, where, 570, 320, t).value_or(""));
  return out;
}

// The times of a rhythm entered from `start`: the starting press and one
// press per interval.
std::vector<double> rhythm(const SoakTapper& tapper, double start) {
  std::vector<double> times{start};
  for (const double gap : tapper.taps) times.push_back(times.back() + gap);
  return times;
}

TEST(SoakTapperTest, EachRhythmStartsItsOwnRunOnItsLastPress) {
  auto tappers = SoakTapper::makeTitleTappers();
  ASSERT_EQ(tappers.size(), 2u);
  EXPECT_EQ(tappers[0].soakId, "help-corvane");
  EXPECT_EQ(tappers[1].soakId, "ignore-corvane");
  for (const SoakTapper& t : tappers) EXPECT_EQ(t.taps.size(), 9u);
  for (size_t which = 0; which < 2; ++which) {
    auto fresh = SoakTapper::makeTitleTappers();
    const Strings got = pressAt(fresh, rhythm(fresh[which], 5.0));
    Strings want(10, "");
    want.back() = fresh[which].soakId;
    EXPECT_EQ(got, want) << which;
    // The completed tapper starts again from nothing.
    EXPECT_EQ(fresh[which].tapIndex, 0);
    EXPECT_EQ(fresh[which].tapTime, 0);
  }
}

// Early, late, a press outside the zone: each breaks the rhythm; a press
// out of time is the next try's starting press.
TEST(SoakTapperTest, APressOutOfTimeOrOutsideTheZoneStartsOver) {
  const std::vector<double> help = rhythm(SoakTapper::makeTitleTappers()[0], 10.0);
  struct Case {
    const char* what;
    std::vector<double> times;
    std::optional<size_t> outsideAt;
    bool completes;
  };
  std::vector<double> early = help;
  early[4] -= 0.15;
  std::vector<double> late = help;
  late[6] += 0.15;
  // 0.08 s late, and the next press as much early against it.
  std::vector<double> nearlyLate = help;
  nearlyLate[6] += 0.08;
  // A stray press just before the rhythm: the rhythm's first press is out
  // of time after it and becomes the starting press.
  std::vector<double> strayFirst{9.3};
  strayFirst.insert(strayFirst.end(), help.begin(), help.end());
  const std::vector<Case> cases = {
      {"in time", help, std::nullopt, true},
      {"within the tolerance", nearlyLate, std::nullopt, true},
      {"one press early", early, std::nullopt, false},
      {"one press late", late, std::nullopt, false},
      {"a stray press first", strayFirst, std::nullopt, true},
      {"a press outside the zone", help, size_t{5}, false},
  };
  for (const Case& c : cases) {
    auto tappers = SoakTapper::makeTitleTappers();
    Strings got;
    for (size_t i = 0; i < c.times.size(); ++i) {
      const kit::Point where = c.outsideAt && *c.outsideAt == i ? kit::Point(200, 200) : kit::Point(2, 8);
      got.push_back(SoakTapper::onTitlePress(tappers, where, 570, 320, c.times[i]).value_or(""));
    }
    const bool completed = std::count(got.begin(), got.end(), "help-corvane") == 1;
    EXPECT_EQ(completed, c.completes) << c.what;
  }
  // Right after a broken try, the rhythm can be entered again at once: the
  // press that broke it is the new starting press.
  auto tappers = SoakTapper::makeTitleTappers();
  std::vector<double> times = {1.0, 1.25, 1.5, 1.9};
  const std::vector<double> again = rhythm(tappers[0], 1.9);
  times.insert(times.end(), again.begin() + 1, again.end());
  const Strings got = pressAt(tappers, times);
  EXPECT_EQ(got.back(), "help-corvane");
}

// A press that completes the first rhythm is not offered to the second;
// a press in the bottom-right corner switches on the stash test.
TEST(SoakTapperTest, TheFirstCompletedRhythmWinsAndTheFarCornerTestsSnapshots) {
  std::vector<SoakTapper> tappers = {SoakTapper("a", {0.5, 0.5}), SoakTapper("b", {0.5, 0.5})};
  EXPECT_EQ(pressAt(tappers, {1.0, 1.5, 2.0}), (Strings{"", "", "a"}));
  EXPECT_EQ(tappers[1].tapIndex, 1) << "the second was not asked the last time";
  Soaker::testStash = false;
  SoakTapper::onTitlePress(tappers, kit::Point(565, 315), 570, 320, 3.0);
  EXPECT_TRUE(Soaker::testStash);
  EXPECT_EQ(tappers[1].tapIndex, 0) << "a press outside the tap zone resets";
  Soaker::testStash = false;
}

// --- the game with the soak tester ------------------------------------------------

class SoakGameTest : public GameTest {
 protected:
  // The game's own screens throughout.
  Game::Setup real(Strings args = {}) {
    Game::Setup s = setup();
    s.screens.clear();
    s.options = Options::parse(args);
    return s;
  }
  std::string saves() const { return temp.path() + "/saves/"; }
  std::string soakFolder() const { return saves() + "soak/"; }
  std::string logText() const {
    const std::string path = soakFolder() + Soaker::kLogName;
    return kit::Files::exists(path) ? kit::Files::readText(path) : std::string();
  }
  Strings logLines() const {
    Strings out;
    std::string line;
    for (const char c : logText()) {
      if (c == '\n') {
        out.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    return out;
  }
  // Frames until the test holds (at most `limit`).
  bool until(const std::function<bool()>& test, int limit) {
    for (int i = 0; i < limit && !test(); ++i) game->step();
    return test();
  }
  screen::DayScreen* dayPage() const {
    return dynamic_cast<screen::DayScreen*>(game->screens().gameScreen().get());
  }
};

// The rhythm pressed on the title page starts the run of its soak id,
// but only with the development switch.
TEST_F(SoakGameTest, TheTitleStartsARunFromItsRhythmOnlyWithTheDevelopmentSwitch) {
  for (const bool dev : {false, true}) {
    Soaker::reset();
    // One headless app at a time: the old one gives the timer back first.
    if (game) game->dispose();
    game.reset();
    startGame(real(dev ? Strings{"dev"} : Strings{}));
    game->step(90);
    auto title = std::dynamic_pointer_cast<screen::TitleScreen>(game->screens().gameScreen());
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(screen::TitleScreenPeer::soakSwitch(*title)) << "the title page hears its hidden switches";
    const kit::Point corner = title->localToGlobal(kit::Point(4, 4));
    // 60 frames a second: a quarter second is 15 frames.
    const std::vector<int> gaps = {15, 15, 30, 15, 15, 30, 15, 15, 30};
    app->click(corner.x, corner.y);
    for (const int gap : gaps) {
      game->step(gap);
      app->click(corner.x, corner.y);
    }
    if (dev) {
      ASSERT_NE(Soaker::instance, nullptr);
      EXPECT_EQ(Soaker::instance->soakId, "help-corvane");
      EXPECT_TRUE(Soaker::active);
      EXPECT_EQ(save::SaveFolders::saveDir(), soakFolder()) << "the run saves apart";
      EXPECT_FALSE(kit::Steam::active());
    } else {
      EXPECT_EQ(Soaker::instance, nullptr);
      EXPECT_FALSE(Soaker::active);
    }
  }
}

// --- the referee's word on a played day ----------------------------------------

// A day agrees when every decision and every keeping of a passport is the
// referee's and the day holds no citation; each visit that is not the
// referee's is named and expects one citation, unless the script meant it
// to be cited, which then must not be the referee's.
// A day's line in the run's log says how many passports wait in the
// envelope for the boat once a day has kept some: the flee and escape runs
// differ only by that count, so a run that ends otherwise than meant shows
// why in its own log.
TEST(SoakDayTest, ItsLineTellsThePassportsForTheBoatOnceThereAreAny) {
  SoakDay day;
  day.day = 21;
  day.citations = 1;
  day.money = 40;
  day.alive = {"wife", "son"};
  SoakVisit visit;
  visit.action = "approved";
  day.visits = {visit, visit};
  EXPECT_EQ(day.line(),
            "Day 21: 2 entrants (2 approved, 0 denied, 0 detained), 1 citation, $40, alive: wife son");
  day.escapePassports = 1;
  EXPECT_EQ(
      day.line(),
      "Day 21: 2 entrants (2 approved, 0 denied, 0 detained), 1 citation, $40, alive: wife son, 1 passport "
      "for the boat");
  day.escapePassports = 4;
  day.ending = "flee";
  EXPECT_EQ(
      day.line(),
      "Day 21: 2 entrants (2 approved, 0 denied, 0 detained), 1 citation, $40, alive: wife son, 4 passports "
      "for the boat, ending flee");
}

TEST(SoakJudgeTest, ADayAgreesInItsDecisionsItsPassportsAndItsCitations) {
  struct Visit {
    const char* action;
    const char* expected;
    bool kept;
    std::optional<bool> expectedKeep;
    bool meant;
  };
  struct Case {
    const char* name;
    std::vector<Visit> visits;
    int32_t citations;
    Strings problems;  // a word of each problem, in order
  };
  const Case cases[] = {
      {"all as the referee says",
       {{"approved", "approved", true, true, false}, {"denied", "denied", false, false, false}},
       0,
       {}},
      {"a wrong decision, cited",
       {{"approved", "denied", false, false, false}},
       1,
       {"the referee says denied"}},
      {"a wrong decision, not cited",
       {{"approved", "denied", false, false, false}},
       0,
       {"the referee says denied", "expects 1"}},
      {"a passport not kept, cited", {{"approved", "approved", false, true, false}}, 1, {"did not keep"}},
      {"a passport kept without cause", {{"denied", "denied", true, false, false}}, 1, {"kept the passport"}},
      {"both wrong, one citation",
       {{"approved", "denied", false, true, false}},
       1,
       {"the referee says denied", "did not keep"}},
      {"a citation without a mistake", {{"approved", "approved", false, false, false}}, 1, {"expects 0"}},
      {"meant and cited", {{"denied", "approved", true, true, true}}, 1, {}},
      {"meant, but right", {{"approved", "approved", false, false, true}}, 0, {"means it to be cited"}},
      {"meant, and no citation came", {{"denied", "approved", false, false, true}}, 0, {"expects 1"}},
      {"a special visitor is not judged", {{"", "", false, false, false}}, 0, {}},
  };
  for (const Case& c : cases) {
    SoakDay day;
    day.day = 18;
    day.citations = c.citations;
    for (const Visit& v : c.visits) {
      SoakVisit visit;
      visit.entrant = "CORVANE_LENKA";
      visit.action = v.action;
      visit.expected = v.expected;
      visit.kept = v.kept;
      visit.expectedKeep = v.expectedKeep;
      visit.meantCitation = v.meant;
      day.visits.push_back(visit);
    }
    const Strings found = soakjudge::problems(day);
    ASSERT_EQ(found.size(), c.problems.size()) << c.name << ": " << (found.empty() ? "" : found.front());
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_NE(found[i].find(c.problems[i]), std::string::npos) << c.name << ": " << found[i];
      EXPECT_EQ(found[i].rfind("Day 18", 0), 0u) << found[i];
    }
  }
}

// The day soaker's default play on day 1, judged by the referee: every
// entrant decided as the referee says, no citation, discrepancies pointed
// out one by one before the stamp, and the day ended by the clock once one
// entrant more than the day's minimum was made.
TEST_F(SoakGameTest, TheDefaultPlayOfADayIsTheReferees) {
  Random::seed(4906);
  Soaker::scriptOverride = "default\n\tNIGHT\n";
  startGame(real({"soak", "default"}));
  ASSERT_NE(Soaker::instance, nullptr);
  Soaker& run = *Soaker::instance;
  run.judge = soakjudge::judge;
  int32_t made = 0, minimum = 0;
  double shift = 0, clockAtEnd = 0;
  ASSERT_TRUE(until(
      [&] {
        if (auto* page = dayPage(); page && page->booth && page->day->id == 1) {
          made = page->day->numMadeTravelers;
          minimum = page->day->minTravelers;
          shift = page->day->durationInMinutes * 60;
          clockAtEnd = page->booth->get_clock().get_time();
        }
        return game->screens().screenName() == "night";
      },
      60 * 60 * 20))
      << run.describe();
  ASSERT_FALSE(run.days.empty());
  const SoakDay& day = run.days.front();
  EXPECT_EQ(day.day, 1);
  EXPECT_EQ(made, minimum + 1);
  EXPECT_GE(clockAtEnd, shift - 0.5) << "the clock jumped to the end of the shift";
  int decided = 0;
  for (const SoakVisit& v : day.visits) {
    ASSERT_TRUE(v.expected.has_value() || v.action.empty()) << v.entrant;
    if (v.expected) {
      ++decided;
      EXPECT_EQ(v.action, *v.expected) << v.entrant;
    }
    EXPECT_FALSE(v.citation) << v.entrant;
  }
  EXPECT_GE(decided, 2);
  ASSERT_TRUE(until([&] { return run.days.front().money.has_value(); }, 60 * 30));
  EXPECT_TRUE(soakjudge::problems(run.days.front()).empty());
  EXPECT_EQ(run.days.front().citations, 0);

  // Discrepancies are pointed out one at a time, each before the decision.
  const Strings lines = logLines();
  const auto find = [&lines](const std::string& text, size_t from) {
    for (size_t i = from; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::string::npos) return i;
    }
    return lines.size();
  };
  const size_t roe = find("JOURNALIST_ROE", 0);
  ASSERT_LT(roe, lines.size());
  const size_t invalid = find("  > Invalid facts: Rules/RuleCitizensOnly", roe);
  const size_t asked = find("  > Interrogate: Rules/RuleCitizensOnly", roe);
  const size_t denied = find("  > Denied", roe);
  EXPECT_LT(invalid, asked);
  EXPECT_LT(asked, denied);
  EXPECT_LT(denied, lines.size());
  EXPECT_LT(find("Day 1 (", 0), roe);
  EXPECT_LT(find("Summary: Day 1: ", 0), lines.size());
}

// With "TAPS yes" the day soaker plays with the pointer: it presses the
// booth's button on the street, drags the documents onto the desk, stamps
// them under the tray's stamps and hands them back over the counter. Every
// decision is the referee's, none is cited, and every passport decided
// went back with the imprint of a stamp on it (a decision put to the
// engine directly prints none).
TEST_F(SoakGameTest, WithTapsTheDayIsPlayedByThePointer) {
  Random::seed(4906);
  Soaker::scriptOverride = "default\n\tNIGHT\n\tTAPS\tyes\n";
  startGame(real({"soak", "default"}));
  ASSERT_NE(Soaker::instance, nullptr);
  Soaker& run = *Soaker::instance;
  run.judge = soakjudge::judge;
  std::set<int32_t> imprinted;
  ASSERT_TRUE(until(
      [&] {
        if (auto* page = dayPage(); page && page->booth && page->day->id == 1) {
          for (const auto& paper : page->booth->get_rerivi()) {
            if (paper->def->id == "Passport" && !paper->deskItem->get_imprints().empty())
              imprinted.insert(page->day->numMadeTravelers);
          }
        }
        return game->screens().screenName() == "night";
      },
      60 * 60 * 20))
      << run.describe();
  ASSERT_FALSE(run.days.empty());
  const SoakDay& day = run.days.front();
  int decided = 0;
  for (const SoakVisit& v : day.visits) {
    if (!v.expected) continue;
    ++decided;
    EXPECT_EQ(v.action, *v.expected) << v.entrant;
    EXPECT_FALSE(v.citation) << v.entrant;
  }
  EXPECT_GE(decided, 2);
  EXPECT_EQ(static_cast<int>(imprinted.size()), decided) << "a passport decided without a stamp's imprint";
  ASSERT_TRUE(until([&] { return run.days.front().money.has_value(); }, 60 * 30));
  EXPECT_TRUE(soakjudge::problems(run.days.front()).empty());
}

// A script that means a citation says so: Roe let in on day 1, when only
// citizens may enter, is cited, and the day still agrees with the referee.
TEST_F(SoakGameTest, ACitationTheScriptMeansIsExpected) {
  Random::seed(4906);
  Soaker::scriptOverride =
      "default\n\tNIGHT\n\tCITED_1\tJOURNALIST_ROE\n\tJOURNALIST_ROE\n\t\tkeep\n\t\tstamp approved\n"
      "\t\tgiveall\n";
  startGame(real({"soak", "default"}));
  ASSERT_NE(Soaker::instance, nullptr);
  Soaker& run = *Soaker::instance;
  run.judge = soakjudge::judge;
  ASSERT_TRUE(until([&] { return !run.days.empty() && run.days.front().money.has_value(); }, 60 * 60 * 20))
      << run.describe();
  const SoakDay& day = run.days.front();
  const auto roe = std::find_if(day.visits.begin(), day.visits.end(),
                                [](const SoakVisit& v) { return v.entrant == "JOURNALIST_ROE"; });
  ASSERT_NE(roe, day.visits.end());
  EXPECT_TRUE(roe->meantCitation);
  EXPECT_TRUE(roe->citation);
  EXPECT_EQ(roe->action, "approved");
  EXPECT_EQ(roe->expected, "denied");
  // No filer on day 1: "keep" keeps nothing, as the referee says.
  EXPECT_FALSE(roe->kept);
  EXPECT_EQ(roe->expectedKeep, false);
  for (const SoakVisit& v : day.visits)
    EXPECT_EQ(v.meantCitation, v.entrant == "JOURNALIST_ROE") << v.entrant;
  EXPECT_EQ(day.citations, 1);
  EXPECT_TRUE(soakjudge::problems(day).empty()) << soakjudge::problems(day).front();
}

// The script's commands, played one by one at the window while the
// entrant's own script holds the soaker back ("wait 1000").
TEST_F(SoakGameTest, TheScriptsCommandsActAtTheBooth) {
  Random::seed(4906);
  Soaker::scriptOverride = "default\n\tJOURNALIST_ROE\n\t\twait 1000\n";
  startGame(real({"soak", "default"}));
  Soaker& run = *Soaker::instance;
  const auto atRoe = [&] {
    auto* page = dayPage();
    DaySoaker* ds = run.daySoaker();
    return page && ds && ds->stater.isInState("processing-working") &&
           page->booth->get_stateName() == "working" && page->booth->get_engine()->env->traveler &&
           page->booth->get_engine()->env->traveler->specId == "JOURNALIST_ROE" && ds->commandQue &&
           ds->commandQue->empty() && !page->booth->get_engine()->getOpQueHasItems();
  };
  ASSERT_TRUE(until(atRoe, 60 * 60 * 10)) << run.describe();
  DaySoaker& ds = *run.daySoaker();
  booth::Booth& booth = *dayPage()->booth;
  booth::BoothEngine& engine = *booth.get_engine();
  const auto perform = [&ds](const std::string& text) {
    TabParser parser(text);
    ds.perform(*parser.root->nodes.at(0));
  };
  const auto stampable = [&booth] {
    std::vector<std::string> ids;
    for (const auto& paper : booth.get_rerivi()) {
      if (paper->def->fromTraveler && paper->def->stampable) ids.push_back(paper->idWithIndex);
    }
    return ids;
  };
  ASSERT_FALSE(stampable().empty());
  const auto all = [&](bool (booth::Approval::*is)() const) {
    for (const auto& id : stampable()) {
      if (!(engine.getPaperApproval(id).*is)()) return false;
    }
    return true;
  };

  // The waits: a number replaces the delay, anything else leaves it.
  struct Wait {
    const char* line;
    std::optional<double> delay;
  };
  for (const Wait& w : std::vector<Wait>{{"wait 5", 5.0}, {"WAIT 2.5", 2.5}, {"wait soon", std::nullopt}}) {
    ds.nextActionTime = -1;
    perform(w.line);
    const double t = booth.get_stater().get_stateTime();
    if (w.delay) {
      EXPECT_DOUBLE_EQ(ds.nextActionTime, t + *w.delay) << w.line;
    } else {
      EXPECT_EQ(ds.nextActionTime, -1) << w.line;
    }
  }
  // Unknown commands and the ones that have nothing to act on change
  // nothing: Roe brings no powder to put on his passport.
  for (const char* line : {"dance", "click Passport nowhere", "give NoSuchPaper", "poison"}) {
    perform(line);
    EXPECT_FALSE(all(&booth::Approval::isApprovedOrDenied)) << line;
    EXPECT_FALSE(engine.getPaperPoisoned("Passport")) << line;
  }
  // The discrepancy is pointed out once; a second ask has none left.
  ASSERT_EQ(ds.debugNonInterrogatedFactPaths, (Strings{"Rules/RuleCitizensOnly"}));
  perform("interrogate");
  EXPECT_TRUE(ds.debugNonInterrogatedFactPaths.empty());
  EXPECT_TRUE(engine.getOpQueHasItems()) << "the entrant answers";
  EXPECT_FALSE(ds.interrogateNext());

  // Stamps: the argument in any case; without one, a denial with reason.
  perform("STAMP Approved");
  EXPECT_TRUE(all(&booth::Approval::isApproved));
  perform("stamp");
  EXPECT_TRUE(all(&booth::Approval::isDenied));
  EXPECT_TRUE(all(&booth::Approval::isReasoned));

  // Giving back: all but one, then that one.
  const auto given = [&booth](const std::string& id) {
    booth::Paper* p = booth.findPaper(id);
    return p == nullptr || p->deskItem->wasGiven();
  };
  perform("giveallexcept Passport");
  EXPECT_FALSE(given("Passport"));
  perform("give Passport");
  EXPECT_TRUE(given("Passport"));

  // Every command is in the log with its words.
  const std::string text = logText();
  for (const char* line : {"  > Command: wait 1000", "  > Interrogate: Rules/RuleCitizensOnly"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  // The entrant goes; the visit is recorded as denied.
  ASSERT_TRUE(until([&] { return booth.get_stateName() == "empty"; }, 60 * 30));
  game->step(2);
  const SoakVisit& roe = run.days.back().visits.back();
  EXPECT_EQ(roe.entrant, "JOURNALIST_ROE");
  EXPECT_EQ(roe.action, "denied");
}

// A whole run from a new game: through the title, load, intro, news, days
// and nights to an ending, each screen in the log; the run's saves, its
// snapshots and its log in the soak folder, nothing in the player's, and
// nothing sent to the achievements layer.
TEST_F(SoakGameTest, ARunPlaysFromANewGameToAnEndingInAFolderOfItsOwn) {
  Random::seed(77);
  Soaker::scriptOverride = "default\n\tNIGHT\n";
  startGame(real({"soak", "default", "headless"}));
  ASSERT_NE(Soaker::instance, nullptr);
  EXPECT_TRUE(Soaker::instance->quitAtEnd);
  SoakHeadless::Options options;
  options.maxFrames = 60 * 60 * 60;
  options.memoryLog = temp.path() + "/memory.txt";
  const SoakHeadless::Result result = SoakHeadless::run(*game, *app, options);
  ASSERT_EQ(result.outcome, SoakHeadless::Outcome::ENDING)
      << result.detail << " " << Soaker::instance->describe();
  // The memory log: a line for the time before the first day and one for
  // each day played, in order, each figure a number of kB.
  std::vector<int32_t> logged;
  std::istringstream memoryLog(kit::Files::readText(options.memoryLog));
  for (std::string line; std::getline(memoryLog, line);) {
    int32_t day = -1;
    unsigned long inUse = 0;
    unsigned long extent = 0;
    char end = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "day %d %lu %lu%c", &day, &inUse, &extent, &end), 3) << line;
    // The game holds megabytes (the sanitizer's heap is not the C
    // library's, which then holds next to nothing).
    if (!kUnderAddressSanitizer) {
      EXPECT_GT(inUse, 1000u) << line;
    }
    logged.push_back(day);
  }
  std::vector<int32_t> played{0};
  for (const SoakDay& day : Soaker::instance->days)
    if (played.back() != day.day) played.push_back(day.day);
  EXPECT_EQ(logged, played);
  EXPECT_EQ(Soaker::instance->endId, result.detail);
  ASSERT_FALSE(Soaker::instance->days.empty());
  EXPECT_EQ(Soaker::instance->days.back().ending, result.detail);
  EXPECT_TRUE(boxes.empty()) << boxes.front();

  const Strings lines = logLines();
  Strings screens;
  for (const std::string& line : lines) {
    if (line.rfind("---- ", 0) == 0) screens.push_back(line.substr(5, line.find(' ', 5) - 5));
  }
  ASSERT_GE(screens.size(), 7u);
  EXPECT_EQ(Strings(screens.begin(), screens.begin() + 7),
            (Strings{"title", "load", "intro", "news", "day", "night", "news"}));
  EXPECT_EQ(screens.back(), "end");
  EXPECT_EQ(lines.back(), result.detail);
  // The run's save points are in its folder; the player's has none.
  EXPECT_TRUE(kit::Files::exists(soakFolder() + Soaker::kLogName));
  for (const auto& entry : kit::Files::list(saves())) {
    EXPECT_TRUE(entry.name == "soak" || entry.name.find("settings") != std::string::npos) << entry.name;
  }
}

// A run told a day goes on from the newest save of that day that earlier
// runs left in the folder, without the intro; a day with no save is an
// error that names it, and nothing is played.
TEST_F(SoakGameTest, ARunGoesOnFromTheNewestSaveOfTheDayAsked) {
  const auto onDay = [this](int32_t day) {
    return game->screens().screenName() == "day" && dayPage() != nullptr && GameState::instance &&
           GameState::instance->get_dayId() == day;
  };
  // A run from the title; each starts its own log lines.
  const auto run = [&](uint64_t seed, std::optional<int32_t> from) {
    Soaker::reset();
    if (game) game->dispose();
    game.reset();
    Random::seed(seed);
    Soaker::scriptOverride = "default\n\tNIGHT\n";
    Soaker::fromDay = from;
    startGame(real({"soak", "default"}));
    return logLines().size();
  };
  // Two new games played into day 2: two saves of day 2, the second newer.
  for (const uint64_t seed : {77u, 78u}) {
    run(seed, std::nullopt);
    ASSERT_TRUE(until([&] { return onDay(2); }, 60 * 60 * 20)) << Soaker::instance->describe();
  }
  const std::string newest = save::SaveManager::getLatestId();

  const size_t before = run(79, 2);
  ASSERT_TRUE(until([&] { return onDay(2); }, 60 * 60 * 5)) << Soaker::instance->describe();
  const Strings lines = logLines();
  const Strings from(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
  EXPECT_NE(std::find(from.begin(), from.end(), "From the save of day 2 (" + newest + ")"), from.end())
      << "the newest save of day 2 is " << newest;
  EXPECT_FALSE(std::any_of(from.begin(), from.end(), [](const std::string& l) {
    return l.rfind("---- intro", 0) == 0;
  })) << "a saved game goes on without the intro";
  EXPECT_TRUE(boxes.empty()) << boxes.front();

  run(80, 9);
  ASSERT_TRUE(until([&] { return !boxes.empty(); }, 60 * 20));
  EXPECT_NE(boxes.front().find("No save of day 9 in " + soakFolder() + " to go on from"), std::string::npos)
      << boxes.front();
  EXPECT_FALSE(Soaker::active);
  game->step(60 * 5);
  EXPECT_NE(game->screens().screenName(), "intro") << "nothing is played";
  EXPECT_NE(game->screens().screenName(), "day");
}

// The soak's switches on the command line: "headless" and the development
// switch "dev" are words of their own, the soak id is never read as one.
TEST(SoakCommandLineTest, HeadlessAndDevAreSwitches) {
  Options o = Options::parse({"soak", "headless", "dev"});
  EXPECT_EQ(o.soak, std::optional<std::string>("headless"));
  EXPECT_FALSE(o.headless);
  EXPECT_TRUE(o.dev);
  EXPECT_EQ(Options::parse({"soak", "full", "from", "18"}).soakFromDay, std::optional<int32_t>(18));
  for (const char* notADay : {"0", "-3", "x", "headless"}) {
    EXPECT_EQ(Options::parse({"soak", "full", "from", notADay}).soakFromDay, std::nullopt) << notADay;
  }
  o = Options::parse({"headless", "soak", "help-corvane"});
  EXPECT_EQ(o.soak, std::optional<std::string>("help-corvane"));
  EXPECT_TRUE(o.headless);
  EXPECT_FALSE(o.dev);
}

// A day opened by the friendly guard's chat: he walks in to chat although
// the day's guard list does not name his post, and the visits follow (the
// soak stood still on such a day, waiting for the chat).
TEST_F(SoakGameTest, TheFriendlyGuardsChatOpensTheDay) {
  Random::seed(4906);
  startGame(real());
  GameState::instance->set_dayId(3);
  game->fadeToScreen("day");
  game->step(80);
  ASSERT_NE(dayPage(), nullptr);
  ASSERT_EQ(game->currentDay()->friendlyGuard, FriendlyGuard::CHAT);
  DayPlayer player(*game, *app);
  const auto visits = player.playDay([](int32_t) { return DayPlayer::Play::CORRECT; }, 1);
  EXPECT_EQ(visits.size(), 1u);
  ASSERT_FALSE(player.boothStates.empty());
  const auto firstIn = std::find_if(player.boothStates.begin(), player.boothStates.end(),
                                    [](const std::string& s) { return s.rfind("entering", 0) == 0; });
  ASSERT_NE(firstIn, player.boothStates.end());
  EXPECT_EQ(*firstIn, "entering FRIENDLY_GUARD_DRUNIK");
}

// Stopping a run: nothing more is pressed and the clocks go back to their
// own speed.
TEST_F(SoakGameTest, ARunCanBeStopped) {
  startGame(real({"soak", "default"}));
  ASSERT_NE(Soaker::instance, nullptr);
  EXPECT_DOUBLE_EQ(Clock::globalSpeed, Soaker::kSpeed);
  Soaker::instance->stop();
  EXPECT_FALSE(Soaker::active);
  EXPECT_DOUBLE_EQ(Clock::globalSpeed, 1.0);
  game->step(60 * 5);
  EXPECT_EQ(game->screens().screenName(), "title") << "nobody pressed story";
  const Strings lines = logLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Stopped");
}

}  // namespace
