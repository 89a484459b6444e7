/*
 * Turns a day in progress into snapshot fields and back. The id and facts are handled by hand, and
 * the rest follows two tables of rows, one for the DayProgress part and one for what the day drew,
 * which drive both writing and reading. Range checks hang on the rows and run once the whole table
 * has been read. The records named in these fields must be registered through registerRecords
 * before a text holding them can be read.
 */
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

// The guards of the street (the border scene's roster).
constexpr int32_t kNumStreetGuards = 5;

// A count of entrants: 0 to kMaxCount, or, with `within`, to that count of
// the day less the count `less`.
fields::Row<DayProgress> entrantCount(const char* key, int32_t DayProgress::*member,
                                      int32_t DayProgress::*within = nullptr,
                                      int32_t DayProgress::*less = nullptr) {
  // The member pointers are captured by value, since the row outlives this call. With 10 entrants
  // made and 4 processed as paid, the unpaid count may be 0 to 6.
  fields::Row<DayProgress> row = fields::row(key, member);
  row.check = [key, member, within, less](const DayProgress& day) {
    const int32_t most =
        within == nullptr ? fields::kMaxCount : day.*within - (less != nullptr ? day.*less : 0);
    fields::intIn(day.*member, StashedDay::kClassName, key, 0, most);
  };
  // A bound taken from another count waits for the second pass, when numMadeTravelers has itself
  // been checked. The paid row also stands before the unpaid one, so the subtraction cannot go
  // below 0.
  row.checkAfter = within != nullptr;
  return row;
}

// A count of the street's guards: 0 to the five of the roster.
fields::Row<DayProgress> guardCount(const char* key, int32_t DayProgress::*member) {
  // The bound is fixed, so this check runs in the first pass. It also runs when the field is
  // missing, on the default value put in its place.
  fields::Row<DayProgress> row = fields::row(key, member);
  row.check = [key, member](const DayProgress& day) {
    fields::intIn(day.*member, StashedDay::kClassName, key, 0, kNumStreetGuards);
  };
  return row;
}

// A count of the men an attack sends into the street: 0 to the runner and
// the two men of the largest attack.
fields::Row<DayProgress> attackerCount(const char* key, int32_t DayProgress::*member) {
  static constexpr int32_t kMostAttackers = 3;
  fields::Row<DayProgress> row = fields::row(key, member);
  // Like the guards' count, this depends on no other field and needs no second pass.
  row.check = [key, member](const DayProgress& day) {
    fields::intIn(day.*member, StashedDay::kClassName, key, 0, kMostAttackers);
  };
  return row;
}

// The day's kept part, key by key, in the order of the text: those
// detained and those processed are among those made.
const std::vector<fields::Row<DayProgress>>& dayProgressRows() {
  using P = DayProgress;
  // Writing follows this order, while reading finds each field by key. The attack result brings
  // its own writer and reader because valueOf and readInto have no form for it.
  static const std::vector<fields::Row<P>> rows = {
      entrantCount("numDetains", &P::numDetains, &P::numMadeTravelers),
      entrantCount("numProcessedTravelersPaid", &P::numProcessedTravelersPaid, &P::numMadeTravelers),
      entrantCount("numProcessedTravelersUnpaid", &P::numProcessedTravelersUnpaid, &P::numMadeTravelers,
                   &P::numProcessedTravelersPaid),
      fields::row("attackResult", &P::attackResult, &StashedDay::writeAttackResult,
                  &StashedDay::readAttackResult),
      entrantCount("numMadeTravelers", &P::numMadeTravelers),
      fields::row("hadBomber", &P::hadBomber),
      fields::row("hadPoisoning", &P::hadPoisoning),
      fields::row("bribeMoney", &P::bribeMoney),
      fields::row("tokenIds", &P::tokenIds),
      fields::row("nightEventIds", &P::nightEventIds),
      fields::row("citations", &P::citations),
      fields::row("confiscatedRerivi", &P::confiscatedRerivi),
      fields::later(guardCount("numGuardsLost", &P::numGuardsLost)),
      fields::later(fields::row("runnerGotThrough", &P::runnerGotThrough)),
      fields::later(fields::row("attackerHitByTranq", &P::attackerHitByTranq)),
      fields::later(fields::row("attackerHitByRifle", &P::attackerHitByRifle)),
      fields::later(attackerCount("numAttackersDown", &P::numAttackersDown)),
      fields::later(fields::row("markedManGotThrough", &P::markedManGotThrough)),
  };
  return rows;
}

