// Every page of every paper of every day of the story, in English and in
// the German pack shipped beside the program, laid out as the desk draws
// it: the day's desk (the rule book with every upgrade a game can own, the
// bulletin, the transcript, what stays) and the papers of the day's
// entrants and of some walk-ins after them. Measured on the drawn pixels:
// no line runs beyond its page or under the bar at its foot (where the
// page arrows stand), and none runs into another, nor touches it; two
// facts side by side keep a gutter wider than a word space between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "booth/desk/DeskItem.h"
#include "booth/paper/Paper.h"
#include "core/Random.h"
#include "core/ScreenSettings.h"
#include "core/StringUtil.h"
#include "data/Days.h"
#include "data/Endlesses.h"
#include "data/Facts.h"
#include "data/Names.h"
#include "data/PaperDefs.h"
#include "data/TravelerSpec.h"
#include "entrants/Day.h"
#include "entrants/DayTables.h"
#include "entrants/Endless.h"
#include "entrants/Traveler.h"
#include "entrants/TravelerName.h"
#include "facts/FactValue.h"
#include "facts/GameState.h"
#include "facts/Upgrade.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Matrix.h"
#include "media/Art.h"
#include "media/Lang.h"
#include "papers/Mark.h"
#include "papers/MarkType.h"
#include "papers/PaperId.h"
#include "rules/Env.h"
#include "support/GameLanguage.h"
#include "support/GamePack.h"
#include "ui/Layout.h"

namespace booth {
namespace {

// A drawn mark of a page: what it is, and the box of its pixels in the
// page's coordinates.
struct Drawn {
  std::string what;
  kit::Rectangle ink;
  bool arrow = false;  // a page arrow ("#next", "#prev")
  bool fact = false;   // a text that shows a fact ("$IdNumber")
};

// The three longest names of each of our pools (by letters), read once.
const std::vector<TravelerName>& longestNames() {
  static const std::vector<TravelerName> names = [] {
    std::vector<TravelerName> out;
    for (const bool male : {true, false}) {
      std::vector<std::string> lines =
          data::Names::splitLines(Art::getText(male ? data::Names::kMalePath : data::Names::kFemalePath));
      std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return StringUtil::utf8ToUtf32(a).size() > StringUtil::utf8ToUtf32(b).size();
      });
      for (size_t i = 0; i < 3 && i < lines.size(); ++i) {
        const size_t space = lines[i].find(' ');
        out.emplace_back(male, lines[i].substr(0, space), lines[i].substr(space + 1));
      }
    }
    return out;
  }();
  return names;
}

// The fewest pixels between two texts side by side.
constexpr double kSpaceApart = 3;
// The fewest between two facts side by side, in columns of their own: a
// word space of the regular type leaves 5, and closer than a pixel or two
// more the two read as one line ("L6N1D-CVDAD 82.11.25").
constexpr double kColumnsApart = 9;

class PaperLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    support::loadGamePack();
    ScreenSettings::setResMult(1);
    Layout::init();
  }

  // The marks the shown page draws, each by the box of its own pixels.
  static std::vector<Drawn> drawnMarks(const Paper& paper) {
    std::vector<Drawn> out;
    const kit::DisplayObject& page = paper.deskItem->openPage();
    for (const auto& child : paper.deskItem->openLook().children()) {
      const MarkPtr mark = paper.getMarkFromName(child->get_name());
      if (!mark || mark->type == MarkType::EMBLEM || mark->type == MarkType::NONE) continue;
      const kit::Rectangle box = child->getBounds(&page);
      if (box.width <= 0 || box.height <= 0) continue;
      // Drawn alone into a picture the size of its box, and its pixels'
      // bounds taken.
      kit::BitmapData alone(static_cast<int32_t>(std::ceil(box.width)) + 2,
                            static_cast<int32_t>(std::ceil(box.height)) + 2, true, 0);
      kit::Matrix at;
      const kit::Rectangle own = child->getBounds(child.get());
      at.translate(1 - own.x, 1 - own.y);
      alone.draw(*child, &at);
      const kit::Rectangle pixels = alone.getColorBoundsRect(0xFF000000, 0, false);
      if (pixels.width <= 0 || pixels.height <= 0) continue;
      Drawn d;
      d.what = mark->text ? "\"" + *mark->text + "\"" : mark->imageName.value_or("?");
      d.ink = kit::Rectangle(box.x + pixels.x - 1, box.y + pixels.y - 1, pixels.width, pixels.height);
      d.arrow = mark->link && (*mark->link == "#next" || *mark->link == "#prev");
      d.fact = mark->text && mark->text->starts_with("$");
      out.push_back(d);
    }
    return out;
  }

  // Every fault of the shown page, one line each.
  static std::vector<std::string> faultsOf(const Paper& paper) {
    std::vector<std::string> faults;
    const std::vector<Drawn> marks = drawnMarks(paper);
    const double w = paper.deskItem->openSize().x;
    const double h = paper.deskItem->openSize().y;
    const auto at = [](const kit::Rectangle& r) {
      std::ostringstream out;
      out << r.x << "," << r.y << " " << r.width << "x" << r.height;
      return out.str();
    };
    // The bar at the foot, where the arrows stand.
    double footTop = h;
    double footBottom = h;
    for (const Drawn& d : marks) {
      if (!d.arrow) continue;
      footTop = std::min(footTop, d.ink.y);
      footBottom = std::max(footBottom == h ? 0.0 : footBottom, d.ink.bottom());
    }
    for (size_t i = 0; i < marks.size(); ++i) {
      const Drawn& d = marks[i];
      if (d.ink.x < 0 || d.ink.y < 0 || d.ink.right() > w || d.ink.bottom() > h) {
        faults.push_back(d.what + " at " + at(d.ink) + " runs beyond the page");
      } else if (!d.arrow && d.ink.y < footTop && d.ink.bottom() > footTop) {
        faults.push_back(d.what + " at " + at(d.ink) + " runs into the bar at the foot");
      } else if (!d.arrow && d.ink.y >= footTop && d.ink.y >= footBottom) {
        faults.push_back(d.what + " at " + at(d.ink) + " lies under the bar at the foot");
      }
      for (size_t j = i + 1; j < marks.size(); ++j) {
        // Side by side, at least a narrow space apart (closer, two texts
        // read as one word); one above the other, a row of pixels apart.
        kit::Rectangle beside = marks[j].ink;
        beside.inflate((d.fact && marks[j].fact ? kColumnsApart : kSpaceApart) - 1, 0);
        kit::Rectangle above = marks[j].ink;
        above.inflate(0, 1);
        if (d.ink.intersects(beside) || d.ink.intersects(above)) {
          faults.push_back(d.what + " at " + at(d.ink) + " and " + marks[j].what + " at " + at(marks[j].ink) +
                           " run into each other");
        }
      }
    }
    return faults;
  }
};

// build/paper-layout-sheet.png: every kind of page once in each language,
// as the day and the entrant that first showed it drew it, English on the
// left, German on the right; the rule book's first page of the day with the
// most rules.
class LayoutSheet {
 public:
  void add(const std::string& language, const std::string& key, const Paper& paper) {
    Column& column = columns_[language];
    if (std::find(column.keys.begin(), column.keys.end(), key) != column.keys.end()) return;
    column.keys.push_back(key);
    const kit::Point size = paper.deskItem->openSize();
    if (column.x + size.x > kColumnWidth) {
      column.x = 0;
      column.y += column.rowHeight + kGap;
      column.rowHeight = 0;
    }
    kit::Matrix at;
    at.translate((language == "English" ? 0 : kColumnWidth + 3 * kGap) + column.x + kGap, column.y + kGap);
    sheet().draw(paper.deskItem->openLook(), &at);
    column.x += size.x + kGap;
    column.rowHeight = std::max(column.rowHeight, size.y);
  }
  void write() const {
    kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR "/paper-layout-sheet.png"), sheet().encodePng());
  }

 private:
  static constexpr double kColumnWidth = 1400;
  static constexpr double kGap = 6;
  struct Column {
    std::vector<std::string> keys;
    double x = 0, y = 0, rowHeight = 0;
  };
  static kit::BitmapData& sheet() {
    static const std::shared_ptr<kit::BitmapData> made =
        kit::BitmapData::create(static_cast<int32_t>(2 * kColumnWidth + 4 * kGap), 2100, false, 0xFF3A3430);
    return *made;
  }
  std::map<std::string, Column> columns_;
};

