// Contact sheets of the people as a player sees them: forty dealt faces at
// their own size and three times enlarged, every recurring person of
// Travelers.txt (each entrant block with a fixed face), and the body scans
// with every piece of contraband. They are looked at, not compared:
//
//   build/faces-1x.png      forty booth windows and passport photos, 1x
//   build/faces-3x.png      the same forty faces, 3x
//   build/faces-people.png  the recurring people at 1x and 3x, their
//                           passport photo and scanner heads
//   build/bodies-sheet.png  the six bodies, front and back, plain and
//                           censored, and the contraband at its places, 2x
//
// CHECKPOINT_SHEET_ASSETS, when set, names another assets folder (with its
// Art.dat) to draw from, so that the same sheets can be made of an older
// pack; the people are always those of this checkout's Travelers.txt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/Random.h"
#include "data/Bodies.h"
#include "data/Faces.h"
#include "data/FontDef.h"
#include "data/Fonts.h"
#include "entrants/face/Cycler.h"
#include "entrants/face/Face.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "media/Art.h"
#include "media/PxBitmapFont.h"
#include "media/loc/Importer.h"

namespace face {
namespace {

class PortraitSheetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* other = std::getenv("CHECKPOINT_SHEET_ASSETS");
    Art::load(other != nullptr && *other != 0 ? std::string(other) + "/"
                                              : std::string(CHECKPOINT_GAME_DIR "/assets/"));
  }
  static void write(const kit::BitmapData& sheet, const std::string& name) {
    kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/" + name, sheet.encodePng());
  }
  static void label(kit::BitmapData& sheet, const std::string& text, double x, double y) {
    data::Fonts::get("small_tight")->get_font()->render(sheet, text, 0xC8C7C3, 1.0, x, y, 0);
  }
};

// Lays `picture` into `sheet` at (x, y), every pixel a scale x scale
// block, over what is there where it is not transparent.
void blit(kit::BitmapData& sheet, const kit::BitmapData& picture, int x, int y, int scale) {
  for (int py = 0; py < picture.get_height(); ++py)
    for (int px = 0; px < picture.get_width(); ++px) {
      const uint32_t c = picture.getPixel32(px, py);
      if ((c >> 24) == 0) continue;
      sheet.fillRect({static_cast<double>(x + scale * px), static_cast<double>(y + scale * py),
                      static_cast<double>(scale), static_cast<double>(scale)},
                     c);
    }
}

// The booth window with the face in it: a cold grey wall with a frame.
std::shared_ptr<kit::BitmapData> inWindow(const Face& face) {
  auto window = kit::BitmapData::create(150, 120, false, 0xFF5A5C63);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 150; ++x) {
      if (y < 60 && ((x + y) % 11 == 0)) window->setPixel32(x, y, 0xFF74757A);
      if (x < 2 || y < 2 || x > 147 || y > 117) window->setPixel32(x, y, 0xFF141519);
    }
  window->draw(*face.get_bitmapData());
  return window;
}

std::vector<Spec> fortyDealtFaces() {
  Random::seed(1982);
  Cycler cycler;
  std::vector<Spec> out;
  for (int n = 0; n < 40; ++n) out.push_back(cycler.getNextFaceSpec(n % 2 == 0));
  return out;
}

TEST_F(PortraitSheetsTest, FortyFacesAtOneAndThreeTimes) {
  const std::vector<Spec> specs = fortyDealtFaces();
  // 1x: the window and the passport photo beside it, eight to a row pair.
  constexpr int kW1 = 150 + 4 + 80 + 10, kH1 = 120 + 12;
  auto one = kit::BitmapData::create(5 * kW1 + 6, 8 * kH1 + 6, false, 0xFF1E2029);
  // 3x: the faces alone, eight to a row.
  constexpr int kW3 = 3 * 150 + 6, kH3 = 3 * 120 + 6;
  auto three = kit::BitmapData::create(8 * kW3 + 6, 5 * kH3 + 6, false, 0xFF1E2029);
  for (size_t n = 0; n < specs.size(); ++n) {
    const Face face(specs[n], false);
    const Face doc(specs[n], true);
    const auto window = inWindow(face);
    const int i = static_cast<int>(n);
    blit(*one, *window, 6 + (i % 5) * kW1, 6 + (i / 5) * kH1, 1);
    Random::seed(static_cast<uint64_t>(n));
    blit(*one, *doc.getDocBitmapData(1.0, false, false), 6 + (i % 5) * kW1 + 154, 6 + (i / 5) * kH1, 1);
    blit(*three, *window, 6 + (i % 8) * kW3, 6 + (i / 8) * kH3, 3);
  }
  write(*one, "faces-1x.png");
  write(*three, "faces-3x.png");
}

// The entrant blocks of Travelers.txt that fix a face: id, name, recipe.
struct Person {
  std::string id, name, recipe;
};

