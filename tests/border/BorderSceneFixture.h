#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "border/Border.h"
#include "border/BorderFixture.h"
#include "border/IBooth.h"
#include "core/Clock.h"
#include "core/CsvTable.h"
#include "core/Random.h"
#include "core/Stater.h"
#include "core/Tweener.h"
#include "data/Days.h"
#include "data/News.h"
#include "entrants/Day.h"
#include "facts/GameState.h"
#include "kit/BitmapData.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "support/GamePack.h"
#include "ui/Layout.h"
#include "ui/UiFixture.h"

namespace border {

// Puts the scene into states a player cannot make step by step (a state
// entered at once, a queue already scattered, the look of the last entrant,
// a flash now, fewer attackers) and shows its pictures and layers to its
// own tests.
struct BorderPeer {
  static Stater& stater(Border& scene) { return scene.stater; }
  static void setDispersedWaitingLine(Border& scene, bool dispersed) {
    scene.haveDispersedWaitingLine = dispersed;
  }
  static void setLastArrivedLook(Border& scene, const std::string& look) { scene.lastArrivedLook = look; }
  // A white flash starts now.
  static void flashNow(Border& scene) { scene.whiteFlashTime = scene.clock.get_time(); }
  static std::vector<std::shared_ptr<Person>>& enemies(Border& scene) { return scene.enemies; }
  static const std::shared_ptr<kit::Tilemap>& tilemap(const Border& scene) { return scene.tilemap; }
  static const std::shared_ptr<kit::TileContainer>& sortedTileGroup(const Border& scene) {
    return scene.sortedTileGroup;
  }
  static const std::shared_ptr<CustomTile>& explosionClip(const Border& scene) { return scene.explosionClip; }
  static const std::shared_ptr<kit::Sprite>& scrollRootSprite(const Border& scene) {
    return scene.scrollRootSprite;
  }
  static const std::shared_ptr<kit::Bitmap>& backgroundBitmap(const Border& scene) {
    return scene.backgroundBitmap;
  }
  static const std::shared_ptr<kit::Bitmap>& truckWreckBitmap(const Border& scene) {
    return scene.truckWreckBitmap;
  }
  static const std::shared_ptr<kit::Bitmap>& bombedWallBitmap(const Border& scene) {
    return scene.bombedWallBitmap;
  }
  static const std::shared_ptr<kit::Bitmap>& whiteFlashBitmap(const Border& scene) {
    return scene.whiteFlashBitmap;
  }
  static const std::shared_ptr<ui::SpeechBubble>& callNextSpeechBubble(const Border& scene) {
    return scene.callNextSpeechBubble;
  }
  static const std::shared_ptr<ui::SpeechBubble>& bomberSpeechBubble(const Border& scene) {
    return scene.bomberSpeechBubble;
  }
};

}  // namespace border

namespace bordertest {

// The colours of the test bullet holes, cell by cell.
inline constexpr uint32_t kHoleColours[4] = {0xFF110000, 0xFF220000, 0xFF330000, 0xFF440000};
inline constexpr uint32_t kRifleNormalColour = 0xFF206020;
inline constexpr uint32_t kRifleChosenColour = 0xFFC0C020;

// The booth as the border sees it, with every call written down.
class FakeBooth : public border::IBooth {
 public:
  bool ready = false;
  bool timeUp = false;
  std::vector<std::string> calls;
  std::shared_ptr<kit::DisplayObject> dragging;
  // When set, only this id finds the dragged item.
  std::string draggingId;

