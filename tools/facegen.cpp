// facegen: draws the face sheets and the face palette of the asset pack.
//
//   facegen <Faces.xml> <out>
//       writes <out>/faces/Sheet<X><s>.png (colours), Sheet<X><s>d.png (the
//       two document colours) and Sheet<X><s>p.png (markers) for X = M, F
//       and s = 0 ... 4, and <out>/FacePalette.png
//   facegen <Faces.xml> --preview <png> [scale [sheet ids]]
//       the colour, document and marker sheets side by side, enlarged, for
//       every sheet or the sheets named ("M0 F3")
//
// Every face is drawn from one row of the tables below: a head shape, hair
// or a hat, eyes, brows, glasses, a nose, a mouth, a beard, a scar and
// clothes, at a chin height that sets how tall the person looks. The same
// drawing gives the marker cell: which pixels are shoulders, head, shared,
// eyes or nose-mouth, and the seven anchors (eyes, nose, mouth, chin,
// shoulders) that composition lines the parts up by. The drawing is
// deterministic: the same source always gives the same files.
//
// The faces file lists the hair height of every face, the pixels between
// the head's topmost outline pixel and the top of the skull; it is measured
// here, and a file that disagrees with the drawings stops the build with
// the values to write.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "entrants/face/Piece.h"
#include "kit/BitmapData.h"
#include "kit/Files.h"

namespace fs = std::filesystem;

namespace {

// ------------------------------------------------------------- colours

// The key colours that composition and recolouring compare exactly, as
// the game reads them. The three face colours are also the drawn (palette
// 0) skin: a pale tone.
constexpr uint32_t kFace0 = face::Piece::kFaceColor0;  // outlines of the head
constexpr uint32_t kFace1 = face::Piece::kFaceColor1;  // skin
constexpr uint32_t kFace2 = face::Piece::kFaceColor2;  // light skin, eye whites
constexpr uint32_t kCloth0 = face::Piece::kClothesColor0;
constexpr uint32_t kCloth1 = face::Piece::kClothesColor1;
constexpr uint32_t kDoc0 = face::Piece::kDocFaceColor0;
constexpr uint32_t kDoc1 = face::Piece::kDocFaceColor1;

constexpr uint32_t kShouldersKey = face::Piece::kShouldersKey;
constexpr uint32_t kHeadAndShouldersKey = face::Piece::kHeadAndShouldersKey;
constexpr uint32_t kEyeKey1 = face::Piece::kEyeKey1;
constexpr uint32_t kNoseMouthKey1 = face::Piece::kNoseMouthKey1;
constexpr uint32_t kEyeNoseMouthKey = face::Piece::kEyeNoseMouthKey;
constexpr uint32_t kMarkKey = face::Piece::kMarkKey;

// Colours that no palette changes: hair, eyes, lips, glasses, hats and the
// details of clothes. Cold and muted, like the rest of the game; most are
// colours of the game's shared palette (content/art/palette.art), the skin
// tones and a few hair and lip shades are the faces' own.
struct Shades {
  uint32_t dark;
  uint32_t mid;
  uint32_t light;
};

constexpr Shades kBlack{0xFF141519, 0xFF1E2029, 0xFF2A2C35};
constexpr Shades kDarkBrown{0xFF2A201C, 0xFF3F3029, 0xFF574338};
constexpr Shades kBrown{0xFF3D322A, 0xFF5E4B3B, 0xFF7A5C44};
constexpr Shades kAuburn{0xFF4A2A26, 0xFF7A3B30, 0xFF9C5A3C};
constexpr Shades kAsh{0xFF6E6550, 0xFF968A68, 0xFFB4A880};
constexpr Shades kGrey{0xFF5A5C63, 0xFF8F9094, 0xFFADADAE};
constexpr Shades kWhite{0xFF8F9094, 0xFFC8C7C3, 0xFFE2DFD8};
constexpr Shades kSaltPepper{0xFF34353F, 0xFF74757A, 0xFF8F9094};

constexpr uint32_t kIrisBlue = 0xFF3E5468;
constexpr uint32_t kIrisBrown = 0xFF3D322A;
constexpr uint32_t kIrisGreen = 0xFF3B483B;
constexpr uint32_t kIrisDark = 0xFF141519;

constexpr uint32_t kLipWine = 0xFF74343A;
constexpr uint32_t kLipRose = 0xFF8A4C50;

constexpr uint32_t kFrameDark = 0xFF1E2029;
constexpr uint32_t kFrameMetal = 0xFF5A5C63;
constexpr uint32_t kFrameBrown = 0xFF3D322A;

constexpr uint32_t kShirt = 0xFFADADAE;
constexpr uint32_t kShirtShade = 0xFF8F9094;
constexpr uint32_t kTie = 0xFF2B3D50;
constexpr uint32_t kBrass = 0xFFB48A4A;
constexpr uint32_t kBrassDark = 0xFF5E4B3B;
constexpr uint32_t kScarfBlue = 0xFF58728A;
constexpr uint32_t kScarfBlueDark = 0xFF3E5468;
constexpr uint32_t kBeads = 0xFFC8C7C3;

// ------------------------------------------------------------- the face palette

// Row 0: the five source colours, which are also palette 0 (pale skin,
// brick clothes); rows 1-5 the other face palettes (skin outline, skin,
// light skin, clothes dark, clothes light); row 6 a spare; rows 7 and 8 the
// scanner's head photos from the front and from behind. Every skin is a
// warm tone (red above green above blue), so that no face reads as green
// against the cold greys of the booth.
constexpr std::array<std::array<uint32_t, 5>, 9> kPalette{{
    {kFace0, kFace1, kFace2, kCloth0, kCloth1},
    {0xFF4A3A38, 0xFFB89C88, 0xFFDCC8B4, 0xFF2B3D50, 0xFF3E5468},  // fair; navy and steel
    {0xFF40302A, 0xFF9C7A62, 0xFFC4A68A, 0xFF3B483B, 0xFF556855},  // medium; pine and sage
    {0xFF3A2E22, 0xFFA88A64, 0xFFCCB08A, 0xFF34353F, 0xFF5A5C63},  // olive; slate and ash
    {0xFF2A201C, 0xFF6C5042, 0xFF92745E, 0xFF5E4B3B, 0xFFB48A4A},  // brown; wood and ochre
    {0xFF483030, 0xFFAA8676, 0xFFD2B4A0, 0xFF3D322A, 0xFF5E4B3B},  // ruddy; umber and wood
    {0xFF2A2C35, 0xFF8F9094, 0xFFC8C7C3, 0xFF34353F, 0xFF5A5C63},  // spare: the front photo's
    {0xFF2A2C35, 0xFF8F9094, 0xFFC8C7C3, 0xFF34353F, 0xFF5A5C63},  // photo, front: greys
    {0xFF1E2029, 0xFF45474F, 0xFF5A5C63, 0xFF2A2C35, 0xFF34353F},  // photo, behind: shadow
}};

// ------------------------------------------------------------- cells and masks

constexpr int kW = 150;
constexpr int kH = 120;
constexpr int kMid = 75;  // faces are symmetric about the line x = 75

bool inCell(int x, int y) { return x >= 0 && y >= 0 && x < kW && y < kH; }
size_t at(int x, int y) { return static_cast<size_t>(y) * kW + static_cast<size_t>(x); }

struct Mask {
  std::vector<uint8_t> bits = std::vector<uint8_t>(kW * kH, 0);
  bool operator()(int x, int y) const { return inCell(x, y) && bits[at(x, y)] != 0; }
  void set(int x, int y, bool on = true) {
    if (inCell(x, y)) bits[at(x, y)] = on ? 1 : 0;
  }
  Mask& operator|=(const Mask& o) {
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = bits[i] | o.bits[i];
    return *this;
  }
  bool any() const {
    return std::any_of(bits.begin(), bits.end(), [](uint8_t b) { return b != 0; });
  }
};

Mask eroded(const Mask& m) {
  Mask out;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      out.set(x, y, m(x, y) && m(x - 1, y) && m(x + 1, y) && m(x, y - 1) && m(x, y + 1));
  return out;
}

Mask dilated(const Mask& m) {
  Mask out;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      out.set(x, y, m(x, y) || m(x - 1, y) || m(x + 1, y) || m(x, y - 1) || m(x, y + 1));
  return out;
}

// Distance from the symmetry line to the centre of column x.
double fromMid(int x) { return std::abs(x + 0.5 - kMid); }
// Signed: negative on the left.
double dxOf(int x) { return x + 0.5 - kMid; }

struct Cell {
  std::vector<uint32_t> color = std::vector<uint32_t>(kW * kH, 0);
  Mask body;   // the clothes
  Mask head;   // everything the head brings: face, ears, neck, hair, hat
  Mask face;   // the face's own shape
  Mask cover;  // hair and hats, which the eyes and the nose-mouth stay out of
  Mask eyes;   // the eye region
  Mask noseMouth;
  std::vector<std::pair<int, int>> anchors;
  int skullTop = 0;

  void put(int x, int y, uint32_t c) {
    if (inCell(x, y)) color[at(x, y)] = c;
  }
  uint32_t get(int x, int y) const { return inCell(x, y) ? color[at(x, y)] : 0; }
};

// A chequer of 1-px squares; `phase` 0 or 1.
bool checker(int x, int y, int phase = 0) { return ((x + y + phase) & 1) == 0; }
// A sparse pattern: one pixel in four.
bool sparse(int x, int y) { return (x & 1) == 0 && (y & 1) == 0 && ((x / 2 + y / 2) & 1) == 0; }

// Fills the mask with colour and draws its outline (pixels with a 4-neighbour
// outside the mask) in `outline`.
void fillOutlined(Cell& cell, const Mask& m, uint32_t fill, uint32_t outline) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!m(x, y)) continue;
      const bool edge = !m(x - 1, y) || !m(x + 1, y) || !m(x, y - 1) || !m(x, y + 1);
      cell.put(x, y, edge ? outline : fill);
    }
}

