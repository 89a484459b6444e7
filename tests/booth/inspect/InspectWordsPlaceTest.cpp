// Inspect mode's words on the real booth of story days, in English and in
// the German pack shipped beside the program: the verdict of every pair of
// things the player can pick (two facts, a fact and the booth, a rule and
// what it has nothing to do with), the hint beside the close button and the
// shutter's hint each stay inside the frame that inspect mode draws along
// the booth's edges, clear of its lines and of the shutter switch; a
// verdict that lies over a paper stands on a plate of its own (a frame a
// pixel wide round a dim fill), through which nothing of the paper shows;
// inspect mode's hint shows until two picks are answered. Measured on the
// drawn pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "booth/Booth.h"
#include "booth/BoothFixture.h"
#include "booth/inspect/InspectUi.h"
#include "booth/paper/Paper.h"
#include "booth/scene/InspectModeUi.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/PxTextField.h"
#include "support/GameLanguage.h"
#include "ui/DiagramLine.h"

namespace boothtest {
namespace {

// The pixels a display object draws where it stands in the booth.
class Ink {
 public:
  Ink(const kit::DisplayObject& object, const kit::DisplayObject& booth) {
    kit::Matrix toBooth = object.getConcatenatedMatrix();
    kit::Matrix fromStage;
    if (booth.getConcatenatedMatrix().invertInto(fromStage)) toBooth.concat(fromStage);
    const kit::Rectangle bounds = object.getBounds(&booth);
    x0_ = static_cast<int32_t>(std::floor(bounds.x)) - 1;
    y0_ = static_cast<int32_t>(std::floor(bounds.y)) - 1;
    w_ = static_cast<int32_t>(std::ceil(bounds.width)) + 3;
    h_ = static_cast<int32_t>(std::ceil(bounds.height)) + 3;
    toBooth.translate(-x0_, -y0_);
    kit::BitmapData picture(w_, h_, true, 0);
    picture.draw(object, &toBooth);
    on_.assign(static_cast<size_t>(w_ * h_), false);
    for (int32_t y = 0; y < h_; ++y)
      for (int32_t x = 0; x < w_; ++x)
        on_[static_cast<size_t>(y * w_ + x)] = (picture.getPixel32(x, y) >> 24) != 0;
  }
  // Several objects' pixels in one.
  static Ink of(const std::vector<const kit::DisplayObject*>& objects, const kit::DisplayObject& booth) {
    Ink all(*objects.front(), booth);
    for (size_t i = 1; i < objects.size(); ++i) all.add(Ink(*objects[i], booth));
    return all;
  }

  // Whether the booth's pixel (x, y) is drawn.
  bool at(int32_t x, int32_t y) const {
    x -= x0_, y -= y0_;
    return x >= 0 && y >= 0 && x < w_ && y < h_ && on_[static_cast<size_t>(y * w_ + x)];
  }
  // The box of every pixel drawn, in the booth; empty without any.
  kit::Rectangle box() const {
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    forEach([&](int32_t x, int32_t y) {
      left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
      bottom = std::max(bottom, y);
    });
    if (right < left) return {};
    return kit::Rectangle(left, top, right - left + 1, bottom - top + 1);
  }
  // Whether a pixel of this one lies within `apart` pixels of one of
  // `other`'s (touching counts).
  bool near(const Ink& other, int32_t apart) const {
    bool found = false;
    forEach([&](int32_t x, int32_t y) {
      for (int32_t dy = -apart; dy <= apart && !found; ++dy)
        for (int32_t dx = -apart; dx <= apart && !found; ++dx) found = other.at(x + dx, y + dy);
    });
    return found;
  }

 private:
  template <typename F>
  void forEach(const F& f) const {
    for (int32_t y = 0; y < h_; ++y)
      for (int32_t x = 0; x < w_; ++x)
        if (on_[static_cast<size_t>(y * w_ + x)]) f(x + x0_, y + y0_);
  }
  // Grows to hold another's pixels too.
  void add(const Ink& other) {
    const int32_t x0 = std::min(x0_, other.x0_), y0 = std::min(y0_, other.y0_);
    const int32_t x1 = std::max(x0_ + w_, other.x0_ + other.w_),
                  y1 = std::max(y0_ + h_, other.y0_ + other.h_);
    std::vector<bool> on(static_cast<size_t>((x1 - x0) * (y1 - y0)), false);
    for (const Ink* ink : {static_cast<const Ink*>(this), &other})
      ink->forEach(
          [&](int32_t x, int32_t y) { on[static_cast<size_t>((y - y0) * (x1 - x0) + (x - x0))] = true; });
    x0_ = x0, y0_ = y0, w_ = x1 - x0, h_ = y1 - y0;
    on_ = std::move(on);
  }

