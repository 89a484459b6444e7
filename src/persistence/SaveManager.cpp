#include "persistence/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <stdexcept>
#include <vector>

#include "core/TabParser.h"
#include "core/Trace.h"
#include "facts/FactSet.h"
#include "kit/Files.h"
#include "kit/SerialValue.h"
#include "kit/Serializer.h"
#include "kit/System.h"
#include "kit/Unserializer.h"
#include "kit/Zip.h"
#include "persistence/CustomSharedObject.h"
#include "persistence/SaveBackups.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveFolders.h"
#include "persistence/stash/StashTypes.h"
#include "persistence/stash/StashedGame.h"

namespace save {

namespace {

constexpr const char* kHeadersEntry = "headers";
constexpr std::string_view kSavePrefix = "save_";
// The saves a delete is taking away, one id a line, from before the list
// loses them until their entries are gone.
constexpr const char* kDeletingEntry = "deleting";
constexpr const char* kStashEntry = "stash";
// The fact of the game's day.
constexpr const char* kDayFact = "Game/Day";
constexpr std::string_view kDamagedListPrefix = "headers_damaged_";
constexpr std::string_view kDamagedJournalPrefix = "deleting_damaged_";
constexpr std::string_view kDamagedStashPrefix = "stash_damaged_";
constexpr std::string_view kEntryEnd = ".sav";

// The folders and the switch that start-up hands to the store.
const std::string& saveFolder() { return SaveFolders::saveDir(); }
const std::string& backupFolder() { return SaveFolders::backupDir(); }

struct SaveManagerState {
  // Which days a save may be of (none: every day).
  std::function<bool(int32_t)> dayCheck;
  // The save folder that start-up has tidied in this run.
  std::optional<std::string> tidied;
  std::optional<std::string> notice;
  // Not yet handed to a screen.
  std::vector<SaveManager::Notice> playerNotices;
};

SaveManagerState& saveManagerState() {
  static SaveManagerState s;
  return s;
}

std::string saveEntry(const std::string& id) { return std::string(kSavePrefix) + id; }

// Whether "save_" + id can be an entry at all (see CustomSharedObject).
bool isSaveId(std::string_view id) { return id != SaveHeader::kNewId && CustomSharedObject::isPlainName(id); }

// The id of a save entry's file name, or nothing.
std::optional<std::string> saveIdOfFile(std::string_view name) {
  if (!name.starts_with(kSavePrefix) || !name.ends_with(kEntryEnd)) return std::nullopt;
  const std::string_view id =
      name.substr(kSavePrefix.size(), name.size() - kSavePrefix.size() - kEntryEnd.size());
  if (!isSaveId(id)) return std::nullopt;
  return std::string(id);
}

void addNotice(const std::string& text, const SaveManager::Notice& told) {
  Trace::userError(text);
  std::optional<std::string>& notice = saveManagerState().notice;
  notice = notice ? *notice + " " + text : text;
  std::vector<SaveManager::Notice>& forPlayer = saveManagerState().playerNotices;
  if (std::find(forPlayer.begin(), forPlayer.end(), told) == forPlayer.end()) forPlayer.push_back(told);
}

int32_t clampedCount(size_t n) { return static_cast<int32_t>(std::min<size_t>(n, INT32_MAX)); }

std::string plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void logBackupFailure(const std::exception& e) {
  Trace::userError(std::string("Save backup not made: ") + e.what());
}

// ---- The list of saves ------------------------------------------------------

// What reading the entry "headers" found.
struct ListRead {
  std::shared_ptr<SaveNode> root;  // the tree; a new root when missing or damaged
  bool missing = false;
  // Why the list is damaged; empty when it is not.
  std::string damage;
  // The headers that could still be read from a damaged list, by id.
  std::map<std::string, SaveHeader> salvaged;
};

std::string headersPath() { return CustomSharedObject::getFilePath(kHeadersEntry, ""); }

void salvageLines(const std::string& text, ListRead& read) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    while (!line.empty() && (line.front() == '\t' || line.front() == ' ')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (!line.empty()) {
      SaveHeader header = SaveHeader::fromString(line);
      if (isSaveId(header.id)) read.salvaged.emplace(header.id, std::move(header));
    }
    start = end + 1;
  }
}

// Why what has the list's name is no file at all: a folder (or a link to
// one), a FIFO, a socket, a device, a link to nothing or one that loops,
// which no list can be read from or written through (a FIFO would hold up
// the reader for good); empty when it is a file or nothing is there.
std::string notAFile(const std::string& path) {
  if (kit::Files::kindOf(path) == kit::Files::Kind::File) return "";
  const std::string what = SaveDir::whatHasTheName(path);
  return what.empty() ? "" : path + " is " + what;
}

// Reads the list; throws only when the system refuses the file.
ListRead readList() {
  ListRead read;
  // Not a file: kept aside like a damaged list, so that saving goes on.
  if (std::string why = notAFile(headersPath()); !why.empty()) {
    read.damage = std::move(why);
    read.root = std::make_shared<SaveNode>();
    return read;
  }
  const SaveDir::Entry entry = SaveDir::read(kHeadersEntry);
  if (entry.status == SaveDir::Status::Unreadable) {
    throw std::runtime_error("The list of saves cannot be read (" + entry.error +
                             "); the saves themselves are kept, and nothing is saved until it can be read");
  }
  if (entry.status == SaveDir::Status::Missing) {
    read.missing = true;
  } else if (entry.status == SaveDir::Status::Damaged || entry.status == SaveDir::Status::NotAFile) {
    read.damage = entry.error;
  } else {
    const std::string text = entry.text;
    std::shared_ptr<Node> top;
    try {
      TabParser parser(text);
      if (parser.root && !parser.root->nodes.empty()) top = parser.root->nodes.front();
      if (!top) read.damage = headersPath() + " holds no list of saves";
    } catch (const std::exception& e) {
      read.damage = headersPath() + " cannot be read: " + e.what();
    }
    if (top) {
      std::shared_ptr<SaveNode> root = SaveNode::fromTabNode(*top);
      if (root->header.isNew()) {
        read.root = root;
        return read;
      }
      // The first line should be the root; a save in its place is kept
      // below a new root, so that it stays listed and can be continued.
      // Its date is the oldest possible, so the newest save stays the one
      // the subtree marked, or the old first line itself.
      auto newRoot = std::make_shared<SaveNode>();
      newRoot->header.date = 0;
      root->parent = newRoot.get();
      newRoot->children.push_back(root);
      if (newRoot->getLatestNode() == root.get()) root->latest = true;
      read.root = newRoot;
      return read;
    }
    salvageLines(text, read);
  }
  read.root = std::make_shared<SaveNode>();
  return read;
}

// Keeps a damaged entry's file as "<prefix>N.sav" and returns that file's
// name: a copy (a file of the same bytes already there serves) or, when
// the file cannot be read at all (a folder in its place, a file the system
// refuses), the file itself moved there, so that the entry's name is free
// for a good one. Throws when neither works.
std::string keepDamagedAside(const std::string& path, std::string_view prefix) {
  const std::string folder = saveFolder();
  std::optional<std::vector<uint8_t>> bytes;
  try {
    bytes = kit::Files::readBytes(path, CustomSharedObject::kMaxFileBytes);
  } catch (const std::exception&) {
    // Not readable (no file at all, or longer than any entry): moved
    // instead of copied.
  }
  for (int32_t n = 1;; ++n) {
    const std::string name = std::string(prefix) + std::to_string(n) + std::string(kEntryEnd);
    // A link to nothing kept before takes its name as well.
    if (kit::Files::isNameTaken(folder + name)) {
      try {
        if (bytes && kit::Files::readBytes(folder + name, CustomSharedObject::kMaxFileBytes) == *bytes) {
          return name;
        }
      } catch (const std::exception&) {
        // Not comparable: the next name is tried.
      }
      continue;
    }
    const kit::Files::Durability durability =
        bytes ? kit::Files::replaceBytes(folder + name, *bytes) : kit::Files::move(path, folder + name);
    if (!durability.confirmed) Trace::userError(durability.problem);
    return name;
  }
}

// The header a save's own facts give: its id, the save it continued (by the
// same rule as save), its day, money and family, and `date`.
SaveHeader headerOfFacts(const std::string& id, const booth::FactSet& facts, double date) {
  SaveHeader header = SaveHeader::fromFacts(facts, id);
  header.date = date;
  if (!isSaveId(header.parentId) || facts.getValueInt("Save/ParentDay", 1) >= header.day) {
    header.parentId = std::string(SaveHeader::kNewId);
  }
  return header;
}

std::shared_ptr<booth::FactSet> readFacts(const std::string& id, const SaveDir::Entry& entry,
                                          booth::FactSet::Replaced* replaced = nullptr) {
  return booth::FactSet::fromXmlString(entry.text, saveEntry(id), replaced);
}

// The ids of the save entries in the save folder; none when it cannot be
// listed (logged): a folder that can be written but not listed still saves.
std::vector<std::string> saveIdsOnDisk() {
  std::vector<std::string> ids;
  std::vector<kit::Files::Entry> files;
  try {
    if (kit::Files::isFolder(saveFolder())) files = kit::Files::list(saveFolder());
  } catch (const std::exception& e) {
    Trace::userError(std::string("Saves missing from the list of saves cannot be looked for: ") + e.what());
  }
  for (const kit::Files::Entry& file : files) {
    if (file.isFolder) continue;
    if (std::optional<std::string> id = saveIdOfFile(file.name)) ids.push_back(std::move(*id));
  }
  return ids;
}

// Adds to the tree every save entry it does not name that loads, leaving
// out `skip`; the header comes from the salvaged list when it had one, else
// from the save's facts and its file's time. Entries that do not load stay
// as they are and are logged. Returns how many were added.
size_t listUnlistedSaves(SaveNode& root, const std::map<std::string, SaveHeader>& salvaged,
                         const std::set<std::string>& skip) {
  std::vector<SaveHeader> found;
  for (const std::string& id : saveIdsOnDisk()) {
    if (root.find(id) != nullptr || skip.count(id)) continue;
    const SaveDir::Entry entry = SaveDir::read(saveEntry(id));
    std::string problem = entry.error;
    if (entry.status == SaveDir::Status::Ok) {
      try {
        const std::shared_ptr<booth::FactSet> facts = readFacts(id, entry);
        const std::string path = CustomSharedObject::getFilePath(saveEntry(id), "");
        const double date = std::floor(static_cast<double>(kit::Files::modificationTimeNs(path)) / 1e6);
        SaveHeader header = headerOfFacts(id, *facts, date);
        const auto old = salvaged.find(id);
        if (old != salvaged.end() && old->second.date > 0) header.date = old->second.date;
        found.push_back(std::move(header));
        continue;
      } catch (const std::exception& e) {
        problem = e.what();
      }
    }
    Trace::userError("Save " + id + " is not in the list of saves and cannot be read (" + problem +
                     "); it is left as it is");
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const SaveHeader& a, const SaveHeader& b) { return a.date < b.date; });
  // Parents before children: insert what has its parent in the tree until
  // nothing more can go in; the rest start lines of their own.
  size_t added = 0;
  for (bool progress = true; progress;) {
    progress = false;
    for (auto it = found.begin(); it != found.end();) {
      if (root.find(it->parentId) != nullptr && root.insert(*it)) {
        ++added;
        progress = true;
        it = found.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (SaveHeader& header : found) {
    header.parentId = std::string(SaveHeader::kNewId);
    if (root.insert(header)) ++added;
  }
  return added;
}

void writeListOrThrow(const SaveNode& root, const std::string& what) {
  const SaveDir::Written written = SaveDir::write(kHeadersEntry, root.toString());
  if (!written.inPlace()) throw std::runtime_error(what + ": " + written.message);
}

// The list, with a damaged or missing one rebuilt from the saves on the
// disk. `tidy` also lists unlisted saves when the list is fine, and ends a
// delete that was cut off.
std::shared_ptr<SaveNode> readOrRepairList(bool tidy) {
  ListRead read = readList();
  const bool repair = !read.damage.empty() || read.missing;
  std::vector<std::string> deleting;
  std::string journalDamage;
  // The game writes its record as a file: what is no file at all in its
  // place (a link to nothing, a folder) tells of no delete.
  bool journalNoFile = false;
  if (tidy) {
    const SaveDir::Entry journal = SaveDir::read(kDeletingEntry);
    if (journal.status == SaveDir::Status::Ok) {
      const std::string text = journal.text;
      size_t start = 0;
      while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string id = text.substr(start, end - start);
        if (isSaveId(id)) deleting.push_back(id);
        start = end + 1;
      }
    } else if (journal.status != SaveDir::Status::Missing) {
      journalDamage = journal.error;
      journalNoFile = journal.status == SaveDir::Status::NotAFile;
    }
  }
  if (!tidy && !repair) return read.root;

  if (!journalDamage.empty()) {
    // A delete was cut off and its record cannot be read. The list was
    // written before any save was removed, so while it reads it is what
    // the delete asked for: the saves it no longer names are the ones to
    // go (the backup made before the delete still has them). What is no
    // file at all was never such a record: nothing is deleted for it, so
    // that a save cut off before the list named it is listed again. The
    // record is kept aside, so that it is reported once.
    std::vector<std::string> finished;
    if (read.damage.empty() && !read.missing && !journalNoFile) {
      for (const std::string& id : saveIdsOnDisk()) {
        if (read.root->find(id) == nullptr &&
            std::find(deleting.begin(), deleting.end(), id) == deleting.end()) {
          finished.push_back(id);
        }
      }
    }
    std::string kept;
    try {
      kept = keepDamagedAside(CustomSharedObject::getFilePath(kDeletingEntry, ""), kDamagedJournalPrefix);
    } catch (const std::exception& e) {
      kept = std::string("nothing (") + e.what() + ")";
    }
    SaveDir::set(kDeletingEntry, std::nullopt);
    deleting.insert(deleting.end(), finished.begin(), finished.end());
    std::string ids;
    for (const std::string& id : finished) ids += (ids.empty() ? "" : ", ") + id;
    Trace::userError("The record of an unfinished delete was damaged (" + journalDamage + "); " +
                     (journalNoFile      ? std::string("no save is deleted for it")
                      : finished.empty() ? std::string("no save was left to delete")
                                         : "the delete was finished for " + ids) +
                     "; the record is kept as " + kept);
  }

  bool changed = false;
  for (const std::string& id : deleting) {
    const std::shared_ptr<SaveNode> node = read.root->remove(id);
    changed = changed || (node && node != read.root);
  }
  std::string aside;
  if (!read.damage.empty()) aside = keepDamagedAside(headersPath(), kDamagedListPrefix);
  const std::set<std::string> skip(deleting.begin(), deleting.end());
  const size_t added = listUnlistedSaves(*read.root, read.salvaged, skip);

  // A rebuilt list's root is older than any save, so that the newest save
  // is marked as such, as in a list that grew save by save.
  if (repair && (!read.damage.empty() || added > 0)) read.root->header.date = 0;
  if (!read.damage.empty() || changed || added > 0) {
    writeListOrThrow(*read.root,
                     read.damage.empty()
                         ? std::string("The list of saves could not be brought up to date")
                         : "The list of saves is damaged (" + read.damage + ") and could not be rebuilt");
    // Read back, so that the tree is exactly what the next call reads.
    read.root = readList().root;
  }
  if (!deleting.empty()) {
    bool allGone = true;
    for (const std::string& id : deleting) allGone = SaveDir::set(saveEntry(id), std::nullopt) && allGone;
    if (allGone) SaveDir::set(kDeletingEntry, std::nullopt);
  }

  const size_t listed = static_cast<size_t>(read.root->getNumDescendents());
  if (!read.damage.empty()) {
    Trace::userError("The list of saves was damaged: " + read.damage);
    addNotice("The list of saves was damaged and has been rebuilt from the saves themselves (" +
                  plural(listed, "save", "saves") + " found). The damaged list is kept as " + aside + ".",
              {SaveManager::Notice::Kind::ListRebuilt, kHeadersEntry, aside, clampedCount(listed)});
  } else if (added > 0) {
    addNotice(plural(added, "save was", "saves were") + " missing from the list of saves and " +
                  (added == 1 ? "has" : "have") + " been listed again.",
              {SaveManager::Notice::Kind::SavesListed, kHeadersEntry, "", clampedCount(added)});
  }
  return read.root;
}

// Start-up tidying, once per save folder and run.
void tidyOnce() {
  SaveManagerState& s = saveManagerState();
  if (s.tidied == saveFolder()) return;
  s.tidied = saveFolder();
  try {
    SaveManager::startUp();
  } catch (const std::exception& e) {
    Trace::userError(std::string("The save folder could not be tidied: ") + e.what());
  }
}

bool listNames(const std::string& id) {
  try {
    return readList().root->find(id) != nullptr;
  } catch (const std::exception&) {
    // Unreadable: it may name it.
    return true;
  }
}

void collectIds(const SaveNode& node, std::vector<std::string>& ids) {
  for (const auto& child : node.children) collectIds(*child, ids);
  if (!node.header.isNew()) ids.push_back(node.header.id);
}

// ---- Backups (SaveBackups.cpp) ---------------------------------------------

// What has the backup folder's name but is no folder (a file, a FIFO, a
// socket, a device, a link to nothing or one that loops) would stop every
// backup for good: it is moved aside beside it as "backups_damaged_N",
// logged and told, and the backups go on in a new folder. A link to a
// folder goes the same way: the backups, and the pruning of the oldest,
// would happen wherever it leads, and the game writes and deletes nothing
// outside its save folder through a link. Throws when it cannot be moved.
void moveAsideWhatIsNoBackupFolder() {
  if (!SaveFolders::backups()) return;
  std::string folder = backupFolder();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty() || !kit::Files::isNameTaken(folder)) return;
  const bool linkedFolder = kit::Files::isFolder(folder);
  if (linkedFolder && !kit::Files::isLink(folder)) return;
  // Its name is taken: what kindOf calls nothing there is a link that
  // cannot be followed.
  const std::string named = linkedFolder ? std::string() : SaveDir::whatHasTheName(folder);
  const std::string what = linkedFolder    ? "a link to another folder"
                           : named.empty() ? "a link to nothing"
                                           : named;
  const size_t slash = folder.rfind('/');
  const std::string parent = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  const std::string base = folder.substr(slash == std::string::npos ? 0 : slash + 1);
  std::string kept;
  for (int32_t n = 1;; ++n) {
    kept = base + "_damaged_" + std::to_string(n);
    if (!kit::Files::isNameTaken(parent + kept)) break;
  }
  const kit::Files::Durability moved = kit::Files::move(folder, parent + kept);
  if (!moved.confirmed) Trace::userError(moved.problem);
  addNotice("The backup folder " + folder + " was " + what + (linkedFolder ? "" : ", no folder") +
                ". It is kept as " + kept + ", and the backups go on in a new folder.",
            {SaveManager::Notice::Kind::KeptAside, "backups", kept, 0});
}

// `listed`: the saves the list names, whose entries go into the archive;
// nothing: every entry does (the list could not be read).
std::optional<std::string> makeBackupOf(const std::optional<std::set<std::string>>& listed) {
  moveAsideWhatIsNoBackupFolder();
  return SaveBackups::make([&listed](std::string_view file) {
    if (!file.ends_with(kEntryEnd)) return false;
    if (!listed) return true;
    const std::optional<std::string> id = saveIdOfFile(file);
    return !id || listed->count(*id) > 0;
  });
}

std::optional<std::set<std::string>> listedIds(const SaveNode& root) {
  std::vector<std::string> ids;
  collectIds(root, ids);
  return std::set<std::string>(ids.begin(), ids.end());
}

}  // namespace

