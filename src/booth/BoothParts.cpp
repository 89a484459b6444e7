/*
 * Fills in the Options with a stamp tray maker and a factory that builds an InspectModeUi only
 * when called, from the booth handed to it.
 */
#include "booth/Booth.h"
#include "booth/scene/InspectModeUi.h"
#include "booth/scene/StampBarTray.h"
#include "kit/DisplayObjectContainer.h"
#include "rules/Env.h"

namespace booth {

Booth::Options Booth::realParts(std::weak_ptr<kit::DisplayObjectContainer> gameRoot) {
  Options options;
  options.makeStampTray = StampBarTray::maker(std::move(gameRoot));
  options.makeInspectMode = [](Booth& booth, bool gateDenial) -> std::shared_ptr<InspectMode> {
    return std::make_shared<InspectModeUi>(booth.sharedEnv(), booth, gateDenial);
  };
  return options;
}

}  // namespace booth
