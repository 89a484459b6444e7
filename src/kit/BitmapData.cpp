// Pixel operations of BitmapData and its PNG reading and writing.
#include "kit/BitmapData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "kit/PixelMath.h"
#include "kit/PixelRect.h"
#include "kit/PngCodec.h"
#include "kit/Renderer.h"

namespace {

// The most one allocation of the PNG decoder may take while it decodes one
// picture (set from the picture's size before decoding), and whether a
// request went over it.
thread_local size_t decodeCap = SIZE_MAX;
thread_local bool decodeCapHit = false;

void* cappedMalloc(size_t size) {
  if (size > decodeCap) {
    decodeCapHit = true;
    return nullptr;
  }
  return std::malloc(size);
}

void* cappedRealloc(void* block, size_t size) {
  if (size > decodeCap) {
    decodeCapHit = true;
    return nullptr;
  }
  return std::realloc(block, size);
}

}  // namespace

#define STBI_MALLOC(size) cappedMalloc(size)
#define STBI_REALLOC(block, size) cappedRealloc(block, size)
#define STBI_FREE(block) std::free(block)
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace kit {

int png::inflateRows(uint8_t* out, size_t outSize, const uint8_t* in, size_t inSize) {
  if (outSize > 0x7FFFFFFF || inSize > 0x7FFFFFFF) return -1;
  // Into the room given and no more: it allocates nothing, so the cap on
  // the general decoder's allocations does not come into it.
  return stbi_zlib_decode_buffer(reinterpret_cast<char*>(out), static_cast<int>(outSize),
                                 reinterpret_cast<const char*>(in), static_cast<int>(inSize));
}

namespace {

// The pixels of a rectangle: its coordinates and size as bitmap operations
// read them (truncated), an empty size for a negative one.
PixelRect pixelRectOf(const Rectangle& r) {
  PixelRect s;
  s.x0 = pixel::toInt(r.x);
  s.y0 = pixel::toInt(r.y);
  s.x1 = s.x0 + std::max<int64_t>(0, pixel::toInt(r.width));
  s.y1 = s.y0 + std::max<int64_t>(0, pixel::toInt(r.height));
  return s;
}

// The part of s inside a w x h picture.
PixelRect clip(const PixelRect& s, int64_t w, int64_t h) { return s.intersect({0, 0, w, h}); }

std::string sizeText(int64_t w, int64_t h) { return std::to_string(w) + " x " + std::to_string(h); }

void checkSize(int64_t w, int64_t h) {
  if (w < 1 || h < 1 || w > BitmapData::kMaxSide || h > BitmapData::kMaxSide ||
      w * h > BitmapData::kMaxPixels) {
    throw std::runtime_error("Invalid bitmap size: " + sizeText(w, h) + " (from 1 x 1 up to " +
                             sizeText(BitmapData::kMaxSide, BitmapData::kMaxSide) + " and " +
                             std::to_string(BitmapData::kMaxPixels) + " pixels)");
  }
}

uint32_t channelShift(uint32_t channel) {
  switch (channel) {
    case BitmapDataChannel::RED:
      return 16;
    case BitmapDataChannel::GREEN:
      return 8;
    case BitmapDataChannel::BLUE:
      return 0;
    case BitmapDataChannel::ALPHA:
      return 24;
    default:
      throw std::runtime_error("Invalid bitmap channel: " + std::to_string(channel) +
                               " (1 red, 2 green, 4 blue, 8 alpha)");
  }
}

// The source pixels a copy reads: a private copy when source and target
// are one picture, so that overlapping copies read the old pixels. A copy
// onto its own place (`inPlace`: the source rectangle lands where it lies)
// reads each pixel just before it writes it, and needs none.
const uint32_t* sourceWords(const BitmapData& source, const BitmapData& target, bool inPlace,
                            std::vector<uint32_t>& keep) {
  if (&source != &target || inPlace) return source.pixels();
  keep.assign(source.pixels(),
              source.pixels() + static_cast<size_t>(source.get_width()) * source.get_height());
  return keep.data();
}

uint64_t picturesMade = 0;
// Pictures the general decoder read (every other took the quick way).
uint64_t generalDecodes = 0;

}  // namespace

BitmapData::BitmapData() { ++picturesMade; }

BitmapData::BitmapData(int32_t width, int32_t height, bool transparent, uint32_t fillColor) {
  checkSize(width, height);
  ++picturesMade;
  width_ = width;
  height_ = height;
  transparent_ = transparent;
  pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  pixel::fill(pixels_.data(), width, 0, 0, width, height, fix(fillColor));
}

uint64_t BitmapData::madeCount() { return picturesMade; }

std::shared_ptr<BitmapData> BitmapData::create(int32_t width, int32_t height, bool transparent,
                                               uint32_t fillColor) {
  return std::make_shared<BitmapData>(width, height, transparent, fillColor);
}

std::shared_ptr<BitmapData> BitmapData::fromBytes(const std::vector<uint8_t>& bytes,
                                                  const std::string& name) {
  return fromBytes(bytes.data(), bytes.size(), name);
}

namespace {

uint32_t bigEndian32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

std::string printableType(const uint8_t* type) {
  std::string printable;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>(type[i]);
    printable += (c >= 33 && c <= 126) ? c : '?';
  }
  return printable;
}

// The critical chunks the decoders know (CgBI: the general decoder reads
// the byte-swapped files of one phone maker). Any other chunk whose name
// starts with a capital letter must be understood to read the picture.
bool knownCritical(const uint8_t* type) {
  for (const char* known : {"IHDR", "PLTE", "IDAT", "IEND", "CgBI"})
    if (std::memcmp(type, known, 4) == 0) return true;
  return false;
}

// Whether a bit depth goes with a colour type (grey, -, RGB, palette, grey
// and alpha, -, RGBA).
bool depthFitsColour(uint8_t depth, uint8_t colour) {
  switch (colour) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

// Why a file cannot hold a picture, as far as its signature, its header and
// the walk over its chunks tell (empty when they are sound), and the size
// its header gives. Every chunk's length, data and CRC must lie inside the
// file, or the decoder would size its buffers by a length the file does not
// hold; the walk stops at IEND, which every picture ends with. None of this
// decodes anything: it costs a few bytes read a chunk.
std::string checkHeaderAndChunks(const uint8_t* data, size_t size, PictureSize& picture) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) {
    return "it is not a PNG file (its first bytes are not the PNG signature)";
  }
  size_t at = 8;
  bool imageData = false;
  while (size - at >= 8) {
    const uint32_t length = bigEndian32(data + at);
    const uint8_t* type = data + at + 4;
    const std::string name = printableType(type);
    const size_t left = size - at - 8;
    if (length > 0x7FFFFFFFu || static_cast<size_t>(length) + 4 > left) {
      return "chunk " + name + " at byte " + std::to_string(at) + " claims " + std::to_string(length) +
             " bytes, but the file holds " + std::to_string(left < 4 ? 0 : left - 4) + " more";
    }
    const uint8_t* body = data + at + 8;
    if (at == 8) {
      if (name != "IHDR") return "its first chunk is " + name + ", not the header IHDR";
      if (length != 13) return "its header IHDR holds " + std::to_string(length) + " bytes, not 13";
      const int64_t w = bigEndian32(body);
      const int64_t h = bigEndian32(body + 4);
      if (w < 1 || h < 1 || w > BitmapData::kMaxSide || h > BitmapData::kMaxSide ||
          w * h > BitmapData::kMaxPixels) {
        return "its size " + sizeText(w, h) + " is not allowed";
      }
      const uint8_t depth = body[8], colour = body[9];
      if (!depthFitsColour(depth, colour)) {
        return "its header's bit depth " + std::to_string(depth) + " and colour type " +
               std::to_string(colour) + " make no PNG picture";
      }
      if (body[10] != 0) return "its header's compression method " + std::to_string(body[10]) + " is unknown";
      if (body[11] != 0) return "its header's filter method " + std::to_string(body[11]) + " is unknown";
      if (body[12] > 1) return "its header's interlace method " + std::to_string(body[12]) + " is unknown";
      picture = {static_cast<int32_t>(w), static_cast<int32_t>(h)};
    }
    if ((type[0] & 0x20) == 0 && !knownCritical(type)) {
      return "chunk " + name + " at byte " + std::to_string(at) +
             " must be understood to read the picture, and it is of no kind known";
    }
    // An empty IDAT before any image data would have the decoder copy
    // nothing into a buffer it has not made yet (undefined behaviour);
    // no encoder writes one.
    if (name == "IDAT" && length == 0 && !imageData) {
      return "chunk IDAT at byte " + std::to_string(at) + " is empty";
    }
    if (name == "IDAT") imageData = true;
    at += 12 + static_cast<size_t>(length);
    if (name == "IEND") return {};
  }
  if (at == 8) return "it ends after its signature, before its header IHDR";
  return "it is cut short: it ends at byte " + std::to_string(size) + ", before its IEND chunk";
}

