#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace booth {

class FactSet;

// What an entrant offers a fault: the documents it carries, named values
// for the faults' conditions, and the fault groups to leave out. Made for
// the making of one entrant.
class ErrorContext {
 public:
  // Named values; a key may hold an absent value, which still counts as a key.
  using Data = std::map<std::string, std::optional<std::string>>;
  // Gives an entrant definition's variable, absent when it has none.
  using VariableLookup = std::function<std::optional<std::string>(const std::string& name)>;

  ErrorContext(std::shared_ptr<std::vector<std::string>> paperIds, Data data);

  // The ids of the documents the entrant carries (shared with the entrant's
  // definition, not copied); null reads as none.
  std::shared_ptr<std::vector<std::string>> paperIds;
  Data data;
  std::vector<std::string> ignoreGroupIds;

  // The context of an entrant: "FEATURES" and "RULES" from the day's facts
  // "Day/Features" and "Day/Rules", "NATION", "PURPOSE" and "DISTRICT" from
  // the definition's variables, "CONFISCATION" from the day's confiscation
  // rule, an empty "FILTER" and "PAPERS": the ids of `paperIds` as they are
  // now, each followed by a blank and the whole led by one (" Passport
  // EntrySlip "), so that a condition can name a document that is missing.
  static ErrorContext make(const FactSet& dayFacts, const std::optional<std::string>& confiscationId,
                           const VariableLookup& variable,
                           std::shared_ptr<std::vector<std::string>> paperIds);

  // "FILTER" becomes its old text, ";" and the word.
  void addToFilter(const std::string& word);
  // The value of a condition's left side: the data's value when the data
  // has that key (absent for an absent value), else the text itself.
  std::optional<std::string> expandExpressionLhs(const std::string& lhs) const;
  // The same text without a copy: the empty text for an absent value, the
  // left side itself for a name the data lacks.
  std::string_view expandExpressionLhsInPlace(const std::string& lhs) const;
  bool hasPaperId(const std::string& id) const;
};

}  // namespace booth
