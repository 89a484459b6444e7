/*
 * Plays the picture story of one ending, then fades through black to a page of statistics with a
 * single button. The constructor builds story, hidden statistics and black cover together and
 * leaves the timing to the three states of `stater`. The story's whenDone starts the transition;
 * leaving that state swaps the pages behind the opaque cover, and the last state lifts it. The
 * callbacks hold a bare `this`, so they must not run once the screen is gone.
 */
#include "shell/screen/end/EndScreen.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/Interp.h"
#include "core/MemberDisposal.h"
#include "core/Num.h"
#include "core/Util.h"
#include "data/Ends.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "endless/AlltimeStats.h"
#include "facts/GameState.h"
#include "kit/Bitmap.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "shell/screen/Menu.h"
#include "shell/screen/ScreenHost.h"
#include "shell/screen/intro/Intro.h"
#include "ui/Button.h"
#include "ui/Layout.h"

namespace screen {

namespace {

// The fallback stands in for a missing game, missing facts and a fact without a value alike, so
// the page can be built with no game running.
std::string endFactText(const std::string& path, const std::string& fallback) {
  if (!GameState::instance || !GameState::instance->facts) return fallback;
  return GameState::instance->facts->getValueText(path).value_or(fallback);
}

int32_t endFactInt(const std::string& path) {
  if (!GameState::instance || !GameState::instance->facts) return 0;
  return GameState::instance->facts->getValueInt(path, 0);
}

}  // namespace

// The sum's first term is widened to 64 bits, which carries the whole addition with it, so three
// large counters cannot overflow. 40 approved, 25 denied and 3 detained print as 68.
std::string EndScreen::statsText(const std::string& endNum) {
  // The entrants processed are those the row under them splits: approved,
  // denied or detained. The statistic NumProcessed counts the visitors at
  // the window besides (the commandant, a guard), who are none of them.
  const int64_t entrants = int64_t{endFactInt("Game/Stat/NumApproved")} + endFactInt("Game/Stat/NumDenied") +
                           endFactInt("Game/Stat/NumDetained");
  Repl::Map values{
      {"time", Util::formatTime(endFactInt("Game/Stat/PlayTime"))},
      {"processed", std::to_string(entrants)},
      {"approved", endFactText("Game/Stat/NumApproved", "0")},
      {"denied", endFactText("Game/Stat/NumDenied", "0")},
      {"detained", endFactText("Game/Stat/NumDetained", "0")},
      {"citations", endFactText("Game/Stat/NumCitations", "0")},
      {"stamps", endFactText("Game/Stat/NumStamps", "0")},
      {"endnum", endNum},
      {"endtotal", Num::formatInt(static_cast<int32_t>(data::Ends::getEndIds().size()))},
  };
  return Lang::repl.get("stats_text").get(values);
}

EndScreen::EndScreen(ScreenHost& host, const std::string& endId_) : GameScreen(host), endId(endId_) {
  set_name("endScreen");
  set_mouseEnabled(false);
  set_mouseChildren(true);
  const double w = Layout::current().pixelWidth;
  const double h = Layout::current().pixelHeight;
  const std::shared_ptr<const data::EndDef> end = data::Ends::getEnd(endId);
  songId = end->music;

  // The row is a share of the screen's height, cut to a whole pixel: with h = 360, 360 * 290 / 320
  // = 326.25 gives 326.
  menu = std::make_shared<Menu>(*this, Num::truncToInt(h * 290 / 320));
  // The ids given here are the ones menu_onClick compares with; another id would make the button
  // do nothing.
  if (end->goCredits) {
    mainMenuButton = menu->addPushButton("credits", Lang::text.get("menu_credits"));
  } else {
    mainMenuButton = menu->addPushButton("mainmenu", Lang::text.get("menu_mainmenu"));
  }
  menu->whenClick = [this](const std::string& id) { menu_onClick(id); };
  mainMenuButton->set_visible(false);

  statsTextField = data::Fonts::get("title_tall")->makeTextField();
  statsTextField->set_name("stats");
  statsTextField->set_alignment(1);
  statsTextField->set_multiLine(true);
  statsTextField->set_wordWrap(false);
  statsTextField->set_color(0xFFFFFF);
  statsTextField->set_visible(false);
  statsTextField->set_text(statsText(end->num));
  // Centring reads finalWidth, so it follows the text. With w = 570 and a text 201 wide, 285 -
  // 100.5 = 184.5 gives 184.
  statsTextField->set_x(std::floor(w * 0.5 - statsTextField->finalWidth * 0.5));
  statsTextField->set_y(Num::truncToInt(h * 95 / 320));

  // The code that opens the endless mode, in the story's words, for the
  // ending whose last page shows the game fact "End/EndlessCode".
  if (GameState::instance && GameState::instance->facts) {
    // Stored before the Intro is built from the pages, since a page's text may show this fact.
    GameState::instance->facts->setValueText(
        kEndlessCodeFact,
        Lang::getReplaced(Lang::text.get("end_endless_code"), Repl::Value(Lang::fixed.endless_code)));
  }
  intro = std::make_shared<Intro>(data::Ends::getPages(*end));
  intro->whenDone = [this] { intro_onDone(); };
  addChild(intro);
  addChild(statsTextField);
  addBackdrop();

  fadeBitmap = Util::makeFillBitmap(Layout::current().pixelWidth, Layout::current().pixelHeight, 0x000000);
  fadeBitmap->set_name("fade");
  // Added last, so that the cover lies over both the story and the statistics.
  addChild(fadeBitmap);

  stater.addState("intro").addTarget(fadeBitmap, {{"visible", false}, {"alpha", 0.0}});
  // The cover turns visible at the start of the fade, or its growing alpha would not be seen.
  stater.addState("transition")
      .setInterpDuration(2)
      .addTarget(fadeBitmap, {{"visible", Interp::STEP(true, 0)}, {"alpha", 1.0}})
      .setDuration(2, "stats")
      .addFunc(TimedFunc::EXIT, [this] { transitionExit(); });
  // Here `visible` drops only at the end, or the page would appear at once instead of fading in.
  stater.addState("stats").setInterpDuration(2).addTarget(
      fadeBitmap, {{"alpha", 0.0}, {"visible", Interp::STEP(false, 1)}});
  stater.go("intro", true);

  if (end->achieve) AlltimeStats::awardAchievement(*end->achieve);
  // The bit is or-ed in, so reaching the same ending twice changes nothing and the bits of other
  // endings stay.
  AlltimeStats::or_("EndBits", static_cast<int32_t>(data::EndDef::bit(end->getNumber())));
}

EndScreen::~EndScreen() = default;

void EndScreen::intro_onDone() { stater.go("transition"); }

void EndScreen::transitionExit() {
  // Only hidden, not removed: `intro` is still a member that listMembers hands over for disposal.
  intro->set_visible(false);
  addHeader(Lang::text.get("menu_stats"));
  // The black cover stays above the header.
  removeChild(*fadeBitmap);
  addChild(fadeBitmap);
  statsTextField->set_visible(true);
  mainMenuButton->set_visible(true);
}

void EndScreen::menu_onClick(const std::string& id) {
  if (id == "mainmenu") {
    host().fadeToScreen("title");
  } else if (id == "credits") {
    host().fadeToScreen("credit");
  }
}

bool EndScreen::restoreFromStash(const stash::StashedGame&) {
  // Nothing is read from the snapshot; the constructor has already rebuilt the screen from the
  // ending's id.
  intro->endFlipNow();
  createUnstashOverlay();
  return true;
}

void EndScreen::disposeGameScreen() {
  // The states refer to the cover and to this screen, so they go before the base class disposes
  // the members.
  stater.dispose();
  // The menu disposes the button.
  mainMenuButton.reset();
  GameScreen::disposeGameScreen();
}

void EndScreen::listMembers(MemberDisposal& members) {
  GameScreen::listMembers(members);
  members.member("menu", menu);
  members.member("intro", intro);
  members.member("statsTextField", statsTextField);
  members.member("fadeBitmap", fadeBitmap);
}

}  // namespace screen
