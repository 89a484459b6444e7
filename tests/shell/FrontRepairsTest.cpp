// What a player meets on the front screens when something around the game
// is missing: links without a browser, language packs without a name, and
// the shipped packs and credits themselves.
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../media/LocTestPacks.h"
#include "GameFixture.h"
#include "endless/AlltimeStats.h"
#include "kit/Files.h"
#include "kit/Keyboard.h"
#include "kit/headless/HeadlessApp.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "media/loc/Importer.h"
#include "shell/ScreenPeers.h"
#include "shell/Settings.h"
#include "shell/VersionChecker.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/settings/SettingsMenu.h"
#include "shell/screen/settings/SettingsScreen.h"
#include "support/GamePack.h"

namespace {

class FrontRepairsTest : public GameTest {
 protected:
  void startFront() {
    Game::Setup s = setup();
    s.screens.erase("title");
    s.makePauseScreen = nullptr;
    startGame(std::move(s));
  }
  void show(const std::string& name) {
    game->fadeToScreen(name, true);
    game->step(2);
    ASSERT_EQ(game->screens().screenName(), name);
  }
};

// Every link of the settings page and the credits, with no browser opener
// on the machine: the game goes on, and a box shows where the page is.
TEST_F(FrontRepairsTest, ALinkThatCannotOpenShowsItsAddressAndTheGameGoesOn) {
  startFront();
  kit::System::setUrlOpener("no-such-opener-for-checkpoint");
  const struct {
    const char* screen;
    const char* button;
    std::string url;
  } cases[] = {
      {"settings", "web", Lang::fixed.url_homepage},
      {"settings", "twitter", Lang::fixed.url_twitter},
      {"settings", "checkupdates", VersionChecker::downloadLink()},
      {"credit", "web", Lang::fixed.url_homepage},
      {"credit", "twitter", Lang::fixed.url_twitter},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.button);
    show(c.screen);
    const std::string page = std::string("game/") + c.screen + "Screen";
    ASSERT_NO_THROW(app->clickOn(page + "/" + c.button));
    game->step(2);
    EXPECT_EQ(game->screens().screenName(), c.screen);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const auto& box = game->screens().gameScreen()->linkConfirm;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->get_parent(), game->screens().gameScreen().get());
    EXPECT_EQ(box->messageTextField->get_text(),
              "No browser could be opened. The page is at:\n" + screen::GameScreen::addressLines(c.url));
    app->clickOn(page + "/confirm/ok");
    EXPECT_EQ(box->get_parent(), nullptr);
  }
  // The address is broken after its host, never hyphenated.
  EXPECT_EQ(screen::GameScreen::addressLines("https://checkpoint-game.example.org/author"),
            "https://checkpoint-game.example.org/\nauthor");
  EXPECT_EQ(screen::GameScreen::addressLines("https://a.org/updates/?ver=1&os=linux"),
            "https://a.org/\nupdates/?ver=1&os=linux");
  EXPECT_EQ(screen::GameScreen::addressLines("https://a.org/"), "https://a.org/");
  EXPECT_EQ(screen::GameScreen::addressLines("mailto:team@a.org"), "mailto:team@a.org");
  // The leaderboards' page has no screen yet: it says so instead of throwing.
  EXPECT_FALSE(AlltimeStats::showLeaderboards("any"));
}

TEST_F(FrontRepairsTest, TheLanguageRowNamesAPackWithoutANameByItsFile) {
  const std::string loc = temp.path() + "/loc/";
  kit::Files::makeFolders(loc);
  startFront();
  loc::Importer::setLocDir(loc);
  kit::Files::writeBytes(
      loc + "Plattdeutsch.zip",
      loctest::makeZip({{"data/Loc.csv", "context,english,translation\n"}, {"data/LocVersion.txt", "1"}}));
  show("settings");
  app->clickOn("game/settingsScreen/settingsMenu/language/MINUS");
  game->step(2);
  auto page = std::dynamic_pointer_cast<screen::SettingsScreen>(game->screens().gameScreen());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Settings::instance().get_languageCode(), std::optional<std::string>("Plattdeutsch"));
  EXPECT_EQ(screen::SettingsMenuPeer::langTextField(*page->settingsMenu)->get_text(), "Plattdeutsch");
  // English again names itself.
  app->clickOn("game/settingsScreen/settingsMenu/language/PLUS");
  game->step(2);
  page = std::dynamic_pointer_cast<screen::SettingsScreen>(game->screens().gameScreen());
  EXPECT_EQ(screen::SettingsMenuPeer::langTextField(*page->settingsMenu)->get_text(), "English");
}

// F11 switches full screen on every screen, paused too, and the settings
// (their row and their entry) follow.
TEST_F(FrontRepairsTest, F11SwitchesFullScreenOnEveryScreen) {
  startFront();
  for (const char* name : {"settings", "credit", "day", "night"}) {
    SCOPED_TRACE(name);
    show(name);
    for (int i = 0; i < 2; ++i) {
      const bool before = app->stage().isFullScreen();
      app->typeKey(kit::Keyboard::F11);
      game->step();
      EXPECT_EQ(app->stage().isFullScreen(), !before);
      EXPECT_EQ(Settings::instance().get_fullscreen(), !before);
    }
  }
  // Paused on a day.
  show("day");
  app->typeKey(kit::Keyboard::ESCAPE);
  game->step();
  const bool before = app->stage().isFullScreen();
  app->typeKey(kit::Keyboard::F11);
  game->step();
  EXPECT_EQ(app->stage().isFullScreen(), !before);
}

