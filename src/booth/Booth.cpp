/*
 * Builds the booth for one day, answers what lies where in it, and takes it down again. The
 * constructor first checks that pictures, fonts and the filer's rule exist, then makes the engine,
 * the mouse capture and inspect mode, and lastly the layers and the states, before it starts the
 * engine and enters "off". buildLayers creates and places the parts, and addLayers alone decides
 * what covers what. Papers live in `rerivi` while their desk items sit in the display tree, so
 * lookups join the two and take the stacking order from the tree. Optional parts stay null when
 * the day or layout lacks them, and disposal runs once however often it is asked for.
 */
#include "booth/Booth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "booth/desk/DeskItem.h"
#include "booth/furniture/ConsoleSprite.h"
#include "booth/furniture/Curtain.h"
#include "booth/furniture/DropButton.h"
#include "booth/furniture/Filer.h"
#include "booth/furniture/Shutter.h"
#include "booth/furniture/TravelerSprite.h"
#include "booth/inspect/InspectUi.h"
#include "booth/paper/Paper.h"
#include "booth/scene/FadeCover.h"
#include "booth/scene/InspectMode.h"
#include "booth/scene/StampTray.h"
#include "border/BorderCam.h"
#include "core/Helper.h"
#include "core/MemberDisposal.h"
#include "core/MouseCapture.h"
#include "core/Num.h"
#include "core/Util.h"
#include "data/Facts.h"
#include "data/Feature.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "endless/EngineScoring.h"
#include "entrants/Day.h"
#include "facts/GameState.h"
#include "facts/Upgrade.h"
#include "kit/BitmapData.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"
#include "media/Speaker.h"
#include "media/UtilMedia.h"
#include "persistence/stash/StashedBooth.h"
#include "rules/Env.h"
#include "rules/engine/BoothEngine.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/RevealTextField.h"
#include "ui/SpeechBubble.h"
#include "ui/SpeechChat.h"

