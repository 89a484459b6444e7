#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// A tempo map: turns seconds since the start of a song into beats and back.
// The tempo is constant within a segment and changes at its records; a bpm
// of 0 ends the map.
class MusicBeat {
 public:
  struct Measure {
    int32_t bar = 1;   // counted from 1
    double bpm = 0.0;  // from that bar on
  };

  static constexpr int32_t kBeatsPerBar = 4;

  // No tempo (or 0): the game's default map, 48 bars rising from 100 to
  // 125 bpm and slowing to 90 at the end. Otherwise one steady tempo up to
  // bar 1000.
  explicit MusicBeat(std::optional<double> bpm = std::nullopt);

  // Beats since bar 1 at `time` seconds; past the end, the total.
  double getBeat(double time) const;
  // Seconds at which `beat` is reached.
  double getTime(double beat) const;
  // The tempo at a beat position; initialBpm outside the map.
  double getBpm(double beat) const;

  std::vector<Measure> measures;
  double initialBpm = 0.0;
};