// A window whose renderer says what the test wants.
class ReportedRendererApp : public kit::HeadlessApp {
 public:
  ReportedRendererApp(const Config& config, bool software) : kit::HeadlessApp(config), software_(software) {}
  RendererInfo rendererInfo() const override {
    RendererInfo info;
    info.software = software_;
    info.driver = software_ ? "software" : "opengl";
    info.version = software_ ? "" : "4.6.0";
    return info;
  }

 private:
  bool software_;
};

// The settings' marker shows whenever the picture is presented in software:
// asked for on the command line, or fallen back to.
TEST_F(FrontRepairsTest, TheSoftwareMarkerFollowsAnyFallback) {
  const struct {
    const char* what;
    std::vector<std::string> args;
    bool presentsInSoftware;
    bool marker;
  } cases[] = {
      {"a graphics device", {}, false, false},
      {"a fallback to software", {}, true, true},
      {"asked for on the command line", {"softren"}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Game::Setup s = setup();
    s.screens.erase("title");
    s.makePauseScreen = nullptr;
    s.options = Options::parse(c.args);
    // Start-up reads the switch from the command line.
    s.boot = [boot = s.boot](const Options& options) {
      Folders folders = boot(options);
      folders.softwareRendering = options.forceSoftwareRendering;
      return folders;
    };
    const bool software = c.presentsInSoftware;
    s.makeApp = [this, software](const kit::App::Config& config) {
      auto made = std::make_unique<ReportedRendererApp>(config, software);
      app = made.get();
      return std::unique_ptr<kit::App>(std::move(made));
    };
    testing::internal::CaptureStdout();
    startGame(std::move(s));
    testing::internal::GetCapturedStdout();
    show("settings");
    auto page = std::dynamic_pointer_cast<screen::SettingsScreen>(game->screens().gameScreen());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->snailBitmap != nullptr, c.marker);
    game->dispose();
    game.reset();
  }
}

// The ids of a Text.xml, in order.
std::vector<std::string> textIds(const std::string& path) {
  pugi::xml_document doc;
  const std::string text = kit::Files::readText(path);
  EXPECT_TRUE(doc.load_buffer(text.data(), text.size())) << path;
  std::vector<std::string> ids;
  for (const pugi::xml_node& item : doc.document_element().children("item"))
    ids.push_back(item.attribute("id").value());
  return ids;
}

// A pack shipped in loc/ carries every interface text of the game, its own
// name and its author, and the words it shows are its own (not a copy of
// the English).
TEST(ShippedLanguagePacks, EveryShippedPackIsComplete) {
  const std::string english = CHECKPOINT_SOURCE_DIR "/content/assets/data/Text.xml";
  const std::vector<std::string> wanted = textIds(english);
  int packs = 0;
  for (const kit::Files::Entry& entry : kit::Files::list(CHECKPOINT_SOURCE_DIR "/content/loc")) {
    if (!entry.isFolder || entry.name == "en") continue;
    ++packs;
    SCOPED_TRACE(entry.name);
    const std::string path = CHECKPOINT_SOURCE_DIR "/content/loc/" + entry.name + "/data/Text.xml";
    ASSERT_TRUE(kit::Files::exists(path));
    const std::vector<std::string> ids = textIds(path);
    const std::set<std::string> has(ids.begin(), ids.end());
    for (const std::string& id : wanted) EXPECT_TRUE(has.count(id)) << "missing " << id;
    // Its name and the menu words are translated.
    Lang::reset();
    loc::Importer::reset();
    loc::Importer::init();
    loc::Importer::setLocDir(CHECKPOINT_GAME_DIR "/loc/");
    support::loadGamePack();
    Lang::load();
    const std::string englishName = Lang::text.get("language_name");
    const std::string englishSettings = Lang::text.get("menu_settings");
    loc::Importer::load(entry.name);
    EXPECT_NE(Lang::text.get("language_name"), englishName);
    EXPECT_NE(Lang::text.get("menu_settings"), englishSettings);
  }
  EXPECT_GT(packs, 0);
}

// Every library linked into the program stands in the credits with its
// licence, and nothing that is not linked does.
TEST(Credits, NameEveryLinkedLibraryWithItsLicence) {
  const std::string art = kit::Files::readText(CHECKPOINT_SOURCE_DIR "/content/art/title.art");
  const size_t start = art.find("picture Credits.png");
  ASSERT_NE(start, std::string::npos);
  const std::string credits = art.substr(start);
  const struct {
    const char* line;
    bool linked;
  } cases[] = {
      {"SDL 2 - zlib licence", true},
      {"pugixml - MIT licence", true},
      {"PCRE2 - BSD licence", true},
      {"stb_image - public domain", true},
      {"zlib - zlib licence", true},
      {"Ogg Vorbis - BSD licence", true},
      {"libbacktrace - BSD licence", true},
      {"libstdc++ - GPL 3, runtime exception", true},
      {"libzip", false},
      {"OpenSSL", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(credits.find(c.line) != std::string::npos, c.linked) << c.line;
  }
}

}  // namespace
