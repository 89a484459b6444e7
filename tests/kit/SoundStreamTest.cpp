// Streamed sounds: decoded a little ahead while they play, sample for
// sample what the whole decode gives.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/Files.h"
#include "kit/Mixer.h"
#include "kit/NullAudioDevice.h"
#include "kit/Sound.h"
#include "kit/SoundChannel.h"
#include "kit/SoundStream.h"
#include "support/ErrorOf.h"
#include "support/Fixtures.h"
#include "support/Wav.h"

namespace {

// A mono 16-bit ramp that wraps every 1000 frames, so that every frame
// tells where it is.
std::vector<uint8_t> rampWav(uint32_t rate, uint32_t frames) {
  std::vector<uint8_t> samples;
  for (uint32_t i = 0; i < frames; ++i) put16(samples, static_cast<uint16_t>((i % 1000) * 30 - 15000));
  return makeWav(1, 1, rate, 16, samples);
}

// Everything heard from one play on a fresh mixer, mixed through the null
// device (which decodes streams ahead as the game's frames would) in steps
// of `stepMs`, until the channel ends.
std::vector<float> heard(const kit::Sound& sound, double startMs, int32_t loops, double stepMs) {
  auto mixer = kit::Mixer::create();
  kit::NullAudioDevice device;
  device.open(mixer);
  device.setCapture(true);
  const auto channel = sound.play(*mixer, startMs, loops);
  EXPECT_TRUE(channel);
  if (!channel) return {};
  for (int i = 0; i < 100000 && channel->isPlaying(); ++i) {
    device.advance(stepMs);
    mixer->pump();
  }
  return device.captured();
}

// The frames heard up to where the sound ended (the rest of the last step
// is silence either way).
void expectSameSound(std::vector<float> a, std::vector<float> b, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_GT(a.size(), 0u);
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) {
      ADD_FAILURE() << "sample " << i << " (frame " << i / 2 << ") is " << b[i] << " streamed, " << a[i]
                    << " decoded whole";
      return;
    }
  }
}

TEST(SoundStreamTest, StreamingPlaysExactlyTheWholeDecodeWithLoopsAndStartTimes) {
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    double startMs;
    int32_t loops;
    double stepMs;
  };
  const std::vector<Case> cases = {
      {"OGG Vorbis, longer than the buffer", fixtureBytes("sound/tiny.ogg"), 0, 0, 1000.0 / 60},
      {"OGG Vorbis looped from 0.2 s, in long steps", fixtureBytes("sound/tiny.ogg"), 200, 2, 250},
      {"WAV at the mixer's rate, looped", rampWav(44100, 30000), 100, 1, 1000.0 / 60},
      {"WAV at 22050 Hz, resampled", rampWav(22050, 20000), 0, 0, 1000.0 / 60},
      {"WAV at 32000 Hz, resampled, looped from inside", rampWav(32000, 25000), 333, 2, 100},
      {"WAV at 48000 Hz, resampled down", rampWav(48000, 30000), 0, 1, 40},
  };
  for (const Case& c : cases) {
    const auto whole = kit::Sound::fromBytes(c.bytes);
    const auto streamed = kit::Sound::streamFromBytes(c.bytes);
    ASSERT_TRUE(streamed->isStreamed());
    EXPECT_FALSE(streamed->data());
    EXPECT_EQ(streamed->frames(), whole->frames()) << c.name;
    expectSameSound(heard(*whole, c.startMs, c.loops, c.stepMs),
                    heard(*streamed, c.startMs, c.loops, c.stepMs), c.name);
  }
}

TEST(SoundStreamTest, TheSongsStreamAsTheyDecode) {
  const std::string path = std::string(CHECKPOINT_GAME_DIR) + "/assets/music/Theme.ogg";
  const std::vector<uint8_t> bytes = kit::Files::readBytes(path);
  const auto whole = kit::Sound::fromBytes(bytes);
  const auto streamed = kit::Sound::streamFromBytes(bytes);
  EXPECT_EQ(streamed->frames(), whole->frames());
  expectSameSound(heard(*whole, 0, 0, 100), heard(*streamed, 0, 0, 100), "Theme");
}

