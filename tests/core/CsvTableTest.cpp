/*
 * Builds CSV tables from literal text and checks them at three levels: popRow, which cuts one row
 * off the text, the look-ups by column and row id, and getAccumulatedRow, which combines a row's
 * cells from left to right. The first row gives the column ids and the first cell of each later
 * row gives its row id. Errors come out of the constructor as ParseError.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/CsvTable.h"
#include "core/ParseError.h"
#include "support/ErrorOf.h"

namespace {

using Strings = std::vector<std::string>;

std::string csvErrorOf(const std::string& text) {
  return ::errorOf([&] { CsvTable table(text); });
}

}  // namespace

TEST(CsvTable, RowsAndCells) {
  // A last cell is dropped only when nothing at all stands before the line end: a space or a
  // carriage return there keeps it, trimmed to "". An opening quote discards what the cell held
  // before it, and a doubled quote inside quotes gives one.
  const struct {
    const char* line;
    Strings cells;
  } cases[] = {
      {"a,b,\n", {"a", "b"}},
      {"a,b, \n", {"a", "b", ""}},
      {"a,,b", {"a", "", "b"}},
      {"a,b,\r\n", {"a", "b", ""}},
      {"\r\n", {""}},
      {"\n", {}},
      {" x , y ", {"x", "y"}},
      {"\"a,b\nc\",d", {"a,b\nc", "d"}},
      {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
      {"\"  padded  \"", {"padded"}},
      {"before\"quoted\"after,z", {"quotedafter", "z"}},
      {"\"\",\"\"", {""}},  // an empty last cell is dropped, quoted or not
      {"\"\"\"\"", {"\""}},
      {"\"x\"\"\"", {"x\""}},
      {"\xC3\xA4,\"\xC3\xB6\"", {"\xC3\xA4", "\xC3\xB6"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvTable::popRow(c.line, 0).cols, c.cells) << c.line;

  // The second argument is the offset to start at, and end is the offset of the next row: 8 here,
  // just past the line feed at 7. Without a line feed it is the text's length.
  const PoppedRow second = CsvTable::popRow("a,b\nc,d\n", 4);
  EXPECT_EQ(second.cols, (Strings{"c", "d"}));
  EXPECT_EQ(second.end, 8u);
  EXPECT_EQ(CsvTable::popRow("a,b", 0).end, 3u);
}

TEST(CsvTable, LookUpsByColumnAndRowId) {
  CsvTable table("id,1,2\nA,x,y\nB,p\n");
  EXPECT_EQ(table.get_numCols(), 3);
  EXPECT_EQ(table.get_numRows(), 2);
  EXPECT_EQ(table.getCell("2", "A"), "y");
  EXPECT_EQ(table.getCell("id", "B"), "B");
  EXPECT_EQ(table.getCell("2", "B"), "");
  EXPECT_FALSE(table.hasCell("2", "B"));
  EXPECT_TRUE(table.hasCell("1", "B"));
  EXPECT_EQ(table.getCell("3", "A"), "");
  EXPECT_EQ(table.getCell("1", "C"), "");
  EXPECT_EQ(table.getCol("1").get("B"), "p");
  EXPECT_EQ(table.getCol("1").resolve("A"), "x");
  EXPECT_EQ(table.getCol("9").get("A"), "");
  EXPECT_EQ(table.toString(), "[[A,x,y],[B,p]]");

  // Setting a cell lengthens the short row B, but an unknown row or column id leaves the table
  // unchanged.
  table.setCell("2", "B", "q");
  EXPECT_EQ(table.getCell("2", "B"), "q");
  table.setCell("2", "C", "none");
  table.setCell("7", "A", "none");
  EXPECT_EQ(table.toString(), "[[A,x,y],[B,p,q]]");
}

TEST(CsvTable, EmptyLinesDuplicatesAndLineEnds) {
  CsvTable lf("id,1\nA,a\n\nA,b\n");
  EXPECT_EQ(lf.get_numRows(), 3);
  EXPECT_EQ(lf.rows[1], Strings{});
  EXPECT_EQ(lf.getCell("1", "A"), "b");  // the later row wins
  EXPECT_EQ(lf.rows[0][1], "a");

  // The carriage return keeps the header's last cell, which makes a column with the empty id, and
  // turns the blank line into a row with the empty id.
  CsvTable crlf("id,1,\r\nA,a,\r\n\r\nB,b\r\n");
  EXPECT_EQ(crlf.colIdList, (Strings{"id", "1", ""}));
  EXPECT_EQ(crlf.rows[0], (Strings{"A", "a", ""}));
  EXPECT_EQ(crlf.rows[1], Strings{""});
  EXPECT_EQ(crlf.getCell("id", ""), "");
  EXPECT_EQ(crlf.rowIds.at(""), 1);
  EXPECT_EQ(crlf.getCell("1", "B"), "b");

  CsvTable dup("id,x,x\nR,1,2");
  EXPECT_EQ(dup.get_numCols(), 3);
  EXPECT_EQ(dup.getCell("x", "R"), "2");

  CsvTable empty("");
  EXPECT_EQ(empty.get_numCols(), 0);
  EXPECT_EQ(empty.get_numRows(), 0);
}

TEST(CsvTable, UnclosedQuoteNamesTheText) {
  EXPECT_EQ(csvErrorOf("id,1\nA,\"never closed"), "Unclosed quote from never closed");
  EXPECT_EQ(csvErrorOf("\"0123456789012345678901234567890123456789ABC"),
            "Unclosed quote from 0123456789012345678901234567890123456789");
  EXPECT_EQ(csvErrorOf("a,\"x\"\"y"), "Unclosed quote from x\"\"y");
  EXPECT_EQ(csvErrorOf("a,\""), "Unclosed quote from ");
  try {
    CsvTable("id\nA\nB,\"x\ny");
    FAIL();
  } catch (const ParseError& e) {
    EXPECT_EQ(e.line(), 3);
  }
}

TEST(CsvTable, AccumulatedRows) {
  CsvTable table("id,1,2,3\nR,\"+a\n+b\",-a,c\nS,+x,+x,-x\nT,plain,+y\n");
  const struct {
    const char* col;
    const char* row;
    Strings items;
  } cases[] = {
      {"1", "R", {"a", "b"}}, {"2", "R", {"b"}},    {"3", "R", {"b", "c"}},
      {"id", "R", {"R"}},     {"none", "R", {"b"}},  // every column walked, plain items never count
      {"2", "S", {"x", "x"}}, {"3", "S", {"x"}},    {"1", "T", {"plain"}},
      {"2", "T", {"y"}},      {"3", "missing", {}},
  };
  // Up to the asked column, +x adds an item and -x takes one x away, so S goes from {x, x} to {x}.
  // A plain item counts only in the asked column itself: T gives "plain" at 1 but just "y" at 2.
  for (const auto& c : cases)
    EXPECT_EQ(table.getAccumulatedRow(c.col, c.row), c.items) << c.col << " " << c.row;
}
