#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace kit {
class Sound;
}

// The platform's asset library for sound files: the WAV effects under
// "assets/sound/" and the OGG songs under "assets/music/" of the program
// folder. An effect is decoded whole and kept while the kept effects fit
// in a few megabytes (those played longest ago, and playing nowhere, are
// forgotten and read again when next asked for); a song is read once and
// kept as its file's bytes, decoded while it plays.
// A file that cannot be read or decoded gives no sound and one logged
// warning, never an error.
class SoundLibrary {
 public:
  // The sound at an asset path such as "assets/sound/stamp-down.wav", or null.
  // Paths that could leave the program folder (absolute, "..", "\") are
  // refused.
  static std::shared_ptr<kit::Sound> getSound(const std::string& path);
  // The same for a song ("assets/music/Theme.ogg"), streamed: loading it
  // reads the file and its header, whatever its length.
  static std::shared_ptr<kit::Sound> getSong(const std::string& path);

  // The bytes of the decoded effects kept, and the most kept (a few
  // megabytes, changed by tests).
  static size_t keptBytes();
  static void setBytesKept(size_t bytes);

  // The folder asset paths are relative to; by default the program folder.
  static void setRootFolder(const std::string& folder);
  // Where warnings go; by default standard error.
  static void setWarningSink(std::function<void(const std::string&)> sink);
  // Forgets every loaded sound and restores the defaults (for tests).
  static void reset();
};
