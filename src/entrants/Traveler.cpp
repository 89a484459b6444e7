/*
 * Draws one entrant from its definition, the fault chosen for it and the day's supply of faces and
 * criminals, then answers questions about the result. The constructor settles the fault first,
 * because it can change sex, face and name; the id number, birthday, height and weight follow,
 * each resting on what was settled before. Scripted values replace drawn ones or make the draw
 * unnecessary. Pictures and contraband are made when first asked for and kept, so changing the
 * fields behind them afterwards has no effect on them.
 */
#include "entrants/Traveler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "calendar/Gregorian.h"
#include "core/BitmapDataUtil.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "core/Util.h"
#include "data/Bodies.h"
#include "data/Error.h"
#include "data/Errors.h"
#include "data/Faces.h"
#include "data/TravelerSpec.h"
#include "kit/BitmapData.h"
#include "steps/Helper.h"

namespace booth {

namespace {

// Exactly 32 symbols, the number makeRandomIdNumber scales its draws by; I, O, Y and Z are left
// out.
constexpr const char* kIdSymbols = "0123456789ABCDEFGHJKLMNPQRSTUVWX";

std::string orNull(const std::optional<std::string>& text) { return text.value_or("null"); }

// A scripted value that is not what its variable holds: the file, the
// entrant, the variable, the value and what it should be.
[[noreturn]] void badScripted(const std::string& specId, const std::string& name, const std::string& value,
                              const char* expected) {
  throw std::runtime_error("assets/data/Travelers.txt: " + specId + ": " + name + " \"" + value +
                           "\" is not " + expected);
}

// False for an empty text and for signs or blanks, so that a text that passes can go to std::stoi;
// the callers also limit the length, which keeps the number from overflowing.
bool allDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "1948-03-12": a real day of the calendar, years 1800 to 2100.
Traveler::ScriptedDate scriptedDate(const std::string& specId, const std::string& name,
                                    const std::string& text) {
  const std::vector<std::string> parts = StringUtil::split(text, "-");
  constexpr const char* kExpected = "a date written year-month-day (1948-03-12)";
  // The widths are fixed: "1948-3-12" is refused because its month has one digit.
  if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() != 2 || parts[2].size() != 2) {
    badScripted(specId, name, text, kExpected);
  }
  for (const std::string& part : parts) {
    if (!allDigits(part)) badScripted(specId, name, text, kExpected);
  }
  Traveler::ScriptedDate out{std::stoi(parts[0]), std::stoi(parts[1]), std::stoi(parts[2])};
  static constexpr int32_t kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (out.year % 4 == 0 && out.year % 100 != 0) || out.year % 400 == 0;
  // The month is checked before it indexes kDays, and && stops there when it is out of range.
  // February counts 29 days less one outside leap years: 29 February passes for 2000, but not for
  // 1900, which divides by 100 and not by 400.
  const bool real = out.year >= 1800 && out.year <= 2100 && out.month >= 1 && out.month <= 12 &&
                    out.day >= 1 && out.day <= kDays[out.month - 1] - (out.month == 2 && !leap ? 1 : 0);
  if (!real) badScripted(specId, name, text, "a day of the calendar");
  return out;
}

// 1 to 364, spread evenly over the texts (FNV-1a).
int32_t dayOfYearFrom(const std::string& text) {
  // Unsigned arithmetic wraps around by definition, and the cast makes bytes above 127 count the
  // same whether char is signed or not, so a text gives the same day on every platform. The
  // remainder is 0 to 363, hence the 1 added at the end.
  uint32_t hash = 2166136261u;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return 1 + static_cast<int32_t>(hash % 364u);
}

// Starts from a copy of today to stay in its time zone. A scripted month counts from 1 and the
// calendar's from 0, so March goes in as 2.
altdate::Gregorian dateOf(const Traveler::ScriptedDate& date, const altdate::Gregorian& today) {
  altdate::Gregorian out = today;
  out.set(false, today.timezone, date.year, date.month - 1, date.day);
  return out;
}

}  // namespace