TEST_F(PaperLayoutTest, EveryPageOfEveryPaperOfEveryDayFitsInBothLanguages) {
  std::vector<std::string> faults;
  int32_t pagesRead = 0;
  LayoutSheet sheet;
  for (const std::string code : {"", "de"}) {
    support::useGameLanguage(code);
    std::vector<std::shared_ptr<kit::BitmapData>> pictures;
    const std::string language = code.empty() ? "English" : code;
    // The story's days, then a day of each endless course.
    std::vector<std::pair<std::string, std::function<std::shared_ptr<Day>()>>> days;
    for (int32_t n = 1; data::Days::hasDay(n); ++n)
      days.emplace_back("day " + std::to_string(n), [n] { return DayTables::getDay(n); });
    for (const auto& course : data::Endlesses::getCourses()) {
      days.emplace_back("endless " + course->id, [course] {
        return DayTables::getEndlessDay(
            std::make_shared<endless::Endless>(course, data::Endlesses::getStyles().front()));
      });
    }
    for (size_t d = 0; d < days.size(); ++d) {
      GameState::create();
      // Every upgrade a game can own on the desktop (an endless run owns
      // them all).
      for (const Upgrade upgrade : {Upgrade::INSPECT_HOTKEY, Upgrade::STAMPBAR_HOTKEY, Upgrade::RULEBOOK_TABS,
                                    Upgrade::INSPECT_DOUBLECLICK})
        GameState::instance->giveUpgrade(upgrade);
      Random::seed(9100 + static_cast<uint64_t>(d));
      const std::shared_ptr<Day> day = days[d].second();
      ASSERT_NE(day, nullptr) << days[d].first;
      auto env = std::make_shared<Env>(day);
      std::vector<std::string> seen;
      std::vector<std::string> namesTried;
      // Every page of the paper, from its first.
      const auto readPages = [&](Paper& paper, const std::string& who, const std::string& sheetKey) {
        paper.set_page(0);
        for (int32_t guard = 0; guard < 40; ++guard) {
          ++pagesRead;
          const std::string pageId = paper.def->pages[static_cast<size_t>(paper.get_page())]->id;
          for (const std::string& fault : faultsOf(paper)) {
            faults.push_back(language + ", " + days[d].first + ", " + who + ", " + paper.idWithIndex +
                             " page " + pageId + ": " + fault);
          }
          // The rule book's first page of the busiest day, and every
          // other page once (and once with the longest name).
          const bool busiest = paper.def->id == "Rules" && pageId == "Basics";
          if (!busiest || days[d].first == "day 23")
            sheet.add(language, paper.def->id + paper.def->nation + "/" + pageId + sheetKey, paper);
          const int32_t next = paper.getNextPageIndex();
          if (next < 0) break;
          paper.set_page(next);
        }
      };
      const auto readAll = [&](const std::string& who) {
        const std::string nation =
            env->traveler && env->traveler->nationality ? *env->traveler->nationality : "";
        for (const std::string& idWithIndex : env->getPaperIdWithIndexes()) {
          const PaperId::IdAndIndex split = PaperId::getIdAndIndex(idWithIndex);
          const auto def = data::PaperDefs::find(split.id, nation);
          if (!def) continue;
          // The day's desk once; each entrant's own papers anew.
          if (!def->fromTraveler && std::find(seen.begin(), seen.end(), idWithIndex) != seen.end()) continue;
          seen.push_back(idWithIndex);
          Paper paper(nullptr, def, env, split.index, nullptr);
          paper.deskItem->set_placement(Placement::INNER);
          // The pages' pictures are shared while a paper holds them, as the
          // desk's papers do all day: kept here for the language's days
          // rather than decoded again for every paper read.
          for (const auto& page : def->pages) pictures.push_back(page->getSharedInnerBitmapData());
          readPages(paper, who, "");
          // Once a day for each kind that names the entrant: the longest
          // names of our pools in its place.
          const std::string namePath = idWithIndex + "/Name";
          if (!env->getFactValue(namePath) ||
              std::find(namesTried.begin(), namesTried.end(), split.id) != namesTried.end())
            continue;
          namesTried.push_back(split.id);
          for (const TravelerName& name : longestNames()) {
            const std::string format = data::Facts::getFactFormat(split.id + "/Name").value_or("");
            env->setFactValue(namePath, std::make_shared<FactValue>(name.getFormatted(format),
                                                                    std::make_shared<TravelerName>(name)));
            readPages(paper, "the name " + name.getFormatted(""), " longest name");
          }
        }
      };
      readAll("the desk");
      const size_t entrants = day->travelerIds.size() + 6;
      for (size_t i = 0; i < entrants; ++i) {
        const auto spec = env->makeNewTraveler();
        readAll(spec->id.value_or("?") + " " + env->traveler->name.getFormatted(""));
      }
    }
  }
  sheet.write();
  EXPECT_GT(pagesRead, 1000);
  std::string all;
  for (const std::string& fault : faults) all += "\n  " + fault;
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
}

