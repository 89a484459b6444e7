#pragma once

#include <BuildInfo.h>

#include <string>

// Texts that are never translated and never read from a file: the code of
// the endless-mode unlock dialog and the game's web addresses. The
// addresses are placeholders until the game has a site of its own; the
// leaderboards page is the build's (empty: no leaderboards service).
class LangFixed {
 public:
  std::string endless_code = "30594";
  std::string leaderboards_url = buildinfo::kLeaderboardsUrl;
  std::string url_homepage = "https://checkpoint-game.example.org/";
  std::string url_twitter = "https://checkpoint-game.example.org/author";
  std::string url_check_updates = "https://checkpoint-game.example.org/updates";
};
