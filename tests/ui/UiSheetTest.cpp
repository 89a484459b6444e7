// Draws every widget of the toolkit in its states, and the booth's layout on
// both canvases, into build/ui-sheet.png (twice the canvas size), with the
// game's own fonts and pictures from the built asset pack.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/BitmapDataUtil.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/System.h"
#include "media/Art.h"
#include "media/PxBitmapFont.h"
#include "media/PxTextField.h"
#include "media/loc/Importer.h"
#include "support/GamePack.h"
#include "ui/Button.h"
#include "ui/DiagramButton.h"
#include "ui/DiagramLine.h"
#include "ui/DockPoint.h"
#include "ui/FrameBitmapData.h"
#include "ui/FrameSprite.h"
#include "ui/Layout.h"
#include "ui/MouseCursor.h"
#include "ui/PushButton.h"
#include "ui/RevealTextField.h"
#include "ui/SpeechBubble.h"
#include "ui/SpeechChat.h"
#include "ui/TouchGlow.h"

using kit::BitmapData;
using kit::Point;
using kit::Rectangle;

namespace {

// Opaque ARGB. The canvas is created with it, while the fill in Sheet's constructor takes plain
// RGB and so masks the alpha byte off.
constexpr uint32_t kBackground = 0xFF23262B;
constexpr int32_t kCaption = 0x9AA3A8;
// Section positions are fixed numbers chosen to fit this size. The lowest item, the clipped speech
// column, starts at 1054 and is 120 high, so it ends at 1174 of 1180. A section that grows means
// moving the ones below it and raising the height.
constexpr int32_t kSheetWidth = 600;
constexpr int32_t kSheetHeight = 1180;

// Collects captions and widgets under one root sprite. Nothing is rendered while the sheet is
// filled: the test draws root once at the end, so each object shows the state it has then, not the
// one it had when placed.
class Sheet {
 public:
  Sheet() : root(std::make_shared<kit::Sprite>()) {
    root->get_graphics().beginFill(kBackground & 0xFFFFFF);
    root->get_graphics().drawRect(0, 0, kSheetWidth, kSheetHeight);
    root->get_graphics().endFill();
  }

  void caption(const std::string& text, double x, double y) {
    auto field = data::Fonts::get("small_tight")->makeTextField();
    field->set_color(kCaption);
    field->set_text(text);
    field->set_x(x);
    field->set_y(y);
    root->addChild(field);
  }

  // Hands the object back with its own type, so a caller can place a widget and go on setting it
  // up in one statement.
  template <class T>
  std::shared_ptr<T> place(std::shared_ptr<T> object, double x, double y) {
    object->set_x(x);
    object->set_y(y);
    root->addChild(object);
    return object;
  }

