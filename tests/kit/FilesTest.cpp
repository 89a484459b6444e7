#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/Files.h"
#include "support/Bytes.h"
#include "support/ErrorOf.h"
#include "support/FifoWatch.h"
#include "support/NamesIn.h"
#include "support/TempFolder.h"

using kit::Files;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  TempFolder dir;
};

TEST_F(FilesTest, WholeFilesRoundTripByteForByteBothWays) {
  std::vector<uint8_t> large(300000);
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 7 + i / 256);
  const std::vector<std::vector<uint8_t>> cases = {
      {}, bytesOf("plain text\n"), {0, 255, 0, 13, 10, 26}, large};
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string plain = dir / ("plain" + std::to_string(i));
    const std::string atomic = dir / ("atomic" + std::to_string(i));
    Files::writeBytes(plain, bytesOf("longer old content that must be truncated"));
    Files::writeBytes(plain, cases[i]);
    Files::replaceBytes(atomic, bytesOf("old"));
    Files::replaceBytes(atomic, cases[i]);
    EXPECT_EQ(Files::readBytes(plain), cases[i]);
    EXPECT_EQ(Files::readBytes(atomic), cases[i]);
    EXPECT_EQ(Files::size(atomic), static_cast<int64_t>(cases[i].size()));
  }
  Files::writeText(dir / "t.txt", "caf\xC3\xA9\n");
  EXPECT_EQ(Files::readText(dir / "t.txt"), "caf\xC3\xA9\n");
  Files::replaceText(dir / "t.txt", "new");
  EXPECT_EQ(Files::readText(dir / "t.txt"), "new");
  // Replacing leaves no temporary file behind.
  EXPECT_EQ(namesIn(dir.path()).size(), 2 * cases.size() + 1);
}

TEST_F(FilesTest, AFailureBetweenWritingAndRenamingLeavesTheOldFileIntact) {
  const std::string path = dir / "settings.sav";
  Files::replaceText(path, "the old, good content");
  chmod(path.c_str(), 0640);

  std::string seenTemp;
  Files::setReplaceHook([&](const std::string& temp) {
    seenTemp = temp;
    // The new data is complete in the temporary file before the rename.
    EXPECT_EQ(Files::readText(temp), "half of the new");
    throw std::runtime_error("simulated power cut");
  });
  EXPECT_EQ(errorOf([&] { Files::replaceText(path, "half of the new"); }),
            "Could not write " + path + ": simulated power cut");
  EXPECT_EQ(Files::readText(path), "the old, good content");
  EXPECT_FALSE(seenTemp.empty());
  EXPECT_FALSE(Files::exists(seenTemp));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"settings.sav"});

  // Without the failure the same call replaces the file and keeps its mode.
  Files::setReplaceHook(nullptr);
  Files::replaceText(path, "half of the new");
  EXPECT_EQ(Files::readText(path), "half of the new");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"settings.sav"});
}

TEST_F(FilesTest, ReplacingWhereTheSystemRefusesLeavesEverythingAsItWas) {
  Files::makeFolders(dir / "a-folder/inside");
  const std::string missing = dir / "no-such-folder/file.sav";
  EXPECT_EQ(errorOf([&] { Files::replaceText(missing, "x"); }),
            "Could not write " + missing + ": No such file or directory");
  EXPECT_FALSE(Files::exists(dir / "no-such-folder"));
  // A folder in the way: the rename fails, the folder and its content stay.
  EXPECT_EQ(errorOf([&] { Files::replaceText(dir / "a-folder", "x"); }),
            "Could not write " + (dir / "a-folder") + ": Is a directory");
  EXPECT_TRUE(Files::isFolder(dir / "a-folder/inside"));
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"a-folder"});
}

