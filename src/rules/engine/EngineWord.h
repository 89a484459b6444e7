#pragma once

#include <cstdint>
#include <string>

namespace booth {

// An engine word of an entrant's script (an ENABLEBUTTON step) read into
// what it asks of the visit engine. The words are compared case-sensitively
// in the order of the kinds below; the first that fits decides, and a word
// that none fits is IGNORED. Whether a button word is honoured (the day's
// features, the entrant's detain button) is the engine's business: a button
// word the engine turns down is ignored like an unknown one.
class EngineWord {
 public:
  enum class Kind : int32_t {
    IGNORED,
    FINGERPRINT,  // exactly "Fingerprint"
    DETAIN,       // exactly "Detain"
    SEARCH,       // exactly "Search"
    CUSTOM,       // "Custom" + name: a custom booth action
    LEAVE,        // "Leave", "Leave Left", "Leave Right", "Leave..."
    RESIST,       // exactly "Resist"
    UNRESIST,     // exactly "Unresist"
    NEWS,         // "News" + news id
    WANT,         // "Want" + pattern of documents wanted back
    REJECT,       // "Reject" + pattern of documents refused
    NIGHT,        // "Night" + night event id
    BREAK,        // exactly "Break": ends the run
    TOMORROW,     // "Tomorrow" + entrant id booked for the next day
    END,          // "End" + ending id: ends the run
  };
  // How a LEAVE word sets the decision.
  enum class Side : int32_t { NONE, LEFT, RIGHT };

  static EngineWord parse(const std::string& word);

  Kind kind = Kind::IGNORED;
  // The argument: the name of CUSTOM (untrimmed); the trimmed rest of NEWS,
  // WANT, REJECT, NIGHT, TOMORROW and END; empty for the others.
  std::string rest;
  // "Leave Left" and "Leave Right" exactly.
  Side side = Side::NONE;

  // The characters trimmed from the rest of a word.
  static constexpr const char* kWhiteSpace = " \t\n\v\f\r";
};

}  // namespace booth
