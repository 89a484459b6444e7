#pragma once

#include <string>

// Where the game finds its files and keeps its saves, and the switches of
// "boot.xml": worked out once at start-up (Boot::setUpFolders) and held by
// the game object, which hands it to what reads it (Services: the asset
// pack and the achievements file; the window's software rendering). Every
// folder ends with a separator. A plain value: nothing reads it from
// anywhere.
struct Folders {
  std::string exeDir;
  std::string resourceDir;
  std::string logDir;
  // resourceDir + "loc/": the language packs.
  std::string locDir;
  // resourceDir + "assets/": the asset pack.
  std::string assetsDir;
  // The save folder: the per-user storage folder unless "boot.xml" names
  // another.
  std::string saveDir;
  // saveDir + "backups/".
  std::string backupSaveDir;
  // "savebackups" of "boot.xml": whether saving keeps zip backups.
  bool saveBackups = true;
  // "resizefullscreen" of "boot.xml": kept; nothing acts on it.
  bool resizeFullscreen = false;
  // The window is to be made for software rendering ("softwarerendering"
  // of "boot.xml" or the "softren" switch).
  bool softwareRendering = false;
};
