#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/Sound.h"
#include "kit/SoundChannel.h"
#include "media/Debug.h"
#include "media/PlayingSound.h"
#include "media/SoundDef.h"
#include "media/SoundLibrary.h"
#include "media/SoundRig.h"
#include "media/Speaker.h"

namespace {

const char* const kSounds = R"(<sounds>
  <sound id="click"/>
  <sound id="quiet" file="click.wav" vol="0.5"/>
  <sound id="long" file="long.wav"/>
  <sound id="swell" file="long.wav" fade="2"/>
  <sound id="hum" file="hum.wav" loop="true"/>
  <sound id="hum-fade" file="hum.wav" loop="true" fade="0.5"/>
  <sound id="not-a-loop" file="long.wav" loop="True"/>
  <sound id="inside" file="click.wav" room="booth"/>
  <sound id="missing" file="nowhere.wav"/>
  <sound id="broken" file="broken.wav"/>
  <note id="ignored"/>
</sounds>)";

class SpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.writeLevelWav("assets/sound/click.wav", 0.5, 50);
    rig.writeLevelWav("assets/sound/long.wav", 0.5, 4000);
    rig.writeLevelWav("assets/sound/hum.wav", 0.25, 1000);
    rig.writeBytes("assets/sound/broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    SoundLibrary::setWarningSink([this](const std::string& w) { warnings.push_back(w); });
    Speaker::setTextSource([](const std::string& path) {
      if (path != "assets/sound/Sounds.xml") throw std::runtime_error("unexpected " + path);
      return std::string(kSounds);
    });
    Speaker::init();
    rig.frame(0);
  }

  double channelVolume(int32_t playId) {
    const auto sound = Speaker::getPlayingSound(playId);
    if (!sound || !sound->soundChannel) return -1;
    return sound->soundChannel->get_soundTransform().volume;
  }

  SoundRig rig;
  std::vector<std::string> warnings;
};

TEST_F(SpeakerTest, ReadsTheDefinitions) {
  EXPECT_EQ(Speaker::get_soundDefs().size(), 10u);
  const auto& click = *Speaker::get_soundDefs().at("click");
  EXPECT_EQ(click.filenames, std::vector<std::string>{"click.wav"});
  EXPECT_FALSE(click.loop);
  EXPECT_EQ(click.volScale, 1.0);
  EXPECT_EQ(click.fade, 3.0);
  EXPECT_FALSE(click.hasFade);
  EXPECT_FALSE(click.room);
  EXPECT_TRUE(Speaker::get_soundDefs().at("hum")->loop);
  EXPECT_FALSE(Speaker::get_soundDefs().at("not-a-loop")->loop);
  EXPECT_EQ(Speaker::get_soundDefs().at("quiet")->volScale, 0.5);
  EXPECT_TRUE(Speaker::get_soundDefs().at("swell")->hasFade);
  EXPECT_EQ(Speaker::get_soundDefs().at("swell")->fade, 2.0);
  EXPECT_EQ(Speaker::get_soundDefs().at("inside")->room, "booth");
}

TEST_F(SpeakerTest, BadDefinitionsStopTheLoading) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"<s><sound id='a'/><sound id='b'/><sound id='a' file='x.wav'/></s>", "Sound already exists: a"},
      {"<s><sound id='a'/><sound file='x.wav'/></s>", "sound is missing attribute id"},
      {"<s><sound id='a'></s>", "assets/sound/Sounds.xml: not XML at byte 19: Start-end tags mismatch"},
  };
  for (const auto& [text, error] : cases) {
    SCOPED_TRACE(text);
    Speaker::setTextSource([text = text](const std::string&) { return text; });
    try {
      Speaker::init();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), error);
    }
  }
}

