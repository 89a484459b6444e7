/*
 * Runs achievement pop-ups from one shared record of places, host and lists. create either starts
 * a pop-up or queues it; a started one moves through the states "appear" and "hide", and its timed
 * functions take the place, free it, start the next in the queue and finally call leave. Ownership
 * follows the same path, from waiting to live to gone, and the gone list is emptied at the next
 * create.
 */
#include "ui/AchievementPopup.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "core/Interp.h"
#include "core/TimedFunc.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "media/Art.h"
#include "media/Speaker.h"
#include "ui/Layout.h"

namespace ui {

namespace {

struct Popups {
  int32_t slotsTaken = 0;
  // Held weakly, so the pop-ups do not keep the host alive; once it is gone they run without a
  // parent.
  std::weak_ptr<kit::DisplayObjectContainer> host;
  // Shown, or gone but not yet let go of: a pop-up goes from inside its own
  // state machine's step, so it is let go of at the next pop-up.
  std::vector<std::shared_ptr<AchievementPopup>> live;
  std::vector<std::shared_ptr<AchievementPopup>> gone;
  std::deque<std::shared_ptr<AchievementPopup>> waiting;
};

Popups& popups() {
  static Popups p;
  return p;
}

// Finds the lowest clear bit, or -1 when all are set: with places 0, 1 and 3 taken (binary 1011)
// it returns 2.
int32_t freeSlot() {
  for (int32_t n = 0; n < AchievementPopup::kSlots; ++n) {
    if ((popups().slotsTaken & (1 << n)) == 0) return n;
  }
  return -1;
}

}  // namespace

void AchievementPopup::show(const std::string& id) {
  create(Art::getBitmapData("assets/achievements/" + id + ".png"));
}

std::shared_ptr<AchievementPopup> AchievementPopup::create(std::shared_ptr<kit::BitmapData> bitmapData) {
  // Drops finished pop-ups here, after the step in which they left has returned.
  popups().gone.clear();
  auto popup = std::make_shared<AchievementPopup>(std::move(bitmapData));
  if (freeSlot() < 0) {
    popups().waiting.push_back(popup);
  } else {
    popup->start();
  }
  return popup;
}

AchievementPopup::AchievementPopup(std::shared_ptr<kit::BitmapData> bitmapData)
    : kit::Bitmap(std::move(bitmapData)) {}

// The state functions capture a bare this, so they must not outlast the pop-up.
AchievementPopup::~AchievementPopup() { stater.dispose(); }

void AchievementPopup::start() {
  const double w = get_bitmapData() ? get_bitmapData()->get_width() : 0;
  const double h = get_bitmapData() ? get_bitmapData()->get_height() : 0;
  // shared_from_this needs an owner already in place, which is why create makes the object first
  // and calls start afterwards.
  popups().live.push_back(std::static_pointer_cast<AchievementPopup>(shared_from_this()));
  if (const auto host = popups().host.lock()) host->addChild(shared_from_this());
  slot = std::max(freeSlot(), 0);
  // On a 570 wide canvas, a picture 40 wide in place 2 lands at 570 - 90 - 40 - 20 = 420.
  // Neighbours of equal width are 5 apart, and place 0 ends 20 from the right edge.
  set_x(Layout::current().pixelWidth - slot * (w + 5) - w - 20);
  set_y(-h);

  stater.addState("appear")
      .setInterpDuration(0.75)
      .addTarget(this, {{"y", Interp::BOUNCEBACK(0.0, 0.5, 1)}})
      .setDuration(5.0, "hide")
      .addFunc(TimedFunc::ENTER, [this] {
        Speaker::play("ui-achievement");
        popups().slotsTaken |= 1 << slot;
      });
  stater.addState("hide")
      .setInterpDuration(0.5)
      .addTarget(this, {{"y", Interp::POW(10 - h, 2)}})
      .addFunc(TimedFunc::AT_STEP(0.4),
               [this] {
                 // The bit must be cleared before next->start(), because start picks its place
                 // through freeSlot.
                 popups().slotsTaken &= ~(1 << slot);
                 // The place is free: the first pop-up waiting for one takes it.
                 if (!popups().waiting.empty()) {
                   const auto next = popups().waiting.front();
                   popups().waiting.pop_front();
                   next->start();
                 }
               })
      .addFunc(TimedFunc::STEP, [this] {
        if (stater.get_stateTime() > 0.5) leave();
      });
  stater.go("appear");
}

void AchievementPopup::leave() {
  auto& live = popups().live;
  const auto it = std::find_if(live.begin(), live.end(), [this](const auto& p) { return p.get() == this; });
  // After reset the live list no longer holds this pop-up, and there is nothing to hand over.
  if (it == live.end()) return;
  // Copied to gone before the erase, so a reference remains while the pop-up's own state function
  // is still running.
  popups().gone.push_back(*it);
  live.erase(it);
  if (kit::DisplayObjectContainer* parent = get_parent()) parent->removeChild(*this);
  stater.dispose();
}

void AchievementPopup::set_host(const std::shared_ptr<kit::DisplayObjectContainer>& host) {
  popups().host = host;
}

int32_t AchievementPopup::get_slotsTaken() { return popups().slotsTaken; }

size_t AchievementPopup::liveCount() { return popups().live.size(); }

size_t AchievementPopup::waitingCount() { return popups().waiting.size(); }

void AchievementPopup::reset() {
  // The old lists stay in a local, so their pop-ups are released only after the shared record is
  // fresh. Assigning a new Popups is needed too: moving from the record leaves its slotsTaken
  // number unchanged.
  Popups old = std::move(popups());
  popups() = Popups();
  for (const auto& p : old.live) p->stater.dispose();
}

}  // namespace ui
