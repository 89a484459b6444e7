#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/PlayingSound.h"
#include "media/SoundDef.h"
#include "media/Speaker.h"

// What a test hears: the sounds started since it last asked, by the play
// ids the speaker hands out in rising order. One per fixture.
class HeardSounds {
 public:
  // Whether each sound heard is stopped at once, so that a test that makes
  // many sounds never runs out of the mixer's channels.
  enum class Then { PLAY_ON, STOP };

  // The ids of the sounds started since the last call, in order.
  std::vector<std::string> take(Then then = Then::PLAY_ON) {
    std::vector<std::string> out;
    std::vector<int32_t> heard;
    for (const auto& [playId, sound] : Speaker::get_playingSounds()) {
      if (playId <= lastPlayId_) continue;
      out.push_back(sound->soundDef->id);
      lastPlayId_ = playId;
      heard.push_back(playId);
    }
    if (then == Then::STOP) {
      for (const int32_t playId : heard) Speaker::stop(playId);
    }
    return out;
  }

 private:
  int32_t lastPlayId_ = 0;
};
