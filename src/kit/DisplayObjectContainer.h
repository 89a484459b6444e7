#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/DisplayObject.h"

namespace kit {

// A display object that holds children, drawn in index order (the last
// child on top). Adding a child that has a parent moves it. Children
// joining or leaving a container on the stage receive "addedToStage" or
// "removedFromStage", and so does every object below them.
class DisplayObjectContainer : public DisplayObject {
 public:
  DisplayObjectContainer() : DisplayObject(DisplayKind::CONTAINER) {}
  ~DisplayObjectContainer() override;

  int32_t get_numChildren() const { return static_cast<int32_t>(children_.size()); }
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

  // Each returns the child. Adding null, the container itself or one of
  // its ancestors, or an index outside 0 ... numChildren, throws.
  std::shared_ptr<DisplayObject> addChild(const std::shared_ptr<DisplayObject>& child);
  std::shared_ptr<DisplayObject> addChildAt(const std::shared_ptr<DisplayObject>& child, int32_t index);
  // Removing an object that is not a child, or an index outside the
  // children, throws.
  std::shared_ptr<DisplayObject> removeChild(const DisplayObject& child);
  std::shared_ptr<DisplayObject> removeChildAt(int32_t index);
  // Removes the children from beginIndex to endIndex inclusive; endIndex is
  // cut to the last child.
  void removeChildren(int32_t beginIndex = 0, int32_t endIndex = 0x7FFFFFFF);
  std::shared_ptr<DisplayObject> getChildAt(int32_t index) const;
  // The first child of that name, or null.
  std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
  int32_t getChildIndex(const DisplayObject& child) const;
  void setChildIndex(const DisplayObject& child, int32_t index);
  void swapChildren(const DisplayObject& a, const DisplayObject& b);
  void swapChildrenAt(int32_t a, int32_t b);
  // True for the container itself and every object below it.
  bool contains(const DisplayObject* object) const;

  // When false the container itself is the target of every pointer event
  // over its children.
  bool get_mouseChildren() const { return mouseChildren_; }
  void set_mouseChildren(bool v) { mouseChildren_ = v; }
  bool get_tabChildren() const { return tabChildren_; }
  void set_tabChildren(bool v) { tabChildren_ = v; }

  // Every visible object below this one whose own content lies under the
  // global point (pictures by their rectangle, fills by their area), in
  // drawing order: the bottom one first.
  std::vector<std::shared_ptr<DisplayObject>> getObjectsUnderPoint(const Point& global) const;

 protected:
  explicit DisplayObjectContainer(DisplayKind kind) : DisplayObject(kind) {}

 private:
  int32_t indexOf(const DisplayObject& child, const char* operation) const;
  void detach(int32_t index);

  std::vector<std::shared_ptr<DisplayObject>> children_;
  bool mouseChildren_ = true;
  bool tabChildren_ = true;
};

}  // namespace kit
