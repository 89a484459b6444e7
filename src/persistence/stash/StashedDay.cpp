#include "persistence/stash/StashedDay.h"

#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "facts/FactSet.h"
#include "kit/SerialRegistry.h"
#include "persistence/stash/FactSnapshot.h"
#include "persistence/stash/SerialFields.h"
#include "records/Citation.h"
#include "records/ConfiscatedPaper.h"

namespace stash {

namespace {

using kit::SerialValue;

SerialValue texts(const std::vector<std::string>& items) {
  std::vector<SerialValue> values;
  values.reserve(items.size());
  for (const std::string& item : items) values.push_back(SerialValue::text(item));
  return SerialValue::array(std::move(values));
}

std::vector<std::string> readTexts(const SerialValue& value) {
  std::vector<std::string> items;
  for (const SerialValue& item : value.asArray()) items.push_back(item.asString());
  return items;
}

template <class T>
SerialValue records(const std::vector<std::shared_ptr<T>>& items) {
  std::vector<SerialValue> values;
  values.reserve(items.size());
  for (const auto& item : items) values.push_back(SerialValue::instance(item));
  return SerialValue::array(std::move(values));
}

// A list of records of class T; nulls are passed over.
template <class T>
std::vector<std::shared_ptr<T>> readRecords(const SerialValue& value) {
  std::vector<std::shared_ptr<T>> items;
  for (const SerialValue& item : value.asArray()) {
    if (!item.isNull()) items.push_back(item.asInstanceOf<T>());
  }
  return items;
}

}  // namespace

SerialValue StashedDay::writeAttackResult(const AttackResult& result) {
  std::vector<SerialValue> args;
  if (result.hasFlag()) args.push_back(SerialValue::boolean(result.isTranq()));
  return SerialValue::enumValue(AttackResult::kEnumName, std::string(result.name()), std::move(args),
                                result.index());
}

AttackResult StashedDay::readAttackResult(const SerialValue& value) {
  const SerialValue::EnumData& data = value.asEnum();
  const std::optional<AttackResult::Kind> kind = AttackResult::kindFromName(data.constructor);
  if (data.enumName != AttackResult::kEnumName || !kind) {
    throw std::runtime_error("Not an attack result: " + data.enumName + "." + data.constructor);
  }
  const bool flag = !data.args.empty() && data.args.front().asBool();
  return AttackResult::make(*kind, flag);
}

SerialValue::Fields StashedDay::serialFields() const {
  return {
      {"id", SerialValue::integer(id)},
      {"facts", facts ? booth::FactSnapshot::write(*facts) : SerialValue::null()},
      {"numDetains", SerialValue::integer(numDetains)},
      {"numProcessedTravelersPaid", SerialValue::integer(numProcessedTravelersPaid)},
      {"numProcessedTravelersUnpaid", SerialValue::integer(numProcessedTravelersUnpaid)},
      {"attackResult", writeAttackResult(attackResult)},
      {"numMadeTravelers", SerialValue::integer(numMadeTravelers)},
      {"hadBomber", SerialValue::boolean(hadBomber)},
      {"hadPoisoning", SerialValue::boolean(hadPoisoning)},
      {"bribeMoney", SerialValue::integer(bribeMoney)},
      {"tokenIds", texts(tokenIds)},
      {"nightEventIds", texts(nightEventIds)},
      {"citations", records(citations)},
      {"confiscatedRerivi", records(confiscatedRerivi)},
      {"criminals", records(criminals)},
      {"newsArticles", records(newsArticles)},
  };
}

void StashedDay::setSerialFields(const SerialValue::Fields& fields) {
  // The counts of entrants, each within a shift's reach; those detained and
  // those processed are among those made.
  const auto count = [&](std::string_view key, int32_t max) {
    return fields::intIn(SerialValue::field(fields, key).asInt(), kClassName, key, 0, max);
  };
  id = SerialValue::field(fields, "id").asInt();
  facts = booth::FactSnapshot::read(SerialValue::field(fields, "facts"));
  numMadeTravelers = count("numMadeTravelers", fields::kMaxCount);
  numDetains = count("numDetains", numMadeTravelers);
  numProcessedTravelersPaid = count("numProcessedTravelersPaid", numMadeTravelers);
  numProcessedTravelersUnpaid =
      count("numProcessedTravelersUnpaid", numMadeTravelers - numProcessedTravelersPaid);
  attackResult = readAttackResult(SerialValue::field(fields, "attackResult"));
  hadBomber = SerialValue::field(fields, "hadBomber").asBool();
  hadPoisoning = SerialValue::field(fields, "hadPoisoning").asBool();
  bribeMoney = SerialValue::field(fields, "bribeMoney").asInt();
  tokenIds = readTexts(SerialValue::field(fields, "tokenIds"));
  nightEventIds = readTexts(SerialValue::field(fields, "nightEventIds"));
  citations = readRecords<booth::Citation>(SerialValue::field(fields, "citations"));
  confiscatedRerivi = readRecords<booth::ConfiscatedPaper>(SerialValue::field(fields, "confiscatedRerivi"));
  const SerialValue* criminalsValue = SerialValue::find(fields, "criminals");
  criminals = criminalsValue ? readRecords<StashedCriminal>(*criminalsValue)
                             : std::vector<std::shared_ptr<StashedCriminal>>();
  const SerialValue* newsValue = SerialValue::find(fields, "newsArticles");
  newsArticles = newsValue ? readRecords<StashedNewsArticle>(*newsValue)
                           : std::vector<std::shared_ptr<StashedNewsArticle>>();
}

void StashedDay::registerRecords(kit::SerialRegistry& registry) {
  registry.addClass<StashedDay>(kClassName);
  registry.addClass<StashedCriminal>(StashedCriminal::kClassName);
  registry.addClass<StashedNewsArticle>(StashedNewsArticle::kClassName);
  registry.addClass<booth::Citation>(booth::Citation::kClassName);
  registry.addClass<booth::ConfiscatedPaper>(booth::ConfiscatedPaper::kClassName);
  registry.addEnum(booth::kCitationTypeEnumName, {{"WARNING", 0}, {"LASTWARNING", 0}, {"PENALTY", 0}});
  registry.addEnum(AttackResult::kEnumName, {{"NONE", 0},
                                             {"FAILED_DIDNOTHING", 0},
                                             {"FAILED_FIREDGUN", 0},
                                             {"SOLVED", 0},
                                             {"HIT_INNOCENT", 1},
                                             {"HIT_GUARD", 1},
                                             {"HIT_TARGET", 1}});
  booth::FactSnapshot::registerRecords(registry);
}

}  // namespace stash