TEST(SoundStreamTest, AStreamThatIsNotFedStandsStillAndGoesOnWhenItIs) {
  const auto sound = kit::Sound::streamFromBytes(rampWav(44100, 44100));
  const auto whole = kit::Sound::fromBytes(rampWav(44100, 44100));
  auto mixer = kit::Mixer::create();
  const auto channel = sound->play(*mixer);
  ASSERT_TRUE(channel);
  // Mixed straight, as the sound card's thread would while the game's
  // frames are held up: what was decoded at the start plays, then silence.
  constexpr int32_t start = kit::Mixer::kStreamStart, ahead = kit::Mixer::kStreamAhead;
  std::vector<float> out(static_cast<size_t>(ahead + 1000) * 2);
  mixer->mix(out.data(), start + 1000);
  const std::vector<float> samples = whole->data()->stereo();
  EXPECT_EQ(out[0], samples[0]);
  EXPECT_EQ(out[(start - 1) * 2], samples[(start - 1) * 2]);
  EXPECT_EQ(out[start * 2], 0.0f);
  EXPECT_NEAR(channel->get_position(), start * 1000.0 / kit::Mixer::kSampleRate, 1e-9);
  // The next frame fills the buffer and the sound goes on where it stood,
  // now half a second ahead.
  mixer->pump();
  mixer->mix(out.data(), ahead + 1000);
  EXPECT_EQ(out[0], samples[start * 2]);
  EXPECT_EQ(out[(ahead - 1) * 2], samples[(start + ahead - 1) * 2]);
  EXPECT_EQ(out[ahead * 2], 0.0f);
  EXPECT_TRUE(channel->isPlaying());
}

TEST(SoundStreamTest, BadFilesAreRefusedWithTheTextsOfTheWholeDecode) {
  const std::vector<uint8_t> ogg = fixtureBytes("sound/tiny.ogg");
  struct Case {
    std::vector<uint8_t> bytes;
    std::string error;
  };
  const Case cases[] = {
      {{'n', 'o', 'p', 'e'}, "Unknown sound format: neither WAV nor OGG Vorbis"},
      {std::vector<uint8_t>(ogg.begin(), ogg.begin() + 100), "Bad OGG Vorbis file: it cannot be decoded"},
      {makeWav(1, 3, 44100, 16, {0, 0, 0, 0, 0, 0}), "Unsupported WAV channel count: 3"},
      {makeWav(1, 1, 500, 16, {0, 0}), "Unsupported WAV sample rate: 500"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(errorOf([&] { kit::Sound::streamFromBytes(c.bytes); }), c.error);
    EXPECT_EQ(errorOf([&] { kit::Sound::fromBytes(c.bytes); }), c.error);
  }
  // Cut short, a sound gives what is there (or nothing to play) and
  // never reads past the bytes.
  for (size_t cut : {ogg.size() / 2, ogg.size() - 10}) {
    try {
      EXPECT_LE(
          kit::Sound::streamFromBytes(std::vector<uint8_t>(ogg.begin(), ogg.begin() + cut))->get_length(),
          600.0);
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Bad OGG Vorbis file: it cannot be decoded");
    }
  }
}

TEST(SoundStreamTest, ASongCutShortPlaysWhatIsThere) {
  std::vector<uint8_t> bytes =
      kit::Files::readBytes(std::string(CHECKPOINT_GAME_DIR) + "/assets/music/Theme.ogg");
  bytes.resize(bytes.size() / 3);
  const auto whole = kit::Sound::fromBytes(bytes);
  const auto streamed = kit::Sound::streamFromBytes(bytes);
  EXPECT_GT(streamed->get_length(), 5000.0);
  EXPECT_LE(streamed->frames(), whole->frames());
  expectSameSound(heard(*whole, 0, 0, 100), heard(*streamed, 0, 0, 100), "a third of Theme");
}

}  // namespace
