// The entrant: its draws from the definition with an injected random
// source (criminals, confusing sex, names, id numbers, height and weight),
// the body scan with contraband, and build/entrants-sheet.png with twelve
// entrants of our own content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "calendar/Gregorian.h"
#include "core/Random.h"
#include "data/Bodies.h"
#include "data/Error.h"
#include "data/Errors.h"
#include "data/Faces.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "data/Names.h"
#include "data/TravelerSpec.h"
#include "entrants/Traveler.h"
#include "entrants/face/Cycler.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "support/GamePack.h"

namespace booth {
namespace {

// The id "WALKIN" matters beyond this helper: the tests look for it in the description, in the
// call to the criminal picker and in the error messages. Variables left out of the map make the
// entrant fall back to its defaults.
std::shared_ptr<TravelerSpec> specWith(std::map<std::string, std::string> vars) {
  auto spec = std::make_shared<TravelerSpec>();
  spec->id = "WALKIN";
  spec->vars = std::move(vars);
  spec->initialPaperIds->push_back("Passport");
  return spec;
}

// The fault carries a name and an empty list of steps. The tests tell faults apart by the id, so
// nothing else needs filling in.
std::shared_ptr<const Error> errorNamed(const std::string& id) {
  return std::make_shared<Error>(id, std::nullopt,
                                 Op::RUNSTEPS(std::string(), std::make_shared<const OpList>()));
}

// The order in SetUp matters: the pack and language are loaded first, then the random source is
// seeded, and then the cycler is made.
class TravelerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Lang::load();
    Random::seed(132);
    // Dealt after the seed, so every run draws the same entrants.
    cycler.emplace();
    // The lambda reaches the cycler through the fixture, so entrants made in one test draw from
    // one running deal and do not restart it.
    day.nextFaceSpec = [this](bool male) { return cycler->getNextFaceSpec(male); };
  }
  // Optional because a plain member would be constructed before SetUp runs, that is, before the
  // pack is loaded and the seed is set.
  std::optional<face::Cycler> cycler;
  Traveler::DayDraws day;
};

TEST_F(TravelerTest, TheDefinitionsVariablesAndTheirDefaults) {
  // The two flags differ in case on purpose: "TRUE" leaves forceDeny false while "true" sets slow,
  // so these flags compare exactly.
  const auto plain = specWith({{"nation", "Bolvenia"}, {"forceDeny", "TRUE"}, {"slow", "true"}});
  const Traveler t(*plain, nullptr, day);
  EXPECT_FALSE(t.male);  // no "gender": female
  EXPECT_FALSE(t.face->spec.male);
  EXPECT_TRUE(t.canDetain);
  EXPECT_FALSE(t.forceDeny);
  EXPECT_TRUE(t.slow);
  EXPECT_EQ(t.nationality, "Bolvenia");
  EXPECT_EQ(t.initialPaperIds, plain->initialPaperIds);  // shared, not copied
  EXPECT_TRUE(t.contrabandTypes && *t.contrabandTypes != "bomb");
  EXPECT_TRUE(t.numVaccines == 2 || t.numVaccines == 3);
  EXPECT_EQ(t.criminalIndex, -1);
  EXPECT_FALSE(t.modifiedError);
  // Values the definition does not set print as "null". The 30 characters compared end inside the
  // second such value, which keeps the rest of the line out of this check.
  EXPECT_EQ(t.getDescription().substr(0, 30), "WALKIN Bolvenia nullmonths nul");
  EXPECT_NE(t.getDescription().find("\n  ERRORS: -\n  RESPONSE: RUNSTEPS"), std::string::npos);
  // Scripted name pieces: one piece, a leading "-", both.
  const struct {
    // keepsFirst and keepsLast say which drawn name survives the script. "-Varga" has an empty
    // first piece, so the first name stays as drawn and the last becomes Varga. The check relies
    // on the draw itself not giving Ilse or Varga.
    const char* name;
    bool keepsFirst;
    bool keepsLast;
  } cases[] = {{"Ilse", false, true}, {"-Varga", true, false}, {"Ilse-Varga", false, false}};
  for (const auto& c : cases) {
    const Traveler named(*specWith({{"gender", "M"}, {"name", c.name}, {"canDetain", "no"}}), nullptr, day);
    EXPECT_TRUE(named.male);
    EXPECT_FALSE(named.canDetain);
    EXPECT_EQ(named.name.first == "Ilse", !c.keepsFirst) << c.name;
    EXPECT_EQ(named.name.last == "Varga", !c.keepsLast) << c.name;
  }
  // A custom fault wins over the one passed, also over none.
  const auto custom = specWith({});
  // The fault is set on the definition, not passed in, so both entrants below must end with it:
  // one is given no fault, the other a competing one.
  custom->customError = errorNamed("Own-Fault");
  EXPECT_EQ(Traveler(*custom, nullptr, day).modifiedError->id, "Own-Fault");
  EXPECT_EQ(Traveler(*custom, errorNamed("Passport-Name"), day).modifiedError->id, "Own-Fault");
}

