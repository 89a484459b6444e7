// Our own facts file, read from the built asset pack as the game reads it:
// the world is complete, and every id the other data files and the rules
// name is defined in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "calendar/Gregorian.h"
#include "core/Random.h"
#include "core/StringUtil.h"
#include "core/XmlAccess.h"
#include "data/Error.h"
#include "data/Errors.h"
#include "data/FactDef.h"
#include "data/Facts.h"
#include "data/GroupDef.h"
#include "data/Loader.h"
#include "data/PaperDef.h"
#include "data/PaperDefs.h"
#include "data/WorldDef.h"
#include "media/Art.h"
#include "media/loc/Importer.h"
#include "papers/PaperDef.h"
#include "steps/Helper.h"
#include "steps/ValidateLookup.h"
#include "support/GamePack.h"

namespace data {
namespace {

using Strings = std::vector<std::string>;

// Steps are checked against the facts file alone: documents are its paper
// kinds, and every speech counts as known here.
class FactsLookup : public booth::ValidateLookup {
 public:
  bool hasSpeech(const std::string&) const override { return true; }
  bool hasPaper(const std::string& paperId) const override { return Facts::getPaperDef(paperId) != nullptr; }
  bool hasFact(const std::string& path) const override { return Facts::hasFact(path); }
};

const Strings kNations = {"Velmora", "Yelvaria", "Ostrelund", "Sarvonne", "Bolvenia", "Quenna", "Dastrevia"};

class FactsContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    Facts::load();
  }
};

TEST_F(FactsContentTest, TheWorldIsBigEnoughToVary) {
  // Loading again (a change of language) registers the reader once.
  Facts::load();
  EXPECT_EQ(loc::Importer::countLoadFuncs(), 1u);
  EXPECT_EQ(Facts::debugGetNations(), kNations);
  const auto worldDef = Facts::getWorldDef();
  const WorldDef& world = *worldDef;
  for (pugi::xml_node nation : world.nationNodes) {
    const Strings cities = StringUtil::split(world.read(nation, "cities"), ";");
    EXPECT_GE(cities.size(), 3u) << world.read(nation, "name");
    EXPECT_LE(cities.size(), 5u) << world.read(nation, "name");
    for (const std::string& city : cities) EXPECT_EQ(city, StringUtil::trim(city));
  }
  EXPECT_GE(world.districtNodes.size(), 12u);
  EXPECT_GE(world.jobNodes.size(), 30u);
  EXPECT_GE(world.vaccineNodes.size(), 10u);
  EXPECT_GE(world.durationNodes.size(), 6u);
  EXPECT_GE(world.purposeDefs.size(), 6u);
  EXPECT_NE(Facts::getRandomIssuingCity("Velmora"), "UNKNOWN");
  // The border town is one of the home nation's cities.
  const Strings home = StringUtil::split(world.read(world.nationNodes[0], "cities"), ";");
  EXPECT_NE(std::find(home.begin(), home.end(), "Kelmstad"), home.end());
  // The night screen's token slots name every nation once.
  Strings slots = StringUtil::splitAndTrim(Facts::getMiscAttribute("tokenOrder"), " ");
  std::sort(slots.begin(), slots.end());
  Strings sorted = kNations;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(slots, sorted);
  for (const char* chance : {"hiddenAdditionalErrorPerc", "speechAdditionalErrorPerc"}) {
    const double p = std::stod(Facts::getMiscAttribute(chance));
    EXPECT_GT(p, 0.0);
    EXPECT_LT(p, 1.0);
  }
}

