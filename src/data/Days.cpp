#include "data/Days.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "core/CsvTable.h"
#include "core/Num.h"
#include "core/ParseError.h"
#include "core/Trace.h"
#include "data/FileError.h"
#include "media/loc/Importer.h"

namespace data {

namespace {

struct Tables {
  std::shared_ptr<const CsvTable> story;
  std::shared_ptr<const CsvTable> endless;
  std::vector<std::string> problems;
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

const std::vector<std::string>& Days::getProblems() { return tables().problems; }

void Days::reset() { tables() = Tables(); }

}  // namespace data
