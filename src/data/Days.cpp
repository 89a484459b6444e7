#include "data/Days.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/CsvTable.h"
#include "core/FileError.h"
#include "core/Node.h"
#include "core/Num.h"
#include "core/ParseError.h"
#include "core/StringUtil.h"
#include "data/EndlessCourse.h"
#include "data/Endlesses.h"
#include "data/FaceSpec.h"
#include "data/Facts.h"
#include "data/Nights.h"
#include "data/PaperDefs.h"
#include "data/Travelers.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"
#include "papers/PaperDef.h"

namespace data {

namespace {

// Entrant id -> the story days from 1 to 99 whose TRAVELERS cell lists it,
// ascending.
using TravelerDays = std::unordered_map<std::string, std::vector<int32_t>, CsvTable::IdHash, std::equal_to<>>;

struct Tables {
  std::shared_ptr<const CsvTable> story;
  std::shared_ptr<const CsvTable> endless;
  std::vector<std::string> problems;
  // What the tables are called in problems.
  std::string storyName = Days::kPath;
  std::string endlessName = Days::kEndlessPath;
  // Made from the story table on the first query that needs it.
  std::optional<TravelerDays> travelerDays;
};

Tables& tables() {
  static Tables instance;
  return instance;
}

std::shared_ptr<const CsvTable> parse(const std::string& text, const std::string& fileName) {
  try {
    auto table = std::make_shared<CsvTable>(text);
    table->source = fileName;
    return table;
  } catch (const ParseError& e) {
    throw fileError(fileName, e);
  }
}

std::shared_ptr<const CsvTable> import(const std::string& path) {
  const std::string fileName = loc::Importer::describePath(path);
  try {
    auto table = std::make_shared<CsvTable>(loc::Importer::getCsvTable(path, &Days::loadTable));
    table->source = fileName;
    return table;
  } catch (const ParseError& e) {
    throw fileError(fileName, e);
  }
}

// Content that reads, but not as its writer meant: a story table whose
// column ids skip or repeat a day (the story ends at the first day missing),
// an endless table whose day numbers do not rise, a row the day record does
// not read (a misspelt NIGHTEVENTS is a story without night events), a row
// given twice (only the last is read). Each is placed at its line: the
// header's for a column, the row's own for a row.
void check(const CsvTable& table, const std::string& fileName, bool story,
           std::vector<std::string>& problems) {
  const std::string& file = table.source.empty() ? fileName : table.source;
  const std::string header = StringUtil::join(table.colIdList, ",");
  const auto numberOf = [&table](size_t i) -> std::optional<int64_t> {
    if (i >= table.colIdList.size()) return std::nullopt;
    const std::string& id = table.colIdList[i];
    const std::optional<int32_t> number = Num::tryParseInt(id);
    if (!number || Num::formatInt(*number) != id) return std::nullopt;
    return *number;
  };
  // Taken wide: a column numbered 2147483647 is followed by day 2147483648.
  int64_t previous = 0;
  for (size_t i = 1; i < table.colIdList.size(); ++i) {
    const std::optional<int64_t> number = numberOf(i);
    const int64_t expected = previous + 1;
    if (story ? number == expected : number && *number > previous) {
      previous = *number;
      continue;
    }
    problems.push_back(fileErrorText(
        file, 1,
        "column " + std::to_string(i + 1) + " is \"" + table.colIdList[i] + "\", expected " +
            (story ? "day " + std::to_string(expected) : "a day number above " + std::to_string(previous)),
        header));
    // A column that stands in the place of the day expected (a typo, "30"
    // for 3, when the next is 4) is counted as that day; otherwise the
    // count goes on from the number written (a day left out or given twice
    // is told once).
    const std::optional<int64_t> next = numberOf(i + 1);
    if (story && next == expected + 1) {
      previous = expected;
    } else if (number) {
      previous = *number;
    }
  }
  const std::vector<std::string>& known = DayColumn::rowNames();
  std::vector<bool> seen(known.size());
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const std::vector<std::string>& row = table.rows[i];
    if (row.empty() || (row.size() == 1 && row[0].empty())) continue;
    const size_t at = static_cast<size_t>(std::find(known.begin(), known.end(), row[0]) - known.begin());
    if (at == known.size() || seen[at]) {
      const CsvTable::RowPlace& place = table.rowPlaces[i];
      problems.push_back(fileErrorText(file, place.line,
                                       "\"" + row[0] +
                                           (at == known.size() ? "\" is not a row of the day table"
                                                               : "\" comes twice; only the last is read"),
                                       place.text));
    }
    if (at < known.size()) seen[at] = true;
  }
}

std::string column(int32_t n) { return Num::formatInt(n); }

// Calls f with each item of a list cell, as DayColumn::splitList gives them.
template <class F>
void forEachListItem(std::string_view cell, F&& f) {
  size_t start = 0;
  while (start <= cell.size()) {
    const size_t feed = std::min(cell.find('\n', start), cell.size());
    const std::string_view item = StringUtil::trimView(cell.substr(start, feed - start));
    if (!item.empty()) f(item);
    start = feed + 1;
  }
}

// The story days listing each entrant, made once a table: a query would
// otherwise split the TRAVELERS cells of 99 days.
const TravelerDays& travelerDays() {
  Tables& all = tables();
  if (!all.travelerDays) {
    TravelerDays index;
    // The row is found once, each day's column in it.
    const CsvTable& story = *all.story;
    const std::vector<std::string>* row = story.rowCells(DayColumn::kTravelers);
    for (int32_t n = 1; n < Days::kMaxDays && row != nullptr; ++n) {
      forEachListItem(CsvTable::cellAt(story.columnIndex(column(n)), row), [&](std::string_view id) {
        auto found = index.find(id);
        if (found == index.end()) found = index.emplace(std::string(id), std::vector<int32_t>()).first;
        if (found->second.empty() || found->second.back() != n) found->second.push_back(n);
      });
    }
    all.travelerDays = std::move(index);
  }
  return *all.travelerDays;
}

}  // namespace

