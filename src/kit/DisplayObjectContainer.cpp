/*
 * Keeps a container's ordered child list in step with each child's parent link and sends the
 * events for joining and leaving. Additions end in addChildAt and removals in detach; changes of
 * order within one container send nothing. An added child is linked before its events go out, and
 * a removed one stays linked until they have been sent. Listeners run in the middle of these calls
 * and may change the tree, so the code holds shared pointers and looks at parents and positions
 * again afterwards.
 */
#include "kit/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

namespace kit {

namespace {

std::runtime_error rangeError(const char* operation, int32_t index, size_t count) {
  std::string text = std::string(operation) + ": index " + std::to_string(index) + " is outside ";
  // Handled apart because count - 1 would wrap around for an unsigned zero.
  if (count == 0) return std::runtime_error(text + "the children (there are none)");
  return std::runtime_error(text + "the children 0 to " + std::to_string(count - 1));
}

// The object and everything below it, parents before children.
void collect(const std::shared_ptr<DisplayObject>& o, std::vector<std::shared_ptr<DisplayObject>>& out) {
  out.push_back(o);
  if (!o->isContainer()) return;
  for (const auto& c : static_cast<const DisplayObjectContainer&>(*o).children()) collect(c, out);
}

// The list is complete before the first event goes out, so listeners can add or remove objects
// without disturbing the loop, and its shared pointers keep every receiver alive. Each object gets
// a fresh Event, so one listener stopping its event does not affect the next object.
void broadcast(const std::shared_ptr<DisplayObject>& root, const char* type) {
  std::vector<std::shared_ptr<DisplayObject>> all;
  collect(root, all);
  for (const auto& o : all) {
    Event e(type);
    o->dispatchEvent(e);
  }
}

}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
  // Children may outlive the container through shared pointers held elsewhere; their parent links
  // must not point at freed memory.
  for (const auto& c : children_) c->parent_ = nullptr;
}