  std::shared_ptr<kit::Sprite> root;
};

// The two looks of a push-button picture: released above pressed, 19 rows each.
std::pair<std::shared_ptr<BitmapData>, std::shared_ptr<BitmapData>> pushLooks(const std::string& path) {
  const auto art = Art::getBitmapData(path);
  // The cuts start at rows 0 and 19, so the picture needs at least 38 rows. The width comes from
  // the art.
  return {BitmapDataUtil::copy(*art, {0, 0, static_cast<double>(art->get_width()), 19}),
          BitmapDataUtil::copy(*art, {0, 19, static_cast<double>(art->get_width()), 19})};
}

// Builds a push button and forces it into one look without any mouse input.
std::shared_ptr<ui::Button> pushButton(const std::string& text, bool red, bool pressed, bool enabled) {
  const auto [up, down] = pushLooks(red ? "assets/PushButtonRed.png" : "assets/PushButton.png");
  auto button = ui::Button::create();
  button->addMode("normal", up, down)
      .setText(text)
      .setTextNormalColor(red ? 0xCC2E2E : 0x556855)
      .setTextPressedColor(0x000000)
      .apply();
  button->set_enabled(enabled);
  button->pressed = pressed;
  // Comes after enabled and pressed are set, so that the look applied takes both into account.
  button->applyCurMode();
  return button;
}

// Outlines a rectangle of a layout, offset by (ox, oy) and scaled.
void outline(kit::Graphics& g, const Rectangle& r, uint32_t rgb, double ox, double oy, double s) {
  g.lineStyle(1, rgb);
  // right() and bottom() lie one past the region, so 1 is taken off to keep the line on its last
  // pixel. With ox = 4, s = 0.5, x = 10 and width 20, x0 is floor(9) = 9 and x1 is floor(19) - 1 =
  // 18: ten columns for a region ten wide at that scale.
  const double x0 = std::floor(ox + r.x * s), y0 = std::floor(oy + r.y * s);
  const double x1 = std::floor(ox + r.right() * s) - 1, y1 = std::floor(oy + r.bottom() * s) - 1;
  g.moveTo(x0, y0);
  g.lineTo(x1, y0);
  g.lineTo(x1, y1);
  g.lineTo(x0, y1);
  g.lineTo(x0, y0);
  // Ends the stroke. drawLayout goes on filling shapes in the same graphics, and they would
  // otherwise get an outline too.
  g.lineStyle();
}

// The booth's regions as the layout places them: the border strip, the
// booth, the wall and counter, the console with its three dock slots, the
// desk with its drop buttons and the hand-over area, dotted.
void drawLayout(Sheet& sheet, double ox, double oy, double s, const std::string& title) {
  auto shape = std::make_shared<kit::Shape>();
  kit::Graphics& g = shape->get_graphics();
  // Apart from the border strip, the regions are measured from the booth's top, so inBooth moves
  // them down by the booth's y. It takes the rectangle by value and leaves the current layout
  // unchanged.
  const double by = Layout::current().booth.y;
  const auto inBooth = [&](Rectangle r) {
    r.y += by;
    return r;
  };
  // The whole canvas of the layout goes down first, so that the regions show on top of it.
  g.beginFill(0x2F343A);
  g.drawRect(ox, oy, Layout::current().pixelWidth * s, Layout::current().pixelHeight * s);
  g.endFill();
  outline(g, Layout::current().border, 0x5C7A99, ox, oy, s);
  outline(g, inBooth(Layout::current().desk), 0x8A7A52, ox, oy, s);
  outline(g, inBooth(Layout::current().wall), 0x7F8C8D, ox, oy, s);
  outline(g, inBooth(Layout::current().counter), 0xA0694B, ox, oy, s);
  outline(g, inBooth(Layout::current().console), 0x5E8C61, ox, oy, s);
  for (const auto& [id, dock] : Layout::current().dockPoints) {
    const Rectangle home = inBooth(dock->home);
    // The colour tells the docks' entries apart: yellow for TOP, orange for the rest.
    g.beginFill(dock->entry == booth::DockPointEntry::TOP ? 0xC9B458 : 0xC97B58);
    // A side is at least 1 pixel. At half size a home 1 pixel wide would come out as 0.5 and could
    // vanish.
    g.drawRect(std::floor(ox + home.x * s), std::floor(oy + home.y * s), std::max(1.0, home.width * s),
               std::max(1.0, home.height * s));
    g.endFill();
  }
  for (const Point& p : {Layout::current().fingerprintButton, Layout::current().searchButton,
                         Layout::current().detainButton}) {
    g.beginFill(0xB03A2E);
    // The points' x counts from the desk's left edge, their y from the booth's top. The 4 x 2
    // marks are not scaled, so they stay visible in the half-size drawing.
    g.drawRect(std::floor(ox + (Layout::current().desk.x + p.x) * s), std::floor(oy + (by + p.y) * s), 4, 2);
    g.endFill();
  }
  const Rectangle give = inBooth(Layout::current().give);
  const ui::DottedLineDrawer dots(0xE0E9C7);
  // Same inclusive corners as in outline(): the far edges are drawn on the region's last pixel,
  // not one past it.
  const double gx0 = std::floor(ox + give.x * s), gy0 = std::floor(oy + give.y * s);
  const double gx1 = std::floor(ox + give.right() * s) - 1, gy1 = std::floor(oy + give.bottom() * s) - 1;
  dots.draw(g, {gx0, gy0}, {gx1, gy0});
  dots.draw(g, {gx1, gy0}, {gx1, gy1});
  dots.draw(g, {gx0, gy1}, {gx1, gy1});
  dots.draw(g, {gx0, gy0}, {gx0, gy1});
  sheet.root->addChild(shape);
  // Captions keep their font size whatever s is, so the half-size drawing goes without region
  // names, which would crowd it. They are added after the shape and so lie above the outlines.
  if (s >= 1) {
    const std::vector<std::pair<const char*, Rectangle>> names = {
        {"border", Layout::current().border},
        {"wall", inBooth(Layout::current().wall)},
        {"counter", inBooth(Layout::current().counter)},
        {"console", inBooth(Layout::current().console)},
        {"desk", inBooth(Layout::current().desk)},
        {"give", give}};
    for (const auto& [name, r] : names) sheet.caption(name, ox + r.x * s + 3, oy + r.y * s + 2);
  }
  // Two pixels below the canvas: the first layout starts at 4 and is 320 high, which puts its
  // title at 326, clear of the section at 340.
  sheet.caption(title, ox, oy + Layout::current().pixelHeight * s + 2);
}

}  // namespace

