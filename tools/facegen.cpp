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
// Every face is drawn from one row of the tables below: a skull and a jaw
// (the head tapers from the cheekbones to the chin), hair in locks or
// curls or a hat (a fur hat, a printed headscarf knotted under the chin), eyes, brows, glasses, a nose, a
// mouth, a beard, a scar and clothes, at a chin height that sets how tall the person looks. The same drawing
// gives the marker cell: which pixels are shoulders, head, shared, eyes or nose-mouth, and the seven anchors
// (eyes, nose, mouth, chin, shoulders) that composition lines the parts up by. The drawing is deterministic:
// the same source always gives the same files.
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
#include <functional>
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
// the game reads them. The four face colours are also the drawn (palette
// 0) skin: a pale tone.
constexpr uint32_t kFace0 = face::Piece::kFaceColor0;  // outlines of the head
constexpr uint32_t kFace1 = face::Piece::kFaceColor1;  // skin
constexpr uint32_t kFace2 = face::Piece::kFaceColor2;  // light skin
constexpr uint32_t kFace3 = face::Piece::kFaceColor3;  // shaded skin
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
// tones and a few hair and lip shades are the faces' own. A hair colour
// has four shades: its outline against the background, its shadow, its
// body and its shine.
struct Shades {
  uint32_t outline;
  uint32_t dark;
  uint32_t mid;
  uint32_t light;
};

constexpr Shades kBlack{0xFF0E0F12, 0xFF141519, 0xFF1E2029, 0xFF34353F};
constexpr Shades kDarkBrown{0xFF141519, 0xFF2A201C, 0xFF3F3029, 0xFF574338};
constexpr Shades kBrown{0xFF2A201C, 0xFF3D322A, 0xFF5E4B3B, 0xFF7A5C44};
constexpr Shades kAuburn{0xFF2A1A18, 0xFF4A2A26, 0xFF7A3B30, 0xFF9C5A3C};
constexpr Shades kAsh{0xFF3D322A, 0xFF6E6550, 0xFF968A68, 0xFFB4A880};
constexpr Shades kGrey{0xFF34353F, 0xFF5A5C63, 0xFF8F9094, 0xFFB0B0B1};
constexpr Shades kWhite{0xFF45474F, 0xFF8F9094, 0xFFC8C7C3, 0xFFE2DFD8};
constexpr Shades kSaltPepper{0xFF1E2029, 0xFF34353F, 0xFF5A5C63, 0xFF9C9DA0};

constexpr uint32_t kIrisBlue = 0xFF4C6A84;
constexpr uint32_t kIrisBrown = 0xFF5E4B3B;
constexpr uint32_t kIrisGreen = 0xFF556855;
constexpr uint32_t kIrisDark = 0xFF2A201C;
constexpr uint32_t kPupil = 0xFF141519;
constexpr uint32_t kEyeWhite = 0xFFE2DFD8;
constexpr uint32_t kEyeWhiteShade = 0xFFC8C7C3;
constexpr uint32_t kLash = 0xFF1E2029;

constexpr uint32_t kLipWine = 0xFF74343A;
constexpr uint32_t kLipRose = 0xFF9A5A5C;
constexpr uint32_t kLipPale = 0xFFB47A76;
constexpr uint32_t kLipDark = 0xFF4A2A26;
constexpr uint32_t kTeeth = 0xFFE2DFD8;
constexpr uint32_t kGold = 0xFFCDB27C;

constexpr uint32_t kFrameDark = 0xFF1E2029;
constexpr uint32_t kFrameMetal = 0xFF74757A;
constexpr uint32_t kFrameBrown = 0xFF3D322A;
constexpr uint32_t kGlint = 0xFFE2DFD8;

constexpr uint32_t kShirt = 0xFFC8C7C3;
constexpr uint32_t kShirtShade = 0xFF8F9094;
constexpr uint32_t kTie = 0xFF2B3D50;
constexpr uint32_t kTieDark = 0xFF1F2C3A;
constexpr uint32_t kBrass = 0xFFB48A4A;
constexpr uint32_t kBrassDark = 0xFF5E4B3B;
constexpr uint32_t kBrassLight = 0xFFCDB27C;
constexpr uint32_t kScarfBlue = 0xFF58728A;
constexpr uint32_t kScarfBlueDark = 0xFF3E5468;
constexpr uint32_t kBeads = 0xFFC8C7C3;
constexpr uint32_t kBeadsShade = 0xFF8F9094;
constexpr uint32_t kMole = 0xFF5E4B3B;

// ------------------------------------------------------------- the face palette

// Row 0: the five source colours, which are also palette 0 (pale skin,
// brick clothes), and the shaded skin in a sixth column; rows 1-5 the other
// face palettes (skin outline, skin, light skin, clothes dark, clothes
// light, shaded skin); row 6 a spare; rows 7 and 8 the scanner's head
// photos from the front and from behind. Every skin is a warm tone (red
// above green above blue), so that no face reads as green against the cold
// greys of the booth; its shade lies between its outline and its skin.
constexpr std::array<std::array<uint32_t, 6>, 9> kPalette{{
    {kFace0, kFace1, kFace2, kCloth0, kCloth1, kFace3},
    {0xFF4A3A38, 0xFFB89C88, 0xFFDCC8B4, 0xFF2B3D50, 0xFF3E5468, 0xFF987C6E},  // fair; navy and steel
    {0xFF40302A, 0xFF9C7A62, 0xFFC4A68A, 0xFF3B483B, 0xFF556855, 0xFF7C5E4C},  // medium; pine and sage
    {0xFF3A2E22, 0xFFA88A64, 0xFFCCB08A, 0xFF34353F, 0xFF5A5C63, 0xFF866A4C},  // olive; slate and ash
    {0xFF2A201C, 0xFF6C5042, 0xFF92745E, 0xFF5E4B3B, 0xFFB48A4A, 0xFF533C32},  // brown; wood and ochre
    {0xFF483030, 0xFFAA8676, 0xFFD2B4A0, 0xFF3D322A, 0xFF5E4B3B, 0xFF8A665A},  // ruddy; umber and wood
    {0xFF2A2C35, 0xFF8F9094, 0xFFC8C7C3, 0xFF34353F, 0xFF5A5C63, 0xFF74757A},  // spare: the front photo's
    {0xFF2A2C35, 0xFF8F9094, 0xFFC8C7C3, 0xFF34353F, 0xFF5A5C63, 0xFF74757A},  // photo, front: greys
    {0xFF1E2029, 0xFF45474F, 0xFF5A5C63, 0xFF2A2C35, 0xFF34353F, 0xFF34353F},  // photo, behind: shadow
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
// The column at signed offset dx (in whole columns) from the symmetry
// line: 0 is the first column right of it, -1 the first left of it.
int colAt(int dx) { return kMid + dx; }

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
  // Puts both the pixel and its mirror image across the symmetry line.
  void both(int dx, int y, uint32_t c) {
    put(kMid + dx, y, c);
    put(kMid - 1 - dx, y, c);
  }
};

// A chequer of 1-px squares; `phase` 0 or 1.
bool checker(int x, int y, int phase = 0) { return ((x + y + phase) & 1) == 0; }
// 4 x 4 ordered dithering: true for `level` of 16 pixels.
bool bayer(int x, int y, int level) {
  static const int kMatrix[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return kMatrix[y & 3][x & 3] < level;
}

// A small hash of a pixel's place, for irregular texture.
uint32_t hashOf(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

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

bool isSkin(uint32_t c) { return c == kFace1 || c == kFace2 || c == kFace3; }

// A small picture given as rows of characters.
using Sprite = std::vector<std::string>;

// Draws a sprite whose character (ox, oy) lands on (x, y). Mirrored, the
// sprite is reflected about the symmetry line of the face, so a left part
// drawn mirrored lands on the right. '.' and ' ' leave the pixel alone; a
// character mapped to 0 clears nothing either. Upper-case 'D' is the
// chequered form of 'd'.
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
      if (found->second == 0) continue;
      if (clip != nullptr && !(*clip)(px, py)) continue;
      cell.put(px, py, found->second);
    }
  }
}

// ------------------------------------------------------------- what a face is made of

enum class Jaw { kRound, kSquare, kNarrow, kWide };
// The skull above the cheekbones: an egg, a long one narrow at the temples,
// a broad one flat on top, or a pear, narrow at the crown and widest at
// the jaw.
enum class Skull { kOval, kLong, kBroad, kPear };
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
// Something that singles a person out, carried by the part it sits in: a
// mole on the cheek and a gold tooth go with the nose-mouth, freckles with
// the eyes, earrings and a widow's peak with the head.
enum class Mark { kNone, kMole, kGoldTooth, kFreckles, kEarrings, kWidowsPeak };