void Days::loadTable() {
  // Both are read before anything is replaced, so a failure keeps the old
  // tables; each registers this function for the next change of language.
  Tables next;
  next.story = import(kPath);
  next.endless = import(kEndlessPath);
  check(*next.story, kPath, true, next.problems);
  check(*next.endless, kEndlessPath, false, next.problems);
  tables() = std::move(next);
}

void Days::loadTexts(const std::string& storyText, const std::string& endlessText,
                     const std::string& storyName, const std::string& endlessName) {
  Tables next;
  next.story = parse(storyText, storyName);
  next.endless = parse(endlessText, endlessName);
  check(*next.story, storyName, true, next.problems);
  check(*next.endless, endlessName, false, next.problems);
  next.storyName = storyName;
  next.endlessName = endlessName;
  tables() = std::move(next);
}

void Days::loadIfNeeded() {
  if (!tables().story) loadTable();
}

bool Days::hasDay(int32_t n) {
  loadIfNeeded();
  return !tables().story->cell(column(n), DayColumn::kDesc).empty();
}

int32_t Days::getNumDays() {
  loadIfNeeded();
  for (int32_t n = 1; n <= kMaxDays; ++n) {
    if (!hasDay(n)) return n - 1;
  }
  return kMaxDays;
}

std::optional<int32_t> Days::getDayIdForTravelerId(const std::string& travelerId) {
  loadIfNeeded();
  const TravelerDays& index = travelerDays();
  const auto found = index.find(travelerId);
  if (found == index.end()) return std::nullopt;
  return found->second.front();
}

