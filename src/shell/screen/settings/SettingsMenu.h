#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/IDisposable.h"
#include "kit/Sprite.h"

struct SettingRow;

namespace pxBitmapFont {
class PxTextField;
}
namespace ui {
class Button;
}

namespace screen {

class Confirm;
class ScreenHost;

// The option rows of the settings page, one for each row of
// Settings::rows() that has a title, and their short form on the pause
// screen (inGame: the rows marked for it). Each row has its title at the
// left and its control at the right edge of the value column: an on/off
// button (a switch), minus and plus buttons with a value (a choice, the
// language) or a volume bar. Every change goes through Settings, which applies and saves
// it; the rows redraw from Settings through a change callback, so a change
// made elsewhere shows at once.
class SettingsMenu : public kit::Sprite, public IDisposable {
 public:
  SettingsMenu(ScreenHost& host, bool inGame);
  ~SettingsMenu() override;

  void settings_onChange();
  void dispose() override;

  // The first child of the row that is a button, or null.
  static ui::Button* getButtonFromParentSprite(kit::Sprite& row);
  // Turns a switch over; turned on, its tip shows for three seconds.
  void switch_onClick(const SettingRow& row);
  void langButton_whenClick(ui::Button& button);
  // The current language pack again, then the settings page anew.
  static void reloadPage(ScreenHost& host);
  // The volume one step down (MINUS) or up from v, in tenths within 0 to 1.
  static double stepVolume(double v, bool down);
  // The lit steps of the level meter for a volume: the nearest tenth, 0 to
  // 10.
  static int32_t volumeSteps(double volume);

  // The level meter of the music and sound rows: a frame round a dark well
  // of ten steps, those up to the volume lit.
  static constexpr int32_t kVolumeSteps = 10;
  static constexpr uint32_t kVolumeFrameColor = 0x58728A;
  static constexpr uint32_t kVolumeWellColor = 0x141519;
  static constexpr uint32_t kVolumeLitColor = 0xB9CDD3;
  static constexpr uint32_t kVolumeDimColor = 0x34353F;

 private:
  friend struct SettingsMenuPeer;

  std::shared_ptr<kit::Sprite> makeSettingButton(const std::string& title, void (*onClick)(ui::Button&));
  std::shared_ptr<kit::Sprite> rowOf(const std::string& key) const;
  void addRow(const SettingRow& row);
  std::shared_ptr<kit::Sprite> makeRow(const std::string& name, const std::string& title);
  void addPlusMinusButtons(kit::Sprite& row, std::function<void(ui::Button&)> onClick);
  std::shared_ptr<pxBitmapFont::PxTextField> addTitleTextField(kit::Sprite& row, const std::string& text);
  void drawVolumeBar(kit::Sprite& row, double volume);
  void placeRow(const std::shared_ptr<kit::Sprite>& row);

  ScreenHost& host_;
  // The rows by setting key.
  std::map<std::string, std::shared_ptr<kit::Sprite>> rows;
  // Some of them by name.
  std::shared_ptr<kit::Sprite> fullscreenSprite;
  std::shared_ptr<kit::Sprite> nuditySprite;
  std::shared_ptr<kit::Sprite> musicSprite;
  std::shared_ptr<kit::Sprite> soundSprite;
  std::shared_ptr<kit::Sprite> easyModeSprite;
  std::shared_ptr<pxBitmapFont::PxTextField> easyModeTipTextField;
  std::shared_ptr<kit::Sprite> dateFormatSprite;
  std::shared_ptr<pxBitmapFont::PxTextField> dateFormatTextField;
  std::shared_ptr<Confirm> confirm;
  std::shared_ptr<kit::Sprite> langSprite;
  std::shared_ptr<pxBitmapFont::PxTextField> langTextField;
  double totalWidth = 0;
  int32_t buttonW = 0;
  int32_t buttonH = 0;
  int32_t rowHeight = 0;
  int32_t columnX = 0;
  int32_t padding = 0;
  int32_t fontAscent = 0;
  int32_t barWidth = 0;
  std::map<std::string, std::shared_ptr<pxBitmapFont::PxTextField>> tips_;
  double nextRowY_ = 0;
  bool disposed_ = false;
};

}  // namespace screen
