/*
 * Builds and tears down the process-wide sound state around each test. Time comes from a counter
 * that only moves when a frame is stepped, so results do not depend on the machine's speed. Each
 * frame discards the samples captured before it, then mixes and keeps its own.
 */
#include "media/SoundRig.h"

#include <cmath>
#include <fstream>

#include "core/Clock.h"
#include "core/Random.h"
#include "kit/System.h"
#include "media/Debug.h"
#include "media/SoundLibrary.h"
#include "media/Speaker.h"
#include "support/Wav.h"

SoundRig::SoundRig() {
  Speaker::reset();
  SoundLibrary::reset();
  Clock::reset();
  Debug::mute = false;
  Random::seed(7);
  kit::Mixer::shared()->stopAll();
  kit::System::setTimeSource([this] { return now; });
  SoundLibrary::setRootFolder(root.string() + "/");
  device.open(kit::Mixer::shared());
  device.setCapture(true);
}

SoundRig::~SoundRig() {
  device.close();
  Speaker::reset();
  SoundLibrary::reset();
  kit::Mixer::shared()->stopAll();
  // The time source captured this rig, so it must be gone before the rig is.
  kit::System::setTimeSource(nullptr);
  Random::reset();
  Debug::mute = false;
}

void SoundRig::writeBytes(const std::string& assetPath, const std::vector<uint8_t>& bytes) {
  const auto path = root / assetPath;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void SoundRig::writeLevelWav(const std::string& assetPath, double level, int32_t ms) {
  // Multiplied in 64 bits, as 32 would overflow past about 48 seconds; 50 ms gives 2205 frames.
  const auto frames = static_cast<uint32_t>(static_cast<int64_t>(ms) * kit::Mixer::kSampleRate / 1000);
  // 0.5 becomes 16384. The level must stay below 1.0, since 32768 does not fit.
  const auto sample = static_cast<uint16_t>(static_cast<int16_t>(std::lround(level * 32768)));
  std::vector<uint8_t> samples;
  for (uint32_t i = 0; i < frames; ++i) put16(samples, sample);
  writeBytes(assetPath, makeWav(1, 1, kit::Mixer::kSampleRate, 16, samples));
}

void SoundRig::frame(int32_t ms, bool speaker) {
  now += ms;
  device.clearCaptured();
  device.advance(ms);
  // Completions are raised before Speaker's step, so a sound that ended in this frame can leave
  // the table in it.
  kit::Mixer::shared()->pump();
  if (speaker) Speaker::onEnterFrame();
}

float SoundRig::lastLeft() const { return device.captured().empty() ? 0.0f : device.captured()[0]; }
