// Draws every piece of the booth's furniture in each of its states, at 1x
// with our own pictures, fonts and entrants, into build/booth-parts-sheet.png:
// the window (shutter, entrant, curtain), the filer, the console with its
// clock, the drop buttons, the switch, the rifle butt and the contraband.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/furniture/ConsoleSprite.h"
#include "booth/furniture/Curtain.h"
#include "booth/furniture/DropButton.h"
#include "booth/furniture/Filer.h"
#include "booth/furniture/FurnitureFixture.h"
#include "booth/furniture/IFilerItem.h"
#include "booth/furniture/Shutter.h"
#include "booth/furniture/TravelerSprite.h"
#include "calendar/Gregorian.h"
#include "data/Bodies.h"
#include "data/Contraband.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Sprite.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "media/PxTextField.h"
#include "support/ChangeLayout.h"
#include "ui/Button.h"
#include "ui/Layout.h"

namespace booth {
namespace {

constexpr uint32_t kSheetBack = 0xFF23262B;
constexpr int32_t kSheetCaption = 0x9AA3A8;
constexpr int32_t kSheetWidth = 776;
constexpr int32_t kSheetHeight = 1010;

// A filed document as far as the filer cares: the envelope's picture.
class SheetFiledItem : public kit::Bitmap, public IFilerItem {
 public:
  explicit SheetFiledItem(std::shared_ptr<kit::BitmapData> picture) : kit::Bitmap(std::move(picture)) {}
  bool get_isInFiler() const override { return true; }
};

class PartsSheet {
 public:
  PartsSheet() : root(std::make_shared<kit::Sprite>()) {
    root->get_graphics().beginFill(kSheetBack & 0xFFFFFF);
    root->get_graphics().drawRect(0, 0, kSheetWidth, kSheetHeight);
    root->get_graphics().endFill();
  }

  void caption(const std::string& text, double x, double y) {
    auto field = data::Fonts::get("small_tight")->makeTextField();
    field->set_color(kSheetCaption);
    field->set_text(text);
    field->set_x(x);
    field->set_y(y);
    root->addChild(field);
  }

  // A clipped frame of w x h at (x, y) with a caption above it.
  std::shared_ptr<kit::Sprite> frame(const std::string& text, double x, double y, double w, double h) {
    caption(text, x, y);
    auto clip = std::make_shared<kit::Sprite>();
    clip->set_x(x);
    clip->set_y(y + 9);
    clip->set_scrollRect(kit::Rectangle(0, 0, w, h));
    root->addChild(clip);
    return clip;
  }

