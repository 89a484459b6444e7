#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/Trace.h"
#include "facts/FactSet.h"
#include "kit/Files.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolder.h"
#include "persistence/SaveFolders.h"
#include "persistence/SaveManager.h"

using save::SaveDir;
using save::SaveManager;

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

// A child process that reports what it does through a pipe.
struct Reporter {
  pid_t pid = -1;
  int fd = -1;  // the reading end
};

// Forks a child that runs `body` with the writing end of a new pipe; body
// never returns.
Reporter startReporter(const std::function<void(int)>& body) {
  int fds[2] = {-1, -1};
  if (pipe(fds) != 0) std::abort();
  const pid_t child = fork();
  if (child < 0) std::abort();
  if (child == 0) {
    close(fds[0]);
    body(fds[1]);
    _exit(5);
  }
  close(fds[1]);
  return {child, fds[0]};
}

bool readReport(int fd, void* report, size_t size) {
  return read(fd, report, size) == static_cast<ssize_t>(size);
}

// Kills the child and returns its wait status.
int killReporter(const Reporter& reporter) {
  kill(reporter.pid, SIGKILL);
  int status = 0;
  waitpid(reporter.pid, &status, 0);
  return status;
}

// Microseconds a new child takes, from its first report (it says it is
// ready), for its next `reports` reports of `size` bytes (at least 0.5 ms,
// at most `maxUs`), measured in a save folder of its own. Kills are spread
// over that time, whatever the speed of the build and the file system.
uint32_t timeOfFirstReports(const std::function<void(int)>& body, size_t size, int reports, int64_t maxUs) {
  const std::string saveDir = save::SaveFolders::saveDir();
  const std::string backupDir = save::SaveFolders::backupDir();
  save::SaveFolders::setSaveDir(saveDir + "timing/");
  save::SaveFolders::setBackupDir(save::SaveFolders::saveDir() + "backups/");
  const Reporter reporter = startReporter(body);
  std::vector<char> report(size);
  bool ok = readReport(reporter.fd, report.data(), size);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; ok && i < reports; ++i) ok = readReport(reporter.fd, report.data(), size);
  const auto took =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  killReporter(reporter);
  close(reporter.fd);
  std::error_code ignored;
  std::filesystem::remove_all(save::SaveFolders::saveDir(), ignored);
  save::SaveFolders::setSaveDir(saveDir);
  save::SaveFolders::setBackupDir(backupDir);
  return static_cast<uint32_t>(std::clamp<int64_t>(took.count(), 500, maxUs));
}

