#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/Files.h"
#include "persistence/CustomSharedObject.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolder.h"
#include "persistence/SaveFolders.h"
#include "persistence/XXTea.h"
#include "support/FifoWatch.h"
#include "support/NamesIn.h"

using kit::Files;
using save::CustomSharedObject;
using save::SaveDir;
using save::XXTea;

TEST(SaveDir, WritesEachEntryAsUpperCaseHexInItsOwnFile) {
  SaveFolder folder;
  const struct {
    std::string text;
    std::string deciphered;  // with the fill that completes the last word
    size_t hexDigits;
  } cases[] = {
      // The marker and one NUL of fill make two words.
      {"", std::string("\0", 1), 16},
      // 7 + 1 bytes: no fill.
      {"a", "a", 16},
      {"<facts/>", std::string("<facts/>\0", 9), 32},
      // 7 + 5 bytes: no fill either.
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", 24},
      {"\xc3\xa9t\xc3\xa9!", std::string("\xc3\xa9t\xc3\xa9!\0\0\0", 9), 32},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(SaveDir::set("stats", c.text));
    const std::string content = Files::readText(folder.file("stats"));
    EXPECT_EQ(content.size(), c.hexDigits) << c.text;
    EXPECT_EQ(content.find_first_not_of("0123456789ABCDEF"), std::string::npos) << content;
    EXPECT_EQ(SaveDir::decrypt(content), c.deciphered) << c.text;
    // A reader gets the text as written, without the fill.
    EXPECT_EQ(SaveDir::get("stats"), c.text) << c.text;
    EXPECT_EQ(SaveDir::read("stats").text, c.text) << c.text;
    EXPECT_EQ(SaveDir::read("stats").status, SaveDir::Status::Ok);
  }
}

TEST(SaveDir, TellsMissingEntriesFromDamagedOnes) {
  SaveFolder folder;
  const std::string plain = std::string(SaveDir::kPrefix) + "x";
  const struct {
    const char* what;
    std::string content;
    SaveDir::Status status;
  } cases[] = {
      // Nothing writes an empty entry: an empty file is a lost one.
      {"empty file", "", SaveDir::Status::Damaged},
      {"another key", XXTea::encrypt(plain, "Another key text"), SaveDir::Status::Damaged},
      {"not hex", "this is not a save entry", SaveDir::Status::Damaged},
      {"lower case",
       [&] {
         std::string hex = XXTea::encrypt(plain, SaveDir::kKey);
         for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         return hex;
       }(),
       SaveDir::Status::Ok},
  };
  for (const auto& c : cases) {
    Files::writeText(folder.file("names"), c.content);
    const SaveDir::Entry entry = SaveDir::read("names");
    EXPECT_EQ(entry.status, c.status) << c.what;
    EXPECT_EQ(SaveDir::get("names").has_value(), c.status == SaveDir::Status::Ok) << c.what;
    if (c.status == SaveDir::Status::Damaged) {
      EXPECT_EQ(entry.error, folder.file("names") +
                                 (c.content.empty() ? " is empty" : " does not decipher to a save entry"))
          << c.what;
    }
  }
  EXPECT_EQ(SaveDir::get("names"), "x");
  EXPECT_EQ(SaveDir::read("absent").status, SaveDir::Status::Missing);
  // A folder where the file should be cannot be read: neither missing nor
  // damaged content, but no file at all.
  Files::makeFolders(folder.file("stash"));
  EXPECT_EQ(SaveDir::read("stash").status, SaveDir::Status::NotAFile);
  EXPECT_EQ(SaveDir::read("stash").error, "Could not read " + folder.file("stash") + ": Is a directory");
  EXPECT_EQ(SaveDir::get("stash"), std::nullopt);
}

