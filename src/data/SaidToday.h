#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace booth {
class Fact;
class FactSet;
class FactValue;
}  // namespace booth

namespace data {

// What the entrants said at the booth today, kept in the day's facts (so
// that the snapshot of a day in progress keeps it too): the lines of the
// entrant at the window, of the one before, of the day's scripted people
// and of its walk-ins. A line an entrant draws from a pool steers clear of
// the lines of the other kind (a walk-in never says what one of the day's
// own people said, nor the other way round), then of the lines of the
// entrant before, as long as the pool holds another line. The inspector's
// lines are not counted. A line is compared as it is shown, markers
// resolved; no line holds ";", which parts the alternatives of a pool.
//
// The day keeps one beside its facts. The facts hold each list as one
// text, and a visit weighs some twenty lines against them: this keeps the
// fact objects it found and the lists read out of their values. Values are
// never changed in place, so a list is read again exactly when its fact
// holds another value; and the facts are looked up again exactly when the
// store's layout changed (FactSet::layoutStamp), as when the day begins, a
// snapshot is put back or another store takes the facts' place. A new line
// goes into its fact at once, and a fact is written only when its text
// changes.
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

  // A list's lines, as its text splits at ";" (empty pieces kept, so an
  // empty text holds the empty line; an absent fact holds none): views
  // into the value they were read from, which is kept. A day's lists hold
  // a few lines to a few dozen.
  class Lines {
   public:
    bool contains(std::string_view line) const {
      for (const std::string_view item : items_)
        if (item == line) return true;
      return false;
    }
    // Read again from the value unless it is the one read last.
    void readFrom(const std::shared_ptr<const booth::FactValue>& value);

   private:
    std::shared_ptr<const booth::FactValue> from_;
    std::vector<std::string_view> items_;
  };

  // The lists a line of the entrant at the window is weighed against, as
  // the facts held them when it was made; good until the next note or
  // entrant.
  class Weighing {
   public:
    // How far the line is to be avoided: 0 free, 1 the entrant before said
    // it, 2 the other kind said it today.
    int32_t weight(std::string_view line) const;

   private:
    friend class SaidToday;
    const Lines* otherKind_ = nullptr;
    const Lines* before_ = nullptr;
  };

  Weighing weighing(booth::FactSet& dayFacts);
  int32_t weight(booth::FactSet& dayFacts, std::string_view line) { return weighing(dayFacts).weight(line); }
  // The entrant at the window said the line.
  void note(booth::FactSet& dayFacts, const std::string& line);
  // The next entrant steps up; `scripted`: one of the day's own people
  // rather than its ordinary entrant. The walk-ins' lines are kept only
  // while one of the day's own people is still to come
  // (`scriptedToCome`): nobody after them asks.
  void nextEntrant(booth::FactSet& dayFacts, bool scripted, bool scriptedToCome);

 private:
  enum Slot { NOW, BEFORE, BY_SCRIPTED, BY_WALK_INS, SCRIPTED_NOW, SCRIPTED_TO_COME, kNumSlots };
  // One fact as last read: the fact object filed under its path (none
  // while absent) and the value read from it.
  struct Kept {
    std::shared_ptr<booth::Fact> fact;
    std::shared_ptr<const booth::FactValue> from;
  };

  // The facts found again if the store's layout changed since.
  void find(booth::FactSet& facts);
  // The slot's value as its fact holds it now (null while absent); a
  // day-long list is read again when it changed.
  const booth::FactValue* read(Slot slot);
  bool yes(Slot slot);
  // The list of the slot, as its fact holds it now.
  Lines& lines(Slot slot);
  // Adds the line to the list and its fact unless it holds it already.
  void add(booth::FactSet& facts, Slot slot, const std::string& line);
  // The fact set to the text, unless it holds it already.
  void write(booth::FactSet& facts, Slot slot, const std::string& text);
  // The text filed as the slot's fact's new value (a fact made when
  // absent); the caller keeps the slot's lines.
  void store(booth::FactSet& facts, Slot slot, std::string text);

  std::array<Kept, kNumSlots> kept_;
  // The lists' lines, by slot (the flags have none).
  std::array<Lines, SCRIPTED_NOW> lines_;
  // The layout of the store the facts were found in; 0: none yet.
  uint64_t layout_ = 0;
};

}  // namespace data