// The order of the random draws is part of the result: moving, adding or dropping one deals
// different people for the same seed. day.nextFaceSpec must be callable unless the script or a
// criminal gives the face; day.selectCriminal may be empty.
Traveler::Traveler(const TravelerSpec& spec, std::shared_ptr<const Error> error, const DayDraws& day) {
  const auto var = [&](const char* name) { return spec.resolve(name); };
  criminalIndex = -1;
  specId = spec.id.value_or("");
  nationality = var("nation");
  initialPaperIds = spec.initialPaperIds;
  responseOp = Op::RUNSTEPS(std::string(), std::make_shared<const OpList>(spec.responseOps));
  purpose = var("purpose");
  job = var("job");
  district = var("district");
  duration = var("duration");
  issuingCity = var("issuingCity");
  contrabandTypes = var("contrabandTypes");
  customFactGroups = spec.customFactGroups;
  special = var("special");
  forceDeny = var("forceDeny") == "true";
  slow = var("slow") == "true";
  const auto detain = var("canDetain");
  // Unlike forceDeny and slow, which need the word "true", this holds when the script says
  // nothing; any value but "true" turns it off.
  canDetain = !detain || *detain == "true";
  customLeaveDir = var("leaveDir");
  numVaccines = Random::next() > 0.5 ? 2 : 3;
  // The definition's own fault takes precedence over the one passed in, and must do so before the
  // fault's id is examined below.
  if (spec.customError) error = spec.customError;
  if (!contrabandTypes) contrabandTypes = data::Bodies::getRandomNonBombContrabandType();
  if (const auto want = var("want")) wantPaperIdRegs.push_back(std::make_shared<Regex>(*want, "i"));
  std::optional<face::Spec> recipe;
  if (const auto text = var("face")) recipe = face::Spec::fromString(*text);
  // Any value but "M", or none, makes the entrant female; a criminal picked below brings a sex of
  // its own.
  male = var("gender") == "M";

  modifiedError = error;
  bool confusing = false;
  bool flipNameSex = false;
  if (error) {
    if (error->id.find("Traveler-ConfusingGender") != std::string::npos) {
      confusing = true;
      // About half of these entrants also get a name of the other sex. For a man, the face is
      // drawn from the women's and the name may be a woman's too.
      flipNameSex = Random::next() > 0.5;
    } else if (error->id.find("Traveler-Criminal") != std::string::npos) {
      const bool forceSex = var("genderForced") == "YES";
      std::optional<CriminalPick> criminal;
      if (day.selectCriminal) criminal = day.selectCriminal(specId, forceSex, male);
      if (criminal) {
        criminalIndex = criminal->index;
        // The criminal's sex and face replace the scripted ones here, before name and weight are
        // worked out from them.
        male = criminal->face.male;
        recipe = criminal->face;
        const std::string index = Num::formatInt(criminalIndex);
        modifiedError = data::Errors::findError("Bulletin-Criminal" + index);
        customFactGroups->push_back(
            FactGroup("Criminal", {FactGroupPath("Bulletin/Criminal" + index), FactGroupPath(".*/Face")}));
      } else {
        // Without a criminal to become, the entrant goes on with no fault at all rather than one
        // nothing would show.
        modifiedError = nullptr;
      }
    }
  }
  // A scripted face or a criminal's is already there and takes no face from the day; a scripted
  // face also skips the search for a confusing one, though the name may still be flipped.
  if (!recipe) {
    if (confusing) {
      // Faces of the other sex until one may pass for this one; the faces
      // file marks such faces for both sexes, and a thousand draws without
      // one means it marks none.
      for (int attempt = 0;; ++attempt) {
        face::Spec drawn = day.nextFaceSpec(!male);
        if (data::Faces::getMetadata(drawn).isOkForConfusingGender()) {
          recipe = drawn;
          break;
        }
        if (attempt >= 1000) throw std::runtime_error("Faces.xml: no face may pass for the other sex");
      }
    } else {
      recipe = day.nextFaceSpec(male);
    }
  }
  face = std::make_shared<face::Face>(*recipe, false);
  name = TravelerName(flipNameSex ? !male : male);
  name.randomize();
  // Written as first name, "-", last name. An empty half keeps the drawn name, so "-Novak" fixes
  // the last name alone.
  if (const auto scripted = var("name")) {
    const std::vector<std::string> pieces = StringUtil::split(*scripted, "-");
    if (!pieces.empty() && !pieces[0].empty()) name.first = pieces[0];
    if (pieces.size() > 1 && !pieces[1].empty()) name.last = pieces[1];
  }
  const auto id = var("idNumber");
  idNumber = id ? *id : makeRandomIdNumber();
  // Has to wait until number and name are final, since the day is worked out from their text.
  daysSinceBirthday = dayOfYearFrom(idNumber + " " + name.first + " " + name.last);
  // A recurring person's script fixes what does not change between visits;
  // the draws are made all the same, so that a seed deals the same people.
  fingerprintCode = FingerprintCode();
  if (const auto prints = var("prints")) {
    if (prints->size() != 5 || !allDigits(*prints)) badScripted(specId, "prints", *prints, "five digits");
    fingerprintCode = FingerprintCode::fromString(*prints);
  }
  heightInMeters = face->get_heightInMeters() - Random::next() * 0.1;
  if (const auto cm = var("height")) {
    // Anything but one to three digits becomes 0 and fails the range check, so "1.72" is refused
    // while "172" gives 1.72 m.
    const int32_t value = allDigits(*cm) && cm->size() <= 3 ? std::stoi(*cm) : 0;
    if (value < 100 || value > 230) badScripted(specId, "height", *cm, "a height of 100 to 230 (cm)");
    heightInMeters = value / 100.0;
  }
  if (const auto born = var("born")) bornOn = scriptedDate(specId, "born", *born);
  // The document id is part of the variable's name, so the variables are searched by prefix
  // instead of asked for one by one: "expiresPassport" stores its date under "Passport". A bare
  // "expires" is passed over.
  for (const auto& [name, value] : spec.vars) {
    if (name.rfind("expires", 0) == 0 && name.size() > 7) {
      expiresOn[name.substr(7)] = scriptedDate(specId, name, value);
    }
  }
  const int32_t bmi = face->meta ? face->meta->bmi : 24;
  const double h = heightInMeters;
  // Body mass index times height squared gives kilograms: 24 at 1.80 m is 77.76, cut to 77. The
  // height must be final here, so a scripted one counts too. The factor then corrects the result
  // by sex, with a smaller factor for a heavier body.
  const int32_t w0 = Num::truncToInt(bmi * h * h);
  const double factor =
      male ? Util::lerpScale(w0, 60, 100, 1.3, 1.0) : Util::lerpScale(w0, 40, 100, 1.0, 0.8);
  weight = Num::truncToInt(w0 * factor);
}