  bool get_readyForNextTraveler() const override { return ready; }
  bool get_timeIsUp() const override { return timeUp; }
  void onCallingNextTraveler() override { calls.push_back("onCallingNextTraveler"); }
  void acceptNextTraveler() override { calls.push_back("acceptNextTraveler"); }
  void goBusyWithBorder() override { calls.push_back("goBusyWithBorder"); }
  void onGuardsReadyToDetain() override { calls.push_back("onGuardsReadyToDetain"); }
  void startIntro() override { calls.push_back("startIntro"); }
  std::shared_ptr<kit::DisplayObject> getDraggingDeskItemWithId(const std::string& id) override {
    calls.push_back("getDraggingDeskItemWithId " + id);
    if (!draggingId.empty() && id != draggingId) return nullptr;
    return dragging;
  }
};

// Every frame of the scene tests' atlas: three ordinary looks, the target,
// both guard looks (with their second idle), the inspector, the boss and
// the vehicles.
inline std::vector<std::string> sceneFrames() {
  std::vector<std::string> names;
  for (const char* look :
       {"Man0", "Man1", "Man2", "Target0", "Guard0", "Guard1", "Inspector0", "Boss0", "Enemy"}) {
    for (const std::string& name : walkerFrames(look)) names.push_back(name);
  }
  for (const char* name :
       {"Guard0-IdleB0", "Guard0-IdleB1", "Guard1-IdleB0", "CarADrive0", "CarA-Side0", "CarA-Down0",
        "BossCar-Idle0", "BossCar-Side0", "BossCar-Down0", "Truck-Idle0", "Truck-Side0", "Enemy-RideH0",
        "Enemy-Parked0", "Enemy-Burnt0", "Boom0", "Boom1", "Boom2", "Grenade0", "Grenade1"})
    names.push_back(name);
  return names;
}

// A day of the border tests: no rules to speak of, guards and the line as
// each test sets them. Made from the real asset pack (the day draws its
// wanted criminals' faces and its newspaper).
inline std::shared_ptr<Day> makeTestDay() {
  support::loadGamePack();
  Lang::load();
  auto day = std::make_shared<Day>(1, CsvTable("DAY,1\nRULES,+r\n"));
  day->waitingLineLength = 6;
  day->guardFlags = 0b11111;
  return day;
}

// The border scene on a headless stage, with a fake booth, the scene
// paths of tests/fixtures/border/Scene.xml and small pictures: a 720 x 103
// street (its top two rows lighter), a 36 x 64 booth (normal above highlight), the wall, the tiles of
// sceneFrames(), the camera's noise and palette, a 100 x 10 wreck, four
// bullet holes (cell i all of kHoleColours[i]) and the rifles (rifle 60
// wide, lock 3 x 10 wide, 4 x 6 bullets). Every scene clock moves
// 1/60 s an update; frame() runs one frame as the game does.
class BorderSceneTest : public UiTest {
 public:
  void SetUp() override {
    UiTest::SetUp();
    GameState::create();
    day = makeTestDay();
    Layout::initForWindow(1140, 640);
    packPictures();
    std::vector<std::string> ids = {"button-down", "button-up", "text-reveal"};
    for (const char* id : {"crowd-panic", "speech-announce", "border-foghorn", "speech-out", "speech-bomber",
                           "border-pan", "border-boom", "grenade-roll", "booth-boom", "border-alarm",
                           "border-truckwreck", "border-gunshot", "border-tranqshot", "button-drop",
                           "rifle-unlock", "rifle-keyinsert", "rifle-cock", "booth-intro"}) {
      rig.writeLevelWav(std::string("assets/sound/") + id + ".wav", 0.1, 30);
      ids.push_back(id);
    }
    Speaker::setTextSource([ids](const std::string&) {
      std::string xml = "<sounds>";
      for (const auto& id : ids) xml += "<sound id='" + id + "'/>";
      return xml + "</sounds>";
    });
    Speaker::init();
    sounds();
    Lang::text = LangTextProxy([](const std::string& id) -> std::optional<std::string> {
      if (id.rfind("border_", 0) == 0) return "[" + id + "]";
      return std::nullopt;
    });
    data::Paths::loadText(fixtureText("border/Scene.xml"), "Scene.xml");
    fixRandom(0.5);
    Clock::fixedFrameDelta = 1.0 / 60;
    gameClock.start();
  }

  void TearDown() override {
    if (border) border->dispose();
    border.reset();
    stage.reset();
    Tweener::stopAll();
    UiTest::TearDown();
  }

