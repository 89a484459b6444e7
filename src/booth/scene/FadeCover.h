#pragma once

#include <memory>
#include <string>

#include "core/IPropTarget.h"
#include "kit/Sprite.h"

namespace booth {

// The black cover over the booth, with the day's date on it: it lies over
// the booth before the day starts, drops away in the intro and darkens the
// booth while the border scene is busy. Besides the display properties, the
// state machine moves its "mouseEnabled" (the cover swallows presses while
// it lies over the booth).
class FadeCover : public kit::Sprite, public IPropTarget {
 public:
  FadeCover();
  PropValue getProp(const std::string& name) const override;
  void setProp(const std::string& name, const PropValue& value) override;
};

}  // namespace booth
