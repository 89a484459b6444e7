#pragma once

#include <memory>
#include <string>
#include <vector>

class Regex;

namespace booth {
class Error;
class ErrorContext;
}  // namespace booth

namespace data {

// The faults file "assets/data/Errors.txt": every fault an entrant can
// carry. A static database, read on the first query.
//
// The file is a tab-indented text tree. A top-level line "*name" is a
// template (expanded into the blocks that refer to it with "$name", never
// a fault itself); every other top-level line is one fault, its first token
// the fault id and its optional second token the group, its child lines the
// fault's steps. Faults whose id starts with "ALWAYS" are given to every
// entrant they fit; the others are drawn from.
//
// A fault set id is a text of words separated by blanks; each word is a
// case-insensitive pattern searched anywhere in a fault id, and a fault is
// in the set when any word is found in its id.
class Errors {
 public:
  using ErrorPtr = std::shared_ptr<const booth::Error>;
  using ErrorList = std::vector<ErrorPtr>;

  static constexpr const char* kPath = "assets/data/Errors.txt";

  // Reads the file (again) through data::Loader, which calls this again
  // after a development reload, and replaces both lists. Any error in the
  // file fails the whole load with the file, the line and the reason, and
  // leaves the lists as they were.
  static void load();
  // The same from a text; `fileName` names it in errors and problems.
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  // The random faults of the set that fit the context and whose group the
  // context does not leave out, each once, in file order.
  static ErrorList getErrorsForContext(const std::string& setId, const booth::ErrorContext& context);
  // Every ALWAYS fault that fits the context, in file order.
  static ErrorList getAlwaysErrorsForContext(const booth::ErrorContext& context);
  // The first random fault with exactly this id; null when none.
  static ErrorPtr findError(const std::string& id);
  // For each random fault in file order and each word of the set that is
  // found in its id, the fault put at the front: the last fault found comes
  // first, and a fault found by two words is there twice.
  static ErrorList getMatchingErrors(const std::string& setId);
  // The random faults themselves (development).
  static const ErrorList& debugGetErrrors();
  static const ErrorList& getAlwaysErrors();
  // Where a fault of the loaded file stands: the file name, ":" and the
  // line of its id; the file name alone for a fault not made from it.
  static std::string getPlace(const booth::Error& error);

  // What the last load found (reads the file first, as every query does):
  // the text tree's warnings, then one line per step that names a speech,
  // document or fact the data does not have, with the file, the line and
  // the fault. A fault with problems stays in the lists.
  static const std::vector<std::string>& getProblems();
  // Checks the loaded faults' steps again (after a lookup was installed);
  // nothing when the file is not loaded.
  static void checkAgainstData();

  // For the check at start-up: the words of a fault set id that find no
  // random fault (an entrant drawn from the set carries none of what the
  // word was meant to give), in order; throws as makeSetPatterns does.
  static std::vector<std::string> getWordsWithoutFaults(const std::string& setId);
  // The file as the last load named it (reads it first).
  static const std::string& getFileName();

  // The patterns of a fault set id. Empty words (from blanks in a row or at
  // either end) are left out, so they never match every fault. A word that
  // is no valid pattern throws, naming the set and the word; readers that
  // take set ids from their files call this to report it with their line.
  static std::vector<Regex> makeSetPatterns(const std::string& setId);

  // Forgets the lists (for tests); the next query reads the file again.
  static void reset();

 private:
  static void loadIfNeeded();
};

}  // namespace data
