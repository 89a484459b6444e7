#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/IDisposable.h"
#include "core/Stater.h"
#include "data/Attack.h"
#include "kit/Point.h"
#include "kit/Sprite.h"
#include "ui/MouseCursor.h"

class Day;
class ShuffledSequence;

namespace kit {
class Bitmap;
class BitmapData;
class MouseEvent;
class Tile;
class TileContainer;
class Tilemap;
}  // namespace kit

namespace ui {
class Button;
class SpeechBubble;
}  // namespace ui

namespace stash {
class StashedBorder;
}

namespace endless {
class Scoreboard;
}

namespace border {

class BorderPan;
class IBooth;

// What the scene asks of the game.
struct BorderHooks {
  // Shake the picture.
  std::function<void()> shake = nullptr;
  // The game ends with this ending.
  std::function<void(const std::string& endId)> fadeToEnd = nullptr;
  // The day is over: straight to the night, without a fade.
  std::function<void()> fadeToNight = nullptr;
  // A white flash to the title (the inspector is killed).
  std::function<void(double duration)> flashToTitle = nullptr;
};

class CustomTile;
class CustomTileset;
class Grenade;
class Person;
class RifleButton;
class WaitingLine;

// The checkpoint seen from above during a working day, the upper strip of
// the day screen: the street in front of the booth with the waiting line,
// the five guards, the entrant walking in and out, the traffic car, the
// guards' walks when an entrant is detained, the visitors of the story
// days, and (by the attack and sniping code) the attacks on the checkpoint.
//
// Everything that moves is a walker on a named path of the walk paths
// file; the scene decides who takes which path when, answers the events the
// paths raise, and keeps the booth and the street in step through a
// named-state machine and three booth callbacks. Its walkers, tiles,
// grenades and white flash run on its own clock; its state machine and
// one-shot timers on the game-wide Stater and Tweener, which stand still
// while the game is paused.
//
// Positions are art pixels of the border art (its top-left corner is 0, 0;
// it is Layout::current().border's size, wider than the canvas), times seconds.
//
// Files: Border.cpp (construction, the frame, the states, the button, the
// snapshot), BorderEvents.cpp (leaving, detention, path events, the boss,
// the traffic), BorderAttacks.cpp (the attacks, panic, enemies, explosions,
// grenades), BorderSniping.cpp (the rifles, shots, the scope pointer).
class Border : public kit::Sprite, public IDisposable, public ui::MouseCursorTarget {
 public:
  // The three overlay objects' visibility, which the camera monitors hide
  // while they film.
  struct OverlayVisibility {
    bool bomberSpeechBubbleVisible = false;
    bool callNextSpeechBubbleVisible = false;
    bool outerBoothButtonVisible = false;
    bool operator==(const OverlayVisibility&) const = default;
  };

  static constexpr const char* kBackgroundPath = "assets/CheckpointBack.png";
  static constexpr double kEndlessScoreboardX = 180;
  static constexpr const char* kBombedWallPath = "assets/CheckpointBombedWall.png";
  static constexpr const char* kTruckWreckPath = "assets/CheckpointTruckWreck.png";
  static constexpr const char* kOuterBoothPath = "assets/OuterBooth.png";
  static constexpr const char* kBulletHolesPath = "assets/BulletHoles.png";
  // Bullet holes are cells of 8 x 8 pixels in a row; shots take the first
  // four in a shuffled order.
  static constexpr int32_t kBulletHoleSize = 8;
  static constexpr int32_t kNumBulletHoles = 4;
  static constexpr int32_t kKillRifleBullets = 2;
  static constexpr int32_t kTranqRifleBullets = 3;
  static constexpr int32_t kNumLeavingPeople = 10;
  static constexpr int32_t kNumGuards = 5;

  // Builds the scene of the day with its booth (Layout::init first): the
  // pictures, the tileset from "assets/BorderAnim.png" and its atlas, the
  // waiting line, the roster, the button, the bubbles, the pan, the state
  // machine; the guards on duty walk to their posts and the inspector
  // walks in. Errors of the asset pack, the atlas and the walk paths file
  // reach the caller.
  Border(Day& day, IBooth& booth);
  ~Border() override;

  // What the scene asks of the game (the day screen binds it); binding
  // again replaces every hook, an unset one is not called.
  void bindGame(BorderHooks hooks);