// A small picture given as rows of characters, drawn with its column
// `originX` of row `originY` at (x, y); mirrored about that column's right
// edge... see stamp().
using Sprite = std::vector<std::string>;

// Draws a sprite whose character (ox, oy) lands on (x, y). Mirrored, the
// sprite is reflected about the symmetry line of the face, so a left part
// drawn mirrored lands on the right. '.' and ' ' leave the pixel alone.
void stamp(Cell& cell, const Sprite& sprite, int x, int y, int ox, int oy,
           const std::map<char, uint32_t>& colors, bool mirror = false, const Mask* clip = nullptr) {
  for (size_t r = 0; r < sprite.size(); ++r) {
    for (size_t c = 0; c < sprite[r].size(); ++c) {
      const char ch = sprite[r][c];
      if (ch == '.' || ch == ' ') continue;
      int px = x + static_cast<int>(c) - ox;
      const int py = y + static_cast<int>(r) - oy;
      if (mirror) px = 2 * kMid - 1 - px;
      const auto found = colors.find(ch);
      if (found == colors.end()) throw std::runtime_error(std::string("sprite colour '") + ch + "' unknown");
      if (ch == 'd' && !checker(px, py)) continue;  // dithered
      if (clip != nullptr && !(*clip)(px, py)) continue;
      cell.put(px, py, found->second);
    }
  }
}

// ------------------------------------------------------------- what a face is made of

enum class Jaw { kRound, kSquare, kNarrow, kWide };
enum class Hair {
  kBald,
  kHorseshoe,
  kBuzz,
  kCrop,
  kSidePart,
  kSlick,
  kCurly,
  kReceding,
  kMidLength,
  kBob,
  kLong,
  kBun,
  kCurlyLong,
  kPixie,
  kWavy,
  kBraids
};
enum class Hat { kNone, kUshanka, kFlatCap, kBeret, kPeaked, kKnit, kScarf, kFedora };
enum class Eye { kPlain, kNarrow, kRound, kHooded, kLashes, kTired, kSquint };
enum class Brow { kThin, kThick, kArched, kStern, kBushy, kFine };
enum class Glasses { kNone, kRound, kSquare, kHeavy, kHalf };
enum class Nose { kSmall, kLong, kWide, kHooked, kButton, kBroad };
enum class Mouth { kPlain, kThin, kWide, kFrown, kSmile, kFull, kLipstick, kPout };
enum class Beard { kNone, kMoustache, kWalrus, kGoatee, kFull, kStubble, kChin };
enum class Scar { kNone, kBrow, kCheek, kLip, kForehead };
enum class Body { kCoat, kSuit, kSweater, kUniform, kWorker, kDress, kShawl, kBlouse, kTurtle, kCardigan };

struct FaceDef {
  int chinY;      // sets the height: taller people have their chin higher
  int shoulders;  // half the shoulder width
  Body body;
  double width;  // half the face's width
  Jaw jaw;
  int headHeight;  // top of the skull to the chin
  int neck;        // half the neck's width
  Hair hair;
  Shades hairColor;
  Hat hat;
  Eye eye;
  int eyeHalf;  // half the distance of the pupils
  Brow brow;
  uint32_t iris;
  Glasses glasses;
  bool old;  // wrinkles
  Nose nose;
  Mouth mouth;
  Beard beard;
  Scar scar;
};

// clang-format off
// Twenty men, five sheets of four, then twenty women. Each row is one drawn
// person; the game mixes their parts, so each part differs from the others
// in shape as well as in colour. Lines of a row: chin, shoulders, clothes,
// face width, jaw, head height, neck; hair, its colour, hat; eyes, their
// half distance, brows, iris, glasses, wrinkles; nose, mouth, beard, scar.
const std::vector<FaceDef> kMen = {
    // sheet M0
    {76, 38, Body::kCoat, 19, Jaw::kSquare, 46, 8,
     Hair::kCrop, kDarkBrown, Hat::kNone,
     Eye::kPlain, 8, Brow::kThick, kIrisBrown, Glasses::kNone, false,
     Nose::kLong, Mouth::kPlain, Beard::kNone, Scar::kNone},
    {80, 40, Body::kWorker, 21, Jaw::kWide, 45, 9,
     Hair::kBuzz, kBlack, Hat::kUshanka,
     Eye::kNarrow, 8, Brow::kStern, kIrisDark, Glasses::kNone, false,
     Nose::kBroad, Mouth::kFrown, Beard::kFull, Scar::kNone},
    {72, 36, Body::kSuit, 18, Jaw::kNarrow, 47, 7,
     Hair::kSidePart, kAsh, Hat::kNone,
     Eye::kRound, 8, Brow::kThin, kIrisBlue, Glasses::kRound, false,
     Nose::kSmall, Mouth::kThin, Beard::kNone, Scar::kNone},
    {84, 39, Body::kSweater, 20, Jaw::kRound, 44, 8,
     Hair::kHorseshoe, kGrey, Hat::kNone,
     Eye::kHooded, 8, Brow::kBushy, kIrisBlue, Glasses::kNone, true,
     Nose::kWide, Mouth::kPlain, Beard::kWalrus, Scar::kNone},
    // sheet M1
    {70, 41, Body::kUniform, 19, Jaw::kSquare, 46, 8,
     Hair::kCrop, kBlack, Hat::kPeaked,
     Eye::kSquint, 8, Brow::kStern, kIrisDark, Glasses::kNone, false,
     Nose::kHooked, Mouth::kThin, Beard::kMoustache, Scar::kCheek},
    {82, 37, Body::kCardigan, 18, Jaw::kRound, 45, 7,
     Hair::kCurly, kAuburn, Hat::kNone,
     Eye::kPlain, 7, Brow::kThin, kIrisGreen, Glasses::kNone, false,
     Nose::kButton, Mouth::kSmile, Beard::kNone, Scar::kNone},
    {78, 38, Body::kCoat, 20, Jaw::kWide, 46, 8,
     Hair::kReceding, kSaltPepper, Hat::kNone,
     Eye::kTired, 8, Brow::kThick, kIrisBrown, Glasses::kSquare, true,
     Nose::kLong, Mouth::kFrown, Beard::kStubble, Scar::kNone},
    {74, 36, Body::kTurtle, 17, Jaw::kNarrow, 47, 7,
     Hair::kMidLength, kBrown, Hat::kNone,
     Eye::kPlain, 7, Brow::kFine, kIrisBlue, Glasses::kNone, false,
     Nose::kSmall, Mouth::kPlain, Beard::kNone, Scar::kNone},
    // sheet M2
    {86, 40, Body::kWorker, 21, Jaw::kSquare, 44, 9,
     Hair::kCrop, kBrown, Hat::kFlatCap,
     Eye::kNarrow, 8, Brow::kThick, kIrisBrown, Glasses::kNone, false,
     Nose::kBroad, Mouth::kWide, Beard::kGoatee, Scar::kNone},
    {68, 37, Body::kSuit, 18, Jaw::kSquare, 47, 7,
     Hair::kSlick, kBlack, Hat::kNone,
     Eye::kPlain, 8, Brow::kArched, kIrisDark, Glasses::kNone, false,
     Nose::kHooked, Mouth::kPlain, Beard::kMoustache, Scar::kNone},
    {80, 39, Body::kSweater, 19, Jaw::kRound, 45, 8,
     Hair::kBald, kGrey, Hat::kNone,
     Eye::kRound, 8, Brow::kBushy, kIrisGreen, Glasses::kHeavy, true,
     Nose::kWide, Mouth::kPout, Beard::kNone, Scar::kForehead},
    {76, 38, Body::kCoat, 19, Jaw::kNarrow, 46, 8,
     Hair::kSidePart, kDarkBrown, Hat::kFedora,
     Eye::kSquint, 8, Brow::kThin, kIrisBlue, Glasses::kNone, false,
     Nose::kLong, Mouth::kThin, Beard::kNone, Scar::kBrow},
    // sheet M3
    {90, 38, Body::kCardigan, 20, Jaw::kWide, 44, 8,
     Hair::kWavy, kWhite, Hat::kNone,
     Eye::kHooded, 8, Brow::kBushy, kIrisBlue, Glasses::kHalf, true,
     Nose::kBroad, Mouth::kFrown, Beard::kChin, Scar::kNone},
    {72, 39, Body::kUniform, 19, Jaw::kSquare, 46, 8,
     Hair::kBuzz, kAsh, Hat::kNone,
     Eye::kPlain, 8, Brow::kStern, kIrisBlue, Glasses::kNone, false,
     Nose::kSmall, Mouth::kPlain, Beard::kNone, Scar::kLip},
    {78, 37, Body::kWorker, 18, Jaw::kRound, 45, 7,
     Hair::kCurly, kBlack, Hat::kKnit,
     Eye::kRound, 7, Brow::kThick, kIrisBrown, Glasses::kNone, false,
     Nose::kButton, Mouth::kFull, Beard::kStubble, Scar::kNone},
    {84, 40, Body::kSuit, 21, Jaw::kWide, 44, 9,
     Hair::kReceding, kBrown, Hat::kNone,
     Eye::kTired, 8, Brow::kThin, kIrisGreen, Glasses::kSquare, true,
     Nose::kWide, Mouth::kSmile, Beard::kFull, Scar::kNone},
    // sheet M4
    {70, 36, Body::kTurtle, 18, Jaw::kNarrow, 47, 7,
     Hair::kMidLength, kBlack, Hat::kBeret,
     Eye::kNarrow, 7, Brow::kFine, kIrisDark, Glasses::kNone, false,
     Nose::kLong, Mouth::kThin, Beard::kGoatee, Scar::kNone},
    {82, 39, Body::kCoat, 20, Jaw::kSquare, 45, 8,
     Hair::kSlick, kSaltPepper, Hat::kNone,
     Eye::kHooded, 8, Brow::kStern, kIrisBrown, Glasses::kHeavy, true,
     Nose::kHooked, Mouth::kPlain, Beard::kWalrus, Scar::kNone},
    {74, 37, Body::kSweater, 19, Jaw::kRound, 46, 8,
     Hair::kCrop, kAuburn, Hat::kNone,
     Eye::kPlain, 8, Brow::kArched, kIrisGreen, Glasses::kNone, false,
     Nose::kSmall, Mouth::kSmile, Beard::kNone, Scar::kCheek},
    {88, 41, Body::kWorker, 21, Jaw::kWide, 44, 9,
     Hair::kHorseshoe, kDarkBrown, Hat::kFlatCap,
     Eye::kSquint, 8, Brow::kBushy, kIrisDark, Glasses::kNone, true,
     Nose::kBroad, Mouth::kWide, Beard::kStubble, Scar::kNone},
};

