// Where a stamp's imprint lands: the real tray with our inks over
// documents on the desk, the booth's landing rule (the topmost document
// that takes stamps and lies under the imprint takes it; stamp links are
// pressed only on documents above it), as a table of desks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "booth/paper/Paper.h"
#include "booth/paper/PaperFixture.h"
#include "booth/stamps/StampBar.h"
#include "booth/stamps/StampInk.h"
#include "core/Stater.h"
#include "kit/Bitmap.h"
#include "kit/BitmapData.h"

namespace booth {
namespace {

// Presses a real approval stamp over documents built from small XML definitions, one table row at
// a time. The tray hands each imprint to a callback, which passes it to StampInk::land with the
// documents sorted topmost first and records the result. The test then compares that record, the
// links clicked and the page pixels before and after with what the row expects. The tray must be
// open and at rest before the imprint's corner is measured, because every sheet is placed relative
// to it.
const char* const kLandingSlip = R"(
<paper id="Slip" outer="T-Outer.png" fromtraveler="true" stampable="true" rotate="false">
  <page id="p0" image="T-Plain.png"/>
</paper>)";

// Unlike the slip it has no stampable attribute, and the rows count on that.
const char* const kLandingNote = R"(
<paper id="Note" outer="T-Outer.png" fromtraveler="true" rotate="false">
  <page id="p0" image="T-Plain.png"/>
</paper>)";

// A paper with a wire to cut by stamping it, 10 x 8 at (15, 15).
const char* const kLandingWire = R"(
<paper id="Wire" outer="T-Outer.png" rotate="false">
  <page id="p0" image="T-Plain.png">
    <mark text="CUT" link="#timebomb-wire0" pos="15 15" stamplinksize="10 8"/>
  </page>
</paper>)";

class StampLandingTest : public PaperTest {
 protected:
  void SetUp() override {
    PaperTest::SetUp();
    day.set(false, nullptr, 1982, 10, 23);
    barLayer = std::make_shared<kit::Sprite>();
    root->addChild(barLayer);
    reasonLayer = std::make_shared<kit::Sprite>();
    reasonLayer->set_x(Layout::current().desk.x);
    root->addChild(reasonLayer);
    tray = std::make_shared<StampBar>(day, root);
    tray->addToParent(*barLayer, *reasonLayer);
    tray->set_whenApplyInk(
        [this](ApprovalType type, const std::shared_ptr<kit::BitmapData>& ink, const kit::Point& at) {
          landings.push_back(StampInk::land(sorted(), type, ink, at, *deskLayer));
          inkAt = at;
        });
    tray->set_open(true);
    // Sixty-one frames, just over a second, let the tray finish opening; a corner measured while
    // it still moved would misplace every sheet.
    Stater::stepAll(1.0 / 60);
    for (int i = 0; i < 60; ++i) Stater::stepAll(1.0 / 60);
  }

  void TearDown() override {
    // The tray goes before the base fixture, since it was built with root and its callback
    // captures this test.
    tray->dispose();
    tray.reset();
    PaperTest::TearDown();
  }

  // The documents, topmost first, as the booth sorts them.
  std::vector<Paper*> sorted() const {
    std::vector<Paper*> out;
    for (const auto& p : papers) out.push_back(p.get());
    // A higher child index is drawn later and so lies on top, hence the descending order. Only the
    // copy is sorted: papers keeps the order of laying, which the row indexes rely on.
    std::stable_sort(out.begin(), out.end(), [this](Paper* a, Paper* b) {
      return deskLayer->getChildIndex(*a->deskItem) > deskLayer->getChildIndex(*b->deskItem);
    });
    return out;
  }

  // The approval stamp's imprint corner, pressed, in booth coordinates.
  kit::Point inkCorner() const {
    const auto& stamp = *tray->approvedStamp;
    return deskLayer->globalToLocal(stamp.get_parent()->localToGlobal(stamp.inkCorner()));
  }

  std::shared_ptr<kit::BitmapData> page(const Paper& p) const {
    // This is the page's live bitmap, so a caller who wants to keep its present state must clone
    // it.
    return p.deskItem->openPage().get_bitmapData();
  }

  altdate::Gregorian day;
  std::shared_ptr<kit::Sprite> barLayer;
  std::shared_ptr<kit::Sprite> reasonLayer;
  std::shared_ptr<StampBar> tray;
  std::vector<StampInk::Landing> landings;
  // In stage coordinates, unlike inkCorner(), which gives booth coordinates.
  kit::Point inkAt;
};

