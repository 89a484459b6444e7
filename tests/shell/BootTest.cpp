/*
 * Tests the settings a start works from: what the boot file says, which folders follow from it,
 * and how a bad file or an unusable save folder is reported. The parsing tests hand XML straight
 * to Boot::parseBootFile; the folder tests put a boot.xml into a temporary program folder and call
 * Boot::setUpFolders. That call returns a Folders value and also sets what loc::Importer and
 * save::SaveFolders report through static getters, so each call replaces the state the last one
 * left. The two tests of Boot::boot run it in a child process and learn the outcome from its exit
 * code alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/StringUtil.h"
#include "kit/Files.h"
#include "kit/System.h"
#include "media/Art.h"
#include "media/loc/Importer.h"
#include "persistence/SaveFolders.h"
#include "shell/Boot.h"
#include "shell/Options.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

using kit::Files;

namespace {

// The test framework builds a new fixture for each test, so a test starts with its own folders and
// without a boot.xml until it writes one.
class BootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = temp_.path() + "/game/";
    // Only the program's folder is made here. The default save folder is just named, so that a
    // test can see setUpFolders create it.
    defaultSaves_ = temp_.path() + "/home/.local/share/checkpoint-team/checkpoint/";
    Files::makeFolders(program_);
  }
  // Tests call this repeatedly and count on the new text replacing the old file entirely.
  void writeBootFile(const std::string& text) { Files::writeText(program_ + "boot.xml", text); }

  TempFolder temp_;
  std::string program_;
  std::string defaultSaves_;
};

TEST_F(BootTest, WithoutABootFileEveryDefaultHolds) {
  // The program folder is passed without its final slash, so the comparisons with program_ also
  // show that one is added.
  const Folders folders = Boot::setUpFolders(temp_.path() + "/game", defaultSaves_);
  EXPECT_EQ(folders.exeDir, program_);
  EXPECT_EQ(folders.resourceDir, program_);
  EXPECT_EQ(folders.logDir, program_);
  EXPECT_EQ(folders.assetsDir, program_ + "assets/");
  EXPECT_EQ(folders.locDir, program_ + "loc/");
  EXPECT_EQ(folders.saveDir, defaultSaves_);
  EXPECT_EQ(folders.backupSaveDir, defaultSaves_ + "backups/");
  EXPECT_TRUE(folders.saveBackups);
  EXPECT_FALSE(folders.resizeFullscreen);
  EXPECT_FALSE(folders.softwareRendering);
  // The save folder exists before anything is played.
  EXPECT_TRUE(Files::isFolder(defaultSaves_));
  // The importer and the save store get their folders from start-up.
  EXPECT_EQ(loc::Importer::getLocDir(), program_ + "loc/");
  EXPECT_EQ(save::SaveFolders::saveDir(), defaultSaves_);
  EXPECT_EQ(save::SaveFolders::backupDir(), defaultSaves_ + "backups/");
  EXPECT_TRUE(save::SaveFolders::backups());
}

TEST_F(BootTest, ReadsTheBootFileElements) {
  // An empty optional means the file leaves the setting to its default, which differs from an
  // explicit false. A blank save folder or [default] in any case counts as not given. A flag is
  // true only for the word true, trimmed and in any case: "TRUE " gives true, while "1", "no" and
  // an empty element give false. Element names do depend on case, the root's name does not matter,
  // and of two equal elements the last wins. Backslashes in a path stay as written at this stage.
  const struct {
    const char* xml;
    std::optional<std::string> saveDir;
    std::optional<bool> saveBackups, softwareRendering, resizeFullscreen;
  } cases[] = {
      {"<boot/>", {}, {}, {}, {}},
      {"<boot><savedir> [Default] </savedir></boot>", {}, {}, {}, {}},
      {"<boot><savedir>[DEFAULT]</savedir></boot>", {}, {}, {}, {}},
      {"<boot><savedir>  </savedir></boot>", {}, {}, {}, {}},
      {"<boot><savedir>D:\\Saves\\Game\\</savedir></boot>", "D:\\Saves\\Game\\", {}, {}, {}},
      {"<boot><savebackups>TRUE </savebackups></boot>", {}, true, {}, {}},
      {"<boot><savebackups>false</savebackups></boot>", {}, false, {}, {}},
      {"<boot><savebackups>no</savebackups></boot>", {}, false, {}, {}},
      {"<boot><savebackups>1</savebackups></boot>", {}, false, {}, {}},
      {"<boot><savebackups/></boot>", {}, false, {}, {}},
      {"<boot><softwarerendering>\n\ttrue\n</softwarerendering><resizefullscreen>True</resizefullscreen></"
       "boot>",
       {},
       {},
       true,
       true},
      {"<boot><softwarerendering><![CDATA[ true ]]></softwarerendering></boot>", {}, {}, true, {}},
      {"<?xml version=\"1.0\"?><!-- settings --><anything><other>x</other><SAVEBACKUPS>false</SAVEBACKUPS>"
       "</anything>",
       {},
       {},
       {},
       {}},
      {"<boot><savebackups>false</savebackups><savebackups>true</savebackups></boot>", {}, true, {}, {}},
  };
  for (const auto& c : cases) {
    const Boot::BootFile file = Boot::parseBootFile(c.xml, "boot.xml");
    // An unknown element such as <other> is passed over and is not an error.
    EXPECT_FALSE(file.error.has_value()) << c.xml;
    EXPECT_EQ(file.saveDir, c.saveDir) << c.xml;
    EXPECT_EQ(file.saveBackups, c.saveBackups) << c.xml;
    EXPECT_EQ(file.softwareRendering, c.softwareRendering) << c.xml;
    EXPECT_EQ(file.resizeFullscreen, c.resizeFullscreen) << c.xml;
  }
}

TEST_F(BootTest, AMalformedBootFileGivesTheDefaultsAndSaysWhy) {
  // The byte in the message is an offset from zero. In the first case <boot> takes 6 bytes,
  // <savebackups> 13 and false 5, so the closing tag starts at 24 and its name, the part that does
  // not match, at 26.
  const struct {
    const char* xml;
    const char* error;
  } cases[] = {
      {"<boot><savebackups>false</boot>",
       "/x/boot.xml: not well-formed XML (Start-end tags mismatch at byte 26); the defaults are used"},
      {"", "/x/boot.xml: not well-formed XML (No document element found at byte 0); the defaults are used"},
      {"just text",
       "/x/boot.xml: not well-formed XML (No document element found at byte 9); the defaults are used"},
  };
  for (const auto& c : cases) {
    const Boot::BootFile file = Boot::parseBootFile(c.xml, "/x/boot.xml");
    EXPECT_EQ(file.error, std::optional<std::string>(c.error)) << c.xml;
    EXPECT_FALSE(file.saveBackups.has_value());
  }
  // The user reads why on standard error; nothing goes to standard output.
  writeBootFile("<boot><savebackups>false</savebackups><savedir>/nowhere");
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const Folders folders = Boot::setUpFolders(program_, defaultSaves_);
  // Both captures end before the first check below, so that a failing check can print its message
  // normally.
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The savebackups element was complete and said false before the error, yet the default true
  // holds: one error discards the whole file, not just what follows it.
  EXPECT_TRUE(folders.saveBackups);
  EXPECT_EQ(folders.saveDir, defaultSaves_);
  EXPECT_EQ(out, "");
  EXPECT_EQ(
      err, program_ +
               "boot.xml: not well-formed XML (Start-end tags mismatch at byte 54); the defaults are used\n");
}

// However deep the elements nest, reading the file takes no deeper stack.
TEST_F(BootTest, ADeeplyNestedBootFileIsReadWithoutRecursion) {
  // The nest stands in the middle of the value, so the reader has to go down 100000 levels and
  // come back up before the element ends.
  const size_t depth = 100000;
  std::string xml = "<boot><savebackups>fal";
  for (size_t i = 0; i < depth; ++i) xml += "<a>";
  xml += "se";
  for (size_t i = 0; i < depth; ++i) xml += "</a>";
  xml += "</savebackups><savedir>deep</savedir></boot>";
  const Boot::BootFile file = Boot::parseBootFile(xml, "boot.xml");
  EXPECT_FALSE(file.error.has_value());
  EXPECT_EQ(file.saveBackups, std::optional<bool>(false));
  // This element follows the nest, so reading it shows that the reader climbed all the way out and
  // went on with the next sibling.
  EXPECT_EQ(file.saveDir, std::optional<std::string>("deep"));
  // Text before, inside and after nested elements, in document order.
  EXPECT_EQ(
      Boot::parseBootFile("<boot><savedir> a<b>b<c/>c</b><d>d</d>e </savedir></boot>", "boot.xml").saveDir,
      std::optional<std::string>("abcde"));
}

TEST_F(BootTest, TheBootFileMovesTheSaveFolderAndSwitchesFlags) {
  const struct {
    std::string text;
    std::string saveDir;
  } cases[] = {
      {temp_.path() + "/elsewhere/saves", temp_.path() + "/elsewhere/saves/"},
      {temp_.path() + "/trailing/", temp_.path() + "/trailing/"},
      // Backslashes become slashes; a relative folder is below the program.
      {"D:\\Saves\\Game\\", program_ + "D:/Saves/Game/"},
      {" [default] ", defaultSaves_},
  };
  for (const auto& c : cases) {
    // The word "off" is not "true", so it turns the backups off, against their default.
    writeBootFile("<boot><savedir>" + c.text + "</savedir><savebackups>off</savebackups></boot>");
    const Folders folders = Boot::setUpFolders(program_, defaultSaves_);
    EXPECT_EQ(folders.saveDir, c.saveDir) << c.text;
    EXPECT_EQ(folders.backupSaveDir, c.saveDir + "backups/") << c.text;
    EXPECT_TRUE(Files::isFolder(c.saveDir)) << c.text;
    EXPECT_FALSE(folders.saveBackups) << c.text;
    // The save store must follow every new call; if it kept the first folder it was given, the
    // second case would fail here.
    EXPECT_EQ(save::SaveFolders::saveDir(), c.saveDir) << c.text;
    EXPECT_EQ(save::SaveFolders::backupDir(), c.saveDir + "backups/") << c.text;
    EXPECT_FALSE(save::SaveFolders::backups()) << c.text;
  }
  // Software rendering from the file or from the switch.
  writeBootFile("<boot><softwarerendering>true</softwarerendering></boot>");
  EXPECT_TRUE(Boot::setUpFolders(program_, defaultSaves_).softwareRendering);
  // An empty boot file takes the flag away again, so the true in the last check can come only from
  // the switch.
  writeBootFile("<boot/>");
  EXPECT_FALSE(Boot::setUpFolders(program_, defaultSaves_).softwareRendering);
  EXPECT_TRUE(Boot::setUpFolders(program_, defaultSaves_, Options::parse({"softren"})).softwareRendering);
}

// A development run of the fast booth keeps its saves in a folder of its
// own below the player's, wherever the player's are.
TEST_F(BootTest, TheFastBoothSwitchKeepsTheSavesApartFromThePlayers) {
  // A null bootFile means that none is written. That case has to stay first, because nothing
  // removes the file a later case leaves behind.
  const struct {
    const char* bootFile;
    std::string saveDir;
  } cases[] = {
      {nullptr, defaultSaves_ + "devtools/"},
      {"<boot><savedir>moved</savedir></boot>", program_ + "moved/devtools/"},
  };
  for (const auto& c : cases) {
    if (c.bootFile != nullptr) writeBootFile(c.bootFile);
    const Folders dev = Boot::setUpFolders(program_, defaultSaves_, Options::parse({"fastbooth", "3"}));
    EXPECT_EQ(dev.saveDir, c.saveDir);
    EXPECT_EQ(dev.backupSaveDir, c.saveDir + "backups/");
    // Checked before the player's start below, which points the save store at another folder.
    EXPECT_EQ(save::SaveFolders::saveDir(), c.saveDir);
    EXPECT_TRUE(Files::isFolder(c.saveDir));
    // The same boot file without the switch: the player's folder is the development one less
    // "devtools/", so the switch leaves nothing behind for the next start.
    const Folders player = Boot::setUpFolders(program_, defaultSaves_, Options::parse({}));
    EXPECT_EQ(player.saveDir + "devtools/", c.saveDir);
  }
}

TEST_F(BootTest, ASaveFolderThatCannotBeMadeStopsTheStartWithAClearError) {
  // A plain file stands where the path needs a folder, so no folder can be made below it.
  Files::writeText(temp_.path() + "/file", "in the way");
  writeBootFile("<boot><savedir>" + temp_.path() + "/file/saves</savedir></boot>");
  const std::string error = errorOf([&] { Boot::setUpFolders(program_, defaultSaves_); });
  // Searching backwards from position 0 can match only at the very start, so this tests the
  // beginning of the message and leaves open what comes after the folder's name.
  EXPECT_EQ(
      error.rfind("The save folder named in " + program_ +
                      "boot.xml cannot be used: Could not create folder " + temp_.path() + "/file/saves",
                  0),
      0u)
      << error;
  // Without the boot file the default folder is used, and the message no longer names a file the
  // player could correct.
  Files::remove(program_ + "boot.xml");
  const std::string blocked = temp_.path() + "/file/default/";
  const std::string defaultError = errorOf([&] { Boot::setUpFolders(program_, blocked); });
  EXPECT_EQ(defaultError.rfind("The save folder cannot be used: Could not create folder " + blocked, 0), 0u)
      << defaultError;
}

TEST_F(BootTest, TrailingSeparatorsFollowThePath) {
  // The added separator matches the path's own: C:\x\y gets a backslash, while the mixed C:\x/y
  // and the bare name get a slash. A path that already ends in one stays as it is, and an empty
  // path becomes "/".
  const struct {
    const char* path;
    const char* result;
  } cases[] = {
      {"", "/"},
      {"/a/b", "/a/b/"},
      {"/a/b/", "/a/b/"},
      {"C:\\x\\y", "C:\\x\\y\\"},
      {"C:\\x\\", "C:\\x\\"},
      {"C:\\x/y", "C:\\x/y/"},
      {"name", "name/"},
  };
  for (const auto& c : cases) EXPECT_EQ(Boot::addTrailingSeparator(c.path), c.result) << c.path;
}

// The whole start-up runs in a child process: it changes the current folder
// and reads the environment.
TEST_F(BootTest, BootReadsTheArgumentsAndSetsUpTheProcess) {
  const std::string data = temp_.path() + "/data";
  // The child must leave through std::exit with 0; returning from the block would fail the test.
  // The environment and current folder it changes are its own, so later tests in the parent keep
  // theirs.
  EXPECT_EXIT(
      {
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        const Folders folders = Boot::boot(Options::parse({"softren", "soak", "day-2-1"}));
        const std::string program = kit::System::getProgramFolder();
        const bool ok = folders.exeDir == program && folders.assetsDir == program + "assets/" &&
                        folders.saveDir == data + "/checkpoint-team/checkpoint/" &&
                        Files::isFolder(folders.saveDir) && folders.softwareRendering &&
                        kit::System::getCurrentFolder() + "/" == program;
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The program's start-up connects the case map: entrants' names upper-case
// through the data's map once the asset pack is in, without a test hook.
TEST_F(BootTest, AfterStartUpNamesUpperCaseThroughTheCaseMap) {
  const std::string data = temp_.path() + "/data";
  // Start-up moves into the program's own folder: the assets are named
  // from where the test started.
  const std::string assets = kit::System::getCurrentFolder() + "/" CHECKPOINT_GAME_DIR "/assets/";
  // The order matters: start-up first, then the asset pack, then the importer, and only then the
  // conversion. The text is UTF-8, where é is C3 A9 and É is C3 89, so "été" must become "ÉTÉ". A
  // conversion that knew only ASCII would change just the t and the child would exit with 1.
  EXPECT_EXIT(
      {
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        Boot::boot(Options());
        Art::load(assets);
        loc::Importer::init();
        std::exit(StringUtil::toUpperCaseU("\xC3\xA9t\xC3\xA9") == "\xC3\x89T\xC3\x89" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
