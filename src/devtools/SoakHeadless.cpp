/*
 * Steps the headless app in a loop and decides why the run is over. Before each frame it looks at
 * Soaker::instance and the app for an ending, a quit or a standstill, then runs the frame and
 * samples memory. The soak run reports through two of its fields: endId for the ending and
 * progress for signs of life.
 */
#include "devtools/SoakHeadless.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <utility>

#include "devtools/Soaker.h"
#include "kit/Memory.h"
#include "kit/headless/HeadlessApp.h"
#include "shell/Game.h"
#include "shell/screen/ScreenManager.h"

namespace {

// The day by day peaks of the memory figures, written to a file whenever a
// day ends and when the run does.
class MemoryLog {
 public:
  explicit MemoryLog(std::string path) : path_(std::move(path)) {}
  MemoryLog(const MemoryLog&) = delete;
  MemoryLog& operator=(const MemoryLog&) = delete;
  // Writes the last day's peaks too, whichever return leaves the run.
  ~MemoryLog() { write(); }

  void sample(const Soaker* run) {
    if (path_.empty()) return;
    const int32_t day = run && !run->days.empty() ? run->days.back().day : 0;
    // Written before the new day gets its entry: at the first sample of day 4 after day 3, the
    // file holds days up to 3. Each write replaces the whole file with all the days so far.
    if (!peaks_.empty() && peaks_.rbegin()->first != day) write();
    const kit::MemoryFigures now = kit::memoryFigures();
    kit::MemoryFigures& peak = peaks_[day];
    peak.inUse = std::max(peak.inUse, now.inUse);
    peak.heapExtent = std::max(peak.heapExtent, now.heapExtent);
  }

 private:
  // A file that cannot be written is said once; the run goes on.
  void write() {
    if (path_.empty() || failed_) return;
    std::FILE* f = std::fopen(path_.c_str(), "w");
    bool ok = f != nullptr;
    if (ok) {
      for (const auto& [day, peak] : peaks_)
        ok = std::fprintf(f, "day %d %zu %zu\n", day, peak.inUse / 1024, peak.heapExtent / 1024) > 0 && ok;
      // The close comes first in the expression so that it happens even after a failed line, and
      // its own failure counts, since buffered text may only reach the disk here.
      ok = std::fclose(f) == 0 && ok;
    }
    if (!ok) {
      failed_ = true;
      std::fprintf(stderr, "soak: cannot write the memory log %s\n", path_.c_str());
    }
  }

  std::string path_;
  bool failed_ = false;
  std::map<int32_t, kit::MemoryFigures> peaks_;
};

}  // namespace

SoakHeadless::Result SoakHeadless::run(Game& /*game*/, kit::HeadlessApp& app, const Options& options) {
  Result result;
  MemoryLog memory(options.memoryLog);
  // No run reports -1, so the first pass counts as progress and the quiet count starts at 0.
  int64_t lastProgress = -1;
  int64_t quietFrames = 0;
  for (; result.frames < options.maxFrames; ++result.frames) {
    const auto run = Soaker::instance;
    // Asked before the quit, because a run with quitAtEnd sets both in one frame and should count
    // as ENDING.
    if (run && run->endId) {
      result.outcome = Outcome::ENDING;
      result.detail = *run->endId;
      return result;
    }
    if (app.quitRequested()) {
      result.outcome = app.exitCode() == 0 ? Outcome::QUIT : Outcome::ERROR;
      return result;
    }
    const int64_t progress = run ? run->progress : 0;
    quietFrames = progress == lastProgress ? quietFrames + 1 : 0;
    lastProgress = progress;
    // The limit itself is still allowed: with 10800 the run is stuck once the count reaches 10801.
    if (quietFrames > options.stuckFrames) {
      result.outcome = Outcome::STUCK;
      result.detail = run ? run->describe() : std::string("no soak run");
      return result;
    }
    try {
      app.step();
      // The instance is fetched again, as the frame may have started or replaced the run.
      memory.sample(Soaker::instance.get());
    } catch (const std::exception& e) {
      result.outcome = Outcome::ERROR;
      result.detail = e.what();
      Game::uncaughtErrorHandler(e.what());
      return result;
    }
  }
  result.outcome = Outcome::LIMIT;
  return result;
}

const char* SoakHeadless::toString(Outcome outcome) {
  switch (outcome) {
    case Outcome::ENDING:
      return "ending";
    case Outcome::ERROR:
      return "error";
    case Outcome::STUCK:
      return "stuck";
    case Outcome::LIMIT:
      return "out of frames";
    case Outcome::QUIT:
      return "quit";
  }
  return "?";
}