TEST_F(FactsContentTest, EveryDrawOfTheWorldHasSomethingToGive) {
  Random::seed(20);
  const std::string allRules =
      "RulePassportValid RuleEntrySlip RuleVisitPermit RuleWorkCard RuleResidentCard RuleHealth RuleEnvoy "
      "RuleRefuge";
  const auto worldDef = Facts::getWorldDef();
  const WorldDef& world = *worldDef;
  std::set<std::string> purposesSeen;
  for (const std::string& nation : kNations) {
    for (int i = 0; i < 50; ++i) {
      EXPECT_NE(Facts::getRandomIssuingCity(nation), "UNKNOWN");
      const auto purpose = Facts::getRandomPurpose(nation, allRules, std::nullopt);
      ASSERT_TRUE(purpose) << nation;
      purposesSeen.insert(*purpose);
      EXPECT_TRUE(Facts::getRandomDuration(purpose)) << *purpose;
      EXPECT_NE(Facts::getDurationText(*Facts::getRandomDuration(purpose)), "UNKNOWN");
      EXPECT_FALSE(Facts::getRandomJob().empty());
      EXPECT_FALSE(Facts::getRandomDistrict().empty());
      EXPECT_NE(Facts::getRandomVaccine(), "POLIO");  // the rules add it themselves
      const Strings access = Facts::getRandomAccessNations(true, 2 + i % 3);
      EXPECT_EQ(access.size(), static_cast<size_t>(2 + i % 3));
      EXPECT_NE(std::find(access.begin(), access.end(), "Velmora"), access.end());
    }
    // A wrong purpose always has another to be.
    if (nation != "Velmora") {
      EXPECT_TRUE(Facts::getRandomPurpose(nation, allRules, std::nullopt, true)) << nation;
    }
  }
  EXPECT_EQ(purposesSeen.size(), world.purposeDefs.size());
  // Every purpose has a text and a duration, every nation of a purpose exists.
  for (const PurposeDef& purpose : world.purposeDefs) {
    EXPECT_NE(Facts::getLocalized(purpose.id), purpose.id);
    EXPECT_TRUE(Facts::getRandomDuration(purpose.id)) << purpose.id;
    for (const std::string& nation : purpose.nations) {
      EXPECT_NE(std::find(kNations.begin(), kNations.end(), nation), kNations.end()) << purpose.id;
    }
  }
  for (pugi::xml_node duration : world.durationNodes) {
    EXPECT_NE(Facts::getDurationText(world.read(duration, "val")), world.read(duration, "text"));
  }
  for (pugi::xml_node job : world.jobNodes) {
    EXPECT_NE(Facts::getLocalized(world.read(job, "val")), world.read(job, "val"));
  }
}

