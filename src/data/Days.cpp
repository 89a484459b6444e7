#include "data/Days.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <utility>

#include "core/CsvTable.h"
#include "core/FileError.h"
#include "core/Num.h"
#include "core/ParseError.h"
#include "core/Trace.h"
#include "data/Facts.h"
#include "data/FaultSight.h"
#include "data/News.h"
#include "data/Nights.h"
#include "data/PaperDefs.h"
#include "data/Travelers.h"
#include "entrants/Day.h"
#include "entrants/Endless.h"
#include "entrants/TravelerContext.h"
#include "entrants/TravelerSpec.h"
#include "facts/FactSet.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"
#include "papers/PaperDef.h"

namespace data {

namespace {

struct Tables {
  std::shared_ptr<const CsvTable> story;
  std::shared_ptr<const CsvTable> endless;
  std::vector<std::string> problems;
  // What the tables are called in problems.
  std::string storyName = Days::kPath;
  std::string endlessName = Days::kEndlessPath;
};

Tables& tables() {
  static Tables instance;
  return instance;
}

std::shared_ptr<const CsvTable> parse(const std::string& text, const std::string& fileName) {
  try {
    return std::make_shared<const CsvTable>(text);
  } catch (const ParseError& e) {
    throw fileError(fileName, e);
  }
}

std::shared_ptr<const CsvTable> import(const std::string& path) {
  try {
    return std::make_shared<const CsvTable>(loc::Importer::getCsvTable(path, &Days::loadTable));
  } catch (const ParseError& e) {
    throw fileError(loc::Importer::describePath(path), e);
  }
}

// Content that reads, but almost certainly not as its writer meant.
void check(const CsvTable& table, const std::string& fileName, bool story,
           std::vector<std::string>& problems) {
  const auto problem = [&](const std::string& text) {
    problems.push_back(fileName + ": " + text);
    Trace::warn(problems.back());
  };
  int32_t previous = 0;
  for (size_t i = 1; i < table.colIdList.size(); ++i) {
    const std::string& id = table.colIdList[i];
    const std::optional<int32_t> number = Num::tryParseInt(id);
    const bool isNumber = number && Num::formatInt(*number) == id;
    if (story ? !isNumber || *number != previous + 1 : !isNumber || *number <= previous) {
      problem(
          "column " + Num::formatInt(static_cast<int32_t>(i + 1)) + " is \"" + id + "\", expected " +
          (story ? "day " + Num::formatInt(previous + 1) : "a day number above " + Num::formatInt(previous)));
      if (!isNumber) continue;
    }
    previous = *number;
  }
  const std::vector<std::string>& known = DayColumn::rowNames();
  std::set<std::string> seen;
  for (size_t i = 0; i < table.rows.size(); ++i) {
    const std::vector<std::string>& row = table.rows[i];
    if (row.empty() || (row.size() == 1 && row[0].empty())) continue;
    const std::string where = "row " + Num::formatInt(static_cast<int32_t>(i + 2)) + " \"" + row[0] + "\"";
    if (std::find(known.begin(), known.end(), row[0]) == known.end()) {
      problem(where + " is not a row of the day table");
    } else if (!seen.insert(row[0]).second) {
      problem(where + " comes twice; only the last is read");
    }
  }
}

std::string column(int32_t n) { return Num::formatInt(n); }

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
  return !tables().story->getCell(column(n), DayColumn::kDesc).empty();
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
  for (int32_t n = 1; n < kMaxDays; ++n) {
    const auto ids = DayColumn::splitList(tables().story->getCell(column(n), DayColumn::kTravelers));
    if (std::find(ids.begin(), ids.end(), travelerId) != ids.end()) return n;
  }
  return std::nullopt;
}

std::vector<std::string> Days::getNewsIds(int32_t n) {
  loadIfNeeded();
  return DayColumn::splitList(tables().story->getCell(column(n), DayColumn::kNews));
}

std::vector<std::string> Days::getNightMessages(int32_t n) {
  loadIfNeeded();
  return DayColumn::splitList(tables().story->getCell(column(n), DayColumn::kNightMessages));
}

bool Days::debugGetRulesAppearTogether(const std::string& ruleA, const std::string& ruleB) {
  loadIfNeeded();
  for (int32_t n = 1; n <= kMaxDays && hasDay(n); ++n) {
    const std::string rules = tables().story->getCell(column(n), DayColumn::kRules);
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

std::shared_ptr<Day> Days::getDay(int32_t n) {
  loadIfNeeded();
  if (!hasDay(n)) return nullptr;
  return std::make_shared<Day>(n, *tables().story);
}

std::shared_ptr<Day> Days::getEndlessDay(const std::shared_ptr<endless::Endless>& run) {
  loadIfNeeded();
  const int32_t dayId = run && run->course ? run->course->dayId : 0;
  return std::make_shared<Day>(dayId, *tables().endless, run);
}

namespace {

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The checks of one column of one table.
class ColumnCheck {
 public:
  ColumnCheck(const CsvTable& table, const std::string& fileName, int32_t dayId,
              std::shared_ptr<endless::Endless> run, const std::vector<std::string>& travelerIds,
              const std::vector<std::string>& newsIds, std::vector<std::string>& problems)
      : table_(table),
        fileName_(fileName),
        dayId_(dayId),
        run_(std::move(run)),
        travelerIds_(travelerIds),
        newsIds_(newsIds),
        problems_(problems) {}

  void run() {
    std::shared_ptr<Day> day;
    try {
      day = std::make_shared<Day>(dayId_, table_, run_);
    } catch (const std::exception& e) {
      problem("", e.what());
      return;
    }
    checkDuration();
    checkTravelers(*day);
    checkRules();
    checkPapers();
    checkBulletinPages();
    checkNews();
    checkNight();
    // The story's days: every fault they may give can be found.
    if (!run_) {
      for (const std::string& text : FaultSight::check(*day)) problems_.push_back(text);
    }
  }

 private:
  std::string cell(const char* row) const { return table_.getCell(Num::formatInt(dayId_), row); }

  void problem(const std::string& row, const std::string& text) {
    problems_.push_back(fileName_ + ": day " + Num::formatInt(dayId_) + (row.empty() ? "" : ", " + row) +
                        ": " + text);
  }

  void checkDuration() {
    if (!std::isfinite(Num::parseFloat(cell(DayColumn::kDuration)))) {
      problem(DayColumn::kDuration, "\"" + cell(DayColumn::kDuration) + "\" is not a number of minutes");
    }
  }

  void checkTraveler(Day& day, const char* row, const std::string& id) {
    if (!contains(travelerIds_, id)) {
      problem(row, "no entrant script \"" + id + "\"");
      return;
    }
    try {
      const booth::TravelerContext context(id, day.facts);
      Travelers::makeTravelerSpec(context);
    } catch (const std::exception& e) {
      problem(row, "entrant \"" + id + "\" makes no definition: " + e.what());
    }
  }

  void checkTravelers(Day& day) {
    const DayColumn column = DayColumn::read(table_, dayId_);
    for (const std::string& id : column.travelerIds) checkTraveler(day, DayColumn::kTravelers, id);
    if (!column.fill.empty()) checkTraveler(day, DayColumn::kFill, column.fill);
    if (column.criminal) checkTraveler(day, DayColumn::kCriminalFace, column.criminal->travelerId);
  }

  void checkRules() {
    for (const std::string& rule : DayColumn::read(table_, dayId_).rules) {
      if (!Facts::hasFact("Rules/" + rule))
        problem(DayColumn::kRules, "no rule \"" + rule + "\" in the rule book");
    }
  }

  void checkPapers() {
    for (const std::string& id : DayColumn::read(table_, dayId_).extraPaperIds) {
      if (!PaperDefs::find(id)) problem(DayColumn::kExtraPapers, "no document \"" + id + "\"");
    }
  }

  void checkBulletinPages() {
    const auto bulletin = PaperDefs::find("Bulletin");
    for (const std::string& id : DayColumn::read(table_, dayId_).bulletinPageIds) {
      if (!bulletin || bulletin->findPageIndex(id) < 0) {
        problem(DayColumn::kBulletinPages, "no bulletin page \"" + id + "\"");
      }
    }
  }

  void checkNews() {
    for (const std::string& id : DayColumn::read(table_, dayId_).newsIds) {
      if (!contains(newsIds_, id)) problem(DayColumn::kNews, "no news \"" + id + "\"");
    }
  }

  void checkNight() {
    const DayColumn column = DayColumn::read(table_, dayId_);
    for (const std::string& id : column.nightEventIds) {
      if (!Nights::hasEvent(id)) problem(DayColumn::kNightEvents, "no night event \"" + id + "\"");
    }
    // The night messages are ids the day table names, not the code: this
    // is the check that they are in the texts.
    const LangTextProxy& texts = Lang::text;
    for (const std::string& id : column.nightMessages) {
      if (!texts.resolve(id)) problem(DayColumn::kNightMessages, "no text \"" + id + "\"");
    }
  }

  const CsvTable& table_;
  std::string fileName_;
  int32_t dayId_;
  std::shared_ptr<endless::Endless> run_;
  const std::vector<std::string>& travelerIds_;
  const std::vector<std::string>& newsIds_;
  std::vector<std::string>& problems_;
};

}  // namespace

std::vector<std::string> Days::validate() {
  loadIfNeeded();
  std::vector<std::string> problems;
  // The texts the days and their citations are written with.
  // Text ids: bulletin_default bulletin_notice bulletin_endless citation_penalty
  for (const char* id : {"bulletin_default", "bulletin_notice", "bulletin_endless", "citation_penalty"}) {
    if (!Lang::repl.resolve(id))
      problems.push_back(std::string(Lang::kTextPath) + ": no text \"" + id + "\"");
  }
  // Text ids: citation_warning citation_lastwarning
  for (const char* id : {"citation_warning", "citation_lastwarning"}) {
    if (!Lang::text.resolve(id))
      problems.push_back(std::string(Lang::kTextPath) + ": no text \"" + id + "\"");
  }

  const std::vector<std::string> travelerIds = Travelers::getAllTravelerIds();
  const std::vector<std::string> newsIds = News::getAllNewsIds();
  // Keep the tables alive whatever the checks load.
  const std::shared_ptr<const CsvTable> story = tables().story;
  const std::shared_ptr<const CsvTable> endlessTable = tables().endless;
  for (int32_t n = 1; n < kMaxDays; ++n) {
    if (story->getCell(column(n), DayColumn::kDesc).empty()) continue;
    ColumnCheck(*story, tables().storyName, n, nullptr, travelerIds, newsIds, problems).run();
  }
  for (size_t i = 1; i < endlessTable->colIdList.size(); ++i) {
    const std::optional<int32_t> n = Num::tryParseInt(endlessTable->colIdList[i]);
    if (!n) continue;
    auto run = std::make_shared<endless::Endless>(
        std::make_shared<endless::Course>(endless::Course{"", "", *n}), std::make_shared<endless::Style>());
    ColumnCheck(*endlessTable, tables().endlessName, *n, run, travelerIds, newsIds, problems).run();
  }
  return problems;
}

const std::vector<std::string>& Days::getProblems() { return tables().problems; }

void Days::reset() { tables() = Tables(); }

}  // namespace data
