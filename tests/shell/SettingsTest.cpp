/*
 * Tests of the stored settings: how they are read from the save folder, given defaults, applied to
 * the window, the speaker and the language, and written back. The fixture builds a small world for
 * a test: a save folder, a one-text art pack, English as the system language and a stage. Settings
 * is a single shared object that reads its entry when it is made, so a test stores its entry
 * first, then calls instance(), and calls reset() before it reads another entry. State outside
 * that object (window mode, speaker volume, loaded language) outlives reset(), so tests that make
 * the settings again put it back by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "../media/LocTestPacks.h"
#include "calendar/Gregorian.h"
#include "core/MapUtil.h"
#include "core/Num.h"
#include "core/Util.h"
#include "data/Bodies.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/Speaker.h"
#include "media/loc/Importer.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolder.h"
#include "persistence/SaveManager.h"
#include "shell/Settings.h"
#include "shell/Wiring.h"
#include "support/Bytes.h"

namespace {

using Map = std::map<std::string, std::string>;

// The helpers fall in two groups: writeGerman() and writeBroken() put language packs on disk,
// while stored(), store() and entry() handle the settings entry without going through Settings, so
// a test can check both sides separately.
class SettingsTest : public ::testing::Test {
 protected:
  // The order matters: the language folder must be set before it is made, and the art pack with
  // Text.xml must be in place before Lang::load() reads the texts. The fixed system language keeps
  // the default language from depending on the machine that runs the tests.
  void SetUp() override {
    loc::Importer::init();
    loc::Importer::setLocDir(folder.root() + "/loc/");
    kit::Files::makeFolders(loc::Importer::getLocDir());
    loc::Importer::setSystemLanguageSource([] { return std::string("en"); });
    Art::loadBytes(Art::pack({{"assets/data/Text.xml",
                               bytesOf(R"(<texts><item id="hello"><t>Hello</t></item></texts>)")}}),
                   "test Art.dat");
    Lang::load();
    stage = std::make_shared<kit::Stage>(1140, 640);
    Util::set_stage(stage);
  }
  // The stage belongs to the fixture, so Util must let go of it before the next test makes its
  // own.
  void TearDown() override { Util::set_stage(nullptr); }

  // The pack gives "hello" as "Hallo" where the art pack says "Hello", so that one text tells
  // which language is loaded.
  void writeGerman() {
    kit::Files::writeBytes(
        loc::Importer::getLocDir() + "de.zip",
        loctest::makeZip({{"data/Loc.csv", "context,english,translation\n"},
                          {"data/LocVersion.txt", "1"},
                          {"data/Text.xml", R"(<t><item id="hello"><t>Hallo</t></item></t>)"}}));
  }
  // A file with a pack's name but no zip inside, which makes "zz" a language code that is found
  // and fails to load.
  void writeBroken() {
    kit::Files::writeBytes(loc::Importer::getLocDir() + "zz.zip", bytesOf("this is no zip"));
  }

  // The stored entry as a map; empty when there is none.
  static Map stored() {
    const auto text = save::SaveDir::get(Settings::kEntry);
    if (!text) return {};
    // The stored text can end in zero bytes; they are cut so that a failure prints the plain XML.
    std::string clean = *text;
    while (!clean.empty() && clean.back() == '\0') clean.pop_back();
    pugi::xml_document doc;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a map.
    EXPECT_TRUE(doc.load_string(clean.c_str())) << clean;
    const auto map = MapUtil::fromXml(doc.child("members"));
    return map ? Map(map->begin(), map->end()) : Map{};
  }
  // Goes straight to the save folder, so settings already made do not notice it; call it before
  // instance().
  static void store(const std::string& text) { save::SaveDir::set(Settings::kEntry, text); }
  // Builds the entry's XML from a map: {"nudity", "yes"} becomes one entry element with
  // key="nudity" and val="yes" inside members. Nothing is escaped, so keys and values must hold no
  // quotes, ampersands or angle brackets.
  static std::string entry(const Map& map) {
    std::string out = "<members>";
    for (const auto& [k, v] : map) out += "<entry key=\"" + k + "\" val=\"" + v + "\"/>";
    return out + "</members>";
  }

  SaveFolder folder;
  std::shared_ptr<kit::Stage> stage;
};

TEST_F(SettingsTest, FirstRunChoosesFullScreenAndTheDefaultLanguageAndStoresThem) {
  Settings& s = Settings::instance();
  EXPECT_TRUE(s.get_fullscreen());
  EXPECT_EQ(stage->get_displayState(), kit::StageDisplayState::FULL_SCREEN);
  EXPECT_EQ(s.get_languageCode(), std::optional<std::string>("en"));
  // The whole map is compared, so a new settings row has to be added here too. endlessId is absent
  // because it has no value yet.
  EXPECT_EQ(stored(), (Map{{"fullscreen", "true"},
                           {"nudity", "true"},
                           {"musicVolume", "1"},
                           {"soundVolume", "1"},
                           {"easyMode", "false"},
                           {"dateFormatIndex", "0"},
                           {"endlessUnlocked", "false"},
                           {"languageCode", "en"}}));
  // The text itself: one line, no declaration.
  const std::string text = s.toText();
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // rfind with position 0 can match at the very start and nowhere else, so this also rules out an
  // XML declaration in front.
  EXPECT_EQ(text.rfind("<members>", 0), 0u) << text;
}

// Whether the settings were made by the game's start-up or by someone who
// asked for them before it.
TEST_F(SettingsTest, WinOnTheCommandLineKeepsTheWindowWhateverTheEntrySays) {
  // Both orders must end the same: init(true) has to override the stored full screen even when
  // instance() has already read and applied it.
  for (const bool madeBefore : {false, true}) {
    SCOPED_TRACE(madeBefore ? "made before" : "made by init");
    Settings::reset();
    // The pass before may have left the stage in another mode, so both passes start from a window.
    stage->set_displayState(kit::StageDisplayState::NORMAL);
    store(entry({{"fullscreen", "true"}}));
    if (madeBefore) {
      ASSERT_TRUE(Settings::instance().get_fullscreen()) << "the entry is read without the switch";
    }
    Settings::init(true);
    Settings& s = Settings::instance();
    EXPECT_FALSE(s.get_fullscreen());
    // A change to another row forces a save, which shows that the window mode in force replaces
    // the stored "true".
    s.set_nudity(false);
    EXPECT_EQ(stored().at("fullscreen"), "false");
  }
}

TEST_F(SettingsTest, RoundTripThroughTheStore) {
  writeGerman();
  {
    // The block ends the life of this reference before reset() below drops the settings it refers
    // to.
    Settings& s = Settings::instance();
    s.set_fullscreen(false);
    s.set_nudity(false);
    s.set_soundVolume(0.7);
    s.set_easyMode(true);
    s.set_dateFormatIndex(2);
    s.set_endlessId(std::string("classic:3"));
    s.set_endlessUnlocked(true);
    s.set_languageCode("de");
    EXPECT_EQ(Lang::text.get("hello"), "Hallo");
  }
  const Map saved = stored();
  EXPECT_EQ(saved.at("soundVolume"), "0.7");
  // Reset drops the settings but not what they set elsewhere. The volume, window mode and language
  // are therefore put to values other than the stored ones (1 against 0.7, full screen against
  // window, English against German), so that the checks below can pass only if the entry is
  // applied again.
  Settings::reset();
  Speaker::set_globalVolume(1);
  stage->set_displayState(kit::StageDisplayState::FULL_SCREEN);
  loc::Importer::load("en");

  Settings& s = Settings::instance();
  EXPECT_FALSE(s.get_fullscreen());
  EXPECT_FALSE(s.get_nudity());
  EXPECT_DOUBLE_EQ(s.get_soundVolume(), 0.7);
  EXPECT_TRUE(s.get_easyMode());
  EXPECT_EQ(s.get_dateFormatIndex(), 2);
  EXPECT_EQ(s.get_endlessId(), std::optional<std::string>("classic:3"));
  EXPECT_TRUE(s.get_endlessUnlocked());
  EXPECT_EQ(s.get_languageCode(), std::optional<std::string>("de"));
  EXPECT_EQ(Lang::text.get("hello"), "Hallo");
  // A successful load writes nothing: the entry is as it was.
  EXPECT_EQ(stored(), saved);
}

// The scanner's body pictures follow the nudity setting: the uncensored
// ones while it is on (its default), the censored ones once it is off.
TEST_F(SettingsTest, TheNuditySettingChoosesTheScannersBodyPictures) {
  Wiring::connect();
  std::vector<std::string> read;
  // The hook answers in place of the real pictures: it notes the path asked for and returns a
  // single pixel, so the test needs no body pictures in its pack.
  Art::setLanguagePackHook([&](const std::string& path) {
    read.push_back(path);
    return kit::BitmapData::create(1, 1, true, 0);
  });
  Settings& s = Settings::instance();
  ASSERT_TRUE(s.get_nudity());
  // A different body is asked for after each switch, so a picture kept from an earlier call could
  // not stand in for a new read. The censored name has a "c" before the extension: BodyM0c.png.
  data::Bodies::getBodyBitmapData("F2");
  s.set_nudity(false);
  data::Bodies::getBodyBitmapData("M0");
  s.set_nudity(true);
  data::Bodies::getBodyBitmapData("M1");
  EXPECT_EQ(read, (std::vector<std::string>{"assets/faces/BodyF2.png", "assets/faces/BodyM0c.png",
                                            "assets/faces/BodyM1.png"}));
}

TEST_F(SettingsTest, StoredValuesAreReadAsTheTableSays) {
  struct Case {
    Map entry;
    int32_t index;
    bool nudity;
    double sound;
  };
  // The date format is held to 0..2, so 7 gives 2 and -3 gives 0, while a word gives 0. A flag is
  // true for exactly "true": "TRUE" and "yes" turn nudity off although its default is on. The
  // sound volume has no upper limit at 1, as 1.5 comes back unchanged.
  const std::vector<Case> cases = {
      {{{"dateFormatIndex", "7"}}, 2, true, 1.0},
      {{{"dateFormatIndex", "-3"}}, 0, true, 1.0},
      {{{"dateFormatIndex", "two"}}, 0, true, 1.0},
      {{{"nudity", "TRUE"}}, 0, false, 1.0},
      {{{"nudity", "yes"}}, 0, false, 1.0},
      {{{"soundVolume", "1.5"}}, 0, true, 1.5},
      // A volume that is no number keeps the default, not NaN.
      {{{"soundVolume", "loud"}}, 0, true, 1.0},
      {{}, 0, true, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(entry(c.entry));
    store(entry(c.entry));
    // Starting from a window makes the full screen check below prove that the default was applied.
    stage->set_displayState(kit::StageDisplayState::NORMAL);
    Settings& s = Settings::instance();
    EXPECT_EQ(s.get_dateFormatIndex(), c.index);
    EXPECT_EQ(s.get_nudity(), c.nudity);
    EXPECT_DOUBLE_EQ(s.get_soundVolume(), c.sound);
    // Missing keys take their defaults: full screen, the default language.
    EXPECT_TRUE(s.get_fullscreen());
    EXPECT_EQ(s.get_languageCode(), std::optional<std::string>("en"));
    Settings::reset();
    // The case with 1.5 would otherwise leave its volume in the speaker for the next one, which
    // expects 1.0.
    Speaker::set_globalVolume(1);
  }
}

// An entry that reads but holds no settings at all gives every row its
// default, the window mode and the language too.
TEST_F(SettingsTest, AnEntryWithoutSettingsGivesEveryDefault) {
  // One text has a foreign root element, the other the right root with nothing in it; both are
  // well-formed, so neither is a damaged entry.
  for (const std::string text : {"<preferences/>", "<members/>"}) {
    SCOPED_TRACE(text);
    store(text);
    stage->set_displayState(kit::StageDisplayState::NORMAL);
    Settings& s = Settings::instance();
    // Each row as a stored default would set it.
    const auto asDefault = [](const SettingRow& row) {
      // Flags are compared as numbers, "true" as 1 and "false" as 0; other defaults are parsed, so
      // "1" gives 1.0.
      const std::string text = row.defaultValue;
      if (text == "true" || text == "false") return text == "true" ? 1.0 : 0.0;
      return Num::parseFloat(text);
    };
    for (const SettingRow& row : Settings::rows()) {
      // Rows of these two kinds hold text, which has no number to compare; the language is checked
      // after the loop.
      if (row.kind == SettingKind::Text || row.kind == SettingKind::Language) continue;
      EXPECT_EQ(row.number(s), asDefault(row)) << row.key;
    }
    EXPECT_EQ(s.get_languageCode(), std::optional<std::string>("en"));
    Settings::reset();
  }
}

TEST_F(SettingsTest, ADamagedEntryGivesTheDefaultsAndALogLineAndIsKept) {
  // The first text breaks off inside a tag, the second has no element at all.
  for (const std::string bad : {"<members><entry", "plain words"}) {
    store(bad);
    stage->set_displayState(kit::StageDisplayState::NORMAL);
    testing::internal::CaptureStdout();
    Settings& s = Settings::instance();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Settings: the stored settings are damaged"), std::string::npos) << out;
    EXPECT_TRUE(s.get_fullscreen());
    EXPECT_EQ(s.get_dateFormatIndex(), 0);
    // Reading must leave the damaged text where it is. Just its beginning is compared, as the
    // stored text may be followed by zero bytes, which stored() trims as well.
    EXPECT_EQ(save::SaveDir::get(Settings::kEntry).value_or("").substr(0, bad.size()), bad);
    // The next change writes a good entry.
    s.set_easyMode(true);
    EXPECT_EQ(stored().at("easyMode"), "true");
    Settings::reset();
  }
  // An entry that does not decipher.
  kit::Files::writeBytes(folder.file("settings"), bytesOf("00ff00ff"));
  // These bytes were written to the file directly, past SaveDir, so the failure comes before there
  // is any XML to parse, and the log line says "could not be read" instead of "are damaged".
  testing::internal::CaptureStdout();
  Settings& s = Settings::instance();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Settings: the stored settings could not be read"), std::string::npos) << out;
  EXPECT_TRUE(s.get_fullscreen());
}

// A stored entry that cannot be read, however it is damaged, is kept as
// settings_damaged_N.sav and told through the save manager's notice before
// the next change writes a good entry; a folder in its place is moved
// aside, so that the settings can be stored again.
TEST_F(SettingsTest, AnEntryThatCannotBeReadIsKeptAsideAndToldBeforeItIsWrittenAgain) {
  const std::string file = folder.file("settings");
  // A case has a label for the trace, a step that spoils the file, and the words the notice must
  // contain as the reason.
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* why;
  };
  const Case cases[] = {
      {"no settings inside", [] { store("plain words"); }, "(not XML: "},
      {"does not decipher", [&] { kit::Files::writeBytes(file, bytesOf("00ff00ff")); },
       "does not decipher to a save entry"},
      {"emptied", [&] { kit::Files::writeBytes(file, {}); }, "settings.sav is empty"},
      {"a folder in its place",
       [&] {
         kit::Files::makeFolders(file);
         kit::Files::writeText(file + "/left-here", "x");
       },
       "Is a directory"},
  };
  // The number runs on across the cases because the files kept earlier stay in the folder: the
  // first case is kept as settings_damaged_1.sav, the fourth as settings_damaged_4.sav.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before left a good entry here; it has to go so that the last case can make a folder
    // under the same name.
    if (kit::Files::exists(file) && !kit::Files::isFolder(file)) kit::Files::remove(file);
    c.damage();
    // The kind and the bytes are noted before instance() reads the entry, since what lies there
    // may be moved aside from then on.
    const bool isFolder = kit::Files::isFolder(file);
    const std::vector<uint8_t> bytes = isFolder ? std::vector<uint8_t>() : kit::Files::readBytes(file);
    testing::internal::CaptureStdout();
    Settings& s = Settings::instance();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.get_dateFormatIndex(), 0) << "the defaults";
    const std::string kept = "settings_damaged_" + std::to_string(++n) + ".sav";
    const std::optional<std::string> notice = save::SaveManager::takeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->rfind("The settings could not be read (", 0), 0u) << *notice;
    EXPECT_NE(notice->find(c.why), std::string::npos) << *notice;
    EXPECT_TRUE(notice->ends_with("; the defaults are used. It is kept as " + kept + ".")) << *notice;
    // This write comes before the check of the kept copy, so the check also shows that storing a
    // good entry did not touch it.
    s.set_dateFormatIndex(2);
    EXPECT_EQ(stored().at("dateFormatIndex"), "2") << "a good entry in its place";
    // A folder is kept whole, so the file that was put inside it must be found under the new name.
    if (isFolder) {
      EXPECT_EQ(kit::Files::readText(folder.saves() + kept + "/left-here"), "x");
    } else {
      EXPECT_EQ(kit::Files::readBytes(folder.saves() + kept), bytes);
    }
    Settings::reset();
  }
}

TEST_F(SettingsTest, ABadLanguagePackKeepsTheCurrentLanguage) {
  writeGerman();
  writeBroken();
  // Stored: the broken pack falls back to English at start, and the entry
  // keeps its code until the next change.
  store(entry({{"languageCode", "zz"}}));
  // The failure at start is not thrown; it is told in the output, which must name the pack's code.
  testing::internal::CaptureStdout();
  Settings& s = Settings::instance();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("zz"), std::string::npos);
  EXPECT_EQ(s.get_languageCode(), std::optional<std::string>("en"));
  EXPECT_EQ(stored().at("languageCode"), "zz");
  // Switching: the error reaches the caller, nothing changes.
  s.set_languageCode("de");
  EXPECT_THROW(s.set_languageCode("zz"), std::runtime_error);
  EXPECT_EQ(s.get_languageCode(), std::optional<std::string>("de"));
  EXPECT_EQ(stored().at("languageCode"), "de");
  EXPECT_EQ(Lang::text.get("hello"), "Hallo");
}

TEST_F(SettingsTest, ChangeCallbacksRunBeforeTheSaveForTheirSettingsOnly) {
  Settings& s = Settings::instance();
  std::vector<std::string> calls;
  int ownerA = 0, ownerB = 0;
  // The first callback reads the entry while it runs. It sees "false" although easy mode has just
  // been set to true, which shows that callbacks come before the save.
  s.addChangeCallback(&ownerA, [&] { calls.push_back("a:" + stored().at("easyMode")); });
  s.addChangeCallback(&ownerB, [&] { calls.push_back("b"); });
  s.set_easyMode(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:false", "b"}));
  calls.clear();
  // These three changes call no callback, yet they are stored, as the endlessId check shows.
  s.set_endlessUnlocked(true);
  s.set_endlessId(std::string("x:1"));
  s.set_languageCode("en");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(stored().at("endlessId"), "x:1");
  s.removeChangeCallback(&calls);  // never registered
  s.removeChangeCallback(&ownerA);
  EXPECT_EQ(s.countChangeCallbacks(), 1u);
  s.set_dateFormatIndex(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
  // The window changed by itself: rows and store follow.
  stage->set_displayState(kit::StageDisplayState::NORMAL);
  // The stage was changed without set_fullscreen(), so the settings learn the new mode from this
  // call, and store it.
  s.handleAutoFullscreenToggle();
  EXPECT_EQ(stored().at("fullscreen"), "false");
}

// The entry is written (a rename and two flushes) only when a value
// changed: not at start, not on the window's own resizes, not for a step
// past the end of a row.
TEST_F(SettingsTest, TheEntryIsWrittenOnlyWhenAValueChanged) {
  store(entry({{"fullscreen", "true"}, {"dateFormatIndex", "2"}}));
  Settings& s = Settings::instance();
  const std::string path = folder.file(Settings::kEntry);
  ASSERT_TRUE(kit::Files::exists(path));
  // With the file gone, its return is the sign of a write; reading the settings at start must not
  // have needed one.
  kit::Files::remove(path);
  const struct {
    const char* what;
    std::function<void()> change;
    // The cases build on each other. Date format 3 is held to 2, which is the value already
    // stored, so nothing changes. "Easy mode on again" needs the case before it, and the last case
    // needs the stage still in full screen.
    bool written;
  } cases[] = {
      {"the window resized in the same mode", [&] { s.handleAutoFullscreenToggle(); }, false},
      {"the date format past its end", [&] { s.set_dateFormatIndex(3); }, false},
      {"full screen as it was", [&] { s.set_fullscreen(true); }, false},
      {"easy mode on", [&] { s.set_easyMode(true); }, true},
      {"easy mode on again", [&] { s.set_easyMode(true); }, false},
      {"the window left full screen by itself",
       [&] {
         stage->set_displayState(kit::StageDisplayState::NORMAL);
         s.handleAutoFullscreenToggle();
       },
       true},
  };
  for (const auto& c : cases) {
    c.change();
    EXPECT_EQ(kit::Files::exists(path), c.written) << c.what;
    // Removed again after a write, so that the next case starts without the file.
    if (kit::Files::exists(path)) kit::Files::remove(path);
  }
}

TEST_F(SettingsTest, DatesFollowTheChosenOrder) {
  altdate::Gregorian date;
  // Months count from 0, so 0 is January and prints as 01.
  date.set(false, nullptr, 1982, 0, 23);
  Settings& s = Settings::instance();
  EXPECT_EQ(Settings::formatDate(date), "1982.01.23");
  s.set_dateFormatIndex(1);
  EXPECT_EQ(Settings::formatDate(date), "23.01.1982");
  // The second argument asks for the short year, its last two digits: 1982 becomes 82.
  EXPECT_EQ(Settings::formatDate(date, true), "23.01.82");
  s.set_dateFormatIndex(2);
  EXPECT_EQ(Settings::formatDate(date, true), "01.23.82");
  // The description is an example date for display, written without leading zeros, unlike what
  // formatDate() returns.
  EXPECT_EQ(s.get_dateFormat().description, "1-23-1982");
}

}  // namespace
