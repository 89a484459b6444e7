/*
 * Holds the facts file in memory as one static table and answers the queries about it. A load
 * parses the XML into a separate table (world, then papers, then their facts, then groups) and
 * puts it in place with one assignment, so a failed load changes nothing. Queries reach the table
 * through loadedFacts(), which reads the file when nothing has been loaded yet. Paper and fact
 * queries then look the definition up by hash and fall back to a default when it is unknown, while
 * world queries go straight to the WorldDef.
 */
#include "data/Facts.h"

#include <unordered_map>
#include <utility>

#include "calendar/Gregorian.h"
#include "core/XmlAccess.h"
#include "data/GroupDef.h"
#include "data/PaperDef.h"
#include "data/WorldDef.h"
#include "data/XmlSource.h"
#include "facts/FactSet.h"
#include "facts/FactValue.h"
#include "media/loc/Importer.h"

namespace data {

namespace {

// Everything a load replaces sits in this one value, the groups made per nation included, so
// groups made from older definitions cannot survive a reload.
struct FactsTable {
  // Tells a table that was read from a fresh or reset one; only buildFactsTable sets it.
  bool loaded = false;
  // Null until a load has succeeded, so it is to be reached through loadedFacts() or world().
  std::shared_ptr<const WorldDef> worldDef;
  // Ordered by id, which gives the lists of paper ids a fixed order.
  std::map<std::string, std::shared_ptr<const PaperDef>> paperDefs;
  // Ordered by path, and so is what a group pattern expands to.
  GroupDef::FactDefMap factDefs;
  // The same definitions found by hashing: every entrant asks for them by
  // id and path some hundreds of times.
  std::unordered_map<std::string, std::shared_ptr<const PaperDef>> paperIndex;
  std::unordered_map<std::string, std::shared_ptr<const FactDef>> factIndex;
  // In file order, wildcards already expanded but "[NATION]" not yet replaced.
  std::vector<std::shared_ptr<const GroupDef>> groupDefs;
  // The groups made for each nation asked about (every entrant asks).
  std::map<std::string, std::shared_ptr<const std::vector<booth::FactGroup>>> groupsByNation;
};

// Built on the first call, so it exists even for a query made while other static objects are being
// set up.
FactsTable& factsTable() {
  static FactsTable instance;
  return instance;
}

// Builds every table from a parsed file, aside: nothing is replaced until
// the whole file has been read.
FactsTable buildFactsTable(const std::shared_ptr<XmlSource>& source) {
  // The source must carry its parsed document by now. The missing root is reported outside the try
  // below because source->error already gives the finished error.
  const pugi::xml_node root = XmlAccess::root(*source->document);
  if (!root) throw source->error("the file has no root element");
  FactsTable next;
  next.loaded = true;
  try {
    next.worldDef = std::make_shared<const WorldDef>(root, source);
    // The world comes first: papers expand their nations and districts.
    for (pugi::xml_node element : XmlAccess::children(root, "paper")) {
      auto def = std::make_shared<const PaperDef>(*next.worldDef, element);
      const std::string id = def->id;
      next.paperDefs.insert_or_assign(id, std::move(def));
    }
    // Facts are collected only after all papers are read. When two papers share an id, the first
    // is gone from the map by now, so a fact that only it defined gets no entry.
    for (const auto& [id, paper] : next.paperDefs) {
      for (const auto& fact : paper->factDefs) next.factDefs.insert_or_assign(fact->path, fact);
    }
    // The indexes copy the shared pointers, not the definitions, and are filled once the maps are
    // final. Code that adds to a map later must add to its index too, or the lookups will not find
    // the entry.
    next.paperIndex.insert(next.paperDefs.begin(), next.paperDefs.end());
    next.factIndex.insert(next.factDefs.begin(), next.factDefs.end());
    // Groups last: their patterns are expanded against every fact path.
    for (pugi::xml_node element : XmlAccess::children(XmlAccess::child(root, "groups"), "group")) {
      // The patterns become concrete paths here, once per load; putting in the nation waits until
      // a nation is asked about.
      next.groupDefs.push_back(GroupDef::makeFromNode(element, next.factDefs));
    }
  } catch (const XmlAccess::Error& e) {
    // The source turns the element's place into file and line. Exceptions of other types pass
    // through as they are.
    throw source->error(e);
  }
  return next;
}

// The entry to the tables for queries. If the load throws, `loaded` stays false, so the query
// fails with that error and the next one tries the file again. After loadText the flag is set and
// the file is not read.
const FactsTable& loadedFacts() {
  if (!factsTable().loaded) Facts::load();
  return factsTable();
}

// Null for an unknown id or path; the pointer stays valid until the next load.
const std::shared_ptr<const PaperDef>& findPaper(const std::string& paperId) {
  // The function returns a reference, so the "not found" answer needs an object that outlives the
  // call.
  static const std::shared_ptr<const PaperDef> kNone;
  const FactsTable& t = loadedFacts();
  const auto found = t.paperIndex.find(paperId);
  return found == t.paperIndex.end() ? kNone : found->second;
}

// Works as findPaper does, including the lifetime of the reference. The path must match exactly; a
// leading "~" is not removed here.
const std::shared_ptr<const FactDef>& findFact(const std::string& path) {
  static const std::shared_ptr<const FactDef> kNone;
  const FactsTable& t = loadedFacts();
  const auto found = t.factIndex.find(path);
  return found == t.factIndex.end() ? kNone : found->second;
}

// The reference is good until the next load or reset; code that must hold the world longer takes
// getWorldDef().
const WorldDef& world() { return *loadedFacts().worldDef; }

}  // namespace

void Facts::load() {
  auto source = std::make_shared<XmlSource>();
  source->fileName = loc::Importer::describePath(kPath);
  // The callback passed here is what makes a change of language run the load again.
  source->document = loc::Importer::getXml(kPath, &Facts::load);
  // The same text again, for the lines of later errors; the pack's copy
  // when the pack has one, as for the document.
  source->text = loc::Importer::getText(kPath);
  // The new table is complete before the assignment starts. The assignment drops the old table, so
  // references from findPaper and findFact must not be held across it.
  factsTable() = buildFactsTable(source);
}

// Shares the build step with load(), so the checks and the all-or-nothing replacement are the
// same, but it hands over no callback for a change of language.
void Facts::loadText(const std::string& text, const std::string& fileName) {
  factsTable() = buildFactsTable(XmlSource::fromText(text, fileName));
}

// Each call fills a new set, so a caller may change its facts without touching the definitions.
std::shared_ptr<booth::FactSet> Facts::getFacts(const std::string& paperId) {
  auto facts = std::make_shared<booth::FactSet>();
  const auto& paper = findPaper(paperId);
  if (!paper) return facts;
  for (const auto& def : paper->factDefs)
    facts->set(def->path, booth::FactValue::makeText(def->val, def->valLoc));
  return facts;
}

std::optional<std::string> Facts::getRerivItay(const std::string& paperId) {
  const auto& paper = findPaper(paperId);
  // The fallback is an optional that holds an empty text, which a caller can tell from the empty
  // optional of a known kind without a stay.
  return paper ? paper->stay : std::optional<std::string>(std::string());
}

bool Facts::getPaperPersistsForGame(const std::string& paperId) {
  const auto& paper = findPaper(paperId);
  // Comparing an empty optional with a text gives false, so a kind without a stay needs no check
  // of its own.
  return paper && paper->stay == "game";
}

std::vector<std::string> Facts::getPersistPaperIds() {
  std::vector<std::string> ids;
  // Walks the ordered map rather than the hash index, so the ids come out sorted.
  for (const auto& [id, paper] : loadedFacts().paperDefs) {
    if (paper->stay == "game" || paper->stay == "day") ids.push_back(id);
  }
  return ids;
}

bool Facts::isMultiPaper(const std::string& paperId) {
  const auto& paper = findPaper(paperId);
  return paper && paper->multi;
}

int32_t Facts::getPaperMoney(const std::string& paperId) {
  const auto& paper = findPaper(paperId);
  return paper ? paper->money : 0;
}

std::optional<std::string> Facts::getRerivIayTrade(const std::string& paperId) {
  const auto& paper = findPaper(paperId);
  // Here an unknown kind and a known kind without this value both give none, unlike in
  // getRerivItay.
  return paper ? paper->sayTrade : std::nullopt;
}

std::optional<std::string> Facts::getPaperAchievementId(const std::string& paperId) {
  const auto& paper = findPaper(paperId);
  return paper ? paper->achievementId : std::nullopt;
}

std::vector<std::string> Facts::getClearConfusionFactPaths(const std::string& paperId) {
  const auto& paper = findPaper(paperId);
  return paper ? paper->clearConfusionPaths : std::vector<std::string>();
}

std::shared_ptr<altdate::Gregorian> Facts::generatePaperExpirationDate(const std::string& paperId,
                                                                       const altdate::Gregorian& date,
                                                                       double duration) {
  const auto& paper = findPaper(paperId);
  // A new object even in this case, so the caller never shares the date it passed in; `duration`
  // has no effect here.
  if (!paper) return std::make_shared<altdate::Gregorian>(date);
  return paper->generateExpirationDate(date, duration);
}

bool Facts::hasFact(const std::string& path) {
  // "~a/b" is looked up as "a/b", while "~~a/b" is looked up as "~a/b" and normally misses. The
  // temporary text is no danger, as the result refers into the table and not to the argument.
  return findFact(!path.empty() && path[0] == '~' ? path.substr(1) : path) != nullptr;
}

std::optional<std::string> Facts::getFactFormat(const std::string& path,
                                                const std::optional<std::string>& defaultFormat) {
  const auto& fact = findFact(path);
  return fact ? fact->format : defaultFormat;
}

std::string Facts::getFactPrefix(const std::string& path) {
  const auto& fact = findFact(path);
  return fact ? fact->prefix : std::string();
}

bool Facts::getFactIsEditable(const std::string& path) {
  const auto& fact = findFact(path);
  return fact && fact->editable;
}

bool Facts::getShouldNoticeError(const std::string& path) {
  const auto& fact = findFact(path);
  return fact && fact->noticeErrors;
}

std::string Facts::getCiteText(const std::string& path, const std::string& value) {
  const auto& fact = findFact(path);
  // The world is passed along from the same table the fact was found in.
  return fact ? fact->getCite(world(), value) : "UNKNOWN";
}

// Only `invalidPath` has to be a defined fact; `path` goes to the definition unchecked.
bool Facts::getFactInvalidatesPath(const std::string& invalidPath, const std::string& valueText,
                                   const std::string& nation, const std::string& path) {
  const auto& fact = findFact(invalidPath);
  return fact && fact->getInvalidatesPath(valueText, nation, path);
}

std::vector<booth::FactGroup> Facts::getFactGroups(const std::string& nation) {
  // Copies the whole list, so the caller may alter it without spoiling the shared one. Code that
  // only reads saves the copy with getSharedFactGroups.
  return *getSharedFactGroups(nation);
}

std::shared_ptr<const std::vector<booth::FactGroup>> Facts::getSharedFactGroups(const std::string& nation) {
  // Loads first if needed, since a load replaces the cache along with the rest. The result is not
  // used because it is const, and the cache below has to be written.
  loadedFacts();
  auto& made = factsTable().groupsByNation;
  auto found = made.find(nation);
  if (found == made.end()) {
    // The list is completed before it is stored, so an exception on the way leaves no half-made
    // entry. The key is the text as given, so an unknown nation gets an entry as well.
    auto groups = std::make_shared<std::vector<booth::FactGroup>>();
    for (const auto& def : factsTable().groupDefs) groups->push_back(def->getNationalizedFactGroup(nation));
    found = made.emplace(nation, std::move(groups)).first;
  }
  return found->second;
}

booth::FactGroup Facts::getExpandedFactGroup(const booth::FactGroup& factGroup, const std::string& nation) {
  // Expanded and made anew on each call, with no cache, because the group comes from the caller
  // and not from the file.
  return GroupDef::makeFromFactGroup(factGroup, loadedFacts().factDefs)->getNationalizedFactGroup(nation);
}

std::optional<std::string> Facts::getConfiscationWhen(const std::string& id) {
  // The pointer leads into the world's own data, so the text is copied out before returning.
  const ConfiscationDef* def = world().findConfiscation(id);
  return def ? std::optional<std::string>(def->when) : std::nullopt;
}

std::optional<std::string> Facts::getConfiscationRuleDesc(const std::string& id) {
  const ConfiscationDef* def = world().findConfiscation(id);
  return def ? std::optional<std::string>(def->ruleDesc) : std::nullopt;
}

std::optional<std::string> Facts::getConfiscationErrorDesc(const std::string& id) {
  const ConfiscationDef* def = world().findConfiscation(id);
  return def ? std::optional<std::string>(def->errorDesc) : std::nullopt;
}

std::optional<std::string> Facts::getRandomNationality(const std::optional<std::string>& purpose) {
  // This and the world queries below pass their arguments on unchanged; what happens for an
  // unknown name or an empty choice is decided in WorldDef.
  return world().getRandomNationality(purpose);
}

std::string Facts::getRandomIssuingCity(const std::string& nation) {
  return world().getRandomIssuingCity(nation);
}

std::string Facts::getRandomDistrict() { return world().getRandomDistrict(); }

std::string Facts::getRandomJob() { return world().getRandomJob(); }

std::string Facts::getRandomVaccine() { return world().getRandomVaccine(); }

std::optional<std::string> Facts::getRandomDuration(const std::optional<std::string>& purpose) {
  return world().getRandomDuration(purpose);
}

std::optional<std::string> Facts::getRandomPurpose(const std::optional<std::string>& nation,
                                                   const std::optional<std::string>& rules,
                                                   const std::optional<std::string>& errorId,
                                                   bool chooseForInvalid) {
  return world().getRandomPurpose(nation, rules, errorId, chooseForInvalid);
}

std::vector<std::string> Facts::getRandomAccessNations(bool includeHome, int32_t count) {
  return world().getRandomAccessNations(includeHome, count);
}

std::vector<std::string> Facts::getPotentiallyValidPurposes(const std::optional<std::string>& nation,
                                                            const std::optional<std::string>& rules) {
  return world().getPotentiallyValidPurposes(nation, rules);
}

std::vector<std::string> Facts::getAutoPaperIds(const std::optional<std::string>& purpose,
                                                const std::optional<std::string>& rules) {
  return world().getAutoPaperIds(purpose, rules);
}

std::string Facts::getDurationText(const std::string& val) { return world().getDurationText(val); }

std::string Facts::getLocalized(const std::string& id) { return world().getLocalized(id); }

std::vector<std::string> Facts::getLocalizedAll(const std::vector<std::string>& ids) {
  return world().getLocalizedAll(ids);
}

std::string Facts::getMiscAttribute(const std::string& name) { return world().getMiscAttribute(name); }

std::string Facts::getRulebookPageMask(const std::optional<std::string>& rules,
                                       const std::optional<std::string>& confiscationId) {
  return world().getRulebookPageMask(rules, confiscationId);
}

std::vector<std::string> Facts::debugGetNations() { return world().debugGetNations(); }

std::shared_ptr<booth::FactSet> Facts::debugGetAllFacts() {
  auto facts = std::make_shared<booth::FactSet>();
  // Covers the facts of all papers in a single set, and passes only the value, without the valLoc
  // that getFacts adds.
  for (const auto& [path, def] : loadedFacts().factDefs)
    facts->set(path, booth::FactValue::makeText(def->val));
  return facts;
}

std::vector<std::string> Facts::debugGetAllPaperIds() {
  std::vector<std::string> ids;
  for (const auto& [id, paper] : loadedFacts().paperDefs) ids.push_back(id);
  return ids;
}

std::vector<FactDef::PathDescription> Facts::debugGetInvalidatedPathDescriptions(const std::string& path) {
  const auto& fact = findFact(path);
  return fact ? fact->debugGetInvalidatedPathDescriptions() : std::vector<FactDef::PathDescription>();
}

std::shared_ptr<const WorldDef> Facts::getWorldDef() { return loadedFacts().worldDef; }

// Returning by value copies the shared pointer out of the table, which is what keeps the
// definition alive after a reload.
std::shared_ptr<const PaperDef> Facts::getPaperDef(const std::string& paperId) { return findPaper(paperId); }

std::shared_ptr<const FactDef> Facts::getFactDef(const std::string& path) { return findFact(path); }

std::vector<std::shared_ptr<const GroupDef>> Facts::getGroupDefs() { return loadedFacts().groupDefs; }

// The fresh table has `loaded` false, which is what sends the next query back to the file.
void Facts::reset() { factsTable() = FactsTable(); }

}  // namespace data