// Why the general decoder refused a file whose header and chunks are
// sound: what zlib finds wrong with its compressed data, in zlib's words
// (the decoder's own are terse, and it gives none for some damage, such
// as a deflate block of the reserved type); else the reason the decoder
// gave; else a plain word, so that a refusal always says why.
std::string generalDecoderReason(const uint8_t* data, size_t size) {
  if (std::string fault = png::dataFault(data, size); !fault.empty()) return fault;
  if (const char* reason = stbi_failure_reason(); reason != nullptr && *reason != 0) return reason;
  return "its picture data cannot be decoded";
}

// Puts the allocation cap back however the decoding ends.
struct DecodeCap {
  explicit DecodeCap(size_t cap) {
    decodeCap = cap;
    decodeCapHit = false;
  }
  ~DecodeCap() { decodeCap = SIZE_MAX; }
  DecodeCap(const DecodeCap&) = delete;
  DecodeCap& operator=(const DecodeCap&) = delete;
};

}  // namespace

namespace {

std::string pngLabel(const std::string& name) {
  return name.empty() ? std::string("PNG image") : "PNG image " + name;
}

// The size a file's header gives, or the refusal of a file whose
// signature, header or chunks are not sound.
PictureSize checkedSize(const uint8_t* data, size_t size, const std::string& name) {
  if (data == nullptr || size == 0)
    throw std::runtime_error("Cannot decode " + pngLabel(name) + ": no bytes");
  if (size > 0x7FFFFFFF) throw std::runtime_error("Cannot decode " + pngLabel(name) + ": too many bytes");
  PictureSize picture;
  if (const std::string bad = checkHeaderAndChunks(data, size, picture); !bad.empty()) {
    throw std::runtime_error("Cannot decode " + pngLabel(name) + ": " + bad);
  }
  return picture;
}

}  // namespace

