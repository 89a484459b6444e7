/*
 * Keeps one Reloader per asset path in a function-local static and drives their reloads as one
 * batch. getText makes the reloader on the first request for a path and hands it the reader's
 * callback. reloadAll starts every reloader, update polls those still running, and their
 * completions arrive in reloader_onComplete, which acts only when none is loading.
 */
#include "data/Loader.h"

#include <optional>

#include "core/Trace.h"

namespace data {

namespace {

struct LoaderState {
  std::map<std::string, std::unique_ptr<Reloader>> reloaders;
  std::optional<Reloader::Source> source;
  std::vector<std::string> errors;
};

LoaderState& loaderState() {
  static LoaderState instance;
  return instance;
}

}  // namespace

std::string Loader::getText(const std::string& assetPath, const loc::ReloadFunc& reloadCallback) {
  auto& slot = loaderState().reloaders[assetPath];
  // Made once a path, so later readers of the same file share one reloader.
  if (!slot) slot = std::make_unique<Reloader>(assetPath, &Loader::reloader_onComplete);
  return slot->getText(reloadCallback);
}

void Loader::setDevelopmentServer(const std::string& baseUrl, const std::string& projectFolder,
                                  int32_t timeoutMs) {
  Reloader::Source source;
  // Parsed into a local, so a throw here leaves the stored source untouched.
  source.server = UrlLoader::parseBaseUrl(baseUrl);
  source.projectFolder = projectFolder;
  source.timeoutMs = timeoutMs;
  loaderState().source = std::move(source);
}

void Loader::disableDevelopmentServer() { loaderState().source.reset(); }

bool Loader::isDevelopmentServerSet() { return loaderState().source.has_value(); }

size_t Loader::reloadAll() {
  loaderState().errors.clear();
  if (!loaderState().source) {
    loaderState().errors.emplace_back("Development reload is off: no development server is set");
    Trace::userError(loaderState().errors.back());
    return 0;
  }
  for (auto& [path, reloader] : loaderState().reloaders) reloader->startReload(*loaderState().source);
  return loaderState().reloaders.size();
}

void Loader::update(int32_t waitMs) {
  bool waited = false;
  // Completions can run reload callbacks that read new files and so add
  // reloaders (which are idle); map iterators stay valid through that.
  for (auto& [path, reloader] : loaderState().reloaders) {
    if (!reloader->isLoading()) continue;
    // Only the first running request gets the wait: with three running and `waitMs` 50, the calls
    // pass 50, 0 and 0.
    reloader->poll(waited ? 0 : waitMs);
    waited = true;
  }
}

bool Loader::isLoading() {
  for (const auto& [path, reloader] : loaderState().reloaders) {
    if (reloader->isLoading()) return true;
  }
  return false;
}

const std::vector<std::string>& Loader::getErrors() { return loaderState().errors; }

void Loader::reloader_onComplete() {
  // Of three completions the first two end here; the last one does the work for all.
  if (isLoading()) return;
  for (auto& [path, reloader] : loaderState().reloaders) {
    if (reloader->lastError) loaderState().errors.push_back(*reloader->lastError);
  }
  for (auto& [path, reloader] : loaderState().reloaders) {
    for (std::string& error : reloader->callReloadCallbacks())
      loaderState().errors.push_back(std::move(error));
  }
  if (whenReloadComplete) whenReloadComplete();
}

const std::map<std::string, std::unique_ptr<Reloader>>& Loader::getReloaders() {
  return loaderState().reloaders;
}

void Loader::reset() {
  loaderState() = LoaderState();
  // Cleared by hand because it is a class member outside LoaderState.
  whenReloadComplete = nullptr;
}

}  // namespace data
