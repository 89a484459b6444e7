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
#include <string_view>
#include <vector>

#include "calendar/DateSettings.h"
#include "calendar/Gregorian.h"
#include "calendar/Tools.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/Util.h"
#include "data/Facts.h"
#include "data/Feature.h"
#include "data/Speeches.h"
#include "entrants/Day.h"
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

// What a maker of a fact's value is told.
struct FactAsk {
  const Env& env;
  const std::string& path;
  const std::string& paperId;
  const std::string& factId;
  bool valid;
  bool confusing;
  const altdate::Gregorian& now;
  bool harder;
  // The entrant; set whenever a row of the entrant's facts is asked.
  const Traveler* t;
};

std::shared_ptr<FactValue> makeExists(const FactAsk& a) { return textValue(a.valid ? "YES" : "NO"); }

std::shared_ptr<FactValue> makeUseDate(const FactAsk& a) {
  return dateValue(a.valid ? a.now : shifted(a.now, lerp(1, 30)));
}

std::shared_ptr<FactValue> makeExpirationDate(const FactAsk& a) {
  if (!a.valid) return dateValue(shifted(a.now, -lerp(1, 30)));
  // A record is made before the document's facts; a fact asked for
  // without one (a step on a document not present) shows the day itself.
  const auto info = a.env.paperInfos.find(a.paperId);
  if (info == a.env.paperInfos.end() || !info->second->expirationDate) return dateValue(a.now);
  return dateValue(*info->second->expirationDate);
}

std::shared_ptr<FactValue> makeNowDate(const FactAsk& a) {
  const std::optional<std::string> format = data::Facts::getFactFormat(a.path, std::nullopt);
  if (!format) return dateValue(a.now);
  std::string text = altdate::Tools::format(a.now, *format);
  text = StringUtil::replaceAll(text, "\\n", "\n");
  text = StringUtil::replaceAll(text, "  ", " ");
  return std::make_shared<FactValue>(text, nullptr, std::make_shared<altdate::Gregorian>(a.now));
}

std::shared_ptr<FactValue> makeEmblem(const FactAsk& a) {
  if (a.valid) return textValue("VALID");
  return textValue(random() >= 0.75 ? "NONE" : "INVALID");
}

std::shared_ptr<FactValue> makeCriminal(const FactAsk& a) {
  const int32_t index = FactValue::parseInt(a.factId.substr(8));
  const bool known = index >= 0 && static_cast<size_t>(index) < a.env.day->criminals.size();
  return textValue(known ? std::to_string(index) : std::string());
}

std::shared_ptr<FactValue> makeBirthDate(const FactAsk& a) {
  const altdate::Gregorian birth = a.t->getBirthDate(a.now);
  if (a.valid) return dateValue(birth);
  const double days = lerp(10, 1825);
  return dateValue(shifted(birth, random() < 0.5 ? -days : days));
}

std::shared_ptr<FactValue> makeWorkEndDate(const FactAsk& a) {
  const double duration = FactValue::parseFloat(orEmpty(a.t->duration));
  const double months = std::isfinite(duration) ? duration : 0;
  if (a.valid)
    return dateValue(firstOfMonth(a.now, a.now.getYear(), a.now.getMonth() + 1 + whole(std::ceil(months))));
  const int32_t k = whole(lerp(1, 12));
  return dateValue(firstOfMonth(a.now, a.now.getYear(), a.now.getMonth() + whole(std::floor(months)) - k));
}

std::shared_ptr<FactValue> makeName(const FactAsk& a) {
  const std::string format = orEmpty(data::Facts::getFactFormat(a.path));
  auto name = std::make_shared<TravelerName>(a.t->name);
  if (!a.valid) {
    name = std::make_shared<TravelerName>(random() >= 0.5 ? a.t->name.getRandomInvalidated()
                                                          : a.t->name.getRandomAlias());
  }
  return std::make_shared<FactValue>(name->getFormatted(format), name);
}

std::shared_ptr<FactValue> makeIssuingCity(const FactAsk& a) {
  const std::string city = orEmpty(a.t->issuingCity);
  if (a.valid) return shownValue(city, localized(city));
  if (random() < 0.25)
    return shownValue(TravelerName::makeAlias(city), TravelerName::makeAlias(localized(city)));
  if (a.harder && random() < 0.25) {
    return shownValue(TravelerName::makeTypo(city), TravelerName::makeTypo(localized(city)));
  }
  const std::string nation = drawOther(a.path, orEmpty(a.t->nationality),
                                       [] { return orEmpty(data::Facts::getRandomNationality()); });
  const std::string other = data::Facts::getRandomIssuingCity(nation);
  return shownValue(other, localized(other));
}

std::shared_ptr<FactValue> makeNation(const FactAsk& a) {
  std::string nation = orEmpty(a.t->nationality);
  if (!a.valid) {
    nation = drawOther(a.path, nation, [] { return orEmpty(data::Facts::getRandomNationality()); });
  }
  return shownValue(StringUtil::toUpperAscii(nation), capitals(localized(nation)));
}

