#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "booth/inspect/IInspectBooth.h"
#include "booth/paper/Paper.h"
#include "booth/paper/PaperFixture.h"
#include "data/Fonts.h"
#include "kit/BitmapData.h"
#include "kit/Sprite.h"
#include "kit/System.h"

namespace booth {

// The booth as inspect mode sees it, for tests: papers on the desk layer
// (the topmost, last added, asked first) and fixed areas of the booth
// ("Booth/..." paths), all in the coordinates of the fixture's root, which
// stands for the booth scene's display object (scaled 2 on the stage).
class DeskInspectBooth : public IInspectBooth {
 public:
  explicit DeskInspectBooth(kit::Sprite& space_) : space(space_) {}

  std::optional<Inspectable> getInspectable(const kit::Point& stagePoint) override {
    for (auto it = papers.rbegin(); it != papers.rend(); ++it) {
      if (auto found = (*it)->getInspectable(stagePoint, space)) return found;
    }
    const kit::Point local = space.globalToLocal(stagePoint);
    for (const Inspectable& area : areas) {
      if (area.rect.containsPoint(local)) return area;
    }
    return std::nullopt;
  }

  std::vector<Inspectable> getAllVisibleInspectables() override {
    std::vector<Inspectable> all;
    for (const Paper* paper : papers) {
      for (Inspectable& i : paper->getInspectables(kit::Rectangle(0, 0, 1140, 640))) all.push_back(i);
    }
    for (const Inspectable& area : areas) all.push_back(area);
    return all;
  }

  kit::DisplayObject& get_inspectSpace() override { return space; }

  kit::Sprite& space;
  std::vector<Paper*> papers;
  std::vector<Inspectable> areas;
};

// Papers on a desk (the documents' fixture) with the booth above, the font
// "ui_regular" (the block font) for inspect mode's texts, and a timer the
// test moves by hand (milliseconds).
class InspectTest : public PaperTest {
 protected:
  void SetUp() override {
    PaperTest::SetUp();
    data::Fonts::loadText(
        "<fonts><font id='regular' file='block'/><font id='small_tight' file='block'/>"
        "<font id='digits' file='block'/><font id='ui_regular' file='block'/></fonts>");
    kit::System::setTimeSource([this] { return nowMs; });
    // The documents' sounds and inspect mode's.
    const std::vector<std::string> sounds = {
        "paper-dragstart",   "paper-turnpage",      "inspect-open",      "inspect-close",
        "inspect-highlight", "inspect-unhighlight", "inspect-diagramon", "inspect-interrogateon"};
    std::string xml = "<sounds>";
    for (const std::string& id : sounds) {
      rig.writeLevelWav("assets/sound/" + id + ".wav", 0.1, 30);
      xml += "<sound id='" + id + "'/>";
    }
    xml += "</sounds>";
    Speaker::setTextSource([xml](const std::string&) { return xml; });
    Speaker::init();
    booth = std::make_unique<DeskInspectBooth>(*root);
  }

  void TearDown() override {
    booth.reset();
    kit::System::setTimeSource(nullptr);
    PaperTest::TearDown();
  }

  // A stage point of a booth point (the root is scaled 2).
  static kit::Point at(double x, double y) { return kit::Point(2 * x + 1, 2 * y + 1); }

  // The booth as drawn at scale 1 in its own coordinates.
  std::shared_ptr<kit::BitmapData> drawBooth() const {
    auto bd = kit::BitmapData::create(570, 217, true, 0);
    bd->draw(*root);
    return bd;
  }

  int32_t nowMs = 1000;
  std::unique_ptr<DeskInspectBooth> booth;
};

}  // namespace booth
