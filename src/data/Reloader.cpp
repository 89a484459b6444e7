/*
 * Serves one data file's text from the asset pack until a fetch has succeeded, and from memory
 * after that. startReload only creates the request; repeated poll calls carry it to its end, where
 * one of the two loader_ handlers drops it and calls whenComplete. The registered callbacks do not
 * run at that point: callReloadCallbacks is a separate step, after which each error is handed back
 * to the caller.
 */
#include "data/Reloader.h"

#include <exception>

#include "core/Trace.h"
#include "media/Art.h"

namespace data {

Reloader::Reloader(std::string assetFilename, std::function<void()> whenComplete)
    : assetFilename(std::move(assetFilename)), whenComplete(std::move(whenComplete)) {}

std::string Reloader::getText(const loc::ReloadFunc& reloadCallback) {
  if (!reloadCallback.empty()) {
    bool known = false;
    for (const loc::ReloadFunc& callback : reloadCallbacks) known = known || callback.sameAs(reloadCallback);
    if (!known) reloadCallbacks.push_back(reloadCallback);
  }
  // The optional is tested, not the text, so a fetched file that is empty still replaces the
  // pack's copy.
  if (loadedText) return *loadedText;
  return Art::getText(assetFilename);
}

std::string Reloader::makeFilePath(const std::string& projectFolder, const std::string& assetFilename) {
  std::string path = projectFolder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += assetFilename;
  static constexpr std::string_view kFrom = "/assets/";
  // The slash added above lets a leading "assets/" match: "/p" and "assets/a.xml" give
  // "/p/Assets/a.xml", while an empty folder leaves "assets/a.xml" as it is.
  for (size_t at = path.find(kFrom); at != std::string::npos; at = path.find(kFrom, at + kFrom.size())) {
    path.replace(at, kFrom.size(), "/Assets/");
  }
  return path;
}

std::string Reloader::makeRequestTarget(const Source& source, const std::string& assetFilename) {
  return source.server.basePath + "/savefile/loadfile.php?filename=" +
         UrlLoader::percentEncode(makeFilePath(source.projectFolder, assetFilename));
}

void Reloader::startReload(const Source& source) {
  // Replacing the loader closes its socket: that answer is never taken.
  lastError.reset();
  urlLoader =
      std::make_unique<UrlLoader>(source.server, makeRequestTarget(source, assetFilename), source.timeoutMs);
}

void Reloader::poll(int32_t waitMs) {
  if (!urlLoader) return;
  switch (urlLoader->poll(waitMs)) {
    case UrlLoader::State::Running:
      return;
    case UrlLoader::State::Complete:
      loader_onComplete(urlLoader->data());
      return;
    case UrlLoader::State::Failed:
      loader_onError(urlLoader->error());
      return;
  }
}

void Reloader::loader_onComplete(std::string text) {
  loadedText = std::move(text);
  // Dropped before whenComplete runs, so isLoading already gives false there.
  urlLoader.reset();
  if (whenComplete) whenComplete();
}

void Reloader::loader_onError(const std::string& error) {
  // The message is built before the request is dropped, as `error` may belong to it.
  lastError = "Development reload of " + assetFilename + " failed: " + error;
  Trace::userError(*lastError);
  urlLoader.reset();
  if (whenComplete) whenComplete();
}

std::vector<std::string> Reloader::callReloadCallbacks() {
  std::vector<std::string> errors;
  // A callback may read the file again and so register itself; iterate over
  // a copy of the list.
  const std::vector<loc::ReloadFunc> callbacks = reloadCallbacks;
  for (const loc::ReloadFunc& callback : callbacks) {
    try {
      callback();
    } catch (const std::exception& e) {
      errors.push_back("Reloading " + assetFilename + " failed: " + e.what());
      Trace::userError(errors.back());
    }
  }
  return errors;
}

}  // namespace data
