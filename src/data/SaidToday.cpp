/*
 * Keeps the lines said at the booth as texts in the day's facts and weighs new lines against them.
 * weighing, note and nextEntrant each begin with find, because the slot helpers work on the fact
 * objects it keeps. A read goes from fact to value to split list and repeats a step only when the
 * pointer or the layout stamp differs; changes go through store. The flags set by nextEntrant
 * decide which lists later calls use.
 */
#include "data/SaidToday.h"

#include <utility>

#include "core/StringUtil.h"
#include "facts/Fact.h"
#include "facts/FactSet.h"
#include "facts/FactValue.h"

namespace data {

namespace {

// The paths by slot, as the store's keys.
const std::string& slotPath(size_t slot) {
  // Must keep the order of the Slot enum, which indexes it: slot 2, BY_SCRIPTED, gives
  // kByScripted.
  static const std::array<std::string, 6> paths = {SaidToday::kNow,         SaidToday::kBefore,
                                                   SaidToday::kByScripted,  SaidToday::kByWalkIns,
                                                   SaidToday::kScriptedNow, SaidToday::kScriptedToCome};
  return paths[slot];
}

}  // namespace

void SaidToday::Lines::readFrom(const std::shared_ptr<const booth::FactValue>& value) {
  if (value == from_) return;
  from_ = value;
  items_.clear();
  if (!value) return;
  StringUtil::forEachPiece(value->text(), ';', [this](std::string_view item) { items_.push_back(item); });
}

int32_t SaidToday::Weighing::weight(std::string_view line) const {
  // Asked first, so a line found in both lists weighs 2, not 1.
  if (otherKind_->contains(line)) return 2;
  if (before_->contains(line)) return 1;
  return 0;
}

SaidToday::Weighing SaidToday::weighing(booth::FactSet& dayFacts) {
  find(dayFacts);
  Weighing out;
  // Both pointers lead into lines_, so a Weighing must not outlive this object.
  out.otherKind_ = &lines(yes(SCRIPTED_NOW) ? BY_WALK_INS : BY_SCRIPTED);
  out.before_ = &lines(BEFORE);
  return out;
}

void SaidToday::note(booth::FactSet& dayFacts, const std::string& line) {
  if (line.empty()) return;
  find(dayFacts);
  add(dayFacts, NOW, line);
  if (yes(SCRIPTED_NOW)) {
    add(dayFacts, BY_SCRIPTED, line);
  } else if (yes(SCRIPTED_TO_COME)) {
    add(dayFacts, BY_WALK_INS, line);
  }
}

void SaidToday::nextEntrant(booth::FactSet& dayFacts, bool scripted, bool scriptedToCome) {
  find(dayFacts);
  const booth::FactValue* now = read(NOW);
  // Must come before NOW is emptied, since `now` points to the value that the next write replaces.
  write(dayFacts, BEFORE, now != nullptr ? now->text() : std::string());
  write(dayFacts, NOW, std::string());
  write(dayFacts, SCRIPTED_NOW, scripted ? "YES" : "NO");
  write(dayFacts, SCRIPTED_TO_COME, scriptedToCome ? "YES" : "NO");
}

void SaidToday::find(booth::FactSet& facts) {
  if (facts.layoutStamp() == layout_) return;
  for (size_t slot = 0; slot < kNumSlots; ++slot) kept_[slot].fact = facts.get(slotPath(slot));
  layout_ = facts.layoutStamp();
}

const booth::FactValue* SaidToday::read(Slot slot) {
  Kept& kept = kept_[slot];
  const booth::FactValue* value = kept.fact ? kept.fact->value().get() : nullptr;
  // Holding the value here keeps the returned raw pointer good until the slot takes another value.
  if (value != kept.from.get()) kept.from = kept.fact ? kept.fact->value() : nullptr;
  return value;
}

bool SaidToday::yes(Slot slot) {
  const booth::FactValue* value = read(slot);
  return value != nullptr && value->text() == "YES";
}

SaidToday::Lines& SaidToday::lines(Slot slot) {
  read(slot);
  Lines& lines = lines_[slot];
  lines.readFrom(kept_[slot].from);
  return lines;
}

void SaidToday::add(booth::FactSet& facts, Slot slot, const std::string& line) {
  if (lines(slot).contains(line)) return;
  const booth::FactValue* value = read(slot);
  std::string text;
  if (value == nullptr || value->text().empty()) {
    text = line;
  } else {
    text.reserve(value->text().size() + 1 + line.size());
    // "A;B" and the new line "C" give "A;B;C".
    text.append(value->text()).append(1, ';').append(line);
  }
  store(facts, slot, std::move(text));
}

void SaidToday::write(booth::FactSet& facts, Slot slot, const std::string& text) {
  const booth::FactValue* value = read(slot);
  if (value != nullptr && value->text() == text) return;
  store(facts, slot, text);
}

void SaidToday::store(booth::FactSet& facts, Slot slot, std::string text) {
  Kept& kept = kept_[slot];
  auto value = std::make_shared<booth::FactValue>(std::move(text));
  // Copied before `value` is moved away below. The slot's Lines still hold the former value, so
  // the next lines call sees another pointer and splits the new text.
  kept.from = value;
  if (kept.fact) {
    kept.fact->setValue(std::move(value));
  } else {
    // The store's only new fact: the others found stay where they were.
    kept.fact = facts.set(slotPath(slot), std::move(value));
    // Without the new stamp, the next find would look up all the slots again.
    layout_ = facts.layoutStamp();
  }
}

}  // namespace data