TEST_F(FilesTest, ListingIsSortedAndTellsFoldersApart) {
  Files::makeFolders(dir / "zeta/deep/deeper");
  Files::makeFolders(dir / "alpha/");
  Files::writeText(dir / "b.sav", "1");
  Files::writeText(dir / "B.zip", "2");
  Files::writeText(dir / ".hidden", "3");
  ASSERT_EQ(symlink((dir / "zeta").c_str(), (dir / "link-to-zeta").c_str()), 0);
  ASSERT_EQ(symlink((dir / "b.sav").c_str(), (dir / "link-to-file").c_str()), 0);
  const std::vector<Files::Entry> expected = {
      {".hidden", false},      {"B.zip", false},       {"alpha", true}, {"b.sav", false},
      {"link-to-file", false}, {"link-to-zeta", true}, {"zeta", true}};
  EXPECT_EQ(Files::list(dir.path()), expected);
  EXPECT_EQ(Files::list(dir / "zeta/deep"), (std::vector<Files::Entry>{{"deeper", true}}));
  EXPECT_TRUE(Files::list(dir / "alpha").empty());
  // Creating what exists already is fine, with or without a trailing "/".
  Files::makeFolders(dir / "zeta/deep");
  Files::makeFolders(dir / "zeta//deep/");
  EXPECT_TRUE(Files::isFolder(dir / "zeta/deep/deeper"));
}

