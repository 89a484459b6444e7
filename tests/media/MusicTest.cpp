#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/Sound.h"
#include "kit/SoundChannel.h"
#include "media/Debug.h"
#include "media/Music.h"
#include "media/MusicBeat.h"
#include "media/SoundLibrary.h"
#include "media/SoundRig.h"

namespace {

class MusicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Songs are looked up as OGG files; the library goes by the bytes, so
    // small WAV files stand in for them here.
    rig.writeLevelWav("assets/music/A.ogg", 0.5, 10000);
    rig.writeLevelWav("assets/music/B.ogg", 0.25, 10000);
    rig.writeLevelWav("assets/music/C.ogg", 0.125, 10000);
    rig.writeLevelWav("assets/music/Short.ogg", 0.5, 1000);
    SoundLibrary::setWarningSink([this](const std::string& w) { warnings.push_back(w); });
  }

  // Frames of 125 ms: exact in binary, so fades land on 0 exactly.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      rig.frame(125, false);
      music.onEnterFrame();
    }
  }
  double channelVolume() const {
    return music.soundChannel ? music.soundChannel->get_soundTransform().volume : -1;
  }

  SoundRig rig;
  Music music;
  std::vector<std::string> warnings;
};

TEST_F(MusicTest, StartsAtOnceAndIgnoresTheSameSong) {
  music.play("A");
  ASSERT_TRUE(music.soundChannel);
  // Songs are streamed, not decoded whole.
  EXPECT_TRUE(music.sound->isStreamed());
  EXPECT_EQ(music.songId, "A");
  EXPECT_EQ(channelVolume(), 1.0);
  const auto channel = music.soundChannel;
  frames(1);
  EXPECT_FLOAT_EQ(rig.lastLeft(), 0.5f);
  frames(20);
  music.play("A");
  EXPECT_EQ(music.soundChannel, channel);
  EXPECT_FALSE(music.wantFadeOut);
  // 20 frames after the first: 2.5 s at 100 bpm.
  EXPECT_NEAR(music.get_beat(), 2.5 / 0.6, 1e-9);
}

TEST_F(MusicTest, AChangeFadesTheSongOutOverFourSecondsThenStartsTheLastOneAskedFor) {
  music.play("A");
  frames(2);
  const auto a = music.soundChannel;
  music.play("B");
  music.play("C");  // B is never heard
  EXPECT_EQ(music.songId, "C");
  EXPECT_TRUE(music.wantFadeOut);
  frames(16);  // 2 s
  EXPECT_EQ(music.soundChannel, a);
  EXPECT_DOUBLE_EQ(channelVolume(), 0.5);
  // That frame's audio was mixed at the volume of the frame before.
  EXPECT_FLOAT_EQ(rig.lastLeft(), 0.5f * 0.53125f);
  frames(15);
  EXPECT_EQ(music.soundChannel, a);
  frames(1);
  ASSERT_NE(music.soundChannel, a);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(music.wantFadeOut);
  EXPECT_EQ(channelVolume(), 1.0);
  EXPECT_EQ(music.get_beat(), 0.0);
  frames(1);
  EXPECT_FLOAT_EQ(rig.lastLeft(), 0.125f);
}

TEST_F(MusicTest, AskingAgainForTheFadingSongRestartsItAndNullLeavesSilence) {
  music.play("A");
  frames(40);
  music.play("B");
  frames(4);
  music.play("A");
  EXPECT_TRUE(music.wantFadeOut);
  frames(28);
  EXPECT_EQ(music.songId, "A");
  EXPECT_NEAR(music.soundChannel->get_position(), 0.0, 1e-9);
  frames(1);
  EXPECT_FLOAT_EQ(rig.lastLeft(), 0.5f);
  // No song: fade out, then nothing, even when asked for in the frame
  // right after a start (whose step was 0).
  music.play(std::nullopt);
  frames(32);
  EXPECT_EQ(music.soundChannel, nullptr);
  EXPECT_FALSE(music.songId);
  EXPECT_EQ(music.get_beat(), 0.0);
  frames(1);
  EXPECT_FLOAT_EQ(rig.lastLeft(), 0.0f);
  // Stop fades the song out and starts it again from the top.
  music.play("B");
  frames(8);
  music.stop();
  frames(32);
  EXPECT_EQ(music.songId, "B");
  EXPECT_NEAR(music.soundChannel->get_position(), 0.0, 1e-9);
}

