#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "data/AutoPaperDef.h"
#include "data/ConfiscationDef.h"
#include "data/PurposeDef.h"

namespace data {

struct XmlSource;

// The world of the facts file: nations with their issuing cities, stay
// durations, jobs, districts, vaccines, purposes of entry, automatic
// papers, confiscation rules, rule-book pages, tuning values and localised
// names. It answers every random draw that makes an entrant and its
// documents, and the lookups that depend on the day's rules.
//
// The node lists keep the file's elements and read their attributes only
// when a query reaches them, so a missing attribute there fails that query
// ("nation is missing attribute cities", with the file and line), not the
// load. Every draw takes its numbers from the general random source.
class WorldDef {
 public:
  // The home nation, whose border the player guards.
  static constexpr const char* kHomeNation = "Velmora";

  // Reads the containers below the root in this order: nations, durations,
  // jobs, districts, vaccines, rulebook, misc, purposes, autopapers,
  // confiscations, locs. A missing container ("facts is missing element
  // jobs"), a purpose, automatic paper, confiscation or loc without a
  // required attribute throw XmlAccess::Error. The source keeps the
  // document alive and names the file in errors of later queries.
  WorldDef(pugi::xml_node root, std::shared_ptr<const XmlSource> source);

  // The name of a random nation when no purpose is given; otherwise a
  // random nation of the first purpose with that id (none when its list is
  // empty). Throws "Unknown purpose: " + purpose for a purpose no
  // definition has.
  std::optional<std::string> getRandomNationality(
      const std::optional<std::string>& purpose = std::nullopt) const;
  // A random piece of the nation's cities (split at ";", not trimmed);
  // "UNKNOWN" for a nation the file does not have.
  std::string getRandomIssuingCity(const std::string& nation) const;
  // These three throw, naming the list, when the file's list is empty.
  std::string getRandomDistrict() const;
  std::string getRandomJob() const;
  std::string getRandomVaccine() const;
  // A random duration whose "purposes" text contains the purpose (any
  // duration without a purpose); none when none fits.
  std::optional<std::string> getRandomDuration(
      const std::optional<std::string>& purpose = std::nullopt) const;
  // A purpose of the nation under the day's rules, drawn by weight; none
  // when nothing fits. With chooseForInvalid, only purposes that may stand
  // as a wrong value. With a fault set id, only purposes for which some
  // fault of the set can find the documents it needs (see the .cpp).
  std::optional<std::string> getRandomPurpose(const std::optional<std::string>& nation,
                                              const std::optional<std::string>& rules,
                                              const std::optional<std::string>& errorId,
                                              bool chooseForInvalid = false) const;
  // The nations in random order, without the home nation unless
  // includeHome, then cut down at random to `count` (never removing the
  // home nation). With includeHome and a count below 1 the list holds the
  // home nation alone; without it and a count below 1 the list is empty.
  std::vector<std::string> getRandomAccessNations(bool includeHome, int32_t count) const;
  // The ids of the purposes that match the nation under the rules, in file order.
  std::vector<std::string> getPotentiallyValidPurposes(const std::optional<std::string>& nation,
                                                       const std::optional<std::string>& rules) const;
  // The automatic papers of the purpose under the rules, in file order.
  std::vector<std::string> getAutoPaperIds(const std::optional<std::string>& purpose,
                                           const std::optional<std::string>& rules) const;
  // The localised text of the first duration with that value; "UNKNOWN"
  // when none has it.
  std::string getDurationText(const std::string& val) const;
  // The loc text of the id, or the id itself.
  std::string getLocalized(const std::string& id) const;
  std::vector<std::string> getLocalizedAll(const std::vector<std::string>& ids) const;
  // The misc element's attribute, "" when it has none.
  std::string getMiscAttribute(const std::string& name) const;
  // The ids of the rule-book pages shown on a day, each followed by "-":
  // a page with a "rule" only when the rule occurs in the rules text, a
  // page with a "confiscation" only when that is the day's confiscation.
  std::string getRulebookPageMask(const std::optional<std::string>& rules,
                                  const std::optional<std::string>& confiscationId) const;
  // Every nation's name, in file order.
  std::vector<std::string> debugGetNations() const;

  const ConfiscationDef* findConfiscation(const std::string& id) const;
  // The text of an attribute of a node-list element, with the file and the
  // line in the error when it is missing.
  std::string read(pugi::xml_node element, const char* attribute) const;
  const XmlSource& source() const { return *source_; }

  std::vector<pugi::xml_node> nationNodes;
  std::vector<pugi::xml_node> durationNodes;
  std::vector<pugi::xml_node> jobNodes;
  std::vector<pugi::xml_node> districtNodes;
  std::vector<PurposeDef> purposeDefs;
  std::vector<AutoPaperDef> autoPaperDefs;
  std::vector<pugi::xml_node> vaccineNodes;
  std::map<std::string, ConfiscationDef> confiscationDefs;
  pugi::xml_node miscNode;
  std::vector<pugi::xml_node> rulebookPageNodes;
  std::map<std::string, std::string> locs;

 private:
  // The `attribute` of a random element of a list, which must not be empty.
  std::string drawFrom(const std::vector<pugi::xml_node>& nodes, const char* container,
                       const char* attribute) const;

  std::shared_ptr<const XmlSource> source_;
};

// floor(n * r) for a draw r of the general random source: a uniform index
// below n (n > 0).
size_t randomIndex(size_t n);

}  // namespace data
