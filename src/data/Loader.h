#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Reloader.h"
#include "media/loc/ReloadFunc.h"

namespace data {

// The second way data readers get their files (beside the language-pack
// path): the asset pack's copy, which a development reload can replace
// with a copy fetched from the developer's web server, after which every
// reader of a fetched file runs its load function again. A static database.
//
// The reload is a development tool and off until setDevelopmentServer names
// a server on this machine. The game never starts one by itself; a
// development tool calls reloadAll and then update once a frame.
class Loader {
 public:
  // The file's current text; registers the reader's load function.
  static std::string getText(const std::string& assetPath, const loc::ReloadFunc& reloadCallback = {});

  // Turns the reload on: the server's base address ("http://127.0.0.1:8000"
  // or "http://[::1]:8000", an optional path after it) and the project
  // folder holding the data files. Throws, leaving the settings as they
  // were, for an address that is not on this machine.
  static void setDevelopmentServer(const std::string& baseUrl, const std::string& projectFolder,
                                   int32_t timeoutMs = 5000);
  static void disableDevelopmentServer();
  static bool isDevelopmentServerSet();

  // Fetches every file read so far again, abandoning requests still
  // running. Returns the number of requests started: none while the reload
  // is off (which is reported in getErrors) or before any file was read.
  static size_t reloadAll();
  // Advances the running requests, waiting up to `waitMs` for the first;
  // completions and the reload callbacks run inside it.
  static void update(int32_t waitMs = 0);
  static bool isLoading();
  // What went wrong since the last reloadAll: failed requests and reload
  // callbacks that threw, each naming its file.
  static const std::vector<std::string>& getErrors();

  // Every reloader's completion: when none is loading any more, runs every
  // reloader's callbacks in path order and then whenReloadComplete.
  static void reloader_onComplete();

  // Called once after each complete reload, when set.
  static inline std::function<void()> whenReloadComplete;

  static const std::map<std::string, std::unique_ptr<Reloader>>& getReloaders();
  // No reloaders, no settings, no callback, no errors (for tests).
  static void reset();
};

}  // namespace data
