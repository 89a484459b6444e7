/*
 * Keeps a document's stamps as bits in one integer and holds to the rule that a denial beats an
 * approval. Changes made here pass through applyType, so combine and fromString start from an
 * empty value and get that rule from it.
 */
#include "papers/Approval.h"

namespace booth {

namespace {

// The enum's index is the shift: APPROVED gives 2, DENIED 4 and REASONED 8. NONE would give 1, a
// bit applyType does not set and get refuses to report.
int32_t bit(ApprovalType type) { return 1 << static_cast<int32_t>(type); }

}  // namespace

void Approval::applyType(ApprovalType type) {
  switch (type) {
    case ApprovalType::APPROVED:
      if (!isDenied()) flags |= bit(ApprovalType::APPROVED);
      break;
    case ApprovalType::DENIED:
      flags |= bit(ApprovalType::DENIED);
      flags &= ~bit(ApprovalType::APPROVED);
      break;
    case ApprovalType::REASONED:
      flags |= bit(ApprovalType::REASONED);
      break;
    case ApprovalType::NONE:
      break;
  }
}

bool Approval::get(ApprovalType type) const { return type != ApprovalType::NONE && (flags & bit(type)) != 0; }

std::string Approval::toString() const {
  std::string text;
  if (isApproved()) text += "APPROVED";
  if (isDenied()) text += "DENIED";
  if (isReasoned()) text += "REASONED";
  return text;
}

Approval Approval::combine(const Approval& a, const Approval& b) {
  Approval out;
  if (a.isReasoned() || b.isReasoned()) out.applyType(ApprovalType::REASONED);
  if (a.isDenied() || b.isDenied()) {
    out.applyType(ApprovalType::DENIED);
  } else if (a.isApproved() || b.isApproved()) {
    out.applyType(ApprovalType::APPROVED);
  }
  return out;
}

Approval Approval::fromString(std::string_view text) {
  Approval out;
  if (text.find("APPROVED") != std::string_view::npos) out.applyType(ApprovalType::APPROVED);
  // For "APPROVEDDENIED" the approval is set first and cleared here, leaving flags at 4.
  if (text.find("DENIED") != std::string_view::npos) out.applyType(ApprovalType::DENIED);
  if (text.find("REASONED") != std::string_view::npos) out.applyType(ApprovalType::REASONED);
  return out;
}

}  // namespace booth
