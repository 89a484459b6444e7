/*
 * Decides whether a document can be handed back by testing conditions in a fixed order, where the
 * first that applies settles the answer.
 */
#include "rules/engine/GiveRules.h"

#include "papers/PaperDef.h"

namespace booth {

bool GiveRules::canGive(const Question& q) {
  if (q.queueBusy) return false;
  if (q.def == nullptr) return false;
  if (q.def->tradeForPaperId) return true;
  if (q.travelerAccepts) {
    // One wanted paper inside is enough to give the whole envelope.
    for (const std::string& id : q.envelopeOfIds) {
      if (q.travelerAccepts(id)) return true;
    }
    if (q.travelerAccepts(q.def->id)) return true;
  }
  if (!q.haveStampedSomething) return false;
  if (!q.def->fromTraveler) return false;
  if (!q.def->stampable) return true;
  return q.approval && q.approval().isApprovedOrDenied();
}

}  // namespace booth
