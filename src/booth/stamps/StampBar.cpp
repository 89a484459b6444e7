/*
 * Builds the stamp tray from pictures and stamps and slides its two bars with two state machines.
 * The main bar's machine leads: its entry functions play the sounds and, while the reason stamp is
 * offered, send the reason bar's machine after it. Both machines move their bars through
 * setProp(), under the names "mainX" and "reasonY". Presses on the bars, the margin area and the
 * reason button either press a stamp or end in set_open(), which holds the rule about a disabled
 * tray.
 */
#include "booth/stamps/StampBar.h"

#include <cmath>

#include "booth/furniture/DropButton.h"
#include "core/DisplayProps.h"
#include "core/Helper.h"
#include "core/Interp.h"
#include "core/MemberDisposal.h"
#include "core/Util.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Event.h"
#include "kit/MouseEvent.h"
#include "kit/Stage.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/Speaker.h"
#include "ui/Layout.h"
#include "ui/MouseCursor.h"

namespace booth {

// The bars are built and measured first, because the states below take their end positions from
// mainBarWidth_ and reasonBarHeight_. Those positions are worked out once, here.
StampBar::StampBar(const altdate::Gregorian& date, std::shared_ptr<kit::DisplayObjectContainer> gameRoot) {
  approvedStamp = Stamp::create("Approved", ApprovalType::APPROVED, date);
  approvedStamp->set_x(kApprovedX);
  deniedStamp = Stamp::create("Denied", ApprovalType::DENIED, date);
  deniedStamp->set_x(kDeniedX);
  approveDenySprite = makeBarSprite("assets/StampBarTop.png", "assets/StampBarMid.png",
                                    "assets/StampBarBot.png", {approvedStamp, deniedStamp});
  approveDenySprite->set_name("stampBar");
  approveDenySprite->set_y(Layout::current().stampBar.y);
  // Open, the bar's right edge stands at the layout's stampBar.x; closed, its left edge stands 10
  // pixels short of it. With stampBar.x at 500 and a width of 260, "mainX" runs between 240 and
  // 490.
  mainBarWidth_ = approveDenySprite->get_width();

  reasonStamp = Stamp::create(Stamp::kReasonName, ApprovalType::REASONED, date);
  reasonStamp->set_x(kReasonX);
  reasonSprite = makeBarSprite("assets/ReasonStampBarTop.png", "assets/ReasonStampBarMid.png",
                               "assets/ReasonStampBarBot.png", {reasonStamp});
  reasonSprite->set_name("reasonStampBar");
  // Less the desk's x because the bar goes on the desk layer: 700 with a desk at 360 gives 340.
  reasonSprite->set_x(Layout::current().reasonSprite.x - Layout::current().desk.x);
  reasonBarHeight_ = reasonSprite->get_height();

  // Its word right of the plate's icon.
  reasonButton = DropButton::create("assets/ReasonButton.png", Lang::text.get("booth_reason"), 17);
  reasonButton->set_name("stampBarReasonButton");
  // Centred on the reason bar, then floored to a whole pixel: a bar at 340, 101 wide, and a button
  // 60 wide give 360.5, so 360.
  reasonButton->set_x(
      std::floor(reasonSprite->get_x() + (reasonSprite->get_width() - reasonButton->get_width()) * 0.5));
  reasonButton->whenClick = [this](ui::Button&) { reasonButton_onClick(); };

  approveDenyStater.addState("open")
      .setInterpDuration(kOpenSeconds)
      .addTarget(this, {{"mainX", Interp::BOUNCEBACK(Layout::current().stampBar.x - mainBarWidth_, 0.1, 1)}})
      .addFunc(TimedFunc::ENTER, [this] {
        Speaker::play("stampbar-open");
        if (whenOpened) whenOpened();
        if (reasonStampEnabled) reasonStater.go("open");
      });
  approveDenyStater.addState("closed")
      .setInterpDuration(kCloseSeconds)
      .addTarget(this,
                 {{"mainX", Interp::BOUNCEBACK(Layout::current().stampBar.x - kClosedShowWidth, 0.05, 1)}})
      .addFunc(TimedFunc::ENTER, [this] {
        Speaker::play("stampbar-close");
        if (reasonStampEnabled) reasonStater.go("closed");
      });
  approveDenyStater.go("closed", true);

  // At 0 the bar hangs from the top of the desk layer; at minus its own height it is wholly above
  // it. Opening takes the button away; closing drops it only while the reason stamp is offered.
  reasonStater.addState("open")
      .setInterpDuration(kReasonSeconds)
      .addTarget(this, {{"reasonY", Interp::BOUNCEBACK(0.0, 0.1, 1).seg(0.25, 1)}})
      .addFunc(TimedFunc::ENTER, [this] { reasonButton->set_dropped(false); });
  reasonStater.addState("closed")
      .setInterpDuration(kReasonSeconds)
      .addTarget(this, {{"reasonY", Interp::BOUNCEBACK(-reasonBarHeight_, 0.05, 1).seg(0.25, 1)}})
      .addFunc(TimedFunc::ENTER, [this] { reasonButton->set_dropped(reasonStampEnabled); });
  reasonStater.go("closed", true);

  eventDisposer.addMouse(*approveDenySprite, kit::MouseEvent::MOUSE_DOWN,
                         HandlerKey(this, "barSprite_mouseDown"),
                         [this](kit::MouseEvent& e) { barSprite_mouseDown(e); });
  eventDisposer.addMouse(*reasonSprite, kit::MouseEvent::MOUSE_DOWN, HandlerKey(this, "barSprite_mouseDown"),
                         [this](kit::MouseEvent& e) { barSprite_mouseDown(e); });

  // The margin area: a transparent picture stretched to its size.
  extensionBitmap = std::make_shared<kit::Bitmap>(kit::BitmapData::create(10, 10, true, 0));
  extensionSprite = std::make_shared<kit::Sprite>();
  extensionSprite->set_name("stampBarMargin");
  extensionSprite->addChild(extensionBitmap);
  extensionSprite->set_mouseEnabled(true);
  extensionSprite->set_mouseChildren(false);
  eventDisposer.addMouse(*extensionSprite, kit::MouseEvent::MOUSE_DOWN,
                         HandlerKey(this, "barExtensionSprite_mouseDown"),
                         [this](kit::MouseEvent& e) { barExtensionSprite_mouseDown(e); });
  eventDisposer.addMouse(*extensionSprite, kit::MouseEvent::MOUSE_MOVE,
                         HandlerKey(this, "barExtensionSprite_mouseMove"),
                         [this](kit::MouseEvent& e) { barExtensionSprite_mouseMove(e); });
  kit::Stage* stage = gameRoot ? gameRoot->get_stage() : nullptr;
  // Held as a shared pointer so that the raw pointer taken from it stays valid while the listener
  // is added. With neither stage there is no resize listener, and the margin area keeps the place
  // it gets below.
  const std::shared_ptr<kit::Stage> programStage = Util::get_stage();
  if (stage == nullptr) stage = programStage.get();
  if (stage != nullptr) {
    eventDisposer.add(*stage, kit::Event::RESIZE, HandlerKey(this, "stage_onResize"),
                      [this](kit::Event&) { stage_onResize(); });
  }
  stage_onResize();
  if (gameRoot) {
    gameRoot->addChild(extensionSprite);
    extensionRemoveChildDisposer = std::make_shared<RemoveChildDisposer>(gameRoot, extensionSprite);
  }
}

StampBar::~StampBar() {
  // The margin area lies on the game root, outside the tray's own display
  // objects: it must not outlive the tray.
  if (extensionRemoveChildDisposer) extensionRemoveChildDisposer->dispose();
}

void StampBar::addToParent(kit::DisplayObjectContainer& approveDenyParent,
                           kit::DisplayObjectContainer& reasonParent) {
  approveDenyParent.addChild(approveDenySprite);
  reasonParent.addChild(reasonSprite);
  reasonParent.addChild(reasonButton);
}

// Stacks the pictures from the top down, each starting where the one above ends: heights of 40, 20
// and 30 give y 0, 40 and 60.
std::shared_ptr<kit::Sprite> StampBar::makeBarSprite(const std::string& top, const std::string& mid,
                                                     const std::string& bottom,
                                                     const std::vector<std::shared_ptr<Stamp>>& stamps) {
  auto topBitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData(top));
  auto midBitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData(mid));
  auto botBitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData(bottom));
  topBitmap->set_y(0);
  midBitmap->set_y(topBitmap->get_height());
  botBitmap->set_y(midBitmap->get_y() + midBitmap->get_height());

  auto stampLayer = std::make_shared<kit::Sprite>();
  stampLayer->set_buttonMode(true);
  stampLayer->set_useHandCursor(true);
  stampLayer->addChild(topBitmap);
  for (const auto& stamp : stamps) stampLayer->addChild(stamp);

  auto midLayer = std::make_shared<kit::Sprite>();
  midLayer->set_buttonMode(true);
  midLayer->set_useHandCursor(true);
  midLayer->addChild(midBitmap);

  auto botLayer = std::make_shared<kit::Sprite>();
  botLayer->set_mouseEnabled(false);
  botLayer->set_mouseChildren(false);
  botLayer->addChild(botBitmap);

  // The bar itself is no mouse target, but two of its layers are; their presses reach the listener
  // that the constructor sets on the bar. The middle layer goes in last so that it covers the
  // stamps.
  auto bar = std::make_shared<kit::Sprite>();
  bar->set_mouseEnabled(false);
  bar->set_mouseChildren(true);
  bar->addChild(stampLayer);
  bar->addChild(botLayer);
  bar->addChild(midLayer);
  return bar;
}

