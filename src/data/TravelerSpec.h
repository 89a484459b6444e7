#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "facts/FactGroup.h"
#include "steps/Op.h"

namespace booth {

class Error;

// What an entrant is made from: its script's id, the named text variables
// its script set or the reader drew (nation, purpose, gender, the fault set
// "error", ...), the documents it hands over, its scripted responses, the
// extra groups of facts that must agree for it and a fault of its own.
// data::Travelers fills one per entrant; the fault choice reads its
// variables, and the entrant is drawn from it.
//
// The document list and the fact groups are held through shared pointers:
// the fault context and the entrant made from the definition share them
// instead of copying.
class TravelerSpec {
 public:
  // Empty lists, made together in one allocation.
  TravelerSpec();

  // The entrant's block in the scripts file; absent on a fresh definition.
  std::optional<std::string> id;
  // The variables by name, texts stored as written ("true" and "YES" are
  // the set values of flags).
  std::map<std::string, std::string> vars;
  // The documents handed over, in list order.
  std::shared_ptr<std::vector<std::string>> initialPaperIds;
  std::vector<OpPtr> responseOps;
  std::shared_ptr<std::vector<FactGroup>> customFactGroups;
  // A fault from the entrant's own script; it wins over the chosen one.
  std::shared_ptr<const Error> customError;

  // The variable's text; absent when unset (an empty text is a value).
  std::optional<std::string> resolve(const std::string& name) const;
  // Whether "error" was drawn among several choices: "error_setRandomly"
  // is exactly "YES" and no fault of the entrant's own is set.
  bool get_errorWasSetRandomly() const;
  // For logs: the id, the documents, every variable, the own fault.
  std::string getDescription() const;

  // Values set by name beyond the declared members (development tools and
  // scripts reach a definition by name); reading a name that was never set
  // gives none. "id" reads and writes the declared id.
  void setByName(const std::string& name, const std::string& value);
  std::optional<std::string> getByName(const std::string& name) const;

 private:
  std::map<std::string, std::string> extras_;
};

}  // namespace booth