// Starts a writer in the save folder `rounds` times and kills it with
// SIGKILL at a random moment of its first writes; after each kill every
// entry must be whole and be either the last write the writer reported or
// the one it was making.
void killWriters(int rounds, uint32_t seed, Tally& tally) {
  const uint32_t maxDelayUs =
      timeOfFirstReports([](int fd) { writeForever(fd, 0); }, sizeof(Report), 2 * kEntries, 50000);
  std::mt19937 random(seed);
  std::vector<int64_t> last(kEntries, -1);  // last write seen, per entry
  for (int round = 0; round < rounds; ++round) {
    const int64_t first = static_cast<int64_t>(round) * 1000000;
    const Reporter writer = startReporter([first](int fd) { writeForever(fd, first); });
    // The random moment counts from the writer's start, not from the fork.
    Report ready;
    ASSERT_TRUE(readReport(writer.fd, &ready, sizeof ready));
    ASSERT_EQ(ready.entry, -1);
    usleep(static_cast<useconds_t>(random() % maxDelayUs));
    const int status = killReporter(writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    ++tally.kills;

    const std::vector<int64_t> before = last;
    std::vector<bool> reported(kEntries, false);
    Report report;
    while (readReport(writer.fd, &report, sizeof report)) {
      last[report.entry] = report.n;
      reported[report.entry] = true;
    }
    close(writer.fd);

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
    for (const kit::Files::Entry& e : kit::Files::list(save::SaveFolders::saveDir())) {
      if (e.name.front() == '.') {
        interrupted = true;
        kit::Files::remove(save::SaveFolders::saveDir() + e.name);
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
  if (!memory.path().empty()) save::SaveFolders::setSaveDir(memory.path());
  killWriters(250, 20240611, tally);
  Tally onDisk;
  save::SaveFolders::setSaveDir(disk.saves());
  killWriters(20, 7, onDisk);
  // On a heavily loaded machine every kill can miss the writes, or land
  // before the first write is done; a few more batches, each in a folder of
  // its own and timed afresh, give the kills their chance.
  const std::string base = memory.path().empty() ? disk.saves() : memory.path();
  for (int extra = 1; extra <= 4 && (tally.duringWrite + onDisk.duringWrite == 0 || tally.checked == 0);
       ++extra) {
    save::SaveFolders::setSaveDir(base + "extra" + std::to_string(extra) + "/");
    killWriters(250, 20240611 + extra, tally);
  }
  std::printf("[ crash    ] %d kills in memory, %d of them during a write, %d entries checked whole\n",
              tally.kills, tally.duringWrite, tally.checked);
  std::printf("[ crash    ] %d kills on disk, %d of them during a write, %d entries checked whole\n",
              onDisk.kills, onDisk.duringWrite, onDisk.checked);
  EXPECT_GT(tally.duringWrite + onDisk.duringWrite, 0) << "no kill landed inside a write";
  EXPECT_GT(tally.checked, 0) << "no write completed before a kill";
}

// ---- Saves, deletes and snapshots under SIGKILL -----------------------------

namespace {

enum class Op : int32_t { Ready, Save, Delete, Stash, Unstash };

// One line of the operator's report: an operation begun or finished.
struct Step {
  Op op = Op::Ready;
  int32_t done = 0;  // 0: begun, 1: finished
  int64_t n = 0;     // the operation's number (its content for saves and snapshots)
  char id[40] = {};  // the save made or deleted
  char parent[40] = {};
};

void copyId(char (&to)[40], const std::string& id) {
  std::strncpy(to, id.c_str(), sizeof to - 1);
  to[sizeof to - 1] = 0;
}

// The bulk of save n: enough bytes that kills land inside its writes.
std::string body(int64_t n) {
  std::string text;
  const size_t length = 500 + static_cast<size_t>((n * 7919) % 2500);
  for (size_t i = 0; i < length; ++i)
    text += static_cast<char>('a' + (n * 31 + static_cast<int64_t>(i) * 7) % 26);
  return text;
}

std::string snapshot(int64_t n) { return "stash " + std::to_string(n) + " " + body(n + 17); }

void collect(const save::SaveNode& node, std::vector<std::string>& ids) {
  if (!node.header.isNew()) ids.push_back(node.header.id);
  for (const auto& child : node.children) collect(*child, ids);
}

std::vector<std::string> listedIds() {
  std::vector<std::string> ids;
  collect(*SaveManager::getRoot(), ids);
  return ids;
}

void send(int fd, const Step& step) {
  if (write(fd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) _exit(4);
}

// Starts as the program does, says so, then saves (new games and games
// continued from a listed save), deletes listed saves, writes and deletes
// the snapshot, at random, until killed; each operation is reported when it
// begins and when it has finished.
[[noreturn]] void operate(int fd, uint32_t seed, int64_t first) {
  try {
    Random::seed(seed);
    std::mt19937 choose(seed);
    SaveManager::startUp();
    send(fd, Step{});
    for (int64_t n = first;; ++n) {
      const std::vector<std::string> ids = listedIds();
      const uint32_t roll = choose() % 10;
      Step step;
      step.n = n;
      if (!ids.empty() && (ids.size() >= 8 || roll < 2)) {
        step.op = Op::Delete;
        copyId(step.id, ids[choose() % ids.size()]);
        send(fd, step);
        SaveManager::deleteSave(step.id);
      } else if (roll < 6) {
        step.op = Op::Save;
        std::shared_ptr<booth::FactSet> facts = std::make_shared<booth::FactSet>();
        if (!ids.empty() && choose() % 2 == 0) {
          facts = SaveManager::load(ids[choose() % ids.size()]);
          copyId(step.parent, facts->getValueText("Save/ParentId").value_or(""));
        }
        facts->setValueInt("Game/Day", facts->getValueInt("Game/Day", 1) + 1);
        facts->setValueText("Test/Write", std::to_string(n));
        facts->setValueText("Test/Body", body(n));
        send(fd, step);
        copyId(step.id, SaveManager::save(*facts));
      } else if (roll < 9) {
        step.op = Op::Stash;
        send(fd, step);
        if (!SaveDir::set("stash", snapshot(n))) _exit(3);
      } else {
        step.op = Op::Unstash;
        send(fd, step);
        SaveManager::deleteStashedGame();
      }
      step.done = 1;
      send(fd, step);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "operator failed: %s\n", e.what());
    _exit(3);
  }
}

struct KillTally {
  int kills = 0;
  int duringOperation = 0;  // kills while an operation was under way
  int duringWrite = 0;      // kills that left a temporary file behind
  int finished = 0;         // operations finished before a kill
  int losses = 0;           // finished saves, deletes or snapshots not found so after a restart
  int otherFaults = 0;      // anything else out of place after a restart (leftovers, half operations)
  // Each kind of fault found: how often, and the first case.
  std::map<std::string, std::pair<int, std::string>> faults;
};

// What the finished operations promise.
struct Expected {
  std::map<std::string, int64_t> saves;       // id -> its write number
  std::map<std::string, std::string> parent;  // id -> the save it continues
  std::optional<int64_t> stash;
};

std::set<std::string> subtree(const Expected& model, const std::string& id) {
  std::set<std::string> ids = {id};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [child, parent] : model.parent) {
      if (ids.count(parent) && !ids.count(child) && model.saves.count(child))
        grew = ids.insert(child).second || grew;
    }
  }
  return ids;
}

void apply(Expected& model, const Step& step) {
  switch (step.op) {
    case Op::Save:
      model.saves[step.id] = step.n;
      model.parent[step.id] = step.parent;
      break;
    case Op::Delete:
      for (const std::string& id : subtree(model, step.id)) model.saves.erase(id);
      break;
    case Op::Stash:
      model.stash = step.n;
      break;
    case Op::Unstash:
      model.stash.reset();
      break;
    case Op::Ready:
      break;
  }
}

int temporaries(const std::string& folder) {
  int count = 0;
  if (!kit::Files::isFolder(folder)) return 0;
  for (const kit::Files::Entry& e : kit::Files::list(folder))
    count += kit::Files::isTemporaryName(e.name) ? 1 : 0;
  return count;
}

std::optional<int64_t> stashNumber() {
  const std::optional<std::string> text = SaveDir::get("stash");
  if (!text) return std::nullopt;
  std::string plain = *text;
  while (!plain.empty() && plain.back() == '\0') plain.pop_back();
  try {
    const int64_t n = std::stoll(plain.substr(6));
    return plain == snapshot(n) ? n : -1;
  } catch (const std::exception&) {
    return -1;
  }
}

// Starts the program again after a kill and compares what it finds with
// what the finished operations promise; `inFlight` is the operation the
// kill interrupted, which may have happened or not, but wholly.
void checkAfterRestart(Expected& model, const std::optional<Step>& inFlight, KillTally& tally) {
  auto fault = [&](const std::string& kind, const std::string& detail = "", bool loss = false) {
    ++(loss ? tally.losses : tally.otherFaults);
    auto& seen = tally.faults[kind];
    if (seen.first++ == 0) seen.second = detail;
  };
  SaveManager::reset();
  SaveManager::startUp();
  SaveManager::takeNotice();
  if (temporaries(save::SaveFolders::saveDir()) + temporaries(save::SaveFolders::backupDir()) > 0)
    fault("temporary files after start-up");
  if (kit::Files::exists(save::SaveFolders::saveDir() + "deleting.sav"))
    fault("an unfinished delete after start-up");

  const std::vector<std::string> listedList = listedIds();
  const std::set<std::string> listed(listedList.begin(), listedList.end());
  std::set<std::string> onDisk;
  for (const kit::Files::Entry& e : kit::Files::list(save::SaveFolders::saveDir())) {
    if (e.name.rfind("save_", 0) == 0) onDisk.insert(e.name.substr(5, e.name.size() - 9));
  }
  if (onDisk != listed) fault("the save entries on the disk are not those listed");

  auto loadsAs = [](const std::string& id, int64_t n) {
    try {
      const auto facts = SaveManager::load(id);
      return facts->getValueText("Test/Write") == std::to_string(n) &&
             facts->getValueText("Test/Body") == body(n);
    } catch (const std::exception&) {
      return false;
    }
  };

  std::set<std::string> deleting;
  if (inFlight && inFlight->op == Op::Delete) deleting = subtree(model, inFlight->id);
  size_t deletedNow = 0;
  for (const std::string& id : deleting) deletedNow += listed.count(id) ? 0 : 1;
  if (deletedNow != 0 && deletedNow != deleting.size()) fault("a delete happened in part");
  for (const auto& [id, n] : model.saves) {
    if (deletedNow > 0 && deleting.count(id)) continue;
    if (!listed.count(id)) {
      fault("a finished save is not listed", id + ", write " + std::to_string(n), true);
    } else if (!loadsAs(id, n)) {
      fault("a finished save does not load as written", id + ", write " + std::to_string(n), true);
    }
  }
  if (deletedNow > 0) {
    for (const std::string& id : deleting) model.saves.erase(id);
  }
  for (const std::string& id : listed) {
    if (model.saves.count(id)) continue;
    // Only the save under way may have appeared, whole.
    if (inFlight && inFlight->op == Op::Save && loadsAs(id, inFlight->n)) {
      Step made = *inFlight;
      copyId(made.id, id);
      apply(model, made);
    } else {
      fault("a save is listed that was never made or was deleted", id, true);
    }
  }

  const std::optional<int64_t> stash = stashNumber();
  bool stashOk = stash == model.stash;
  if (!stashOk && inFlight && inFlight->op == Op::Stash) stashOk = stash == inFlight->n;
  if (!stashOk && inFlight && inFlight->op == Op::Unstash) stashOk = !stash;
  if (!stashOk) fault("the snapshot is not the last one written", "", true);
  model.stash = stash;
}

void killOperators(int rounds, uint32_t seed, KillTally& tally) {
  save::SaveFolders::setBackups(true);
  // Six operations, begun and finished.
  const uint32_t maxDelayUs = timeOfFirstReports([](int fd) { operate(fd, 1, 0); }, sizeof(Step), 12, 200000);
  std::mt19937 random(seed);
  Expected model;
  for (int round = 0; round < rounds; ++round) {
    const uint32_t childSeed = seed * 7919u + static_cast<uint32_t>(round);
    const int64_t first = static_cast<int64_t>(round) * 1000000;
    const Reporter operator_ = startReporter([=](int fd) { operate(fd, childSeed, first); });
    Step ready;
    ASSERT_TRUE(readReport(operator_.fd, &ready, sizeof ready));
    ASSERT_EQ(ready.op, Op::Ready);
    usleep(static_cast<useconds_t>(random() % maxDelayUs));
    const int status = killReporter(operator_);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the operator stopped by itself, status " << status;
    ++tally.kills;

    std::optional<Step> inFlight;
    Step step;
    while (readReport(operator_.fd, &step, sizeof step)) {
      if (step.done) {
        apply(model, step);
        inFlight.reset();
        ++tally.finished;
      } else {
        inFlight = step;
      }
    }
    close(operator_.fd);
    tally.duringOperation += inFlight ? 1 : 0;
    tally.duringWrite +=
        temporaries(save::SaveFolders::saveDir()) + temporaries(save::SaveFolders::backupDir()) > 0 ? 1 : 0;
    checkAfterRestart(model, inFlight, tally);
  }
}

void printKills(const char* where, const KillTally& tally) {
  std::printf(
      "[ kill     ] %s: %d kills, %d during an operation, %d during a write (temporary files left), "
      "%d operations finished, %d lost, %d other faults\n",
      where, tally.kills, tally.duringOperation, tally.duringWrite, tally.finished, tally.losses,
      tally.otherFaults);
  for (const auto& [kind, seen] : tally.faults) {
    std::printf("[ kill     ]   %s: %d times (first: %s)\n", kind.c_str(), seen.first, seen.second.c_str());
  }
}

void runKills(int memoryRounds, int diskRounds) {
  // Each restart logs what it tidied: thousands of lines.
  const bool logging = Trace::enabled;
  Trace::enabled = false;
  SaveFolder disk;
  MemoryFolder memory;
  // The digest library sets itself up on first use; done here, the
  // operators inherit it and start at once.
  SaveDir::encrypt("warm up");
  KillTally inMemory;
  if (!memory.path().empty()) {
    save::SaveFolders::setSaveDir(memory.path() + "saves/");
    save::SaveFolders::setBackupDir(save::SaveFolders::saveDir() + "backups/");
    kit::Files::makeFolders(save::SaveFolders::saveDir());
    killOperators(memoryRounds, 20240611, inMemory);
  }
  KillTally onDisk;
  save::SaveFolders::setSaveDir(disk.saves());
  save::SaveFolders::setBackupDir(disk.backups());
  killOperators(diskRounds, 7, onDisk);
  // A write is a small part of each operation (the rest is building and
  // enciphering the text), and on a loaded machine, or under the sanitizers,
  // a hundred kills can all miss it. A few more batches, in memory and on the
  // disk, each in folders of its own (a batch's promises start empty) and
  // timed afresh, give the kills their chance.
  for (int extra = 1; extra <= 6 && inMemory.duringWrite + onDisk.duringWrite == 0; ++extra) {
    const std::string folder = "extra" + std::to_string(extra) + "/";
    const auto batch = [&](const std::string& root, int rounds, uint32_t seed, KillTally& tally) {
      save::SaveFolders::setSaveDir(root + folder + "saves/");
      save::SaveFolders::setBackupDir(save::SaveFolders::saveDir() + "backups/");
      kit::Files::makeFolders(save::SaveFolders::saveDir());
      killOperators(rounds, seed + static_cast<uint32_t>(extra), tally);
    };
    if (!memory.path().empty()) batch(memory.path(), memoryRounds / 2 + 1, 20240611, inMemory);
    batch(disk.root() + "/", diskRounds, 7, onDisk);
  }
  Trace::enabled = logging;
  printKills("in memory", inMemory);
  printKills("on disk", onDisk);
  EXPECT_EQ(inMemory.losses + onDisk.losses, 0);
  EXPECT_EQ(inMemory.otherFaults + onDisk.otherFaults, 0);
  EXPECT_GT(inMemory.duringWrite + onDisk.duringWrite, 0) << "no kill landed inside a write";
  EXPECT_GT(inMemory.finished + onDisk.finished, 0) << "no operation finished before a kill";
}

}  // namespace

// Saving, deleting and the snapshot, killed at random moments in memory and
// on the disk: after a restart every finished operation holds, the one under
// way happened wholly or not at all, and no temporary file is left.
TEST(SaveDirCrash, SavesDeletesAndSnapshotsSurviveSigkill) { runKills(100, 12); }

// The long run: CHECKPOINT_KILL_ROUNDS kills (4000 by default), a quarter of
// them on the disk. Run with --gtest_also_run_disabled_tests.
TEST(SaveDirCrash, DISABLED_Soak) {
  const char* rounds = std::getenv("CHECKPOINT_KILL_ROUNDS");
  const int total = rounds ? std::max(4, std::atoi(rounds)) : 4000;
  runKills(total - total / 4, total / 4);
}
