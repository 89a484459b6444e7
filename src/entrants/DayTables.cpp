#include "entrants/DayTables.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "core/CsvTable.h"
#include "core/Num.h"
#include "data/DayColumn.h"
#include "data/Days.h"
#include "data/News.h"
#include "data/TravelerContext.h"
#include "data/Travelers.h"
#include "entrants/Day.h"
#include "entrants/Endless.h"
#include "entrants/FaultSight.h"
#include "media/Lang.h"

namespace {

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// What the day checks look things up in.
struct Known {
  std::vector<std::string> travelerIds;
  std::vector<std::string> newsIds;
};

// The checks of one column that reads, with the day built from it: what
// else its writer would want to know. Each problem is placed at its row
// ("file:line: day N, ROW: text" and the row's first line).
class DayCheck {
 public:
  DayCheck(const CsvTable& table, const data::DayColumn& column, const Known& known,
           std::vector<std::string>& problems)
      : table_(table), column_(column), known_(known), problems_(problems) {}

  // Builds the day (with its draws) and looks further.
  void design(const std::shared_ptr<endless::Endless>& run) {
    std::shared_ptr<Day> day;
    try {
      day = std::make_shared<Day>(column_.id, table_, run);
    } catch (const std::exception& e) {
      problems_.emplace_back(e.what());
      return;
    }
    checkDuration();
    checkDefinitions(*day);
    checkNews();
    // The story's days: every fault they may give can be found.
    if (!run) {
      for (const std::string& text : FaultSight::check(*day)) problems_.push_back(text);
    }
  }

 private:
  std::string cell(const char* row) const { return table_.getCell(Num::formatInt(column_.id), row); }

  void problem(const char* row, const std::string& text) {
    problems_.push_back(
        data::DayColumn::placed(table_, row, "day " + Num::formatInt(column_.id) + ", " + row + ": " + text));
  }

  void checkDuration() {
    if (!std::isfinite(Num::parseFloat(cell(data::DayColumn::kDuration)))) {
      problem(data::DayColumn::kDuration,
              "\"" + cell(data::DayColumn::kDuration) + "\" is not a number of minutes");
    }
  }

  void checkDefinition(Day& day, const char* row, const std::string& id) {
    if (!contains(known_.travelerIds, id)) return;  // the playable checks said so
    try {
      const booth::TravelerContext context(id, day.facts);
      data::Travelers::makeTravelerSpec(context);
    } catch (const std::exception& e) {
      problem(row, "entrant \"" + id + "\" makes no definition: " + e.what());
    }
  }

  void checkDefinitions(Day& day) {
    for (const std::string& id : column_.travelerIds) checkDefinition(day, data::DayColumn::kTravelers, id);
    if (!column_.fill.empty()) checkDefinition(day, data::DayColumn::kFill, column_.fill);
    if (column_.criminal) checkDefinition(day, data::DayColumn::kCriminalFace, column_.criminal->travelerId);
  }

  void checkNews() {
    for (const std::string& id : column_.newsIds) {
      if (!contains(known_.newsIds, id)) problem(data::DayColumn::kNews, "no news \"" + id + "\"");
    }
  }

  const CsvTable& table_;
  const data::DayColumn& column_;
  const Known& known_;
  std::vector<std::string>& problems_;
};

}  // namespace

std::shared_ptr<Day> DayTables::getDay(int32_t n) {
  if (!data::Days::hasDay(n)) return nullptr;
  return std::make_shared<Day>(n, *data::Days::getTable());
}

std::shared_ptr<Day> DayTables::getEndlessDay(const std::shared_ptr<endless::Endless>& run) {
  const int32_t dayId = run && run->course ? run->course->dayId : 0;
  return std::make_shared<Day>(dayId, *data::Days::getEndlessTable(), run);
}

std::vector<std::string> DayTables::validate() {
  // The tables first, as before any of their checks.
  data::Days::getTable();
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
  Known known;
  known.travelerIds = data::Travelers::getAllTravelerIds();
  known.newsIds = data::News::getAllNewsIds();
  const auto further = [&known](const CsvTable& table, const data::DayColumn& column, bool endless,
                                std::vector<std::string>& found) {
    DayCheck check(table, column, known, found);
    if (!endless) {
      check.design(nullptr);
      return;
    }
    check.design(std::make_shared<endless::Endless>(
        std::make_shared<endless::Course>(endless::Course{"", "", column.id}),
        std::make_shared<endless::Style>()));
  };
  for (std::string& problem : data::Days::checkPlayable(further)) problems.push_back(std::move(problem));
  return problems;
}
