// The fast booth's entrant row and desk view, and the edges of its visit
// protocol: which buttons the engine's state offers and in what order,
// what the row shows of the entrant, how the desk lays its documents out,
// and the day log's lines for news, night events and a detention.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/StringUtil.h"
#include "data/Error.h"
#include "data/Feature.h"
#include "data/PaperDefs.h"
#include "devtools/FastBooth.h"
#include "devtools/FastBoothFacts.h"
#include "devtools/FastBoothFixture.h"
#include "devtools/FastBoothLog.h"
#include "devtools/FastBoothTraveler.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "entrants/Traveler.h"
#include "kit/Bitmap.h"
#include "media/PxTextField.h"
#include "papers/PaperDef.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "rules/engine/EngineEvent.h"
#include "support/EngineTap.h"

namespace {

using test::FastBooth;
using test::FastBoothDesk;
using test::FastBoothTraveler;

// Each test opens a booth on a day, runs the engine until its queue is empty, and then compares
// the engine's state with the sprites the booth shows. The button list is worked out from the
// engine at each call, while the row on screen changes only when the booth rebuilds it. A test
// that changes the engine directly must therefore call updateTravelerSprite before it looks at the
// row or clicks in it.
class FastBoothRowTest : public FastBoothTest {
 protected:
  void open(int32_t dayNumber) {
    // An earlier booth is taken off first, so that paths such as "root/fastBooth/..." lead to the
    // new one.
    if (booth) root->removeChild(*booth);
    day = DayTables::getDay(dayNumber);
    ASSERT_TRUE(day);
    booth = std::make_shared<FastBooth>(host, day);
    root->addChild(booth);
    // The first entrant is there to be read only once the queued steps have run.
    settle();
  }
  void settle() {
    // The limit of 500 frames ends the loop even if the queue never empties; the test then fails
    // on its own checks instead of hanging.
    for (int32_t i = 0; i < 500 && engine().getOpQueHasItems(); ++i) booth->onEnterFrame();
  }
  // Valid only after open, and the reference must not be kept across another open, which replaces
  // the booth.
  booth::BoothEngine& engine() { return *booth->engine; }
  // Asks the engine, not the row, so a change of state shows here without a rebuild.
  std::vector<std::string> buttons() { return FastBoothTraveler::getButtonNames(engine()); }
  int32_t count(const std::string& name) {
    const auto all = buttons();
    return static_cast<int32_t>(std::count(all.begin(), all.end(), name));
  }
  // The ids of the kinds of documents that fit the test, in list order.
  static std::vector<std::string> kinds(const std::function<bool(const booth::PaperDef&)>& fits) {
    std::vector<std::string> ids;
    for (const auto& def : data::PaperDefs::get_defs()) {
      if (fits(*def)) ids.push_back(def->id);
    }
    return ids;
  }
  // The row is looked up afresh each time because the booth may rebuild it. The result is null
  // when the row has no text of that name, which some tests use to show that a label is absent.
  std::shared_ptr<pxBitmapFont::PxTextField> rowText(const std::string& name) {
    return std::dynamic_pointer_cast<pxBitmapFont::PxTextField>(booth->travelerSprite->getChildByName(name));
  }
  // Plays visits by the referee-free buttons until the entrant fits.
  bool nextUntil(const std::function<bool()>& fits, int32_t most = 30) {
    // The condition is tried before each visit, so the entrant already at the booth counts.
    for (int32_t i = 0; i < most; ++i) {
      if (fits()) return true;
      // LEAVE is the way out for an entrant whose visit offers no APPROVE.
      booth->travelerRow_onButtonClick(count("APPROVE") ? "APPROVE" : "LEAVE");
      settle();
    }
    // The last visit played brings one more entrant: with a limit of 30 the condition is tried up
    // to 31 times.
    return fits();
  }

