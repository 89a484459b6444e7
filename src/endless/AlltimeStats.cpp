/*
 * Keeps a table of text values by key in memory, stores it as XML in the save folder, and
 * exchanges scores, achievements and stats with Steam. The functions share one state object.
 * Writers reach the table through hash(), which runs init() on first use, while plain readers such
 * as get() and has() do not load it and answer as if it were empty. Counter changes and new scores
 * queue a delayed save that writes the whole table at once. Scores that Steam reports come back
 * through addRankedScoreEntry(), which updates the table and tells the listener.
 */
#include "endless/AlltimeStats.h"

#include <algorithm>
#include <pugixml.hpp>
#include <stdexcept>
#include <string_view>

#include "core/CompactXml.h"
#include "core/HandlerKey.h"
#include "core/MapUtil.h"
#include "core/Num.h"
#include "core/Trace.h"
#include "core/Tween.h"
#include "core/Tweener.h"
#include "core/Util.h"
#include "kit/Steam.h"
#include "media/Lang.h"
#include "persistence/SaveDir.h"
#include "persistence/SaveManager.h"

namespace {

struct AlltimeStatsState {
  // None until init() has run, which differs from an empty table: save() writes nothing while it
  // is none.
  std::optional<AlltimeStats::TextMap> hash;
  std::shared_ptr<Tween> saveTimer;
  // Scores reported by Steam, one per leaderboard id. They are not saved as such, and init()
  // clears them.
  std::map<std::string, RankedScoreEntry> rankedScoreEntries;
  // init() leaves the listener in place; reset() drops it.
  AlltimeStats::RankedListener whenGotRankedScore;
  // Set when the stored entry could not be read at all: it is not saved
  // over in this run.
  bool blocked = false;
};

AlltimeStatsState& alltimeStatsState() {
  static AlltimeStatsState s;
  return s;
}

// queSave() starts the timer under this key and save() stops it by the same key, so both must use
// this one object.
const HandlerKey& saveKey() {
  static const HandlerKey key(&alltimeStatsState(), "save");
  return key;
}

// The integer of a stored text; 0 when it is not one.
int32_t readInt(const AlltimeStats::TextMap& map, const std::string& key) {
  const auto it = map.find(key);
  return it == map.end() ? 0 : Num::parseInt(it->second);
}

// init() sets an empty table before it loads, so the dereference holds even when nothing could be
// read.
AlltimeStats::TextMap& hash() {
  if (!alltimeStatsState().hash) AlltimeStats::init();
  return *alltimeStatsState().hash;
}

// inc, max and or_: the stored value (when present) and the argument give
// the new value.
void change(const std::string& key, int32_t argument, int32_t (*combine)(int32_t, int32_t)) {
  AlltimeStats::TextMap& map = hash();
  const bool present = map.count(key) != 0;
  // An absent key takes the argument as it is, not combined with 0: max() with -5 on a new key
  // stores -5. A stored text that is no number counts as 0, so there max() with -5 stores 0.
  const int32_t value = present ? combine(readInt(map, key), argument) : argument;
  map[key] = Num::formatInt(value);
  AlltimeStats::queSave();
}

// Keeps the damaged entry as "stats_damaged_N.sav" (a copy of the same
// bytes already there serves), logged and told through the save manager's
// notice, so that the next save cannot lose it; when it cannot be kept,
// nothing is saved over it in this run.
void keepDamagedAside(const std::string& why) {
  const std::string kept = save::SaveManager::keepEntryAside(
      AlltimeStats::kEntry, "The all-time statistics were damaged (" + why + "); they start again.");
  if (kept.empty()) {
    alltimeStatsState().blocked = true;
    Trace::userError("The all-time statistics are not saved in this run");
  }
}

}  // namespace

void AlltimeStats::init() {
  alltimeStatsState().hash = TextMap();
  alltimeStatsState().blocked = false;
  alltimeStatsState().rankedScoreEntries.clear();
  load();
  kit::Steam::set_whenLeaderboardScoreDownloaded(steamWrap_onLeaderboardScoreDownloaded);
  kit::Steam::set_whenLeaderboardScoreUploaded(steamWrap_onLeaderboardScoreUploaded);
}

