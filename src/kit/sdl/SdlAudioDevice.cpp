#include "kit/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <cstring>
#include <utility>

#include "kit/Mixer.h"

namespace kit {

SdlAudioDevice::~SdlAudioDevice() { close(); }

bool SdlAudioDevice::open(std::shared_ptr<Mixer> mixer) {
  close();
  error_.clear();
  if (!mixer) {
    error_ = "no mixer to play";
    return false;
  }
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error_ = std::string("SDL audio could not start: ") + SDL_GetError();
      return false;
    }
    ownsSubsystem_ = true;
  }
  mixer_ = std::move(mixer);
  SDL_AudioSpec want;
  std::memset(&want, 0, sizeof want);
  want.freq = Mixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // About 23 ms a buffer: short enough for clicks to feel immediate.
  want.samples = 1024;
  want.callback = &SdlAudioDevice::callback;
  want.userdata = this;
  SDL_AudioSpec have;
  std::memset(&have, 0, sizeof have);
  // No allowed changes: SDL converts our fixed format to whatever the card
  // wants, so the callback always receives stereo float at the mixer's rate.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error_ = std::string("no audio device could be opened: ") + SDL_GetError();
    mixer_.reset();
    if (ownsSubsystem_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      ownsSubsystem_ = false;
    }
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::close() {
  if (device_ != 0) {
    // Returns once the callback has finished; the mixer is not touched after.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  mixer_.reset();
  if (ownsSubsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
  }
}

std::string SdlAudioDevice::driverName() const {
  if (device_ == 0) return {};
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

void SdlAudioDevice::callback(void* userdata, uint8_t* stream, int len) {
  auto* self = static_cast<SdlAudioDevice*>(userdata);
  const int frames = len / static_cast<int>(2 * sizeof(float));
  self->mixer_->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace kit
