/*
 * Holds what a fault's conditions can ask about one entrant: named values and a shared list of
 * document ids. make fills the values, and Error::getMatchesContext reads them through
 * expandExpressionLhsInPlace and the list through hasPaperId. "PAPERS" is a text fixed in make, so
 * an id added to the list later is seen by hasPaperId alone.
 */
#include "data/ErrorContext.h"

#include <algorithm>
#include <utility>

#include "facts/FactSet.h"

namespace booth {

ErrorContext::ErrorContext(std::shared_ptr<std::vector<std::string>> paperIds_, Data data_)
    : paperIds(std::move(paperIds_)), data(std::move(data_)) {}

ErrorContext ErrorContext::make(const FactSet& dayFacts, const std::optional<std::string>& confiscationId,
                                const VariableLookup& variable,
                                std::shared_ptr<std::vector<std::string>> paperIds) {
  const auto var = [&variable](const std::string& name) -> std::optional<std::string> {
    // Calling an empty std::function throws, so without a lookup every variable reads as absent.
    return variable ? variable(name) : std::nullopt;
  };
  Data data;
  data["FEATURES"] = dayFacts.getValueText("Day/Features", std::nullopt);
  data["RULES"] = dayFacts.getValueText("Day/Rules", std::nullopt);
  data["NATION"] = var("nation");
  data["PURPOSE"] = var("purpose");
  data["DISTRICT"] = var("district");
  data["CONFISCATION"] = confiscationId;
  // The key must exist: a name the data lacks expands to itself, and a condition would then
  // compare the word "FILTER".
  data["FILTER"] = std::string();
  // The documents the entrant carries, each between blanks, so that a
  // condition can ask for one that is missing ("PAPERS !has EntrySlip").
  std::string papers = " ";
  if (paperIds) {
    for (const std::string& id : *paperIds) papers += id + " ";
  }
  data["PAPERS"] = papers;
  return ErrorContext(std::move(paperIds), std::move(data));
}

void ErrorContext::addToFilter(const std::string& word) {
  // Creates an absent entry if the key is missing, which then counts as empty text. Adding "a" and
  // then "b" to an empty filter gives ";a;b".
  std::optional<std::string>& filter = data["FILTER"];
  filter = filter.value_or(std::string()) + ";" + word;
}

std::optional<std::string> ErrorContext::expandExpressionLhs(const std::string& lhs) const {
  const auto found = data.find(lhs);
  if (found != data.end()) return found->second;
  return lhs;
}

// The view borrows from the stored value or from lhs, so use it only while both live and stay
// unchanged.
std::string_view ErrorContext::expandExpressionLhsInPlace(const std::string& lhs) const {
  const auto found = data.find(lhs);
  if (found == data.end()) return lhs;
  return found->second ? std::string_view(*found->second) : std::string_view();
}

bool ErrorContext::hasPaperId(const std::string& id) const {
  return paperIds && std::find(paperIds->begin(), paperIds->end(), id) != paperIds->end();
}

}  // namespace booth
