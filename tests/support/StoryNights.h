#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Node.h"
#include "core/TabParser.h"
#include "data/Attack.h"

namespace support {

// The story's nights at their fullest, in the language loaded (read from
// the night events, the entrants' scripts and the day table as the game's
// readers get them, so a language pack's words): what each night can say
// and the budget lines its events can add, both sides of every condition
// but one side of two that exclude each other ("? X has y" and "? X !has
// y"), the attack at its longest telling; of what the night stores before
// its events (whether there was a poisoning), the value of the night told.
// Build it after the language and the night events are loaded.
class StoryNights {
 public:
  using Strings = std::vector<std::string>;

  // A budget line a night event adds ("> name | cost | mode").
  struct Row {
    std::string name;
    int32_t cost = 0;
    std::string mode;  // "MUSTPAY", "YES", "NO" or empty
  };
  struct Night {
    // In the order a night tells them: the attack, the poisoning, the
    // day's message, then the day's events and those an earlier night
    // scheduled for it.
    Strings messages;
    // Where the events' lines begin in `messages` (the night tells the
    // after-hours warning, who died and who is sick just before them).
    size_t eventsAt = 0;
    // The Ministry's commendation on an attack day, every line the events
    // add, and the easy mode's allowance.
    std::vector<Row> rows;
  };

  StoryNights();

  // The night of day `n` at its fullest: on a day that brings poison, with
  // the poisoning or without it, whichever says more.
  Night night(int32_t n) const;
  // The night of day `n` with the poisoning told, or without it.
  Night night(int32_t n, bool poisoning) const;

  // The lines an event can say and the rows it adds (what night() is made
  // of), and what the night says of an attack of that kind where it says
  // most (every result, guards lost or not, the runner away or not, and
  // each rifle that hit).
  void collect(const Node& event, Strings& lines, std::vector<Row>& rows, int depth = 0) const;
  static Strings longestTelling(Attack kind);

 private:
  void collectEitherSide(const Node& a, const Node& b, Strings& lines, std::vector<Row>& rows,
                         int depth) const;

  TabParser nights_;
  std::map<std::string, const Node*> events_;
  std::set<std::string> poisoners_;
  std::map<int32_t, Strings> scheduled_;
  // The facts the night being told stores before its events, by path.
  mutable std::map<std::string, std::string> known_;
};

}  // namespace support
