/*
 * Moves one family member's hunger, cold and sickness through a night and turns them into emotion
 * flags, a stored text and a log line. Life is read from the sickness counter alone, so restoring
 * that counter in fromString also restores a death. updateSickness turns hunger and cold at their
 * maxima into sickness and then drops the mood, so flags that should show the mood have to be
 * taken before it runs.
 */
#include "night/FamilyMember.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <utility>

#include "core/Num.h"
#include "core/Trace.h"

namespace night {

// The three maxima share one type, so the compiler does not notice two of them swapped; their
// order here differs from that of the fields.
FamilyMember::FamilyMember(std::string id, int32_t sickMax, int32_t hungryMax, int32_t coldMax,
                           std::string statusName, std::string messageName, std::string budgetName, bool male)
    : id(std::move(id)),
      statusName(std::move(statusName)),
      messageName(std::move(messageName)),
      budgetName(std::move(budgetName)),
      male(male),
      hungry(hungryMax),
      cold(coldMax),
      sick(sickMax) {}

void FamilyMember::adjustStat(const std::string& statName, int32_t amount) {
  if (!get_isAlive()) return;
  Stat* stat = statName == "cold"     ? &cold
               : statName == "hungry" ? &hungry
               : statName == "sick"   ? &sick
                                      : nullptr;
  if (!stat) return;
  if (amount > 0)
    stat->inc();
  else
    stat->dec();
}

void FamilyMember::updateSickness() {
  if (!get_isAlive()) {
    justDied = false;
    return;
  }
  // The two checks add up: a member two steps from death, at both the hunger and the cold maximum,
  // dies this night.
  if (hungry.val >= hungry.max) sick.inc();
  if (cold.val >= cold.max) sick.inc();
  moodEmotion.reset();
  // The member was alive on entry, so being dead here means the death happened in this call.
  if (!get_isAlive()) justDied = true;
}

int32_t FamilyMember::get_emotionFlags() const {
  if (!get_isAlive()) return emotionFlag(Emotion::DEAD);
  int32_t flags = 0;
  if (hungry.val > 0) flags |= emotionFlag(Emotion::HUNGRY);
  if (cold.val > 0) flags |= emotionFlag(Emotion::COLD);
  // Tested before plain sickness, which also holds here: with a maximum of 3, sickness 1 gives
  // SICK and 2 gives VERYSICK.
  if (get_isVerySick())
    flags |= emotionFlag(Emotion::VERYSICK);
  else if (sick.val > 0)
    flags |= emotionFlag(Emotion::SICK);
  if (moodEmotion) flags |= emotionFlag(*moodEmotion);
  return flags == 0 ? emotionFlag(Emotion::OK) : flags;
}

std::string FamilyMember::toString() const {
  // The entries in the order of their keys (a text map's order), written
  // straight into one string: the night stores every member each night.
  const auto boolText = [](bool value) { return value ? "true" : "false"; };
  std::string out;
  out.reserve(80);
  out += "alive=";
  out += boolText(get_isAlive());
  out += " cold=";
  out += Num::formatInt(cold.val);
  out += " hungry=";
  out += Num::formatInt(hungry.val);
  out += " justDied=";
  out += boolText(justDied);
  // Written only while there is a mood, since fromString takes a missing entry as no mood.
  if (moodEmotion) {
    out += " moodEmotion=";
    out += emotionName(*moodEmotion);
  }
  out += " sick=";
  out += Num::formatInt(sick.val);
  return out;
}

void FamilyMember::fromString(const std::string& text, std::vector<std::string>* repairs) {
  // The entries are read in place: "key=value" pieces between blanks, each
  // split at its first "=", pieces without one skipped, a later key
  // winning; keys other than these are ignored.
  std::optional<std::string_view> hungryText;
  // The views point into `text`, which outlives them; an empty optional means the entry was
  // absent.
  std::optional<std::string_view> coldText;
  std::optional<std::string_view> sickText;
  std::optional<std::string_view> justDiedText;
  std::optional<std::string_view> moodText;
  // Every member is read back every night: the pieces are walked without
  // a list of them.
  const std::string_view all = text;
  for (size_t start = 0; start <= all.size();) {
    // At the last piece find gives npos, held to the size so that `start` ends one past it and the
    // loop stops; npos + 1 would wrap to 0 and start over.
    const size_t blank = std::min(all.find(' ', start), all.size());
    const std::string_view piece = all.substr(start, blank - start);
    start = blank + 1;
    const size_t equals = piece.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = piece.substr(0, equals);
    const std::string_view value = piece.substr(equals + 1);
    if (key == "hungry")
      hungryText = value;
    else if (key == "cold")
      coldText = value;
    else if (key == "sick")
      sickText = value;
    else if (key == "justDied")
      justDiedText = value;
    else if (key == "moodEmotion")
      moodText = value;
  }
  const auto repaired = [&](const std::string& what) {
    const std::string note = "Night/" + id + ": " + what;
    Trace::warn(note);
    if (repairs) repairs->push_back(note);
  };
  for (auto [key, stat, stored] :
       {std::tuple<const char*, Stat*, std::optional<std::string_view>>{"hungry", &hungry, hungryText},
        {"cold", &cold, coldText},
        {"sick", &sick, sickText}}) {
    // An absent entry puts the present value through the same clamp. With a maximum of 5,
    // "hungry=9" is read as 5 and noted as a repair.
    const int32_t value = stored ? Num::parseInt(*stored) : stat->val;
    stat->val = std::clamp(value, 0, stat->max);
    if (stat->val != value) {
      repaired(std::string(key) + " " + Num::formatInt(value) + " is outside 0.." +
               Num::formatInt(stat->max) + ", read as " + Num::formatInt(stat->val));
    }
  }
  if (justDiedText) justDied = *justDiedText == "true";
  moodEmotion.reset();
  if (moodText) {
    moodEmotion = emotionFromName(*moodText);
    if (!moodEmotion) repaired("the mood \"" + std::string(*moodText) + "\" is no emotion, dropped");
  }
}

std::string FamilyMember::getDescription() const {
  std::string out = id;
  // The check keeps the unsigned subtraction from wrapping for ids longer than 5; "son" gets two
  // blanks.
  if (out.size() < 5) out.append(5 - out.size(), ' ');
  out += ": ";
  const int32_t flags = get_emotionFlags();
  for (int32_t i = 0; i < kNumEmotions; ++i) {
    // Bit i belongs to the Emotion of value i, so the names come out in value order.
    if (flags & (int32_t{1} << i)) out += std::string(emotionName(static_cast<Emotion>(i))) + " ";
  }
  out += "(sick = " + Num::formatInt(sick.val) + ") ";
  out += "(hungry = " + Num::formatInt(hungry.val) + ") ";
  out += "(cold = " + Num::formatInt(cold.val) + ") ";
  return out;
}

}  // namespace night