namespace {

// The N of a "? Day/Id == N" line; none for any other line.
std::optional<int32_t> dayOfCondition(const Node& line) {
  const auto& t = line.params;
  if (t.size() != 4 || t[0] != "?" || t[1] != "Day/Id" || t[2] != "==") return std::nullopt;
  return Num::tryParseInt(t[3]);
}

bool hasBreak(const Node& block) {
  return std::any_of(block.nodes.begin(), block.nodes.end(),
                     [](const auto& line) { return !line->params.empty() && line->params[0] == "BREAK"; });
}

// Whether "+ paperId" stands anywhere under `block`; `day` narrows to the
// innermost "? Day/Id == N" on the way down.
void findPaper(const Node& block, const std::string& paperId, std::optional<int32_t> day,
               std::vector<std::optional<int32_t>>& found) {
  for (const auto& line : block.nodes) {
    const auto& t = line->params;
    if (t.size() >= 2 && t[0] == "+" && t[1] == paperId) found.push_back(day);
    if (!t.empty() && t[0] == "?") {
      const auto n = dayOfCondition(*line);
      findPaper(*line, paperId, n ? n : day, found);
    }
  }
}

}  // namespace

std::vector<int32_t> Days::getDaysGivingPaper(const std::string& paperId) {
  loadIfNeeded();
  std::set<int32_t> days;
  const auto root = Travelers::getRootNode();
  // The days up to the first without a description, at most 99.
  int32_t lastDay = 0;
  while (lastDay + 1 < kMaxDays && hasDay(lastDay + 1)) ++lastDay;
  const TravelerDays& index = travelerDays();
  for (const auto& block : root->nodes) {
    if (block->params.empty() || block->params[0] == Travelers::kDefaultId) continue;
    const std::string& id = block->params[0];
    std::vector<int32_t> listed;
    if (const auto found = index.find(id); found != index.end()) {
      for (const int32_t n : found->second)
        if (n <= lastDay) listed.push_back(n);
    }
    if (listed.empty()) continue;
    // Walk the top-level lines in order: a "? Day/Id == N" part that ends
    // with BREAK keeps day N from every line after it.
    std::set<int32_t> taken;
    for (const auto& line : block->nodes) {
      std::vector<std::optional<int32_t>> found;
      const auto& t = line->params;
      if (t.size() >= 2 && t[0] == "+" && t[1] == paperId) found.push_back(std::nullopt);
      const auto n = dayOfCondition(*line);
      if (!t.empty() && t[0] == "?") findPaper(*line, paperId, n, found);
      for (const auto& only : found)
        for (int32_t d : listed)
          if (only ? d == *only : taken.count(d) == 0) days.insert(d);
      if (n && hasBreak(*line)) taken.insert(*n);
    }
  }
  return {days.begin(), days.end()};
}

std::vector<std::string> Days::getNewsIds(int32_t n) {
  loadIfNeeded();
  return DayColumn::splitList(tables().story->cell(column(n), DayColumn::kNews));
}

std::vector<std::string> Days::getNightMessages(int32_t n) {
  loadIfNeeded();
  return DayColumn::splitList(tables().story->cell(column(n), DayColumn::kNightMessages));
}

bool Days::debugGetRulesAppearTogether(const std::string& ruleA, const std::string& ruleB) {
  loadIfNeeded();
  for (int32_t n = 1; n <= kMaxDays && hasDay(n); ++n) {
    const std::string& rules = tables().story->cell(column(n), DayColumn::kRules);
    if (rules.find(ruleA) != std::string::npos && rules.find(ruleB) != std::string::npos) return true;
  }
  return false;
}

DayColumn Days::getColumn(int32_t n) {
  loadIfNeeded();
  return DayColumn::read(*tables().story, n);
}

DayColumn Days::getEndlessColumn(int32_t courseDayId) {
  loadIfNeeded();
  return DayColumn::read(*tables().endless, courseDayId);
}

std::shared_ptr<const CsvTable> Days::getTable() {
  loadIfNeeded();
  return tables().story;
}

