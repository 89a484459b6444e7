#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kit {
class DisplayObject;
}

// Records the game frame by frame (development): while a capture runs every
// clock advances by exactly 1 / fps per displayed frame (Clock's fixed
// step), and each frame is counted and given a numbered picture name
// ("Z-" + prefix + "-" + the frame number padded to 9 digits + ".png").
// Nothing is written: the debug output keeps no files. One capture per
// process, its state hidden in ScreenCapture.cpp.
class ScreenCapture {
 public:
  // The rate of the capture (30 before any).
  static double get_fps();
  // The number of the next frame: never reset by a capture, so names go on
  // across captures.
  static int32_t get_frame();
  // The name the last frame got.
  static const std::string& get_lastFrameName();

  // Captures `duration` seconds of game time at `fps` frames a second. A
  // rate that is not above 0 (or not finite) starts nothing.
  static void start(const std::shared_ptr<kit::DisplayObject>& sprite, const std::string& prefix, double fps,
                    double duration);
  // Ends a capture early and gives the clocks real time back; nothing
  // without a capture.
  static void stop();
  // Draws the sprite into an opaque black canvas-sized picture and hands
  // it to the debug output under `name`.
  static void saveScreenshot(const kit::DisplayObject& sprite, const std::string& name);
  static bool get_running();
  // The picture name of frame n.
  static std::string frameName(const std::string& prefix, int32_t n);

  // No capture, frame 0 (for tests).
  static void reset();

 private:
  static void self_onTimer(double t);
};
