/*
 * Paints a test picture into bitmaps in code, puts it on the stage and keeps it alive through
 * stage listeners. The helpers at the top each return a finished bitmap; the constructor wraps
 * them in sprites, a tile map and vector shapes. From then on the listeners turn the arrow, move
 * and redraw the pointer, and handle the keys. They capture this and use stage_, so dispose
 * removes them before it lets go of the stage.
 */
#include "shell/screen/testcard/TestCard.h"

#include <cstdint>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/Event.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardEvent.h"
#include "kit/MouseEvent.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/Tile.h"
#include "kit/Tilemap.h"
#include "kit/Tileset.h"
#include "media/PxBitmapFont.h"
#include "media/PxDefaultFontGenerator.h"

namespace {

constexpr int32_t kWidth = 570;
constexpr int32_t kHeight = 320;
constexpr int32_t kTile = 16;

void fill(kit::BitmapData& b, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb) {
  b.fillRect(kit::Rectangle(x, y, w, h), argb);
}

std::shared_ptr<kit::BitmapData> makeBackground() {
  auto b = kit::BitmapData::create(kWidth, kHeight, false, 0xFF203040u);
  // Grid lines every 30 pixels. They go down first, so that the frame, bars, ramp and labels paint
  // over them.
  for (int32_t x = 0; x < kWidth; x += 30) fill(*b, x, 0, 1, kHeight, 0xFF2C3E52u);
  for (int32_t y = 0; y < kHeight; y += 30) fill(*b, 0, y, kWidth, 1, 0xFF2C3E52u);
  // A one-pixel white frame shows where the canvas ends.
  fill(*b, 0, 0, kWidth, 1, 0xFFFFFFFFu);
  fill(*b, 0, kHeight - 1, kWidth, 1, 0xFFFFFFFFu);
  fill(*b, 0, 0, 1, kHeight, 0xFFFFFFFFu);
  fill(*b, kWidth - 1, 0, 1, kHeight, 0xFFFFFFFFu);
  const uint32_t bars[] = {0xFFFFFFFFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFF00FF00u,
                           0xFFFF00FFu, 0xFFFF0000u, 0xFF0000FFu, 0xFF000000u};
  // The bars leave a margin of 20 at the left and at least that at the right: 530 / 8 is 66 in
  // whole numbers, so the eight bars cover x 20 to 547.
  const int32_t barWidth = (kWidth - 40) / 8;
  for (int32_t i = 0; i < 8; ++i) fill(*b, 20 + i * barWidth, 20, barWidth, 50, bars[i]);
  // A grey ramp: every shade from black to white.
  const int32_t rampWidth = barWidth * 8;
  for (int32_t x = 0; x < rampWidth; ++x) {
    // Dividing by the width less one makes the last column pure white: with 528 columns, x = 527
    // gives 527 * 255 / 527 = 255. The step is less than one shade a column, so no shade is left
    // out.
    const uint32_t g = static_cast<uint32_t>(x * 255 / (rampWidth - 1));
    fill(*b, 20 + x, 74, 1, 14, 0xFF000000u | (g << 16) | (g << 8) | g);
  }
  // The built-in font has to be stored before the fetch below can find it by name. Without it the
  // card is still drawn, just without its labels.
  pxBitmapFont::PxDefaultFontGenerator::generateAndStoreDefaultFont();
  if (const auto font = pxBitmapFont::PxBitmapFont::fetch("default")) {
    font->render(*b, "CHECKPOINT TEST CARD", 0xFFFFFF, 1.0, 20, 96, 1);
    font->render(*b, "ESCAPE QUITS   F11 FULL SCREEN", 0xA0B0C0, 1.0, 20, 296, 1);
  }
  return b;
}

// An arrow with a red corner, so that every turn and mirror shows.
std::shared_ptr<kit::BitmapData> makeArrow(int32_t size) {
  auto b = kit::BitmapData::create(size, size, true, 0);
  const int32_t mid = size / 2;
  // The head of the arrow, a row at a time. The width stays even and grows by 2 every second row,
  // which keeps it centred on mid: for size 48, row 0 is 2 wide from x = 23, row 23 is 24 wide
  // from x = 12.
  for (int32_t y = 0; y < mid; ++y) fill(*b, mid - y / 2 - 1, y + 2, y + 2 - (y % 2), 1, 0xFFFFD040u);
  // The shaft starts at mid and overlaps the last two rows of the head, so no gap shows. For size
  // 48 it is 12 wide from x = 18 and ends 2 pixels above the lower edge.
  fill(*b, mid - size / 8, mid, size / 4, mid - 2, 0xFFFFD040u);
  fill(*b, 0, 0, size / 4, size / 4, 0xFFE03030u);
  return b;
}

std::shared_ptr<kit::BitmapData> makeTileSheet() {
  auto b = kit::BitmapData::create(kTile * 4, kTile, true, 0);
  // Grass with light dots.
  fill(*b, 0, 0, kTile, kTile, 0xFF3A8A3Au);
  // The remainders scatter the dots and keep them inside the first tile: i = 3 gives 21 % 16 = 5
  // and 18 % 16 = 2.
  for (int32_t i = 0; i < 6; ++i) b->setPixel32((i * 7) % kTile, (i * 5 + 3) % kTile, 0xFF8ADA6Au);
  // Brick.
  fill(*b, kTile, 0, kTile, kTile, 0xFFA04030u);
  for (int32_t y = 3; y < kTile; y += 4) fill(*b, kTile, y, kTile, 1, 0xFFD0C0B0u);
  // The upright joints alternate between 11 and 4 from course to course, and their height of 3
  // ends them at the mortar line.
  for (int32_t y = 0; y < kTile; y += 4) fill(*b, kTile + ((y / 4) % 2 ? 4 : 11), y, 1, 3, 0xFFD0C0B0u);
  // Water.
  fill(*b, kTile * 2, 0, kTile, kTile, 0xFF2050B0u);
  // The waves start at y = 2, 7 and 12, shifted by 2, 1 and 0. At 10 wide they end well before the
  // flag's tile.
  for (int32_t y = 2; y < kTile; y += 5) fill(*b, kTile * 2 + (y % 3), y, 10, 1, 0xFF80B0F0u);
  // A flag pointing right, which the map also shows mirrored.
  fill(*b, kTile * 3, 0, kTile, kTile, 0xFF404040u);
  fill(*b, kTile * 3 + 3, 2, 1, 12, 0xFFFFFFFFu);
  fill(*b, kTile * 3 + 4, 2, 9, 5, 0xFFE0E020u);
  return b;
}

}  // namespace

