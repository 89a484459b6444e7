#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/AudioDevice.h"

namespace kit {

// The sound card, through SDL's audio subsystem. SDL calls back on its own
// thread for more samples, and the callback runs Mixer::mix, which takes the
// mixer's lock; this class itself shares nothing else with that thread.
// The driver is SDL's choice, or SDL_AUDIODRIVER's ("dummy", "disk" ...).
class SdlAudioDevice : public AudioDevice {
 public:
  SdlAudioDevice() = default;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
  ~SdlAudioDevice() override;

  bool open(std::shared_ptr<Mixer> mixer) override;
  void close() override;
  std::string lastError() const override { return error_; }
  // The name of the audio driver in use, empty while closed.
  std::string driverName() const;

 private:
  static void callback(void* userdata, uint8_t* stream, int len);

  std::shared_ptr<Mixer> mixer_;
  uint32_t device_ = 0;
  bool ownsSubsystem_ = false;
  std::string error_;
};

}  // namespace kit