struct FaceDef {
  int chinY;      // sets the height: taller people have their chin higher
  int shoulders;  // half the shoulder width
  Body body;
  double width;  // half the face's width
  Jaw jaw;
  Skull skull;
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
  bool old;  // drawn with the lines of age (the faces file's age adds more)
  Nose nose;
  Mouth mouth;
  Beard beard;
  Scar scar;
  Mark mark = Mark::kNone;
  int age = 35;  // from the faces file
};
// clang-format off
// Twenty men, five sheets of four, then twenty women. Each row is one drawn
// person; the game mixes their parts, so each part differs from the others
// in shape as well as in colour. Lines of a row: chin, shoulders, clothes,
// face width, jaw, skull, head height, neck; hair, its colour, hat; eyes, their
// half distance, brows, iris, glasses, wrinkles; nose, mouth, beard, scar;
// and a mark of some, which the recurring people of our story wear (the
// commandant's widow's peak, the grandmother's mole, the trader's
// earring). The age comes from the faces file.
const std::vector<FaceDef> kMen = {
    // sheet M0
    {76, 38, Body::kCoat, 19, Jaw::kSquare, Skull::kOval, 46, 8,
     Hair::kCrop, kDarkBrown, Hat::kNone,
     Eye::kPlain, 8, Brow::kThick, kIrisBrown, Glasses::kNone, false,
     Nose::kLong, Mouth::kPlain, Beard::kNone, Scar::kNone},
    {80, 40, Body::kWorker, 21, Jaw::kWide, Skull::kBroad, 45, 9,
     Hair::kBuzz, kBlack, Hat::kUshanka,
     Eye::kNarrow, 8, Brow::kStern, kIrisDark, Glasses::kNone, false,
     Nose::kBroad, Mouth::kFrown, Beard::kFull, Scar::kNone},
    {72, 36, Body::kSuit, 18, Jaw::kNarrow, Skull::kLong, 47, 7,
     Hair::kSidePart, kAsh, Hat::kNone,
     Eye::kRound, 8, Brow::kThin, kIrisBlue, Glasses::kRound, false,
     Nose::kSmall, Mouth::kThin, Beard::kNone, Scar::kNone},
    {84, 39, Body::kSweater, 20, Jaw::kRound, Skull::kPear, 44, 8,
     Hair::kHorseshoe, kGrey, Hat::kNone,
     Eye::kHooded, 8, Brow::kBushy, kIrisBlue, Glasses::kNone, true,
     Nose::kWide, Mouth::kPlain, Beard::kWalrus, Scar::kNone},
    // sheet M1
    {70, 41, Body::kUniform, 19, Jaw::kSquare, Skull::kBroad, 46, 8,
     Hair::kCrop, kBlack, Hat::kPeaked,
     Eye::kSquint, 8, Brow::kStern, kIrisDark, Glasses::kNone, false,
     Nose::kHooked, Mouth::kSmile, Beard::kMoustache, Scar::kCheek},
    {82, 37, Body::kCardigan, 18, Jaw::kRound, Skull::kOval, 45, 7,
     Hair::kCurly, kAuburn, Hat::kNone,
     Eye::kPlain, 7, Brow::kThin, kIrisGreen, Glasses::kNone, false,
     Nose::kButton, Mouth::kSmile, Beard::kNone, Scar::kNone},
    {78, 38, Body::kCoat, 20, Jaw::kWide, Skull::kPear, 46, 8,
     Hair::kReceding, kSaltPepper, Hat::kNone,
     Eye::kTired, 8, Brow::kThick, kIrisBrown, Glasses::kSquare, true,
     Nose::kLong, Mouth::kFrown, Beard::kStubble, Scar::kNone},
    {74, 36, Body::kTurtle, 17, Jaw::kNarrow, Skull::kLong, 47, 7,
     Hair::kMidLength, kBrown, Hat::kNone,
     Eye::kPlain, 7, Brow::kFine, kIrisBlue, Glasses::kNone, false,
     Nose::kSmall, Mouth::kPlain, Beard::kNone, Scar::kNone},
    // sheet M2
    {86, 40, Body::kWorker, 21, Jaw::kSquare, Skull::kBroad, 44, 9,
     Hair::kCrop, kBrown, Hat::kFlatCap,
     Eye::kNarrow, 8, Brow::kThick, kIrisBrown, Glasses::kNone, false,
     Nose::kBroad, Mouth::kWide, Beard::kGoatee, Scar::kNone},
    {68, 37, Body::kSuit, 18, Jaw::kSquare, Skull::kLong, 47, 7,
     Hair::kSlick, kBlack, Hat::kNone,
     Eye::kPlain, 8, Brow::kArched, kIrisDark, Glasses::kNone, false,
     Nose::kHooked, Mouth::kPlain, Beard::kMoustache, Scar::kNone},
    {80, 39, Body::kSweater, 19, Jaw::kRound, Skull::kOval, 45, 8,
     Hair::kBald, kGrey, Hat::kNone,
     Eye::kRound, 8, Brow::kBushy, kIrisGreen, Glasses::kHeavy, true,
     Nose::kWide, Mouth::kPout, Beard::kNone, Scar::kForehead},
    {76, 38, Body::kCoat, 19, Jaw::kNarrow, Skull::kLong, 46, 8,
     Hair::kSidePart, kDarkBrown, Hat::kFedora,
     Eye::kSquint, 8, Brow::kThin, kIrisBlue, Glasses::kNone, false,
     Nose::kLong, Mouth::kThin, Beard::kNone, Scar::kBrow},
    // sheet M3
    {90, 38, Body::kCardigan, 20, Jaw::kWide, Skull::kPear, 44, 8,
     Hair::kWavy, kWhite, Hat::kNone,
     Eye::kHooded, 8, Brow::kBushy, kIrisBlue, Glasses::kHalf, true,
     Nose::kBroad, Mouth::kFrown, Beard::kChin, Scar::kNone},
    {72, 39, Body::kUniform, 19, Jaw::kSquare, Skull::kOval, 46, 8,
     Hair::kBuzz, kAsh, Hat::kNone,
     Eye::kPlain, 8, Brow::kStern, kIrisBlue, Glasses::kNone, false,
     Nose::kSmall, Mouth::kPlain, Beard::kNone, Scar::kLip, Mark::kEarrings},
    {78, 37, Body::kWorker, 18, Jaw::kRound, Skull::kOval, 45, 7,
     Hair::kCurly, kBlack, Hat::kKnit,
     Eye::kRound, 7, Brow::kThick, kIrisBrown, Glasses::kNone, false,
     Nose::kButton, Mouth::kFull, Beard::kStubble, Scar::kNone},
    {84, 40, Body::kSuit, 21, Jaw::kWide, Skull::kBroad, 44, 9,
     Hair::kReceding, kSaltPepper, Hat::kNone,
     Eye::kTired, 8, Brow::kThin, kIrisGreen, Glasses::kSquare, true,
     Nose::kWide, Mouth::kSmile, Beard::kFull, Scar::kNone},
    // sheet M4
    {70, 36, Body::kTurtle, 18, Jaw::kNarrow, Skull::kLong, 47, 7,
     Hair::kMidLength, kBlack, Hat::kBeret,
     Eye::kNarrow, 7, Brow::kFine, kIrisDark, Glasses::kNone, false,
     Nose::kLong, Mouth::kThin, Beard::kGoatee, Scar::kNone},
    {82, 39, Body::kCoat, 20, Jaw::kSquare, Skull::kBroad, 45, 8,
     Hair::kSlick, kSaltPepper, Hat::kNone,
     Eye::kHooded, 8, Brow::kStern, kIrisBrown, Glasses::kHeavy, true,
     Nose::kHooked, Mouth::kPlain, Beard::kWalrus, Scar::kNone, Mark::kWidowsPeak},
    {74, 37, Body::kSweater, 19, Jaw::kRound, Skull::kOval, 46, 8,
     Hair::kCrop, kAuburn, Hat::kNone,
     Eye::kPlain, 8, Brow::kArched, kIrisGreen, Glasses::kNone, false,
     Nose::kSmall, Mouth::kSmile, Beard::kNone, Scar::kCheek},
    {88, 41, Body::kWorker, 21, Jaw::kWide, Skull::kPear, 44, 9,
     Hair::kHorseshoe, kGrey, Hat::kFlatCap,
     Eye::kSquint, 8, Brow::kBushy, kIrisDark, Glasses::kNone, true,
     Nose::kBroad, Mouth::kWide, Beard::kStubble, Scar::kNone},
};

const std::vector<FaceDef> kWomen = {
    // sheet F0
    {86, 33, Body::kDress, 17, Jaw::kNarrow, Skull::kLong, 45, 6,
     Hair::kLong, kBrown, Hat::kNone,
     Eye::kLashes, 7, Brow::kArched, kIrisBlue, Glasses::kNone, false,
     Nose::kSmall, Mouth::kLipstick, Beard::kNone, Scar::kNone},
    {90, 34, Body::kShawl, 18, Jaw::kRound, Skull::kOval, 44, 7,
     Hair::kBun, kGrey, Hat::kScarf,
     Eye::kHooded, 7, Brow::kThin, kIrisBrown, Glasses::kNone, true,
     Nose::kWide, Mouth::kThin, Beard::kNone, Scar::kNone, Mark::kMole},
    {82, 34, Body::kBlouse, 17, Jaw::kSquare, Skull::kBroad, 46, 6,
     Hair::kBob, kBlack, Hat::kNone,
     Eye::kPlain, 7, Brow::kFine, kIrisDark, Glasses::kRound, false,
     Nose::kButton, Mouth::kPlain, Beard::kNone, Scar::kNone},
    {88, 35, Body::kCoat, 18, Jaw::kNarrow, Skull::kOval, 45, 7,
     Hair::kPixie, kAuburn, Hat::kNone,
     Eye::kRound, 7, Brow::kThin, kIrisGreen, Glasses::kNone, false,
     Nose::kSmall, Mouth::kSmile, Beard::kNone, Scar::kNone},
    // sheet F1
    {84, 35, Body::kUniform, 17, Jaw::kSquare, Skull::kLong, 46, 7,
     Hair::kBun, kDarkBrown, Hat::kPeaked,
     Eye::kNarrow, 7, Brow::kStern, kIrisBrown, Glasses::kNone, false,
     Nose::kLong, Mouth::kThin, Beard::kNone, Scar::kNone},
    {92, 33, Body::kCardigan, 18, Jaw::kRound, Skull::kOval, 44, 6,
     Hair::kCurlyLong, kAsh, Hat::kNone,
     Eye::kLashes, 7, Brow::kArched, kIrisBlue, Glasses::kNone, false,
     Nose::kButton, Mouth::kFull, Beard::kNone, Scar::kNone},
    {86, 34, Body::kSweater, 18, Jaw::kWide, Skull::kPear, 45, 7,
     Hair::kWavy, kWhite, Hat::kNone,
     Eye::kTired, 7, Brow::kFine, kIrisBlue, Glasses::kHalf, true,
     Nose::kLong, Mouth::kPlain, Beard::kNone, Scar::kNone},
    {78, 34, Body::kTurtle, 17, Jaw::kNarrow, Skull::kLong, 46, 6,
     Hair::kBob, kBlack, Hat::kBeret,
     Eye::kPlain, 7, Brow::kArched, kIrisDark, Glasses::kNone, false,
     Nose::kHooked, Mouth::kLipstick, Beard::kNone, Scar::kNone},
    // sheet F2
    {94, 33, Body::kShawl, 17, Jaw::kRound, Skull::kOval, 44, 6,
     Hair::kBraids, kAsh, Hat::kNone,
     Eye::kRound, 7, Brow::kThin, kIrisBlue, Glasses::kNone, false,
     Nose::kSmall, Mouth::kPout, Beard::kNone, Scar::kNone},
    {84, 34, Body::kCoat, 18, Jaw::kSquare, Skull::kBroad, 45, 7,
     Hair::kCrop, kSaltPepper, Hat::kNone,
     Eye::kSquint, 7, Brow::kStern, kIrisBrown, Glasses::kSquare, true,
     Nose::kWide, Mouth::kFrown, Beard::kNone, Scar::kBrow, Mark::kEarrings},
    {88, 34, Body::kDress, 17, Jaw::kNarrow, Skull::kLong, 46, 6,
     Hair::kLong, kBlack, Hat::kNone,
     Eye::kLashes, 7, Brow::kArched, kIrisDark, Glasses::kNone, false,
     Nose::kButton, Mouth::kLipstick, Beard::kNone, Scar::kNone},
    {90, 35, Body::kWorker, 18, Jaw::kWide, Skull::kPear, 44, 7,
     Hair::kBob, kBrown, Hat::kKnit,
     Eye::kPlain, 7, Brow::kThick, kIrisGreen, Glasses::kNone, false,
     Nose::kBroad, Mouth::kWide, Beard::kNone, Scar::kCheek},
    // sheet F3
    {82, 34, Body::kBlouse, 17, Jaw::kRound, Skull::kOval, 46, 6,
     Hair::kWavy, kAuburn, Hat::kNone,
     Eye::kRound, 7, Brow::kFine, kIrisGreen, Glasses::kNone, false,
     Nose::kSmall, Mouth::kFull, Beard::kNone, Scar::kNone, Mark::kFreckles},
    {92, 35, Body::kShawl, 18, Jaw::kWide, Skull::kPear, 44, 7,
     Hair::kBun, kWhite, Hat::kScarf,
     Eye::kTired, 7, Brow::kThin, kIrisBrown, Glasses::kNone, true,
     Nose::kLong, Mouth::kFrown, Beard::kNone, Scar::kNone},
    {86, 34, Body::kSuit, 17, Jaw::kSquare, Skull::kLong, 45, 6,
     Hair::kPixie, kBlack, Hat::kNone,
     Eye::kNarrow, 7, Brow::kStern, kIrisDark, Glasses::kHeavy, false,
     Nose::kHooked, Mouth::kThin, Beard::kNone, Scar::kNone},
    {84, 33, Body::kCardigan, 17, Jaw::kNarrow, Skull::kOval, 46, 6,
     Hair::kCurlyLong, kDarkBrown, Hat::kNone,
     Eye::kLashes, 7, Brow::kArched, kIrisBrown, Glasses::kNone, false,
     Nose::kButton, Mouth::kSmile, Beard::kNone, Scar::kNone},
    // sheet F4
    {88, 34, Body::kCoat, 18, Jaw::kRound, Skull::kOval, 45, 7,
     Hair::kLong, kAsh, Hat::kFedora,
     Eye::kPlain, 7, Brow::kThin, kIrisBlue, Glasses::kNone, false,
     Nose::kSmall, Mouth::kPlain, Beard::kNone, Scar::kNone},
    {90, 35, Body::kSweater, 18, Jaw::kSquare, Skull::kBroad, 44, 7,
     Hair::kCrop, kGrey, Hat::kNone,
     Eye::kHooded, 7, Brow::kBushy, kIrisGreen, Glasses::kRound, true,
     Nose::kBroad, Mouth::kPlain, Beard::kNone, Scar::kNone},
    {80, 34, Body::kDress, 17, Jaw::kNarrow, Skull::kLong, 46, 6,
     Hair::kBraids, kAuburn, Hat::kNone,
     Eye::kLashes, 7, Brow::kFine, kIrisGreen, Glasses::kNone, false,
     Nose::kSmall, Mouth::kPout, Beard::kNone, Scar::kLip},
    {94, 34, Body::kUniform, 18, Jaw::kRound, Skull::kOval, 44, 7,
     Hair::kBob, kSaltPepper, Hat::kUshanka,
     Eye::kSquint, 7, Brow::kThick, kIrisDark, Glasses::kNone, true,
     Nose::kWide, Mouth::kThin, Beard::kNone, Scar::kNone},
};
// clang-format on