TEST(UiSheet, DrawsEveryWidgetInItsStates) {
  // With the clock fixed at 0 no animation advances by itself. Reveals, bubbles and the speech
  // column move only as far as the steps below push them, which keeps the sheet the same from run
  // to run.
  kit::System::setTimeSource([] { return 0; });
  support::loadGamePack();
  loc::Importer::init();
  // Fonts and layout are global state. UiTest, for one, maps the font ids to its block font, so
  // leftovers from another test in the same program must go before the first caption asks for a
  // font.
  data::Fonts::reset();
  Layout::reset();
  Sheet sheet;

  // The layouts: the wide canvas at 1x, the tall one at half size.
  Layout::initForWindow(1140, 640);
  // drawLayout reads Layout::current() as it runs, so each call has to follow the initForWindow it
  // is meant to show. A 1140 x 640 window gives a canvas of half that size.
  drawLayout(sheet, 4, 4, 1, "Layout 570 x 320: border, wall, counter, console + docks, desk, give");
  Layout::initForWindow(768, 1024, {.allowPortrait = true});
  // The title is put together after initForWindow because it quotes the size the layout chose.
  const std::string portraitTitle = "Tall " + std::to_string(Layout::current().pixelWidth) + " x " +
                                    std::to_string(Layout::current().pixelHeight) + " (1/2)";
  drawLayout(sheet, 4, 340, 0.5, portraitTitle);
  // Drops the tall layout, so that the widgets below are not built under it.
  Layout::reset();

  // Push buttons: released, pressed, disabled, and the red kind.
  double y = 340;
  // In each section y is the top: the caption sits there and the widgets a little below. The
  // sections from here to y = 610 start at x = 210, to the right of the tall layout.
  sheet.caption("ui::Button: normal, pressed, disabled; red kind", 210, y);
  sheet.place(pushButton("Resume", false, false, true), 210, y + 12);
  sheet.place(pushButton("Resume", false, true, true), 330, y + 12);
  {
    // The disabled look goes through Util's own helpers. pushButton is called with enabled = true
    // throughout this test.
    auto off = Util::makePushButton("Endless");
    Util::setPushButtonEnabled(*off, false);
    sheet.place(off, 450, y + 12);
  }
  sheet.place(pushButton("Quit game", true, false, true), 210, y + 36);
  sheet.place(pushButton("Quit game", true, true, true), 330, y + 36);
  // A button with two looks: its second look carries an overlay.
  {
    const auto [up, down] = pushLooks("assets/PushButton.png");
    // Both modes share the same two pictures, so what differs between them is the text, its
    // alignment and colour, and the mark.
    auto flashing = ui::Button::create("ui_regular");
    flashing->addMode("normal", up, down).setText("Left").setTextAlign(1).setTextNormalColor(0x556855);
    auto mark = std::make_shared<kit::Shape>();
    mark->get_graphics().beginFill(0xCC2E2E);
    // Five rows from row 7 leave 7 rows above and 7 below in a look 19 high, so the mark is
    // centred vertically.
    mark->get_graphics().drawRect(5, 7, 5, 5);
    mark->get_graphics().endFill();
    flashing->addMode("flash", up, down)
        .setText("Right")
        .setTextAlign(2)
        .setTextNormalColor(0x303030)
        .addOverlay(mark);
    // The mode added first is "normal"; switching makes the sheet show the second one with its
    // overlay.
    flashing->set_mode("flash");
    sheet.place(flashing, 450, y + 36);
  }

  // Nine-slice frames at several sizes, as sprites and drawn into pictures.
  y = 410;
  sheet.caption("ui::FrameSprite / drawIntoBitmapData: SpeechBubble.png, TouchGlow.png", 210, y);
  // The rectangle is the middle part of the picture. In a 20 x 20 bubble, 4 + 12 leaves a border
  // of 4 on each side.
  const auto bubble = std::make_shared<ui::FrameBitmapData>(*Art::getBitmapData("assets/SpeechBubble.png"),
                                                            Rectangle(4, 4, 12, 12));
  double x = 210;
  // From the picture's own size through two larger ones to 6 x 6, which is less than two 4-pixel
  // corners side by side and so tries the cramped case.
  for (const Point size : {Point(20, 20), Point(48, 24), Point(90, 40), Point(6, 6)}) {
    auto frame = sheet.place(std::make_shared<ui::FrameSprite>(bubble), x, y + 12);
    frame->set_frameSize(size);
    // Steps by the frame's width plus a gap: 210, 238, 294, 392, and 406 for the picture drawn
    // next.
    x += size.x + 8;
  }
  auto drawnBubble = BitmapData::create(100, 40, true, 0);
  // The same frame drawn into a transparent picture, off its origin, so that the target position
  // is tried as well as the size.
  bubble->drawIntoBitmapData(*drawnBubble, {6, 6, 60, 20});
  sheet.place(std::make_shared<kit::Bitmap>(drawnBubble), x, y + 12);
  const auto glowArt = Art::getBitmapData("assets/TouchGlow.png");
  // Borders of 15 around a middle of 2 x 2 in the 32 x 32 glow: nearly all of the picture is
  // corner, and just the thin middle has to fill the larger sizes.
  const auto glow = std::make_shared<ui::FrameBitmapData>(*glowArt, Rectangle(15, 15, 2, 2));
  x = 210;
  for (const Point size : {Point(32, 32), Point(70, 40), Point(120, 48)}) {
    auto frame = sheet.place(std::make_shared<ui::FrameSprite>(glow), x, y + 60);
    frame->set_frameSize(size);
    x += size.x + 10;
  }

  // Diagram lines growing, plain and with the line picture, and dotted lines.
  y = 530;
  sheet.caption("ui::DiagramLine at t = 0.25, 0.5, 0.75, 1; DottedLineDrawer", 210, y);
  const auto inspectLine = Art::getBitmapData("assets/InspectLine.png");
  x = 210;
  for (const double t : {0.25, 0.5, 0.75, 1.0}) {
    auto plain = std::make_shared<ui::DiagramLine>(8, nullptr, 0xE0E9C7);
    auto textured = std::make_shared<ui::DiagramLine>(5, inspectLine);
    // A path with turns right, down, left and down again, 50 + 30 + 40 + 20 = 140 long. The
    // textured copy is shifted by (6, 4) through its points, so both lines can be placed at the
    // same spot without covering each other.
    for (const Point p : {Point(0, 0), Point(50, 0), Point(50, 30), Point(10, 30), Point(10, 50)}) {
      plain->addPoint(p);
      textured->addPoint({p.x + 6, p.y + 4});
    }
    plain->draw(t);
    textured->draw(t);
    sheet.place(plain, x, y + 14);
    sheet.place(textured, x, y + 14);
    x += 70;
  }
  {
    auto dotted = std::make_shared<kit::Shape>();
    const ui::DottedLineDrawer drawer(0xC9B458);
    drawer.draw(dotted->get_graphics(), {0, 0}, {60, 0});
    drawer.draw(dotted->get_graphics(), {60, 0}, {60, 40});
    drawer.draw(dotted->get_graphics(), {0, 40}, {60, 40});
    drawer.draw(dotted->get_graphics(), {0, 0}, {0, 40});
    // Rises 0.4 over 40 pixels, so it is neither level nor upright like the four sides.
    drawer.draw(dotted->get_graphics(), {10, 20}, {50, 20.4});
    sheet.place(dotted, x + 10, y + 14);
  }

  // The diagram button unfolding.
  y = 610;
  sheet.caption("ui::DiagramButton at revealT = 0, 0.27, 0.63, 0.81, 0.9, 1", 210, y);
  x = 210;
  for (const double t : {0.0, 0.27, 0.63, 0.81, 0.9, 1.0}) {
    auto button = ui::DiagramButton::create({0, 0, 33, 49}, "Ask", "interrogate");
    // Sets the unfolding directly to a given point instead of letting an animation run to it.
    button->set_revealT(t);
    sheet.place(button, x + 10, y + 34);
    x += 62;
  }

  // Revealing text: a fixed-width field caught at several points of its
  // reveal, and one revealed at once.
  y = 700;
  sheet.caption("ui::RevealTextField, 130 px wide: after 1, 12 and 40 characters; revealAll", 4, y);
  const std::string story =
      "The checkpoint at Kelmstad opens today after six years. Only citizens of Velmora may "
      "enter. Look at the nation on every passport.";
  x = 4;
  // A count is the number of characters to reveal; -1 stands for revealAll. The counts must stay
  // below the length of the story, because the loop below ends when revealIndex reaches them.
  for (const int chars : {1, 12, 40, -1}) {
    auto field = ui::RevealTextField::create("regular");
    field->setWidth(130);
    field->set_multiLine(true);
    field->set_color(0xE0E9C7);
    field->set_text(story);
    if (chars < 0) {
      field->revealAll();
    } else {
      // Time stands still; each step is told one character is due.
      while (field->revealIndex < chars) {
        field->revealCountdown = -0.001;
        field->stepReveal();
      }
    }
    sheet.place(field, x, y + 14);
    // Fields 130 wide at steps of 148 leave gaps of 18; the fourth runs from 448 to 578 and still
    // fits the sheet.
    x += 148;
  }
  // A word wider than the field is broken.
  auto narrow = ui::RevealTextField::create("regular");
  narrow->setWidth(60);
  narrow->set_multiLine(true);
  narrow->set_color(0xC9B458);
  narrow->set_text("Checkpoint-inspectorate headquarters");
  narrow->revealAll();
  sheet.place(narrow, 4, y + 120);
  sheet.caption("a word wider than its 60 px field breaks", 70, y + 120);

  // Speech bubbles of several lengths, fully open: left, centred with its
  // tail, right; then one caught while it opens and one while it closes.
  y = 900;
  sheet.caption("ui::SpeechBubble: left, centred with tail, right (open); opening; closing", 4, y);
  const auto openBubble = [&](ui::Align align, const std::string& text, double bx, double by,
                              double seconds) {
    auto bubble = sheet.place(ui::SpeechBubble::create(true), bx, by);
    bubble->set_align(align);
    bubble->showText(text);
    // Runs the bubble's own state machine by hand in steps of 0.05: a seconds value of 1 takes
    // about twenty steps and opens it fully, while 0.3 takes about six and catches it on the way.
    for (double t = 0; t < seconds; t += 0.05) bubble->stater.step(0.05);
    return bubble;
  };
  openBubble(ui::Align::LEFT, "Your documents.", 4, y + 14, 1);
  openBubble(ui::Align::LEFT, "A card? The office in Korvalla never sent me one.", 4, y + 36, 1);
  openBubble(ui::Align::LEFT,
             "Inspector, listen. In Orzhensk the hospitals are full. A fever, from the east.", 4, y + 72, 1);
  openBubble(ui::Align::CENTER, "Next!", 200, y + 14, 1);
  openBubble(ui::Align::CENTER, "Thank you, inspector.", 200, y + 44, 1);
  openBubble(ui::Align::RIGHT, "What is the purpose of your visit?", 400, y + 14, 1);
  openBubble(ui::Align::RIGHT, "Did I say that? I meant what the paper says.", 400, y + 34, 1);
  openBubble(ui::Align::CENTER, "Opening...", 440, y + 84, 0.3);
  {
    auto closing = openBubble(ui::Align::RIGHT, "Closing now.", 590, y + 84, 1);
    // The bubble is opened fully first, then sent to "off" and given five steps, 0.25 in all, so
    // that it is caught before it has gone.
    closing->stater.go("off");
    for (int i = 0; i < 5; ++i) closing->stater.step(0.05);
  }

  // The speech column: inspector left, entrant right, the top line
  // scrolling away.
  sheet.caption("ui::SpeechChat, 180 wide, clipped to 120 high, its top line scrolling away", 4, y + 140);
  {
    // The clipping sits on a parent sprite, so the column can scroll inside a window that stays
    // where it is.
    auto clip = sheet.place(std::make_shared<kit::Sprite>(), 4, y + 154);
    clip->set_scrollRect(Rectangle(0, 0, 200, 120));
    auto chat = std::make_shared<ui::SpeechChat>(180);
    clip->addChild(chat);
    // Frames are delivered by hand here: one before the first line is added, and another once the
    // clock has been moved.
    chat->onEnterFrame();
    chat->addText("Next. Your documents.", true);
    chat->addText("Here are my documents.", false);
    chat->addText("What is the purpose of your visit?", true);
    chat->addText("Plans change, inspector.", false);
    // Ten steps of 0.1 open the bubbles in full; otherwise they would be drawn at the start of
    // their opening.
    for (const auto& bubble : chat->bubbles)
      for (int i = 0; i < 10; ++i) bubble->stater.step(0.1);
    // The fixed time source would leave the clock where it is, so it is set by hand. The frame
    // after it must come second, as it lays the column out for the new time.
    chat->clock.setTime(4.25);
    chat->onEnterFrame();
  }

  // The pointers, and a glow around a document's hit area.
  sheet.caption("ui::MouseCursor: arrow, hand, custom", 230, y + 170);
  const auto pointer = [&](const std::string& which, double px) {
    auto cursor = sheet.place(ui::MouseCursor::create(), px, y + 190);
    // Both built-in pictures are switched explicitly, so "custom" hides the two and shows just the
    // added one.
    cursor->handBitmap->set_visible(which == "hand");
    cursor->arrowBitmap->set_visible(which == "arrow");
    if (which == "custom") {
      auto custom = std::make_shared<kit::Bitmap>(Art::getBitmapData("assets/UnstashIcon.png"));
      // Centres the picture on the cursor's origin. A 40 x 30 picture goes to (-20, -15); floor
      // keeps odd sizes on whole pixels, so a width of 9 gives -5.
      custom->set_x(-std::floor(custom->get_width() * 0.5));
      custom->set_y(-std::floor(custom->get_height() * 0.5));
      cursor->addChild(custom);
      // A centred picture reaches above its origin, so this one is placed 16 lower: 30 high, it
      // starts at y + 191, level with the other two at y + 190.
      cursor->set_y(y + 206);
    }
    // Called before the sheet is rendered, so the drawing relies on dispose leaving the cursor's
    // bitmaps in place.
    cursor->dispose();
  };
  pointer("arrow", 236);
  pointer("hand", 262);
  pointer("custom", 310);
  sheet.caption("ui::TouchGlows: a paper, a small area", 400, y + 170);
  {
    auto paper = std::make_shared<kit::Shape>();
    paper->get_graphics().beginFill(0xD8CFB0);
    paper->get_graphics().drawRect(0, 0, 60, 40);
    paper->get_graphics().endFill();
    sheet.place(paper, 400, y + 196);
    // At (0, 0) the container's coordinates are the sheet's, so the areas are given in sheet
    // positions. The first equals the paper's rectangle; the second, 8 x 8, is far smaller than
    // the glow picture.
    auto glows = sheet.place(std::make_shared<ui::TouchGlows>(), 0, 0);
    glows->createGlow({400, y + 196, 60, 40});
    glows->createGlow({510, y + 200, 8, 8});
  }

  auto canvas = BitmapData::create(kSheetWidth, kSheetHeight, true, kBackground);
  canvas->draw(*sheet.root);
  auto doubled = BitmapData::create(kSheetWidth * 2, kSheetHeight * 2, true, 0);
  // Enlarges the finished canvas rather than drawing the widgets again at double scale, so the
  // 1200 x 2360 picture shows the same pixels, only bigger.
  const kit::Matrix twice(2, 0, 0, 2, 0, 0);
  doubled->draw(*canvas, &twice);
  // Written before the checks, so the picture is there to look at even when one of them fails. The
  // build has to define CHECKPOINT_BUILD_DIR as a string.
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/ui-sheet.png", doubled->encodePng());

  // The sheet shows something in every section.
  for (const Rectangle& r :
       {Rectangle(4, 4, 570, 320), Rectangle(210, 352, 360, 50), Rectangle(210, 420, 360, 100),
        Rectangle(210, 544, 360, 60), Rectangle(210, 620, 380, 70), Rectangle(4, 714, 580, 60),
        Rectangle(4, 914, 590, 100), Rectangle(4, 1054, 200, 110), Rectangle(230, 1084, 100, 40),
        Rectangle(380, 1084, 190, 60)})
    EXPECT_NE(canvas->getColorBoundsRect(0xFFFFFFFF, kBackground, false).intersection(r).width, 0)
        << r.toString();
  // Gives the clock back to later tests. EXPECT does not leave the test on failure, so a failed
  // check above still gets here.
  kit::System::setTimeSource(nullptr);
}
