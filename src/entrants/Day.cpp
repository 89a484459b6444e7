/*
 * Builds one working day from its table column and then keeps count of what happens in it. The
 * constructor merges the column, what earlier days left in the game's facts, and random faces; its
 * order matters, because later steps read the entrant list, the date and the news made before
 * them. Afterwards makeTravelerSpec moves through the entrants while the add methods record
 * citations, detentions, papers and news, some of them also in the game's facts for later days.
 * getSummary gathers the totals.
 */
#include "entrants/Day.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "calendar/DateSettings.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "core/StringUtil.h"
#include "data/DayColumn.h"
#include "data/TravelerContext.h"
#include "data/TravelerSpec.h"
#include "data/Travelers.h"
#include "entrants/Endless.h"
#include "entrants/News.h"
#include "entrants/face/Cycler.h"
#include "facts/FactSet.h"
#include "facts/GameState.h"
#include "media/Lang.h"
#include "records/Citation.h"
#include "records/ConfiscatedPaper.h"

namespace {

// Shared by all days, so a new day goes on with the same cycler; made on first use and dropped by
// Day::reset.
std::unique_ptr<face::Cycler>& faceCycler() {
  static std::unique_ptr<face::Cycler> instance;
  return instance;
}

// Null while there is no game state, so callers test it before they read or write.
booth::FactSet* gameFacts() { return GameState::instance ? GameState::instance->facts.get() : nullptr; }

bool beginsWith(const std::string& text, std::string_view prefix) { return text.starts_with(prefix); }

// A replaceable text of the text tables, or the content alone when the
// tables lack it (DayTables::validate reports that).
// Text ids: bulletin_default bulletin_notice bulletin_endless
std::string fillTemplate(const std::string& id, const Repl::Map& values) {
  const std::shared_ptr<const Repl> repl = Lang::repl.resolve(id);
  if (!repl) return Repl("$content").get(values);
  return repl->get(values);
}

}  // namespace