// ------------------------------------------------------------- the head's geometry

// Below the eyes every face has the same measures from the chin up, so
// that any eyes and nose-mouth sit on any head the way they were drawn.
constexpr int kEyeAboveChin = 24;
constexpr int kNoseAboveChin = 15;
constexpr int kMouthAboveChin = 9;

struct Geo {
  int chinY = 0;
  int top = 0;  // first row of the skull
  int eyeY = 0;
  int noseY = 0;
  int mouthY = 0;
  double width = 0;
  Jaw jaw = Jaw::kRound;
  int eyeHalf = 8;

  Skull skull = Skull::kOval;

  // Where the dome of the skull ends (as a share of the head's height from
  // its top) and how wide the head is there, as a share of `width`.
  double crownShare() const {
    switch (skull) {
      case Skull::kLong:
        return 0.46;
      case Skull::kBroad:
        return 0.32;
      case Skull::kPear:
        return 0.44;
      case Skull::kOval:
        break;
    }
    return 0.40;
  }
  double templeShare() const {
    switch (skull) {
      case Skull::kLong:
        return 0.88;
      case Skull::kBroad:
        return 1.0;
      case Skull::kPear:
        return 0.84;
      case Skull::kOval:
        break;
    }
    return 0.93;
  }
  int crownY() const { return top + static_cast<int>(std::lround((chinY - top) * crownShare())); }

  // Half the face's width at row y, 0 outside the face: the dome of the
  // skull, widening from the temples to the cheekbones, then narrowing to
  // the corner of the jaw and curving in to a chin narrower than the
  // cheeks.
  double halfWidth(int y) const {
    if (y < top || y > chinY) return 0;
    const double t = (y + 0.5 - top) / (chinY + 1 - top);
    const double crown = crownShare();
    const double temple = width * templeShare();
    const double cheek = 0.52;
    double jawStart = 0.64;
    double power = 1.8;
    double chin = 0.22;
    double taper = 9;  // how much the cheeks narrow towards the jaw
    switch (jaw) {
      case Jaw::kRound:
        break;
      case Jaw::kSquare:
        jawStart = 0.74, power = 2.8, chin = 0.34, taper = 6;
        break;
      case Jaw::kNarrow:
        jawStart = 0.58, power = 1.35, chin = 0.14, taper = 13;
        break;
      case Jaw::kWide:
        jawStart = 0.74, power = 2.4, chin = 0.36, taper = 4;
        break;
    }
    // A pear widens to its jaw.
    if (skull == Skull::kPear) taper -= 5;
    if (t < crown) {
      const double u = (crown - t) / crown;
      return temple * std::sqrt(std::max(0.0, 1 - u * u));
    }
    if (t < cheek) {
      const double u = (t - crown) / (cheek - crown);
      return temple + (width - temple) * std::sin(u * 1.5707963);
    }
    if (t < jawStart) return width - (t - cheek) * taper;
    const double w0 = width - (jawStart - cheek) * taper;
    const double u = std::min(1.0, (t - jawStart) / (1 - jawStart));
    const double c = width * chin;
    return c + (w0 - c) * std::pow(std::max(0.0, 1 - std::pow(u, power)), 1 / power);
  }
  bool inFace(int x, int y) const { return fromMid(x) < halfWidth(y); }
  // How far a pixel lies inside the face's side edge, in pixels.
  double depth(int x, int y) const { return halfWidth(y) - fromMid(x); }
};

Geo makeGeo(const FaceDef& d) {
  Geo g;
  g.chinY = d.chinY;
  g.top = d.chinY - d.headHeight;
  g.eyeY = d.chinY - kEyeAboveChin;
  g.noseY = d.chinY - kNoseAboveChin;
  g.mouthY = d.chinY - kMouthAboveChin;
  g.width = d.width;
  g.jaw = d.jaw;
  g.skull = d.skull;
  g.eyeHalf = d.eyeHalf;
  return g;
}

// How the years show: 0 young, 1 lines beginning (about 40), 2 lined
// (about 55), 3 old (about 65 and more).
int ageStage(const FaceDef& d) {
  if (d.age >= 64) return 3;
  if (d.age >= 52 || d.old) return 2;
  if (d.age >= 38) return 1;
  return 0;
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
  auto both = [&](int dx, int y, uint32_t c) { cell.both(dx, y, c); };
  auto isCloth = [&](int dx, int y) { return cell.get(kMid + dx, y) == kCloth1; };
  // Form: the outer sides of the arms and the underside of the chest turn
  // away into shade, dithered.
  for (int y = collar; y < kH; ++y)
    for (int dx = 0; dx < kW / 2; ++dx) {
      if (!isCloth(dx, y)) continue;
      const double side = (y >= d.chinY + 18 ? bodySide(d, y) : d.shoulders) - (dx + 0.5);
      const int fromTop = y - bodyTop(d, dx + 0.5);
      int level = 0;
      if (side < 2.5)
        level = 10;
      else if (side < 4.5)
        level = 5;
      if (fromTop < 2 && dx > n + 4) level = std::max(0, level - 6);  // the lit tops of the shoulders
      if (level > 0 && bayer(kMid + dx, y, level)) both(dx, y, kCloth0);
    }
  // Arms: a fold line where the sleeve meets the chest, with a dithered
  // crease beside it.
  for (int y = d.chinY + 24; y < kH; ++y) {
    const int fold = d.shoulders - 9 + (y - d.chinY - 24) / 5;
    both(fold, y, kCloth0);
    if (checker(fold + 1, y)) both(fold + 1, y, kCloth0);
  }
  // The dark round the neck, where the head's neck stands on the clothes.
  for (int y = collar; y < collar + 3; ++y)
    for (int dx = 0; dx <= n + 2; ++dx)
      if (cell.body(kMid + dx, y)) both(dx, y, kCloth0);

  switch (d.body) {
    case Body::kCoat:
      // Broad lapels from the neck to the chest, their edges dark, the
      // turned-back cloth lit; buttons below.
      for (int i = 0; i < 16; ++i) {
        const int inner = n + 2 - i / 3;
        both(inner, collar + 2 + i, kCloth0);
        both(inner + 1, collar + 2 + i, kCloth0);
        if (i > 2 && i < 12) both(inner + 5 - i / 4, collar + 2 + i, kCloth0);
      }
      for (int i = 0; i < 8; ++i) both(n + 6 + i / 2, collar + 3 + i, kCloth0);
      for (int y = collar + 20; y < kH - 1; y += 7) {
        both(2, y, kBrass);
        both(2, y + 1, kBrassDark);
      }
      break;
    case Body::kSuit:
      // Shirt and tie in the V of the jacket, the collar points lit.
      for (int i = 0; i < 18; ++i) {
        const int half = std::max(0, n + 1 - i / 2);
        for (int dx = 0; dx < half; ++dx)
          both(dx, collar + 2 + i, dx < 2 ? (dx == 1 ? kTieDark : kTie) : kShirt);
        both(half, collar + 2 + i, kCloth0);
        if (half > 3) both(half - 1, collar + 2 + i, kShirtShade);
      }
      for (int i = 0; i < 4; ++i) both(n - 1 + i / 2, collar + 2 + i, kShirtShade);
      both(0, collar + 2, kTieDark);
      both(1, collar + 2, kTieDark);
      both(0, collar + 3, kTie);
      break;
    case Body::kSweater:
      // A ribbed neckband, cable knit down the front and a band across the
      // chest.
      for (int y = collar + 3; y <= collar + 5; ++y)
        for (int dx = 0; dx <= n + 3; ++dx)
          if (cell.body(kMid + dx, y)) both(dx, y, checker(dx, 0) ? kCloth0 : kCloth1);
      for (int y = collar + 8; y < kH; ++y)
        for (const int dx : {3, 4}) both(dx + ((y / 2) & 1), y, (y % 4 == 0) ? kCloth1 : kCloth0);
      for (int y = collar + 16; y < collar + 19 && y < kH; ++y)
        for (int dx = 6; dx < d.shoulders - 10; ++dx)
          if (y == collar + 17 ? checker(dx, y) : true) both(dx, y, kCloth0);
      break;
    case Body::kUniform:
      // Epaulettes, a high collar with insignia, a row of buttons.
      for (int dx = d.shoulders - 14; dx <= d.shoulders - 5; ++dx) {
        const int y = bodyTop(d, dx + 0.5);
        both(dx, y + 1, kBrassDark);
        both(dx, y + 2, kBrass);
        both(dx, y + 3, dx % 2 == 0 ? kBrassLight : kBrass);
        both(dx, y + 4, kBrassDark);
      }
      for (int dx = 0; dx <= n + 3; ++dx) both(dx, collar + 4, kCloth0);
      both(n + 1, collar + 2, kBrassLight);
      both(n + 1, collar + 3, kBrass);
      both(n + 2, collar + 3, kBrassDark);
      for (int y = collar + 7; y < kH; ++y) both(0, y, kCloth0);
      for (int y = collar + 9; y < kH - 1; y += 6) {
        both(2, y, kBrassLight);
        both(2, y + 1, kBrassDark);
      }
      // A breast pocket flap.
      for (int dx = 7; dx <= 13; ++dx) both(dx, collar + 13, kCloth0);
      both(10, collar + 14, kBrass);
      break;
    case Body::kWorker:
      // A zip and breast pockets.
      for (int y = collar + 4; y < kH; ++y) both(0, y, checker(0, y) ? kCloth0 : kFrameMetal);
      for (int dx = 6; dx <= 14; ++dx) {
        both(dx, collar + 14, kCloth0);
        if (collar + 22 < kH) both(dx, collar + 22, kCloth0);
      }
      for (int y = collar + 14; y < collar + 22 && y < kH; ++y) {
        both(6, y, kCloth0);
        both(14, y, kCloth0);
      }
      for (int dx = 7; dx <= 13; ++dx) both(dx, collar + 16, checker(dx, 0) ? kCloth0 : kCloth1);
      break;
    case Body::kDress:
      // A round neckline showing the skin, and a string of beads.
      for (int dx = 0; dx <= n + 6; ++dx) {
        const int depth = collar + 9 - static_cast<int>(std::lround(dx * dx / 10.0));
        for (int y = collar; y <= depth; ++y) {
          const bool shade = y < collar + 2 || (dx > n + 2 && checker(dx, y));
          both(dx, y, y == depth ? kFace0 : shade ? kFace3 : kFace1);
        }
      }
      for (int dx = 0; dx <= n + 4; ++dx) {
        const int y = collar + 6 - static_cast<int>(std::lround(dx * dx / 12.0));
        if ((dx & 1) == 0) {
          both(dx, y, kBeads);
          both(dx, y + 1, kBeadsShade);
        }
      }
      break;
    case Body::kShawl:
      // A shawl over the shoulders with a chequered edge and a fringe.
      for (int y = collar; y < kH; ++y)
        for (int dx = 0; dx < kW / 2; ++dx) {
          if (!cell.body(kMid + dx, y)) continue;
          const double edge = n + 3 + (y - collar) * 1.6;
          if (dx >= edge && dx <= edge + 3) both(dx, y, checker(dx, y) ? kCloth0 : kScarfBlueDark);
          if (dx < edge && dx > n + 2 && y < collar + 8)
            both(dx, y, (y + dx) % 4 == 0 ? kScarfBlueDark : kScarfBlue);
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
      // A high rolled neck, ribbed.
      for (int y = collar - 1; y < collar + 5; ++y)
        for (int dx = 0; dx <= n + 2; ++dx) {
          const bool edge = y == collar + 4 || dx == n + 2;
          both(dx, y, edge || (dx % 3 == 1 && y > collar) ? kCloth0 : kCloth1);
        }
      break;
    case Body::kCardigan:
      // Open at the front over a shirt, with buttons.
      for (int y = collar + 2; y < kH; ++y) {
        const int half = std::min(n + 1, 3 + (y - collar) / 4);
        for (int dx = 0; dx < half; ++dx) both(dx, y, dx == half - 1 ? kShirtShade : kShirt);
        both(half, y, kCloth0);
        if ((y - collar) % 7 == 3) both(half + 2, y, kBrass);
      }
      break;
  }
}

// ------------------------------------------------------------- the head

void drawNeck(Cell& cell, const FaceDef& d, const Geo& g, bool male, Mask& neck) {
  const int bottom = collarY(d) + 3;
  for (int y = g.chinY - 12; y <= bottom; ++y)
    for (int x = 0; x < kW; ++x)
      if (fromMid(x) < d.neck + (y > collarY(d) ? 1 : 0)) neck.set(x, y);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!neck(x, y)) continue;
      const bool side = !neck(x - 1, y) || !neck(x + 1, y);
      const bool bottomEdge = !neck(x, y + 1);
      uint32_t c = bottomEdge ? kCloth0 : side ? kFace0 : kFace1;
      // The jaw's shadow falls on the neck; the sides turn away.
      if (c == kFace1) {
        const int below = y - g.chinY;
        const double in = d.neck - fromMid(x);
        if (below <= 2 || in < 1.5 || (below <= 4 && checker(x, y)) || (in < 2.5 && checker(x, y)))
          c = kFace3;
      }
      cell.put(x, y, c);
    }
  const int stage = ageStage(d);
  if (male && d.body != Body::kTurtle) {
    // The Adam's apple.
    cell.put(kMid - 1, g.chinY + 5, kFace2);
    cell.put(kMid - 1, g.chinY + 6, kFace3);
  }
  if (stage >= 2) {
    // The cords of an old neck.
    for (int y = g.chinY + 3; y <= collarY(d) + 1; ++y) {
      cell.both(d.neck - 4, y, (y & 1) ? kFace3 : kFace1);
    }
  }
}

