#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "papers/Approval.h"
#include "papers/PaperDef.h"

namespace booth {

class Env;

// The visit engine's record of one document copy in play: on the desk, in
// the entrant's hands or in the filer. It knows the kind and the copy; the
// stamps on it are a fact of the visit (idWithIndex + "/Approval"), kept
// and saved with the entrant's other facts, which the record reads and
// writes.
class EnginePaper {
 public:
  EnginePaper(PaperDefPtr def, int32_t multiPaperIndex);

  const std::string& get_id() const { return def->id; }
  // The path of the stamps' fact.
  std::string getApprovalPath() const { return idWithIndex + "/Approval"; }

  // The stamps in that environment: always empty on a kind that takes no
  // stamp, whatever a script wrote there.
  Approval getApproval(const Env& env) const;
  // Writes the stamps as the document's fact; nothing on a kind that takes
  // no stamp.
  void setApproval(const Approval& approval, Env& env) const;

  PaperDefPtr def;
  // The id of this copy: the kind's id for copy 0, else id + "_" + copy.
  std::string idWithIndex;
  int32_t multiPaperIndex = 0;
};

using EnginePaperPtr = std::shared_ptr<EnginePaper>;

}  // namespace booth