std::string SaveManager::printFacts(const booth::FactSet& facts) {
  // The fact store's own printer, the one its hash is taken of: a save and
  // its hash never disagree.
  return facts.toXmlString();
}

void SaveManager::startUp() {
  saveManagerState().tidied = saveFolder();
  for (const std::string& folder : {saveFolder(), backupFolder()}) {
    if (folder.empty()) continue;
    try {
      const int32_t removed = kit::Files::removeAbandonedTemporaries(folder);
      if (removed > 0) {
        Trace::userError("Removed " + plural(static_cast<size_t>(removed), "file", "files") +
                         " of unfinished writes from " + folder);
      }
    } catch (const std::exception& e) {
      Trace::userError(e.what());
    }
  }
  readOrRepairList(true);
}

std::string SaveManager::save(booth::FactSet& facts) {
  tidyOnce();
  const std::shared_ptr<SaveNode> root = getRoot();
  try {
    makeBackupOf(listedIds(*root));
  } catch (const std::exception& e) {
    logBackupFailure(e);
  }

  SaveHeader header = SaveHeader::fromFacts(facts);
  if (facts.getValueInt("Save/ParentDay", 1) >= header.day) header.parentId = std::string(SaveHeader::kNewId);

  if (root->find(header.parentId) == nullptr) {
    // The save it continues is gone (deleted meanwhile, or its header was
    // lost): keep this one reachable as the start of a new line of play.
    Trace::userError("Save " + header.parentId +
                     " is not in the list of saves; the new save starts a new line");
    header.parentId = std::string(SaveHeader::kNewId);
  }
  // A new id must not name a save that exists, in the tree or on the disk.
  while (root->find(header.id) != nullptr ||
         SaveDir::read(saveEntry(header.id)).status != SaveDir::Status::Missing) {
    header.id = SaveHeader::makeGuid();
  }
  // The root stands for no save, yet wins a tie of dates: a first save made
  // in the millisecond its list was begun (a fast disk makes the backup in
  // less), or after the clock was set back behind the list's date, would
  // leave no save the newest. It is dated before the save instead, as a
  // rebuilt list's root is.
  if (root->header.date >= header.date) root->header.date = std::min(0.0, header.date - 1);
  root->insert(header);

  // The facts go first: a tree entry never names a save without facts.
  const std::string entry = saveEntry(header.id);
  const SaveDir::Written written = SaveDir::write(entry, printFacts(facts));
  if (!written.inPlace()) throw std::runtime_error("The game was not saved: " + written.message);
  // The entry's file carries the header's date, so that a list rebuilt
  // from the entries gives every save its own date again.
  try {
    kit::Files::setModificationTimeNs(CustomSharedObject::getFilePath(entry, ""),
                                      static_cast<int64_t>(header.date) * 1000000);
  } catch (const std::exception& e) {
    Trace::userError(e.what());
  }
  const SaveDir::Written list = SaveDir::write(kHeadersEntry, root->toString());
  if (!list.inPlace()) {
    // Take the new entry back only when the list surely does not name it.
    if (!listNames(header.id)) {
      SaveDir::set(entry, std::nullopt);
      throw std::runtime_error("The game was not saved: " + list.message);
    }
  }

  facts.setValueText("Save/ParentId", header.id);
  facts.setValueInt("Save/ParentDay", header.day);
  return header.id;
}

