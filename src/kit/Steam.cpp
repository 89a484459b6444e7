/*
 * Passes achievement, statistic and leaderboard requests to one installed service and hands its
 * answers to two settable callbacks. The service and the callbacks share one static state, so they
 * can be set in either order. Requests go through running(), which turns a missing or inactive
 * service into a false result. Answers travel the other way, through the functions runCallbacks
 * gives the service.
 */
#include "kit/Steam.h"

namespace kit {

namespace {

struct SteamState {
  std::shared_ptr<SteamService> service;
  std::function<void(const std::vector<LeaderboardScore>&)> whenDownloaded;
  std::function<void(const LeaderboardScore&)> whenUploaded;
};

SteamState& steamState() {
  static SteamState s;
  return s;
}

// The pointer is borrowed from the shared state, so it is good only for immediate use and must not
// be stored.
SteamService* running() {
  SteamService* service = steamState().service.get();
  return service != nullptr && service->active() ? service : nullptr;
}

}  // namespace

void Steam::install(std::shared_ptr<SteamService> service) { steamState().service = std::move(service); }

// Only the service goes; both callbacks stay set and serve the next one installed.
void Steam::shutdown() { steamState().service.reset(); }

bool Steam::active() { return running() != nullptr; }

bool Steam::setAchievement(const std::string& id) {
  SteamService* service = running();
  return service != nullptr && service->setAchievement(id);
}

bool Steam::setStat(const std::string& name, int32_t value) {
  SteamService* service = running();
  return service != nullptr && service->setStat(name, value);
}

bool Steam::storeStats() {
  SteamService* service = running();
  return service != nullptr && service->storeStats();
}

bool Steam::uploadLeaderboardScore(const LeaderboardScore& score) {
  SteamService* service = running();
  return service != nullptr && service->uploadLeaderboardScore(score);
}

bool Steam::downloadLeaderboardScore(const std::string& leaderboardId) {
  SteamService* service = running();
  return service != nullptr && service->downloadLeaderboardScore(leaderboardId);
}

void Steam::runCallbacks() {
  // Held here, so that a callback that shuts the layer down does not take
  // the service away while it is delivering.
  const std::shared_ptr<SteamService> service = steamState().service;
  if (!service || !service->active()) return;
  SteamAnswers answers;
  // The callback is looked up for each answer, so one set during a delivery already gets the next
  // answer. It is copied before the call because it may replace or reset itself while running.
  answers.downloaded = [](const std::vector<LeaderboardScore>& rows) {
    if (steamState().whenDownloaded) {
      const auto f = steamState().whenDownloaded;
      f(rows);
    }
  };
  answers.uploaded = [](const LeaderboardScore& row) {
    if (steamState().whenUploaded) {
      const auto f = steamState().whenUploaded;
      f(row);
    }
  };
  service->runCallbacks(answers);
}

void Steam::set_whenLeaderboardScoreDownloaded(std::function<void(const std::vector<LeaderboardScore>&)> f) {
  steamState().whenDownloaded = std::move(f);
}

void Steam::set_whenLeaderboardScoreUploaded(std::function<void(const LeaderboardScore&)> f) {
  steamState().whenUploaded = std::move(f);
}

void Steam::reset() { steamState() = SteamState(); }

}  // namespace kit
