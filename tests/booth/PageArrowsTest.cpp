// The page arrows of every paper with pages, on every day's desk: each
// paper lies where it comes to lie (laid open at the day's start, or taken
// from its place on the counter onto the desk as a player drags it across),
// and every page it has is reached by clicking its arrows, forward and back,
// and by the arrow keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "booth/BoothFixture.h"
#include "data/Days.h"
#include "data/Endlesses.h"
#include "data/Feature.h"
#include "data/PaperDefs.h"
#include "entrants/DayTables.h"
#include "entrants/Endless.h"
#include "facts/FactValue.h"
#include "kit/DisplayObjectContainer.h"
#include "kit/KeyboardEvent.h"
#include "papers/Page.h"

namespace boothtest {
namespace {

struct Arrow {
  std::string link;
  kit::Rectangle rect;  // stage
};

class PageArrowsTest : public BoothTest {
 protected:
  // The arrows the paper's open page shows (marks that lead to the next or
  // the previous page), in stage coordinates.
  static std::vector<Arrow> arrowsOf(const booth::Paper& paper) {
    std::vector<Arrow> out;
    for (const auto& child : paper.deskItem->openLook().children()) {
      const booth::MarkPtr mark = paper.getMarkFromName(child->get_name());
      if (!mark || !mark->link || (*mark->link != "#next" && *mark->link != "#prev")) continue;
      out.push_back({*mark->link, child->getBounds(nullptr)});
    }
    return out;
  }

  // The stage rectangles of the texts the open page shows besides its
  // arrows.
  static std::vector<kit::Rectangle> textsOf(const booth::Paper& paper) {
    std::vector<kit::Rectangle> out;
    for (const auto& child : paper.deskItem->openLook().children()) {
      const booth::MarkPtr mark = paper.getMarkFromName(child->get_name());
      if (!mark || mark->type != booth::MarkType::TEXT || mark->link) continue;
      const kit::Rectangle r = child->getBounds(nullptr);
      if (r.width > 0 && r.height > 0) out.push_back(r);
    }
    return out;
  }

  // The part of the stage where the open pages show: the desk on the canvas.
  kit::Rectangle deskOnStage() const {
    const kit::Point topLeft = booth->deskToStage(
        kit::Point(Layout::current().boothInnerClip.x, Layout::current().boothInnerClamp.y));
    return kit::Rectangle(topLeft.x, topLeft.y, 570 - topLeft.x, 320 - topLeft.y);
  }

  void click(const kit::Point& at) {
    stage->injectMouseMove(at.x, at.y);
    frame();
    stage->injectMouseDown(at.x, at.y);
    frame();
    stage->injectMouseUp(at.x, at.y);
    frames(2);
  }

  // Turns the paper through every page it has, by its arrows, to the last
  // and back to the first; each arrow shown must lie whole on the desk and
  // turn the page when clicked.
  void turnEveryPage(const std::string& id) {
    const kit::Rectangle desk = deskOnStage();
    for (const bool forward : {true, false}) {
      for (int guard = 0; guard < 20; ++guard) {
        booth::Paper* found = booth->findPaper(id);
        ASSERT_NE(found, nullptr) << id << " left the booth (" << state() << ")";
        booth::Paper& paper = *found;
        const int32_t page = paper.get_page();
        const int32_t target = forward ? paper.getNextPageIndex() : paper.getPrevPageIndex();
        const std::vector<Arrow> arrows = arrowsOf(paper);
        const std::vector<kit::Rectangle> texts = textsOf(paper);
        for (const Arrow& arrow : arrows) {
          EXPECT_TRUE(desk.containsRect(arrow.rect))
              << "page " << page << " arrow " << arrow.link << " at " << arrow.rect.x << "," << arrow.rect.y
              << " " << arrow.rect.width << "x" << arrow.rect.height;
          for (const kit::Rectangle& other : texts) {
            EXPECT_FALSE(other.intersects(arrow.rect))
                << "page " << page << " arrow " << arrow.link << " at " << arrow.rect.x << "," << arrow.rect.y
                << " " << arrow.rect.width << "x" << arrow.rect.height << " covers a text at " << other.x
                << "," << other.y << " " << other.width << "x" << other.height;
          }
        }
        if (target < 0) break;
        const std::string link = forward ? "#next" : "#prev";
        const auto it =
            std::find_if(arrows.begin(), arrows.end(), [&](const Arrow& a) { return a.link == link; });
        ASSERT_NE(it, arrows.end()) << "page " << page << " shows no " << link;
        click(kit::Point(std::floor(it->rect.x + it->rect.width / 2),
                         std::floor(it->rect.y + it->rect.height / 2)));
        found = booth->findPaper(id);
        ASSERT_NE(found, nullptr) << id << " left the booth (" << state() << ")";
        ASSERT_EQ(found->get_page(), target) << "page " << page << ": a click on " << link;
      }
    }
  }

