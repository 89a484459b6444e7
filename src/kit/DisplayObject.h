#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/BlendMode.h"
#include "kit/ColorTransform.h"
#include "kit/EventDispatcher.h"
#include "kit/Matrix.h"
#include "kit/Placed.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"

namespace kit {

class DisplayObjectContainer;
class Graphics;
class Stage;

// What a display object is, for the renderer and the hit tests, which
// switch on it instead of asking each pixel through a virtual call.
enum class DisplayKind : uint8_t { OBJECT, SHAPE, BITMAP, TILEMAP, CONTAINER, SPRITE, STAGE };

// How hit tests treat content: SHAPE asks each picture pixel's alpha and
// each fill's area; MOUSE is what the pointer hits (fills by their area,
// pictures and tile maps by their rectangle, as the platform does).
enum class HitMode : uint8_t { SHAPE, MOUSE };

// A node of the display list. Its transform maps its own (content)
// coordinates into its parent's: first the scroll rectangle's offset,
// then scale, rotation (degrees) and position. A parent holds its
// children; a child points back without owning.
class DisplayObject : public EventDispatcher,
                      public std::enable_shared_from_this<DisplayObject>,
                      public Placed {
 public:
  ~DisplayObject() override;

  DisplayKind kind() const { return kind_; }
  bool isContainer() const { return kind_ >= DisplayKind::CONTAINER; }

  const std::string& get_name() const { return name_; }
  void set_name(const std::string& name) { name_ = name; }

  // Its position, scale, rotation, alpha, visibility and matrix: Placed.

  // The transform.colorTransform; the alpha property multiplies it.
  const ColorTransform& get_colorTransform() const { return colorTransform_; }
  void set_colorTransform(const ColorTransform& ct) { colorTransform_ = ct; }
  BlendMode get_blendMode() const { return blendMode_; }
  void set_blendMode(BlendMode m) { blendMode_ = m; }

  // Only the part of the content inside this rectangle (content
  // coordinates) shows, with its top-left corner at the object's origin.
  const std::optional<Rectangle>& get_scrollRect() const { return scrollRect_; }
  void set_scrollRect(const std::optional<Rectangle>& r) { scrollRect_ = r; }
  // An opaque 0xRRGGBB colour filled behind the content's bounds.
  const std::optional<uint32_t>& get_opaqueBackground() const { return opaqueBackground_; }
  void set_opaqueBackground(const std::optional<uint32_t>& c) { opaqueBackground_ = c; }
  // Kept for the code that sets it; it changes nothing in our renderer.
  bool get_cacheAsBitmap() const { return cacheAsBitmap_; }
  void set_cacheAsBitmap(bool v) { cacheAsBitmap_ = v; }

  // Pointer options. An object that is not mouse-enabled lets the pointer
  // through to what lies below it (its children still take it).
  bool get_mouseEnabled() const { return mouseEnabled_; }
  void set_mouseEnabled(bool v) { mouseEnabled_ = v; }
  bool get_doubleClickEnabled() const { return doubleClickEnabled_; }
  void set_doubleClickEnabled(bool v) { doubleClickEnabled_ = v; }

  DisplayObjectContainer* get_parent() const { return parent_; }
  // The stage this object is on, or null.
  Stage* get_stage() const;
  // The top of this object's tree (itself when it has no parent).
  DisplayObject* get_root() const;
  std::shared_ptr<DisplayObject> sharedFromThis() { return weak_from_this().lock(); }

  // Size of the bounds in the parent's coordinates; setting one changes
  // the scale so that the size becomes the value.
  double get_width() const;
  void set_width(double w);
  double get_height() const;
  void set_height(double h);

  // The bounds of the visible content (this object's and its visible
  // children's) in the coordinates of `targetSpace`; null means global
  // (stage) coordinates. getRect leaves line widths out.
  Rectangle getBounds(const DisplayObject* targetSpace) const;
  Rectangle getRect(const DisplayObject* targetSpace) const;

  // Content coordinates to global (stage) coordinates and back.
  Point localToGlobal(const Point& p) const;
  Point globalToLocal(const Point& p) const;
  // The transform from content to global coordinates.
  Matrix getConcatenatedMatrix() const;
  // The transform from content to parent coordinates: the matrix after
  // the scroll offset.
  Matrix getFullMatrix() const;

  // Whether the global point lies on this object: in its global bounds,
  // or with shapeFlag on its content itself (picture pixels of non-zero
  // alpha, fill areas, lines), inside any scroll rectangles.
  bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
  // Whether the global bounds of the two objects overlap.
  bool hitTestObject(const DisplayObject& other) const;

  // The pointer position in content coordinates (0 off the stage).
  double get_mouseX() const;
  double get_mouseY() const;

  // The event target as a display object, or null.
  static DisplayObject* fromTarget(EventDispatcher* target);

  // Hit test of this object's own content (not its children) at a point
  // in content coordinates.
  virtual bool hitTestContent(const Point& local, HitMode mode) const;
  // Hit test of the object's content and visible children at a point in
  // content coordinates, inside the scroll rectangle.
  bool hitTestLocal(const Point& local, HitMode mode) const;
  // The object's own content rectangle in content coordinates; false when
  // it has none.
  virtual bool contentRect(Rectangle& out, bool withStrokes) const;
  // The vector drawing of sprites and shapes; null for other objects.
  virtual const Graphics* graphicsOrNull() const { return nullptr; }

 protected:
  explicit DisplayObject(DisplayKind kind) : kind_(kind) {}
  EventDispatcher* bubbleParent() const override;
  std::shared_ptr<const void> lifeToken() const override { return weak_from_this().lock(); }

 private:
  friend class DisplayObjectContainer;
  struct Extent;
  void addBounds(const Matrix& toSpace, Extent& e, bool withStrokes) const;
  Rectangle boundsWith(const Matrix& toSpace, bool withStrokes) const;

  DisplayKind kind_;
  std::string name_;
  bool mouseEnabled_ = true;
  bool doubleClickEnabled_ = false;
  bool cacheAsBitmap_ = false;
  BlendMode blendMode_ = BlendMode::NORMAL;
  ColorTransform colorTransform_;
  std::optional<Rectangle> scrollRect_;
  std::optional<uint32_t> opaqueBackground_;
  DisplayObjectContainer* parent_ = nullptr;
};

}  // namespace kit
