/*
 * Shows a question over a darkened canvas and hands the answer to a callback. The constructor
 * makes the parts that last from one showing to the next; show() then fits the message and the
 * buttons to one question, and a click passes through button_onClick to the callback. The box must
 * be owned by a shared_ptr, because both show() and button_onClick call shared_from_this(). show()
 * uses the message field unchecked, so it must not follow dispose().
 */
#include "shell/screen/Confirm.h"

#include <cmath>

#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Graphics.h"
#include "media/Art.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/PushButton.h"

namespace screen {

namespace {

// The message's fonts, largest first: a message too tall for the room above
// the buttons takes the next.
constexpr const char* kMessageFonts[] = {"title_tall", "regular", "small_tight"};

void useFont(pxBitmapFont::PxTextField& field, const char* fontId) {
  const std::shared_ptr<data::FontDef> def = data::Fonts::get(fontId);
  field.set_font(def->get_font());
  // The spacing is the difference between the wanted line height and the font's own: a lineHeight
  // of 12 over a font height of 10 gives 2. A lineHeight of 0 means none was set and adds nothing.
  field.set_lineSpacing(def->lineHeight != 0 ? def->lineHeight - def->get_font()->getFontHeight() : 0);
}

}  // namespace

Confirm::Confirm() {
  const double w = Layout::current().pixelWidth;
  const double h = Layout::current().pixelHeight;
  set_name("confirm");
  kit::Graphics& g = get_graphics();
  g.beginFill(0x000000, 0.5);
  // Drawn in the box's own graphics, so the veil lies under the picture, the message and the
  // buttons. Its size is the layout's at construction.
  g.drawRect(0, 0, w, h);
  g.endFill();

  boxBitmap = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/ConfirmBox.png"));
  boxBitmap->set_name("box");
  boxBitmap->set_x(std::floor(w * 0.5 - boxBitmap->get_width() * 0.5));
  boxBitmap->set_y(std::floor(h * 0.5 - boxBitmap->get_height() * 0.5));
  addChild(boxBitmap);

  messageTextField = data::Fonts::get(kMessageFonts[0])->makeTextField();
  messageTextField->set_name("message");
  messageTextField->set_color(0xFFFFFF);
  messageTextField->set_multiLine(true);
  messageTextField->set_wordWrap(true);
  messageTextField->set_alignment(pxBitmapFont::PxTextAlign::CENTER);
  messageTextField->setWidth(static_cast<int32_t>(boxBitmap->get_width() - 2 * kPadding));
  addChild(messageTextField);
}

std::shared_ptr<Confirm> Confirm::create() { return std::make_shared<Confirm>(); }

Confirm::~Confirm() = default;

void Confirm::show(kit::DisplayObjectContainer& parent, std::function<void(const std::string&)> whenClick_,
                   const std::string& message, const std::vector<ButtonRecord>& records) {
  parent.addChild(std::static_pointer_cast<kit::Sprite>(shared_from_this()));
  whenClick = std::move(whenClick_);
  messageTextField->set_text(message);

  for (const auto& old : buttons) {
    // A button may have been moved to another parent since the last showing; only those still here
    // are taken off.
    if (old->get_parent() == this) removeChild(*old);
  }
  buttons.clear();

  const double boxX = boxBitmap->get_x();
  const double boxY = boxBitmap->get_y();
  const double boxW = boxBitmap->get_width();
  const double boxH = boxBitmap->get_height();
  const double s = message.empty() ? 2 * kButtonSpacingY : kButtonSpacingY;
  const double n = static_cast<double>(records.size());
  // n buttons have n - 1 gaps. Two buttons under a message take 2 * 19 + 10 = 48, so the first
  // starts 48 + 15 = 63 above the box's bottom. Without a message the gap is 20 and the column is
  // centred in the box instead.
  const double total = n * kButtonHeight + (n - 1) * s;
  const double y0 =
      message.empty() ? std::floor(boxH * 0.5 + boxY - total * 0.5) : boxY + boxH - total - kPadding;

  // A message taller than the room between the margins takes a smaller
  // font; at the smallest, its last lines go until it fits.
  const double room = (y0 - kPadding) - (boxY + kPadding);
  // Each showing starts again from the largest font, so a short question after a long one is not
  // left small. When none fits, the loop ends with the smallest set.
  for (const char* fontId : kMessageFonts) {
    useFont(*messageTextField, fontId);
    if (messageTextField->get_height() <= room) break;
  }
  std::string shown = message;
  // Lines are cut at line breaks only: "a\nb\nc" becomes "a\nb\n..." and then "a\n...". Once no
  // break is left the loop ends, whatever the height.
  while (messageTextField->get_height() > room && shown.find('\n') != std::string::npos) {
    shown.erase(shown.rfind('\n'));
    messageTextField->set_text(shown + "\n...");
  }

  // Centred between the box's top margin and the margin above the buttons,
  // with the capitals' top counted as the text's top.
  const auto& font = *messageTextField->get_font();
  const double textW = messageTextField->get_width();
  const double textH = messageTextField->get_height();
  messageTextField->set_x(std::floor(boxW * 0.5 + boxX - textW * 0.5));
  messageTextField->set_y(std::floor(((boxY + kPadding) + (y0 - kPadding)) * 0.5 - textH * 0.5) -
                          font.ascent + font.capHeight);

  double y = y0;
  for (const ButtonRecord& record : records) {
    std::shared_ptr<ui::Button> button;
    // A ready-made button keeps its own place. The message moves to 10 below the box's top, and a
    // standard button that follows in the records starts 10 below the ready-made one.
    if (record.customButton) {
      button = record.customButton;
      messageTextField->set_y(boxY + 10);
      y = button->get_y() + button->get_height() + 10;
    } else {
      button = Util::makePushButton(record.text, 3, record.dangerous);
      button->set_x(std::floor(boxW * 0.5 - button->get_width() * 0.5) + boxX);
      button->set_y(y);
      y += kButtonHeight + s;
    }
    // The name carries the record's id to button_onClick, which reads it back as the answer.
    button->set_name(record.id);
    // Captures a plain pointer: the box owns its buttons, so a shared_ptr to the box in here would
    // keep both alive for good.
    button->whenClick = [this](ui::Button& b) { button_onClick(b); };
    addChild(button);
    buttons.push_back(button);
  }
}

void Confirm::button_onClick(ui::Button& button) {
  // Kept alive and copied: the callback may show the box again or drop it.
  const auto self = shared_from_this();
  const auto handler = whenClick;
  // Read before the callback runs, since a new show() clears the button list and may end this
  // button's life.
  const std::string id = button.get_name();
  if (handler) handler(id);
  if (auto* parent = get_parent()) parent->removeChild(*this);
}

void Confirm::dispose() {
  if (messageTextField) messageTextField->destroy();
  messageTextField.reset();
  whenClick = nullptr;
  // Ready-made buttons are disposed here as well, although a caller supplied them. Emptying the
  // list afterwards keeps a second call from disposing them again.
  for (const auto& button : buttons) button->dispose();
  buttons.clear();
}

}  // namespace screen
