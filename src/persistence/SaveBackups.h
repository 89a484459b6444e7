#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace save {

// The zips of the save folder kept in the backup folder: before every
// change the save manager copies the store's entries into a new dated zip
// and the oldest of our zips beyond kMax go. Zips of other names are never
// touched.
class SaveBackups {
 public:
  // How many of our backups the backup folder keeps.
  static constexpr int32_t kMax = 5;

  // Copies the save folder's files that `include` takes (by file name) into
  // a new zip in the backup folder, then deletes our oldest backups beyond
  // kMax, never the one just made. Backups are ordered by the time they
  // were made, whatever their names say after a change of the local clock.
  // Returns the archive's path, or nothing when backups are switched off.
  // Throws when the archive cannot be made.
  static std::optional<std::string> make(const std::function<bool(std::string_view fileName)>& include);

  // "backup-" + local time as %Y-%m-%d-%H-%M-%S, then "-" + counter when
  // that name is taken within the same second, then ".zip".
  static std::string name(std::time_t time, int32_t counter = 0);
  // Whether a file name is one of ours, and its place in the order of the
  // names.
  static bool isName(std::string_view name);
  static bool nameLess(std::string_view a, std::string_view b);
};

}  // namespace save
