#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "persistence/SaveNode.h"

namespace booth {
class FactSet;
}

namespace save {

// Makes, lists, loads and deletes save points. A save point is a header in
// the tree kept in the entry "headers" plus the game's facts in the entry
// "save_" + id. Before every change the store's files are copied into a
// dated zip in the backup folder, keeping the newest five of our backups.
// Nothing is kept in memory: every call reads what it needs from the store.
class SaveManager {
 public:
  // How many of our backups the backup folder keeps.
  static constexpr int32_t kMaxBackups = 5;

  // Makes a save point of the facts and returns its id; afterwards the facts
  // name it in "Save/ParentId" and "Save/ParentDay", so the game's next save
  // continues it. A failed backup is logged and the save goes on. A save
  // whose parent is not in the tree starts a new line of play. Throws, with
  // the store as it was, when the tree cannot be read or an entry cannot be
  // written; the facts then stay unchanged.
  static std::string save(booth::FactSet& facts);

  // The facts of a save, with "Save/ParentId" = id and "Save/ParentDay" = its
  // "Game/Day" (1 when absent). An empty store for "NEW" and for a save that
  // is missing or cannot be read (the reason is logged).
  static std::shared_ptr<booth::FactSet> load(const std::string& id);

  // Removes a save and every save below it: backup, tree, then their
  // entries. Nothing happens for "NEW" or an id that is not in the tree.
  // Throws, deleting nothing, when the tree cannot be read or written.
  static void deleteSave(const std::string& id);

  // The tree of save points; a new root when there is no "headers" entry.
  // A damaged entry throws an error naming its file instead of passing for
  // an empty tree, so that no save writes over it.
  static std::shared_ptr<SaveNode> getRoot();

  // The id of the newest save, "NEW" when there is none.
  static std::string getLatestId();

  // Copies every ".sav" file of the save folder into a new zip in the backup
  // folder and then deletes our oldest backups beyond kMaxBackups (zips of
  // other names are never touched). Returns the archive's path, or nothing
  // when backups are switched off. Throws when the archive cannot be made.
  static std::optional<std::string> makeBackup();

  // Deletes the "save_" entries of a subtree, each node's children first.
  static void clearSaveFilesRecursive(const SaveNode& node);

  // "backup-" + local time as %Y-%m-%d-%H-%M-%S, then "-" + counter when
  // that name is taken within the same second, then ".zip".
  static std::string backupName(std::time_t time, int32_t counter = 0);
  // Whether a file name is one of ours, and its place in time order.
  static bool isBackupName(std::string_view name);
  static bool backupNameLess(std::string_view a, std::string_view b);

  // The facts' save form as the entry keeps it (CompactXml).
  static std::string printFacts(const booth::FactSet& facts);
};

}  // namespace save
