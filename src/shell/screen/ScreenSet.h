#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Options;

namespace screen {

class GameScreen;
class ScreenHost;

// The screens one game builds: the rows of the screen table (Screens) and
// those its set-up adds or hides, by name, with "day" built as the fast
// test booth while that is on.
class ScreenSet {
 public:
  using Builder = std::function<std::shared_ptr<GameScreen>(ScreenHost& host)>;

  // `extra`: screens found before the table's, by name; an empty builder
  // hides the table's screen of that name (a build without it).
  // `makePause`: the pause screen; none: the table's own.
  ScreenSet(std::map<std::string, Builder> extra, Builder makePause)
      : extra_(std::move(extra)), makePause_(std::move(makePause)) {}

  // Whether "day" builds the fast test booth (development: the command
  // line's "fastbooth").
  void useFastBooth(bool on) { fastBooth_ = on; }
  bool usesFastBooth() const { return fastBooth_; }

  // The screen a name builds.
  std::string builtName(const std::string& name) const;
  // Whether a screen of that name can be built.
  bool has(const std::string& name) const;
  // A new screen of that name for the host; throws "Screen not found: " +
  // the built name for one there is none of.
  std::shared_ptr<GameScreen> make(const std::string& name, ScreenHost& host) const;
  std::shared_ptr<GameScreen> makePause(ScreenHost& host) const;
  // The screen start-up shows: a development screen the command line asks
  // for, "day" with Debug::skipSlowStuff, else "title"; without a title
  // screen, the test card.
  std::string firstName(const Options& options) const;
  // The pictures and the warm-ups of the screen a name builds (Screens).
  std::vector<std::string> largePicturesOf(const std::string& name) const;
  std::vector<std::function<bool()>> warmUpsOf(const std::string& name) const;

 private:
  std::map<std::string, Builder> extra_;
  Builder makePause_;
  bool fastBooth_ = false;
};

}  // namespace screen
