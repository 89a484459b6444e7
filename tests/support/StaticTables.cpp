/*
 * Clears state that outlives a single test by calling one class after another in a fixed sequence,
 * with no branch and no result. All but two of the calls are a class's static reset(); the mixer
 * is stopped through its shared instance, and the development tools are installed. The function
 * keeps no list that classes register themselves in, so one that is left out here simply carries
 * its contents into the next test, with no error to show it. StaticTablesTest checks the effect on
 * two examples, the stored fonts and Debug::mute.
 */
#include "support/StaticTables.h"

#include "calendar/DateSettings.h"
#include "calendar/Gregorian.h"
#include "calendar/tz/zones/etc/UTC.h"
#include "core/Clock.h"
#include "core/Helper.h"
#include "core/Random.h"
#include "core/Regex.h"
#include "core/ScreenSettings.h"
#include "core/Stater.h"
#include "core/StringUtil.h"
#include "core/Trace.h"
#include "core/Tweener.h"
#include "core/Util.h"
#include "data/Bodies.h"
#include "data/Days.h"
#include "data/Emblems.h"
#include "data/Endlesses.h"
#include "data/Ends.h"
#include "data/Errors.h"
#include "data/Faces.h"
#include "data/Facts.h"
#include "data/Fonts.h"
#include "data/Loader.h"
#include "data/Names.h"
#include "data/News.h"
#include "data/Nights.h"
#include "data/PaperDefs.h"
#include "data/Paths.h"
#include "data/Speeches.h"
#include "data/TestScenarios.h"
#include "data/Travelers.h"
#include "devtools/DevTools.h"
#include "devtools/Soaker.h"
#include "endless/AlltimeStats.h"
#include "entrants/Day.h"
#include "entrants/Endless.h"
#include "entrants/TravelerName.h"
#include "entrants/face/Face.h"
#include "entrants/face/Piece.h"
#include "facts/GameState.h"
#include "kit/Files.h"
#include "kit/Mixer.h"
#include "kit/Renderer.h"
#include "kit/Steam.h"
#include "kit/System.h"
#include "media/Art.h"
#include "media/Debug.h"
#include "media/FontLibrary.h"
#include "media/Lang.h"
#include "media/PlayingSound.h"
#include "media/SoundLibrary.h"
#include "media/Speaker.h"
#include "media/loc/Importer.h"
#include "night/Family.h"
#include "persistence/SaveFolders.h"
#include "persistence/SaveManager.h"
#include "persistence/stash/FactSnapshot.h"
#include "persistence/stash/StashTypes.h"
#include "persistence/stash/StashedGame.h"
#include "rules/EnvServices.h"
#include "shell/Game.h"
#include "shell/ScreenCapture.h"
#include "shell/Settings.h"
#include "shell/VersionChecker.h"
#include "shell/screen/night/NightScreen.h"
#include "shell/screen/title/TitleScreen.h"
#include "steps/Helper.h"
#include "ui/AchievementPopup.h"
#include "ui/Layout.h"
#include "ui/MouseCursor.h"
#include "ui/TouchGlow.h"

namespace support {

// One line per static table, from the bottom layer up. A new static table
// adds its reset() here.
void resetStaticTables() {
  kit::Files::reset();
  kit::Renderer::reset();
  kit::System::reset();
  // The mixer is reached through its shared instance, so that sounds one test left playing do not
  // run on into the next.
  kit::Mixer::shared()->stopAll();
  kit::Steam::reset();

  Clock::reset();
  Helper::reset();
  Random::reset();
  Regex::reset();
  ScreenSettings::reset();
  Stater::reset();
  StringUtil::reset();
  Trace::reset();
  Tweener::reset();
  Util::reset();

  altdate::DateSettings::reset();
  altdate::Gregorian::reset();
  tz::zones::etc::UTC::reset();
  Art::reset();
  Debug::reset();
  Lang::reset();
  loc::Importer::reset();
  // After this function a fetch of the font "default" gives null again, even when the test before
  // had generated and stored it.
  pxBitmapFont::FontLibrary::reset();
  PlayingSound::reset();
  SoundLibrary::reset();
  Speaker::reset();
  save::SaveFolders::reset();
  save::SaveManager::reset();
  stash::StashTypes::reset();
  stash::StashedGame::reset();

  // A different class from the Helper near the top: this one lives in the namespace booth, and
  // both need their own call.
  booth::Helper::reset();
  booth::FactSnapshot::reset();

  data::Bodies::reset();
  data::Days::reset();
  data::Emblems::reset();
  data::Endlesses::reset();
  data::Ends::reset();
  data::Errors::reset();
  data::Faces::reset();
  data::Facts::reset();
  data::Fonts::reset();
  data::Loader::reset();
  data::Names::reset();
  data::News::reset();
  data::Nights::reset();
  data::PaperDefs::reset();
  data::Paths::reset();
  data::Speeches::reset();
  data::TestScenarios::reset();
  data::Travelers::reset();
  Day::reset();
  endless::Endless::reset();
  // StoryNights::longestTelling puts a new GameState in place for each combination it tries and
  // ends by creating another, so a test that tells a night leaves a game state behind.
  GameState::reset();
  booth::TravelerName::reset();
  face::Face::reset();
  face::Piece::reset();

  booth::EnvServices::reset();

  Layout::reset();
  ui::AchievementPopup::reset();
  ui::MouseCursor::reset();
  ui::TouchGlow::reset();

  AlltimeStats::reset();
  night::Family::reset();

  Game::reset();
  Soaker::reset();
  // The development tools' hooks, as the program's entry installs them.
  DevTools::install();
  ScreenCapture::reset();
  Settings::reset();
  VersionChecker::reset();
  screen::TitleScreen::reset();
}

}  // namespace support