TEST_F(TravelerTest, ACriminalTakesTheFaceSexAndFaultOfTheBulletin) {
  const face::Spec wanted = face::Spec::fromString("M-3-4-5-6-1-0");
  std::vector<std::string> asked;
  // The picker records how it was asked and returns the wanted face with index 1. The index is
  // what later appears in the fault's name.
  day.selectCriminal = [&](const std::string& id, bool forceSex, bool male) {
    asked.push_back(id + (forceSex ? " forced " : " any ") + (male ? "M" : "F"));
    return std::optional<Traveler::CriminalPick>(Traveler::CriminalPick{1, wanted});
  };
  // The script asks for a woman with a face of her own and forces the sex, yet the picked criminal
  // overrides both: the picker is asked for "F", and the entrant is male with the bulletin's face.
  const auto spec = specWith({{"gender", "F"}, {"face", "F-1-1-1-1-1-0"}, {"genderForced", "YES"}});
  Traveler t(*spec, errorNamed("Traveler-Criminal"), day);
  EXPECT_EQ(asked, std::vector<std::string>{"WALKIN forced F"});
  EXPECT_TRUE(t.male);
  EXPECT_EQ(t.face->spec, wanted);
  EXPECT_EQ(t.get_docFace()->spec, wanted);
  EXPECT_EQ(t.criminalIndex, 1);
  ASSERT_TRUE(t.modifiedError);
  // The generic fault "Traveler-Criminal" is replaced by one that names the picked entry, here
  // index 1.
  EXPECT_EQ(t.modifiedError->id, "Bulletin-Criminal1");
  // Making the entrant writes this group into the definition it was made from. The size of 1
  // counts on a definition used for the first time.
  ASSERT_EQ(spec->customFactGroups->size(), 1u);  // the definition's own list
  EXPECT_EQ(spec->customFactGroups->at(0).id, "Criminal");
  EXPECT_EQ(spec->customFactGroups->at(0).paths.at(0).path, "Bulletin/Criminal1");
  EXPECT_EQ(spec->customFactGroups->at(0).paths.at(1).path, ".*/Face");
  // No criminal left: no fault at all.
  day.selectCriminal = [](const std::string&, bool, bool) { return std::optional<Traveler::CriminalPick>(); };
  // An empty pick drops the fault that was passed in, and the index stays at -1, the value for an
  // entrant who is no criminal.
  const Traveler none(*specWith({}), errorNamed("Traveler-Criminal"), day);
  EXPECT_FALSE(none.modifiedError);
  EXPECT_EQ(none.criminalIndex, -1);
}

TEST_F(TravelerTest, AConfusingEntrantShowsAFaceOfTheOtherSexThatMayPass) {
  std::set<bool> nameSexes;
  // Several rounds are needed because the sex of the name is drawn: a single entrant could not
  // show that both occur. The entrant's own sex stays as scripted, and the face is what changes.
  for (int round = 0; round < 16; ++round) {
    const Traveler t(*specWith({{"gender", "M"}}), errorNamed("Traveler-ConfusingGender"), day);
    EXPECT_TRUE(t.male);
    EXPECT_FALSE(t.face->spec.male);
    EXPECT_TRUE(data::Faces::getMetadata(t.face->spec).isOkForConfusingGender());
    nameSexes.insert(t.name.male);
  }
  EXPECT_EQ(nameSexes.size(), 2u);  // the name is of either sex
  // A scripted face stays.
  const Traveler scripted(*specWith({{"gender", "M"}, {"face", "M-2-2-2-2-0-0"}}),
                          errorNamed("Traveler-ConfusingGender"), day);
  EXPECT_TRUE(scripted.face->spec.male);
}

