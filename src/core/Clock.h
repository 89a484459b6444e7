#pragma once

#include <cstdint>

// Game time in seconds. The game object, every scene that animates on its
// own and the sound and music players each own a clock and advance it once a
// frame; all timing is read from such clocks, never from the wall clock.
// A clock never jumps: a frame longer than maxDeltaTime advances it by
// maxDeltaTime only, and the rest is dropped for good, so after a stall the
// game runs on from where it was instead of catching up. Nor does it run
// back: a reading below the last one (the 32-bit timer wrapping after 24.8
// days, the global speed lowered) makes a step of 0, and time counts on
// from there; so does a step or fixedFrameDelta below 0.
class Clock {
 public:
  Clock();

  // Number of update calls since start; 0 means not yet updated.
  int32_t frameCount = 0;
  // The longest step one real-time update may take, in seconds.
  double maxDeltaTime = 0.1;
  // The system reading at the previous update, less the dropped time.
  double sysPreTime = 0;
  // The system reading at the last update, less the dropped time.
  double sysCurTime = 0;
  // The reading that counts as time 0.
  double sysStartTime = 0;
  // The total time dropped so far because frames were too long.
  double sysMinCompensation = 0;

  // Factor applied to the system readings of every clock.
  static double globalSpeed;
  // When not 0, every clock advances by exactly this step on each update.
  static double fixedFrameDelta;

  // The platform's millisecond timer (kit::System::getTimer, virtual in
  // headless runs) x globalSpeed / 1000.
  static double getSystemTime();

  // Restarts at time 0; the next update re-reads the system time and gives
  // a step of 0.
  void start();
  // Advances one frame. A given non-zero step wins over fixedFrameDelta,
  // which wins over real time.
  void update(double step = 0);
  // Makes time read t now, and keeps the clock running.
  void setTime(double t);
  // Takes the last step back: time reads as at the previous update and dt
  // reads 0.
  void pauseForOneFrame();

  // Seconds of game time since start.
  double get_time() const { return sysCurTime - sysStartTime; }
  // The game time at the previous update.
  double get_prevTime() const { return sysPreTime - sysStartTime; }
  // The length of the last step.
  double get_dt() const { return sysCurTime - sysPreTime; }

  // Puts globalSpeed and fixedFrameDelta back to 1 and 0 (for tests).
  static void reset();
};