const std::vector<FaceDef> kWomen = {
    // sheet F0
    {86, 33, Body::kDress, 17, Jaw::kNarrow, 45, 6,
     Hair::kLong, kBrown, Hat::kNone,
     Eye::kLashes, 7, Brow::kArched, kIrisBlue, Glasses::kNone, false,
     Nose::kSmall, Mouth::kLipstick, Beard::kNone, Scar::kNone},
    {90, 34, Body::kShawl, 18, Jaw::kRound, 44, 7,
     Hair::kBun, kGrey, Hat::kScarf,
     Eye::kHooded, 7, Brow::kThin, kIrisBrown, Glasses::kNone, true,
     Nose::kWide, Mouth::kThin, Beard::kNone, Scar::kNone},
    {82, 34, Body::kBlouse, 17, Jaw::kSquare, 46, 6,
     Hair::kBob, kBlack, Hat::kNone,
     Eye::kPlain, 7, Brow::kFine, kIrisDark, Glasses::kRound, false,
     Nose::kButton, Mouth::kPlain, Beard::kNone, Scar::kNone},
    {88, 35, Body::kCoat, 18, Jaw::kNarrow, 45, 7,
     Hair::kPixie, kAuburn, Hat::kNone,
     Eye::kRound, 7, Brow::kThin, kIrisGreen, Glasses::kNone, false,
     Nose::kSmall, Mouth::kSmile, Beard::kNone, Scar::kNone},
    // sheet F1
    {84, 35, Body::kUniform, 17, Jaw::kSquare, 46, 7,
     Hair::kBun, kDarkBrown, Hat::kPeaked,
     Eye::kNarrow, 7, Brow::kStern, kIrisBrown, Glasses::kNone, false,
     Nose::kLong, Mouth::kThin, Beard::kNone, Scar::kNone},
    {92, 33, Body::kCardigan, 18, Jaw::kRound, 44, 6,
     Hair::kCurlyLong, kAsh, Hat::kNone,
     Eye::kLashes, 7, Brow::kArched, kIrisBlue, Glasses::kNone, false,
     Nose::kButton, Mouth::kFull, Beard::kNone, Scar::kNone},
    {86, 34, Body::kSweater, 18, Jaw::kWide, 45, 7,
     Hair::kWavy, kWhite, Hat::kNone,
     Eye::kTired, 7, Brow::kFine, kIrisBlue, Glasses::kHalf, true,
     Nose::kLong, Mouth::kPlain, Beard::kNone, Scar::kNone},
    {78, 34, Body::kTurtle, 17, Jaw::kNarrow, 46, 6,
     Hair::kBob, kBlack, Hat::kBeret,
     Eye::kPlain, 7, Brow::kArched, kIrisDark, Glasses::kNone, false,
     Nose::kHooked, Mouth::kLipstick, Beard::kNone, Scar::kNone},
    // sheet F2
    {94, 33, Body::kShawl, 17, Jaw::kRound, 44, 6,
     Hair::kBraids, kAsh, Hat::kNone,
     Eye::kRound, 7, Brow::kThin, kIrisBlue, Glasses::kNone, false,
     Nose::kSmall, Mouth::kPout, Beard::kNone, Scar::kNone},
    {84, 34, Body::kCoat, 18, Jaw::kSquare, 45, 7,
     Hair::kCrop, kSaltPepper, Hat::kNone,
     Eye::kSquint, 7, Brow::kStern, kIrisBrown, Glasses::kSquare, true,
     Nose::kWide, Mouth::kFrown, Beard::kNone, Scar::kBrow},
    {88, 34, Body::kDress, 17, Jaw::kNarrow, 46, 6,
     Hair::kLong, kBlack, Hat::kNone,
     Eye::kLashes, 7, Brow::kArched, kIrisDark, Glasses::kNone, false,
     Nose::kButton, Mouth::kLipstick, Beard::kNone, Scar::kNone},
    {90, 35, Body::kWorker, 18, Jaw::kWide, 44, 7,
     Hair::kBob, kBrown, Hat::kKnit,
     Eye::kPlain, 7, Brow::kThick, kIrisGreen, Glasses::kNone, false,
     Nose::kBroad, Mouth::kWide, Beard::kNone, Scar::kCheek},
    // sheet F3
    {82, 34, Body::kBlouse, 17, Jaw::kRound, 46, 6,
     Hair::kWavy, kAuburn, Hat::kNone,
     Eye::kRound, 7, Brow::kFine, kIrisGreen, Glasses::kNone, false,
     Nose::kSmall, Mouth::kFull, Beard::kNone, Scar::kNone},
    {92, 35, Body::kShawl, 18, Jaw::kWide, 44, 7,
     Hair::kBun, kWhite, Hat::kScarf,
     Eye::kTired, 7, Brow::kThin, kIrisBrown, Glasses::kNone, true,
     Nose::kLong, Mouth::kFrown, Beard::kNone, Scar::kNone},
    {86, 34, Body::kSuit, 17, Jaw::kSquare, 45, 6,
     Hair::kPixie, kBlack, Hat::kNone,
     Eye::kNarrow, 7, Brow::kStern, kIrisDark, Glasses::kHeavy, false,
     Nose::kHooked, Mouth::kThin, Beard::kNone, Scar::kNone},
    {84, 33, Body::kCardigan, 17, Jaw::kNarrow, 46, 6,
     Hair::kCurlyLong, kDarkBrown, Hat::kNone,
     Eye::kLashes, 7, Brow::kArched, kIrisBrown, Glasses::kNone, false,
     Nose::kButton, Mouth::kSmile, Beard::kNone, Scar::kNone},
    // sheet F4
    {88, 34, Body::kCoat, 18, Jaw::kRound, 45, 7,
     Hair::kLong, kAsh, Hat::kFedora,
     Eye::kPlain, 7, Brow::kThin, kIrisBlue, Glasses::kNone, false,
     Nose::kSmall, Mouth::kPlain, Beard::kNone, Scar::kNone},
    {90, 35, Body::kSweater, 18, Jaw::kSquare, 44, 7,
     Hair::kCrop, kGrey, Hat::kNone,
     Eye::kHooded, 7, Brow::kBushy, kIrisGreen, Glasses::kRound, true,
     Nose::kBroad, Mouth::kPlain, Beard::kNone, Scar::kNone},
    {80, 34, Body::kDress, 17, Jaw::kNarrow, 46, 6,
     Hair::kBraids, kAuburn, Hat::kNone,
     Eye::kLashes, 7, Brow::kFine, kIrisGreen, Glasses::kNone, false,
     Nose::kSmall, Mouth::kPout, Beard::kNone, Scar::kLip},
    {94, 34, Body::kUniform, 18, Jaw::kRound, 44, 7,
     Hair::kBob, kSaltPepper, Hat::kUshanka,
     Eye::kSquint, 7, Brow::kThick, kIrisDark, Glasses::kNone, true,
     Nose::kWide, Mouth::kThin, Beard::kNone, Scar::kNone},
};
// clang-format on

// ------------------------------------------------------------- the head's geometry

struct Geo {
  int chinY = 0;
  int top = 0;  // first row of the skull
  int eyeY = 0;
  int noseY = 0;
  int mouthY = 0;
  double width = 0;
  Jaw jaw = Jaw::kRound;
  int eyeHalf = 8;

  // Half the face's width at row y, 0 outside the face.
  double halfWidth(int y) const {
    if (y < top || y > chinY) return 0;
    const double t = (y + 0.5 - top) / (chinY + 1 - top);
    const double crown = 0.40;
    double jawStart = 0.64;
    double power = 2.0;
    double chin = 0.36;
    switch (jaw) {
      case Jaw::kRound:
        break;
      case Jaw::kSquare:
        jawStart = 0.70, power = 3.4, chin = 0.52;
        break;
      case Jaw::kNarrow:
        jawStart = 0.58, power = 1.5, chin = 0.28;
        break;
      case Jaw::kWide:
        jawStart = 0.72, power = 2.8, chin = 0.58;
        break;
    }
    if (t < crown) {
      const double u = (crown - t) / crown;
      return width * std::sqrt(std::max(0.0, 1 - u * u));
    }
    if (t < jawStart) return width - (t - crown) * 1.5;
    const double w0 = width - (jawStart - crown) * 1.5;
    const double u = std::min(1.0, (t - jawStart) / (1 - jawStart));
    const double c = width * chin;
    return c + (w0 - c) * std::pow(std::max(0.0, 1 - std::pow(u, power)), 1 / power);
  }
  bool inFace(int x, int y) const { return fromMid(x) < halfWidth(y); }
};

Geo makeGeo(const FaceDef& d) {
  Geo g;
  g.chinY = d.chinY;
  g.top = d.chinY - d.headHeight;
  g.eyeY = g.top + static_cast<int>(std::lround(d.headHeight * 0.47));
  g.noseY = g.eyeY + 9;
  g.mouthY = g.noseY + 6;
  g.width = d.width;
  g.jaw = d.jaw;
  g.eyeHalf = d.eyeHalf;
  return g;
}

// ------------------------------------------------------------- clothes

// Where the clothes meet the neck.
int collarY(const FaceDef& d) { return d.chinY + 5; }

