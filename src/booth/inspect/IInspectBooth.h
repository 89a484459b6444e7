#pragma once

#include <optional>
#include <vector>

#include "booth/inspect/Inspectable.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"

namespace kit {
class DisplayObject;
}

namespace booth {

// What inspect mode and its magnifier need of the booth scene. The booth
// implements it; tests fake it with a few papers on a desk.
//
// Inspectable rectangles are in the coordinates of get_inspectSpace(), the
// booth scene's display object, in which inspect mode itself lies at (0, 0).
class IInspectBooth {
 public:
  virtual ~IInspectBooth() = default;

  // The inspectable under a stage point: the topmost visible document's
  // best field first, then the booth's fixed areas; none when nothing is
  // there (a field that may not be picked is still returned, with
  // selectable false).
  virtual std::optional<Inspectable> getInspectable(const kit::Point& stagePoint) = 0;
  // Every inspectable now visible: the fields of the open documents, the
  // documents themselves and the booth's fixed areas.
  virtual std::vector<Inspectable> getAllVisibleInspectables() = 0;
  // Every word on show besides the inspectables: those printed on the open
  // documents (their labels as well as their fields) and the lines said
  // at the window, one rectangle per text; inspect mode writes its verdict
  // clear of them where it can. None by default.
  virtual std::vector<kit::Rectangle> getPrintedWords() { return {}; }
  // The booth's own controls on show that inspect mode's verdict must never
  // cover, and what they say: the shutter switch and, while it shows, its
  // hint. None by default.
  virtual std::vector<kit::Rectangle> getControls() { return {}; }
  // The booth scene's display object: the space of the rectangles, and the
  // picture the magnifier enlarges.
  virtual kit::DisplayObject& get_inspectSpace() = 0;
};

}  // namespace booth
