#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/Mixer.h"
#include "kit/NullAudioDevice.h"
#include "kit/Sound.h"
#include "kit/SoundChannel.h"
#include "support/Wav.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A stereo sine of the given frequency and amplitude, `frames` long.
std::shared_ptr<kit::Sound> tone(double hz, double amplitude, int frames) {
  std::vector<float> s;
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<float>(amplitude * std::sin(2 * kPi * hz * i / kit::Mixer::kSampleRate));
    s.push_back(v);
    s.push_back(v);
  }
  return kit::Sound::fromSamples(std::move(s));
}

// A sound whose every frame is the same value, `frames` long.
std::shared_ptr<kit::Sound> level(float value, int frames) {
  return kit::Sound::fromSamples(std::vector<float>(static_cast<size_t>(frames) * 2, value));
}

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.open(mixer);
    device.setCapture(true);
  }
  // Mixes the next n frames.
  void advanceFrames(int n) { device.advance(n * 1000.0 / kit::Mixer::kSampleRate); }

  std::shared_ptr<kit::Mixer> mixer = kit::Mixer::create();
  kit::NullAudioDevice device;
};

TEST_F(MixerTest, TwoTonesAtKnownVolumesAndPansAddUp) {
  const auto a = tone(440, 0.5, 1000);
  const auto b = tone(1000, 0.4, 1000);
  ASSERT_TRUE(a->play(*mixer, 0, 0, kit::SoundTransform(0.5)));
  ASSERT_TRUE(b->play(*mixer, 0, 0, kit::SoundTransform(1.0, 0.5)));  // half left, full right
  advanceFrames(1000);
  const auto& out = device.captured();
  ASSERT_EQ(out.size(), 2000u);
  for (int i = 0; i < 1000; i += 37) {
    const double sa = 0.5 * std::sin(2 * kPi * 440 * i / 44100.0);
    const double sb = 0.4 * std::sin(2 * kPi * 1000 * i / 44100.0);
    EXPECT_NEAR(out[i * 2], 0.5 * sa + 0.5 * sb, 1e-6) << i;
    EXPECT_NEAR(out[i * 2 + 1], 0.5 * sa + 1.0 * sb, 1e-6) << i;
  }
}

