#include "media/SoundRig.h"

#include <cmath>
#include <fstream>

#include "core/Random.h"
#include "kit/System.h"
#include "media/SoundLibrary.h"
#include "media/Speaker.h"
#include "shell/Clock.h"
#include "shell/Debug.h"

SoundRig::SoundRig() {
  Speaker::reset();
  SoundLibrary::reset();
  Clock::resetStatics();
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
  const auto frames = static_cast<uint32_t>(static_cast<int64_t>(ms) * kit::Mixer::kSampleRate / 1000);
  std::vector<uint8_t> b;
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  put(36 + frames * 2, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(kit::Mixer::kSampleRate, 4);
  put(kit::Mixer::kSampleRate * 2, 4);
  put(2, 2);
  put(16, 2);
  tag("data");
  put(frames * 2, 4);
  const auto sample = static_cast<uint16_t>(static_cast<int16_t>(std::lround(level * 32768)));
  for (uint32_t i = 0; i < frames; ++i) put(sample, 2);
  writeBytes(assetPath, b);
}

void SoundRig::frame(int32_t ms, bool speaker) {
  now += ms;
  device.clearCaptured();
  device.advance(ms);
  kit::Mixer::shared()->pump();
  if (speaker) Speaker::onEnterFrame();
}

float SoundRig::lastLeft() const { return device.captured().empty() ? 0.0f : device.captured()[0]; }