// Searches by identity, not by name; the operation only serves the error text.
int32_t DisplayObjectContainer::indexOf(const DisplayObject& child, const char* operation) const {
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == &child) return static_cast<int32_t>(i);
  throw std::runtime_error(std::string(operation) + ": the object" +
                           (child.get_name().empty() ? "" : " \"" + child.get_name() + "\"") +
                           " is not a child of this container");
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(const std::shared_ptr<DisplayObject>& child) {
  // A child that is already here leaves its place first, so the last index is one lower: with
  // three children, moving the first to the top means index 2.
  const int32_t n = get_numChildren() - (child && child->parent_ == this ? 1 : 0);
  return addChildAt(child, n);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(const std::shared_ptr<DisplayObject>& child,
                                                                  int32_t index) {
  // These checks come before any change, so a call they refuse leaves the tree as it was.
  if (!child) throw std::runtime_error("addChild: the child is null");
  if (child->kind() == DisplayKind::STAGE) throw std::runtime_error("addChild: the stage cannot be a child");
  // A cycle would make the walks along parent links endless and let the shared pointers keep each
  // other alive.
  if (child->isContainer() && static_cast<const DisplayObjectContainer&>(*child).contains(this)) {
    throw std::runtime_error("addChild: an object cannot be added to itself or to an object below it");
  }
  // The end position is allowed, hence the + 1: with three children the message names 0 to 3.
  if (index < 0 || index > get_numChildren()) throw rangeError("addChildAt", index, children_.size() + 1);
  if (child->parent_ == this) {
    const int32_t from = indexOf(*child, "addChildAt");
    children_.erase(children_.begin() + from);
    // The index refers to the list after the erase. Index 3 among three children is accepted
    // above, but only two are left now, so it is cut to 2.
    children_.insert(children_.begin() + std::min<int32_t>(index, get_numChildren()), child);
    return child;
  }
  // The old parent sends its removal events before this container takes the child.
  if (child->parent_ != nullptr) child->parent_->removeChild(*child);
  // Listeners of that removal may have shortened this list, so the index is cut again.
  index = std::min<int32_t>(index, get_numChildren());
  children_.insert(children_.begin() + index, child);
  // Set before the event, so that it bubbles through the new ancestors.
  child->parent_ = this;
  Event added(Event::ADDED, true);
  child->dispatchEvent(added);
  // A listener may already have moved the child elsewhere; then the stage event is left out.
  if (child->parent_ == this && get_stage() != nullptr) broadcast(child, Event::ADDED_TO_STAGE);
  return child;
}

void DisplayObjectContainer::detach(int32_t index) {
  // A reference of its own, since the erase below may drop the last other one.
  const std::shared_ptr<DisplayObject> child = children_[index];
  Event removed(Event::REMOVED, true);
  // Sent while the child is still linked, so it bubbles through this container and listeners can
  // still reach the stage.
  child->dispatchEvent(removed);
  if (child->parent_ == this && get_stage() != nullptr) broadcast(child, Event::REMOVED_FROM_STAGE);
  // Listeners may have moved things; take the child out wherever it is now.
  const auto it = std::find(children_.begin(), children_.end(), child);
  // If a listener has already taken the child out, its parent link may name another container and
  // must be left alone.
  if (it != children_.end()) {
    children_.erase(it);
    child->parent_ = nullptr;
  }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject& child) {
  const int32_t i = indexOf(child, "removeChild");
  std::shared_ptr<DisplayObject> keep = children_[i];
  detach(i);
  return keep;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int32_t index) {
  if (index < 0 || index >= get_numChildren()) throw rangeError("removeChildAt", index, children_.size());
  std::shared_ptr<DisplayObject> keep = children_[index];
  detach(index);
  return keep;
}

void DisplayObjectContainer::removeChildren(int32_t beginIndex, int32_t endIndex) {
  // Clearing an empty container with the default arguments does nothing instead of throwing.
  if (children_.empty() && beginIndex == 0) return;
  // With five children, 1 to 3 removes three and leaves the first and the last. An endIndex below
  // beginIndex throws.
  const int32_t last = std::min<int32_t>(endIndex, get_numChildren() - 1);
  if (beginIndex < 0 || beginIndex > last) throw rangeError("removeChildren", beginIndex, children_.size());
  // Copied first because every removal shifts the later indices and listeners may reorder the
  // rest.
  std::vector<std::shared_ptr<DisplayObject>> gone(children_.begin() + beginIndex,
                                                   children_.begin() + last + 1);
  // Children that listeners have moved away meanwhile are skipped, and each position is looked up
  // anew.
  for (const auto& c : gone)
    if (c->parent_ == this) detach(indexOf(*c, "removeChildren"));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int32_t index) const {
  if (index < 0 || index >= get_numChildren()) throw rangeError("getChildAt", index, children_.size());
  return children_[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
  for (const auto& c : children_)
    if (c->get_name() == name) return c;
  return nullptr;
}

int32_t DisplayObjectContainer::getChildIndex(const DisplayObject& child) const {
  return indexOf(child, "getChildIndex");
}

void DisplayObjectContainer::setChildIndex(const DisplayObject& child, int32_t index) {
  const int32_t from = indexOf(child, "setChildIndex");
  if (index < 0 || index >= get_numChildren()) throw rangeError("setChildIndex", index, children_.size());
  const std::shared_ptr<DisplayObject> keep = children_[from];
  children_.erase(children_.begin() + from);
  // The index counts in the list without the child: moving A to 2 in A, B, C gives B, C, A.
  children_.insert(children_.begin() + index, keep);
}

void DisplayObjectContainer::swapChildren(const DisplayObject& a, const DisplayObject& b) {
  swapChildrenAt(indexOf(a, "swapChildren"), indexOf(b, "swapChildren"));
}

void DisplayObjectContainer::swapChildrenAt(int32_t a, int32_t b) {
  if (a < 0 || a >= get_numChildren()) throw rangeError("swapChildrenAt", a, children_.size());
  if (b < 0 || b >= get_numChildren()) throw rangeError("swapChildrenAt", b, children_.size());
  std::swap(children_[a], children_[b]);
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
  // Climbs from the object, so the cost depends on its depth and not on the size of this subtree;
  // null gives false.
  for (const DisplayObject* o = object; o != nullptr; o = o->get_parent())
    if (o == this) return true;
  return false;
}

namespace {
// p is in the content coordinates of c and is converted again for each level below.
void gatherUnder(const DisplayObjectContainer& c, const Point& p,
                 std::vector<std::shared_ptr<DisplayObject>>& out) {
  for (const auto& child : c.children()) {
    if (!child->get_visible()) continue;
    Matrix inv;
    if (!child->getFullMatrix().invertInto(inv)) continue;
    const Point local = inv.transformPoint(p);
    const auto& sr = child->get_scrollRect();
    // Content and scroll rectangle share the child's own coordinates; a point outside rules out
    // the whole subtree.
    if (sr && !sr->contains(local.x, local.y)) continue;
    // The child is added before its descendants because they are drawn over its own content.
    if (child->hitTestContent(local, HitMode::MOUSE)) out.push_back(child);
    if (child->isContainer()) gatherUnder(static_cast<const DisplayObjectContainer&>(*child), local, out);
  }
}
}  // namespace

std::vector<std::shared_ptr<DisplayObject>> DisplayObjectContainer::getObjectsUnderPoint(
    const Point& global) const {
  std::vector<std::shared_ptr<DisplayObject>> out;
  const Point local = globalToLocal(global);
  const auto& sr = get_scrollRect();
  // Checked here because gatherUnder looks only at the scroll rectangles of children; this
  // container itself is not put in the result.
  if (sr && !sr->contains(local.x, local.y)) return out;
  gatherUnder(*this, local, out);
  return out;
}

}  // namespace kit