void drawEars(Cell& cell, const FaceDef& d, const Geo& g, Mask& ears) {
  const int earTop = g.eyeY - 2;
  const int earBottom = g.noseY + 1;
  const double mid = (earTop + earBottom + 1) / 2.0 - 1;
  const double half = (earBottom - earTop + 1) / 2.0;
  for (int y = earTop; y <= earBottom; ++y) {
    const double u = (y + 0.5 - mid) / half;
    // Broader at the top, the lobe below.
    const double reach = g.halfWidth(y) + (u < 0 ? 2.4 : 2.1) * std::sqrt(std::max(0.0, 1 - u * u));
    for (int x = 0; x < kW; ++x)
      if (fromMid(x) < reach) ears.set(x, y);
  }
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!ears(x, y) || g.inFace(x, y)) continue;
      const bool edge = !ears(x - 1, y) || !ears(x + 1, y) || !ears(x, y - 1) || !ears(x, y + 1);
      cell.put(x, y, edge ? kFace0 : kFace1);
    }
  // The bowl of the ear in shade, the rim lit above it; the join with the
  // head shaded.
  for (int y = earTop + 1; y <= earBottom - 1; ++y) {
    const int dx = static_cast<int>(g.halfWidth(y));
    const bool bowl = y >= earTop + 3 && y <= earBottom - 3;
    cell.both(dx, y, bowl ? kFace0 : kFace3);
    if (cell.get(kMid + dx + 1, y) == kFace1) cell.both(dx + 1, y, bowl ? kFace3 : kFace1);
  }
  cell.both(static_cast<int>(g.halfWidth(earTop + 1)) + 1, earTop + 1, kFace2);
  if (d.mark == Mark::kEarrings) {
    // A small gold stud on each lobe.
    const int dx = static_cast<int>(g.halfWidth(earBottom)) + 1;
    cell.both(dx, earBottom + 1, kGold);
    cell.both(dx, earBottom + 2, kBrass);
  }
}

void drawFace(Cell& cell, const FaceDef& d, const Geo& g) {
  for (int y = g.top; y <= g.chinY; ++y)
    for (int x = 0; x < kW; ++x)
      if (g.inFace(x, y)) cell.face.set(x, y);
  fillOutlined(cell, cell.face, kFace1, kFace0);
  const int stage = ageStage(d);
  const bool thin = d.width < 19.5 || stage >= 2;
  // Form, lit from the front and above: the sides turn into shade, the
  // cheeks hollow under the cheekbones, the underside of the jaw is dark;
  // the forehead and the cheekbones catch the light.
  for (int y = g.top + 1; y < g.chinY; ++y)
    for (int x = 0; x < kW; ++x) {
      if (cell.get(x, y) != kFace1) continue;
      const double in = g.depth(x, y);
      const double ax = fromMid(x);
      bool shade = in < 2.0;
      // Under the cheekbones, more in a thin face.
      if (y >= g.noseY - 1 && y <= g.mouthY + 2 && in < (thin ? 3.6 : 2.8)) shade = true;
      // The jaw's underside.
      if (y >= g.chinY - 1 && ax > 2.5) shade = true;
      if (y >= g.chinY - 2 && in < 3.5) shade = true;
      if (shade) cell.put(x, y, kFace3);
    }
  // Light on the forehead, left of the middle, and on both cheekbones.
  for (int y = g.top + 3; y < g.eyeY - 5; ++y)
    for (int x = 0; x < kW; ++x) {
      const double ex = (dxOf(x) + 3) / (g.width * 0.32);
      const double ey = (y + 0.5 - (g.eyeY - 10)) / 3.2;
      if (ex * ex + ey * ey < 1 && cell.get(x, y) == kFace1) cell.put(x, y, kFace2);
    }
  for (int dx = 9; dx <= 10; ++dx)
    if (cell.get(colAt(dx), g.eyeY + 5) == kFace1) cell.both(dx, g.eyeY + 5, kFace2);
  // The temples hollow with the years.
  if (stage >= 2)
    for (int y = g.eyeY - 7; y < g.eyeY; ++y)
      for (int x = 0; x < kW; ++x)
        if (cell.get(x, y) == kFace1 && g.depth(x, y) < 3.5) cell.put(x, y, kFace3);
  if (stage >= 1) {
    // Lines across the forehead: one at forty, three when old.
    const int lines = stage == 1 ? 1 : stage == 2 ? 2 : 3;
    for (int i = 0; i < lines; ++i) {
      const int y = g.eyeY - 9 - 2 * i;
      const int reach = 6 - i;
      for (int dx = -reach; dx < reach; ++dx) {
        const int x = colAt(dx);
        if (cell.get(x, y) != kFace1 && cell.get(x, y) != kFace2) continue;
        // Broken where the brow relaxes.
        if (stage < 3 && (dx == -1 || dx == 0)) continue;
        cell.put(x, y, kFace3);
        if (cell.get(x, y - 1) == kFace1 || cell.get(x, y - 1) == kFace3) cell.put(x, y - 1, kFace2);
      }
    }
  }
}

double luminance(uint32_t c) {
  return 0.299 * ((c >> 16) & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * (c & 0xFF);
}

// Steps (4-neighbour) from every pixel of the mask to the nearest pixel
// outside it for which `from` holds; large where none is near.
std::vector<int> stepsFrom(const Mask& m, const std::function<bool(int, int)>& from) {
  std::vector<int> dist(kW * kH, 1000);
  std::vector<std::pair<int, int>> queue;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (!m(x, y) && from(x, y)) {
        dist[at(x, y)] = 0;
        queue.emplace_back(x, y);
      }
  for (size_t i = 0; i < queue.size(); ++i) {
    const auto [x, y] = queue[i];
    const int next = dist[at(x, y)] + 1;
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
      const int nx = x + dx, ny = y + dy;
      if (!m(nx, ny) || dist[at(nx, ny)] <= next) continue;
      dist[at(nx, ny)] = next;
      queue.emplace_back(nx, ny);
    }
  }
  return dist;
}

// How a style's hair lies: the point its strands spring from (they run
// away from it), how tightly it curls and how it waves.
struct Flow {
  double cx = kMid;
  double cy = 0;
  bool curly = false;
  double wave = 0;
};