  // --- what the day screen, the soaker and the test players read -------------
  // The scene's clock (its walkers, tiles, grenades and white flash run on it).
  const Clock& get_clock() const { return clock; }
  // The scene's state machine ("ready-to-call" while the next entrant may be
  // called).
  const Stater& get_stater() const { return stater; }
  // The button on the outer booth that calls the next entrant.
  ui::Button& get_outerBoothButton() const { return *outerBoothButton; }
  // The two rifles' buttons (out of sight on days without sniping).
  RifleButton& get_killRifleButton() const { return *killRifleButton; }
  RifleButton& get_tranqRifleButton() const { return *tranqRifleButton; }
  // The queue in front of the booth.
  WaitingLine& get_waitingLine() const { return *waitingLine; }
  // Every walker made by addPerson, in creation order.
  const std::vector<std::shared_ptr<Person>>& get_people() const { return people; }
  // The pool of walkers who play the inspector, leaving entrants and the
  // detained; a member on "leaving-free" is free.
  const std::vector<std::shared_ptr<Person>>& get_leavingPeople() const { return leavingPeople; }
  // Attackers and parked bikes (pooled; "enemy-free" is free).
  const std::vector<std::shared_ptr<Person>>& get_enemies() const { return enemies; }
  // The runner of the run-for-it attacks, the attack truck, the traffic
  // car, the boss's car and the boss on foot; null while there is none.
  Person* get_runner() const { return runningPerson.get(); }
  Person* get_truck() const { return truck.get(); }
  Person* get_trafficCar() const { return trafficCar.get(); }
  Person* get_bossCar() const { return bossCar.get(); }
  Person* get_boss() const { return bossLeavingPerson.get(); }
  // The grenades in flight.
  const std::vector<std::shared_ptr<Grenade>>& get_grenades() const { return grenades; }
  // The view's pan over the street.
  BorderPan& get_pan() const { return *borderPan; }
  // The endless run's score panel; null but on an endless day.
  endless::Scoreboard* get_endlessScoreboard() const { return endlessScoreboard.get(); }
  // The street as drawn, the view's pan aside (the camera monitors film it).
  const kit::DisplayObject& get_street() const { return *scrollRootSprite; }
  // A point of the street (scene art pixels) on the stage.
  kit::Point streetToStage(const kit::Point& streetPoint) const;
  // The look (sequence prefix) of the walker who last walked into the
  // booth: the walker who plays the entrant leaving takes it.
  const std::string& get_lastArrivedLook() const { return lastArrivedLook; }
  // The queue has scattered today (after an attack or the panic).
  bool hasDispersedWaitingLine() const { return haveDispersedWaitingLine; }
  // Scene time of the last white flash; 0: none.
  double get_whiteFlashTime() const { return whiteFlashTime; }

  Person& guard(int32_t i) const { return *guards_.at(static_cast<size_t>(i)); }
  // The booth the scene serves.
  const IBooth& get_booth() const { return *booth_; }
  // The crowd has panicked today.
  bool hasPanicked() const { return havePanicked_; }
  // An attack is coming with the entrant now in the booth.
  bool isWaitingForAttack() const { return waitingForAttack_; }
  // The coming attacker will be stopped by the guards before he strikes.
  bool isAttackerStoppedEarly() const { return attackerWillBeStoppedEarlyByGuards_; }
  // The alarm is silent (not sounding every kAlarmPeriod seconds).
  bool isAlarmSilent() const { return alarmLastPlayTime_ == kAlarmSilent; }
  bool get_trafficEnabled() const { return trafficEnabled_; }
  bool set_trafficEnabled(bool on);
  std::optional<OverlayVisibility> get_overlayObjectsVisible() const;
  // None hides all three.
  void set_overlayObjectsVisible(const std::optional<OverlayVisibility>& visibility);

  // --- per frame and snapshot (the day screen) --------------------------------
  void onEnterFrame();
  std::shared_ptr<stash::StashedBorder> makeStash() const;
  bool restoreFromStash(const stash::StashedBorder& stashed);

  // --- for the scene's neighbours ---------------------------------------------
  // The first free leaving walker; all busy: one at random (re-routed).
  Person& getFreeLeavingPerson();
  void panToSide(bool left);
  // A press on the scene: true when the scene takes it itself (so that no
  // drag starts): a shot while sniping is on, else a press on the outer
  // booth button.
  bool handleMouseDown(kit::MouseEvent& event);

  // --- booth callbacks, path events, visitors (BorderEvents.cpp) --------------
  void person_onEvent(Person* person, const std::string& event);