Day::Day(int32_t id_, const CsvTable& table, std::shared_ptr<endless::Endless> endless_)
    : endless(std::move(endless_)) {
  // Every row as the day reads it; throws for a malformed column before
  // anything of the day is made.
  const data::DayColumn column = data::DayColumn::read(table, id_);

  id = id_;
  altdate::Gregorian base;
  if (endless) {
    base.set(true, nullptr, kEndlessBaseYear, kEndlessBaseMonth, kEndlessBaseDay);
  } else {
    base.set(true, nullptr, kStoryBaseYear, kStoryBaseMonth, kStoryBaseDay);
  }
  date.set(true, nullptr, 0, 0, 1);
  // Day 1 falls on the base date itself, as id - 1 is then 0.
  date.set_value(base.get_value() + static_cast<double>(id - 1));
  title.clear();

  travelerIds = column.travelerIds;
  // Counted before the fill entrant and a stored visitor join the list, so neither raises the
  // minimum: three listed ids give 3 even when the list grows to five.
  minTravelers = travelerIds.empty() ? kMinTravelersWithoutList : static_cast<int32_t>(travelerIds.size());
  // The fill id has to be last, because getNextTravelerId repeats the last entry once the list has
  // run out.
  if (!column.fill.empty()) travelerIds.push_back(column.fill);
  fillTravelerId = column.fill;
  // An empty or unreadable DURATION would leave the shift without an end.
  durationInMinutes =
      std::isfinite(column.durationInMinutes) ? column.durationInMinutes : kDefaultDurationInMinutes;
  waitingLineLength = column.waitingLineLength;

  const booth::FactSet* game = gameFacts();
  if (game) {
    if (const auto visitor = game->getValueText("Game/Visitor" + Num::formatInt(id))) {
      // The visitor goes to the front and so becomes the first entrant, which the boss and
      // friendly guard checks below look at.
      travelerIds.insert(travelerIds.begin(), *visitor);
    }
  }
  const std::string firstTravelerId = travelerIds.empty() ? std::string() : travelerIds.front();

  facts = std::make_shared<booth::FactSet>();
  attackResult = AttackResult::NONE();

  featureFlags = column.featureFlags;
  // Replaces the minimum worked out from the list, whatever its length.
  if (hasFeature(Feature::SUICIDE_BOMBER)) minTravelers = kMinTravelersSuicideBomber;
  confiscationId = column.confiscationId;
  attack = column.attack;
  guardFlags = column.guardFlags;
  hasLeftJailors = column.hasLeftJailors;
  hasBoss = beginsWith(firstTravelerId, "BOSS");

  friendlyGuard = FriendlyGuard::NONE;
  // The order of these tests is the priority: a dead guard stays dead even if the day opens with
  // his chat or the column puts him on duty.
  if (game && game->getValueText("Game/FriendlyGuardDead") == std::optional<std::string>("YES")) {
    friendlyGuard = FriendlyGuard::DEAD;
  } else if (beginsWith(firstTravelerId, "FRIENDLY_GUARD")) {
    friendlyGuard = FriendlyGuard::CHAT;
  } else if (column.friendlyGuardOnDuty) {
    friendlyGuard = FriendlyGuard::GUARDING;
  }

  // Needs the date and the endless run, both set above.
  buildBulletin(column.bulletin0, column.bulletin1);

  extraBulletingPageIds = column.bulletinPageIds;
  if (ScreenSettings::touch()) {
    const auto correlate =
        std::find(extraBulletingPageIds.begin(), extraBulletingPageIds.end(), "correlatetut");
    // The touch page goes directly after its partner page; without that page it is left out, and
    // the end iterator is never advanced.
    if (correlate != extraBulletingPageIds.end()) extraBulletingPageIds.insert(correlate + 1, "touchtut");
  }
  if (hasFeature(Feature::CRIMINALS)) extraBulletingPageIds.emplace_back("criminals");

  openRulebookPage.reset();

  std::string rulesText;
  for (size_t i = 0; i < column.rules.size(); ++i) {
    // Keys count from 0, as in "Rule0" and "Rule1". rulesText closes each rule with a semicolon,
    // the last one too.
    rules["Rule" + Num::formatInt(static_cast<int32_t>(i))] = column.rules[i];
    rulesText += column.rules[i] + ";";
  }

  news = std::make_shared<News>(id);
  // Reads the page from news, so news has to be made first.
  recordPrintedFillers();
  nightEventIds = column.nightEventIds;

  // The scripted criminal takes index 0 and random ones fill the remaining places; passing the
  // current size as index keeps each index equal to its position in the list.
  if (column.criminal) {
    criminals.push_back(std::make_shared<Criminal>(0, face::Spec::fromString(column.criminal->faceSpec),
                                                   column.criminal->travelerId));
  }
  while (static_cast<int32_t>(criminals.size()) < kNumCriminals) {
    const bool male = Random::next() > 0.5;
    const face::Spec spec = getNextFaceSpec(male);
    criminals.push_back(
        std::make_shared<Criminal>(static_cast<int32_t>(criminals.size()), spec, std::nullopt));
  }

  extraPaperIds = column.extraPaperIds;
  if (game) {
    // Papers left by the night before: day 5 reads "Night/Ririru4".
    for (std::string& paperId : game->getValueStringArray("Night/Ririru" + Num::formatInt(id - 1))) {
      extraPaperIds.push_back(std::move(paperId));
    }
  }

  facts->setValueText("Day/Rules", rulesText);
  facts->setValueText("Day/Id", Num::formatInt(id));
  facts->setValueText("Day/Features", StringUtil::join(column.features, ";") + ";");
}

Day::~Day() = default;

void Day::buildBulletin(const std::string& bulletin0, const std::string& bulletin1) {
  const std::string dateText = altdate::DateSettings::format(date);
  std::string text = bulletin0;
  if (!bulletin1.empty()) text = bulletin0 + kSplitHere + bulletin1;
  bulletin.clear();
  if (text.empty()) return;

  if (endless) {
    const std::string style = endless->style ? endless->style->bulletin : std::string();
    bulletin.push_back(fillTemplate(
        "bulletin_endless", {{"style", style}, {"course", StringUtil::trim(text)}, {"date", dateText}}));
    return;
  }
  std::string templateId = "bulletin_default";
  static constexpr std::string_view kNotice = "[NOTICE]";
  // The mark counts only at the very start of the text, and it is cut off so that it isn't
  // printed.
  if (text.starts_with(kNotice)) {
    text.erase(0, kNotice.size());
    templateId = "bulletin_notice";
  }
  const std::string filled =
      fillTemplate(templateId, {{"content", StringUtil::trim(text)}, {"date", dateText}});
  // Split after filling, so each split mark in the filled text starts a new page, and the template
  // is applied once to the whole, not to each page.
  bulletin = StringUtil::split(filled, kSplitHere);
}