TEST_F(MixerTest, TransformsGainsAndClamping) {
  struct Case {
    const char* name;
    float sample;
    kit::SoundTransform transform;
    float left;
    float right;
  };
  const std::vector<Case> cases = {
      {"centre", 0.5f, kit::SoundTransform(1.0), 0.5f, 0.5f},
      {"quiet", 0.5f, kit::SoundTransform(0.2), 0.1f, 0.1f},
      {"hard left", 0.5f, kit::SoundTransform(1.0, -1.0), 0.5f, 0.0f},
      {"quarter right", 0.8f, kit::SoundTransform(0.5, 0.25), 0.3f, 0.4f},
      {"pan beyond 1 counts as 1", 0.5f, kit::SoundTransform(1.0, 3.0), 0.0f, 0.5f},
      {"loud is clamped", 0.75f, kit::SoundTransform(2.0, 0.0), 1.0f, 1.0f},
      {"loud negative is clamped", -0.75f, kit::SoundTransform(2.0, 0.0), -1.0f, -1.0f},
      {"silent", 0.9f, kit::SoundTransform(0.0), 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    device.clearCaptured();
    auto channel = level(c.sample, 100)->play(*mixer, 0, 0, c.transform);
    ASSERT_TRUE(channel);
    advanceFrames(10);
    EXPECT_FLOAT_EQ(device.captured()[0], c.left);
    EXPECT_FLOAT_EQ(device.captured()[1], c.right);
    // A new transform takes effect on the next frames.
    channel->set_soundTransform(kit::SoundTransform(0.0));
    advanceFrames(1);
    EXPECT_FLOAT_EQ(device.captured()[20], 0.0f);
    channel->stop();
  }
}

TEST_F(MixerTest, PositionStartTimeAndLoops) {
  // 441 frames = 10 ms. Start 4 ms in (frame 176) and repeat twice: three
  // passes of 265 frames.
  std::vector<float> ramp;
  for (int i = 0; i < 441; ++i) {
    ramp.push_back(static_cast<float>(i) / 1000.0f);
    ramp.push_back(0.0f);
  }
  const auto sound = kit::Sound::fromSamples(ramp);
  EXPECT_DOUBLE_EQ(sound->get_length(), 10.0);
  auto channel = sound->play(*mixer, 4.0, 2);
  ASSERT_TRUE(channel);
  EXPECT_DOUBLE_EQ(channel->get_position(), 176 * 1000.0 / 44100);
  int completions = 0;
  channel->addEventListener(kit::Event::SOUND_COMPLETE, [&](kit::Event&) { ++completions; });
  advanceFrames(100);
  EXPECT_NEAR(channel->get_position(), 276 * 1000.0 / 44100, 1e-9);
  advanceFrames(200);  // 300 frames in: past the first pass, back at 176 + 35
  EXPECT_NEAR(channel->get_position(), 211 * 1000.0 / 44100, 1e-9);
  // The frame after the first pass starts again from the start time.
  EXPECT_FLOAT_EQ(device.captured()[0], 0.176f);
  EXPECT_FLOAT_EQ(device.captured()[264 * 2], 0.440f);
  EXPECT_FLOAT_EQ(device.captured()[265 * 2], 0.176f);
  advanceFrames(265 * 3 - 300 - 2);
  mixer->pump();
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(channel->isPlaying());
  advanceFrames(10);
  EXPECT_EQ(completions, 0) << "events wait for the pump";
  mixer->pump();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_DOUBLE_EQ(channel->get_position(), 10.0);
  EXPECT_EQ(device.captured()[(265 * 3) * 2], 0.0f);
  mixer->pump();
  EXPECT_EQ(completions, 1);
}

TEST_F(MixerTest, CompletionEventsComeInTheOrderTheSoundsEnded) {
  std::vector<std::string> log;
  auto longer = level(0.1f, 300)->play(*mixer);
  auto shorter = level(0.1f, 100)->play(*mixer);
  auto stopped = level(0.1f, 50)->play(*mixer);
  longer->addEventListener("soundComplete", [&](kit::Event& e) {
    EXPECT_EQ(e.get_target(), longer.get());
    log.push_back("long");
  });
  shorter->addEventListener("soundComplete", [&](kit::Event&) {
    log.push_back("short");
    // A listener may start another sound at once: the slot is free again.
    EXPECT_TRUE(level(0.1f, 10)->play(*mixer));
  });
  stopped->addEventListener("soundComplete", [&](kit::Event&) { log.push_back("stopped"); });
  stopped->stop();
  EXPECT_DOUBLE_EQ(stopped->get_position(), 0.0);
  advanceFrames(400);
  mixer->pump();
  EXPECT_EQ(log, (std::vector<std::string>{"short", "long"}));
  EXPECT_EQ(mixer->activeChannels(), 1);
}

TEST_F(MixerTest, ThirtyTwoChannelsAtOnceAndFinishedOnesAreReleased) {
  const auto blip = level(0.01f, 441);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::shared_ptr<kit::SoundChannel>> channels;
    for (int i = 0; i < kit::Mixer::kMaxChannels; ++i) {
      channels.push_back(blip->play(*mixer));
      ASSERT_TRUE(channels.back()) << i;
    }
    EXPECT_EQ(blip->play(*mixer), nullptr) << "the 33rd";
    EXPECT_EQ(mixer->activeChannels(), 32);
    // Stopping one frees its slot at once.
    channels[5]->stop();
    EXPECT_TRUE(blip->play(*mixer));
    // Played to the end and pumped, every slot is free again.
    advanceFrames(441);
    mixer->pump();
    EXPECT_EQ(mixer->activeChannels(), 0);
  }
  // Channels nobody keeps play on and are released all the same.
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(blip->play(*mixer)) << i;
    advanceFrames(441);
    mixer->pump();
  }
  EXPECT_EQ(mixer->activeChannels(), 0);
}