TEST_F(TravelerTest, IdNumbersHeightsAndWeights) {
  for (int round = 0; round < 200; ++round) {
    const std::string id = Traveler::makeRandomIdNumber();
    // Five characters, a dash at index 5 and five more make 11. The letters I, O, Y and Z do not
    // occur in a drawn number.
    ASSERT_EQ(id.size(), 11u);
    EXPECT_EQ(id[5], '-');
    EXPECT_EQ(id.find_first_of("IOYZ"), std::string::npos);
    const std::string wrong = Traveler::invalidateIdNumber(id);
    int differ = 0;
    // Each comparison adds 0 or 1, so the sum is the number of changed characters. It must be
    // exactly one: zero would leave a valid number, and the dash has to stay.
    for (size_t i = 0; i < 11; ++i) differ += wrong[i] != id[i];
    EXPECT_EQ(differ, 1) << id << " " << wrong;
    EXPECT_EQ(wrong[5], '-');
  }
  EXPECT_EQ(Traveler::invalidateIdNumber(""), "");  // nothing can change: no endless draw
  // A scripted id longer than a drawn one changes within the drawn length.
  const std::string longer = Traveler::invalidateIdNumber("00000-00000-00000");
  // The text has 17 characters. The change must fall within the first 11, so the last six,
  // "-00000", come back untouched.
  EXPECT_EQ(longer.substr(11), "-00000");
  EXPECT_NE(longer.substr(0, 11), "00000-00000");
  EXPECT_EQ(Traveler(*specWith({{"idNumber", "AB-12"}}), nullptr, day).idNumber, "AB-12");
  for (bool male : {true, false}) {
    for (int round = 0; round < 20; ++round) {
      const Traveler t(*specWith({{"gender", male ? "M" : "F"}}), nullptr, day);
      const double faceHeight = t.face->get_heightInMeters();
      // The entrant is as tall as the face or less than 10 cm shorter, and the weight below is
      // worked out from this final height, not from the face's.
      EXPECT_LE(t.heightInMeters, faceHeight);
      EXPECT_GT(t.heightInMeters, faceHeight - 0.1);
      const double h = t.heightInMeters;
      // Both casts cut off the fraction, so the steps are repeated here in the same order. A man
      // with bmi 24 and 1.75 m gives 73.5, cut to 73; the factor is 1.3 - 13 * 0.3 / 40 = 1.2025,
      // and 87.78 becomes 87. For men the factor falls from 1.3 at 60 to 1.0 at 100, for women
      // from 1.0 at 40 to 0.8 at 100; outside those ranges it stays at the end value.
      const int w0 = static_cast<int>(t.face->meta->bmi * h * h);
      const double factor = male ? 1.3 + (std::clamp(w0, 60, 100) - 60) * (1.0 - 1.3) / 40
                                 : 1.0 + (std::clamp(w0, 40, 100) - 40) * (0.8 - 1.0) / 60;
      EXPECT_EQ(t.weight, static_cast<int>(w0 * factor));
      EXPECT_EQ(t.get_heightInCm(), static_cast<int>(std::floor(h * 100 + 0.5)));
    }
  }
  Traveler t(*specWith({}), nullptr, day);
  // 1.625 is exact in binary, so this is a true half: 162.5 + 0.5 gives 163, where cutting off the
  // fraction would give 162.
  t.heightInMeters = 1.625;
  EXPECT_EQ(t.get_heightInCm(), 163);
  // Paper wishes: none without a want pattern, a reject pattern wins.
  EXPECT_FALSE(t.canGivePaper("Passport"));
  // The pattern is searched for anywhere in the id and without regard to case: "permit" finds
  // "EntryPermit". The reject pattern below is tied to the start, so it takes away the permit and
  // leaves the passport.
  t.addWantPaperId("pass|permit");
  EXPECT_TRUE(t.canGivePaper("EntryPermit"));
  t.addRejectPaperId("^entry");
  EXPECT_FALSE(t.canGivePaper("EntryPermit"));
  EXPECT_TRUE(t.canGivePaper("Passport"));
}