// Paints a hair (or beard) mask in a hair colour: an outline against the
// background, shade against the skin, strands running away from the flow's
// source with a band of shine along the lit upper rim, or curls.
void paintHair(Cell& cell, const Mask& hair, const Shades& s, const Flow& flow, bool lightOutline,
               int shineAbove) {
  const auto outside = [&](int x, int y) {
    const uint32_t c = cell.get(x, y);
    return (c >> 24) == 0 || c == kCloth0 || c == kCloth1;
  };
  const std::vector<int> fromOutside = stepsFrom(hair, outside);
  const std::vector<int> fromSkin = stepsFrom(hair, [&](int x, int y) { return isSkin(cell.get(x, y)); });
  const bool saltPepper = s.mid == kSaltPepper.mid;
  std::vector<uint32_t> out(kW * kH, 0);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!hair(x, y)) continue;
      const int dOut = fromOutside[at(x, y)];
      const int dSkin = fromSkin[at(x, y)];
      uint32_t c = s.mid;
      if (dOut == 1) {
        c = lightOutline ? kFace0 : s.outline;
      } else if (dSkin == 1) {
        c = s.dark;
      } else if (flow.curly) {
        // Curls: little rounds lit at the top left, dark at the bottom
        // right, on a jittered grid, with dark between them.
        // Curls in clusters of four pixels across, on a staggered grid.
        double best = 1e9, bx = 0, by = 0;
        const int gx = (x + 40) / 4, gy = (y + 40) / 4;
        for (int cy2 = gy - 1; cy2 <= gy + 1; ++cy2)
          for (int cx2 = gx - 1; cx2 <= gx + 1; ++cx2) {
            const uint32_t h = hashOf(cx2, cy2);
            const double px = cx2 * 4 + 2 + ((h % 3) - 1) * 0.5 + (cy2 & 1) * 2 - 40;
            const double py = cy2 * 4 + 2 + (((h / 3) % 3) - 1) * 0.5 - 40;
            const double dd = (x + 0.5 - px) * (x + 0.5 - px) + (y + 0.5 - py) * (y + 0.5 - py);
            if (dd < best) best = dd, bx = x + 0.5 - px, by = y + 0.5 - py;
          }
        const double lit = -(bx + by);
        c = best > 3.6 ? s.dark : lit > 1.2 ? s.light : lit < -1.4 ? s.dark : s.mid;
        if (c == s.light && y > shineAbove + 4 && checker(x, y)) c = s.mid;
        if (dSkin == 2 && checker(x, y)) c = s.dark;
      } else {
        // Locks: the hair falls in a few broad clumps away from the flow's
        // source, each lit along its upper side and parted from the next
        // by a dark line; every lock ends a little shorter or longer than
        // its neighbours.
        const double ddx = x + 0.5 - flow.cx;
        const double ddy = y + 0.5 - flow.cy;
        const double r = std::sqrt(ddx * ddx + ddy * ddy);
        const double theta = std::atan2(ddy, ddx);
        const double strand = theta * 4.6 + flow.wave * std::sin(r / 2.6);
        const int lock = static_cast<int>(std::floor(strand));
        const double f = strand - lock;
        const uint32_t h = hashOf(lock + 50, 7);
        const bool shine = dOut >= 2 && dOut <= 4 && y < shineAbove && dxOf(x) < 6;
        const double lit = 0.30 + 0.08 * static_cast<double>(h % 3);
        if (f < 0.13 || (dOut == 2 && f > 0.85)) {
          c = s.dark;
        } else if (shine && f > 0.2 && f < 0.75 && (dOut != 4 || checker(x, y))) {
          c = s.light;
        } else if (f > lit && f < lit + 0.2 && y < shineAbove + 6) {
          c = (y < shineAbove || checker(x, y)) ? s.light : s.mid;
        } else if (f > 0.78 && checker(x, y)) {
          c = s.dark;
        }
        if (saltPepper && c == s.mid && hashOf(x, y / 2) % 3 == 0) c = s.light;
        // Hair in the shade of the head: below the ears and next to the skin.
        if (c != s.dark && dSkin == 2 && checker(x, y)) c = s.dark;
      }
      out[at(x, y)] = c;
    }
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (hair(x, y)) cell.put(x, y, out[at(x, y)]);
}

