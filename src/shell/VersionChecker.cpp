#include "shell/VersionChecker.h"

#include <BuildInfo.h>

#include <exception>

#include "core/Trace.h"
#include "core/Util.h"

std::optional<std::string> VersionChecker::buildId;
std::function<bool()> VersionChecker::steamActive;

std::string VersionChecker::decoratedVersion() {
  if (!buildId) buildId = steamActive && steamActive() ? "S" : "";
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

void VersionChecker::reset() {
  buildId.reset();
  steamActive = nullptr;
}
