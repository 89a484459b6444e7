/*
 * Takes a display object off its container, checking at the moment of disposal that the container
 * still exists and is still the child's parent.
 */
#include "booth/stamps/RemoveChildDisposer.h"

#include "kit/DisplayObject.h"
#include "kit/DisplayObjectContainer.h"

namespace booth {

RemoveChildDisposer::RemoveChildDisposer(const std::shared_ptr<kit::DisplayObjectContainer>& parent_,
                                         std::shared_ptr<kit::DisplayObject> child_)
    : parent(parent_), child(std::move(child_)) {}

void RemoveChildDisposer::dispose() {
  // The locked pointer keeps the container alive until the removal is done.
  const std::shared_ptr<kit::DisplayObjectContainer> container = parent.lock();
  if (!container || !child) return;
  if (child->get_parent() != container.get()) return;
  container->removeChild(*child);
}

}  // namespace booth
