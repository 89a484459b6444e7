/*
 * One static table ties screen names to the functions that build them and to facts about them:
 * whether a screen belongs to the story, needs a day, stands for a snapshot, and what to load
 * ahead of it. Lookups by name go through find and give false, none or an empty list for an
 * unknown name, while make throws. Builders read the host's day or ending at the moment of the
 * build, so the host must have these set by then. Pictures and warm-ups are handed out as lists
 * only; ScreenManager works through such lists during the fade to black.
 */
#include "shell/screen/Screens.h"

#include <stdexcept>
#include <utility>

#include "booth/Booth.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "media/Speaker.h"
#include "shell/DevHooks.h"
#include "shell/screen/GameScreen.h"
#include "shell/screen/ScreenHost.h"
#include "shell/screen/borderdev/BorderDevScreen.h"
#include "shell/screen/credits/CreditScreen.h"
#include "shell/screen/day/DayScreen.h"
#include "shell/screen/end/EndScreen.h"
#include "shell/screen/endless/EndlessScreen.h"
#include "shell/screen/intro/IntroScreen.h"
#include "shell/screen/load/LoadScreen.h"
#include "shell/screen/news/NewsScreen.h"
#include "shell/screen/night/NightScreen.h"
#include "shell/screen/pause/PauseScreen.h"
#include "shell/screen/settings/SettingsScreen.h"
#include "shell/screen/testcard/TestCardScreen.h"
#include "shell/screen/title/TitleScreen.h"

