#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/Attack.h"
#include "data/Feature.h"

class CsvTable;

namespace data {

// One day's column of a day table ("assets/data/Days.csv" for the story,
// "assets/data/Endless.csv" for endless courses), every row read the way the
// day record takes it. The table's columns are days, its rows fields:
//
//   DESC        a description; the day exists when it is not empty
//   TRAVELERS   entrant ids in order of appearance, one a line
//   FILL        the entrant id that comes after them, again and again
//   DURATION    the shift's length in minutes (a decimal number)
//   LINE        the waiting line at the start of the day (an integer,
//               1 to kMaxWaitingLine)
//   FEATURES    Feature names, accumulated (see below)
//   CONFISCATE  what the filer keeps ("&amp;" stands for "&"); present
//               exactly on the days that have the feature FILER
//   ATTACK      an Attack name, empty for none
//   GUARDS      "0".."4" for the guards on duty, "J" for the jailors who
//               take detained entrants away, "F" for the friendly guard
//   BULLETIN0   the bulletin's first page, may begin "[NOTICE]"
//   BULLETIN1   its second page, may be empty
//   BPAGES      ids of extra bulletin pages, separated by single blanks
//   RULES       rule ids, accumulated; every day ends up with at least one
//   NIGHTEVENTS ids of the night events of the night after the day
//   CRIMFACE    a scripted wanted criminal: entrant id ":" face recipe
//   RERIVI      ids of extra documents of the day
//   NEWS        ids of the morning newspaper's items
//   NIGHTMSG    ids of texts (Text.xml) that the night report shows
//
// Lists are one item a line inside one quoted cell (items trimmed, empty
// lines dropped). FEATURES and RULES accumulate from the first column to
// the day's: "+x" turns x on from that day, "-x" turns it off (the first
// equal entry), and a plain "x" counts on its own day only. A row or a
// column the table lacks reads as empty cells.
struct DayColumn {
  static constexpr const char* kDesc = "DESC";
  static constexpr const char* kTravelers = "TRAVELERS";
  static constexpr const char* kFill = "FILL";
  static constexpr const char* kDuration = "DURATION";
  static constexpr const char* kLine = "LINE";
  static constexpr const char* kFeatures = "FEATURES";
  static constexpr const char* kConfiscate = "CONFISCATE";
  static constexpr const char* kAttack = "ATTACK";
  static constexpr const char* kGuards = "GUARDS";
  static constexpr const char* kBulletin0 = "BULLETIN0";
  static constexpr const char* kBulletin1 = "BULLETIN1";
  static constexpr const char* kBulletinPages = "BPAGES";
  static constexpr const char* kRules = "RULES";
  static constexpr const char* kNightEvents = "NIGHTEVENTS";
  static constexpr const char* kCriminalFace = "CRIMFACE";
  static constexpr const char* kExtraPapers = "RERIVI";
  static constexpr const char* kNews = "NEWS";
  static constexpr const char* kNightMessages = "NIGHTMSG";
  // Every row name above, in this order.
  static const std::vector<std::string>& rowNames();
  // The longest waiting line a day can hold. Every walker of the line is
  // stepped every frame, and the line's path in the street is about 430
  // pixels long: at this many they already stand less than half a pixel
  // apart, and the street takes a third of a millisecond a frame more
  // (at 10000 five milliseconds, at 100000 a quarter of a second; at
  // 2147483647 the day never starts).
  static constexpr int32_t kMaxWaitingLine = 1000;

  // The wanted criminal that a CRIMFACE cell scripts.
  struct ScriptedCriminal {
    std::string travelerId;
    std::string faceSpec;  // a face recipe text, "M-3-17-5-12-2-9"
    bool operator==(const ScriptedCriminal&) const = default;
  };

  int32_t id = 0;
  std::string desc;
  std::vector<std::string> travelerIds;
  // Empty when the day has none.
  std::string fill;
  // NaN when the cell does not begin with a number.
  double durationInMinutes = std::numeric_limits<double>::quiet_NaN();
  int32_t waitingLineLength = 0;
  // The accumulated names as written, and their bits (featureBit).
  std::vector<std::string> features;
  int32_t featureFlags = 0;
  std::optional<std::string> confiscationId;
  Attack attack = Attack::NONE;
  // Bit i: guard i is on duty.
  int32_t guardFlags = 0;
  bool hasLeftJailors = false;
  bool friendlyGuardOnDuty = false;
  std::string bulletin0;
  std::string bulletin1;
  // Split at every single blank, pieces kept as they are ("a  b" gives
  // "a", "" and "b"); empty when the cell is.
  std::vector<std::string> bulletinPageIds;
  std::vector<std::string> rules;
  std::vector<std::string> nightEventIds;
  std::optional<ScriptedCriminal> criminal;
  std::vector<std::string> extraPaperIds;
  std::vector<std::string> newsIds;
  std::vector<std::string> nightMessages;

  bool hasFeature(Feature feature) const { return ::hasFeature(featureFlags, feature); }
  bool hasGuard(int32_t i) const { return i >= 0 && i < 5 && (guardFlags & (1 << i)) != 0; }

  // Reads the column whose id is `id` in decimal. Throws, in this order:
  //   a FEATURES item that names no Feature:
  //     "No feature named \"X\" (FEATURES of day N)"
  //   "FILER feature does not match confiscationId: Day N"
  //   an ATTACK cell that names no Attack:
  //     "No attack named \"X\" (ATTACK of day N)"
  //   "No rules for day: N"
  // each placed at its row (FEATURES, CONFISCATE, ATTACK, RULES) when the
  // table names its file (see placed).
  static DayColumn read(const CsvTable& table, int32_t id);
  // The same reading without the throw, for checks that list every column's
  // problem: false, with `error` set to the text read would throw, when the
  // column does not read (`day` then holds a part of it).
  static bool tryRead(const CsvTable& table, int32_t id, DayColumn& day, std::string& error);

  // A message about a row of the table as data errors read: "file:line:
  // message" and the row's first line when the table names its file
  // (CsvTable::source). A table that lacks the row (one cut short, say) is
  // told where it ends: at its last row, "file:line: message (there is no
  // ROW row; the table ends here)" and that row's first line (line 1 when
  // it has no rows). The message alone when the table names no file.
  static std::string placed(const CsvTable& table, const std::string& row, const std::string& message);

  // A cell split at line breaks, items trimmed, empty ones dropped.
  static std::vector<std::string> splitList(const std::string& cell);
};

}  // namespace data
