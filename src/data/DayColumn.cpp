#include "data/DayColumn.h"

#include <stdexcept>

#include "core/CsvTable.h"
#include "core/FileError.h"
#include "core/Num.h"
#include "core/ParseError.h"
#include "core/Regex.h"
#include "core/StringUtil.h"

namespace data {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

const std::vector<std::string>& DayColumn::rowNames() {
  static const std::vector<std::string> names = {
      kDesc,       kTravelers,   kFill,         kDuration,    kLine,      kFeatures,
      kConfiscate, kAttack,      kGuards,       kBulletin0,   kBulletin1, kBulletinPages,
      kRules,      kNightEvents, kCriminalFace, kExtraPapers, kNews,      kNightMessages};
  return names;
}

std::string DayColumn::placed(const CsvTable& table, const std::string& row, const std::string& message) {
  if (table.source.empty()) return message;
  if (const CsvTable::RowPlace* place = table.findRowPlace(row))
    return fileErrorText(table.source, place->line, message, place->text);
  // Without the row, the place to look is where the table stops: its last
  // row that holds anything (the header when none does).
  const std::string told = message + " (there is no " + row + " row; the table ends here)";
  for (auto place = table.rowPlaces.rbegin(); place != table.rowPlaces.rend(); ++place) {
    if (!StringUtil::trimView(place->text).empty())
      return fileErrorText(table.source, place->line, told, place->text);
  }
  return fileErrorText(table.source, 1, told, StringUtil::join(table.colIdList, ","));
}

std::vector<std::string> DayColumn::splitList(const std::string& cell) {
  return StringUtil::splitAndTrim(cell, "\n");
}

DayColumn DayColumn::read(const CsvTable& table, int32_t id) {
  DayColumn day;
  std::string error;
  if (!tryRead(table, id, day, error)) throw std::runtime_error(error);
  return day;
}

bool DayColumn::tryRead(const CsvTable& table, int32_t id, DayColumn& day, std::string& error) {
  day = DayColumn();
  day.id = id;
  const std::string col = Num::formatInt(id);
  const std::string& n = col;
  // Cells are read in place, the column found once; only what the day
  // keeps is copied.
  const int32_t at = table.columnIndex(col);
  const auto cell = [&](const char* row) -> const std::string& { return table.cellAt(at, row); };
  const auto fail = [&](const char* row, const std::string& message) {
    error = placed(table, row, message);
    return false;
  };

  day.desc = cell(kDesc);
  day.travelerIds = splitList(cell(kTravelers));
  day.fill = StringUtil::trim(cell(kFill));
  day.durationInMinutes = Num::parseFloat(cell(kDuration));
  day.waitingLineLength = Num::parseInt(cell(kLine));

  day.features = table.getAccumulatedRow(col, kFeatures);
  for (const std::string& name : day.features) {
    const std::optional<Feature> feature = featureFromName(name);
    if (!feature) return fail(kFeatures, "No feature named " + quoted(name) + " (FEATURES of day " + n + ")");
    day.featureFlags |= featureBit(*feature);
  }

  const std::string& confiscation = cell(kConfiscate);
  if (!confiscation.empty()) day.confiscationId = confiscation;
  if (day.hasFeature(Feature::FILER) != day.confiscationId.has_value()) {
    // At the confiscation, or at the features when the table has no such row.
    return fail(table.findRowPlace(kConfiscate) ? kConfiscate : kFeatures,
                "FILER feature does not match confiscationId: Day " + n);
  }
  if (day.confiscationId) day.confiscationId = StringUtil::replaceAll(*day.confiscationId, "&amp;", "&");

  const std::string& attack = cell(kAttack);
  if (!attack.empty()) {
    const std::optional<Attack> value = attackFromName(attack);
    if (!value) return fail(kAttack, "No attack named " + quoted(attack) + " (ATTACK of day " + n + ")");
    day.attack = *value;
  }

  const std::string& guards = cell(kGuards);
  for (int32_t i = 0; i < 5; ++i) {
    if (guards.find(static_cast<char>('0' + i)) != std::string::npos) day.guardFlags |= 1 << i;
  }
  day.hasLeftJailors = guards.find('J') != std::string::npos;
  day.friendlyGuardOnDuty = guards.find('F') != std::string::npos;

  day.bulletin0 = cell(kBulletin0);
  day.bulletin1 = cell(kBulletin1);
  const std::string& pages = cell(kBulletinPages);
  if (!pages.empty()) day.bulletinPageIds = StringUtil::split(pages, " ");

  day.rules = table.getAccumulatedRow(col, kRules);
  if (day.rules.empty()) return fail(kRules, "No rules for day: " + n);

  day.nightEventIds = splitList(cell(kNightEvents));

  // The first line that holds a colon scripts the criminal: the entrant id
  // runs up to the line's last colon, the face recipe is the rest. (Most
  // days have no colon there, and nothing to match.)
  const std::string_view face = StringUtil::trimView(cell(kCriminalFace));
  if (face.find(':') != std::string_view::npos) {
    Regex criminal(R"(\s*(.*):(.*)\s*)", "");
    if (criminal.match(face)) {
      day.criminal = ScriptedCriminal{criminal.matched(1).value_or(""), criminal.matched(2).value_or("")};
    }
  }

  day.extraPaperIds = splitList(cell(kExtraPapers));
  day.newsIds = splitList(cell(kNews));
  day.nightMessages = splitList(cell(kNightMessages));
  return true;
}

}  // namespace data
