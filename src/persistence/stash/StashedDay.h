#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/SerialRecord.h"
#include "persistence/stash/StashedCriminal.h"
#include "persistence/stash/StashedNewsArticle.h"
#include "records/AttackResult.h"
#include "records/DayProgress.h"

namespace booth {
class FactSet;
}  // namespace booth

namespace kit {
class SerialRegistry;
}

namespace stash {

// The day's part of a game snapshot: the run state of the day in progress,
// made by Day::makeStash and taken back by Day::restoreFromStash. Everything
// else of the day is rebuilt from the day table on resume, except the wanted
// criminals and the newspaper, which are kept here so that a resumed day
// does not draw new ones halfway through (a snapshot without them, from an
// older writer, resumes with fresh ones).
//
// Written as "stash.StashedDay": id, facts, the day's kept part (its
// members in the order of the field table of StashedDay.cpp), criminals,
// newsArticles.
class StashedDay : public kit::SerialRecord, public DayProgress {
 public:
  static constexpr const char* kClassName = "stash.StashedDay";

  int32_t id = 0;
  std::shared_ptr<booth::FactSet> facts;
  std::vector<std::shared_ptr<StashedCriminal>> criminals;
  std::vector<std::shared_ptr<StashedNewsArticle>> newsArticles;

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  // Throws std::runtime_error for a missing field or one of the wrong kind;
  // criminals and newsArticles may be missing.
  void setSerialFields(const kit::SerialValue::Fields& fields) override;

  // An AttackResult as the enumeration value "AttackResult" with its flag,
  // and back; throws for another enumeration or constructor.
  static kit::SerialValue writeAttackResult(const AttackResult& result);
  static AttackResult readAttackResult(const kit::SerialValue& value);

  // Registers this record, StashedCriminal, StashedNewsArticle,
  // booth.Citation, booth.ConfiscatedPaper, the enumerations
  // booth.CitationType and AttackResult, and the fact store's forms
  // (FactSnapshot::registerRecords). Names in facts need their own record
  // and form too (booth::TravelerNameRecord, which the wiring adds).
  static void registerRecords(kit::SerialRegistry& registry);
};

}  // namespace stash
