#include "media/SoundLibrary.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "kit/Files.h"
#include "kit/Sound.h"
#include "kit/System.h"

namespace {

// The decoded effects kept, in bytes: the two ambient loops of a day
// (2.4 MB, playing all day) and the effects played last. Past it the
// effects played longest ago, and playing nowhere, are forgotten, to be
// read again (a fraction of a millisecond) when next played: so a whole
// story keeps no more than its first day.
constexpr size_t kSoundBytesKept = size_t{4} << 20;

struct KeptSound {
  std::shared_ptr<kit::Sound> sound;
  uint64_t lastUse = 0;
};

struct SoundLibraryState {
  std::map<std::string, KeptSound> cache;
  uint64_t uses = 0;
  size_t bytesKept = kSoundBytesKept;
  std::map<std::string, std::shared_ptr<kit::Sound>> songs;
  std::optional<std::string> root;
  std::function<void(const std::string&)> sink;
};

SoundLibraryState& soundLibraryState() {
  static SoundLibraryState s;
  return s;
}

void warn(const std::string& message) {
  if (soundLibraryState().sink) {
    soundLibraryState().sink(message);
  } else {
    std::cerr << "checkpoint: warning: " << message << "\n";
  }
}

// A relative path whose every part is a plain name.
bool isSafeAssetPath(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return path.find('\0') == std::string::npos;
}

// The sound of a file, made by `make` from its bytes; null when it cannot
// be read or made, with a warning.
std::shared_ptr<kit::Sound> load(const std::string& path,
                                 std::shared_ptr<kit::Sound> (*make)(std::vector<uint8_t> bytes)) {
  std::shared_ptr<kit::Sound> sound;
  if (!isSafeAssetPath(path)) {
    warn("refused sound path \"" + path + "\": not a plain path below the program folder");
  } else {
    const SoundLibraryState& s = soundLibraryState();
    const std::string root = s.root ? *s.root : kit::System::getProgramFolder();
    const std::string file = root.empty() || root.back() == '/' ? root + path : root + "/" + path;
    try {
      sound = make(kit::Files::readBytes(file));
    } catch (const std::exception& e) {
      warn("no sound from " + file + ": " + e.what());
    }
  }
  return sound;
}

size_t bytesOf(const std::shared_ptr<kit::Sound>& sound) {
  if (!sound || !sound->data()) return 0;
  const kit::SoundData& data = *sound->data();
  return data.samples.size() * sizeof(float) + data.pcm.size() * sizeof(int16_t);
}

// Whether forgetting the sound frees its samples: nothing but the library
// holds it, and no channel plays them.
bool heldOnlyHere(const KeptSound& kept) {
  return kept.sound.use_count() == 1 && kept.sound->data().use_count() == 1;
}

// The samples of every decoded effect kept.
size_t bytesOfEffects(const SoundLibraryState& s) {
  size_t bytes = 0;
  for (const auto& [path, kept] : s.cache) bytes += bytesOf(kept.sound);
  return bytes;
}

// Forgets the effects played longest ago (other than `keep`) that nothing
// else holds, until the kept ones fit.
void forgetOldSounds(SoundLibraryState& s, const std::string& keep) {
  size_t bytes = bytesOfEffects(s);
  while (bytes > s.bytesKept) {
    auto oldest = s.cache.end();
    for (auto it = s.cache.begin(); it != s.cache.end(); ++it) {
      if (it->first == keep || bytesOf(it->second.sound) == 0 || !heldOnlyHere(it->second)) continue;
      if (oldest == s.cache.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    if (oldest == s.cache.end()) return;
    bytes -= bytesOf(oldest->second.sound);
    s.cache.erase(oldest);
  }
}

}  // namespace

std::shared_ptr<kit::Sound> SoundLibrary::getSound(const std::string& path) {
  SoundLibraryState& s = soundLibraryState();
  const uint64_t use = ++s.uses;
  if (const auto it = s.cache.find(path); it != s.cache.end()) {
    it->second.lastUse = use;
    return it->second.sound;
  }
  // A failure is remembered too: the file is not read again on every play.
  std::shared_ptr<kit::Sound> sound =
      load(path, [](std::vector<uint8_t> bytes) { return kit::Sound::fromBytes(bytes); });
  s.cache[path] = KeptSound{sound, use};
  forgetOldSounds(s, path);
  return sound;
}

std::shared_ptr<kit::Sound> SoundLibrary::getSong(const std::string& path) {
  SoundLibraryState& s = soundLibraryState();
  if (const auto it = s.songs.find(path); it != s.songs.end()) return it->second;
  std::shared_ptr<kit::Sound> sound =
      load(path, [](std::vector<uint8_t> bytes) { return kit::Sound::streamFromBytes(std::move(bytes)); });
  s.songs[path] = sound;
  return sound;
}

size_t SoundLibrary::keptBytes() { return bytesOfEffects(soundLibraryState()); }

void SoundLibrary::setBytesKept(size_t bytes) { soundLibraryState().bytesKept = bytes; }

void SoundLibrary::setRootFolder(const std::string& folder) { soundLibraryState().root = folder; }

void SoundLibrary::setWarningSink(std::function<void(const std::string&)> sink) {
  soundLibraryState().sink = std::move(sink);
}

void SoundLibrary::reset() { soundLibraryState() = SoundLibraryState{}; }