std::shared_ptr<booth::FactSet> SaveManager::load(const std::string& id) {
  // "NEW", and anything that cannot name a save entry, is no save.
  if (!isSaveId(id)) return std::make_shared<booth::FactSet>();
  tidyOnce();
  const SaveDir::Entry entry = SaveDir::read(saveEntry(id));
  std::string problem;
  if (entry.status == SaveDir::Status::Missing) {
    bool listed = false;
    try {
      listed = getRoot()->find(id) != nullptr;
    } catch (const std::exception&) {
      // No list to name it.
    }
    if (!listed) return std::make_shared<booth::FactSet>();
    problem = "its file " + CustomSharedObject::getFilePath(saveEntry(id), "") + " is missing";
  } else if (entry.status != SaveDir::Status::Ok) {
    problem = entry.error;
  } else {
    std::shared_ptr<booth::FactSet> facts;
    booth::FactSet::Replaced replaced;
    try {
      facts = readFacts(id, entry, &replaced);
    } catch (const std::exception& e) {
      problem = e.what();
    }
    // The game writes each fact once: a save holding two days was made by
    // no game, and which of them it means cannot be told.
    for (const auto& [path, value] : replaced) {
      if (facts && path == kDayFact) {
        problem = "it holds two days (\"" + std::string(kDayFact) + "\" is \"" + value + "\" and \"" +
                  facts->getValueText(path).value_or("") + "\")";
        facts.reset();
      }
    }
    if (facts) {
      // Every save the game makes holds its day. One without (its facts
      // emptied, or the day's taken out) would play the first day again as
      // a new game, and the next save would name it as its parent.
      if (!facts->has(kDayFact)) {
        const std::string message = "Save " + id + " cannot be continued: it holds no day (\"" +
                                    std::string(kDayFact) + "\" is missing)";
        Trace::userError(message);
        throw SaveOutsideStory(message, std::nullopt);
      }
      // The day the game would go on with, read as the game reads it: one
      // the story lacks would leave the game nothing to show.
      const std::function<bool(int32_t)>& dayCheck = saveManagerState().dayCheck;
      if (dayCheck && !dayCheck(facts->getValueInt(kDayFact, 1))) {
        const std::string dayText = facts->getValueText(kDayFact).value_or("");
        const std::string message =
            "Save " + id + " cannot be continued: its day \"" + dayText + "\" is not a day of the story";
        Trace::userError(message);
        throw SaveOutsideStory(message, dayText);
      }
      facts->setValueText("Save/ParentId", id);
      facts->setValueInt("Save/ParentDay", facts->getValueInt(kDayFact, 1));
      return facts;
    }
  }
  const std::string message = "Save " + id + " is damaged and cannot be loaded: " + problem;
  Trace::userError(message);
  throw DamagedSave(message);
}

