#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace booth {

// The kinds of stamp the inspector presses. Declaration order is the index,
// and the index is the number of the type's bit in an Approval.
enum class ApprovalType : int32_t { NONE = 0, APPROVED = 1, DENIED = 2, REASONED = 3 };

// The stamps one document carries, or the decision handed back to the
// entrant. A denial always wins over an approval: the two are never both
// present, whatever the order in which they came. A small value: every
// operation that makes a new approval leaves its arguments alone.
class Approval {
 public:
  Approval() = default;
  // Empty, with the type added (NONE adds nothing).
  explicit Approval(ApprovalType type) { applyType(type); }

  // Adds one stamp: APPROVED only while not denied; DENIED clears APPROVED;
  // REASONED is independent; NONE changes nothing.
  void applyType(ApprovalType type);
  // Whether that stamp is present; never for NONE.
  bool get(ApprovalType type) const;
  bool isApproved() const { return get(ApprovalType::APPROVED); }
  bool isDenied() const { return get(ApprovalType::DENIED); }
  bool isReasoned() const { return get(ApprovalType::REASONED); }
  // A decision is on it: approved or denied.
  bool isApprovedOrDenied() const { return isApproved() || isDenied(); }
  // "APPROVED", "DENIED" and "REASONED" of the stamps present, in that
  // order and without a separator; "" for none.
  std::string toString() const;
  bool operator==(const Approval& other) const = default;

  // Both sets together, the denial winning.
  static Approval combine(const Approval& a, const Approval& b);
  // Each of the three words found anywhere in the text (case matters) adds
  // its stamp, in the order APPROVED, DENIED, REASONED; any other text gives
  // the empty approval.
  static Approval fromString(std::string_view text);

  // Bit n set: the type of index n is present.
  int32_t flags = 0;
};

}  // namespace booth
