#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UrlLoader.h"
#include "media/loc/ReloadFunc.h"

namespace data {

// The text of one data file read through the Loader, and its development
// reload: the asset pack's copy until a reload has fetched a newer one from
// the developer's web server, then that one.
class Reloader {
 public:
  // Where a reload fetches from.
  struct Source {
    UrlLoader::Address server;
    // The developer's project folder the asset paths are below.
    std::string projectFolder;
    int32_t timeoutMs = 5000;
  };

  Reloader(std::string assetFilename, std::function<void()> whenComplete);

  // Registers the callback (once) and gives the current text: the fetched
  // one after a completed reload, else the asset pack's (whose errors pass
  // through).
  std::string getText(const loc::ReloadFunc& reloadCallback = {});
  bool isLoading() const { return urlLoader != nullptr; }
  // Sends the request, abandoning one still running.
  void startReload(const Source& source);
  // Advances a running request; its end (success or failure) calls
  // whenComplete.
  void poll(int32_t waitMs = 0);
  // The fetched text becomes the file's text.
  void loader_onComplete(std::string text);
  // The request failed: the text stays, the error is kept and logged.
  void loader_onError(const std::string& error);
  // Runs every registered callback in order. A callback's error is caught
  // and returned (one text per failure, naming the file), so that one bad
  // file does not stop the others from reloading.
  std::vector<std::string> callReloadCallbacks();

  // The file's path on the developer's machine: the project folder, a "/"
  // when it has none at its end, the asset path, and every "/assets/"
  // written "/Assets/".
  static std::string makeFilePath(const std::string& projectFolder, const std::string& assetFilename);
  // "<base path>/savefile/loadfile.php?filename=" + the encoded file path.
  static std::string makeRequestTarget(const Source& source, const std::string& assetFilename);

  std::string assetFilename;
  std::vector<loc::ReloadFunc> reloadCallbacks;
  std::optional<std::string> loadedText;
  std::unique_ptr<UrlLoader> urlLoader;
  std::function<void()> whenComplete;
  // Why the last request failed; cleared by the next start.
  std::optional<std::string> lastError;
};

}  // namespace data