std::shared_ptr<const CsvTable> Days::getEndlessTable() {
  loadIfNeeded();
  return tables().endless;
}

namespace {

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The checks of one column of one table: what would stop the day (or its
// night) half-way. Each problem is placed at its row ("file:line: day N,
// ROW: text" and the row's first line).
class PlayableCheck {
 public:
  PlayableCheck(const CsvTable& table, int32_t dayId, const std::vector<std::string>& travelerIds,
                std::vector<std::string>& problems)
      : table_(table), dayId_(dayId), travelerIds_(travelerIds), problems_(problems) {}

  // False when the column does not read at all.
  bool playable() {
    // Most columns of a broken table do not read: their problem is listed
    // without a throw.
    try {
      std::string error;
      if (!DayColumn::tryRead(table_, dayId_, column_, error)) {
        column_ = DayColumn();
        // As the thrown error's what() gives it: up to a NUL byte the table
        // may hold.
        problems_.emplace_back(error.c_str());
        return false;
      }
    } catch (const std::exception& e) {
      column_ = DayColumn();
      problems_.emplace_back(e.what());
      return false;
    }
    checkLine();
    checkTravelers();
    checkRules();
    checkPapers();
    checkBulletinPages();
    checkCriminalFace();
    checkNight();
    return true;
  }

  // The column as read, after playable() said it reads.
  const DayColumn& column() const { return column_; }

 private:
  std::string cell(const char* row) const { return table_.getCell(Num::formatInt(dayId_), row); }

  void problem(const char* row, const std::string& text) {
    problems_.push_back(
        DayColumn::placed(table_, row, "day " + Num::formatInt(dayId_) + ", " + row + ": " + text));
  }

  void checkLine() {
    // The waiting line is who the booth calls: without anyone in it the
    // call for the next entrant is never answered.
    if (column_.waitingLineLength < 1) {
      problem(DayColumn::kLine, "\"" + cell(DayColumn::kLine) + "\" is not a waiting line of 1 or more");
    } else if (column_.waitingLineLength > DayColumn::kMaxWaitingLine) {
      // Nor can the street hold more than so many.
      problem(DayColumn::kLine, "\"" + cell(DayColumn::kLine) +
                                    "\" is a longer waiting line than a day holds (" +
                                    Num::formatInt(DayColumn::kMaxWaitingLine) + " at most)");
    }
  }

  void checkTraveler(const char* row, const std::string& id) {
    if (!contains(travelerIds_, id)) problem(row, "Traveler not found: " + id);
  }

  void checkTravelers() {
    for (const std::string& id : column_.travelerIds) checkTraveler(DayColumn::kTravelers, id);
    if (!column_.fill.empty()) checkTraveler(DayColumn::kFill, column_.fill);
    if (column_.criminal) checkTraveler(DayColumn::kCriminalFace, column_.criminal->travelerId);
    if (column_.travelerIds.empty() && column_.fill.empty()) {
      problem(DayColumn::kFill, "no entrant comes (TRAVELERS and FILL are both empty)");
    }
  }

  void checkRules() {
    for (const std::string& rule : column_.rules) {
      if (!Facts::hasFact("Rules/" + rule))
        problem(DayColumn::kRules, "no rule \"" + rule + "\" in the rule book");
    }
  }

  void checkPapers() {
    for (const std::string& id : column_.extraPaperIds) {
      if (!PaperDefs::find(id)) problem(DayColumn::kExtraPapers, "no document \"" + id + "\"");
    }
  }

  void checkBulletinPages() {
    const auto bulletin = PaperDefs::find("Bulletin");
    for (const std::string& id : column_.bulletinPageIds) {
      if (!bulletin || bulletin->findPageIndex(id) < 0) {
        problem(DayColumn::kBulletinPages, "no bulletin page \"" + id + "\"");
      }
    }
  }

  void checkCriminalFace() {
    if (!column_.criminal) return;
    const std::string wrong = face::Spec::problemOf(column_.criminal->faceSpec);
    if (!wrong.empty()) {
      problem(DayColumn::kCriminalFace, "face \"" + column_.criminal->faceSpec + "\": " + wrong);
    }
  }

  void checkNight() {
    for (const std::string& id : column_.nightEventIds) {
      if (!Nights::hasEvent(id)) problem(DayColumn::kNightEvents, "Night event not found: " + id);
    }
    // The night messages are ids the day table names, not the code: this
    // is the check that they are in the texts.
    const LangTextProxy& texts = Lang::text;
    for (const std::string& id : column_.nightMessages) {
      if (!texts.resolve(id)) problem(DayColumn::kNightMessages, "no text \"" + id + "\"");
    }
  }

  const CsvTable& table_;
  int32_t dayId_;
  const std::vector<std::string>& travelerIds_;
  std::vector<std::string>& problems_;
  DayColumn column_;
};

// The day numbers of the endless table's columns, in order.
std::vector<int32_t> endlessDayIds(const CsvTable& table) {
  std::vector<int32_t> ids;
  for (size_t i = 1; i < table.colIdList.size(); ++i) {
    if (const std::optional<int32_t> n = Num::tryParseInt(table.colIdList[i])) ids.push_back(*n);
  }
  return ids;
}

// The playable checks of both tables, and after each column's that
// reads, what `further` finds in it (when there is one).
std::vector<std::string> checkTables(const Days::ColumnCheck& further) {
  // What the load found first: a column or a row the days are not read
  // from as written.
  std::vector<std::string> problems = tables().problems;
  // Keep the tables alive whatever the checks load.
  const std::shared_ptr<const CsvTable> story = tables().story;
  const std::shared_ptr<const CsvTable> endlessTable = tables().endless;
  const std::vector<std::string> travelerIds = Travelers::getAllTravelerIds();
  // The story begins on day 1: a table without it has nothing to play.
  if (story->cell(column(1), DayColumn::kDesc).empty()) {
    problems.push_back(DayColumn::placed(*story, DayColumn::kDesc,
                                         "no day 1 (the first day is the column \"1\" with a DESC)"));
  }
  const std::vector<std::string>* descriptions = story->rowCells(DayColumn::kDesc);
  for (int32_t n = 1; n < Days::kMaxDays; ++n) {
    if (CsvTable::cellAt(story->columnIndex(column(n)), descriptions).empty()) continue;
    PlayableCheck check(*story, n, travelerIds, problems);
    if (check.playable() && further) further(*story, check.column(), false, problems);
  }
  for (const int32_t n : endlessDayIds(*endlessTable)) {
    PlayableCheck check(*endlessTable, n, travelerIds, problems);
    if (check.playable() && further) further(*endlessTable, check.column(), true, problems);
  }
  return problems;
}

}  // namespace

std::vector<std::string> Days::checkPlayable() { return checkPlayable(nullptr); }

std::vector<std::string> Days::checkPlayable(const ColumnCheck& further) {
  loadIfNeeded();
  return checkTables(further);
}

std::vector<std::string> Days::checkCourses(
    const std::vector<std::shared_ptr<const endless::Course>>& courses) {
  loadIfNeeded();
  const std::shared_ptr<const CsvTable> table = tables().endless;
  std::vector<std::string> problems;
  for (const auto& course : courses) {
    if (!course || table->columnIndex(column(course->dayId)) >= 0) continue;
    // The columns are named on the table's first line.
    problems.push_back(fileErrorText(table->source.empty() ? tables().endlessName : table->source, 1,
                                     "no column \"" + column(course->dayId) + "\" for the endless course \"" +
                                         course->id + "\" of " + Endlesses::kPath,
                                     StringUtil::join(table->colIdList, ",")));
  }
  return problems;
}

const std::vector<std::string>& Days::getProblems() { return tables().problems; }

void Days::reset() { tables() = Tables(); }

}  // namespace data