// A person who comes back keeps what the script fixes: born, height,
// prints and the expiry of a document; a value that is none of these is
// an error naming the file, the entrant, the variable and the value.
TEST_F(TravelerTest, ADrawnEntrantIsTheFacesAgeAndHasABirthdayOfItsOwn) {
  // Whole years are the common case of a face's age (parts of ages 30,
  // 50 and 40 make 42.0): such an entrant was born on the day of play
  // when the birth date was today less the age in years.
  const struct {
    const char* name;
    int32_t year, month, day;  // month from 0
  } todays[] = {
      {"the story's first day", 1982, 10, 23},
      {"the last day of a year", 1982, 11, 31},
      {"an endless run's first day", 1983, 0, 1},
      {"a leap day", 1984, 1, 29},
  };
  for (const auto& c : todays) {
    SCOPED_TRACE(c.name);
    altdate::Gregorian today;
    today.set(false, nullptr, c.year, c.month, c.day);
    std::set<int32_t> months;
    std::map<std::string, int32_t> bornOnDay;  // "month-day": entrants
    int32_t wholeAges = 0;
    // The entrants continue one deal across all four days of play, so each day sees different
    // faces. The sexes alternate.
    for (int32_t i = 0; i < 240; ++i) {
      const Traveler t(*specWith({{"gender", i % 2 == 0 ? "M" : "F"}}), nullptr, day);
      const double age = t.face->meta->age;
      if (age == std::floor(age)) ++wholeAges;
      const altdate::Gregorian born = t.getBirthDate(today);
      // The same date on every paper of the visit.
      EXPECT_EQ(t.getBirthDate(today).get_value(), born.get_value());
      // As old as the face, in whole years on the day of play.
      const bool hadBirthday = std::pair(today.month, today.day) >= std::pair(born.month, born.day);
      // The year difference is one too many until the birthday has come. On 23 November 1982,
      // stored as month 10, someone born in December 1940 gives 1982 - 1940 - 1 = 41.
      EXPECT_EQ(today.year - born.year - (hadBirthday ? 0 : 1), static_cast<int32_t>(std::floor(age)))
          << born.toString() << ", face age " << age;
      EXPECT_FALSE(born.month == today.month && born.day == today.day)
          << "born " << born.toString() << ", face age " << age;
      months.insert(born.month);
      ++bornOnDay[std::to_string(born.month) + "-" + std::to_string(born.day)];
    }
    // Without enough whole ages the birthday check above would hardly meet the case it is there
    // for.
    EXPECT_GE(wholeAges, 20);
    EXPECT_EQ(months.size(), 12u);
    int32_t most = 0;
    for (const auto& [date, n] : bornOnDay) most = std::max(most, n);
    // 240 entrants over a year average less than one per date, so more than 8 on one date would
    // mean that birthdays bunch together.
    EXPECT_LE(most, 8);
  }
}

TEST_F(TravelerTest, AScriptFixesWhatARecurringPersonKeeps) {
  const Traveler t(*specWith({{"gender", "F"},
                              {"born", "1901-09-14"},
                              {"height", "160"},
                              {"prints", "48236"},
                              {"expiresPassport", "1991-05-07"}}),
                   nullptr, day);
  altdate::Gregorian today;
  today.set(false, nullptr, 1982, 10, 23);
  const altdate::Gregorian born = t.getBirthDate(today);
  EXPECT_EQ(born.toString(), "1901-09-14");
  EXPECT_EQ(t.get_heightInCm(), 160);
  EXPECT_EQ(t.fingerprintCode.toString(), "48236");
  // The variable's name is "expires" followed by the paper's id. A paper without such a variable,
  // like ResidentCard below, gives an empty result.
  const auto expiry = t.getScriptedExpiry("Passport", today);
  ASSERT_TRUE(expiry);
  EXPECT_EQ(expiry->toString(), "1991-05-07");
  EXPECT_FALSE(t.getScriptedExpiry("ResidentCard", today));
  // The weight follows the scripted height as it follows a drawn one.
  const int w0 = static_cast<int>(t.face->meta->bmi * 1.6 * 1.6);
  EXPECT_EQ(t.weight, static_cast<int>(w0 * (1.0 + (std::clamp(w0, 40, 100) - 40) * (0.8 - 1.0) / 60)));

  // The values fail in different ways: a day the calendar lacks, a wrong separator, a month
  // without its leading zero, a word, metres where whole centimetres are expected, a number too
  // small for a height, four digits where five are needed, and a letter among the digits.
  const struct {
    const char* name;
    const char* value;
  } bad[] = {
      {"born", "1948-02-30"}, {"born", "48.03.12"}, {"born", "1948-3-12"}, {"expiresPassport", "soon"},
      {"height", "1.68"},     {"height", "30"},     {"prints", "1234"},    {"prints", "12a45"},
  };
  for (const auto& c : bad) {
    try {
      // The values must be refused when the entrant is made, even an expiry that no paper has
      // asked for yet. Reaching the next line means the bad value was accepted.
      Traveler wrong(*specWith({{c.name, c.value}}), nullptr, day);
      ADD_FAILURE() << c.name << " " << c.value << " was taken";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("Travelers.txt: WALKIN: "), std::string::npos) << message;
      EXPECT_NE(message.find(std::string(c.name) + " \"" + c.value + "\""), std::string::npos) << message;
    }
  }
}

