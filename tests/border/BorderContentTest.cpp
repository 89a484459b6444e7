// The border's own content through the game's readers: the walk paths of
// Kelmstad hold every path the scene and the queue name and raise only
// events the scene answers; the atlas has frames for every look in every
// animation; the pictures, texts and sounds the scene asks for exist. Then
// the whole street with a full queue is drawn into build/border-sheet.png,
// above the atlas and every look in every animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "border/AttackScene.h"
#include "border/Border.h"
#include "border/BorderSceneFixture.h"
#include "border/CustomTile.h"
#include "border/CustomTileset.h"
#include "border/Path.h"
#include "border/Person.h"
#include "border/RifleButton.h"
#include "border/WaitingLine.h"
#include "core/StringUtil.h"
#include "data/Feature.h"
#include "data/Paths.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "kit/Stage.h"
#include "kit/Tilemap.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/SoundLibrary.h"
#include "media/Speaker.h"
#include "media/loc/Importer.h"
#include "support/GameMedia.h"
#include "ui/Layout.h"

namespace {

// Every path id the scene, its events and the queue put a walker on.
const std::vector<std::string> kPathsTheGameNames = {
    // the queue
    "waiting-line", "enter-left", "disperse-0", "disperse-1", "disperse-2", "panic-0", "panic-1", "panic-2",
    "panic-poisoned", "rush-0", "rush-1", "rush-2",
    // the leaving walkers and the day's start
    "leaving-free", "enter-right", "exit-left", "exit-right", "exit-right-bomb", "exit-right-poisoned",
    "exit-left-poisoned", "exit-left-timebomber", "exit-left-killer", "exit-right-ilvra", "exit-right-panic",
    "entrant-detainstart", "entrant-detainfinish", "boss-enter", "boss-exit",
    // the guards
    "guard0-enter", "guard1-enter", "guard1-waitforchat", "guard2-enter", "guard3-enter", "guard4-enter",
    "guard4-enterchat", "guard4-exitchat", "guard4-ilvra-reunite", "guard1-enterchat-midday",
    "guard1-enterchat-timebomb", "guard1-exitchat", "guard0-detainstart", "guard1-detainstart",
    "guard0-resiststart", "guard1-resiststart", "guard0-detainfinish", "guard1-detainfinish", "guard0-panic",
    "guard1-panic", "guard-right-poisoned", "guard2-grenaded", "guard3-grenaded", "guard4-grenaded",
    // vehicles and attackers
    "traffic0-wait", "traffic1-wait", "traffic2-wait", "traffic3-wait", "traffic0", "traffic-stop",
    "bosscar-enter", "bosscar-exit", "enemy-free", "enemy-grenaded", "enemy-throw-grenade-underhand",
    "bike-parked",
    // the attacks and the rifles
    "runforit", "guard2-runner", "guard3-runner", "guard3-runnerkill", "guard4-runner", "truck-enter",
    "truckg2-start", "truckg3-start", "truckg4-start", "trucke0-start", "trucke1-start", "trucke1-waiting",
    "enemy-bikeattack-start", "g2ba-start", "g3ba-start", "g4ba-start", "g4ba-startkill",
    "enemy0-bikerunner-start", "enemy1-bikerunner-start", "runner-bikerunner-start", "g2br-start",
    "g3br-start", "g4br-start", "guard-afterattack-stand", "guard-afterattack-kneel", "shot", "tranq",
    "bike-explode"};

// The events the scene and the queue answer (those of spawn-explosion and
// tell carry more words).
const std::set<std::string> kEventsAnswered = {"arrived-in-booth",
                                               "detain-say-out",
                                               "end-chat",
                                               "watch-poisoning",
                                               "start-intro",
                                               "throw-grenade",
                                               "throw-grenade-underhand",
                                               "detain-guards-waiting-outside",
                                               "detain-entrant-waiting-outside",
                                               "bomber-alarm",
                                               "bomber-explode",
                                               "start-chat",
                                               "truck-blow-wall",
                                               "poisoned-right-send-guard",
                                               "poisoned-left-panic",
                                               "finish-poisoning",
                                               "finish-boss",
                                               "park-bike",
                                               "call-ilvra",
                                               "pan-right",
                                               "trucke0-die",
                                               "trucke1-decide"};

// The walkers' looks and the vehicles, with the animations each plays.
const std::vector<std::string> kWalkerLooks = {"Man0",   "Man1",   "Man2",    "Man3",       "Man4",
                                               "Man5",   "Man6",   "Target0", "Inspector0", "Boss0",
                                               "Guard0", "Guard1", "Enemy"};
const std::vector<std::string> kWalkerAnims = {"walk", "run", "idle", "collapse", "dead", "kneel"};
const std::vector<std::string> kVehicleAnims = {"drive", "drive-up", "parked"};

class BorderContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGameMedia();
    Layout::initForWindow(1140, 640);
    tiles = std::make_shared<border::CustomTileset>(Art::getBitmapData(border::CustomTileset::kImagePath));
    tiles->loadRectsFromSparrow(Art::getText(border::CustomTileset::kAtlasPath));
  }
  size_t frames(const std::string& prefix) { return tiles->getSequence(prefix)->size(); }

  std::shared_ptr<border::CustomTileset> tiles;
};