  std::shared_ptr<Day> day;
  std::shared_ptr<FastBooth> booth;
};

TEST_F(FastBoothRowTest, TheButtonsFollowTheEnginesStateInTheirFixedOrder) {
  open(4);
  ASSERT_TRUE(engine().env->traveler);
  ASSERT_EQ(count("APPROVE"), 1) << StringUtil::join(buttons(), ", ");
  const std::vector<std::string> stampable =
      kinds([](const booth::PaperDef& def) { return def.stampable && def.fromTraveler; });
  ASSERT_FALSE(stampable.empty());
  // The cases run in turn on one engine without a reset, so their changes add up. Leaving early
  // comes last because it hides the other buttons.
  const struct {
    const char* what;
    std::function<void(booth::BoothEngine&)> change;
    std::function<void(const std::vector<std::string>&)> check;
  } cases[] = {
      {"as the entrant hands over", [](booth::BoothEngine&) {},
       [](const std::vector<std::string>& b) {
         ASSERT_GE(b.size(), 2u);
         EXPECT_EQ(b[0], "APPROVE");
         EXPECT_EQ(b[1], "DENY");
       }},
      {"a second stampable document: still one of each",
       [&](booth::BoothEngine& e) { e.debugAddPaper(stampable.back()); },
       [](const std::vector<std::string>& b) {
         EXPECT_EQ(std::count(b.begin(), b.end(), "APPROVE"), 1);
         EXPECT_EQ(std::count(b.begin(), b.end(), "DENY"), 1);
       }},
      {"the engine's actions last, in their order",
       [](booth::BoothEngine& e) {
         // The actions are switched on in another order than the one expected below, which shows
         // that the order of the calls does not matter.
         e.setEnabled(booth::EngineAction::FINGERPRINT, true);
         e.setEnabled(booth::EngineAction::DETAIN, true);
         e.setEnabled(booth::EngineAction::SEARCH, true);
       },
       [](const std::vector<std::string>& b) {
         // Without three entries, end() - 3 would point before the start of the list.
         ASSERT_GE(b.size(), 3u);
         EXPECT_EQ(std::vector<std::string>(b.end() - 3, b.end()),
                   (std::vector<std::string>{"DETAIN", "SEARCH", "FINGERPRINT"}));
       }},
      {"leaving early: LEAVE alone, whatever else is there",
       [](booth::BoothEngine& e) { e.wantLeaveEarly = true; },
       [](const std::vector<std::string>& b) { EXPECT_EQ(b, std::vector<std::string>{"LEAVE"}); }},
  };
  for (const auto& c : cases) {
    // The checks sit in lambdas shared by one loop, so the trace is what names the failing case.
    SCOPED_TRACE(c.what);
    c.change(engine());
    c.check(buttons());
  }
  // The row shown is rebuilt at once when the entrant wants to leave.
  EXPECT_TRUE(booth->engine_onWantLeaveEarly()) << "leaving ends the steps being run";
  ASSERT_NE(booth->travelerSprite->getChildByName("LEAVE"), nullptr);
  EXPECT_EQ(booth->travelerSprite->getChildByName("APPROVE"), nullptr);
}

TEST_F(FastBoothRowTest, StampedDocumentsAreOfferedBackInTheEnginesOrder) {
  open(4);
  // Stamping only queues steps; they must be applied before the engine can say which documents may
  // go back.
  booth->stampAllPossibleRerivi(booth::ApprovalType::APPROVED);
  booth->applyAllQuedOps();
  std::vector<std::string> expected;
  for (const auto& paper : engine().engineRerivi) {
    if (engine().canGivePaperToTraveler(paper->idWithIndex)) expected.push_back("GIVE " + paper->idWithIndex);
  }
  ASSERT_GE(expected.size(), 1u);
  std::vector<std::string> gives;
  for (const std::string& b : buttons()) {
    // rfind with position 0 is a test for the prefix, so APPROVE, DENY and the engine's actions
    // are passed over.
    if (b.rfind("GIVE ", 0) == 0) gives.push_back(b);
  }
  EXPECT_EQ(gives, expected);
  // A click on a GIVE button reports its whole text.
  booth->updateTravelerSprite();
  std::vector<std::string> clicked;
  // Set after the rebuild, on the row that will be clicked. It takes the place of the booth's own
  // handler, so the click is recorded and no document is handed back yet.
  booth->travelerSprite->whenClickButton = [&](const std::string& name) { clicked.push_back(name); };
  app->clickOn("root/fastBooth/traveler/" + expected[0]);
  EXPECT_EQ(clicked, std::vector<std::string>{expected[0]});
  // One ending of the visit hands back every document that may go back.
  support::EngineTap tap(engine());
  const std::vector<std::string>& removed = tap.removed;
  booth->nextTraveler();
  for (const std::string& give : expected) {
    // Cuts the five characters of "GIVE " to leave the document's id.
    EXPECT_NE(std::find(removed.begin(), removed.end(), give.substr(5)), removed.end()) << give;
  }
}

TEST_F(FastBoothRowTest, InterrogationIsOfferedOnlyOnADayWithInspection) {
  open(4);
  // An entrant with something wrong comes first, so that the day's flag is the only thing that
  // differs between the two counts below.
  ASSERT_TRUE(nextUntil([this] { return engine().env->hasErrors(true); }))
      << "no entrant of day 4 with a wrong fact";
  const int32_t flags = day->featureFlags;
  day->featureFlags = flags | featureBit(Feature::INSPECT);
  EXPECT_EQ(count("INTERROGATE"), 1);
  day->featureFlags = flags & ~featureBit(Feature::INSPECT);
  EXPECT_EQ(count("INTERROGATE"), 0);
  // The day gets back the flags it had, whether or not inspection was among them.
  day->featureFlags = flags;
}

TEST_F(FastBoothRowTest, TheRowShowsTheEntrantAboveItsButtons) {
  open(4);
  // Bound to the first entrant. After nextUntil has moved on below, the entrant is read from the
  // engine again.
  const booth::Traveler& who = *engine().env->traveler;
  const auto id = rowText("id");
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->get_text(), who.specId);
  EXPECT_EQ(id->get_color(), 0xFFFFFF);
  EXPECT_EQ(id->get_x(), FastBooth::kPad);
  // The fault label exists exactly when the entrant has a planted error, so its absence is checked
  // as well.
  EXPECT_EQ(rowText("fault") != nullptr, who.modifiedError != nullptr);
  const std::string sex = who.male ? "M" : "F";
  EXPECT_EQ(rowText("name")->get_text(), who.name.getFormatted("") + " " + sex);
  EXPECT_EQ(rowText("name")->get_color(), 0x808080);
  const auto face = booth->travelerSprite->getChildByName("face");
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->get_scaleX(), 0.5);
  EXPECT_EQ(face->get_y(), FastBooth::kPad + id->finalHeight);
  // The one line the rest of the row hangs on: documents end here and buttons start a pad below.
  const double faceBottom = face->get_y() + face->get_height();
  // The documents it carries stand on the face's bottom; the buttons below,
  // black on white, side by side.
  for (const auto& paper : engine().engineRerivi) {
    // Documents that are not the entrant's own belong to the desk and have no picture in the row.
    if (!paper->def->fromTraveler) continue;
    const auto picture = booth->travelerSprite->getChildByName(paper->idWithIndex);
    ASSERT_NE(picture, nullptr) << paper->idWithIndex;
    EXPECT_EQ(picture->get_y() + picture->get_height(), faceBottom) << paper->idWithIndex;
  }
  double x = FastBooth::kPad;
  for (const std::string& name : buttons()) {
    const auto button = rowText(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->get_x(), x) << name;
    EXPECT_EQ(button->get_y(), faceBottom + FastBooth::kPad) << name;
    EXPECT_EQ(button->get_color(), 0x000000) << name;
    // Buttons are as wide as their text, so each place follows from the real widths before it.
    x += button->finalWidth + FastBooth::kPad;
  }
  // Resisting is said after the sex; a fault in red after the id.
  engine().wantResist = true;
  booth->updateTravelerSprite();
  EXPECT_EQ(rowText("name")->get_text(), who.name.getFormatted("") + " " + sex + " RESISTING");
  // The entrant is tested for null first, as there may be none after a visit.
  ASSERT_TRUE(nextUntil([this] { return engine().env->traveler && engine().env->traveler->modifiedError; }))
      << "no entrant of day 4 with a planted fault";
  const auto fault = rowText("fault");
  ASSERT_NE(fault, nullptr);
  EXPECT_EQ(fault->get_text(), engine().env->traveler->modifiedError->id);
  EXPECT_EQ(fault->get_color(), 0xFF0000);
  EXPECT_EQ(fault->get_x(), rowText("id")->get_x() + rowText("id")->finalWidth + FastBooth::kPad);
  // No entrant: an empty row.
  booth::BoothEngine empty(day, true);
  const FastBoothTraveler row(empty, nullptr);
  EXPECT_EQ(row.get_numChildren(), 0);
}