int bodyTop(const FaceDef& d, double dx) {
  const int collar = collarY(d);
  const double neckEdge = d.neck + 2;
  if (dx <= neckEdge) return collar;
  const double capStart = d.shoulders - 6;
  if (dx <= capStart)
    return collar + static_cast<int>(std::lround((dx - neckEdge) / (capStart - neckEdge) * 6));
  if (dx <= d.shoulders) {
    const double u = (dx - capStart) / 6;
    return collar + 6 + static_cast<int>(std::lround(6 * (1 - std::sqrt(std::max(0.0, 1 - u * u)))));
  }
  return 10000;
}

double bodySide(const FaceDef& d, int y) { return d.shoulders + std::max(0.0, (y - (d.chinY + 18)) * 0.15); }

void drawBody(Cell& cell, const FaceDef& d) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double dx = fromMid(x);
      if (y >= bodyTop(d, dx) || (dx <= bodySide(d, y) && y >= d.chinY + 18)) cell.body.set(x, y);
    }
  fillOutlined(cell, cell.body, kCloth1, kCloth0);
  // The bottom edge is cut by the cell, not an outline.
  for (int x = 0; x < kW; ++x)
    if (cell.body(x, kH - 1) && cell.body(x - 1, kH - 1) && cell.body(x + 1, kH - 1))
      cell.put(x, kH - 1, kCloth1);

  const int collar = collarY(d);
  const int n = d.neck;
  auto both = [&](int dx, int y, uint32_t c) {
    cell.put(kMid + dx, y, c);
    cell.put(kMid - 1 - dx, y, c);
  };
  // Arms: a fold line where the sleeve meets the chest.
  for (int y = d.chinY + 24; y < kH; ++y) both(d.shoulders - 9 + (y - d.chinY - 24) / 5, y, kCloth0);
  // The dark round the neck, where the head's neck stands on the clothes.
  for (int y = collar; y < collar + 4; ++y)
    for (int dx = 0; dx <= n + 2; ++dx)
      if (cell.body(kMid + dx, y)) both(dx, y, kCloth0);

  switch (d.body) {
    case Body::kCoat:
      // Lapels from the neck to the chest, buttons below.
      for (int i = 0; i < 16; ++i) {
        both(n + 2 - i / 3, collar + 2 + i, kCloth0);
        both(n + 3 - i / 3, collar + 2 + i, kCloth0);
      }
      for (int i = 0; i < 8; ++i) both(n + 6 + i / 2, collar + 3 + i, kCloth0);
      for (int y = collar + 20; y < kH; y += 7) both(2, y, kBrass);
      break;
    case Body::kSuit:
      // Shirt and tie in the V of the jacket.
      for (int i = 0; i < 18; ++i) {
        const int half = std::max(0, n + 1 - i / 2);
        for (int dx = 0; dx < half; ++dx) both(dx, collar + 2 + i, dx < 2 ? kTie : kShirt);
        both(half, collar + 2 + i, kCloth0);
      }
      for (int i = 0; i < 4; ++i) both(n - 1 + i / 2, collar + 2 + i, kShirtShade);
      both(0, collar + 2, kTie);
      both(1, collar + 2, kTie);
      break;
    case Body::kSweater:
      // A ribbed neckband and a band across the chest.
      for (int dx = 0; dx <= n + 3; ++dx)
        if (cell.body(kMid + dx, collar + 4)) both(dx, collar + 4, checker(dx, 0) ? kCloth0 : kCloth1);
      for (int y = collar + 16; y < collar + 19 && y < kH; ++y)
        for (int dx = 0; dx < d.shoulders - 10; ++dx)
          if (y == collar + 17 ? checker(dx, y) : true) both(dx, y, kCloth0);
      break;
    case Body::kUniform:
      // Epaulettes, a high collar with insignia, a row of buttons.
      for (int dx = d.shoulders - 14; dx <= d.shoulders - 5; ++dx) {
        const int y = bodyTop(d, dx + 0.5);
        both(dx, y + 1, kBrassDark);
        both(dx, y + 2, kBrass);
        both(dx, y + 3, kBrassDark);
      }
      for (int dx = 0; dx <= n + 3; ++dx) both(dx, collar + 4, kCloth0);
      both(n + 1, collar + 3, kBrass);
      both(n + 2, collar + 3, kBrass);
      for (int y = collar + 7; y < kH; ++y) both(0, y, kCloth0);
      for (int y = collar + 9; y < kH; y += 6) both(2, y, kBrass);
      break;
    case Body::kWorker:
      // A zip and breast pockets.
      for (int y = collar + 4; y < kH; ++y) both(0, y, checker(0, y) ? kCloth0 : kFrameMetal);
      for (int dx = 6; dx <= 14; ++dx) both(dx, collar + 14, kCloth0);
      for (int y = collar + 14; y < collar + 22 && y < kH; ++y) {
        both(6, y, kCloth0);
        both(14, y, kCloth0);
      }
      for (int dx = 6; dx <= 14; ++dx)
        if (collar + 22 < kH) both(dx, collar + 22, kCloth0);
      break;
    case Body::kDress:
      // A round neckline showing the skin, and a string of beads.
      for (int dx = 0; dx <= n + 6; ++dx) {
        const int depth = collar + 9 - static_cast<int>(std::lround(dx * dx / 10.0));
        for (int y = collar; y <= depth; ++y) both(dx, y, y == depth ? kFace0 : kFace1);
      }
      for (int dx = 0; dx <= n + 4; ++dx) {
        const int y = collar + 6 - static_cast<int>(std::lround(dx * dx / 12.0));
        if ((dx & 1) == 0) both(dx, y, kBeads);
      }
      break;
    case Body::kShawl:
      // A shawl over the shoulders with a chequered edge.
      for (int y = collar; y < kH; ++y)
        for (int dx = 0; dx < kW / 2; ++dx) {
          if (!cell.body(kMid + dx, y)) continue;
          const double edge = n + 3 + (y - collar) * 1.6;
          if (dx >= edge && dx <= edge + 3) both(dx, y, checker(dx, y) ? kCloth0 : kScarfBlueDark);
          if (dx < edge && dx > n + 2 && y < collar + 8) both(dx, y, kScarfBlue);
        }
      break;
    case Body::kBlouse:
      // A pale collar laid over a dark top.
      for (int i = 0; i < 6; ++i)
        for (int dx = n - 1; dx <= n + 6 - i; ++dx)
          both(dx, collar + 1 + i, i == 5 || dx == n + 6 - i ? kShirtShade : kShirt);
      for (int y = collar + 7; y < kH; y += 5) both(0, y, kShirtShade);
      break;
    case Body::kTurtle:
      // A high rolled neck.
      for (int y = collar - 1; y < collar + 5; ++y)
        for (int dx = 0; dx <= n + 2; ++dx) both(dx, y, (y == collar + 4 || dx == n + 2) ? kCloth0 : kCloth1);
      for (int y = collar; y < collar + 4; ++y) both(n / 2, y, kCloth0);
      break;
    case Body::kCardigan:
      // Open at the front over a shirt, with buttons.
      for (int y = collar + 2; y < kH; ++y) {
        const int half = std::min(n + 1, 3 + (y - collar) / 4);
        for (int dx = 0; dx < half; ++dx) both(dx, y, kShirtShade);
        both(half, y, kCloth0);
        if ((y - collar) % 7 == 3) both(half + 2, y, kBrass);
      }
      break;
  }
}

// ------------------------------------------------------------- the head

void drawNeck(Cell& cell, const FaceDef& d, const Geo& g, Mask& neck) {
  const int bottom = collarY(d) + 3;
  for (int y = g.chinY - 12; y <= bottom; ++y)
    for (int x = 0; x < kW; ++x)
      if (fromMid(x) < d.neck + (y > collarY(d) ? 1 : 0)) neck.set(x, y);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!neck(x, y)) continue;
      const bool side = !neck(x - 1, y) || !neck(x + 1, y);
      const bool bottomEdge = !neck(x, y + 1);
      cell.put(x, y, bottomEdge ? kCloth0 : side ? kFace0 : kFace1);
    }
  // The shadow under the jaw, on the neck.
  for (int x = 0; x < kW; ++x)
    for (int y = g.chinY + 1; y <= g.chinY + 2; ++y)
      if (neck(x, y) && cell.get(x, y) == kFace1 && checker(x, y)) cell.put(x, y, kFace0);
}

void drawEars(Cell& cell, const Geo& g, Mask& ears) {
  const int earTop = g.eyeY - 2;
  const int earBottom = g.noseY + 1;
  for (int y = earTop; y <= earBottom; ++y) {
    const double u = (y + 0.5 - (earTop + earBottom + 1) / 2.0) / ((earBottom - earTop + 1) / 2.0);
    const double reach = g.halfWidth(y) + 2.6 * std::sqrt(std::max(0.0, 1 - u * u));
    for (int x = 0; x < kW; ++x)
      if (fromMid(x) < reach) ears.set(x, y);
  }
  fillOutlined(cell, ears, kFace1, kFace0);
  // The inner fold.
  for (int y = earTop + 2; y <= earBottom - 2; ++y) {
    const int dx = static_cast<int>(g.halfWidth(y)) + 1;
    cell.put(kMid + dx, y, kFace0);
    cell.put(kMid - 1 - dx, y, kFace0);
  }
}

void drawFace(Cell& cell, const Geo& g, bool old) {
  for (int y = g.top; y <= g.chinY; ++y)
    for (int x = 0; x < kW; ++x)
      if (g.inFace(x, y)) cell.face.set(x, y);
  fillOutlined(cell, cell.face, kFace1, kFace0);
  // Light from the left: a shaded band down the right cheek.
  for (int y = g.top + 4; y < g.chinY; ++y) {
    const int edge = kMid + static_cast<int>(g.halfWidth(y)) - 2;
    for (int x = edge - 1; x <= edge; ++x)
      if (cell.face(x, y) && cell.get(x, y) == kFace1 && checker(x, y)) cell.put(x, y, kFace0);
  }
  if (old) {
    // Lines across the forehead.
    for (int i = 0; i < 2; ++i)
      for (int dx = -5 + i; dx < 5 - i; ++dx)
        if (((dx + i) % 3 + 3) % 3 != 2) cell.put(kMid + dx, g.top + 7 + 2 * i, kFace0);
  }
}

