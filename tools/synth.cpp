// synth: makes the game's sound effects and songs from the recipes in
// content/sound/. Every sound the game plays is synthesised here: nothing is
// recorded or taken from anywhere else.
//
//   synth effects <effects.txt> <out-folder>     every effect, as 16-bit WAV
//   synth song <songs.txt> <id> <out.ogg>        one song, as OGG Vorbis
//   synth list-effects <effects.txt>             the effect file names
//   synth list-songs <songs.txt>                 the song ids
//
// The output depends on the recipes only (fixed seeds, fixed stream serial
// numbers), so builds are repeatable.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef CHECKPOINT_HAVE_VORBISENC
#include <vorbis/vorbisenc.h>
#endif

namespace {

// Turns plain-text recipes into finished audio files. main picks a command, and readEffects or
// readSongs splits the recipe file into numbered lines of words through readLines. For an effect,
// renderEffect interprets the settings and calls renderNote per layer and repeat; for a song,
// renderSong turns pattern steps into times and pitches and calls the same renderNote. Notes are
// added into a stereo Buffer of doubles, which may go past 1 until normalise scales it, so scaling
// has to come before writeWav or writeOgg. Random draws come from a generator seeded from the
// effect's file name or the song id, which makes the order of draws part of the output. Errors are
// exceptions that main reports.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------- reading

struct Line {
  // Counts from 1 and includes blank and comment lines, so it matches what an editor shows.
  int number = 0;
  std::vector<std::string> words;
};

// Set by readLines and read by fail, so errors found later, while rendering, can still name the
// recipe file.
std::string fileName;

// Being noreturn lets number() end in a call to this without a return value.
[[noreturn]] void fail(int line, const std::string& message) {
  throw std::runtime_error(fileName + ":" + std::to_string(line) + ": " + message);
}

// Lines left without words are dropped, so callers can use words[0] without checking.
std::vector<Line> readLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  fileName = path;
  std::vector<Line> lines;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // A comment starts with "#" at the start of a word ("G#4" is a note).
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])))) {
        // "A4 # lead" is cut to "A4 ", while the "#" in "C#5" follows a letter and stays.
        text.erase(i);
        break;
      }
    }
    std::istringstream words(text);
    Line line;
    line.number = number;
    for (std::string w; words >> w;) line.words.push_back(w);
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

// key=value words after the first `skip` words; a bare word counts as
// key=1 (a flag).
std::map<std::string, std::string> readParams(const Line& line, size_t skip) {
  // When a key is given twice, the last one wins.
  std::map<std::string, std::string> params;
  for (size_t i = skip; i < line.words.size(); ++i) {
    const std::string& w = line.words[i];
    // Splits at the first "=", so a further "=" becomes part of the value.
    const auto eq = w.find('=');
    if (eq == std::string::npos) {
      params[w] = "1";
    } else {
      params[w.substr(0, eq)] = w.substr(eq + 1);
    }
  }
  return params;
}

// Gives the fallback only when the key is absent; a value that is present but malformed is an
// error.
double number(const std::map<std::string, std::string>& params, const std::string& key, double fallback,
              int line) {
  const auto it = params.find(key);
  if (it == params.end()) return fallback;
  try {
    size_t used = 0;
    const double v = std::stod(it->second, &used);
    // stod stops quietly at the first character it can't use, so "12x" would read as 12; comparing
    // the used length refuses it. This throw and stod's own exceptions meet in the catch below,
    // which adds the line number.
    if (used != it->second.size() || !std::isfinite(v)) throw std::invalid_argument("");
    return v;
  } catch (const std::exception&) {
    fail(line, "\"" + key + "\" is not a number: " + it->second);
  }
}

// Without this check a misspelt key would go unnoticed, as number() would simply return its
// fallback.
void checkKeys(const std::map<std::string, std::string>& params, const std::vector<std::string>& known,
               int line) {
  for (const auto& [key, value] : params)
    if (std::find(known.begin(), known.end(), key) == known.end())
      fail(line, "unknown setting \"" + key + "\"");
}

// ---------------------------------------------------------------- sound

// A small deterministic random source (xorshift), so every build makes the
// same files.
class Random {
 public:
  // The added constant gives seed 0 a non-zero state; xorshift can never leave zero.
  explicit Random(uint64_t seed) : state_(seed * 2654435761u + 0x9E3779B97F4A7C15ull) {}
  double next() {  // [0, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // Keeps the top 53 bits and divides by 2^53. A double holds each such value exactly, so the
    // result can't round up to 1.
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }
  double signedNext() { return next() * 2 - 1; }

 private:
  uint64_t state_;
};

