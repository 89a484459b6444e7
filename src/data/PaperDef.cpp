/*
 * Turns one document kind's XML element into plain fields and a list of fact definitions. The
 * constructor reads the attributes, then passes each fact element to addFactDefs, which has
 * addFactDefsOf expand placeholders and append to factDefs, and then files the new entries in
 * factDefsByPath. The two lists share the same objects. generateExpirationDate later searches
 * factDefs for the range it draws a date from.
 */
#include "data/PaperDef.h"

#include <algorithm>
#include <cmath>

#include "calendar/Gregorian.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/Util.h"
#include "core/XmlAccess.h"
#include "data/FactDef.h"
#include "data/WorldDef.h"

namespace data {

namespace {

constexpr const char* kNations = "[NATIONS]";
constexpr const char* kIssuingCities = "[ISSUINGCITIES]";
constexpr const char* kDistricts = "[DISTRICTS]";

// The localised pieces, one a line.
std::string localizedLines(const WorldDef& world, const std::vector<std::string>& ids) {
  return StringUtil::join(world.getLocalizedAll(ids), "\n");
}

}  // namespace

PaperDef::PaperDef(const WorldDef& world, pugi::xml_node element) {
  id = XmlAccess::att(element, "id");
  stay = XmlAccess::optAtt(element, "stay");
  cite = XmlAccess::optAtt(element, "desc");
  multi = XmlAccess::flag(element, "multi", false);
  noticeErrors = XmlAccess::flag(element, "noticeerrors", true);
  money = Num::parseInt(XmlAccess::optAtt(element, "money").value_or(std::string()));
  achievementId = XmlAccess::optAtt(element, "achieve");
  sayTrade = XmlAccess::optAtt(element, "saytrade");
  // Facts come after the plain attributes because each FactDef constructor receives *this. At that
  // point clearConfusionPaths is still empty.
  for (pugi::xml_node fact : XmlAccess::children(element, "fact")) addFactDefs(world, fact);
  for (pugi::xml_node clear : XmlAccess::children(element, "clearconfusion")) {
    clearConfusionPaths.push_back(XmlAccess::att(clear, "path"));
  }
}

void PaperDef::addFactDefs(const WorldDef& world, pugi::xml_node element) {
  // One element may append several definitions, so the old size marks where the new ones begin.
  const size_t first = factDefs.size();
  addFactDefsOf(world, element);
  for (size_t i = first; i < factDefs.size(); ++i) {
    const std::shared_ptr<const FactDef>& def = factDefs[i];
    // The binary search needs the list sorted by path, and inserting at the place it finds keeps
    // it so. On an equal path the newer definition takes the slot here, while factDefs keeps both.
    const auto at = std::lower_bound(factDefsByPath.begin(), factDefsByPath.end(), def->path,
                                     [](const std::shared_ptr<const FactDef>& each, const std::string& path) {
                                       return each->path < path;
                                     });
    if (at != factDefsByPath.end() && (*at)->path == def->path) {
      *at = def;
    } else {
      factDefsByPath.insert(at, def);
    }
  }
}

void PaperDef::addFactDefsOf(const WorldDef& world, pugi::xml_node element) {
  const std::string factId = XmlAccess::att(element, "id");
  const std::string val = XmlAccess::optAtt(element, "val").value_or(std::string());
  // The id is tested first, so a fact with the nations placeholder in its id keeps a districts
  // placeholder in its value unexpanded.
  if (factId.find(kNations) != std::string::npos) {
    for (pugi::xml_node nation : world.nationNodes) {
      const std::string name = XmlAccess::att(nation, "name");
      const std::string cities =
          localizedLines(world, StringUtil::split(XmlAccess::att(nation, "cities"), ";"));
      // The nation's name also replaces the nations placeholder within the value, after the cities
      // have gone in.
      const std::string nationVal =
          StringUtil::replaceAll(StringUtil::replaceAll(val, kIssuingCities, cities), kNations, name);
      factDefs.push_back(std::make_shared<const FactDef>(
          *this, element, StringUtil::replaceAll(factId, kNations, name), nationVal));
    }
  } else if (val.find(kDistricts) != std::string::npos) {
    std::vector<std::string> districts;
    for (pugi::xml_node district : world.districtNodes) districts.push_back(XmlAccess::att(district, "val"));
    factDefs.push_back(std::make_shared<const FactDef>(
        *this, element, factId, StringUtil::replaceAll(val, kDistricts, localizedLines(world, districts))));
  } else {
    factDefs.push_back(std::make_shared<const FactDef>(*this, element));
  }
}

std::shared_ptr<altdate::Gregorian> PaperDef::generateExpirationDate(const altdate::Gregorian& date,
                                                                     double duration) const {
  const auto found =
      std::find_if(factDefs.begin(), factDefs.end(),
                   [](const std::shared_ptr<const FactDef>& def) { return def->id == "ExpirationDate"; });
  // Returns before Random::next(), so a kind without this fact uses up no random number.
  if (found == factDefs.end()) return std::make_shared<altdate::Gregorian>(date);
  // A stay that is no number stretches nothing.
  if (std::isnan(duration)) duration = 0;
  double lo = (*found)->range.x;
  double hi = (*found)->range.y;
  // With a range of 10 to 800, a duration of 12 gives lo 12 * 31 + 5 = 377 and leaves hi at 800. A
  // duration of 30 gives lo 935 and pushes hi to 995, so at least 60 days remain to draw from. A
  // range ending at exactly 700 is left alone.
  if (duration != 0 && hi > 700) {
    lo = std::max(lo, duration * 31 + 5);
    hi = std::max(hi, lo + 60);
  }
  const double days = Util::lerp(lo, hi, Random::next());
  auto result = std::make_shared<altdate::Gregorian>();
  result->set_value(date.get_value() + days);
  return result;
}

}  // namespace data
