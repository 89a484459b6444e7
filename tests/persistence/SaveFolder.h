#pragma once

#include <string>

#include "kit/Files.h"
#include "kit/System.h"
#include "persistence/SaveFolders.h"
#include "persistence/SaveManager.h"
#include "support/TempFolder.h"

// A temporary save folder for one test: the save store's folders point into it while
// the object lives, and every start-up static is reset afterwards.
class SaveFolder {
 public:
  SaveFolder() : saves_(temp_.path() + "/saves/"), backups_(saves_ + "backups/") {
    save::SaveFolders::reset();
    save::SaveManager::reset();
    save::SaveFolders::setSaveDir(saves_);
    save::SaveFolders::setBackupDir(backups_);
    kit::Files::makeFolders(saves_);
  }
  SaveFolder(const SaveFolder&) = delete;
  SaveFolder& operator=(const SaveFolder&) = delete;
  ~SaveFolder() {
    save::SaveFolders::reset();
    save::SaveManager::reset();
    kit::Files::reset();
    kit::System::reset();
  }

  const std::string& root() const { return temp_.path(); }
  // The folders this object made, whatever the store's folders are now.
  const std::string& saves() const { return saves_; }
  const std::string& backups() const { return backups_; }
  std::string file(const std::string& entry) const { return saves_ + entry + ".sav"; }

 private:
  TempFolder temp_;
  std::string saves_;
  std::string backups_;
};