TEST_F(TravelerTest, BodiesAndContrabandSitWhereTheFileSays) {
  // The pairs 20 and 21, and 24 and 25, sit on either side of a limit: the higher number already
  // belongs to the next body.
  EXPECT_EQ(data::Bodies::getBodyId(true, 20), "M0");
  EXPECT_EQ(data::Bodies::getBodyId(true, 21), "M1");
  EXPECT_EQ(data::Bodies::getBodyId(false, 24), "F1");
  EXPECT_EQ(data::Bodies::getBodyId(false, 25), "F2");
  EXPECT_EQ(data::Bodies::getBodyId(false, 0), "F0");
  // A picture whose rows and columns tell where it was cut.
  auto image = kit::BitmapData::create(60, 160, true, 0);
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 60; ++x) image->setPixel32(x, y, 0xFF000000u | static_cast<uint32_t>(x << 8 | y));
  }
  std::vector<std::string> read;
  // The hook sees each path before the built-in pictures are tried, and a null answer lets the
  // normal picture load. That makes it serve both as the source of Cut.png and as a record of what
  // was read.
  Art::setLanguagePackHook([&](const std::string& path) -> std::shared_ptr<kit::BitmapData> {
    read.push_back(path);
    return path == "assets/faces/Cut.png" ? image : nullptr;
  });
  // The drugs entry names a place that does not exist. Loading accepts it, and the error comes
  // when that contraband is asked for.
  data::Bodies::loadText(
      "<b><loc id='back' rect='10 20 8 8'/><loc id='legl' rect='1 2 3'/>"
      "<contra type='gun' loc='back' file='Cut.png'><offset body='M2' val='3 -2'/></contra>"
      "<contra type='knife' loc='legl' file='Cut.png'/><contra type='bomb' loc='back' file='Cut.png'/>"
      "<contra type='knife' loc='back' file='Cut.png'/><contra type='drugs' loc='nowhere' "
      "file='Cut.png'/></b>");
  const auto shifted = data::Bodies::getContraband("M2", std::string("gun"));
  ASSERT_TRUE(shifted);
  EXPECT_EQ(shifted->loc, "back");
  EXPECT_EQ(shifted->pastePos.x, 10);
  EXPECT_EQ(shifted->pastePos.y, 20);
  // The offset moves the cut, not the paste position. With (3, -2) the cut starts at (10 - 3, 20 +
  // 2) = (7, 22) but is still pasted at (10, 20), so the item appears 3 pixels further right and 2
  // higher on body M2. F0 has no offset and is cut at (10, 20).
  EXPECT_EQ(shifted->bitmapData->getPixel32(0, 0), 0xFF000000u | (7 << 8) | 22);
  const auto plain = data::Bodies::getContraband("F0", std::string("gun"));
  EXPECT_EQ(plain->bitmapData->getPixel32(0, 0), 0xFF000000u | (10 << 8) | 20);
  // A rectangle that is not four numbers is (0, 0, 100, 100).
  const auto wide = data::Bodies::getContraband("F0", std::string("knife"), std::string("legl"));
  EXPECT_EQ(wide->bitmapData->get_width(), 100);
  // A type missing from the file gives a null result, unlike a known type with an unknown place,
  // which throws.
  EXPECT_FALSE(data::Bodies::getContraband("F0", std::string("rope")));
  EXPECT_THROW(data::Bodies::getContraband("F0", std::string("drugs")), std::runtime_error);
  // Types in proportion to their pictures, never the bomb.
  int knives = 0;
  // Without the bomb there are four pictures, two of them knives, so about 150 of the 300 draws
  // should be knives. The limit of 80 leaves wide room for chance.
  for (int i = 0; i < 300; ++i) {
    const auto type = data::Bodies::getRandomNonBombContrabandType();
    ASSERT_TRUE(type);
    EXPECT_NE(*type, "bomb");
    knives += *type == "knife";
  }
  EXPECT_GT(knives, 80);
  // The kinds are read again with the file: a new one offers its own.
  data::Bodies::loadText(
      "<b><contra type='bomb' loc='back' file='Cut.png'/>"
      "<contra type='rope' loc='back' file='Cut.png'/></b>",
      "Bodies.xml");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(data::Bodies::getRandomNonBombContrabandType(), "rope");
  data::Bodies::loadText("<b><contra type='bomb' loc='back' file='Cut.png'/></b>", "Bodies.xml");
  // With nothing but a bomb in the file the result is empty, so callers must be ready for no type
  // at all.
  EXPECT_FALSE(data::Bodies::getRandomNonBombContrabandType());
  // The censored body unless the setting allows nudity.
  read.clear();
  EXPECT_EQ(data::Bodies::getBodyBitmapData("F2")->get_width(), 120);  // our own pictures
  EXPECT_EQ(read.at(0), "assets/faces/BodyF2c.png");
  // The setting is asked for again on each request, so it takes effect without loading the bodies
  // file anew.
  data::Bodies::setNuditySource([] { return true; });
  read.clear();
  data::Bodies::getBodyBitmapData("F2");
  EXPECT_EQ(read.at(0), "assets/faces/BodyF2.png");
}

