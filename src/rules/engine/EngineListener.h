#pragma once

#include <string>
#include <vector>

#include "rules/engine/EngineEvent.h"
#include "rules/engine/EnginePaper.h"

namespace booth {

// What the visit engine tells whoever shows the day: the booth, the fast
// test booth, a test's day driver. Each answer does nothing unless
// overridden, so a listener writes only what it shows. The engine holds one
// listener and does not own it (BoothEngine::setListener); a listener that
// goes before its engine detaches itself with setListener(nullptr), one
// line.
class EngineListener {
 public:
  virtual ~EngineListener() = default;

  // A line said at the window, by the inspector or by the one before him.
  virtual void engine_onSpeak(const std::string& /*text*/, bool /*fromInspector*/) {}
  // Records of documents new in play (possibly none), in the order they came.
  virtual void engine_onReriviAdded(const std::vector<EnginePaperPtr>& /*records*/) {}
  virtual void engine_onPaperRemoved(const std::string& /*idWithIndex*/) {}
  virtual void engine_onPaperPageUpdated(const std::string& /*idWithIndex*/) {}
  virtual void engine_onWantShutterOpenOrClosed(bool /*open*/) {}
  // The one at the window leaves now. True when the listener shows it
  // going, which ends the scripted steps being run; false (nobody shows
  // the leaving) lets them run on.
  virtual bool engine_onWantLeaveEarly() { return false; }
  virtual void engine_onWantResist() {}
  virtual void engine_onWantCustomAction(const std::string& /*name*/) {}
  // Told on every setEnabled, whether the button changed or not.
  virtual void engine_onActionEnabledOrDisabled(EngineAction /*action*/, bool /*on*/) {}
  // The documents the one at the window wants or refuses changed.
  virtual void engine_onWantedReriviChanged() {}
  virtual void engine_onWantEnd(const std::string& /*endingId*/) {}
};

}  // namespace booth