  // The arrow keys turn the paper under the mouse through its pages as
  // its arrows do, to the last and back to the first.
  void turnEveryPageByKeys(const std::string& id) {
    for (const bool forward : {true, false}) {
      for (int guard = 0; guard < 20; ++guard) {
        booth::Paper* paper = booth->findPaper(id);
        ASSERT_NE(paper, nullptr) << id << " left the booth (" << state() << ")";
        const int32_t page = paper->get_page();
        const int32_t target = forward ? paper->getNextPageIndex() : paper->getPrevPageIndex();
        if (target < 0) break;
        const kit::Point over = middleOf(*paper->deskItem);
        stage->injectMouseMove(over.x, over.y);
        kit::KeyboardEvent key(kit::KeyboardEvent::KEY_DOWN,
                               forward ? kit::Keyboard::RIGHT : kit::Keyboard::LEFT);
        booth->onKeyDown(key);
        ASSERT_EQ(paper->get_page(), target)
            << "page " << page << ": the " << (forward ? "right" : "left") << " key";
      }
    }
  }

  // A paper on its place on the counter is dragged straight across onto
  // the desk, as a player takes it.
  void takeOntoDesk(booth::Paper& paper) {
    booth::DeskItem& item = *paper.deskItem;
    settle(item);
    if (item.get_placement() != booth::Placement::OUTER) return;
    const kit::Point from = middleOf(item);
    const kit::Point to(std::floor(deskOnStage().x + deskOnStage().width / 2), from.y);
    drag(from, to);
    settle(item);
    ASSERT_TRUE(item.isOnDesk()) << paper.idWithIndex;
  }

  // The kinds whose pages are read one after another (the parcel's pages
  // are its states, chosen by what is done to it).
  static std::vector<std::string> kindsWithPages() {
    std::vector<std::string> out;
    for (const auto& def : data::PaperDefs::get_defs()) {
      if (def->pages.size() > 1 && def->id != "TimeBomb" &&
          std::find(out.begin(), out.end(), def->id) == out.end()) {
        out.push_back(def->id);
      }
    }
    return out;
  }

