#include "media/MusicBeat.h"

#include <algorithm>

namespace {

// x limited to [inMin, inMax] and mapped linearly onto [outMin, outMax].
double lerpScale(double x, double inMin, double inMax, double outMin, double outMax) {
  if (x >= inMax) x = inMax;
  if (x <= inMin) x = inMin;
  return (x - inMin) / (inMax - inMin) * (outMax - outMin) + outMin;
}

}  // namespace

MusicBeat::MusicBeat(std::optional<double> bpm) {
  if (!bpm || *bpm == 0) {
    measures = {{1, 100},   {5, 102.5}, {11, 105},  {16, 107.5}, {21, 110}, {25, 112.5},
                {29, 115},  {33, 117.5}, {37, 120}, {39, 122.5}, {41, 125}, {45, 125},
                {46, 110},  {47, 100},  {48, 90},   {49, 0}};
  } else {
    measures = {{1, *bpm}, {1000, *bpm}};
  }
  initialBpm = measures.front().bpm;
}

double MusicBeat::getBeat(double time) const {
  double result = 0;
  double s = 0;
  for (size_t i = 0; i + 1 < measures.size(); ++i) {
    if (measures[i].bpm == 0) break;
    const double beats = (measures[i + 1].bar - measures[i].bar) * kBeatsPerBar;
    const double e = s + beats * 60 / measures[i].bpm;
    result += lerpScale(time, s, e, 0, beats);
    if (time < e) break;
    s = e;
  }
  return result;
}

double MusicBeat::getTime(double beat) const {
  double result = 0;
  double s = 0;
  for (size_t i = 0; i + 1 < measures.size(); ++i) {
    if (measures[i].bpm == 0) break;
    const double beats = (measures[i + 1].bar - measures[i].bar) * kBeatsPerBar;
    const double e = s + beats;
    result += lerpScale(beat, s, e, 0, beats * 60 / measures[i].bpm);
    if (beat < e) break;
    s = e;
  }
  return result;
}

double MusicBeat::getBpm(double beat) const {
  const double position = beat / kBeatsPerBar + 1;
  for (size_t i = 0; i + 1 < measures.size(); ++i)
    if (measures[i].bar <= position && position < measures[i + 1].bar) return measures[i].bpm;
  return initialBpm;
}