std::shared_ptr<FactValue> makeAccessNations(const FactAsk& a) {
  const int32_t count = whole(lerp(2, 5));
  const std::vector<std::string> nations = data::Facts::getRandomAccessNations(a.valid, count);
  return shownValue(StringUtil::toUpperAscii(StringUtil::join(nations, ", ")),
                    capitals(StringUtil::join(data::Facts::getLocalizedAll(nations), ", ")));
}

std::shared_ptr<FactValue> makeIdNumber(const FactAsk& a) {
  if (a.valid) return textValue(a.t->idNumber);
  if (!a.harder || random() >= 0.5) return textValue(Traveler::makeRandomIdNumber());
  if (random() >= 0.25) return textValue(Traveler::invalidateIdNumber(a.t->idNumber));
  return textValue(TravelerName::makeTypo(a.t->idNumber));
}

std::shared_ptr<FactValue> makeGender(const FactAsk& a) {
  const bool male = (a.valid || a.confusing) ? a.t->male : !a.t->male;
  // Text ids: env_lettermale env_letterfemale
  return shownValue(male ? "M" : "F", Lang::text.get(male ? "env_lettermale" : "env_letterfemale"));
}

std::shared_ptr<FactValue> makeFace(const FactAsk& a) {
  if (a.valid) return textValue("VALID");
  return textValue(a.t->face->spec.getInvalid().toString());
}

std::shared_ptr<FactValue> makeDescription(const FactAsk& a) {
  std::vector<std::string> descriptions;
  if (a.t->face && a.t->face->meta) {
    for (const auto& [part, text] :
         a.valid ? a.t->face->meta->decorationYes : a.t->face->meta->decorationNo) {
      descriptions.push_back(text);
    }
  }
  // A face whose sheet describes nothing of the kind gets no description.
  if (descriptions.empty()) return textValue("");
  const auto index = static_cast<size_t>(whole(static_cast<double>(descriptions.size()) * random()));
  const std::string& chosen = descriptions[std::min(index, descriptions.size() - 1)];
  return textValue(capitals(
      data::Speeches::applyGenderSwitches(chosen, a.t->male ? data::Gender::MALE : data::Gender::FEMALE)));
}

std::shared_ptr<FactValue> makeFingerprints(const FactAsk& a) {
  if (a.valid) return textValue(a.t->fingerprintCode.toString());
  return textValue(
      drawOther(a.path, a.t->fingerprintCode.toString(), [] { return FingerprintCode().toString(); }));
}

// A thumbprint shows the first finger alone, so a wrong one is a code whose
// first finger is not the entrant's: another code with the entrant's own
// first finger would show the right thumb.
std::shared_ptr<FactValue> makeThumbprint(const FactAsk& a) {
  const std::string own = a.t->fingerprintCode.toString();
  if (a.valid) return textValue(own);
  for (int32_t i = 0; i < kMaxRedraws; ++i) {
    std::string drawn = FingerprintCode().toString();
    if (drawn.substr(0, 1) != own.substr(0, 1)) return textValue(drawn);
  }
  throw std::runtime_error("No other value for the fact: " + a.path);
}

std::shared_ptr<FactValue> makeHeight(const FactAsk& a) {
  const int32_t height = a.t->get_heightInCm();
  if (a.valid) return textValue(std::to_string(height) + "cm");
  const int32_t d = whole(10 + 10 * random());
  return textValue(std::to_string(random() <= 0.5 ? height - d : height + d) + "cm");
}

std::shared_ptr<FactValue> makeWeight(const FactAsk& a) {
  if (a.valid) return textValue(std::to_string(a.t->weight) + "kg");
  return textValue(std::to_string(a.t->weight - whole(3 + 2 * random())) + "kg");
}

std::shared_ptr<FactValue> makeDuration(const FactAsk& a) {
  std::string duration = orEmpty(a.t->duration);
  if (!a.valid)
    duration = drawOther(a.path, duration, [] { return orEmpty(data::Facts::getRandomDuration()); });
  return shownValue(duration, data::Facts::getDurationText(duration));
}

std::shared_ptr<FactValue> makePurpose(const FactAsk& a) {
  std::string purpose = orEmpty(a.t->purpose);
  if (!a.valid) {
    const std::optional<std::string> rules = a.env.day->facts->getValueText("Day/Rules");
    const std::optional<std::string> nation = a.t->nationality;
    purpose = drawOther(a.path, purpose, [&] {
      return orEmpty(data::Facts::getRandomPurpose(nation, rules, std::nullopt, true));
    });
  }
  return shownValue(purpose, capitals(localized(purpose)));
}

std::shared_ptr<FactValue> makeJob(const FactAsk& a) {
  return shownValue(orEmpty(a.t->job), localized(orEmpty(a.t->job)));
}

