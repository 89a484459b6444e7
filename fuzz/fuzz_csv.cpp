// Fuzzes the CSV table reader and its look-ups. Only the reader's own
// errors (std::runtime_error) may come out.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/CsvTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    CsvTable table(text);
    for (const auto& row : table.rows) {
      if (row.empty()) continue;
      for (const std::string& col : table.colIdList) {
        (void)table.getCell(col, row[0]);
        (void)table.getAccumulatedRow(col, row[0]);
      }
      table.setCell(table.colIdList.empty() ? "" : table.colIdList.back(), row[0], "x");
    }
    (void)table.getAccumulatedRow("missing", "");
    (void)table.toString();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