// Rounds to the nearest centimetre: 1.746 m gives 175. Cutting off instead could lose a centimetre
// of a scripted height that floating point holds slightly too low.
int32_t Traveler::get_heightInCm() const { return Num::floorToInt(heightInMeters * 100 + 0.5); }

altdate::Gregorian Traveler::getBirthDate(const altdate::Gregorian& today) const {
  if (bornOn) return dateOf(*bornOn, today);
  const double age = face->meta ? face->meta->age : 40.0;
  altdate::Gregorian born = today;
  born.set(false, today.timezone, today.year - Num::floorToInt(age), today.month, today.day);
  // The calendar's value counts days, so the subtraction crosses month and year ends by itself.
  // With a face of 40.6 years and 30 days since the birthday, 23 November becomes 24 October,
  // forty years back.
  born.set_value(born.get_value() - daysSinceBirthday);
  return born;
}

std::optional<altdate::Gregorian> Traveler::getScriptedExpiry(const std::string& paperId,
                                                              const altdate::Gregorian& today) const {
  const auto found = expiresOn.find(paperId);
  if (found == expiresOn.end()) return std::nullopt;
  return dateOf(found->second, today);
}

std::shared_ptr<kit::BitmapData> Traveler::makeBodyBitmapData(bool front) const {
  // The same fallback of 24 as for the weight and the contraband, so a face without metadata gets
  // one consistent build.
  const int32_t bmi = face->meta ? face->meta->bmi : 24;
  const auto sheet = data::Bodies::getBodyBitmapData(data::Bodies::getBodyId(male, bmi));
  const double half = sheet->get_width() / 2;
  return BitmapDataUtil::copy(*sheet, kit::Rectangle{front ? 0 : half, 0, half, 160});
}

const std::shared_ptr<kit::BitmapData>& Traveler::get_bodyFrontBitmapData() {
  if (!bodyFront_) bodyFront_ = makeBodyBitmapData(true);
  return bodyFront_;
}

const std::shared_ptr<kit::BitmapData>& Traveler::get_bodyBackBitmapData() {
  if (!bodyBack_) bodyBack_ = makeBodyBitmapData(false);
  return bodyBack_;
}

