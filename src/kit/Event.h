#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace kit {

class EventDispatcher;

// An event as it travels to its target and, when it bubbles, up through
// the target's parents. Listeners receive it by reference; target and
// currentTarget are valid while the event is being dispatched.
class Event {
 public:
  // Stage events.
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* MOUSE_LEAVE = "mouseLeave";
  static constexpr const char* FULLSCREEN = "fullScreen";
  // The window is asked to close; the game saves and quits.
  static constexpr const char* EXITING = "exiting";
  // Display list events.
  static constexpr const char* ADDED = "added";
  static constexpr const char* REMOVED = "removed";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  // Sound and loading.
  static constexpr const char* SOUND_COMPLETE = "soundComplete";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* CHANGE = "change";

  enum Phase : uint8_t { NONE = 0, CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

  explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
      : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;
  virtual ~Event() = default;

  const std::string& get_type() const { return type_; }
  bool get_bubbles() const { return bubbles_; }
  bool get_cancelable() const { return cancelable_; }
  EventDispatcher* get_target() const { return target_; }
  EventDispatcher* get_currentTarget() const { return currentTarget_; }
  Phase get_eventPhase() const { return phase_; }

  // No further objects receive the event (the current one finishes).
  void stopPropagation() { stopped_ = true; }
  // Not even the remaining listeners of the current object receive it.
  void stopImmediatePropagation() {
    stopped_ = true;
    stoppedNow_ = true;
  }
  void preventDefault() {
    if (cancelable_) defaultPrevented_ = true;
  }
  bool isDefaultPrevented() const { return defaultPrevented_; }
  bool isPropagationStopped() const { return stopped_; }
  bool isImmediatePropagationStopped() const { return stoppedNow_; }

 private:
  friend class EventDispatcher;
  std::string type_;
  bool bubbles_ = false;
  bool cancelable_ = false;
  bool stopped_ = false;
  bool stoppedNow_ = false;
  bool defaultPrevented_ = false;
  Phase phase_ = NONE;
  EventDispatcher* target_ = nullptr;
  EventDispatcher* currentTarget_ = nullptr;
};

}  // namespace kit
