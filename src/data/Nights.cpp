/*
 * Turns the night text into events by id and checks their steps at load time against what the
 * night can apply. build makes all the events first and only then runs NightsChecker, so a step
 * may name an event defined further down. The finished table is then moved into a function-local
 * static. Every finding goes into `problems`, and those that would stop a night also into
 * `errors`. Lookups load the file on first use, while getProblems and eventNotFound read the table
 * as it stands.
 */
#include "data/Nights.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/ExpressionTester.h"
#include "core/FileError.h"
#include "core/Node.h"
#include "core/Num.h"
#include "core/ParseError.h"
#include "core/StringUtil.h"
#include "core/TabParser.h"
#include "core/Trace.h"
#include "media/loc/Importer.h"
#include "steps/Helper.h"

namespace data {

namespace {

struct NightsTable {
  // A flag of its own, because a file without events leaves the map empty and would otherwise look
  // unloaded.
  bool loaded = false;
  std::string fileName = Nights::kPath;
  std::map<std::string, night::EventPtr> events;
  // Ids in the order they first appear in the file, which the sorted map loses.
  std::vector<std::string> ids;
  std::vector<std::string> problems;
  std::vector<std::string> errors;
  // Every family command that takes an argument, with its line and event,
  // for getCommandArguments and getCommandPlaces.
  struct Command {
    // Word and argument together, as written; getCommandPlaces cuts the word off.
    std::string text;
    int32_t line = 0;
    std::string eventId;
  };
  std::vector<Command> commands;
};

NightsTable& nightsTable() {
  static NightsTable instance;
  return instance;
}

// The commands whose whole text is the command.
const std::vector<std::string>& plainCommands() {
  static const std::vector<std::string> names = {"AdoptNiece",
                                                 "MakeSonHappy",
                                                 "MakeSonSad",
                                                 "RemoveSavings",
                                                 "TakeFamilyPassports",
                                                 "Upgrade-BOOTH_MULTITOUCH",
                                                 "Upgrade-INSPECT_DOUBLECLICK",
                                                 "Upgrade-INSPECT_HOTKEY",
                                                 "Upgrade-RULEBOOK_TABS",
                                                 "Upgrade-STAMPBAR_HOTKEY"};
  return names;
}

// The commands that begin with a word and take the rest as their argument.
const std::vector<std::string>& argumentCommands() {
  // The first word that the text begins with wins, so a longer word that starts with a shorter one
  // must stand before it.
  static const std::vector<std::string> words = {
      "GivePaper", "News", "TakePaper", "End", "Include", "Achievement", "Escape", "RenameSleepButton"};
  return words;
}

bool isBudgetAnswer(const std::string& text) { return text == "YES" || text == "NO"; }

// Checks the steps of one event against what the night makes of them. The
// steps were made from `parent`'s child lines one for one.
class NightsChecker {
 public:
  // Keeps references only, so the arguments must outlive the checker. `events` lies inside `out`;
  // the checker adds to the problems, errors and commands and leaves the event map alone.
  NightsChecker(const std::string& fileName, const std::map<std::string, night::EventPtr>& events,
                NightsTable& out)
      : fileName_(fileName), events_(events), out_(out) {}

  void steps(const night::Event& event, const booth::OpListPtr& ops, const Node& parent, bool inBudgetLine) {
    if (!ops) return;
    for (size_t i = 0; i < ops->size(); ++i) {
      // Step i belongs to child line i. Should there be fewer lines than steps, the parent's line
      // is reported instead of reading past the end.
      const Node& node = i < parent.nodes.size() ? *parent.nodes[i] : parent;
      step(event, (*ops)[i], node, inBudgetLine);
    }
  }

