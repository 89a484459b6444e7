#include "entrants/FaultSight.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "core/ExpressionTester.h"
#include "core/Num.h"
#include "core/StringUtil.h"
#include "data/Error.h"
#include "data/ErrorContext.h"
#include "data/Errors.h"
#include "data/Facts.h"
#include "data/Feature.h"
#include "data/Speeches.h"
#include "data/Travelers.h"
#include "entrants/Day.h"
#include "facts/FactGroup.h"
#include "facts/FactSet.h"
#include "steps/Op.h"

namespace {

// Rule-book facts shown only with a page that one rule brings; every other
// fact of the rule book that is not a rule's own text is on a page that is
// always there (the regions, the emblems).
struct PagedFact {
  const char* fact;
  const char* rule;
};
constexpr PagedFact kPagedRuleFacts[] = {
    {"Rules/SealsOoe", "RuleEntrySlip"},
    {"Rules/SealsOow", "RuleEntrySlip"},
    {"Rules/Districts", "RuleResidentCard"},
};

bool factBeginsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The facts a fault's steps make wrong, "~" taken off.
void collectWrongPaths(const booth::OpListPtr& ops, std::vector<std::string>& out) {
  if (!ops) return;
  for (const booth::OpPtr& op : *ops) {
    if (!op) continue;
    if (op->kind() == booth::Op::Kind::INVALIDATEFACT && op->path()) {
      const std::string& path = *op->path();
      out.push_back(!path.empty() && path[0] == '~' ? path.substr(1) : path);
    } else if (op->kind() == booth::Op::Kind::RUNSTEPS) {
      collectWrongPaths(op->ops(), out);
    }
  }
}

// What every entrant says at the window: the fact paths of the speeches of
// the default intro (Travelers.txt) under the day's rules.
void collectSaid(const booth::OpListPtr& ops, std::set<std::string>& out) {
  if (!ops) return;
  for (const booth::OpPtr& op : *ops) {
    if (!op) continue;
    if (op->kind() == booth::Op::Kind::SAY && op->key()) {
      const data::Response* response = data::Speeches::findResponse(*op->key());
      if (response && response->factPath) out.insert(*response->factPath);
    } else if (op->kind() == booth::Op::Kind::RUNSTEPS) {
      collectSaid(op->ops(), out);
    }
  }
}

// Whether the steps light the fingerprint button for the entrant whose
// facts `lookup` reads: the engine word "Fingerprint" on its own, or in a
// conditional block whose condition holds (named blocks run only when
// asked for).
bool lightsFingerprint(const booth::OpListPtr& ops, const ExpressionTester::Lookup& lookup) {
  if (!ops) return false;
  for (const booth::OpPtr& op : *ops) {
    if (!op) continue;
    if (op->kind() == booth::Op::Kind::ENABLEBUTTON && op->word() == "Fingerprint") return true;
    if (op->kind() == booth::Op::Kind::RUNSTEPS && op->text() && op->text()->starts_with("?")) {
      const std::vector<std::string> tokens =
          StringUtil::splitQuoted(std::string_view(*op->text()).substr(1));
      if (ExpressionTester::testWithGlue(tokens, 0, lookup) && lightsFingerprint(op->ops(), lookup))
        return true;
    }
  }
  return false;
}

// One entrant the day can make: a nation with one of its purposes, the
// documents the rules hand that purpose, and everything on the desk for him.
// Whether a wrong fact shows is kept per fact: many faults make the same
// facts wrong.
struct Entrant {
  std::string nation;
  std::string purpose;
  std::shared_ptr<std::vector<std::string>> papers;
  booth::ErrorContext context;
  std::vector<std::string> desk;
  std::map<std::string, bool> seen;
};

class DayDesk {
 public:
  explicit DayDesk(const Day& day) : day_(day) {
    rules_ = day.facts->getValueText("Day/Rules", std::string()).value_or("");
    features_ = day.facts->getValueText("Day/Features", std::nullopt);
    const std::string rules = rules_;
    const auto lookup = [rules](const std::string& lhs) {
      return lhs == "Day/Rules" ? rules : std::string();
    };
    intro_ = data::Travelers::getDefaultRunOps(lookup, "Intro");
    collectSaid(intro_, said_);
  }

  std::vector<std::string> check() {
    std::vector<std::string> problems;
    data::Errors::ErrorList all = data::Errors::debugGetErrrors();
    all.insert(all.end(), data::Errors::getAlwaysErrors().begin(), data::Errors::getAlwaysErrors().end());
    for (const auto& error : all) {
      std::vector<std::string> wrong;
      collectWrongPaths(error->ops, wrong);
      if (wrong.empty()) continue;
      if (const auto unseen = findUnseen(*error, wrong)) {
        problems.push_back(data::Errors::getPlace(*error) + ": day " + Num::formatInt(day_.id) + ": fault " +
                           error->id + " makes " + StringUtil::join(wrong, ", ") +
                           " wrong, and nothing on the desk states it for an entrant of " + *unseen);
      }
    }
    return problems;
  }

