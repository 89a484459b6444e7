/*
 * Pairs a path with a value that is never null, and splits and joins paths at their first slash.
 * The constructor goes through setValue, so one null check covers both ways of filling the value,
 * and toString can dereference it without testing.
 */
#include "facts/Fact.h"

namespace booth {

Fact::Fact(std::string path, std::shared_ptr<FactValue> value) : path_(std::move(path)) {
  setValue(std::move(value));
}

void Fact::setValue(std::shared_ptr<FactValue> value) {
  value_ = value ? std::move(value) : std::make_shared<FactValue>();
}

std::shared_ptr<Fact> Fact::clone() const { return std::make_shared<Fact>(path_, value_); }

std::string Fact::toString() const { return path_ + " = " + value_->text(); }

std::string Fact::getPaperId(std::string_view path) {
  const size_t slash = path.find('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(0, slash));
}

// Only the first slash splits: "Game/Stat/Day" gives "Stat/Day" here and "Game" from getPaperId.
std::string Fact::getFactId(std::string_view path) {
  const size_t slash = path.find('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(slash + 1));
}

std::string Fact::join(std::string_view paperId, std::string_view factId) {
  if (factId.empty()) return std::string(paperId);
  if (paperId.empty()) return std::string(factId);
  std::string path;
  path.reserve(paperId.size() + 1 + factId.size());
  path.append(paperId).append("/").append(factId);
  return path;
}

}  // namespace booth
