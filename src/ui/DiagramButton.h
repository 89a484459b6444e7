#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "core/EventDisposer.h"
#include "core/IDisposableAuto.h"
#include "core/IPropTarget.h"
#include "kit/Rectangle.h"
#include "kit/Sprite.h"

namespace pxBitmapFont {
class PxTextField;
}

namespace ui {

class DiagramLine;

// A button in the inspect mode's diagram style: an area outlined by thin
// rounded lines over a translucent fill, a short stem rising from the middle
// of its top edge to a label, underlined to both sides of the stem. It grows
// in through revealT (0 hidden, 1 shown): the outline from the bottom
// centre up both sides, then the stem, then the underline spreading out as
// the label opens from its middle. Its shape is fixed at construction.
class DiagramButton : public kit::Sprite, public IPropTarget, public IDisposableAuto {
 public:
  static constexpr int32_t kColor = 0xE0E9C7;

  // Throws "Font not found: ui_regular" without that font, and the asset
  // pack's error without "assets/InspectLine.png".
  DiagramButton(const kit::Rectangle& rect, const std::string& text, const std::string& id);
  static std::shared_ptr<DiagramButton> create(const kit::Rectangle& rect, const std::string& text,
                                               const std::string& id);

  std::string id;
  // For the owner: the inspect mode reveals and answers the button only
  // while it is on; the button itself never reads it.
  bool enabled = true;
  // Called on every click, enabled or not.
  std::function<void(DiagramButton&)> whenClick;
  // The two outline halves, the stem and the two underlines.
  std::array<std::shared_ptr<DiagramLine>, 5> lines;
  std::shared_ptr<pxBitmapFont::PxTextField> textField;
  std::shared_ptr<kit::Sprite> fillSprite;
  double textWidth = 0;
  EventDisposer eventDisposer;

  double get_revealT() const { return revealT_; }
  // Lays the button out at progress t.
  double set_revealT(double t);
  void this_onClick();

  // Released with its owner's members: the click listener, the lines, the
  // label and the fill.
  void listMembers(MemberDisposal& members) override;

  // "revealT" and the display properties, for state machines.
  PropValue getProp(const std::string& name) const override;
  void setProp(const std::string& name, const PropValue& value) override;

 private:
  double revealT_ = 0;
};

}  // namespace ui