std::shared_ptr<FactValue> makeNationality(const FactAsk& a) {
  return shownValue(orEmpty(a.t->nationality), localized(orEmpty(a.t->nationality)));
}

std::shared_ptr<FactValue> makeContraband(const FactAsk& a) {
  return textValue(orEmpty(a.t->contrabandTypes));
}

std::shared_ptr<FactValue> makeDistrict(const FactAsk& a) {
  std::string district = orEmpty(a.t->district);
  std::string shown = localized(district);
  if (!a.valid) {
    if (a.harder && random() < 0.5) {
      district = TravelerName::makeTypo(district);
      shown = TravelerName::makeTypo(shown);
    } else {
      district = TravelerName::makeAlias(district);
      shown = TravelerName::makeAlias(shown);
    }
  }
  return shownValue(district, capitals(Lang::getReplaced(localized("district"), shown)));
}

std::shared_ptr<FactValue> makeVaccineDates(const FactAsk& a) {
  std::vector<std::string> lines;
  altdate::Gregorian date = shifted(a.now, a.valid ? lerp(-730.484, -30) : lerp(-3652.42, -1460.968));
  for (int32_t i = 0; i < a.t->numVaccines; ++i) {
    if (i > 0) date = shifted(date, lerp(1, 2));
    lines.push_back(altdate::DateSettings::format(date, true));
  }
  return textValue(StringUtil::join(lines, "\n"));
}

std::shared_ptr<FactValue> makeVaccineDrugs(const FactAsk& a) {
  static const std::string kRequired = "POLIO";
  std::vector<std::string> drugs;
  if (a.valid) drugs.push_back(kRequired);
  int32_t draws = 0;
  while (static_cast<int32_t>(drugs.size()) < a.t->numVaccines) {
    if (++draws > kMaxRedraws) throw std::runtime_error("No other value for the fact: " + a.path);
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

std::shared_ptr<FactValue> makeAlias(const FactAsk& /*ask*/) {
  return textValue(Lang::text.get("env_noalias"));
}

// A fact id (or, with `prefix`, the start of one), whether it is the
// entrant's (documents made before the first entrant, the staying ones at
// creation, show nothing of it) and how its value is made. A new fact of
// the documents is one row.
struct FactRow {
  std::string_view id;
  bool prefix;
  bool entrant;
  std::shared_ptr<FactValue> (*make)(const FactAsk&);
};

const FactRow kFactRows[] = {
    {"Exists", false, false, makeExists},
    {"Visible", false, false, makeExists},
    {"UseDate", false, false, makeUseDate},
    {"ExpirationDate", false, false, makeExpirationDate},
    {"NowDate", false, false, makeNowDate},
    {"Emblem", true, false, makeEmblem},
    {"Criminal", true, false, makeCriminal},
    {"BirthDate", false, true, makeBirthDate},
    {"WorkEndDate", false, true, makeWorkEndDate},
    {"Name", false, true, makeName},
    {"IssuingCity", false, true, makeIssuingCity},
    {"Nation", false, true, makeNation},
    {"AccessNations", false, true, makeAccessNations},
    {"IdNumber", false, true, makeIdNumber},
    {"Gender", false, true, makeGender},
    {"Face", false, true, makeFace},
    {"Description", false, true, makeDescription},
    {"Fingerprints", false, true, makeFingerprints},
    {"Thumbprint", false, true, makeThumbprint},
    {"Height", false, true, makeHeight},
    {"Weight", false, true, makeWeight},
    {"Duration", false, true, makeDuration},
    {"Purpose", false, true, makePurpose},
    {"Job", false, true, makeJob},
    {"Nationality", false, true, makeNationality},
    {"Contraband", false, true, makeContraband},
    {"District", false, true, makeDistrict},
    {"VaccineDates", false, true, makeVaccineDates},
    {"VaccineDrugs", false, true, makeVaccineDrugs},
    {"Alias", false, false, makeAlias},
};

const FactRow* findFactRow(const std::string& factId) {
  for (const FactRow& row : kFactRows) {
    if (row.prefix ? std::string_view(factId).starts_with(row.id) : factId == row.id) return &row;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<FactValue> Env::makeFactValue(const std::string& path, bool valid, bool confusing) {
  const std::string paperId = Fact::getPaperId(path);
  const std::string factId = Fact::getFactId(path);
  if (const FactRow* row = findFactRow(factId)) {
    if (row->entrant && !traveler) return textValue("");
    const altdate::Gregorian& now = get_nowDate();
    const FactAsk ask{*this,         path,      paperId, factId,
                      valid,         confusing, now,     day->hasFeature(Feature::HARDER),
                      traveler.get()};
    return row->make(ask);
  }
  // Any other fact: the rule book and the bulletin show what was stored for
  // them (the value object itself); other documents show nothing.
  if (paperId == "Bulletin" || paperId == "Rules") {
    if (auto stored = getFactValue(path)) return stored;
  }
  return textValue("");
}

}  // namespace booth
