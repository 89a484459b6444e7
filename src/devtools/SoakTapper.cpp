/*
 * Recognises rhythms of presses by comparing each press with the time expected from the one
 * before. The title page feeds presses to onTitlePress, which passes them to its tappers by
 * position and hands back a soak id when one completes.
 */
#include "devtools/SoakTapper.h"

#include <cmath>
#include <utility>

#include "devtools/Soaker.h"
#include "kit/System.h"

SoakTapper::SoakTapper(std::string soakId, std::vector<double> taps)
    : soakId(std::move(soakId)), taps(std::move(taps)) {}

bool SoakTapper::tap() { return tapAt(kit::System::getTimer() / 1000.0); }

bool SoakTapper::tapAt(double now) {
  const bool inside = tapIndex >= 0 && tapIndex < static_cast<int32_t>(taps.size());
  const double expected = inside ? taps[static_cast<size_t>(tapIndex)] : 0.0;
  // Measured from the last real press, so small errors don't add up. With intervals 0.25 and 0.5,
  // presses at 10.0, 10.2 and 10.75 are 0.05 off each time and complete the rhythm.
  if (std::abs(tapTime + expected - now) < kTolerance) {
    ++tapIndex;
    if (tapIndex >= static_cast<int32_t>(taps.size())) {
      reset();
      return true;
    }
  } else {
    tapIndex = 0;
  }
  tapTime = now;
  return false;
}

void SoakTapper::reset() {
  tapIndex = 0;
  tapTime = 0;
}

std::vector<SoakTapper> SoakTapper::makeTitleTappers() {
  // Short-short-long three times; and long-long, short-short, long, twice
  // over but for the last beat.
  return {SoakTapper("help-corvane", {0.25, 0.25, 0.5, 0.25, 0.25, 0.5, 0.25, 0.25, 0.5}),
          SoakTapper("ignore-corvane", {0.5, 0.5, 0.25, 0.25, 0.5, 0.5, 0.25, 0.25, 0.75})};
}

std::optional<std::string> SoakTapper::onTitlePress(std::vector<SoakTapper>& tappers, const kit::Point& local,
                                                    double width, double height, double now) {
  std::optional<std::string> started;
  if (local.x >= 0 && local.y >= 0 && local.x < kZoneSize && local.y < kZoneSize) {
    for (SoakTapper& tapper : tappers) {
      if (tapper.tapAt(now)) {
        started = tapper.soakId;
        break;
      }
    }
  } else {
    for (SoakTapper& tapper : tappers) tapper.reset();
  }
  // The zones leave out the far edge: on a page 400 wide, x from 390 up to but not including 400
  // counts.
  if (local.x >= width - kZoneSize && local.y >= height - kZoneSize && local.x < width && local.y < height) {
    Soaker::testStash = true;
  }
  return started;
}

bool SoakTapper::listening([[maybe_unused]] bool devRun) {
#ifdef CHECKPOINT_DEVTOOLS
  return true;
#else
  return devRun;
#endif
}