  // --- attacks, explosions, grenades (BorderAttacks.cpp) -----------------------
  // Seconds between the alarm's sounds.
  static constexpr double kAlarmPeriod = 1.8;
  // The alarm's last time when it is silent: the state time never passes it.
  static constexpr double kAlarmSilent = 1000;
  // The attack of that kind sets off now (its send operation below);
  // NONE sends nothing. The day's plan and the tests send it here.
  void sendAttack(Attack kind);
  void sendRunner();
  void sendRunnerShot();
  void sendBikeAttack();
  void sendBikeAttackShot();
  void sendBikeRunner();
  void sendTruck();
  // The attack is over when every attacker is off the street, dead or a
  // parked bike and the runner is not running: the right guards stand down
  // and the day ends 5 s later. True then.
  bool checkEnemiesDead();
  Person& makeEnemy(const std::string& id);
  // The crowd panics, once a day.
  void panic();
  void resetLeavingPeopleAndEnemies();
  void throwGrenade(const kit::Point& from, const kit::Point& vector);
  void spawnExplosion(const kit::Point& pos, bool killsGuards = true);

  // --- sniping (BorderSniping.cpp) ---------------------------------------------
  bool get_snipingEnabled() const { return snipingEnabled_; }
  // Only on days with sniping (else false, nothing changes): on locks both
  // rifles (the kill rifle 0.5 s after the other) and records that the
  // player did nothing so far; off takes them out of sight.
  bool set_snipingEnabled(bool on);
  void rifleButton_onClick(RifleButton& button);
  // The kill rifle when chosen, else the tranquilliser rifle when chosen.
  RifleButton* getSelectedRifleButton() const;
  // Fires the chosen rifle at a point of the street (scroll root
  // coordinates): a bullet spent, the sound, a hole, the flash, every walker
  // under the cross-hair hit, the result recorded, the crowd's panic. Nothing
  // outside the street picture, without a chosen rifle or without bullets.
  void snipe(const kit::Point& pos);
  // Whether the walker is alive and under the point; it then falls (a bike
  // blows up).
  bool checkSniped(const kit::Point& point, Person& person, const std::string& pathId = "shot");
  // For development: tranquillises every attacker and the runner.
  void debugSnipeAll();
  // For development: fires the tranquilliser (or, with `kill`, the rifle),
  // its bullets refilled, at the people of one kind as a player would aim:
  // "attacker" (every attacker and the runner, each only while nobody else
  // stands in the line of fire), "target" (the marked man
  // in the queue), "innocent" (someone else in the queue), "guard" (the
  // first guard at his post). False when nobody of that kind was there.
  bool debugSnipe(const std::string& who, bool kill);
  // The chosen rifle's scope over the street while sniping is on.
  std::optional<std::string> getCursorAssetName(const kit::Point& localPoint) override;

  // --- the state machine's handlers and the button (Border.cpp) -----------------
  void outerBoothButton_onClick();
  void waitingLine_onArriveInBooth(Person& person);

  // Releases the listeners, the pan, the button, the bubbles, the machine
  // and the booth's callbacks; pending timers of the scene do nothing.
  void dispose() override;

 private:
  // Puts the scene into states a player cannot make step by step, and shows
  // its pictures, to its own tests.
  friend struct BorderPeer;

  // What only the scene's own files call.
  // --- the scene's parts, built in this order by the constructor ---------------
  // The street's pictures and the endless run's score panel.
  void addStreet();
  void addRifles();
  // The tile map of the street's size with its sorted group, the queue and
  // the explosion.
  void addTiles(double width, double height);
  // The guards, the runner, the truck, the pool of leaving walkers, the
  // traffic and the boss's car.
  void addRoster();
  void addOuterBooth();
  // A centred speech bubble over the street, at (x, y).
  std::shared_ptr<ui::SpeechBubble> addSpeechBubble(const std::string& name, double x, double y);
  // The guards on duty walk to their posts.
  void sendGuardsToPosts();

  // --- the scene's neighbours ------------------------------------------------
  Person& addPerson(const std::string& id, const std::string& prefix,
                    const std::string& idleSuffix = "-Idle");
  // The view follows the first that exists, is on screen and alive.
  void panToPeople(const Person* a, const Person* b = nullptr, const Person* c = nullptr);
  // The ordinary walkers' looks the atlas has: "Man0", "Man1", ... (those
  // with an idle sequence), in order.
  std::vector<std::string> getWalkerLooks() const;

  // --- booth callbacks, visitors (BorderEvents.cpp) ---------------------------
  void booth_onTravelerLeaves(const std::string& leaveDir);
  void booth_onDetainStart(bool resisting);
  void booth_onDetaineeLeaves(bool resisting);
  void sendBoss();

  // --- attacks, explosions, grenades (BorderAttacks.cpp) -----------------------
  // Every guard to his post at once (resetGuards), the traffic stopped, the
  // explosion hidden.
  void prepareForAttack(bool resetGuards = false);
  void playAlarmSound();
  void standDownRightGuards();
  void panicLeavingPersonRight();
  void grenade_onHit(Grenade& grenade);

  // --- sniping (BorderSniping.cpp) ---------------------------------------------
  // Whether the point (street coordinates) lies on the street picture.
  bool inStreetPicture(const kit::Point& pos) const;