// Light hair takes the skin's outline; dark hair its own, or the outline
// would read as a rim of light.
bool lightHair(const Shades& s) { return luminance(s.mid) > 60; }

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
  Flow flow;
  flow.cx = kMid;
  flow.cy = g.top + 2;
  if (d.hair == Hair::kBald || d.hair == Hair::kHorseshoe) {
    // A bare scalp shines above the brow.
    for (int y = g.top + 2; y < g.top + 9; ++y)
      for (int x = 0; x < kW; ++x) {
        const double ex = (dxOf(x) + w * 0.3) / (w * 0.32);
        const double ey = (y + 0.5 - (g.top + 5)) / 3.6;
        const double r = ex * ex + ey * ey;
        if (cell.get(x, y) != kFace1 && cell.get(x, y) != kFace2) continue;
        if (r < 0.45 || (r < 1 && checker(x, y))) cell.put(x, y, kFace2);
      }
  }
  switch (d.hair) {
    case Hair::kBald:
      return;
    case Hair::kHorseshoe:
      topGrow = 0, sideGrow = 1.2, sideBottom = g.eyeY - 1, hairline = g.top - 10, temples = 0;
      flow.cy = g.top + 6;
      break;
    case Hair::kBuzz:
      topGrow = 1, sideGrow = 0.8, sideBottom = g.eyeY - 4, hairline = g.top + H / 6;
      break;
    case Hair::kCrop:
      flow.cx = kMid + 3;
      break;
    case Hair::kSidePart:
      topGrow = 4, sideGrow = 2, sideBottom = g.eyeY - 2, hairline = g.top + H / 5, partDrop = 3;
      flow.cx = kMid - 7, flow.cy = g.top - 2;
      break;
    case Hair::kSlick:
      topGrow = 4, sideGrow = 1.5, hairline = g.top + H / 8, temples = 0.05;
      flow.cy = g.top + 22;
      break;
    case Hair::kCurly:
      topGrow = 6, sideGrow = 3.5, sideBottom = g.eyeY - 1, hairline = g.top + H / 5, curly = true;
      break;
    case Hair::kReceding:
      topGrow = 2, sideGrow = 1.5, hairline = g.top + 3, temples = -0.35;
      flow.cy = g.top + 14;
      break;
    case Hair::kMidLength:
      topGrow = 4, sideGrow = 3, sideBottom = g.mouthY + 2, hairline = g.top + H / 5, partDrop = 2;
      flow.cx = kMid - 5, flow.cy = g.top - 1, flow.wave = 0.3;
      break;
    case Hair::kBob:
      topGrow = 4, sideGrow = 3.5, sideBottom = g.mouthY + 3, hairline = g.eyeY - 7, temples = 0;
      flow.cy = g.top - 3;
      break;
    case Hair::kLong:
      topGrow = 4, sideGrow = 3, sideBottom = d.chinY + 24, hairline = g.top + H / 5, temples = 0.12;
      flow.cx = kMid, flow.cy = g.top - 4;
      break;
    case Hair::kBun:
      topGrow = 3, sideGrow = 1.5, sideBottom = g.eyeY - 2, hairline = g.top + H / 6, temples = 0.05;
      flow.cy = g.top - 6;
      break;
    case Hair::kCurlyLong:
      topGrow = 7, sideGrow = 6, sideBottom = d.chinY + 14, hairline = g.top + H / 5, curly = true;
      break;
    case Hair::kPixie:
      topGrow = 4, sideGrow = 2, sideBottom = g.eyeY - 1, hairline = g.top + H / 4 + 1, partDrop = 4;
      flow.cx = kMid - 6, flow.cy = g.top;
      break;
    case Hair::kWavy:
      topGrow = 5, sideGrow = 3.5, sideBottom = d.chinY + 4, hairline = g.top + H / 5;
      flow.cx = kMid - 3, flow.cy = g.top - 2, flow.wave = 0.9;
      break;
    case Hair::kBraids:
      topGrow = 3, sideGrow = 2, sideBottom = g.mouthY, hairline = g.top + H / 5, temples = 0.1;
      flow.cy = g.top - 3;
      break;
  }
  flow.curly = curly;
  const double crownY = g.crownY();
  const double rx = w * g.templeShare() + sideGrow;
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
        if (d.mark == Mark::kWidowsPeak) line += std::max(0.0, 2.5 - ax * 0.6) - 1.5;
        if (ax < face - 3) line = std::min<double>(line, g.eyeY - 7);
        if (y > line) continue;
        if (underHat && ax < face - 3) continue;
      }
      // A horseshoe: only round the back and over the ears.
      if (d.hair == Hair::kHorseshoe && y < g.eyeY - 7 && ax < w - 0.5) continue;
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
  Mask braids;
  if (d.hair == Hair::kBraids) {
    // Two braids down over the shoulders.
    for (int y = g.mouthY - 2; y < d.chinY + 26 && y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double off = std::abs(std::abs(dxOf(x)) - (w + 0.5));
        if (off < 2.5 - ((y / 3) & 1) * 0.6) braids.set(x, y);
      }
    hair |= braids;
  }
  const int shineAbove = static_cast<int>(crownY) - 2;
  paintHair(cell, hair, d.hairColor, flow, lightHair(d.hairColor), shineAbove);
  // The crown's outline is the skin's outline colour even on dark hair: the
  // game finds the top of the head by it.
  for (int y = 0; y < kH; ++y) {
    bool any = false;
    for (int x = 0; x < kW; ++x)
      if (hair(x, y)) {
        any = true;
        if (cell.get(x, y) == d.hairColor.outline) cell.put(x, y, kFace0);
      }
    if (any) break;
  }
  if (d.hair == Hair::kBraids) {
    // The plaits: a chevron of shade every three rows.
    for (int y = g.mouthY; y < d.chinY + 26 && y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        if (!braids(x, y) || cell.get(x, y) == d.hairColor.outline || cell.get(x, y) == kFace0) continue;
        const int along = static_cast<int>(std::abs(std::abs(dxOf(x)) - (w + 0.5)) + (y % 3));
        cell.put(x, y,
                 along % 3 == 0   ? d.hairColor.dark
                 : along % 3 == 1 ? d.hairColor.mid
                                  : d.hairColor.light);
      }
  }
  // The hair's shadow on the forehead and the temples.
  for (int y = 1; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint32_t c = cell.get(x, y);
      if (c != kFace1 && c != kFace2) continue;
      if (hair(x, y - 1)) {
        cell.put(x, y, kFace3);
      } else if (hair(x, y - 2) && checker(x, y)) {
        cell.put(x, y, kFace3);
      } else if ((hair(x - 1, y) || hair(x + 1, y)) && g.inFace(x, y)) {
        cell.put(x, y, kFace3);
      }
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
      // A fur hat: a round crown of brown cloth standing above the head,
      // sewn down its middle; the front turned up in a thick band of pale
      // fur wider than the head, parted from the crown by a seam; and the
      // ear flaps of the same fur hanging from under it beside the face to
      // the mouth, rounded at their ends. The fur's edges are tufted.
      const Shades fur{0xFF3D322A, 0xFF6E6550, 0xFF968A68, 0xFFB4A880};
      const uint32_t cloth = 0xFF5E4B3B, clothDark = 0xFF3D322A, clothLight = 0xFF7A5C44;
      const auto tuft = [](int x, int y) { return hashOf(x / 2 + 11, y) % 3 == 0 ? 0.8 : 0.0; };
      const int bandTop = brow - 10;
      Mask crown, band, flaps;
      for (int y = g.top - 9; y < bandTop + 2; ++y)
        for (int x = 0; x < kW; ++x) {
          const double v = std::max(0.0, (bandTop + 2 - (y + 0.5)) / (bandTop + 2 - (g.top - 9.5)));
          if (fromMid(x) < (w + 1.5) * std::sqrt(std::max(0.0, 1 - std::pow(v, 2.6)))) crown.set(x, y);
        }
      for (int y = bandTop; y <= brow - 1; ++y)
        for (int x = 0; x < kW; ++x) {
          // The band's top rises a little at the middle; its corners are
          // rounded.
          const double rise = 1.5 * (1 - std::pow(fromMid(x) / (w + 6), 2));
          const double half = w + 6 - (y == brow - 1 ? 1 : 0) - (y < bandTop + 1 ? 1 : 0);
          if (fromMid(x) < half + tuft(x, y) && y + 0.5 > bandTop + 1.5 - rise) band.set(x, y);
        }
      for (int y = brow - 1; y <= g.mouthY + 3; ++y)
        for (int x = 0; x < kW; ++x) {
          const double dx = fromMid(x);
          const double outer = w + 4 - std::max(0, y - (g.mouthY - 1)) * 1.2 + tuft(x, y);
          if (dx > g.halfWidth(y) - 0.5 && dx > w - 3 && dx < outer) flaps.set(x, y);
        }
      hat |= crown;
      hat |= band;
      hat |= flaps;
      fill(crown, cloth, kFace0);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          if (!crown(x, y) || cell.get(x, y) == kFace0) continue;
          const double ddx = dxOf(x);
          if (std::abs(ddx) < 1)
            cell.put(x, y, clothDark);  // the seam
          else if (ddx < -2 && ddx > -w * 0.7 && y < bandTop - 2 && (y < bandTop - 5 || checker(x, y)))
            cell.put(x, y, clothLight);  // lit on the left
          else if (ddx > w * 0.5 && checker(x, y))
            cell.put(x, y, clothDark);
        }
      Flow flow;
      flow.curly = true;
      paintHair(cell, flaps, fur, flow, true, brow);
      paintHair(cell, band, fur, flow, true, brow - 2);
      // The seam between the band and the crown, and the shade the band
      // casts on the flaps.
      for (int y = 1; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          if (band(x, y) && !band(x, y - 1) && crown(x, y - 1) && cell.get(x, y) != kFace0)
            cell.put(x, y, fur.outline);
          if (flaps(x, y) && !band(x, y) && band(x, y - 1) && cell.get(x, y) != kFace0)
            cell.put(x, y, fur.outline);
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
      const uint32_t crown = 0xFF3B483B, crownLight = 0xFF556855, crownDark = 0xFF27302A, band1 = 0xFF7A3B30,
                     band1Dark = 0xFF4A2A26, visor = 0xFF1E2029, visorLight = 0xFF45474F;
      // A crown whose top spreads wider than the head, a coloured band, a
      // badge and a black visor.
      const int crownTop = g.top - 8;
      for (int y = crownTop; y <= brow; ++y)
        for (int x = 0; x < kW; ++x) {
          const double t = (y - crownTop) / static_cast<double>(brow - crownTop);
          double half = w + 3.5 - t * 4.5;
          if (y == crownTop) half -= 3;
          if (y == crownTop + 1) half -= 1;
          if (fromMid(x) < half) part.set(x, y);
        }
      hat |= part;
      fill(part, crown, kFace0);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          if (!part(x, y) || cell.get(x, y) != crown) continue;
          // The lit top, the shaded underside of the spread.
          if (y <= crownTop + 2)
            cell.put(x, y, dxOf(x) < 4 ? crownLight : crown);
          else if (y <= crownTop + 4 && checker(x, y))
            cell.put(x, y, crownDark);
        }
      for (int y = brow - 5; y <= brow - 2; ++y)
        for (int x = 0; x < kW; ++x)
          if (part(x, y) && cell.get(x, y) != kFace0) cell.put(x, y, y == brow - 2 ? band1Dark : band1);
      for (int x = 0; x < kW; ++x)
        if (fromMid(x) < w + 0.5) {
          cell.put(x, brow - 1, visor);
          cell.put(x, brow, fromMid(x) < w - 1.5 ? visor : kFace0);
          cell.put(x, brow + 1, fromMid(x) < w - 3 ? kFace0 : 0);
          hat.set(x, brow - 1);
          hat.set(x, brow);
          hat.set(x, brow + 1, fromMid(x) < w - 3);
        }
      for (int dx = -6; dx < 2; ++dx) cell.put(colAt(dx), brow - 1, visorLight);
      // The badge: a brass star on the band.
      cell.put(colAt(-1), brow - 6, kBrassLight);
      cell.put(colAt(0), brow - 6, kBrass);
      for (int dx = -2; dx <= 1; ++dx) cell.put(colAt(dx), brow - 5, dx < 0 ? kBrassLight : kBrass);
      cell.put(colAt(-1), brow - 4, kBrass);
      cell.put(colAt(0), brow - 4, kBrassDark);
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
      // A headscarf of printed cloth: over the hair from the hairline,
      // round the face and knotted under the chin, two ends hanging from
      // the knot; its hem lit where it frames the face, folds running down
      // to the knot, a scatter of small flowers.
      // Blue with ochre flowers; over white hair, brick with pale ones.
      const bool brick = d.hairColor.mid == kWhite.mid;
      const uint32_t mid = brick ? 0xFF7A3B30 : 0xFF58728A, dark = brick ? 0xFF4A2A26 : 0xFF3E5468,
                     deep = brick ? 0xFF2A1A18 : 0xFF2B3D50, hem = brick ? 0xFF9C5A3C : 0xFF85A4B1,
                     flower = brick ? 0xFFC8C7C3 : 0xFFCDB27C, heart = brick ? 0xFFB48A4A : 0xFF7A3B30;
      const int crown = g.crownY();
      const int front = g.top + (d.chinY - g.top) / 5;  // the hem across the forehead
      const int knotY = d.chinY + 2;
      for (int y = g.top - 4; y <= knotY + 4; ++y)
        for (int x = 0; x < kW; ++x) {
          const double dx = fromMid(x);
          double outer;
          if (y < crown) {
            const double v = (crown - (y + 0.5)) / (crown - (g.top - 4.5));
            outer = (w * g.templeShare() + 5) * std::sqrt(std::max(0.0, 1 - v * v));
          } else if (y <= g.mouthY) {
            // The cloth stands away from the cheeks and falls wider.
            outer = std::max(g.halfWidth(y), w - 1.0) + 5 + (y - crown) * 0.12;
          } else {
            // Falling from the jaw onto the shoulders behind the knot,
            // wider as it falls, its lowest rows rounded off.
            outer = std::max(g.halfWidth(g.mouthY), w - 1.0) + 5 + (g.mouthY - crown) * 0.12 +
                    (y - g.mouthY) * 0.7 - std::max(0, y - (knotY + 2)) * 3.0;
          }
          const double open = y < front ? -1 : y <= d.chinY ? g.halfWidth(y) - 1 : -1;
          if (dx < outer && dx > open) part.set(x, y);
        }
      // The knot and its two ends, hanging over the collar.
      ellipse(part, kMid, knotY + 1, 5, 3.2);
      for (int i = 0; i < 9; ++i)
        for (int k = 0; k < 5; ++k) {
          part.set(colAt(1 + i / 2 + k), knotY + 3 + i);
          if (i < 7) part.set(colAt(-2 - i / 3 - k), knotY + 3 + i);
        }
      hat |= part;
      fill(part, mid, kFace0);
      const auto inPart = [&](int x, int y) { return part(x, y) && cell.get(x, y) != kFace0; };
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          if (!inPart(x, y)) continue;
          const double ddx = dxOf(x);
          // The hem: the cloth's first pixels round the face.
          if (y >= front - 1 && y <= d.chinY && std::abs(ddx) < g.halfWidth(y) + 0.5) {
            cell.put(x, y, hem);
            continue;
          }
          if (y == front - 2 && std::abs(ddx) < w - 2) {
            cell.put(x, y, hem);
            continue;
          }
          // Shade away from the light (the right) and under the crown; the
          // knot and its ends in the light.
          const bool shade =
              y <= d.chinY && (ddx > w * 0.55 || (y > crown && std::abs(ddx) > g.halfWidth(y) + 3));
          // Folds: lines from the crown down to the knot.
          const double fold = std::atan2(y + 0.5 - (knotY - 30), ddx) * 9;
          const bool crease = y > g.eyeY && fold - std::floor(fold) < 0.16;
          if (crease)
            cell.put(x, y, shade ? deep : dark);
          else if (shade && checker(x, y))
            cell.put(x, y, dark);
        }
      // The flowers, on a staggered grid, where the cloth is plain.
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const int row = (y + 64) / 6;
          const int col = (x + 64 + (row & 1) * 3) / 6;
          const int cx = col * 6 - 64 - (row & 1) * 3 + 3, cy = row * 6 - 64 + 3;
          if (x != cx || y != cy) continue;
          const int pts[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
          // Only on open cloth: the flower and the ring round it plain,
          // none cut by an edge or the hem.
          bool plain = true;
          for (int oy = -2; oy <= 2; ++oy)
            for (int ox = -2; ox <= 2; ++ox) {
              if (std::abs(ox) + std::abs(oy) > 2) continue;
              const uint32_t c = cell.get(x + ox, y + oy);
              plain = plain && inPart(x + ox, y + oy) && (c == mid || c == dark || c == deep);
            }
          if (!plain) continue;
          // Four pale petals round a heart of another colour.
          for (const auto& p : pts) cell.put(x + p[0], y + p[1], p[0] == 0 && p[1] == 0 ? heart : flower);
        }
      // The knot in the light, a paler round standing out from the print.
      for (int y = knotY - 3; y <= knotY + 4; ++y)
        for (int x = 0; x < kW; ++x) {
          const double ex = dxOf(x) / 4.5, ey = (y + 0.5 - (knotY + 1)) / 2.8;
          if (ex * ex + ey * ey < 1 && inPart(x, y)) cell.put(x, y, ex * ex + ey * ey > 0.55 ? dark : hem);
        }
      // The knot's folds, and the shade of the ends under it.
      for (const auto& [dx, dy] : {std::pair{-2, 0}, std::pair{-1, 1}, std::pair{0, 2}, std::pair{1, 0},
                                   std::pair{2, 1}, std::pair{0, 4}, std::pair{-1, 4}, std::pair{1, 4}})
        if (inPart(colAt(dx), knotY + dy)) cell.put(colAt(dx), knotY + dy, dx > 0 || dy == 4 ? deep : dark);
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

// The left eye (on the viewer's left). Column 4 is the iris's right half,
// on the eye anchor; row 2 the eye's row, the top of the iris. The right
// eye is the mirror image. o lid, s shade, l light skin, w white, v white
// in shade, k pupil, h its glint, p iris, L lashes.
const Sprite& eyeSprite(Eye e) {
  static const std::map<Eye, Sprite> sprites = {
      {Eye::kPlain, {"..sssss.", ".ooooooo", "ovwkhwvs", ".vwppwv.", "........"}},
      {Eye::kNarrow, {".sssss..", ".ooooooo", "oowkhwos", "..sppss.", "........"}},
      {Eye::kRound, {"..ooooo.", ".ovwwwvo", "ovwkhwvs", ".vwppwv.", "..sssss."}},
      {Eye::kHooded, {"ssssssss", ".ooooooo", ".owkhwvs", "..vppvs.", "........"}},
      {Eye::kLashes, {"L.......", "LLLLLLLs", "Lvwkhwvs", ".vwppwv.", "........"}},
      {Eye::kTired, {"..sssss.", ".ooooooo", "ovwkhwvs", ".vwppwv.", ".sssss.."}},
      {Eye::kSquint, {"........", "..oooooo", ".owkhwoo", "..sssss.", "........"}},
  };
  return sprites.at(e);
}