TEST_F(FactsContentTest, EveryIdTheFilesShareIsDefined) {
  // The document kinds of the story and of the rules.
  const Strings kinds = StringUtil::split(
      "Passport Rules Bulletin Transcript Citation FilerEnvelope Photo TimeBomb KeyTranq EntrySlip "
      "VisitPermit "
      "WorkCard ResidentCard HealthCert EnvoyLetter RefugeDecree Money Traveler Speech Booth IdentityRecord "
      "FingerprintsBlank Fingerprints SeizureSlip Poison FamilyPhoto CorvaneNote",
      " ");
  for (const std::string& kind : kinds) EXPECT_TRUE(Facts::getPaperDef(kind)) << kind;
  for (const std::string& nation : kNations) EXPECT_TRUE(Facts::getPaperDef("Token" + nation)) << nation;
  for (const std::string& id : Facts::debugGetAllPaperIds()) {
    EXPECT_EQ(id.find('_'), std::string::npos) << id;  // the copy index follows a "_"
  }
  // Facts the rules and the other data files set or read by name.
  const Strings paths = StringUtil::split(
      "Traveler/Approval Traveler/Resisting Traveler/PassportConfiscated Traveler/Nationality "
      "Traveler/Citizen "
      "Rules/PageMask Rules/Confiscation Rules/OpenToPage Rules/Upgrade0 Rules/Upgrade3 Rules/SealsOoe "
      "Rules/SealsOow Rules/Districts Bulletin/PageMask Bulletin/PagesNote Bulletin/Criminal0 "
      "Bulletin/Criminal2 "
      "Transcript/Speech0 Transcript/Speech29 Transcript/NextPage0 Transcript/NextPage1 Booth/Counter "
      "Booth/Face "
      "Booth/Clock Booth/Weight Citation/Message Citation/Penalty FilerEnvelope/Title Poison/Powder1 "
      "Poison/Powder2 TimeBomb/Screw0 TimeBomb/Screw3 TimeBomb/Wire0 TimeBomb/Wire3 Photo/HeadFront "
      "Photo/ContrabandBackLegR IdentityRecord/Fingerprints CorvaneNote/Message",
      " ");
  for (const std::string& path : paths) EXPECT_TRUE(Facts::hasFact(path)) << path;
  for (const std::string& nation : kNations) {
    EXPECT_TRUE(Facts::hasFact("Rules/IssuingCities" + nation)) << nation;
    EXPECT_TRUE(Facts::hasFact("Rules/Emblem" + nation)) << nation;
  }
  // Every achievement a document awards has its picture.
  int32_t awards = 0;
  for (const std::string& id : Facts::debugGetAllPaperIds()) {
    if (const auto achievement = Facts::getPaperAchievementId(id)) {
      ++awards;
      EXPECT_TRUE(Art::has("assets/achievements/" + *achievement + ".png")) << id << ": " << *achievement;
    }
  }
  EXPECT_GE(awards, 5);
  // A paper with a stay is one of the two kinds of stay.
  for (const std::string& id : Facts::debugGetAllPaperIds()) {
    const auto stay = Facts::getPaperDef(id)->stay;
    if (stay) {
      EXPECT_TRUE(*stay == "day" || *stay == "game") << id;
    }
  }

  // Automatic papers, cleared confusions and invalidations name what exists.
  const auto worldDef = Facts::getWorldDef();
  const WorldDef& world = *worldDef;
  for (const AutoPaperDef& def : world.autoPaperDefs) EXPECT_TRUE(Facts::getPaperDef(def.id)) << def.id;
  for (const std::string& id : Facts::debugGetAllPaperIds()) {
    for (const std::string& path : Facts::getClearConfusionFactPaths(id))
      EXPECT_TRUE(Facts::hasFact(path)) << path;
    for (const auto& fact : Facts::getPaperDef(id)->factDefs) {
      for (const InvalidateDef& rule : fact->invalidateDefs) {
        EXPECT_TRUE(Facts::hasFact(rule.path)) << fact->path << " -> " << rule.path;
      }
    }
  }
  // Each group member, made for every nation, is a defined fact; each
  // pattern finds at least two.
  for (const std::string& nation : kNations) {
    for (const booth::FactGroup& group : Facts::getFactGroups(nation)) {
      EXPECT_GE(group.paths.size(), 2u) << group.id;
      for (const auto& member : group.paths) {
        EXPECT_TRUE(Facts::hasFact(member.path)) << group.id << ": " << member.path;
        if (member.proxy) {
          EXPECT_TRUE(Facts::hasFact(*member.proxy)) << group.id << ": " << *member.proxy;
        }
      }
    }
  }
  // Every rule of the day table has its text in the rule book, and every
  // rule a purpose, automatic paper or page waits for is one of them; each
  // confiscation has its page.
  const Strings rules = {"RuleCitizensOnly", "RulePassportValid", "RuleEntrySlip",     "RuleResidentCard",
                         "RuleWorkCard",     "RuleDetainWanted",  "RuleNoDastrevians", "RuleVisitPermit",
                         "RuleHealth",       "RuleEnvoy",         "RuleRefuge"};
  for (const std::string& rule : rules) {
    EXPECT_FALSE(Facts::getFactDef("Rules/" + rule)->val.empty()) << rule;
    for (const std::string& other : rules) {
      if (other != rule) {
        EXPECT_EQ(other.find(rule), std::string::npos) << rule << " is part of " << other;
      }
    }
  }
  const auto isRule = [&rules](const std::optional<std::string>& rule) {
    return !rule || std::find(rules.begin(), rules.end(), *rule) != rules.end();
  };
  for (const PurposeDef& def : world.purposeDefs) EXPECT_TRUE(isRule(def.rule)) << def.id;
  for (const AutoPaperDef& def : world.autoPaperDefs) EXPECT_TRUE(isRule(def.rule)) << def.id;
  for (pugi::xml_node page : world.rulebookPageNodes) {
    EXPECT_TRUE(isRule(XmlAccess::optAtt(page, "rule"))) << world.read(page, "id");
  }
  for (const auto& [id, def] : world.confiscationDefs) {
    EXPECT_NE(Facts::getRulebookPageMask(std::nullopt, id).find("Seize"), std::string::npos) << id;
  }
}