  std::shared_ptr<kit::Tilemap> tilemap;
  std::shared_ptr<kit::Bitmap> backgroundBitmap;
  // The endless run's score panel, on an endless day only.
  std::shared_ptr<endless::Scoreboard> endlessScoreboard;
  // The truck's wreck, hidden until the truck attack reveals it behind the
  // truck.
  std::shared_ptr<kit::Bitmap> truckWreckBitmap;
  std::shared_ptr<kit::Bitmap> bombedWallBitmap;
  Clock clock;
  std::shared_ptr<WaitingLine> waitingLine;
  std::shared_ptr<ui::SpeechBubble> callNextSpeechBubble;
  std::shared_ptr<ui::SpeechBubble> bomberSpeechBubble;
  std::shared_ptr<ui::Button> outerBoothButton;
  Stater stater;
  bool haveDispersedWaitingLine = false;
  std::shared_ptr<kit::Bitmap> whiteFlashBitmap;
  // Scene time of the last flash; 0: none.
  double whiteFlashTime = 0;
  std::shared_ptr<kit::TileContainer> sortedTileGroup;
  // Every walker made by addPerson, in creation order.
  std::vector<std::shared_ptr<Person>> people;
  std::shared_ptr<Person> runningPerson;
  std::shared_ptr<Person> truck;
  std::shared_ptr<Person> trafficCar;
  std::shared_ptr<Person> bossCar;
  std::shared_ptr<Person> bossLeavingPerson;
  // The pool of walkers who play the inspector, leaving entrants and the
  // detained; a member on "leaving-free" is free.
  std::vector<std::shared_ptr<Person>> leavingPeople;
  // Attackers and parked bikes (pooled; "enemy-free" is free).
  std::vector<std::shared_ptr<Person>> enemies;
  std::shared_ptr<CustomTile> explosionClip;
  std::shared_ptr<RifleButton> killRifleButton;
  std::shared_ptr<RifleButton> tranqRifleButton;
  std::unique_ptr<BorderPan> borderPan;
  std::vector<std::shared_ptr<Grenade>> grenades;
  std::shared_ptr<kit::Sprite> scrollRootSprite;
  // The look (sequence prefix) of the walker who last walked into the
  // booth: the walker who plays the entrant leaving takes it.
  std::string lastArrivedLook;

  // The bullet holes' cells and the order shots take them.
  std::shared_ptr<kit::BitmapData> bulletHolesBitmapData_;
  std::unique_ptr<ShuffledSequence> bulletHoleSequence_;
  // The depth-sorted group's tiles, kept in order of their feet.
  std::vector<std::shared_ptr<kit::Tile>> sortedTileBases_;
  // The scene's tileset with its atlas.
  std::shared_ptr<CustomTileset> customTileset_;

  void buildStates();
  // The attack check as an entrant reaches the booth, and the four attack
  // states (BorderAttacks.cpp).
  void checkForAttack();
  void buildAttackStates();
  void revealTruckWreck();

  void startDay();
  void endDay();
  // Whether the marked man has run through the broken wall with the crowd,
  // on towards the town (the night tells it).
  bool markedManPastTheBrokenWall() const;
  // Runs f after `seconds` of game time, unless the scene is gone by then.
  void after(double seconds, std::function<void()> f);
  // The walker behind a pointer the paths hand back.
  std::shared_ptr<Person> own(Person* person) const;
  // Dresses a walker in a look (when the atlas has its idle frames).
  void dress(Person& person, const std::string& look);
  void showSpeech(ui::SpeechBubble& bubble, const std::string& textId, std::optional<double> x,
                  std::optional<double> y);

  // The path a walker hit by a shot takes: bikes blow up (BorderSniping.cpp).
  void hitBy(Person& person, const RifleButton& rifle);

  BorderHooks game_;
  Day* day_ = nullptr;
  IBooth* booth_ = nullptr;
  std::array<std::shared_ptr<Person>, kNumGuards> guards_;
  bool havePanicked_ = false;
  // State time at which the alarm last sounded. kAlarmSilent: silent;
  // -1000: sounds at the next frame, then every kAlarmPeriod seconds.
  double alarmLastPlayTime_ = 0;
  bool attackerWillBeStoppedEarlyByGuards_ = false;
  bool waitingForAttack_ = false;
  // The runner of today's attack has set off.
  bool runnerSent_ = false;
  bool trafficEnabled_ = false;
  bool snipingEnabled_ = false;
  bool disposed_ = false;
  // Held by the scene alone: timers keep a weak copy and do nothing once
  // the scene is disposed.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  int32_t timerCount_ = 0;
};

}  // namespace border