// The stage is kept as a bare pointer and must live until dispose has run. An empty quit is
// allowed: Escape and F11 then do nothing here.
TestCard::TestCard(kit::Stage& stage, std::function<void()> quit) : stage_(&stage), quit_(std::move(quit)) {
  card_ = std::make_shared<kit::Sprite>();
  card_->set_name("testCard");
  auto background = std::make_shared<kit::Bitmap>(makeBackground());
  background->set_name("background");
  card_->addChild(background);

  auto sheet = std::make_shared<kit::Tileset>(makeTileSheet());
  // The order of these rectangles gives the tile ids used below: 0 grass, 1 brick, 2 water, 3
  // flag.
  for (int32_t i = 0; i < 4; ++i) sheet->addRect(kit::Rectangle(i * kTile, 0, kTile, kTile));
  tiles_ = std::make_shared<kit::Tilemap>(kTile * 12, kTile * 4, sheet, false);
  tiles_->set_name("tiles");
  tiles_->set_x(20);
  tiles_->set_y(130);
  for (int32_t row = 0; row < 4; ++row) {
    for (int32_t col = 0; col < 12; ++col) {
      // The upper three rows run through ids 0 to 2, shifted by one in each row, so the pattern is
      // diagonal; the last row is flags.
      const int32_t id = row < 3 ? (row + col) % 3 : 3;
      auto tile = std::make_shared<kit::Tile>(id, col * kTile, row * kTile);
      // The right half of the flag row is mirrored. With the origin at 8, x has to move by 8 as
      // well for the tile to stay in its cell: column 6 sits at x = 104 and still covers 96 to
      // 112.
      if (row == 3 && col >= 6) {
        // Mirrored about its own middle.
        tile->set_originX(kTile / 2.0);
        tile->set_x(col * kTile + kTile / 2.0);
        tile->set_scaleX(-1);
      }
      tiles_->addTile(tile);
    }
  }
  card_->addChild(tiles_);

  auto shapes = std::make_shared<kit::Sprite>();
  shapes->set_name("shapes");
  shapes->set_x(240);
  shapes->set_y(130);
  kit::Graphics& g = shapes->get_graphics();
  g.beginFill(0x506070);
  g.drawRoundRect(0, 0, 130, 64, 16, 16);
  g.endFill();
  g.beginFill(0xF0A020, 0.8);
  g.drawCircle(40, 32, 22);
  g.endFill();
  g.lineStyle(1, 0xFFFFFF);
  g.moveTo(70, 10);
  g.lineTo(120, 54);
  g.moveTo(70, 54);
  g.lineTo(120, 10);
  card_->addChild(shapes);

  spinner_ = std::make_shared<kit::Sprite>();
  spinner_->set_name("spinner");
  spinner_->set_x(460);
  spinner_->set_y(180);
  auto arrow = std::make_shared<kit::Bitmap>(makeArrow(48));
  // Half the picture's size of 48 to the left and up, so that the spinner turns about the arrow's
  // middle and not its corner.
  arrow->set_x(-24);
  arrow->set_y(-24);
  spinner_->addChild(arrow);
  card_->addChild(spinner_);

  pointer_ = std::make_shared<kit::Sprite>();
  pointer_->set_name("pointer");
  // The pointer lies right under the mouse; taking no mouse input, it does not become the target
  // in place of what is below it. It stays hidden until the first mouse event gives it a position.
  pointer_->set_mouseEnabled(false);
  pointer_->set_visible(false);
  drawPointer();

  stage.addChild(card_);
  // Added after the card, so that it is drawn above it.
  stage.addChild(pointer_);
  // The card draws its own pointer.
  stage.set_systemCursorVisible(false);

  listeners_.push_back(stage.addEventListener(kit::Event::ENTER_FRAME, [this](kit::Event&) {
    spinner_->set_rotation(spinner_->get_rotation() + 2);
  }));
  listeners_.push_back(
      stage.addMouseListener(kit::MouseEvent::MOUSE_MOVE, [this](kit::MouseEvent&) { followPointer(); }));
  listeners_.push_back(stage.addMouseListener(kit::MouseEvent::MOUSE_DOWN, [this](kit::MouseEvent&) {
    pressed_ = true;
    // Placed here too, as a press may come without a move before it, while the pointer is still
    // hidden. pressed_ is set first because drawPointer picks the shape from it.
    followPointer();
    drawPointer();
  }));
  listeners_.push_back(stage.addMouseListener(kit::MouseEvent::MOUSE_UP, [this](kit::MouseEvent&) {
    pressed_ = false;
    followPointer();
    drawPointer();
  }));
  listeners_.push_back(
      stage.addEventListener(kit::Event::MOUSE_LEAVE, [this](kit::Event&) { pointer_->set_visible(false); }));
  // Repeats of a held F11 are ignored; otherwise the window would flip back and forth for as long
  // as the key is down.
  listeners_.push_back(stage.addKeyboardListener(kit::KeyboardEvent::KEY_DOWN, [this](kit::KeyboardEvent& e) {
    if (e.keyCode == kit::Keyboard::ESCAPE) {
      if (quit_) quit_();
    } else if (e.keyCode == kit::Keyboard::F11 && !e.repeat && quit_) {
      // On its own the card switches full screen itself; inside the game
      // (no quit of its own) the game does, as on every screen.
      stage_->set_displayState(stage_->isFullScreen() ? kit::StageDisplayState::NORMAL
                                                      : kit::StageDisplayState::FULL_SCREEN);
    }
  }));
}

