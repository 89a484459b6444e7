#pragma once

#include <cstdint>

namespace data {

// Which cell of an emblem's sheet to take: a random genuine variant, a
// random forged one, or a given cell.
class EmblemIndex {
 public:
  // Declaration order is the index.
  enum class Kind : int32_t { ANY_VALID = 0, ANY_INVALID = 1, AT_INDEX = 2 };

  static EmblemIndex ANY_VALID() { return EmblemIndex(Kind::ANY_VALID, 0); }
  static EmblemIndex ANY_INVALID() { return EmblemIndex(Kind::ANY_INVALID, 0); }
  static EmblemIndex AT_INDEX(int32_t cell) { return EmblemIndex(Kind::AT_INDEX, cell); }

  Kind kind() const { return kind_; }
  // The cell of AT_INDEX; 0 for the others.
  int32_t cell() const { return cell_; }
  bool operator==(const EmblemIndex& other) const = default;

 private:
  EmblemIndex(Kind kind, int32_t cell) : kind_(kind), cell_(cell) {}

  Kind kind_ = Kind::ANY_VALID;
  int32_t cell_ = 0;
};

}  // namespace data