// The keys to the rifles' cases carry a tag with a word (CASE, RIFLE): the
// word stands on the tag's fill with a pixel of it on every side, clear of
// the tag's edge and of the hole for its string, in English and in the
// German pack ("GEWEHR" ran into both). So do the words on the parcel's
// labels (its address, and FRAGILE: the German "ZERBRECHLICH" ran off the
// parcel, "GRENZPOSTEN" over its label's edges). Read on the drawn pixels:
// the word's ink, one pixel around it, holds only the fill of the picture
// under it.
TEST_F(PaperLayoutTest, AWordOnAKeysTagOrAParcelsLabelStandsClearOfItsEdges) {
  int32_t tags = 0;
  for (const std::string code : {"", "de"}) {
    support::useGameLanguage(code);
    for (const char* kind : {"KeyTranq", "KeyKill", "TimeBomb"}) {
      SCOPED_TRACE((code.empty() ? std::string("en") : code) + " " + kind);
      GameState::create();
      auto env = std::make_shared<Env>(DayTables::getDay(21));
      if (!env->hasPaper(kind)) env->addPaper(kind);
      Paper paper(nullptr, data::PaperDefs::find(kind, ""), env, 0, nullptr);
      paper.deskItem->set_placement(Placement::INNER);
      const kit::BitmapData& picture = *paper.deskItem->openPage().get_bitmapData();
      for (const Drawn& word : drawnMarks(paper)) {
        if (!word.what.starts_with("\"")) continue;
        ++tags;
        const int32_t left = static_cast<int32_t>(word.ink.x) - 1;
        const int32_t top = static_cast<int32_t>(word.ink.y) - 1;
        const int32_t right = static_cast<int32_t>(word.ink.right()) + 1;
        const int32_t bottom = static_cast<int32_t>(word.ink.bottom()) + 1;
        // The tag's fill: what most of the pixels under the word are.
        std::map<uint32_t, int32_t> under;
        for (int32_t y = top; y < bottom; ++y)
          for (int32_t x = left; x < right; ++x) ++under[picture.getPixel32(x, y)];
        const auto fill = std::max_element(under.begin(), under.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        EXPECT_EQ(fill->first >> 24, 0xFFu) << word.what << " stands on no tag";
        std::string clashes;
        for (int32_t y = top; y < bottom; ++y) {
          for (int32_t x = left; x < right; ++x) {
            if (picture.getPixel32(x, y) != fill->first && clashes.size() < 200)
              clashes += " " + std::to_string(x) + "," + std::to_string(y);
          }
        }
        EXPECT_EQ(clashes, "") << word.what << " at " << word.ink.x << "," << word.ink.y << " "
                               << word.ink.width << "x" << word.ink.height << " of a " << picture.get_width()
                               << "x" << picture.get_height() << " picture touches its tag's edge or hole at";
      }
    }
  }
  EXPECT_EQ(tags, 10);
}

// The work card's two labels (FIELD OF WORK, WORK ENDS) stand over the
// lines their values are written on, each within its own line, so that
// the gap between the lines parts them: the German "ARBEITSBEREICH" ran
// to two pixels short of "ARBEIT ENDET", which ran past its line, and
// the two read as one word. Read on the drawn pixels: each label's ink,
// and the run of the line under it in the card's picture. Writes
// build/work-card-sheet.png: the card in English and in German, at 1x and
// three times enlarged.
TEST_F(PaperLayoutTest, TheWorkCardsLabelsEachHoldTheirOwnField) {
  kit::BitmapData one(2 * 140, 80, false, 0xFF3A3430);
  for (const std::string code : {"", "de"}) {
    support::useGameLanguage(code);
    SCOPED_TRACE(code.empty() ? std::string("en") : code);
    GameState::create();
    auto env = std::make_shared<Env>(DayTables::getDay(5));
    if (!env->hasPaper("WorkCard")) env->addPaper("WorkCard");
    Paper paper(nullptr, data::PaperDefs::find("WorkCard", ""), env, 0, nullptr);
    paper.deskItem->set_placement(Placement::INNER);
    const kit::BitmapData& picture = *paper.deskItem->openPage().get_bitmapData();
    const uint32_t fill = picture.getPixel32(picture.get_width() / 2, picture.get_height() / 2);
    // The labels: the words under the card's header rule that show no fact.
    std::vector<Drawn> labels;
    for (const Drawn& d : drawnMarks(paper))
      if (!d.fact && d.what.starts_with("\"") && d.ink.y > 45) labels.push_back(d);
    ASSERT_EQ(labels.size(), 2u);
    std::sort(labels.begin(), labels.end(), [](const Drawn& a, const Drawn& b) { return a.ink.x < b.ink.x; });
    std::vector<std::pair<int32_t, int32_t>> fields;
    for (const Drawn& label : labels) {
      // The line under the label: the first pixel below its ink, at its
      // first column, that is not the card's fill, and the run of that
      // colour along its row.
      const int32_t x = static_cast<int32_t>(label.ink.x);
      int32_t y = static_cast<int32_t>(label.ink.bottom());
      while (y < picture.get_height() && picture.getPixel32(x, y) == fill) ++y;
      ASSERT_LT(y, picture.get_height()) << label.what << " has no line under it";
      const uint32_t line = picture.getPixel32(x, y);
      int32_t left = x, right = x;
      while (left > 0 && picture.getPixel32(left - 1, y) == line) --left;
      while (right + 1 < picture.get_width() && picture.getPixel32(right + 1, y) == line) ++right;
      fields.emplace_back(left, right);
      EXPECT_GE(label.ink.x, left) << label.what << " starts left of its line";
      EXPECT_LE(label.ink.right() - 1, right)
          << label.what << " at " << label.ink.x << " to " << label.ink.right() - 1 << " runs past its line, "
          << left << " to " << right;
    }
    // Two lines, with a gap between them.
    EXPECT_LT(fields[0].second + 1, fields[1].first);
    kit::Matrix at;
    at.translate(code.empty() ? 4 : 144, 4);
    one.draw(paper.deskItem->openLook(), &at);
  }
  const int32_t k = 3;
  kit::BitmapData sheet(one.get_width() * (1 + k), one.get_height() * k, false, 0xFF3A3430);
  for (int32_t y = 0; y < one.get_height(); ++y)
    for (int32_t x = 0; x < one.get_width(); ++x) sheet.setPixel32(x, y, one.getPixel32(x, y));
  for (int32_t y = 0; y < one.get_height() * k; ++y)
    for (int32_t x = 0; x < one.get_width() * k; ++x)
      sheet.setPixel32(one.get_width() + x, y, one.getPixel32(x / k, y / k));
  kit::Files::writeBytes(CHECKPOINT_BUILD_DIR "/work-card-sheet.png", sheet.encodePng());
}

}  // namespace
}  // namespace booth