TEST_F(BorderContentTest, TheWalkPathsHoldEveryPathTheGameNames) {
  for (const std::string& id : kPathsTheGameNames) EXPECT_TRUE(data::Paths::hasPath(id)) << id;
  // Every event a path raises is one the scene answers.
  for (const std::string& id : data::Paths::getPathIds()) {
    const auto path = data::Paths::getPath(id);
    for (const auto& event : {path->startEvent, path->endEvent, path->dieEvent}) {
      if (!event) continue;
      const std::vector<std::string> words = StringUtil::splitAndTrim(*event, " ");
      const std::string word = words.front();
      // "tell WALKER PATH": the path exists.
      if (word == "tell") {
        EXPECT_TRUE(words.size() == 3 && data::Paths::hasPath(words[2])) << *event;
      }
      EXPECT_TRUE(kEventsAnswered.count(*event) == 1 || word == "tell" || word == "spawn-explosion")
          << id << ": " << *event;
    }
  }
  // The queue takes a whole day's line: a stop every few pixels.
  EXPECT_GT(border::Path::create("waiting-line")->length, 400);
}

TEST_F(BorderContentTest, EveryLookHasFramesForEveryAnimation) {
  for (const std::string& look : kWalkerLooks) {
    SCOPED_TRACE(look);
    // Two idle frames to shift between while standing.
    EXPECT_GE(frames(look + "-Idle"), 2u);
    for (const std::string& animId : kWalkerAnims) {
      const auto anim = data::Paths::getAnim(animId);
      if (anim->suffixH == "-Idle") continue;
      EXPECT_GE(frames(look + anim->suffixH), 1u) << animId;
      EXPECT_GE(frames(look + anim->suffixV), 1u) << animId;
    }
  }
  EXPECT_GE(frames("Guard0-IdleB"), 2u);
  EXPECT_GE(frames("Guard1-IdleB"), 2u);
  for (const char* look : {"CarA", "BossCar"}) {
    for (const std::string& animId : kVehicleAnims) {
      const auto anim = data::Paths::getAnim(animId);
      EXPECT_GE(frames(look + anim->suffixH), 1u) << look << " " << animId;
      EXPECT_GE(frames(look + anim->suffixV), 1u) << look << " " << animId;
    }
  }
  EXPECT_GE(frames("CarADrive"), 1u);
  EXPECT_GE(frames("BossCar-Idle"), 1u);
  EXPECT_GE(frames("Truck-Idle"), 1u);
  EXPECT_GE(frames("Truck-Side"), 1u);
  // The attacks: the bike ridden, parked and burnt, the lorry burnt, the
  // explosion (played once, its last frame empty), the grenade turning.
  for (const char* anim : {"bike", "bike-parked", "burnt"}) {
    const auto a = data::Paths::getAnim(anim);
    EXPECT_GE(frames("Enemy" + a->suffixH), 1u) << anim;
    EXPECT_GE(frames("Enemy" + a->suffixV), 1u) << anim;
  }
  EXPECT_GE(frames("Truck-Burnt"), 1u);
  EXPECT_GE(frames("Boom"), 6u);
  EXPECT_GE(frames("Grenade"), 2u);
  // Every frame lies inside the sheet; the ordinary looks are the seven nations'.
  const auto sheet = tiles->get_bitmapData();
  for (int32_t id = 0; id < tiles->get_numRects(); ++id) {
    const kit::Rectangle r = tiles->getRect(id);
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.right() <= sheet->get_width() && r.bottom() <= sheet->get_height())
        << tiles->names[static_cast<size_t>(id)];
  }
  EXPECT_EQ(frames("Man7"), 0u);
}

