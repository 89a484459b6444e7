#pragma once

#include <string>
#include <vector>

#include "rules/engine/BoothEngine.h"
#include "rules/engine/EngineListener.h"

namespace support {

// Stands between an engine and its listener for as long as it lives:
// writes down the lines said and the documents removed, and passes every
// answer on to the listener it replaced (a scene keeps working as before).
// When it goes it gives the engine back that listener, unless the listener
// was changed meanwhile (the scene was disposed and detached itself).
class EngineTap : public booth::EngineListener {
 public:
  explicit EngineTap(booth::BoothEngine& engine) : engine_(engine), next_(engine.get_listener()) {
    engine_.setListener(this);
  }
  ~EngineTap() override {
    if (engine_.get_listener() == this) engine_.setListener(next_);
  }
  EngineTap(const EngineTap&) = delete;
  EngineTap& operator=(const EngineTap&) = delete;

  std::vector<std::string> said;
  std::vector<std::string> removed;

  void engine_onSpeak(const std::string& text, bool fromInspector) override {
    said.push_back(text);
    next().engine_onSpeak(text, fromInspector);
  }
  void engine_onReriviAdded(const std::vector<booth::EnginePaperPtr>& records) override {
    next().engine_onReriviAdded(records);
  }
  void engine_onPaperRemoved(const std::string& idWithIndex) override {
    removed.push_back(idWithIndex);
    next().engine_onPaperRemoved(idWithIndex);
  }
  void engine_onPaperPageUpdated(const std::string& idWithIndex) override {
    next().engine_onPaperPageUpdated(idWithIndex);
  }
  void engine_onWantShutterOpenOrClosed(bool open) override { next().engine_onWantShutterOpenOrClosed(open); }
  bool engine_onWantLeaveEarly() override { return next().engine_onWantLeaveEarly(); }
  void engine_onWantResist() override { next().engine_onWantResist(); }
  void engine_onWantCustomAction(const std::string& name) override { next().engine_onWantCustomAction(name); }
  void engine_onActionEnabledOrDisabled(booth::EngineAction action, bool on) override {
    next().engine_onActionEnabledOrDisabled(action, on);
  }
  void engine_onWantedReriviChanged() override { next().engine_onWantedReriviChanged(); }
  void engine_onWantEnd(const std::string& endingId) override { next().engine_onWantEnd(endingId); }

 private:
  booth::EngineListener& next() { return next_ ? *next_ : nobody_; }

  booth::BoothEngine& engine_;
  booth::EngineListener* next_ = nullptr;
  booth::EngineListener nobody_;
};

}  // namespace support
