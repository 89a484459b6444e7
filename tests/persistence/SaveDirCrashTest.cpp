#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "kit/Files.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolder.h"
#include "shell/Boot.h"

using save::SaveDir;

namespace {

constexpr int kEntries = 3;

std::string entryName(int k) { return "crash" + std::to_string(k); }

// The content of write n of entry k: its numbers, then a body whose length
// and bytes follow from them, so that any mix of two writes is detectable.
std::string content(int k, int64_t n) {
  std::string text = std::to_string(k) + ":" + std::to_string(n) + ":";
  const size_t length = 50 + static_cast<size_t>((n * 7919 + k * 104729) % 6000);
  for (size_t i = 0; i < length; ++i)
    text += static_cast<char>((n * 31 + static_cast<int64_t>(i) * 7 + k) & 0xFF);
  return text;
}

struct Report {
  int32_t entry = 0;
  int64_t n = 0;
};

// Says it is running, then writes entries 0, 1, 2 for n = first, first + 1,
// ... until killed, reporting each write that completed.
[[noreturn]] void writeForever(int reportFd, int64_t first) {
  const Report ready{-1, 0};
  if (write(reportFd, &ready, sizeof ready) != static_cast<ssize_t>(sizeof ready)) _exit(4);
  for (int64_t n = first;; ++n) {
    for (int k = 0; k < kEntries; ++k) {
      if (!SaveDir::set(entryName(k), content(k, n))) _exit(3);
      const Report report{k, n};
      if (write(reportFd, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(4);
    }
  }
}

struct Tally {
  int kills = 0;
  int duringWrite = 0;  // kills that left a temporary file behind
  int checked = 0;      // entries found whole after a kill
};

// Microseconds a new writer takes, from its start, for its first `writes`
// writes (at least 0.5 ms, at most 50 ms), measured in a folder of its own.
// Kills are spread over that time, whatever the speed of the build and the
// file system.
uint32_t timeOfFirstWrites(int writes) {
  const std::string saveDir = Boot::saveDir;
  Boot::saveDir += "timing/";
  int fds[2] = {-1, -1};
  if (pipe(fds) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    writeForever(fds[1], 0);
  }
  close(fds[1]);
  Report report;
  bool ok = read(fds[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; ok && i < writes; ++i)
    ok = read(fds[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
  const auto took =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(fds[0]);
  Boot::saveDir = saveDir;
  return static_cast<uint32_t>(std::clamp<int64_t>(took.count(), 500, 50000));
}

// Starts a writer in the save folder `rounds` times and kills it with
// SIGKILL at a random moment of its first writes; after each kill every
// entry must be whole and be either the last write the writer reported or
// the one it was making.
void killWriters(int rounds, uint32_t seed, Tally& tally) {
  const uint32_t maxDelayUs = timeOfFirstWrites(2 * kEntries);
  std::mt19937 random(seed);
  std::vector<int64_t> last(kEntries, -1);  // last write seen, per entry
  for (int round = 0; round < rounds; ++round) {
    int fds[2] = {-1, -1};
    ASSERT_EQ(pipe(fds), 0);
    const int64_t first = static_cast<int64_t>(round) * 1000000;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      writeForever(fds[1], first);
    }
    close(fds[1]);
    // The random moment counts from the writer's start, not from the fork.
    Report ready;
    ASSERT_EQ(read(fds[0], &ready, sizeof ready), static_cast<ssize_t>(sizeof ready));
    ASSERT_EQ(ready.entry, -1);
    usleep(static_cast<useconds_t>(random() % maxDelayUs));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    ++tally.kills;

    const std::vector<int64_t> before = last;
    std::vector<bool> reported(kEntries, false);
    Report report;
    while (read(fds[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report)) {
      last[report.entry] = report.n;
      reported[report.entry] = true;
    }
    close(fds[0]);

    for (int k = 0; k < kEntries; ++k) {
      // The write under way at the kill: the one after the last reported.
      const int64_t next = reported[k] ? last[k] + 1 : first;
      const SaveDir::Entry entry = SaveDir::read(entryName(k));
      if (entry.status == SaveDir::Status::Missing) {
        ASSERT_EQ(before[k], -1) << "entry " << k << " vanished in round " << round;
        ASSERT_FALSE(reported[k]) << "entry " << k << " was written but is missing";
        continue;
      }
      ASSERT_EQ(entry.status, SaveDir::Status::Ok) << "round " << round << ": " << entry.error;
      std::string text = entry.text;
      while (!text.empty() && text.back() == '\0') text.pop_back();
      const size_t colon = text.find(':', 2);
      ASSERT_NE(colon, std::string::npos);
      const int64_t n = std::stoll(text.substr(2, colon - 2));
      ASSERT_EQ(text, content(k, n)) << "entry " << k << " is not one whole write (round " << round << ")";
      ASSERT_TRUE(n == last[k] || n == next)
          << "entry " << k << " holds write " << n << "; expected " << last[k] << " or " << next;
      last[k] = n;
      ++tally.checked;
    }
    bool interrupted = false;
    for (const kit::Files::Entry& e : kit::Files::list(Boot::saveDir)) {
      if (e.name.front() == '.') {
        interrupted = true;
        kit::Files::remove(Boot::saveDir + e.name);
      }
    }
    tally.duringWrite += interrupted ? 1 : 0;
  }
}

// A folder in memory, where a write takes microseconds, so that kills land
// all over the write sequence; empty when the system has none.
class MemoryFolder {
 public:
  MemoryFolder() {
    std::string pattern = "/dev/shm/checkpoint-crash-XXXXXX";
    if (std::filesystem::is_directory("/dev/shm") && mkdtemp(pattern.data())) path_ = pattern + "/";
  }
  ~MemoryFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

// A process killed at any moment leaves every entry as the old write or the
// new one, whole. Most rounds run in memory, where writes are fast; a few run
// on the disk, where the flushes make each write take milliseconds.
TEST(SaveDirCrash, EveryEntryIsWholeAfterSigkillAtRandomMoments) {
  SaveFolder disk;
  MemoryFolder memory;
  // The digest library sets itself up on first use; done here, the writers
  // inherit it and start writing at once.
  SaveDir::encrypt("warm up");
  Tally tally;
  if (!memory.path().empty()) Boot::saveDir = memory.path();
  killWriters(250, 20240611, tally);
  Tally onDisk;
  Boot::saveDir = disk.saves();
  killWriters(20, 7, onDisk);
  std::printf("[ crash    ] %d kills in memory, %d of them during a write, %d entries checked whole\n",
              tally.kills, tally.duringWrite, tally.checked);
  std::printf("[ crash    ] %d kills on disk, %d of them during a write, %d entries checked whole\n",
              onDisk.kills, onDisk.duringWrite, onDisk.checked);
  EXPECT_GT(tally.duringWrite + onDisk.duringWrite, 0) << "no kill landed inside a write";
  EXPECT_GT(tally.checked, 0) << "no write completed before a kill";
}
