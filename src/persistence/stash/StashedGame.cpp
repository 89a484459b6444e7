/*
 * Gathers the parts of a game in progress into one record, reads them back and decides whether the
 * result may be resumed. Reading and judging are separate steps: setSerialFields accepts any
 * layout number or program version, and whyInvalid then compares them with the running program.
 * The running version comes from one process-wide source, which new snapshots and the validity
 * check both use.
 */
#include "persistence/stash/StashedGame.h"

#include <BuildInfo.h>

#include <stdexcept>

#include "facts/FactSet.h"
#include "persistence/stash/FactSnapshot.h"
#include "persistence/stash/SerialFields.h"
#include "persistence/stash/StashedBooth.h"
#include "persistence/stash/StashedDay.h"
#include "persistence/stash/StashedDayScreen.h"
#include "persistence/stash/StashedEngine.h"

namespace stash {

using kit::SerialValue;

namespace {

// Takes off one trailing marker: "1.2.3-S" becomes "1.2.3". A text that is nothing but the marker
// stays as it is, so the result is empty only for an empty input.
std::string withoutServiceMarker(const std::string& version) {
  const std::string marker = StashedGame::kServiceMarker;
  if (version.size() > marker.size() && version.ends_with(marker)) {
    return version.substr(0, version.size() - marker.size());
  }
  return version;
}

// A function-local static is built on first use, so the source can be set or asked for even during
// static initialisation. An empty function means the build's version applies.
std::function<std::string()>& versionSource() {
  static std::function<std::string()> source;
  return source;
}

}  // namespace

// The order must follow the Screen enumeration, since these names are matched to its values when
// written and read.
const char* const StashedGame::kScreenNames[3] = {"DAY", "NIGHT", "END"};

StashedGame::StashedGame(Screen s) : stashVersion(kStashVersion), gameVersion(currentVersion()), screen(s) {}
StashedGame::StashedGame() = default;
StashedGame::~StashedGame() = default;

bool StashedGame::isValid() const { return whyInvalid().empty(); }

// The checks run from general to particular and the first failure is the one reported, so a
// snapshot with an old layout and no facts is reported for its layout.
std::string StashedGame::whyInvalid() const {
  if (stashVersion != kStashVersion) {
    return "it was stored by another version of the game: snapshot layout " + std::to_string(stashVersion) +
           ", this version reads layout " + std::to_string(kStashVersion);
  }
  const std::string running = currentVersion();
  if (!sameProgramVersion(gameVersion, running)) {
    return "it was stored by another version of the game: " +
           (gameVersion.empty() ? std::string("no version") : gameVersion) + ", this is " + running;
  }
  if (!gameStateFacts) return "it holds no game facts";
  switch (screen) {
    case Screen::DAY:
      if (!day) return "it resumes a day but holds no day";
      if (!dayScreen) return "it resumes a day but holds no day screen";
      return "";
    case Screen::NIGHT:
      if (!day) return "it resumes a night but holds no day";
      return "";
    case Screen::END:
      if (!endId) return "it resumes an ending but names none";
      return "";
  }
  // Reached only when screen holds a value outside the enumeration.
  return "it resumes no screen the game has";
}

// With day id 5 and 7 entrants made, DAY gives "day-5-7" and NIGHT gives "night-5". A missing part
// breaks out of the switch to the throw below.
std::string StashedGame::getSoakId() const {
  switch (screen) {
    case Screen::DAY:
      if (!day) break;
      return "day-" + std::to_string(day->id) + "-" + std::to_string(day->numMadeTravelers);
    case Screen::NIGHT:
      if (!day) break;
      return "night-" + std::to_string(day->id);
    case Screen::END:
      if (!endId) break;
      return "end-" + *endId;
  }
  throw std::runtime_error("The snapshot has no soak id: it lacks what its screen needs");
}

SerialValue::Fields StashedGame::serialFields() const {
  return {
      {"stashVersion", SerialValue::integer(stashVersion)},
      {"gameVersion", SerialValue::text(gameVersion)},
      {"screen", fields::enumValue("stash.Screen", kScreenNames, screen)},
      {"day", SerialValue::instance(day)},
      {"gameStateFacts", gameStateFacts ? booth::FactSnapshot::write(*gameStateFacts) : SerialValue::null()},
      {"dayScreen", SerialValue::instance(dayScreen)},
      {"endId", endId ? SerialValue::text(*endId) : SerialValue::null()},
  };
}

// Members are assigned one by one, so after a throw the record is partly filled and must not be
// used.
void StashedGame::setSerialFields(const SerialValue::Fields& in) {
  stashVersion = SerialValue::field(in, "stashVersion").asInt();
  gameVersion = SerialValue::field(in, "gameVersion").asString();
  screen = fields::enumFrom<Screen>(SerialValue::field(in, "screen"), "stash.Screen", kScreenNames);
  day = fields::typedRecordOf<StashedDay>(SerialValue::field(in, "day"));
  gameStateFacts = booth::FactSnapshot::read(SerialValue::field(in, "gameStateFacts"));
  dayScreen = fields::typedRecordOf<StashedDayScreen>(SerialValue::field(in, "dayScreen"));
  // The booth counts the entrants it welcomed, among those the day made.
  if (day && dayScreen && dayScreen->booth) {
    // The booth holds its engine under a more general type; a null engine or one of another class
    // skips the check.
    if (const auto* engine = dynamic_cast<const StashedEngine*>(dayScreen->booth->engine.get())) {
      // Called for its range check alone, the result being dropped: if the day made 7 entrants,
      // the count must lie in 0 to 7. It needs both day and dayScreen, so it follows their reads.
      fields::intIn(engine->numTravelers, StashedEngine::kClassName, "numTravelers", 0,
                    day->numMadeTravelers);
    }
  }
  const SerialValue& end = SerialValue::field(in, "endId");
  if (end.isNull()) {
    endId.reset();
  } else {
    endId = end.asString();
  }
}

bool StashedGame::sameProgramVersion(const std::string& a, const std::string& b) {
  return withoutServiceMarker(a) == withoutServiceMarker(b);
}

std::string StashedGame::currentVersion() {
  // The source is asked on every call, so a version text that changes while the program runs is
  // picked up.
  if (versionSource()) return versionSource()();
  return buildinfo::kVersion;
}

void StashedGame::setVersionSource(std::function<std::string()> source) {
  versionSource() = std::move(source);
}

void StashedGame::reset() { versionSource() = nullptr; }

}  // namespace stash