void AlltimeStats::load() {
  const save::SaveDir::Entry entry = save::SaveDir::read(kEntry);
  // With no entry yet the table stays empty and saving stays allowed, so the first save creates
  // the entry.
  if (entry.status == save::SaveDir::Status::Missing) return;
  if (entry.status == save::SaveDir::Status::Unreadable) {
    alltimeStatsState().blocked = true;
    Trace::userError("The all-time statistics cannot be read (" + entry.error +
                     "); they are not saved in this run");
    return;
  }
  // What is no file at all (a folder, a FIFO) would keep its name for good:
  // moved aside like a damaged entry, so that the statistics are saved again.
  if (entry.status == save::SaveDir::Status::Damaged || entry.status == save::SaveDir::Status::NotAFile) {
    keepDamagedAside(entry.error);
    return;
  }
  const std::string& text = entry.text;
  try {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_string(text.c_str());
    // Both throws end in the catch below, so text that does not parse and text without the
    // expected root are set aside in the same way.
    if (!parsed) throw std::runtime_error(parsed.description());
    const pugi::xml_node members = document.child("members");
    if (!members) throw std::runtime_error("no \"members\" element");
    std::optional<TextMap> map = MapUtil::fromXml(members);
    if (map) alltimeStatsState().hash = std::move(*map);
  } catch (const std::exception& e) {
    keepDamagedAside(std::string("the entry \"stats\" does not read: ") + e.what());
  }
}

void AlltimeStats::save() {
  // A direct call also ends a pending timer, so the same changes are not written a second time
  // later.
  Tweener::stop(saveKey());
  alltimeStatsState().saveTimer.reset();
  if (!alltimeStatsState().hash || alltimeStatsState().blocked) return;
  pugi::xml_document document;
  MapUtil::toXml(*alltimeStatsState().hash, "members", document);
  save::SaveDir::set(kEntry, CompactXml::print(document));
}

void AlltimeStats::queSave() {
  // A running timer is not restarted, so a steady stream of changes cannot keep pushing the save
  // back. Changes made while it runs are included, because save() reads the table when the timer
  // fires.
  if (alltimeStatsState().saveTimer && alltimeStatsState().saveTimer->running) return;
  alltimeStatsState().saveTimer = Tweener::timer(
      saveKey(), [] { save(); }, kSaveDelay);
}

int32_t AlltimeStats::get(const std::string& key) {
  if (!alltimeStatsState().hash) return 0;
  return readInt(*alltimeStatsState().hash, key);
}

void AlltimeStats::inc(const std::string& key, int32_t amount) {
  change(key, amount, [](int32_t old, int32_t a) {
    // Signed overflow is undefined in C++, so the sum is made unsigned and wraps: 2147483647 plus
    // 1 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(old) + static_cast<uint32_t>(a));
  });
}

void AlltimeStats::max(const std::string& key, int32_t value) {
  change(key, value, [](int32_t old, int32_t v) { return old > v ? old : v; });
}

// Bits are added and none is cleared: 5 stored and 2 given make 7.
void AlltimeStats::or_(const std::string& key, int32_t bits) {
  change(key, bits, [](int32_t old, int32_t b) { return old | b; });
}

std::string AlltimeStats::toScoreKey(const std::string& leaderboardId) {
  return kLeaderboardPrefix + leaderboardId;
}

std::optional<ScoreEntry> AlltimeStats::getScoreInHash(const std::string& key) {
  if (!alltimeStatsState().hash) return std::nullopt;
  const auto it = alltimeStatsState().hash->find(key);
  if (it == alltimeStatsState().hash->end()) return std::nullopt;
  return ScoreEntry::fromString(it->second);
}

void AlltimeStats::addScore(const std::string& leaderboardId, const ScoreEntry& entry) {
  const std::string key = toScoreKey(leaderboardId);
  // Called for its loading: getScoreInHash() does not load, and would find no stored score to
  // compare with.
  hash();
  const std::optional<ScoreEntry> stored = getScoreInHash(key);
  // A better stored score ends it here, with no upload and no save.
  if (stored && stored->isBetterThan(entry)) return;
  hash()[key] = entry.toString();
  kit::Steam::uploadLeaderboardScore(kit::LeaderboardScore{leaderboardId, entry.score, entry.time, -1, ""});
  queSave();
}

