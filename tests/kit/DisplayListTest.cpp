/*
 * Checks a display list from the outside: small trees of sprites, bitmaps, shapes and tiles are
 * built, changed through their setters and container calls, and compared with values worked out by
 * hand. The tests move from one object's transform to bounds and coordinates through nested
 * parents, then hit tests, child order, stage events and point queries, and end with tiles, which
 * are held to the same transform results as display objects. Each test builds its own objects, but
 * the steps inside a test build on one another, so moving or adding a step changes the values
 * expected after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/Bitmap.h"
#include "kit/BitmapData.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/Shape.h"
#include "kit/Sprite.h"
#include "kit/Stage.h"
#include "kit/Tilemap.h"
#include "support/ErrorOf.h"

namespace kit {

namespace {

std::shared_ptr<Sprite> sprite(const std::string& name, double x = 0, double y = 0) {
  auto s = std::make_shared<Sprite>();
  s->set_name(name);
  s->set_x(x);
  s->set_y(y);
  return s;
}

// The default fill is opaque white, so the picture has no transparent pixels unless a test passes
// a fill such as 0x00000000.
std::shared_ptr<Bitmap> bitmap(int w, int h, uint32_t fill = 0xFFFFFFFF) {
  return std::make_shared<Bitmap>(BitmapData::create(w, h, true, fill));
}

// Compares edge by edge with a tolerance of 1e-9, because scaling and turning can leave rounding
// errors. The EXPECT macros don't stop the test, so one bad case reports all its wrong edges,
// labelled with what, and later cases still run.
void expectRect(const Rectangle& got, const Rectangle& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what << " " << got.toString();
  EXPECT_NEAR(got.y, want.y, 1e-9) << what << " " << got.toString();
  EXPECT_NEAR(got.width, want.width, 1e-9) << what << " " << got.toString();
  EXPECT_NEAR(got.height, want.height, 1e-9) << what << " " << got.toString();
}

}  // namespace

TEST(DisplayObject, TransformPropertiesFollowThePlatform) {
  auto s = sprite("s", 5, 6);
  s->set_rotation(270);
  // Angles read back wrapped into the half turn either side of zero: 270 - 360 = -90, and further
  // down -190 + 360 = 170.
  EXPECT_EQ(s->get_rotation(), -90);
  EXPECT_EQ(s->get_matrix(), Matrix(0, -1, 1, 0, 5, 6));  // quarter turns are exact
  s->set_rotation(-190);
  EXPECT_NEAR(s->get_rotation(), 170, 1e-12);
  s->set_rotation(0);
  s->set_scaleX(-1);
  EXPECT_EQ(s->get_matrix(), Matrix(-1, 0, 0, 1, 5, 6));
  s->set_rotation(90);
  s->set_scaleY(2);
  // The horizontal scale of -1 set earlier is still in force. With cosine 0 and sine 1, the first
  // column is (0, 1) times -1 and the second is (-1, 0) times 2, which gives 0, -1, -2, 0.
  EXPECT_EQ(s->get_matrix(), Matrix(0, -1, -2, 0, 5, 6));
  // A mirroring matrix reads back as a half turn with a negative vertical scale.
  s->set_matrix(Matrix(-1, 0, 0, 1, 1, 2));
  // The first column (-1, 0) has length 1 and points at 180 degrees, so scaleX comes out positive.
  // The negative determinant then has to show up as the minus sign on scaleY.
  EXPECT_EQ(s->get_scaleX(), 1);
  EXPECT_EQ(s->get_scaleY(), -1);
  EXPECT_EQ(s->get_rotation(), 180);
  EXPECT_EQ(s->get_x(), 1);
  // Alpha is clamped to 0 to 1 on the way in, so 1.5 reads back as 1 and -0.5 as 0.
  s->set_alpha(1.5);
  EXPECT_EQ(s->get_alpha(), 1);
  s->set_alpha(-0.5);
  EXPECT_EQ(s->get_alpha(), 0);
  // A NaN angle leaves the rotation as it was, here the 180 that came from the matrix.
  s->set_rotation(std::nan(""));
  EXPECT_EQ(s->get_rotation(), 180);
}

// A chain stage > outer (moved, scaled) > clip (scroll rectangle) > inner
// (moved) > a 20 x 10 picture.
TEST(DisplayObject, BoundsAndCoordinatesThroughNestedTransformsAndScrollRects) {
  auto stage = std::make_shared<Stage>(800, 600);
  auto outer = sprite("outer", 100, 50);
  outer->set_scaleX(2);
  outer->set_scaleY(3);
  auto clip = sprite("clip", 10, 0);
  // The scroll rectangle does two things: it moves the content by (-4, -2), and it replaces the
  // content's extent with its own 8 x 6 when the clip or a parent is measured.
  clip->set_scrollRect(Rectangle(4, 2, 8, 6));
  auto inner = sprite("inner", 3, 1);
  auto pic = bitmap(20, 10);
  stage->addChild(outer);
  outer->addChild(clip);
  clip->addChild(inner);
  inner->addChild(pic);

  struct Case {
    const DisplayObject* object;
    const DisplayObject* space;
    Rectangle want;
  };
  // Each row asks for an object's bounds in the coordinates of space, where null means global. In
  // outer, inner starts at x = 10 - 4 + 3 = 9 and y = 0 - 2 + 1 = -1. Globally that becomes 100 +
  // 2 * 9 = 118 and 50 + 3 * -1 = 47, with the 20 x 10 picture scaled to 40 x 30.
  const Case cases[] = {
      {pic.get(), pic.get(), {0, 0, 20, 10}},
      {pic.get(), inner.get(), {0, 0, 20, 10}},
      {pic.get(), clip.get(), {3, 1, 20, 10}},      // content coordinates of the clip
      {inner.get(), outer.get(), {9, -1, 20, 10}},  // shifted by the scroll offset
      {clip.get(), clip.get(), {4, 2, 8, 6}},       // the scroll rectangle itself
      {clip.get(), outer.get(), {10, 0, 8, 6}},
      {clip.get(), nullptr, {120, 50, 16, 18}},
      {outer.get(), stage.get(), {120, 50, 16, 18}},
      {pic.get(), nullptr, {118, 47, 40, 30}},  // not cut by the clip
  };
  for (const Case& c : cases)
    expectRect(c.object->getBounds(c.space), c.want,
               c.object->get_name() + " in " + (c.space ? "space" : "global"));

  // Width and height are measured in the parent's coordinates, after the object's own scale: the 8
  // x 6 scroll rectangle times 2 and 3.
  EXPECT_EQ(outer->get_width(), 16);
  EXPECT_EQ(outer->get_height(), 18);
  const Point g = pic->localToGlobal(Point(1, 1));
  // The picture's origin is at (118, 47) globally, so its point (1, 1) lands at 118 + 2 = 120 and
  // 47 + 3 = 50. That is also the clip's visible corner, which is why the same point maps back to
  // the scroll offset (4, 2) in the clip.
  EXPECT_EQ(g, Point(120, 50));
  EXPECT_NEAR(pic->globalToLocal(g).x, 1, 1e-12);
  EXPECT_NEAR(pic->globalToLocal(g).y, 1, 1e-12);
  EXPECT_NEAR(clip->globalToLocal(Point(120, 50)).x, 4, 1e-12);
  EXPECT_NEAR(clip->globalToLocal(Point(120, 50)).y, 2, 1e-12);
  // Rotation turns the bounds' corners: a quarter turn of the picture.
  pic->set_rotation(90);
  expectRect(pic->getBounds(inner.get()), {-10, 0, 10, 20}, "turned picture");
  // Width and height set the scale.
  auto lone = bitmap(20, 10);
  // The scale is the wanted size divided by the unscaled size: 50 / 20 = 2.5 and 5 / 10 = 0.5.
  lone->set_width(50);
  lone->set_height(5);
  EXPECT_EQ(lone->get_scaleX(), 2.5);
  EXPECT_EQ(lone->get_scaleY(), 0.5);
  // Hidden children do not count; an empty sprite's bounds sit at its origin.
  auto holder = sprite("holder", 7, 8);
  auto hidden = bitmap(50, 50);
  hidden->set_visible(false);
  holder->addChild(hidden);
  expectRect(holder->getBounds(nullptr), {7, 8, 0, 0}, "empty");
}

TEST(DisplayObject, HitTestsByBoxAndByShape) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto holder = sprite("holder", 10, 10);
  auto bd = BitmapData::create(4, 4, true, 0x00000000);
  bd->setPixel32(1, 1, 0x01FFFFFF);  // barely visible still hits
  auto pic = std::make_shared<Bitmap>(bd);
  pic->set_scaleX(-1);  // mirrored: covers x 7 ... 11 in holder's parent
  pic->set_x(4);
  holder->addChild(pic);
  auto shape = std::make_shared<Shape>();
  shape->get_graphics().beginFill(0xFF0000);
  // The last argument is the full width of the corner ellipse, so the corner radius is 5. Global
  // (12, 42) is (2, 2) in the shape, about 4.2 from the corner's centre (5, 5) and so inside;
  // (10.3, 40.3) is about 6.6 away and so cut off.
  shape->get_graphics().drawRoundRect(0, 0, 20, 20, 10);
  shape->get_graphics().endFill();
  shape->set_y(30);
  holder->addChild(shape);
  stage->addChild(holder);
  struct Case {
    const DisplayObject* object;
    double x, y;
    bool box, shapeTest;
  };
  // Points are global. For (12.5, 11.5), taking off the holder's (10, 10) gives (2.5, 1.5), and
  // undoing the mirror gives x = 4 - 2.5 = 1.5, which falls in pixel (1, 1). At 13.5 the same
  // steps give x = 0.5, a transparent pixel that is still inside the box.
  const Case cases[] = {
      {pic.get(), 12.5, 11.5, true, true},   // the visible pixel (mirrored to x 2 ... 3)
      {pic.get(), 13.5, 11.5, true, false},  // a transparent pixel: box only
      {pic.get(), 10.2, 10.2, true, false},
      {pic.get(), 14.5, 11.5, false, false},
      {holder.get(), 12.5, 11.5, true, true},  // through the container
      {holder.get(), 13.5, 11.5, true, false},
      {shape.get(), 12, 42, true, true},       // inside the rounded rectangle
      {shape.get(), 10.3, 40.3, true, false},  // in a cut corner
      {shape.get(), 29.9, 59.9, true, false},  // the opposite cut corner
      {shape.get(), 20, 50, true, true},
      {holder.get(), 20, 50, true, true},
      {holder.get(), 25, 20, true, false},  // between the two children
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.object->hitTestPoint(c.x, c.y, false), c.box) << c.x << "," << c.y;
    EXPECT_EQ(c.object->hitTestPoint(c.x, c.y, true), c.shapeTest) << c.x << "," << c.y;
  }
  // A scroll rectangle cuts the shape test.
  holder->set_scrollRect(Rectangle(0, 0, 2, 2));
  // In the holder this point is (2.5, 1.5), beyond the rectangle's right edge at 2, so the pixel
  // that was hit before no longer counts.
  EXPECT_FALSE(holder->hitTestPoint(12.5, 11.5, true));
  // Clearing the scroll rectangle brings back the holder's full extent, which the object tests
  // below depend on.
  holder->set_scrollRect(std::nullopt);
  EXPECT_TRUE(holder->hitTestObject(*shape));
  auto far = bitmap(2, 2);
  far->set_x(90);
  stage->addChild(far);
  EXPECT_FALSE(far->hitTestObject(*holder));
}

TEST(DisplayObjectContainer, ChildOperationsAndTheirErrors) {
  auto a = sprite("a");
  auto b = sprite("b");
  auto c = sprite("c");
  auto root = sprite("root");
  root->addChild(a);
  root->addChild(b);
  root->addChildAt(c, 0);
  // Joins the child names from bottom to top, so one short string shows the whole order after each
  // operation.
  const auto names = [&] {
    std::string s;
    for (const auto& o : root->children()) s += o->get_name();
    return s;
  };
  EXPECT_EQ(names(), "cab");
  root->addChild(c);  // moves to the top
  EXPECT_EQ(names(), "abc");
  root->setChildIndex(*c, 0);
  EXPECT_EQ(names(), "cab");
  root->swapChildren(*c, *b);
  EXPECT_EQ(names(), "bac");
  root->swapChildrenAt(0, 2);
  EXPECT_EQ(names(), "cab");
  EXPECT_EQ(root->getChildByName("a"), a);
  EXPECT_EQ(root->getChildByName("zz"), nullptr);
  EXPECT_EQ(root->getChildIndex(*b), 2);
  a->addChild(b);  // reparenting takes it from root
  EXPECT_EQ(names(), "ca");
  EXPECT_EQ(b->get_parent(), a.get());
  // The search covers the whole subtree and includes the container itself: b is now a grandchild
  // of root, and root contains root.
  EXPECT_TRUE(root->contains(b.get()));
  EXPECT_TRUE(root->contains(root.get()));
  EXPECT_FALSE(a->contains(c.get()));

  const auto lone = sprite("lone");
  struct Case {
    std::function<void()> call;
    std::string error;
  };
  // All rows run against the same tree, root holding c and a, with b under a. Inserting accepts
  // one index past the last child, so addChildAt allows 0 to 2, while calls that need an existing
  // child allow 0 to 1.
  const Case cases[] = {
      {[&] { root->addChild(nullptr); }, "addChild: the child is null"},
      {[&] { b->addChild(root); }, "addChild: an object cannot be added to itself or to an object below it"},
      {[&] { root->addChild(root); },
       "addChild: an object cannot be added to itself or to an object below it"},
      {[&] { root->addChildAt(lone, 3); }, "addChildAt: index 3 is outside the children 0 to 2"},
      {[&] { root->removeChild(*lone); },
       "removeChild: the object \"lone\" is not a child of this container"},
      {[&] { root->removeChildAt(-1); }, "removeChildAt: index -1 is outside the children 0 to 1"},
      {[&] { lone->getChildAt(0); }, "getChildAt: index 0 is outside the children (there are none)"},
      {[&] { root->setChildIndex(*a, 2); }, "setChildIndex: index 2 is outside the children 0 to 1"},
      {[&] { root->removeChildren(2); }, "removeChildren: index 2 is outside the children 0 to 1"},
      {[&] { root->addChild(std::make_shared<Stage>()); }, "addChild: the stage cannot be a child"},
  };
  for (const Case& k : cases) EXPECT_EQ(errorOf(k.call), k.error);
  // The refused calls must leave the tree untouched, including those that fail after naming a
  // valid child.
  EXPECT_EQ(names(), "ca");
  lone->removeChildren();  // nothing to remove is fine
  root->removeChildren();
  EXPECT_EQ(root->get_numChildren(), 0);
  EXPECT_EQ(a->get_parent(), nullptr);
}

TEST(DisplayObjectContainer, StageEventsReachEveryObjectOfAMovedSubtree) {
  auto stage = std::make_shared<Stage>(10, 10);
  auto branch = sprite("branch");
  auto leaf = sprite("leaf");
  auto pic = bitmap(1, 1);
  pic->set_name("pic");
  branch->addChild(leaf);
  leaf->addChild(pic);
  std::vector<std::string> log;
  // Every object in the branch listens for all four events and logs listener, type and target. A
  // listener that differs from the target therefore shows that the event bubbled.
  for (DisplayObject* o : std::vector<DisplayObject*>{branch.get(), leaf.get(), pic.get()}) {
    for (const char* type :
         {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE}) {
      o->addEventListener(type, [&log, o](Event& e) {
        log.push_back(o->get_name() + ":" + e.get_type() + ":" +
                      DisplayObject::fromTarget(e.get_target())->get_name());
      });
    }
  }
  stage->addChild(branch);
  // Only the object that was added gets the added event, while addedToStage goes to each object of
  // the subtree, parents first. It doesn't bubble, or branch would also log the ones aimed at leaf
  // and pic.
  EXPECT_EQ(log, (std::vector<std::string>{"branch:added:branch", "branch:addedToStage:branch",
                                           "leaf:addedToStage:leaf", "pic:addedToStage:pic"}));
  log.clear();
  auto other = sprite("other");
  other->addChild(leaf);  // off the stage now
  // The removed event reaches branch, so it is sent while leaf is still attached to its old
  // parent. The stage notices for the subtree follow, and added comes last. No addedToStage
  // appears, because other is not on a stage.
  EXPECT_EQ(
      log, (std::vector<std::string>{"leaf:removed:leaf", "branch:removed:leaf", "leaf:removedFromStage:leaf",
                                     "pic:removedFromStage:pic", "leaf:added:leaf"}));
  EXPECT_EQ(pic->get_stage(), nullptr);
  EXPECT_EQ(branch->get_stage(), stage.get());
}

TEST(DisplayObjectContainer, ObjectsUnderAPointInDrawingOrder) {
  auto stage = std::make_shared<Stage>(100, 100);
  auto button = sprite("button", 10, 10);
  button->get_graphics().beginFill(0x00FF00);
  button->get_graphics().drawRect(0, 0, 30, 30);
  button->get_graphics().endFill();
  auto icon = bitmap(10, 10, 0x00000000);  // transparent: the rectangle counts
  icon->set_name("icon");
  button->addChild(icon);
  auto hidden = bitmap(100, 100);
  hidden->set_visible(false);
  auto under = bitmap(100, 100);
  under->set_name("under");
  auto off = sprite("off");  // not mouse-enabled: still listed
  off->set_mouseEnabled(false);
  off->addChild(bitmap(100, 100));
  off->getChildAt(0)->set_name("offpic");
  stage->addChild(under);
  stage->addChild(button);
  stage->addChild(hidden);
  stage->addChild(off);
  std::string names;
  for (const auto& o : stage->getObjectsUnderPoint(Point(15, 15))) names += o->get_name() + " ";
  // The list runs from back to front, with button's own drawing ahead of its child icon. The
  // sprite off is absent because it draws nothing itself; only its picture is listed.
  EXPECT_EQ(names, "under button icon offpic ");
  names.clear();
  for (const auto& o : stage->getObjectsUnderPoint(Point(35, 35))) names += o->get_name() + " ";
  // The button covers 10 to 40 and still contains 35, but the icon ends at 20 and drops out.
  EXPECT_EQ(names, "under button offpic ");
}

TEST(Tiles, ContainersKeepOrderAndParents) {
  auto set = std::make_shared<Tileset>(BitmapData::create(8, 8));
  // addRect returns the index of the new rectangle, counting from 0, and getRect gives an empty
  // rectangle for an index that was not added.
  EXPECT_EQ(set->addRect(Rectangle(0, 0, 4, 4)), 0);
  EXPECT_EQ(set->addRect(Rectangle(4, 0, 4, 4)), 1);
  EXPECT_EQ(set->getRect(1), Rectangle(4, 0, 4, 4));
  EXPECT_EQ(set->getRect(7), Rectangle());
  Tilemap map(100, 50, set);
  auto group = std::make_shared<TileContainer>();
  auto t1 = std::make_shared<Tile>(0, 1, 1);
  auto t2 = std::make_shared<Tile>(1, 2, 2);
  map.addTile(group);
  group->addTile(t1);
  group->addTile(t2);
  group->addTileAt(t2, 0);  // moves it
  EXPECT_EQ(group->getTileAt(0), t2);
  EXPECT_EQ(group->getTileIndex(*t1), 1);
  EXPECT_EQ(t1->get_parent(), group.get());
  EXPECT_TRUE(map.contains(t1.get()));
  map.addTile(t1);  // reparented to the top
  EXPECT_EQ(group->get_numTiles(), 1);
  EXPECT_EQ(map.get_numTiles(), 2);
  // Unlike the display containers, tile containers report a bad index or a tile that isn't a child
  // through the return value, null or -1, and not by an error.
  EXPECT_EQ(group->getTileAt(5), nullptr);
  EXPECT_EQ(group->getTileIndex(*t1), -1);
  EXPECT_EQ(map.removeTile(*t1), t1);
  EXPECT_EQ(t1->get_parent(), nullptr);
  EXPECT_EQ(group->addTile(std::static_pointer_cast<Tile>(group)), nullptr);  // not into itself
  t2->set_scaleX(-1);
  t2->set_originX(2);
  // The origin is taken off before scaling: x = (0 - 2) * -1 + 2 = 4, while y stays at the tile's
  // 2.
  EXPECT_EQ(t2->getFullMatrix().transformPoint(Point(0, 0)), Point(4, 2));
}

// Tiles keep scale, rotation and alpha exactly as display objects do: the
// same steps on both read back the same values and the same matrix.
TEST(Tiles, TransformPropertiesMatchDisplayObjects) {
  auto s = sprite("s", 5, 6);
  Tile t(0, 5, 6);
  // Applies one step to the sprite and the tile, then compares everything they read back. The step
  // is a generic lambda, so the two types need only setters of the same names. State carries over
  // between calls: "quarter" still has the -1 scale from "mirror".
  const auto both = [&](const std::string& what, const auto& step) {
    step(*s);
    step(t);
    EXPECT_EQ(t.get_matrix(), s->get_matrix()) << what;
    EXPECT_EQ(t.get_scaleX(), s->get_scaleX()) << what;
    EXPECT_EQ(t.get_scaleY(), s->get_scaleY()) << what;
    EXPECT_EQ(t.get_rotation(), s->get_rotation()) << what;
    EXPECT_EQ(t.get_alpha(), s->get_alpha()) << what;
  };
  both("270", [](auto& o) { o.set_rotation(270); });
  EXPECT_EQ(t.get_matrix(), Matrix(0, -1, 1, 0, 5, 6));
  both("-190", [](auto& o) { o.set_rotation(-190); });
  both("mirror", [](auto& o) {
    o.set_rotation(0);
    o.set_scaleX(-1);
  });
  both("quarter", [](auto& o) {
    o.set_rotation(90);
    o.set_scaleY(2);
  });
  EXPECT_EQ(t.get_matrix(), Matrix(0, -1, -2, 0, 5, 6));
  both("33", [](auto& o) { o.set_rotation(33); });
  both("matrix", [](auto& o) { o.set_matrix(Matrix(-1, 0, 0, 1, 1, 2)); });
  EXPECT_EQ(t.get_rotation(), 180);
  EXPECT_EQ(t.get_scaleY(), -1);
  // The first column is zero, so the matrix alone fixes no horizontal direction. Only agreement
  // between the two types is checked here, not a particular angle.
  both("collapsed", [](auto& o) { o.set_matrix(Matrix(0, 0, 0, 3, 1, 2)); });
  // NaN never equals itself, so the comparisons would fail if either object stored it.
  both("NaN", [](auto& o) { o.set_rotation(std::nan("")); });
  both("alpha", [](auto& o) { o.set_alpha(1.5); });
  EXPECT_EQ(t.get_alpha(), 1);
  // Unlike a NaN rotation, which is ignored, a NaN alpha becomes 0.
  both("alpha NaN", [](auto& o) { o.set_alpha(std::nan("")); });
  EXPECT_EQ(t.get_alpha(), 0);
  both("alpha half", [](auto& o) { o.set_alpha(0.25); });
}

}  // namespace kit
