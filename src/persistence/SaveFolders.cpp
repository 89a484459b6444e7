/*
 * Holds the save store's two folders and backup switch in one process-wide object, storing paths
 * exactly as given.
 */
#include "persistence/SaveFolders.h"

namespace save {

namespace {

struct SaveFoldersState {
  std::string saveDir;
  std::string backupDir;
  bool backups = true;
};

// The local static is built on the first call, so the state exists however early a caller asks.
SaveFoldersState& saveFoldersState() {
  static SaveFoldersState s;
  return s;
}

}  // namespace

// The reference follows later changes; copy the string to keep the old folder.
const std::string& SaveFolders::saveDir() { return saveFoldersState().saveDir; }

const std::string& SaveFolders::backupDir() { return saveFoldersState().backupDir; }

bool SaveFolders::backups() { return saveFoldersState().backups; }

void SaveFolders::set(const std::string& saveDir, const std::string& backupDir, bool backups) {
  saveFoldersState().saveDir = saveDir;
  saveFoldersState().backupDir = backupDir;
  saveFoldersState().backups = backups;
}

void SaveFolders::setSaveDir(const std::string& saveDir) { saveFoldersState().saveDir = saveDir; }

void SaveFolders::setBackupDir(const std::string& backupDir) { saveFoldersState().backupDir = backupDir; }

void SaveFolders::setBackups(bool backups) { saveFoldersState().backups = backups; }

// Assigns into the same object: references handed out earlier stay valid and now read empty.
void SaveFolders::reset() { saveFoldersState() = SaveFoldersState(); }

}  // namespace save