TEST_F(MusicTest, VolumeAndMute) {
  music.set_volume(0.5);
  music.play("A");
  EXPECT_EQ(channelVolume(), 0.5);
  frames(1);
  EXPECT_FLOAT_EQ(rig.lastLeft(), 0.25f);
  music.set_volume(1.0);
  music.play("B");
  frames(20);  // fading: 1 - 20 x 0.125 / 4
  EXPECT_DOUBLE_EQ(channelVolume(), 0.375);
  // A new volume in the middle of a fade puts the channel back there and
  // the fade goes on from it.
  music.set_volume(0.5);
  EXPECT_EQ(channelVolume(), 0.5);
  frames(4);
  EXPECT_DOUBLE_EQ(channelVolume(), 0.375);
  // Muted, the change happens at the next frame.
  music.set_mute(true);
  EXPECT_EQ(channelVolume(), 0.0);
  frames(1);
  EXPECT_EQ(music.songId, "B");
  EXPECT_EQ(channelVolume(), 0.0);
  frames(1);
  EXPECT_FLOAT_EQ(rig.lastLeft(), 0.0f);
  music.set_mute(false);
  EXPECT_EQ(channelVolume(), 0.5);
}

TEST_F(MusicTest, ASongThatEndsStartsAgainAndSoDoesItsBeat) {
  music.play("Short");
  const auto first = music.soundChannel;
  frames(7);
  EXPECT_EQ(music.soundChannel, first);
  EXPECT_NEAR(music.get_beat(), 0.75 / 0.6, 1e-9);
  frames(1);  // the song ends in this frame and starts again
  ASSERT_TRUE(music.soundChannel);
  EXPECT_NE(music.soundChannel, first);
  EXPECT_EQ(music.get_beat(), 0.0);
  frames(2);
  EXPECT_NEAR(music.get_beat(), 0.25 / 0.6, 1e-9);
  EXPECT_FLOAT_EQ(rig.lastLeft(), 0.5f);
}

TEST_F(MusicTest, ASongThatCannotBeLoadedIsSilent) {
  music.play("Nowhere");
  EXPECT_EQ(music.songId, "Nowhere");
  EXPECT_EQ(music.soundChannel, nullptr);
  frames(10);
  EXPECT_EQ(music.get_beat(), 0.0);
  music.play("Nowhere");
  frames(1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("assets/music/Nowhere.ogg"), std::string::npos);
  // Another song starts at once.
  music.play("A");
  EXPECT_TRUE(music.soundChannel);
  // Song ids that would leave the music folder are refused.
  music.play("../sound/x");
  frames(33);
  EXPECT_EQ(music.soundChannel, nullptr);
  EXPECT_NE(warnings.back().find("refused sound path \"assets/music/../sound/x.ogg\""), std::string::npos);
}

TEST_F(MusicTest, DebugMuteIgnoresEveryRequest) {
  Debug::mute = true;
  music.play("A");
  EXPECT_FALSE(music.songId);
  EXPECT_EQ(music.soundChannel, nullptr);
}

TEST(MusicBeatTest, TheDefaultMapAndASteadyTempo) {
  const MusicBeat map;
  EXPECT_EQ(map.measures.size(), 16u);
  EXPECT_EQ(map.initialBpm, 100.0);
  struct Case {
    double time;
    double beat;
  };
  const double total = 16 * 0.6 + 24 * 60 / 102.5 + 20 * 60 / 105.0 + 20 * 60 / 107.5 + 16 * 60 / 110.0 +
                       16 * 60 / 112.5 + 16 * 60 / 115.0 + 16 * 60 / 117.5 + 8 * 60 / 120.0 + 8 * 60 / 122.5 +
                       20 * 60 / 125.0 + 4 * 60 / 110.0 + 4 * 60 / 100.0 + 4 * 60 / 90.0;
  EXPECT_NEAR(total, 104.79, 0.01);
  for (const Case& c : std::vector<Case>{{0, 0},
                                         {-3, 0},
                                         {4.8, 8},
                                         {9.6, 16},
                                         {9.6 + 60 / 102.5, 17},
                                         {total, 192},
                                         {total + 50, 192},
                                         {1e6, 192}}) {
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(map.getBeat(c.time), c.beat, 1e-9);
  }
  EXPECT_NEAR(map.getTime(16), 9.6, 1e-9);
  EXPECT_NEAR(map.getTime(192), total, 1e-9);
  for (double t = 0; t < total; t += 3.7) EXPECT_NEAR(map.getTime(map.getBeat(t)), t, 1e-9) << t;
  for (const auto& [beat, bpm] : std::vector<std::pair<double, double>>{{0, 100},
                                                                        {15.9, 100},
                                                                        {16, 102.5},
                                                                        {176, 125},
                                                                        {180, 110},
                                                                        {188, 90},
                                                                        {191.9, 90},
                                                                        {192, 100},
                                                                        {-1, 100}})
    EXPECT_EQ(map.getBpm(beat), bpm) << beat;

  const MusicBeat steady(120);
  EXPECT_EQ(steady.initialBpm, 120.0);
  for (double t : {0.0, 1.0, 7.25, 100.0}) EXPECT_NEAR(steady.getBeat(t), 2 * t, 1e-9);
  EXPECT_EQ(steady.getBpm(500), 120.0);
  EXPECT_EQ(steady.getBpm(3996), 120.0);
  EXPECT_EQ(MusicBeat(0).measures.size(), 16u);
}

}  // namespace