double luminance(uint32_t c) {
  return 0.299 * ((c >> 16) & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * (c & 0xFF);
}

// A small hash of a pixel's place, for irregular texture.
uint32_t hashOf(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// Hair: a cap over the skull, the sides beside the face, a fringe, by
// style. Under a hat only what shows beside the face is drawn.
void drawHair(Cell& cell, const FaceDef& d, const Geo& g, Mask& hair, bool underHat) {
  const double w = g.width;
  const int H = d.chinY - g.top;
  double topGrow = 3;            // above the skull
  double sideGrow = 1.5;         // beside it
  int sideBottom = g.eyeY - 3;   // how far down the sides go
  int hairline = g.top + H / 5;  // the fringe's lowest row at the middle
  double temples = 0.08;         // how fast the hairline comes down to the sides
  double partDrop = 0;           // the fringe lower on the left by this much
  bool curly = false;
  switch (d.hair) {
    case Hair::kBald:
      return;
    case Hair::kHorseshoe:
      topGrow = 0, sideGrow = 1.2, sideBottom = g.eyeY - 1, hairline = g.top - 10, temples = 0;
      break;
    case Hair::kBuzz:
      topGrow = 1, sideGrow = 0.8, sideBottom = g.eyeY - 4, hairline = g.top + H / 6;
      break;
    case Hair::kCrop:
      break;
    case Hair::kSidePart:
      topGrow = 4, sideGrow = 2, sideBottom = g.eyeY - 2, hairline = g.top + H / 5, partDrop = 3;
      break;
    case Hair::kSlick:
      topGrow = 4, sideGrow = 1.5, hairline = g.top + H / 8, temples = 0.05;
      break;
    case Hair::kCurly:
      topGrow = 6, sideGrow = 3.5, sideBottom = g.eyeY - 1, hairline = g.top + H / 5, curly = true;
      break;
    case Hair::kReceding:
      topGrow = 2, sideGrow = 1.5, hairline = g.top + 3, temples = -0.35;
      break;
    case Hair::kMidLength:
      topGrow = 4, sideGrow = 3, sideBottom = g.mouthY + 2, hairline = g.top + H / 5, partDrop = 2;
      break;
    case Hair::kBob:
      topGrow = 4, sideGrow = 3.5, sideBottom = g.mouthY + 3, hairline = g.eyeY - 7, temples = 0;
      break;
    case Hair::kLong:
      topGrow = 4, sideGrow = 3, sideBottom = d.chinY + 24, hairline = g.top + H / 5, temples = 0.12;
      break;
    case Hair::kBun:
      topGrow = 3, sideGrow = 1.5, sideBottom = g.eyeY - 2, hairline = g.top + H / 6, temples = 0.05;
      break;
    case Hair::kCurlyLong:
      topGrow = 7, sideGrow = 6, sideBottom = d.chinY + 14, hairline = g.top + H / 5, curly = true;
      break;
    case Hair::kPixie:
      topGrow = 4, sideGrow = 2, sideBottom = g.eyeY - 1, hairline = g.top + H / 4 + 1, partDrop = 4;
      break;
    case Hair::kWavy:
      topGrow = 5, sideGrow = 3.5, sideBottom = d.chinY + 4, hairline = g.top + H / 5, curly = true;
      break;
    case Hair::kBraids:
      topGrow = 3, sideGrow = 2, sideBottom = g.mouthY, hairline = g.top + H / 5, temples = 0.1;
      break;
  }
  const double crownY = g.top + H * 0.40;
  const double rx = w + sideGrow;
  const double ry = crownY - g.top + topGrow;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double dx = dxOf(x);
      const double ax = std::abs(dx);
      const double face = g.halfWidth(y);
      double reach;
      if (y <= crownY) {
        const double v = (crownY - (y + 0.5)) / ry;
        if (v > 1) continue;
        reach = rx * std::sqrt(1 - v * v);
      } else {
        if (y > sideBottom) continue;
        reach = std::max(face, w - 1.0) + sideGrow;
        // Below the chin long hair narrows and leaves the neck free.
        if (y > d.chinY - 2) {
          reach = w + sideGrow - (y - d.chinY) * 0.15;
          if (ax < d.neck + 2) continue;
        }
      }
      if (curly) reach += (hashOf(x / 2, y / 2) % 3 == 0) ? 1 : 0;
      if (ax >= reach) continue;
      if (ax < face) {
        // Inside the face: only above the hairline, which comes down
        // towards the temples, and never into the eyes.
        double line =
            hairline + temples * std::max(0.0, ax - 5) * std::max(0.0, ax - 5) + (dx < 0 ? partDrop : 0);
        if (ax < face - 3) line = std::min<double>(line, g.eyeY - 7);
        if (y > line) continue;
        if (underHat && ax < face - 3) continue;
      }
      if (d.hair == Hair::kHorseshoe && y < g.eyeY - 9 && ax < w - 1) continue;
      hair.set(x, y);
    }
  if (d.hair == Hair::kBun && !underHat) {
    // A bun on top.
    const double cy = g.top - topGrow - 2;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double ex = dxOf(x) / 6.5;
        const double ey = (y + 0.5 - cy) / 4.5;
        if (ex * ex + ey * ey < 1) hair.set(x, y);
      }
  }
  if (d.hair == Hair::kBraids) {
    // Two braids down over the shoulders.
    for (int y = g.mouthY - 2; y < d.chinY + 26 && y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double off = std::abs(std::abs(dxOf(x)) - (w + 0.5));
        if (off < 2.5 - ((y / 3) & 1) * 0.6) hair.set(x, y);
      }
  }
  fillOutlined(cell, hair, d.hairColor.mid, kFace0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!hair(x, y)) continue;
      // The edge against the forehead is the hair's own dark, not an outline.
      if (cell.face(x, y + 1) && !hair(x, y + 1)) {
        cell.put(x, y, d.hairColor.dark);
        continue;
      }
      if (cell.get(x, y) == kFace0) continue;
      const double dx = dxOf(x);
      const uint32_t h = hashOf(x, y / 3);
      if (curly) {
        // Little curls: a dark pixel under a light one.
        if (hashOf(x, y) % 5 == 0) {
          cell.put(x, y, d.hairColor.dark);
          if (hair(x, y - 1) && cell.get(x, y - 1) != kFace0) cell.put(x, y - 1, d.hairColor.light);
        }
      } else {
        // Strands: short dashes down each column, light on the lit side.
        if ((y + static_cast<int>(hashOf(x, 0) % 7)) % 6 == 0 || h % 11 == 0)
          cell.put(x, y, d.hairColor.dark);
        else if (dx < -1 && dx > -w + 2 && y < g.top + 4 && (y + static_cast<int>(hashOf(x, 1) % 5)) % 4 == 0)
          cell.put(x, y, d.hairColor.light);
      }
    }
  if (d.hair == Hair::kBraids) {
    for (int y = g.mouthY; y < d.chinY + 26 && y < kH; y += 3)
      for (int x = 0; x < kW; ++x)
        if (hair(x, y) && cell.get(x, y) != kFace0 && std::abs(dxOf(x)) > w - 4)
          cell.put(x, y, d.hairColor.dark);
  }
}