  // The day's desk: every paper with pages that it holds, each taken onto
  // the desk in turn (so it lies on top) and read through, with a
  // transcript of three pages; then, on a day with searches, the photos of
  // a search of the first entrant. Whether the photos were read.
  bool checkDay(const std::shared_ptr<Day>& theDay) {
    buildReal(theDay);
    openBooth();
    booth->get_engine()->env->setFactValue("Transcript/NextPage0",
                                           std::make_shared<booth::FactValue>("TranscriptNext.png"));
    booth->get_engine()->env->setFactValue("Transcript/NextPage1",
                                           std::make_shared<booth::FactValue>("TranscriptNext.png"));
    if (booth::Paper* transcript = paperOfKind("Transcript")) transcript->updatePage();
    for (const std::string& kind : kindsWithPages()) readThrough(kind);
    bool photos = false;
    if (theDay->hasFeature(Feature::SEARCH)) {
      callEntrant();
      booth->get_engine()->printSearchPhoto();
      // Read while the entrant is at the window (a visit may end on its own).
      photos = until([&] {
                 booth::Paper* photo = paperOfKind("Photo");
                 return photo && photo->deskItem->isSettled();
               }) &&
               state() == "working";
      if (photos) readThrough("Photo");
    }
    booth->dispose();
    booth.reset();
    stage->removeChildren();
    return photos;
  }
  void readThrough(const std::string& kind) {
    booth::Paper* paper = paperOfKind(kind);
    if (!paper) return;
    SCOPED_TRACE(kind);
    takeOntoDesk(*paper);
    turnEveryPage(paper->idWithIndex);
    turnEveryPageByKeys(paper->idWithIndex);
  }
};

// The inspect button stands over the desk's bottom-right corner. A paper
// brought onto the desk there (the bulletin from the console, dropped
// near the desk's right edge, low or high) lies clear of the button: its
// page arrows show whole beside it, and a click on its next arrow turns
// the page instead of opening inspect mode.
TEST_F(PageArrowsTest, APaperDroppedInTheInspectButtonsCornerKeepsItsArrowsClear) {
  for (const double dropY : {315.0, 300.0, 250.0}) {
    SCOPED_TRACE("dropped at y " + std::to_string(static_cast<int>(dropY)));
    buildReal(2);
    openBooth();
    const auto overlay =
        std::dynamic_pointer_cast<kit::DisplayObjectContainer>(booth->get_inspectMode()->get_displayObject());
    ASSERT_NE(overlay, nullptr);
    const kit::Rectangle button = overlay->getChildByName("inspectUiOpenButton")->getBounds(nullptr);
    booth::Paper* bulletin = paperOfKind("Bulletin");
    ASSERT_NE(bulletin, nullptr);
    settle(*bulletin->deskItem);
    drag(middleOf(*bulletin->deskItem), kit::Point(565, dropY));
    settle(*bulletin->deskItem);
    ASSERT_TRUE(bulletin->deskItem->isOnDesk());
    const std::vector<Arrow> arrows = arrowsOf(*bulletin);
    ASSERT_FALSE(arrows.empty());
    for (const Arrow& arrow : arrows) {
      EXPECT_FALSE(arrow.rect.intersects(button))
          << arrow.link << " at " << arrow.rect.x << "," << arrow.rect.y << " " << arrow.rect.width << "x"
          << arrow.rect.height << " under the button at " << button.x << "," << button.y;
    }
    const auto next =
        std::find_if(arrows.begin(), arrows.end(), [](const Arrow& a) { return a.link == "#next"; });
    ASSERT_NE(next, arrows.end());
    const int32_t target = bulletin->getNextPageIndex();
    ASSERT_GE(target, 0);
    click(kit::Point(std::floor(next->rect.x + next->rect.width / 2),
                     std::floor(next->rect.y + next->rect.height / 2)));
    EXPECT_EQ(bulletin->get_page(), target);
    EXPECT_FALSE(booth->get_inspectMode()->get_open());
    booth->dispose();
    booth.reset();
    stage->removeChildren();
  }
}

TEST_F(PageArrowsTest, EveryPaperWithPagesTurnsThemOnEveryDaysDesk) {
  int32_t days = 0;
  int32_t photoDays = 0;
  for (int32_t n = 1; data::Days::hasDay(n); ++n, ++days) {
    SCOPED_TRACE("day " + std::to_string(n));
    if (checkDay(DayTables::getDay(n))) ++photoDays;
  }
  EXPECT_GE(days, 20);
  EXPECT_GE(photoDays, 5);
  for (const auto& course : data::Endlesses::getCourses()) {
    SCOPED_TRACE("endless " + course->id);
    checkDay(DayTables::getEndlessDay(
        std::make_shared<endless::Endless>(course, data::Endlesses::getStyles().front())));
  }
}

}  // namespace
}  // namespace boothtest
