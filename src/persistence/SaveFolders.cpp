#include "persistence/SaveFolders.h"

namespace save {

namespace {

struct State {
  std::string saveDir;
  std::string backupDir;
  bool backups = true;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

const std::string& SaveFolders::saveDir() { return state().saveDir; }

const std::string& SaveFolders::backupDir() { return state().backupDir; }

bool SaveFolders::backups() { return state().backups; }

void SaveFolders::set(const std::string& saveDir, const std::string& backupDir, bool backups) {
  state().saveDir = saveDir;
  state().backupDir = backupDir;
  state().backups = backups;
}

void SaveFolders::setSaveDir(const std::string& saveDir) { state().saveDir = saveDir; }

void SaveFolders::setBackupDir(const std::string& backupDir) { state().backupDir = backupDir; }

void SaveFolders::setBackups(bool backups) { state().backups = backups; }

void SaveFolders::reset() { state() = State(); }

}  // namespace save
