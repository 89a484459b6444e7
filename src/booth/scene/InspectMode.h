#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit {
class DisplayObject;
class MouseEvent;
}  // namespace kit

namespace booth {

// Where inspect mode enters the booth: the overlay through which the player
// picks two facts on the desk, the entrant or the booth and compares them.
// The booth makes one (through Booth::Options::makeInspectMode) on days
// with the INSPECT feature, puts its display object between the speech
// column and the cover, binds the four callbacks, and calls the rest:
// closes it while the border is busy, toggles it from the inspect key,
// opens it on a double-click, and asks it for the selected facts when the
// player interrogates. Inspect mode in turn asks the booth for what lies
// under a point (Booth::getInspectable, Booth::getAllVisibleInspectables).
class InspectMode {
 public:
  virtual ~InspectMode() = default;

  // Its overlay, a child of the booth.
  virtual std::shared_ptr<kit::DisplayObject> get_displayObject() const = 0;
  virtual bool get_open() const = 0;
  virtual bool set_open(bool open) = 0;
  // Opens on the area under the pointer of a double-click.
  virtual void quickInspect(kit::MouseEvent& event) = 0;
  // The fact paths of the selected inspectables, in selection order.
  virtual std::vector<std::string> getSelectedInspectableFactPaths() const = 0;
  // Drops listeners and display objects; once.
  virtual void dispose() = 0;

  // Bound by the booth.
  std::function<void()> whenOpen;
  std::function<void()> whenDenialEnabledClick;
  std::function<void()> whenInterrogateClick;
  std::function<void(const std::vector<std::string>& errors)> whenErrorFound;
};

}  // namespace booth
