#pragma once

#include <functional>
#include <string>

namespace test {

// The save folder of the development tools: "devtools/" below the player's
// save folder, with its own backups. A development run (the command line's
// "fastbooth") keeps all its saves there, and the fast booth's LOAD and
// SAVE always work there, so trying days never touches the player's saves,
// game in progress, settings or statistics.
class DevSaves {
 public:
  static constexpr const char* kFolderName = "devtools";

  // The development folder for a save folder (ending in "/"): the folder
  // itself when it already is one, else its "devtools/"; "" for "" (no
  // save folder yet).
  static std::string folderFor(const std::string& saveDir);
  // Runs f with the save store pointed at the development folder (made when
  // missing), then points it back, also when f throws. Throws "The save
  // folder is not set" before start-up has set one.
  static void inFolder(const std::function<void()>& f);
};

}  // namespace test
