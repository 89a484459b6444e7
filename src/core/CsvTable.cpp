#include "core/CsvTable.h"

#include <algorithm>

#include "core/ParseError.h"
#include "core/StringUtil.h"

namespace {

int32_t lineAt(std::string_view text, size_t pos) {
  return 1 + static_cast<int32_t>(
                 std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

}  // namespace

std::string Col::get(std::string_view rowId) const { return table->getCell(id, rowId); }

CsvTable::CsvTable(std::string_view text) {
  // Every row starts on a line of its own, so the line count bounds them.
  const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  rows.reserve(lines);
  rowPlaces.reserve(lines);
  rowIds.reserve(lines);
  bool haveHeader = false;
  size_t pos = 0;
  int32_t line = 1;
  while (pos < text.size()) {
    // A row has as many cells as the header, as a rule.
    PoppedRow row = popRow(text, pos, colIdList.size());
    const std::string_view read = text.substr(pos, row.end - pos);
    const int32_t rowLine = line;
    line += static_cast<int32_t>(std::count(read.begin(), read.end(), '\n'));
    if (!haveHeader) {
      haveHeader = true;
      colIds.reserve(row.cols.size());
      colIdList.reserve(row.cols.size());
      for (size_t j = 0; j < row.cols.size(); ++j) {
        colIds[row.cols[j]] = static_cast<int32_t>(j);
        colIdList.push_back(row.cols[j]);
      }
    } else {
      if (!row.cols.empty()) rowIds[row.cols[0]] = static_cast<int32_t>(rows.size());
      rows.push_back(std::move(row.cols));
      const std::string_view first = read.substr(0, std::min(read.find('\n'), size_t{120}));
      rowPlaces.push_back({rowLine, std::string(first)});
    }
    pos = row.end;
  }
}

PoppedRow CsvTable::popRow(std::string_view text, size_t start) { return popRow(text, start, 0); }

PoppedRow CsvTable::popRow(std::string_view text, size_t start, size_t expectedCells) {
  PoppedRow row;
  row.cols.reserve(expectedCells);
  std::string cell;
  size_t i = start;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      size_t close = text.find('"', i + 1);
      while (close != std::string_view::npos && close + 1 < text.size() && text[close + 1] == '"') {
        close = text.find('"', close + 2);
      }
      if (close == std::string_view::npos) {
        const std::string excerpt(text.substr(i + 1, 40));
        throw ParseError("Unclosed quote from " + excerpt, lineAt(text, i), excerpt);
      }
      const std::string_view quoted = text.substr(i + 1, close - i - 1);
      if (quoted.find("\"\"") == std::string_view::npos) {
        cell.assign(quoted);
      } else {
        cell = StringUtil::replaceAll(quoted, "\"\"", "\"");
      }
      i = close + 1;
    } else if (c == ',') {
      row.cols.push_back(StringUtil::trim(cell));
      cell.clear();
      ++i;
    } else if (c == '\n') {
      ++i;
      break;
    } else {
      cell += c;
      ++i;
    }
  }
  if (!cell.empty()) row.cols.push_back(StringUtil::trim(cell));
  row.end = i;
  return row;
}

const std::vector<std::string>* CsvTable::findRow(std::string_view rowId) const {
  const auto found = rowIds.find(rowId);
  if (found == rowIds.end()) return nullptr;
  return &rows[static_cast<size_t>(found->second)];
}

int32_t CsvTable::findCol(std::string_view colId) const {
  const auto found = colIds.find(colId);
  return found == colIds.end() ? -1 : found->second;
}

std::string CsvTable::getCell(std::string_view colId, std::string_view rowId) const {
  return cell(colId, rowId);
}

const std::string& CsvTable::cell(std::string_view colId, std::string_view rowId) const {
  static const std::string empty;
  const std::vector<std::string>* row = findRow(rowId);
  if (row == nullptr) return empty;
  const int32_t col = findCol(colId);
  if (col < 0 || static_cast<size_t>(col) >= row->size()) return empty;
  return (*row)[static_cast<size_t>(col)];
}

const std::string& CsvTable::cellAt(int32_t col, std::string_view rowId) const {
  return cellAt(col, findRow(rowId));
}

const std::string& CsvTable::cellAt(int32_t col, const std::vector<std::string>* row) {
  static const std::string empty;
  if (row == nullptr || col < 0 || static_cast<size_t>(col) >= row->size()) return empty;
  return (*row)[static_cast<size_t>(col)];
}

const CsvTable::RowPlace* CsvTable::findRowPlace(std::string_view rowId) const {
  const auto found = rowIds.find(rowId);
  if (found == rowIds.end()) return nullptr;
  return &rowPlaces[static_cast<size_t>(found->second)];
}

bool CsvTable::hasCell(std::string_view colId, std::string_view rowId) const {
  const std::vector<std::string>* row = findRow(rowId);
  const int32_t col = findCol(colId);
  return row != nullptr && col >= 0 && static_cast<size_t>(col) < row->size();
}

void CsvTable::setCell(std::string_view colId, std::string_view rowId, std::string text) {
  const auto found = rowIds.find(rowId);
  const int32_t col = findCol(colId);
  if (found == rowIds.end() || col < 0) return;
  std::vector<std::string>& row = rows[static_cast<size_t>(found->second)];
  if (static_cast<size_t>(col) >= row.size()) row.resize(static_cast<size_t>(col) + 1);
  row[static_cast<size_t>(col)] = std::move(text);
}

std::vector<std::string> CsvTable::getAccumulatedRow(std::string_view colId, std::string_view rowId) const {
  std::vector<std::string> result;
  const std::vector<std::string>* row = findRow(rowId);
  if (row == nullptr) return result;
  // The row is looked up once, and each column's cell read in place: a
  // cell as getCell gives it (a repeated column id reads its last column).
  for (const std::string& column : colIdList) {
    const bool last = column == colId;
    const auto col = colIds.find(column);
    const size_t at = col == colIds.end() ? row->size() : static_cast<size_t>(col->second);
    if (at < row->size() && !(*row)[at].empty()) {
      for (const std::string& piece : StringUtil::splitAndTrim((*row)[at], "\n")) {
        if (piece[0] == '+') {
          result.push_back(piece.substr(1));
        } else if (piece[0] == '-') {
          const auto found = std::find(result.begin(), result.end(), std::string_view(piece).substr(1));
          if (found != result.end()) result.erase(found);
        } else if (last) {
          result.push_back(piece);
        }
      }
    }
    if (last) break;
  }
  return result;
}

std::string CsvTable::toString() const {
  std::string out = "[";
  for (size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) out += ',';
    out += '[' + StringUtil::join(rows[r], ",") + ']';
  }
  return out + "]";
}
