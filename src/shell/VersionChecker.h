#pragma once

#include <functional>
#include <string>

// The game's version text and the way to a newer release. The game never
// asks a server anything: checking for updates opens the update page (the
// build setting CHECKPOINT_UPDATE_URL) in the browser with the version and
// the platform in the address, and the page tells the player.
class VersionChecker {
 public:
  // Where the game asks whether the Steam layer is active; none: it is
  // not. This build has no Steam layer, so tests set the answer here. The
  // build id ("S" when the layer was active at the first read, else empty)
  // is kept from the first read.
  static void setSteamSource(std::function<bool()> source);
  static bool steamActive();

  // The version, with "-" + the build id when there is one (0.1.0, 0.1.0-S).
  static std::string decoratedVersion();
  // The update page's address with "?ver=" and "&os=" added.
  static std::string downloadLink();
  // Opens downloadLink() in the browser; a browser that does not open is
  // nothing the game reports.
  static void openDownloadLink();
  static void reset();
};
