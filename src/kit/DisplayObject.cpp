/*
 * Answers questions of geometry about the display tree: transforms between spaces, bounds, sizes
 * and hit tests. Each answer is worked out afresh from the current transforms, by following parent
 * links upwards or children downwards. Bounds carry rectangles outwards into one Extent, while hit
 * tests carry the point inwards through inverted matrices. Global coordinates are what remains
 * after the topmost object's own matrix is applied.
 */
#include "kit/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "kit/DisplayObjectContainer.h"
#include "kit/Stage.h"

namespace kit {

// Axis-aligned extent gathered from transformed rectangles.
struct DisplayObject::Extent {
  // The first point sets all four edges; starting from a zero box would pull the origin into every
  // result.
  bool any = false;
  double l = 0, t = 0, r = 0, b = 0;
  void add(const Point& p) {
    if (!any) {
      l = r = p.x;
      t = b = p.y;
      any = true;
      return;
    }
    l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
  }
  // All four corners are needed once there is rotation: a 10 by 10 square turned by 45 degrees is
  // about 14.14 wide, yet its corners (0,0) and (10,10) both land at x = 0.
  void addRect(const Rectangle& rc, const Matrix& m) {
    add(m.transformPoint({rc.x, rc.y}));
    add(m.transformPoint({rc.right(), rc.y}));
    add(m.transformPoint({rc.right(), rc.bottom()}));
    add(m.transformPoint({rc.x, rc.bottom()}));
  }
};

DisplayObject::~DisplayObject() = default;

Stage* DisplayObject::get_stage() const {
  DisplayObject* r = get_root();
  // The cast relies on the kind STAGE being given to Stage objects alone.
  return r->kind_ == DisplayKind::STAGE ? static_cast<Stage*>(r) : nullptr;
}

DisplayObject* DisplayObject::get_root() const {
  const DisplayObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return const_cast<DisplayObject*>(o);
}

EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

Matrix DisplayObject::getFullMatrix() const {
  if (!scrollRect_) return matrix_;
  // With a scroll rectangle at x = 30, content at x = 30 moves to 0 before the object's own scale,
  // rotation and position apply.
  Matrix m(1, 0, 0, 1, -scrollRect_->x, -scrollRect_->y);
  m.concat(matrix_);
  return m;
}

Matrix DisplayObject::getConcatenatedMatrix() const {
  Matrix m = getFullMatrix();
  for (const DisplayObject* p = parent_; p != nullptr; p = p->parent_) m.concat(p->getFullMatrix());
  return m;
}

Point DisplayObject::localToGlobal(const Point& p) const { return getConcatenatedMatrix().transformPoint(p); }

Point DisplayObject::globalToLocal(const Point& p) const {
  Matrix inv;
  // A transform that cannot be inverted, such as one with zero scale, yields the point (0, 0).
  if (!getConcatenatedMatrix().invertInto(inv)) return {};
  return inv.transformPoint(p);
}

bool DisplayObject::contentRect(Rectangle& /*out*/, bool /*withStrokes*/) const { return false; }

bool DisplayObject::hitTestContent(const Point& /*local*/, HitMode /*mode*/) const { return false; }

void DisplayObject::addBounds(const Matrix& toSpace, Extent& e, bool withStrokes) const {
  // A scroll rectangle stands for the whole subtree: it counts at full size even over smaller
  // content, and the children are not visited.
  if (scrollRect_) {
    e.addRect(*scrollRect_, toSpace);
    return;
  }
  Rectangle own;
  if (contentRect(own, withStrokes)) e.addRect(own, toSpace);
  if (!isContainer()) return;
  for (const auto& child : static_cast<const DisplayObjectContainer*>(this)->children()) {
    if (!child->visible_) continue;
    Matrix m = child->getFullMatrix();
    // The child's own transform comes first, then the way from this object to the target space.
    m.concat(toSpace);
    child->addBounds(m, e, withStrokes);
  }
}

Rectangle DisplayObject::boundsWith(const Matrix& toSpace, bool withStrokes) const {
  Extent e;
  addBounds(toSpace, e, withStrokes);
  // Without any content the result is an empty rectangle at the place where this object's origin
  // lands.
  if (!e.any) {
    const Point o = toSpace.transformPoint({0, 0});
    return {o.x, o.y, 0, 0};
  }
  return {e.l, e.t, e.r - e.l, e.b - e.t};
}

namespace {
Matrix toTargetSpace(const DisplayObject& o, const DisplayObject* target) {
  Matrix m = o.getConcatenatedMatrix();
  if (target != nullptr) {
    Matrix inv;
    // If the target's transform cannot be inverted, the result stays in global coordinates.
    if (target->getConcatenatedMatrix().invertInto(inv)) m.concat(inv);
  }
  return m;
}
}  // namespace

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  return boundsWith(toTargetSpace(*this, targetSpace), true);
}

Rectangle DisplayObject::getRect(const DisplayObject* targetSpace) const {
  return boundsWith(toTargetSpace(*this, targetSpace), false);
}

double DisplayObject::get_width() const { return boundsWith(getFullMatrix(), true).width; }
double DisplayObject::get_height() const { return boundsWith(getFullMatrix(), true).height; }

void DisplayObject::set_width(double w) {
  // Measured under the identity matrix, so the present scale does not enter: content 50 wide set
  // to 100 gets scale 2, or -2 if it was mirrored.
  const double own = boundsWith(Matrix(), true).width;
  // Content of no width cannot be scaled to a size, and dividing by it would spoil the scale; NaN
  // and infinity are ignored too.
  if (own == 0 || !std::isfinite(w)) return;
  set_scaleX((orientation_.scaleX < 0 ? -w : w) / own);
}

void DisplayObject::set_height(double h) {
  const double own = boundsWith(Matrix(), true).height;
  if (own == 0 || !std::isfinite(h)) return;
  set_scaleY((orientation_.scaleY < 0 ? -h : h) / own);
}

bool DisplayObject::hitTestLocal(const Point& local, HitMode mode) const {
  if (scrollRect_ && !scrollRect_->contains(local.x, local.y)) return false;
  if (isContainer()) {
    const auto& kids = static_cast<const DisplayObjectContainer*>(this)->children();
    // Goes from the topmost child down and stops at the first hit; the object's own content lies
    // beneath its children and is asked last.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      const DisplayObject& child = **it;
      if (!child.visible_) continue;
      Matrix inv;
      // A child squeezed to nothing covers no area, so it is passed over with its subtree.
      if (!child.getFullMatrix().invertInto(inv)) continue;
      if (child.hitTestLocal(inv.transformPoint(local), mode)) return true;
    }
  }
  return hitTestContent(local, mode);
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
  // Tests the upright box around the object, so a rotated object is also hit in the box's empty
  // corners.
  if (!shapeFlag) return getBounds(nullptr).contains(x, y);
  Matrix inv;
  if (!getConcatenatedMatrix().invertInto(inv)) return false;
  return hitTestLocal(inv.transformPoint({x, y}), HitMode::SHAPE);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
  return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

double DisplayObject::get_mouseX() const {
  const Stage* s = get_stage();
  return s != nullptr ? globalToLocal({s->get_mouseX(), s->get_mouseY()}).x : 0;
}

double DisplayObject::get_mouseY() const {
  const Stage* s = get_stage();
  return s != nullptr ? globalToLocal({s->get_mouseX(), s->get_mouseY()}).y : 0;
}

DisplayObject* DisplayObject::fromTarget(EventDispatcher* target) {
  return dynamic_cast<DisplayObject*>(target);
}

}  // namespace kit