  void packPictures() {
    auto back = kit::BitmapData::create(720, 103, false, 0xFF405060);
    back->fillRect(kit::Rectangle(0, 0, 720, 2), 0xFF8090A0);
    auto booth = kit::BitmapData::create(36, 64, true, 0xFF303030);
    booth->fillRect(kit::Rectangle(0, 32, 36, 32), 0xFFE0C040);
    auto wall = kit::BitmapData::create(10, 10, true, 0xFF777777);
    auto noise = kit::BitmapData::create(120, 80, false, 0xFF808080);
    auto palette = kit::BitmapData::create(40, 1, false, 0xFF000000);
    const uint32_t colours[4] = {0xFF102010, 0xFF305030, 0xFF709060, 0xFFD0E0B0};
    for (int i = 0; i < 4; ++i) palette->fillRect(kit::Rectangle(i * 10, 0, 10, 1), colours[i]);
    auto tiles = makeTileset(sceneFrames(), {{8, 16}});
    std::string atlas = "<TextureAtlas>";
    for (size_t i = 0; i < tiles->names.size(); ++i) {
      const kit::Rectangle r = tiles->getRect(static_cast<int32_t>(i));
      atlas += "<SubTexture name='" + tiles->names[i] + "' x='" + std::to_string(static_cast<int>(r.x)) +
               "' y='0' width='8' height='16'/>";
    }
    atlas += "</TextureAtlas>";
    auto line = kit::BitmapData::create(2, 1, true, 0xFFE0E9C7);
    auto wreck = kit::BitmapData::create(100, 10, true, 0xFF604030);
    auto holes = kit::BitmapData::create(32, 8, true, 0);
    for (int i = 0; i < 4; ++i) holes->fillRect(kit::Rectangle(i * 8, 0, 8, 8), kHoleColours[i]);
    auto rifle = kit::BitmapData::create(60, 170, true, kRifleNormalColour);
    rifle->fillRect(kit::Rectangle(0, 85, 60, 85), kRifleChosenColour);
    auto lock = kit::BitmapData::create(30, 85, true, 0xFF101010);
    lock->fillRect(kit::Rectangle(10, 0, 10, 85), 0xFF202020);
    lock->fillRect(kit::Rectangle(20, 0, 10, 85), 0xFF303030);
    auto bullet = kit::BitmapData::create(4, 6, true, 0xFFA08020);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> items = {
        {"assets/InspectLine.png", line->encodePng()},
        {"assets/CheckpointBack.png", back->encodePng()},
        {"assets/CheckpointBombedWall.png", wall->encodePng()},
        {"assets/OuterBooth.png", booth->encodePng()},
        {"assets/BorderAnim.png", tiles->get_bitmapData()->encodePng()},
        {"assets/data/BorderAnim.xml", std::vector<uint8_t>(atlas.begin(), atlas.end())},
        {"assets/BorderCamNoise.png", noise->encodePng()},
        {"assets/BorderCamPalette.png", palette->encodePng()},
        {"assets/CheckpointTruckWreck.png", wreck->encodePng()},
        {"assets/BulletHoles.png", holes->encodePng()}};
    for (const char* name : {"Tranq", "Kill"}) {
      items.emplace_back(std::string("assets/Rifle") + name + ".png", rifle->encodePng());
      items.emplace_back(std::string("assets/RifleLock") + name + ".png", lock->encodePng());
      items.emplace_back(std::string("assets/RifleBullet") + name + ".png", bullet->encodePng());
    }
    for (const auto& [path, picture] : pictures()) items.emplace_back(path, picture->encodePng());
    Art::loadBytes(Art::pack(items), "Art.dat");
  }

  border::Border& makeBorder() {
    border = std::make_shared<border::Border>(*day, booth);
    stage = std::make_shared<kit::Stage>(570, 320);
    stage->addChild(border);
    return *border;
  }

  // One frame as the day screen and the game run it: the scene, then the
  // timers and the state machines.
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      border->onEnterFrame();
      gameClock.update();
      Tweener::stepAll(gameClock);
      Stater::stepAll(gameClock.get_dt());
    }
  }
  // Frames until `seconds` of game time have passed.
  void run(double seconds) { frame(static_cast<int>(seconds * 60 + 0.5)); }

  std::string state() const {
    return border->get_stater().curState ? border->get_stater().curState->name : "";
  }

  std::shared_ptr<Day> day;
  FakeBooth booth;
  std::shared_ptr<border::Border> border;
  std::shared_ptr<kit::Stage> stage;
  Clock gameClock;
};

}  // namespace bordertest