void Day::enter() {
  // An endless day leaves the "Day" statistic untouched.
  if (!endless && GameState::instance) GameState::instance->maxStat("Day", id);
}

// --- queries ---------------------------------------------------------------------

bool Day::hasRule(const std::string& rule) const {
  // Compares the rule texts, not their "RuleN" keys, and needs an exact match.
  return std::any_of(rules.begin(), rules.end(), [&](const auto& entry) { return entry.second == rule; });
}

std::optional<std::string> Day::getNextTravelerId() const {
  if (travelerIds.empty()) return std::nullopt;
  const size_t last = travelerIds.size() - 1;
  // Held to the list: with 3 ids and 5 entrants made, index 2 is used again. A negative count
  // reads as 0.
  const size_t at = numMadeTravelers < 0 ? 0 : std::min(static_cast<size_t>(numMadeTravelers), last);
  return travelerIds[at];
}

bool Day::hasScriptedTravelerToCome() const {
  const size_t made = numMadeTravelers < 0 ? 0 : static_cast<size_t>(numMadeTravelers);
  // Not held to the last entry as in getNextTravelerId: once the list is used up nothing scripted
  // is to come, even if the last id repeats.
  for (size_t at = made; at < travelerIds.size(); ++at) {
    if (isScriptedTraveler(travelerIds[at])) return true;
  }
  return false;
}

void Day::makeTravelerTest(std::vector<std::string> ids) {
  testingTraveler = true;
  // numMadeTravelers stays as it is, so the next entrant is taken at that position in the new
  // list, not necessarily its first.
  travelerIds = std::move(ids);
}

bool Day::getFirstTravelerIsSecretPolice() const {
  return !travelerIds.empty() && beginsWith(travelerIds.front(), "SECRET_POLICE");
}

bool Day::getNextTravelerIsChattyPrisonGuard() const {
  const std::optional<std::string> next = getNextTravelerId();
  return next && beginsWith(*next, "PRISON_GUARD");
}

void Day::incStat(const std::string& name, int32_t amount) {
  if (GameState::instance) GameState::instance->incStat(name, amount);
}

face::Spec Day::getNextFaceSpec(bool male) {
  if (!faceCycler()) faceCycler() = std::make_unique<face::Cycler>();
  return faceCycler()->getNextFaceSpec(male);
}

void Day::reset() { faceCycler().reset(); }

// --- run state -------------------------------------------------------------------

std::shared_ptr<booth::TravelerSpec> Day::makeTravelerSpec() {
  const std::optional<std::string> travelerId = getNextTravelerId();
  if (!travelerId) throw std::runtime_error("Day " + Num::formatInt(id) + " has no entrants");
  const booth::TravelerContext context(*travelerId, facts);
  std::shared_ptr<booth::TravelerSpec> spec = data::Travelers::makeTravelerSpec(context);
  // Counted only after the spec is made, so if making it throws, the next call tries the same
  // entrant again.
  ++numMadeTravelers;
  return spec;
}

std::shared_ptr<booth::Citation> Day::addCitation(const std::string& message) {
  // Read before the new citation is added, so the first one sees 0.
  const int32_t n = get_numCitations();
  const booth::CitationType type = n == 0   ? booth::CitationType::WARNING
                                   : n == 1 ? booth::CitationType::LASTWARNING
                                            : booth::CitationType::PENALTY;
  if (booth::FactSet* game = gameFacts()) game->incInt("Game/NumCitations");
  // The first two penalties cost 5 each (n = 2 and n = 3), then the cost rises by 5 a time: n = 4
  // gives 10 and n = 5 gives 15.
  const int32_t cost = type == booth::CitationType::PENALTY ? 5 * std::max(1, n - 2) : 0;
  auto citation = std::make_shared<booth::Citation>(type, message, cost);
  citations.push_back(citation);
  return citation;
}

int32_t Day::get_numPenalties() const {
  return static_cast<int32_t>(std::count_if(citations.begin(), citations.end(), [](const auto& citation) {
    return citation->type == booth::CitationType::PENALTY;
  }));
}

int32_t Day::get_penaltyCost() const {
  // Taken wide and held to the Int range: a day restored from a damaged
  // snapshot may hold any costs.
  int64_t sum = 0;
  for (const auto& citation : citations) sum += citation->penaltyCost;
  return Num::clampToInt(sum);
}

