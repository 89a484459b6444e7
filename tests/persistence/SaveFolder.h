#pragma once

#include <string>

#include "kit/Files.h"
#include "kit/System.h"
#include "persistence/SaveManager.h"
#include "shell/Boot.h"
#include "support/TempFolder.h"

// A temporary save folder for one test: Boot's folders point into it while
// the object lives, and every start-up static is reset afterwards.
class SaveFolder {
 public:
  SaveFolder() : saves_(temp_.path() + "/saves/"), backups_(saves_ + "backups/") {
    Boot::reset();
    save::SaveManager::reset();
    Boot::saveDir = saves_;
    Boot::backupSaveDir = backups_;
    kit::Files::makeFolders(saves_);
  }
  SaveFolder(const SaveFolder&) = delete;
  SaveFolder& operator=(const SaveFolder&) = delete;
  ~SaveFolder() {
    Boot::reset();
    save::SaveManager::reset();
    kit::Files::reset();
    kit::System::reset();
  }

  const std::string& root() const { return temp_.path(); }
  // The folders this object made, whatever Boot's statics say now.
  const std::string& saves() const { return saves_; }
  const std::string& backups() const { return backups_; }
  std::string file(const std::string& entry) const { return saves_ + entry + ".sav"; }

 private:
  TempFolder temp_;
  std::string saves_;
  std::string backups_;
};
