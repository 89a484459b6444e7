// The value of every fact of an entrant's documents, true and wrong, under
// the general random source: seeded, or scripted draw by draw where a
// branch of the rules is meant.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/DateSettings.h"
#include "calendar/Gregorian.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "data/Feature.h"
#include "entrants/Criminal.h"
#include "entrants/FingerprintCode.h"
#include "entrants/face/Face.h"
#include "media/Lang.h"
#include "rules/EnvFixture.h"

namespace booth {
namespace {

// Draws the given numbers in order, then a fixed spread of others (from
// the given point of the spread).
void scriptDraws(std::vector<double> draws, int32_t spreadFrom = 0) {
  auto queue = std::make_shared<std::deque<double>>(draws.begin(), draws.end());
  auto next = std::make_shared<int32_t>(spreadFrom);
  Random::setSource([queue, next]() {
    if (!queue->empty()) {
      const double d = queue->front();
      queue->pop_front();
      return d;
    }
    *next += 1;
    return std::fmod(*next * 0.6180339887, 1.0);
  });
}

int32_t number(const std::string& text) { return std::stoi(text); }

double julian(const std::shared_ptr<FactValue>& value) { return value->date()->get_value(); }

class EnvFactValuesTest : public EnvTest {
 protected:
  void SetUp() override {
    EnvTest::SetUp();
    day = makeDay(1, 1982, 10, 23);
    env = std::make_unique<Env>(day);
    traveler = makeTraveler(*env, {{"nation", "Yelvaria"},
                                   {"purpose", "visit"},
                                   {"duration", "3"},
                                   {"job", "Welder"},
                                   {"district", "Kessov"},
                                   {"issuingCity", "Aurelle"},
                                   {"gender", "M"},
                                   {"name", "Ivo-Marek"},
                                   {"idNumber", "AB12C-DE34F"},
                                   {"contrabandTypes", "gun"}});
  }
  std::shared_ptr<FactValue> value(const std::string& path, bool valid, bool confusing = false) {
    return env->makeFactValue(path, valid, confusing);
  }
  void setHarder(bool harder) { day->featureFlags = harder ? featureBit(Feature::HARDER) : 0; }

