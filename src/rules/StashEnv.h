#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace booth {
class FactSet;
}

namespace stash {

// The rules environment's part of the snapshot of a day in progress, taken
// between entrants: the facts of the documents that stay (copies, never the
// live objects) and the documents present that stay for the day. The
// documents that stay for the game come back through "Game/StayingRerivi".
class Env {
 public:
  Env();

  // The facts of the staying documents, the transcript's excepted.
  std::shared_ptr<booth::FactSet> facts;
  // The kind of each record present that stays for the day (not the game),
  // once per record.
  std::vector<std::string> dayPaperIds;
  // The day the snapshot was taken on, so that it is never restored into
  // another day; absent in a snapshot that did not record it.
  std::optional<int32_t> dayId;

  // The class name the snapshot file knows the record by.
  static constexpr const char* kClassName = "stash.Env";
};

}  // namespace stash