TEST_F(FastBoothRowTest, TheDeskFlowsItsDocumentsInRowsAndDropsTheGoneOnes) {
  open(4);
  const std::vector<std::string> docked =
      kinds([](const booth::PaperDef& def) { return !def.fromTraveler && def.hasDockPoint; });
  const std::vector<std::string> loose =
      kinds([](const booth::PaperDef& def) { return !def.fromTraveler && !def.hasDockPoint; });
  ASSERT_FALSE(docked.empty());
  ASSERT_FALSE(loose.empty());
  // The remainder starts the list over when there are fewer than six kinds: with four, indexes 4
  // and 5 take the first two again.
  for (size_t i = 0; i < 6; ++i) {
    engine().debugAddPaper(docked[i % docked.size()]);
    engine().debugAddPaper(loose[i % loose.size()]);
  }
  booth->applyAllQuedOps();
  // The engine keeps one document of a kind, so a narrow desk shows the
  // rows.
  FastBoothDesk desk(engine(), 100);
  desk.update();
  std::vector<std::string> shown;
  // The first row stands at 0, without the pad that separates later rows.
  double rowTop = 0;
  double lowest = 0;
  double lastRight = 0;
  int32_t rows = 1;
  for (const auto& paper : engine().engineRerivi) {
    if (paper->def->fromTraveler) continue;
    const auto picture = desk.getChildByName(paper->idWithIndex);
    ASSERT_NE(picture, nullptr) << paper->idWithIndex;
    shown.push_back(paper->idWithIndex);
    // Documents with a dock point are shown at half size, the others at a quarter.
    EXPECT_EQ(picture->get_scaleX(), paper->def->hasDockPoint ? 0.5 : 0.25) << paper->idWithIndex;
    EXPECT_LE(picture->get_x() + picture->get_width(), desk.targetWidth) << paper->idWithIndex;
    // A changed y is the sign that the desk began a new row.
    if (picture->get_y() != rowTop) {
      // A new row starts at the left, below the lowest picture so far.
      EXPECT_EQ(picture->get_x(), FastBooth::kPad) << paper->idWithIndex;
      EXPECT_EQ(picture->get_y(), lowest + FastBooth::kPad) << paper->idWithIndex;
      // A row may break only when the picture would not have fitted: on a desk 100 wide, one of 30
      // cannot follow a right edge at 80.
      EXPECT_GT(lastRight + FastBooth::kPad + picture->get_width(), desk.targetWidth) << paper->idWithIndex;
      rowTop = picture->get_y();
      ++rows;
    }
    lastRight = picture->get_x() + picture->get_width();
    // The maximum runs over all pictures so far, so a tall one early in a row still pushes the
    // next row down.
    lowest = std::max(lowest, picture->get_y() + picture->get_height());
  }
  EXPECT_GE(rows, 2) << shown.size() << " documents in rows of " << desk.targetWidth << ": "
                     << StringUtil::join(shown, ", ");
  // Equal counts show that the desk holds no picture besides those of the engine's documents.
  EXPECT_EQ(desk.get_numChildren(), static_cast<int32_t>(shown.size()));
  // A document that leaves loses its picture; the first of the rest moves
  // to the first place.
  engine().removePaper(shown[0]);
  booth->applyAllQuedOps();
  desk.update();
  EXPECT_EQ(desk.getChildByName(shown[0]), nullptr);
  EXPECT_EQ(desk.get_numChildren(), static_cast<int32_t>(shown.size()) - 1);
  const auto first = desk.getChildByName(shown[1]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->get_x(), FastBooth::kPad);
  EXPECT_EQ(first->get_y(), 0);
}

