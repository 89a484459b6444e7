#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/IDisposable.h"
#include "core/Stater.h"
#include "data/StoryPages.h"
#include "kit/Sprite.h"

namespace kit {
class Bitmap;
}
namespace ui {
class Button;
class RevealTextField;
}  // namespace ui

namespace screen {

// The player of a picture story (the intro of a new game, the story of an
// ending): one page at a time, a picture in a 240-pixel frame with its text
// typed under it and a "next" button below. A new page wipes in from the
// right edge of the frame to the left over 1 s, the old picture giving way
// column by column, then its text is typed letter by letter; the button
// shows once the text is complete. Pages whose condition fails are passed
// over. "next" on the last page calls whenDone.
//
// States of `stater`: "idle" (the button shows) and "flipping" (the page
// loads on entry, the wipe and then the typing run every frame, and leaving
// finishes the picture and the text at once).
class Intro : public kit::Sprite, public IDisposable {
 public:
  // The width of the picture frame; pictures are drawn this wide.
  static constexpr int32_t kFrameWidth = 240;
  static constexpr double kWipeTime = 1.0;
  // A page's sound plays this long after the page starts.
  static constexpr double kSoundDelay = 2.0;
  static constexpr int32_t kTextWidth = 380;

  // Builds the player and starts the first page at once.
  explicit Intro(std::vector<data::StoryPage> pages);
  ~Intro() override;
  Intro(const Intro&) = delete;
  Intro& operator=(const Intro&) = delete;

  std::function<void()> whenDone;
  Stater stater;
  std::shared_ptr<ui::RevealTextField> textField;
  // The picture being replaced (above) and the one being revealed.
  std::shared_ptr<kit::Bitmap> curBitmap;
  std::shared_ptr<kit::Bitmap> nexBitmap;
  std::vector<data::StoryPage> pages;
  int32_t pageIndex = 0;
  std::shared_ptr<ui::Button> nexButton;

  // Geometry for the canvas it was built on: the button's y, the pictures'
  // top and the centre line of the text.
  int32_t buttonY = 0;
  int32_t pictureY = 0;
  int32_t textCenterY = 0;

  // While flipping: shows the whole picture and text at once ("idle").
  void endFlipNow();
  void nexButton_onClick();
  // Whether the page's condition holds for the game's facts (a page
  // without one always shows).
  static bool pageShows(const data::StoryPage& page);
  // A page's text as shown: "$" + path gives that game fact's text (empty
  // when absent), any other text with each "&quote;" made a double quote.
  static std::string pageText(const data::StoryPage& page);

  void dispose() override;

 private:
  void loadPage();
  void stepWipe();
  // The two pictures at wipe progress c (0 to 1).
  void applyWipe(double c);
  void endWipe();
  bool disposed_ = false;
};

}  // namespace screen
