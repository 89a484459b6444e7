#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IPropTarget.h"
#include "core/Stater.h"
#include "ui/Button.h"

namespace booth {

// An action button that is offered only at certain moments (fingerprinting,
// searching, detaining, the stamp tray's reason): it drops into view from
// above its parent's clipping edge when the action becomes available,
// flashes while it stays available and lifts away when it is withdrawn.
//
// The picture holds three rows of 30 pixels: the normal look, the flash
// look and the pressed look (shared by both). States "off" (the start:
// lifted to y = -30, disabled) and "on" (dropped to y = 0, enabled,
// "button-drop"); both move y over 0.5 s with one small bounce, from where
// the button is. Once dropped it shows its normal look for the first
// quarter of every half second and its flash look for the second.
//
// A withdrawn button takes no click from the moment it is withdrawn, not
// only once it has lifted away; a dropped one takes clicks at once.
//
// The word on the plate is the game's, not the picture's, so that it is in
// the player's language: written in the small type right of the plate's
// icon, chalk, ink on the flash look and mist a row lower when pressed.
//
// The owner sets x, adds it to a clipping parent and sets whenClick; y and
// `enabled` belong to the state machine.
class DropButton : public ui::Button, public IPropTarget {
 public:
  static constexpr int32_t kRowHeight = 30;
  static constexpr double kMoveSeconds = 0.5;
  static constexpr const char* kLabelFont = "small_tight";
  // The top of the word's capitals on the normal and flash looks.
  static constexpr double kLabelCapY = 10;
  static constexpr int32_t kLabelColor = 0xE2DFD8;
  static constexpr int32_t kLabelFlashColor = 0x141519;
  static constexpr int32_t kLabelPressedColor = 0xC8C7C3;

  // `path`: the picture in the asset pack; `label`: the word written on it,
  // its left edge at `labelX` (none when empty). Throws the asset pack's
  // error without the picture, and "Font not found: small_tight" with a
  // word and no such font.
  explicit DropButton(const std::string& path, const std::string& label = "", double labelX = 0);
  static std::shared_ptr<DropButton> create(const std::string& path, const std::string& label = "",
                                            double labelX = 0);

  Stater stater;

  // True while in "on", from the moment it is asked to drop.
  bool get_dropped() const { return stater.isInState("on"); }
  // Drops (true) or lifts (false) the button, every time it is called:
  // dropping again plays the sound again and restarts the fall and the
  // flashing from where the button is.
  bool set_dropped(bool value);
  // Takes the machine off the per-frame list, then lets go of what the
  // button holds.
  void dispose() override;

  // "enabled" and the display properties, for the state machine.
  PropValue getProp(const std::string& name) const override;
  void setProp(const std::string& name, const PropValue& value) override;

 private:
  void stepFlash();
};

}  // namespace booth