TEST_F(FastBoothRowTest, NewsNightEventsAndADetentionAreWrittenInTheDayLog) {
  open(4);
  // Both calls go to the day alone; the lines appear in the booth's log without an update from the
  // test.
  day->addTravelerNews("news-seized-ink");
  day->addNightEvent("night-knock");
  // A reference, so the line added by the detention further down is seen through it as well.
  const auto& lines = booth->dayLog->lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->get_text(), "NEWS: news-seized-ink");
  EXPECT_EQ(lines[0]->get_color(), 0x20FF20);
  EXPECT_EQ(lines[1]->get_text(), "NIGHT: night-knock");
  EXPECT_EQ(lines[1]->get_color(), 0xFF8020);
  // A detained entrant gets nothing back, yet its visit is judged and
  // logged; the next one comes.
  const std::string detained = engine().env->traveler->specId;
  const int32_t visits = engine().numTravelers;
  engine().setEnabled(booth::EngineAction::DETAIN, true);
  // The action is switched on directly in the engine, so the row needs a rebuild before it has a
  // DETAIN button to click.
  booth->updateTravelerSprite();
  app->clickOn("root/fastBooth/traveler/DETAIN");
  ASSERT_EQ(lines.size(), 3u);
  std::string line = lines[2]->get_text();
  // Some lines carry a leading "* "; it is cut so that both forms are compared from the entrant's
  // id on.
  if (line.rfind("* ", 0) == 0) line = line.substr(2);
  EXPECT_EQ(line.rfind(detained + " - ", 0), 0u) << line;
  EXPECT_EQ(engine().numTravelers, visits + 1);
  // This is already the next entrant, so the detention has not carried over.
  EXPECT_FALSE(engine().env->traveler->detained);
  EXPECT_EQ(booth->speechLog->lines.back()->get_text().empty(), false);
}