// The climb starts at the parent, so isClickable() has to compare the bar itself separately.
bool StampBar::hasParent(const kit::DisplayObject* object, const kit::DisplayObject* parent) {
  if (object == nullptr) return false;
  for (const kit::DisplayObject* p = object->get_parent(); p != nullptr; p = p->get_parent()) {
    if (p == parent) return true;
  }
  return false;
}

bool StampBar::get_open() const { return approveDenyStater.isInState("open"); }

bool StampBar::set_open(bool value) {
  // Closing passes even when disabled. A refused opening shows in the returned value: a closed,
  // disabled tray asked to open answers false.
  if ((enabled || !value) && value != get_open()) approveDenyStater.go(value ? "open" : "closed");
  return get_open();
}

bool StampBar::set_enabled(bool value) {
  enabled = value;
  // Enabling again does not reopen the tray.
  if (!value && get_open()) approveDenyStater.go("closed");
  return value;
}

bool StampBar::set_reasonStampEnabled(bool value) {
  // Set before the machine moves: the entry function of "closed" reads it to decide whether the
  // button drops.
  reasonStampEnabled = value;
  if (value) {
    reasonStater.go(get_open() ? "open" : "closed");
  } else {
    // Done by hand, because a reason bar that is already closed is not sent anywhere and would
    // leave the button hanging.
    if (reasonButton) reasonButton->set_dropped(false);
    if (!reasonStater.isInState("closed")) reasonStater.go("closed");
  }
  return value;
}

