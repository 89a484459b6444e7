#pragma once

#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "data/FaceCiteDef.h"
#include "data/InvalidateDef.h"
#include "kit/Point.h"

namespace data {

class PaperDef;
class WorldDef;

// One fact a document kind carries, from a "fact" element of a "paper" in
// the facts file: its path, default value, how the rules write it, the
// range of its expiry draw, and its invalidation and citation rules.
class FactDef {
 public:
  // One line of debugGetInvalidatedPathDescriptions.
  struct PathDescription {
    std::string path;
    std::string desc;
  };

  static constexpr double kDefaultRangeLow = 10;
  static constexpr double kDefaultRangeHigh = 30;
  // The furthest ahead an expiry may be drawn: a hundred years, in days.
  static constexpr double kMaxRangeDays = 36525;

  // Reads the element for the paper. `id` and `val` are the ones an
  // expansion gives; without them the element's own attributes are read
  // ("fact is missing attribute id" without an id). Throws XmlAccess::Error
  // for a child "invalidate" without "path" or "cite" without "val", and for
  // a "range" of two numbers not both from 0 to kMaxRangeDays ("fact
  // Passport/ExpirationDate: range \"60 99999\" is not two numbers of days
  // from 0 to 36525") or whose low end is above its high end ("range \"900
  // 60\" has its low end above its high end"); a range that is not two
  // numbers reads as 10 to 30.
  FactDef(const PaperDef& paper, pugi::xml_node element, const std::optional<std::string>& id = std::nullopt,
          const std::optional<std::string>& val = std::nullopt);

  // Whether this fact, wrong with the value text `value` on an entrant of
  // `nation`, also makes `path` wrong: some rule names the path, and its
  // nation, when / whenNot conditions all hold (exact texts).
  bool getInvalidatesPath(const std::string& value, const std::string& nation, const std::string& path) const;
  // The citation line for this fact holding `value`: the first rule
  // without `when`, with `when` equal to the value, or with a `when` that
  // starts with "*" and occurs whole (the "*" included) in the value; else
  // `val` for a fact of the rule book; else the localised "missing"
  // template for "Exists" and "Visible", and the localised "cite" template
  // for any other fact, with "$paper" and "$fact" filled in.
  std::string getCite(const WorldDef& world, const std::string& value) const;
  std::vector<PathDescription> debugGetInvalidatedPathDescriptions() const;

  std::string path;
  std::string id;
  std::string val;
  std::string valLoc;
  std::string prefix;
  bool editable = false;
  std::optional<std::string> format;
  // x the lower, y the upper bound of the expiry draw, in days.
  kit::Point range{kDefaultRangeLow, kDefaultRangeHigh};
  bool noticeErrors = true;
  std::vector<InvalidateDef> invalidateDefs;
  std::vector<FaceCiteDef> citeDefs;
};

}  // namespace data
