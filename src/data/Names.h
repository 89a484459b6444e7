#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/ShuffledNames.h"

namespace data {

// The two pools of entrants' names, "assets/data/NamesM.txt" and
// "assets/data/NamesF.txt": one full name a line, a first name, one blank
// and a last name (UTF-8). Lines that are not two words stay in the deck but
// are skipped when dealt. Where both decks stand is kept in the save store
// entry "names" ("seed:index" of the male pool, a line break, the same of
// the female pool), written whenever the game stores its progress and when
// the program quits (not after every deal: a day deals a few hundred), so a
// restarted program goes on dealing where it stopped. A static database.
class Names {
 public:
  static constexpr const char* kMalePath = "assets/data/NamesM.txt";
  static constexpr const char* kFemalePath = "assets/data/NamesF.txt";
  static constexpr const char* kSaveEntry = "names";

  struct Name {
    std::string first;
    std::string last;
  };

  // Reads both files from the asset pack (a development reload runs this
  // again) and the recorded positions, and builds both pools.
  static void load();
  // The same from texts (for tests and tools).
  static void loadText(const std::string& maleText, const std::string& femaleText);
  // The lines of a name file: split at "\n", a trailing "\r" dropped.
  static std::vector<std::string> splitLines(const std::string& text);

  // The next usable name of the pool of that sex (loaded on first use).
  // After 1000 entries that are not two words: "First" "Last".
  static Name get(bool male);

  // For the check at start-up: a pool with no name to deal (an empty file,
  // or none of its lines two words) deals "First" "Last" to everybody of
  // its sex, one text each, "assets/data/NamesM.txt: no name to deal (the
  // file is empty); every man would be called \"First Last\"". One usable
  // name is enough: the wrong names of faults are made otherwise when the
  // pool holds no other. Reads both files, builds no pool.
  static std::vector<std::string> getErrors();

  // Writes the positions of both pools to the save store entry "names";
  // nothing before the first load. The game calls it when it stores its
  // progress (a snapshot, the next day's save) and when the program quits. Returns whether the entry holds
  // them (a failure is logged and leaves the old entry).
  static bool save();

  // The pools, or null before the first load (for tests and tools).
  static ShuffledNames* getPool(bool male);

  // Forgets both pools; the next get loads them again, with the recorded
  // positions (for tests, and after a resume that failed half-way).
  static void reset();
};

}  // namespace data