PictureSize BitmapData::pngSize(const uint8_t* data, size_t size, const std::string& name) {
  return checkedSize(data, size, name);
}

PictureSize BitmapData::pngSize(const std::vector<uint8_t>& bytes, const std::string& name) {
  return checkedSize(bytes.data(), bytes.size(), name);
}

std::shared_ptr<BitmapData> BitmapData::fromBytes(const uint8_t* data, size_t size, const std::string& name) {
  const std::string label = pngLabel(name);
  const PictureSize picture = checkedSize(data, size, name);
  // The files the game writes and ships (8-bit RGBA) take the quick way;
  // any other file, or one whose data is not as it should be, the general
  // decoder, which also says what is wrong.
  if (int32_t pw = 0, ph = 0; png::plainRgbaSize(data, size, kMaxSide, pw, ph)) {
    std::shared_ptr<BitmapData> bd(new BitmapData());
    bd->pixels_.resize(static_cast<size_t>(pw) * static_cast<size_t>(ph));
    if (png::decodeInto(data, size, pw, ph, bd->pixels_.data())) {
      bd->width_ = pw;
      bd->height_ = ph;
      bd->transparent_ = true;
      return bd;
    }
  }
  ++generalDecodes;
  const int len = static_cast<int>(size);
  int w = picture.width;
  int h = picture.height;
  int comp = 0;
  // A picture of w x h needs at most 8 bytes a pixel (16-bit RGBA) and a
  // filter byte a row; the inflater may double its buffer past that once.
  // Compressed data that inflates to far more than the picture is refused
  // instead of being given gigabytes.
  const size_t raw = static_cast<size_t>(w) * static_cast<size_t>(h) * 8 + static_cast<size_t>(h);
  std::unique_ptr<stbi_uc, void (*)(void*)> rgba(nullptr, stbi_image_free);
  bool capHit = false;
  {
    const DecodeCap cap(2 * raw + (1u << 20));
    // The reason is the decoder's only when this call sets it: one left
    // from an earlier file would name that file's fault.
    stbi__g_failure_reason = nullptr;
    rgba.reset(stbi_load_from_memory(data, len, &w, &h, &comp, 4));
    capHit = decodeCapHit;
  }
  if (!rgba && capHit) {
    throw std::runtime_error("Cannot decode " + label + ": its data needs more memory than a " +
                             sizeText(w, h) + " picture may take");
  }
  if (!rgba) throw std::runtime_error("Cannot decode " + label + ": " + generalDecoderReason(data, size));
  std::shared_ptr<BitmapData> bd(new BitmapData());
  bd->width_ = w;
  bd->height_ = h;
  bd->transparent_ = true;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  bd->pixels_.resize(n);
  const stbi_uc* p = rgba.get();
  for (size_t i = 0; i < n; ++i, p += 4) bd->pixels_[i] = pixel::pack(p[3], p[0], p[1], p[2]);
  return bd;
}