namespace booth {

namespace {

// The tray of a booth built without one: nothing to stamp with, never open.
class BoothNoStampTray : public StampTray {
 public:
  void addToParent(kit::DisplayObjectContainer&, kit::DisplayObjectContainer&) override {}
  bool get_open() const override { return false; }
  bool set_open(bool) override { return false; }
  // The two enabled setters hand back the value they were given, while set_open answers false
  // whatever is asked, so this tray cannot be seen as open.
  bool set_enabled(bool enabled) override { return enabled; }
  bool set_reasonStampEnabled(bool enabled) override { return enabled; }
  void set_whenApplyInk(InkCallback) override {}
  void set_whenOpened(std::function<void()>) override {}
  std::shared_ptr<kit::BitmapData> getInk(const std::string&) const override { return nullptr; }
  void dispose() override {}
};

// A path passed here belongs in findContentProblems as well, so that a missing picture is reported
// before anything is built.
std::shared_ptr<kit::Bitmap> boothPicture(const char* path) {
  return std::make_shared<kit::Bitmap>(Art::getBitmapData(path));
}

// Having no game state counts as having no upgrade, so a booth can be made without one.
bool hasUpgrade(Upgrade upgrade) {
  return GameState::instance != nullptr && GameState::instance->hasUpgrade(upgrade);
}

}  // namespace

// get_stateName tries these from first to last. The size is fixed at 15: with fewer names the
// array would end in null pointers, and the loop would pass them on as names.
const char* const Booth::kStateNames[15] = {"off",           "intro",
                                            "intro-instant", "empty",
                                            "entering",      "welcoming",
                                            "working",       "waiting-to-detain",
                                            "detaining",     "busy-with-border",
                                            "poisoned",      "waiting-to-leave",
                                            "resisting",     "leaving",
                                            "done"};

// Gathers every problem instead of stopping at the first, and uses nothing but the day, the layout
// and the loaded content. It must ask for the same things under the same conditions as
// buildLayers: the console picture, for one, is chosen by the same layout flag in both.
std::vector<std::string> Booth::findContentProblems(const Day& day) {
  std::vector<std::string> problems;
  std::vector<std::string> pictures = {
      kWallPath,
      kCounterPath,
      kDeskPath,
      Layout::current().consoleWidgetsOverPaper ? kConsoleUnderPath : kConsoleOverPath,
      kShutterSwitchDownPath,
      kShutterSwitchUpPath,
      kFingerprintButtonPath,
      kSearchButtonPath,
      kDetainButtonPath,
      DeskItem::kGiveIconPath,
      "assets/Shutter.png",
      "assets/Curtain.png"};
  if (Layout::current().boothHeaderHeight != 0) pictures.emplace_back(kHeaderPath);
  if (day.hasFeature(Feature::FILER)) pictures.emplace_back("assets/Filer.png");
  for (const auto& path : pictures) {
    if (!Art::has(path)) problems.push_back("Missing picture: " + path);
  }
  // A missing font shows itself by an exception, caught for each font in turn so that one failure
  // does not hide the next or skip the filer's check.
  for (const char* font : {kHintFont, kFadeFont}) {
    try {
      data::Fonts::get(font);
    } catch (const std::exception&) {
      problems.push_back(std::string("Font not found: ") + font);
    }
  }
  if (day.hasFeature(Feature::FILER)) {
    // buildLayers would fall back to an empty description, so a filer day without a rule has to be
    // caught here.
    if (!day.confiscationId || !data::Facts::getConfiscationRuleDesc(*day.confiscationId)) {
      problems.push_back("No confiscation rule for the filer: day " + std::to_string(day.id));
    }
  }
  return problems;
}

Booth::Booth(std::shared_ptr<Day> day_, Options options)
    : day(std::move(day_)), options_(std::move(options)) {
  if (!day) throw std::invalid_argument("The booth needs a day");
  // Everything that can be missing is looked for first, so that a bad pack
  // throws before anything is built or started.
  const auto problems = findContentProblems(*day);
  // Only the first problem goes into the error; the full list comes from calling
  // findContentProblems directly.
  if (!problems.empty()) throw std::runtime_error(problems.front());

  set_scrollRect(kit::Rectangle(0, 0, Layout::current().booth.width, Layout::current().booth.height));
  clock.maxDeltaTime = 0.1;
  clock.start();

  engine = std::make_unique<BoothEngine>(day);
  // Bound before engine->start(), so that whatever the engine tells while starting reaches the
  // booth. The start itself waits until layers and states exist, because the listener works on
  // them.
  engine->setListener(this);
  if (day->endless) engine->endlessRun = std::make_shared<endless::EngineScoring>(day->endless);

  mouseCapture_ = std::make_unique<MouseCapture>(
      *this, [this](kit::MouseEvent& e) { this_onMouseDown(e); },
      [this](kit::MouseEvent& e) { this_onMouseUp(e); },
      [this](kit::MouseEvent& e) { this_onMouseDoubleClick(e); });
  mouseCapture_->whenMouseDrag = [this](kit::MouseEvent& e) { this_onMouseDrag(e); };
  // Several pointers may drag at once only with the multitouch upgrade, which is why
  // draggingDeskItems is keyed by pointer.
  mouseCapture_->forceSingleTouch = !hasUpgrade(Upgrade::BOOTH_MULTITOUCH);

  // Read before the engine starts, so the list shows the environment as it was made and not as the
  // run changes it.
  stayingPaperIdsAtStart_ = engine->env->getStayingPaperIds();
  set_y(Layout::current().booth.y);

  // Inspect mode needs both the day's feature and a factory, and the factory may still return
  // null, so later code tests inspectUi before using it. The factory is handed a booth whose
  // layers are not built yet: its sprites are still null at this point.
  if (day->hasFeature(Feature::INSPECT) && options_.makeInspectMode) {
    inspectUi = options_.makeInspectMode(*this, day->hasFeature(Feature::GATE_DENIAL));
    if (inspectUi) {
      inspectUi->whenOpen = [this] { inspectUi_onOpen(); };
      inspectUi->whenDenialEnabledClick = [this] { inspectUi_onDenialEnabledClick(); };
      inspectUi->whenInterrogateClick = [this] { inspectUi_onInterrogateClick(); };
      inspectUi->whenErrorFound = [this](const std::vector<std::string>& e) { inspectUi_onErrorFound(e); };
    }
  }

  // The rectangles are in the booth's own coordinates. Order matters where two overlap, as
  // getInspectable returns the first one that contains the point.
  nonPaperInspectables_ = {Inspectable("Booth/Counter", Layout::current().inspectableCounter),
                           Inspectable("Booth/Face", Layout::current().inspectableFace),
                           Inspectable("Booth/Clock", Layout::current().inspectableClock),
                           Inspectable("Booth/Weight", Layout::current().inspectableWeight),
                           Inspectable("Booth/Height", Layout::current().inspectableHeight)};

  buildLayers();
  addLayers();
  consoleSprite->set_date(day->date);

  // Both ambient sounds start now and are set to volume 0 at once. Their play ids are kept because
  // setting the volume and stopping them on disposal both go through the id.
  borderAmbientPlayId_ = Speaker::play(kBorderAmbientSound);
  boothAmbientPlayId_ = Speaker::play(kBoothAmbientSound);
  Speaker::setVolume(borderAmbientPlayId_, 0, false);
  Speaker::setVolume(boothAmbientPlayId_, 0, false);

  // The states have to be registered before stater.go can enter one by name.
  buildStates();
  engine->start();
  stater.go("off", true);
}

std::shared_ptr<Booth> Booth::create(std::shared_ptr<Day> day, Options options) {
  return std::make_shared<Booth>(std::move(day), std::move(options));
}

// An earlier call to dispose() leaves nothing to do here, since disposed_ ends the second pass.
Booth::~Booth() { dispose(); }

void Booth::bindGame(BoothHooks hooks) { game_ = std::move(hooks); }

// Creates and places the parts without adding them to the booth. The order follows who needs whom:
// the switch and the traveler come before the shutter, the traveler before the curtain, the tray
// before the filer that hooks into it, and the filer before the papers' root that takes it as a
// child.
void Booth::buildLayers() {
  wallBitmap = boothPicture(kWallPath);
  wallBitmap->set_x(Layout::current().wall.x);
  wallBitmap->set_y(Layout::current().wall.y);
  counterBitmap = boothPicture(kCounterPath);
  Layout::centerX(*counterBitmap, Layout::current().counter);

  // The two cameras come as a pair: a layout that gives only one rectangle gets neither, and
  // set_border and addLayers test for that.
  if (Layout::current().borderCamRectL && Layout::current().borderCamRectR) {
    borderCamL_ = std::make_shared<border::BorderCam>(*Layout::current().borderCamRectL, true);
    borderCamR_ = std::make_shared<border::BorderCam>(*Layout::current().borderCamRectR, false);
  }

  consoleSprite = ConsoleSprite::create();
  consoleSprite->set_x(Layout::current().console.x);
  consoleSprite->set_y(Layout::current().console.y);
  consoleUnderOverBitmap =
      boothPicture(Layout::current().consoleWidgetsOverPaper ? kConsoleUnderPath : kConsoleOverPath);
  Layout::centerX(*consoleUnderOverBitmap, Layout::current().console);

  deskSprite = std::make_shared<kit::Sprite>();
  deskBitmap = boothPicture(kDeskPath);
  deskBitmap->set_x(Layout::current().desk.x);
  deskBitmap->set_y(Layout::current().desk.y);
  deskSprite->addChild(deskBitmap);

  // The hint at the desk's foot, while no paper lies over it.
  dragHintTextField = data::Fonts::get(kHintFont)->makeTextField();
  dragHintTextField->set_color(0x322525);
  dragHintTextField->set_text(Lang::text.get("booth_dragdocs"));
  const double cx = std::floor(Layout::current().desk.x + Layout::current().desk.width / 2);
  dragHintTextField->set_x(std::floor(cx - dragHintTextField->get_width() / 2));
  dragHintTextField->set_y(Layout::current().desk.bottom() - 5 - dragHintTextField->get_height());
  dragHintTextField->set_background(true);
  dragHintTextField->set_backgroundColor(0x191212);
  dragHintTextField->set_paddingX(6);
  dragHintTextField->set_paddingY(2);
  deskSprite->addChild(dragHintTextField);

  shutterSwitchButton = ui::Button::create();
  shutterSwitchButton->addMode("down", Art::getBitmapData(kShutterSwitchDownPath));
  shutterSwitchButton->addMode("up", Art::getBitmapData(kShutterSwitchUpPath));
  shutterSwitchButton->set_x(Layout::current().shutterSwitch.x);
  shutterSwitchButton->set_y(Layout::current().shutterSwitch.y);
  shutterSwitchButton->whenClick = [this](ui::Button&) { shutterSwitch_onClick(); };

  // A missing factory and one that returns null both end with the tray that does nothing, so the
  // calls below need no null test.
  stampBar = options_.makeStampTray ? options_.makeStampTray(*day) : nullptr;
  if (!stampBar) stampBar = std::make_shared<BoothNoStampTray>();
  stampBar->set_whenApplyInk([this](ApprovalType type, const std::shared_ptr<kit::BitmapData>& ink,
                                    const kit::Point& stagePos) { onApplyStampInk(type, ink, stagePos); });

  travelerSprite = TravelerSprite::create(Layout::current().wall.width);
  // The shutter is given the switch and the traveler's sprite, so both must exist by now.
  shutter = Shutter::create(shutterSwitchButton, travelerSprite, day->getFirstTravelerIsSecretPolice());
  shutter->set_x(Layout::current().wall.x);
  shutter->set_y(Layout::current().wall.y);

  // Left of the switch, on the shutter, its lines ending a little short of
  // the switch so that it stays clear to click.
  shutterHintTextField = data::Fonts::get(kHintFont)->makeTextField();
  shutterHintTextField->set_name("shutterHint");
  shutterHintTextField->set_color(0xE6E1CF);
  shutterHintTextField->set_multiLine(true);
  // The width is what lies between the wall's left edge and the switch, less 24. With the wall at
  // x 10 and the switch at x 250 it is 250 - 10 - 24 = 216.
  shutterHintTextField->setWidth(
      Num::truncToInt(Layout::current().shutterSwitch.x - Layout::current().wall.x - 24));
  shutterHintTextField->set_alignment(pxBitmapFont::PxTextAlign::RIGHT);
  shutterHintTextField->set_text(Lang::text.get("booth_shutterhint"));
  shutterHintTextField->set_background(true);
  shutterHintTextField->set_backgroundColor(0x191212);
  shutterHintTextField->set_paddingX(4);
  shutterHintTextField->set_paddingY(2);
  // Measured after the width, text and padding are set, so that the right edge ends 4 left of the
  // switch. With the switch at 250 and a field 216 wide, x is 30 and the edge lies at 246.
  shutterHintTextField->set_x(
      std::floor(Layout::current().shutterSwitch.x - 4 - shutterHintTextField->get_width()));
  // Below the line that inspect mode's frame draws inside the booth's top
  // edge, clear of it.
  shutterHintTextField->set_y(
      std::max(Layout::current().shutterSwitch.y + 2, InspectUi::kFrameInset + 1 + InspectUi::kFrameClear));
  shutterHintTextField->set_visible(false);
  // If the shutter is already open at the start, the hint counts as done from the beginning.
  shutterHintDone_ = shutter->get_open();
  curtain = Curtain::create(travelerSprite);
  speechChat = std::make_shared<ui::SpeechChat>(Layout::current().wall.width);
  speechChat->set_x(Layout::current().wall.x);
  speechChat->set_y(Layout::current().wall.y);
  // The lines said at the window stay over it: a long speech makes room by
  // scrolling up before it reaches the console (the canvas that puts the
  // console under the wall) or, beside it, the foot of the booth's outer
  // part.
  {
    const Layout& layout = Layout::current();
    const kit::Rectangle& wall = layout.wall;
    const kit::Rectangle& console = layout.console;
    double floor = layout.boothOuter.bottom();
    // The console limits the speech only if it shares some width with the wall and starts below
    // the wall's top; otherwise the outer booth's bottom stays the limit.
    if (console.x < wall.right() && console.right() > wall.x && console.y > wall.y)
      floor = std::min(floor, console.y);
    // The chat's top is at wall.y, so its height is counted from there. With the wall at y 10, the
    // console under it at y 180 and the outer bottom at 320, the limit is 180 and the height 170
    // less kSpeechClear.
    speechChat->maxHeight = floor - kSpeechClear - wall.y;
  }

  if (day->hasFeature(Feature::FILER)) {
    filer =
        Filer::create(data::Facts::getConfiscationRuleDesc(day->confiscationId.value_or("")).value_or(""));
    filer->set_x(Layout::current().filer.x);
    // The drawer sinks under the papers on the desk as it opens, and
    // comes over them again, its handle in reach, once it is shut.
    filer->whenOpened = [this] { filer_onOpened(); };
    // The papers' root is made further down in this method, after the filer, hence the test for
    // null.
    filer->whenShut = [this] {
      if (reriviRootSprite) DeskItem::restackDesk(*reriviRootSprite);
    };
    // Opening the stamp tray shuts the drawer, so the two are not left open together by that
    // click. This is hooked up only on days with a filer.
    stampBar->set_whenOpened([this] {
      if (filer) filer->closeIfOpen();
    });
  }

  dropButtonClipSprite = std::make_shared<kit::Sprite>();
  dropButtonClipSprite->set_x(Layout::current().desk.x);
  dropButtonClipSprite->set_y(Layout::current().desk.y);
  // Cuts the buttons off at the desk's edges. Being children of this sprite, they take positions
  // counted from the desk's corner: with the desk at x 100, a button at x 20 appears at 120 in the
  // booth.
  dropButtonClipSprite->set_scrollRect(
      kit::Rectangle(0, 0, Layout::current().desk.width, Layout::current().desk.height));
  const auto makeButton = [this](const char* path, const char* labelId, double labelX, kit::Point at,
                                 const char* name) {
    // Text ids: booth_prints booth_search booth_detain
    auto button = DropButton::create(path, Lang::text.get(labelId), labelX);
    button->set_x(at.x);
    if (name != nullptr) button->set_name(name);
    // The cast holds because this handler is only set on the DropButton created just above.
    button->whenClick = [this](ui::Button& b) { dropButton_onClick(static_cast<DropButton&>(b)); };
    dropButtonClipSprite->addChild(button);
    return button;
  };
  fingerprintButton = makeButton(kFingerprintButtonPath, "booth_prints", kFingerprintLabelX,
                                 Layout::current().fingerprintButton, "boothFingerprintButton");
  searchButton = makeButton(kSearchButtonPath, "booth_search", kSearchLabelX, Layout::current().searchButton,
                            "boothSearchButton");
  detainButton = makeButton(kDetainButtonPath, "booth_detain", kDetainLabelX, Layout::current().detainButton,
                            "boothDetainButton");

  if (Layout::current().boothHeaderHeight != 0) {
    headerBitmap_ = boothPicture(kHeaderPath);
    Layout::centerX(*headerBitmap_, Layout::current().booth);
    // Lines up the picture's bottom edge with the header height. A picture 60 high under a header
    // height of 40 gets y -20, and the booth's scroll rectangle cuts off the top 20 rows.
    headerBitmap_->set_y(Layout::current().boothHeaderHeight - headerBitmap_->get_height());
  }
  if (Layout::current().grabDeskItemGraceRect) {
    // A plain fill over the area where a near miss still grabs a paper. getDeskItem tests the same
    // rectangle when the booth itself is the target, so picture and test must keep sharing it.
    const kit::Rectangle& r = *Layout::current().grabDeskItemGraceRect;
    grabDeskItemGraceBitmap_ =
        Util::makeFillBitmap(static_cast<int32_t>(r.width), static_cast<int32_t>(r.height), 0xFF000000);
    grabDeskItemGraceBitmap_->set_x(r.x);
    grabDeskItemGraceBitmap_->set_y(r.y);
  }

  // The cover with the day's date (and title).
  auto cover = std::make_shared<FadeCover>();
  fadeSprite = cover;
  // The cover is the topmost layer, so it must let the mouse through or it would take the clicks
  // meant for everything below.
  fadeSprite->set_mouseEnabled(false);
  fadeSprite->set_mouseChildren(false);
  const auto w = static_cast<int32_t>(Layout::current().booth.width);
  const auto h = static_cast<int32_t>(Layout::current().booth.height);
  fadeSprite->addChild(Util::makeFillBitmap(w, h, 0xFF000000));
  fadeTextField_ = ui::RevealTextField::create(kFadeFont);
  fadeTextField_->set_color(0xFFFFFF);
  fadeTextField_->set_multiLine(true);
  std::string text = Util::formatVerboseDate(day->date);
  if (!day->title.empty()) text += "\n" + day->title;
  fadeTextField_->set_text(text);
  // Measured whole, before the reveal shows only its first letter.
  auto measure = data::Fonts::get(kFadeFont)->makeTextField();
  measure->set_multiLine(true);
  measure->set_text(text);
  fadeTextField_->set_x(std::floor(w / 2.0 - measure->get_width() / 2));
  // Centred, then raised by 20. In a booth 320 high, a text 40 high lands at 160 - 20 - 20 = 120.
  fadeTextField_->set_y(std::floor(h / 2.0 - measure->get_height() / 2 - 20));
  fadeTextField_->stepReveal();
  fadeSprite->addChild(fadeTextField_);

  reriviRootSprite = std::make_shared<kit::Sprite>();
  reriviRootSprite->set_name("boothRerivi");
  plaquesRootSprite = std::make_shared<kit::Sprite>();
  plaquesRootSprite->set_name("boothPlaques");
  // The filer shares a parent with the papers, which lets restacking put it over or under them.
  // Added first, it starts beneath them.
  if (filer) reriviRootSprite->addChild(filer);
}

// Adds the layers from back to front, each child drawing over those before it. The console is
// split in two around the papers: either its picture lies under them and its widgets over them, or
// the other way round.
void Booth::addLayers() {
  if (grabDeskItemGraceBitmap_) addChild(grabDeskItemGraceBitmap_);
  addChild(wallBitmap);
  addChild(plaquesRootSprite);
  addChild(shutter);
  addChild(curtain);
  addChild(counterBitmap);
  if (borderCamL_) addChild(borderCamL_);
  if (borderCamR_) addChild(borderCamR_);
  if (Layout::current().consoleWidgetsOverPaper) {
    addChild(consoleUnderOverBitmap);
  } else {
    addChild(consoleSprite);
  }
  addChild(deskSprite);
  addChild(shutterSwitchButton);
  addChild(shutterHintTextField);
  addChild(reriviRootSprite);
  if (Layout::current().consoleWidgetsOverPaper) {
    addChild(consoleSprite);
  } else {
    addChild(consoleUnderOverBitmap);
  }
  addChild(dropButtonClipSprite);
  // The tray chooses for itself which of its parts go into the booth and which into the clipped
  // desk area. It is called here so that the speech, header and cover still land on top.
  stampBar->addToParent(*this, *dropButtonClipSprite);
  addChild(speechChat);
  if (headerBitmap_) addChild(headerBitmap_);
  if (inspectUi && inspectUi->get_displayObject()) addChild(inspectUi->get_displayObject());
  addChild(fadeSprite);
}

// The scene is borrowed: disposal only forgets the pointer and does not delete it.
void Booth::set_border(border::Border* scene) {
  border_ = scene;
  if (borderCamL_) borderCamL_->border = scene;
  if (borderCamR_) borderCamR_->border = scene;
}

Env& Booth::get_env() const { return *engine->env; }

std::shared_ptr<Env> Booth::sharedEnv() const {
  // The engine owns the environment for the booth's whole life; the papers
  // only borrow it.
  return std::shared_ptr<Env>(std::shared_ptr<Env>(), engine->env.get());
}

std::string Booth::get_stateName() const {
  for (const char* name : kStateNames) {
    if (stater.isInState(name)) return name;
  }
  return "";
}

// ---------------------------------------------------------------- lookups

DropButton* Booth::get_actionButton(EngineAction action) const {
  // Actions without a button give null, so callers have to test the result.
  switch (action) {
    case EngineAction::FINGERPRINT:
      return fingerprintButton.get();
    case EngineAction::SEARCH:
      return searchButton.get();
    case EngineAction::DETAIN:
      return detainButton.get();
    default:
      return nullptr;
  }
}

kit::Rectangle Booth::get_deskBounds() const { return deskBitmap->getBounds(nullptr); }

kit::Rectangle Booth::get_counterBounds() const { return counterBitmap->getBounds(nullptr); }

std::optional<kit::Rectangle> Booth::get_filerBounds() const {
  if (!filer) return std::nullopt;
  return filer->getBounds(nullptr);
}

const kit::DisplayObject* Booth::get_filer() const { return filer.get(); }

bool Booth::get_filerOpen() const { return filer && filer->get_open(); }

// Goes through the papers' layer, so the point is in the coordinates that desk items are placed
// in, not in those of the desk's picture.
kit::Point Booth::deskToStage(const kit::Point& deskPoint) const {
  return reriviRootSprite->localToGlobal(deskPoint);
}

bool Booth::isShutterOpen() const { return shutter->get_open(); }

bool Booth::isCurtainOpen() const { return curtain->get_open(); }

// Matches by address, not by id, so copies of an id cannot be mixed up. The pointer returned
// belongs to `rerivi` and lasts only as long as the paper stays alive.
Paper* Booth::getPaperForDeskItem(const DeskItem& item) const {
  for (const auto& paper : rerivi) {
    if (paper->deskItem.get() == &item) return paper.get();
  }
  return nullptr;
}

Paper* Booth::findPaper(const std::string& idWithIndex) const {
  for (const auto& paper : rerivi) {
    if (paper->idWithIndex == idWithIndex) return paper.get();
  }
  return nullptr;
}

// Gives the papers topmost first, by their place among their parent's children. Indices 2, 5 and 3
// come out as 5, 3, 2; an item without a parent gets -1 and goes last. The stable sort keeps equal
// ones in `rerivi` order.
std::vector<Paper*> Booth::getSortedRerivi() const {
  std::vector<std::pair<int32_t, Paper*>> indexed;
  indexed.reserve(rerivi.size());
  for (const auto& paper : rerivi) {
    const DeskItem& item = *paper->deskItem;
    const auto* parent = item.get_parent();
    indexed.emplace_back(parent != nullptr ? parent->getChildIndex(item) : -1, paper.get());
  }
  std::stable_sort(indexed.begin(), indexed.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Paper*> sorted;
  sorted.reserve(indexed.size());
  for (const auto& [index, paper] : indexed) sorted.push_back(paper);
  return sorted;
}

// Returns the uppermost desk paper under the mouse, or null while the booth is on no stage, where
// there is no mouse position to ask for.
Paper* Booth::getFocusedPaperOnDesk() const {
  const kit::Stage* stage = get_stage();
  if (stage == nullptr) return nullptr;
  const double x = stage->get_mouseX();
  const double y = stage->get_mouseY();
  for (Paper* paper : getSortedRerivi()) {
    const DeskItem& item = *paper->deskItem;
    if (item.isOnDesk() && item.hitTestPoint(x, y, false)) return paper;
  }
  return nullptr;
}

DeskItem* Booth::getDeskItem(const kit::DisplayObject* target, double stageX, double stageY) const {
  if (target == this) {
    if (!Layout::current().grabDeskItemGraceRect) return nullptr;
    const kit::Point local = globalToLocal(kit::Point(stageX, stageY));
    if (!Layout::current().grabDeskItemGraceRect->contains(local.x, local.y)) return nullptr;
  } else {
    const kit::DisplayObject* walk = target;
    // Climbs from the clicked object until it meets a desk item or the plaques' root. Running out
    // of parents means the click hit something else, such as a button, and no paper may be grabbed
    // through it.
    while (walk != nullptr && dynamic_cast<const DeskItem*>(walk) == nullptr &&
           walk != plaquesRootSprite.get()) {
      walk = walk->get_parent();
    }
    if (walk == nullptr) return nullptr;
  }
  // The walk above only decides whether a grab is allowed. The item itself is picked by the point,
  // topmost first, so it can differ from the one the walk ended on.
  for (Paper* paper : getSortedRerivi()) {
    if (paper->deskItem->hitTestPointVisible(stageX, stageY)) return paper->deskItem.get();
  }
  return nullptr;
}

std::shared_ptr<kit::DisplayObject> Booth::getDraggingDeskItemWithId(const std::string& id) {
  for (const auto& [pointer, dragging] : draggingDeskItems) {
    if (dragging.deskItem && dragging.deskItem->get_id() == id) return dragging.deskItem;
  }
  return nullptr;
}

std::optional<Inspectable> Booth::getInspectable(const kit::Point& stagePoint) const {
  // Papers come before the fixed places, and the topmost paper with something at the point wins.
  // One that finds nothing there passes the question to the paper beneath it.
  for (Paper* paper : getSortedRerivi()) {
    if (!paper->deskItem->get_visible()) continue;
    if (auto found = paper->getInspectable(stagePoint, *this)) return found;
  }
  const kit::Point local = globalToLocal(stagePoint);
  for (const auto& inspectable : nonPaperInspectables_) {
    if (inspectable.rect.contains(local.x, local.y)) return inspectable;
  }
  return std::nullopt;
}

std::vector<Inspectable> Booth::getAllVisibleInspectables() const {
  const kit::Point topLeft = localToGlobal(kit::Point(0, 0));
  const kit::Point bottomRight =
      localToGlobal(kit::Point(Layout::current().booth.right(), Layout::current().booth.bottom()));
  // The papers are asked in stage coordinates, so both corners are converted first and the size
  // taken from their difference.
  const kit::Rectangle region(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
  // The fixed places go in unfiltered, then each visible paper's own in `rerivi` order, which is
  // not the stacking order.
  std::vector<Inspectable> all = nonPaperInspectables_;
  for (const auto& paper : rerivi) {
    if (!paper->deskItem->get_visible()) continue;
    auto more = paper->getInspectables(region);
    all.insert(all.end(), more.begin(), more.end());
  }
  return all;
}

std::optional<Inspectable> Booth::getInspectable(const kit::Point& stagePoint) {
  // as_const picks the const overload; without it this method would call itself without end.
  return std::as_const(*this).getInspectable(stagePoint);
}

std::vector<Inspectable> Booth::getAllVisibleInspectables() {
  return std::as_const(*this).getAllVisibleInspectables();
}

std::vector<kit::Rectangle> Booth::getPrintedWords() {
  std::vector<kit::Rectangle> words;
  for (const auto& paper : rerivi) {
    const DeskItem& item = *paper->deskItem;
    if (!item.get_visible() || !item.openLook().get_visible()) continue;
    // Looks only at direct children of the open look, so a text field nested deeper is not
    // counted.
    for (const auto& child : item.openLook().children()) {
      const auto* text = dynamic_cast<const pxBitmapFont::PxTextField*>(child.get());
      if (text == nullptr || !text->get_visible() || text->get_text().empty()) continue;
      // Measured against the booth, so these rectangles can be compared with those from
      // getControls.
      const kit::Rectangle r = child->getBounds(this);
      if (r.width > 0 && r.height > 0) words.push_back(r);
    }
  }
  // The lines said at the window.
  if (speechChat && speechChat->get_visible()) {
    for (const auto& bubble : speechChat->bubbles) {
      if (!bubble || !bubble->get_visible() || bubble->get_alpha() <= 0) continue;
      const kit::Rectangle r = bubble->getBounds(this);
      if (r.width > 0 && r.height > 0) words.push_back(r);
    }
  }
  return words;
}

std::vector<kit::Rectangle> Booth::getControls() {
  std::vector<kit::Rectangle> controls;
  // The casts give both entries one type, which the braced list needs. The hint starts hidden and
  // is left out until it shows.
  for (const kit::DisplayObject* control :
       {static_cast<const kit::DisplayObject*>(shutterSwitchButton.get()),
        static_cast<const kit::DisplayObject*>(shutterHintTextField.get())}) {
    if (control == nullptr || !control->get_visible()) continue;
    const kit::Rectangle r = control->getBounds(this);
    if (r.width > 0 && r.height > 0) controls.push_back(r);
  }
  return controls;
}

// ---------------------------------------------------------------- disposal

void Booth::dispose() {
  // The flag is set in listMembers and not here: set here, it would make listMembers return at its
  // own check and nothing would be taken down.
  if (disposed_) return;
  Helper::disposeMembers(*this);
}

// First silences everything that could call back into the booth, from sounds and mouse to engine,
// hooks and papers, and only then hands the members over. Moving a member's disposal ahead of that
// could let a callback run on a half-dismantled booth.
void Booth::listMembers(MemberDisposal& members) {
  if (disposed_) return;
  disposed_ = true;
  Speaker::stop(borderAmbientPlayId_);
  Speaker::stop(boothAmbientPlayId_);
  borderAmbientPlayId_ = boothAmbientPlayId_ = -1;
  if (mouseCapture_) mouseCapture_->dispose();
  draggingDeskItems.clear();
  border_ = nullptr;
  movingDeskItems_.clear();
  landedDeskItems_.clear();
  // The engine may outlive nothing of the booth: it stops telling it first.
  if (engine) engine->setListener(nullptr);
  game_ = {};
  whenTravelerLeaves = nullptr;
  whenDetainStart = nullptr;
  whenDetaineeLeaves = nullptr;
  for (auto& paper : rerivi) {
    paper->whenUnhandledLinkClicked = nullptr;
    DeskItem& item = *paper->deskItem;
    // Each item is unbound and taken out of the tree before `rerivi` is cleared, while the paper
    // that holds it still exists.
    item.unbindDesk();
    item.removeFromParent();
  }
  rerivi.clear();
  removedRerivi_.clear();
  if (stampBar) stampBar->dispose();
  stampBar.reset();
  if (inspectUi) inspectUi->dispose();
  inspectUi.reset();
  // These handlers capture the booth and use its parts, while the filer itself is handed over only
  // near the end, so they are cut off beforehand.
  if (filer) filer->whenOpened = nullptr;
  if (filer) filer->whenShut = nullptr;
  // A part that buildLayers creates and keeps as a member needs its own entry in this list. Parts
  // that may be null, such as the cameras, header and filer, are passed on without a test.
  members.member("wallBitmap", wallBitmap);
  members.member("consoleSprite", consoleSprite);
  members.member("deskSprite", deskSprite);
  members.member("reriviRootSprite", reriviRootSprite);
  members.member("plaquesRootSprite", plaquesRootSprite);
  members.member("counterBitmap", counterBitmap);
  members.member("consoleUnderOverBitmap", consoleUnderOverBitmap);
  members.member("deskBitmap", deskBitmap);
  members.member("dragHintTextField", dragHintTextField);
  members.member("shutterHintTextField", shutterHintTextField);
  members.member("dropButtonClipSprite", dropButtonClipSprite);
  members.member("borderCamL", borderCamL_);
  members.member("borderCamR", borderCamR_);
  members.member("shutter", shutter);
  members.member("travelerSprite", travelerSprite);
  members.member("shutterSwitchButton", shutterSwitchButton);
  members.member("stater", stater);
  members.member("eventDisposer", eventDisposer_);
  members.member("speechChat", speechChat);
  members.member("fingerprintButton", fingerprintButton);
  members.member("searchButton", searchButton);
  members.member("detainButton", detainButton);
  members.member("fadeSprite", fadeSprite);
  members.member("fadeTextField", fadeTextField_);
  members.member("headerBitmap", headerBitmap_);
  members.member("filer", filer);
  members.member("curtain", curtain);
  members.member("grabDeskItemGraceBitmap", grabDeskItemGraceBitmap_);
  removeChildren();
}

}  // namespace booth
