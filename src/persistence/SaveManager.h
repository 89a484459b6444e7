#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "persistence/SaveBackups.h"
#include "persistence/SaveNode.h"

namespace booth {
class FactSet;
}
namespace stash {
class StashedGame;
}

namespace save {

// A save that exists (or that the list of saves names) but cannot be read:
// its file is empty, damaged, missing or refused by the system. The file is
// left as it is; the caller decides what to tell the player.
class DamagedSave : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A save that reads, but whose day ("Game/Day", as the game reads it) is
// not a day of the story, or that holds no day at all (its facts emptied,
// or the day's taken out): continuing it would find no day to play, or
// play the first day again as if it were that save. It is refused like a
// damaged one and its file left as it is. `dayText` is the fact's text as
// stored ("999", "two", or empty); nothing when the save holds no day.
class SaveOutsideStory : public DamagedSave {
 public:
  SaveOutsideStory(const std::string& message, std::optional<std::string> dayText)
      : DamagedSave(message), dayText_(std::move(dayText)) {}
  const std::optional<std::string>& dayText() const { return dayText_; }

 private:
  std::optional<std::string> dayText_;
};

// Makes, lists, loads and deletes save points. A save point is a header in
// the tree kept in the entry "headers" plus the game's facts in the entry
// "save_" + id. Before every change the store's files are copied into a
// dated zip in the backup folder, keeping the newest five of our backups.
// Nothing about the saves is kept in memory: every call reads what it needs
// from the store.
//
// Start-up: the first call for a save folder (or startUp itself) tidies it
// once: it removes the temporary files of writes that were cut off, ends a
// delete that was cut off, rebuilds a damaged list of saves and lists again
// the saves that were written but never made it into the list. What it
// repaired is logged and kept as a notice for the player.
class SaveManager {
 public:
  // How many of our backups the backup folder keeps (SaveBackups).
  static constexpr int32_t kMaxBackups = SaveBackups::kMax;

  // Makes a save point of the facts and returns its id; afterwards the facts
  // name it in "Save/ParentId" and "Save/ParentDay", so the game's next save
  // continues it. A failed backup is logged and the save goes on. A save
  // whose parent is not in the tree starts a new line of play. Throws, with
  // the store as it was, when the tree cannot be read or an entry cannot be
  // written; the facts then stay unchanged. An entry whose write the disk
  // did not confirm counts as written (the reason is logged).
  static std::string save(booth::FactSet& facts);

  // The facts of a save, with "Save/ParentId" = id and "Save/ParentDay" = its
  // "Game/Day". An empty store for "NEW" and for an id that is no save
  // (never saved, or deleted). Throws DamagedSave, naming the save and why,
  // when its entry is empty, damaged, unreadable, longer than any entry can
  // be or no file at all (a link to nothing or one that loops too), when it
  // holds "Game/Day" twice, or when the list of saves names it but its
  // entry is gone;
  // SaveOutsideStory when it holds no "Game/Day" (every save the
  // game makes holds its day) or the day check says no to its day.
  static std::shared_ptr<booth::FactSet> load(const std::string& id);
  // Which days a save may be of: the story's days, told by the game at
  // start-up (the store does not know the story). None: every day.
  static void setDayCheck(std::function<bool(int32_t day)> check);

  // Removes a save and every save below it: backup, tree, then their
  // entries. Nothing happens for "NEW" or an id that is not in the tree.
  // Throws, deleting nothing, when the tree cannot be read or written. A
  // delete cut off after the tree was written is finished at the next
  // start-up.
  static void deleteSave(const std::string& id);

  // The tree of save points; a new root when there is no "headers" entry
  // and no save. A damaged list (empty, garbled, cut short, badly indented)
  // is kept aside as "headers_damaged_N" and rebuilt from the saves that
  // load, with a notice; so is what is no file at all in its place (a
  // folder, a link to one or a link to nothing), moved there. Throws an
  // error naming the file when the list cannot be read at all (the system
  // refuses the file) or cannot be rebuilt.
  static std::shared_ptr<SaveNode> getRoot();

  // The id of the newest save, "NEW" when there is none.
  static std::string getLatestId();