TEST_F(FilesTest, EveryFailureNamesThePathAndTheReason) {
  Files::writeText(dir / "file", "x");
  Files::makeFolders(dir / "full/child");
  const std::string nothing = dir / "nothing";
  const std::string file = dir / "file";
  struct Case {
    std::function<void()> call;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {[&] { Files::readBytes(nothing); }, "Could not read " + nothing + ": No such file or directory"},
      {[&] { Files::readText(dir.path()); }, "Could not read " + dir.path() + ": Is a directory"},
      {[&] { Files::writeText(dir / "nothing/x", "a"); },
       "Could not write " + (dir / "nothing/x") + ": No such file or directory"},
      {[&] { Files::list(nothing); }, "Could not list folder " + nothing + ": No such file or directory"},
      {[&] { Files::list(file); }, "Could not list folder " + file + ": Not a directory"},
      {[&] { Files::makeFolders(file + "/sub"); },
       "Could not create folder " + file + "/sub: Not a directory"},
      {[&] { Files::makeFolders(file); }, "Could not create folder " + file + ": Not a directory"},
      {[&] { Files::remove(nothing); }, "Could not delete " + nothing + ": No such file or directory"},
      {[&] { Files::remove(dir / "full"); }, "Could not delete " + (dir / "full") + ": Directory not empty"},
      {[&] { Files::size(nothing); }, "Could not read " + nothing + ": No such file or directory"},
      {[&] { Files::modificationTime(nothing); },
       "Could not read " + nothing + ": No such file or directory"},
      {[&] { Files::move(nothing, dir / "there"); },
       "Could not move " + nothing + " to " + (dir / "there") + ": No such file or directory"},
      {[&] { Files::move(dir / "full", file); },
       "Could not move " + (dir / "full") + " to " + file + ": File exists"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(errorOf(cases[i].call), cases[i].expected);
  }
  EXPECT_EQ(Files::readText(file), "x");
}

// Only a file is read. What is no file is refused without being opened for
// reading: a FIFO would hold the reader until a writer came, a device
// might never end. A file longer than the reader allows is refused before
// a byte of it is read.
TEST_F(FilesTest, WhatIsNoFileIsNeverOpenedAndAFileTooLongIsNeverRead) {
  const FifoWatch watch(dir.path());
  ASSERT_EQ(::mkfifo((dir / "fifo.sav").c_str(), 0600), 0);
  ASSERT_EQ(::symlink((dir / "fifo.sav").c_str(), (dir / "link-to-fifo.sav").c_str()), 0);
  Files::makeFolders(dir / "folder.sav");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir / "socket.sav";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  Files::writeText(dir / "ten.sav", "0123456789");
  // 300 MB that take no room: reading them would take 300 MB of memory.
  const std::string large = dir / "large.sav";
  Files::writeText(large, "");
  ASSERT_EQ(::truncate(large.c_str(), 300000000), 0);

  const struct {
    std::string path;
    int64_t maxBytes;
    Files::Kind kind;
    std::string error;  // empty: read whole
  } cases[] = {
      {dir / "fifo.sav", Files::kAnySize, Files::Kind::Fifo, "Is a FIFO, not a file"},
      {dir / "link-to-fifo.sav", Files::kAnySize, Files::Kind::Fifo, "Is a FIFO, not a file"},
      {dir / "folder.sav", Files::kAnySize, Files::Kind::Folder, "Is a directory"},
      {socketPath, Files::kAnySize, Files::Kind::Socket, "Is a socket, not a file"},
      {"/dev/null", Files::kAnySize, Files::Kind::Device, "Is a device, not a file"},
      {dir / "ten.sav", 10, Files::Kind::File, ""},
      {dir / "ten.sav", 9, Files::Kind::File, "it is 10 bytes long, more than 9"},
      {large, 16 << 20, Files::Kind::File, "it is 300000000 bytes long, more than 16777216"},
      {dir / "nothing.sav", Files::kAnySize, Files::Kind::Nothing, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " of at most " + std::to_string(c.maxBytes));
    EXPECT_EQ(Files::kindOf(c.path), c.kind);
    const std::string expected = c.error.empty() ? "" : "Could not read " + c.path + ": " + c.error;
    EXPECT_EQ(errorOf([&] { Files::readBytes(c.path, c.maxBytes); }), expected);
    EXPECT_EQ(errorOf([&] { Files::readText(c.path, c.maxBytes); }), expected);
  }
  EXPECT_EQ(Files::readText(dir / "ten.sav", 10), "0123456789");
  EXPECT_EQ(watch.opened(), std::set<std::string>{}) << "a FIFO was opened for reading";
  ::close(listener);
}

TEST_F(FilesTest, DeleteExistsSizeAndModificationTime) {
  const std::string file = dir / "f.sav";
  EXPECT_FALSE(Files::exists(file));
  Files::writeText(file, "12345");
  EXPECT_TRUE(Files::exists(file));
  EXPECT_FALSE(Files::isFolder(file));
  EXPECT_EQ(Files::size(file), 5);
  const struct timespec times[2] = {{1000000000, 0}, {1234567890, 500000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_EQ(Files::modificationTime(file), 1234567890);
  Files::remove(file);
  EXPECT_FALSE(Files::exists(file));
  Files::makeFolders(dir / "empty");
  Files::remove(dir / "empty");
  EXPECT_FALSE(Files::exists(dir / "empty"));
}

// A move gives a file or a folder (with what it holds) another name and
// never takes the place of something that exists.
TEST_F(FilesTest, MovingRenamesFilesAndFoldersButNeverOverAnything) {
  Files::writeText(dir / "a.sav", "kept");
  ASSERT_TRUE(Files::move(dir / "a.sav", dir / "b.sav").confirmed);
  EXPECT_FALSE(Files::exists(dir / "a.sav"));
  EXPECT_EQ(Files::readText(dir / "b.sav"), "kept");
  Files::makeFolders(dir / "stash.sav/inside");
  Files::move(dir / "stash.sav", dir / "aside.sav");
  EXPECT_TRUE(Files::isFolder(dir / "aside.sav/inside"));
  EXPECT_FALSE(Files::exists(dir / "stash.sav"));
  Files::writeText(dir / "c.sav", "other");
  EXPECT_THROW(Files::move(dir / "c.sav", dir / "b.sav"), std::runtime_error);
  EXPECT_EQ(Files::readText(dir / "b.sav"), "kept");
  EXPECT_EQ(Files::readText(dir / "c.sav"), "other");
}

// Once the rename has put the new file in place, a failure to flush the
// folder must not pass for "not replaced": the caller would undo a write
// that every reader already sees.
TEST_F(FilesTest, AFolderFlushFailureAfterTheRenameSaysReplacedButNotConfirmed) {
  const std::string path = dir / "headers.sav";
  Files::replaceText(path, "old");
  std::vector<std::string> flushed;
  Files::setFolderSyncHook([&](const std::string& folder) {
    flushed.push_back(folder);
    throw std::runtime_error("Input/output error");
  });
  const Files::Durability result = Files::replaceText(path, "new");
  EXPECT_FALSE(result.confirmed);
  EXPECT_EQ(result.problem, "Could not confirm " + path + " on the disk: Input/output error");
  EXPECT_EQ(flushed, std::vector<std::string>{dir.path()});
  EXPECT_EQ(Files::readText(path), "new");
  EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"headers.sav"});
  // A failure before the rename still throws and changes nothing.
  Files::setReplaceHook([](const std::string&) { throw std::runtime_error("No space left on device"); });
  EXPECT_EQ(errorOf([&] { Files::replaceText(path, "newer"); }),
            "Could not write " + path + ": No space left on device");
  EXPECT_EQ(Files::readText(path), "new");
  Files::reset();
  EXPECT_TRUE(Files::replaceText(path, "newest").confirmed);
  EXPECT_TRUE(Files::syncFolder(dir.path()).confirmed);
}

// A new folder is a new name in its parent: each parent is flushed, or the
// folder and what is saved in it may vanish with the power.
TEST_F(FilesTest, MakingFoldersFlushesTheParentOfEachNewFolder) {
  std::vector<std::string> flushed;
  Files::setFolderSyncHook([&](const std::string& folder) { flushed.push_back(folder); });
  Files::makeFolders(dir / "a");
  EXPECT_TRUE(Files::makeFolders(dir / "a/b/c/").confirmed);
  EXPECT_EQ(flushed, (std::vector<std::string>{dir.path(), dir / "a", dir / "a/b"}));
  flushed.clear();
  Files::makeFolders(dir / "a/b/c");
  EXPECT_TRUE(flushed.empty()) << "nothing new, nothing to flush";

  Files::setFolderSyncHook([](const std::string&) { throw std::runtime_error("Input/output error"); });
  const Files::Durability result = Files::makeFolders(dir / "x/y");
  EXPECT_FALSE(result.confirmed);
  EXPECT_EQ(result.problem, "Could not confirm " + (dir / "x") + " on the disk: Input/output error");
  EXPECT_TRUE(Files::isFolder(dir / "x/y"));
}

// Nothing is written through a symbolic link: the new file takes the
// link's place, whatever the link points to, and what it pointed to (a file
// outside the folder, a folder, a name nothing has, in a folder that exists
// or not) is left as it was.
TEST_F(FilesTest, ReplacingALinkReplacesTheLinkNeverWhatItPointsTo) {
  Files::makeFolders(dir / "elsewhere/folder");
  Files::makeFolders(dir / "saves");
  Files::writeText(dir / "elsewhere/settings.sav", "old");
  chmod((dir / "elsewhere/settings.sav").c_str(), 0600);
  ASSERT_EQ(symlink((dir / "elsewhere/settings.sav").c_str(), (dir / "saves/hop.sav").c_str()), 0);
  const struct {
    const char* link;
    std::string target;  // as the link holds it
  } cases[] = {
      {"absolute.sav", dir / "elsewhere/settings.sav"},
      {"relative.sav", "../elsewhere/settings.sav"},
      {"chain.sav", "hop.sav"},
      {"to-a-folder.sav", "../elsewhere/folder"},
      {"to-nothing.sav", "../elsewhere/new.sav"},
      {"to-nothing-in-no-folder.sav", "../gone/new.sav"},
      {"to-itself.sav", "to-itself.sav"},
  };
  std::vector<std::string> names = {"hop.sav"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string link = dir / (std::string("saves/") + c.link);
    ASSERT_EQ(symlink(c.target.c_str(), link.c_str()), 0);
    EXPECT_TRUE(Files::isLink(link));
    EXPECT_TRUE(Files::replaceText(link, std::string("via ") + c.link).confirmed);
    EXPECT_FALSE(Files::isLink(link)) << "the link is still there";
    EXPECT_EQ(Files::kindOf(link), Files::Kind::File);
    EXPECT_EQ(Files::readText(link), std::string("via ") + c.link);
    names.push_back(c.link);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(namesIn(dir / "saves"), names) << "a temporary file is left";
  // What the links pointed to is as it was.
  EXPECT_EQ(Files::readText(dir / "elsewhere/settings.sav"), "old");
  struct stat st {};
  ASSERT_EQ(stat((dir / "elsewhere/settings.sav").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(namesIn(dir / "elsewhere"), (std::vector<std::string>{"folder", "settings.sav"}));
  EXPECT_EQ(namesIn(dir / "elsewhere/folder"), std::vector<std::string>{});
  EXPECT_FALSE(Files::isNameTaken(dir / "gone"));
  EXPECT_TRUE(Files::isLink(dir / "saves/hop.sav"));
  EXPECT_FALSE(Files::isLink(dir / "elsewhere/settings.sav"));
  EXPECT_FALSE(Files::isLink(dir / "nothing.sav"));
  // A folder of that name is not replaced.
  EXPECT_EQ(errorOf([&] { Files::replaceText(dir / "elsewhere/folder", "x"); }),
            "Could not write " + (dir / "elsewhere/folder") + ": Is a directory");
  EXPECT_EQ(namesIn(dir / "elsewhere"), (std::vector<std::string>{"folder", "settings.sav"}));
}

// Temporary files of writers that died are removed; one that a running
// writer holds (it keeps a lock on it) and files of other names stay.
TEST_F(FilesTest, AbandonedTemporariesAreRemovedButNeverARunningWritersOne) {
  EXPECT_EQ(Files::removeAbandonedTemporaries(dir / "absent"), 0);
  const std::vector<std::string> temporaries = {".headers.sav.tmp-0a1b2c3d4e", ".x.zip.tmp-zzzzzzzzzz"};
  const std::vector<std::string> others = {".hidden", "save.sav", ".a.tmp-short", "a.sav.tmp-0a1b2c3d4e",
                                           ".a.tmp-0A1B2C3D4E"};
  for (const std::string& name : temporaries) {
    EXPECT_TRUE(Files::isTemporaryName(name)) << name;
    Files::writeText(dir / name, "cut off");
  }
  for (const std::string& name : others) {
    EXPECT_FALSE(Files::isTemporaryName(name)) << name;
    Files::writeText(dir / name, "kept");
  }
  // A writer at work: the file is locked.
  const std::string busy = dir / ".stash.sav.tmp-busybusybu";
  const int fd = open(busy.c_str(), O_WRONLY | O_CREAT, 0666);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  EXPECT_EQ(Files::removeAbandonedTemporaries(dir.path()), 2);
  EXPECT_TRUE(Files::exists(busy));
  for (const std::string& name : others) EXPECT_TRUE(Files::exists(dir / name)) << name;
  close(fd);
  EXPECT_EQ(Files::removeAbandonedTemporaries(dir.path()), 1);
  EXPECT_FALSE(Files::exists(busy));

  // A clean-up while a replacement is under way leaves it its file.
  Files::setReplaceHook([&](const std::string& temp) {
    EXPECT_EQ(Files::removeAbandonedTemporaries(dir.path()), 0);
    EXPECT_TRUE(Files::exists(temp));
  });
  EXPECT_TRUE(Files::replaceText(dir / "save.sav", "new").confirmed);
  EXPECT_EQ(Files::readText(dir / "save.sav"), "new");
}

TEST_F(FilesTest, ModificationTimesInNanoseconds) {
  const std::string file = dir / "backup.zip";
  Files::writeText(file, "z");
  for (const int64_t ns : {int64_t{1712000000123000000}, int64_t{1000000000}, int64_t{1700000000999999999}}) {
    Files::setModificationTimeNs(file, ns);
    EXPECT_EQ(Files::modificationTimeNs(file), ns);
    EXPECT_EQ(Files::modificationTime(file), ns / 1000000000);
  }
  EXPECT_EQ(errorOf([&] { Files::setModificationTimeNs(dir / "none", 0); }),
            "Could not write " + (dir / "none") + ": No such file or directory");
}

}  // namespace
