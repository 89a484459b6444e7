/*
 * Hands the booth's tray calls on to the StampBar it builds for one day and holds until dispose().
 * Once the bar is gone the tray reads as closed, newly set callbacks are dropped, and lookups
 * return null or an empty list.
 */
#include "booth/scene/StampBarTray.h"

#include "booth/stamps/StampBar.h"
#include "entrants/Day.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"

namespace booth {

StampBarTray::StampBarTray(const Day& day, std::shared_ptr<kit::DisplayObjectContainer> gameRoot)
    : bar_(std::make_shared<StampBar>(day.date, std::move(gameRoot))) {}

StampBarTray::~StampBarTray() { dispose(); }

std::function<std::shared_ptr<StampTray>(const Day&)> StampBarTray::maker(
    std::weak_ptr<kit::DisplayObjectContainer> gameRoot) {
  // The maker holds the root weakly and locks it anew for each tray, so it does not keep the root
  // alive; if the root is gone, the tray gets null and places no margin area.
  return [gameRoot](const Day& day) { return std::make_shared<StampBarTray>(day, gameRoot.lock()); };
}

void StampBarTray::addToParent(kit::DisplayObjectContainer& trayParent,
                               kit::DisplayObjectContainer& stampParent) {
  if (bar_) bar_->addToParent(trayParent, stampParent);
}

bool StampBarTray::get_open() const { return bar_ && bar_->get_open(); }

bool StampBarTray::set_open(bool open) { return bar_ && bar_->set_open(open); }

// Without a bar the requested value is echoed back, unlike set_open, which then answers false even
// when asked to open.
bool StampBarTray::set_enabled(bool enabled) { return bar_ ? bar_->set_enabled(enabled) : enabled; }

bool StampBarTray::set_reasonStampEnabled(bool enabled) {
  return bar_ ? bar_->set_reasonStampEnabled(enabled) : enabled;
}

void StampBarTray::set_whenApplyInk(InkCallback callback) {
  if (bar_) bar_->set_whenApplyInk(callback);
}

void StampBarTray::set_whenOpened(std::function<void()> callback) {
  if (bar_) bar_->whenOpened = std::move(callback);
}

std::shared_ptr<kit::BitmapData> StampBarTray::getInk(const std::string& inkId) const {
  return bar_ ? bar_->findInk(inkId) : nullptr;
}

std::vector<kit::Rectangle> StampBarTray::inkAreas(const kit::DisplayObject& space) const {
  return bar_ ? bar_->inkAreas(space) : std::vector<kit::Rectangle>();
}

void StampBarTray::dispose() {
  if (!bar_) return;
  bar_->dispose();
  bar_.reset();
}

}  // namespace booth