  // Copies the store's ".sav" files into a new zip in the backup folder (of
  // the saves, only those the list names) and then deletes our oldest
  // backups beyond kMaxBackups, never the one just made (zips of other
  // names are never touched). Backups are ordered by the time they were
  // made, whatever their names say after a change of the local clock.
  // Returns the archive's path, or nothing when backups are switched off.
  // Throws when the archive cannot be made.
  static std::optional<std::string> makeBackup();

  // Deletes the "save_" entries of a subtree, each node's children first.
  static void clearSaveFilesRecursive(const SaveNode& node);

  // Stores the snapshot of a game in progress as the entry "stash",
  // replacing the one before. An absent or invalid snapshot, or one that
  // does not serialise, is skipped and leaves the entry as it was. Answers
  // whether the entry now holds the snapshot; when it does not and `error`
  // is given, the reason is stored there (a failed write is logged by the
  // store and leaves the earlier entry whole).
  static bool setStashedGame(const std::shared_ptr<stash::StashedGame>& stash, std::string* error = nullptr);
  // The stored snapshot, or nothing: when there is none, or when it does
  // not read (an empty file, one that does not decipher, a folder or a
  // link to nothing in its place; "Wrong object type." when the text holds
  // something else, StashedGame::whyInvalid for one of another version ("it
  // was stored by another version of the game: ...") or lacking what its
  // screen needs, or the reader's error for a damaged text). One that does
  // not read is kept aside (keepStashAside); a readable entry is left in
  // place.
  static std::shared_ptr<stash::StashedGame> getStashedGame();
  // A stored game in progress that cannot be resumed, kept as
  // "stash_damaged_N.sav" (keepEntryAside) with "The game in progress could
  // not be resumed (why)."
  static std::string keepStashAside(const std::string& why);
  // An entry that cannot be read or used, kept for the player: its file is
  // copied to "<entry>_damaged_N.sav" (a copy of the same bytes already
  // there serves) or, when it cannot be read at all (a folder in its place,
  // a file the system refuses), moved there, so that writing the entry
  // again loses nothing. `told` + " It is kept as <name>." is logged and
  // told through notice(), once however often it is asked. Gives the kept
  // file's name; empty when nothing is there or it could not be kept
  // (logged).
  static std::string keepEntryAside(const std::string& entry, const std::string& told);
  // Deletes the snapshot of a game in progress (the entry "stash"); answers
  // whether it is gone (a failed delete is logged by the store).
  static bool deleteStashedGame();

  // The start-up tidying described above, for the current save folder; run
  // by the first operation anyway. Throws when the list of saves cannot be
  // read or rebuilt.
  static void startUp();

  // What start-up or a rebuilt list repaired, as logged; nothing when
  // there is nothing to tell. takeNotice answers once and forgets it.
  static const std::optional<std::string>& notice();
  static std::optional<std::string> takeNotice();

  // One thing the player is told of the saves, for a screen to put in its
  // own words.
  struct Notice {
    enum class Kind {
      // An entry that could not be read or used is kept aside.
      KeptAside,
      // The list of saves was damaged and has been rebuilt from the saves.
      ListRebuilt,
      // Saves missing from the list have been listed again.
      SavesListed,
    };
    Kind kind = Kind::KeptAside;
    // KeptAside: the entry ("stash", "settings", "stats", "names", ...), or
    // "backups" for what had the backup folder's name.
    std::string entry;
    // KeptAside and ListRebuilt: the kept file's name, without its folder.
    std::string kept;
    // ListRebuilt: the saves found; SavesListed: the saves listed again.
    int32_t count = 0;

    bool operator==(const Notice&) const = default;
  };
  // The notices the player has not been shown, in the order they came;
  // each is handed out once (independently of takeNotice).
  static std::vector<Notice> takePlayerNotices();
  // The start-up tidying of the current save folder, once a run (as the
  // first operation would); a failure is logged, not thrown.
  static void startUpOnce();

  // The facts' save form as the entry keeps it: FactSet::toXmlString, the
  // text the facts' hash is taken of.
  static std::string printFacts(const booth::FactSet& facts);

  // Forgets which folder was tidied and the notice (for tests).
  static void reset();
};

}  // namespace save