TEST_F(TravelerTest, TwelveEntrantsOfOurContentOnTheSheet) {
  constexpr int kTileW = 300, kTileH = 176;
  auto sheet = kit::BitmapData::create(3 * kTileW, 4 * kTileH, false, 0xFF1E2029);
  const auto font = data::Fonts::get("small_tight")->get_font();
  std::set<std::string> places;
  for (int i = 0; i < 12; ++i) {
    std::map<std::string, std::string> vars = {{"gender", i % 2 == 0 ? "M" : "F"}};
    // A few carry a bomb, the rest what the bodies file offers.
    if (i % 4 == 3) vars["contrabandTypes"] = "bomb";
    Traveler t(*specWith(vars), nullptr, day);
    // Three tiles to a row with a margin of 4: entrant 7 is in column 1, row 2, and starts at
    // (304, 356).
    const double x0 = (i % 3) * kTileW + 4, y0 = (i / 3) * kTileH + 4;
    sheet->copyPixels(*t.face->get_bitmapData(), t.face->get_bitmapData()->get_rect(), {x0, y0}, nullptr,
                      nullptr, true);
    font->render(*sheet, t.name.getFormatted("FIRST LAST"), 0xE2DFD8, 1.0, x0, y0 + 124, 0);
    font->render(
        *sheet,
        t.idNumber + " " + std::to_string(t.get_heightInCm()) + "cm " + std::to_string(t.weight) + "kg",
        0xA0A8B0, 1.0, x0, y0 + 134, 0);
    auto front = t.get_bodyFrontBitmapData();
    auto back = t.get_bodyBackBitmapData();
    for (const auto& [loc, item] : t.getContrabands()) {
      places.insert(loc);
      // A reference to the pointer, so that replacing it with the painted copy changes front or
      // back itself and a second item on the same side is added to the first.
      auto& onto = loc == "back" ? back : front;
      // Painting goes onto a copy, which keeps the contraband out of the body picture the entrant
      // handed over.
      onto = onto->clone();
      onto->copyPixels(*item->bitmapData, item->bitmapData->get_rect(), item->pastePos, nullptr, nullptr,
                       true);
    }
    EXPECT_EQ(front->get_width(), 60);
    EXPECT_EQ(front->get_height(), 160);
    sheet->copyPixels(*front, front->get_rect(), {x0 + 160, y0}, nullptr, nullptr, true);
    sheet->copyPixels(*back, back->get_rect(), {x0 + 224, y0}, nullptr, nullptr, true);
    const auto prints = t.fingerprintCode.getBitmapData(0x2B3D50, true, 30);
    sheet->fillRect({x0, y0 + 144, 154, 30}, 0xFFE2DFD8);
    sheet->copyPixels(*prints, prints->get_rect(), {x0 + 2, y0 + 143}, nullptr, nullptr, true);
  }
  // Fails if none of the twelve entrants had contraband to place, in which case the sheet would
  // show bare bodies and the loop above would have tested nothing.
  EXPECT_FALSE(places.empty());
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/entrants-sheet.png", sheet->encodePng());
}

}  // namespace
}  // namespace booth