TEST_F(MixerTest, EmptySoundsAndOddStartTimes) {
  EXPECT_EQ(kit::Sound::fromSamples({})->play(*mixer), nullptr);
  // Start times before the start or past the end, or not numbers at all.
  const auto sound = level(0.5f, 441);
  auto negative = sound->play(*mixer, -50);
  EXPECT_DOUBLE_EQ(negative->get_position(), 0.0);
  auto notNumber = sound->play(*mixer, std::nan(""));
  EXPECT_DOUBLE_EQ(notNumber->get_position(), 0.0);
  auto pastEnd = sound->play(*mixer, 50, 999999);
  EXPECT_DOUBLE_EQ(pastEnd->get_position(), 10.0);
  bool ended = false;
  pastEnd->addEventListener("soundComplete", [&](kit::Event&) { ended = true; });
  advanceFrames(1);
  mixer->pump();
  EXPECT_TRUE(ended);
}

TEST_F(MixerTest, VirtualTimeMixesExactlyTheFramesThatPassed) {
  for (int i = 0; i < 60; ++i) device.advance(1000.0 / 60);
  EXPECT_EQ(device.framesMixed(), 44100);
  EXPECT_EQ(mixer->framesMixed(), 44100);
}

// A 16-bit WAV of `channels` channels whose samples count up, `frames` long.
std::vector<uint8_t> countingWav(uint16_t channels, uint32_t frames) {
  std::vector<uint8_t> samples;
  for (uint32_t i = 0; i < frames * channels; ++i) put16(samples, static_cast<uint16_t>((i % 2000) * 16));
  return makeWav(1, channels, kit::Mixer::kSampleRate, 16, samples);
}

// A device that plays to nobody (the headless app's, uncaptured) moves the
// channels on exactly as one whose samples are kept: the same positions
// after every step, the same channels playing, the same completions in the
// same order, for sounds of float samples, of 16-bit mono and stereo
// samples and streamed, played once, from a start time and looped.
TEST(MixerDeviceTest, AnUncapturedDeviceMovesTheChannelsOnAsACapturedOne) {
  const auto play = [](bool capture) {
    auto mixer = kit::Mixer::create();
    kit::NullAudioDevice device;
    device.open(mixer);
    device.setCapture(capture);
    struct Playing {
      std::string name;
      std::shared_ptr<kit::SoundChannel> channel;
    };
    std::vector<Playing> playing;
    std::vector<std::string> log;
    const auto start = [&](const std::string& name, const std::shared_ptr<kit::Sound>& sound, double startMs,
                           int32_t loops) {
      auto channel = sound->play(*mixer, startMs, loops);
      EXPECT_TRUE(channel) << name;
      if (!channel) return;
      channel->addEventListener("soundComplete",
                                [&log, name](kit::Event&) { log.push_back(name + " ended"); });
      playing.push_back({name, channel});
    };
    start("floats", level(0.25f, 3000), 0, 0);
    start("floats looped", level(0.5f, 1000), 5.0, 3);
    start("mono", kit::Sound::fromWav(countingWav(1, 2500)), 0, 1);
    start("stereo", kit::Sound::fromWav(countingWav(2, 7000)), 20.0, 0);
    start("streamed", kit::Sound::streamFromBytes(countingWav(2, 30000)), 0, 2);
    start("streamed from a time", kit::Sound::streamFromBytes(countingWav(1, 20000)), 100.0, 0);
    const double steps[] = {1000.0 / 60, 1000.0 / 60, 3.3, 250.0, 1000.0 / 60, 777.7, 1000.0 / 60, 1500.0};
    for (const double ms : steps) {
      device.advance(ms);
      mixer->pump();
      std::string line = std::to_string(device.framesMixed()) + ":";
      for (const Playing& p : playing)
        line += " " + p.name + (p.channel->isPlaying() ? " at " : " done at ") +
                std::to_string(p.channel->get_position());
      log.push_back(line);
    }
    EXPECT_EQ(mixer->activeChannels(), 0);
    return log;
  };
  const std::vector<std::string> heard = play(true);
  const std::vector<std::string> unheard = play(false);
  EXPECT_EQ(unheard, heard);
  // Every sound ended within the steps, each once.
  for (const char* name : {"floats", "floats looped", "mono", "stereo", "streamed", "streamed from a time"})
    EXPECT_EQ(std::count(heard.begin(), heard.end(), std::string(name) + " ended"), 1) << name;
}

}  // namespace