void drawHat(Cell& cell, const FaceDef& d, const Geo& g, Mask& hat) {
  const double w = g.width;
  auto fill = [&](const Mask& m, uint32_t c, uint32_t edge) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (m(x, y)) {
          const bool e = !m(x - 1, y) || !m(x + 1, y) || !m(x, y - 1) || !m(x, y + 1);
          cell.put(x, y, e ? edge : c);
        }
  };
  Mask part;
  auto ellipse = [&](Mask& m, double cx, double cy, double rx, double ry, int maxY = kH) {
    for (int y = 0; y < std::min(maxY, kH); ++y)
      for (int x = 0; x < kW; ++x) {
        const double ex = (x + 0.5 - cx) / rx;
        const double ey = (y + 0.5 - cy) / ry;
        if (ex * ex + ey * ey < 1) m.set(x, y);
      }
  };
  auto band = [&](Mask& m, int y0, int y1, double half) {
    for (int y = y0; y <= y1; ++y)
      for (int x = 0; x < kW; ++x)
        if (fromMid(x) < half) m.set(x, y);
  };
  const int brow = g.top + 8;
  switch (d.hat) {
    case Hat::kNone:
      return;
    case Hat::kUshanka: {
      // A fur crown, a thick turned-up front of lighter fur, and ear flaps.
      const uint32_t crown = 0xFF3D322A, crownDark = 0xFF1E2029, fur = 0xFF8F9094, furDark = 0xFF74757A,
                     furLight = 0xFFADADAE;
      Mask flap;
      ellipse(part, kMid, g.top + 3, w + 2.5, 11, brow - 4);
      band(flap, brow - 7, brow, w + 4);
      for (int y = brow; y < g.mouthY + 1; ++y)
        for (int x = 0; x < kW; ++x) {
          const double dx = fromMid(x);
          if (dx > g.halfWidth(y) - 0.5 && dx < w + 4 - std::max(0, y - g.noseY) * 0.6) flap.set(x, y);
        }
      hat |= part;
      hat |= flap;
      fill(part, crown, kFace0);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          if (part(x, y) && cell.get(x, y) == crown && (std::abs(dxOf(x)) < 1 || hashOf(x, y) % 6 == 0))
            cell.put(x, y, crownDark);
      fill(flap, fur, kFace0);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          if (flap(x, y) && cell.get(x, y) == fur) {
            const uint32_t h = hashOf(x, y);
            if (h % 4 == 0)
              cell.put(x, y, furDark);
            else if (h % 5 == 1)
              cell.put(x, y, furLight);
          }
      break;
    }
    case Hat::kFlatCap: {
      const uint32_t mid = 0xFF5A5C63, dark = 0xFF45474F, light = 0xFF74757A;
      ellipse(part, kMid + 1, g.top + 3, w + 2.5, 9, brow - 1);
      band(part, brow - 3, brow - 1, w + 2);
      hat |= part;
      fill(part, mid, kFace0);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          if (part(x, y) && cell.get(x, y) == mid && checker(x, y) && (y & 1)) cell.put(x, y, dark);
      // The peak, a dark band with a light edge.
      for (int x = 0; x < kW; ++x) {
        if (fromMid(x) < w - 1) {
          cell.put(x, brow - 1, dark);
          cell.put(x, brow, kFace0);
          hat.set(x, brow);
        }
        if (fromMid(x) < w - 4) cell.put(x, brow - 2, light);
      }
      break;
    }
    case Hat::kBeret: {
      const uint32_t mid = 0xFF2B3D50, dark = 0xFF1F2C3A;
      ellipse(part, kMid + 3, g.top + 1, w + 4, 6.5, brow - 1);
      band(part, brow - 3, brow - 2, w - 1);
      hat |= part;
      fill(part, mid, kFace0);
      for (int x = 0; x < kW; ++x)
        if (part(x, brow - 2)) cell.put(x, brow - 2, dark);
      cell.put(kMid + 3, g.top - 6, kFace0);
      cell.put(kMid + 3, g.top - 7, kFace0);
      break;
    }
    case Hat::kPeaked: {
      const uint32_t crown = 0xFF3B483B, band1 = 0xFF7A3B30, visor = 0xFF1E2029;
      // A tall crown wider at the top, a coloured band and a black visor.
      for (int y = g.top - 8; y <= brow; ++y)
        for (int x = 0; x < kW; ++x) {
          const double half = w + 3 - (y - (g.top - 8)) * 0.18;
          if (fromMid(x) < half) part.set(x, y);
        }
      hat |= part;
      fill(part, crown, kFace0);
      for (int y = brow - 5; y <= brow - 2; ++y)
        for (int x = 0; x < kW; ++x)
          if (part(x, y) && cell.get(x, y) != kFace0) cell.put(x, y, band1);
      for (int x = 0; x < kW; ++x)
        if (fromMid(x) < w) {
          cell.put(x, brow - 1, visor);
          cell.put(x, brow, visor);
          cell.put(x, brow + 1, fromMid(x) < w - 3 ? kFace0 : 0);
          hat.set(x, brow + 1, fromMid(x) < w - 3);
        }
      for (int dy = -2; dy <= 1; ++dy)
        for (int dx = -1; dx <= 0; ++dx)
          cell.put(kMid + dx, g.top - 2 + dy, dy == -2 || dy == 1 ? kBrassDark : kBrass);
      break;
    }
    case Hat::kKnit: {
      const uint32_t mid = 0xFF3E5468, dark = 0xFF2B3D50, light = 0xFF58728A;
      ellipse(part, kMid, g.top + 5, w + 2, 12, brow + 1);
      hat |= part;
      fill(part, mid, kFace0);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          if (part(x, y) && cell.get(x, y) == mid) {
            if (y >= brow - 4)
              cell.put(x, y, (x & 1) ? dark : light);
            else if ((x % 3) == 0)
              cell.put(x, y, dark);
          }
      for (int x = 0; x < kW; ++x)
        if (part(x, brow - 5) && cell.get(x, brow - 5) != kFace0) cell.put(x, brow - 5, dark);
      break;
    }
    case Hat::kScarf: {
      // A plaid headscarf over the head and round the face, knotted under
      // the chin.
      const uint32_t mid = 0xFF58728A, dark = 0xFF3E5468, stripe = 0xFFB48A4A;
      for (int y = g.top - 4; y <= d.chinY + 2; ++y)
        for (int x = 0; x < kW; ++x) {
          const double dx = fromMid(x);
          double outer;
          if (y < g.top + 10) {
            const double v = (g.top + 10 - (y + 0.5)) / 14.5;
            outer = (w + 3.5) * std::sqrt(std::max(0.0, 1 - v * v));
          } else {
            outer = std::max(g.halfWidth(y), w - 2.0) + 3.5 - std::max(0, y - g.mouthY) * 0.5;
          }
          const double open = y < g.eyeY - 7 ? -1 : g.halfWidth(y) - 1;
          if (dx < outer && dx > open) part.set(x, y);
        }
      ellipse(part, kMid, d.chinY + 3, 5.5, 3.5);
      hat |= part;
      fill(part, mid, kFace0);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          if (part(x, y) && cell.get(x, y) == mid) {
            if (x % 5 == 0 || y % 5 == 0) cell.put(x, y, dark);
            if ((x % 5 == 2 && y % 5 == 2)) cell.put(x, y, stripe);
          }
      // The fold across the forehead.
      for (int x = 0; x < kW; ++x)
        if (part(x, g.eyeY - 9) && cell.get(x, g.eyeY - 9) != kFace0) cell.put(x, g.eyeY - 9, dark);
      break;
    }
    case Hat::kFedora: {
      const uint32_t mid = 0xFF5E4B3B, dark = 0xFF3D322A, band1 = 0xFF1E2029;
      for (int y = g.top - 7; y <= brow - 2; ++y)
        for (int x = 0; x < kW; ++x) {
          const double half = w - 1 - std::max(0, g.top - 3 - y) * 0.8;
          if (fromMid(x) < half && !(y == g.top - 7 && fromMid(x) < 2)) part.set(x, y);
        }
      for (int x = 0; x < kW; ++x)
        if (fromMid(x) < w + 7) {
          part.set(x, brow - 1);
          part.set(x, brow);
        }
      hat |= part;
      fill(part, mid, kFace0);
      for (int y = brow - 5; y <= brow - 3; ++y)
        for (int x = 0; x < kW; ++x)
          if (part(x, y) && cell.get(x, y) != kFace0) cell.put(x, y, band1);
      for (int x = 0; x < kW; ++x)
        if (part(x, brow - 1) && cell.get(x, brow - 1) != kFace0) cell.put(x, brow - 1, dark);
      break;
    }
  }
}

// ------------------------------------------------------------- eyes, nose, mouth

// The left eye (on the viewer's left); column 4 of each sprite is the
// pupil's right half, the eye anchor; row 2 is the eye's row. The right
// eye is the mirror image.
const Sprite& eyeSprite(Eye e) {
  static const std::map<Eye, Sprite> sprites = {
      {Eye::kPlain, {"........", "..oooo..", ".owpkwo.", "........"}},
      {Eye::kNarrow, {"........", ".ooooooo", "..wpko..", "........"}},
      {Eye::kRound, {"...oo...", "..owwo..", ".owpkwo.", "..oooo.."}},
      {Eye::kHooded, {".dddddd.", ".oooooo.", "..wpkwo.", "...dd..."}},
      {Eye::kLashes, {"o.......", "ooooooo.", ".owpkwo.", "........"}},
      {Eye::kTired, {"........", "..oooo..", ".owpkwo.", "..dddd.."}},
      {Eye::kSquint, {"........", "........", ".oopkoo.", "..dddd.."}},
  };
  return sprites.at(e);
}

// The left brow, its row 1 three rows above the eye; column 4 above the
// pupil.
const Sprite& browSprite(Brow b) {
  static const std::map<Brow, Sprite> sprites = {
      {Brow::kThin, {"........", "..ooooo.", ".o......"}},
      {Brow::kThick, {"..oooooo", ".ooooooo", "........"}},
      {Brow::kArched, {"...ooo..", "..o...o.", ".o......"}},
      {Brow::kStern, {".ooo....", "...oooo.", "......o."}},
      {Brow::kBushy, {".bbbbbbb", "bbobbbbo", "..o..o.."}},
      {Brow::kFine, {"........", "..ooooo.", "........"}},
  };
  return sprites.at(b);
}

void drawEyes(Cell& cell, const FaceDef& d, const Geo& g, const Mask& clip) {
  const int ax = kMid - g.eyeHalf;
  std::map<char, uint32_t> colors = {{'o', kFace0}, {'w', kFace2},
                                     {'p', d.iris}, {'k', kIrisDark},
                                     {'d', kFace0}, {'b', d.old ? kWhite.mid : d.hairColor.dark}};
  // The pupil's dark half looks towards the nose.
  for (const bool mirror : {false, true}) {
    stamp(cell, eyeSprite(d.eye), ax, g.eyeY, 4, 2, colors, mirror, &clip);
    stamp(cell, browSprite(d.brow), ax, g.eyeY - 4, 4, 1, colors, mirror, &clip);
    if (d.old) {
      // Crow's feet at the outer corner.
      stamp(cell, {"o..", ".o.", "o.."}, ax - 5, g.eyeY, 0, 1, colors, mirror, &clip);
    }
  }
  if (d.scar == Scar::kBrow) {
    // A pale nick through the left brow.
    for (int y = g.eyeY - 5; y <= g.eyeY - 2; ++y) cell.put(ax - 2 + (y & 1), y, kFace2);
  }
  if (d.glasses == Glasses::kNone) return;
  const uint32_t frame = d.glasses == Glasses::kRound   ? kFrameMetal
                         : d.glasses == Glasses::kHeavy ? kFrameDark
                         : d.glasses == Glasses::kHalf  ? kFrameMetal
                                                        : kFrameBrown;
  const std::map<char, uint32_t> frameColor = {{'f', frame}};
  static const std::map<Glasses, Sprite> lenses = {
      {Glasses::kRound, {"...ffff...", "..f....f..", ".f......f.", ".f......f.", "..f....f..", "...ffff..."}},
      {Glasses::kSquare,
       {".ffffffff.", ".f......f.", ".f......f.", ".f......f.", ".ffffffff.", ".........."}},
      {Glasses::kHeavy, {"ffffffffff", "ff......ff", "f........f", "f........f", "fffffffff.", ".........."}},
      {Glasses::kHalf, {"..........", "..........", "..........", ".f......f.", "..ffffff..", ".........."}},
  };
  for (const bool mirror : {false, true}) {
    stamp(cell, lenses.at(d.glasses), ax, g.eyeY, 5, 3, frameColor, mirror, &clip);
    // The bridge over the nose.
    stamp(cell, {std::string(static_cast<size_t>(kMid - ax - 5), 'f')}, ax + 5, g.eyeY - 1, 0, 0, frameColor,
          mirror, &clip);
    // The arms going back to the ears.
    stamp(cell, {"ff"}, ax - 7, g.eyeY - 1, 0, 0, frameColor, mirror, &clip);
  }
}

