#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "booth/inspect/IInspectBooth.h"
#include "booth/inspect/Inspectable.h"
#include "border/IBooth.h"
#include "core/Clock.h"
#include "core/EventDisposer.h"
#include "core/IDisposableAuto.h"
#include "core/Stater.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"
#include "kit/Sprite.h"
#include "papers/Approval.h"
#include "rules/engine/EngineEvent.h"
#include "rules/engine/EngineListener.h"
#include "rules/engine/EnginePaper.h"
#include "ui/Dragging.h"

class Day;
class MouseCapture;

namespace kit {
class BitmapData;
class Bitmap;
class DisplayObject;
class DisplayObjectContainer;
class KeyboardEvent;
class MouseEvent;
}  // namespace kit
namespace pxBitmapFont {
class PxTextField;
}
namespace stash {
class StashedBooth;
}
namespace ui {
class Button;
class RevealTextField;
class SpeechChat;
class TouchGlows;
}  // namespace ui
namespace border {
class Border;
class BorderCam;
class RifleButton;
}  // namespace border

namespace booth {

class BoothEngine;
class ConsoleSprite;
class Curtain;
class DeskItem;
class DropButton;
class Env;
class Filer;
class InspectMode;
class Paper;
class Shutter;
class StampTray;
class TravelerSprite;

// What the booth asks of the game.
struct BoothHooks {
  // Build and store the day snapshot now (between two entrants); the
  // screen calls makeStash for the booth's part.
  std::function<void()> makeDayStash = nullptr;
  // Change to that screen with the ordinary fade ("night" at the end of the
  // shift).
  std::function<void(const std::string& screen)> fadeToScreen = nullptr;
  // The game ends with this ending.
  std::function<void(const std::string& endId)> fadeToEnd = nullptr;
  // A white flash of that many seconds that ends on the title screen.
  std::function<void(double duration)> flashToTitle = nullptr;
  // Shake the whole picture (seconds, magnitude).
  std::function<void(double duration, double magnitude)> shake = nullptr;
};

// The lower half of the day screen: the inspector's booth. The wall with
// its window (shutter, entrant, search curtain, speech column), the counter,
// the desk with its documents, the console, the action buttons that drop
// in, the stamp tray and the inspect overlay.
//
// The booth owns the day's visit engine, its own shift clock and a
// named-state machine that walks each visit from arrival to departure
// ("off", "intro", "intro-instant", "empty", "entering", "welcoming",
// "working", "waiting-to-detain", "detaining", "busy-with-border",
// "poisoned", "waiting-to-leave", "resisting", "leaving", "done") and tells
// the engine each step of it. It turns what the player does on the desk
// into engine calls by document id, and what the engine asks for into
// states and furniture moves.
//
// The day screen builds it with the day (after Layout::init, before the
// border scene, which is given it as its border::IBooth), binds the five
// game callbacks below, calls onEnterFrame once a frame before the
// border's, hands it every key press, takes and restores its snapshot, and
// disposes it once. Positions are canvas pixels of the booth (its origin
// is the top-left corner of the booth strip); pointer positions arrive in
// stage pixels.
//
// Files: Booth.cpp (construction, layers, lookups, disposal),
// BoothStates.cpp (the visit states, the shift clock, the frame),
// BoothEngineHandlers.cpp (what the engine asks for), BoothDesk.cpp (the
// desk items' callbacks, stamps, buttons, shutter switch, inspect
// overlay), BoothHazards.cpp (time bomb, poison, screws, wires, custom
// links, debug hooks), BoothInput.cpp (mouse and keys), BoothStash.cpp
// (snapshot), BoothParts.cpp (the game's own stamp tray and inspect
// overlay, realParts).
class Booth : public kit::Sprite,
              public border::IBooth,
              public IInspectBooth,
              public IDisposableAuto,
              public EngineListener {
 public:
  // What a test (or a later screen) may put in place of the booth's own
  // parts; an unset maker gives the booth's default.
  struct Options {
    // The stamp tray of the day (its date is the day's).
    std::function<std::shared_ptr<StampTray>(const Day& day)> makeStampTray;
    // Inspect mode, made only on days with the INSPECT feature; without a
    // maker such a day has none.
    std::function<std::shared_ptr<InspectMode>(Booth& booth, bool gateDenial)> makeInspectMode;
  };
  // The game's own parts: the real stamp tray, whose margin area goes onto
  // `gameRoot` (none without one), and the inspect overlay.
  static Options realParts(std::weak_ptr<kit::DisplayObjectContainer> gameRoot);

  // The booth's pictures, in the asset pack.
  // The sounds a day plays from its start to its end, looped.
  static constexpr const char* kBorderAmbientSound = "border-ambient";
  static constexpr const char* kBoothAmbientSound = "booth-ambient";
  static constexpr const char* kWallPath = "assets/BoothWall.png";
  static constexpr const char* kCounterPath = "assets/Counter.png";
  static constexpr const char* kDeskPath = "assets/Desk.png";
  static constexpr const char* kConsoleUnderPath = "assets/ConsoleUnder.png";
  static constexpr const char* kConsoleOverPath = "assets/ConsoleOver.png";
  static constexpr const char* kHeaderPath = "assets/BoothHeader.png";
  static constexpr const char* kShutterSwitchDownPath = "assets/ShutterSwitchDown.png";
  static constexpr const char* kShutterSwitchUpPath = "assets/ShutterSwitchUp.png";
  static constexpr const char* kFingerprintButtonPath = "assets/FingerprintButton.png";
  static constexpr const char* kSearchButtonPath = "assets/SearchButton.png";
  static constexpr const char* kDetainButtonPath = "assets/DetainButton.png";
  // Where the drop buttons' words start, right of each plate's icon.
  static constexpr double kFingerprintLabelX = 21;
  static constexpr double kSearchLabelX = 22;
  static constexpr double kDetainLabelX = 23;
  static constexpr const char* kPoisonPowderPath = "assets/rerivi/PoisonPowder3.png";
  static constexpr const char* kHintFont = "ui_regular";
  // Seconds a day that starts with the shutter down waits for the player
  // to open it before the hint beside the switch says how.
  static constexpr double kShutterHintDelay = 5;
  // Pixels the lines said at the window keep above the console.
  static constexpr double kSpeechClear = 2;
  // Seconds an entrant with his decision in hand waits, nothing else being
  // said or handed back, for papers of his own still on the desk before he
  // asks for them.
  static constexpr double kAskForHeldDelay = 2;
  static constexpr const char* kFadeFont = "title_tall";
  // Seconds from the start of a time bomb to its explosion.
  static constexpr double kTimeBombSeconds = 60;
  // The fact the parcel's clock shows.
  static constexpr const char* kTimeBombClockPath = "TimeBomb/Clock";
  // The kinds of the rifles' keys begin so ("KeyTranq", "KeyKill").
  static constexpr std::string_view kKeyIdPrefix = "Key";
  // The visit states, in the order added.
  static const char* const kStateNames[15];

  // The booth's content problems for the day, before anything is built:
  // each missing picture or font it needs, as "Missing picture: <path>" or
  // "Font not found: <id>"; empty when the booth can be built. The day
  // screen checks this (with the day's own data) before building, so a bad
  // pack never leaves a half-built booth.
  static std::vector<std::string> findContentProblems(const Day& day);

  // Builds the booth of the day and leaves it in "off" under its black
  // cover with the day's date. Needs Layout::init. Throws "Font not found:
  // <id>" or the asset pack's error for a missing piece; nothing is left
  // running then (no sound, no state machine on the stepping list).
  explicit Booth(std::shared_ptr<Day> day, Options options = {});
  static std::shared_ptr<Booth> create(std::shared_ptr<Day> day, Options options = {});
  ~Booth() override;
  Booth(const Booth&) = delete;
  Booth& operator=(const Booth&) = delete;

  // What the booth asks of the game (the day screen binds it); binding
  // again replaces every hook, an unset one is not called. Disposal drops
  // them.
  void bindGame(BoothHooks hooks);

  // --- border::IBooth (the border scene calls these) -----------------------
  bool get_readyForNextTraveler() const override;
  bool get_timeIsUp() const override;
  void onCallingNextTraveler() override;
  void acceptNextTraveler() override;
  void goBusyWithBorder() override;
  void onGuardsReadyToDetain() override;
  void startIntro() override;
  std::shared_ptr<kit::DisplayObject> getDraggingDeskItemWithId(const std::string& id) override;

  // --- the day screen ------------------------------------------------------
  // The frame: the clock, the drags, the desk items, the read-outs, the
  // sounds, the time bomb, the end-of-shift chime, the camera monitors.
  // The state machine itself is stepped by Stater::stepAll after it.
  void onEnterFrame();
  // Every key press the screen receives (repeats, Escape already taken out).
  void onKeyDown(kit::KeyboardEvent& event);
  // The booth's part of the day snapshot (taken in "empty").
  std::shared_ptr<stash::StashedBooth> makeStash() const;
  // Puts a saved booth back into a booth just built for the same day; the
  // booth ends in "empty". False when the snapshot does not fit: the
  // caller discards this booth and builds a fresh one.
  bool restoreFromStash(const stash::StashedBooth& stashed);
  // The border scene of the day, handed to the camera monitors.
  void set_border(border::Border* scene);
  // Releases everything the booth holds (sounds, listeners, state
  // machines, display objects, the engine's callbacks); once, later calls
  // do nothing. The destructor calls it too.
  void dispose();
  bool get_disposed() const { return disposed_; }

  // --- the visit -----------------------------------------------------------
  bool isBefore6PM() const;
  // The current state's name.
  std::string get_stateName() const;

  // --- engine handlers (BoothEngineHandlers.cpp) ---------------------------
  void engine_onReriviAdded(const std::vector<EnginePaperPtr>& engineRerivi) override;
  void engine_onPaperRemoved(const std::string& id) override;
  void engine_onSpeak(const std::string& text, bool byInspector) override;
  void engine_onPaperPageUpdated(const std::string& id) override;
  void engine_onWantShutterOpenOrClosed(bool open) override;
  bool engine_onWantLeaveEarly() override;
  void engine_onWantResist() override;
  // With the custom links (BoothHazards.cpp).
  void engine_onWantCustomAction(const std::string& action) override;
  void engine_onActionEnabledOrDisabled(EngineAction action, bool enabled) override;
  void engine_onWantEnd(const std::string& endId) override;

  // --- desk handlers (BoothDesk.cpp) ---------------------------------------
  void deskItem_onPutInFiler(DeskItem& item, bool firstTime);
  bool deskItem_testGiveable(DeskItem& item);
  // Prints into the first of `papers` that takes the imprint and tells the
  // engine a stamp of that kind; null, calling nothing, when none takes it.
  Paper* applyStampInk(const std::vector<Paper*>& papers, ApprovalType type,
                       const std::shared_ptr<kit::BitmapData>& ink, const kit::Point& stagePos);
  void dropButton_onClick(DropButton& button);
  void shutterSwitch_onClick();
  // The filer drawer starts opening: the papers lying open on the desk
  // where it comes up glide aside to its right, so that it opens where no
  // paper lies; then the desk layer is restacked (the drawer under the
  // papers while it is not shut).
  void filer_onOpened();

  // --- lookups (Booth.cpp) -------------------------------------------------
  // Every document, topmost first.
  std::vector<Paper*> getSortedRerivi() const;
  // The first document whose id with index is `id`; null for none.
  Paper* findPaper(const std::string& idWithIndex) const;
  std::optional<Inspectable> getInspectable(const kit::Point& stagePoint) const;
  std::vector<Inspectable> getAllVisibleInspectables() const;

  // --- IInspectBooth (inspect mode and its magnifier call these) -----------
  std::optional<Inspectable> getInspectable(const kit::Point& stagePoint) override;
  std::vector<Inspectable> getAllVisibleInspectables() override;
  std::vector<kit::Rectangle> getPrintedWords() override;
  std::vector<kit::Rectangle> getControls() override;
  kit::DisplayObject& get_inspectSpace() override { return *this; }

  // --- hazards and links (BoothHazards.cpp) --------------------------------
  void paper_onUnhandledLinkClicked(Paper& paper, const std::string& link, const kit::Rectangle& rect);

  // --- pointer (BoothInput.cpp) --------------------------------------------
  void this_onMouseDown(kit::MouseEvent& event);
  void this_onMouseUp(kit::MouseEvent& event);

  // --- development hooks (BoothHazards.cpp; never called in play) ----------
  // Hands back the entrant's document with that id with index, as if dragged
  // over the counter (true when it went).
  bool debugGive(const std::string& idWithIndex);
  bool debugHasPaper(const std::string& idWithIndex) const;
  // Follows a link on the first document of that kind id.
  void debugClickLink(const std::string& paperId, const std::string& link);
  void applyNextQuedOp();
  // The shift clock set so that `seconds` of the shift are left.
  void debugEndShiftIn(double seconds);

  // --- what the day screen, the soaker, the test players read -------------
  // The day's visit engine; null once the booth is disposed.
  BoothEngine* get_engine() const { return engine.get(); }
  Day& get_day() const { return *day; }
  // Every document in the booth, in the order added.
  const std::vector<std::unique_ptr<Paper>>& get_rerivi() const { return rerivi; }
  // The shift clock: seconds since the shift began.
  const Clock& get_clock() const { return clock; }
  // The visit's state machine (get_stateName is its state's name).
  const Stater& get_stater() const { return stater; }
  // The button that drops in for the fingerprints, the search or the
  // detention; null for any other action and on days without it.
  DropButton* get_actionButton(EngineAction action) const;
  // The desk's and the counter's pictures on the stage.
  kit::Rectangle get_deskBounds() const;
  kit::Rectangle get_counterBounds() const;
  // The filer's drawer on the stage; none on days without the filer.
  std::optional<kit::Rectangle> get_filerBounds() const;
  // The filer's drawer; null on days without it.
  const kit::DisplayObject* get_filer() const;
  // Whether the filer's drawer is open (or opening); false without one.
  bool get_filerOpen() const;
  // A point of the desk layer (where the documents lie) on the stage.
  kit::Point deskToStage(const kit::Point& deskPoint) const;
  // The stamp tray; the inspect mode, null on days without it.
  const std::shared_ptr<StampTray>& get_stampTray() const { return stampBar; }
  const std::shared_ptr<InspectMode>& get_inspectMode() const { return inspectUi; }
  // The console's read-outs (the count of entrants, the clock's hour).
  const ConsoleSprite& get_console() const { return *consoleSprite; }
  // The words said at the window.
  const ui::SpeechChat& get_speechChat() const { return *speechChat; }
  // Where the entrant stands or walks to in the window.
  const TravelerSprite& get_travelerSprite() const { return *travelerSprite; }
  bool isShutterOpen() const;
  bool isCurtainOpen() const;
  // A time bomb on the desk counts down.
  bool isTimeBombTicking() const { return timeBombStartTime != 0; }
  // Documents are being dragged (by any pointer).
  bool isDragging() const { return !draggingDeskItems.empty(); }
  // No entrant came in yet this shift.
  bool isWaitingForFirstTraveler() const { return waitingForFirstTraveler; }

  void listMembers(MemberDisposal& members) override;

 private:
  // Puts the booth into scenes a player cannot make step by step (tests).
  friend struct BoothPeer;

  // What only the booth's own files call.
  // --- the visit -----------------------------------------------------------
  Env& get_env() const;
  void hideTransientRerivi();
  bool updateHidingRerivi();
  // The entrant goes: inspect mode closes, and its picks go with it (no
  // question about his papers can reach the next entrant).
  void closeInspectForLeaving();

  // --- desk handlers (BoothDesk.cpp) ---------------------------------------
  void deskItem_onGiven(DeskItem& item);
  void deskItem_onRemoveFromFiler(DeskItem& item, bool firstTime);
  void deskItem_onHidden(DeskItem& item);
  void deskItem_onMounted(DeskItem& item, bool mounted);
  // A stamp came down (the tray's ink callback): prints into the topmost
  // stampable open page under it and tells the engine, or presses links.
  void onApplyStampInk(ApprovalType type, const std::shared_ptr<kit::BitmapData>& ink,
                       const kit::Point& stagePos);
  void inspectUi_onOpen();
  // Where the inspect mode's open button stands over the desk's corner, in
  // the documents' space; none without inspect mode.
  std::optional<kit::Rectangle> inspectButtonArea() const;
  // Where the day's action buttons (prints, search, detain, the reason
  // stamp's) hang from the desk's top edge once dropped, in the
  // documents' space; only those the day's features can drop.
  std::vector<kit::Rectangle> hangingButtonAreas() const;
  void inspectUi_onDenialEnabledClick();
  void inspectUi_onInterrogateClick();
  void inspectUi_onErrorFound(const std::vector<std::string>& errors);

  // --- lookups (Booth.cpp) -------------------------------------------------
  Paper* getPaperForDeskItem(const DeskItem& item) const;
  // The open document under the mouse, topmost first; null for none.
  Paper* getFocusedPaperOnDesk() const;
  DeskItem* getDeskItem(const kit::DisplayObject* target, double stageX, double stageY) const;

  // --- hazards (BoothHazards.cpp) ------------------------------------------
  void timeBombExplode();

  // --- pointer (BoothInput.cpp) --------------------------------------------
  void this_onMouseDrag(kit::MouseEvent& event);
  void this_onMouseDoubleClick(kit::MouseEvent& event);

  std::unique_ptr<BoothEngine> engine;
  std::shared_ptr<kit::Bitmap> wallBitmap;
  std::shared_ptr<ConsoleSprite> consoleSprite;
  std::shared_ptr<kit::Sprite> deskSprite;
  // Every document in the booth, in the order added.
  std::vector<std::unique_ptr<Paper>> rerivi;
  std::shared_ptr<kit::Sprite> reriviRootSprite;
  std::shared_ptr<kit::Sprite> plaquesRootSprite;
  std::shared_ptr<kit::Bitmap> counterBitmap;
  std::shared_ptr<kit::Bitmap> consoleUnderOverBitmap;
  std::shared_ptr<kit::Bitmap> deskBitmap;
  std::shared_ptr<pxBitmapFont::PxTextField> dragHintTextField;
  // Beside the shutter switch: how to open the window, on a day that
  // starts with it shut and the player has not opened it for a while.
  std::shared_ptr<pxBitmapFont::PxTextField> shutterHintTextField;
  std::shared_ptr<kit::Sprite> dropButtonClipSprite;
  std::shared_ptr<Shutter> shutter;
  std::shared_ptr<TravelerSprite> travelerSprite;
  std::shared_ptr<InspectMode> inspectUi;
  std::shared_ptr<StampTray> stampBar;
  std::shared_ptr<ui::Button> shutterSwitchButton;
  Clock clock;
  Stater stater;
  std::shared_ptr<ui::SpeechChat> speechChat;
  std::shared_ptr<DropButton> fingerprintButton;
  std::shared_ptr<DropButton> searchButton;
  std::shared_ptr<DropButton> detainButton;
  std::shared_ptr<kit::Sprite> fadeSprite;
  bool waitingForFirstTraveler = true;
  std::shared_ptr<Day> day;
  // Null on days without the filer.
  std::shared_ptr<Filer> filer;
  std::shared_ptr<Curtain> curtain;
  // Shift time at which a time bomb started; 0: none running.
  double timeBombStartTime = 0;
  double timeBombBeepCountdown = 0;
  // Drags in progress by pointer id (the mouse is 0).
  std::map<int32_t, Dragging> draggingDeskItems;

  void buildLayers();
  void buildStates();
  void addLayers();
  void raise(const EngineEvent& event);
  // Goes to "waiting-to-leave" once the decision is given and the entrant
  // holds all his papers again; while he waits for some, asks for them
  // once a visit (kAskForHeldDelay).
  void testVisitFinished();
  void stepTimeBomb();
  void showTimeBombClock(double secondsLeft);
  void keepKeysInSight();
  void keepKeysClear();
  std::vector<kit::Rectangle> caseAreas() const;
  // Where that rifle's case comes out over the desk, in the desk's space;
  // none but on the days with the rifles.
  std::optional<kit::Rectangle> caseArea(const border::RifleButton& rifle) const;
  void openCasesUnderKeys();
  void updateAmbience();
  // The desk's hint shows only while nothing on the desk lies over any of
  // it (whole or not at all), and not while inspect mode shows its own.
  void updateDragHint();
  // Shows the shutter's hint once the booth, empty, has waited
  // kShutterHintDelay seconds for the player on a day that started with
  // the shutter down; gone for the day once the shutter opens.
  void updateShutterHint(double dt);
  double shutterHintWait_ = 0;
  bool shutterHintDone_ = true;
  // This visit: how long the entrant has waited, decision in hand, for
  // papers still on the desk, how many he waited for in the last frame,
  // and whether he has asked for them.
  // The shutter was opened for the entrant at the window (once a visit).
  bool shutterRaisedForEntrant_ = false;
  double heldWait_ = 0;
  int32_t heldBefore_ = 0;
  bool askedForHeld_ = false;
  std::shared_ptr<Env> sharedEnv() const;

  Options options_;
  BoothHooks game_;
  std::shared_ptr<border::BorderCam> borderCamL_;
  std::shared_ptr<border::BorderCam> borderCamR_;
  // The border scene of the day (its rifles' cases); null until set.
  border::Border* border_ = nullptr;
  // The desk items that were moving (carried, gliding, revealing, off the
  // desk) at the last frame, and those that have come to rest since and
  // are still to be laid clear of the keys (keepKeysClear).
  std::set<const DeskItem*> movingDeskItems_;
  std::set<const DeskItem*> landedDeskItems_;
  EventDisposer eventDisposer_;
  std::unique_ptr<MouseCapture> mouseCapture_;
  std::vector<Inspectable> nonPaperInspectables_;
  std::shared_ptr<ui::RevealTextField> fadeTextField_;
  std::shared_ptr<kit::Bitmap> headerBitmap_;
  int32_t borderAmbientPlayId_ = -1;
  int32_t boothAmbientPlayId_ = -1;
  int32_t stayingReriviRevealOnDeskIndex_ = 0;
  std::vector<std::string> stayingPaperIdsAtStart_;
  // The whole seconds the bomb's clock shows ("TimeBomb/Clock"); -1 before
  // it first counted.
  int32_t timeBombClockShown_ = -1;
  std::shared_ptr<ui::TouchGlows> touchGlows_;
  std::shared_ptr<kit::Bitmap> grabDeskItemGraceBitmap_;
  bool disposed_ = false;
  // Documents the engine took away, kept until the next frame: one may be
  // taken while a call of its own is still running.
  std::vector<std::unique_ptr<Paper>> removedRerivi_;
};

}  // namespace booth