TEST_F(FastBoothRowTest, TheMenuAddsDocumentsAndSwitchesTheRightColumn) {
  open(4);
  const std::vector<std::string> loose = kinds([](const booth::PaperDef& def) { return !def.fromTraveler; });
  ASSERT_FALSE(loose.empty());
  const int32_t before = booth->deskSprite->get_numChildren();
  booth->menu_onClickItem("RERIVI", loose[0]);
  EXPECT_EQ(booth->deskSprite->get_numChildren(), before + 1);
  // Facts and day log share the column, one shown at a time. HISTORY comes twice so that the way
  // back from FACTS is tried too.
  const struct {
    const char* tab;
    bool facts;
    bool history;
  } cases[] = {{"HISTORY", false, true}, {"FACTS", true, false}, {"HISTORY", false, true}};
  for (const auto& c : cases) {
    app->clickOn(std::string("root/fastBooth/menu/") + c.tab);
    EXPECT_EQ(booth->facts->get_visible(), c.facts) << c.tab;
    EXPECT_EQ(booth->dayLog->get_visible(), c.history) << c.tab;
  }
  // A day item that is not "Day <number>" does nothing.
  const std::string entrant = engine().env->traveler->specId;
  booth->menu_onClickItem("DAYS", "Tomorrow");
  // The same entrant still at the booth shows that no new day was started.
  EXPECT_EQ(engine().env->traveler->specId, entrant);
  EXPECT_TRUE(booth->dayLog->get_visible());
}

}  // namespace
