#pragma once

#include <functional>
#include <memory>
#include <string>

#include "booth/scene/StampTray.h"

class Day;

namespace kit {
class BitmapData;
class DisplayObjectContainer;
}  // namespace kit

namespace booth {

class StampBar;

// The booth's stamp tray in the game: the StampBar of the day (its stamps
// print the day's date) behind the face the booth knows. Each imprint a
// stamp reports goes to the booth's ink callback; the margin area beside
// the main bar goes onto the game root and leaves it with the tray.
//
//   Booth::Options options;
//   options.makeStampTray = StampBarTray::maker(gameRoot);
class StampBarTray : public StampTray {
 public:
  // `gameRoot` receives the margin area; null places none (a booth without
  // a game around it: tests, benchmarks). Throws the stamps' content
  // errors (a missing picture, a missing font).
  StampBarTray(const Day& day, std::shared_ptr<kit::DisplayObjectContainer> gameRoot);
  ~StampBarTray() override;
  StampBarTray(const StampBarTray&) = delete;
  StampBarTray& operator=(const StampBarTray&) = delete;

  // The booth's maker of this tray, with the margin area on `gameRoot`.
  static std::function<std::shared_ptr<StampTray>(const Day&)> maker(
      std::weak_ptr<kit::DisplayObjectContainer> gameRoot);

  // The tray itself (its bars and stamps), for those who press it.
  const std::shared_ptr<StampBar>& get_bar() const { return bar_; }

  void addToParent(kit::DisplayObjectContainer& trayParent,
                   kit::DisplayObjectContainer& stampParent) override;
  bool get_open() const override;
  bool set_open(bool open) override;
  bool set_enabled(bool enabled) override;
  bool set_reasonStampEnabled(bool enabled) override;
  void set_whenApplyInk(InkCallback callback) override;
  void set_whenOpened(std::function<void()> callback) override;
  std::shared_ptr<kit::BitmapData> getInk(const std::string& inkId) const override;
  std::vector<kit::Rectangle> inkAreas(const kit::DisplayObject& space) const override;
  void dispose() override;

 private:
  std::shared_ptr<StampBar> bar_;
};

}  // namespace booth