TEST_F(BorderContentTest, ThePicturesTextsAndSoundsTheSceneAsksFor) {
  const auto back = Art::getBitmapData(border::Border::kBackgroundPath);
  EXPECT_EQ(back->get_width(), Layout::kBorderArtWidth);
  EXPECT_EQ(back->get_height(), 103);
  const auto booth = Art::getBitmapData(border::Border::kOuterBoothPath);
  EXPECT_EQ(booth->get_height() % 2, 0);
  EXPECT_NO_THROW(Art::getBitmapData(border::Border::kBombedWallPath));
  // The wreck lies along the lorry's way in, from the street to the wall.
  const auto wreck = Art::getBitmapData(border::Border::kTruckWreckPath);
  EXPECT_LE(back->get_width() - wreck->get_width(), 200);
  const auto holes = Art::getBitmapData(border::Border::kBulletHolesPath);
  EXPECT_GE(holes->get_width(), 32);
  EXPECT_EQ(holes->get_height(), 8);
  for (const char* name : {"Tranq", "Kill"}) {
    const std::string n = name;
    EXPECT_EQ(Art::getBitmapData("assets/Rifle" + n + ".png")->get_height(), 170) << n;
    const auto lock = Art::getBitmapData("assets/RifleLock" + n + ".png");
    EXPECT_EQ(lock->get_width() % 3, 0) << n;
    EXPECT_NO_THROW(Art::getBitmapData("assets/RifleBullet" + n + ".png"));
    // The scope is centred on the pointer: odd sides.
    const auto scope = Art::getBitmapData("assets/CursorScope" + n + ".png");
    EXPECT_EQ(scope->get_width() % 2, 1) << n;
    EXPECT_EQ(scope->get_height() % 2, 1) << n;
  }
  const auto noise = Art::getBitmapData("assets/BorderCamNoise.png");
  EXPECT_GE(noise->get_width(), 80);
  EXPECT_GE(noise->get_height(), 50);
  const auto palette = Art::getBitmapData("assets/BorderCamPalette.png");
  EXPECT_GE(palette->get_width(), 31);
  for (const char* id : {"border_next", "border_announce0", "border_announce1", "border_announce2",
                         "border_comeback", "border_guardout", "border_bomber", "border_ilvra"})
    EXPECT_TRUE(Lang::text.resolve(id).has_value()) << id;
  for (const char* id :
       {"border-foghorn", "speech-announce", "speech-out", "speech-bomber", "crowd-panic", "border-boom",
        "border-pan", "grenade-roll", "booth-boom", "border-alarm", "border-truckwreck", "border-gunshot",
        "border-tranqshot", "rifle-unlock", "rifle-keyinsert", "rifle-cock", "button-drop", "booth-intro"})
    EXPECT_EQ(Speaker::get_soundDefs().count(id), 1u) << id;
}

// The street as the game draws it, with a full queue of thirty, every
// guard at his post and a traveller leaving east; under it the atlas and
// every look in every animation, all at twice their size.
TEST_F(BorderContentTest, WritesTheBorderSheet) {
  auto day = bordertest::makeTestDay();
  Layout::initForWindow(1140, 640);
  day->waitingLineLength = 30;
  day->guardFlags = 0b11111;
  bordertest::FakeBooth booth;
  Random::seed(47);
  Clock::fixedFrameDelta = 1.0 / 60;
  auto border = std::make_shared<border::Border>(*day, booth);
  kit::Stage stage(570, 320);
  stage.addChild(border);
  Clock game;
  game.start();
  for (int i = 0; i < 60 * 24; ++i) {
    if (i == 60 * 18) booth.whenTravelerLeaves("right");
    border->onEnterFrame();
    game.update();
    Tweener::stepAll(game);
    Stater::stepAll(game.get_dt());
  }
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(border->guard(i).get_isOffscreen()) << i;
  EXPECT_EQ(border->get_waitingLine().people.size(), 30u);

  const int32_t scale = 2;
  const auto sheetImage = tiles->get_bitmapData();
  const int32_t lookRowHeight = 20;
  const int32_t width = 720 * scale;
  const int32_t height = (103 + 8 + sheetImage->get_height() + 8 +
                          static_cast<int32_t>(kWalkerLooks.size()) * lookRowHeight + 4 * 30) *
                         scale;
  kit::BitmapData out(width, height, false, 0xFF202428);
  kit::Matrix m;
  m.scale(scale, scale);
  out.draw(*border::BorderPeer::scrollRootSprite(*border), &m);
  int32_t y = 103 + 8;
  kit::Matrix atlas;
  atlas.scale(scale, scale);
  atlas.translate(0, y * scale);
  out.fillRect(
      kit::Rectangle(0, y * scale, sheetImage->get_width() * scale, sheetImage->get_height() * scale),
      0xFF3A4048);
  out.draw(*sheetImage, &atlas);
  y += sheetImage->get_height() + 8;

  // Each look, each animation in a row: the frames of each sequence side by side.
  auto map =
      std::make_shared<kit::Tilemap>(720, 20 * (static_cast<int32_t>(kWalkerLooks.size()) + 4), tiles, false);
  std::vector<std::string> rows = kWalkerLooks;
  for (const char* v : {"CarA", "BossCar", "Truck", "CarADrive"}) rows.push_back(v);
  for (size_t r = 0; r < rows.size(); ++r) {
    int32_t x = 4;
    const bool vehicle = r >= kWalkerLooks.size();
    const std::vector<std::string> suffixes =
        vehicle ? std::vector<std::string>{"-Idle", "-Side", "-Down", "-Up", ""}
                : std::vector<std::string>{"-Idle", "-WalkH", "-WalkV", "-RunH",
                                           "-RunV", "-Down",  "-Dead",  "-Kneel"};
    for (const std::string& suffix : suffixes) {
      const auto& seq = *tiles->getSequence(rows[r] + suffix);
      for (const int32_t id : seq) {
        if (vehicle && suffix.empty() && rows[r] != "CarADrive") continue;
        auto tile = std::make_shared<kit::Tile>(id, x, 20 * static_cast<double>(r) + (vehicle ? 10 : 2));
        map->addTile(tile);
        x += static_cast<int32_t>(tiles->getRect(id).width) + 2;
      }
      x += 8;
    }
  }
  kit::Matrix looks;
  looks.scale(scale, scale);
  looks.translate(0, y * scale);
  out.draw(*map, &looks);
  const std::string path = std::string(CHECKPOINT_BUILD_DIR) + "/border-sheet.png";
  kit::Files::writeBytes(path, out.encodePng());
  EXPECT_TRUE(kit::Files::exists(path));
  border->dispose();
}

