#include "night/FamilyMember.h"

#include <algorithm>
#include <utility>

#include "core/MapUtil.h"
#include "core/Num.h"
#include "core/Trace.h"

namespace night {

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
  if (hungry.val >= hungry.max) sick.inc();
  if (cold.val >= cold.max) sick.inc();
  moodEmotion.reset();
  if (!get_isAlive()) justDied = true;
}

int32_t FamilyMember::get_emotionFlags() const {
  if (!get_isAlive()) return emotionFlag(Emotion::DEAD);
  int32_t flags = 0;
  if (hungry.val > 0) flags |= emotionFlag(Emotion::HUNGRY);
  if (cold.val > 0) flags |= emotionFlag(Emotion::COLD);
  if (get_isVerySick())
    flags |= emotionFlag(Emotion::VERYSICK);
  else if (sick.val > 0)
    flags |= emotionFlag(Emotion::SICK);
  if (moodEmotion) flags |= emotionFlag(*moodEmotion);
  return flags == 0 ? emotionFlag(Emotion::OK) : flags;
}

std::string FamilyMember::toString() const {
  MapUtil::TextMap map;
  MapUtil::setInt(map, "hungry", hungry.val);
  MapUtil::setInt(map, "cold", cold.val);
  MapUtil::setInt(map, "sick", sick.val);
  MapUtil::setBool(map, "justDied", justDied);
  MapUtil::setBool(map, "alive", get_isAlive());
  if (moodEmotion) map["moodEmotion"] = std::string(emotionName(*moodEmotion));
  return MapUtil::toSimpleString(map, " ");
}

void FamilyMember::fromString(const std::string& text, std::vector<std::string>* repairs) {
  const MapUtil::TextMap map = MapUtil::fromSimpleString(text, " ");
  const auto repaired = [&](const std::string& what) {
    const std::string note = "Night/" + id + ": " + what;
    Trace::warn(note);
    if (repairs) repairs->push_back(note);
  };
  for (auto [key, stat] :
       {std::pair<const char*, Stat*>{"hungry", &hungry}, {"cold", &cold}, {"sick", &sick}}) {
    const int32_t value = MapUtil::getInt(map, key, stat->val);
    stat->val = std::clamp(value, 0, stat->max);
    if (stat->val != value) {
      repaired(std::string(key) + " " + Num::formatInt(value) + " is outside 0.." +
               Num::formatInt(stat->max) + ", read as " + Num::formatInt(stat->val));
    }
  }
  justDied = MapUtil::getBool(map, "justDied", justDied);
  moodEmotion.reset();
  const auto mood = map.find("moodEmotion");
  if (mood != map.end()) {
    moodEmotion = emotionFromName(mood->second);
    if (!moodEmotion) repaired("the mood \"" + mood->second + "\" is no emotion, dropped");
  }
}

std::string FamilyMember::getDescription() const {
  std::string out = id;
  if (out.size() < 5) out.append(5 - out.size(), ' ');
  out += ": ";
  const int32_t flags = get_emotionFlags();
  for (int32_t i = 0; i < kNumEmotions; ++i) {
    if (flags & (int32_t{1} << i)) out += std::string(emotionName(static_cast<Emotion>(i))) + " ";
  }
  out += "(sick = " + Num::formatInt(sick.val) + ") ";
  out += "(hungry = " + Num::formatInt(hungry.val) + ") ";
  out += "(cold = " + Num::formatInt(cold.val) + ") ";
  return out;
}

}  // namespace night
