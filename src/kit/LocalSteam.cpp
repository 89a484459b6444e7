/*
 * Keeps achievements, statistics and leaderboards in memory and mirrors them to a text file. The
 * constructor loads the file through readText, and toText produces the same format for write,
 * which replaces the whole file. Statistics pass through two maps: setStat changes stats_, and
 * storeStats copies them to storedStats_, the one that is written. Leaderboard requests do their
 * work at once but queue their answers, which runCallbacks later hands to the caller's functions.
 */
#include "kit/LocalSteam.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "kit/Files.h"

namespace kit {

namespace {

constexpr std::string_view kFirstLine = "checkpoint-achievements 1";

// Setters and readText share this test, so a name that is accepted for writing can be read back as
// one field.
bool isName(std::string_view name) {
  return !name.empty() && name.find_first_of("\t\r\n") == std::string_view::npos;
}

std::optional<int32_t> readInt(std::string_view text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be a number that fits: "12x", an empty field and 2147483648 all give
  // nothing.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// Empty fields are kept, and even an empty line gives one field, so f[0] exists. The views point
// into the line and must not outlive its text.
std::vector<std::string_view> fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

}  // namespace

LocalSteam::LocalSteam(std::string path) : path_(std::move(path)) { read(); }

void LocalSteam::read() {
  // A file that does not exist yet is a normal empty start and stays writable.
  if (path_.empty() || !Files::exists(path_)) return;
  std::string text;
  try {
    text = Files::readText(path_);
  } catch (const std::exception& e) {
    // Not ours to replace: whatever it holds stays.
    writable_ = false;
    problems_.push_back(std::string(e.what()) + "; nothing is written to it in this run");
    return;
  }
  readText(text);
}

void LocalSteam::readText(std::string_view text) {
  size_t start = 0;
  int32_t lineNumber = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view raw(text.data() + start, end - start);
    std::string_view line = raw;
    start = end + 1;
    ++lineNumber;
    // Only the parsed view loses the '\r'; raw keeps it, so an unread line is written back with
    // its own ending.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || (lineNumber == 1 && line == kFirstLine)) continue;
    const std::vector<std::string_view> f = fields(line);
    std::string problem;
    // Repeated achievements collapse, a repeated stat takes the last value, and each score line
    // adds a row. A score's player name may be empty, unlike the other names.
    if (f[0] == "achievement" && f.size() == 2 && isName(f[1])) {
      achievements_.emplace(f[1]);
    } else if (f[0] == "stat" && f.size() == 3 && isName(f[1]) && readInt(f[2])) {
      stats_[std::string(f[1])] = *readInt(f[2]);
    } else if (f[0] == "score" && f.size() == 5 && isName(f[1]) && readInt(f[2]) && readInt(f[3]) &&
               f[4].find_first_of("\r\n") == std::string_view::npos) {
      boards_[std::string(f[1])].push_back(Row{*readInt(f[2]), *readInt(f[3]), std::string(f[4])});
    } else {
      // The first 23 characters are the heading without its number, so a first line with another
      // number gets its own message.
      problem = lineNumber == 1 && line.substr(0, 23) == kFirstLine.substr(0, 23)
                    ? "a newer form of the file (" + std::string(line) + ")"
                    : "not a record: \"" + std::string(line.substr(0, 60)) + "\"";
    }
    if (!problem.empty()) {
      kept_.emplace_back(raw);
      problems_.push_back(path_ + ":" + std::to_string(lineNumber) + ": " + problem + "; kept as it is");
    }
  }
  // Loaded statistics already count as stored, so storeStats writes nothing until a value differs.
  storedStats_ = stats_;
}

std::string LocalSteam::toText() const {
  std::string text = std::string(kFirstLine) + "\n";
  for (const std::string& id : achievements_) text += "achievement\t" + id + "\n";
  // Uses the stored values, so a write caused by an achievement or score does not save statistics
  // that are still pending.
  for (const auto& [name, value] : storedStats_)
    text += "stat\t" + name + "\t" + std::to_string(value) + "\n";
  for (const auto& [id, rows] : boards_) {
    for (const Row& row : rows) {
      text += "score\t" + id + "\t" + std::to_string(row.score) + "\t" + std::to_string(row.detail) + "\t" +
              row.name + "\n";
    }
  }
  for (const std::string& line : kept_) text += line + "\n";
  return text;
}

// Memory-only use counts as success. On failure the change stays in memory, and a later successful
// write includes it.
bool LocalSteam::write() {
  if (path_.empty()) return true;
  if (!writable_) return false;
  try {
    const size_t slash = path_.find_last_of('/');
    if (slash != std::string::npos && !Files::isFolder(path_.substr(0, slash + 1)))
      Files::makeFolders(path_.substr(0, slash + 1));
    // Replaced but not confirmed on the disk still holds the new text.
    Files::replaceText(path_, toText());
    return true;
  } catch (const std::exception& e) {
    problems_.push_back(e.what());
    return false;
  }
}

bool LocalSteam::setAchievement(const std::string& id) {
  if (!isName(id)) return false;
  // An achievement already held succeeds without another write.
  if (!achievements_.insert(id).second) return true;
  return write();
}

bool LocalSteam::setStat(const std::string& name, int32_t value) {
  if (!isName(name)) return false;
  stats_[name] = value;
  return true;
}

bool LocalSteam::storeStats() {
  if (storedStats_ == stats_) return true;
  // Must come before write, since toText reads storedStats_.
  storedStats_ = stats_;
  return write();
}

// Counts only strictly better rows, so the row may itself be in the list: scores 50, 40, 40, 30
// with equal details rank 1, 2, 2, 4.
int32_t LocalSteam::rankOf(const std::vector<Row>& rows, const Row& row) const {
  int32_t better = 0;
  for (const Row& other : rows) {
    if (other.score > row.score || (other.score == row.score && other.detail > row.detail)) ++better;
  }
  return better + 1;
}

std::vector<LeaderboardScore> LocalSteam::board(const std::string& leaderboardId) const {
  std::vector<LeaderboardScore> out;
  // find does not add an empty board for an unknown id, as operator[] would.
  const auto it = boards_.find(leaderboardId);
  if (it == boards_.end()) return out;
  for (const Row& row : it->second)
    out.push_back(LeaderboardScore{leaderboardId, row.score, row.detail, rankOf(it->second, row), row.name});
  std::stable_sort(out.begin(), out.end(),
                   [](const LeaderboardScore& a, const LeaderboardScore& b) { return a.rank < b.rank; });
  return out;
}

bool LocalSteam::uploadLeaderboardScore(const LeaderboardScore& score) {
  if (!isName(score.leaderboardId) || score.name.find_first_of("\t\r\n") != std::string::npos) return false;
  std::vector<Row>& rows = boards_[score.leaderboardId];
  const Row row{score.score, score.detail, score.name};
  // Added last, so the stable sort places it behind equal older results.
  rows.push_back(row);
  // The best kMaxRows stay; of equal results the older ones.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    return a.score != b.score ? a.score > b.score : a.detail > b.detail;
  });
  if (rows.size() > kMaxRows) rows.resize(kMaxRows);
  LeaderboardScore answer = score;
  // The new row may just have been cut off; the rank still works, since rankOf needs no match:
  // behind 100 better rows it is 101.
  answer.rank = rankOf(rows, row);
  const bool stored = write();
  // The answer is captured by value because it runs after this call has returned, and it is queued
  // even if the write failed.
  answers_.push_back([answer](const SteamAnswers& a) {
    if (a.uploaded) a.uploaded(answer);
  });
  return stored;
}

bool LocalSteam::downloadLeaderboardScore(const std::string& leaderboardId) {
  // The player's own row: the best result of the board.
  std::vector<LeaderboardScore> rows = board(leaderboardId);
  // The size test keeps an unknown board's answer empty; resize alone would add a blank row.
  if (rows.size() > 1) rows.resize(1);
  answers_.push_back([rows](const SteamAnswers& a) {
    if (a.downloaded) a.downloaded(rows);
  });
  return true;
}

void LocalSteam::runCallbacks(const SteamAnswers& answers) {
  // Answers asked for by a callback wait for the next frame, as they would
  // from a remote service.
  size_t ready = answers_.size();
  // The count is taken before the loop; the empty test covers a callback that itself calls
  // runCallbacks and drains the queue.
  while (ready-- > 0 && !answers_.empty()) {
    // Taken off the queue before it runs, so a callback can add or run answers without disturbing
    // this one.
    const auto answer = std::move(answers_.front());
    answers_.pop_front();
    answer(answers);
  }
}

}  // namespace kit
