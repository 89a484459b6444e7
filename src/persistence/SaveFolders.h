#pragma once

#include <string>

namespace save {

// The folders and the backup switch of the save store. Start-up (Boot) works
// them out and hands them down here; the store reads them from here only.
// Each folder ends with a separator; both are empty until start-up sets them.
class SaveFolders {
 public:
  static const std::string& saveDir();
  // Where zip backups of the save folder go.
  static const std::string& backupDir();
  // Whether saving keeps zip backups (true unless start-up says otherwise).
  static bool backups();

  static void set(const std::string& saveDir, const std::string& backupDir, bool backups);
  static void setSaveDir(const std::string& saveDir);
  static void setBackupDir(const std::string& backupDir);
  static void setBackups(bool backups);

  // No folders, backups on (for tests).
  static void reset();
};

}  // namespace save