// Noses: column 3 is the middle column right of the symmetry line; the last
// row is the nose's tip, the nose anchor's row.
const Sprite& noseSprite(Nose n) {
  static const std::map<Nose, Sprite> sprites = {
      {Nose::kSmall, {"..o...", "..o...", ".o....", ".o.oo."}},
      {Nose::kLong, {"..o...", "..o...", "..o...", "..o...", ".o....", ".o..o.", "..oo.."}},
      {Nose::kWide, {"..o....", "..o....", ".o.....", "o.....o", ".oo.oo."}},
      {Nose::kHooked, {"...o..", "...o..", "....o.", "....o.", "...o..", ".oo.o."}},
      {Nose::kButton, {"......", "..ww..", ".o..o.", "..oo.."}},
      {Nose::kBroad, {"..o....", "..o....", ".o.....", ".o.....", "o......o", ".ooo.oo."}},
  };
  return sprites.at(n);
}

const Sprite& mouthSprite(Mouth m) {
  // Column 6 is the middle column right of the symmetry line; row 1 is the
  // mouth anchor's row.
  static const std::map<Mouth, Sprite> sprites = {
      {Mouth::kPlain, {"............", "...oooooo...", "....wwww....", "....dddd...."}},
      {Mouth::kThin, {"............", "...oooooo...", "............", "............"}},
      {Mouth::kWide, {"............", ".oooooooooo.", "...wwwwww...", "....dddd...."}},
      {Mouth::kFrown, {"............", "...oooooo...", "..o......o..", "............"}},
      {Mouth::kSmile, {"..o......o..", "...oooooo...", "....wwww....", "............"}},
      {Mouth::kFull, {".....oo.....", "..oooooooo..", "...wwwwww...", "....oooo...."}},
      {Mouth::kLipstick, {"....rr.rr...", "...oooooo...", "...rrrrrr...", "....rrrr...."}},
      {Mouth::kPout, {"....rrrr....", "...oooooo...", "....rrrr....", "............"}},
  };
  return sprites.at(m);
}

void drawNoseMouth(Cell& cell, const FaceDef& d, const Geo& g, const Mask& clip, bool female) {
  const std::map<char, uint32_t> colors = {
      {'o', kFace0}, {'w', kFace2}, {'d', kFace0}, {'r', d.mouth == Mouth::kLipstick ? kLipWine : kLipRose}};
  const Sprite& nose = noseSprite(d.nose);
  stamp(cell, nose, kMid, g.noseY, 3, static_cast<int>(nose.size()) - 1, colors, false, &clip);
  // The shadow under the nose.
  cell.put(kMid - 1, g.noseY + 2, kFace0);
  if (d.old) {
    // Lines from the nose to the corners of the mouth.
    for (int i = 0; i < 4; ++i) {
      const int y = g.noseY + 1 + i;
      if (clip(kMid - 6 - i / 2, y)) cell.put(kMid - 6 - i / 2, y, kFace0);
      if (clip(kMid + 5 + i / 2, y)) cell.put(kMid + 5 + i / 2, y, kFace0);
    }
  }
  const Shades beard = d.hairColor;
  // Beard hair: mid, with dark and light flecks; never over the lower lip.
  // Dark hair makes a beard of its lighter shades, or it would be a hole.
  const bool darkHair = luminance(beard.mid) < 60;
  const uint32_t beardMid = darkHair ? beard.light : beard.mid;
  const uint32_t beardFleck = darkHair ? beard.mid : beard.dark;
  auto beardPixel = [&](int x, int y) {
    if (!clip(x, y)) return;
    if (y == g.mouthY + 1 && fromMid(x) < 4) return;
    const uint32_t h = hashOf(x, y);
    cell.put(x, y, h % 3 == 0 ? beardFleck : h % 7 == 1 ? beard.light : beardMid);
  };
  // How far a beard may reach across at row y: inside the jaw.
  const auto jaw = [&](int y) { return g.halfWidth(y) - 2.5; };
  switch (d.beard) {
    case Beard::kNone:
      break;
    case Beard::kMoustache:
      for (int y = g.mouthY - 3; y <= g.mouthY - 1; ++y)
        for (int x = 0; x < kW; ++x)
          if (fromMid(x) < 5.5 - (y == g.mouthY - 3 ? 1.5 : 0) + (y == g.mouthY - 1 ? 0.5 : 0))
            beardPixel(x, y);
      break;
    case Beard::kWalrus:
      for (int y = g.mouthY - 3; y <= g.mouthY + 1; ++y)
        for (int x = 0; x < kW; ++x) {
          const double reach = y < g.mouthY ? 7.5 - (y == g.mouthY - 3 ? 2 : 0) : 7.5;
          const double inner = y < g.mouthY ? -1 : 5;
          if (fromMid(x) < reach && fromMid(x) > inner) beardPixel(x, y);
        }
      break;
    case Beard::kGoatee:
      for (int y = g.mouthY - 2; y <= g.mouthY - 1; ++y)
        for (int x = 0; x < kW; ++x)
          if (fromMid(x) < 5) beardPixel(x, y);
      for (int y = g.mouthY + 2; y <= d.chinY - 1; ++y)
        for (int x = 0; x < kW; ++x)
          if (fromMid(x) < 4 - (y == g.mouthY + 2 ? 1 : 0)) beardPixel(x, y);
      break;
    case Beard::kChin:
      for (int y = g.mouthY + 2; y <= d.chinY - 1; ++y)
        for (int x = 0; x < kW; ++x)
          if (fromMid(x) < std::min(jaw(y), 3 + (y - g.mouthY - 2) * 1.2)) beardPixel(x, y);
      break;
    case Beard::kFull:
      // Along the jaw from the ears' height, round the mouth, to the chin.
      for (int y = g.noseY - 1; y <= d.chinY - 1; ++y)
        for (int x = 0; x < kW; ++x) {
          const double ax = fromMid(x);
          if (ax >= jaw(y)) continue;
          const bool cheek = ax > jaw(y) - 3 - (y - g.noseY);
          const bool lip = y >= g.mouthY - 2;
          if (!cheek && !lip) continue;
          // Rounded at the bottom corners.
          if (y > d.chinY - 4 && ax > jaw(y) - (y - (d.chinY - 4)) * 2) continue;
          if (y == g.mouthY - 2 && ax < 2) continue;
          beardPixel(x, y);
        }
      break;
    case Beard::kStubble:
      for (int y = g.mouthY - 3; y <= d.chinY - 1; ++y)
        for (int x = 0; x < kW; ++x)
          if (clip(x, y) && fromMid(x) < jaw(y) && sparse(x, y) && cell.get(x, y) == kFace1)
            cell.put(x, y, kFace0);
      break;
  }
  // Men's lips are shaded, not coloured.
  Sprite mouth = mouthSprite(d.mouth);
  if (!female)
    for (std::string& row : mouth) std::replace(row.begin(), row.end(), 'r', 'd');
  stamp(cell, mouth, kMid, g.mouthY, 6, 1, colors, false, &clip);
  if (d.scar == Scar::kLip) {
    for (int y = g.mouthY - 3; y <= g.mouthY + 1; ++y) cell.put(kMid + 3, y, y == g.mouthY ? kFace0 : kFace2);
  }
}

void drawHeadScar(Cell& cell, const FaceDef& d, const Geo& g) {
  if (d.scar == Scar::kCheek) {
    const int x0 = kMid - static_cast<int>(g.width) + 4;
    for (int i = 0; i < 5; ++i) {
      cell.put(x0 + i / 2, g.noseY - 3 + i, kFace2);
      cell.put(x0 + i / 2 + 1, g.noseY - 3 + i, i == 2 ? kFace0 : kFace1);
    }
  } else if (d.scar == Scar::kForehead) {
    for (int i = 0; i < 7; ++i) cell.put(kMid + 2 + i, g.top + 9 + i / 3, i % 3 == 1 ? kFace0 : kFace2);
  }
}

// ------------------------------------------------------------- one face

Cell drawCell(const FaceDef& d, bool female) {
  Cell cell;
  const Geo g = makeGeo(d);
  cell.skullTop = g.top;
  drawBody(cell, d);

  Mask neck, ears, hair, hat;
  drawNeck(cell, d, g, neck);
  drawEars(cell, g, ears);
  drawFace(cell, g, d.old);
  drawHeadScar(cell, d, g);
  drawHair(cell, d, g, hair, d.hat != Hat::kNone);
  drawHat(cell, d, g, hat);
  cell.cover = hair;
  cell.cover |= hat;

  // The regions of the eyes and the nose-mouth: boxes round them, inside
  // the face away from its outline, and clear of hair and hats.
  const Mask inner = eroded(eroded(cell.face));
  const Mask covered = dilated(cell.cover);
  const int e = g.eyeHalf;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!inner(x, y) || covered(x, y)) continue;
      const double dx = fromMid(x);
      if (y >= g.eyeY - 6 && y <= g.eyeY + 3 && dx < e + 6.5) cell.eyes.set(x, y);
      // The nose-mouth: the bridge of the nose, then the whole lower face
      // (where beards grow).
      const double nmHalf = y < g.noseY - 2 ? 4 : 13;
      if (y >= g.eyeY + 2 && y <= d.chinY - 2 && dx < nmHalf) cell.noseMouth.set(x, y);
    }
  // Before the features are drawn, the regions' skin is plain.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (cell.eyes(x, y) || cell.noseMouth(x, y)) cell.put(x, y, kFace1);
  drawEyes(cell, d, g, cell.eyes);
  drawNoseMouth(cell, d, g, cell.noseMouth, female);

  cell.head = neck;
  cell.head |= ears;
  cell.head |= cell.face;
  cell.head |= cell.cover;

  // The anchors, in pixel order.
  cell.anchors.emplace_back(kMid - g.eyeHalf, g.eyeY);
  cell.anchors.emplace_back(kMid + g.eyeHalf, g.eyeY);
  cell.anchors.emplace_back(kMid, g.noseY);
  cell.anchors.emplace_back(kMid, g.mouthY);
  cell.anchors.emplace_back(kMid, g.chinY);
  const int shoulderY = d.chinY + 20;
  int left = 0;
  while (left < kW && !cell.body(left, shoulderY)) ++left;
  cell.anchors.emplace_back(left, shoulderY);
  cell.anchors.emplace_back(kW - 1 - left, shoulderY);
  return cell;
}

