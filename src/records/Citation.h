#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/SerialRecord.h"

namespace booth {

// The kind of a citation: the first of a day is a warning, the second the
// last warning, every later one a penalty. The declaration order is the index.
enum class CitationType : int32_t {
  WARNING = 0,
  LASTWARNING = 1,
  PENALTY = 2,
};

// The enumeration's name in snapshots, and its values' names.
constexpr const char* kCitationTypeEnumName = "booth.CitationType";
std::string_view citationTypeName(CitationType type);
std::optional<CitationType> citationTypeFromName(std::string_view name);

// One citation given to the inspector for a wrong decision: its kind, the
// issuer's explanation and the line that tells the consequence. The day
// record chooses the kind and the cost (Day::addCitation); the visit engine
// writes the text. Snapshots keep it as "booth.Citation" with its members
// by name.
class Citation : public kit::SerialRecord {
 public:
  static constexpr const char* kClassName = "booth.Citation";

  // An empty warning (for the snapshot reader, which sets the members).
  Citation() = default;
  // Fills penaltyMessage from the texts: "citation_warning",
  // "citation_lastwarning", or "citation_penalty" with the cost as "$0".
  Citation(CitationType type, std::string message, int32_t penaltyCost = 0);

  CitationType type = CitationType::WARNING;
  std::string message;
  std::string penaltyMessage;
  int32_t penaltyCost = 0;

  std::string serialClassName() const override { return kClassName; }
  kit::SerialValue::Fields serialFields() const override;
  void setSerialFields(const kit::SerialValue::Fields& fields) override;
};

}  // namespace booth
