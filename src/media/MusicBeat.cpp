/*
 * Converts between seconds and beats by walking the tempo segments in order and adding up each
 * one's share until the segment holding the input.
 */
#include "media/MusicBeat.h"

#include "core/Util.h"

MusicBeat::MusicBeat(std::optional<double> bpm) {
  if (!bpm || *bpm == 0) {
    measures = {{1, 100},  {5, 102.5},  {11, 105}, {16, 107.5}, {21, 110}, {25, 112.5},
                {29, 115}, {33, 117.5}, {37, 120}, {39, 122.5}, {41, 125}, {45, 125},
                {46, 110}, {47, 100},   {48, 90},  {49, 0}};
  } else {
    // The second record only closes the segment, giving 999 bars or 3996 beats.
    measures = {{1, *bpm}, {1000, *bpm}};
  }
  initialBpm = measures.front().bpm;
}

double MusicBeat::getBeat(double time) const {
  double result = 0;
  double s = 0;
  for (size_t i = 0; i + 1 < measures.size(); ++i) {
    // Leaving here also keeps the division below from meeting a zero tempo.
    if (measures[i].bpm == 0) break;
    const double beats = (measures[i + 1].bar - measures[i].bar) * kBeatsPerBar;
    // Bars 1 to 5 at 100 bpm hold 16 beats, so e is 9.6 seconds.
    const double e = s + beats * 60 / measures[i].bpm;
    result += Util::lerpScale(time, s, e, 0, beats);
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
    result += Util::lerpScale(beat, s, e, 0, beats * 60 / measures[i].bpm);
    if (beat < e) break;
    s = e;
  }
  return result;
}

double MusicBeat::getBpm(double beat) const {
  // Beat 16 gives position 5, which already takes the tempo starting at bar 5.
  const double position = beat / kBeatsPerBar + 1;
  for (size_t i = 0; i + 1 < measures.size(); ++i)
    if (measures[i].bar <= position && position < measures[i + 1].bar) return measures[i].bpm;
  return initialBpm;
}
