#include "kit/Steam.h"

namespace kit {

namespace {

struct State {
  std::shared_ptr<SteamService> service;
  std::function<void(const std::vector<LeaderboardScore>&)> whenDownloaded;
  std::function<void(const LeaderboardScore&)> whenUploaded;
};

State& state() {
  static State s;
  return s;
}

SteamService* running() {
  SteamService* service = state().service.get();
  return service != nullptr && service->active() ? service : nullptr;
}

}  // namespace

void Steam::install(std::shared_ptr<SteamService> service) { state().service = std::move(service); }

void Steam::shutdown() { state().service.reset(); }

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
  const std::shared_ptr<SteamService> service = state().service;
  if (!service || !service->active()) return;
  SteamAnswers answers;
  answers.downloaded = [](const std::vector<LeaderboardScore>& rows) {
    if (state().whenDownloaded) {
      const auto f = state().whenDownloaded;
      f(rows);
    }
  };
  answers.uploaded = [](const LeaderboardScore& row) {
    if (state().whenUploaded) {
      const auto f = state().whenUploaded;
      f(row);
    }
  };
  service->runCallbacks(answers);
}

void Steam::set_whenLeaderboardScoreDownloaded(std::function<void(const std::vector<LeaderboardScore>&)> f) {
  state().whenDownloaded = std::move(f);
}

void Steam::set_whenLeaderboardScoreUploaded(std::function<void(const LeaderboardScore&)> f) {
  state().whenUploaded = std::move(f);
}

void Steam::reset() { state() = State(); }

}  // namespace kit
