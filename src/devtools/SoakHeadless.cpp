#include "devtools/SoakHeadless.h"

#include <exception>

#include "devtools/Soaker.h"
#include "kit/headless/HeadlessApp.h"
#include "shell/Game.h"
#include "shell/screen/ScreenManager.h"

SoakHeadless::Result SoakHeadless::run(Game& /*game*/, kit::HeadlessApp& app, const Options& options) {
  Result result;
  int64_t lastProgress = -1;
  int64_t quietFrames = 0;
  for (; result.frames < options.maxFrames; ++result.frames) {
    const auto run = Soaker::instance;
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
    if (quietFrames > options.stuckFrames) {
      result.outcome = Outcome::STUCK;
      result.detail = run ? run->describe() : std::string("no soak run");
      return result;
    }
    try {
      app.step();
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
