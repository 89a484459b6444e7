#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "entrants/face/Piece.h"
#include "kit/BitmapData.h"
#include "media/Art.h"

namespace face::testing {

// Small face sheets drawn in code, to compose faces whose every pixel is
// known. Each cell is boxes: a head with its outline, a neck, shoulders,
// an eye band and a nose-mouth band, in the key colours, with seven
// anchors; parts carry a colour of their own cell (`tint`) so a composed
// picture shows where each pixel came from.
struct CellDraw {
  int eyeX0 = 55, eyeX1 = 95, eyeY = 40;
  int noseY = 55, mouthY = 65;
  int chinY = 80;
  int shoulderX0 = 35, shoulderX1 = 115, shoulderY = 100;
  int headTop = 20;
  int headHalf = 30;
  uint32_t tint = 0xFF112233;
};

constexpr int kSheetW = 300;
constexpr int kSheetH = 240;

struct SheetSet {
  std::vector<uint32_t> color = std::vector<uint32_t>(kSheetW * kSheetH, 0);
  std::vector<uint32_t> doc = std::vector<uint32_t>(kSheetW * kSheetH, 0);
  std::vector<uint32_t> marker = std::vector<uint32_t>(kSheetW * kSheetH, 0);
};

inline void drawCell(SheetSet& set, int cell, const CellDraw& d) {
  const int ox = (cell % 2) * 150;
  const int oy = (cell / 2) * 120;
  const auto put = [&](int x, int y, uint32_t color, uint32_t doc, uint32_t marker) {
    if (x < 0 || y < 0 || x >= 150 || y >= 120) return;
    const size_t i = static_cast<size_t>(oy + y) * kSheetW + static_cast<size_t>(ox + x);
    set.color[i] = color;
    set.doc[i] = doc;
    set.marker[i] = marker;
  };
  const int mid = (d.eyeX0 + d.eyeX1) / 2;
  // Shoulders: a block, dark edge, its own tint inside.
  for (int y = d.shoulderY - 6; y < 120; ++y)
    for (int x = d.shoulderX0 - 4; x <= d.shoulderX1 + 4; ++x) {
      const bool edge = x == d.shoulderX0 - 4 || x == d.shoulderX1 + 4 || y == d.shoulderY - 6;
      put(x, y, edge ? Piece::kClothesColor0 : d.tint, edge ? Piece::kDocFaceColor0 : Piece::kDocFaceColor1,
          Piece::kShouldersKey);
    }
  // The head: outline in face colour 0, skin inside; its neck reaches into
  // the shoulders (shared pixels).
  for (int y = d.headTop; y <= d.chinY; ++y)
    for (int x = mid - d.headHalf; x < mid + d.headHalf; ++x) {
      const bool edge = y == d.headTop || y == d.chinY || x == mid - d.headHalf || x == mid + d.headHalf - 1;
      put(x, y, edge ? Piece::kFaceColor0 : Piece::kFaceColor1,
          edge ? Piece::kDocFaceColor0 : Piece::kDocFaceColor1, 0);
    }
  for (int y = d.chinY + 1; y < d.shoulderY - 2; ++y)
    for (int x = mid - 6; x < mid + 6; ++x) {
      const bool onShoulders = y >= d.shoulderY - 6;
      put(x, y, Piece::kFaceColor2, Piece::kDocFaceColor1, onShoulders ? Piece::kHeadAndShouldersKey : 0);
    }
  // The eye band: skin with the eyes in the tint, a row of key 0 above
  // (drawn in face colour 0, as the head paints it).
  for (int y = d.eyeY - 3; y <= d.eyeY + 2; ++y)
    for (int x = d.eyeX0 - 5; x <= d.eyeX1 + 5; ++x) {
      const bool key0 = y == d.eyeY - 3;
      const bool eye = (x >= d.eyeX0 - 2 && x <= d.eyeX0 + 1) || (x >= d.eyeX1 - 2 && x <= d.eyeX1 + 1);
      const bool pupil = y == d.eyeY && eye;
      put(x, y,
          key0    ? Piece::kFaceColor0
          : pupil ? d.tint
                  : Piece::kFaceColor1,
          key0 || pupil ? Piece::kDocFaceColor0 : Piece::kDocFaceColor1,
          key0 ? Piece::kEyeKey0 : Piece::kEyeKey1);
    }
  // The nose-mouth band, sharing its top row with the eyes' region.
  for (int y = d.eyeY + 2; y <= d.mouthY + 3; ++y)
    for (int x = mid - 10; x < mid + 10; ++x) {
      const bool shared = y == d.eyeY + 2;
      const bool key0 = y == d.mouthY + 3;
      const bool nose = y >= d.noseY - 3 && y <= d.noseY && (x == mid || x == mid - 1);
      const bool mouth = y == d.mouthY && x >= mid - 6 && x < mid + 6;
      const uint32_t color = key0 ? Piece::kFaceColor0 : nose || mouth ? d.tint : Piece::kFaceColor1;
      put(x, y, color, nose || mouth || key0 ? Piece::kDocFaceColor0 : Piece::kDocFaceColor1,
          shared ? Piece::kEyeNoseMouthKey
          : key0 ? Piece::kNoseMouthKey0
                 : Piece::kNoseMouthKey1);
    }
  // The anchors. The shoulder anchors lie on the clothes' dark colour.
  const std::pair<int, int> anchors[] = {{d.eyeX0, d.eyeY},
                                         {d.eyeX1, d.eyeY},
                                         {mid, d.noseY},
                                         {mid, d.mouthY},
                                         {mid, d.chinY},
                                         {d.shoulderX0, d.shoulderY},
                                         {d.shoulderX1, d.shoulderY}};
  for (const auto& [x, y] : anchors) {
    const size_t i = static_cast<size_t>(oy + y) * kSheetW + static_cast<size_t>(ox + x);
    set.marker[i] = Piece::kMarkKey;
    if (y == d.shoulderY) {
      set.color[i] = Piece::kClothesColor0;
      set.doc[i] = Piece::kDocFaceColor1;
    }
  }
}

inline std::vector<uint8_t> png(const std::vector<uint32_t>& pixels, int w, int h) {
  auto bitmap = kit::BitmapData::create(w, h, true, 0);
  bitmap->setVector({0, 0, static_cast<double>(w), static_cast<double>(h)}, pixels);
  return bitmap->encodePng();
}

// A palette image: row 0 the five source colours of the drawings, row p
// the colours 0xFFp0k0k0 for source k, so a recoloured pixel tells both.
inline std::vector<uint8_t> paletteImage() {
  auto bitmap = kit::BitmapData::create(50, 90, true, 0);
  const uint32_t sources[] = {Piece::kFaceColor0, Piece::kFaceColor1, Piece::kFaceColor2,
                              Piece::kClothesColor0, Piece::kClothesColor1};
  for (int p = 0; p < 9; ++p)
    for (int k = 0; k < 5; ++k) {
      const uint32_t color = p == 0 ? sources[k]
                                    : 0xFF000000u | (static_cast<uint32_t>(p) << 20) |
                                          (static_cast<uint32_t>(k) << 12) | (static_cast<uint32_t>(k) << 4);
      bitmap->fillRect({10.0 * k, 10.0 * p, 10, 10}, color);
    }
  return bitmap->encodePng();
}

using Items = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// The items of one male sheet number.
inline void addSheet(Items& items, int sheet, const SheetSet& set, bool male = true) {
  const std::string base = std::string("assets/faces/Sheet") + (male ? "M" : "F") + std::to_string(sheet);
  items.emplace_back(base + ".png", png(set.color, kSheetW, kSheetH));
  items.emplace_back(base + "d.png", png(set.doc, kSheetW, kSheetH));
  items.emplace_back(base + "p.png", png(set.marker, kSheetW, kSheetH));
}

// Four faces of different proportions on male sheet 0.
inline SheetSet fourFaces() {
  SheetSet set;
  CellDraw a;
  a.tint = 0xFF203040;
  drawCell(set, 0, a);
  CellDraw b;  // eyes wider apart, narrower shoulders, a longer nose-mouth
  b.eyeX0 = 50, b.eyeX1 = 100, b.noseY = 52, b.mouthY = 68, b.shoulderX0 = 45, b.shoulderX1 = 105;
  b.tint = 0xFF405060;
  drawCell(set, 1, b);
  CellDraw c;  // lower and smaller, shoulders wide
  c.eyeX0 = 60, c.eyeX1 = 90, c.eyeY = 50, c.noseY = 62, c.mouthY = 70, c.chinY = 86, c.headTop = 30,
  c.headHalf = 25, c.shoulderX0 = 30, c.shoulderX1 = 120, c.shoulderY = 104;
  c.tint = 0xFF607080;
  drawCell(set, 2, c);
  CellDraw e;  // off centre
  e.eyeX0 = 62, e.eyeX1 = 98, e.shoulderX0 = 40, e.shoulderX1 = 116;
  e.tint = 0xFF8090A0;
  drawCell(set, 3, e);
  return set;
}

inline const char* fourFacesXml() {
  return R"(<faces>
  <sheet id="M0">
    <face age="30" bmi="20" hairheight="0"/>
    <face age="50" bmi="25" hairheight="2"/>
    <face age="40" bmi="30" hairheight="4"/>
    <face age="60" bmi="22" hairheight="1"/>
  </sheet>
</faces>)";
}

// Loads an asset pack of the four faces and the palette.
inline void loadFourFaces() {
  Items items;
  addSheet(items, 0, fourFaces());
  items.emplace_back("assets/FacePalette.png", paletteImage());
  Art::loadBytes(Art::pack(items), "faces test pack");
}

}  // namespace face::testing