TestCard::~TestCard() { dispose(); }

// May be called more than once, and the destructor calls it again: the listener list is empty by
// then and the null stage_ ends the call early.
void TestCard::dispose() {
  for (const kit::ListenerHandle& h : listeners_) h.remove();
  listeners_.clear();
  if (stage_ == nullptr) return;
  // Asks for the current parent instead of assuming the stage, since an owner may have moved the
  // card or the pointer elsewhere or taken it off.
  if (card_ && card_->get_parent() != nullptr) card_->get_parent()->removeChild(*card_);
  if (pointer_ && pointer_->get_parent() != nullptr) pointer_->get_parent()->removeChild(*pointer_);
  stage_->set_systemCursorVisible(true);
  stage_ = nullptr;
}

// Needs stage_, so it must not run after dispose.
void TestCard::followPointer() {
  pointer_->set_x(stage_->get_mouseX());
  pointer_->set_y(stage_->get_mouseY());
  pointer_->set_visible(true);
}

void TestCard::drawPointer() {
  kit::Graphics& g = pointer_->get_graphics();
  // The old shape has to go first, or the cross and the square would pile up. Both are drawn round
  // the origin, which followPointer puts at the mouse.
  g.clear();
  if (pressed_) {
    g.beginFill(0xE03030);
    g.drawRect(-10, -10, 20, 20);
    g.endFill();
    return;
  }
  // Two fills: within one, the crossing would be a hole (even-odd rule).
  g.beginFill(0xFFFFFF);
  g.drawRect(-12, -1, 24, 2);
  g.endFill();
  g.beginFill(0xFFFFFF);
  g.drawRect(-1, -12, 2, 24);
  g.endFill();
}
