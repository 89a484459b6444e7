/*
 * Decodes small WAV and OGG sounds, built in memory or read from a fixture, and compares samples,
 * frame counts, storage form and error texts with worked values. Decoding in a single call is
 * tested first. Later the same kinds of bytes go through a file into kit::SoundLoad, where
 * readPiece() is called until it returns true and finish() then gives the sound or throws. That
 * result is held against the single-call one, so a change to either path that the other does not
 * follow shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kit/Files.h"
#include "kit/Mixer.h"
#include "kit/Sound.h"
#include "support/Fixtures.h"
#include "support/TempFolder.h"
#include "support/Wav.h"

namespace {

std::vector<uint8_t> le16(std::initializer_list<int16_t> values) {
  std::vector<uint8_t> b;
  // The cast keeps the two's complement bits, so -32768 goes in as 0x8000 and -16384 as 0xC000.
  for (int16_t v : values) put16(b, static_cast<uint16_t>(v));
  return b;
}

// Sixteen-bit values are divided by 32768, so -32768 gives exactly -1 while 32767 stays just below
// 1. Eight-bit values are unsigned around 128: 192 gives (192 - 128) / 128 = 0.5 and 255 gives 127
// / 128.
TEST(SoundTest, WavPcmDecodesToStereoFloatAtTheMixerRate) {
  struct Case {
    const char* name;
    std::vector<uint8_t> wav;
    std::vector<float> expected;  // interleaved stereo
  };
  // In the partial frame row a frame takes 4 bytes: 0, 64 is 16384 and 0, 192 is -16384, and the
  // fifth byte starts a frame that never completes, so it adds nothing.
  const std::vector<Case> cases = {
      {"16-bit stereo",
       makeWav(1, 2, 44100, 16, le16({16384, -32768, -16384, 32767})),
       {0.5f, -1.0f, -0.5f, 32767.0f / 32768.0f}},
      {"16-bit mono is copied to both sides",
       makeWav(1, 1, 44100, 16, le16({8192, -8192})),
       {0.25f, 0.25f, -0.25f, -0.25f}},
      {"8-bit unsigned mono", makeWav(1, 1, 44100, 8, {128, 192, 0}), {0, 0, 0.5f, 0.5f, -1, -1}},
      {"8-bit stereo, extra chunk skipped",
       makeWav(1, 2, 44100, 8, {64, 255}, true),
       {-0.5f, 127.0f / 128.0f}},
      {"a trailing partial frame is ignored", makeWav(1, 2, 44100, 16, {0, 64, 0, 192, 7}), {0.5f, -0.5f}},
      {"no whole frame at all", makeWav(1, 2, 44100, 16, {7}), {}},
      {"no data at all", makeWav(1, 1, 44100, 16, {}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto sound = kit::Sound::fromBytes(c.wav);
    const std::vector<float> samples = sound->data()->stereo();
    // Stops the test on a wrong size, since the loop below indexes samples by the expected count.
    // For the two empty rows this is the whole check.
    ASSERT_EQ(samples.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(samples[i], c.expected[i]) << i;
  }
}

// A sound is held either in pcm (16-bit, in its own channel count) or in samples (stereo floats, 8
// bytes a frame). The 600 ramp values at 22050 Hz become 1200 frames of floats; the 600 bytes read
// as 24-bit stereo make 600 / 6 = 100 frames.
TEST(SoundTest, ShortSamplesAtTheMixerRateAreHeldAsSixteenBitsAndMixAsTheirFloats) {
  struct Case {
    const char* name;
    std::vector<uint8_t> wav;
    size_t bytesHeld;  // of the samples
  };
  std::vector<uint8_t> ramp;
  // Runs from -32768 to 599 * 109 - 32768 = 32523, nearly the full range without leaving 16 bits.
  for (int i = 0; i < 600; ++i) put16(ramp, static_cast<uint16_t>(i * 109 - 32768));
  std::vector<uint8_t> bytes;
  // Wraps modulo 256; as 7 is odd, the 600 steps reach all 256 byte values.
  for (int i = 0; i < 600; ++i) bytes.push_back(static_cast<uint8_t>(i * 7));
  const std::vector<Case> cases = {
      {"16-bit mono: 2 bytes a frame, not 8", makeWav(1, 1, 44100, 16, ramp), 600 * 2},
      {"16-bit stereo: 4 bytes a frame", makeWav(1, 2, 44100, 16, ramp), 300 * 4},
      {"8-bit mono", makeWav(1, 1, 44100, 8, bytes), 600 * 2},
      {"8-bit stereo", makeWav(1, 2, 44100, 8, bytes), 300 * 4},
      {"another rate: floats, resampled", makeWav(1, 1, 22050, 16, ramp), 1200 * 8},
      {"24 bits: floats", makeWav(1, 2, 44100, 24, bytes), 100 * 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto sound = kit::Sound::fromBytes(c.wav);
    const kit::SoundData& data = *sound->data();
    // Adding both vectors also catches a sound that keeps its samples in both forms at once.
    EXPECT_EQ(data.pcm.size() * sizeof(int16_t) + data.samples.size() * sizeof(float), c.bytesHeld);
    // Played through the mixer, panned and at half volume, it sounds as
    // the same sound made of its floats.
    const auto floats = kit::Sound::fromSamples(data.stereo());
    ASSERT_EQ(floats->frames(), sound->frames());
    std::vector<std::vector<float>> heard;
    // Each version gets a mixer of its own, so nothing left from the first play can colour the
    // second.
    for (const auto* each : {sound.get(), floats.get()}) {
      auto mixer = kit::Mixer::create();
      ASSERT_TRUE(each->play(*mixer, 0, 1, kit::SoundTransform(0.5, -0.6)));
      // Room for two passes at two floats a frame, plus 10 frames of tail. mix() counts frames,
      // not floats, hence the halved size.
      std::vector<float> out(static_cast<size_t>(sound->frames()) * 4 + 20);
      mixer->mix(out.data(), static_cast<int32_t>(out.size() / 2));
      heard.push_back(out);
    }
    // Exact equality on purpose: the 16-bit form has to reach the very same floats, not merely
    // close ones.
    EXPECT_EQ(heard[0], heard[1]);
    // Two silent buffers would be equal too, so this makes sure that something was heard.
    EXPECT_NE(heard[0], std::vector<float>(heard[0].size(), 0.0f));
  }
}

TEST(SoundTest, OtherRatesAreResampledLinearly) {
  // 22050 Hz: every source frame becomes two, the second halfway to the next.
  const auto half = kit::Sound::fromWav(makeWav(1, 1, 22050, 16, le16({0, 16384, -16384})));
  // The source is 0, 0.5, -0.5. The last frame has no next one to move towards, so it is held:
  // -0.5 comes twice, and each value is doubled again for the two sides.
  const std::vector<float> expected = {0, 0, 0.25f, 0.25f, 0.5f, 0.5f, 0, 0, -0.5f, -0.5f, -0.5f, -0.5f};
  ASSERT_EQ(half->data()->stereo(), expected);
  // One second at 8000 Hz lasts one second at the mixer's rate.
  const auto second = kit::Sound::fromWav(makeWav(1, 1, 8000, 8, std::vector<uint8_t>(8000, 128)));
  EXPECT_EQ(second->frames(), kit::Mixer::kSampleRate);
  EXPECT_DOUBLE_EQ(second->get_length(), 1000.0);
}

TEST(SoundTest, BadBytesGiveClearErrors) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  std::vector<uint8_t> noData = makeWav(1, 1, 44100, 16, {});
  noData.resize(36);  // header and fmt chunk only
  // The 12-byte RIFF header followed directly by an empty data chunk.
  std::vector<uint8_t> noFmt = {'R', 'I', 'F', 'F', 12,  0,   0, 0, 'W', 'A',
                                'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0,   0};
  // The first bytes choose the decoder and with it the wording: RIFF leads to the WAV errors, OggS
  // to the OGG one, and anything else, including no bytes, to the unknown format. The channel and
  // rate rows carry no samples, so those errors must come from the fmt chunk alone.
  const std::vector<Case> cases = {
      {"empty", {}, "Unknown sound format: neither WAV nor OGG Vorbis"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "Unknown sound format: neither WAV nor OGG Vorbis"},
      {"RIFF but not WAVE",
       {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '},
       "Bad WAV file: no RIFF/WAVE header"},
      {"no fmt", noFmt, "Bad WAV file: no fmt chunk"},
      {"no data", noData, "Bad WAV file: no data chunk"},
      {"compressed", makeWav(2, 1, 44100, 4, {1, 2}),
       "Unsupported WAV encoding: format 2, 4 bits (PCM 8, 16, 24 or 32 bits or 32-bit float expected)"},
      {"12-bit", makeWav(1, 1, 44100, 12, {1, 2}),
       "Unsupported WAV encoding: format 1, 12 bits (PCM 8, 16, 24 or 32 bits or 32-bit float expected)"},
      {"six channels", makeWav(1, 6, 44100, 16, {}), "Unsupported WAV channel count: 6"},
      {"no channels", makeWav(1, 0, 44100, 16, {}), "Unsupported WAV channel count: 0"},
      {"rate 0", makeWav(1, 1, 0, 16, {}), "Unsupported WAV sample rate: 0"},
      {"absurd rate", makeWav(1, 1, 4000000, 16, {}), "Unsupported WAV sample rate: 4000000"},
      {"OGG header only", {'O', 'g', 'g', 'S', 0, 2, 0, 0}, "Bad OGG Vorbis file: it cannot be decoded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      kit::Sound::fromBytes(c.bytes);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      // Both sides are char pointers, so EXPECT_EQ would compare addresses instead of text.
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

TEST(SoundTest, ChunkSizesLargerThanTheFileAreCutToWhatIsThere) {
  std::vector<uint8_t> wav = makeWav(1, 1, 44100, 16, le16({16384, 16384}));
  wav[wav.size() - 8] = 0xFF;  // data size low byte: claims 255 bytes
  // The little-endian size field sits just before the 4 data bytes, and this is its third byte.
  // Together with the line above the chunk claims 0x00FF00FF = 16711935 bytes, of which 4 are
  // there, hence 2 frames.
  wav[wav.size() - 6] = 0xFF;
  const auto sound = kit::Sound::fromWav(wav);
  EXPECT_EQ(sound->frames(), 2);
}

}  // namespace

namespace {

TEST(SoundTest, OggVorbisDecodes) {
  // A 0.6 s tone made by our synthesiser, stereo at 44100 Hz, peak 0.8.
  const std::vector<uint8_t> bytes = fixtureBytes("sound/tiny.ogg");
  // Also keeps the cuts below meaningful: 100 bytes is then a real cut, and size() - 10 cannot
  // wrap.
  ASSERT_GT(bytes.size(), 1000u);
  const auto sound = kit::Sound::fromBytes(bytes);
  EXPECT_NEAR(sound->get_length(), 600.0, 1.0);
  float peak = 0;
  // Reads the float form directly. If OGG sounds were ever held in pcm, this loop would see
  // nothing and the peak would stay 0.
  for (float v : sound->data()->samples) peak = std::max(peak, std::abs(v));
  EXPECT_NEAR(peak, 0.8f, 0.05f);
  // Cut short, it decodes what is there or is refused; either way no crash.
  for (size_t cut : {size_t{100}, bytes.size() / 2, bytes.size() - 10}) {
    try {
      const auto part = kit::Sound::fromBytes(std::span<const uint8_t>(bytes.data(), cut));
      EXPECT_LE(part->get_length(), 600.0);
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Bad OGG Vorbis file: it cannot be decoded");
    }
  }
}

TEST(SoundTest, SoundsLongerThanTenMinutesAreRefused) {
  // 601 s at 1000 Hz would be 26 million frames at the mixer's rate.
  EXPECT_THROW(
      {
        try {
          // The inner catch checks the text and throws again, because EXPECT_THROW sees only what
          // leaves the block.
          kit::Sound::fromWav(makeWav(1, 1, 1000, 8, std::vector<uint8_t>(601000, 128)));
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "Unsupported WAV file: longer than 600 seconds");
          throw;
        }
      },
      std::runtime_error);
  // The limit is inclusive: 600000 frames at 1000 Hz are exactly 600 s and still load.
  EXPECT_EQ(kit::Sound::fromWav(makeWav(1, 1, 1000, 8, std::vector<uint8_t>(600000, 128)))->frames(),
            600 * kit::Mixer::kSampleRate);
}

}  // namespace

namespace {

// Good and bad sound files loaded a piece at a time, at piece sizes that
// cut the header, the data and single samples anywhere, give what the
// whole bytes give: the same samples in the same form, or the same error.
TEST(SoundTest, ALoadInPiecesGivesWhatTheWholeBytesGive) {
  std::vector<uint8_t> stereo;
  std::vector<uint8_t> mono;
  // The stereo values pass 32767 near the end (699 * 97 - 30000 = 37803) and wrap in the cast.
  // That does no harm, since the samples are compared only with another decode of the same bytes.
  for (int i = 0; i < 700; ++i) {
    put16(stereo, static_cast<uint16_t>(i * 97 - 30000));
    put16(mono, static_cast<uint16_t>(i * 31));
  }
  std::vector<uint8_t> claimsMore = makeWav(1, 1, 44100, 16, mono);
  // Third byte of the data size: 1400 bytes become 0x7F0578 = 8324472.
  claimsMore[claimsMore.size() - mono.size() - 2] = 0x7F;  // the data chunk claims far more than is there
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"16-bit stereo", makeWav(1, 2, 44100, 16, stereo)},
      {"16-bit mono after a chunk of odd size", makeWav(1, 1, 44100, 16, mono, true)},
      {"16-bit, an odd byte after the last sample",
       [&] {
         // The byte is added after the file is built, so the chunk size does not count it, yet
         // bytesRead() must.
         auto b = makeWav(1, 1, 44100, 16, mono);
         b.push_back(9);
         return b;
       }()},
      {"a data chunk that claims more than is there", claimsMore},
      {"8-bit mono", makeWav(1, 1, 44100, 8, std::vector<uint8_t>(stereo.begin(), stereo.begin() + 301))},
      {"another rate: floats", makeWav(1, 2, 22050, 16, stereo)},
      {"OGG Vorbis", fixtureBytes("sound/tiny.ogg")},
      {"no data chunk",
       [] {
         auto b = makeWav(1, 1, 44100, 16, {});
         b.resize(36);
         return b;
       }()},
      {"12-bit", makeWav(1, 1, 44100, 12, {1, 2})},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"empty", {}},
  };
  TempFolder folder;
  const std::string file = folder.path() + "/sound.wav";
  for (const Case& c : cases) {
    // Exactly one of these two gets set. If the whole decode succeeds, wholeError stays empty, and
    // an error from the load in pieces then fails the comparison in the catch below.
    std::string wholeError;
    std::shared_ptr<kit::Sound> whole;
    try {
      whole = kit::Sound::fromBytes(c.bytes);
    } catch (const std::runtime_error& e) {
      wholeError = e.what();
    }
    kit::Files::writeBytes(file, c.bytes);
    // A piece of 45 bytes ends one byte past the usual 44-byte header, in the middle of a 16-bit
    // sample; the two largest take a 1444-byte WAV in one call.
    for (size_t piece : {size_t{1}, size_t{7}, size_t{45}, size_t{4096}, size_t{1} << 20}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      kit::SoundLoad load(file);
      // Counts the calls that return false. For 1444 bytes in pieces of 7 that is 1443 / 7 = 206,
      // and the 207th call returns true. Empty input is a case of its own, as size() - 1 would
      // wrap.
      size_t calls = 0;
      while (!load.readPiece(piece)) ++calls;
      // Holds for the bad files too: readPiece() stands outside the try, so their errors have to
      // wait for finish().
      EXPECT_EQ(load.bytesRead(), c.bytes.size());
      // No call past the one that reads the last byte (or finds the end).
      EXPECT_EQ(calls, c.bytes.empty() ? 0 : (c.bytes.size() - 1) / piece);
      try {
        const std::shared_ptr<kit::Sound> sound = load.finish();
        // Guards the comparisons below, which dereference whole.
        ASSERT_TRUE(whole) << "loaded in pieces, but the whole bytes failed: " << wholeError;
        EXPECT_EQ(sound->data()->pcm, whole->data()->pcm);
        EXPECT_EQ(sound->data()->samples, whole->data()->samples);
        EXPECT_EQ(sound->data()->channels, whole->data()->channels);
        EXPECT_EQ(sound->frames(), whole->frames());
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(e.what(), wholeError);
      }
    }
  }
}

TEST(SoundTest, ALoadInPiecesNamesAFileItCannotReadAndFinishesOnce) {
  TempFolder folder;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {folder.path() + "/none.wav",
       "Could not read " + folder.path() + "/none.wav: No such file or directory"},
      {folder.path(), "Could not read " + folder.path() + ": Is a directory"},
  };
  for (const auto& [path, error] : cases) {
    SCOPED_TRACE(path);
    try {
      // The constructor itself must throw, before any piece is asked for.
      kit::SoundLoad load(path);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), error);
    }
  }
  const std::string file = folder.path() + "/a.wav";
  kit::Files::writeBytes(file, makeWav(1, 1, 44100, 16, le16({1, 2, 3})));
  kit::SoundLoad load(file);
  // No readPiece() came before, so finish() has to read the rest of the file by itself.
  EXPECT_EQ(load.finish()->frames(), 3);
  // A second finish() is a mistake of the caller, so it throws logic_error, which a handler for
  // runtime_error (bad or unreadable files) does not catch.
  EXPECT_THROW(load.finish(), std::logic_error);
}

}  // namespace
