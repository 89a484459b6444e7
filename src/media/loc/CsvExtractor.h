#pragma once

#include <string>

#include "core/CsvTable.h"
#include "media/loc/Entry.h"

namespace loc {

// Finds the bulletin texts of a day table: for every column numbered i
// from 1 whose "BULLETIN0" cell is not blank, that cell under the context
// `contextPrefix` + i + "A", and with `twoPages` the "BULLETIN1" cell under
// `contextPrefix` + i + "B".
class CsvExtractor {
 public:
  CsvExtractor(std::string filename, std::string contextPrefix, bool twoPages)
      : filename(std::move(filename)), contextPrefix(std::move(contextPrefix)), twoPages(twoPages) {}

  void run(CsvTable& table, const EntryFunc& func) const;

  std::string filename;
  std::string contextPrefix;
  bool twoPages = false;
};

}  // namespace loc
