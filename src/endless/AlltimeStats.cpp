#include "endless/AlltimeStats.h"

#include <map>

namespace {

struct Stats {
  std::map<std::string, int32_t> values;
  bool saveScheduled = false;
};

Stats& stats() {
  static Stats instance;
  return instance;
}

}  // namespace

void AlltimeStats::inc(const std::string& name, int32_t amount) {
  int32_t& value = stats().values[name];
  value = static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(amount));
  stats().saveScheduled = true;
}

void AlltimeStats::max(const std::string& name, int32_t value) {
  const auto [it, created] = stats().values.emplace(name, value);
  if (!created && it->second < value) it->second = value;
  stats().saveScheduled = true;
}

int32_t AlltimeStats::get(const std::string& name) {
  const auto it = stats().values.find(name);
  return it == stats().values.end() ? 0 : it->second;
}

bool AlltimeStats::has(const std::string& name) { return stats().values.count(name) != 0; }

bool AlltimeStats::isSaveScheduled() { return stats().saveScheduled; }

void AlltimeStats::reset() { stats() = Stats(); }
