#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "facts/FactGroup.h"

namespace booth {

// How two facts of an entrant relate when the player compares them: not at
// all (no group holds both), agreeing (with whether the pair was cleared as
// a confusion) or disagreeing (the fact behind one of them is invalid).
class FactRelationship {
 public:
  // Declaration order; the index is stored in snapshots.
  enum class Kind : int32_t { NONE = 0, AGREE = 1, DISAGREE = 2 };

  static FactRelationship NONE() { return FactRelationship(Kind::NONE, false); }
  static FactRelationship AGREE(bool cleared) { return FactRelationship(Kind::AGREE, cleared); }
  static FactRelationship DISAGREE() { return FactRelationship(Kind::DISAGREE, false); }

  Kind kind() const { return kind_; }
  int32_t index() const { return static_cast<int32_t>(kind_); }
  // The argument of AGREE; false for the others.
  bool cleared() const { return cleared_; }
  // "NONE", "AGREE(true)", "AGREE(false)" or "DISAGREE".
  std::string toString() const;
  bool operator==(const FactRelationship& other) const = default;

  // The judgement of two paths a and b: the first group holding both gives
  // their proxied paths; DISAGREE when the fact behind either is invalid,
  // else AGREE, cleared when a or b is among the cleared paths. NONE when
  // no group holds both.
  static FactRelationship judge(const std::vector<FactGroup>& groups, const std::string& a,
                                const std::string& b,
                                const std::function<bool(const std::string& path)>& isInvalid,
                                const std::vector<std::string>& clearedPaths);

 private:
  FactRelationship(Kind kind, bool cleared) : kind_(kind), cleared_(cleared) {}

  Kind kind_ = Kind::NONE;
  bool cleared_ = false;
};

}  // namespace booth