void AlltimeStats::getScores(const std::vector<std::string>& leaderboardIds) {
  // Without a listener nothing is downloaded either.
  if (!alltimeStatsState().whenGotRankedScore) return;
  for (const std::string& id : leaderboardIds) {
    // The listener may clear itself; what it was when asked is told.
    const RankedListener listener = alltimeStatsState().whenGotRankedScore;
    const auto ranked = alltimeStatsState().rankedScoreEntries.find(id);
    if (ranked != alltimeStatsState().rankedScoreEntries.end()) {
      if (listener) listener(ranked->second);
    } else if (const std::optional<ScoreEntry> local = getScoreInHash(toScoreKey(id))) {
      if (listener) listener(RankedScoreEntry(id, local->score, local->time, -1));
    }
    // Asked even when a known score was just told, so the listener can hear twice about one id:
    // first the known score, then the downloaded one.
    kit::Steam::downloadLeaderboardScore(id);
  }
}

void AlltimeStats::addRankedScoreEntry(const RankedScoreEntry& entry) {
  alltimeStatsState().rankedScoreEntries.insert_or_assign(entry.leaderboardId, entry);
  hash()[toScoreKey(entry.leaderboardId)] = ScoreEntry(entry.score, entry.time).toString();
  if (alltimeStatsState().whenGotRankedScore) {
    // The copy keeps the function alive while it runs, even if it replaces or clears the listener.
    const RankedListener listener = alltimeStatsState().whenGotRankedScore;
    listener(entry);
  }
}

// The id is listed once, but Steam is told at every call, so a repeated call tries again. The
// result is Steam's answer, not whether the id was new.
bool AlltimeStats::awardAchievement(const std::string& id) {
  TextMap& map = hash();
  std::vector<std::string> list = MapUtil::getStringArray(map, kAchievementsKey);
  if (std::find(list.begin(), list.end(), id) == list.end()) {
    list.push_back(id);
    MapUtil::setStringArray(map, kAchievementsKey, list);
  }
  return kit::Steam::setAchievement(id);
}

void AlltimeStats::publishStats() {
  if (alltimeStatsState().hash) {
    for (const auto& [key, value] : *alltimeStatsState().hash) {
      // Keys that start with an underscore stay local and are not published as stats.
      if (!key.empty() && key[0] == '_') continue;
      kit::Steam::setStat(key, Num::parseInt(value));
    }
  }
  kit::Steam::storeStats();
}

// The argument is ignored, as one configured link serves for any leaderboard. False means that no
// link is set or that opening it failed.
bool AlltimeStats::showLeaderboards(const std::string&) {
  if (Lang::fixed.leaderboards_url.empty()) return false;
  try {
    Util::openExternalLink(Lang::fixed.leaderboards_url);
    return true;
  } catch (const std::exception& e) {
    Trace::userError(std::string("Link not opened: ") + e.what());
    return false;
  }
}

void AlltimeStats::steamWrap_onLeaderboardScoreDownloaded(const std::vector<kit::LeaderboardScore>& records) {
  for (const kit::LeaderboardScore& record : records)
    addRankedScoreEntry(RankedScoreEntry::fromLeaderboardScore(record));
}

void AlltimeStats::steamWrap_onLeaderboardScoreUploaded(const kit::LeaderboardScore& record) {
  addRankedScoreEntry(RankedScoreEntry::fromLeaderboardScore(record));
}

bool AlltimeStats::get_hasLeaderboards() { return kit::Steam::active(); }

void AlltimeStats::set_whenGotRankedScore(RankedListener listener) {
  alltimeStatsState().whenGotRankedScore = std::move(listener);
}

bool AlltimeStats::has(const std::string& key) {
  return alltimeStatsState().hash && alltimeStatsState().hash->count(key) != 0;
}

bool AlltimeStats::isSaveScheduled() {
  return alltimeStatsState().saveTimer && alltimeStatsState().saveTimer->running;
}

// Points into the live table, null before init(). A pointer kept across reset() dangles.
const AlltimeStats::TextMap* AlltimeStats::getHash() {
  return alltimeStatsState().hash ? &*alltimeStatsState().hash : nullptr;
}

const std::map<std::string, RankedScoreEntry>& AlltimeStats::getRankedScoreEntries() {
  return alltimeStatsState().rankedScoreEntries;
}

void AlltimeStats::reset() {
  // Stopped while the handle is still here, since the assignment below drops it. Changes not yet
  // saved are lost, and the next hash() loads the stored entry again.
  if (alltimeStatsState().saveTimer) alltimeStatsState().saveTimer->stop();
  alltimeStatsState() = AlltimeStatsState();
}
