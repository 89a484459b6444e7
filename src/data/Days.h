#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DayColumn.h"

class CsvTable;

namespace endless {
class Course;
}

namespace data {

// The day tables: "assets/data/Days.csv", the whole story with one column
// per day (column ids "1", "2", "3" ... in order, without gaps), and
// "assets/data/Endless.csv", one column per endless course (its day number)
// with the same rows (DayColumn lists them). A static database: both load
// together through the language-pack path on the first query, and again
// after every change of language.
class Days {
 public:
  static constexpr const char* kPath = "assets/data/Days.csv";
  static constexpr const char* kEndlessPath = "assets/data/Endless.csv";
  // No query looks at more story days than this.
  static constexpr int32_t kMaxDays = 100;

  // Reads both files through loc::Importer (a language pack's copies win,
  // and its translations of the bulletins are put in) and registers itself
  // to run again after a change of language. A file that cannot be read
  // fails the load with the file named, and both tables stay as they were.
  static void loadTable();
  // The same from texts; the names stand for the files in errors and
  // problems.
  static void loadTexts(const std::string& storyText, const std::string& endlessText,
                        const std::string& storyName = kPath, const std::string& endlessName = kEndlessPath);

  // The day's DESC cell is not empty.
  static bool hasDay(int32_t n);
  // The days 1, 2, 3 ... while their DESC cell is not empty, at most 100.
  static int32_t getNumDays();
  // The first day from 1 to 99 whose TRAVELERS cell lists the entrant id;
  // none when no such day does (FILL cells are not looked at).
  static std::optional<int32_t> getDayIdForTravelerId(const std::string& travelerId);
  // The story days on which some entrant's script can hand over the
  // paper `paperId` ("+ paperId"), ascending: the days that list the
  // entrant, narrowed to N where the line stands under "? Day/Id == N",
  // less the days of earlier "? Day/Id == N" parts that end the script
  // with BREAK. Lines under other conditions count on every day left.
  static std::vector<int32_t> getDaysGivingPaper(const std::string& paperId);
  // The day's NEWS ids and NIGHTMSG text ids, in order (empty lines
  // dropped); empty for a day the table lacks.
  static std::vector<std::string> getNewsIds(int32_t n);
  static std::vector<std::string> getNightMessages(int32_t n);
  // Whether one story day's own RULES cell holds both texts (signs
  // included), walking days 1, 2 ... up to the first without a DESC cell
  // (development).
  static bool debugGetRulesAppearTogether(const std::string& ruleA, const std::string& ruleB);

  // Every row of a story day or of an endless course, read as the day
  // record reads it; throws as DayColumn::read does.
  static DayColumn getColumn(int32_t n);
  static DayColumn getEndlessColumn(int32_t courseDayId);

  // What would stop a day of either table, or its night, half-way, or
  // leave it out: first what the load found (getProblems); a story
  // without day 1; a column that does not read (DayColumn::read's errors);
  // a LINE below 1 (nobody would answer the booth's call) or above
  // DayColumn::kMaxWaitingLine (more than the street holds); an entrant
  // (TRAVELERS, FILL, CRIMFACE) without a script ("Traveler not found: "),
  // a day without any entrant; a rule the rule book lacks, a document
  // (RERIVI) or bulletin page (BPAGES) that does not exist, a CRIMFACE
  // recipe outside the drawn faces, palettes and mirrorings; a night event
  // ("Night event not found: ") or night message that is not defined. One
  // text each, placed at its row as data errors are ("file:line: day N,
  // ROW: ..." and the row's first line); empty when all is well. Reads the
  // data it checks against, draws nothing.
  static std::vector<std::string> checkPlayable();
  // Further checks of one column that reads (the day record's, which build
  // the day: DayTables::validate): its table, the column as read and
  // whether it is the endless table's; they add their problems.
  using ColumnCheck = std::function<void(const CsvTable& table, const DayColumn& column, bool endless,
                                         std::vector<std::string>& problems)>;
  // checkPlayable's problems with, right after each column's own, what
  // `further` finds in that column when it reads.
  static std::vector<std::string> checkPlayable(const ColumnCheck& further);
  // The endless courses whose day number has no column in the endless
  // table, which would give them a day without rules: one text each,
  // "file:1: no column \"N\" for the endless course \"id\" of
  // assets/data/Endlesses.xml" and the table's first line.
  static std::vector<std::string> checkCourses(
      const std::vector<std::shared_ptr<const endless::Course>>& courses);

  // The tables themselves, for the day record. A reload replaces them;
  // holders keep the ones they have.
  static std::shared_ptr<const CsvTable> getTable();
  static std::shared_ptr<const CsvTable> getEndlessTable();

  // What the last load found amiss, placed as data errors are ("file:1:
  // column 4 is \"30\", expected day 3" and the header; "file:37:
  // \"NIGHTEVENT\" is not a row of the day table" and the row's first
  // line): a column id that is not the next day number (story: the days
  // after a gap are never played) or not a rising number (endless), a row
  // name that is not one of DayColumn's (never read), a row name given
  // twice (only the last such row is read). The tables are kept all the
  // same; checkPlayable tells these first.
  static const std::vector<std::string>& getProblems();

  // Forgets both tables (for tests); the next query loads them again.
  static void reset();

 private:
  static void loadIfNeeded();
};

}  // namespace data