void SaveManager::setDayCheck(std::function<bool(int32_t day)> check) {
  saveManagerState().dayCheck = std::move(check);
}

void SaveManager::deleteSave(const std::string& id) {
  if (!isSaveId(id)) return;
  tidyOnce();
  const std::shared_ptr<SaveNode> root = getRoot();
  try {
    makeBackupOf(listedIds(*root));
  } catch (const std::exception& e) {
    logBackupFailure(e);
  }
  const std::shared_ptr<SaveNode> node = root->remove(id);
  if (!node || node == root) return;

  // First the record of what goes, so that a delete cut off at any point is
  // finished at the next start instead of leaving its entries to come back.
  std::vector<std::string> ids;
  collectIds(*node, ids);
  const SaveDir::Entry earlier = SaveDir::read(kDeletingEntry);
  std::string record = earlier.status == SaveDir::Status::Ok ? earlier.text : std::string();
  if (!record.empty() && record.back() != '\n') record += '\n';
  for (const std::string& gone : ids) record += gone + "\n";
  const SaveDir::Written journal = SaveDir::write(kDeletingEntry, record);
  if (!journal.inPlace()) throw std::runtime_error("The save was not deleted: " + journal.message);

  const SaveDir::Written list = SaveDir::write(kHeadersEntry, root->toString());
  if (!list.inPlace()) {
    // The list still names them: the record must not finish the delete.
    if (earlier.status == SaveDir::Status::Ok) {
      SaveDir::set(kDeletingEntry, earlier.text);
    } else {
      SaveDir::set(kDeletingEntry, std::nullopt);
    }
    throw std::runtime_error("The save was not deleted: " + list.message);
  }
  bool allGone = true;
  for (const std::string& gone : ids) allGone = SaveDir::set(saveEntry(gone), std::nullopt) && allGone;
  // A delete that left entries is finished at the next start.
  if (allGone && earlier.status != SaveDir::Status::Ok) SaveDir::set(kDeletingEntry, std::nullopt);
}

