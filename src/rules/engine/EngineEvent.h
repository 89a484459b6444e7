#pragma once

#include <cstdint>

namespace booth {

// The steps of one visit at the booth, in the order the booth tells them to
// the visit engine. Only ENTERING_START carries an argument: whether the
// entrant walked up within the shift. Declaration order is the index.
class EngineEvent {
 public:
  enum class Kind : int32_t {
    EMPTY_START = 0,
    ENTERING_START = 1,
    ENTERING_FINISH = 2,
    WELCOMING_START = 3,
    WORKING_START = 4,
    WORKING_INTRO = 5,
    WORKING_FINISH = 6,
    WAITINGTOLEAVE_START = 7,
    PROCESSING_FINISH = 8,
  };

  static constexpr EngineEvent EMPTY_START() { return EngineEvent(Kind::EMPTY_START); }
  static constexpr EngineEvent ENTERING_START(bool withinShift) {
    return EngineEvent(Kind::ENTERING_START, withinShift);
  }
  static constexpr EngineEvent ENTERING_FINISH() { return EngineEvent(Kind::ENTERING_FINISH); }
  static constexpr EngineEvent WELCOMING_START() { return EngineEvent(Kind::WELCOMING_START); }
  static constexpr EngineEvent WORKING_START() { return EngineEvent(Kind::WORKING_START); }
  static constexpr EngineEvent WORKING_INTRO() { return EngineEvent(Kind::WORKING_INTRO); }
  static constexpr EngineEvent WORKING_FINISH() { return EngineEvent(Kind::WORKING_FINISH); }
  static constexpr EngineEvent WAITINGTOLEAVE_START() { return EngineEvent(Kind::WAITINGTOLEAVE_START); }
  static constexpr EngineEvent PROCESSING_FINISH() { return EngineEvent(Kind::PROCESSING_FINISH); }

  constexpr Kind kind() const { return kind_; }
  constexpr int32_t index() const { return static_cast<int32_t>(kind_); }
  // The argument of ENTERING_START; false for the others.
  constexpr bool withinShift() const { return withinShift_; }
  constexpr bool operator==(const EngineEvent& other) const = default;

 private:
  constexpr explicit EngineEvent(Kind kind, bool withinShift = false)
      : kind_(kind), withinShift_(withinShift) {}

  Kind kind_;
  bool withinShift_;
};

// The booth's action buttons. The index is the number of the button's bit
// in the engine's enabled set.
enum class EngineAction : int32_t { FINGERPRINT = 0, SEARCH = 1, DETAIN = 2, DENIALREASON = 3 };

constexpr int32_t engineActionBit(EngineAction action) { return int32_t{1} << static_cast<int32_t>(action); }

// What cutting a wire of the time bomb did.
enum class TimeBombWireResult : int32_t { NONE = 0, EXPLODE = 1, DISARM = 2 };

}  // namespace booth
