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

class SaidToday;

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
  // What was said at the booth today (the day's, kept beside `dayFacts`):
  // the entrant's lines steer clear of it. None: every line of a pool is
  // as likely.
  SaidToday* said = nullptr;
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