// Attacks as the game draws them, each at a moment worth seeing: the
// lorry in the wall with its men out and one of them shot (the holes, the
// wreck behind it, the tranquilliser rifle out and chosen, the kill rifle
// folded), and the motorbike coming along the yard. Each street at twice
// its size, then the canvas as the player sees it, rifles and all.
TEST_F(BorderContentTest, WritesTheAttackSheet) {
  struct Moment {
    Attack attack;
    double seconds;
  };
  const std::vector<Moment> moments = {{Attack::TRUCK, 15.5}, {Attack::BIKE, 7.0}, {Attack::BIKERUNNER, 6.0}};
  const int32_t scale = 2;
  kit::BitmapData out(720 * scale, static_cast<int32_t>(moments.size()) * (103 + 8 + 320 + 8) * scale, false,
                      0xFF202428);
  int32_t y = 0;
  Clock::fixedFrameDelta = 1.0 / 60;
  for (const Moment& moment : moments) {
    Layout::initForWindow(1140, 640);
    bordertest::AttackScene scene(moment.attack);
    const std::shared_ptr<border::Border>& border = scene.border;
    auto frames = [&](double seconds) {
      for (int i = 0; i < static_cast<int>(seconds * 60); ++i) scene.frame();
    };
    // The inspector's walk to the booth first: its end calls the street to
    // order, which would cut an attack short.
    ASSERT_TRUE(scene.waitUntilReady());
    scene.send(moment.attack);
    frames(moment.seconds);
    // The bikes are on the street with the rifles out, still locked.
    if (moment.attack != Attack::TRUCK) {
      EXPECT_EQ(border->get_tranqRifleButton().get_state(), border::RifleState::LOCKED);
      EXPECT_EQ(border->get_killRifleButton().get_state(), border::RifleState::LOCKED);
    }
    if (moment.attack == Attack::TRUCK) {
      // The player's key was turned long ago: the rifle is out and chosen.
      border->get_tranqRifleButton().set_state(border::RifleState::UNLOCKED);
      border->get_killRifleButton().set_state(border::RifleState::DOCKED);
      frames(1.2);
      border->rifleButton_onClick(border->get_tranqRifleButton());
      ASSERT_GE(border->get_enemies().size(), 2u);
      const kit::Point at = border->get_enemies()[1]->pos;
      border->snipe(kit::Point(at.x, at.y - 9));
      border->snipe(kit::Point(at.x + 30, at.y + 20));
      EXPECT_TRUE(border->get_enemies()[1]->isDead);
      frames(0.6);
    }
    kit::Matrix street;
    street.scale(scale, scale);
    street.translate(0, y * scale);
    out.draw(*border::BorderPeer::scrollRootSprite(*border), &street);
    y += 103 + 8;
    kit::Matrix canvas;
    canvas.scale(scale, scale);
    canvas.translate(0, y * scale);
    out.fillRect(kit::Rectangle(0, y * scale, 570 * scale, 320 * scale), 0xFF3A4048);
    out.draw(*border, &canvas);
    y += 320 + 8;
    border->dispose();
    Tweener::stopAll();
  }
  const std::string path = std::string(CHECKPOINT_BUILD_DIR) + "/attack-sheet.png";
  kit::Files::writeBytes(path, out.encodePng());
  EXPECT_TRUE(kit::Files::exists(path));
}

}  // namespace