  // An event that includes itself, directly or through others, would
  // apply for ever: each such Include is reported with the way round.
  void includeCycles() {
    // Needs the Includes of all events, so it must run after the steps of every event were
    // checked.
    for (const auto& [id, included] : includes_) {
      for (const auto& [first, line] : included) {
        // If A includes B and B includes A, the way from B to A is "B > A", and A's report reads
        // "A > B > A"; B gets its own. An event that only leads into a ring is not reported, as no
        // way comes back to it.
        const std::vector<std::string> way = wayBack(first, id);
        if (way.empty()) continue;
        out_.problems.push_back(fileName_ + ":" + Num::formatInt(line) + ": night event " + id +
                                ": includes itself (" + id + " > " + StringUtil::join(way, " > ") + ")");
        Trace::warn(out_.problems.back());
      }
    }
  }

 private:
  void problem(const night::Event& event, const Node& node, const std::string& text) {
    out_.problems.push_back(fileName_ + ":" + Num::formatInt(node.line) + ": night event " + event.id + ": " +
                            text);
    Trace::warn(out_.problems.back());
  }
  // A problem that would stop the night that meets it.
  void error(const night::Event& event, const Node& node, const std::string& text) {
    problem(event, node, text);
    // problem has just added the full text, so the last entry is the one to copy.
    out_.errors.push_back(out_.problems.back());
  }

  void step(const night::Event& event, const booth::OpPtr& op, const Node& node, bool inBudgetLine) {
    // A step without an argument is checked as an empty text and falls into the same reports.
    const std::string arg = op->arg().value_or("");
    switch (op->kind()) {
      case booth::Op::Kind::SAY:
        return;
      case booth::Op::Kind::ADDPAPER: {
        const std::vector<std::string> pieces = StringUtil::split(arg, " ");
        // "2 EVENT" splits into "2" and "EVENT", and the second piece is looked up. A lone "2" has
        // no second piece.
        if (pieces.size() < 2 || pieces[1].empty()) {
          error(event, node, "\"+ " + arg + "\" schedules no event (write \"+ days EVENT\")");
        } else if (events_.count(pieces[1]) == 0) {
          error(event, node, "schedules the night event " + pieces[1] + ", which the file does not define");
        }
        return;
      }
      case booth::Op::Kind::SETFACT:
        if (!op->value()) problem(event, node, "\"= " + arg + "\" sets no value");
        return;
      case booth::Op::Kind::RUNSTEPS:
        // One kind of step covers three forms: a condition ("?"), an answer (YES or NO) directly
        // under a budget item, and the budget item itself.
        if (arg.starts_with("?")) {
          try {
            // Called only for the runtime_error it throws on a bad condition; the solutions are
            // dropped.
            ExpressionTester::getSolutions(StringUtil::splitQuoted(arg.substr(1)));
          } catch (const std::runtime_error& e) {
            error(event, node, e.what());
          }
          // The flag goes back to false, so a YES or NO below a condition is not taken for an
          // answer, even inside a budget item; it is then checked as an item and fails for want of
          // a "|".
          steps(event, op->ops(), node, false);
        } else if (inBudgetLine && isBudgetAnswer(arg)) {
          steps(event, op->ops(), node, false);
        } else {
          // "Rent | 20" gives two pieces and passes, "Rent" gives one. The steps below are checked
          // either way, so one load reports as much as it can.
          if (StringUtil::splitAndTrim(arg, "|").size() < 2) {
            error(event, node, "Invalid Night budget item: " + arg + " (write \"> name | cost\")");
          }
          steps(event, op->ops(), node, true);
        }
        return;
      case booth::Op::Kind::ENABLEBUTTON:
        command(event, node, arg);
        return;
      default:
        // A problem but no error: the step has no effect and does not stop the night.
        problem(event, node, std::string(op->name()) + " steps do nothing at night");
        return;
    }
  }

