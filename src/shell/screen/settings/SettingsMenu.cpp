/*
 * Builds a column of option rows from the table in Settings::rows() and keeps their controls in
 * step with the stored values. A click on a switch, volume or choice row only writes through the
 * row's setNumber; settings_onChange, registered as a change callback, then redraws the rows from
 * the settings. The language row goes another way: it loads the pack and asks the host to build
 * the settings page again, or shows a question box when loading fails. The sizes worked out at the
 * start of the constructor feed each row's placement, so they have to be set before the first row
 * is added. dispose undoes the callback, the tip timers and the box.
 */
#include "shell/screen/settings/SettingsMenu.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

#include "core/BitmapDataUtil.h"
#include "core/Trace.h"
#include "core/Tweener.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/BitmapData.h"
#include "kit/Graphics.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "media/loc/Importer.h"
#include "shell/Settings.h"
#include "shell/screen/Confirm.h"
#include "shell/screen/ScreenHost.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Mode.h"

namespace screen {

namespace {

std::shared_ptr<pxBitmapFont::PxTextField> field(const std::string& font, const std::string& text) {
  auto f = data::Fonts::get(font)->makeTextField();
  f->set_color(0xFFFFFF);
  f->set_text(text);
  return f;
}

// The released and pressed frames of a setting picture, stacked squares.
std::pair<std::shared_ptr<kit::BitmapData>, std::shared_ptr<kit::BitmapData>> frames(
    const std::string& path) {
  const auto art = Art::getBitmapData(path);
  const int32_t w = art->get_width();
  // Truncated, so a picture 31 high gives two frames of 15 and its last pixel row is left out.
  const int32_t h = static_cast<int32_t>(art->get_height() * 0.5);
  return {BitmapDataUtil::copy2(*art, 0, 0, w, h), BitmapDataUtil::copy2(*art, 0, h, w, h)};
}

}  // namespace

SettingsMenu::SettingsMenu(ScreenHost& host, bool inGame) : host_(host) {
  set_name("settingsMenu");
  const auto titleFont = data::Fonts::get("title_tall")->makeTextField()->get_font();
  fontAscent = titleFont->ascent;
  const auto off = Art::getBitmapData("assets/SettingButtonOff.png");
  buttonW = static_cast<int32_t>(off->get_width());
  buttonH = static_cast<int32_t>(off->get_height() * 0.5);
  padding = Layout::current().settingsPadding;
  rowHeight = buttonH + padding;
  // Column and bar scale with the button picture: a button 15 wide puts the controls at 170 and
  // makes the bar 50 wide, one 16 wide gives 181 and 53.
  columnX = static_cast<int32_t>(buttonW * 170 / 15);
  barWidth = static_cast<int32_t>(buttonW * 50 / 15);
  nextRowY_ = rowHeight;

  for (const SettingRow& row : Settings::rows()) {
    // Rows without a title get no control at all; on the pause overlay only those marked onPause
    // remain.
    if (row.title == nullptr || (inGame && !row.onPause)) continue;
    addRow(row);
  }
  // The rows the tests and the tips read by name.
  fullscreenSprite = rowOf("fullscreen");
  nuditySprite = rowOf("nudity");
  easyModeSprite = rowOf("easyMode");
  dateFormatSprite = rowOf("dateFormatIndex");
  musicSprite = rowOf("musicVolume");
  soundSprite = rowOf("soundVolume");
  langSprite = rowOf("languageCode");
  // Measured while no tip is a child of the menu: a tip shown later could widen it and move the
  // middle that tips are centred on.
  totalWidth = get_width();
  // The rows are built without their values, so the first refresh is made by hand instead of
  // waiting for a change.
  settings_onChange();
  // The callback holds a bare pointer to this menu, so dispose must remove it, under the same key,
  // before the menu goes.
  Settings::instance().addChangeCallback(this, [this] { settings_onChange(); });
}

SettingsMenu::~SettingsMenu() { dispose(); }

// Null for a row that was left out, so the named row members can be null too, on the pause overlay
// above all.
std::shared_ptr<kit::Sprite> SettingsMenu::rowOf(const std::string& key) const {
  const auto found = rows.find(key);
  return found != rows.end() ? found->second : nullptr;
}

void SettingsMenu::addRow(const SettingRow& row) {
  const auto titleFont = data::Fonts::get("title_tall")->makeTextField()->get_font();
  // Text ids: menu_fullscreen menu_nudity menu_easy menu_dateformat menu_music menu_sound menu_language
  const std::string title = Lang::text.get(row.title);
  std::shared_ptr<kit::Sprite> sprite;
  switch (row.kind) {
    case SettingKind::Window:
    case SettingKind::Switch:
      sprite = makeSettingButton(title, nullptr);
      sprite->set_name(row.rowName);
      // The handler keeps a reference to the table's entry, not a copy, so the entries of
      // Settings::rows() must outlive the buttons. The volume and choice handlers below rely on
      // the same.
      getButtonFromParentSprite(*sprite)->whenClick = [this, &row](ui::Button&) { switch_onClick(row); };
      if (row.tip != nullptr) {
        // Text ids: menu_easytip
        auto tip = field("title_tall", Lang::text.get(row.tip));
        tip->set_name(std::string(row.rowName) + "Tip");
        tip->set_x(columnX + 30);
        // The tip becomes a child of the menu, not of the row, so the row's own y is part of the
        // sum; the row has already been placed by now.
        tip->set_y(sprite->get_y() - titleFont->ascent + titleFont->capHeight);
        tip->set_visible(false);
        // Kept here but not yet added to the menu; switch_onClick adds it the first time it is
        // shown.
        tips_[row.key] = tip;
        if (std::string(row.key) == "easyMode") easyModeTipTextField = tip;
      }
      break;
    case SettingKind::Volume:
      sprite = makeRow(row.rowName, title);
      addPlusMinusButtons(*sprite, [&row](ui::Button& b) {
        Settings& s = Settings::instance();
        row.setNumber(s, stepVolume(row.number(s), b.get_name() == "MINUS"));
      });
      break;
    case SettingKind::Choice: {
      sprite = makeRow(row.rowName, title);
      addPlusMinusButtons(*sprite, [&row](ui::Button& b) {
        Settings& s = Settings::instance();
        // No limit is applied at this step, unlike stepVolume: minus at 0 hands -1 to setNumber.
        row.setNumber(s, row.number(s) + (b.get_name() == "MINUS" ? -1 : 1));
      });
      auto value = field("title_tall", "");
      // settings_onChange finds the field by this name, then gives it its text and its x.
      value->set_name("value");
      value->set_y(titleFont->capHeight - titleFont->ascent);
      sprite->addChild(value);
      if (std::string(row.key) == "dateFormatIndex") dateFormatTextField = value;
      break;
    }
    case SettingKind::Language: {
      sprite = makeRow(row.rowName, title);
      addPlusMinusButtons(*sprite, [this](ui::Button& b) { langButton_whenClick(b); });
      // Set once, since settings_onChange passes over this row: a new language brings a newly
      // built page.
      langTextField = field("title_tall", Lang::text.get("language_name"));
      langTextField->set_name("value");
      langTextField->set_x(columnX - langTextField->get_width() - padding);
      langTextField->set_y(titleFont->capHeight - titleFont->ascent);
      sprite->addChild(langTextField);
      const std::string author = Lang::text.get("language_author");
      if (!author.empty() && author != "Author" && author != "-") {
        auto authorField = field("small_tight", author);
        authorField->set_name("author");
        const auto small = authorField->get_font();
        // Puts the tops of the author's capitals one pixel below the bottom of the language name's
        // field.
        authorField->set_y(langTextField->get_y() + langTextField->get_height() + 1 - small->ascent +
                           small->capHeight);
        authorField->set_x(columnX - authorField->get_width() - padding);
        sprite->addChild(authorField);
      }
      break;
    }
    case SettingKind::Text:
      // Leaves before the row is recorded, so settings_onChange finds no sprite for it and skips
      // it.
      return;
  }
  rows[row.key] = sprite;
}

// Rows stack in the order they are made, the first one a row height down: with a row height of 20
// they stand at 20, 40, 60.
void SettingsMenu::placeRow(const std::shared_ptr<kit::Sprite>& row) {
  row->set_y(nextRowY_);
  nextRowY_ += rowHeight;
  addChild(row);
}

std::shared_ptr<kit::Sprite> SettingsMenu::makeRow(const std::string& name, const std::string& title) {
  auto row = std::make_shared<kit::Sprite>();
  row->set_name(name);
  addTitleTextField(*row, title);
  placeRow(row);
  return row;
}

std::shared_ptr<pxBitmapFont::PxTextField> SettingsMenu::addTitleTextField(kit::Sprite& row,
                                                                           const std::string& text) {
  auto f = field("title_tall", text);
  f->set_name("title");
  const auto font = f->get_font();
  // Lifts the field by the space above its capitals, so that their tops meet the row's y: ascent
  // 12 and capHeight 9 give -3.
  f->set_y(font->capHeight - font->ascent);
  row.addChild(f);
  return f;
}

std::shared_ptr<kit::Sprite> SettingsMenu::makeSettingButton(const std::string& title,
                                                             void (*onClick)(ui::Button&)) {
  auto row = std::make_shared<kit::Sprite>();
  addTitleTextField(*row, title);
  auto button = ui::Button::create();
  button->set_name("button");
  const auto offFrames = frames("assets/SettingButtonOff.png");
  const auto onFrames = frames("assets/SettingButtonOn.png");
  button->addMode("off", offFrames.first, offFrames.second);
  button->addMode("on", onFrames.first, onFrames.second);
  if (onClick != nullptr) button->whenClick = onClick;
  button->set_x(columnX);
  // Centres the button on the title's ascent in whole pixels, then lifts it by one: ascent 12 and
  // height 15 give -1.5, floored to -2, so -3.
  button->set_y(std::floor(fontAscent * 0.5 - buttonH * 0.5) - 1);
  // The button first, so that getButtonFromParentSprite finds it.
  row->addChildAt(button, 0);
  placeRow(row);
  return row;
}

// Both buttons share one handler, which tells them apart by name: "MINUS" steps down and any other
// name steps up.
void SettingsMenu::addPlusMinusButtons(kit::Sprite& row, std::function<void(ui::Button&)> onClick) {
  auto minus = ui::Button::create();
  minus->set_name("MINUS");
  minus->addMode("normal", frames("assets/SettingButtonMinus.png").first,
                 frames("assets/SettingButtonMinus.png").second);
  minus->whenClick = onClick;
  auto plus = ui::Button::create();
  plus->set_name("PLUS");
  plus->addMode("normal", frames("assets/SettingButtonPlus.png").first,
                frames("assets/SettingButtonPlus.png").second);
  plus->whenClick = onClick;
  const double y = std::floor(fontAscent * 0.5 - buttonH * 0.5) - 1;
  minus->set_x(columnX);
  minus->set_y(y);
  plus->set_x(columnX + minus->get_width() + padding);
  plus->set_y(y);
  row.addChild(minus);
  row.addChild(plus);
}

void SettingsMenu::drawVolumeBar(kit::Sprite& row, double volume) {
  // A level meter: a steel frame round a dark well of ten steps, the steps
  // up to the level lit, the others dim.
  kit::Graphics& g = row.get_graphics();
  // The bar is drawn again at each refresh, so the old shapes must go first or they would pile up.
  g.clear();
  const double x0 = columnX - padding - barWidth;
  const double y0 = -1;
  const double h = fontAscent;
  const auto box = [&g](double x, double y, double w, double hh, uint32_t colour) {
    g.beginFill(colour, 1);
    g.drawRect(x, y, w, hh);
    g.endFill();
  };
  box(x0, y0, barWidth, h, kVolumeFrameColor);
  // Drawn over the frame's box and one pixel smaller on each side, which leaves the frame as a
  // thin border; the order matters.
  box(x0 + 1, y0 + 1, barWidth - 2, h - 2, kVolumeWellColor);
  const int32_t lit = volumeSteps(volume);
  // Steps of equal width with a pixel between them, centred in the well.
  const double inner = barWidth - 4;
  // With a bar 50 wide and ten steps, inner is 46, each step is 3 wide and all take 39 with their
  // gaps; of the 7 left over, 3 go before the first step, which starts at x0 + 5.
  const double stepW = std::floor((inner - (kVolumeSteps - 1)) / kVolumeSteps);
  const double used = stepW * kVolumeSteps + (kVolumeSteps - 1);
  double x = x0 + 2 + std::floor((inner - used) / 2);
  for (int32_t i = 0; i < kVolumeSteps; ++i) {
    box(x, y0 + 2, stepW, h - 4, i < lit ? kVolumeLitColor : kVolumeDimColor);
    x += stepW + 1;
  }
}

// Rounds to the nearest step, halves up, then clamps: with ten steps 0.25 lights 3, 0.04 lights
// none and 1.2 lights 10.
int32_t SettingsMenu::volumeSteps(double volume) {
  const auto steps = static_cast<int32_t>(std::floor(volume * kVolumeSteps + 0.5));
  return std::clamp(steps, 0, kVolumeSteps);
}

// Gives the first button in child order, or null when there is none. Callers use the result
// untested, so call it so only for rows from makeSettingButton; on a plus and minus row it would
// give the minus button.
ui::Button* SettingsMenu::getButtonFromParentSprite(kit::Sprite& row) {
  for (int32_t i = 0; i < row.get_numChildren(); ++i) {
    if (auto* button = dynamic_cast<ui::Button*>(row.getChildAt(i).get())) return button;
  }
  return nullptr;
}

// Refreshes every row present, whichever setting changed.
void SettingsMenu::settings_onChange() {
  if (disposed_) return;
  Settings& s = Settings::instance();
  for (const SettingRow& row : Settings::rows()) {
    const auto sprite = rowOf(row.key);
    if (!sprite) continue;
    switch (row.kind) {
      case SettingKind::Window:
      case SettingKind::Switch:
        getButtonFromParentSprite(*sprite)->set_mode(row.number(s) != 0 ? "on" : "off");
        break;
      case SettingKind::Volume:
        drawVolumeBar(*sprite, row.number(s));
        break;
      case SettingKind::Choice:
        if (auto* value = dynamic_cast<pxBitmapFont::PxTextField*>(sprite->getChildByName("value").get())) {
          value->set_text(row.label(s));
          // Placed after the text is set, because the width follows the text: the right edge stays
          // one padding left of the controls.
          value->set_x(columnX - value->get_width() - padding);
        }
        break;
      case SettingKind::Language:
      case SettingKind::Text:
        break;
    }
  }
}

// Any value but 0 counts as on and becomes 0. The button's look is left to settings_onChange; only
// the tip is handled here, shown on switching on and hidden on switching off.
void SettingsMenu::switch_onClick(const SettingRow& row) {
  Settings& s = Settings::instance();
  const bool on = row.number(s) == 0;
  row.setNumber(s, on ? 1 : 0);
  const auto found = tips_.find(row.key);
  if (found == tips_.end()) return;
  const std::shared_ptr<pxBitmapFont::PxTextField> tip = found->second;
  if (!on) {
    tip->set_visible(false);
    return;
  }
  if (tip->get_parent() == nullptr) {
    addChild(tip);
    if (Layout::current().settingsTipsOnTop) {
      const auto font = tip->get_font();
      tip->set_x(std::floor(totalWidth * 0.5 - tip->get_width() * 0.5));
      // Above the rows, in place of the spot beside the row chosen in addRow: height 16, ascent 12
      // and capHeight 9 give -14.
      tip->set_y(5 - tip->get_height() - font->ascent + font->capHeight);
    }
  }
  tip->set_visible(true);
  // Hides the tip after three seconds. The lambda shares ownership of the field, and the key must
  // match the one dispose builds to stop the timer.
  Tweener::timer(
      HandlerKey(this, std::string("tip:") + row.key), [tip] { tip->set_visible(false); }, 3.0);
}

double SettingsMenu::stepVolume(double v, bool down) {
  const double s = std::floor(v * 10 + 0.5) / 10;
  return down ? std::max(0.0, s - 0.1) : std::min(1.0, s + 0.1);
}

void SettingsMenu::langButton_whenClick(ui::Button& button) {
  const int32_t dir = button.get_name() == "MINUS" ? -1 : 1;
  Settings& s = Settings::instance();
  const std::string next = loc::Importer::getNextLanguageCode(s.get_languageCode().value_or("en"), dir);
  try {
    // Throws when the pack does not load, so the fade below happens only after a success.
    s.set_languageCode(next);
    host_.fadeToScreen("settings", true);
  } catch (const std::exception& e) {
    // Whole on the standard output too: the box may have to cut it short.
    Trace::userError("Settings: the language \"" + next + "\" did not load (" + e.what() + ")");
    if (!confirm) confirm = Confirm::create();
    const std::shared_ptr<kit::DisplayObjectContainer> root = host_.root();
    kit::DisplayObjectContainer& parent = root ? *root : static_cast<kit::DisplayObjectContainer&>(*this);
    // Captures the host rather than this menu, so the answer needs nothing of the menu; the host
    // must outlive the box.
    confirm->show(parent, [&host = host_](const std::string&) { reloadPage(host); },
                  "Invalid Language Pack\n[" + next + "]\n\n" + e.what(),
                  {{"ok", Lang::text.get("confirm_ok")}});
  }
}

void SettingsMenu::reloadPage(ScreenHost& host) {
  Settings& s = Settings::instance();
  // The current pack again, which puts its tables back after the failed try.
  try {
    s.set_languageCode(s.get_languageCode().value_or("en"));
  } catch (const std::exception&) {
    // Falls back to English when the current pack fails too; an exception from this call is not
    // caught here.
    s.set_languageCode("en");
  }
  host.fadeToScreen("settings", true);
}

// Runs its work once, whether called early or by the destructor; from then on settings_onChange
// does nothing.
void SettingsMenu::dispose() {
  if (disposed_) return;
  disposed_ = true;
  for (const auto& [key, tip] : tips_) Tweener::stop(HandlerKey(this, "tip:" + key));
  // The settings may already be gone at teardown, so they are asked for only while they exist.
  if (Settings::exists()) Settings::instance().removeChangeCallback(this);
  if (confirm) {
    // The box may hang under the host's root instead of this menu, so it would not leave the
    // screen along with the menu.
    if (auto* parent = confirm->get_parent()) parent->removeChild(*confirm);
    confirm->dispose();
    confirm.reset();
  }
}

}  // namespace screen
