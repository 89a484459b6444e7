#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// One row of a leaderboard: the player's result on it and, when the service
// knows it, the rank (from 1; -1 for none). `detail` carries the run's time.
struct LeaderboardScore {
  std::string leaderboardId;
  int32_t score = 0;
  int32_t detail = 0;
  int32_t rank = -1;
  std::string name;

  bool operator==(const LeaderboardScore&) const = default;
};

// What answers a service sends back: they are delivered only from inside
// SteamService::runCallbacks, in the order the requests were made.
struct SteamAnswers {
  std::function<void(const std::vector<LeaderboardScore>&)> downloaded;
  std::function<void(const LeaderboardScore&)> uploaded;
};

// An achievements and leaderboards service: achievements, integer
// statistics and their storing, leaderboard uploads and downloads. The
// Steam client is one such service (not built: no client exists here);
// LocalSteam keeps everything in a file of the save folder.
class SteamService {
 public:
  virtual ~SteamService() = default;
  // Whether the service is running; an inactive one does nothing.
  virtual bool active() const = 0;
  // Each answers whether the request was taken.
  virtual bool setAchievement(const std::string& id) = 0;
  virtual bool setStat(const std::string& name, int32_t value) = 0;
  virtual bool storeStats() = 0;
  // Answered through SteamAnswers::uploaded with the row as stored, ranked.
  virtual bool uploadLeaderboardScore(const LeaderboardScore& score) = 0;
  // Answered through SteamAnswers::downloaded with the player's rows.
  virtual bool downloadLeaderboardScore(const std::string& leaderboardId) = 0;
  // Delivers the answers that are ready, in the order asked.
  virtual void runCallbacks(const SteamAnswers& answers) = 0;
};

// The game's one achievements and leaderboards layer. Without a service
// (or with an inactive one) every call does nothing and answers false, and
// no answer ever arrives. Answers are delivered by runCallbacks, which the
// game calls once a frame, to the two `when` callbacks as they are set then.
class Steam {
 public:
  static void install(std::shared_ptr<SteamService> service);
  // Forgets the service (its answers still waiting are dropped).
  static void shutdown();
  static bool active();

  static bool setAchievement(const std::string& id);
  static bool setStat(const std::string& name, int32_t value);
  static bool storeStats();
  static bool uploadLeaderboardScore(const LeaderboardScore& score);
  static bool downloadLeaderboardScore(const std::string& leaderboardId);
  static void runCallbacks();

  static void set_whenLeaderboardScoreDownloaded(std::function<void(const std::vector<LeaderboardScore>&)> f);
  static void set_whenLeaderboardScoreUploaded(std::function<void(const LeaderboardScore&)> f);

  // No service, no callbacks (for tests).
  static void reset();
};

}  // namespace kit