// The left brow, row 1 four rows above the eye's row; column 4 above the
// iris. b the hair's shade, B its body.
const Sprite& browSprite(Brow b) {
  static const std::map<Brow, Sprite> sprites = {
      {Brow::kThin, {"..BBbbb.", ".b......", "........"}},
      {Brow::kThick, {".BBbbbbb", "bbbbbbbb", "........"}},
      {Brow::kArched, {"...BBbb.", "..b...bb", ".b......"}},
      {Brow::kStern, {".BBb....", "..bbbbb.", "......bb"}},
      {Brow::kBushy, {".BbBbBbB", "bbbbbbbb", "..b..b.."}},
      {Brow::kFine, {"........", "..BBbbb.", ".b......"}},
  };
  return sprites.at(b);
}

void drawEyes(Cell& cell, const FaceDef& d, const Geo& g, const Mask& clip, bool female) {
  const int ax = kMid - g.eyeHalf;
  const int stage = ageStage(d);
  const Shades& hairs = d.hairColor;
  // Brows of dark hair in its shade and body; of light hair a step darker,
  // so that they still show on pale skin.
  const bool light = luminance(hairs.mid) > 120;
  std::map<char, uint32_t> colors = {{'o', kFace0},
                                     {'s', kFace3},
                                     {'l', kFace2},
                                     {'w', kEyeWhite},
                                     {'h', kGlint},
                                     {'v', kEyeWhiteShade},
                                     {'k', kPupil},
                                     {'p', d.iris},
                                     {'L', kLash},
                                     {'b', light ? hairs.outline : hairs.dark},
                                     {'B', light ? hairs.dark : hairs.mid}};
  Sprite eye = eyeSprite(d.eye);
  if (female && d.eye != Eye::kLashes) {
    // Women's upper lids a little darker, with a flick at the outer corner.
    for (char& c : eye[1])
      if (c == 'o') c = 'L';
    eye[0][0] = 'L';
  }
  if (stage >= 2) {
    // Heavy lids and bags beneath.
    for (char& c : eye[0])
      if (c == '.') c = 's';
    eye[4] = stage >= 3 ? ".sssss.." : "..sss...";
  } else if (stage == 1 && d.eye != Eye::kTired && d.eye != Eye::kRound) {
    eye[4] = "..ss....";
  }
  for (const bool mirror : {false, true}) {
    stamp(cell, eye, ax, g.eyeY, 4, 2, colors, mirror, &clip);
    stamp(cell, browSprite(d.brow), ax, g.eyeY - 4, 4, 1, colors, mirror, &clip);
    if (stage >= 2) {
      // Crow's feet at the outer corner.
      stamp(cell, stage >= 3 ? Sprite{"s..", ".s.", "s..", ".s."} : Sprite{"s..", "...", "s.."}, ax - 7,
            g.eyeY, 0, 1, colors, mirror, &clip);
    }
    // The light under the brow, over the lid.
    if (stage == 0) stamp(cell, {"...ll..."}, ax, g.eyeY - 3, 4, 0, colors, mirror, &clip);
  }
  if (d.mark == Mark::kFreckles) {
    for (const auto& [dx, dy] :
         {std::pair{-9, 3}, std::pair{-7, 4}, std::pair{-4, 3}, std::pair{-11, 4}, std::pair{-6, 2},
          std::pair{3, 3}, std::pair{6, 4}, std::pair{8, 3}, std::pair{10, 4}, std::pair{5, 2}})
      if (clip(colAt(dx), g.eyeY + dy)) cell.put(colAt(dx), g.eyeY + dy, kFace3);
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
  const std::map<char, uint32_t> frameColor = {{'f', frame}, {'g', kGlint}};
  static const std::map<Glasses, Sprite> lenses = {
      {Glasses::kRound, {"...ffff...", "..fg...f..", ".f......f.", ".f......f.", "..f....f..", "...ffff..."}},
      {Glasses::kSquare,
       {".ffffffff.", ".fg.....f.", ".f......f.", ".f......f.", ".ffffffff.", ".........."}},
      {Glasses::kHeavy, {"ffffffffff", "ffg.....ff", "f........f", "f........f", "fffffffff.", ".........."}},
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

// Noses: column 4 is the first column right of the symmetry line; the
// second row from the bottom is the nostrils', the nose anchor's row, the
// last the shade under the nose. s shade, o outline, l light.
const Sprite& noseSprite(Nose n) {
  static const std::map<Nose, Sprite> sprites = {
      {Nose::kSmall, {"....s...", "....s...", "...ls...", "..sl.s..", "..o..o..", "...ss..."}},
      {Nose::kLong,
       {"....s...", "....s...", "....s...", "....s...", "...ls...", "...ls...", "..sll.s.", ".so...os",
        "..ssss.."}},
      {Nose::kWide, {"....s...", "....s...", "...ls...", ".s.ll.s.", "so.ll.os", ".o....o.", "..ssss.."}},
      {Nose::kHooked,
       {".....s..", ".....s..", ".....s..", "....ls..", "....ls..", "...ll.s.", "..s..so.", "..o.oo..",
        "...ss..."}},
      {Nose::kButton, {"........", "...ll...", "..sll.s.", "..o..o..", "...ss..."}},
      {Nose::kBroad,
       {"....s...", "....s...", "....s...", "...ls...", "s..ll..s", "so.ll.os", ".oo..oo.", "..ssss.."}},
  };
  return sprites.at(n);
}

// Mouths: column 6 is the first column right of the symmetry line, row 1
// the line between the lips (the mouth anchor's row). o the line, s shade,
// l light, t teeth; on women r lip, R the lips' line, q lit lip.
const Sprite& mouthSprite(Mouth m) {
  static const std::map<Mouth, Sprite> sprites = {
      {Mouth::kPlain, {"....ssss....", "..soooooos..", "....llll....", ".....ss....."}},
      {Mouth::kThin, {"............", "...oooooo...", "....ssss....", "............"}},
      {Mouth::kWide, {"...ssssss...", ".soooooooos.", "...llllll...", "....ssss...."}},
      {Mouth::kFrown, {"....ssss....", "...soooos...", "..o......o..", ".....ss....."}},
      {Mouth::kSmile, {".s........s.", "..oooooooo..", "...otttto...", "....ssss...."}},
      {Mouth::kFull, {"...ssssss...", "..oooooooo..", "...llllll...", "....ssss...."}},
      {Mouth::kLipstick, {"...rr.rr....", "..RRRRRRRR..", "...rqqqqr...", "....ssss...."}},
      {Mouth::kPout, {"....rrrr....", "...RRRRRR...", "....qqqq....", ".....ss....."}},
  };
  return sprites.at(m);
}

// The beard's shades: dark hair grows a beard of its lighter shades, or it
// would be a hole in the face.
Shades beardShades(const Shades& s) {
  if (luminance(s.mid) < 60) return {s.dark, s.mid, s.light, 0xFF5A5C63};
  return s;
}

void drawNoseMouth(Cell& cell, const FaceDef& d, const Geo& g, const Mask& clip, bool female) {
  const int stage = ageStage(d);
  const std::map<char, uint32_t> colors = {{'o', kFace0},
                                           {'s', kFace3},
                                           {'l', kFace2},
                                           {'c', kFace1},
                                           {'t', kTeeth},
                                           {'G', kGold},
                                           {'r', d.mouth == Mouth::kLipstick ? kLipWine : kLipRose},
                                           {'R', d.mouth == Mouth::kLipstick ? kLipDark : kLipWine},
                                           {'q', d.mouth == Mouth::kLipstick ? kLipRose : kLipPale}};
  const Sprite& nose = noseSprite(d.nose);
  stamp(cell, nose, kMid, g.noseY, 4, static_cast<int>(nose.size()) - 2, colors, false, &clip);
  // The chin's round catches the light.
  for (int dx = -1; dx <= 0; ++dx)
    if (clip(colAt(dx), g.chinY - 3) && d.beard == Beard::kNone) cell.put(colAt(dx), g.chinY - 3, kFace2);
  // From the nose to the corners of the mouth: a hint at forty, a fold
  // when old. The fold is shaded only: a lit line beside it reads as a
  // white moustache.
  if (stage >= 1) {
    for (int i = 0; i < 6; ++i) {
      const int y = g.noseY - 1 + i;
      const int dx = 4 + (i + 1) / 2;
      if (stage == 1 && (i < 2 || i > 4)) continue;
      for (const int side : {-1, 1}) {
        const int x = side < 0 ? colAt(-dx - 1) : colAt(dx);
        if (clip(x, y)) cell.put(x, y, stage >= 3 && i >= 2 && i <= 3 ? kFace0 : kFace3);
      }
    }
  }
  if (stage >= 2) {
    // Lines down from the corners of the mouth, and the jowls.
    for (int i = 1; i <= (stage >= 3 ? 4 : 2); ++i)
      for (const int x : {colAt(-6), colAt(5)})
        if (clip(x, g.mouthY + i)) cell.put(x, g.mouthY + i, kFace3);
  }
  const Shades beard = beardShades(d.hairColor);
  Mask beardMask;
  // How far a beard may reach across at row y: inside the jaw.
  const auto jaw = [&](int y) { return g.halfWidth(y) - 1.5; };
  switch (d.beard) {
    case Beard::kNone:
    case Beard::kStubble:
      break;
    case Beard::kMoustache:
      // Two wings from the middle of the lip, thinning to the corners.
      for (int y = g.mouthY - 3; y <= g.mouthY - 1; ++y)
        for (int x = 0; x < kW; ++x) {
          const double ax = fromMid(x);
          const int row = y - (g.mouthY - 3);
          const double reach = row == 0 ? 3.5 : row == 1 ? 6 : 6.5;
          const double inner = row == 2 ? 4.5 : row == 1 ? 0.5 : -1;
          if (ax < reach && ax > inner) beardMask.set(x, y);
        }
      break;
    case Beard::kWalrus:
      for (int y = g.mouthY - 4; y <= g.mouthY + 2; ++y)
        for (int x = 0; x < kW; ++x) {
          const double reach = y < g.mouthY ? 8 - (y == g.mouthY - 4 ? 3 : 0) : 8 - (y - g.mouthY) * 0.5;
          const double inner = y < g.mouthY ? -1 : 5;
          if (fromMid(x) < reach && fromMid(x) > inner) beardMask.set(x, y);
        }
      break;
    case Beard::kGoatee:
      for (int y = g.mouthY - 2; y <= g.mouthY - 1; ++y)
        for (int x = 0; x < kW; ++x)
          if (fromMid(x) < 5) beardMask.set(x, y);
      for (int y = g.mouthY + 2; y <= d.chinY - 1; ++y)
        for (int x = 0; x < kW; ++x)
          if (fromMid(x) < 4 - (y == g.mouthY + 2 ? 1 : 0) + (y > d.chinY - 3 ? 0.5 : 0)) beardMask.set(x, y);
      break;
    case Beard::kChin:
      for (int y = g.mouthY + 2; y <= d.chinY - 1; ++y)
        for (int x = 0; x < kW; ++x)
          if (fromMid(x) < std::min(jaw(y), 3 + (y - g.mouthY - 2) * 1.2)) beardMask.set(x, y);
      break;
    case Beard::kFull:
      // Along the jaw from the ears' height, round the mouth, to the chin.
      for (int y = g.noseY - 1; y <= d.chinY - 1; ++y)
        for (int x = 0; x < kW; ++x) {
          const double ax = fromMid(x);
          if (ax >= jaw(y)) continue;
          const bool cheek = ax > jaw(y) - 3 - (y - g.noseY);
          const bool lip = y >= g.mouthY - 3;
          if (!cheek && !lip) continue;
          if (y == g.mouthY - 3 && ax < 2) continue;
          beardMask.set(x, y);
        }
      break;
  }
  // Never over the lower lip.
  for (int x = 0; x < kW; ++x)
    if (fromMid(x) < 4) beardMask.set(x, g.mouthY + 1, false);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (!clip(x, y)) beardMask.set(x, y, false);
  if (beardMask.any()) {
    Flow flow;
    flow.cx = kMid;
    flow.cy = g.eyeY - 30;
    paintHair(cell, beardMask, beard, flow, false, -1);
    // Lit from above: the top row of a moustache catches the light.
    for (int y = 1; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (beardMask(x, y) && !beardMask(x, y - 1) && cell.get(x, y) == beard.mid && checker(x, y))
          cell.put(x, y, beard.light);
  }
  if (d.beard == Beard::kStubble) {
    for (int y = g.mouthY - 3; y <= d.chinY - 1; ++y)
      for (int x = 0; x < kW; ++x) {
        if (!clip(x, y) || fromMid(x) >= jaw(y) || cell.get(x, y) != kFace1) continue;
        if (y >= g.mouthY - 1 && y <= g.mouthY + 1 && fromMid(x) < 5) continue;
        // A shadow of beard, a few hairs darker in it.
        const bool edge = fromMid(x) > jaw(y) - 1.5 || y == g.mouthY - 3;
        if (edge && !checker(x, y)) continue;
        cell.put(x, y, hashOf(x, y) % 11 == 0 ? beard.dark : kFace3);
      }
  }
  // Men's lips are shaded, not coloured; a lipstick mouth on a man's face
  // is drawn plain.
  Sprite mouth = mouthSprite(d.mouth);
  if (!female) {
    for (std::string& row : mouth) {
      std::replace(row.begin(), row.end(), 'r', 's');
      std::replace(row.begin(), row.end(), 'R', 'o');
      std::replace(row.begin(), row.end(), 'q', 'l');
    }
  } else if (d.mouth != Mouth::kLipstick && d.mouth != Mouth::kPout) {
    // Women's lips tinted: the upper lip and the line in lip colours.
    for (std::string& row : mouth) {
      for (char& c : row) {
        if (&row == &mouth[0] && c == 's') c = 'r';
        if (&row == &mouth[1] && c == 'o') c = 'R';
        if (&row == &mouth[2] && c == 'l') c = 'q';
      }
    }
  }
  if (stage >= 2) {
    // Thinner lips with the years: the upper lip a shade, not a colour.
    for (char& c : mouth[0])
      if (c == 'r') c = 's';
  }
  stamp(cell, mouth, kMid, g.mouthY, 6, 1, colors, false, &clip);
  if (stage >= 3) {
    // Fine lines over the upper lip.
    for (const int dx : {-3, 0, 2})
      if (clip(colAt(dx), g.mouthY - 2) && cell.get(colAt(dx), g.mouthY - 2) == kFace1)
        cell.put(colAt(dx), g.mouthY - 2, kFace3);
  }
  if (d.scar == Scar::kLip) {
    for (int y = g.mouthY - 3; y <= g.mouthY + 1; ++y) cell.put(kMid + 3, y, y == g.mouthY ? kFace0 : kFace2);
  }
  if (d.mark == Mark::kMole) {
    cell.put(colAt(7), g.mouthY - 3, kMole);
    cell.put(colAt(8), g.mouthY - 3, kFace3);
  }
}

void drawHeadScar(Cell& cell, const FaceDef& d, const Geo& g) {
  if (d.scar == Scar::kCheek) {
    const int x0 = kMid - static_cast<int>(g.width) + 4;
    for (int i = 0; i < 6; ++i) {
      cell.put(x0 + i / 2, g.noseY - 4 + i, kFace2);
      cell.put(x0 + i / 2 + 1, g.noseY - 4 + i, i % 2 == 0 ? kFace0 : kFace3);
    }
  } else if (d.scar == Scar::kForehead) {
    for (int i = 0; i < 7; ++i) cell.put(kMid + 2 + i, g.top + 9 + i / 3, i % 3 == 1 ? kFace0 : kFace2);
  }
}

// ------------------------------------------------------------- one face

// The inside of every face of one sex, away from its edges, with each
// face's chin at row kCommonChin: the eyes and the nose-mouth stay inside
// it, so that a part drawn for one face fits on every other head.
constexpr int kCommonChin = 100;

Mask faceInside(const FaceDef& d) {
  const Geo g = makeGeo(d);
  Mask m;
  for (int y = g.top; y <= g.chinY; ++y)
    for (int x = 0; x < kW; ++x) {
      const int row = y - g.chinY + kCommonChin;
      if (g.depth(x, y) >= 2.7 && y < g.chinY) m.set(x, row);
    }
  return m;
}

Mask commonInside(const std::vector<FaceDef>& defs) {
  Mask common = faceInside(defs.front());
  for (const FaceDef& d : defs) {
    const Mask one = faceInside(d);
    for (size_t i = 0; i < common.bits.size(); ++i) common.bits[i] = common.bits[i] & one.bits[i];
  }
  return common;
}

Cell drawCell(const FaceDef& d, bool female, const Mask& common) {
  Cell cell;
  const Geo g = makeGeo(d);
  cell.skullTop = g.top;
  drawBody(cell, d);

  Mask neck, ears, hair, hat;
  drawNeck(cell, d, g, !female, neck);
  drawEars(cell, d, g, ears);
  drawFace(cell, d, g);
  drawHeadScar(cell, d, g);
  drawHair(cell, d, g, hair, d.hat != Hat::kNone);
  drawHat(cell, d, g, hat);
  cell.cover = hair;
  cell.cover |= hat;

  // The regions of the eyes and the nose-mouth: boxes round them, inside
  // every face of the sex away from its edges, and clear of hair and hats.
  const Mask covered = dilated(cell.cover);
  const int e = g.eyeHalf;
  const auto inside = [&](int x, int y) { return common(x, y - g.chinY + kCommonChin); };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (!cell.face(x, y) || !inside(x, y) || covered(x, y)) continue;
      const double dx = fromMid(x);
      if (y >= g.eyeY - 6 && y <= g.eyeY + 3 && dx < e + 6.5) cell.eyes.set(x, y);
      // The nose-mouth: the bridge of the nose, then the whole lower face
      // (where beards grow).
      const double nmHalf = y < g.noseY - 2 ? 4 : 13;
      if (y >= g.eyeY + 2 && y <= d.chinY - 1 && dx < nmHalf) cell.noseMouth.set(x, y);
    }
  // Before the features are drawn, the regions' skin is plain.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (cell.eyes(x, y) || cell.noseMouth(x, y)) cell.put(x, y, kFace1);
  drawEyes(cell, d, g, cell.eyes, female);
  drawNoseMouth(cell, d, g, cell.noseMouth, female);

  cell.head = neck;
  cell.head |= ears;
  cell.head |= cell.face;
  cell.head |= cell.cover;
  // Earrings hang below the ear.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint32_t c = cell.get(x, y);
      if ((c == kGold || c == kBrass) && !cell.body(x, y) && !cell.head(x, y)) cell.head.set(x, y);
    }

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
    } else if (c == kFace3) {
      // Shade prints as paper, but a line of it (a wrinkle, a fold, the
      // crease of a lid) prints as a thin line.
      const int x = static_cast<int>(i % static_cast<size_t>(sheetW));
      const int y = static_cast<int>(i / static_cast<size_t>(sheetW));
      int around = 0;
      for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < sheetW && ny < sheetH &&
            color[static_cast<size_t>(ny) * sheetW + nx] == kFace3)
          ++around;
      }
      tone[i] = around <= 2 ? kDarkThin : kLight;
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

Sheet drawSheet(const std::vector<FaceDef>& defs, size_t first, bool female, const Mask& common) {
  Sheet sheet;
  for (int c = 0; c < 4; ++c) {
    const Cell cell = drawCell(defs[first + c], female, common);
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
  auto image = kit::BitmapData::create(60, 10 * static_cast<int32_t>(kPalette.size()), true, 0);
  for (size_t p = 0; p < kPalette.size(); ++p)
    for (size_t k = 0; k < kPalette[p].size(); ++k)
      image->fillRect({10.0 * k, 10.0 * p, 10, 10}, kPalette[p][k]);
  return image;
}

// What the faces file gives for one face: its hair height and its age.
struct Given {
  int hairHeight = 0;
  int age = 0;
};

// The faces file's entries, by face id ("M3:1").
std::map<std::string, Given> readFacesFile(const std::string& path) {
  pugi::xml_document doc;
  const std::string text = kit::Files::readText(path);
  if (!doc.load_buffer(text.data(), text.size())) throw std::runtime_error(path + ": not well-formed XML");
  std::map<std::string, Given> out;
  for (const pugi::xml_node& sheet : doc.document_element().children("sheet")) {
    int position = 0;
    for (const pugi::xml_node& face : sheet.children("face")) {
      out[std::string(sheet.attribute("id").value()) + ":" + std::to_string(position)] = {
          face.attribute("hairheight").as_int(), face.attribute("age").as_int()};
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
  const std::map<std::string, Given> given = readFacesFile(facesXml);
  std::vector<std::string> mismatches;

  struct Made {
    std::string name;
    Sheet sheet;
  };
  std::vector<Made> made;
  for (const bool male : {true, false}) {
    std::vector<FaceDef> defs = male ? kMen : kWomen;
    // The faces file says how old each one is; the drawing shows it.
    for (size_t i = 0; i < defs.size(); ++i) {
      const auto found =
          given.find(std::string(male ? "M" : "F") + std::to_string(i / 4) + ":" + std::to_string(i % 4));
      if (found != given.end()) defs[i].age = found->second.age;
    }
    const Mask common = commonInside(defs);
    for (size_t s = 0; s < defs.size() / 4; ++s) {
      const std::string id = std::string(male ? "M" : "F") + std::to_string(s);
      Sheet sheet = drawSheet(defs, s * 4, !male, common);
      for (int c = 0; c < 4; ++c) {
        const std::string faceId = id + ":" + std::to_string(c);
        const auto found = given.find(faceId);
        if (found == given.end()) {
          mismatches.push_back(faceId + " is missing; its hairheight is " +
                               std::to_string(sheet.hairHeight[c]));
        } else if (found->second.hairHeight != sheet.hairHeight[c]) {
          mismatches.push_back(faceId + " has hairheight " + std::to_string(found->second.hairHeight) +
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
