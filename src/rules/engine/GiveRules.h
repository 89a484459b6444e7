#pragma once

#include <functional>
#include <string>
#include <vector>

#include "papers/Approval.h"

namespace booth {

class PaperDef;

// Whether the entrant takes a document back now: the rule the booth asks
// while a document is dragged towards the entrant, and the fast booth asks
// for every document before letting the entrant go. Kept apart from the
// visit engine, which fills in the question, so that the nine rules can be
// read and tested in one place.
class GiveRules {
 public:
  struct Question {
    // The queue holds a step that is not speech: the entrant is still busy.
    bool queueBusy = false;
    // The document's kind; null when the engine has no record of it.
    const PaperDef* def = nullptr;
    // The ids of the day's confiscated papers kept in this document, when it
    // is a filer envelope, in order of confiscation.
    std::vector<std::string> envelopeOfIds;
    // Whether the entrant wants a document id back (its want patterns match
    // and no reject pattern does). Unset: no entrant, who wants nothing.
    std::function<bool(const std::string& id)> travelerAccepts;
    // A stamp was put on any document in this visit.
    bool haveStampedSomething = false;
    // The stamps on the document; asked only when the last rule decides.
    std::function<Approval()> approval;
  };

  // The first rule that applies answers:
  // 1. the entrant is still busy: no;
  // 2. no record: no;
  // 3. a traded document: yes;
  // 4. an envelope holding a confiscated paper the entrant wants: yes;
  // 5. a document the entrant wants: yes;
  // 6. nothing stamped yet in this visit: no;
  // 7. not the entrant's own document: no;
  // 8. a document that takes no stamp: yes;
  // 9. yes exactly when it carries a decision (approved or denied).
  static bool canGive(const Question& question);
};

}  // namespace booth
