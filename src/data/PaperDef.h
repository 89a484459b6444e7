#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace altdate {
class Gregorian;
}

namespace data {

class FactDef;
class WorldDef;

// One document kind of the facts file ("paper" below the root): how long
// it stays in the booth, whether an entrant may hold several, what it is
// worth, and the facts it carries.
class PaperDef {
 public:
  // Reads the element. The world is needed for the placeholders of its
  // facts: a fact whose id holds "[NATIONS]" becomes one fact per nation
  // (its value's "[ISSUINGCITIES]" the nation's localised cities, one a
  // line); otherwise a value holding "[DISTRICTS]" gets the localised
  // districts, one a line. Throws XmlAccess::Error for a missing "id" of
  // the paper or a fact, "path" of a "clearconfusion", and a nation or
  // district without the attribute a placeholder reads.
  PaperDef(const WorldDef& world, pugi::xml_node element);

  // Appends the definitions one "fact" element gives.
  void addFactDefs(const WorldDef& world, pugi::xml_node element);

  // A new expiry date `date` + a random number of days from the range of
  // the kind's "ExpirationDate" fact (a copy of `date` when the kind has
  // none). A stay of `duration` months stretches a range that reaches past
  // 700 days so that the document outlasts the stay. Never the object it
  // was given, so the caller may change either.
  std::shared_ptr<altdate::Gregorian> generateExpirationDate(const altdate::Gregorian& date,
                                                             double duration) const;

  std::string id;
  // "desc": read, and offered to translators, but nothing shows it.
  std::optional<std::string> cite;
  // "day" or "game": the document stays in the booth from one entrant to
  // the next ("game": also from day to day).
  std::optional<std::string> stay;
  bool multi = false;
  int32_t money = 0;
  std::optional<std::string> sayTrade;
  std::optional<std::string> achievementId;
  bool noticeErrors = true;
  std::vector<std::shared_ptr<const FactDef>> factDefs;
  // The same in path order, one per path (of two with one path, the later).
  std::vector<std::shared_ptr<const FactDef>> factDefsByPath;
  std::vector<std::string> clearConfusionPaths;

 private:
  void addFactDefsOf(const WorldDef& world, pugi::xml_node element);
};

}  // namespace data
