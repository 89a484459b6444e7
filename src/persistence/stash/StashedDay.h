#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/SerialRecord.h"
#include "records/AttackResult.h"

namespace booth {
class Citation;
class ConfiscatedPaper;
class FactSet;
}  // namespace booth

namespace kit {
class SerialRegistry;
}

namespace stash {

// One wanted criminal of a day in progress, so that a resumed day shows the
// bulletin's faces it showed before ("stash.StashedCriminal").
class StashedCriminal : public kit::SerialRecord {
 public:
  static constexpr const char* kSerialName = "stash.StashedCriminal";

  int32_t index = 0;
  // The face recipe's text form.
  std::string faceSpec;
  std::optional<std::string> forTravelerId;
  bool used = false;

  std::string serialClassName() const override { return kSerialName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;
};

// One article of the day's newspaper, as drawn for the day
// ("stash.StashedNewsArticle").
class StashedNewsArticle : public kit::SerialRecord {
 public:
  static constexpr const char* kSerialName = "stash.StashedNewsArticle";

  std::optional<std::string> title;
  std::optional<std::string> sub;
  std::optional<std::string> image;
  std::optional<std::string> stamp;
  std::optional<std::string> factId;
  int32_t sortScore = 0;

  std::string serialClassName() const override { return kSerialName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;
};

// The day's part of a game snapshot: the run state of the day in progress,
// made by Day::makeStash and taken back by Day::restoreFromStash. Everything
// else of the day is rebuilt from the day table on resume, except the wanted
// criminals and the newspaper, which are kept here so that a resumed day
// does not draw new ones halfway through (a snapshot without them, from an
// older writer, resumes with fresh ones).
//
// Written as "stash.StashedDay" with these fields in this order.
class StashedDay : public kit::SerialRecord {
 public:
  static constexpr const char* kSerialName = "stash.StashedDay";

  int32_t id = 0;
  std::shared_ptr<booth::FactSet> facts;
  int32_t numDetains = 0;
  int32_t numProcessedTravelersPaid = 0;
  int32_t numProcessedTravelersUnpaid = 0;
  AttackResult attackResult;
  int32_t numMadeTravelers = 0;
  bool hadBomber = false;
  bool hadPoisoning = false;
  int32_t bribeMoney = 0;
  std::vector<std::string> tokenIds;
  std::vector<std::string> nightEventIds;
  std::vector<std::shared_ptr<booth::Citation>> citations;
  std::vector<std::shared_ptr<booth::ConfiscatedPaper>> confiscatedRerivi;
  std::vector<std::shared_ptr<StashedCriminal>> criminals;
  std::vector<std::shared_ptr<StashedNewsArticle>> newsArticles;

  std::string serialClassName() const override { return kSerialName; }
  kit::SerialValue::Fields serialFields() const override;
  // Throws std::runtime_error for a missing field or one of the wrong kind;
  // criminals and newsArticles may be missing.
  void setSerialFields(const kit::SerialValue::Fields& fields) override;

  // An AttackResult as the enumeration value "AttackResult" with its flag,
  // and back; throws for another enumeration or constructor.
  static kit::SerialValue writeAttackResult(const AttackResult& result);
  static AttackResult readAttackResult(const kit::SerialValue& value);

  // Registers the records above, booth.Citation, booth.ConfiscatedPaper,
  // the enumerations booth.CitationType and AttackResult, and the fact
  // store's forms. The name form is the day's to add
  // (Day::registerSnapshotForms does both).
  static void registerClasses(kit::SerialRegistry& registry);
};

}  // namespace stash
