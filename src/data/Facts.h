#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/FactDef.h"
#include "facts/FactGroup.h"

namespace altdate {
class Gregorian;
}

namespace booth {
class FactSet;
}

namespace data {

class GroupDef;
class PaperDef;
class WorldDef;

// The facts file "assets/data/Facts.xml": every document kind with the
// facts it carries, the groups of fact paths that must agree, and the world
// the entrants are drawn from. A static database, read on the first query
// (the game loads it at start-up) and again after every change of language.
//
// Below the root, whatever its name: one each of the containers nations,
// durations, jobs, districts, vaccines, rulebook, misc, purposes,
// autopapers, confiscations, locs and groups (a missing one fails the
// load; a second one is ignored), and any number of "paper" elements (a
// later paper of the same id replaces an earlier one).
//
// Ids and paths without a definition are no errors: each query gives the
// default its comment names.
class Facts {
 public:
  static constexpr const char* kPath = "assets/data/Facts.xml";

  // Reads the file through the language-pack path, which runs this again
  // after every change of language, and replaces all tables. Any error
  // names the file and the line, and leaves the tables as they were.
  static void load();
  // The same from a text (no translations); `fileName` names it in errors.
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  // Documents, by kind id.

  // A new store of the kind's default facts (an empty one for an unknown kind).
  static std::shared_ptr<booth::FactSet> getFacts(const std::string& paperId);
  // The kind's "stay": none when it has none, "" for an unknown kind.
  static std::optional<std::string> getRerivItay(const std::string& paperId);
  static bool getPaperPersistsForGame(const std::string& paperId);
  // The kinds whose stay is "day" or "game".
  static std::vector<std::string> getPersistPaperIds();
  static bool isMultiPaper(const std::string& paperId);
  static int32_t getPaperMoney(const std::string& paperId);
  static std::optional<std::string> getRerivIayTrade(const std::string& paperId);
  static std::optional<std::string> getPaperAchievementId(const std::string& paperId);
  static std::vector<std::string> getClearConfusionFactPaths(const std::string& paperId);
  // The kind's new expiry date (PaperDef::generateExpirationDate); a copy
  // of `date` for an unknown kind.
  static std::shared_ptr<altdate::Gregorian> generatePaperExpirationDate(const std::string& paperId,
                                                                         const altdate::Gregorian& date,
                                                                         double duration);

  // Facts, by path (kind id, "/", fact id).

  // One leading "~" is ignored.
  static bool hasFact(const std::string& path);
  // The definition's format, none included; `defaultFormat` for an
  // unknown path.
  static std::optional<std::string> getFactFormat(
      const std::string& path, const std::optional<std::string>& defaultFormat = std::string());
  static std::string getFactPrefix(const std::string& path);
  static bool getFactIsEditable(const std::string& path);
  static bool getShouldNoticeError(const std::string& path);
  // FactDef::getCite; "UNKNOWN" for an unknown path.
  static std::string getCiteText(const std::string& path, const std::string& value);
  // Whether the wrong fact at `invalidPath`, holding `valueText`, on an
  // entrant of `nation`, also makes `path` wrong.
  static bool getFactInvalidatesPath(const std::string& invalidPath, const std::string& valueText,
                                     const std::string& nation, const std::string& path);

  // Groups.

  // Every group of the file, made for an entrant of the nation.
  static std::vector<booth::FactGroup> getFactGroups(const std::string& nation);
  // The same groups, made once per nation and shared (until the next load).
  static std::shared_ptr<const std::vector<booth::FactGroup>> getSharedFactGroups(const std::string& nation);
  // An entrant's own group, its patterns expanded and made for the nation.
  static booth::FactGroup getExpandedFactGroup(const booth::FactGroup& factGroup, const std::string& nation);

  // Confiscation rules, by id: none for an unknown id.
  static std::optional<std::string> getConfiscationWhen(const std::string& id);
  static std::optional<std::string> getConfiscationRuleDesc(const std::string& id);
  static std::optional<std::string> getConfiscationErrorDesc(const std::string& id);

  // The world (WorldDef).
  static std::optional<std::string> getRandomNationality(
      const std::optional<std::string>& purpose = std::nullopt);
  static std::string getRandomIssuingCity(const std::string& nation);
  static std::string getRandomDistrict();
  static std::string getRandomJob();
  static std::string getRandomVaccine();
  static std::optional<std::string> getRandomDuration(
      const std::optional<std::string>& purpose = std::nullopt);
  static std::optional<std::string> getRandomPurpose(const std::optional<std::string>& nation,
                                                     const std::optional<std::string>& rules,
                                                     const std::optional<std::string>& errorId,
                                                     bool chooseForInvalid = false);
  static std::vector<std::string> getRandomAccessNations(bool includeHome, int32_t count);
  static std::vector<std::string> getPotentiallyValidPurposes(const std::optional<std::string>& nation,
                                                              const std::optional<std::string>& rules);
  static std::vector<std::string> getAutoPaperIds(const std::optional<std::string>& purpose,
                                                  const std::optional<std::string>& rules);
  static std::string getDurationText(const std::string& val);
  static std::string getLocalized(const std::string& id);
  static std::vector<std::string> getLocalizedAll(const std::vector<std::string>& ids);
  static std::string getMiscAttribute(const std::string& name);
  static std::string getRulebookPageMask(const std::optional<std::string>& rules,
                                         const std::optional<std::string>& confiscationId);
  static std::vector<std::string> debugGetNations();

  // Development.

  // One fact per defined path holding the definition's value.
  static std::shared_ptr<booth::FactSet> debugGetAllFacts();
  static std::vector<std::string> debugGetAllPaperIds();
  static std::vector<FactDef::PathDescription> debugGetInvalidatedPathDescriptions(const std::string& path);

  // The definitions themselves (null or empty when unknown). A holder keeps
  // them unchanged through a reload.
  static std::shared_ptr<const WorldDef> getWorldDef();
  static std::shared_ptr<const PaperDef> getPaperDef(const std::string& paperId);
  static std::shared_ptr<const FactDef> getFactDef(const std::string& path);
  static std::vector<std::shared_ptr<const GroupDef>> getGroupDefs();

  // Forgets the tables (for tests); the next query reads the file again.
  static void reset();
};

}  // namespace data
