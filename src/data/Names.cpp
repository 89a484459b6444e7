/*
 * Deals entrants' names from two shuffled decks, one for each sex, held in a function-local
 * static. Loading splits both texts into lines and gives each deck its recorded position from the
 * save entry. get draws until a line is two words, and save writes the positions back in the order
 * readPositions expects. get loads on demand, while save does nothing until both decks exist.
 */
#include "data/Names.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/Num.h"
#include "core/StringUtil.h"
#include "core/Trace.h"
#include "data/Loader.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveManager.h"

namespace data {

namespace {

struct Pools {
  std::unique_ptr<ShuffledNames> male;
  std::unique_ptr<ShuffledNames> female;
};

Pools& pools() {
  static Pools instance;
  return instance;
}

// The recorded positions (male, female), or nothing when the entry is
// missing, unreadable or not exactly two lines. One that cannot be read is
// kept aside for the player before the next save writes over it.
std::optional<std::pair<std::string, std::string>> readPositions() {
  save::SaveDir::Entry entry;
  try {
    entry = save::SaveDir::read(Names::kSaveEntry);
  } catch (const std::exception& e) {
    Trace::warn("Names: the save entry could not be read: ", e.what());
    return std::nullopt;
  }
  // A missing entry is normal before the first save, so it is neither logged nor kept aside.
  if (entry.status == save::SaveDir::Status::Missing) return std::nullopt;
  if (entry.status != save::SaveDir::Status::Ok) {
    save::SaveManager::keepEntryAside(Names::kSaveEntry, "The names already dealt could not be read (" +
                                                             entry.error + "); the names are dealt afresh.");
    return std::nullopt;
  }
  const std::vector<std::string> lines = StringUtil::split(entry.text, "\n");
  // Both positions or neither: a single line would not tell which deck it belongs to.
  if (lines.size() != 2) return std::nullopt;
  return std::make_pair(lines[0], lines[1]);
}

// Both decks are needed, since get and save dereference them with no further check.
bool loaded() { return pools().male && pools().female; }

// A line the pool deals: a first name, one blank and a last name.
bool isTwoWords(const std::string& line) { return StringUtil::split(line, " ").size() == 2; }

}  // namespace

std::vector<std::string> Names::splitLines(const std::string& text) {
  std::vector<std::string> lines = StringUtil::split(text, "\n");
  for (std::string& line : lines) {
    // Splitting at "\n" leaves the "\r" of a Windows line end on the last name: "Ann Lee\r"
    // becomes "Ann Lee".
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return lines;
}

void Names::load() {
  loadText(Loader::getText(kMalePath, &Names::load), Loader::getText(kFemalePath, &Names::load));
}

void Names::loadText(const std::string& maleText, const std::string& femaleText) {
  // Read again on every load, so a reload places the decks by the save entry, not by where the old
  // decks stood.
  const auto positions = readPositions();
  auto male = std::make_shared<std::vector<std::string>>(splitLines(maleText));
  auto female = std::make_shared<std::vector<std::string>>(splitLines(femaleText));
  pools().male =
      std::make_unique<ShuffledNames>(male, positions ? std::optional(positions->first) : std::nullopt);
  pools().female =
      std::make_unique<ShuffledNames>(female, positions ? std::optional(positions->second) : std::nullopt);
}

Names::Name Names::get(bool male) {
  if (!loaded()) load();
  ShuffledNames& pool = male ? *pools().male : *pools().female;
  Name name{"First", "Last"};
  // An empty pool deals only empty names: no point in asking a thousand times.
  if (pool.names->empty()) return name;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string line = pool.getNext();
    if (isTwoWords(line)) {
      const size_t blank = line.find(' ');
      // A line of two pieces has a blank, so find succeeds: in "Ann Lee" it is at 3, which gives
      // "Ann" and "Lee".
      name = Name{line.substr(0, blank), line.substr(blank + 1)};
      break;
    }
  }
  return name;
}

std::vector<std::string> Names::getErrors() {
  std::vector<std::string> errors;
  for (const bool male : {true, false}) {
    const char* path = male ? kMalePath : kFemalePath;
    const std::vector<std::string> lines = splitLines(Loader::getText(path));
    // The same test that get applies, so a file passes exactly when get has a line to find.
    if (std::any_of(lines.begin(), lines.end(), isTwoWords)) continue;
    errors.push_back(std::string(path) + ": no name to deal (" +
                     (lines.size() == 1 && lines[0].empty()
                          ? std::string("the file is empty")
                          : "none of its " + Num::formatInt(static_cast<int32_t>(lines.size())) +
                                " lines is a first name, one blank and a last name") +
                     "); every " + (male ? "man" : "woman") + " would be called \"First Last\"");
  }
  return errors;
}

bool Names::save() {
  if (!loaded()) return false;
  const std::string text = pools().male->getPositionStr() + "\n" + pools().female->getPositionStr();
  std::string error;
  try {
    // The store can fail by returning false or by throwing; both ways end in the warning below.
    if (save::SaveDir::set(kSaveEntry, text, &error)) return true;
  } catch (const std::exception& e) {
    error = e.what();
  }
  Trace::warn("Names: the positions were not saved: ", error);
  return false;
}

ShuffledNames* Names::getPool(bool male) { return male ? pools().male.get() : pools().female.get(); }

void Names::reset() { pools() = Pools(); }

}  // namespace data
