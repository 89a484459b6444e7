#include "media/SoundLibrary.h"

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/Files.h"
#include "kit/Sound.h"
#include "kit/System.h"

namespace {

// The decoded effects kept, in bytes: the two ambient loops of a day
// (2.4 MB, playing all day) and the effects played last (about 1.1 MB).
// Past it the effects played longest ago, and playing nowhere, are
// forgotten, to be read again (a fraction of a millisecond) when next
// played: so a whole story keeps no more than its first day. The first
// day of the story alone heard 3.7 MB of them: a larger room went on
// filling with the later days' effects for a week (4 MB: 0.3 MB more at
// day 7 than at day 2).
constexpr size_t kSoundBytesKept = size_t{7} << 19;  // 3.5 MB
// What loadAhead reads in one frame: a fraction of a millisecond of
// reading, and a few dozen fresh pages.
constexpr size_t kPieceBytes = size_t{256} << 10;

struct KeptSound {
  std::shared_ptr<kit::Sound> sound;
  uint64_t lastUse = 0;
};

struct SoundLibraryState {
  std::map<std::string, KeptSound> cache;
  uint64_t uses = 0;
  size_t bytesKept = kSoundBytesKept;
  std::map<std::string, std::shared_ptr<kit::Sound>> songs;
  // The effect loadAhead is reading, and its asset path.
  std::unique_ptr<kit::SoundLoad> loading;
  std::string loadingPath;
  size_t pieceBytes = kPieceBytes;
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

// The file of an asset path; nothing (with a warning) for a path that
// could leave the program folder.
std::optional<std::string> fileOf(const std::string& path) {
  if (!isSafeAssetPath(path)) {
    warn("refused sound path \"" + path + "\": not a plain path below the program folder");
    return std::nullopt;
  }
  const SoundLibraryState& s = soundLibraryState();
  const std::string root = s.root ? *s.root : kit::System::getProgramFolder();
  return root.empty() || root.back() == '/' ? root + path : root + "/" + path;
}

// The sound of a file, made by `make`; null when it cannot be read or
// made, with a warning.
template <typename Make>
std::shared_ptr<kit::Sound> load(const std::string& path, Make make) {
  const std::optional<std::string> file = fileOf(path);
  if (!file) return nullptr;
  try {
    return make(*file);
  } catch (const std::exception& e) {
    warn("no sound from " + *file + ": " + e.what());
  }
  return nullptr;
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
  std::shared_ptr<kit::Sound> sound;
  if (s.loading && s.loadingPath == path) {
    // Begun ahead: the rest is read now.
    std::unique_ptr<kit::SoundLoad> loading = std::move(s.loading);
    s.loadingPath.clear();
    sound = load(path, [&loading](const std::string&) { return loading->finish(); });
  } else {
    sound = load(path, [](const std::string& file) { return kit::SoundLoad(file).finish(); });
  }
  s.cache[path] = KeptSound{sound, use};
  forgetOldSounds(s, path);
  return sound;
}

bool SoundLibrary::loadAhead(const std::string& path) {
  SoundLibraryState& s = soundLibraryState();
  if (s.cache.count(path)) return false;
  if (!s.loading || s.loadingPath != path) {
    s.loading.reset();
    s.loadingPath.clear();
    const std::optional<std::string> file = fileOf(path);
    if (!file) {
      s.cache[path] = KeptSound{nullptr, ++s.uses};
      return false;
    }
    try {
      s.loading = std::make_unique<kit::SoundLoad>(*file);
    } catch (const std::exception& e) {
      warn("no sound from " + *file + ": " + e.what());
      s.cache[path] = KeptSound{nullptr, ++s.uses};
      return false;
    }
    s.loadingPath = path;
  }
  bool read = false;
  try {
    read = s.loading->readPiece(s.pieceBytes);
  } catch (const std::exception&) {
    // getSound finishes it, meets the same fault and says what it is.
    read = true;
  }
  if (!read) return true;
  getSound(path);
  return false;
}

std::shared_ptr<kit::Sound> SoundLibrary::getSong(const std::string& path) {
  SoundLibraryState& s = soundLibraryState();
  if (const auto it = s.songs.find(path); it != s.songs.end()) return it->second;
  std::shared_ptr<kit::Sound> sound = load(
      path, [](const std::string& file) { return kit::Sound::streamFromBytes(kit::Files::readBytes(file)); });
  s.songs[path] = sound;
  return sound;
}

size_t SoundLibrary::keptBytes() { return bytesOfEffects(soundLibraryState()); }

void SoundLibrary::setBytesKept(size_t bytes) { soundLibraryState().bytesKept = bytes; }

void SoundLibrary::setPieceBytes(size_t bytes) { soundLibraryState().pieceBytes = bytes > 0 ? bytes : 1; }

void SoundLibrary::setRootFolder(const std::string& folder) { soundLibraryState().root = folder; }

void SoundLibrary::setWarningSink(std::function<void(const std::string&)> sink) {
  soundLibraryState().sink = std::move(sink);
}

void SoundLibrary::reset() { soundLibraryState() = SoundLibraryState{}; }
