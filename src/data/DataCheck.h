#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace data {

// Whether the game can play its data: checked when the data is read, at
// start-up and after every change of language, so that a file the game
// cannot play stops it before the title with the file and the line,
// rather than a day or a night half-way. It reads every data file the
// story and the endless courses play with (also those read whole only when
// first used: the intro, the faults, the endless courses, the seals, the
// body scan, the walk paths) and looks at what the readers hold and at
// every id one file names for another to define (an endless course's
// column of the endless table, the face recipes and pictures of the
// news, the fault sets of the scripts); what it finds is what would fail
// later, or what the game would play on without as if it were not
// written (a day after a gap in the day table's columns, a misspelt row,
// a fault set that finds no fault, a name pool without a name, a seal
// whose cells are not on its sheet), not what merely reads oddly (the
// readers' other problems, which are logged).
class DataCheck {
 public:
  // At most this many errors are shown; the rest are counted.
  static constexpr size_t kMaxShown = 12;

  // Every error, one text each ("file:line: message" and the offending
  // line, or "file: message" where no line is to blame), in the order of
  // the checks; empty when the data can be played. Reads what it checks.
  static std::vector<std::string> findErrors();
  // findErrors, thrown as one error when there are any: "The game cannot
  // play its data files:" and the errors, a line each, at most kMaxShown
  // of them and then how many more. Registers itself to run again after
  // every change of language (after the readers, which registered when it
  // first read them), so that a language pack whose files cannot be played
  // is refused and the previous language kept.
  static void run();
};

}  // namespace data