void Day::addDetain() {
  ++numDetains;
  if (booth::FactSet* game = gameFacts()) game->incInt("Game/NumDetains");
}

void Day::addConfiscatedPaper(std::shared_ptr<booth::ConfiscatedPaper> paper) {
  if (!paper) return;
  confiscatedRerivi.push_back(paper);
  // The ids are mirrored in the day's facts, so both lists have to change together; a repeated id
  // is listed again.
  std::vector<std::string> ids = facts->getValueStringArray("Day/Confiscated");
  ids.push_back(paper->id);
  facts->setValueStringArray("Day/Confiscated", ids);
}

std::string Day::findConfiscatedIdForPaperIdWithIndex(const std::string& paperIdWithIndex) const {
  for (const auto& paper : confiscatedRerivi) {
    // The first match wins; an empty result means no such paper was confiscated.
    if (paper->envelopePaperIdWithIndex == paperIdWithIndex) return paper->id;
  }
  return std::string();
}

void Day::addNightEvent(const std::string& eventId) {
  // Leaves before the listener is called, so an event already listed, including one from the day's
  // column, is not announced again.
  if (std::find(nightEventIds.begin(), nightEventIds.end(), eventId) != nightEventIds.end()) return;
  nightEventIds.push_back(eventId);
  if (whenAddNightEvent) whenAddNightEvent(eventId);
}

void Day::recordPrintedFillers() const {
  // An endless run's papers are no part of the story.
  if (endless || !GameState::instance || !GameState::instance->facts) return;
  // Hides the day's own facts member: from here on, facts means the game's.
  booth::FactSet& facts = *GameState::instance->facts;
  News::recordPrinted(facts, id, news->getPage(id, &facts));
}

void Day::addTravelerNews(const std::string& newsId) {
  if (booth::FactSet* game = gameFacts()) {
    const std::string path = News::getStorageFactPath(id);
    std::vector<std::string> ids = game->getValueStringArray(path);
    if (std::find(ids.begin(), ids.end(), newsId) == ids.end()) ids.push_back(newsId);
    game->setValueStringArray(path, ids);
  }
  // Called even when the id was already stored or there is no game state, unlike the listener in
  // addNightEvent.
  if (whenAddNews) whenAddNews(newsId);
}

void Day::addTomorrowVisitor(const std::string& travelerId) {
  if (booth::FactSet* game = gameFacts())
    game->setValueText("Game/Visitor" + Num::formatInt(id + 1), travelerId);
}

void Day::killFriendlyGuard() {
  // Takes effect when a later day is built; this day's friendlyGuard keeps its value.
  if (booth::FactSet* game = gameFacts()) game->setValueText("Game/FriendlyGuardDead", "YES");
}

void Day::setAttackResultWithPriority(const AttackResult& result) {
  // Only a strictly higher index replaces the result, so of two equal ones the first stays.
  if (result.index() > attackResult.index()) attackResult = result;
}

Summary Day::getSummary() const {
  Summary summary;
  // Copies just the DayProgress part of the day; the fields below are not covered by it and are
  // filled one by one.
  static_cast<DayProgress&>(summary) = *this;
  summary.id = id;
  summary.numPenalties = get_numPenalties();
  summary.penaltyCost = get_penaltyCost();
  summary.attack = attack;
  summary.keepEscapePassports = hasFeature(Feature::KEEP_ESCAPE_PASSPORTS);
  // Passports are counted only with this feature; otherwise the count keeps what the summary
  // already held.
  if (summary.keepEscapePassports) {
    summary.numEscapePassports = static_cast<int32_t>(
        std::count_if(confiscatedRerivi.begin(), confiscatedRerivi.end(), [](const auto& paper) {
          return paper->originalPaperIdWithIndex == "Passport" && paper->nation == "Yelvaria";
        }));
  }
  return summary;
}

bool Day::get_canStash() const {
  if (endless) return false;
  const bool specialOpening =
      getFirstTravelerIsSecretPolice() || friendlyGuard == FriendlyGuard::CHAT || hasBoss;
  // A special first entrant doesn't count: after it a second one must have been made, while on
  // other days one is enough.
  return specialOpening ? numMadeTravelers > 1 : numMadeTravelers > 0;
}
