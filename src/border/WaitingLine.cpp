/*
 * Keeps a queue of walkers on the waiting-line path and sends them off one by one or in a crowd.
 * The order of people is the order of the queue, with the last element at its front. advance sends
 * that walker away and moves the others up a stop; when it reports its arrival, person_onEvent
 * puts it back in at index 0. disperse, panic, poisonPanic and rushWall put the living on reaction
 * paths, leaving out those already on a path of that kind.
 */
#include "border/WaitingLine.h"

#include <algorithm>

#include "border/CustomTile.h"
#include "border/CustomTileset.h"
#include "border/Person.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/Util.h"
#include "media/Speaker.h"

namespace border {

namespace {

// A search that starts at 0 can match only at the start of the text.
bool pathStartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// 0, 1 or 2: which of the three variants of a reaction a walker takes.
std::string reactionPath(const char* base) {
  return base + Num::formatInt(Num::truncToInt(3 * Random::next()));
}

}  // namespace

WaitingLine::WaitingLine(std::shared_ptr<CustomTileset> tileset, int32_t count, bool withTarget,
                         std::vector<std::string> looks)
    : tileset_(std::move(tileset)) {
  // The modulus below needs at least one look.
  if (looks.empty()) looks.push_back(kPersonPrefix);
  size_t look = static_cast<size_t>(Num::truncToInt(Random::next() * static_cast<double>(looks.size())));
  // Counted from the back of the queue: of 10 walkers, index 2 is the target and index 9 stands in
  // front.
  const int32_t targetIndex = Num::truncToInt(0.25 * count);
  const int32_t stops = stopsFor(count);
  for (int32_t i = 0; i < count; ++i) {
    std::shared_ptr<Person> person;
    if (withTarget && i == targetIndex) {
      person = std::make_shared<Person>(tileset_, kTargetId, kTargetPrefix, "-Idle");
      // Set before setPath, so that the first path can already be the target's own variant.
      person->pathAltPrefix = kTargetPathPrefix;
    } else {
      person = std::make_shared<Person>(tileset_, kPersonId, looks[look % looks.size()], "-Idle");
      // The looks go round in turn from a random start, and the target does not use one up.
      ++look;
    }
    person->init();
    person->whenEvent = [this](Person* p, const std::string& event) { person_onEvent(p, event); };
    person->setPath("waiting-line", stops);
    person->warpToStop(std::min(i, stops));
    // Comes after warpToStop, whose setAnim would otherwise replace the idle tile.
    person->initRandomIdle();
    people.push_back(person);
    addTile(person->customTile);
  }
  for (size_t i = 0; i < people.size(); ++i) people[i]->onEnterFrame(0.1);
}

WaitingLine::~WaitingLine() {
  // The handlers capture this, and the walkers are shared, so they may outlive the line.
  for (const auto& person : people) person->whenEvent = nullptr;
}

void WaitingLine::onEnterFrame(double dt) {
  // The arriving walker moves from the front to index 0 during its own
  // step, which ends the walk: every walker is stepped once a frame.
  for (size_t i = 0; i < people.size(); ++i) {
    // The copy keeps the walker alive while person_onEvent takes it out of the vector and puts it
    // back during its own step.
    const std::shared_ptr<Person> person = people[i];
    person->onEnterFrame(dt);
  }
}

void WaitingLine::advance() {
  if (haveDispersed || people.empty()) return;
  const auto& front = people.back();
  if (!front->isDead) front->setPath("enter-left");
  const int32_t n = static_cast<int32_t>(people.size());
  for (int32_t i = 0; i <= n - 2; ++i) {
    Person& person = *people[i];
    if (person.isDead) continue;
    // Those nearer the front start sooner: of 5 walkers, index 3 waits 1.75 s and index 0 waits 4
    // s, each plus a random part. The loop body runs only from two walkers up, so n - 1 is never
    // 0.
    const double delay = 4 - 3.0 * i / (n - 1) + Random::next();
    person.moveToStop(std::min(i + 1, n - 1), delay);
  }
}

void WaitingLine::person_onEvent(Person* person, const std::string& event) {
  if (event != "arrived-in-booth" || person == nullptr) return;
  const auto found = std::find_if(people.begin(), people.end(),
                                  [person](const std::shared_ptr<Person>& p) { return p.get() == person; });
  if (found == people.end()) return;
  // Holds the walker across the erase, which drops the vector's own reference.
  const std::shared_ptr<Person> arrived = *found;
  people.erase(found);
  people.insert(people.begin(), arrived);
  // When the arrival is an end event, this new path also keeps endPath from starting the old
  // path's follow-on.
  arrived->setPath("waiting-line", stopsFor(static_cast<int32_t>(people.size())));
  arrived->warpToStop(0);
  if (whenArriveInBooth) whenArriveInBooth(*arrived);
}

void WaitingLine::disperse() {
  // From here on advance does nothing.
  haveDispersed = true;
  // Walks over a copy, because setPath can raise events whose handler reorders people.
  for (const auto& person : std::vector<std::shared_ptr<Person>>(people)) {
    if (person->isDead || pathStartsWith(person->get_pathId(), "disperse")) continue;
    const std::string pathId = reactionPath("disperse-");
    person->setPath(pathId, 1, 2 + 5 * Random::next());
  }
}

void WaitingLine::panic() {
  playPanicSound();
  for (const auto& person : std::vector<std::shared_ptr<Person>>(people)) {
    if (person->isDead || pathStartsWith(person->get_pathId(), "panic")) continue;
    const std::string pathId = reactionPath("panic-");
    // The target keeps its head a moment longer.
    const double delay = 2 * Random::next() + (person->isTarget() ? 2 : 0);
    person->setPath(pathId, 1, delay);
  }
}

void WaitingLine::poisonPanic(const kit::Point& point) {
  playPanicSound();
  for (const auto& person : std::vector<std::shared_ptr<Person>>(people)) {
    if (person->isDead || pathStartsWith(person->get_pathId(), "panic")) continue;
    const double d = kit::Point::distance(person->pos, point);
    // Within 20 pixels about half the walkers are poisoned; the others flee like the rest.
    if (d < 20 && Random::next() < 0.5) {
      person->setPath("panic-poisoned", 1, 2 * Random::next());
    } else {
      const std::string pathId = reactionPath("panic-");
      // Nearer walkers start to flee earlier.
      person->setPath(pathId, 1, Util::lerpScale(d, 10, 100, 0, 3) + 0.5 * Random::next());
    }
  }
}

void WaitingLine::rushWall() {
  for (const auto& person : std::vector<std::shared_ptr<Person>>(people)) {
    if (person->isDead || pathStartsWith(person->get_pathId(), "rush")) continue;
    const double x = -300 + 295 * Random::next();
    const double y = 25 + 70 * Random::next();
    // The walker is moved before setPath, which compares its position with the path's first point
    // to decide whether to walk there first.
    person->set_pos(kit::Point(x, y));
    const std::string pathId = reactionPath("rush-");
    person->setPath(pathId, 1, 2 * Random::next());
  }
}

void WaitingLine::playPanicSound() {
  // One flag serves both panics, so the sound plays once for this line.
  if (havePlayedPanicSound) return;
  havePlayedPanicSound = true;
  Speaker::play("crowd-panic");
}

}  // namespace border
