/*
 * Runs the street outside the booth: the queue, the guards, the runner, the vehicles and the calls
 * for the next entrant. The constructor builds the scene, sends the guards out and starts the day;
 * onEnterFrame() then moves it on by one clock step. A state machine sets the rhythm:
 * "ready-to-call" waits for a click on the outer booth, "calling-next" moves the queue, and a
 * walker's arrival leads to "inspecting" until the booth is ready again. "fade-to-night" ends in
 * endDay(), which picks an ending and calls the game's hooks. dispose() cuts the callbacks that
 * point back here.
 */
#include "border/Border.h"

#include <algorithm>
#include <cmath>

#include "border/BorderPan.h"
#include "border/CustomTile.h"
#include "border/CustomTileset.h"
#include "border/Grenade.h"
#include "border/IBooth.h"
#include "border/Person.h"
#include "border/RifleButton.h"
#include "border/WaitingLine.h"
#include "core/BitmapDataUtil.h"
#include "core/HandlerKey.h"
#include "core/Num.h"
#include "core/Random.h"
#include "core/Tweener.h"
#include "core/Util.h"
#include "data/Ends.h"
#include "data/Feature.h"
#include "endless/Scoreboard.h"
#include "entrants/Day.h"
#include "entrants/Endless.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/MouseEvent.h"
#include "kit/TileContainer.h"
#include "kit/Tilemap.h"
#include "media/Art.h"
#include "media/Debug.h"
#include "media/Lang.h"
#include "media/ShuffledSequence.h"
#include "media/Speaker.h"
#include "persistence/stash/StashedBorder.h"
#include "ui/Align.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/SpeechBubble.h"