uint64_t BitmapData::generalDecodeCount() { return generalDecodes; }

std::vector<uint8_t> BitmapData::encodePng() const {
  if (disposed_) throw std::runtime_error("Cannot encode a disposed bitmap as PNG");
  std::vector<uint8_t> out = png::encode(pixels_.data(), width_, height_);
  if (out.empty())
    throw std::runtime_error("Cannot encode a " + sizeText(width_, height_) + " bitmap as PNG");
  return out;
}

uint32_t BitmapData::getPixel(int32_t x, int32_t y) const { return getPixel32(x, y) & 0xFFFFFF; }

uint32_t BitmapData::getPixel32(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void BitmapData::setPixel(int32_t x, int32_t y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint32_t& p = pixels_[static_cast<size_t>(y) * width_ + x];
  p = (p & 0xFF000000u) | (rgb & 0xFFFFFF);
  ++version_;
}

void BitmapData::setPixel32(int32_t x, int32_t y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = fix(argb);
  ++version_;
}

void BitmapData::fillRect(const Rectangle& rect, uint32_t argb) {
  const PixelRect s = clip(pixelRectOf(rect), width_, height_);
  if (s.empty()) return;
  pixel::fill(pixels_.data(), width_, s.x0, s.y0, s.x1 - s.x0, s.y1 - s.y0, fix(argb));
  ++version_;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
  std::shared_ptr<BitmapData> bd(new BitmapData());
  bd->width_ = width_;
  bd->height_ = height_;
  bd->transparent_ = transparent_;
  bd->disposed_ = disposed_;
  bd->pixels_ = pixels_;
  return bd;
}

void BitmapData::dispose() {
  disposed_ = true;
  width_ = 0;
  height_ = 0;
  decltype(pixels_)().swap(pixels_);
  ++version_;
}

void BitmapData::copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                            const BitmapData* alphaBitmapData, const Point* alphaPoint, bool mergeAlpha) {
  if (disposed_) return;
  const PixelRect src = pixelRectOf(sourceRect);
  if (src.empty()) return;
  const int64_t dx = pixel::toInt(destPoint.x);
  const int64_t dy = pixel::toInt(destPoint.y);
  // The destination area, cut to this picture.
  const PixelRect dst =
      clip(PixelRect{dx, dy, dx + (src.x1 - src.x0), dy + (src.y1 - src.y0)}, width_, height_);
  if (dst.empty()) return;
  std::vector<uint32_t> keep;
  const uint32_t* sp = sourceWords(source, *this, dx == src.x0 && dy == src.y0, keep);
  const int64_t sw = source.get_width();
  const int64_t sh = source.get_height();
  int64_t ax = 0;
  int64_t ay = 0;
  if (alphaBitmapData != nullptr && alphaPoint != nullptr) {
    ax = pixel::toInt(alphaPoint->x);
    ay = pixel::toInt(alphaPoint->y);
  }
  for (int64_t y = dst.y0; y < dst.y1; ++y) {
    const int64_t oy = y - dy;  // offset inside the rectangle
    const int64_t syy = src.y0 + oy;
    uint32_t* row = pixels_.data() + y * width_;
    for (int64_t x = dst.x0; x < dst.x1; ++x) {
      const int64_t ox = x - dx;
      const int64_t sx = src.x0 + ox;
      uint32_t s = 0;
      if (sx >= 0 && syy >= 0 && sx < sw && syy < sh) s = sp[syy * sw + sx];
      if (alphaBitmapData != nullptr) {
        const int64_t px = ax + ox;
        const int64_t py = ay + oy;
        uint32_t a = 0;
        if (px >= 0 && py >= 0 && px < alphaBitmapData->get_width() && py < alphaBitmapData->get_height()) {
          a = pixel::alpha(alphaBitmapData->getPixel32(static_cast<int32_t>(px), static_cast<int32_t>(py)));
        }
        s = (s & 0xFFFFFF) | (pixel::div255(pixel::alpha(s) * a) << 24);
      }
      row[x] = fix(mergeAlpha ? pixel::over(s, row[x]) : s);
    }
  }
  ++version_;
}

