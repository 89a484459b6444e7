#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/IDisposable.h"
#include "kit/Bitmap.h"
#include "kit/EventDispatcher.h"
#include "kit/Point.h"
#include "kit/Sprite.h"

namespace kit {
class DisplayObject;
class Stage;
}  // namespace kit

namespace ui {

// An object that may ask for its own mouse pointer picture: asked every
// frame while it (or something inside it) lies under the pointer, with the
// pointer in its own coordinates. Answers an asset name for
// Art::getBitmapData, or none for no wish there. Must be cheap.
class MouseCursorTarget {
 public:
  virtual ~MouseCursorTarget() = default;
  virtual std::optional<std::string> getCursorAssetName(const kit::Point& localPoint) = 0;
};

// Carried by the booth's console strip, which lies over the desk's edge:
// when it is the topmost object under the pointer and something lies
// below it, the click target is that object below.
class IConsoleStrip {
 public:
  virtual ~IConsoleStrip() = default;
};

// The game's own pixel-art mouse pointer. Every frame it shows, at the
// mouse position, the arrow, the hand over anything clickable, or a picture
// that the object under the pointer asks for (MouseCursorTarget). The game
// object adds it to the stage above itself and scales it by the pixel
// scale, so it is drawn at window resolution like the canvas's pixels.
// While it shows (on the stage and visible) the system pointer is hidden.
class MouseCursor : public kit::Sprite, public IDisposable {
 public:
  // Follows the mouse of `stage` (the program's stage when none is given;
  // without any it never moves). Throws the asset pack's error without
  // "assets/CursorHand.png" or "assets/CursorArrow.png".
  explicit MouseCursor(std::shared_ptr<kit::Stage> stage = nullptr);
  ~MouseCursor() override;
  static std::shared_ptr<MouseCursor> create(std::shared_ptr<kit::Stage> stage = nullptr);

  // Hot spot (6, 2) of its picture.
  std::shared_ptr<kit::Bitmap> handBitmap;
  // Hot spot (1, 1) of its picture.
  std::shared_ptr<kit::Bitmap> arrowBitmap;
  // The pictures asked for so far, by asset name, each centred on the hot
  // spot; kept for reuse.
  std::map<std::string, std::shared_ptr<kit::Bitmap>> customBitmaps;

  // Stops following the mouse, shows the system pointer again and, when
  // this is the instance, clears it.
  void dispose() override;
  // One frame: moves to the mouse and picks the picture.
  void stage_onEnterFrame();
  // The object or one of its ancestors is a sprite with button mode and
  // the hand cursor on; a hidden object on the way up ends the search.
  static bool hasHandCursor(const kit::DisplayObject* displayObject);

  // The cursor made last, until it is disposed.
  static MouseCursor* get_instance();
  // The topmost visible object at a point of the stage (the program's stage
  // when none is given): a picture counts as the sprite holding it, and
  // the console strip gives way to what lies below it. Null for none.
  static std::shared_ptr<kit::DisplayObject> findClickTarget(const kit::Point& stagePoint,
                                                             kit::Stage* stage = nullptr);
  // The object and all its ancestors are visible.
  static bool isVisible(const kit::DisplayObject& displayObject);
  // Drawing order, topmost first: negative when a is drawn over b, positive
  // when under it, 0 for the same object or objects in different trees.
  static int32_t compareDepths(const kit::DisplayObject& a, const kit::DisplayObject& b);
  // No instance (for tests).
  static void reset();

 private:
  std::weak_ptr<kit::Stage> stage_;
  kit::ListenerHandle enterFrameHandle_;
};

}  // namespace ui