const std::map<std::string, std::shared_ptr<Contraband>>& Traveler::getContrabands() {
  // Being unset means not looked up yet, while an empty map means nothing is carried. The map is
  // created before the lookup so that an empty result is kept as well and not looked up again.
  if (!contrabands_) {
    contrabands_.emplace();
    const int32_t bmi = face->meta ? face->meta->bmi : 24;
    // An entrant without a contraband type carries nothing.
    if (contrabandTypes) {
      if (auto item = data::Bodies::getContraband(data::Bodies::getBodyId(male, bmi), contrabandTypes)) {
        (*contrabands_)[item->loc] = item;
      }
    }
  }
  return *contrabands_;
}

std::shared_ptr<kit::BitmapData> Traveler::getContrabandBitmapData(const std::string& loc) {
  const auto& all = getContrabands();
  const auto found = all.find(loc);
  return found == all.end() ? nullptr : found->second->bitmapData;
}

// Made from the recipe of the live face, so the documents show the same person, whether it was
// scripted, drawn or a criminal's.
const std::shared_ptr<face::Face>& Traveler::get_docFace() {
  if (!docFace_) docFace_ = std::make_shared<face::Face>(face->spec, true);
  return docFace_;
}

OpListPtr Traveler::getResponseRunOps(const std::optional<std::string>& key) const {
  if (!responseOp) return nullptr;
  return Helper::getRunOps(responseOp, key);
}

// Joins the same list as the script's "want" pattern, and like it ignores upper and lower case.
void Traveler::addWantPaperId(const std::string& pattern) {
  wantPaperIdRegs.push_back(std::make_shared<Regex>(pattern, "i"));
}

void Traveler::addRejectPaperId(const std::string& pattern) {
  rejectPaperIdRegs.push_back(std::make_shared<Regex>(pattern, "i"));
}

bool Traveler::canGivePaper(const std::string& paperId) const {
  if (wantPaperIdRegs.empty()) return false;
  // Rejects come first, so a paper matched by both lists is refused, whichever pattern was added
  // first.
  for (const auto& reject : rejectPaperIdRegs) {
    if (reject->match(paperId)) return false;
  }
  for (const auto& want : wantPaperIdRegs) {
    if (want->match(paperId)) return true;
  }
  return false;
}

// Absent texts read "null" and an absent fault "-". The document list is read without a check and
// must be set.
std::string Traveler::getDescription() const {
  return specId + " " + orNull(nationality) + " " + orNull(duration) + "months " + orNull(purpose) + " " +
         "\n  RERIVI: " + StringUtil::join(*initialPaperIds, ", ") + " " +
         "\n  ERRORS: " + (modifiedError ? modifiedError->id : std::string("-")) +
         "\n  RESPONSE: " + Helper::toString(responseOp);
}

std::string Traveler::makeRandomIdNumber() {
  std::string out;
  for (int i = 0; i < 10; ++i) {
    if (i == 5) out += '-';
    // A draw of 0.5 picks place 16, "G". The limit of 31 keeps a draw of exactly 1 from reading
    // past the last symbol.
    out += kIdSymbols[std::min(31, Num::truncToInt(32 * Random::next()))];
  }
  return out;
}

std::string Traveler::invalidateIdNumber(const std::string& id) {
  // Drawn before the id is looked at, so even an empty id uses up ten draws. Both dashes stand at
  // place 5 in an id of the usual form, so the dash is never the symbol that changes.
  const std::string fresh = makeRandomIdNumber();
  if (id.empty()) return id;
  // Only places where the fresh number has a different symbol can change;
  // an id of dashes alone (or beyond the fresh number's length) has none.
  bool any = false;
  for (size_t p = 0; p < id.size() && p < fresh.size(); ++p) any = any || fresh[p] != id[p];
  if (!any) return id;
  // Ends because at least one place is known to differ. Places that agree, or lie beyond the fresh
  // number, are drawn again, which leaves each place that can change an equal chance.
  for (;;) {
    const auto p = static_cast<size_t>(Num::truncToInt(static_cast<double>(id.size()) * Random::next()));
    if (p < fresh.size() && p < id.size() && fresh[p] != id[p]) {
      std::string out = id;
      out[p] = fresh[p];
      return out;
    }
  }
}

}  // namespace booth
