#pragma once

#include <memory>
#include <string>

#include "core/IDisposableAuto.h"
#include "core/MemberDisposal.h"

namespace kit {
class DisplayObject;
}  // namespace kit

// Member disposal: what a screen or widget releases when it goes.
class Helper {
 public:
  // Frees the bitmap data below the object if it is a display object,
  // then walks its members (see MemberDisposal). `run` is the list of the
  // objects already handled, shared by the recursion; null starts a new run.
  static void disposeMembers(IDisposableAuto& object, MemberDisposal::Run* run = nullptr);
  // Frees the bitmap data of a picture, or of every picture below a
  // container, and empties each container below it. The names "parent" and
  // "root" leave a container alone. The document object is never touched.
  static void disposeBitmaps(kit::DisplayObject* object, const std::string& name);

  // The program's document object, the root of the game's display list,
  // which disposal never descends into. Set by the game at start-up.
  static void setDocumentObject(const std::shared_ptr<kit::DisplayObject>& object);
  static void reset();
};
