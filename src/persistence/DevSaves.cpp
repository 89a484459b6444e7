/*
 * Redirects the process-wide save folders for the length of one callback. inFolder first records
 * the current settings in a scope object, then derives the development folder with folderFor,
 * creates it, points SaveFolders at it and runs the callback. The scope's destructor restores all
 * three settings on return or throw.
 */
#include "persistence/DevSaves.h"

#include <stdexcept>

#include "kit/Files.h"
#include "persistence/SaveFolders.h"

namespace test {

namespace {

// Puts the save store's folders back when it goes.
class DevFolderScope {
 public:
  DevFolderScope()
      : saveDir_(save::SaveFolders::saveDir()),
        backupDir_(save::SaveFolders::backupDir()),
        backups_(save::SaveFolders::backups()) {}
  ~DevFolderScope() { save::SaveFolders::set(saveDir_, backupDir_, backups_); }
  DevFolderScope(const DevFolderScope&) = delete;
  DevFolderScope& operator=(const DevFolderScope&) = delete;

 private:
  // Copies, because the getters return references into the very state that set overwrites.
  std::string saveDir_;
  std::string backupDir_;
  bool backups_;
};

}  // namespace

std::string DevSaves::folderFor(const std::string& saveDir) {
  if (saveDir.empty()) return saveDir;
  std::string folder = saveDir;
  if (folder.back() && folder.back() != '/') folder += '/';
  const std::string own = std::string(kFolderName) + "/";
  // The leading "/" demands a whole folder name: "/x/devtools/" stays as it is, while
  // "/x/mydevtools/" becomes "/x/mydevtools/devtools/".
  if (folder == own || folder.ends_with("/" + own)) return folder;
  return folder + own;
}

void DevSaves::inFolder(const std::function<void()>& f) {
  const DevFolderScope scope;
  const std::string folder = folderFor(save::SaveFolders::saveDir());
  if (folder.empty()) throw std::runtime_error("The save folder is not set");
  if (folder != save::SaveFolders::saveDir()) {
    kit::Files::makeFolders(folder);
    save::SaveFolders::set(folder, folder + "backups/", save::SaveFolders::backups());
  }
  f();
}

}  // namespace test