void BitmapData::copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                             uint32_t sourceChannel, uint32_t destChannel) {
  const uint32_t from = channelShift(sourceChannel);
  const uint32_t to = channelShift(destChannel);
  if (disposed_) return;
  const PixelRect src = clip(pixelRectOf(sourceRect), source.get_width(), source.get_height());
  if (src.empty()) return;
  // Where the source rectangle, cut to the source, lands in this picture.
  const int64_t dx = pixel::toInt(destPoint.x) + (src.x0 - pixel::toInt(sourceRect.x));
  const int64_t dy = pixel::toInt(destPoint.y) + (src.y0 - pixel::toInt(sourceRect.y));
  const PixelRect dst =
      clip(PixelRect{dx, dy, dx + (src.x1 - src.x0), dy + (src.y1 - src.y0)}, width_, height_);
  if (dst.empty()) return;
  if (to == 24 && !transparent_) return;
  std::vector<uint32_t> keep;
  const uint32_t* sp = sourceWords(source, *this, dx == src.x0 && dy == src.y0, keep);
  const int64_t sw = source.get_width();
  const uint32_t clear = ~(0xFFu << to);
  for (int64_t y = dst.y0; y < dst.y1; ++y) {
    const int64_t sbase = (src.y0 + y - dy) * sw + src.x0 - dx;
    uint32_t* row = pixels_.data() + y * width_;
    for (int64_t x = dst.x0; x < dst.x1; ++x) {
      const uint32_t v = (sp[sbase + x] >> from) & 0xFF;
      row[x] = (row[x] & clear) | (v << to);
    }
  }
  ++version_;
}

uint32_t BitmapData::threshold(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                               const std::string& operation, uint32_t thresholdValue, uint32_t color,
                               uint32_t mask, bool copySource) {
  enum Op { LT, LE, GT, GE, EQ, NE } op = EQ;
  if (operation == "<") {
    op = LT;
  } else if (operation == "<=") {
    op = LE;
  } else if (operation == ">") {
    op = GT;
  } else if (operation == ">=") {
    op = GE;
  } else if (operation == "==") {
    op = EQ;
  } else if (operation == "!=") {
    op = NE;
  } else {
    throw std::runtime_error("Invalid threshold operation: \"" + operation + "\"");
  }
  if (disposed_) return 0;
  const PixelRect src = clip(pixelRectOf(sourceRect), source.get_width(), source.get_height());
  if (src.empty()) return 0;
  const int64_t dx = pixel::toInt(destPoint.x) + (src.x0 - pixel::toInt(sourceRect.x));
  const int64_t dy = pixel::toInt(destPoint.y) + (src.y0 - pixel::toInt(sourceRect.y));
  const PixelRect dst =
      clip(PixelRect{dx, dy, dx + (src.x1 - src.x0), dy + (src.y1 - src.y0)}, width_, height_);
  if (dst.empty()) return 0;
  std::vector<uint32_t> keep;
  const uint32_t* sp = sourceWords(source, *this, dx == src.x0 && dy == src.y0, keep);
  const int64_t sw = source.get_width();
  const uint32_t t = thresholdValue & mask;
  const uint32_t fill = fix(color);
  uint32_t count = 0;
  for (int64_t y = dst.y0; y < dst.y1; ++y) {
    const int64_t sbase = (src.y0 + y - dy) * sw + src.x0 - dx;
    uint32_t* row = pixels_.data() + y * width_;
    for (int64_t x = dst.x0; x < dst.x1; ++x) {
      const uint32_t s = sp[sbase + x];
      const uint32_t v = s & mask;
      bool pass = false;
      switch (op) {
        case LT:
          pass = v < t;
          break;
        case LE:
          pass = v <= t;
          break;
        case GT:
          pass = v > t;
          break;
        case GE:
          pass = v >= t;
          break;
        case EQ:
          pass = v == t;
          break;
        case NE:
          pass = v != t;
          break;
      }
      if (pass) {
        row[x] = fill;
        ++count;
      } else if (copySource) {
        row[x] = fix(s);
      }
    }
  }
  ++version_;
  return count;
}