namespace screen {

namespace {

// A screen built from its host alone.
template <typename T>
std::shared_ptr<GameScreen> build(ScreenHost& host) {
  // T must derive from GameScreen and be constructible from the host alone. The instantiated
  // function's address then serves directly as a row's make.
  return std::make_shared<T>(host);
}

// A screen built for the host's day.
template <typename T>
std::shared_ptr<GameScreen> buildForDay(ScreenHost& host) {
  // The day is fetched at build time, not when the table is made, so a day changed by
  // ScreenManager's preparing hook is the one the screen gets. It is passed on unchecked and may
  // be null; the rows that read it set needsDay so that callers can ask beforehand.
  return std::make_shared<T>(host, host.currentDay());
}

}  // namespace

const std::vector<ScreenRow>& Screens::rows() {
  // Made on the first call and kept until the program ends, so pointers to its rows stay valid.
  // Designated initializers must follow the order in which ScreenRow declares its fields, and a
  // field left out keeps its default. A picture's place in largePictures matters too: decoding
  // starts at the front, so the costly ones belong there.
  static const std::vector<ScreenRow> kRows = {
      {.name = kBorderDev,
       .make = [](ScreenHost& host) -> std::shared_ptr<GameScreen> {
         // Without a day on the command line the screen is built for day 0.
         return std::make_shared<BorderDevScreen>(host, host.options().devScreenDay.value_or(0));
       },
       .development = true},
      {.name = "credit", .make = &build<CreditScreen>, .story = true},
      // The working day; the pictures it decodes, the seven measured at one
      // to four milliseconds each first, a name once for each ask.
      {.name = "day",
       .make = &buildForDay<DayScreen>,
       .story = true,
       .needsDay = true,
       .snapshot = stash::Screen::DAY,
       .largePictures = {"assets/CheckpointBack.png",
                         "assets/BorderAnim.png",
                         "assets/Desk.png",
                         "assets/rerivi/RulesPage.png",
                         "assets/ConsoleUnder.png",
                         "assets/BoothWall.png",
                         "assets/Shutter.png",
                         "assets/InspectButtonOpen.png",
                         "assets/InspectButtonClose.png",
                         "assets/InspectSurroundLine.png",
                         "assets/InspectSelectionInner.png",
                         "assets/InspectSelectionOuter.png",
                         "assets/InspectLine.png",
                         "assets/InspectLine.png",
                         "assets/Counter.png",
                         "assets/ConsoleOver.png",
                         "assets/ClockPin.png",
                         "assets/ConsoleBolt.png",
                         "assets/ShutterSwitchDown.png",
                         "assets/ShutterSwitchUp.png",
                         "assets/StampTop.png",
                         "assets/StampBotApproved.png",
                         "assets/InkApproved.png",
                         "assets/StampTop.png",
                         "assets/StampBotDenied.png",
                         "assets/InkDenied.png",
                         "assets/StampBarTop.png",
                         "assets/StampBarMid.png",
                         "assets/StampBarBot.png",
                         "assets/ReasonStampTop.png",
                         "assets/ReasonStampBot.png",
                         "assets/InkReason.png",
                         "assets/ReasonStampBarTop.png",
                         "assets/ReasonStampBarMid.png",
                         "assets/ReasonStampBarBot.png",
                         "assets/ReasonButton.png",
                         "assets/Curtain.png",
                         "assets/SpeechBubble.png",
                         "assets/SpeechBubble.png",
                         "assets/SpeechBubble.png",
                         "assets/SpeechBubble.png",
                         "assets/SpeechBubble.png",
                         "assets/FingerprintButton.png",
                         "assets/SearchButton.png",
                         "assets/DetainButton.png",
                         "assets/GiveIcon.png",
                         "assets/rerivi/BulletinOuter.png",
                         "assets/rerivi/BulletinNotice.png",
                         "assets/GiveIcon.png",
                         "assets/rerivi/RulesOuter.png",
                         "assets/GiveIcon.png",
                         "assets/rerivi/TranscriptOuter.png",
                         "assets/rerivi/TranscriptFirst.png",
                         "assets/CheckpointTruckWreck.png",
                         "assets/CheckpointBombedWall.png",
                         "assets/RifleTranq.png",
                         "assets/RifleLockTranq.png",
                         "assets/RifleBulletTranq.png",
                         "assets/RifleKill.png",
                         "assets/RifleLockKill.png",
                         "assets/RifleBulletKill.png",
                         "assets/OuterBooth.png",
                         "assets/SpeechBubble.png",
                         "assets/InspectLine.png",
                         "assets/SpeechBubble.png",
                         "assets/InspectLine.png",
                         "assets/BulletHoles.png"},
       .soundsAhead = {booth::Booth::kBorderAmbientSound, booth::Booth::kBoothAmbientSound},
       .fontsAhead = true},
      {.name = "empty", .make = &build<GameScreen>},
      // The ending the game keeps (Story::fadeToEnd); "End not found: " for none.
      {.name = "end",
       .make = [](ScreenHost& host) -> std::shared_ptr<GameScreen> {
         return std::make_shared<EndScreen>(host, host.currentEnding().value_or(""));
       },
       .story = true,
       .snapshot = stash::Screen::END,
       .storedOnArrival = true},
      // Endless mode's menu; a run's day comes back to it with the result.
      {.name = "endless", .make = &build<EndlessScreen>, .story = true},
      // The first page's picture is the intro's first.
      {.name = "intro",
       .make = &build<IntroScreen>,
       .story = true,
       .largePictures = {GameScreen::kBackdropPicture, "assets/intro/IntroLetter.png",
                         "assets/PushButton.png"},
       .fontsAhead = true},
      // The buttons' pictures once for the whole tree of saves (LoadTabTemplate).
      {.name = "load",
       .make = &build<LoadScreen>,
       .story = true,
       .largePictures = {GameScreen::kBackdropPicture, "assets/ConfirmBox.png", "assets/PushButton.png",
                         "assets/LoadDelete.png", "assets/LoadButtonSet.png", "assets/LoadButtonLatest.png",
                         "assets/LoadButtonNew.png", "assets/LoadDrag.png", "assets/LoadDay.png",
                         "assets/LoadButtonDel.png"},
       .fontsAhead = true},
      {.name = "news",
       .make = &buildForDay<NewsScreen>,
       .story = true,
       .needsDay = true,
       .largePictures = {"assets/News.png", "assets/PushButton.png", "assets/NewsLayout0.png",
                         "assets/news/Lectern.png"},
       .fontsAhead = true},
      {.name = "night",
       .make = &buildForDay<NightScreen>,
       .story = true,
       .needsDay = true,
       .snapshot = stash::Screen::NIGHT,
       .storedOnArrival = true,
       .largePictures = {"assets/NightReport.png", "assets/PushButton.png", "assets/ApartmentClass.png",
                         "assets/BudgetLineCheck.png", "assets/BudgetLineCheck.png", "assets/InspectLine.png",
                         "assets/FamilyPortraits.png", "assets/FamilyPortraits.png",
                         "assets/FamilyPortraits.png", "assets/FamilyPortraits.png", "assets/Tokens.png",
                         "assets/Upgrades.png"},
       .fontsAhead = true},
      // The stand-in of the day screen (the command line's "fastbooth").
      {.name = kFastDay,
       .make = [](ScreenHost& host) -> std::shared_ptr<GameScreen> {
         // The hook is looked up at each build, so the row exists whether or not the tools are
         // there: has says yes to this name even when make throws. The row is not marked
         // development, so ScreenSet::firstName does not accept its name from the command line;
         // the way to it is "day" with the fast booth on.
         const auto& make = DevHooks::get().makeFastDayScreen;
         if (!make) throw std::runtime_error("The fast booth needs the development tools");
         return make(host, host.currentDay());
       },
       .needsDay = true},
      {.name = kTestCard, .make = &build<TestCardScreen>, .development = true},
      {.name = "settings", .make = &build<SettingsScreen>},
      {.name = "title", .make = &build<TitleScreen>},
  };
  return kRows;
}

// Compares the whole name, case included, row by row, and the first match wins, so a second row of
// the same name would never be reached. The pointer belongs to the static table and must not be
// deleted; null means there is no such row.
const ScreenRow* Screens::find(const std::string& name) {
  for (const ScreenRow& row : rows()) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

bool Screens::has(const std::string& name) { return find(name) != nullptr; }

// An unknown name counts as not development rather than as an error, which lets
// ScreenSet::firstName pass whatever the command line holds.
bool Screens::isDevelopment(const std::string& name) {
  const ScreenRow* row = find(name);
  return row != nullptr && row->development;
}

bool Screens::isStory(const std::string& name) {
  const ScreenRow* row = find(name);
  return row != nullptr && row->story;
}

// True for the rows whose builder passes on currentDay: "day", "news", "night" and the fast booth.
bool Screens::needsDay(const std::string& name) {
  const ScreenRow* row = find(name);
  return row != nullptr && row->needsDay;
}

// The way back from a stored snapshot to a screen name. Each value should stay in one row, since
// the first match is returned. The fast booth's row sets no snapshot, so a stored DAY leads to
// "day", which builtName turns into the booth while that is on.
std::string Screens::forSnapshot(stash::Screen snapshot) {
  for (const ScreenRow& row : rows()) {
    if (row.snapshot == snapshot) return row.name;
  }
  return "";
}

std::optional<stash::Screen> Screens::storedOnArrival(const std::string& name) {
  const ScreenRow* row = find(name);
  // Having a snapshot is not enough: "night" and "end" also set storedOnArrival and return theirs,
  // while "day" has DAY but gives none here. A row that sets storedOnArrival needs a snapshot as
  // well.
  if (row == nullptr || !row->storedOnArrival) return std::nullopt;
  return row->snapshot;
}

std::string Screens::builtName(const std::string& name, bool fastBooth) {
  // Only "day" is ever replaced: with the fast booth on, "day" gives kFastDay and "night" stays
  // "night".
  return name == "day" && fastBooth ? kFastDay : name;
}

std::shared_ptr<GameScreen> Screens::make(const std::string& name, ScreenHost& host) {
  const ScreenRow* row = find(name);
  if (row == nullptr) throw std::runtime_error("Screen not found: " + name);
  // Each call builds a new screen; none is kept here. What the builder throws passes through to
  // the caller, and ScreenManager::buildTarget drops the pictures decoded ahead before it throws
  // it on.
  return row->make(host);
}

// The pause screen has no row, so it cannot be reached by name as the target of a fade. ScreenSet
// comes here when it was given no pause builder of its own.
std::shared_ptr<GameScreen> Screens::makePause(ScreenHost& host) {
  return std::make_shared<PauseScreen>(host);
}

std::vector<std::string> Screens::largePicturesOf(const std::string& name) {
  const ScreenRow* row = find(name);
  // A repeated name is kept on purpose, because each ask for a picture takes one decoded copy.
  // ScreenManager needs this list only before a screen's first build; afterwards it uses the
  // pictures the screen really took.
  return row != nullptr ? row->largePictures : std::vector<std::string>();
}

// Nothing is loaded here: the result is a list of steps to be called later, sounds before fonts.
// For "day" that is two sound steps, then one for each font. ScreenManager reverses the list and
// takes from its back, which keeps this order, and runs one step a frame.
std::vector<std::function<bool()>> Screens::warmUpsOf(const std::string& name) {
  std::vector<std::function<bool()>> steps;
  const ScreenRow* row = find(name);
  if (row == nullptr) return steps;
  // A long sound loads over several frames.
  for (const std::string& id : row->soundsAhead) steps.emplace_back([id] { return Speaker::loadAhead(id); });
  if (row->fontsAhead) {
    // Each font is a step of its own, so that the loading is spread over frames. The step captures
    // its own copy of the pointer, since the loop's reference is gone by the time it runs.
    for (const data::Fonts::FontDefPtr& font : data::Fonts::getAll())
      steps.emplace_back([font] {
        // Called for its effect alone; the result is dropped. The false that follows means the
        // step is finished, so it is not called again, unlike a sound's step, which may return
        // true and go on in the next frame.
        font->get_font();
        return false;
      });
  }
  return steps;
}

}  // namespace screen