namespace border {

namespace {

// The guards' tile prefixes and idle suffixes; guard 4 is the friendly
// guard on the days that have one.
constexpr const char* kGuardIdle[Border::kNumGuards] = {"-IdleB", "-Idle", "-Idle", "-IdleB", "-Idle"};
constexpr const char* kGuardLook = "Guard0";
constexpr const char* kFriendlyGuardLook = "Guard1";
// Blink period of the outer booth button while it waits for a click.
constexpr double kBlinkPeriod = 0.75;

}  // namespace

// The order of the steps counts: addRoster() needs the tileset and tile group made by addTiles(),
// the flash takes its size from the street picture, and startDay() needs the states and the pool
// of leaving walkers.
Border::Border(Day& theDay, IBooth& theBooth) {
  // The scrolled layer, clipped to the street's picture.
  const kit::Rectangle& area = Layout::current().border;
  scrollRootSprite = std::make_shared<kit::Sprite>();
  scrollRootSprite->set_name("scrollRootSprite");
  scrollRootSprite->set_scrollRect(kit::Rectangle(0, 0, area.width, area.height));
  scrollRootSprite->set_x(area.x);
  scrollRootSprite->set_y(area.y);
  addChild(scrollRootSprite);

  // Kept as plain pointers: the booth must outlive the border, whose dispose() still writes to it.
  day_ = &theDay;
  booth_ = &theBooth;
  booth_->whenTravelerLeaves = [this](const std::string& leaveDir) { booth_onTravelerLeaves(leaveDir); };
  booth_->whenDetainStart = [this](bool resisting) { booth_onDetainStart(resisting); };
  booth_->whenDetaineeLeaves = [this](bool resisting) { booth_onDetaineeLeaves(resisting); };

  addStreet();
  addRifles();
  addTiles(area.width, area.height);
  addRoster();

  clock.maxDeltaTime = 0.1;
  clock.start();
  borderPan =
      std::make_unique<BorderPan>(*this, clock, [this](kit::MouseEvent& e) { return handleMouseDown(e); });
  // Added after the street's pictures and before the outer booth and the bubbles. Later children
  // are drawn over earlier ones, so walkers pass in front of the street and behind the booth.
  scrollRootSprite->addChild(tilemap);

  addOuterBooth();
  // Speech over the street. The bubbles close after their reading time:
  // made to stay open, the first "Next." would hang over the booth all day
  // and keep the announcements from ever showing.
  callNextSpeechBubble = addSpeechBubble("callNextSpeechBubble", 174, 43);
  bomberSpeechBubble = addSpeechBubble("bomberSpeechBubble", 0, 0);

  // The white flash over the whole scene.
  const auto& street = *backgroundBitmap->get_bitmapData();
  whiteFlashBitmap = Util::makeFillBitmap(street.get_width(), street.get_height(), 0xFFFFFFFF);
  whiteFlashBitmap->set_name("whiteFlashBitmap");
  whiteFlashBitmap->set_visible(false);
  // Added after the rifles and on the border itself, so the flash covers them and does not scroll.
  addChild(whiteFlashBitmap);

  bulletHoleSequence_ = std::make_unique<ShuffledSequence>(kNumBulletHoles);
  bulletHolesBitmapData_ = Art::getBitmapData(kBulletHolesPath);

  buildStates();
  sendGuardsToPosts();
  // The boss's visit, and the inspector walking in.
  if (day_->hasBoss) sendBoss();
  startDay();
}

void Border::addStreet() {
  // The street, the truck's wreck at its east end and the wall as it looks
  // once blown; over the street, an endless run's score panel.
  backgroundBitmap = kit::Bitmap::placed(Art::getBitmapData(kBackgroundPath), "backgroundBitmap", 0, 0);
  scrollRootSprite->addChild(backgroundBitmap);
  if (day_->endless) {
    endlessScoreboard = std::make_shared<endless::Scoreboard>(day_->endless);
    endlessScoreboard->set_x(kEndlessScoreboardX);
    endlessScoreboard->set_y(Layout::current().endlessScoreboardY);
    scrollRootSprite->addChild(endlessScoreboard);
  }
  const auto wreck = Art::getBitmapData(kTruckWreckPath);
  const int32_t streetWidth = backgroundBitmap->get_bitmapData()->get_width();
  // Flush with the street's east end: a street of 1140 and a wreck of 100 give x 1040.
  truckWreckBitmap = kit::Bitmap::placed(wreck, "truckWreckBitmap", streetWidth - wreck->get_width(), 45);
  truckWreckBitmap->set_visible(false);
  scrollRootSprite->addChild(truckWreckBitmap);
  bombedWallBitmap = kit::Bitmap::placed(Art::getBitmapData(kBombedWallPath), "bombedWallBitmap", 121, 19);
  bombedWallBitmap->set_visible(false);
  scrollRootSprite->addChild(bombedWallBitmap);
}

void Border::addRifles() {
  // At the right edge; they do not scroll.
  tranqRifleButton = std::make_shared<RifleButton>(*booth_, "Tranq", "border-tranqshot", kTranqRifleBullets);
  tranqRifleButton->set_y(Layout::current().tranqRifleButtonY);
  killRifleButton = std::make_shared<RifleButton>(*booth_, "Kill", "border-gunshot", kKillRifleBullets);
  killRifleButton->set_y(tranqRifleButton->get_y() + tranqRifleButton->get_height() + 10);
  tranqRifleButton->whenClick = [this](RifleButton& button) { rifleButton_onClick(button); };
  killRifleButton->whenClick = [this](RifleButton& button) { rifleButton_onClick(button); };
  addChild(tranqRifleButton);
  addChild(killRifleButton);
}

// Tiles added later are drawn over earlier ones: the sorted walkers, then the queue, then the
// explosion over both.
void Border::addTiles(double width, double height) {
  customTileset_ = std::make_shared<CustomTileset>(Art::getBitmapData(CustomTileset::kImagePath));
  customTileset_->loadRectsFromSparrow(Art::getText(CustomTileset::kAtlasPath));
  tilemap =
      std::make_shared<kit::Tilemap>(Num::truncToInt(width), Num::truncToInt(height), customTileset_, false);
  tilemap->set_name("tilemap");
  sortedTileGroup = std::make_shared<kit::TileContainer>();
  tilemap->addTile(sortedTileGroup);
  // The queue.
  waitingLine = std::make_shared<WaitingLine>(customTileset_, day_->waitingLineLength,
                                              day_->hasFeature(Feature::BORDER_TARGET), getWalkerLooks());
  waitingLine->whenArriveInBooth = [this](Person& person) { waitingLine_onArriveInBooth(person); };
  tilemap->addTile(waitingLine);
  // The explosion, hidden until something blows up.
  explosionClip = std::make_shared<CustomTile>(customTileset_, "Boom", 10);
  tilemap->addTile(explosionClip);
  explosionClip->set_visible(false);
  explosionClip->loop = false;
  explosionClip->animated = false;
}

// Fills the fixed parts: guards by index, the runner, the truck, the cars and a pool of leaving
// people. addPerson() returns a plain reference, and own() finds the shared pointer to keep for
// it.
void Border::addRoster() {
  for (int32_t i = 0; i < kNumGuards; ++i) {
    const bool friendly = i == 4 && day_->get_hasFriendlyGuard();
    guards_[i] = own(
        &addPerson("guard" + Num::formatInt(i), friendly ? kFriendlyGuardLook : kGuardLook, kGuardIdle[i]));
  }
  runningPerson = own(&addPerson("runner", WaitingLine::kPersonPrefix));
  truck = own(&addPerson("truck", "Truck"));
  for (int32_t i = 0; i < kNumLeavingPeople; ++i) {
    Person& person = addPerson("leaving", WaitingLine::kPersonPrefix);
    // This path marks a walker of the pool as free; getFreeLeavingPerson() looks for it.
    person.setPath("leaving-free");
    leavingPeople.push_back(own(&person));
  }
  if (day_->hasLeftJailors) {
    guards_[0]->pathAltPrefix = "jailor0";
    guards_[1]->pathAltPrefix = "jailor1";
  }
  trafficCar = own(&addPerson("traffic", "CarA", "Drive"));
  // Picks one of four waiting paths: a draw of 0.74 gives 2.96, cut to 2, so "traffic2-wait".
  trafficCar->setPath("traffic" + Num::formatInt(Num::truncToInt(Random::next() * 4)) + "-wait");
  bossCar = own(&addPerson("bosscar", "BossCar"));
}

void Border::addOuterBooth() {
  // The booth from the street: clicking it calls the next entrant.
  const auto boothPicture = Art::getBitmapData(kOuterBoothPath);
  // The picture holds two halves, the normal look above the highlighted one. An odd height loses
  // its last row: 61 gives 30.
  const int32_t half = Num::truncToInt(boothPicture->get_height() * 0.5);
  outerBoothButton = std::make_shared<ui::Button>();
  outerBoothButton->addMode("normal",
                            BitmapDataUtil::copy2(*boothPicture, 0, 0, boothPicture->get_width(), half));
  outerBoothButton->addMode("highlight",
                            BitmapDataUtil::copy2(*boothPicture, 0, half, boothPicture->get_width(), half));
  outerBoothButton->set_x(146);
  outerBoothButton->set_y(65);
  outerBoothButton->whenClick = [this](ui::Button&) { outerBoothButton_onClick(); };
  outerBoothButton->set_enabled(false);
  outerBoothButton->set_name("outerBoothButton");
  scrollRootSprite->addChild(outerBoothButton);
}

// The position is in street coordinates, since the bubble is a child of the scrolled layer and
// moves with it.
std::shared_ptr<ui::SpeechBubble> Border::addSpeechBubble(const std::string& name, double x, double y) {
  auto bubble = std::make_shared<ui::SpeechBubble>(false);
  bubble->set_name(name);
  bubble->set_align(ui::Align::CENTER);
  bubble->set_x(x);
  bubble->set_y(y);
  scrollRootSprite->addChild(bubble);
  return bubble;
}

// Each guard on duty gets an entry path and walks to its stop 1; the others get no path here. The
// paths of guards 1 and 4 depend on whether a chat is due.
void Border::sendGuardsToPosts() {
  const char* enterPaths[kNumGuards] = {
      "guard0-enter",
      day_->getNextTravelerIsChattyPrisonGuard() ? "guard1-waitforchat" : "guard1-enter",
      "guard2-enter",
      "guard3-enter",
      day_->friendlyGuard == FriendlyGuard::CHAT ? "guard4-enterchat" : "guard4-enter",
  };
  for (int32_t i = 0; i < kNumGuards; ++i) {
    // The friendly guard who opens the day with a chat comes whether or
    // not the day's guard list names his post: without him the street
    // would wait for the chat all day.
    const bool chat = i == 4 && day_->friendlyGuard == FriendlyGuard::CHAT;
    if (!day_->hasGuard(i) && !chat) continue;
    guards_[i]->setPath(enterPaths[i]);
    guards_[i]->moveToStop(1);
  }
}

Border::~Border() { dispose(); }

// endDay() tests each hook before calling it, so a border without hooks can still run.
void Border::bindGame(BorderHooks hooks) { game_ = std::move(hooks); }

// A usual day begins in "off" with an inspector walking in, borrowed from the pool of leaving
// people. The shortcut raises the "start-intro" event itself and has no walker to name, so
// person_onEvent() must accept null for it.
void Border::startDay() {
  if (Debug::skipSlowStuff) {
    person_onEvent(nullptr, "start-intro");
    if (day_->testingTraveler) stater.go("calling-next");
    return;
  }
  stater.go("off");
  Person& inspector = getFreeLeavingPerson();
  dress(inspector, "Inspector0");
  // Setting a path also takes him out of the free walkers, as the pool is searched by path id.
  inspector.setPath("enter-right");
  inspector.moveToStop(1);
}

void Border::buildStates() {
  // The pan follows a person for one frame at a time, so it is asked anew at each step of the two
  // waiting states.
  auto chatStep = [this] {
    if (day_->hasBoss) panToPeople(bossLeavingPerson.get(), bossCar.get());
  };
  stater.addState("off").addFunc(TimedFunc::STEP, chatStep);
  stater.addState("waiting-for-chat").addFunc(TimedFunc::STEP, chatStep);
  // Leaving this state resets the picture but does not disable the button: clicks in later states
  // still arrive, and outerBoothButton_onClick() sorts them out.
  stater.addState("ready-to-call")
      .addFunc(TimedFunc::ENTER, [this] { outerBoothButton->set_enabled(true); })
      .addFunc(TimedFunc::STEP,
               [this] {
                 // Highlighted in the first half of each 0.75 seconds: time 1.0 leaves 0.25,
                 // highlighted; time 1.2 leaves 0.45, normal.
                 outerBoothButton->set_mode(
                     std::fmod(clock.get_time(), kBlinkPeriod) > kBlinkPeriod / 2 ? "normal" : "highlight");
               })
      .addFunc(TimedFunc::EXIT, [this] { outerBoothButton->set_mode("normal"); });
  // The booth is told first, then the call is heard; the queue moves one second into the state.
  stater.addState("calling-next")
      .addFunc(TimedFunc::ENTER,
               [this] {
                 booth_->onCallingNextTraveler();
                 Speaker::play("speech-announce");
                 showSpeech(*callNextSpeechBubble, "border_next", std::nullopt, std::nullopt);
               })
      .addFunc(TimedFunc::AT_STEP(1.0), [this] {
        // Guard 1 takes this turn, so the queue does not advance.
        if (day_->getNextTravelerIsChattyPrisonGuard()) {
          guards_[1]->setPath("guard1-enterchat-midday");
        } else {
          waitingLine->advance();
        }
      });
  // The attack check belongs to the entry, not to the step. The booth's readiness is polled at
  // each step, so the way back to "ready-to-call" needs no callback from the booth.
  stater.addState("inspecting")
      .addFunc(TimedFunc::ENTER, [this] { checkForAttack(); })
      .addFunc(TimedFunc::STEP, [this] {
        if (booth_->get_readyForNextTraveler()) stater.go("ready-to-call");
      });
  // "runner", "truckwreck", "bikeattack", "bikerunner".
  buildAttackStates();
  stater.addState("poisoning").addFunc(TimedFunc::ENTER, [this] {
    day_->hadPoisoning = true;
    booth_->goBusyWithBorder();
  });
  stater.addState("waiting-to-fade-to-night").setDuration(5.0, "fade-to-night");
  stater.addState("fade-to-night").addFunc(TimedFunc::ENTER, [this] { endDay(); });
}

// Writes down in the day what happened on the street, then leaves through one of the game's hooks.
// The records come first so that they stand when the hook runs.
void Border::endDay() {
  if (day_->get_hasFriendlyGuard() && guards_[4]->isDead) day_->killFriendlyGuard();
  // The attack ends with the runner down or off the street: off it, he is
  // in the town.
  if (runnerSent_ && !runningPerson->isDead) day_->runnerGotThrough = true;
  if (markedManPastTheBrokenWall()) day_->markedManGotThrough = true;
  const AttackResult& result = day_->attackResult;
  // Hitting an innocent, a guard or the target has two endings each, chosen by isTranq(). Any
  // other result leaves this null, and the ordinary night follows.
  const char* ending = nullptr;
  switch (result.kind()) {
    case AttackResult::Kind::HIT_INNOCENT:
      ending = result.isTranq() ? data::Ends::kTranqedInnocent : data::Ends::kKilledInnocent;
      break;
    case AttackResult::Kind::HIT_GUARD:
      ending = result.isTranq() ? data::Ends::kTranqedGuard : data::Ends::kKilledGuard;
      break;
    case AttackResult::Kind::HIT_TARGET:
      ending = result.isTranq() ? data::Ends::kTranqedTarget : data::Ends::kKilledTarget;
      break;
    default:
      break;
  }
  if (ending != nullptr) {
    if (game_.fadeToEnd) game_.fadeToEnd(ending);
  } else if (game_.fadeToNight) {
    game_.fadeToNight();
  }
}

bool Border::markedManPastTheBrokenWall() const {
  // Only the crowd's rush takes anyone through the wall; the broken wall's
  // picture ends where the yard of the town's side begins.
  if (!bombedWallBitmap->get_visible()) return false;
  // With the picture at 121 and 40 wide this is 161: a living target on a "rush-" path at 170 is
  // through, one at exactly 161 is not.
  const double wallEast = bombedWallBitmap->get_x() + bombedWallBitmap->get_width();
  for (const auto& person : waitingLine->people) {
    if (!person || !person->isTarget() || person->isDead) continue;
    if (person->get_pathId().rfind("rush-", 0) == 0 && person->pos.x > wallEast) return true;
  }
  return false;
}

// Movement comes first, then the pan, then the depth sort, so that scrolling and drawing order
// both follow this frame's positions.
void Border::onEnterFrame() {
  if (disposed_) return;
  clock.update();
  const double dt = clock.get_dt();
  if (endlessScoreboard) endlessScoreboard->onEnterFrame();
  explosionClip->stepAnim(dt);
  waitingLine->onEnterFrame(dt);
  // A path event may add a walker (an enemy): the list is read anew.
  for (size_t i = 0; i < people.size(); ++i) {
    // Copied, not referenced: adding a walker may make the vector move its elements, and the copy
    // also keeps this one alive during its step.
    const std::shared_ptr<Person> person = people[i];
    person->onEnterFrame(dt);
  }
  for (size_t i = 0; i < grenades.size(); ++i) {
    const std::shared_ptr<Grenade> grenade = grenades[i];
    grenade->step();
  }

  // The end of the shift: the horn, and the queue goes home.
  if (!haveDispersedWaitingLine && booth_->get_timeIsUp()) {
    Speaker::play("border-foghorn");
    waitingLine->disperse();
    haveDispersedWaitingLine = true;
  }

  // whiteFlashTime holds the clock time at which the flash began, 0 meaning none. Alpha falls from
  // 1 to 0 in half a second: 0.25 seconds in, it is 0.5.
  if (whiteFlashTime > 0) {
    const double a = Util::lerpScale(clock.get_time() - whiteFlashTime, 0, 0.5, 1, 0);
    if (a < 0.001) {
      whiteFlashTime = 0;
      whiteFlashBitmap->set_visible(false);
    } else {
      whiteFlashBitmap->set_alpha(a);
      whiteFlashBitmap->set_visible(true);
    }
  }

  borderPan->update();
  // The layer moves against the pan: a pan.x of 120 shifts it 120 pixels to the left.
  scrollRootSprite->set_x(Layout::current().border.x - borderPan->pan.x);
  scrollRootSprite->set_y(Layout::current().border.y - borderPan->pan.y);

  // Depth by the feet: walkers lower on the street are drawn over those
  // above them; walkers on one line keep their order. The group is only
  // rewritten when its order differs.
  std::stable_sort(sortedTileBases_.begin(), sortedTileBases_.end(),
                   [](const std::shared_ptr<kit::Tile>& a, const std::shared_ptr<kit::Tile>& b) {
                     return a->get_y() < b->get_y();
                   });
  const auto& current = sortedTileGroup->tiles();
  bool same = current.size() == sortedTileBases_.size();
  for (size_t i = 0; same && i < current.size(); ++i) same = current[i] == sortedTileBases_[i];
  if (!same) {
    // Filled from index 0 up: the places before i are already final, so a tile that moves to i
    // comes from further on and disturbs none of them.
    for (size_t i = 0; i < sortedTileBases_.size(); ++i) {
      sortedTileGroup->addTileAt(sortedTileBases_[i], static_cast<int32_t>(i));
    }
  }
}

// --- the button and the line --------------------------------------------------

void Border::outerBoothButton_onClick() {
  if (haveDispersedWaitingLine) {
    Speaker::play("speech-announce");
    showSpeech(*callNextSpeechBubble, "border_comeback", std::nullopt, std::nullopt);
    return;
  }
  // With the booth ready but the machine elsewhere, for instance still in "calling-next", the
  // click is dropped, so one call cannot start twice.
  if (booth_->get_readyForNextTraveler()) {
    if (stater.isInState("ready-to-call")) stater.go("calling-next");
    return;
  }
  if (stater.isInState("inspecting") && !callNextSpeechBubble->get_visible()) {
    Speaker::play("speech-announce");
    // Gives 0, 1 or 2, one for each announcement text: a draw of 0.9 gives 2.7, cut to 2.
    const int32_t n = Num::truncToInt(Random::next() * 3);
    showSpeech(*callNextSpeechBubble, "border_announce" + Num::formatInt(n), std::nullopt, std::nullopt);
  }
}

void Border::waitingLine_onArriveInBooth(Person& person) {
  lastArrivedLook = person.prefix;
  booth_->acceptNextTraveler();
  // While an attack is awaited the state is left alone; entering "inspecting" would run the attack
  // check again.
  if (!waitingForAttack_) stater.go("inspecting");
}

// --- walkers ----------------------------------------------------------------

Person& Border::addPerson(const std::string& id, const std::string& prefix, const std::string& idleSuffix) {
  // A walker goes into three lists: `people` moves it, sortedTileBases_ orders it and
  // sortedTileGroup draws it. The last two must hold the same tiles, or onEnterFrame() would
  // rewrite the group each frame. The returned reference survives growth of `people`, which holds
  // pointers.
  auto person = std::make_shared<Person>(customTileset_, id, prefix, idleSuffix);
  person->init();
  people.push_back(person);
  person->whenEvent = [this](Person* p, const std::string& event) { person_onEvent(p, event); };
  sortedTileBases_.push_back(person->customTile);
  sortedTileGroup->addTile(person->customTile);
  return *person;
}

// Searches the border's own walkers, then the queue, which may not exist yet during construction.
// A person in neither gives null.
std::shared_ptr<Person> Border::own(Person* person) const {
  for (const auto& p : people) {
    if (p.get() == person) return p;
  }
  for (const auto& p : waitingLine ? waitingLine->people : std::vector<std::shared_ptr<Person>>()) {
    if (p.get() == person) return p;
  }
  return nullptr;
}

// Hands out a walker without marking him: until the caller sets a path, the next call returns the
// same one. With none free, a random one is taken off his present walk. The pool must not be
// empty.
Person& Border::getFreeLeavingPerson() {
  for (const auto& person : leavingPeople) {
    if (person->get_pathId() == "leaving-free") return *person;
  }
  const size_t i =
      static_cast<size_t>(Num::truncToInt(Random::next() * static_cast<double>(leavingPeople.size())));
  // Keeps the index in range should the draw come out as 1: among 5 walkers, 5 becomes 4.
  return *leavingPeople[std::min(i, leavingPeople.size() - 1)];
}

// An empty look, the present one or one without idle frames changes nothing, so a walker is not
// left without a picture.
void Border::dress(Person& person, const std::string& look) {
  if (look.empty() || person.prefix == look) return;
  if (customTileset_->getSequence(look + person.idleAnimSuffix)->empty()) return;
  person.prefix = look;
  // The walker's animation is chosen again from the new look.
  person.curAnimId.clear();
  person.customTile->prefix = look + person.idleAnimSuffix;
  person.init();
}

kit::Point Border::streetToStage(const kit::Point& streetPoint) const {
  return scrollRootSprite->localToGlobal(streetPoint);
}

// Counts up from 0 and ends at the first gap: with Man0, Man1 and Man3 in the tileset, two looks
// are returned.
std::vector<std::string> Border::getWalkerLooks() const {
  std::vector<std::string> looks;
  for (int32_t i = 0; i < 100; ++i) {
    const std::string look = "Man" + Num::formatInt(i);
    // "Man1" would also match "Man10": the look is known by its own idle frames.
    bool found = false;
    for (const std::string& name : customTileset_->names) found = found || name.rfind(look + "-Idle", 0) == 0;
    if (!found) break;
    looks.push_back(look);
  }
  return looks;
}

// Follows just one person: the first, in argument order, who is given, on screen and alive. If
// there is none, the pan is not touched.
void Border::panToPeople(const Person* a, const Person* b, const Person* c) {
  for (const Person* person : {a, b, c}) {
    if (person != nullptr && !person->get_isOffscreen() && !person->isDead) {
      borderPan->followPersonForOneFrame(person);
      return;
    }
  }
}

void Border::panToSide(bool left) { borderPan->panToSide(left); }

// True means the press counts as the street's own. While sniping, each press is a shot, turned
// from stage into street coordinates to allow for the pan; otherwise only the outer booth's bounds
// claim it.
bool Border::handleMouseDown(kit::MouseEvent& event) {
  if (snipingEnabled_) {
    snipe(scrollRootSprite->globalToLocal(kit::Point(event.stageX, event.stageY)));
    return true;
  }
  return Util::getBoundsInStage(*outerBoothButton).contains(event.stageX, event.stageY);
}

bool Border::set_trafficEnabled(bool on) {
  trafficEnabled_ = on;
  if (on) {
    trafficCar->setPath("traffic0");
  } else {
    // The car is not hidden: it gets a path of its own for stopping and is sent to stop 1.
    trafficCar->setPath("traffic-stop");
    trafficCar->moveToStop(1);
  }
  return on;
}

std::optional<Border::OverlayVisibility> Border::get_overlayObjectsVisible() const {
  return OverlayVisibility{bomberSpeechBubble->get_visible(), callNextSpeechBubble->get_visible(),
                           outerBoothButton->get_visible()};
}

void Border::set_overlayObjectsVisible(const std::optional<OverlayVisibility>& visibility) {
  const OverlayVisibility v = visibility.value_or(OverlayVisibility());
  bomberSpeechBubble->set_visible(v.bomberSpeechBubbleVisible);
  callNextSpeechBubble->set_visible(v.callNextSpeechBubbleVisible);
  outerBoothButton->set_visible(v.outerBoothButtonVisible);
}

void Border::showSpeech(ui::SpeechBubble& bubble, const std::string& textId, std::optional<double> x,
                        std::optional<double> y) {
  // Text ids: border_next border_comeback border_announce0..border_announce2
  // border_guardout border_bomber border_ilvra
  bubble.showText(Lang::text.get(textId), 0, x, y);
}

void Border::after(double seconds, std::function<void()> f) {
  // The timer holds a weak pointer to life_, which dispose() resets. A timer that runs out later
  // finds it gone and does not call `f`, which may use this object. The counter gives each timer a
  // key of its own.
  std::weak_ptr<int> life = life_;
  Tweener::timer(
      HandlerKey(this, "after#" + Num::formatInt(timerCount_++)),
      [life, f = std::move(f)] {
        if (life.lock()) f();
      },
      seconds);
}

// --- snapshot -------------------------------------------------------------------

std::shared_ptr<stash::StashedBorder> Border::makeStash() const {
  auto stashed = std::make_shared<stash::StashedBorder>();
  // Only the pan is stored; restoreFromStash() sets up the rest from the day.
  stashed->borderPan = borderPan->makeStash();
  return stashed;
}

// Brings the street to the moment before a call: leaving people and enemies reset, button waiting,
// guards at their posts. The guards are warped to stop 1 instead of walking there, on the plain
// entry paths even when the day opened with a chat.
bool Border::restoreFromStash(const stash::StashedBorder& stashed) {
  resetLeavingPeopleAndEnemies();
  stater.go("ready-to-call", true);
  callNextSpeechBubble->cancelAndHide();
  for (int32_t i = 0; i < kNumGuards; ++i) {
    if (!day_->hasGuard(i)) continue;
    guards_[i]->setPath("guard" + Num::formatInt(i) + "-enter");
    guards_[i]->warpToStop(1);
    guards_[i]->set_faceLeft(true);
  }
  borderPan->restoreFromStash(stashed.borderPan);
  return true;
}

// Runs once, though the destructor calls it too. life_ goes before the parts are taken down, so
// pending timers no longer reach them.
void Border::dispose() {
  if (disposed_) return;
  disposed_ = true;
  life_.reset();
  if (booth_ != nullptr) {
    // The booth may live on, and these callbacks hold a plain pointer to this object.
    booth_->whenTravelerLeaves = nullptr;
    booth_->whenDetainStart = nullptr;
    booth_->whenDetaineeLeaves = nullptr;
  }
  if (borderPan) borderPan->dispose();
  if (endlessScoreboard) endlessScoreboard->dispose();
  stater.dispose();
  if (outerBoothButton) outerBoothButton->dispose();
  if (tranqRifleButton) tranqRifleButton->dispose();
  if (killRifleButton) killRifleButton->dispose();
  if (callNextSpeechBubble) callNextSpeechBubble->cancelAndHide();
  if (bomberSpeechBubble) bomberSpeechBubble->cancelAndHide();
  // Walkers, queue and grenades are shared objects that may be held elsewhere; with their
  // callbacks cleared they cannot call into a border that is gone.
  for (const auto& person : people) person->whenEvent = nullptr;
  if (waitingLine) waitingLine->whenArriveInBooth = nullptr;
  for (const auto& grenade : grenades) grenade->whenHit = nullptr;
}

}  // namespace border
