#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The outcome of the day's attack on the checkpoint, as the border scene
// decides it. The declaration order is the index, and a higher index
// outranks a lower one (Day::setAttackResultWithPriority). The three HIT_
// values carry one flag: the shot came from the tranquilliser rifle.
class AttackResult {
 public:
  enum class Kind : int32_t {
    NONE = 0,
    FAILED_DIDNOTHING = 1,
    FAILED_FIREDGUN = 2,
    SOLVED = 3,
    HIT_INNOCENT = 4,
    HIT_GUARD = 5,
    HIT_TARGET = 6,
  };
  static constexpr int32_t kNumKinds = 7;
  // The enumeration's name in snapshots.
  static constexpr const char* kEnumName = "AttackResult";

  static AttackResult NONE() { return AttackResult(Kind::NONE); }
  static AttackResult FAILED_DIDNOTHING() { return AttackResult(Kind::FAILED_DIDNOTHING); }
  static AttackResult FAILED_FIREDGUN() { return AttackResult(Kind::FAILED_FIREDGUN); }
  static AttackResult SOLVED() { return AttackResult(Kind::SOLVED); }
  static AttackResult HIT_INNOCENT(bool isTranq) { return AttackResult(Kind::HIT_INNOCENT, isTranq); }
  static AttackResult HIT_GUARD(bool isTranq) { return AttackResult(Kind::HIT_GUARD, isTranq); }
  static AttackResult HIT_TARGET(bool isTranq) { return AttackResult(Kind::HIT_TARGET, isTranq); }

  AttackResult() = default;

  Kind kind() const { return kind_; }
  int32_t index() const { return static_cast<int32_t>(kind_); }
  // Whether the value carries the rifle flag (the three HIT_ values).
  bool hasFlag() const { return kind_ >= Kind::HIT_INNOCENT; }
  // The rifle flag; false for the values without one.
  bool isTranq() const { return isTranq_; }

  // "NONE", "HIT_GUARD" and so on.
  std::string_view name() const { return kindName(kind_); }
  static std::string_view kindName(Kind kind);
  static std::optional<Kind> kindFromName(std::string_view name);
  // The value of a kind with its flag (ignored by the kinds without one).
  static AttackResult make(Kind kind, bool isTranq = false);
  // "HIT_GUARD(true)", "SOLVED".
  std::string toString() const;

  bool operator==(const AttackResult& other) const = default;

 private:
  explicit AttackResult(Kind kind, bool isTranq = false) : kind_(kind), isTranq_(isTranq) {}

  Kind kind_ = Kind::NONE;
  bool isTranq_ = false;
};
