#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace booth {

// How a document comes onto the desk. ONDESK carries where it lies open,
// from the desk's top-left corner; the other values carry nothing.
class Reveal {
 public:
  // Declaration order; the index is stored in snapshots.
  enum class Kind : int32_t {
    DOCKED = 0,
    FROMSLOT = 1,
    PRINTBOTTOM = 2,
    SPITFROMRIGHT = 3,
    ONDESK = 4,
    INFILER = 5,
    PRINTTOP = 6,
    ONWALL = 7
  };

  static Reveal DOCKED() { return Reveal(Kind::DOCKED); }
  static Reveal FROMSLOT() { return Reveal(Kind::FROMSLOT); }
  static Reveal PRINTBOTTOM() { return Reveal(Kind::PRINTBOTTOM); }
  static Reveal SPITFROMRIGHT() { return Reveal(Kind::SPITFROMRIGHT); }
  static Reveal ONDESK(int32_t x, int32_t y) { return Reveal(Kind::ONDESK, x, y); }
  static Reveal INFILER() { return Reveal(Kind::INFILER); }
  static Reveal PRINTTOP() { return Reveal(Kind::PRINTTOP); }
  static Reveal ONWALL() { return Reveal(Kind::ONWALL); }

  Kind kind() const { return kind_; }
  int32_t index() const { return static_cast<int32_t>(kind_); }
  // The arguments of ONDESK; 0 for the others.
  int32_t x() const { return x_; }
  int32_t y() const { return y_; }
  // "FROMSLOT", "ONDESK(120,80)" ...
  std::string toString() const;
  bool operator==(const Reveal& other) const = default;

  // The reveal rule of a document kind, compared whole and case-sensitively:
  // "printbottom", "spitfromright", "infiler", "printtop"; a text beginning
  // with "ondesk" gives ONDESK with the numbers of the first match of
  // "ondesk:(\d+),(\d+)" (any case), or ONDESK(0, 0) without one; any other
  // text gives FROMSLOT. DOCKED and ONWALL never come from a rule.
  static Reveal fromRule(std::string_view rule);

 private:
  explicit Reveal(Kind kind, int32_t x = 0, int32_t y = 0) : kind_(kind), x_(x), y_(y) {}

  Kind kind_ = Kind::FROMSLOT;
  int32_t x_ = 0;
  int32_t y_ = 0;
};

}  // namespace booth