void BitmapData::colorTransform(const Rectangle& rect, const ColorTransform& transform) {
  const PixelRect s = clip(pixelRectOf(rect), width_, height_);
  if (s.empty() || transform.isIdentity()) return;
  for (int64_t y = s.y0; y < s.y1; ++y) {
    uint32_t* row = pixels_.data() + y * width_;
    for (int64_t x = s.x0; x < s.x1; ++x) row[x] = fix(transform.apply(row[x]));
  }
  ++version_;
}

void BitmapData::draw(const BitmapData& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      BlendMode blendMode, const Rectangle* clipRect, bool /*smoothing*/) {
  Renderer::drawBitmap(*this, source, matrix != nullptr ? *matrix : Matrix(), colorTransform, blendMode,
                       clipRect);
}

void BitmapData::drawInCanvas(const BitmapData& source, int32_t x, int32_t y, int32_t canvasWidth,
                              int32_t canvasHeight, const Matrix& matrix, const Rectangle* clipRect) {
  Renderer::drawBitmapInCanvas(*this, source, x, y, canvasWidth, canvasHeight, matrix, clipRect);
}

void BitmapData::draw(const DisplayObject& source, const Matrix* matrix, const ColorTransform* colorTransform,
                      BlendMode blendMode, const Rectangle* clipRect, bool /*smoothing*/) {
  Renderer::drawObject(*this, source, matrix != nullptr ? *matrix : Matrix(), colorTransform, blendMode,
                       clipRect);
}

std::vector<uint32_t> BitmapData::getVector(const Rectangle& rect) const {
  const PixelRect s = clip(pixelRectOf(rect), width_, height_);
  std::vector<uint32_t> out;
  if (s.empty()) return out;
  out.reserve(static_cast<size_t>((s.x1 - s.x0) * (s.y1 - s.y0)));
  for (int64_t y = s.y0; y < s.y1; ++y) {
    const uint32_t* row = pixels_.data() + y * width_;
    out.insert(out.end(), row + s.x0, row + s.x1);
  }
  return out;
}

void BitmapData::setVector(const Rectangle& rect, const std::vector<uint32_t>& values) {
  const PixelRect s = clip(pixelRectOf(rect), width_, height_);
  if (s.empty()) return;
  const size_t need = static_cast<size_t>((s.x1 - s.x0) * (s.y1 - s.y0));
  if (values.size() < need) {
    throw std::runtime_error("setVector: the vector holds " + std::to_string(values.size()) +
                             " pixels but the rectangle " + rect.toString() + " needs " +
                             std::to_string(need));
  }
  size_t i = 0;
  for (int64_t y = s.y0; y < s.y1; ++y) {
    uint32_t* row = pixels_.data() + y * width_;
    for (int64_t x = s.x0; x < s.x1; ++x) row[x] = fix(values[i++]);
  }
  ++version_;
}

Rectangle BitmapData::getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor) const {
  const uint32_t want = color & mask;
  const auto found = [&](uint32_t p) { return ((p & mask) == want) == findColor; };
  const auto row = [&](int32_t y) { return pixels_.data() + static_cast<size_t>(y) * width_; };
  // Whether a row holds one. Looking for a pixel unlike the colour (a
  // picture's drawn part, most often), the row's differences are gathered
  // without a test a pixel: the sanitizers' build, whose tests ask this of
  // whole pictures a great many times, instruments every comparison.
  const auto rowHolds = [&](int32_t y) {
    const uint32_t* r = row(y);
    if (!findColor) {
      uint32_t differs = 0;
      for (const uint32_t* p = r; p != r + width_; ++p) differs |= (*p & mask) ^ want;
      return differs != 0;
    }
    return std::any_of(r, r + width_, found);
  };
  // The first and last rows that hold one, then in the rows between only
  // the pixels left of the leftmost yet and right of the rightmost yet: a
  // pixel is looked at once or twice, and those inside the bounds found
  // mostly never.
  int32_t minY = 0;
  while (minY < height_ && !rowHolds(minY)) ++minY;
  if (minY == height_) return {};
  int32_t maxY = height_ - 1;
  while (maxY > minY && !rowHolds(maxY)) --maxY;
  int32_t minX = width_;
  int32_t maxX = -1;
  for (int32_t y = minY; y <= maxY; ++y) {
    const uint32_t* r = row(y);
    for (int32_t x = 0; x < minX; ++x) {
      if (found(r[x])) {
        minX = x;
        break;
      }
    }
    for (int32_t x = width_ - 1; x > maxX; --x) {
      if (found(r[x])) {
        maxX = x;
        break;
      }
    }
  }
  return {static_cast<double>(minX), static_cast<double>(minY), static_cast<double>(maxX - minX + 1),
          static_cast<double>(maxY - minY + 1)};
}

