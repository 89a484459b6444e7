// The rules environment of a day: its creation (rule book, transcript,
// bulletin, the day's extra documents and the documents that stay for the
// game), adding a document, and the questions about the documents present.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calendar/Gregorian.h"
#include "core/Num.h"
#include "core/ScreenSettings.h"
#include "core/StringUtil.h"
#include "core/Trace.h"
#include "core/Util.h"
#include "data/FactDef.h"
#include "data/Facts.h"
#include "data/PaperDef.h"
#include "entrants/Day.h"
#include "entrants/ErrorMaker.h"
#include "entrants/News.h"
#include "entrants/Traveler.h"
#include "facts/Fact.h"
#include "facts/GameState.h"
#include "facts/Upgrade.h"
#include "rules/Env.h"
#include "rules/EnvServices.h"

namespace booth {

namespace {

bool holds(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

std::shared_ptr<FactValue> papersTextValue(const std::string& text) {
  return std::make_shared<FactValue>(text);
}

// The rule book's upgrade pages: which upgrade shows which picture in which
// slot, on a touch screen and on a desktop. A slot stays empty without its
// upgrade.
struct UpgradePage {
  bool touch;
  Upgrade upgrade;
  const char* path;
  const char* picture;
};
// The rule book's page of the upgrades' strips (assets/data/Ririru.xml).
constexpr const char* kUpgradesPageId = "Upgrades";

constexpr UpgradePage kUpgradePages[] = {
    {true, Upgrade::BOOTH_MULTITOUCH, "Rules/Upgrade0", "RulesUpgrade4.png"},
    {true, Upgrade::RULEBOOK_TABS, "Rules/Upgrade1", "RulesUpgrade2.png"},
    {false, Upgrade::INSPECT_HOTKEY, "Rules/Upgrade0", "RulesUpgrade0.png"},
    {false, Upgrade::STAMPBAR_HOTKEY, "Rules/Upgrade1", "RulesUpgrade1.png"},
    {false, Upgrade::RULEBOOK_TABS, "Rules/Upgrade2", "RulesUpgrade2.png"},
    {false, Upgrade::INSPECT_DOUBLECLICK, "Rules/Upgrade3", "RulesUpgrade3.png"},
};

}  // namespace

Env::Env(std::shared_ptr<Day> day_)
    : facts(std::make_shared<FactSet>()), day(std::move(day_)), errorMaker(std::make_shared<ErrorMaker>()) {
  addPaper("Rules");
  if (day->confiscationId) {
    setFactValue("Rules/Confiscation",
                 papersTextValue(data::Facts::getConfiscationRuleDesc(*day->confiscationId).value_or("")));
  }
  setFactValue("Rules/PageMask", papersTextValue(data::Facts::getRulebookPageMask(
                                     day->facts->getValueText("Day/Rules"), day->confiscationId)));
  if (day->openRulebookPage) setFactValue("Rules/OpenToPage", papersTextValue(*day->openRulebookPage));

  const bool touch = ScreenSettings::touch();
  bool upgraded = false;
  for (const UpgradePage& page : kUpgradePages) {
    if (page.touch != touch) continue;
    if (GameState::instance && GameState::instance->hasUpgrade(page.upgrade)) {
      setFactValue(page.path, papersTextValue(page.picture));
      upgraded = true;
    }
  }
  // The strips have a page of their own (the day's rules fill the first):
  // it is in the book once there is a strip to show.
  // (An empty mask already lets every page through.)
  const std::string mask = getFactValueText("Rules/PageMask");
  if (upgraded && !mask.empty()) {
    setFactValue("Rules/PageMask", papersTextValue(mask + kUpgradesPageId + "-"));
  }

  addPaper("Transcript");
  addBulletinForDay();
  for (const std::string& id : day->extraPaperIds) addPaper(id);
  if (GameState::instance) {
    for (const std::string& id : GameState::instance->facts->getValueStringArray(kStayingPapersPath, ";")) {
      addPaper(id);
    }
  }
}

Env::~Env() = default;

const altdate::Gregorian& Env::get_nowDate() const { return day->date; }

void Env::addBulletinForDay() {
  std::vector<std::string> pages;
  addPaper("Bulletin");
  const std::vector<std::string>& notices = day->bulletin;
  for (size_t i = 0; i < notices.size(); ++i) {
    std::string text = notices[i];
    if (text.find("[PAGESNOTE]") != std::string::npos) {
      text = StringUtil::replaceAll(text, "[PAGESNOTE]", "");
      setFactValue("Bulletin/PagesNote", papersTextValue("BulletinPagesNote.png"));
    }
    setFactValue("Bulletin/Notice" + std::to_string(i), papersTextValue(text));
    pages.push_back("notice" + std::to_string(i));
  }
  // The seal is printed on the last notice (on "Emblem-1" when there is
  // none, which no page shows).
  setFactValue("Bulletin/Emblem" + std::to_string(static_cast<int64_t>(notices.size()) - 1),
               papersTextValue("BulletinEmblem"));
  pages.insert(pages.end(), day->extraBulletingPageIds.begin(), day->extraBulletingPageIds.end());
  if (!day->endless && day->news && !day->news->articles.empty()) {
    pages.push_back("news");
    for (const NewsArticle& article : day->news->articles) {
      const std::optional<std::string> text = article.get_textForBulletin();
      if (text && article.factId) setFactValue("Bulletin/" + *article.factId, papersTextValue(*text));
    }
  }
  const std::string count = std::to_string(pages.size());
  for (size_t k = 0; k < pages.size(); ++k) {
    setFactValue("Bulletin/PageNumber" + Util::toPronounCase(pages[k]),
                 papersTextValue(std::to_string(k + 1) + "/" + count));
  }
  setFactValue("Bulletin/PageMask", papersTextValue(StringUtil::join(pages, "-")));
}

int32_t Env::getNextMultiPaperIndex(const std::string& paperId) const {
  int32_t next = 0;
  for (const auto& [key, info] : paperInfos) {
    if (info->id == paperId) next = std::max(next, info->multiPaperIndex + 1);
  }
  return next;
}

void Env::addPaper(const std::string& paperId) {
  const std::shared_ptr<const data::PaperDef> paper = data::Facts::getPaperDef(paperId);
  const bool multi = paper && paper->multi;
  // Money, achievements and tokens count once per document that becomes
  // present: a single document handed over again is the same document.
  const bool arrives = multi || paperInfos.find(paperId) == paperInfos.end();
  if (arrives && !restoring_ && paper) {
    // Held to the Int range: a restored day may hold any sum.
    if (paper->money != 0) day->bribeMoney = Num::clampToInt(int64_t{day->bribeMoney} + paper->money);
    if (paper->achievementId) EnvServices::awardAchievement(*paper->achievementId);
  }
  if (arrives && !restoring_ && paperId.rfind("Token", 0) == 0) day->tokenIds.push_back(paperId.substr(5));
  if (!holds(hadPaperIds, paperId)) hadPaperIds.push_back(paperId);

  if (multi) {
    const int32_t index = getNextMultiPaperIndex(paperId);
    auto info = std::make_shared<PaperInfo>(paperId, index, std::make_shared<altdate::Gregorian>());
    paperInfos[info->idWithIndex] = info;
  } else if (arrives) {
    const double duration = traveler && traveler->duration ? FactValue::parseFloat(*traveler->duration) : 0.0;
    auto expiry = paper ? paper->generateExpirationDate(day->date, std::isfinite(duration) ? duration : 0.0)
                        : std::make_shared<altdate::Gregorian>(day->date);
    // A recurring person's document keeps its date from one visit to the
    // next (drawn all the same, so that a seed deals the same people).
    if (traveler) {
      if (auto scripted = traveler->getScriptedExpiry(paperId, day->date)) {
        expiry = std::make_shared<altdate::Gregorian>(*scripted);
      }
    }
    paperInfos[paperId] = std::make_shared<PaperInfo>(paperId, 0, expiry);
    if (paper) addPaperFacts(*paper);
  }

  if (paper) {
    for (const std::string& path : paper->clearConfusionPaths) {
      if (confusingFactPaths.count(path)) setFactValid(path);
    }
  }
}

void Env::addPaperFacts(const data::PaperDef& paper) {
  // Every value is made before any joins the store, in path order: a value
  // made from the store sees the documents present before this one, and
  // the draws come in the same order whatever the store holds.
  std::vector<std::shared_ptr<FactValue>> values;
  values.reserve(paper.factDefsByPath.size());
  for (const auto& def : paper.factDefsByPath) {
    values.push_back(def->val.empty() ? makeFactValue(def->path, !findInvalidFactPath(def->path))
                                      : FactValue::makeText(def->val, def->valLoc));
  }
  // A path already in the store keeps its fact. The paths come in order,
  // so each is looked for from where the one before went.
  FactSet::Hint hint;
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string& path = paper.factDefsByPath[i]->path;
    if (!facts->addIfMissing(path, std::move(values[i]), hint)) {
      Trace::log("Duplicate fact when combining (keeping original): ", path);
    }
  }
}

bool Env::hasPaper(const std::string& paperId) const {
  return paperInfos.count(paperId) != 0 && !findInvalidFactPath(paperId + "/Exists");
}

bool Env::hadPaper(const std::string& paperId) const {
  return holds(hadPaperIds, paperId) && !findInvalidFactPath(paperId + "/Exists") &&
         getPaperIsVisible(paperId);
}

bool Env::getPaperIsVisible(const std::string& paperId) const {
  const std::shared_ptr<FactValue> visible = facts->getValue(paperId + "/Visible");
  return !visible || visible->text() != "NO";
}

bool Env::getPaperIsOnDesk(const std::string& idWithIndex) const {
  thread_local std::string path;
  path.assign(idWithIndex).append("/Exists");
  if (findInvalidFactPath(path)) return false;
  path.assign(idWithIndex).append("/Visible");
  const std::shared_ptr<FactValue> visible = facts->getValue(path);
  return !visible || visible->text() != "NO";
}

std::vector<std::string> Env::getPaperIdWithIndexes() const {
  // The records are kept in byte order already.
  std::vector<std::string> ids;
  for (const auto& [key, info] : paperInfos) {
    if (getPaperIsOnDesk(key)) ids.push_back(key);
  }
  return ids;
}

std::string Env::getRemappedFactId(const std::string& id) const {
  if (const auto rule = day->rules.find(id); rule != day->rules.end()) return rule->second;
  if (day->news) {
    if (const auto remap = day->news->factIdRemap.find(id); remap != day->news->factIdRemap.end()) {
      return remap->second;
    }
  }
  return id;
}

std::string Env::getPaperNameInFiler(const std::string& paperId) const {
  std::string name = data::Facts::getLocalized(paperId) + " - ";
  if (traveler) name += traveler->name.getFormatted(std::string());
  if (paperId.find("Passport") != std::string::npos && traveler && traveler->nationality) {
    name += "\n" + data::Facts::getLocalized(*traveler->nationality);
  }
  return name;
}

std::shared_ptr<altdate::Gregorian> Env::debugGetPaperExpirationDate(const std::string& paperId) const {
  const auto info = paperInfos.find(paperId);
  return info == paperInfos.end() ? nullptr : info->second->expirationDate;
}

}  // namespace booth
