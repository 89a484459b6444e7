#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "steps/Op.h"

namespace booth {

class ErrorContext;

// A fault an entrant can carry: a named block of steps from the faults file
// or from an entrant's script. Its requirement steps decide whether it fits
// an entrant; its other steps are applied when it is given. Made once when
// its file is read and shared by every entrant that gets it.
//
// Parts of the id carry meaning: "<speech>" anywhere marks a fault in what
// the entrant says, "Kind-Hidden" a fault that hides the document Kind, and
// the prefix "ALWAYS" a fault given to every entrant it fits.
class Error {
 public:
  // `source` is the block made from the fault's line (its children are the
  // fault's steps); the group is the id itself when none is given.
  Error(std::string id, std::optional<std::string> groupId, const OpPtr& source);

  std::string id;
  // The steps of the block's child lines (null when the source has none).
  OpListPtr ops;
  // Documents the fault needs; filled only from a one-token requirement
  // given directly as a source (a file block gives none).
  std::vector<std::string> requiredPaperIds;
  // Faults of one group count as one kind when a fault is chosen.
  std::string groupId;

  // Every requirement step of `ops` holds: one token names a document the
  // entrant carries; three or more are a condition on the context's data;
  // none or two always hold. Nested steps are not looked at.
  bool getMatchesContext(const ErrorContext& context) const;
  bool isSpeechError() const;
  // The document a "Kind-Hidden" fault hides: the id before its first "-".
  std::optional<std::string> getHiddenPaperId() const;
  // Adds the token of a one-token requirement at the front of
  // requiredPaperIds; any other step adds nothing.
  void collectPaperIds(const OpPtr& op);
  // One step that names data that does not exist.
  struct Problem {
    // The step's index in `ops`.
    size_t step = 0;
    // What Helper::validate said; for a block, one line per failing child.
    std::string message;
  };
  // Checks every step against the data (Helper::validate) and gives the
  // problems found (none when all is known). They are also logged; the
  // fault stays usable either way.
  std::vector<Problem> validate() const;
  // A development listing on the logger's verbose level.
  void dumpToTrace() const;

  static constexpr const char* kSpeechMark = "<speech>";
  static constexpr const char* kHiddenMark = "-Hidden";
};

}  // namespace booth