std::vector<Person> recurringPeople() {
  std::vector<Person> out;
  std::istringstream in(kit::Files::readText(CHECKPOINT_SOURCE_DIR "/content/assets/data/Travelers.txt"));
  std::string line;
  Person block;
  const auto flush = [&] {
    if (!block.recipe.empty()) out.push_back(block);
  };
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] != '\t') {
      flush();
      block = Person{line, "", ""};
      continue;
    }
    // Only the block's own lines, one tab deep.
    if (line.rfind("\t= face ", 0) == 0) block.recipe = line.substr(8);
    if (line.rfind("\t= name ", 0) == 0) block.name = line.substr(8);
  }
  flush();
  return out;
}

TEST_F(PortraitSheetsTest, EveryRecurringPersonAtOneAndThreeTimes) {
  const std::vector<Person> people = recurringPeople();
  ASSERT_FALSE(people.empty());
  // A row a person: 3x face, 1x window, passport photo, scanner heads.
  constexpr int kRowH = 3 * 120 + 16;
  constexpr int kRowW = 3 * 150 + 8 + 150 + 8 + 80 + 8 + 50 + 6;
  auto sheet =
      kit::BitmapData::create(kRowW + 12, static_cast<int>(people.size()) * kRowH + 6, false, 0xFF1E2029);
  for (size_t n = 0; n < people.size(); ++n) {
    const Person& p = people[n];
    SCOPED_TRACE(p.id + " " + p.recipe);
    const Spec spec = Spec::fromString(p.recipe);
    const Face face(spec, false);
    const Face doc(spec, true);
    const int x0 = 6;
    const int y0 = 6 + static_cast<int>(n) * kRowH;
    const auto window = inWindow(face);
    blit(*sheet, *window, x0, y0, 3);
    blit(*sheet, *window, x0 + 3 * 150 + 8, y0, 1);
    Random::seed(static_cast<uint64_t>(n));
    blit(*sheet, *doc.getDocBitmapData(1.0, false, false), x0 + 3 * 150 + 8 + 158, y0, 1);
    for (const bool front : {true, false}) {
      kit::BitmapData scanner(50, 50, false, 0xFF85A4B1);
      scanner.draw(*face.getPhotoHeadBitmapData(front));
      blit(*sheet, scanner, x0 + 3 * 150 + 8 + 158 + 88, y0 + (front ? 0 : 56), 1);
    }
    label(*sheet, p.id + "  " + (p.name.empty() ? "" : p.name + "  ") + p.recipe, x0 + 3 * 150 + 8,
          y0 + 3 * 120 - 10);
  }
  write(*sheet, "faces-people.png");
}

TEST_F(PortraitSheetsTest, TheBodiesWithEveryContraband) {
  // Per body: the plain and the censored scan, front and back, then the
  // back with each kind of contraband at every place it goes (the search
  // photo lays every place over the back view).
  const std::vector<std::string> kinds = {"gun", "knife", "bomb", "drugs"};
  constexpr int kScale = 2;
  constexpr int kCellW = kScale * 60 + 4;
  constexpr int kCellH = kScale * 160 + 4;
  const int cols = 4 + static_cast<int>(kinds.size());
  auto sheet = kit::BitmapData::create(cols * kCellW + 8, 6 * (kCellH + 12) + 8, false, 0xFF1E2029);
  int row = 0;
  for (const bool male : {true, false}) {
    for (const int bmi : {19, 23, 27}) {
      const std::string id = data::Bodies::getBodyId(male, bmi);
      const int y0 = 6 + row * (kCellH + 12);
      int col = 0;
      for (const bool nudity : {true, false}) {
        data::Bodies::setNuditySource([nudity] { return nudity; });
        const auto body = data::Bodies::getBodyBitmapData(id);
        for (const bool front : {true, false}) {
          kit::BitmapData half(60, 160, true, 0);
          half.copyPixels(*body, {front ? 0.0 : 60.0, 0, 60, 160}, {0, 0});
          blit(*sheet, half, 6 + col * kCellW, y0, kScale);
          ++col;
        }
      }
      data::Bodies::setNuditySource([] { return false; });
      const auto body = data::Bodies::getBodyBitmapData(id);
      for (const std::string& kind : kinds) {
        kit::BitmapData back(60, 160, true, 0);
        back.copyPixels(*body, {60, 0, 60, 160}, {0, 0});
        // Every place this kind goes: ask until each has come up.
        Random::seed(7);
        std::set<std::string> seen;
        for (int tries = 0; tries < 200; ++tries) {
          const auto item = data::Bodies::getContraband(id, kind);
          if (!item || !seen.insert(item->loc).second) continue;
          back.copyPixels(*item->bitmapData, item->bitmapData->get_rect(), item->pastePos, nullptr, nullptr,
                          true);
        }
        blit(*sheet, back, 6 + col * kCellW, y0, kScale);
        label(*sheet, kind, 6 + col * kCellW, y0 + kCellH);
        ++col;
      }
      label(*sheet, id, 6, y0 + kCellH);
      ++row;
    }
  }
  write(*sheet, "bodies-sheet.png");
}

}  // namespace
}  // namespace face