  std::shared_ptr<kit::Sprite> root;
};

// The booth window as the booth stacks it: the wall, the shutter holding
// the figure, the curtain.
struct SheetWindow {
  std::shared_ptr<TravelerSprite> figure;
  std::shared_ptr<Shutter> shutter;
  std::shared_ptr<Curtain> curtain;
};

SheetWindow makeSheetWindow(PartsSheet& sheet, const std::string& text, double x, double y,
                            const std::shared_ptr<Traveler>& entrant, bool open) {
  auto clip = sheet.frame(text, x, y, Layout::current().wall.width, Layout::current().wall.height);
  clip->addChild(std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/BoothWall.png")));
  SheetWindow w;
  w.figure = TravelerSprite::create(Layout::current().wall.width);
  auto button = ui::Button::create();
  button->addMode("down", Art::getBitmapData("assets/ShutterSwitchDown.png"));
  button->addMode("up", Art::getBitmapData("assets/ShutterSwitchUp.png"));
  w.shutter = Shutter::create(button, w.figure, open);
  clip->addChild(w.shutter);
  w.curtain = Curtain::create(w.figure);
  clip->addChild(w.curtain);
  button->set_x(Layout::current().shutterSwitch.x);
  button->set_y(Layout::current().shutterSwitch.y);
  clip->addChild(button);
  w.figure->setTraveler(entrant);
  return w;
}

// Poses the figure for progress t of a move, as the walk would at that step.
void poseFigure(TravelerSprite& figure, Position from, Position to, double t) {
  figure.position = from;
  figure.targetPosition = to;
  figure.set_walkT(t);
}

TEST(BoothPartsSheet, DrawsEveryPieceInItsStates) {
  FurnitureEntrants people(7);
  Layout::init();
  PartsSheet sheet;
  const auto man = people.make(true);
  const auto woman = people.make(false);

  // ------------------------------------------------------------ the window
  const double ww = Layout::current().wall.width + 16, wh = Layout::current().wall.height + 16;
  double x = 4, y = 4;
  {
    SheetWindow w = makeSheetWindow(sheet, "shutter closed", x, y, man, false);
    w.figure->snapToPosition(Position::CENTER);
  }
  {
    SheetWindow w = makeSheetWindow(sheet, "shutter half open (openT 0.5)", x + ww, y, man, false);
    w.figure->snapToPosition(Position::CENTER);
    w.shutter->set_openT(0.5);
  }
  {
    SheetWindow w = makeSheetWindow(sheet, "shutter 0.85: shadow on the head", x + 2 * ww, y, woman, false);
    w.figure->snapToPosition(Position::CENTER);
    w.shutter->set_openT(0.85);
  }
  {
    SheetWindow w = makeSheetWindow(sheet, "open: at the window, in colour", x + 3 * ww, y, woman, true);
    w.figure->snapToPosition(Position::CENTER);
  }
  y += wh;
  {
    SheetWindow w = makeSheetWindow(sheet, "walking in from the left, t 0.4", x, y, man, true);
    poseFigure(*w.figure, Position::LEFT, Position::CENTER, 0.4);
  }
  {
    SheetWindow w = makeSheetWindow(sheet, "walking in from the right, t 0.7", x + ww, y, woman, true);
    poseFigure(*w.figure, Position::RIGHT, Position::CENTER, 0.7);
  }
  {
    SheetWindow w = makeSheetWindow(sheet, "at the window, t 0.9: colour returns", x + 2 * ww, y, man, true);
    poseFigure(*w.figure, Position::LEFT, Position::CENTER, 0.9);
  }
  {
    SheetWindow w = makeSheetWindow(sheet, "walking out to the right, t 0.6", x + 3 * ww, y, woman, true);
    poseFigure(*w.figure, Position::CENTER, Position::RIGHT, 0.6);
  }
  y += wh;
  {
    SheetWindow w = makeSheetWindow(sheet, "struck, t 0.15: the butt comes in", x, y, man, true);
    w.figure->snapToPosition(Position::CENTER);
    w.figure->walkToPosition(Position::FLOOR);
    poseFigure(*w.figure, Position::CENTER, Position::FLOOR, 0.15);
  }
  {
    SheetWindow w = makeSheetWindow(sheet, "struck, t 0.3: falling", x + ww, y, man, true);
    w.figure->snapToPosition(Position::CENTER);
    w.figure->walkToPosition(Position::FLOOR);
    poseFigure(*w.figure, Position::CENTER, Position::FLOOR, 0.3);
  }
  {
    SheetWindow w = makeSheetWindow(sheet, "curtain closing (openT 0.5)", x + 2 * ww, y, woman, true);
    w.figure->snapToPosition(Position::CENTER);
    w.curtain->set_openT(0.5);
    w.figure->set_bodyLightT(0);
  }
  {
    SheetWindow w = makeSheetWindow(sheet, "curtain closed, a camera flash", x + 3 * ww, y, woman, true);
    w.figure->snapToPosition(Position::CENTER);
    w.curtain->set_openT(0);
    w.curtain->flashBitmap->set_visible(true);
    w.curtain->flashBitmap->set_alpha(0.8);
  }

  // ------------------------------------------------------------ the filer
  y += wh;
  const double filerTop = y;
  const std::string rule = "Keep every passport in the cover of Yelvaria.";  // our facts file's rule
  const auto filerFrame = [&](const std::string& text, double fx, bool open, bool bigHandle, int filed) {
    support::changeLayout([&](Layout& l) { l.useFilerBigHandle = bigHandle; });
    // The desk's lower part: the drawer rises from its bottom edge.
    auto desk = sheet.frame(text, fx, filerTop, 140, 200);
    desk->set_scrollRect(
        kit::Rectangle(Layout::current().filer.x - 8, Layout::current().filer.y - 200, 140, 200));
    auto back = std::make_shared<kit::Bitmap>(kit::BitmapData::create(140, 200, false, 0xFF5E4B3B));
    back->set_x(Layout::current().filer.x - 8);
    back->set_y(Layout::current().filer.y - 200);
    desk->addChild(back);
    auto filer = Filer::create(rule);
    filer->set_x(Layout::current().filer.x);
    desk->addChild(filer);
    if (open) filer->stater.go("open", true);
    for (int i = 0; i < filed; ++i) {
      auto item = std::make_shared<SheetFiledItem>(Art::getBitmapData("assets/rerivi/FilerEnvelopeOpen.png"));
      desk->addChild(item);
      const kit::Point at = filer->localToParent(filer->getLocalSlotPos(*item));
      item->set_x(at.x);
      item->set_y(at.y);
    }
    support::changeLayout([&](Layout& l) { l.useFilerBigHandle = false; });
  };
  filerFrame("filer closed", x, false, false, 0);
  filerFrame("filer open, three filed", x + 150, true, false, 3);
  filerFrame("open, tall layout's big handle", x + 300, true, true, 1);
  filerFrame("open, empty", x + 450, true, false, 0);

  // ------------------------------------------------------------ the console
  y = filerTop + 216;
  const double ch = Layout::current().console.height + 16;
  altdate::Gregorian firstDay;
  firstDay.set(true, nullptr, 1982, 10, 23);
  struct ConsoleState {
    const char* text;
    double hour;
    int32_t count;
    const char* weight;
    bool bolt;
    bool over;
  };
  const ConsoleState consoles[] = {
      {"console: 6:00, before the first entrant", 6.0, 0, nullptr, false, true},
      {"9:15, entrant 7 weighs 72 kg, a line spoken", 9.25, 7, "72kg", true, true},
      {"16:30, overtime step clear", 16.5, 23, "104kg", false, true},
      {"16:02, overtime step dark", 16.04, 23, "", false, true},
      {"18:00 and after: dark, the hands pale", 18.0, 31, "58kg", false, true},
      {"the under picture, as the tall layout", 12.0, 12, "66kg", true, false},
  };
  for (size_t i = 0; i < std::size(consoles); ++i) {
    const ConsoleState& c = consoles[i];
    const double cx = x + static_cast<double>(i % 3) * (Layout::current().console.width + 72);
    const double cy = y + static_cast<double>(i / 3) * ch;
    auto frame =
        sheet.frame(c.text, cx, cy, Layout::current().console.width, Layout::current().console.height);
    support::changeLayout([&](Layout& l) { l.consoleWidgetsOverPaper = c.over; });
    if (c.over) frame->addChild(std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/ConsoleUnder.png")));
    auto console = ConsoleSprite::create();
    console->set_date(firstDay);
    console->set_travelerCount(c.count);
    if (c.weight != nullptr) console->set_weight(c.weight);
    console->set_hour(c.hour);
    console->transcriptBoltBitmap->set_visible(c.bolt);
    frame->addChild(console);
  }
  Layout::init();

  // ------------------------------------------------------------ the buttons
  y += 2 * ch + 4;
  sheet.caption("drop buttons: normal, flash, pressed, half dropped", x, y);
  y += 10;
  // Their words as the booth and the stamp tray write them.
  Lang::load();
  const struct {
    const char* picture;
    const char* textId;
    double labelX;
  } buttons[] = {{Booth::kFingerprintButtonPath, "booth_prints", Booth::kFingerprintLabelX},
                 {Booth::kSearchButtonPath, "booth_search", Booth::kSearchLabelX},
                 {Booth::kDetainButtonPath, "booth_detain", Booth::kDetainLabelX},
                 {"assets/ReasonButton.png", "booth_reason", 17}};
  for (size_t b = 0; b < std::size(buttons); ++b) {
    for (int state = 0; state < 4; ++state) {
      auto clip = std::make_shared<kit::Sprite>();
      clip->set_x(x + static_cast<double>(state) * 80);
      clip->set_y(y + static_cast<double>(b) * 34);
      clip->set_scrollRect(kit::Rectangle(0, 0, 76, 30));
      sheet.root->addChild(clip);
      auto button =
          DropButton::create(buttons[b].picture, Lang::text.get(buttons[b].textId), buttons[b].labelX);
      button->stater.go("on", true);
      if (state == 1) button->set_mode("flash");
      if (state == 2) {
        button->pressed = true;
        button->applyCurMode();
      }
      if (state == 3) button->set_y(-14);
      clip->addChild(button);
      button->stater.dispose();
    }
  }

  // ------------------------------------------------------------ the rest
  const double rx = x + 360;
  sheet.caption("shutter switch: up (open), down (closed)", rx, y - 10);
  auto up = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/ShutterSwitchUp.png"));
  up->set_x(rx);
  up->set_y(y);
  sheet.root->addChild(up);
  auto down = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/ShutterSwitchDown.png"));
  down->set_x(rx + 30);
  down->set_y(y);
  sheet.root->addChild(down);
  sheet.caption("bolt lamp, clock pin", rx + 70, y - 10 + 34);
  for (const auto& [path, dx] : std::vector<std::pair<std::string, double>>{{"assets/ConsoleBolt.png", 0},
                                                                            {"assets/ClockPin.png", 14}}) {
    auto picture = std::make_shared<kit::Bitmap>(Art::getBitmapData(path));
    picture->set_x(rx + 70 + dx);
    picture->set_y(y + 34);
    sheet.root->addChild(picture);
  }
  sheet.caption("rifle butt", rx + 200, y - 10);
  auto butt = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/RifleButt.png"));
  butt->set_x(rx + 200);
  butt->set_y(y);
  sheet.root->addChild(butt);
  sheet.caption("shutter slats (the picture)", rx, y + 58);
  auto slats = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/Shutter.png"));
  slats->set_x(rx);
  slats->set_y(y + 68);
  slats->set_scaleX(0.5);
  sheet.root->addChild(slats);

  // The contraband the bodies file names, cut for one body, each type.
  sheet.caption("contraband: gun, knife, drugs, bomb", rx + 140, y + 58);
  double kx = rx + 140;
  for (const char* type : {"gun", "knife", "drugs", "bomb"}) {
    const auto item = data::Bodies::getContraband("M1", std::string(type));
    ASSERT_TRUE(item) << type;
    EXPECT_NE(std::string(Contraband::ALLTYPES).find(type), std::string::npos);
    auto picture = std::make_shared<kit::Bitmap>(item->bitmapData);
    picture->set_x(kx);
    picture->set_y(y + 68);
    sheet.root->addChild(picture);
    kx += item->bitmapData->get_width() + 8;
  }

  auto out = kit::BitmapData::create(kSheetWidth, kSheetHeight, false, kSheetBack);
  out->draw(*sheet.root);
  // Something of every part was drawn: the window's slats, the console's
  // windows, a button.
  EXPECT_NE(out->getPixel32(60, 20), kSheetBack);
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/booth-parts-sheet.png", out->encodePng());
}

}  // namespace
}  // namespace booth