// XORs in a byte, then multiplies, wrapping at 64 bits. Unlike std::hash, the result doesn't
// depend on the standard library. It feeds both the random seeds and the Ogg serial number, so
// changing it changes the output files.
uint64_t hashText(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

struct Buffer {
  std::vector<double> left, right;
  explicit Buffer(size_t frames) : left(frames, 0.0), right(frames, 0.0) {}
  // Measured on the left side alone, so both sides must be resized together.
  size_t frames() const { return left.size(); }
};

// One-pole low-pass filter.
struct LowPass {
  // With alpha 1, step() returns its input unchanged, which is the case for a cut-off of 0.
  double alpha = 1.0;
  double y = 0.0;
  explicit LowPass(double cutoff) {
    // A cut-off of 1000 Hz gives alpha of about 0.133: the output moves 13.3% of the way to the
    // input per sample.
    if (cutoff > 0) alpha = 1.0 - std::exp(-2 * kPi * cutoff / kRate);
  }
  // y carries over from sample to sample, so the two sides, and the low and high filters, need an
  // object each.
  double step(double x) { return y += alpha * (x - y); }
};

// How one voice sounds: waveform, envelope, filters and modulation.
struct Timbre {
  // These initial values double as the defaults in readTimbre.
  std::string wave = "sine";
  double amp = 0.5;
  double attack = 0.002;
  double decay = 0;  // exponential time constant in s; 0 = none
  double release = 0.01;
  double lp = 0;  // low-pass cut-off in Hz; 0 = none
  double hp = 0;  // high-pass cut-off in Hz; 0 = none
  // The part of a cycle that a square wave spends high.
  double duty = 0.5;
  // Vibrato rate in Hz, and its depth as a fraction of the pitch: 0.01 swings it 1% up and down.
  double vib = 0, vibdepth = 0;
  // Tremolo rate in Hz, and how much of the level it takes away: a depth of 0.5 swings the gain
  // between 1 and 0.5.
  double trem = 0, tremdepth = 0;
  double mod = 2, index = 0;  // FM ratio and index
  // -1 is fully left, 1 fully right.
  double pan = 0;
  bool wide = false;  // independent noise on each side
};

// A name added here also needs a branch in renderNote; without one it passes the check and renders
// as silence.
const std::vector<std::string> kWaves = {"sine", "square", "saw",   "triangle", "noise", "brown",
                                         "fm",   "kick",   "snare", "hat",      "tom"};

// Takes only the sound settings out of p. Keys such as "start" or "gate" are left to the caller,
// which has already run checkKeys.
Timbre readTimbre(const std::map<std::string, std::string>& p, const std::string& wave, int line) {
  if (std::find(kWaves.begin(), kWaves.end(), wave) == kWaves.end())
    fail(line, "unknown wave \"" + wave + "\"");
  Timbre t;
  t.wave = wave;
  t.amp = number(p, "amp", t.amp, line);
  t.attack = number(p, "attack", t.attack, line);
  t.decay = number(p, "decay", t.decay, line);
  t.release = number(p, "release", t.release, line);
  t.lp = number(p, "lp", t.lp, line);
  t.hp = number(p, "hp", t.hp, line);
  t.duty = number(p, "duty", t.duty, line);
  t.vib = number(p, "vib", t.vib, line);
  t.vibdepth = number(p, "vibdepth", t.vibdepth, line);
  t.trem = number(p, "trem", t.trem, line);
  t.tremdepth = number(p, "tremdepth", t.tremdepth, line);
  t.mod = number(p, "mod", t.mod, line);
  t.index = number(p, "index", t.index, line);
  t.pan = std::clamp(number(p, "pan", t.pan, line), -1.0, 1.0);
  // Only the presence of the key counts, not its value.
  t.wide = p.count("wide") > 0;
  return t;
}

// Renders one note or burst of `dur` seconds (plus its release) at `at`
// seconds into the buffer, sweeping exponentially from f0 to f1 Hz.
void renderNote(Buffer& out, const Timbre& t, double at, double dur, double f0, double f1, double amp,
                Random& rnd) {
  // Drum hits are fixed recipes built from the basic waves.
  if (t.wave == "kick") {
    // Copying t keeps the recipe's attack, release and pan; the fields set below override it. The
    // lengths are fixed too, so the caller's dur has no effect on a kick, snare, hat or tom.
    Timbre body = t;
    body.wave = "sine";
    body.decay = 0.12;
    renderNote(out, body, at, 0.35, 110, 42, amp, rnd);
    Timbre click = t;
    click.wave = "noise";
    click.decay = 0.004;
    click.lp = 3000;
    renderNote(out, click, at, 0.02, 0, 0, amp * 0.4, rnd);
    return;
  }
  if (t.wave == "snare" || t.wave == "hat") {
    Timbre n = t;
    n.wave = "noise";
    n.decay = t.wave == "snare" ? 0.06 : 0.018;
    // Replaces any hp from the recipe, whereas its lp still applies to the noise.
    n.hp = t.wave == "snare" ? 900 : 6000;
    renderNote(out, n, at, t.wave == "snare" ? 0.25 : 0.06, 0, 0, amp, rnd);
    if (t.wave == "snare") {
      Timbre body = t;
      body.wave = "triangle";
      body.decay = 0.05;
      renderNote(out, body, at, 0.12, 220, 150, amp * 0.5, rnd);
    }
    return;
  }
  if (t.wave == "tom") {
    Timbre body = t;
    body.wave = "sine";
    body.decay = 0.15;
    // The sweep falls to 0.6 of the starting pitch: 140 Hz ends at 84 Hz.
    renderNote(out, body, at, 0.4, f0 > 0 ? f0 : 140, (f0 > 0 ? f0 : 140) * 0.6, amp, rnd);
    return;
  }

  const auto start = static_cast<int64_t>(std::llround(at * kRate));
  // The release comes after dur, so a note sounds for longer than dur and may overlap the next.
  const double total = dur + t.release;
  const auto frames = static_cast<int64_t>(total * kRate);
  LowPass lpL(t.lp), lpR(t.lp), hpL(t.hp), hpR(t.hp);
  double phase = 0, brownL = 0, brownR = 0;
  // Panning only turns the opposite side down: pan 0.5 gives left 0.5 and right 1, and in the
  // centre both stay at 1.
  const double gl = t.pan > 0 ? 1 - t.pan : 1;
  const double gr = t.pan < 0 ? 1 + t.pan : 1;
  for (int64_t n = 0; n < frames; ++n) {
    const int64_t i = start + n;
    // A note starting before the buffer loses its beginning, and one running past the end is cut
    // off there.
    if (i < 0) continue;
    if (i >= static_cast<int64_t>(out.frames())) break;
    const double time = static_cast<double>(n) / kRate;
    // Equal times give equal pitch ratios: 110 to 42 Hz passes about 68 Hz halfway, not 76. min()
    // holds the final pitch through the release. If either frequency is 0 the ratio is no use, and
    // f0 is kept.
    double f = (f1 > 0 && f0 > 0 && dur > 0) ? f0 * std::pow(f1 / f0, std::min(time, dur) / dur) : f0;
    if (t.vib > 0) f *= 1 + t.vibdepth * std::sin(2 * kPi * t.vib * time);
    // Adding up the phase keeps the wave continuous while f changes; computing it as f times time
    // would make it jump during sweeps and vibrato.
    phase += f / kRate;
    const double frac = phase - std::floor(phase);
    double l = 0, r = 0;
    if (t.wave == "sine") {
      l = std::sin(2 * kPi * phase);
    } else if (t.wave == "square") {
      l = frac < t.duty ? 1 : -1;
    } else if (t.wave == "saw") {
      l = 2 * frac - 1;
    } else if (t.wave == "triangle") {
      // Rises from -1 at 0 through 0 at 0.25 to 1 at 0.5, then falls back the same way.
      l = frac < 0.5 ? 4 * frac - 1 : 3 - 4 * frac;
    } else if (t.wave == "fm") {
      // The modulator runs at mod times the note's pitch, and index sets how far, in radians, it
      // pushes the phase.
      l = std::sin(2 * kPi * phase + t.index * std::sin(2 * kPi * phase * t.mod));
    } else if (t.wave == "noise") {
      l = rnd.signedNext();
      // Wide noise takes two draws per frame instead of one, which shifts the random values of
      // whatever is rendered after it.
      r = t.wide ? rnd.signedNext() : l;
    } else if (t.wave == "brown") {
      // A running sum of noise. The factor 0.998 pulls it back towards 0 so it can't drift off,
      // and the clamp bounds it.
      brownL = std::clamp(brownL * 0.998 + rnd.signedNext() * 0.06, -1.0, 1.0);
      brownR = t.wide ? std::clamp(brownR * 0.998 + rnd.signedNext() * 0.06, -1.0, 1.0) : brownL;
      // May reach 3 in size; the buffer can hold that, and normalise brings the mix down later.
      l = brownL * 3;
      r = brownR * 3;
    }
    if (t.wave != "noise" && t.wave != "brown") r = l;
    double env = 1;
    // Attack, decay, release and tremolo are separate gains multiplied together, so a decay goes
    // on during the release.
    if (t.attack > 0 && time < t.attack) env *= time / t.attack;
    if (t.decay > 0) env *= std::exp(-time / t.decay);
    // Falls in a straight line from 1 at dur to 0 at dur + release. With no release the gain is 0
    // at once, which also avoids a division by zero.
    if (time > dur) env *= t.release > 0 ? std::max(0.0, 1 - (time - dur) / t.release) : 0;
    if (t.trem > 0) env *= 1 - t.tremdepth * (0.5 + 0.5 * std::sin(2 * kPi * t.trem * time));
    if (t.lp > 0) {
      l = lpL.step(l);
      r = lpR.step(r);
    }
    if (t.hp > 0) {
      // What the low-pass keeps is subtracted, leaving the high part. hpL and hpR are therefore
      // low-pass filters set to the hp cut-off.
      l -= hpL.step(l);
      r -= hpR.step(r);
    }
    // Added, not assigned, so layers, chords and overlapping notes mix.
    out.left[static_cast<size_t>(i)] += l * env * amp * gl;
    out.right[static_cast<size_t>(i)] += r * env * amp * gr;
  }
}

void normalise(Buffer& b, double peak) {
  double top = 0;
  for (size_t i = 0; i < b.frames(); ++i) top = std::max({top, std::abs(b.left[i]), std::abs(b.right[i])});
  // A silent buffer stays as it is; scaling it would divide by zero.
  if (top <= 0) return;
  // One factor for both sides keeps the stereo balance. A top of 2.5 with peak 0.8 gives 0.32.
  const double k = peak / top;
  for (size_t i = 0; i < b.frames(); ++i) {
    b.left[i] *= k;
    b.right[i] *= k;
  }
}

// Short fades at both ends so a sound never starts or stops with a click.
void softenEdges(Buffer& b, double seconds) {
  // At most half the buffer, so the two fades never overlap. 0.002 s is 88 frames; for a buffer of
  // 0 or 1 frames n is 0 and the loop doesn't run.
  const auto n = std::min(b.frames() / 2, static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < n; ++i) {
    const double k = static_cast<double>(i) / static_cast<double>(n);
    b.left[i] *= k;
    b.right[i] *= k;
    b.left[b.frames() - 1 - i] *= k;
    b.right[b.frames() - 1 - i] *= k;
  }
}

// Clamping first matters, since a value beyond the 16-bit range would wrap to the opposite sign.
// The scale of 32767 treats both signs alike.
int16_t toPcm(double v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767)); }