  int32_t x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
  std::vector<bool> on_;
};

class InspectWordsPlaceTest : public BoothTest {
 protected:
  booth::InspectUi& inspect() {
    return *std::dynamic_pointer_cast<booth::InspectModeUi>(booth->get_inspectMode())->get_ui();
  }
  // The booth of the day opened for the shift: empty with the shutter down
  // (and its hint up), or with the next entrant at the window and his
  // papers spread over the desk beside the rule book.
  void scene(int32_t dayNumber, bool entrant) {
    buildReal(dayNumber);
    openBooth();
    if (!entrant) {
      frames(60 * static_cast<int32_t>(booth::Booth::kShutterHintDelay + 1));
      return;
    }
    callEntrant();
    const kit::Point spots[] = {{250, 103 + 150}, {420, 103 + 60}, {480, 103 + 170}, {330, 103 + 40}};
    size_t n = 0;
    for (booth::Paper* paper : entrantPapers()) {
      settle(*paper->deskItem);
      if (!paper->deskItem->isOnDesk()) drag(middleOf(*paper->deskItem), spots[n++ % 4]);
      settle(*paper->deskItem);
    }
  }
};

TEST_F(InspectWordsPlaceTest, VerdictsAndHintsStayInsideTheFrameClearOfItsLinesAndTheSwitch) {
  struct Scene {
    int32_t day;
    bool entrant;
  };
  // The rule book alone with the shutter's hint; an entrant's papers over
  // the desk on the days of entry slips and of envoys.
  const Scene scenes[] = {{2, false}, {7, true}, {12, true}};
  // build/inspect-words-sheet.png: each scene with the longest verdict
  // between the picks farthest apart.
  auto sheet = kit::BitmapData::create(570, 1, false, 0xFF1E2029);
  for (const std::string code : {"", "de"}) {
    support::useGameLanguage(code);
    for (const Scene& s : scenes) {
      SCOPED_TRACE((code.empty() ? std::string("English") : code) + ", day " + std::to_string(s.day) +
                   (s.entrant ? ", an entrant's papers on the desk" : ", the booth empty"));
      scene(s.day, s.entrant);
      inspect().set_open(true);
      frames(60);
      ASSERT_EQ(inspect().get_surroundT(), 1) << "the frame is drawn whole";
      std::vector<const kit::DisplayObject*> lines;
      for (const auto& line : inspect().surroundLines) lines.push_back(line.get());
      const Ink frame = Ink::of(lines, *booth);
      const Ink shutterSwitch(*booth::BoothPeer::layer(*booth, "shutter switch"), *booth);
      const Ink shutterHint(booth::BoothPeer::shutterHint(*booth), *booth);
      // Inside the frame: its lines stand 6 pixels inside the booth's edges.
      const kit::Rectangle inside(7, 7, 570 - 14, 217 - 14);

      std::vector<std::pair<std::string, const kit::DisplayObject*>> hints = {
          {"inspect mode's hint", inspect().instructionsTextField.get()}};
      if (!s.entrant) {
        ASSERT_TRUE(booth::BoothPeer::shutterHint(*booth).get_visible());
        hints.emplace_back("the shutter's hint", &booth::BoothPeer::shutterHint(*booth));
      }
      for (const auto& [name, hint] : hints) {
        const Ink bar(*hint, *booth);
        EXPECT_FALSE(bar.near(frame, 1))
            << name << " at " << bar.box().toString() << " touches the frame's lines";
        EXPECT_FALSE(bar.near(shutterSwitch, 0)) << name << " lies over the switch";
      }

      std::vector<booth::Inspectable> picks;
      for (const booth::Inspectable& i : booth->getAllVisibleInspectables())
        if (i.selectable) picks.push_back(i);
      ASSERT_GE(picks.size(), 6u);
      // For the sheet: the longest verdict between the picks farthest apart.
      std::pair<double, std::vector<booth::Inspectable>> hardest(-1, {});
      for (size_t a = 0; a < picks.size(); ++a) {
        for (size_t b = a + 1; b < picks.size(); ++b) {
          if (picks[a].isParentOf(picks[b]) || picks[b].isParentOf(picks[a])) continue;
          inspect().selectedInspectables = {picks[a], picks[b]};
          inspect().updateOverlay();
          const pxBitmapFont::PxTextField& verdict = *inspect().discrepancyTextField;
          const Ink ink(verdict, *booth);
          const kit::Rectangle box = ink.box();
          const std::string pair = picks[a].factPath + " and " + picks[b].factPath + ": \"" +
                                   verdict.get_text() + "\" at " + box.toString();
          EXPECT_TRUE(box.width > 0 && inside.containsRect(box))
              << pair << " leaves the frame (picks at " << picks[a].rect.toString() << " and "
              << picks[b].rect.toString() << ")";
          EXPECT_FALSE(ink.near(frame, 1)) << pair << " touches the frame's lines";
          EXPECT_FALSE(ink.near(shutterSwitch, 1)) << pair << " touches the switch";
          EXPECT_FALSE(!s.entrant && ink.near(shutterHint, 0)) << pair << " lies over the shutter's hint";
          const double apart =
              std::abs(picks[a].rect.x - picks[b].rect.x) + std::abs(picks[a].rect.y - picks[b].rect.y);
          const double hard = static_cast<double>(verdict.get_text().size()) * 1000 + apart;
          if (hard > hardest.first) hardest = {hard, {picks[a], picks[b]}};
        }
      }
      inspect().selectedInspectables = hardest.second;
      inspect().updateOverlay();
      frames(150);
      // The booth as the stage shows it, below the panels before.
      const double top = sheet->get_height();
      const kit::Point corner = booth->localToGlobal(kit::Point(0, 0));
      const kit::Matrix at(1, 0, 0, 1, -corner.x, top - corner.y);
      const kit::Rectangle panel(0, top, 570, 217);
      auto grown = kit::BitmapData::create(570, static_cast<int32_t>(top) + 217 + 4, false, 0xFF1E2029);
      grown->copyPixels(*sheet, kit::Rectangle(0, 0, 570, top), kit::Point(0, 0));
      grown->draw(*stage, &at, nullptr, kit::BlendMode::NORMAL, &panel);
      sheet = grown;
      booth->dispose();
      booth.reset();
      gameRoot.reset();
    }
  }
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/inspect-words-sheet.png", sheet->encodePng());
}

// The booth as the stage draws it within `area` (booth pixels), in booth
// pixels; the rest transparent.
std::shared_ptr<kit::BitmapData> drawnBooth(const kit::Stage& stage, const booth::Booth& booth,
                                            const kit::Rectangle& area) {
  auto picture = kit::BitmapData::create(570, 217, true, 0);
  const kit::Point corner = booth.localToGlobal(kit::Point(0, 0));
  const kit::Matrix at(1, 0, 0, 1, -corner.x, -corner.y);
  picture->draw(stage, &at, nullptr, kit::BlendMode::NORMAL, &area);
  return picture;
}

TEST_F(InspectWordsPlaceTest, AVerdictOverAPaperStandsOnItsPlateAndTheHintGoesOnceAnswered) {
  struct Scene {
    int32_t day;
    bool entrant;
  };
  const Scene scenes[] = {{2, false}, {7, true}, {12, true}};
  for (const std::string code : {"", "de"}) {
    support::useGameLanguage(code);
    int32_t plated = 0;
    for (const Scene& s : scenes) {
      SCOPED_TRACE((code.empty() ? std::string("English") : code) + ", day " + std::to_string(s.day));
      scene(s.day, s.entrant);
      inspect().set_open(true);
      frames(60);
      EXPECT_EQ(inspect().instructionsTextField->get_alpha(), 1) << "the hint asks for two picks";
      std::vector<booth::Inspectable> picks;
      for (const booth::Inspectable& i : booth->getAllVisibleInspectables())
        if (i.selectable) picks.push_back(i);
      std::vector<kit::Rectangle> papers;
      for (const auto& paper : booth->get_rerivi())
        if (paper->deskItem->isOnDesk() && paper->deskItem->get_visible())
          papers.push_back(paper->deskItem->openPage().getBounds(booth.get()));
      ASSERT_FALSE(papers.empty());
      for (size_t a = 0; a < picks.size(); ++a) {
        for (size_t b = a + 1; b < picks.size(); ++b) {
          if (picks[a].isParentOf(picks[b]) || picks[b].isParentOf(picks[a])) continue;
          inspect().selectedInspectables = {picks[a], picks[b]};
          inspect().updateOverlay();
          inspect().set_diagramT(1);  // the verdict shown, as at the end of its reveal
          const pxBitmapFont::PxTextField& verdict = *inspect().discrepancyTextField;
          const std::string pair =
              picks[a].factPath + " and " + picks[b].factPath + ": \"" + verdict.get_text() + "\"";
          EXPECT_EQ(inspect().instructionsTextField->get_alpha(), 0)
              << pair << ": the hint is gone once answered";
          kit::Rectangle words = Ink(verdict, *booth).box();
          kit::Rectangle plate = words;
          plate.inflate(2, 2);
          if (std::none_of(papers.begin(), papers.end(),
                           [&](const kit::Rectangle& r) { return r.intersects(plate); }))
            continue;
          ++plated;
          // Through the plate nothing of the paper shows: the same pixels
          // with every paper gone.
          const auto shown = drawnBooth(*stage, *booth, plate);
          for (const auto& paper : booth->get_rerivi()) paper->deskItem->set_visible(false);
          const auto bare = drawnBooth(*stage, *booth, plate);
          for (const auto& paper : booth->get_rerivi()) paper->deskItem->set_visible(true);
          int32_t through = 0, frame = 0, ring = 0;
          for (int32_t y = int32_t(plate.y); y < int32_t(plate.bottom()); ++y) {
            for (int32_t x = int32_t(plate.x); x < int32_t(plate.right()); ++x) {
              const bool edge = x == int32_t(plate.x) || y == int32_t(plate.y) ||
                                x == int32_t(plate.right()) - 1 || y == int32_t(plate.bottom()) - 1;
              if (edge) {
                ++ring;
                frame += (shown->getPixel32(x, y) & 0xFFFFFF) == uint32_t(booth::InspectUi::kLineColor);
              } else {
                through += shown->getPixel32(x, y) != bare->getPixel32(x, y);
              }
            }
          }
          EXPECT_EQ(through, 0) << pair << ": " << through << " pixels of the paper show behind it at "
                                << plate.toString();
          // Its frame, but where the diagram's lines cross it.
          EXPECT_GE(frame, ring * 8 / 10)
              << pair << ": " << frame << " of " << ring << " frame pixels at " << plate.toString();
        }
      }
      inspect().selectedInspectables = {picks[0]};
      inspect().updateOverlay();
      EXPECT_EQ(inspect().instructionsTextField->get_alpha(), 1) << "a pick dropped: the hint asks again";
      booth->dispose();
      booth.reset();
      stage->removeChildren();
      gameRoot.reset();
    }
    EXPECT_GT(plated, 0) << "verdicts that lie over a paper";
  }
}

// The desk's hint and inspect mode's never show together: with the desk
// bare (the rule book sent back to its place) the desk's hint shows, and
// while inspect mode is open only its own hint does, where the two would
// lie over each other.
TEST_F(InspectWordsPlaceTest, OneHintOnTheDeskAtATime) {
  for (const std::string code : {"", "de"}) {
    SCOPED_TRACE(code.empty() ? "English" : code);
    support::useGameLanguage(code);
    buildReal(2);
    openBooth();
    booth::Paper* rules = paperOfKind("Rules");
    ASSERT_NE(rules, nullptr);
    rules->deskItem->returnToDock();
    const kit::DisplayObject& deskHint = booth::BoothPeer::dragHint(*booth);
    ASSERT_TRUE(until([&] { return deskHint.get_visible(); }, 120)) << "the desk's hint on the bare desk";
    const pxBitmapFont::PxTextField& inspectHint = *inspect().instructionsTextField;
    inspect().set_open(true);
    frames(60);
    ASSERT_TRUE(inspectHint.get_visible());
    EXPECT_TRUE(Ink(inspectHint, *booth).box().intersects(Ink(deskHint, *booth).box()))
        << "where both would show, they lie over each other";
    EXPECT_FALSE(deskHint.get_visible()) << "the desk's hint under inspect mode's";
    inspect().set_open(false);
    frames(60);
    EXPECT_FALSE(inspectHint.get_visible());
    EXPECT_TRUE(deskHint.get_visible()) << "back once inspect mode is closed";
    booth->dispose();
    booth.reset();
    stage->removeChildren();
    gameRoot.reset();
  }
}

}  // namespace
}  // namespace boothtest
