/*
 * Builds the version text and the update address from one static record that holds the Steam
 * source and the kept build id. openDownloadLink asks downloadLink for the address, which in turn
 * takes its version from decoratedVersion.
 */
#include "shell/VersionChecker.h"

#include <BuildInfo.h>

#include <exception>
#include <optional>
#include <utility>

#include "core/Trace.h"
#include "core/Util.h"

namespace {

struct Versions {
  std::optional<std::string> buildId;
  std::function<bool()> steamSource;
};

Versions& versions() {
  static Versions v;
  return v;
}

}  // namespace

void VersionChecker::setSteamSource(std::function<bool()> source) {
  versions().steamSource = std::move(source);
}

bool VersionChecker::steamActive() {
  const auto& source = versions().steamSource;
  return source && source();
}

std::string VersionChecker::decoratedVersion() {
  std::optional<std::string>& buildId = versions().buildId;
  // An empty id counts as settled too, so a source set after the first read changes steamActive()
  // but not this text until reset().
  if (!buildId) buildId = steamActive() ? "S" : "";
  const std::string version = buildinfo::kVersion;
  return buildId->empty() ? version : version + "-" + *buildId;
}

std::string VersionChecker::downloadLink() {
  return std::string(buildinfo::kUpdateUrl) + "?ver=" + decoratedVersion() + "&os=" + Util::getPlatform();
}

void VersionChecker::openDownloadLink() {
  try {
    Util::openExternalLink(downloadLink());
  } catch (const std::exception& e) {
    // No browser, or an address the system refuses: the game goes on.
    Trace::userError(std::string("Update check: ") + e.what());
  }
}

// Drops the source along with the kept id, so the next version read settles the id anew.
void VersionChecker::reset() { versions() = Versions(); }