void writeWav(const std::string& path, const Buffer& b, bool stereo) {
  const uint16_t channels = stereo ? 2 : 1;
  // Two bytes per sample: one second of mono is 88200 bytes.
  const auto dataBytes = static_cast<uint32_t>(b.frames() * channels * 2);
  std::vector<uint8_t> out;
  auto put = [&](uint32_t v, int bytes) {
    // Lowest byte first, as WAV requires, whatever the byte order of the machine.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
  // the data chunk's header, then the samples.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  // Format 1 is uncompressed PCM.
  put(1, 2);
  put(channels, 2);
  put(kRate, 4);
  put(kRate * channels * 2u, 4);
  put(channels * 2u, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (size_t i = 0; i < b.frames(); ++i) {
    // Mono is the mean of both sides, so a layer panned fully to one side comes out at half its
    // level.
    put(static_cast<uint16_t>(toPcm(stereo ? b.left[i] : (b.left[i] + b.right[i]) * 0.5)), 2);
    if (stereo) put(static_cast<uint16_t>(toPcm(b.right[i])), 2);
  }
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // Also catches a file that couldn't be opened, because writing to it leaves the stream failed.
  if (!f) throw std::runtime_error("cannot write " + path);
}

// ---------------------------------------------------------------- effects

// An effect: a header line "effect <file> length=<s> ..." and one line per
// layer "<wave> key=value ...".
struct Effect {
  std::string file;
  // Kept as words and interpreted in renderEffect, so list-effects doesn't report bad settings.
  Line header;
  std::vector<Line> layers;
};

std::vector<Effect> readEffects(const std::string& path) {
  std::vector<Effect> effects;
  for (const Line& line : readLines(path)) {
    if (line.words[0] == "effect") {
      if (line.words.size() < 2) fail(line.number, "an effect needs a file name");
      const std::string& file = line.words[1];
      // Refusing "/" keeps the output directly in the target folder. The length test comes before
      // substr, which would throw on a name shorter than four characters, and rules out a bare
      // ".wav".
      if (file.find('/') != std::string::npos || file.size() < 5 || file.substr(file.size() - 4) != ".wav")
        fail(line.number, "an effect file name is a plain name ending .wav: " + file);
      for (const Effect& e : effects)
        if (e.file == file) fail(line.number, "effect defined twice: " + file);
      effects.push_back({file, line, {}});
    } else {
      if (effects.empty()) fail(line.number, "a layer before the first effect");
      effects.back().layers.push_back(line);
    }
  }
  return effects;
}

const std::vector<std::string> kLayerKeys = {
    "start", "dur", "amp",  "freq",   "to",       "attack", "decay",     "release",
    "lp",    "hp",  "duty", "vib",    "vibdepth", "trem",   "tremdepth", "mod",
    "index", "pan", "wide", "repeat", "every",    "jitter", "ampjitter", "pitchjitter"};

// Mixes the layers in recipe order with one shared Random, so reordering them can change the
// sound. The folder must already exist.
void renderEffect(const Effect& e, const std::string& folder) {
  const auto head = readParams(e.header, 2);
  checkKeys(head, {"length", "peak", "stereo", "loop", "seed"}, e.header.number);
  // The default of 0 fails the check below, which makes length compulsory.
  const double length = number(head, "length", 0, e.header.number);
  if (length <= 0 || length > 60) fail(e.header.number, "length must be above 0 and at most 60 s");
  const double peak = number(head, "peak", 0.8, e.header.number);
  const double loop = number(head, "loop", 0, e.header.number);
  const bool stereo = head.count("stereo") > 0;
  // Seeding by file name means that adding or moving other effects leaves this one unchanged;
  // "seed" picks another variation.
  Random rnd(hashText(e.file) + static_cast<uint64_t>(number(head, "seed", 0, e.header.number)));
  // A looping sound is rendered longer by loop seconds, and that tail is folded in below.
  Buffer b(static_cast<size_t>((length + loop) * kRate));
  for (const Line& layer : e.layers) {
    const auto p = readParams(layer, 1);
    checkKeys(p, kLayerKeys, layer.number);
    const Timbre t = readTimbre(p, layer.words[0], layer.number);
    const double start = number(p, "start", 0, layer.number);
    // By default a layer lasts until the end of the buffer, loop tail included, so that there is
    // sound to crossfade.
    const double dur = number(p, "dur", length + loop - start, layer.number);
    const double freq = number(p, "freq", 440, layer.number);
    const double to = number(p, "to", freq, layer.number);
    const int repeat = static_cast<int>(number(p, "repeat", 1, layer.number));
    // By default repeats follow one another directly.
    const double every = number(p, "every", dur, layer.number);
    const double jitter = number(p, "jitter", 0, layer.number);
    const double ampJitter = number(p, "ampjitter", 0, layer.number);
    const double pitchJitter = number(p, "pitchjitter", 0, layer.number);
    if (repeat < 1 || repeat > 1000) fail(layer.number, "repeat must be 1 to 1000");
    for (int k = 0; k < repeat; ++k) {
      // Only ever later than the regular time: every 0.5 with jitter 0.2 gives a delay of up to
      // 0.1 s. The three draws happen even when the jitters are 0, so turning one on doesn't shift
      // the others in the same repeat.
      const double at = start + k * every + rnd.next() * jitter * every;
      // Only lowers the level: ampjitter 0.3 gives between 70% and 100% of amp.
      const double a = t.amp * (1 - ampJitter * rnd.next());
      const double pitch = 1 + pitchJitter * rnd.signedNext();
      // One factor for both ends keeps the interval of the sweep.
      renderNote(b, t, at, dur, freq * pitch, to * pitch, a, rnd);
    }
  }
  if (loop > 0) {
    // Fold the extra tail over the head, crossfading, so the end runs
    // seamlessly into the start when the sound repeats.
    const auto n = static_cast<size_t>(loop * kRate);
    const auto len = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < n && len + i < b.frames(); ++i) {
      // With length 2 and loop 0.5, frame 0 becomes the frame at 2.0 s, the natural successor of
      // the last frame kept. By 0.5 s the original head has taken over.
      const double k = static_cast<double>(i) / static_cast<double>(n);
      b.left[i] = b.left[i] * k + b.left[len + i] * (1 - k);
      b.right[i] = b.right[i] * k + b.right[len + i] * (1 - k);
    }
    b.left.resize(len);
    b.right.resize(len);
  }
  // After the fold, because the crossfade can change the peak.
  normalise(b, peak);
  // Fading the ends of a loop would put a dip at the join.
  if (loop <= 0) softenEdges(b, 0.002);
  writeWav(folder + "/" + e.file, b, stereo);
}

// ---------------------------------------------------------------- songs

// A song: "song <id> bars=<n> steps=<per bar>", tempo lines
// "tempo <bar> <bpm>", and voices: "voice <name> <wave> key=value ...",
// each with patterns "pattern <name> <one token per step>" and the
// arrangement "play <one pattern name per bar>" ("name*4" repeats, "rest"
// is a silent bar). Tokens: a note such as "A4", "C#5" or "Bb3", notes
// joined by "+" for a chord, "-" holds the previous note, "." is silence;
// drum voices take "x" (hit) and "X" (accented hit).
struct Voice {
  Timbre timbre;
  // The share of a note's held time that sounds before its release begins.
  double gate = 0.9;
  std::map<std::string, std::vector<std::string>> patterns;
  // One pattern name or "rest" per bar, with the repeats already written out.
  std::vector<std::string> bars;
  int line = 0;
};

struct Song {
  std::string id;
  int bars = 0;
  int steps = 8;
  double peak = 0.8;
  // Keyed by bar number, counted from 1, unlike the step and bar indexes in renderSong.
  std::map<int, double> tempo;
  std::vector<Voice> voices;
  int line = 0;
};

// Each line applies to the latest song, and patterns and play lines to its latest voice, so order
// matters: song, voice, pattern, then the play line naming it. Bar counts are compared at the end,
// since play lines can add up.
std::vector<Song> readSongs(const std::string& path) {
  std::vector<Song> songs;
  for (const Line& line : readLines(path)) {
    const std::string& w = line.words[0];
    if (w == "song") {
      if (line.words.size() < 2) fail(line.number, "a song needs an id");
      Song s;
      s.id = line.words[1];
      for (char c : s.id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
          fail(line.number, "a song id is letters, digits, - and _: " + s.id);
      const auto p = readParams(line, 2);
      checkKeys(p, {"bars", "steps", "peak"}, line.number);
      s.bars = static_cast<int>(number(p, "bars", 0, line.number));
      s.steps = static_cast<int>(number(p, "steps", 8, line.number));
      s.peak = number(p, "peak", 0.8, line.number);
      if (s.bars < 1 || s.bars > 200 || s.steps < 1 || s.steps > 64)
        fail(line.number, "bars 1-200, steps 1-64");
      // Guarantees an entry for bar 1, which renderSong relies on; a "tempo 1" line replaces it.
      s.tempo[1] = 100;
      s.line = line.number;
      songs.push_back(s);
      continue;
    }
    if (songs.empty()) fail(line.number, "\"" + w + "\" before the first song");
    Song& s = songs.back();
    if (w == "tempo") {
      if (line.words.size() != 3) fail(line.number, "tempo <bar> <bpm>");
      // Rebuilds the two bare words as key=value, so number() does the checking and error
      // messages. The empty first word is the one skipped.
      const auto p = readParams(Line{line.number, {"", "bar=" + line.words[1], "bpm=" + line.words[2]}}, 1);
      const double bpm = number(p, "bpm", 0, line.number);
      if (bpm < 20 || bpm > 400) fail(line.number, "bpm must be 20 to 400");
      s.tempo[static_cast<int>(number(p, "bar", 1, line.number))] = bpm;
    } else if (w == "voice") {
      if (line.words.size() < 3) fail(line.number, "voice <name> <wave> ...");
      auto p = readParams(line, 3);
      checkKeys(p,
                {"amp", "attack", "decay", "release", "lp", "hp", "duty", "vib", "vibdepth", "trem",
                 "tremdepth", "mod", "index", "pan", "wide", "gate"},
                line.number);
      Voice v;
      v.timbre = readTimbre(p, line.words[2], line.number);
      v.gate = number(p, "gate", 0.9, line.number);
      v.line = line.number;
      s.voices.push_back(v);
    } else if (w == "pattern") {
      if (s.voices.empty()) fail(line.number, "a pattern before the first voice");
      if (line.words.size() != static_cast<size_t>(s.steps) + 2)
        fail(line.number, "a pattern has a name and " + std::to_string(s.steps) + " steps");
      // A pattern defined again replaces the first, even for earlier play lines, because these
      // store names that renderSong looks up later.
      s.voices.back().patterns[line.words[1]] =
          std::vector<std::string>(line.words.begin() + 2, line.words.end());
    } else if (w == "play") {
      if (s.voices.empty()) fail(line.number, "play before the first voice");
      Voice& v = s.voices.back();
      for (size_t i = 1; i < line.words.size(); ++i) {
        std::string name = line.words[i];
        int times = 1;
        const auto star = name.find('*');
        if (star != std::string::npos) {
          // atoi gives 0 for text that isn't a number, so "a*" and "a*x" fail the check below.
          times = std::atoi(name.c_str() + star + 1);
          name.erase(star);
          if (times < 1) fail(line.number, "bad repeat in " + line.words[i]);
        }
        // "rest" is reserved: it needs no pattern, and renderSong plays it as silence even if a
        // pattern has that name.
        if (name != "rest" && !v.patterns.count(name)) fail(line.number, "no pattern named " + name);
        for (int k = 0; k < times; ++k) v.bars.push_back(name);
      }
    } else {
      fail(line.number, "unknown line \"" + w + "\"");
    }
  }
  for (const Song& s : songs)
    for (const Voice& v : s.voices)
      if (static_cast<int>(v.bars.size()) != s.bars)
        fail(v.line, "the voice plays " + std::to_string(v.bars.size()) + " bars, the song has " +
                         std::to_string(s.bars));
  return songs;
}

// "A4" -> Hz; 0 when the token is no note.
double noteHz(const std::string& token) {
  // Semitones from A within an octave. Octave numbers change at C, so C to G lie below the A of
  // the same octave.
  static const std::map<char, int> semis = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                            {'G', -2}, {'A', 0},  {'B', 2}};
  if (token.size() < 2 || !semis.count(token[0])) return 0;
  int s = semis.at(token[0]);
  size_t i = 1;
  if (token[i] == '#')
    s += 1, ++i;
  else if (token[i] == 'b')
    s -= 1, ++i;
  // Exactly one digit must remain, and it must be last. For "C#" the length test fails first, so
  // token[i] isn't read past the end.
  if (i + 1 != token.size() || !std::isdigit(static_cast<unsigned char>(token[i]))) return 0;
  const int octave = token[i] - '0';
  // "C5" is -9 + 12 = 3 semitones above A4, about 523.25 Hz; "Bb3" is 2 - 1 - 12 = -11, about
  // 233.08 Hz.
  return 440.0 * std::pow(2.0, (s + 12 * (octave - 4)) / 12.0);
}

Buffer renderSong(const Song& s) {
  // Bar start times from the tempo map: four beats a bar.
  std::vector<double> barStart(static_cast<size_t>(s.bars) + 1, 0.0);
  double bpm = s.tempo.at(1);
  for (int bar = 1; bar <= s.bars; ++bar) {
    // A tempo holds until a later bar sets another.
    if (s.tempo.count(bar)) bpm = s.tempo.at(bar);
    // At 120 bpm a bar lasts 2 s, however many steps it has.
    barStart[static_cast<size_t>(bar)] = barStart[static_cast<size_t>(bar - 1)] + 4 * 60.0 / bpm;
  }
  auto stepTime = [&](int step) {  // step counted over the whole song
    // A note held to the very end asks for the step after the last one. That lands on the final
    // entry of barStart, the end of the song.
    const int bar = std::min(step / s.steps, s.bars);
    const double a = barStart[static_cast<size_t>(bar)];
    if (bar == s.bars) return a;
    const double b = barStart[static_cast<size_t>(bar) + 1];
    return a + (b - a) * (step % s.steps) / s.steps;
  };
  const double length = barStart.back();
  // Ends with the last bar, so a release running past it is cut by renderNote.
  Buffer out(static_cast<size_t>(length * kRate));
  Random rnd(hashText(s.id));
  for (const Voice& v : s.voices) {
    // "tom" isn't in this list, so a tom voice takes note names, which set its pitch.
    const bool drum = v.timbre.wave == "kick" || v.timbre.wave == "snare" || v.timbre.wave == "hat";
    // The bars are joined into one row of steps, so a "-" can hold a note across a bar line.
    std::vector<std::string> steps;
    for (const std::string& bar : v.bars) {
      if (bar == "rest") {
        steps.insert(steps.end(), static_cast<size_t>(s.steps), ".");
      } else {
        const auto& p = v.patterns.at(bar);
        steps.insert(steps.end(), p.begin(), p.end());
      }
    }
    for (size_t i = 0; i < steps.size(); ++i) {
      const std::string& token = steps[i];
      // A "-" gets here only when no note precedes it to hold, so it is silent like ".".
      if (token == "-" || token == ".") continue;
      size_t end = i + 1;
      while (end < steps.size() && steps[end] == "-") ++end;
      const double at = stepTime(static_cast<int>(i));
      // At 120 bpm with 8 steps a bar, a step is 0.25 s: "A4 - -" is held for 0.75 s and sounds
      // for 0.675 s with gate 0.9.
      const double dur = (stepTime(static_cast<int>(end)) - at) * v.gate;
      if (drum) {
        if (token != "x" && token != "X") fail(v.line, "a drum step is x, X, - or .: " + token);
        renderNote(out, v.timbre, at, dur, 0, 0, v.timbre.amp * (token == "X" ? 1.0 : 0.7), rnd);
        continue;
      }
      std::stringstream chord(token);
      for (std::string note; std::getline(chord, note, '+');) {
        const double hz = noteHz(note);
        // Tokens are checked only here, so list-songs accepts a bad note, and the line reported is
        // that of the voice, not the pattern.
        if (hz <= 0) fail(v.line, "not a note: " + note + " in " + token);
        renderNote(out, v.timbre, at, dur, hz, hz, v.timbre.amp, rnd);
      }
    }
  }
  normalise(out, s.peak);
  // Must follow normalise, so the peak is measured on the unfaded mix; the fades can only lower
  // it.
  softenEdges(out, 0.02);
  return out;
}

void writeOgg(const std::string& path, const Buffer& b, const std::string& id) {
#ifdef CHECKPOINT_HAVE_VORBISENC
  vorbis_info vi;
  vorbis_info_init(&vi);
  // Variable bit rate at quality 0.2, with two channels in every case.
  if (vorbis_encode_init_vbr(&vi, 2, kRate, 0.2f) != 0) throw std::runtime_error("vorbis encoder refused");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", id.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // A serial number from the id instead of a random one: repeatable builds.
  ogg_stream_init(&os, static_cast<int>(hashText(id) & 0x7FFFFFFF));
  std::ofstream f(path, std::ios::binary);
  auto writePage = [&](const ogg_page& og) {
    f.write(reinterpret_cast<const char*>(og.header), og.header_len);
    f.write(reinterpret_cast<const char*>(og.body), og.body_len);
  };
  ogg_packet header, comment, code;
  // A decoder needs these three packets before any audio. The flush after them ends the page, so
  // audio starts on a new one.
  vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comment);
  ogg_stream_packetin(&os, &code);
  ogg_page og;
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);
  constexpr size_t kChunk = 4096;
  // No end condition here: after the last samples one more round with n = 0 has to tell the
  // encoder that the stream is over.
  for (size_t pos = 0;; pos += kChunk) {
    const size_t n = pos < b.frames() ? std::min(kChunk, b.frames() - pos) : 0;
    if (n == 0) {
      // Zero samples marks the end, making the encoder release what it still holds and flag the
      // last packet.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        buf[0][i] = static_cast<float>(b.left[pos + i]);
        buf[1][i] = static_cast<float>(b.right[pos + i]);
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
    }
    bool eos = false;
    // A block may need more than one chunk, or a chunk may fill several, so this runs until the
    // encoder wants more input.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
        ogg_stream_packetin(&os, &op);
        // Gives out a page only once enough data has gathered; the flush after the main loop
        // writes any remainder.
        while (ogg_stream_pageout(&os, &og) != 0) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n == 0 || eos) break;
  }
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);
  // Released in reverse order of setup: the block relies on vd, and vd on vi.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  if (!f) throw std::runtime_error("cannot write " + path);
