#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Helper.h"
#include "core/Stater.h"
#include "kit/Bitmap.h"
#include "kit/Sprite.h"

namespace {

struct Counted : IDisposable {
  int disposals = 0;
  void dispose() override { ++disposals; }
};

class HelperScreen;

// A widget whose members are disposed with it; it points back at its screen.
class Panel : public kit::Sprite, public IDisposableAuto {
 public:
  std::shared_ptr<Counted> button = std::make_shared<Counted>();
  HelperScreen* screen = nullptr;
  void listMembers(MemberDisposal& m) override;
};

class HelperScreen : public IDisposableAuto {
 public:
  std::shared_ptr<Counted> machine = std::make_shared<Counted>();
  std::shared_ptr<Counted> sameMachine = machine;
  std::shared_ptr<Counted> parentThing = std::make_shared<Counted>();
  std::shared_ptr<Counted> PARENTAL = std::make_shared<Counted>();
  std::shared_ptr<Counted> _kept = std::make_shared<Counted>();
  std::vector<int> items{1, 2, 3};
  std::string title = "Title";
  std::optional<std::string> _subtitle = "Sub";
  HelperScreen* self = this;
  std::shared_ptr<Panel> panel = std::make_shared<Panel>();
  std::weak_ptr<Panel> lastPanel = panel;
  std::shared_ptr<kit::Sprite> layer = std::make_shared<kit::Sprite>();
  Stater stater;  // held by value: disposed, not cleared
  double speed = 2;

  void listMembers(MemberDisposal& m) override {
    m.member("machine", machine);
    m.member("sameMachine", sameMachine);
    m.member("parentThing", parentThing);
    m.member("PARENTAL", PARENTAL);
    m.member("_kept", _kept);
    m.member("title", title);
    m.member("_subtitle", _subtitle);
    m.member("self", self);
    m.member("panel", panel);
    m.member("lastPanel", lastPanel);
    m.member("layer", layer);
    m.member("stater", stater);
  }
};

void Panel::listMembers(MemberDisposal& m) {
  m.member("button", button);
  m.member("screen", screen);
}

std::shared_ptr<kit::Bitmap> picture() {
  return std::make_shared<kit::Bitmap>(kit::BitmapData::create(2, 2));
}

TEST(Helper, DisposeMembersReleasesEachMemberByItsRules) {
  HelperScreen s;
  const std::shared_ptr<Counted> machine = s.machine;
  const std::shared_ptr<Counted> parentThing = s.parentThing;
  const std::shared_ptr<Counted> kept = s._kept;
  const std::shared_ptr<Counted> button = s.panel->button;
  const std::shared_ptr<Panel> panel = s.panel;
  panel->screen = &s;
  const auto panelPicture = picture();
  panel->addChild(panelPicture);
  const auto layerPicture = picture();
  s.layer->addChild(layerPicture);
  s.stater.addState("on").addFunc(TimedFunc::STEP, [] {});
  s.stater.go("on", true);
  ASSERT_TRUE(Stater::isOnRegistry(s.stater));

  Helper::disposeMembers(s);

  EXPECT_EQ(machine->disposals, 1);  // two members, one machine, disposed once
  EXPECT_EQ(s.machine, nullptr);
  EXPECT_EQ(s.sameMachine, machine);  // already handled: left as it is
  EXPECT_EQ(parentThing->disposals, 0);
  EXPECT_EQ(s.parentThing, parentThing);
  EXPECT_EQ(s.PARENTAL->disposals, 0);
  EXPECT_EQ(kept->disposals, 1);  // disposed, but keeps its reference
  EXPECT_EQ(s._kept, kept);
  EXPECT_EQ(s.items, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s.title, "");
  EXPECT_EQ(s._subtitle, "Sub");
  EXPECT_EQ(s.self, &s);  // the object itself: neither disposed nor cleared
  EXPECT_EQ(s.speed, 2);
  // The panel's own members went with it; its pointer back to the screen
  // reached an object already handled and stays.
  EXPECT_EQ(button->disposals, 1);
  EXPECT_EQ(panel->button, nullptr);
  EXPECT_EQ(panel->screen, &s);
  EXPECT_EQ(panel->get_numChildren(), 0);
  EXPECT_TRUE(panelPicture->get_bitmapData()->isDisposed());
  EXPECT_EQ(s.panel, nullptr);
  EXPECT_EQ(s.lastPanel.lock(), panel);  // reached again: left as it is
  EXPECT_EQ(s.layer, nullptr);
  EXPECT_TRUE(layerPicture->get_bitmapData()->isDisposed());
  EXPECT_FALSE(Stater::isOnRegistry(s.stater));
  EXPECT_TRUE(s.stater.states.empty());
}

TEST(Helper, DisposeBitmapsEmptiesEveryContainerBelowButNotTheDocument) {
  auto root = std::make_shared<kit::Sprite>();
  auto a = picture();
  auto inner = std::make_shared<kit::Sprite>();
  auto b = picture();
  auto document = std::make_shared<kit::Sprite>();
  auto c = picture();
  root->addChild(a);
  root->addChild(inner);
  inner->addChild(b);
  root->addChild(document);
  document->addChild(c);
  Helper::setDocumentObject(document);

  // Containers reached under these names are left alone.
  for (const char* name : {"parent", "root"}) {
    Helper::disposeBitmaps(root.get(), name);
    EXPECT_EQ(root->get_numChildren(), 3) << name;
    EXPECT_FALSE(a->get_bitmapData()->isDisposed()) << name;
  }
  Helper::disposeBitmaps(root.get(), "layer");
  EXPECT_TRUE(a->get_bitmapData()->isDisposed());
  EXPECT_TRUE(b->get_bitmapData()->isDisposed());
  EXPECT_EQ(root->get_numChildren(), 0);
  EXPECT_EQ(inner->get_numChildren(), 0);
  // The document object is taken out of the emptied container, untouched.
  EXPECT_EQ(document->get_numChildren(), 1);
  EXPECT_FALSE(c->get_bitmapData()->isDisposed());
  Helper::disposeBitmaps(document.get(), "document");
  EXPECT_FALSE(c->get_bitmapData()->isDisposed());
  Helper::disposeBitmaps(nullptr, "none");

  // A picture is freed whatever name it is found under.
  auto d = picture();
  Helper::disposeBitmaps(d.get(), "parent");
  EXPECT_TRUE(d->get_bitmapData()->isDisposed());
}

}  // namespace