TEST_F(SpeakerTest, PlayRules) {
  struct Case {
    const char* name;
    const char* id;
    bool debugMute;
    bool ignoreOneShots;
    const char* room;
    bool plays;
  };
  const std::vector<Case> cases = {
      {"a plain sound", "click", false, false, nullptr, true},
      {"no such id", "nothing", false, false, nullptr, false},
      {"debug mute", "click", true, false, nullptr, false},
      {"debug mute stops loops too", "hum", true, false, nullptr, false},
      {"one-shot right after a screen change", "click", false, true, nullptr, false},
      {"loop right after a screen change", "hum", false, true, nullptr, true},
      {"room sound without a room", "inside", false, false, nullptr, true},
      {"room sound in its room", "inside", false, false, "booth", true},
      {"room sound in another room", "inside", false, false, "border", false},
      {"roomless sound in a room", "click", false, false, "border", true},
      {"missing file", "missing", false, false, nullptr, false},
      {"undecodable file", "broken", false, false, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Debug::mute = c.debugMute;
    if (c.ignoreOneShots) Speaker::ignoreNonLoopingPlaysThisFrame();
    Speaker::setRoom(c.room ? std::optional<std::string>(c.room) : std::nullopt);
    const int32_t before = Speaker::get_lastPlayId();
    const int32_t id = Speaker::play(c.id);
    if (c.plays) {
      EXPECT_EQ(id, before + 1);
      EXPECT_TRUE(Speaker::isPlaying(id));
    } else {
      EXPECT_EQ(id, 0);
    }
    Debug::mute = false;
    Speaker::stopAll();
    rig.frame(10);
    EXPECT_FALSE(Speaker::isPlaying(id));
  }
  // A failed start still used up its play id; the screen-change refusal
  // lasted one frame only.
  const int32_t last = Speaker::get_lastPlayId();
  EXPECT_EQ(Speaker::play("missing"), 0);
  EXPECT_EQ(Speaker::play("click"), last + 2);
  // A file that cannot be used warns once, however often it is asked for.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("nowhere.wav"), std::string::npos);
  EXPECT_NE(warnings[1].find("broken.wav: Bad WAV file: no RIFF/WAVE header"), std::string::npos);
}

TEST_F(SpeakerTest, VolumeIsOwnTimesScaleTimesGlobalTimesMute) {
  const int32_t loud = Speaker::play("long");
  const int32_t quiet = Speaker::play("quiet");
  rig.frame(10);
  EXPECT_EQ(channelVolume(loud), 1.0);
  EXPECT_EQ(channelVolume(quiet), 0.5);
  // Both constant 0.5 levels mixed: 0.5 + 0.5 x 0.5.
  EXPECT_FLOAT_EQ(rig.lastLeft(), 0.75f);
  Speaker::set_globalVolume(0.5);
  EXPECT_EQ(channelVolume(loud), 0.5);
  EXPECT_EQ(channelVolume(quiet), 0.25);
  EXPECT_EQ(Speaker::getPlayingSound(loud)->get_volume(), 1.0);
  Speaker::set_globalMute(true);
  EXPECT_EQ(channelVolume(loud), 0.0);
  rig.frame(10);
  EXPECT_FLOAT_EQ(rig.lastLeft(), 0.0f);
  Speaker::set_globalMute(false);
  EXPECT_EQ(channelVolume(loud), 0.5);
  Speaker::set_globalVolume(1.0);
  Speaker::setVolume(loud, 0.2, false);
  EXPECT_DOUBLE_EQ(channelVolume(loud), 0.2);
}

TEST_F(SpeakerTest, FadesMoveAtOneOverFadePerSecond) {
  // Fade-in over the definition's 2 s; no fade without the attribute.
  const int32_t swell = Speaker::play("swell");
  const int32_t plain = Speaker::play("hum");
  EXPECT_EQ(Speaker::getPlayingSound(swell)->get_volume(), 0.0);
  EXPECT_EQ(Speaker::getPlayingSound(plain)->get_volume(), 1.0);
  for (int i = 0; i < 10; ++i) rig.frame(100);
  EXPECT_NEAR(Speaker::getPlayingSound(swell)->get_volume(), 0.5, 1e-9);
  for (int i = 0; i < 10; ++i) rig.frame(100);
  EXPECT_NEAR(Speaker::getPlayingSound(swell)->get_volume(), 1.0, 1e-9);
  // The step that would pass the target lands on it and ends the fade.
  rig.frame(100);
  EXPECT_EQ(Speaker::getPlayingSound(swell)->get_volume(), 1.0);
  EXPECT_LT(Speaker::getPlayingSound(swell)->targetVolume, 0);
  // setVolume fades at 1/fade per second (3 s by default) and keeps playing.
  Speaker::setVolume(plain, 0);
  for (int i = 0; i < 15; ++i) rig.frame(100);
  EXPECT_NEAR(Speaker::getPlayingSound(plain)->get_volume(), 0.5, 1e-9);
  for (int i = 0; i < 16; ++i) rig.frame(100);
  EXPECT_EQ(Speaker::getPlayingSound(plain)->get_volume(), 0.0);
  EXPECT_EQ(Speaker::getPlayingSound(plain)->playState, PlayState::PLAYING);
  // A frame longer than 0.1 s counts as 0.1 s.
  Speaker::setVolume(plain, 1);
  rig.frame(2000);
  EXPECT_NEAR(Speaker::getPlayingSound(plain)->get_volume(), 0.1 / 3, 1e-9);
}

TEST_F(SpeakerTest, StopAllWithFadeSilencesEverythingWithinOneSecond) {
  const int32_t a = Speaker::play("long");
  const int32_t b = Speaker::play("hum-fade");  // its own fade is 0.5 s
  const int32_t c = Speaker::play("quiet");
  Speaker::setVolume(a, 0.45, false);
  Speaker::setVolume(b, 1.0, false);
  Speaker::stopAll(true);
  EXPECT_EQ(Speaker::getPlayingSound(a)->playState, PlayState::STOPPING);
  std::map<int32_t, int> left;  // play id -> frame in which it left the table
  for (int frame = 1; frame <= 12; ++frame) {
    const auto before = Speaker::get_playingSounds();
    rig.frame(100);
    for (const auto& [id, sound] : before)
      if (!Speaker::isPlaying(id)) left[id] = frame;
    if (frame == 10) {
      // One second on, everything is silent.
      for (const auto& [id, sound] : Speaker::get_playingSounds())
        EXPECT_NEAR(sound->get_volume(), 0.0, 1e-12);
    }
  }
  // The quiet click ended on its own in the first frame; the others left
  // when their volume reached 0 at 1.0 per second (the last one a frame
  // late when the tenths do not add up to exactly 1).
  EXPECT_EQ(left[c], 1);
  EXPECT_EQ(left[a], 5);
  EXPECT_GE(left[b], 10);
  EXPECT_LE(left[b], 11);
  EXPECT_TRUE(Speaker::get_playingSounds().empty());
}

// A screen taken down under the black cover stops its sounds while stops
// are deferred: they play on, at their volume, until stopDeferred stops
// them at once (where the screen's disposal used to stop them). A stop
// outside the deferral is at once, as ever.
TEST_F(SpeakerTest, DeferredStopsPlayOnUntilStoppedTogether) {
  const int32_t loop = Speaker::play("hum");
  const int32_t shot = Speaker::play("long");
  const int32_t other = Speaker::play("hum-fade");
  Speaker::setVolume(loop, 0.7, false);
  Speaker::deferStops(true);
  Speaker::stop(loop);
  Speaker::stop(shot);
  Speaker::stop(9999);  // no such play id
  Speaker::deferStops(false);
  for (int frame = 0; frame < 5; ++frame) {
    rig.frame(100);
    EXPECT_TRUE(Speaker::isPlaying(loop));
    EXPECT_TRUE(Speaker::isPlaying(shot));
    EXPECT_EQ(Speaker::getPlayingSound(loop)->playState, PlayState::PLAYING);
    EXPECT_NEAR(channelVolume(loop), 0.7, 1e-9);
  }
  Speaker::stop(other);
  rig.frame(10);
  EXPECT_FALSE(Speaker::isPlaying(other));
  EXPECT_TRUE(Speaker::isPlaying(loop));
  Speaker::stopDeferred();
  rig.frame(10);
  EXPECT_FALSE(Speaker::isPlaying(loop));
  EXPECT_FALSE(Speaker::isPlaying(shot));
  // Nothing is left noted: a second call stops nothing.
  const int32_t again = Speaker::play("hum");
  Speaker::stopDeferred();
  rig.frame(100);
  EXPECT_TRUE(Speaker::isPlaying(again));
}

TEST_F(SpeakerTest, LoopingIdsShareOneChannel) {
  const int32_t first = Speaker::play("hum");
  rig.frame(300);
  const int32_t second = Speaker::play("hum");
  const auto channel = Speaker::getPlayingSound(first)->soundChannel;
  EXPECT_EQ(Speaker::getPlayingSound(second)->soundChannel, channel);
  EXPECT_EQ(PlayingSound::loopingChannelOf("hum"), channel);
  // Stopping one silences both; the channel runs on silently.
  Speaker::stop(first);
  EXPECT_EQ(channel->get_soundTransform().volume, 0.0);
  rig.frame(200);
  EXPECT_FALSE(Speaker::isPlaying(first));
  EXPECT_TRUE(Speaker::isPlaying(second));
  EXPECT_FLOAT_EQ(rig.lastLeft(), 0.0f);
  // A later play takes the same channel up where it has run to, at full
  // volume; it keeps looping past the file's end.
  const int32_t third = Speaker::play("hum");
  EXPECT_EQ(Speaker::getPlayingSound(third)->soundChannel, channel);
  EXPECT_NEAR(channel->get_position(), 500.0, 0.1);
  for (int i = 0; i < 8; ++i) rig.frame(100);
  EXPECT_NEAR(channel->get_position(), 300.0, 0.1);
  EXPECT_FLOAT_EQ(rig.lastLeft(), 0.25f);
}

TEST_F(SpeakerTest, PauseAndResume) {
  const int32_t oneShot = Speaker::play("long");
  const int32_t loop = Speaker::play("hum");
  const int32_t fading = Speaker::play("long");
  const int32_t stopped = Speaker::play("long");
  Speaker::setVolume(fading, 0.8, false);
  rig.frame(100);
  rig.frame(100);
  Speaker::stop(fading);  // not yet: make it fade out instead
  ASSERT_FALSE(Speaker::getPlayingSound(fading)->soundChannel);
  Speaker::getPlayingSound(fading)->startPlaying(0, 0.8);
  Speaker::getPlayingSound(fading)->stop(true);
  rig.frame(100);  // fading: 0.7
  Speaker::stop(stopped);
  Speaker::pauseAll();
  const auto sound = Speaker::getPlayingSound(oneShot);
  EXPECT_TRUE(sound->get_pause());
  EXPECT_EQ(sound->playState, PlayState::PAUSED);
  EXPECT_NEAR(sound->pausePosition, 300.0, 0.1);
  // Paused sounds stay in the table, silent, while time passes.
  for (int i = 0; i < 20; ++i) rig.frame(100);
  EXPECT_TRUE(Speaker::isPlaying(oneShot));
  EXPECT_TRUE(Speaker::isPlaying(loop));
  EXPECT_FLOAT_EQ(rig.lastLeft(), 0.0f);
  EXPECT_FALSE(Speaker::isPlaying(stopped));
  Speaker::resumeAll();
  // The one-shot goes on from where it was paused, at the volume it had.
  EXPECT_NEAR(sound->soundChannel->get_position(), 300.0, 0.1);
  EXPECT_EQ(sound->playState, PlayState::PLAYING);
  EXPECT_EQ(sound->get_volume(), 1.0);
  // The sound that was fading out plays on at its reduced volume.
  EXPECT_NEAR(Speaker::getPlayingSound(fading)->get_volume(), 0.7, 1e-9);
  EXPECT_EQ(Speaker::getPlayingSound(fading)->playState, PlayState::PLAYING);
  rig.frame(100);
  EXPECT_NEAR(Speaker::getPlayingSound(fading)->get_volume(), 0.7, 1e-9);
  EXPECT_FALSE(Speaker::getPlayingSound(loop)->get_pause());
  // The one-shot ends 3.7 s later, not 4 s: it did not start over.
  for (int i = 0; i < 35; ++i) rig.frame(100);
  EXPECT_TRUE(Speaker::isPlaying(oneShot));
  rig.frame(100);
  EXPECT_FALSE(Speaker::isPlaying(oneShot));
}

TEST_F(SpeakerTest, ThirtyTwoChannelsAndTheirRelease) {
  std::vector<int32_t> ids;
  for (int i = 0; i < 32; ++i) ids.push_back(Speaker::play("long"));
  for (int32_t id : ids) EXPECT_GT(id, 0);
  EXPECT_EQ(Speaker::play("click"), 0);
  // A stopped one-shot gives its channel back at once.
  Speaker::stop(ids[3]);
  EXPECT_GT(Speaker::play("click"), 0);
  // Sounds that end give theirs back: plays never start failing for good.
  for (int i = 0; i < 41; ++i) rig.frame(100);
  EXPECT_TRUE(Speaker::get_playingSounds().empty());
  for (int round = 0; round < 100; ++round) {
    ASSERT_GT(Speaker::play("click"), 0) << round;
    rig.frame(100);
  }
  EXPECT_TRUE(Speaker::get_playingSounds().empty());
}

TEST_F(SpeakerTest, OneShotsLeaveTheTableWhenTheyEnd) {
  const int32_t id = Speaker::play("click");
  rig.frame(40);
  EXPECT_TRUE(Speaker::isPlaying(id));
  rig.frame(20);
  EXPECT_FALSE(Speaker::isPlaying(id));
  EXPECT_EQ(Speaker::getPlayingSound(id), nullptr);
  // Unknown ids are ignored everywhere.
  Speaker::stop(id);
  Speaker::setVolume(id, 0.5);
  Speaker::setVolume(12345, 0.5, false);
  EXPECT_FALSE(Speaker::isPlaying(12345));
}

TEST_F(SpeakerTest, EffectsPastTheKeptBytesAreForgottenOldestFirstUnlessPlaying) {
  // 16-bit mono at the mixer's rate: 4 s are 352,800 bytes, 1 s 88,200.
  SoundLibrary::setBytesKept(400000);
  const std::weak_ptr<kit::Sound> longSound = SoundLibrary::getSound("assets/sound/long.wav");
  const int32_t longId = Speaker::play("long");
  const int32_t humId = Speaker::play("hum");
  const std::shared_ptr<kit::Sound> hum = SoundLibrary::getSound("assets/sound/hum.wav");
  // Both play: neither is forgotten, though together they are past the
  // bytes kept.
  EXPECT_EQ(SoundLibrary::keptBytes(), 352800u + 88200u);
  EXPECT_FALSE(longSound.expired());
  Speaker::stop(humId);
  rig.frame(4100);
  EXPECT_FALSE(Speaker::isPlaying(longId));
  // The next effect read forgets the one played longest ago that plays
  // nowhere (the long one; the hum's loop runs on silently); its samples
  // are freed.
  EXPECT_GT(Speaker::play("click"), 0);
  EXPECT_TRUE(longSound.expired());
  EXPECT_EQ(SoundLibrary::keptBytes(), 88200u + 4410u);
  EXPECT_EQ(SoundLibrary::getSound("assets/sound/hum.wav"), hum);
  // A forgotten effect is read again, as the file is now, when next played.
  rig.writeLevelWav("assets/sound/long.wav", 0.5, 2000);
  EXPECT_GT(Speaker::play("long"), 0);
  EXPECT_NEAR(SoundLibrary::getSound("assets/sound/long.wav")->get_length(), 2000.0, 0.1);
  EXPECT_TRUE(warnings.empty());
}

// A long effect loaded ahead a piece a frame: each call reads one piece and
// says whether more is left; the effect is then kept as a play would keep
// it (the file is not read again), a play in the middle reads the rest at
// once, and a file that cannot be loaded gives its one warning and no sound.
TEST_F(SpeakerTest, LoadingAheadReadsAPieceACallAndKeepsTheEffect) {
  // long.wav: 44-byte header and 352,800 bytes of samples.
  SoundLibrary::setPieceBytes(100000);
  std::vector<bool> more;
  while (more.size() < 10) {
    more.push_back(Speaker::loadAhead("long"));
    if (!more.back()) break;
  }
  EXPECT_EQ(more, (std::vector<bool>{true, true, true, false}));
  EXPECT_EQ(SoundLibrary::keptBytes(), 352800u);
  const std::shared_ptr<kit::Sound> kept = SoundLibrary::getSound("assets/sound/long.wav");
  ASSERT_TRUE(kept);
  EXPECT_NEAR(kept->get_length(), 4000.0, 0.1);
  std::filesystem::remove(rig.root / "assets/sound/long.wav");
  EXPECT_FALSE(Speaker::loadAhead("long"));
  EXPECT_GT(Speaker::play("long"), 0);
  EXPECT_EQ(SoundLibrary::getSound("assets/sound/long.wav"), kept);

  // Begun ahead, then played: the rest is read at once, as the file is.
  SoundLibrary::setPieceBytes(50000);
  EXPECT_TRUE(Speaker::loadAhead("hum"));
  EXPECT_GT(Speaker::play("hum"), 0);
  EXPECT_NEAR(SoundLibrary::getSound("assets/sound/hum.wav")->get_length(), 1000.0, 0.1);
  EXPECT_FALSE(Speaker::loadAhead("hum"));

  // Unknown ids, missing and broken files: nothing left to do at once or
  // after the pieces, one warning each, and no sound when played.
  EXPECT_FALSE(Speaker::loadAhead("no-such-id"));
  EXPECT_FALSE(Speaker::loadAhead("missing"));
  EXPECT_FALSE(Speaker::loadAhead("broken"));
  EXPECT_FALSE(Speaker::loadAhead("missing"));
  EXPECT_EQ(Speaker::play("missing"), 0);
  EXPECT_EQ(Speaker::play("broken"), 0);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("nowhere.wav"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("broken.wav: Bad WAV file"), std::string::npos) << warnings[1];
}

// Asking ahead for another effect drops what was read of the first; the
// first, played later, is read whole then.
TEST_F(SpeakerTest, LoadingAheadAnotherEffectDropsTheFirst) {
  SoundLibrary::setPieceBytes(50000);
  EXPECT_TRUE(Speaker::loadAhead("long"));
  rig.writeLevelWav("assets/sound/long.wav", 0.5, 2000);
  EXPECT_TRUE(Speaker::loadAhead("hum"));
  EXPECT_EQ(SoundLibrary::keptBytes(), 0u);
  EXPECT_GT(Speaker::play("long"), 0);
  EXPECT_NEAR(SoundLibrary::getSound("assets/sound/long.wav")->get_length(), 2000.0, 0.1);
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
