/*
 * Exercises the process-level services behind System: clocks, language, folders, opening
 * addresses, memory, call stacks and message boxes. Much of this is state of the whole process,
 * such as environment variables, the current folder, standard output and the callbacks installed
 * in System. The tests therefore change that state, read the effect through System and, for the
 * environment, folder, output and clocks, put it back. Errors are compared as text through
 * errorOf, so their exact wording is part of what is checked.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/Files.h"
#include "kit/System.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

using kit::System;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  // Saves a variable only at its first change, so several calls for one name still lead back to
  // the value from before the test. A null value removes the variable, which is not the same as
  // setting it to an empty string.
  void set(const char* name, const char* value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // The text is copied because a later setenv may invalidate the pointer from getenv. nullopt
      // records that the variable was not set at all.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Works from a destructor so that the old values return on every way out of the test's scope.
  // Variables that were unset before are removed, not left behind as empty strings.
  ~EnvGuard() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

class SystemTest : public ::testing::Test {
 protected:
};

}  // namespace

// Kept out of line and with external linkage so that it shows in the stack.
__attribute__((noinline)) std::string checkpointStackProbe() {
  // A tail call would replace this function's frame with the callee's, and the name the stack test
  // searches for would be gone from the trace.
  std::string stack = System::getCallStack();
  stack += "";  // no tail call
  return stack;
}

TEST_F(SystemTest, TheTimerReadsTheInstalledTimeSource) {
  int32_t virtualMs = 0;
  // The lambda holds virtualMs by reference, so assigning to the local moves the timer without
  // installing a new source.
  System::setTimeSource([&] { return virtualMs; });
  EXPECT_EQ(System::getTimer(), 0);
  virtualMs = 16;
  EXPECT_EQ(System::getTimer(), 16);
  virtualMs = 10000;
  EXPECT_EQ(System::getTimer(), 10000);
  System::setWallTimeSource([] { return 1.5e12; });
  EXPECT_EQ(System::getWallTime(), 1.5e12);

  // The real clocks: the timer counts from the start and never goes back;
  // the wall clock is after 2020 in milliseconds.
  System::setTimeSource(nullptr);
  // Null puts the real clock back, here as for the timer above. The timer lambda refers to a local
  // of this test, so it must not stay installed after the test returns.
  System::setWallTimeSource(nullptr);
  const int32_t a = System::getTimer();
  const int32_t b = System::getTimer();
  EXPECT_GE(a, 0);
  // Two readings can fall in the same millisecond, so equal values are accepted.
  EXPECT_GE(b, a);
  EXPECT_GT(System::getWallTime(), 1.5778e12);
}

// The table expects the part before the country, encoding or modifier, in lower case. Chinese is
// split in two: TW, HK and Hant give zh-tw, the other forms zh-cn. C, POSIX, an empty locale and
// codes that are not two plain letters, such as fil, 1x or de!, fall back to en.
TEST_F(SystemTest, TheLanguageIsTheLowerCaseCodeOfTheFirstLocaleSet) {
  const std::vector<std::pair<std::string, std::string>> locales = {
      {"de_DE.UTF-8", "de"},
      {"fr", "fr"},
      {"PT_br", "pt"},
      {"sv_SE@euro", "sv"},
      {"en_GB.utf8", "en"},
      {"C", "en"},
      {"POSIX", "en"},
      {"C.UTF-8", "en"},
      {"", "en"},
      {"zh_CN.UTF-8", "zh-cn"},
      {"zh_TW.UTF-8", "zh-tw"},
      {"zh_HK", "zh-tw"},
      {"zh-Hant", "zh-tw"},
      {"zh_SG", "zh-cn"},
      {"zh", "zh-cn"},
      {"fil_PH", "en"},
      {"1x_YZ", "en"},
      {"de!", "en"},
  };
  for (const auto& [locale, code] : locales) EXPECT_EQ(System::languageFromLocale(locale), code) << locale;

  EnvGuard env;
  // All three variables are cleared first so that the settings of the machine running the test
  // cannot decide the result. They are then set from the weakest to the strongest: LANG,
  // LC_MESSAGES, LC_ALL.
  env.set("LC_ALL", nullptr);
  env.set("LC_MESSAGES", nullptr);
  env.set("LANG", nullptr);
  EXPECT_EQ(System::getLanguage(), "en");
  env.set("LANG", "it_IT.UTF-8");
  EXPECT_EQ(System::getLanguage(), "it");
  env.set("LC_MESSAGES", "zh_TW.UTF-8");
  EXPECT_EQ(System::getLanguage(), "zh-tw");
  // An empty LC_ALL counts as unset, so LC_MESSAGES still decides.
  env.set("LC_ALL", "");
  EXPECT_EQ(System::getLanguage(), "zh-tw");
  env.set("LC_ALL", "ja_JP");
  EXPECT_EQ(System::getLanguage(), "ja");
}

TEST_F(SystemTest, TheStorageFolderFollowsTheDataHomeRule) {
  EnvGuard env;
  // The trailing slash here must not be doubled in the result, which itself ends in a slash.
  env.set("XDG_DATA_HOME", "/data/home/");
  env.set("HOME", "/home/inspector");
  EXPECT_EQ(System::getStorageFolder("Company", "Game"), "/data/home/Company/Game/");
  // A relative data home is passed over just like an unset one, and the folder under HOME is used
  // instead.
  env.set("XDG_DATA_HOME", "relative/ignored");
  EXPECT_EQ(System::getStorageFolder("Company", "Game"), "/home/inspector/.local/share/Company/Game/");
  env.set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(System::getStorageFolder("Company", "Game"), "/home/inspector/.local/share/Company/Game/");
  // Joined into a path, these names would add no folder of their own, lead upwards or add more
  // than one level. Both arguments are checked, and the message tells which one was wrong.
  for (const char* bad : {"", ".", "..", "a/b", "../x"}) {
    EXPECT_EQ(errorOf([&] { System::getStorageFolder(bad, "Game"); }),
              std::string("Invalid company name for the storage folder: \"") + bad + "\"");
    EXPECT_EQ(errorOf([&] { System::getStorageFolder("Company", bad); }),
              std::string("Invalid file name for the storage folder: \"") + bad + "\"");
  }
}

TEST_F(SystemTest, FoldersOfTheProgramAndTheProcess) {
  const std::string program = System::getProgramFolder();
  // Stops the test here, since calling back() on an empty string is undefined.
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program.back(), '/');
  EXPECT_TRUE(kit::Files::exists(program + "unit_tests"));

  TempFolder dir;
  const std::string before = System::getCurrentFolder();
  System::setCurrentFolder(dir.path());
  char real[4096];
  // The temporary path may run through symbolic links while the current folder is reported
  // resolved, so the expected value is resolved as well.
  ASSERT_NE(realpath(dir.path().c_str(), real), nullptr);
  EXPECT_EQ(System::getCurrentFolder(), real);
  // Written by relative name and read by full path, which shows that file access follows the
  // folder just set.
  kit::Files::writeText("relative.txt", "here");
  EXPECT_EQ(kit::Files::readText(dir / "relative.txt"), "here");
  System::setCurrentFolder(before);
  EXPECT_EQ(System::getCurrentFolder(), before);
  EXPECT_EQ(errorOf([&] { System::setCurrentFolder(dir / "missing"); }),
            "Could not change the current folder to " + (dir / "missing") + ": No such file or directory");
}

TEST_F(SystemTest, OnlyWebAndMailAddressesAreOpened) {
  for (const std::string url :
       {"", "http://", "ftp://example.com/", "file:///etc/passwd", "javascript:alert(1)", "-h", "--help",
        "/usr/bin/xterm", "http://example.com/\nsecond line", "https://example.com/\x7f", "mailto"}) {
    EXPECT_EQ(errorOf([&] { System::openUrl(url); }), "Refused to open the address: " + url);
  }
  // A missing opener shows that an accepted address gets as far as the launch, without starting a
  // real browser.
  System::setUrlOpener("no-such-program-for-checkpoint");
  EXPECT_EQ(errorOf([] { System::openUrl("https://example.com/"); }),
            "Could not open the address https://example.com/: no-such-program-for-checkpoint was not found");
}

TEST_F(SystemTest, TheAddressReachesTheBrowserAsOneUntouchedArgument) {
  // A stand-in browser prints its argument count and arguments to the
  // standard output, which this test reads through a pipe until the stand-in
  // has exited (the end of the pipe), so nothing here waits on a clock.
  TempFolder dir;
  const std::string opener = dir / "browser";
  // The shell's printf reuses its format for each argument, so a single untouched address comes
  // out as "1|address|".
  kit::Files::writeText(opener, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\"\n");
  ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
  System::setUrlOpener(opener);

  // The second address mixes an upper-case scheme with a space, quotes and shell syntax, all of
  // which must arrive unchanged.
  const std::vector<std::string> urls = {"https://example.com/update?v=1.0&p=linux",
                                         "HTTP://example.com/a b;$(touch pwned)`id`|'\"*",
                                         "mailto:inspector@example.com"};
  for (const std::string& url : urls) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(stdout);
    const int saved = dup(1);
    dup2(fds[1], 1);
    // The read loop ends only when no write end is left open. This copy is closed here, and
    // descriptor 1 is pointed back at the real output before reading; with either left open the
    // loop would wait forever.
    close(fds[1]);
    // Kept for checking later, because a failure message printed now would go into the pipe.
    std::string error = errorOf([&] { System::openUrl(url); });
    dup2(saved, 1);
    close(saved);
    std::string out;
    char buf[256];
    ssize_t n = 0;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    EXPECT_EQ(error, "");
    EXPECT_EQ(out, "1|" + url + "|");
  }
  // If a shell had interpreted the second address, its touch command would have created this file.
  EXPECT_FALSE(kit::Files::exists("pwned"));
}

TEST_F(SystemTest, MemoryCallStackAndMessageBox) {
  const int64_t memory = System::getProcessMemory();
  EXPECT_GT(memory, 0);
  // The figure is expected in whole memory pages.
  EXPECT_EQ(memory % sysconf(_SC_PAGESIZE), 0);

  const std::string stack = checkpointStackProbe();
  EXPECT_NE(stack.find("checkpointStackProbe"), std::string::npos) << stack;
  // The trace must begin at the caller and leave out the function that collects it.
  EXPECT_EQ(stack.find("getCallStack"), std::string::npos) << stack;
#if CHECKPOINT_HAVE_LIBBACKTRACE
  // The probe's frame is the first and names this file and its line.
  EXPECT_EQ(stack.rfind("checkpointStackProbe[abi:cxx11]() (", 0), 0u) << stack;
  // Only the text up to the first line break is searched, so a later frame from this file cannot
  // satisfy the check.
  EXPECT_NE(stack.substr(0, stack.find('\n')).find("tests/kit/SystemTest.cpp:"), std::string::npos) << stack;
#endif
  EXPECT_EQ(System::getCallStackFrames().empty(), false);

  testing::internal::CaptureStderr();
  System::showMessageBox("Error", "Art item not found: x\nstack");
  // With no hook set in this test yet, the box becomes title, colon and message on standard error;
  // line breaks inside the message are kept.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Art item not found: x\nstack\n");

  std::vector<std::string> shown;
  System::setMessageBoxHook([&](const std::string& title, const std::string& message) {
    shown.push_back(title);
    shown.push_back(message);
  });
  System::showMessageBox("Rendering Error", "text");
  EXPECT_EQ(shown, (std::vector<std::string>{"Rendering Error", "text"}));
}
