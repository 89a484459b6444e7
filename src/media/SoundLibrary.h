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
  // Loads the effect at the path a piece at a time (a screen change reads
  // its long ambient loops over several frames, none of them long): each
  // call reads at most a quarter of a megabyte, and says whether more is
  // left. Once all is read the effect is kept as getSound keeps it; a
  // getSound of it before then reads the rest at once. One effect loads at
  // a time: asking for another drops what was read of the first. A file
  // that cannot be loaded gives its warning, as getSound does, and false.
  static bool loadAhead(const std::string& path);
  // The same for a song ("assets/music/Theme.ogg"), streamed: loading it
  // reads the file and its header, whatever its length.
  static std::shared_ptr<kit::Sound> getSong(const std::string& path);

  // The bytes of the decoded effects kept, and the most kept (a few
  // megabytes, changed by tests).
  static size_t keptBytes();
  static void setBytesKept(size_t bytes);
  // The most loadAhead reads in one call (changed by tests).
  static void setPieceBytes(size_t bytes);

  // The folder asset paths are relative to; by default the program folder.
  static void setRootFolder(const std::string& folder);
  // Where warnings go; by default standard error.
  static void setWarningSink(std::function<void(const std::string&)> sink);
  // Forgets every loaded sound and restores the defaults (for tests).
  static void reset();
};