  void command(const night::Event& event, const Node& node, const std::string& text) {
    const auto& plain = plainCommands();
    // A plain command must match as a whole and is not recorded in `commands`, as it has no
    // argument.
    if (std::find(plain.begin(), plain.end(), text) != plain.end()) return;
    for (const std::string& word : argumentCommands()) {
      if (!text.starts_with(word)) continue;
      // Recorded before the argument is checked, so getCommandPlaces also lists commands whose
      // argument is wrong.
      out_.commands.push_back({text, node.line, event.id});
      const std::string argument = StringUtil::trim(text.substr(word.size()));
      if (word == "Include" && events_.count(argument) == 0) {
        error(event, node, "includes the night event " + argument + ", which the file does not define");
      } else if (word == "Include" && events_.at(event.id).get() == &event) {
        // When an id is given twice, the map holds the later event. Only that one adds its
        // Includes here, so a replaced event cannot cause a report of a ring. The lookup by id
        // cannot throw, because build put every checked id into the map.
        includes_[event.id].push_back({argument, node.line});
      } else if (word == "Escape") {
        const std::optional<int32_t> count = Num::tryParseInt(argument);
        // Both 0 and the maximum are allowed; a missing or unreadable number gives no count and is
        // reported.
        if (!count || *count < 0 || *count > Nights::kMaxEscapePassports) {
          error(event, node,
                "\"@ " + text + "\": the count of passports is not a number from 0 to " +
                    Num::formatInt(Nights::kMaxEscapePassports));
        }
      }
      return;
    }
    problem(event, node, "\"@ " + text + "\" is no family command");
  }

  const std::string& fileName_;
  const std::map<std::string, night::EventPtr>& events_;
  NightsTable& out_;

  // The events from `from` to `to` along Includes, both ends included;
  // empty when `to` cannot be reached.
  std::vector<std::string> wayBack(const std::string& from, const std::string& to) const {
    // A breadth-first search. `cameFrom` holds each event reached with the one before it, and so
    // also tells which were visited; the empty text marks the start.
    std::map<std::string, std::string> cameFrom = {{from, ""}};
    std::vector<std::string> queue = {from};
    for (size_t i = 0; i < queue.size(); ++i) {
      // Copied, because the push_back below can move the queue's strings while the name is still
      // in use.
      const std::string current = queue[i];
      if (current == to) {
        std::vector<std::string> way;
        // Walks back from the end and inserts in front: with A reached from C, and C from B, the
        // result is B, C, A. If start and end are the same event, it is that one id.
        for (std::string at = current; !at.empty(); at = cameFrom[at]) way.insert(way.begin(), at);
        return way;
      }
      const auto found = includes_.find(current);
      if (found == includes_.end()) continue;
      for (const auto& next : found->second) {
        // An event already reached is not queued again, which ends the search even when the
        // Includes form a ring.
        if (cameFrom.emplace(next.first, current).second) queue.push_back(next.first);
      }
    }
    return {};
  }

