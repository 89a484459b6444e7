#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace booth {
class FactSet;
}

namespace save {

// One save point's header: which save it is, which save it continues, when
// it was made and a short summary of the game at that moment. Its text form
// is one line, the fields joined by ";".
class SaveHeader {
 public:
  // 32 characters of kGuidAlphabet; "NEW" for the root of the tree.
  std::string id = "NEW";
  // The save it continues; "NEW" when it starts a new line of play.
  std::string parentId;
  // Milliseconds since 1970-01-01 UTC. Always a finite number within the
  // range of calendar dates, so it can be converted to a time safely.
  double date = 0;
  int32_t day = 1;
  int32_t money = 0;
  int32_t family = 0;

  static constexpr std::string_view kNewId = "NEW";
  static constexpr std::string_view kGuidAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  // The largest distance from 1970 of a calendar date, in milliseconds
  // (100 million days).
  static constexpr double kMaxDate = 8.64e15;

  // A header with id "NEW", no parent, the current time in whole
  // milliseconds, day 1, no money and no family.
  SaveHeader();

  // A new save id: 32 characters drawn uniformly from kGuidAlphabet.
  static std::string makeGuid();

  // The header of a save about to be made from the game's facts: a new id,
  // parent "Save/ParentId" ("NEW" when missing), now, and the integer facts
  // "Game/Day", "Night/Savings" and "Night/FamilyAlive" (0 when missing).
  static SaveHeader fromFacts(const booth::FactSet& facts);
  // The same for a save whose id is known (a save found on the disk).
  static SaveHeader fromFacts(const booth::FactSet& facts, std::string id);

  // Reads a header line. "NEW" alone gives a new header; otherwise the
  // pieces between ";" are id, parent id, date, day, money and family. A
  // missing text piece is empty, a missing or non-numeric integer 0. A date
  // that is missing, not a number or outside kMaxDate reads as 0 (1970), so
  // that sorting and time conversions never see a value without meaning.
  static SaveHeader fromString(std::string_view line);

  // The header line: id;parentId;date;day;money;family.
  std::string toString() const;

  // True only for the root of the tree.
  bool isNew() const { return id == kNewId; }

  // A date read from text, or 0 when it has no meaning as a date.
  static double sanitizeDate(double milliseconds);
  // A date as the header line writes it: whole milliseconds as an integer,
  // otherwise at most 15 significant digits.
  static std::string formatDate(double milliseconds);
};

}  // namespace save
