#include "support/StoryNights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "core/Num.h"
#include "core/StringUtil.h"
#include "data/Days.h"
#include "data/Nights.h"
#include "data/Travelers.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "entrants/Summary.h"
#include "facts/GameState.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"
#include "night/Family.h"
#include "persistence/SaveFolder.h"
#include "records/AttackResult.h"

namespace support {

namespace {

// The condition that holds exactly when a one-comparison condition line
// ("? lhs op rhs") does not; none for a chain or another line.
std::optional<Node::Tokens> negationOf(const Node::Tokens& p) {
  static const std::map<std::string, std::string> opposite = {{"has", "!has"}, {"!has", "has"}, {"==", "!="},
                                                              {"!=", "=="},    {"<", ">="},     {">=", "<"},
                                                              {">", "<="},     {"<=", ">"}};
  if (p.size() != 4 || p[0] != "?" || !opposite.count(p[2])) return std::nullopt;
  return Node::Tokens{"?", p[1], opposite.at(p[2]), p[3]};
}

// Whether a value passes a one-comparison condition ("? lhs op rhs"):
// numbers compared as numbers, texts by == and != only.
bool passes(const Node::Tokens& p, const std::string& value) {
  const std::string& op = p[2];
  if (op == "==") return value == p[3];
  if (op == "!=") return value != p[3];
  const auto number = [](const std::string& text) -> std::optional<int32_t> {
    if (text.empty() || text.find_first_not_of("-0123456789") != std::string::npos) return std::nullopt;
    return Num::parseInt(text);
  };
  const auto a = number(value), b = number(p[3]);
  if (!a || !b) return false;
  if (op == "<") return *a < *b;
  if (op == "<=") return *a <= *b;
  if (op == ">") return *a > *b;
  if (op == ">=") return *a >= *b;
  return false;
}

bool isComparison(const Node::Tokens& p) {
  static const std::set<std::string> ops = {"==", "!=", "<", "<=", ">", ">="};
  return p.size() == 4 && p[0] == "?" && ops.count(p[2]) != 0;
}

// The values a fact is tried with against conditions on it: each
// condition's own, the numbers around them, and none.
std::set<std::string> triedValues(const std::vector<const Node*>& conditions) {
  std::set<std::string> values = {""};
  for (const Node* c : conditions) values.insert(c->params[3]);
  for (int32_t i = -5; i <= 20; ++i) values.insert(Num::formatInt(i));
  return values;
}

}  // namespace

StoryNights::StoryNights() : nights_(loc::Importer::getTabParser(data::Nights::kPath)) {
  for (const auto& node : nights_.root->nodes)
    if (!node->params.empty()) events_[node->params[0]] = node.get();
  // The entrants who bring poison ("+ Poison" in their script).
  const TabParser travelers = loc::Importer::getTabParser(data::Travelers::kPath);
  for (const auto& node : travelers.root->nodes)
    for (const auto& child : node->nodes)
      if (std::ranges::equal(child->params, Strings{"+", "Poison"})) poisoners_.insert(node->params.at(0));
  EXPECT_FALSE(poisoners_.empty());
  // What an earlier night schedules ("+ n EVENT"), by the night it falls on.
  for (int32_t n = 1; n <= data::Days::getNumDays(); ++n) {
    const auto day = DayTables::getDay(n);  // a day of its own: hold it while reading it
    for (const std::string& id : day->nightEventIds) {
      if (!events_.count(id)) continue;
      for (const auto& child : events_.at(id)->nodes) {
        const Node::Tokens& p = child->params;
        if (p.size() == 3 && p[0] == "+") scheduled_[n + Num::parseInt(p[1])].push_back(p[2]);
      }
    }
  }
}

StoryNights::Night StoryNights::night(int32_t n) const {
  // On a day that brings poison, the night told with the poisoning and
  // without it (the day's events may say other things on each), whichever
  // says more.
  const auto day = DayTables::getDay(n);
  const bool poison = std::any_of(day->travelerIds.begin(), day->travelerIds.end(),
                                  [this](const std::string& id) { return poisoners_.count(id) != 0; });
  Night told = night(n, poison);
  if (!poison) return told;
  Night without = night(n, false);
  const auto weight = [](const Night& night) {
    size_t letters = 0;
    for (const std::string& line : night.messages) letters += line.size();
    return std::make_pair(night.messages.size(), letters);
  };
  return weight(without) > weight(told) ? without : told;
}

StoryNights::Night StoryNights::night(int32_t n, bool poisoning) const {
  Night out;
  const auto day = DayTables::getDay(n);
  known_ = {{std::string(night::Family::kPoisoningPath), poisoning ? "YES" : "NO"}};
  if (day->attack != Attack::NONE) {
    const Strings told = longestTelling(day->attack);
    EXPECT_FALSE(told.empty()) << "night " << n;
    out.messages.insert(out.messages.end(), told.begin(), told.end());
    // The commendation, the line a stopped attack adds.
    Strings said;
    collect(*events_.at(data::Nights::kAttackSolved), said, out.rows);
  }
  if (poisoning) collect(*events_.at(data::Nights::kPoisoning), out.messages, out.rows);
  for (const std::string& id : data::Days::getNightMessages(n)) out.messages.push_back(Lang::text.get(id));
  out.eventsAt = out.messages.size();
  Strings ids = day->nightEventIds;
  if (const auto later = scheduled_.find(n); later != scheduled_.end())
    ids.insert(ids.end(), later->second.begin(), later->second.end());
  ids.push_back("EASY_MODE");
  for (const std::string& id : ids) {
    EXPECT_TRUE(events_.count(id)) << id;
    if (events_.count(id)) collect(*events_.at(id), out.messages, out.rows);
  }
  known_.clear();
  return out;
}

// Of two conditions that exclude each other, only one side is said: the
// one with more lines (and then more words); `a` and `b` are its nodes.
void StoryNights::collectEitherSide(const Node& a, const Node& b, Strings& lines, std::vector<Row>& rows,
                                    int depth) const {
  Strings linesA, linesB;
  std::vector<Row> rowsA, rowsB;
  collect(a, linesA, rowsA, depth);
  collect(b, linesB, rowsB, depth);
  const auto weight = [](const Strings& said) {
    size_t letters = 0;
    for (const std::string& line : said) letters += line.size();
    return std::make_pair(said.size(), letters);
  };
  const bool takeA = weight(linesA) >= weight(linesB);
  const Strings& taken = takeA ? linesA : linesB;
  lines.insert(lines.end(), taken.begin(), taken.end());
  const std::vector<Row>& more = rowsA.size() >= rowsB.size() ? rowsA : rowsB;
  rows.insert(rows.end(), more.begin(), more.end());
}

void StoryNights::collect(const Node& node, Strings& lines, std::vector<Row>& rows, int depth) const {
  ASSERT_LT(depth, 8) << "night events include each other";
  std::set<const Node*> paired;
  for (const auto& child : node.nodes) {
    const Node::Tokens& p = child->params;
    if (p.empty() || paired.count(child.get())) continue;
    // A fact the night sets itself before its events: only the side its
    // value passes is said.
    if (isComparison(p) && known_.count(p[1]) != 0) {
      if (passes(p, known_.at(p[1]))) collect(*child, lines, rows, depth);
      continue;
    }
    // Conditions side by side on one fact ("== 0", "== 1", "> 0", "> 1"):
    // the night says those the fact's value passes; of every value, the
    // one that says the most.
    if (isComparison(p)) {
      std::vector<const Node*> group;
      for (const auto& sibling : node.nodes)
        if (!paired.count(sibling.get()) && isComparison(sibling->params) && sibling->params[1] == p[1])
          group.push_back(sibling.get());
      if (group.size() > 1) {
        Strings mostLines;
        std::vector<Row> mostRows;
        size_t mostLetters = 0;
        for (const std::string& value : triedValues(group)) {
          Strings said;
          std::vector<Row> added;
          for (const Node* side : group)
            if (passes(side->params, value)) collect(*side, said, added, depth);
          size_t letters = 0;
          for (const std::string& line : said) letters += line.size();
          if (said.size() > mostLines.size() || (said.size() == mostLines.size() && letters > mostLetters)) {
            mostLines = said;
            mostLetters = letters;
          }
          if (added.size() > mostRows.size()) mostRows = added;
        }
        for (const Node* side : group) paired.insert(side);
        lines.insert(lines.end(), mostLines.begin(), mostLines.end());
        rows.insert(rows.end(), mostRows.begin(), mostRows.end());
        continue;
      }
    }
    if (const std::optional<Node::Tokens> negation = negationOf(p)) {
      const auto other = std::find_if(node.nodes.begin(), node.nodes.end(),
                                      [&](const auto& sibling) { return sibling->params == *negation; });
      if (other != node.nodes.end() && !paired.count(other->get())) {
        paired.insert(other->get());
        collectEitherSide(*child, **other, lines, rows, depth);
        continue;
      }
    }
    if (p[0] == "\"") {
      lines.push_back(StringUtil::joinQuoted(p, " ", 1));  // as the night's steps read it
    } else if (p[0] == "@" && p.size() > 2 && p[1] == "Include" && events_.count(p[2])) {
      collect(*events_.at(p[2]), lines, rows, depth + 1);
    } else if (p[0] == ">" && std::find(p.begin(), p.end(), "|") != p.end()) {
      const Strings pieces = StringUtil::splitAndTrim(StringUtil::joinQuoted(p, " ", 1), "|");
      Row row;
      row.name = pieces.at(0);
      row.cost = pieces.size() > 1 ? Num::parseInt(pieces[1]) : 0;
      if (pieces.size() > 2) row.mode = pieces[2];
      rows.push_back(row);
    }
    collect(*child, lines, rows, depth);
  }
}

StoryNights::Strings StoryNights::longestTelling(Attack kind) {
  SaveFolder folder;
  Strings longest;
  size_t mostLetters = 0;
  for (const AttackResult& result :
       {AttackResult::FAILED_DIDNOTHING(), AttackResult::FAILED_FIREDGUN(), AttackResult::SOLVED()}) {
    for (const int32_t lost : {0, 3}) {
      for (const bool through : {false, true}) {
        // The rifles whose shot hit an attacker: the tranquilliser, the
        // rifle, or both.
        // And as many of the attack's men down as an attack sends (none
        // counted: a day before the count was kept).
        for (const int32_t hitBy : {1, 2, 3}) {
          for (const int32_t down : {0, 1, 2, 3}) {
            GameState::instance = std::make_shared<GameState>();
            Summary summary;
            summary.id = 2;
            summary.attack = kind;
            summary.attackResult = result;
            summary.numGuardsLost = lost;
            summary.runnerGotThrough = through;
            summary.attackerHitByTranq = (hitBy & 1) != 0;
            summary.attackerHitByRifle = (hitBy & 2) != 0;
            summary.numAttackersDown = down;
            const night::Family family(summary);
            size_t letters = 0;
            for (const std::string& line : family.messages) letters += line.size();
            if (letters > mostLetters) {
              mostLetters = letters;
              longest = family.messages;
            }
          }
        }
      }
    }
  }
  GameState::create();
  return longest;
}

}  // namespace support
