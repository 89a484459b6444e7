#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/Clock.h"

class PlayingSound;
class SoundDef;

// Plays the game's sound effects by id. The ids, their files and how they
// play are defined in "assets/sound/Sounds.xml"; each successful play gives
// a play id (1, 2, 3 ..., never reused) with which the caller can change the
// sound's volume or stop it; 0 means nothing plays. One table per process,
// hidden in Speaker.cpp.
class Speaker {
 public:
  // The definitions by id, as init read them.
  static const std::map<std::string, std::shared_ptr<SoundDef>>& get_soundDefs();
  // The sounds playing, fading out or paused, by play id.
  static const std::map<int32_t, std::shared_ptr<PlayingSound>>& get_playingSounds();
  // The last play id given (0 before the first play).
  static int32_t get_lastPlayId();
  // The settings' sound volume, and the mute of a window without focus.
  static double get_globalVolume();
  static bool get_globalMute();

  // Builds the tables and the clock and reads the definitions. Throws on a
  // definition without id ("sound is missing attribute id") and on a
  // repeated id ("Sound already exists: " + id).
  static void init();
  static int32_t play(const std::string& id);
  // Loads the sound of an id ahead of its first play, a piece at a time
  // (SoundLibrary::loadAhead): true while more is left to load (false for
  // an unknown id).
  static bool loadAhead(const std::string& id);
  // At once, without a fade; unknown play ids are ignored.
  static void stop(int32_t playId);
  static void stopAll(bool fadeOut = false);
  // While stops are deferred, stop() notes the play id and leaves its
  // sound playing; stopDeferred() stops the noted sounds at once. A screen
  // taken down under the black cover keeps its sounds until the next
  // screen is built, as if it were taken down then.
  static void deferStops(bool defer);
  static void stopDeferred();
  static void setVolume(int32_t playId, double volume, bool fade = true);
  static std::shared_ptr<PlayingSound> getPlayingSound(int32_t playId);
  // True while the play id is playing, fading out or paused.
  static bool isPlaying(int32_t playId);
  static void pauseAll();
  static void resumeAll();
  // The current room: sounds of another room do not play; none lets all
  // play.
  static void setRoom(const std::optional<std::string>& newRoom);
  static double set_globalVolume(double v);
  static bool set_globalMute(bool b);
  // Refuses sounds that do not loop until the next onEnterFrame.
  static void ignoreNonLoopingPlaysThisFrame();
  // The per-frame step: fades, and sounds that are over leave the table.
  static void onEnterFrame();

  // Where init reads "assets/sound/Sounds.xml" from: a function from asset
  // path to text. Empty (the default): the asset pack, Art::getText.
  static void setTextSource(std::function<std::string(const std::string&)> source);
  // Back to the state before init, with every sound stopped (for tests).
  static void reset();
};
