/*
 * Runs the border street scene from building it to its fade-out and checks it against a recording
 * booth. Tests build a scene, step its clock, then act on it by a click, a path event raised on a
 * walker, or a callback the scene left with the booth; they read the result from walker paths, the
 * state name, booth calls and sounds. Calls and sounds pile up until read, so tests drain them
 * before the step they measure. The day record and game facts outlive a scene, so table tests set
 * what each row depends on and dispose the scene before the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "border/BorderPan.h"
#include "border/BorderSceneFixture.h"
#include "border/CustomTile.h"
#include "border/Grenade.h"
#include "border/Person.h"
#include "border/RifleButton.h"
#include "border/WaitingLine.h"
#include "data/Feature.h"
#include "facts/FactSet.h"
#include "kit/Bitmap.h"
#include "kit/MouseEvent.h"
#include "kit/TileContainer.h"
#include "kit/Tilemap.h"
#include "media/PxTextField.h"
#include "persistence/stash/StashedBorder.h"
#include "ui/Button.h"
#include "ui/SpeechBubble.h"

using border::Border;
using border::Person;

namespace {

// Adds to the scene fixture only what these tests share. Table rows receive the test object itself
// in their check functions, so the helpers and eventPos have to stay public.
class BorderTest : public bordertest::BorderSceneTest {
 public:
  // The inspector walks in (2 s) and starts the day.
  void startDay() {
    // This replaces the scene held in border, so a Person pointer or reference taken earlier must
    // not be used after it.
    makeBorder();
    // The state is still "off" at 1.9 s and has changed by 2.1 s, so this stops just past the end
    // of the walk. A shorter run would leave the day unstarted in every test that begins here.
    run(2.1);
  }
  // Reading empties the list, so each check sees only the calls made since the last one. A bare
  // calls() in a test is there to throw away the startIntro of the morning.
  std::vector<std::string> calls() {
    std::vector<std::string> out = booth.calls;
    booth.calls.clear();
    return out;
  }
  // Keeps the order of the child list, which is also the drawing order from back to front, so
  // comparing the names checks what covers what.
  std::vector<std::string> names(const kit::DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (const auto& child : c.children()) out.push_back(child->get_name());
    return out;
  }
  // at() throws on a bad index instead of reading past the end. Index 0 is the walker that plays
  // the inspector in the morning, except on boss days, when the boss has it and the inspector is
  // index 1.
  Person& leaving(size_t i) { return *border->get_leavingPeople().at(i); }
  // Where the walker that raised an event stood.
  kit::Point eventPos;
  // A hidden bubble may still hold its last text, so it is reported as "(hidden)" and old words
  // can't pass for new ones.
  std::string bubbleText(const ui::SpeechBubble& bubble) {
    return bubble.get_visible() ? bubble.textField->get_text() : "(hidden)";
  }
};

TEST_F(BorderTest, TheSceneIsBuiltInItsOrder) {
  makeBorder();
  // The rifles and the flash sit beside the scroll root and not inside it, so panning the street
  // does not move them. The flash is last and so covers everything.
  EXPECT_EQ(names(*border),
            (std::vector<std::string>{"scrollRootSprite", "rifleTranq", "rifleKill", "whiteFlashBitmap"}));
  EXPECT_EQ(names(*border::BorderPeer::scrollRootSprite(*border)),
            (std::vector<std::string>{"backgroundBitmap", "truckWreckBitmap", "bombedWallBitmap", "tilemap",
                                      "outerBoothButton", "callNextSpeechBubble", "bomberSpeechBubble"}));
  // The wreck at the street's east end; the rifles at the right edge, out
  // of sight, the kill rifle 10 pixels under the other.
  EXPECT_EQ(border::BorderPeer::truckWreckBitmap(*border)->get_x(), 620);
  EXPECT_EQ(border::BorderPeer::truckWreckBitmap(*border)->get_y(), 45);
  EXPECT_FALSE(border::BorderPeer::truckWreckBitmap(*border)->get_visible());
  EXPECT_EQ(border->get_tranqRifleButton().get_y(), Layout::current().tranqRifleButtonY);
  EXPECT_EQ(border->get_killRifleButton().get_y(), Layout::current().tranqRifleButtonY + 85 + 10);
  EXPECT_EQ(border->get_killRifleButton().get_x(), 570);
  EXPECT_FALSE(border->get_killRifleButton().get_visible());
  // The scroll window is the visible street, 720 by 103 pixels.
  EXPECT_EQ(border::BorderPeer::scrollRootSprite(*border)->get_scrollRect(), kit::Rectangle(0, 0, 720, 103));
  EXPECT_FALSE(border::BorderPeer::bombedWallBitmap(*border)->get_visible());
  EXPECT_FALSE(border::BorderPeer::whiteFlashBitmap(*border)->get_visible());
  // The tile map: the walkers' sorted group, the queue, the explosion.
  ASSERT_EQ(border::BorderPeer::tilemap(*border)->get_numTiles(), 3);
  EXPECT_EQ(border::BorderPeer::tilemap(*border)->getTileAt(0), border::BorderPeer::sortedTileGroup(*border));
  EXPECT_EQ(border::BorderPeer::tilemap(*border)->getTileAt(1).get(), &border->get_waitingLine());
  EXPECT_EQ(border::BorderPeer::tilemap(*border)->getTileAt(2), border::BorderPeer::explosionClip(*border));
  EXPECT_FALSE(border::BorderPeer::explosionClip(*border)->get_visible());
  EXPECT_EQ(border->get_waitingLine().people.size(), 6u);

  // The roster, in creation order.
  std::vector<std::string> roster;
  // Joining id, look and idle suffix into one string lets a single comparison check all three
  // fields and the creation order.
  for (const auto& p : border->get_people())
    roster.push_back(p->id + ":" + p->prefix + ":" + p->idleAnimSuffix);
  std::vector<std::string> want = {"guard0:Guard0:-IdleB", "guard1:Guard0:-Idle", "guard2:Guard0:-Idle",
                                   "guard3:Guard0:-IdleB", "guard4:Guard0:-Idle", "runner:Man0:-Idle",
                                   "truck:Truck:-Idle"};
  // All ten leaving walkers share one id, so only their index tells them apart. The first already
  // wears the inspector's look because he plays the walk to the booth.
  for (int i = 0; i < 10; ++i) want.push_back(i == 0 ? "leaving:Inspector0:-Idle" : "leaving:Man0:-Idle");
  want.push_back("traffic:CarA:Drive");
  want.push_back("bosscar:BossCar:-Idle");
  EXPECT_EQ(roster, want);
  // 5 guards, the runner, the truck, 10 leaving walkers, the traffic car and the boss's car make
  // 19. The six people of the queue are not among them, as the queue is a tile of its own.
  EXPECT_EQ(border::BorderPeer::sortedTileGroup(*border)->get_numTiles(), 19);

  // The guards walk to their posts, the inspector walks in, the traffic
  // waits (random 0.5: the third of four waits).
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(border->guard(i).get_pathId(), "guard" + std::to_string(i) + "-enter");
  EXPECT_EQ(leaving(0).get_pathId(), "enter-right");
  for (size_t i = 1; i < 10; ++i) EXPECT_EQ(leaving(i).get_pathId(), "leaving-free");
  EXPECT_EQ(border->get_trafficCar()->get_pathId(), "traffic2-wait");
  EXPECT_EQ(state(), "off");
  EXPECT_FALSE(border->get_outerBoothButton().get_enabled());
  EXPECT_EQ(border->get_outerBoothButton().get_mode(), "normal");
  EXPECT_TRUE(booth.calls.empty());
}

TEST_F(BorderTest, OnlyTheGuardsOnDutyWalkAndTheFriendlyGuardHasHisLook) {
  // One bit per guard, counted from the lowest: 0b10010 has bits 1 and 4 set, so guards 1 and 4
  // walk in and the other three keep an empty path.
  day->guardFlags = 0b10010;
  day->friendlyGuard = FriendlyGuard::GUARDING;
  day->hasLeftJailors = true;
  makeBorder();
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) paths.push_back(border->guard(i).get_pathId());
  EXPECT_EQ(paths, (std::vector<std::string>{"", "guard1-enter", "", "", "guard4-enter"}));
  EXPECT_EQ(border->guard(4).prefix, "Guard1");
  // The jailor paths go to guards 0 and 1 by their index, whether or not they are on duty: guard 0
  // has no bit set above and still gets his.
  EXPECT_EQ(border->guard(0).pathAltPrefix, std::optional<std::string>("jailor0"));
  EXPECT_EQ(border->guard(1).pathAltPrefix, std::optional<std::string>("jailor1"));
}

TEST_F(BorderTest, TheDayStartsWhenTheInspectorIsInTheBooth) {
  struct Row {
    const char* what;
    std::vector<std::string> travelers;
    FriendlyGuard friendly;
    bool boss;
    const char* state;
  };
  const std::vector<Row> rows = {
      {"an ordinary day", {"A", "B"}, FriendlyGuard::NONE, false, "ready-to-call"},
      {"the secret police first", {"SECRET_POLICE_1", "B"}, FriendlyGuard::NONE, false, "inspecting"},
      {"the friendly guard chats", {"A"}, FriendlyGuard::CHAT, false, "waiting-for-chat"},
      {"the boss visits", {"BOSS_1", "A"}, FriendlyGuard::NONE, true, "waiting-for-chat"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The same day object serves every row, so all three fields are written each time; otherwise
    // the boss or the chat of one row would leak into the next.
    day->travelerIds = row.travelers;
    day->friendlyGuard = row.friendly;
    day->hasBoss = row.boss;
    makeBorder();
    // 1.9 s and then 0.2 s bracket the 2 s walk: nothing may reach the booth before its end, and
    // startIntro must come exactly once after it.
    run(1.9);
    EXPECT_EQ(state(), "off");
    EXPECT_TRUE(calls().empty());
    run(0.2);
    EXPECT_EQ(calls(), (std::vector<std::string>{"startIntro"}));
    EXPECT_EQ(state(), row.state);
    // The inspector is gone from the street (on boss days the boss took the
    // first leaving walker).
    EXPECT_EQ(leaving(row.boss ? 1 : 0).get_pathId(), "leaving-free");
    border->dispose();
  }
}

TEST_F(BorderTest, TheButtonCallsTheNextEntrantAndTheLineMovesUp) {
  startDay();
  calls();
  ASSERT_EQ(state(), "ready-to-call");
  EXPECT_TRUE(border->get_outerBoothButton().get_enabled());
  // It blinks: highlight in the first half of each 0.75 s.
  std::vector<std::string> modes;
  // Six samples 8 frames apart cover 48 frames, or 0.8 s at 60 frames a second. That is longer
  // than one 0.75 s blink, so both modes must turn up wherever in the blink the sampling starts.
  for (int i = 0; i < 6; ++i) {
    frame(8);
    modes.push_back(border->get_outerBoothButton().get_mode());
  }
  EXPECT_NE(std::count(modes.begin(), modes.end(), "normal"), 0);
  EXPECT_NE(std::count(modes.begin(), modes.end(), "highlight"), 0);

  booth.ready = true;
  sounds();
  border->outerBoothButton_onClick();
  frame();
  EXPECT_EQ(state(), "calling-next");
  EXPECT_EQ(border->get_outerBoothButton().get_mode(), "normal");
  EXPECT_EQ(calls(), (std::vector<std::string>{"onCallingNextTraveler"}));
  EXPECT_EQ(sounds(), (std::vector<std::string>{"speech-announce"}));
  EXPECT_EQ(bubbleText(*border::BorderPeer::callNextSpeechBubble(*border)), "[border_next]");
  // The person at the front of the queue is the last element of people. Once the booth has taken
  // him he is the first element, so the same Person goes round to the tail and the pointer stays
  // good.
  Person* front = border->get_waitingLine().people.back().get();
  EXPECT_EQ(front->get_pathId(), "waiting-line");
  // The called person stays in the line for about a second after the announcement before he starts
  // to walk.
  run(1.05);
  EXPECT_EQ(front->get_pathId(), "enter-left");
  // 20 pixels into the booth: then the booth takes the entrant.
  booth.ready = false;
  // The booth is marked busy before this run so that the state can rest at "inspecting". With a
  // ready booth the scene moves on to "ready-to-call" within a frame or two, as the end of the
  // test shows.
  run(2.0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"acceptNextTraveler"}));
  EXPECT_EQ(state(), "inspecting");
  EXPECT_EQ(border->get_lastArrivedLook(), front->prefix);
  EXPECT_EQ(border->get_waitingLine().people.front().get(), front);
  // The booth is ready again: the scene waits for the next call.
  booth.ready = true;
  frame(2);
  EXPECT_EQ(state(), "ready-to-call");
}

TEST_F(BorderTest, TheButtonAnswersByTheStateOfTheDay) {
  struct Row {
    const char* what;
    bool dispersed;
    bool ready;
    const char* state;
    bool bubbleOpen;
    const char* newState;
    const char* bubble;
  };
  // Random 0.5 picks the second of the three announcements.
  const std::vector<Row> rows = {
      {"after the horn", true, true, "ready-to-call", false, "ready-to-call", "[border_comeback]"},
      {"after the horn, busy", true, false, "inspecting", true, "inspecting", "[border_comeback]"},
      {"ready and waiting", false, true, "ready-to-call", false, "calling-next", "[border_next]"},
      {"ready while chatting", false, true, "waiting-for-chat", false, "waiting-for-chat", "(hidden)"},
      {"busy inspecting", false, false, "inspecting", false, "inspecting", "[border_announce1]"},
      {"busy, already said", false, false, "inspecting", true, "inspecting", "[border_announce0]"},
      {"busy otherwise", false, false, "waiting-for-chat", false, "waiting-for-chat", "(hidden)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    makeBorder();
    // The flag, the state and the bubble are set by hand, so the combinations don't need a
    // played-out day to reach them.
    border::BorderPeer::setDispersedWaitingLine(*border, row.dispersed);
    booth.ready = row.ready;
    border::BorderPeer::stater(*border).go(row.state, true);
    if (row.bubbleOpen) border::BorderPeer::callNextSpeechBubble(*border)->showText("[border_announce0]");
    // No frame runs between the click and the checks, so what they see comes from the click alone
    // and not from the scene's update.
    border->outerBoothButton_onClick();
    EXPECT_EQ(state(), row.newState);
    EXPECT_EQ(bubbleText(*border::BorderPeer::callNextSpeechBubble(*border)), row.bubble);
    border->dispose();
  }
}

TEST_F(BorderTest, TheHornSoundsOnceWhenTheShiftIsOver) {
  startDay();
  sounds();
  booth.timeUp = true;
  frame();
  EXPECT_EQ(sounds(), (std::vector<std::string>{"border-foghorn"}));
  EXPECT_TRUE(border->hasDispersedWaitingLine());
  EXPECT_TRUE(border->get_waitingLine().haveDispersed);
  for (const auto& p : border->get_waitingLine().people) EXPECT_EQ(p->get_pathId(), "disperse-1");
  // The shift is still over during these frames, so the silence shows that the horn is held back
  // by the scene's own memory of having sounded it.
  frame(10);
  EXPECT_TRUE(sounds().empty());
}

// Who plays the entrant leaving the booth, and on which path.
TEST_F(BorderTest, TheLeaveDirectionChoosesTheWalksOut) {
  struct Row {
    std::string leaveDir;
    bool friendlyGuard;
    std::string leaverPath;  // the first free leaving walker's path
    std::vector<std::pair<std::string, std::string>> others;
    const char* state;  // "" : unchanged
  };
  // A leaver path of "leaving-free" means that no leaving walker is used: a guard plays the
  // entrant's walk out himself. "right-ilvra" needs the friendly guard and falls back to the plain
  // right exit without him. A direction with no case of its own, such as "exit-own-way", is used
  // as the path id as it stands.
  const std::vector<Row> rows = {
      {"left", false, "exit-left", {}, ""},
      {"right", false, "exit-right", {}, ""},
      {"right-bomb", false, "exit-right-bomb", {}, ""},
      {"right-guard", false, "leaving-free", {{"guard4", "guard4-exitchat"}}, ""},
      {"left-guard", false, "leaving-free", {{"guard1", "guard1-exitchat"}}, ""},
      {"right-boss", false, "boss-exit", {{"bosscar", "bosscar-exit"}}, ""},
      {"right-poisoned", false, "exit-right-poisoned", {}, ""},
      {"left-poisoned", false, "exit-left-poisoned", {}, ""},
      {"left-timebomber",
       false,
       "exit-left-timebomber",
       {{"guard1", "guard1-enterchat-timebomb"}},
       "waiting-for-chat"},
      {"left-killer", false, "exit-left-killer", {}, ""},
      {"right-ilvra", true, "exit-right-ilvra", {{"guard4", "guard4-ilvra-reunite"}}, ""},
      {"right-ilvra", false, "exit-right", {}, ""},
      {"exit-own-way", false, "exit-own-way", {}, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.leaveDir + (row.friendlyGuard ? " (friendly guard)" : ""));
    day->friendlyGuard = row.friendlyGuard ? FriendlyGuard::GUARDING : FriendlyGuard::NONE;
    startDay();
    // Nobody has been through the booth yet, so the look of the last arrival is planted here. The
    // leaver has to take it over, which is how the person walking out looks like the one who went
    // in.
    border::BorderPeer::setLastArrivedLook(*border, "Man2");
    booth.whenTravelerLeaves(row.leaveDir);
    // The inspector's walker is free again: he is the first.
    Person& p = leaving(0);
    EXPECT_EQ(p.get_pathId(), row.leaverPath);
    // The walker is sent on to the end of its path in every case.
    EXPECT_EQ(p.targetStop, 1);
    for (const auto& [id, path] : row.others) {
      // The search takes the first walker with the id. That is enough for guards and the boss's
      // car, whose ids are unique, but could not single out one of the leaving walkers.
      const auto who = std::find_if(border->get_people().begin(), border->get_people().end(),
                                    [&, &id = id](const std::shared_ptr<Person>& q) { return q->id == id; });
      ASSERT_NE(who, border->get_people().end());
      EXPECT_EQ((*who)->get_pathId(), path) << id;
    }
    // The boss keeps his own look and ignores the last arrival's. In the guard rows no leaving
    // walker is dressed at all, so there is no look to check.
    if (row.leaveDir == "right-boss") {
      EXPECT_EQ(p.prefix, "Boss0");
    } else if (row.leaverPath != "leaving-free") {
      EXPECT_EQ(p.prefix, "Man2");
    }
    if (*row.state != '\0') {
      EXPECT_EQ(state(), row.state);
    }
    if (row.leaveDir == "right-ilvra" && row.friendlyGuard) {
      // The friendly guard was put at his post first.
      EXPECT_EQ(border->guard(4).pos, kit::Point(320, 80));
    }
    border->dispose();
  }
}

TEST_F(BorderTest, WithEveryLeavingWalkerBusyOneIsTakenAtRandom) {
  startDay();
  // With no walker left on "leaving-free" the choice falls to the random number: 0.5 of 10 walkers
  // gives index 5.
  for (size_t i = 0; i < 10; ++i) leaving(i).setPath("exit-left");
  // Random 0.5: the sixth.
  EXPECT_EQ(&border->getFreeLeavingPerson(), &leaving(5));
  leaving(3).setPath("leaving-free");
  // One free walker is enough to bypass the random choice, so a walker in mid-exit is taken over
  // only when there is no other way.
  EXPECT_EQ(&border->getFreeLeavingPerson(), &leaving(3));
  booth.whenTravelerLeaves("right");
  EXPECT_EQ(leaving(3).get_pathId(), "exit-right");
}

TEST_F(BorderTest, ADetentionWalksTheGuardsAndTheDetaineeOut) {
  startDay();
  // The guards reach their posts.
  run(15);
  calls();
  border::BorderPeer::setLastArrivedLook(*border, "Man1");
  // The flag says whether the entrant resists. It has to be the same in whenDetaineeLeaves later,
  // since it decides there whether the scene leads anyone out.
  booth.whenDetainStart(false);
  EXPECT_EQ(border->guard(0).get_pathId(), "guard0-detainstart");
  EXPECT_EQ(border->guard(1).get_pathId(), "guard1-detainstart");
  sounds();
  // guard1's walk ends first and says "out"; guard0's tells the booth.
  run(3.0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"onGuardsReadyToDetain"}));
  EXPECT_EQ(sounds(), (std::vector<std::string>{"speech-out"}));
  EXPECT_EQ(bubbleText(*border::BorderPeer::bomberSpeechBubble(*border)), "[border_guardout]");
  booth.whenDetaineeLeaves(false);
  Person& detainee = leaving(0);
  EXPECT_EQ(detainee.get_pathId(), "entrant-detainstart");
  EXPECT_EQ(detainee.prefix, "Man1");
  // At 1.1 s the detainee is still on his first path and by 2.1 s on the next, and both guards
  // have changed with him, so the three leave together.
  run(1.1);
  EXPECT_EQ(detainee.get_pathId(), "entrant-detainstart");
  run(1.0);
  EXPECT_EQ(detainee.get_pathId(), "entrant-detainfinish");
  EXPECT_EQ(border->guard(0).get_pathId(), "guard0-detainfinish");
  EXPECT_EQ(border->guard(1).get_pathId(), "guard1-detainfinish");

  // A resisting entrant: the guards run, nobody is led out by the scene.
  booth.whenDetainStart(true);
  EXPECT_EQ(border->guard(0).get_pathId(), "guard0-resiststart");
  EXPECT_EQ(border->guard(1).get_pathId(), "guard1-resiststart");
  // Walker 0 is still busy as the first detainee, so walker 1 is the next free one and the one
  // that would change if the scene wrongly led somebody out.
  const std::string before = leaving(1).get_pathId();
  booth.whenDetaineeLeaves(true);
  EXPECT_EQ(leaving(1).get_pathId(), before);
}

// The events the scene answers, raised as a path raises them.
TEST_F(BorderTest, PathEventsAsATable) {
  struct Row {
    std::string event;
    std::string by;  // the raising walker's id; "" none
    std::vector<std::string> calls;
    const char* state;  // "" : unchanged
    std::vector<std::string> sounds;
    std::function<void(BorderTest&)> check;
  };
  // The "finish-boss" row holds this lambda by reference, so it has to be declared before the
  // table and outlive it.
  auto pathOf = [](BorderTest& t, const std::string& id) {
    for (const auto& p : t.border->get_people())
      if (p->id == id) return p->get_pathId();
    return std::string("?");
  };
  // An event is a name that may carry arguments after spaces. "spawn-explosion 10 -5" gives an
  // offset from the walker that raised it, and "tell guard2 guard2-grenaded" names another walker
  // and his new path. A "tell" without a path and an unknown name leave the paths as they were.
  const std::vector<Row> rows = {
      {"end-chat", "guard4", {}, "ready-to-call", {}, nullptr},
      {"start-chat", "guard4", {"acceptNextTraveler"}, "", {}, nullptr},
      {"detain-guards-waiting-outside", "guard0", {"onGuardsReadyToDetain"}, "", {}, nullptr},
      {"detain-say-out",
       "guard1",
       {},
       "",
       {"speech-out"},
       [](BorderTest& t) {
         EXPECT_EQ(t.bubbleText(*border::BorderPeer::bomberSpeechBubble(*t.border)), "[border_guardout]");
         // Over guard0's head.
         EXPECT_EQ(border::BorderPeer::bomberSpeechBubble(*t.border)->get_x(), t.border->guard(0).get_x());
       }},
      {"watch-poisoning",
       "leaving",
       {"goBusyWithBorder"},
       "poisoning",
       {},
       [](BorderTest& t) {
         EXPECT_TRUE(t.day->hadPoisoning);
         EXPECT_EQ(t.border->get_pan().wantSide, border::BorderPanSide::RIGHT);
       }},
      {"bomber-alarm",
       "leaving",
       {"goBusyWithBorder"},
       "",
       {},
       [](BorderTest& t) {
         EXPECT_TRUE(t.day->hadBomber);
         EXPECT_EQ(t.border->get_pan().wantSide, border::BorderPanSide::RIGHT);
       }},
      {"bomber-explode",
       "leaving",
       {},
       "",
       {"speech-bomber"},
       [](BorderTest& t) {
         EXPECT_EQ(t.bubbleText(*border::BorderPeer::bomberSpeechBubble(*t.border)), "[border_bomber]");
         EXPECT_EQ(border::BorderPeer::bomberSpeechBubble(*t.border)->get_x(), 470);
         t.run(2.2);
         // The bomber is gone, the right guards fall, the day ends.
         EXPECT_FALSE(t.border->get_leavingPeople()[0]->get_visible());
         EXPECT_TRUE(border::BorderPeer::explosionClip(*t.border)->get_visible());
         // The blast sits on the bomber's spot, which the loop below fixes at (200, 90), and is
         // raised by 18 pixels, so y is 72.
         EXPECT_EQ(border::BorderPeer::explosionClip(*t.border)->get_x(), 200);
         EXPECT_EQ(border::BorderPeer::explosionClip(*t.border)->get_y(), 90 - 18);
         EXPECT_EQ(t.border->guard(3).get_pathId(), "guard3-grenaded");
         EXPECT_EQ(t.state(), "waiting-to-fade-to-night");
       }},
      {"poisoned-right-send-guard",
       "leaving",
       {},
       "",
       {},
       [](BorderTest& t) {
         EXPECT_EQ(t.border->guard(3).get_pathId(), "guard-right-poisoned");
         EXPECT_EQ(t.border->guard(3).idleAnimSuffix, "-Idle");
       }},
      {"poisoned-left-panic", "leaving", {}, "waiting-to-fade-to-night", {"crowd-panic"}, nullptr},
      {"finish-poisoning", "leaving", {}, "waiting-to-fade-to-night", {}, nullptr},
      {"finish-boss",
       "bosscar",
       {},
       "",
       {},
       [&pathOf](BorderTest& t) {
         EXPECT_TRUE(t.border->get_trafficEnabled());
         EXPECT_EQ(pathOf(t, "traffic"), "traffic0");
       }},
      {"call-ilvra",
       "leaving",
       {},
       "",
       {},
       [](BorderTest& t) {
         EXPECT_EQ(t.bubbleText(*border::BorderPeer::bomberSpeechBubble(*t.border)), "[border_ilvra]");
       }},
      {"pan-right",
       "guard0",
       {},
       "",
       {},
       [](BorderTest& t) { EXPECT_EQ(t.border->get_pan().wantSide, border::BorderPanSide::RIGHT); }},
      {"truck-blow-wall",
       "truck",
       {},
       "",
       {"crowd-panic", "border-boom"},
       [](BorderTest& t) {
         EXPECT_TRUE(border::BorderPeer::bombedWallBitmap(*t.border)->get_visible());
         EXPECT_EQ(GameState::instance->facts->getValueText("Game/WallDestroyed"), "YES");
         // The wall blast spares the guards and does not end the day.
         EXPECT_EQ(t.border->guard(3).get_pathId(), "guard3-enter");
         EXPECT_EQ(t.state(), "inspecting");
         // After 2.05 s the explosion clip has finished and hidden itself, and the queue has
         // started its rush.
         t.run(2.05);
         EXPECT_FALSE(border::BorderPeer::explosionClip(*t.border)->get_visible());
         EXPECT_EQ(t.border->get_waitingLine().people[0]->get_pathId(), "rush-1");
       }},
      {"spawn-explosion 10 -5",
       "guard0",
       {},
       "",
       {"crowd-panic", "border-boom"},
       [](BorderTest& t) {
         // From where the walker stood (the panic then moves it).
         EXPECT_EQ(border::BorderPeer::explosionClip(*t.border)->get_x(), t.eventPos.x + 10);
         EXPECT_EQ(border::BorderPeer::explosionClip(*t.border)->get_y(), t.eventPos.y - 5);
         t.run(0.2);
         // The run gives the blast time to reach the guards; this one, like the wall blast, must
         // leave guard 3 on his way in.
         EXPECT_EQ(t.border->guard(3).get_pathId(), "guard3-enter");
       }},
      {"tell guard2 guard2-grenaded",
       "guard0",
       {},
       "",
       {},
       [](BorderTest& t) { EXPECT_EQ(t.border->guard(2).get_pathId(), "guard2-grenaded"); }},
      {"tell guard2",
       "guard0",
       {},
       "",
       {},
       [](BorderTest& t) { EXPECT_EQ(t.border->guard(2).get_pathId(), "guard2-enter"); }},
      {"trucke1-decide",
       "guard0",
       {},
       "",
       {},
       [](BorderTest& t) { EXPECT_EQ(t.border->guard(0).get_pathId(), "enemy-throw-grenade-underhand"); }},
      {"unknown-event",
       "guard0",
       {},
       "",
       {},
       [](BorderTest& t) { EXPECT_EQ(t.border->guard(0).get_pathId(), "guard0-enter"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.event);
    startDay();
    calls();
    sounds();
    Person* by = nullptr;
    // Ten walkers share the id "leaving", so the loop keeps the first match. That walker is then
    // put at a fixed spot, which the expected explosion position depends on.
    for (const auto& p : border->get_people())
      if (p->id == row.by && by == nullptr) by = p.get();
    if (row.by == "leaving") {
      by = &leaving(0);
      by->set_pos({200, 90});
    }
    ASSERT_TRUE(row.by.empty() || by != nullptr);
    // The walker stands where it raised the event.
    if (by != nullptr) {
      by->pathMode = border::PathMode::IDLE;
      // Saved before the event is raised, because the event may send the walker elsewhere and the
      // offset checks need the place where he stood.
      eventPos = by->pos;
    }
    // None of the states expected from an event is "inspecting", so a change seen afterwards is
    // the event's doing.
    border::BorderPeer::stater(*border).go("inspecting", true);
    border->person_onEvent(by, row.event);
    frame();
    EXPECT_EQ(calls(), row.calls);
    if (*row.state != '\0') {
      EXPECT_EQ(state(), row.state);
    }
    EXPECT_EQ(sounds(), row.sounds);
    // Runs last because some checks move the clock on, which would add calls and sounds to the
    // lists compared above.
    if (row.check) row.check(*this);
    border->dispose();
  }
}

TEST_F(BorderTest, TheSecondTruckAttackerThrowsUnlessTheFirstLivesAndThePlayerHelped) {
  // The pass without help has to come first: the loop sets the fact and never takes it back.
  for (const bool helped : {false, true}) {
    SCOPED_TRACE(helped);
    startDay();
    if (helped) GameState::instance->facts->setValueText("Game/HelpedCorvane", "YES");
    Person& first = border->makeEnemy("enemy0");
    first.setPath("trucke1-waiting");
    Person& second = border->makeEnemy("enemy1");
    // Both references are used to the end of the pass, so making another enemy must neither reuse
    // nor move an earlier one.
    EXPECT_NE(&first, &second);
    border->person_onEvent(&second, "trucke1-decide");
    // The first attacker is alive here, so the player's help alone decides: with it the second
    // gives up and becomes free, without it he throws.
    EXPECT_EQ(second.get_pathId(), helped ? "enemy-free" : "enemy-throw-grenade-underhand");
    // When the first dies, the second, still waiting, throws.
    second.setPath("trucke1-waiting");
    // The death of the first overrides the help, since the second throws in both passes. He is put
    // back to waiting beforehand because the event concerns an attacker who still waits.
    border->person_onEvent(&first, "trucke0-die");
    EXPECT_EQ(second.get_pathId(), "enemy-throw-grenade-underhand");
    border->dispose();
  }
}

TEST_F(BorderTest, TheBossVisitStopsTheTrafficUntilHeDrivesOff) {
  day->hasBoss = true;
  day->travelerIds = {"BOSS_1", "A"};
  makeBorder();
  EXPECT_FALSE(border->get_trafficEnabled());
  EXPECT_EQ(border->get_trafficCar()->get_pathId(), "traffic-stop");
  ASSERT_TRUE(border->get_boss());
  EXPECT_EQ(border->get_boss()->get_pathId(), "boss-enter");
  EXPECT_EQ(border->get_boss()->prefix, "Boss0");
  EXPECT_EQ(border->get_bossCar()->get_pathId(), "bosscar-enter");
  // The inspector still walks in first.
  EXPECT_EQ(leaving(1).get_pathId(), "enter-right");
  EXPECT_EQ(state(), "off");
  run(2.1);
  EXPECT_EQ(state(), "waiting-for-chat");
  // He reaches the booth (about 14 s): the booth takes him in.
  run(14);
  // The list was not drained after the intro, so this also shows that the booth was asked to
  // accept just once in the 16 s so far.
  EXPECT_EQ(calls(), (std::vector<std::string>{"startIntro", "acceptNextTraveler"}));
  // The scene lets go of the boss once he is inside. His walk out is played by a leaving walker in
  // the boss's look.
  EXPECT_FALSE(border->get_boss());
  booth.whenTravelerLeaves("right-boss");
  run(15);
  EXPECT_EQ(state(), "ready-to-call");
  // The car drives off (9 s) and the traffic comes back.
  run(9);
  // Traffic returns when the car's exit path ends, not when the boss reaches the car. The day is
  // already "ready-to-call" by then, so the two must not be tied together.
  EXPECT_TRUE(border->get_trafficEnabled());
  EXPECT_EQ(border->get_trafficCar()->get_pathId(), "traffic0");
}

TEST_F(BorderTest, TrafficIsSwitchedByItsFlag) {
  makeBorder();
  EXPECT_TRUE(border->set_trafficEnabled(true));
  EXPECT_EQ(border->get_trafficCar()->get_pathId(), "traffic0");
  EXPECT_FALSE(border->set_trafficEnabled(false));
  EXPECT_EQ(border->get_trafficCar()->get_pathId(), "traffic-stop");
  EXPECT_EQ(border->get_trafficCar()->targetStop, 1);
  // The waiting car drives after its wait and waits again.
  border->get_trafficCar()->setPath("traffic1-wait");
  // The traffic flag is still off from above. A waiting path put on the car by hand leads into the
  // drive by itself, and 4.1 s is enough to outlast the wait.
  run(4.1);
  EXPECT_EQ(border->get_trafficCar()->get_pathId(), "traffic0");
}

TEST_F(BorderTest, WalkersLowerOnTheStreetAreDrawnOverThoseAbove) {
  startDay();
  auto& g = *border::BorderPeer::sortedTileGroup(*border);
  auto indexOf = [&](const Person& p) { return g.getTileIndex(*p.customTile); };
  // Standing where they are put.
  border->guard(0).pathMode = border::PathMode::IDLE;
  // An idle walker stays where he is put; one still on his entering path would be moved again by
  // the next frame and spoil the comparison.
  border->guard(1).pathMode = border::PathMode::IDLE;
  border->guard(0).set_pos({100, 90});
  border->guard(1).set_pos({100, 20});
  frame();
  EXPECT_GT(indexOf(border->guard(0)), indexOf(border->guard(1)));
  border->guard(1).set_pos({100, 95});
  frame();
  // Guard 0 still stands at 90 and guard 1 is now at 95, so the order has flipped. A frame is run
  // after each move so that the group can be sorted again before it is read.
  EXPECT_LT(indexOf(border->guard(0)), indexOf(border->guard(1)));
  for (int32_t i = 1; i < g.get_numTiles(); ++i) {
    EXPECT_LE(g.getTileAt(i - 1)->get_y(), g.getTileAt(i)->get_y());
  }
}

TEST_F(BorderTest, TheWhiteFlashFadesOverHalfASecond) {
  startDay();
  border::BorderPeer::flashNow(*border);
  frame(15);
  EXPECT_TRUE(border::BorderPeer::whiteFlashBitmap(*border)->get_visible());
  // 15 frames are 0.25 s, half of the fade. One frame changes the alpha by about 0.033, so a
  // tolerance of 0.01 catches a fade that is a single frame off.
  EXPECT_NEAR(border::BorderPeer::whiteFlashBitmap(*border)->get_alpha(), 0.5, 0.01);
  frame(15);
  EXPECT_FALSE(border::BorderPeer::whiteFlashBitmap(*border)->get_visible());
  // A flash time of 0 stands for no flash, so it is cleared when the fade ends.
  EXPECT_EQ(border->get_whiteFlashTime(), 0);
}

TEST_F(BorderTest, TheEndOfTheDayGoesToTheNightOrToAnEnding) {
  struct Row {
    AttackResult result;
    const char* outcome;
  };
  // Only a hit on an innocent, a guard or the target leads to an ending, and the weapon picks
  // between the "tranqed" and "killed" one. A solved attack, a wasted shot or no attack goes on to
  // the night.
  const std::vector<Row> rows = {
      {AttackResult::NONE(), "night"},
      {AttackResult::SOLVED(), "night"},
      {AttackResult::FAILED_FIREDGUN(), "night"},
      {AttackResult::HIT_INNOCENT(true), "tranqed-innocent"},
      {AttackResult::HIT_INNOCENT(false), "killed-innocent"},
      {AttackResult::HIT_GUARD(true), "tranqed-guard"},
      {AttackResult::HIT_GUARD(false), "killed-guard"},
      {AttackResult::HIT_TARGET(true), "tranqed-target"},
      {AttackResult::HIT_TARGET(false), "killed-target"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.outcome);
    startDay();
    day->attackResult = row.result;
    std::string outcome;
    // Bound after startDay because each row has a new scene. Both functions write to a local of
    // this pass, so the scene is disposed before that local goes away.
    border->bindGame({.fadeToEnd = [&](const std::string& id) { outcome = id; },
                      .fadeToNight = [&] { outcome = "night"; }});
    border::BorderPeer::stater(*border).go("waiting-to-fade-to-night");
    // 4.9 s and then 0.2 s bracket a 5 s wait before the outcome is chosen.
    run(4.9);
    EXPECT_EQ(outcome, "");
    run(0.2);
    EXPECT_EQ(outcome, row.outcome);
    border->dispose();
  }
  // The friendly guard dead at the end of the day stays dead.
  day->friendlyGuard = FriendlyGuard::GUARDING;
  startDay();
  border->guard(4).setPath("guard4-grenaded");
  border::BorderPeer::stater(*border).go("fade-to-night");
  // Checked without running a frame, so the fact is written on entering the state. Guard 4 is the
  // friendly one, and his grenaded path marks him as dead.
  EXPECT_EQ(GameState::instance->facts->getValueText("Game/FriendlyGuardDead"), "YES");
}

TEST_F(BorderTest, TheSnapshotKeepsTheViewAndTheRestoreWaitsForTheNextCall) {
  startDay();
  border->get_pan().pan.x = 40;
  EXPECT_EQ(border->makeStash()->borderPan, 40);
  border->panToSide(false);
  // No frame runs after panToSide, so the snapshot already holds the side asked for and not a view
  // halfway there: 150 for the right, 0 for the left.
  EXPECT_EQ(border->makeStash()->borderPan, 150);
  border->panToSide(true);
  EXPECT_EQ(border->makeStash()->borderPan, 0);
  border->dispose();

  // A new scene takes the snapshot back.
  makeBorder();
  stash::StashedBorder stashed;
  stashed.borderPan = 33;
  // The walker, the state and the bubble are put out of order on purpose, so that the restore has
  // something to undo in each of them.
  leaving(2).setPath("exit-left");
  border::BorderPeer::stater(*border).go("inspecting");
  border::BorderPeer::callNextSpeechBubble(*border)->showText("x");
  EXPECT_TRUE(border->restoreFromStash(stashed));
  EXPECT_EQ(state(), "ready-to-call");
  EXPECT_FALSE(border::BorderPeer::callNextSpeechBubble(*border)->get_visible());
  EXPECT_EQ(leaving(2).get_pathId(), "leaving-free");
  // The restore puts the guards straight on their posts, standing still and facing the right way,
  // instead of replaying their walk in.
  EXPECT_EQ(border->guard(2).pos, kit::Point(300, 50));
  EXPECT_TRUE(border->guard(2).get_faceLeft());
  EXPECT_EQ(border->guard(2).pathMode, border::PathMode::IDLE);
  frame();
  EXPECT_EQ(border->get_pan().pan.x, 33);
  // The street moves against the view, so a pan of 33 puts the scroll root at -33. The restored
  // value reaches the sprite with the next frame.
  EXPECT_EQ(border::BorderPeer::scrollRootSprite(*border)->get_x(), -33);
}

TEST_F(BorderTest, APressOnTheBoothIsTheButtonsAndTheOverlaysHideTogether) {
  makeBorder();
  kit::MouseEvent onBooth(kit::MouseEvent::MOUSE_DOWN);
  // The stage is the canvas at scale 1 here.
  onBooth.stageX = 150;
  onBooth.stageY = 70;
  // The button is still disabled this early, yet the press on the booth is claimed. A press on the
  // open street is not, which leaves it free for other use.
  EXPECT_TRUE(border->handleMouseDown(onBooth));
  kit::MouseEvent onStreet(kit::MouseEvent::MOUSE_DOWN);
  onStreet.stageX = 300;
  onStreet.stageY = 70;
  EXPECT_FALSE(border->handleMouseDown(onStreet));

  border::BorderPeer::callNextSpeechBubble(*border)->showText("x");
  // The saved value lets a caller hide all overlays and later bring back just those that were
  // showing: the one hidden at the start is still hidden after the round trip.
  const auto saved = border->get_overlayObjectsVisible();
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, (Border::OverlayVisibility{false, true, true}));
  border->set_overlayObjectsVisible(std::nullopt);
  EXPECT_EQ(*border->get_overlayObjectsVisible(), (Border::OverlayVisibility{false, false, false}));
  border->set_overlayObjectsVisible(saved);
  EXPECT_EQ(*border->get_overlayObjectsVisible(), *saved);
}

TEST_F(BorderTest, ADisposedSceneLeavesTheBoothAndItsTimersAlone) {
  startDay();
  border->person_onEvent(&border->guard(0), "throw-grenade");
  // The grenade would appear between 0.7 and 0.8 s after the event, so the scene is disposed while
  // that timer is pending and the 1 s run below goes past it.
  border->dispose();
  // The callbacks have to be emptied, or the booth could still call into a scene that is gone.
  EXPECT_FALSE(booth.whenTravelerLeaves);
  EXPECT_FALSE(booth.whenDetainStart);
  run(1.0);
  EXPECT_TRUE(border->get_grenades().empty());
}

TEST_F(BorderTest, AThrownGrenadeExplodesWhereItLands) {
  startDay();
  Person& thrower = border->guard(2);
  thrower.pathMode = border::PathMode::IDLE;
  thrower.set_pos({300, 50});
  border->person_onEvent(&thrower, "throw-grenade");
  run(0.7);
  EXPECT_TRUE(border->get_grenades().empty());
  run(0.1);
  ASSERT_EQ(border->get_grenades().size(), 1u);
  // The throw starts 4 pixels to the right of the thrower and 8 above him, a little over 0.7 s
  // after the event.
  EXPECT_EQ(border->get_grenades()[0]->startPos, kit::Point(thrower.get_x() + 4, thrower.get_y() - 8));
  sounds();
  run(2.3);
  // It landed 10 pixels below the throw, away from the booth.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"crowd-panic", "border-boom"}));
  EXPECT_TRUE(border::BorderPeer::explosionClip(*border)->get_visible());
  // Unlike the blast at the wall, a grenade's explosion ends the day.
  EXPECT_EQ(state(), "waiting-to-fade-to-night");
}

}  // namespace
