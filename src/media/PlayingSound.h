#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "kit/EventDispatcher.h"
#include "media/PlayState.h"

namespace kit {
class SoundChannel;
}
class SoundDef;

// One play of a sound effect, from Speaker::play until it is over: it drives
// one channel of the mixer, fades its volume, pauses and resumes.
class PlayingSound {
 public:
  // Stores both and starts playing at once, at the speaker's volume and
  // mute for every sound as they are now (setGlobalVolume tells changes).
  PlayingSound(int32_t playId, std::shared_ptr<SoundDef> soundDef, double globalVolume = 1.0,
               bool globalMute = false);
  PlayingSound(const PlayingSound&) = delete;
  PlayingSound& operator=(const PlayingSound&) = delete;
  ~PlayingSound();

  int32_t playId = 0;
  PlayState playState = PlayState::NONE;
  // Null while paused, after a stop and after a failed start.
  std::shared_ptr<kit::SoundChannel> soundChannel;
  std::shared_ptr<SoundDef> soundDef;
  // The sound's own volume, normally 0 to 1.
  double _volume = 0.0;
  // The volume a fade is moving to; negative: no fade.
  double targetVolume = -1.0;
  // Milliseconds into the sound where a pause stopped it.
  double pausePosition = 0.0;
  // The length in milliseconds of the file last started.
  double soundLength = 1.0;

  // The channel of a looping id (none before its first start), taken again
  // by every later start of the same id, so one looping sound never plays
  // twice over itself. The table is hidden in PlayingSound.cpp.
  static std::shared_ptr<kit::SoundChannel> loopingChannelOf(const std::string& id);

  double get_volume() const { return _volume; }
  double set_volume(double v);
  bool get_pause() const { return soundChannel == nullptr; }
  bool set_pause(bool b);

  // Starts (or restarts) the sound; startTime in milliseconds, a negative
  // volume asks for the definition's own start volume.
  void startPlaying(double startTime = 0, double volume = -1);
  // At once, or with a fade-out of 1.0 per second.
  void stop(bool fadeOut = false);
  void fadeTo(double target);
  // One step of fades, dt in seconds.
  void update(double dt);
  void soundChannel_onComplete(kit::Event& event);
  void dispose();

  // The speaker's volume and mute for every sound: kept for each later
  // change of this one's volume, and given to its channel while it plays.
  void setGlobalVolume(double volume, bool mute);
  // Gives the channel the volume formula's value with pan 0.
  void applyVolume();
  // Forgets every looping channel (for tests).
  static void reset();

 private:
  kit::ListenerHandle completeHandle_;
  double globalVolume_ = 1.0;
  bool globalMute_ = false;
};
