/*
 * Reads and writes one cell of the live table, column id before row id.
 */
#include "media/loc/CsvEntry.h"

namespace loc {

std::string CsvEntry::set_text(const std::string& text) {
  csv->setCell(colId, rowId, text);
  return text;
}

std::string CsvEntry::get_text() const { return csv->getCell(colId, rowId); }

}  // namespace loc
