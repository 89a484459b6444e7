#pragma once

#include "entrants/TravelerNameRecord.h"
#include "kit/SerialRegistry.h"
#include "persistence/stash/FactSnapshot.h"
#include "persistence/stash/StashedDay.h"
#include "persistence/stash/StashedEngine.h"
#include "persistence/stash/StashedEnv.h"

// The day's part of the snapshot types as the wiring adds them at start-up
// (shell/Wiring.cpp), with the name form handed to the fact store: for
// tests that write and read a day's records without the whole wiring.
inline kit::SerialRegistry daySnapshotTypes() {
  kit::SerialRegistry registry;
  stash::StashedDay::registerRecords(registry);
  stash::StashedEnv::registerRecords(registry);
  stash::StashedEngine::registerRecords(registry);
  booth::TravelerNameRecord::registerRecords(registry);
  booth::FactSnapshot::setNameForm(booth::TravelerNameRecord::nameForm());
  return registry;
}