  std::shared_ptr<Day> day;
  std::unique_ptr<Env> env;
  std::shared_ptr<Traveler> traveler;
};

TEST_F(EnvFactValuesTest, TrueValuesComeFromTheEntrantAndTheDay) {
  const struct {
    const char* path;
    std::string text;
    std::string shown;
  } cases[] = {
      {"Passport/Exists", "YES", "YES"},
      {"Passport/Visible", "YES", "YES"},
      {"Passport/Name", "Marek, Ivo", "Marek, Ivo"},
      {"EntrySlip/Name", "IVO MAREK", "IVO MAREK"},
      {"Passport/IssuingCity", "Aurelle", "Aurèlle"},
      {"Passport/Nation", "YELVARIA", "YELVÁRIA"},
      {"Traveler/Nationality", "Yelvaria", "Yelvária"},
      {"Traveler/Purpose", "visit", "A VISIT"},
      {"Traveler/Duration", "3", "3 months"},
      {"Traveler/Job", "Welder", "welder"},
      {"Traveler/District", "Kessov", "KESSOV DISTRICT"},
      {"Traveler/Contraband", "gun", "gun"},
      {"Passport/Gender", "M", Lang::text.get("env_lettermale")},
      {"Passport/Face", "VALID", "VALID"},
      {"Passport/IdNumber", "AB12C-DE34F", "AB12C-DE34F"},
      {"Passport/Height", std::to_string(traveler->get_heightInCm()) + "cm", ""},
      {"Passport/Weight", std::to_string(traveler->weight) + "kg", ""},
      {"Passport/Fingerprints", traveler->fingerprintCode.toString(), ""},
      {"Passport/Thumbprint", traveler->fingerprintCode.toString(), ""},
      {"Passport/UseDate", "82.11.23", ""},
      {"Passport/NowDate", "82.11.23", ""},
      {"Passport/Alias", Lang::text.get("env_noalias"), ""},
      {"Passport/Emblem", "VALID", ""},
      {"Passport/EmblemYelvaria", "VALID", ""},
      {"Passport/Stamp", "", ""},
      {"Passport", "", ""},  // no fact id
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const auto made = value(c.path, true);
    EXPECT_EQ(made->text(), c.text);
    EXPECT_EQ(made->localizedText().value_or(""), c.shown.empty() ? c.text : c.shown);
  }
  EXPECT_EQ(value("Passport/Name", true)->name()->first, "Ivo");
  EXPECT_EQ(julian(value("Passport/UseDate", true)), day->date.get_value());
  // The birth date is the entrant's own (Traveler::getBirthDate).
  const auto birth = value("Passport/BirthDate", true);
  EXPECT_EQ(julian(birth), traveler->getBirthDate(day->date).get_value());
  EXPECT_EQ(birth->text(), altdate::DateSettings::format(*birth->date(), true));
  // The expiry date is the one recorded with the document.
  env->addPaper("Passport");
  EXPECT_EQ(value("Passport/ExpirationDate", true)->date()->get_value(),
            env->debugGetPaperExpirationDate("Passport")->get_value());
}

TEST_F(EnvFactValuesTest, WrongValuesDifferAsTheRulesSay) {
  env->addPaper("Passport");
  const double now = day->date.get_value();
  for (int32_t seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE(seed);
    Random::seed(seed);
    EXPECT_EQ(value("Passport/Exists", false)->text(), "NO");
    EXPECT_EQ(value("EntrySlip/Visible", false)->text(), "NO");
    const int32_t lighter = traveler->weight - number(value("Passport/Weight", false)->text());
    EXPECT_TRUE(lighter == 3 || lighter == 4) << lighter;
    const int32_t off =
        std::abs(traveler->get_heightInCm() - number(value("Passport/Height", false)->text()));
    EXPECT_TRUE(off >= 10 && off <= 19) << off;
    EXPECT_EQ(value("Passport/Gender", false)->text(), "F");
    EXPECT_EQ(value("Passport/Gender", false)->localizedText(), Lang::text.get("env_letterfemale"));
    EXPECT_NE(value("Passport/Face", false)->text(), traveler->face->spec.toString());
    EXPECT_NE(value("Passport/Face", false)->text(), "VALID");
    const std::string nation = value("Passport/Nation", false)->text();
    EXPECT_TRUE(nation == "VELMORA" || nation == "OSTRELUND") << nation;
    const std::string emblem = value("Passport/Emblem", false)->text();
    EXPECT_TRUE(emblem == "INVALID" || emblem == "NONE") << emblem;
    const double expired = now - julian(value("Passport/ExpirationDate", false));
    EXPECT_TRUE(expired >= 1 && expired < 30) << expired;
    const double ahead = julian(value("Passport/UseDate", false)) - now;
    EXPECT_TRUE(ahead >= 1 && ahead < 30) << ahead;
    const double shift =
        std::abs(julian(value("Passport/BirthDate", false)) - julian(value("Passport/BirthDate", true)));
    EXPECT_TRUE(shift >= 10 && shift < 1825) << shift;
    EXPECT_NE(value("Passport/Fingerprints", false)->text(), traveler->fingerprintCode.toString());
    // A thumbprint shows the first finger alone: a wrong one shows another.
    EXPECT_NE(value("Passport/Thumbprint", false)->text().substr(0, 1),
              traveler->fingerprintCode.toString().substr(0, 1));
    const std::string duration = value("Traveler/Duration", false)->text();
    EXPECT_TRUE(duration == "0.5" || duration == "12") << duration;
    // "transit" is never drawn as a wrong purpose.
    EXPECT_EQ(value("Traveler/Purpose", false)->text(), "work");
    EXPECT_NE(value("Passport/Name", false)->name()->getFormatted(""), "Ivo Marek");
    // Whatever the draw, these are the same true or wrong.
    for (const char* same : {"Traveler/Job", "Traveler/Nationality", "Traveler/Contraband", "Passport/Alias",
                             "Passport/NowDate", "Passport/Stamp"}) {
      EXPECT_EQ(value(same, false)->text(), value(same, true)->text()) << same;
    }
  }
}

TEST_F(EnvFactValuesTest, WrongNamesAndCitiesByTheDraw) {
  // Below 0.5 an alias: one of the two parts is a look-alike.
  scriptDraws({0.2});
  const auto alias = value("Passport/Name", false);
  EXPECT_NE(alias->text(), "Marek, Ivo");
  EXPECT_TRUE(alias->name()->first == "Ivo" || alias->name()->last == "Marek");
  // At 0.5 or more another person's name of the same sex.
  scriptDraws({0.5});
  EXPECT_NE(value("Passport/Name", false)->text(), "Marek, Ivo");

  // Issuing city: below 0.25 a look-alike of the city and of its shown
  // text; otherwise a city of another nation.
  const std::set<std::string> others = {"Kelmstad", "Korvalla", "Tarnvik"};
  scriptDraws({0.1});
  const auto lookAlike = value("Passport/IssuingCity", false);
  EXPECT_NE(lookAlike->text(), "Aurelle");
  EXPECT_EQ(others.count(lookAlike->text()), 0u);
  EXPECT_NE(lookAlike->localizedText(), "Aurèlle");
  setHarder(true);
  scriptDraws({0.3, 0.1});
  EXPECT_EQ(value("Passport/IssuingCity", false)->text().size(), std::string("Aurelle").size() - 1);
  setHarder(false);
  for (int32_t i = 0; i < 20; ++i) {
    scriptDraws({0.3}, i * 7);
    EXPECT_TRUE(others.count(value("Passport/IssuingCity", false)->text())) << i;
  }
}

TEST_F(EnvFactValuesTest, HarderDaysMakeSubtlerIdNumbersAndDistricts) {
  const std::string id = "AB12C-DE34F";
  const auto differences = [&](const std::string& other) {
    int32_t n = 0;
    for (size_t i = 0; i < std::min(other.size(), id.size()); ++i) n += other[i] != id[i];
    return n;
  };
  // Not harder: always a new number (the draws below are the number's own).
  scriptDraws({0.1, 0.1});
  EXPECT_NE(value("Passport/IdNumber", false)->text(), id);
  setHarder(true);
  scriptDraws({0.7});
  EXPECT_EQ(value("Passport/IdNumber", false)->text().size(), id.size());
  scriptDraws({0.3, 0.3});  // one symbol changed
  const std::string changed = value("Passport/IdNumber", false)->text();
  EXPECT_EQ(changed.size(), id.size());
  EXPECT_EQ(differences(changed), 1);
  scriptDraws({0.3, 0.1});  // a typo: one symbol missing
  EXPECT_EQ(value("Passport/IdNumber", false)->text().size(), id.size() - 1);

  // District: on a harder day below 0.5 a typo, else a look-alike.
  scriptDraws({0.2});
  const auto typo = value("Traveler/District", false);
  EXPECT_EQ(typo->text().size(), 5u);
  EXPECT_EQ(typo->localizedText()->find(" DISTRICT"), 5u);
  setHarder(false);
  scriptDraws({0.2});
  const auto alias = value("Traveler/District", false);
  EXPECT_EQ(alias->text().size(), 6u);
  EXPECT_NE(alias->text(), "Kessov");
  // The name and its shown text are each made look-alikes.
  EXPECT_NE(*alias->localizedText(), "KESSOV DISTRICT");
  EXPECT_EQ(alias->localizedText()->find(" DISTRICT"), alias->localizedText()->size() - 9);
}

TEST_F(EnvFactValuesTest, WorkEndDatesAndDatesAroundMonthEndsAndLeapDays) {
  const struct {
    int32_t year, month, date;
    const char* duration;
    bool valid;
    std::vector<double> draws;
    const char* expected;
  } cases[] = {
      // Month 10 + 1 + 6 is month 5 of the next year.
      {1982, 10, 23, "6", true, {}, "83.06.01"},
      // A stay of half a month counts as one.
      {1982, 11, 31, "0.5", true, {}, "83.02.01"},
      {1984, 1, 29, "0", true, {}, "84.03.01"},
      // Wrong: month + whole(duration) - k, here k = whole(1 + 11 * 0.2) = 3.
      {1983, 0, 15, "0", false, {0.2}, "82.10.01"},
      {1983, 0, 15, "0.9", false, {0.2}, "82.10.01"},
      {1983, 0, 15, "24", false, {0.99}, "84.02.01"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    day->date.set(false, nullptr, c.year, c.month, c.date);
    traveler->duration = c.duration;
    scriptDraws(c.draws);
    EXPECT_EQ(value("WorkCard/WorkEndDate", c.valid)->text(), c.expected);
  }
  // A leap day: tomorrow is the first of March, and the day before the
  // first of March is the leap day.
  day->date.set(false, nullptr, 1984, 1, 29);
  scriptDraws({0.0});
  EXPECT_EQ(value("EntrySlip/UseDate", false)->text(), "84.03.01");
  day->date.set(false, nullptr, 1984, 2, 1);
  scriptDraws({0.0});
  EXPECT_EQ(value("Passport/ExpirationDate", false)->text(), "84.02.29");
  day->date.set(false, nullptr, 1982, 11, 31);
  scriptDraws({0.0});
  EXPECT_EQ(value("EntrySlip/UseDate", false)->text(), "83.01.01");
}

TEST_F(EnvFactValuesTest, VaccinesAndAccessNations) {
  for (int32_t seed = 0; seed < 20; ++seed) {
    SCOPED_TRACE(seed);
    Random::seed(seed);
    for (const bool valid : {true, false}) {
      const std::vector<std::string> drugs =
          StringUtil::split(value("HealthCert/VaccineDrugs", valid)->text(), "\n");
      EXPECT_EQ(static_cast<int32_t>(drugs.size()), traveler->numVaccines);
      EXPECT_EQ(std::count(drugs.begin(), drugs.end(), "POLIO"), valid ? 1 : 0);
      EXPECT_EQ(std::set<std::string>(drugs.begin(), drugs.end()).size(), drugs.size());

      const std::vector<std::string> dates =
          StringUtil::split(value("HealthCert/VaccineDates", valid)->text(), "\n");
      EXPECT_EQ(static_cast<int32_t>(dates.size()), traveler->numVaccines);
      // True: within the last two years; wrong: four to ten years ago.
      const int32_t year = std::stoi(dates[0].substr(0, 2));
      if (valid) {
        EXPECT_TRUE(year >= 80 && year <= 82) << dates[0];
      } else {
        EXPECT_TRUE(year >= 72 && year <= 78) << dates[0];
      }

      const auto nations = value("EnvoyLetter/AccessNations", valid);
      const std::vector<std::string> list = StringUtil::split(nations->text(), ", ");
      EXPECT_TRUE(list.size() >= 2 && list.size() <= 3) << nations->text();  // three nations in this world
      EXPECT_EQ(std::count(list.begin(), list.end(), "VELMORA"), valid ? 1 : 0) << nations->text();
    }
  }
}

TEST_F(EnvFactValuesTest, DescriptionsGenderCriminalsAndStoredValues) {
  auto& meta = *traveler->face->meta;
  meta.decorationYes = {{"head", "[m]no hair[/m][f]long hair[/f]"}};
  meta.decorationNo = {{"eyes", "green eyes"}, {"mouth", "a beard"}};
  EXPECT_EQ(value("Passport/Description", true)->text(), "NO HAIR");
  scriptDraws({0.6});
  EXPECT_EQ(value("Passport/Description", false)->text(), "A BEARD");
  // A face whose sheet describes nothing gets no description.
  meta.decorationNo.clear();
  EXPECT_EQ(value("Passport/Description", false)->text(), "");

  // A confusing wrong sex keeps the true letter; other confusing values
  // are ordinary wrong ones.
  EXPECT_EQ(value("Passport/Gender", false, true)->text(), "M");
  EXPECT_EQ(value("Passport/Exists", false, true)->text(), "NO");

  day->criminals.push_back(std::make_shared<Criminal>(0, face::Spec(), std::nullopt));
  day->criminals.push_back(std::make_shared<Criminal>(1, face::Spec(), std::nullopt));
  EXPECT_EQ(value("Bulletin/Criminal2", true)->text(), "");
  EXPECT_EQ(value("Bulletin/Criminal1", false)->text(), "1");
  EXPECT_EQ(value("Bulletin/CriminalX", true)->text(), "0");
  EXPECT_EQ(value("Bulletin/Criminal", true)->text(), "0");
  EXPECT_EQ(value("Bulletin/Crimina", true)->text(), "");

  // The rule book and the bulletin show the value stored for them, the
  // object itself; another document shows nothing.
  auto stored = std::make_shared<FactValue>("Fifty");
  env->setFactValue("Rules/Fee", stored);
  env->setFactValue("Passport/Fee", stored);
  EXPECT_EQ(value("Rules/Fee", false), stored);
  EXPECT_EQ(value("Rules/Other", true)->text(), "");
  EXPECT_EQ(value("Passport/Fee", true)->text(), "");
}

TEST_F(EnvFactValuesTest, NoEntrantNoEntrantFactsAndNoOtherValueIsAnError) {
  env->traveler = nullptr;
  EXPECT_EQ(value("Passport/Name", true)->text(), "");
  EXPECT_EQ(value("Passport/Exists", true)->text(), "YES");
  env->traveler = traveler;

  // A world of one nation offers no other nation, one duration no other
  // duration: the draw ends with an error naming the fact.
  std::string oneNation = fixtureText("rules/env/Facts.xml");
  oneNation =
      StringUtil::replaceAll(oneNation, "    <nation name=\"Velmora\" cities=\"Kelmstad;Korvalla\"/>\n", "");
  oneNation = StringUtil::replaceAll(oneNation, "    <nation name=\"Ostrelund\" cities=\"Tarnvik\"/>\n", "");
  oneNation = StringUtil::replaceAll(
      oneNation, "    <duration val=\"0.5\" text=\"dur_2weeks\" purposes=\"visit\"/>\n", "");
  oneNation = StringUtil::replaceAll(oneNation,
                                     "    <duration val=\"12\" text=\"dur_1year\" purposes=\"work\"/>\n", "");
  loadFacts(oneNation);
  const auto errorOf = [&](const std::string& path) -> std::string {
    try {
      value(path, false);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "(no error)";
  };
  EXPECT_EQ(errorOf("Passport/Nation"), "No other value for the fact: Passport/Nation");
  scriptDraws({0.9});
  EXPECT_EQ(errorOf("Passport/IssuingCity"), "No other value for the fact: Passport/IssuingCity");
  EXPECT_EQ(errorOf("Traveler/Duration"), "No other value for the fact: Traveler/Duration");
  traveler->numVaccines = 5;
  EXPECT_EQ(errorOf("HealthCert/VaccineDrugs"), "No other value for the fact: HealthCert/VaccineDrugs");
}

}  // namespace
}  // namespace booth
