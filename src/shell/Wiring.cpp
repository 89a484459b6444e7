#include "shell/Wiring.h"

#include "core/StringUtil.h"
#include "data/Bodies.h"
#include "data/Days.h"
#include "endless/AlltimeStats.h"
#include "endless/ScoreEntry.h"
#include "entrants/Endless.h"
#include "entrants/TravelerNameRecord.h"
#include "facts/GameState.h"
#include "media/loc/Importer.h"
#include "night/Family.h"
#include "persistence/SaveManager.h"
#include "persistence/stash/FactSnapshot.h"
#include "persistence/stash/StashTypes.h"
#include "persistence/stash/StashedDay.h"
#include "persistence/stash/StashedEngine.h"
#include "persistence/stash/StashedEnv.h"
#include "persistence/stash/StashedGame.h"
#include "rules/EnvServices.h"
#include "shell/Settings.h"
#include "shell/VersionChecker.h"

void Wiring::connect() {
  StringUtil::setTextSource([](const std::string& path) { return loc::Importer::getText(path); });

  GameState::Services services;
  services.load = [](const std::string& id) { return save::SaveManager::load(id); };
  services.save = [](booth::FactSet& facts) { return save::SaveManager::save(facts); };
  services.incAlltime = [](const std::string& name, int32_t amount) { AlltimeStats::inc(name, amount); };
  services.maxAlltime = [](const std::string& name, int32_t value) { AlltimeStats::max(name, value); };
  GameState::setServices(std::move(services));
  // A save can be continued only on a day the story has.
  save::SaveManager::setDayCheck([](int32_t day) { return data::Days::hasDay(day); });

  booth::EnvServices::Services envServices;
  envServices.awardAchievement = [](const std::string& id) { AlltimeStats::awardAchievement(id); };
  booth::EnvServices::set(std::move(envServices));

  // A finished endless run records its result (the game object shows it
  // on the endless screen).
  endless::Endless::whenRecordScore = [](const std::string& leaderboardId, int32_t score, int32_t seconds) {
    AlltimeStats::addScore(leaderboardId, ScoreEntry(score, seconds));
  };

  // The scanner shows the uncensored body pictures while the setting
  // allows them.
  data::Bodies::setNuditySource([] { return Settings::exists() && Settings::instance().get_nudity(); });
  // The night applies its easy-mode event while the setting is on.
  night::Family::setEasyModeSource([] { return Settings::exists() && Settings::instance().get_easyMode(); });

  // A snapshot is valid only for the version that made it, Steam suffix
  // included.
  stash::StashedGame::setVersionSource([] { return VersionChecker::decoratedVersion(); });
  // The day's part of the snapshot: the records of the day (with the fact
  // store's and dates), of the rules environment, of the visit engine and
  // of names. The fact store writes names through the name record's form,
  // which writing a snapshot needs before any is read. The registry is built
  // now, so that a name registered twice shows at start-up.
  stash::StashTypes::add(&stash::StashedDay::registerRecords);
  stash::StashTypes::add(&stash::StashedEnv::registerRecords);
  stash::StashTypes::add(&stash::StashedEngine::registerRecords);
  stash::StashTypes::add(&booth::TravelerNameRecord::registerRecords);
  booth::FactSnapshot::setNameForm(booth::TravelerNameRecord::nameForm());
  stash::StashTypes::registry();
}
