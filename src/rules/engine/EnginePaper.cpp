/*
 * Ties one document copy to its stamps, which are held not in the record but as a fact in Env
 * under the copy's own path. Reading and writing both go through that path, and both stop early
 * for a kind that takes no stamp.
 */
#include "rules/engine/EnginePaper.h"

#include "papers/PaperId.h"
#include "rules/Env.h"

namespace booth {

EnginePaper::EnginePaper(PaperDefPtr def_, int32_t multiPaperIndex_)
    : def(std::move(def_)), multiPaperIndex(multiPaperIndex_) {
  idWithIndex = PaperId::makeIdWithIndex(def->id, multiPaperIndex);
}

Approval EnginePaper::getApproval(const Env& env) const {
  if (!def->stampable) return Approval();
  return Approval::fromString(env.getFactValueText(getApprovalPath()));
}

void EnginePaper::setApproval(const Approval& approval, Env& env) const {
  if (!def->stampable) return;
  env.applyOp(Op::SETFACT(getApprovalPath(), approval.toString()));
}

}  // namespace booth
