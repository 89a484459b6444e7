#pragma once

// Connects the lower layers to what the shell owns above them, once at
// start-up (Boot::boot calls it): the case map of StringUtil reads through the
// importer, and the game state saves through the save store and counts into
// the all-time statistics, and the game snapshot carries the version the
// version checker gives. The lower layers never include the shell.
class Wiring {
 public:
  static void connect();
};