const Stamp::InkCallback& StampBar::set_whenApplyInk(const Stamp::InkCallback& callback) {
  for (const auto& stamp : {approvedStamp, deniedStamp, reasonStamp}) {
    if (stamp) stamp->whenApplyInk = callback;
  }
  return callback;
}

bool StampBar::isClickable() const {
  if (!enabled || !approveDenySprite) return false;
  kit::Stage* stage = approveDenySprite->get_stage();
  if (stage == nullptr) return false;
  // The point is in the bar's own coordinates, so it moves with the bar and lies within the 10
  // pixels that stay visible when closed. An object found there outside the bar's tree, such as a
  // paper lying on top, makes the answer false.
  const kit::Point at = approveDenySprite->localToGlobal(kit::Point(2, 2));
  const auto target = ui::MouseCursor::findClickTarget(at, stage);
  if (!target) return false;
  return target.get() == approveDenySprite.get() || hasParent(target.get(), approveDenySprite.get());
}

// The reason stamp is found even while it is not offered, so findInk() still gives its picture
// then.
std::shared_ptr<Stamp> StampBar::findStamp(const std::string& inkId) const {
  for (const auto& stamp : {approvedStamp, deniedStamp, reasonStamp}) {
    if (stamp && stamp->get_inkId() == inkId) return stamp;
  }
  return nullptr;
}

std::shared_ptr<kit::BitmapData> StampBar::findInk(const std::string& inkId) const {
  const auto stamp = findStamp(inkId);
  return stamp ? stamp->inkBitmapData : nullptr;
}