void SaveManager::clearSaveFilesRecursive(const SaveNode& node) {
  for (const auto& child : node.children) clearSaveFilesRecursive(*child);
  // The root stands for no save and has no entry.
  if (!node.header.isNew()) SaveDir::set(saveEntry(node.header.id), std::nullopt);
}

bool SaveManager::setStashedGame(const std::shared_ptr<stash::StashedGame>& stash, std::string* error) {
  const auto refuse = [error](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (!stash) return refuse("There is no snapshot to store.");
  if (const std::string why = stash->whyInvalid(); !why.empty()) return refuse(why);
  std::string text;
  try {
    text = kit::Serializer::run(kit::SerialValue::instance(stash));
  } catch (const std::exception& e) {
    return refuse(std::string("The snapshot does not serialise: ") + e.what());
  }
  if (text.empty()) return refuse("The snapshot serialised to nothing.");
  return SaveDir::set(kStashEntry, text, error);
}

std::shared_ptr<stash::StashedGame> SaveManager::getStashedGame() {
  const SaveDir::Entry entry = SaveDir::read(kStashEntry);
  if (entry.status == SaveDir::Status::Missing) return nullptr;
  if (entry.status != SaveDir::Status::Ok) {
    // Empty, not deciphering, or not a file at all: no game to resume, but
    // kept, like one that does not read.
    keepStashAside(entry.error);
    return nullptr;
  }
  try {
    const kit::SerialValue value = kit::Unserializer::run(entry.text, stash::StashTypes::registry());
    std::shared_ptr<stash::StashedGame> stash;
    if (value.kind() == kit::SerialValue::Kind::Instance) {
      stash = std::dynamic_pointer_cast<stash::StashedGame>(value.asInstance());
    }
    if (!stash) throw std::runtime_error("Wrong object type.");
    if (const std::string why = stash->whyInvalid(); !why.empty()) throw std::runtime_error(why);
    return stash;
  } catch (const std::exception& e) {
    // An old or damaged snapshot is no game to resume; a copy is kept and
    // the player told, and the entry stays until the next snapshot or
    // screen change replaces it.
    keepStashAside(e.what());
    return nullptr;
  }
}

std::string SaveManager::keepStashAside(const std::string& why) {
  return keepEntryAside(kStashEntry, "The game in progress could not be resumed (" + why + ").");
}

std::string SaveManager::keepEntryAside(const std::string& entry, const std::string& told) {
  // Without a save folder there is nothing to keep.
  if (saveFolder().empty()) return {};
  std::string kept;
  try {
    const std::string path = CustomSharedObject::getFilePath(entry, "");
    if (!kit::Files::isNameTaken(path)) return {};
    kept = keepDamagedAside(path, entry + "_damaged_");
  } catch (const std::exception& e) {
    Trace::userError(told + " It could not be kept aside: " + e.what());
    return {};
  }
  const std::string text = told + " It is kept as " + kept + ".";
  // Asked again for the same entry, the player has been told already.
  const std::optional<std::string>& notice = saveManagerState().notice;
  if (!notice || notice->find(text) == std::string::npos)
    addNotice(text, {Notice::Kind::KeptAside, entry, kept, 0});
  return kept;
}

bool SaveManager::deleteStashedGame() { return SaveDir::set(kStashEntry, std::nullopt); }

std::shared_ptr<SaveNode> SaveManager::getRoot() {
  tidyOnce();
  return readOrRepairList(false);
}

std::string SaveManager::getLatestId() { return getRoot()->getLatestHeader().id; }

const std::optional<std::string>& SaveManager::notice() { return saveManagerState().notice; }

std::optional<std::string> SaveManager::takeNotice() {
  std::optional<std::string> notice = std::move(saveManagerState().notice);
  saveManagerState().notice.reset();
  return notice;
}

std::vector<SaveManager::Notice> SaveManager::takePlayerNotices() {
  std::vector<Notice> told;
  told.swap(saveManagerState().playerNotices);
  return told;
}

void SaveManager::startUpOnce() { tidyOnce(); }

void SaveManager::reset() { saveManagerState() = SaveManagerState(); }

std::optional<std::string> SaveManager::makeBackup() {
  tidyOnce();
  std::optional<std::set<std::string>> listed;
  try {
    listed = listedIds(*getRoot());
  } catch (const std::exception& e) {
    Trace::userError(std::string("The backup keeps every save: ") + e.what());
  }
  return makeBackupOf(listed);
}

}  // namespace save
