#pragma once

#include <memory>
#include <string>

namespace kit {

class Mixer;

// Where the mixer's stream goes: the sound card (SDL) or nowhere (headless).
// A device pulls samples with Mixer::mix at its own pace; a device without a
// clock of its own (the null device) is advanced by the frame loop.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts pulling from the mixer. False (with the reason in lastError) when
  // the device cannot be opened; the game then runs silent.
  virtual bool open(std::shared_ptr<Mixer> mixer) = 0;
  // Stops pulling; the mixer is no longer touched after this returns.
  virtual void close() = 0;
  // Moves a device without its own clock on by the given milliseconds of
  // virtual time; devices with a clock of their own ignore it.
  virtual void advance(double milliseconds) { (void)milliseconds; }
  virtual std::string lastError() const { return {}; }
};

}  // namespace kit
