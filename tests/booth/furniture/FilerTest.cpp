// The filer drawer: where it stands closed and open, its sounds, whenOpened,
// presses that toggle it, the big handle of the tall layout, and the slots
// of the documents filed in it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "booth/furniture/Filer.h"
#include "booth/furniture/FurnitureFixture.h"
#include "booth/furniture/IFilerItem.h"
#include "kit/BitmapData.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "media/PxTextField.h"
#include "support/ChangeLayout.h"
#include "support/ErrorOf.h"

namespace booth {
namespace {

// A desk item as far as the filer cares.
class FakeFilerItem : public kit::Sprite, public IFilerItem {
 public:
  explicit FakeFilerItem(bool filed_) : filed(filed_) {}
  bool get_isInFiler() const override { return filed; }
  bool filed;
};

class FilerTest : public FurnitureTest {
 protected:
  // A confiscation rule of our facts file.
  static constexpr const char* kLabel = "Keep every passport in the cover of Yelvaria.";
};

TEST_F(FilerTest, StandsItsHandleHighWhenClosedAndItsFullHeightWhenOpen) {
  auto filer = Filer::create(kLabel);
  EXPECT_TRUE(filer->isShut()) << "made shut";
  filer->set_x(Layout::current().filer.x);
  EXPECT_EQ(sounds(), std::vector<std::string>{"filer-close"});
  EXPECT_EQ(Layout::current().filer, kit::Point(184, 217));
  // Closed: 8 pixels above the base line.
  EXPECT_DOUBLE_EQ(filer->get_y(), 209);
  EXPECT_DOUBLE_EQ(filer->closedHeight, 8);
  EXPECT_DOUBLE_EQ(filer->openHeight, 176);
  EXPECT_FALSE(filer->bigHandleBitmap);
  EXPECT_TRUE(filer->get_buttonMode());
  // The label on the front: its drawn words centred on the label's paper.
  const auto& label = *filer->labelTextField;
  EXPECT_EQ(label.get_text(), kLabel);
  EXPECT_EQ(label.get_color(), Filer::kLabelColor);
  EXPECT_EQ(label.get_alignment(), 3);
  EXPECT_EQ(label.get_lineSpacing(), -1);
  ASSERT_GT(label.finalHeight, 5);  // wrapped at 112 pixels
  EXPECT_LE(label.finalWidth, 112);
  const kit::Rectangle ink = label.get_bitmapData()->getColorBoundsRect(0xFF000000, 0, false);
  EXPECT_DOUBLE_EQ(label.get_x() + ink.x, std::floor(6 + (112 - ink.width) / 2));
  EXPECT_DOUBLE_EQ(label.get_y() + ink.y, std::floor(142 + (29 - ink.height) / 2));
  ASSERT_EQ(filer->get_numChildren(), 2);
  EXPECT_EQ(filer->getChildAt(0), filer->backBitmap);
  EXPECT_EQ(filer->getChildAt(1), filer->labelTextField);

  int opened = 0;
  filer->whenOpened = [&] { ++opened; };
  // Steps after the call, and y: fast then slow up, down with one small bounce.
  struct Row {
    int step;
    double y;
  };
  filer->openIfClosed();
  EXPECT_EQ(sounds(), std::vector<std::string>{"filer-open"});
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(filer->get_open());
  filer->openIfClosed();  // open already: nothing
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(opened, 1);
  const Row opening[] = {{0, 209}, {1, 209}, {16, 62}, {31, 41}, {60, 41}};
  int done = 0;
  for (const Row& row : opening) {
    SCOPED_TRACE("opening, step " + std::to_string(row.step));
    steps(row.step - done);
    done = row.step;
    EXPECT_NEAR(filer->get_y(), row.y, 1e-9);
  }
  // Shut only once at rest again: down through its bounce it is not.
  EXPECT_FALSE(filer->isShut());
  int shut = 0;
  filer->whenShut = [&] { ++shut; };
  filer->closeIfOpen();
  EXPECT_EQ(sounds(), std::vector<std::string>{"filer-close"});
  filer->closeIfOpen();
  EXPECT_TRUE(sounds().empty());
  // Down at a third of its 0.5 s, a tenth back up at two thirds, settled.
  const Row closing[] = {{0, 41}, {11, 209}, {21, 192.2}, {31, 209}, {50, 209}};
  done = 0;
  for (const Row& row : closing) {
    SCOPED_TRACE("closing, step " + std::to_string(row.step));
    steps(row.step - done);
    done = row.step;
    EXPECT_NEAR(filer->get_y(), row.y, 1e-6);
    EXPECT_EQ(filer->isShut(), row.step >= 50);
    EXPECT_EQ(shut, row.step >= 50 ? 1 : 0);
  }
  EXPECT_EQ(opened, 1);
}

TEST_F(FilerTest, APressTogglesItAndReversesItMidway) {
  kit::Stage stage(570, 320);
  auto filer = Filer::create(kLabel);
  filer->set_x(Layout::current().filer.x);
  stage.addChild(filer);
  int opened = 0;
  filer->whenOpened = [&] { ++opened; };
  sounds();
  stage.injectMouseDown(250, 212);  // on the handle of the closed drawer
  stage.injectMouseUp(250, 212);
  EXPECT_TRUE(filer->get_open());
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(sounds(), std::vector<std::string>{"filer-open"});
  steps(9);
  const double midway = filer->get_y();
  EXPECT_LT(midway, 150);
  EXPECT_GT(midway, 41);
  stage.injectMouseDown(250, midway + 20);
  EXPECT_FALSE(filer->get_open());
  EXPECT_EQ(sounds(), std::vector<std::string>{"filer-close"});
  steps(1);
  EXPECT_NEAR(filer->get_y(), midway, 1e-9);  // from where it was
  steps(40);
  EXPECT_DOUBLE_EQ(filer->get_y(), 209);
  stage.injectMouseDown(250, 212);
  EXPECT_TRUE(filer->get_open());
  EXPECT_EQ(opened, 2);  // only entries to "open" call it
}

TEST_F(FilerTest, TheTallLayoutsBigHandleLowersEverythingByFive) {
  support::changeLayout([&](Layout& l) { l.useFilerBigHandle = true; });
  auto filer = Filer::create(kLabel);
  ASSERT_TRUE(filer->bigHandleBitmap);
  EXPECT_DOUBLE_EQ(filer->shiftY, 5);
  EXPECT_DOUBLE_EQ(filer->backBitmap->get_y(), 5);
  EXPECT_DOUBLE_EQ(filer->closedHeight, 13);
  EXPECT_DOUBLE_EQ(filer->openHeight, 181);
  EXPECT_DOUBLE_EQ(filer->get_y(), Layout::current().filer.y - 13);
  ASSERT_EQ(filer->get_numChildren(), 3);
  EXPECT_EQ(filer->getChildAt(1), filer->bigHandleBitmap);
  const pxBitmapFont::PxTextField& label = *filer->labelTextField;
  const kit::Rectangle ink = label.get_bitmapData()->getColorBoundsRect(0xFF000000, 0, false);
  EXPECT_DOUBLE_EQ(label.get_y() + ink.y, std::floor(147 + (29 - ink.height) / 2));
  kit::Sprite desk;
  desk.addChild(filer);
  EXPECT_EQ(filer->getLocalSlotPos(desk), kit::Point(3, 25));
}

TEST_F(FilerTest, FiledItemsTakeSlotsTenPixelsApartAboveTheDrawer) {
  auto desk = std::make_shared<kit::Sprite>();
  desk->set_x(7);
  desk->set_y(-3);
  auto below = std::make_shared<FakeFilerItem>(true);
  auto filer = Filer::create(kLabel);
  filer->set_x(Layout::current().filer.x);
  auto first = std::make_shared<FakeFilerItem>(true);
  auto onDesk = std::make_shared<FakeFilerItem>(false);
  auto other = std::make_shared<kit::Shape>();
  auto second = std::make_shared<FakeFilerItem>(true);
  auto third = std::make_shared<FakeFilerItem>(true);
  auto stranger = std::make_shared<FakeFilerItem>(true);
  desk->addChild(below);
  for (const std::shared_ptr<kit::DisplayObject>& child :
       std::vector<std::shared_ptr<kit::DisplayObject>>{filer, first, onDesk, other, second, third})
    desk->addChild(child);
  struct Case {
    const char* name;
    const kit::DisplayObject* item;
    kit::Point slot;
  };
  const Case cases[] = {
      {"the first above the drawer", first.get(), {3, 20}},
      {"one on the desk counts nothing", onDesk.get(), {3, 30}},
      {"nor does a display object that is no item", other.get(), {3, 30}},
      {"two filed between", second.get(), {3, 30}},
      {"three filed between", third.get(), {3, 40}},
      {"an item of another parent: every filed one above", stranger.get(), {3, 50}},
      {"an item below the drawer: the same", below.get(), {3, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(filer->getLocalSlotPos(*c.item), c.slot);
  }
  // Without a parent there is nothing above it.
  auto alone = Filer::create(kLabel);
  EXPECT_EQ(alone->getLocalSlotPos(*first), kit::Point(3, 20));

  // A slot in the desk layer: through the stage, the drawer's own offset.
  kit::Stage stage(570, 320);
  stage.addChild(desk);
  EXPECT_EQ(filer->localToParent({3, 20}), kit::Point(187, 229));
  EXPECT_EQ(alone->localToParent({3, 20}), kit::Point(3, 229));
}

TEST_F(FilerTest, NeedsTheRegularFont) {
  data::Fonts::reset();
  data::Fonts::loadText("<fonts><font id='digits' file='block'/></fonts>");
  EXPECT_EQ(errorOf([] { Filer filer("x"); }), "Font not found: regular");
}

}  // namespace
}  // namespace booth
