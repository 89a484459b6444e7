#include "media/SoundLibrary.h"

#include <iostream>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "kit/Files.h"
#include "kit/Sound.h"
#include "kit/System.h"

namespace {

struct SoundLibraryState {
  std::map<std::string, std::shared_ptr<kit::Sound>> cache;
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

// The sound of a file, made by `make` from its bytes and kept in `cache`.
std::shared_ptr<kit::Sound> load(std::map<std::string, std::shared_ptr<kit::Sound>>& cache,
                                 const std::string& path,
                                 std::shared_ptr<kit::Sound> (*make)(std::vector<uint8_t> bytes)) {
  if (const auto it = cache.find(path); it != cache.end()) return it->second;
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
  // A failure is remembered too: the file is not read again on every play.
  cache[path] = sound;
  return sound;
}

}  // namespace

std::shared_ptr<kit::Sound> SoundLibrary::getSound(const std::string& path) {
  return load(soundLibraryState().cache, path,
              [](std::vector<uint8_t> bytes) { return kit::Sound::fromBytes(bytes); });
}

std::shared_ptr<kit::Sound> SoundLibrary::getSong(const std::string& path) {
  return load(soundLibraryState().songs, path,
              [](std::vector<uint8_t> bytes) { return kit::Sound::streamFromBytes(std::move(bytes)); });
}

void SoundLibrary::setRootFolder(const std::string& folder) { soundLibraryState().root = folder; }

void SoundLibrary::setWarningSink(std::function<void(const std::string&)> sink) {
  soundLibraryState().sink = std::move(sink);
}

void SoundLibrary::reset() { soundLibraryState() = SoundLibraryState{}; }
