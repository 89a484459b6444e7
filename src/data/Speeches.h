#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Node;

namespace booth {
class FactSet;
}

namespace data {

// The speaker's sex for the switches "[m]...[/m]", "[f]...[/f]" and
// "[x]...[/x]" of every game text.
enum class Gender { MALE = 0, FEMALE = 1, MIXED = 2 };

// One line ready to be shown in the booth.
class Speech {
 public:
  // Resolves the line's markers: a leading "@" (the inspector says it),
  // alternatives separated by ";" (one is chosen, trimmed), a trailing "~"
  // (a pause after it) and the sex switches (male or female).
  explicit Speech(const std::string& text = std::string(), const std::string& factPath = std::string(),
                  bool fromInspector = false, bool male = true);

  std::string text;
  // The fact the line speaks about ("" when none), kept with the transcript.
  std::string factPath;
  bool fromInspector = false;
  bool pauseAfter = false;
};

// One entry of the speech file: its id, the fact whose value selects its
// lines, and the candidate lines.
class Response {
 public:
  struct Say {
    std::optional<std::string> when;
    std::optional<std::string> expression;
    std::string text;
  };

  // From a top-level line of the file and its indented lines.
  explicit Response(const Node& node);

  std::string id;
  std::optional<std::string> factPath;
  std::vector<Say> says;
};

// What a speech is chosen in: the current entrant's facts, the day's facts,
// the sex of the entrant's face (none between entrants, when the female
// switches apply) and the condition test of the visit. The rules
// environment fills one for each line it asks for.
struct SpeechEnv {
  std::shared_ptr<booth::FactSet> facts;
  std::shared_ptr<booth::FactSet> dayFacts;
  std::optional<bool> travelerMale;
  std::function<bool(const std::string& expression)> testExpression;
  // The entrant's lines steer clear of what was said at the booth today
  // (SaidToday in the day's facts); off, every line of a pool is as likely.
  bool steerClear = false;
};

// What the entrants said at the booth today, kept in the day's facts (so
// that the snapshot of a day in progress keeps it too): the lines of the
// entrant at the window, of the one before, of the day's scripted people
// and of its walk-ins. A line an entrant draws from a pool steers clear of
// the lines of the other kind (a walk-in never says what one of the day's
// own people said, nor the other way round), then of the lines of the
// entrant before, as long as the pool holds another line. The inspector's
// lines are not counted. A line is compared as it is shown, markers
// resolved; no line holds ";", which parts the alternatives of a pool.
class SaidToday {
 public:
  static constexpr const char* kNow = "Day/SaidNow";
  static constexpr const char* kBefore = "Day/SaidBefore";
  static constexpr const char* kByScripted = "Day/SaidByScripted";
  static constexpr const char* kByWalkIns = "Day/SaidByWalkIns";
  // "YES" while one of the day's scripted people is at the window.
  static constexpr const char* kScriptedNow = "Day/SpeakerScripted";
  // "YES" while one of the day's scripted people is still to come.
  static constexpr const char* kScriptedToCome = "Day/ScriptedToCome";

  explicit SaidToday(booth::FactSet& dayFacts) : facts_(dayFacts) {}

  // How far the line is to be avoided: 0 free, 1 the entrant before said
  // it, 2 the other kind said it today.
  int32_t weight(const std::string& line) const;
  // The entrant at the window said the line.
  void note(const std::string& line);
  // The next entrant steps up; `scripted`: one of the day's own people
  // rather than its ordinary entrant. The walk-ins' lines are kept only
  // while one of the day's own people is still to come
  // (`scriptedToCome`): nobody after them asks.
  void nextEntrant(bool scripted, bool scriptedToCome);

 private:
  booth::FactSet& facts_;
};

// The speech file "assets/data/Speeches.txt": every line an entrant or the
// inspector says. A top-level line is a response: its id and optionally a
// fact path. Its indented lines are the candidates: an optional "=VALUE"
// (the line fits only when the fact's value is VALUE), an optional
// "?CONDITION" (a condition of the script language), then the words. In the
// words, "$id" speaks another response (with this response's fact path),
// "${path}" a fact's value; see Speech for the other markers. A later
// response of the same id replaces an earlier one. A static database, read
// through the language packs.
class Speeches {
 public:
  static constexpr const char* kPath = "assets/data/Speeches.txt";

  static void load();
  // The same from a text; `fileName` names it in errors.
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  static bool hasSpeech(const std::string& id);
  // A line of the response `id` (none: "default") for the visit: the lines
  // whose value and condition fit, one drawn at random, references and fact
  // values spliced in. An id the file lacks speaks itself ("Words[Path/Fact]"
  // speaks "Words" about Path/Fact). A reference or a fact value that leads
  // back to itself throws "Speech refers to itself: " with the way round.
  static Speech getSpeech(const SpeechEnv& env, const std::optional<std::string>& id = std::nullopt,
                          const std::optional<std::string>& factPath = std::nullopt);
  // Every "${path}" replaced by the value text of that fact ("" when absent);
  // values are expanded in turn.
  static std::string expandComplexVars(const SpeechEnv& env, const std::string& text);
  static std::string applyGenderSwitches(const std::string& text, Gender gender);

  // Every response id, in id order (for tests and tools).
  static std::vector<std::string> getIds();
  static const Response* findResponse(const std::string& id);

  // What would leave the booth without words: a file that holds no speech
  // at all ("<file>: no speech to say (the file holds none); ..."), whose
  // every line would show its id. Empty when there is none.
  static std::vector<std::string> getErrors();

  // Forgets the file (for tests).
  static void reset();
};

}  // namespace data
