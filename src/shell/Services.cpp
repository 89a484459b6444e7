#include "shell/Services.h"

#include <memory>

#include "data/DataCheck.h"
#include "data/DataLookup.h"
#include "data/Facts.h"
#include "endless/AlltimeStats.h"
#include "facts/GameState.h"
#include "kit/LocalSteam.h"
#include "kit/Steam.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/Speaker.h"
#include "media/loc/Importer.h"
#include "shell/Folders.h"
#include "ui/Layout.h"

void Services::startData(const Folders& folders, const Step& step) {
  loc::Importer::init();
  step("languagePacks");
  Art::load(folders.assetsDir);
  step("art");
  data::Facts::load();
  step("facts");
  Lang::load();
  step("texts");
  // Scripts read from here on are checked against the documents and facts
  // the data defines.
  data::DataLookup::install();
  step("dataLookup");
  // Everything the story and the endless courses will ask of the data, so
  // that a file the game cannot play stops it here, before the title.
  data::DataCheck::run();
  step("dataCheck");
}

void Services::startGame(const Folders& folders, const Step& step) {
  Layout::init();
  step("layout");
  GameState::create();
  step("gameState");
  Speaker::init();
  step("sounds");
  // Achievements, statistics and leaderboards go to the service of this
  // machine (no Steam client in this build), kept in the save folder.
  kit::Steam::install(
      std::make_shared<kit::LocalSteam>(folders.saveDir.empty() ? "" : folders.saveDir + "achievements.txt"));
  AlltimeStats::init();
  step("alltimeStats");
}
