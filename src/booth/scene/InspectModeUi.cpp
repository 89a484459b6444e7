/*
 * Forwards the booth's inspect calls to an InspectUi overlay and carries the overlay's events back
 * through the callbacks bound on this object. Everything hangs on the one overlay pointer:
 * dispose() empties it, and calls after that answer as a closed mode with nothing selected.
 */
#include "booth/scene/InspectModeUi.h"

#include "booth/inspect/IInspectBooth.h"
#include "booth/inspect/InspectUi.h"
#include "kit/MouseEvent.h"
#include "rules/Env.h"

namespace booth {

InspectModeUi::InspectModeUi(std::shared_ptr<Env> env, IInspectBooth& booth, bool gateDenial)
    : ui_(InspectUi::create(std::move(env), booth, gateDenial)) {
  // The booth's callback is looked up when the event fires, so it may be bound after construction,
  // and an unbound one is skipped.
  ui_->whenOpen = [this] {
    if (whenOpen) whenOpen();
  };
  ui_->whenInterrogateClick = [this] {
    if (whenInterrogateClick) whenInterrogateClick();
  };
  ui_->whenErrorFound = [this](const std::vector<std::string>& errors) {
    if (whenErrorFound) whenErrorFound(errors);
  };
  ui_->whenDenialEnabledClick = [this] {
    if (whenDenialEnabledClick) whenDenialEnabledClick();
  };
}

InspectModeUi::~InspectModeUi() { dispose(); }

std::shared_ptr<kit::DisplayObject> InspectModeUi::get_displayObject() const { return ui_; }

bool InspectModeUi::get_open() const { return ui_ && ui_->get_open(); }

bool InspectModeUi::set_open(bool open) { return ui_ ? ui_->set_open(open) : false; }

void InspectModeUi::quickInspect(kit::MouseEvent& event) {
  if (ui_) ui_->quickInspect(event);
}

std::vector<std::string> InspectModeUi::getSelectedInspectableFactPaths() const {
  return ui_ ? ui_->getSelectedInspectableFactPaths() : std::vector<std::string>{};
}

void InspectModeUi::dispose() {
  // Cleared first, so that nothing the overlay reports while it is torn down reaches the booth.
  whenOpen = nullptr;
  whenDenialEnabledClick = nullptr;
  whenInterrogateClick = nullptr;
  whenErrorFound = nullptr;
  if (!ui_) return;
  ui_->dispose();
  if (auto* parent = ui_->get_parent()) parent->removeChild(*ui_);
  ui_.reset();
}

}  // namespace booth
