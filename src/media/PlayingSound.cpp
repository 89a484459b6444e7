#include "media/PlayingSound.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kit/Sound.h"
#include "kit/SoundChannel.h"
#include "kit/SoundTransform.h"
#include "media/SoundDef.h"
#include "media/SoundLibrary.h"

namespace {

std::map<std::string, std::shared_ptr<kit::SoundChannel>>& loopingSoundChannels() {
  static std::map<std::string, std::shared_ptr<kit::SoundChannel>> channels;
  return channels;
}

}  // namespace

std::shared_ptr<kit::SoundChannel> PlayingSound::loopingChannelOf(const std::string& id) {
  const auto it = loopingSoundChannels().find(id);
  return it == loopingSoundChannels().end() ? nullptr : it->second;
}

PlayingSound::PlayingSound(int32_t playId, std::shared_ptr<SoundDef> soundDef, double globalVolume,
                           bool globalMute)
    : playId(playId), soundDef(std::move(soundDef)), globalVolume_(globalVolume), globalMute_(globalMute) {
  startPlaying();
}

PlayingSound::~PlayingSound() { completeHandle_.remove(); }

void PlayingSound::reset() {
  for (auto& [id, channel] : loopingSoundChannels())
    if (channel) channel->stop();
  loopingSoundChannels().clear();
}

void PlayingSound::setGlobalVolume(double volume, bool mute) {
  globalVolume_ = volume;
  globalMute_ = mute;
  if (playState == PlayState::PLAYING) applyVolume();
}

void PlayingSound::applyVolume() {
  if (!soundChannel) return;
  const double v = _volume * soundDef->volScale * globalVolume_ * (globalMute_ ? 0.0 : 1.0);
  soundChannel->set_soundTransform(kit::SoundTransform(v, 0.0));
}

double PlayingSound::set_volume(double v) {
  if (v == _volume) return v;
  _volume = v;
  applyVolume();
  return v;
}

void PlayingSound::startPlaying(double startTime, double volume) {
  if (soundChannel) stop();
  std::shared_ptr<kit::SoundChannel> channel;
  if (soundDef->loop) {
    const auto it = loopingSoundChannels().find(soundDef->id);
    // A looping channel runs for the rest of the process; one that ended
    // anyway (the mixer was stopped) is replaced by a fresh start.
    if (it != loopingSoundChannels().end() && it->second && it->second->isPlaying()) channel = it->second;
  }
  if (!channel) {
    const auto sound = SoundLibrary::getSound("assets/sound/" + soundDef->get_filename());
    if (!sound) return;
    soundLength = std::max(1.0, sound->get_length());
    channel = sound->play(soundDef->loop ? 0.0 : startTime, soundDef->loop ? 999999 : 0);
    if (soundDef->loop && channel) loopingSoundChannels()[soundDef->id] = channel;
  }
  if (!channel) return;
  soundChannel = channel;
  playState = PlayState::PLAYING;
  _volume = -1;
  if (volume >= 0) {
    targetVolume = -1;
    set_volume(volume);
  } else if (soundDef->hasFade) {
    set_volume(0);
    targetVolume = 1.0;
  } else {
    targetVolume = -1;
    set_volume(1.0);
  }
  if (!soundDef->loop) {
    completeHandle_ = soundChannel->addEventListener(kit::Event::SOUND_COMPLETE,
                                                     [this](kit::Event& e) { soundChannel_onComplete(e); });
  }
}

void PlayingSound::stop(bool fadeOut) {
  if (!soundChannel) return;
  if (fadeOut) {
    playState = PlayState::STOPPING;
    return;
  }
  completeHandle_.remove();
  completeHandle_ = kit::ListenerHandle();
  soundChannel->set_soundTransform(kit::SoundTransform(0.0, 0.0));
  // A looping channel runs on silently, to be taken up by the next play of
  // its id. A one-shot channel is of no further use: stopping it frees its
  // mixer slot instead of leaving it to run out in silence.
  if (!soundDef->loop) soundChannel->stop();
  soundChannel = nullptr;
  playState = PlayState::NONE;
}

void PlayingSound::fadeTo(double target) { targetVolume = target; }

void PlayingSound::update(double dt) {
  if (playState == PlayState::PLAYING && targetVolume >= 0) {
    if (targetVolume > _volume) {
      const double next = _volume + dt / soundDef->fade;
      if (targetVolume > next) {
        set_volume(next);
        return;
      }
      set_volume(targetVolume);
    } else if (targetVolume < _volume) {
      const double next = _volume - dt / soundDef->fade;
      if (targetVolume < next) {
        set_volume(next);
        return;
      }
      set_volume(targetVolume);
    }
    targetVolume = -1;
  } else if (playState == PlayState::STOPPING) {
    set_volume(std::max(0.0, _volume - dt));
    if (_volume == 0) stop();
  }
}

bool PlayingSound::set_pause(bool b) {
  if (b) {
    if (!soundChannel) return b;
    // Remember where it was, so that a resume goes on from there.
    pausePosition = std::fmod(soundChannel->get_position(), soundLength);
    stop();
    playState = PlayState::PAUSED;
  } else if (!soundChannel && playState == PlayState::PAUSED) {
    // Only a paused sound comes back: one that was stopped stays stopped.
    startPlaying(pausePosition, _volume);
  }
  return b;
}

void PlayingSound::soundChannel_onComplete(kit::Event&) { stop(); }

void PlayingSound::dispose() { stop(); }