// The facts file and the document file describe the same documents: every
// kind that is shown has a look, and every rule-book page that the page
// mask can name is a page of the rule book's look.
TEST_F(FactsContentTest, EveryShownKindHasALookAndEveryRuleBookPageIsOne) {
  for (const std::string& id : Facts::debugGetAllPaperIds()) {
    if (id == "Traveler" || id == "Speech" || id == "Booth") continue;  // never on the desk
    EXPECT_NE(PaperDefs::find(id), nullptr) << id << " has no look in Ririru.xml";
  }
  const auto rules = PaperDefs::find("Rules");
  ASSERT_NE(rules, nullptr);
  const auto worldDef = Facts::getWorldDef();
  ASSERT_FALSE(worldDef->rulebookPageNodes.empty());
  for (pugi::xml_node page : worldDef->rulebookPageNodes) {
    const std::string id = worldDef->read(page, "id");
    EXPECT_GE(rules->findPageIndex(id), 0) << "rule-book page " << id << " is not a page of the Rules look";
  }
}

TEST_F(FactsContentTest, TheFaultsFileNamesOnlyDefinedFactsAndDocuments) {
  FactsLookup lookup;
  Errors::ErrorList all = Errors::debugGetErrrors();
  all.insert(all.end(), Errors::getAlwaysErrors().begin(), Errors::getAlwaysErrors().end());
  ASSERT_FALSE(all.empty());
  for (const auto& error : all) {
    for (const auto& op : *error->ops) {
      try {
        booth::Helper::validate(op, lookup);
      } catch (const std::runtime_error& e) {
        ADD_FAILURE() << error->id << ": " << e.what();
      }
    }
  }
  // The confiscation the faults ask about is one of ours.
  EXPECT_TRUE(Facts::getConfiscationWhen("Yelvaria"));
}

TEST_F(FactsContentTest, ExpiryDatesAndCitationsReadWell) {
  Random::seed(7);
  altdate::Gregorian today;
  today.set(false, nullptr, 1982, 10, 23);
  for (const std::string& id : Facts::debugGetAllPaperIds()) {
    const auto date = Facts::generatePaperExpirationDate(id, today, 3);
    EXPECT_GE(date->get_value(), today.get_value()) << id;
  }
  EXPECT_EQ(Facts::getCiteText("EntrySlip/Purpose", "work"), "Entry slip: wrong purpose.");
  EXPECT_EQ(Facts::getCiteText("WorkCard/Visible", "NO"), "Work card missing.");
  EXPECT_EQ(Facts::getCiteText("Rules/RulePassportValid", ""),
            "Foreigners may enter. Every entrant must show a valid passport.");
  EXPECT_EQ(Facts::getCiteText("Passport/ExpirationDate", "1982-01-01"), "Passport expired.");
  // The rule book lists each nation's cities, one a line.
  EXPECT_EQ(Facts::getFactDef("Rules/IssuingCitiesQuenna")->val, "Quenna City\nAmarsi Quay\nTellmouth");
}

// A wrong seal is drawn forged or as no seal at all; the citation says
// which, on every document of the entrant's that carries a seal.
TEST_F(FactsContentTest, AMissingSealIsCitedAsMissingAndAForgedOneAsForged) {
  int32_t sealed = 0;
  for (const std::string& id : Facts::debugGetAllPaperIds()) {
    const std::string path = id + "/Emblem";
    const auto def = Facts::getFactDef(path);
    const auto look = PaperDefs::find(id);
    if (!def || !def->noticeErrors || !look || !look->fromTraveler) continue;
    ++sealed;
    const std::string missing = Facts::getCiteText(path, "NONE");
    const std::string forged = Facts::getCiteText(path, "INVALID");
    EXPECT_NE(missing, forged) << path;
    EXPECT_EQ(missing.find("orged"), std::string::npos) << path << ": " << missing;
    EXPECT_NE(forged.find("orged"), std::string::npos) << path << ": " << forged;
  }
  EXPECT_GE(sealed, 6);
  EXPECT_EQ(Facts::getCiteText("EntrySlip/Emblem", "NONE"), "No seal on the entry slip.");
}

}  // namespace
}  // namespace data
