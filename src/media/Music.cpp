#include "media/Music.h"

#include <algorithm>

#include "kit/Sound.h"
#include "kit/SoundChannel.h"
#include "kit/SoundTransform.h"
#include "media/Debug.h"
#include "media/SoundLibrary.h"

Music::Music() {
  clock.start();
  clock.maxDeltaTime = 100000.0;
}

Music::~Music() { completeHandle_.remove(); }

double Music::get_beat() const { return soundChannel ? musicBeat.getBeat(clock.get_time()) : 0.0; }

void Music::play(const std::optional<std::string>& id) {
  if (id == songId) return;
  if (Debug::mute) return;
  songId = id;
  if (soundChannel) {
    wantFadeOut = true;
  } else {
    playNow(id);
  }
}

void Music::playNow(const std::optional<std::string>& id) {
  songId = id;
  if (!id) return;
  wantFadeOut = false;
  // A song whose file cannot be loaded is silent, like one that gets no
  // channel: nothing is retried until another song is asked for.
  sound = SoundLibrary::getSong("assets/music/" + *id + ".ogg");
  if (soundChannel) {
    completeHandle_.remove();
    completeHandle_ = kit::ListenerHandle();
  }
  soundChannel = sound ? sound->play(0, 0) : nullptr;
  set_volume(volume);
  if (soundChannel) {
    completeHandle_ = soundChannel->addEventListener(kit::Event::SOUND_COMPLETE,
                                                     [this](kit::Event& e) { soundChannel_onComplete(e); });
  }
  clock.start();
}

void Music::stop() {
  if (soundChannel) wantFadeOut = true;
}

void Music::letGoOfChannel() {
  completeHandle_.remove();
  completeHandle_ = kit::ListenerHandle();
  // Silent by now: stopping it frees its mixer slot instead of letting it
  // run out unheard.
  soundChannel->stop();
  soundChannel = nullptr;
}

void Music::onEnterFrame() {
  // The clock also runs while a song fades out towards none: standing
  // still, it could keep a step of 0 and the fade would never end.
  if (songId || (soundChannel && wantFadeOut)) clock.update();
  if (soundChannel && wantFadeOut) {
    double v = std::max(0.0, soundChannel->get_soundTransform().volume - 0.25 * clock.get_dt());
    v *= mute ? 0.0 : 1.0;
    soundChannel->set_soundTransform(kit::SoundTransform(v, 0.0));
    if (v == 0) {
      letGoOfChannel();
      if (songId) playNow(songId);
    }
  }
}

double Music::set_volume(double v) {
  volume = v;
  if (soundChannel) soundChannel->set_soundTransform(kit::SoundTransform(v * (mute ? 0.0 : 1.0), 0.0));
  return v;
}

bool Music::set_mute(bool b) {
  mute = b;
  set_volume(volume);
  return b;
}

void Music::soundChannel_onComplete(kit::Event&) {
  if (!wantFadeOut) playNow(songId);
}
