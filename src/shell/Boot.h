#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Folders.h"
#include "shell/Options.h"

// Start-up: works out the folders that everything else reads (program,
// assets, language packs, saves and their backups) as one Folders value,
// makes the program folder current and applies the optional "boot.xml"
// beside the program. The layers below never see that value: setUpFolders
// hands the language folder to the importer and the save folders and
// backup switch to the save store.
class Boot {
 public:
  // The names the per-user storage folder is made from.
  static constexpr const char* kCompany = "checkpoint-team";
  static constexpr const char* kFileName = "checkpoint";

  // What "boot.xml" asks for; a missing element leaves its member empty.
  struct BootFile {
    std::optional<std::string> saveDir;  // trimmed text, "[default]" left out
    std::optional<bool> saveBackups;
    std::optional<bool> softwareRendering;
    std::optional<bool> resizeFullscreen;
    // Why the file was not used, when it was not (it names the file).
    std::optional<std::string> error;
  };

  // The whole start-up: folders, current folder, "boot.xml", save folder
  // (as the command line's switches ask), and the lower layers connected to
  // the shell's services (Wiring::connect); returns the folders. Throws a
  // clear error when the save folder cannot be created.
  static Folders boot(const Options& options);

  // The per-user storage folder of the game, ending with a separator.
  static std::string getDefaultSaveDir();

  // The folder part of boot(): the folders below the given program folder
  // and default save folder, without touching the current folder ("softren"
  // asks for software rendering, "fastbooth" for the development tools'
  // save folder). Creates the save folder; throws a clear error naming it
  // when that is impossible. A missing or unreadable "boot.xml" keeps the
  // defaults and logs why.
  static Folders setUpFolders(const std::string& programDir, const std::string& defaultSaveDir,
                              const Options& options = Options());

  // Reads the text of "boot.xml" (`path` names it in the error). Text that is
  // not well-formed XML, or has no root element, gives no settings and an
  // error text.
  static BootFile parseBootFile(std::string_view text, const std::string& path);

  // Adds the trailing separator: nothing when the path ends in one, a
  // backslash when its last separator is one, a slash otherwise; an empty
  // path becomes "/".
  static std::string addTrailingSeparator(std::string path);
};
