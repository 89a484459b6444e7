/*
 * Walks a table's numbered columns and hands the bulletin cells to a callback, which can rewrite
 * them in place through their entries.
 */
#include "media/loc/CsvExtractor.h"

#include <memory>

#include "core/StringUtil.h"
#include "media/loc/CsvEntry.h"

namespace loc {

void CsvExtractor::run(CsvTable& table, const EntryFunc& func) const {
  const int32_t numCols = table.get_numCols();
  for (int32_t i = 1; i <= numCols; ++i) {
    const std::string colId = std::to_string(i);
    // A blank "BULLETIN0" skips the whole column, so its "BULLETIN1" is not offered either.
    if (StringUtil::isBlank(table.getCell(colId, "BULLETIN0"))) continue;
    func(contextPrefix + colId + "A", std::make_shared<CsvEntry>(table, colId, "BULLETIN0"));
    if (twoPages) func(contextPrefix + colId + "B", std::make_shared<CsvEntry>(table, colId, "BULLETIN1"));
  }
}

}  // namespace loc