TEST_F(StampLandingTest, TheTopmostDocumentThatTakesStampsUnderTheImprintTakesIt) {
  struct Sheet {
    const char* kind;
    // Negative offsets put the imprint inside the page: (-10, -10) places its corner at (10, 10)
    // on the page.
    double dx, dy;  // the page's corner from the imprint's corner
  };
  struct Row {
    const char* what;
    std::vector<Sheet> sheets;  // bottom first
    int stamped;                // index into sheets, -1 for none
    int linkPressed;            // index into sheets, -1 for none
  };
  // The imprint is 52 x 24, so offsets of 52 across or 24 down are the first that miss. A wire at
  // (-20, -20) has the imprint starting at (20, 20) on its page, which overlaps the link's last 5
  // columns and 3 rows.
  const std::vector<Row> rows = {
      {"a slip under the whole imprint", {{kLandingSlip, -10, -10}}, 0, -1},
      {"a note, which takes no stamps: nothing", {{kLandingNote, -10, -10}}, -1, -1},
      {"the imprint half over a slip's corner", {{kLandingSlip, 30, 10}}, 0, -1},
      {"just beside a slip: nothing", {{kLandingSlip, 52, 0}}, -1, -1},
      {"just above a slip: nothing", {{kLandingSlip, -10, 24}}, -1, -1},
      {"two slips overlapping: the upper", {{kLandingSlip, -10, -10}, {kLandingSlip, -20, -5}}, 1, -1},
      {"a note over a slip: the slip below", {{kLandingSlip, -10, -10}, {kLandingNote, -10, -10}}, 0, -1},
      {"a wire over a slip: the slip, and the wire is cut",
       {{kLandingSlip, -10, -10}, {kLandingWire, -20, -20}},
       0,
       1},
      {"a wire under a slip: the slip only", {{kLandingWire, -20, -20}, {kLandingSlip, -10, -10}}, 1, -1},
      {"a wire alone: cut, nothing stamped", {{kLandingWire, -20, -20}}, -1, 0},
  };
  const kit::Point corner = inkCorner();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Sheets left from the previous row could take the stamp, and papers[i] must match sheets[i].
    papers.clear();
    deskLayer->removeChildren();
    wallLayer->removeChildren();
    landings.clear();
    std::vector<std::string> links;
    std::vector<std::shared_ptr<kit::BitmapData>> before;
    for (size_t i = 0; i < row.sheets.size(); ++i) {
      Paper& p = paper(kind(row.sheets[i].kind), static_cast<int32_t>(i), 0);
      p.deskItem->set_x(corner.x + row.sheets[i].dx);
      p.deskItem->set_y(corner.y + row.sheets[i].dy);
      p.whenUnhandledLinkClicked = [&links](Paper&, const std::string& link, const kit::Rectangle&) {
        links.push_back(link);
      };
      before.push_back(page(p)->clone());
    }
    tray->approvedStamp->press();
    // A second and a half for the press to play out before the results are read.
    for (int i = 0; i < 90; ++i) Stater::stepAll(1.0 / 60);
    ASSERT_EQ(landings.size(), 1u);
    // The stage shows the booth at twice its size, so a corner at (100, 50) arrives as (200, 100).
    EXPECT_EQ(inkAt, kit::Point(2 * corner.x, 2 * corner.y));
    EXPECT_EQ(landings[0].stamped, row.stamped < 0 ? nullptr : papers[row.stamped].get());
    EXPECT_EQ(landings[0].linkPressed, row.linkPressed < 0 ? nullptr : papers[row.linkPressed].get());
    EXPECT_EQ(links,
              row.linkPressed < 0 ? std::vector<std::string>{} : std::vector<std::string>{"#timebomb-wire0"});
    for (size_t i = 0; i < papers.size(); ++i) {
      const auto now = page(*papers[i]);
      const kit::Rectangle all = now->get_rect();
      const bool changed = now->getVector(all) != before[i]->getVector(all);
      // Exactly the stamped sheet may change; a wire whose link was pressed keeps its pixels.
      EXPECT_EQ(changed, static_cast<int>(i) == row.stamped) << i;
      if (!changed) continue;
      // Only under the imprint, 52 x 24, did the page change.
      const kit::Point at(-row.sheets[i].dx, -row.sheets[i].dy);
      // Clipped to the page: for the sheet at (30, 10) the imprint starts at (-30, -10), leaving
      // at most 22 x 14 pixels from the page's corner.
      const kit::Rectangle under = kit::Rectangle(at.x, at.y, 52, 24).intersection(all);
      for (int32_t y = 0; y < all.height; ++y) {
        for (int32_t x = 0; x < all.width; ++x) {
          if (under.contains(x, y)) continue;
          ASSERT_EQ(now->getPixel32(x, y), before[i]->getPixel32(x, y)) << x << "," << y;
        }
      }
      // The date's first digit where the ink puts it, in the ink's colour.
      if (all.contains(at.x + 8, at.y + 14)) {
        // With the sheet at (-10, -10) this reads page pixel (18, 24); at (30, 10) the digit falls
        // left of the page and is skipped.
        EXPECT_EQ(now->getPixel32(static_cast<int32_t>(at.x + 8), static_cast<int32_t>(at.y + 14)),
                  0xFF3E9A4Au);
      }
    }
  }
}

}  // namespace
}  // namespace booth