  // The Includes of every event the file keeps, with their lines.
  std::map<std::string, std::vector<std::pair<std::string, int32_t>>> includes_;
};

void build(const Node& root, const std::string& fileName, const std::vector<ParseWarning>& warnings) {
  // Built aside, so an exception on the way leaves the current table in use.
  NightsTable next;
  next.loaded = true;
  next.fileName = fileName;
  for (const ParseWarning& warning : warnings) {
    next.problems.push_back(fileWarningText(fileName, warning));
    Trace::warn(next.problems.back());
  }
  std::vector<std::pair<night::EventPtr, std::shared_ptr<const Node>>> made;
  for (const auto& node : root.nodes) {
    if (node->params.empty()) continue;
    const std::string& id = node->params[0];
    auto event = std::make_shared<const night::Event>(id, booth::Helper::makeOp(*node));
    // For the ids A, B, A, `ids` holds A and B once each, and the map holds the second A.
    if (next.events.count(id) == 0) next.ids.push_back(id);
    next.events[id] = event;
    // Replaced events stay in this list, so their steps are checked and reported too.
    made.emplace_back(event, node);
  }
  NightsChecker checker(fileName, next.events, next);
  // An event's own line is no budget item, so a YES or NO directly below it is not an answer.
  for (const auto& [event, node] : made) checker.steps(*event, event->ops, *node, false);
  checker.includeCycles();
  // The checker refers into `next`, so it must be done before the move.
  nightsTable() = std::move(next);
}

}  // namespace

void Nights::load() {
  try {
    // load is its own reload callback, so each run must replace the whole table rather than add to
    // it.
    const TabParser parser = loc::Importer::getTabParser(kPath, &Nights::load);
    build(*parser.root, loc::Importer::describePath(kPath), parser.warnings);
  } catch (const ParseError& e) {
    throw fileError(loc::Importer::describePath(kPath), e);
  }
}

void Nights::loadText(const std::string& text, const std::string& fileName) {
  try {
    const TabParser parser(text);
    build(*parser.root, fileName, parser.warnings);
  } catch (const ParseError& e) {
    throw fileError(fileName, e);
  }
}

void Nights::loadIfNeeded() {
  if (!nightsTable().loaded) load();
}

night::EventPtr Nights::findEvent(const std::string& id) {
  loadIfNeeded();
  const auto found = nightsTable().events.find(id);
  // Throws rather than returning null; callers that are unsure of an id ask hasEvent first.
  if (found == nightsTable().events.end()) throw std::runtime_error(eventNotFound(id));
  return found->second;
}

std::string Nights::eventNotFound(const std::string& id) {
  // Does not load: before the first load it names the default path.
  return nightsTable().fileName + ": Night event not found: " + id;
}

bool Nights::hasEvent(const std::string& id) {
  loadIfNeeded();
  return nightsTable().events.count(id) != 0;
}

std::vector<std::string> Nights::getAllEventIds() {
  loadIfNeeded();
  return nightsTable().ids;
}

std::vector<std::string> Nights::getCommandArguments(const std::string& word) {
  std::vector<std::string> out;
  // Keeps file order and repeats, so entry i matches entry i of getCommandPlaces.
  for (CommandPlace& place : getCommandPlaces(word)) out.push_back(std::move(place.argument));
  return out;
}

std::vector<Nights::CommandPlace> Nights::getCommandPlaces(const std::string& word) {
  loadIfNeeded();
  const NightsTable& table = nightsTable();
  std::vector<CommandPlace> out;
  for (const NightsTable::Command& command : table.commands) {
    // A plain prefix test: "E" would match End and Escape commands alike, so the full word should
    // be passed.
    if (!command.text.starts_with(word)) continue;
    out.push_back({StringUtil::trim(command.text.substr(word.size())),
                   table.fileName + ":" + Num::formatInt(command.line) + ": night event " + command.eventId});
  }
  return out;
}

const std::vector<Nights::NamedEvent>& Nights::eventsTheNightApplies() {
  // The night applies these by fixed ids, so getMissingNamedEvents looks for each of them in the
  // file.
  static const std::vector<NamedEvent> events = {
      {kAttackDidNothing, "after a day whose attack nobody answered"},
      {kAttackFiredGun, "after a day whose attack was shot at and not stopped"},
      {kAttackSolved, "after a day whose attack was stopped"},
      {kPoisoning, "after a day of a poisoning"},
      {kAfterSix, "after a day of entrants processed after six"},
      {kEasyMode, "every night in easy mode"},
      {kFinal, "after the story's last day"},
  };
  return events;
}

const std::vector<std::string>& Nights::getErrors() {
  loadIfNeeded();
  // A reference into the static table: a later load or reset changes what it shows.
  return nightsTable().errors;
}

std::vector<std::string> Nights::getMissingNamedEvents() {
  loadIfNeeded();
  std::vector<std::string> out;
  for (const NamedEvent& named : eventsTheNightApplies()) {
    // Collects the missing ids instead of calling findEvent, which would throw at the first.
    if (nightsTable().events.count(named.id) == 0) {
      out.push_back(nightsTable().fileName + ": Night event not found: " + named.id +
                    " (the night applies it " + named.when + ")");
    }
  }
  return out;
}

// Does not load, so the list is empty before the first load.
const std::vector<std::string>& Nights::getProblems() { return nightsTable().problems; }

// Also clears `loaded`, so the next lookup reads the file again.
void Nights::reset() { nightsTable() = NightsTable(); }

}  // namespace data
