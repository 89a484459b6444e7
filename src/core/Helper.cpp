/*
 * Frees the pictures below display objects and starts the member walk of an object that is going
 * away. disposeMembers first frees the object's own pictures, then has it list its members to a
 * MemberDisposal, which calls back into both functions for nested members. One Run passes through
 * that recursion and ends it on cycles.
 */
#include "core/Helper.h"

#include "kit/Bitmap.h"
#include "kit/DisplayObject.h"
#include "kit/DisplayObjectContainer.h"

namespace {

std::weak_ptr<kit::DisplayObject>& documentObject() {
  static std::weak_ptr<kit::DisplayObject> object;
  return object;
}

}  // namespace

void Helper::setDocumentObject(const std::shared_ptr<kit::DisplayObject>& object) {
  documentObject() = object;
}

void Helper::reset() { documentObject().reset(); }

void Helper::disposeBitmaps(kit::DisplayObject* object, const std::string& name) {
  if (object == nullptr) return;
  if (object == documentObject().lock().get()) return;
  if (object->kind() == kit::DisplayKind::BITMAP) {
    auto* bitmap = static_cast<kit::Bitmap*>(object);
    if (bitmap->get_bitmapData()) bitmap->get_bitmapData()->dispose();
    return;
  }
  if (!object->isContainer() || name == "parent" || name == "root") return;
  auto* container = static_cast<kit::DisplayObjectContainer*>(object);
  // Kept alive while its children are walked.
  const std::shared_ptr<kit::DisplayObject> keep = object->sharedFromThis();
  const int32_t n = container->get_numChildren();
  // The count is read again each turn because disposing a child may shrink the container. Children
  // get an empty name, so the "parent" and "root" rule holds for the outermost object only.
  for (int32_t i = 0; i < n && i < container->get_numChildren(); ++i) {
    const std::shared_ptr<kit::DisplayObject> child = container->getChildAt(i);
    disposeBitmaps(child.get(), "");
  }
  if (container->get_numChildren() > 0) container->removeChildren(0, container->get_numChildren() - 1);
}

void Helper::disposeMembers(IDisposableAuto& object, MemberDisposal::Run* run) {
  MemberDisposal::Run own;
  MemberDisposal::Run& r = run != nullptr ? *run : own;
  const void* self = dynamic_cast<const void*>(&object);
  disposeBitmaps(dynamic_cast<kit::DisplayObject*>(&object), "");
  // Entered before the walk, so that a member leading back to this object finds it handled.
  r.handled.push_back(self);
  MemberDisposal members(self, r);
  object.listMembers(members);
}
