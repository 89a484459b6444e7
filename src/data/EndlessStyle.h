#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace endless {

// The score multiplier of a style over a run's time: scale0 up to time0,
// scale1 from time1 on, a straight line between, always cut to a whole
// number (the multiplier moves in whole steps). Read from a style's "score"
// element; every attribute may be left out (scale0 1, scale1 1, time0 0,
// time1 1), so a style without one scores everything at x1.
class ScoreScale {
 public:
  ScoreScale() = default;
  // From a "score" element; a null node gives the default curve. A value
  // that is no number is an error naming the element ("score: time1 \"soon\"
  // is not a number").
  explicit ScoreScale(pugi::xml_node element);

  double scale0 = 1.0;
  double scale1 = 1.0;
  double time0 = 0;
  double time1 = 1.0;

  // The multiplier at `time` seconds, cut toward zero. Where time1 is not
  // above time0 the line has no length: the multiplier steps from scale0 to
  // scale1 at time0 instead of dividing by zero. A curve value outside the
  // Int range is held at its nearest end.
  int32_t getScale(double time) const;
  // value x getScale(time): the fraction is dropped before multiplying; a
  // product outside the Int range is held at its nearest end.
  int32_t transform(int32_t value, double time) const;
};

// One scored outcome of a style, a child element of the style named by the
// outcome's id ("process", "detain", "mistake" are the ones the booth
// reports): points per time, growth per earlier time, seconds it gives or
// takes, and whether it ends the run.
class Action {
 public:
  Action() = default;
  explicit Action(pugi::xml_node element);

  std::string id;
  int32_t scoreDelta = 0;
  int32_t scoreDeltaDelta = 0;
  // Added to the time left: negative loses time (the run's clock moves on).
  int32_t timeDelta = 0;
  bool endGame = false;

  // "+5" 5, "-5" -5, "5" 5, "--5" 5; a text without a number gives 0.
  static int32_t parseSigned(const std::string& text);
};

// An endless-mode scoring style, a "style" element of
// "assets/data/Endlesses.xml": id, name, desc, icon, button, leaderboard
// and bulletin are required; time (seconds, 0 or absent: no limit) and
// reportscoremax ("true": the run records its best score, not its last)
// are optional. Children: an optional "score" (the multiplier) and one
// element per scored outcome; a later outcome of a name replaces an earlier.
// Never changed once read.
class Style {
 public:
  Style() = default;
  // Throws XmlAccess::Error ("style is missing attribute name", a time that
  // is no number or below 0); the reader names the file and line.
  explicit Style(pugi::xml_node element);

  std::string id;
  std::string name;
  std::string description;
  double timeLimit = 0;
  bool reportScoreMax = false;
  std::map<std::string, Action> actions;
  ScoreScale scoreScale;
  std::string iconAssetName;
  std::string buttonAssetName;
  std::string leaderboardIdFragment;
  // The style's line on the endless bulletin ("bulletin_endless" $style).
  std::string bulletin;

  // The outcome of that id, or none (the run then ignores it).
  const Action* getAction(const std::string& actionId) const;
  bool get_hasTimeLimit() const { return timeLimit != 0; }
};

}  // namespace endless
