#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "endless/RankedScoreEntry.h"
#include "endless/ScoreEntry.h"

namespace kit {
struct LeaderboardScore;
}

// What the player has done across all games and runs: integer statistics by
// name, the achievements awarded and the best endless result of every
// leaderboard, kept in the save entry "stats" and sent to the achievements
// and leaderboards layer (kit::Steam). A static class.
//
// The entry is <members><entry key="..." val="..."/>...</members>, one entry
// per key: a statistic (its name, never starting with "_", and an integer
// in decimal), "_Achievements" (the ids joined by ";") and "_Leaderboard:"
// + leaderboard id (the best result, ScoreEntry's text form).
//
// A change queues a save 60 s of game time later (one at a time; timers stop
// at a change of screen). The game saves at once when the window loses
// focus and when it quits, so a normal quit loses nothing.
class AlltimeStats {
 public:
  using TextMap = std::map<std::string, std::string>;
  using RankedListener = std::function<void(const RankedScoreEntry&)>;

  static constexpr const char* kEntry = "stats";
  static constexpr double kSaveDelay = 60;
  static constexpr const char* kAchievementsKey = "_Achievements";
  static constexpr const char* kLeaderboardPrefix = "_Leaderboard:";

  // Empty statistics and ranked entries, then load; takes the layer's two
  // leaderboard answers.
  static void init();
  // Reads the entry "stats" over the statistics. A missing entry changes
  // nothing; a damaged one (it does not decipher, or is not such a
  // document) is logged and kept aside as "stats_damaged_N" before anything
  // can be saved over it; one the system refuses to read is never saved
  // over in this run.
  static void load();
  // Stops a queued save and writes the entry now (nothing before init).
  static void save();
  // Queues a save in kSaveDelay seconds unless one is queued.
  static void queSave();

  // The statistic; 0 when absent, not an integer, or before init.
  static int32_t get(const std::string& key);
  // inc, max and or_ run init when it has not run, store the new value
  // (amount, value, bits when the key is absent) and queue a save. `or` is
  // a word of C++, hence or_.
  static void inc(const std::string& key, int32_t amount = 1);
  static void max(const std::string& key, int32_t value);
  static void or_(const std::string& key, int32_t bits);

  static std::string toScoreKey(const std::string& leaderboardId);
  // The stored best under a full key, nothing when absent or unreadable.
  static std::optional<ScoreEntry> getScoreInHash(const std::string& key);
  // Records a finished run: unless the stored best is better, it becomes
  // the best, is uploaded and a save is queued (an equal result too).
  static void addScore(const std::string& leaderboardId, const ScoreEntry& entry);
  // Tells whenGotRankedScore what is known of each board (the ranked entry
  // of this run, else the local best without a rank) and asks the layer for
  // fresh entries; does nothing at all while no one listens.
  static void getScores(const std::vector<std::string>& leaderboardIds);
  // A row from the layer: kept for this run, and its result becomes the
  // local best whether or not it beats it (no save is queued).
  static void addRankedScoreEntry(const RankedScoreEntry& entry);
  // Lists the id once (no save queued: the list goes with the next save),
  // sends it to the layer every time and returns the layer's answer.
  static bool awardAchievement(const std::string& id);
  static void clearAchievements() {}
  // Sends every statistic (not the "_" keys) to the layer, then stores once.
  static void publishStats();
  // Opens the leaderboards page (the fixed text leaderboards_url); the id
  // is not used. A page that cannot be opened is logged and gives false
  // (the caller shows the address), never an error; with no page (no
  // leaderboards service) nothing is opened and it gives false.
  static bool showLeaderboards(const std::string& leaderboardId);
  static void steamWrap_onLeaderboardScoreDownloaded(const std::vector<kit::LeaderboardScore>& records);
  static void steamWrap_onLeaderboardScoreUploaded(const kit::LeaderboardScore& record);

  // Whether the achievements and leaderboards layer is running.
  static bool get_hasLeaderboards();
  // Set by the endless screen while it is shown; nothing clears it.
  static void set_whenGotRankedScore(RankedListener listener);

  // For tests and the game state: whether the statistic is stored, whether
  // a save is queued, the map (null before init), this run's ranked entries.
  static bool has(const std::string& key);
  static bool isSaveScheduled();
  static const TextMap* getHash();
  static const std::map<std::string, RankedScoreEntry>& getRankedScoreEntries();
  // Back to before init: no map, no queued save, no listener.
  static void reset();
};
