// The value of every fact printed on an entrant's documents: the true one,
// derived from the entrant and the day, or a wrong one for the inspector to
// find. Every draw comes from the general random source.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/DateSettings.h"
#include "calendar/Gregorian.h"
#include "calendar/Tools.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/Util.h"
#include "data/Facts.h"
#include "data/Speeches.h"
#include "entrants/Day.h"
#include "entrants/Feature.h"
#include "entrants/FingerprintCode.h"
#include "entrants/Traveler.h"
#include "entrants/TravelerName.h"
#include "facts/Fact.h"
#include "media/Lang.h"
#include "rules/Env.h"

namespace booth {

namespace {

// How often a wrong value is drawn again before the data is taken to offer
// no value that differs from the true one.
constexpr int32_t kMaxRedraws = 10000;

// A uniform draw in [0, 1).
double random() { return Random::next(); }
double lerp(double a, double b) { return Util::lerp(a, b, random()); }
// The integer part, cut toward zero; 0 for what is not a finite number.
int32_t whole(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int32_t>(std::trunc(value));
}

std::string localized(const std::string& id) { return data::Facts::getLocalized(id); }
std::string capitals(const std::string& text) { return StringUtil::toUpperCaseU(text); }
std::string orEmpty(const std::optional<std::string>& text) { return text ? *text : std::string(); }

std::shared_ptr<FactValue> textValue(const std::string& text) { return std::make_shared<FactValue>(text); }
std::shared_ptr<FactValue> shownValue(const std::string& text, const std::string& shown) {
  auto value = std::make_shared<FactValue>(text);
  value->setLocalizedText(shown);
  return value;
}
std::shared_ptr<FactValue> dateValue(const altdate::Gregorian& date) {
  return std::make_shared<FactValue>(altdate::DateSettings::format(date, true), nullptr,
                                     std::make_shared<altdate::Gregorian>(date));
}
altdate::Gregorian shifted(const altdate::Gregorian& date, double days) {
  altdate::Gregorian out = date;
  out.set_value(date.get_value() + days);
  return out;
}
// The first day of a month counted from January of `year` (month 12 is the
// next January, month -1 the December before).
altdate::Gregorian firstOfMonth(const altdate::Gregorian& like, int32_t year, int32_t month) {
  const int32_t carry = month >= 0 ? month / 12 : -((11 - month) / 12);
  altdate::Gregorian out = like;
  out.set(false, like.getTimezone(), year + carry, month - carry * 12, 1);
  return out;
}

// Draws until the value differs from `current`; a data set that offers no
// other value ends with an error instead of drawing for ever.
std::string drawOther(const std::string& path, const std::string& current,
                      const std::function<std::string()>& draw) {
  for (int32_t i = 0; i < kMaxRedraws; ++i) {
    std::string drawn = draw();
    if (drawn != current) return drawn;
  }
  throw std::runtime_error("No other value for the fact: " + path);
}

}  // namespace

std::shared_ptr<FactValue> Env::makeFactValue(const std::string& path, bool valid, bool confusing) {
  const std::string paperId = Fact::getPaperId(path);
  const std::string factId = Fact::getFactId(path);
  const altdate::Gregorian& now = get_nowDate();
  const bool harder = day->hasFeature(Feature::HARDER);

  if (factId == "Exists" || factId == "Visible") return textValue(valid ? "YES" : "NO");
  if (factId == "UseDate") return dateValue(valid ? now : shifted(now, lerp(1, 30)));
  if (factId == "ExpirationDate") {
    if (!valid) return dateValue(shifted(now, -lerp(1, 30)));
    // A record is made before the document's facts; a fact asked for
    // without one (a step on a document not present) shows the day itself.
    const auto info = paperInfos.find(paperId);
    if (info == paperInfos.end() || !info->second->expirationDate) return dateValue(now);
    return dateValue(*info->second->expirationDate);
  }
  if (factId == "NowDate") {
    const std::optional<std::string> format = data::Facts::getFactFormat(path, std::nullopt);
    if (!format) return dateValue(now);
    std::string text = altdate::Tools::format(now, *format);
    text = StringUtil::replaceAll(text, "\\n", "\n");
    text = StringUtil::replaceAll(text, "  ", " ");
    return std::make_shared<FactValue>(text, nullptr, std::make_shared<altdate::Gregorian>(now));
  }
  if (factId.rfind("Emblem", 0) == 0) {
    if (valid) return textValue("VALID");
    return textValue(random() >= 0.75 ? "NONE" : "INVALID");
  }
  if (factId.size() >= 8 && factId.rfind("Criminal", 0) == 0) {
    const int32_t index = FactValue::parseInt(factId.substr(8));
    const bool known = index >= 0 && static_cast<size_t>(index) < day->criminals.size();
    return textValue(known ? std::to_string(index) : std::string());
  }

  // Everything below is the entrant's; documents made before the first
  // entrant (the staying ones at creation) show nothing of it.
  static const std::vector<std::string> kEntrantFacts = {
      "BirthDate",   "WorkEndDate", "Name",         "IssuingCity", "Nation",       "AccessNations",
      "IdNumber",    "Gender",      "Face",         "Description", "Fingerprints", "Thumbprint",
      "Height",      "Weight",      "Duration",     "Purpose",     "Job",          "District",
      "Nationality", "Contraband",  "VaccineDates", "VaccineDrugs"};
  const bool entrantFact =
      std::find(kEntrantFacts.begin(), kEntrantFacts.end(), factId) != kEntrantFacts.end();
  if (entrantFact && !traveler) return textValue("");
  const Traveler* t = traveler.get();

  if (factId == "BirthDate") {
    const altdate::Gregorian birth = t->getBirthDate(now);
    if (valid) return dateValue(birth);
    const double days = lerp(10, 1825);
    return dateValue(shifted(birth, random() < 0.5 ? -days : days));
  }
  if (factId == "WorkEndDate") {
    const double duration = FactValue::parseFloat(orEmpty(t->duration));
    const double months = std::isfinite(duration) ? duration : 0;
    if (valid)
      return dateValue(firstOfMonth(now, now.getYear(), now.getMonth() + 1 + whole(std::ceil(months))));
    const int32_t k = whole(lerp(1, 12));
    return dateValue(firstOfMonth(now, now.getYear(), now.getMonth() + whole(std::floor(months)) - k));
  }
  if (factId == "Name") {
    const std::string format = orEmpty(data::Facts::getFactFormat(path));
    auto name = std::make_shared<TravelerName>(t->name);
    if (!valid) {
      name = std::make_shared<TravelerName>(random() >= 0.5 ? t->name.getRandomInvalidated()
                                                            : t->name.getRandomAlias());
    }
    return std::make_shared<FactValue>(name->getFormatted(format), name);
  }
  if (factId == "IssuingCity") {
    const std::string city = orEmpty(t->issuingCity);
    if (valid) return shownValue(city, localized(city));
    if (random() < 0.25)
      return shownValue(TravelerName::makeAlias(city), TravelerName::makeAlias(localized(city)));
    if (harder && random() < 0.25) {
      return shownValue(TravelerName::makeTypo(city), TravelerName::makeTypo(localized(city)));
    }
    const std::string nation =
        drawOther(path, orEmpty(t->nationality), [] { return orEmpty(data::Facts::getRandomNationality()); });
    const std::string other = data::Facts::getRandomIssuingCity(nation);
    return shownValue(other, localized(other));
  }
  if (factId == "Nation") {
    std::string nation = orEmpty(t->nationality);
    if (!valid) {
      nation = drawOther(path, nation, [] { return orEmpty(data::Facts::getRandomNationality()); });
    }
    return shownValue(StringUtil::toUpperAscii(nation), capitals(localized(nation)));
  }
  if (factId == "AccessNations") {
    const int32_t count = whole(lerp(2, 5));
    const std::vector<std::string> nations = data::Facts::getRandomAccessNations(valid, count);
    return shownValue(StringUtil::toUpperAscii(StringUtil::join(nations, ", ")),
                      capitals(StringUtil::join(data::Facts::getLocalizedAll(nations), ", ")));
  }
  if (factId == "IdNumber") {
    if (valid) return textValue(t->idNumber);
    if (!harder || random() >= 0.5) return textValue(Traveler::makeRandomIdNumber());
    if (random() >= 0.25) return textValue(Traveler::invalidateIdNumber(t->idNumber));
    return textValue(TravelerName::makeTypo(t->idNumber));
  }
  if (factId == "Gender") {
    const bool male = (valid || confusing) ? t->male : !t->male;
    // Text ids: env_lettermale env_letterfemale
    return shownValue(male ? "M" : "F", Lang::text.get(male ? "env_lettermale" : "env_letterfemale"));
  }
  if (factId == "Face") {
    if (valid) return textValue("VALID");
    return textValue(t->face->spec.getInvalid().toString());
  }
  if (factId == "Description") {
    std::vector<std::string> descriptions;
    if (t->face && t->face->meta) {
      for (const auto& [part, text] : valid ? t->face->meta->decorationYes : t->face->meta->decorationNo) {
        descriptions.push_back(text);
      }
    }
    // A face whose sheet describes nothing of the kind gets no description.
    if (descriptions.empty()) return textValue("");
    const auto index = static_cast<size_t>(whole(static_cast<double>(descriptions.size()) * random()));
    const std::string& chosen = descriptions[std::min(index, descriptions.size() - 1)];
    return textValue(capitals(
        data::Speeches::applyGenderSwitches(chosen, t->male ? data::Gender::MALE : data::Gender::FEMALE)));
  }
  if (factId == "Fingerprints" || factId == "Thumbprint") {
    if (valid) return textValue(t->fingerprintCode.toString());
    return textValue(
        drawOther(path, t->fingerprintCode.toString(), [] { return FingerprintCode().toString(); }));
  }
  if (factId == "Height") {
    const int32_t height = t->get_heightInCm();
    if (valid) return textValue(std::to_string(height) + "cm");
    const int32_t d = whole(10 + 10 * random());
    return textValue(std::to_string(random() <= 0.5 ? height - d : height + d) + "cm");
  }
  if (factId == "Weight") {
    if (valid) return textValue(std::to_string(t->weight) + "kg");
    return textValue(std::to_string(t->weight - whole(3 + 2 * random())) + "kg");
  }
  if (factId == "Duration") {
    std::string duration = orEmpty(t->duration);
    if (!valid)
      duration = drawOther(path, duration, [] { return orEmpty(data::Facts::getRandomDuration()); });
    return shownValue(duration, data::Facts::getDurationText(duration));
  }
  if (factId == "Purpose") {
    std::string purpose = orEmpty(t->purpose);
    if (!valid) {
      const std::optional<std::string> rules = day->facts->getValueText("Day/Rules");
      const std::optional<std::string> nation = t->nationality;
      purpose = drawOther(path, purpose, [&] {
        return orEmpty(data::Facts::getRandomPurpose(nation, rules, std::nullopt, true));
      });
    }
    return shownValue(purpose, capitals(localized(purpose)));
  }
  if (factId == "Job") return shownValue(orEmpty(t->job), localized(orEmpty(t->job)));
  if (factId == "Nationality") return shownValue(orEmpty(t->nationality), localized(orEmpty(t->nationality)));
  if (factId == "Contraband") return textValue(orEmpty(t->contrabandTypes));
  if (factId == "District") {
    std::string district = orEmpty(t->district);
    std::string shown = localized(district);
    if (!valid) {
      if (harder && random() < 0.5) {
        district = TravelerName::makeTypo(district);
        shown = TravelerName::makeTypo(shown);
      } else {
        district = TravelerName::makeAlias(district);
        shown = TravelerName::makeAlias(shown);
      }
    }
    return shownValue(district, capitals(Lang::getReplaced(localized("district"), shown)));
  }
  if (factId == "VaccineDates") {
    std::vector<std::string> lines;
    altdate::Gregorian date = shifted(now, valid ? lerp(-730.484, -30) : lerp(-3652.42, -1460.968));
    for (int32_t i = 0; i < t->numVaccines; ++i) {
      if (i > 0) date = shifted(date, lerp(1, 2));
      lines.push_back(altdate::DateSettings::format(date, true));
    }
    return textValue(StringUtil::join(lines, "\n"));
  }
  if (factId == "VaccineDrugs") {
    static const std::string kRequired = "POLIO";
    std::vector<std::string> drugs;
    if (valid) drugs.push_back(kRequired);
    int32_t draws = 0;
    while (static_cast<int32_t>(drugs.size()) < t->numVaccines) {
      if (++draws > kMaxRedraws) throw std::runtime_error("No other value for the fact: " + path);
      const std::string drug = data::Facts::getRandomVaccine();
      if (drug == kRequired || std::find(drugs.begin(), drugs.end(), drug) != drugs.end()) continue;
      drugs.push_back(drug);
    }
    std::vector<std::string> shuffled;
    for (const int32_t i : Util::makeShuffledArray(static_cast<int32_t>(drugs.size())))
      shuffled.push_back(drugs[i]);
    return shownValue(StringUtil::join(shuffled, "\n"),
                      StringUtil::join(data::Facts::getLocalizedAll(shuffled), "\n"));
  }
  if (factId == "Alias") return textValue(Lang::text.get("env_noalias"));

  // Any other fact: the rule book and the bulletin show what was stored for
  // them (the value object itself); other documents show nothing.
  if (paperId == "Bulletin" || paperId == "Rules") {
    if (auto stored = getFactValue(path)) return stored;
  }
  return textValue("");
}

}  // namespace booth