#else
  (void)b;
  (void)id;
  throw std::runtime_error("this synth was built without the Vorbis encoder; cannot write " + path);
#endif
}

int usage() {
  std::cerr << "usage: synth effects <effects.txt> <out-folder>\n"
               "       synth song <songs.txt> <id> <out.ogg>\n"
               "       synth list-effects <effects.txt>\n"
               "       synth list-songs <songs.txt>\n";
  // Wrong usage exits with 2, a failed run with 1.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "effects") {
      // The whole recipe file is read before the first effect is written, but a bad setting found
      // while rendering leaves the earlier WAV files in place.
      for (const Effect& e : readEffects(args[1])) renderEffect(e, args[2]);
    } else if (args.size() == 2 && args[0] == "list-effects") {
      for (const Effect& e : readEffects(args[1])) std::cout << e.file << "\n";
    } else if (args.size() == 2 && args[0] == "list-songs") {
      for (const Song& s : readSongs(args[1])) std::cout << s.id << "\n";
    } else if (args.size() == 4 && args[0] == "song") {
      // All songs are parsed first, so a mistake in the layout of any song stops this one too.
      for (const Song& s : readSongs(args[1])) {
        if (s.id != args[2]) continue;
        writeOgg(args[3], renderSong(s), s.id);
        return 0;
      }
      throw std::runtime_error("no song " + args[2] + " in " + args[1]);
    } else {
      return usage();
    }
  } catch (const std::exception& e) {
    std::cerr << "synth: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