void BitmapData::opacityRuns(int32_t row, const OpacityRun*& begin, const OpacityRun*& end) const {
  const OpacityRun* runs = nullptr;
  const uint32_t* rows = nullptr;
  opacityRunTable(runs, rows);
  if (row < 0 || row >= height_) {
    begin = end = nullptr;
    return;
  }
  begin = runs + rows[row];
  end = runs + rows[row + 1];
}

void BitmapData::opacityRunTable(const OpacityRun*& runs, const uint32_t*& rows) const {
  if (runsVersion_ != version_ || runRows_.size() != static_cast<size_t>(height_) + 1) {
    runs_.clear();
    runRows_.assign(static_cast<size_t>(height_) + 1, 0);
    for (int32_t y = 0; y < height_; ++y) {
      runRows_[y] = static_cast<uint32_t>(runs_.size());
      const uint32_t* p = pixels_.data() + static_cast<size_t>(y) * width_;
      int32_t x = 0;
      while (x < width_) {
        const uint32_t a = p[x] >> 24;
        if (a == 0) {
          ++x;
          continue;
        }
        const bool opaque = a == 255;
        int32_t e = x + 1;
        while (e < width_) {
          const uint32_t b = p[e] >> 24;
          if (b == 0 || (b == 255) != opaque) break;
          ++e;
        }
        runs_.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(e - x), opaque});
        x = e;
      }
    }
    runRows_[height_] = static_cast<uint32_t>(runs_.size());
    rowSpans_.assign(static_cast<size_t>(height_), RowSpan());
    for (int32_t y = 0; y < height_; ++y) {
      const OpacityRun* b = runs_.data() + runRows_[y];
      const OpacityRun* e = runs_.data() + runRows_[y + 1];
      if (b == e) continue;
      rowSpans_[y] = {b->x, static_cast<uint16_t>((e - 1)->x + (e - 1)->n), e - b == 1 && b->opaque};
    }
    runsVersion_ = version_;
  }
  runs = runs_.data();
  rows = runRows_.data();
}

const BitmapData::RowSpan* BitmapData::rowSpans() const {
  const OpacityRun* runs = nullptr;
  const uint32_t* rows = nullptr;
  opacityRunTable(runs, rows);
  return rowSpans_.data();
}

size_t BitmapData::bytesHeld() const {
  return pixels_.capacity() * sizeof(uint32_t) + runs_.capacity() * sizeof(OpacityRun) +
         runRows_.capacity() * sizeof(uint32_t) + rowSpans_.capacity() * sizeof(RowSpan);
}

void BitmapData::scroll(int32_t dx, int32_t dy) {
  if (disposed_ || (dx == 0 && dy == 0)) return;
  if (dx >= width_ || -dx >= width_ || dy >= height_ || -dy >= height_) return;
  const std::vector<uint32_t> old(pixels_.begin(), pixels_.end());
  // Destination area of the moved picture, cut to the bounds.
  const int32_t x0 = std::max(0, dx);
  const int32_t x1 = std::min(width_, width_ + dx);
  const int32_t y0 = std::max(0, dy);
  const int32_t y1 = std::min(height_, height_ + dy);
  for (int32_t y = y0; y < y1; ++y) {
    std::memcpy(pixels_.data() + static_cast<size_t>(y) * width_ + x0,
                old.data() + static_cast<size_t>(y - dy) * width_ + (x0 - dx),
                static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
  }
  ++version_;
}

}  // namespace kit