// What the day drew that a resumed day keeps, after its kept part: fields
// that the first snapshots lack (a day without them draws fresh ones).
const std::vector<fields::Row<StashedDay>>& drawnRows() {
  using D = StashedDay;
  // A table of its own, because these members belong to StashedDay and a row of DayProgress cannot
  // reach them.
  static const std::vector<fields::Row<D>> rows = {
      fields::later(fields::row("criminals", &D::criminals)),
      fields::later(fields::row("newsArticles", &D::newsArticles)),
  };
  return rows;
}

}  // namespace

SerialValue StashedDay::writeAttackResult(const AttackResult& result) {
  std::vector<SerialValue> args;
  // Only kinds with a flag carry an argument, in step with the 1 beside the HIT_ names in
  // registerRecords.
  if (result.hasFlag()) args.push_back(SerialValue::boolean(result.isTranq()));
  return SerialValue::enumValue(AttackResult::kEnumName, std::string(result.name()), std::move(args),
                                result.index());
}

AttackResult StashedDay::readAttackResult(const SerialValue& value) {
  const SerialValue::EnumData& data = value.asEnum();
  const std::optional<AttackResult::Kind> kind = AttackResult::kindFromName(data.constructor);
  // Both the enumeration's name and the constructor must match, so a like-named constructor of
  // another enumeration is refused.
  if (data.enumName != AttackResult::kEnumName || !kind) {
    throw std::runtime_error("Not an attack result: " + data.enumName + "." + data.constructor);
  }
  // A kind written without arguments, such as SOLVED, gives false; HIT_TARGET written with true
  // gives true.
  const bool flag = !data.args.empty() && data.args.front().asBool();
  return AttackResult::make(*kind, flag);
}

SerialValue::Fields StashedDay::serialFields() const {
  SerialValue::Fields out = {
      {"id", SerialValue::integer(id)},
      {"facts", facts ? booth::FactSnapshot::write(*facts) : SerialValue::null()},
  };
  // The rows append to out, so the text holds id and facts first, then the kept part, then what
  // was drawn.
  fields::writeRows(dayProgressRows(), *this, out);
  fields::writeRows(drawnRows(), *this, out);
  return out;
}

void StashedDay::setSerialFields(const SerialValue::Fields& fields) {
  id = SerialValue::field(fields, "id").asInt();
  // A null store stays null, matching what serialFields writes for a day without facts.
  facts = booth::FactSnapshot::read(SerialValue::field(fields, "facts"));
  // Throws on a missing older field or a count out of range, before the drawn fields are read.
  fields::readRows(dayProgressRows(), fields, *this);
  fields::readRows(drawnRows(), fields, *this);
}

void StashedDay::registerRecords(kit::SerialRegistry& registry) {
  registry.addClass<StashedDay>(kClassName);
  registry.addClass<StashedCriminal>(StashedCriminal::kClassName);
  registry.addClass<StashedNewsArticle>(StashedNewsArticle::kClassName);
  registry.addClass<booth::Citation>(booth::Citation::kClassName);
  registry.addClass<booth::ConfiscatedPaper>(booth::ConfiscatedPaper::kClassName);
  registry.addEnum(booth::kCitationTypeEnumName, {{"WARNING", 0}, {"LASTWARNING", 0}, {"PENALTY", 0}});
  // These names must agree with those AttackResult gives and takes, as the result is written and
  // read by name.
  registry.addEnum(AttackResult::kEnumName, {{"NONE", 0},
                                             {"FAILED_DIDNOTHING", 0},
                                             {"FAILED_FIREDGUN", 0},
                                             {"SOLVED", 0},
                                             {"HIT_INNOCENT", 1},
                                             {"HIT_GUARD", 1},
                                             {"HIT_TARGET", 1}});
  // The facts field nests these records, so a day's text needs them registered too. Another part
  // must not register them again, as a name registered twice throws.
  booth::FactSnapshot::registerRecords(registry);
}

}  // namespace stash
