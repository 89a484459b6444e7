/*
 * Builds a citation with its consequence line and moves it to and from snapshot fields. The line
 * is composed once, at construction, and stored as finished text; reading restores it as written
 * and does not look it up again.
 */
#include "records/Citation.h"

#include <iterator>
#include <stdexcept>
#include <utility>

#include "core/EnumNames.h"
#include "core/Money.h"
#include "media/Lang.h"

namespace booth {

namespace {

// In the order of CitationType, because a type's value selects its name.
constexpr std::string_view kTypeNames[] = {"WARNING", "LASTWARNING", "PENALTY"};
static_assert(std::size(kTypeNames) == 3);

}  // namespace

std::string_view citationTypeName(CitationType type) { return enumName(kTypeNames, type); }

std::optional<CitationType> citationTypeFromName(std::string_view name) {
  return enumFromName<CitationType>(kTypeNames, name);
}

Citation::Citation(CitationType type_, std::string message_, int32_t penaltyCost_)
    : type(type_), message(std::move(message_)), penaltyCost(penaltyCost_) {
  // The cost enters the text only for a PENALTY; a warning given a cost still keeps it in
  // penaltyCost.
  switch (type) {
    case CitationType::WARNING:
      penaltyMessage = Lang::text.get("citation_warning");
      break;
    case CitationType::LASTWARNING:
      penaltyMessage = Lang::text.get("citation_lastwarning");
      break;
    case CitationType::PENALTY:
      penaltyMessage = Lang::repl.get("citation_penalty").get(Money::format(penaltyCost));
      break;
  }
}

// The type is written with both its name and its index, but reading goes by the name alone.
kit::SerialValue::Fields Citation::serialFields() const {
  return {
      {"type", kit::SerialValue::enumValue(kCitationTypeEnumName, std::string(citationTypeName(type)), {},
                                           static_cast<int32_t>(type))},
      {"message", kit::SerialValue::text(message)},
      {"penaltyMessage", kit::SerialValue::text(penaltyMessage)},
      {"penaltyCost", kit::SerialValue::integer(penaltyCost)},
  };
}

void Citation::setSerialFields(const kit::SerialValue::Fields& fields) {
  const kit::SerialValue::EnumData& typeValue = kit::SerialValue::field(fields, "type").asEnum();
  const std::optional<CitationType> readType = citationTypeFromName(typeValue.constructor);
  // The enumeration's name must match too, so a "WARNING" from another enumeration is refused. The
  // check precedes the first assignment, so a bad type leaves the citation untouched.
  if (!readType || typeValue.enumName != kCitationTypeEnumName) {
    throw std::runtime_error("Not a citation type: " + typeValue.enumName + "." + typeValue.constructor);
  }
  type = *readType;
  message = kit::SerialValue::field(fields, "message").asString();
  penaltyMessage = kit::SerialValue::field(fields, "penaltyMessage").asString();
  penaltyCost = kit::SerialValue::field(fields, "penaltyCost").asInt();
}

}  // namespace booth
