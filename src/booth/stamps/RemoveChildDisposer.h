#pragma once

#include <memory>

#include "core/IDisposable.h"

namespace kit {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace kit

namespace booth {

// Takes one display object off the container it was put in, when its owner
// is disposed: for something an object places outside its own display
// tree (the stamp tray's margin area on the game root).
//
// The container is not kept alive by this. dispose() removes the child
// only while both still exist and the child still lies in that container
// (a child moved elsewhere, or already removed, is left alone); the fields
// keep their values, so a second dispose does nothing more.
class RemoveChildDisposer : public IDisposable {
 public:
  RemoveChildDisposer(const std::shared_ptr<kit::DisplayObjectContainer>& parent,
                      std::shared_ptr<kit::DisplayObject> child);

  std::weak_ptr<kit::DisplayObjectContainer> parent;
  std::shared_ptr<kit::DisplayObject> child;

  void dispose() override;
};

}  // namespace booth
