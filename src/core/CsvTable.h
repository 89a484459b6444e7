#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CsvTable;

// The result of reading one row: its cells and the position just after it.
struct PoppedRow {
  std::vector<std::string> cols;
  size_t end = 0;
};

// A column accessor: the cells of one column by row id.
class Col {
 public:
  // The table must outlive the accessor.
  Col(const CsvTable& table, std::string id) : table(&table), id(std::move(id)) {}

  std::string get(std::string_view rowId) const;
  std::string resolve(std::string_view rowId) const { return get(rowId); }

  const CsvTable* table = nullptr;
  std::string id;
};

// A comma-separated table whose first row names the columns and whose
// later rows are keyed by their first cell.
//
// Cells are trimmed of white space (codes 9-13 and 32); a double-quoted
// section may hold commas and line breaks, "" inside it is one quote, and
// it replaces what the cell held before it; an empty last cell of a row is
// dropped. An opening quote without a closing one throws a ParseError (a
// std::runtime_error) "Unclosed quote from " + up to 40 bytes after it.
class CsvTable {
 public:
  explicit CsvTable(std::string_view text);

  // Hashes texts and views of text alike, so that looking an id up makes
  // no copy of it.
  struct IdHash {
    using is_transparent = void;
    size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  using IdIndex = std::unordered_map<std::string, int32_t, IdHash, std::equal_to<>>;

  // Row id -> index into rows (a repeated id points to the last such row).
  IdIndex rowIds;
  // Column id -> index in the header (a repeated id keeps the last index).
  IdIndex colIds;
  // The header's ids in order, duplicates included.
  std::vector<std::string> colIdList;
  // The data rows in text order, each with all its cells (the first too).
  // A row from an empty line has no cells and no row id.
  std::vector<std::vector<std::string>> rows;
  // Where each of `rows` stands in the text: the 1-based line it starts on
  // and that line's text (at most 120 bytes; a quoted cell may run on over
  // later lines), for errors that point at a row.
  struct RowPlace {
    int32_t line = 0;
    std::string text;
  };
  std::vector<RowPlace> rowPlaces;
  // The name of the file the table was read from, for errors about its
  // content; empty when the reader gave none.
  std::string source;

  int32_t get_numRows() const { return static_cast<int32_t>(rows.size()); }
  int32_t get_numCols() const { return static_cast<int32_t>(colIdList.size()); }

  // Reads one row from `start`.
  static PoppedRow popRow(std::string_view text, size_t start);
  // The same, with room made for `expectedCells` cells.
  static PoppedRow popRow(std::string_view text, size_t start, size_t expectedCells);

  // The cell; "" when the table lacks the row or column id, and also when
  // the row has fewer cells than the column's position.
  std::string getCell(std::string_view colId, std::string_view rowId) const;
  // The same cell in place: valid while the table lives and is not changed.
  const std::string& cell(std::string_view colId, std::string_view rowId) const;
  // The place of the column of that id in each row (as cell() reads it), -1
  // when the table lacks the id.
  int32_t columnIndex(std::string_view colId) const { return findCol(colId); }
  // The cell at a column's place (columnIndex) in the row of that id, as
  // cell() gives it: for reading many cells of one column, found once.
  const std::string& cellAt(int32_t col, std::string_view rowId) const;
  // The cell at a column's place in one row's cells (rowCells): "" when
  // there is no row or the row is shorter.
  static const std::string& cellAt(int32_t col, const std::vector<std::string>* row);
  // The cells of the row of that id, null when the table lacks it: for
  // reading many cells of one row, found once.
  const std::vector<std::string>* rowCells(std::string_view rowId) const { return findRow(rowId); }
  // Where the row of that id stands; none when the table lacks it.
  const RowPlace* findRowPlace(std::string_view rowId) const;
  // Whether the row exists and has a cell at the column's position.
  bool hasCell(std::string_view colId, std::string_view rowId) const;
  // Replaces a cell; nothing when the row or column id is not in the
  // table. Writing past the row's end lengthens it with empty cells.
  void setCell(std::string_view colId, std::string_view rowId, std::string text);
  Col getCol(std::string_view colId) const { return Col(*this, std::string(colId)); }
  // The row's items accumulated from the first column up to `colId`: each
  // cell is split at line feeds, trimmed, empty pieces dropped; "+x" adds
  // x, "-x" removes the first x, and a plain item counts only in `colId`.
  std::vector<std::string> getAccumulatedRow(std::string_view colId, std::string_view rowId) const;

  // The rows as a nested list, for debugging: [[a,b],[c]].
  std::string toString() const;

 private:
  const std::vector<std::string>* findRow(std::string_view rowId) const;
  int32_t findCol(std::string_view colId) const;
};