 private:
  // Every entrant of the day, nation by nation and purpose by purpose, made
  // once for all the faults.
  std::vector<Entrant>& entrants() {
    if (entrantsMade_) return entrants_;
    entrantsMade_ = true;
    for (const std::string& nation : data::Facts::debugGetNations()) {
      for (const std::string& purpose : data::Facts::getPotentiallyValidPurposes(nation, rules_)) {
        auto papers =
            std::make_shared<std::vector<std::string>>(data::Facts::getAutoPaperIds(purpose, rules_));
        booth::ErrorContext context = booth::ErrorContext::make(
            *day_.facts, day_.confiscationId,
            [&](const std::string& name) -> std::optional<std::string> {
              if (name == "nation") return nation;
              if (name == "purpose") return purpose;
              return std::nullopt;
            },
            papers);
        std::vector<std::string> desk = deskPaths(*papers, printsTaken(nation, purpose));
        entrants_.push_back({nation, purpose, papers, std::move(context), std::move(desk), {}});
      }
    }
    return entrants_;
  }

  // The first entrant of the day whom the fault fits and who could not be
  // caught with it, as "NATION (purpose P)"; none when every one could.
  std::optional<std::string> findUnseen(const booth::Error& error, const std::vector<std::string>& wrong) {
    for (Entrant& entrant : entrants()) {
      if (!error.getMatchesContext(entrant.context)) continue;
      bool seen = false;
      for (const std::string& path : wrong) seen = seen || isSeen(path, entrant);
      if (!seen) return entrant.nation + " (purpose " + entrant.purpose + ")";
    }
    return std::nullopt;
  }

  bool hasRule(const std::string& rule) const {
    for (const auto& [key, value] : day_.rules) {
      if (value == rule) return true;
    }
    return false;
  }

  // Whether the booth takes the prints of every entrant of that nation and
  // purpose: the default intro lights the fingerprint button for them.
  bool printsTaken(const std::string& nation, const std::string& purpose) const {
    if (!day_.hasFeature(Feature::FINGERPRINT)) return false;
    const auto lookup = [&](const std::string& lhs) -> std::string {
      if (lhs == "Traveler/Nationality") return nation;
      if (lhs == "Traveler/Purpose") return purpose;
      if (lhs == "Day/Rules") return rules_;
      if (lhs == "Day/Features") return features_.value_or("");
      return std::string();
    };
    return lightsFingerprint(intro_, lookup);
  }

  // Every fact the inspector can read for an entrant with these documents
  // (and the prints, when they are taken).
  std::vector<std::string> deskPaths(const std::vector<std::string>& papers, bool prints) const {
    std::vector<std::string> out = {"Booth/Counter", "Booth/Face", "Booth/Clock", "Booth/Height"};
    if (features_ && features_->find("SEARCH") != std::string::npos) out.push_back("Booth/Weight");
    if (prints) {
      out.emplace_back("IdentityRecord/Fingerprints");
      out.emplace_back("Fingerprints/Fingerprints");
    }
    out.insert(out.end(), said_.begin(), said_.end());
    for (const std::string& paper : papers) {
      const auto facts = data::Facts::getFacts(paper);
      if (!facts) continue;
      for (const auto& [path, fact] : *facts) out.push_back(path);
    }
    if (const auto rules = data::Facts::getFacts("Rules")) {
      for (const auto& [path, fact] : *rules) {
        if (isRuleBookFactShown(path)) out.push_back(path);
      }
    }
    if (day_.hasFeature(Feature::CRIMINALS)) {
      for (int32_t i = 0; i < Day::kNumCriminals; ++i) out.push_back("Bulletin/Criminal" + Num::formatInt(i));
    }
    return out;
  }

  bool isRuleBookFactShown(const std::string& path) const {
    const std::string fact = path.substr(path.find('/') + 1);
    if (factBeginsWith(fact, "Rule")) return hasRule(fact);
    for (const PagedFact& paged : kPagedRuleFacts) {
      if (path == paged.fact) return hasRule(paged.rule);
    }
    return true;
  }

  bool isSeen(const std::string& path, Entrant& entrant) {
    const auto known = entrant.seen.find(path);
    if (known != entrant.seen.end()) return known->second;
    const bool seen = isSeenOnDesk(path, entrant.nation, entrant.desk);
    entrant.seen.emplace(path, seen);
    return seen;
  }

  // A wrong fact is seen when it, or a fact it makes wrong with it, shares
  // a group with another fact on the desk that does not merely stand for it.
  static bool isSeenOnDesk(const std::string& path, const std::string& nation,
                           const std::vector<std::string>& desk) {
    // A wrong rule that is not in the book, a fact of a document the
    // entrant does not carry, or words the entrant never says show nowhere.
    if (std::find(desk.begin(), desk.end(), path) == desk.end()) return false;
    std::vector<std::string> wrong = {path};
    for (const std::string& other : desk) {
      if (other != path && data::Facts::getFactInvalidatesPath(path, "", nation, other))
        wrong.push_back(other);
    }
    for (const booth::FactGroup& group : *data::Facts::getSharedFactGroups(nation)) {
      for (const std::string& w : wrong) {
        bool inGroup = group.hasPath(w);
        for (const std::string& p : desk) {
          if (!inGroup && group.hasPath(p) && group.getProxiedPath(p) == w) inGroup = true;
        }
        if (!inGroup) continue;
        for (const std::string& p : desk) {
          if (p != w && group.hasPath(p) && group.getProxiedPath(p) != w) return true;
        }
      }
    }
    return false;
  }

  const Day& day_;
  std::string rules_;
  std::optional<std::string> features_;
  std::set<std::string> said_;
  booth::OpListPtr intro_;
  std::vector<Entrant> entrants_;
  bool entrantsMade_ = false;
};

}  // namespace

std::vector<std::string> FaultSight::check(const Day& day) { return DayDesk(day).check(); }
