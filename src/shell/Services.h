#pragma once

#include <functional>
#include <string>

struct Folders;

// The services the game object starts, in their fixed order, around the
// opening of its window, from start-up's folders. Each tells `step` its
// name once it is done.
class Services {
 public:
  using Step = std::function<void(const std::string& name)>;

  // Before the window: the language packs, the asset pack, the facts file,
  // the texts, the data lookup of scripts and the check that the data can
  // be played, which throws what it finds ("languagePacks", "art", "facts",
  // "texts", "dataLookup", "dataCheck").
  static void startData(const Folders& folders, const Step& step);
  // After the window: the layout, the game state, the sound effects, the
  // local achievements service and the all-time statistics ("layout",
  // "gameState", "sounds", "alltimeStats").
  static void startGame(const Folders& folders, const Step& step);
};
