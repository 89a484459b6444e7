/*
 * Reads scoring styles from XML and does the arithmetic of their score multiplier. The Style
 * constructor reads its own attributes, hands the "score" child to ScoreScale and makes an Action
 * of each other child element. Points and multipliers are whole numbers held within the Int range,
 * while times stay real numbers.
 */
#include "data/EndlessStyle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/Num.h"
#include "core/Util.h"
#include "core/XmlAccess.h"

namespace endless {

namespace {

// A float attribute of a style or its curve: the default when absent, an
// error naming the element when the text holds no number.
double readSeconds(pugi::xml_node element, const char* name, double defaultValue) {
  const std::optional<std::string> text = XmlAccess::optAtt(element, name);
  if (!text) return defaultValue;
  const double value = Num::parseFloat(*text);
  if (std::isnan(value) || std::isinf(value)) {
    throw XmlAccess::Error(std::string(element.name()) + ": " + name + " \"" + *text + "\" is not a number",
                           element.offset_debug());
  }
  return value;
}

int32_t clampToInt(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

ScoreScale::ScoreScale(pugi::xml_node element) {
  // A style without a "score" child passes a null node; the member defaults then stand.
  if (!element) return;
  scale0 = readSeconds(element, "scale0", 1.0);
  scale1 = readSeconds(element, "scale1", 1.0);
  time0 = readSeconds(element, "time0", 0);
  time1 = readSeconds(element, "time1", 1.0);
}

int32_t ScoreScale::getScale(double time) const {
  // A line of no length would divide 0 by 0: a step at time0 instead.
  if (time1 == time0) return Num::truncToInt(time < time0 ? scale0 : scale1);
  // From scale 1 at 0 s to 3 at 60 s, the multiplier is 1 at 29 s (1.97 cut) and 2 at 30 s.
  return Num::truncToInt(Util::lerpScale(time, time0, time1, scale0, scale1));
}

int32_t ScoreScale::transform(int32_t value, double time) const {
  // Multiplied in 64 bits, where two Ints cannot overflow, and only then held to the Int range.
  return clampToInt(static_cast<int64_t>(value) * getScale(time));
}

Action::Action(pugi::xml_node element) : id(element.name()) {
  // An absent attribute leaves the member's 0, so the outcome changes nothing in that respect.
  if (auto text = XmlAccess::optAtt(element, "score")) scoreDelta = parseSigned(*text);
  if (auto text = XmlAccess::optAtt(element, "time")) timeDelta = parseSigned(*text);
  if (auto text = XmlAccess::optAtt(element, "delta")) scoreDeltaDelta = parseSigned(*text);
  endGame = XmlAccess::flag(element, "end", false);
}

int32_t Action::parseSigned(const std::string& text) {
  const std::string_view view(text);
  // Num::parseInt takes a sign of its own, so "--5" reads as minus -5.
  // Negated in 64 bits: minus the lowest Int is held at the highest.
  if (!view.empty() && view[0] == '+') return Num::parseInt(view.substr(1));
  if (!view.empty() && view[0] == '-')
    return clampToInt(-static_cast<int64_t>(Num::parseInt(view.substr(1))));
  return Num::parseInt(view);
}

Style::Style(pugi::xml_node element) {
  id = XmlAccess::att(element, "id");
  name = XmlAccess::att(element, "name");
  description = XmlAccess::att(element, "desc");
  iconAssetName = XmlAccess::att(element, "icon");
  buttonAssetName = XmlAccess::att(element, "button");
  leaderboardIdFragment = XmlAccess::att(element, "leaderboard");
  reportScoreMax = XmlAccess::flag(element, "reportscoremax", false);
  timeLimit = readSeconds(element, "time", 0);
  if (timeLimit < 0) {
    throw XmlAccess::Error("style " + id + ": time " + Num::formatFloat(timeLimit) + " is below 0",
                           element.offset_debug());
  }
  bulletin = XmlAccess::att(element, "bulletin");
  scoreScale = ScoreScale(element.child("score"));
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    // Comments and stray text between the elements are nodes too and must not become outcomes;
    // "score" has been read above.
    if (child.type() != pugi::node_element || std::string_view(child.name()) == "score") continue;
    Action action(child);
    // std::move is only a cast, so action.id is still whole when it serves as the key.
    actions[action.id] = std::move(action);
  }
}

// The pointer leads into this style's own map, so it must not outlive the style.
const Action* Style::getAction(const std::string& actionId) const {
  const auto found = actions.find(actionId);
  return found == actions.end() ? nullptr : &found->second;
}

}  // namespace endless