std::vector<kit::Rectangle> StampBar::inkAreas(const kit::DisplayObject& space) const {
  std::vector<kit::Rectangle> areas;
  // Each bar where its state machine takes it when it opens.
  const auto add = [&](const std::shared_ptr<Stamp>& stamp, const kit::Sprite& bar, const kit::Point& open) {
    const kit::DisplayObjectContainer* barParent = bar.get_parent();
    const kit::DisplayObjectContainer* stampParent = stamp ? stamp->get_parent() : nullptr;
    if (!barParent || !stampParent || !stamp->get_visible() || !stamp->inkBitmapData) return;
    const kit::Point corner = stamp->inkCorner();
    // Going through the stage into the bar's coordinates takes out where the bar is now; the open
    // position is then added instead. A corner at 170 in the bar, with the open bar at 240, comes
    // to 410 in the bar's parent, whether the bar now stands at 490 or half way.
    const auto toSpace = [&](double x, double y) {
      const kit::Point inBar = bar.globalToLocal(stampParent->localToGlobal(kit::Point(x, y)));
      return space.globalToLocal(barParent->localToGlobal(kit::Point(open.x + inBar.x, open.y + inBar.y)));
    };
    const kit::Point topLeft = toSpace(corner.x, corner.y);
    const kit::Point bottomRight =
        toSpace(corner.x + stamp->inkBitmapData->get_width(), corner.y + stamp->inkBitmapData->get_height());
    areas.emplace_back(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
  };
  if (approveDenySprite) {
    const kit::Point open(Layout::current().stampBar.x - mainBarWidth_, approveDenySprite->get_y());
    add(approvedStamp, *approveDenySprite, open);
    add(deniedStamp, *approveDenySprite, open);
  }
  // Only this bar's y is moved by its machine, to 0 when open, so its present x serves.
  if (reasonStampEnabled && reasonSprite)
    add(reasonStamp, *reasonSprite, kit::Point(reasonSprite->get_x(), 0));
  return areas;
}

// Serves both bars, so the stamps of both are tested, in stage coordinates. The chain stops at the
// first hit: one press brings down at most one stamp and does not move the tray as well.
void StampBar::barSprite_mouseDown(kit::MouseEvent& event) {
  const double x = event.stageX;
  const double y = event.stageY;
  if (approvedStamp && approvedStamp->hitTestPoint(x, y, true)) {
    approvedStamp->press();
  } else if (deniedStamp && deniedStamp->get_visible() && deniedStamp->hitTestPoint(x, y, true)) {
    deniedStamp->press();
  } else if (reasonStamp && reasonStamp->get_visible() && reasonStamp->hitTestPoint(x, y, true)) {
    reasonStamp->press();
  } else {
    set_open(!get_open());
  }
}

void StampBar::barExtensionSprite_mouseDown(kit::MouseEvent&) {
  if (isClickable()) set_open(!get_open());
}

void StampBar::barExtensionSprite_mouseMove(kit::MouseEvent&) {
  if (!extensionSprite) return;
  // Asked again with each move, because what lies over the bar may have changed since the last
  // one.
  const bool clickable = isClickable();
  extensionSprite->set_buttonMode(clickable);
  extensionSprite->set_useHandCursor(clickable);
}

// Brings the reason bar too, as the main bar's "open" entry sends its machine. On a disabled tray
// set_open() refuses.
void StampBar::reasonButton_onClick() { set_open(true); }

void StampBar::stage_onResize() {
  if (!extensionSprite || !extensionBitmap) return;
  // The area starts on the canvas's last pixel column. Its y adds the street's bottom edge,
  // because the game root counts from the canvas's top and the bar's y does not.
  extensionSprite->set_x(Layout::current().pixelWidth - 1);
  extensionSprite->set_y(Layout::current().border.bottom() + Layout::current().stampBar.y);
  // Scales are relative to the 10 x 10 picture: 300 / 10 gives 30 and 63 / 10 gives 6.3.
  extensionBitmap->set_scaleX(kMarginWidth / 10);
  extensionBitmap->set_scaleY(kMarginHeight / 10);
}

void StampBar::dispose() { ::Helper::disposeMembers(*this); }

PropValue StampBar::getProp(const std::string& name) const {
  if (name == "mainX") return approveDenySprite ? approveDenySprite->get_x() : 0.0;
  if (name == "reasonY") return reasonSprite ? reasonSprite->get_y() : 0.0;
  throw std::runtime_error("Unknown property: " + name);
}

void StampBar::setProp(const std::string& name, const PropValue& value) {
  // Rounds halves up, below zero too: 3.5 becomes 4 and -10.5 becomes -10.
  const double v = std::floor(value.asNumber() + 0.5);
  if (name == "mainX") {
    if (approveDenySprite) approveDenySprite->set_x(v);
  } else if (name == "reasonY") {
    if (reasonSprite) reasonSprite->set_y(v);
  } else {
    throw std::runtime_error("Unknown property: " + name);
  }
}

// The order matters: listeners go first, so that no press arrives at a half-released tray, and
// each machine goes before the bar it moves.
void StampBar::listMembers(MemberDisposal& members) {
  whenOpened = nullptr;
  members.member("eventDisposer", eventDisposer);
  members.member("approveDenyStater", approveDenyStater);
  members.member("approveDenySprite", approveDenySprite);
  members.member("approvedStamp", approvedStamp);
  members.member("deniedStamp", deniedStamp);
  members.member("reasonStater", reasonStater);
  members.member("reasonSprite", reasonSprite);
  members.member("reasonStamp", reasonStamp);
  members.member("reasonButton", reasonButton);
  members.member("extensionBitmap", extensionBitmap);
  members.member("extensionSprite", extensionSprite);
  members.member("extensionRemoveChildDisposer", extensionRemoveChildDisposer);
}

}  // namespace booth
