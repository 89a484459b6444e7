#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/Clock.h"
#include "kit/EventDispatcher.h"
#include "media/MusicBeat.h"

namespace kit {
class Sound;
class SoundChannel;
}  // namespace kit

// Plays one song at a time, each the file "assets/music/<id>.ogg". Asking for
// another song fades the playing one out first; the current song starts
// again from its beginning each time it ends. Keeps the song's time and,
// through a tempo map, its beat.
class Music {
 public:
  Music();
  Music(const Music&) = delete;
  Music& operator=(const Music&) = delete;
  ~Music();

  // The beat position of the playing song; 0 when no song is heard.
  double get_beat() const;
  // Asks for a song (null: none); the same song as now changes nothing.
  void play(const std::optional<std::string>& id);
  // Starts a song at once, without a fade.
  void playNow(const std::optional<std::string>& id);
  // Fades the song out; it then starts again from its beginning.
  void stop();
  // Once a frame, paused or not: fades and song changes.
  void onEnterFrame();
  double set_volume(double v);
  bool set_mute(bool b);
  void soundChannel_onComplete(kit::Event& event);

  double volume = 1.0;
  bool mute = false;
  // Time since the start of the current song, without a cap on steps.
  Clock clock;
  std::shared_ptr<kit::Sound> sound;
  std::shared_ptr<kit::SoundChannel> soundChannel;
  std::optional<std::string> songId;
  bool wantFadeOut = false;
  MusicBeat musicBeat;

 private:
  void letGoOfChannel();
  kit::ListenerHandle completeHandle_;
};