uint32_t markerOf(const Cell& cell, int x, int y) {
  for (const auto& [ax, ay] : cell.anchors)
    if (ax == x && ay == y) return kMarkKey;
  const bool eyes = cell.eyes(x, y);
  const bool noseMouth = cell.noseMouth(x, y);
  if (eyes && noseMouth) return kEyeNoseMouthKey;
  if (eyes) return kEyeKey1;
  if (noseMouth) return kNoseMouthKey1;
  const bool head = cell.head(x, y);
  const bool body = cell.body(x, y);
  if (head && body) return kHeadAndShouldersKey;
  if (body) return kShouldersKey;
  return 0;
}

// ------------------------------------------------------------- document colours

// The document drawing: the two document colours, dark lines thickened to
// two pixels so that they survive a photo printed at half size.
std::vector<uint32_t> documentColors(const std::vector<uint32_t>& color, int sheetW, int sheetH) {
  // Glasses stay thin lines: thickened, they would look like dark glasses.
  enum Tone : uint8_t { kNone, kLight, kMidTone, kDark, kDarkThin };
  std::vector<uint8_t> tone(color.size(), kNone);
  for (size_t i = 0; i < color.size(); ++i) {
    const uint32_t c = color[i];
    if ((c >> 24) == 0) continue;
    if (c == kFace0 || c == kCloth0) {
      tone[i] = kDark;
    } else if (c == kFace1 || c == kFace2) {
      tone[i] = kLight;
    } else if (c == kCloth1) {
      tone[i] = kMidTone;
    } else if (c == kFrameDark || c == kFrameMetal || c == kFrameBrown) {
      tone[i] = kDarkThin;
    } else {
      const double l = luminance(c);
      tone[i] = l < 70 ? kDark : l < 135 ? kMidTone : kLight;
    }
  }
  std::vector<uint32_t> out(color.size(), 0);
  for (int y = 0; y < sheetH; ++y)
    for (int x = 0; x < sheetW; ++x) {
      const size_t i = static_cast<size_t>(y) * sheetW + x;
      if (tone[i] == kNone) continue;
      bool dark =
          tone[i] == kDark || tone[i] == kDarkThin || (tone[i] == kMidTone && (((x / 2) + (y / 2)) & 1) == 0);
      // A dark line reaches one pixel right and down.
      const auto darkAt = [&](int px, int py) {
        if (px < 0 || py < 0) return false;
        const size_t j = static_cast<size_t>(py) * sheetW + px;
        return tone[j] == kDark && (px / kW == x / kW) && (py / kH == y / kH);
      };
      if (darkAt(x - 1, y) || darkAt(x, y - 1)) dark = true;
      out[i] = dark ? kDoc0 : kDoc1;
    }
  return out;
}

// ------------------------------------------------------------- files

struct Sheet {
  std::vector<uint32_t> color = std::vector<uint32_t>(4 * kW * kH, 0);
  std::vector<uint32_t> marker = std::vector<uint32_t>(4 * kW * kH, 0);
  std::vector<uint32_t> doc;
  std::array<int, 4> hairHeight{};
};

Sheet drawSheet(const std::vector<FaceDef>& defs, size_t first, bool female) {
  Sheet sheet;
  for (int c = 0; c < 4; ++c) {
    const Cell cell = drawCell(defs[first + c], female);
    const int ox = (c % 2) * kW;
    const int oy = (c / 2) * kH;
    int topOutline = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const size_t i = static_cast<size_t>(oy + y) * (2 * kW) + (ox + x);
        sheet.color[i] = cell.color[at(x, y)];
        sheet.marker[i] = markerOf(cell, x, y);
        // The hair height: from the head's topmost outline pixel down to
        // the skull, as composition measures it.
        if (topOutline < 0 && cell.color[at(x, y)] == kFace0 && sheet.marker[i] != kShouldersKey)
          topOutline = y;
      }
    sheet.hairHeight[c] = cell.skullTop - topOutline;
  }
  sheet.doc = documentColors(sheet.color, 2 * kW, 2 * kH);
  return sheet;
}

std::shared_ptr<kit::BitmapData> toBitmap(const std::vector<uint32_t>& pixels, int w, int h) {
  auto bitmap = kit::BitmapData::create(w, h, true, 0);
  bitmap->setVector({0, 0, static_cast<double>(w), static_cast<double>(h)}, pixels);
  return bitmap;
}

void writePng(const fs::path& path, const kit::BitmapData& bitmap) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  kit::Files::writeBytes(path.string(), bitmap.encodePng());
}

std::shared_ptr<kit::BitmapData> paletteImage() {
  auto image = kit::BitmapData::create(50, 10 * static_cast<int32_t>(kPalette.size()), true, 0);
  for (size_t p = 0; p < kPalette.size(); ++p)
    for (size_t k = 0; k < 5; ++k) image->fillRect({10.0 * k, 10.0 * p, 10, 10}, kPalette[p][k]);
  return image;
}

// The hair heights the faces file gives, by face id ("M3:1").
std::map<std::string, int> readHairHeights(const std::string& path) {
  pugi::xml_document doc;
  const std::string text = kit::Files::readText(path);
  if (!doc.load_buffer(text.data(), text.size())) throw std::runtime_error(path + ": not well-formed XML");
  std::map<std::string, int> out;
  for (const pugi::xml_node& sheet : doc.document_element().children("sheet")) {
    int position = 0;
    for (const pugi::xml_node& face : sheet.children("face")) {
      out[std::string(sheet.attribute("id").value()) + ":" + std::to_string(position)] =
          face.attribute("hairheight").as_int();
      ++position;
    }
  }
  return out;
}

int run(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: facegen <Faces.xml> <out> | facegen <Faces.xml> --preview <png> [scale]\n";
    return 2;
  }
  const std::string facesXml = argv[1];
  const bool preview = std::string(argv[2]) == "--preview";
  if (preview && argc < 4) {
    std::cerr << "facegen: --preview needs a file name\n";
    return 2;
  }
  const std::map<std::string, int> given = readHairHeights(facesXml);
  std::vector<std::string> mismatches;

  struct Made {
    std::string name;
    Sheet sheet;
  };
  std::vector<Made> made;
  for (const bool male : {true, false}) {
    const std::vector<FaceDef>& defs = male ? kMen : kWomen;
    for (size_t s = 0; s < defs.size() / 4; ++s) {
      const std::string id = std::string(male ? "M" : "F") + std::to_string(s);
      Sheet sheet = drawSheet(defs, s * 4, !male);
      for (int c = 0; c < 4; ++c) {
        const std::string faceId = id + ":" + std::to_string(c);
        const auto found = given.find(faceId);
        if (found == given.end()) {
          mismatches.push_back(faceId + " is missing; its hairheight is " +
                               std::to_string(sheet.hairHeight[c]));
        } else if (found->second != sheet.hairHeight[c]) {
          mismatches.push_back(faceId + " has hairheight " + std::to_string(found->second) +
                               ", the drawing needs " + std::to_string(sheet.hairHeight[c]));
        }
      }
      made.push_back({id, std::move(sheet)});
    }
  }

  if (preview) {
    const int scale = argc > 4 ? std::max(1, std::atoi(argv[4])) : 2;
    // Only the sheets named after the scale, when any are.
    if (argc > 5) {
      const std::vector<std::string> wanted(argv + 5, argv + argc);
      std::erase_if(made, [&](const Made& m) {
        return std::find(wanted.begin(), wanted.end(), m.name) == wanted.end();
      });
    }
    const int sw = 2 * kW, sh = 2 * kH;
    auto out = kit::BitmapData::create(
        3 * sw * scale + 8 * scale, static_cast<int32_t>(made.size()) * (sh + 4) * scale, true, 0xFF202428);
    for (size_t m = 0; m < made.size(); ++m) {
      const std::vector<uint32_t>* layers[] = {&made[m].sheet.color, &made[m].sheet.doc,
                                               &made[m].sheet.marker};
      for (int l = 0; l < 3; ++l)
        for (int y = 0; y < sh; ++y)
          for (int x = 0; x < sw; ++x) {
            uint32_t c = (*layers[l])[static_cast<size_t>(y) * sw + x];
            if ((c >> 24) == 0) c = 0xFF6C7078;
            out->fillRect({static_cast<double>((l * (sw + 4) + x) * scale),
                           static_cast<double>((static_cast<int>(m) * (sh + 4) + y) * scale),
                           static_cast<double>(scale), static_cast<double>(scale)},
                          c);
          }
    }
    writePng(argv[3], *out);
  } else if (mismatches.empty()) {
    const fs::path outDir = argv[2];
    for (const Made& m : made) {
      writePng(outDir / "faces" / ("Sheet" + m.name + ".png"), *toBitmap(m.sheet.color, 2 * kW, 2 * kH));
      writePng(outDir / "faces" / ("Sheet" + m.name + "d.png"), *toBitmap(m.sheet.doc, 2 * kW, 2 * kH));
      writePng(outDir / "faces" / ("Sheet" + m.name + "p.png"), *toBitmap(m.sheet.marker, 2 * kW, 2 * kH));
    }
    writePng(outDir / "FacePalette.png", *paletteImage());
  }
  if (!mismatches.empty()) {
    std::cerr << facesXml << " does not match the drawings:\n";
    for (const std::string& line : mismatches) std::cerr << "  " << line << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "facegen: " << e.what() << "\n";
    return 1;
  }
}