// What no entry can be is never opened or read: a FIFO would hold the
// game up for good, a file longer than any entry would fill the memory.
TEST(SaveDir, WhatNoEntryCanBeIsNeverOpenedOrRead) {
  SaveFolder folder;
  const FifoWatch watch(folder.saves());
  ASSERT_EQ(::mkfifo(folder.file("headers").c_str(), 0600), 0);
  const std::string large = folder.file("save_LARGE");
  Files::writeText(large, "");
  ASSERT_EQ(::truncate(large.c_str(), 300000000), 0);
  // The longest a file may be still reads.
  const std::string longest = folder.file("stats");
  Files::writeText(longest, "");
  ASSERT_EQ(::truncate(longest.c_str(), save::CustomSharedObject::kMaxFileBytes), 0);
  const struct {
    const char* entry;
    SaveDir::Status status;
    std::string error;
  } cases[] = {
      {"headers", SaveDir::Status::NotAFile,
       "Could not read " + folder.file("headers") + ": Is a FIFO, not a file"},
      {"save_LARGE", SaveDir::Status::Damaged,
       large + " is 300000000 bytes long, more than any save entry can be (16777216)"},
      {"stats", SaveDir::Status::Damaged, longest + " does not decipher to a save entry"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    const SaveDir::Entry entry = SaveDir::read(c.entry);
    EXPECT_EQ(entry.status, c.status);
    EXPECT_EQ(entry.error, c.error);
    EXPECT_EQ(SaveDir::get(c.entry), std::nullopt);
  }
  EXPECT_EQ(watch.opened(), std::set<std::string>{});
}

TEST(SaveDir, NullDeletesAndDeletingNothingCreatesNothing) {
  SaveFolder folder;
  EXPECT_TRUE(SaveDir::set("stash", std::nullopt));
  EXPECT_FALSE(Files::exists(folder.file("stash")));
  ASSERT_TRUE(SaveDir::set("stash", "snapshot"));
  EXPECT_TRUE(Files::exists(folder.file("stash")));
  EXPECT_TRUE(SaveDir::set("stash", std::nullopt));
  EXPECT_FALSE(Files::exists(folder.file("stash")));
  EXPECT_EQ(SaveDir::get("stash"), std::nullopt);
}

TEST(SaveDir, FirstWriteCreatesTheMissingFolders) {
  SaveFolder folder;
  save::SaveFolders::setSaveDir(folder.root() + "/a/b/c/");
  ASSERT_TRUE(SaveDir::set("settings", "<members/>"));
  EXPECT_TRUE(Files::exists(folder.root() + "/a/b/c/settings.sav"));
  EXPECT_EQ(SaveDir::get("settings"), "<members/>");
}

TEST(SaveDir, AFailedWriteKeepsTheOldEntryAndSaysWhy) {
  SaveFolder folder;
  ASSERT_TRUE(SaveDir::set("headers", "old"));
  const std::string before = Files::readText(folder.file("headers"));
  Files::setReplaceHook([](const std::string&) { throw std::runtime_error("disk full"); });
  std::string error;
  EXPECT_FALSE(SaveDir::set("headers", "new", &error));
  EXPECT_EQ(error,
            "Save entry \"headers\" not stored: Could not write " + folder.file("headers") + ": disk full");
  Files::setReplaceHook(nullptr);
  EXPECT_EQ(Files::readText(folder.file("headers")), before);
  EXPECT_EQ(SaveDir::get("headers"), "old");
  // No temporary file is left behind.
  for (const Files::Entry& e : Files::list(folder.saves())) EXPECT_EQ(e.name, "headers.sav");
}

TEST(SaveDir, EntryNamesCannotReachOutsideTheSaveFolder) {
  SaveFolder folder;
  ASSERT_TRUE(SaveDir::set("stats", "kept"));
  for (const char* name : {"", "../stats", "a/b", "..", "stats.sav", "x y", "/etc/passwd", "a\\b"}) {
    std::string error;
    EXPECT_FALSE(SaveDir::set(name, "text", &error)) << name;
    EXPECT_EQ(error, std::string("Save entry \"") + name + "\" not stored: Invalid save entry name: \"" +
                         name + "\"");
    EXPECT_FALSE(SaveDir::set(name, std::nullopt)) << name;
    EXPECT_EQ(SaveDir::get(name), std::nullopt) << name;
  }
  EXPECT_EQ(SaveDir::get("stats"), "kept");
  EXPECT_EQ(CustomSharedObject::getFilePath("save_AB12", ""), folder.saves() + "save_AB12.sav");
  EXPECT_EQ(CustomSharedObject::getFilePath("x", "mods/one"), folder.saves() + "mods/one/x.sav");
  EXPECT_THROW(CustomSharedObject::getFilePath("x", "../up"), std::runtime_error);
  EXPECT_THROW(CustomSharedObject::getFilePath("x", "a//b"), std::runtime_error);
  save::SaveFolders::setSaveDir("");
  EXPECT_THROW(CustomSharedObject::getFilePath("x", ""), std::runtime_error);
}

TEST(SaveDir, SharedObjectReadsWritesAndClearsItsFile) {
  SaveFolder folder;
  CustomSharedObject object = CustomSharedObject::getLocal("names", std::nullopt);
  EXPECT_EQ(object.data, "");
  object.data = "0011AABB";
  object.flush();
  EXPECT_EQ(CustomSharedObject::getLocal("names").data, "0011AABB");
  object.clear();
  EXPECT_FALSE(Files::exists(folder.file("names")));
  EXPECT_EQ(object.data, "0011AABB");
  object.clear();  // nothing to delete is fine
  // Backslashes count as separators.
  CustomSharedObject::mkdir(folder.root() + "\\x\\y");
  EXPECT_TRUE(Files::isFolder(folder.root() + "/x/y"));
  try {
    CustomSharedObject::customDeleteFile(folder.root() + "/none");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Could not delete " + folder.root() + "/none", 0), 0u) << e.what();
  }
}

// A write whose rename happened is in place even when the folder flush
// fails: it must not be reported "not stored".
TEST(SaveDir, AnEntryInPlaceButNotConfirmedCountsAsStored) {
  SaveFolder folder;
  ASSERT_TRUE(SaveDir::set("settings", "old"));
  Files::setFolderSyncHook([](const std::string&) { throw std::runtime_error("Input/output error"); });
  const SaveDir::Written written = SaveDir::write("settings", "new");
  EXPECT_EQ(written.stored, SaveDir::Stored::Unconfirmed);
  EXPECT_EQ(written.message,
            "Save entry \"settings\" stored, but the disk did not confirm it: Could not confirm " +
                folder.file("settings") + " on the disk: Input/output error");
  EXPECT_EQ(SaveDir::get("settings"), "new");
  std::string error;
  EXPECT_TRUE(SaveDir::set("settings", "newer", &error));
  EXPECT_EQ(error, "");
  // A delete is flushed too.
  EXPECT_EQ(SaveDir::write("settings", std::nullopt).stored, SaveDir::Stored::Unconfirmed);
  EXPECT_FALSE(Files::exists(folder.file("settings")));
  Files::reset();
  EXPECT_EQ(SaveDir::write("settings", "again").stored, SaveDir::Stored::Yes);
  EXPECT_EQ(SaveDir::write("settings", std::nullopt).stored, SaveDir::Stored::Yes);
}

// The first write makes the save folder and records it in its parent.
TEST(SaveDir, NewFoldersAreFlushed) {
  SaveFolder folder;
  save::SaveFolders::setSaveDir(folder.root() + "/new/saves/");
  std::vector<std::string> flushed;
  Files::setFolderSyncHook([&](const std::string& path) { flushed.push_back(path); });
  ASSERT_EQ(SaveDir::write("settings", "<members/>").stored, SaveDir::Stored::Yes);
  EXPECT_EQ(flushed,
            (std::vector<std::string>{folder.root(), folder.root() + "/new", folder.root() + "/new/saves"}));
}

// A link in an entry's place is read through while it leads to a file, and
// told as no file at all while it leads nowhere (to nothing, in a folder
// that exists or not, or round a loop): never taken for a missing entry.
// Nothing is written through it: the entry's own file takes its place in
// the save folder, what it pointed to is left as it was, and deleting the
// entry takes the link away, never what it points to.
TEST(SaveDir, NoEntryIsWrittenThroughALink) {
  SaveFolder folder;
  const std::string elsewhere = folder.root() + "/elsewhere";
  Files::makeFolders(elsewhere);
  const std::string kept = elsewhere + "/kept.sav";
  Files::writeText(kept, SaveDir::encrypt("<members a=\"0\"/>"));
  const std::string keptBytes = Files::readText(kept);
  const struct {
    const char* what;
    std::string target;  // as the link holds it; empty: the entry's own name
    SaveDir::Status status;
    std::string error;  // after the entry's path
  } links[] = {
      {"a link to a file", kept, SaveDir::Status::Ok, ""},
      {"a link to nothing in a folder that exists", elsewhere + "/new.sav", SaveDir::Status::NotAFile,
       " is a link to nothing"},
      {"a link to nothing in no folder", folder.root() + "/gone/new.sav", SaveDir::Status::NotAFile,
       " is a link to nothing"},
      {"a link to itself", "", SaveDir::Status::NotAFile, " is a link that loops"},
  };
  for (const std::string entry :
       {"headers", "save_AB12", "stash", "settings", "stats", "names", "deleting"}) {
    for (const auto& link : links) {
      SCOPED_TRACE(entry + ", " + link.what);
      const std::string path = folder.file(entry);
      const std::string target = link.target.empty() ? entry + ".sav" : link.target;
      ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
      const SaveDir::Entry read = SaveDir::read(entry);
      EXPECT_EQ(read.status, link.status);
      EXPECT_EQ(read.error, link.error.empty() ? "" : path + link.error);
      EXPECT_EQ(SaveDir::get(entry), link.status == SaveDir::Status::Ok
                                         ? std::optional<std::string>("<members a=\"0\"/>")
                                         : std::nullopt);

      testing::internal::CaptureStdout();
      EXPECT_EQ(SaveDir::write(entry, "new " + entry).stored, SaveDir::Stored::Yes);
      const std::string log = testing::internal::GetCapturedStdout();
      EXPECT_NE(log.find("Save entry \"" + entry + "\" is a file of the save folder now: " + path +
                         " was a link, and what it pointed to is left as it was"),
                std::string::npos)
          << log;
      EXPECT_FALSE(Files::isLink(path));
      EXPECT_EQ(Files::kindOf(path), Files::Kind::File);
      EXPECT_EQ(SaveDir::get(entry), "new " + entry);

      // Deleting the entry takes a link away as well.
      Files::remove(path);
      ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
      EXPECT_EQ(SaveDir::write(entry, std::nullopt).stored, SaveDir::Stored::Yes);
      EXPECT_FALSE(Files::isNameTaken(path));
    }
  }
  EXPECT_EQ(namesIn(folder.saves()), std::vector<std::string>{});
  EXPECT_EQ(namesIn(elsewhere), std::vector<std::string>{"kept.sav"});
  EXPECT_EQ(Files::readText(kept), keptBytes);
  EXPECT_FALSE(Files::isNameTaken(folder.root() + "/gone"));
}
