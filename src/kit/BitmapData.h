#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/BlendMode.h"
#include "kit/ColorTransform.h"
#include "kit/Matrix.h"
#include "kit/PictureSize.h"
#include "kit/Point.h"
#include "kit/Rectangle.h"

namespace kit {

class DisplayObject;

// Channel flags of copyChannel.
namespace BitmapDataChannel {
constexpr uint32_t RED = 1;
constexpr uint32_t GREEN = 2;
constexpr uint32_t BLUE = 4;
constexpr uint32_t ALPHA = 8;
}  // namespace BitmapDataChannel

// A picture of straight (not premultiplied) 0xAARRGGBB words, row by row.
// Values written are read back exactly. A bitmap made without
// transparency keeps every alpha at 0xFF. No operation reads or writes
// outside the picture, whatever rectangle or point it is given; a disposed
// bitmap is 0 x 0 and every operation on it does nothing.
class BitmapData {
 public:
  static constexpr int32_t kMaxSide = 16384;
  static constexpr int64_t kMaxPixels = 16777216;

  // Throws std::runtime_error for a size below 1 x 1 or above the limits.
  BitmapData(int32_t width, int32_t height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  static std::shared_ptr<BitmapData> create(int32_t width, int32_t height, bool transparent = true,
                                            uint32_t fillColor = 0xFFFFFFFF);
  // Decodes a PNG file's bytes; `name` only labels the error, which is
  // thrown when the bytes do not hold a PNG picture of an allowed size:
  // "Cannot decode PNG image <name>: <why>", the why never empty and always
  // this file's own.
  static std::shared_ptr<BitmapData> fromBytes(const uint8_t* data, size_t size,
                                               const std::string& name = "");
  static std::shared_ptr<BitmapData> fromBytes(const std::vector<uint8_t>& bytes,
                                               const std::string& name = "");
  // The size of the picture in a PNG file's bytes, read from its header
  // without decoding: the file's signature, header and chunks are checked
  // as fromBytes checks them first, and fromBytes's error is thrown for a
  // file they refuse. A file that passes may still hold damaged picture
  // data, which only decoding finds.
  static PictureSize pngSize(const uint8_t* data, size_t size, const std::string& name = "");
  static PictureSize pngSize(const std::vector<uint8_t>& bytes, const std::string& name = "");
  // The picture as PNG file bytes (RGBA, 8 bits a channel).
  std::vector<uint8_t> encodePng() const;

  int32_t get_width() const { return width_; }
  int32_t get_height() const { return height_; }
  bool get_transparent() const { return transparent_; }
  Rectangle get_rect() const { return {0, 0, static_cast<double>(width_), static_cast<double>(height_)}; }
  bool isDisposed() const { return disposed_; }

  // 0xRRGGBB, and the full word; 0 outside the picture.
  uint32_t getPixel(int32_t x, int32_t y) const;
  uint32_t getPixel32(int32_t x, int32_t y) const;
  // setPixel keeps the pixel's alpha; both ignore points outside.
  void setPixel(int32_t x, int32_t y, uint32_t rgb);
  void setPixel32(int32_t x, int32_t y, uint32_t argb);

  void fillRect(const Rectangle& rect, uint32_t argb);
  std::shared_ptr<BitmapData> clone() const;
  void dispose();

  // Copies sourceRect of source to destPoint. Without mergeAlpha the
  // pixels replace what is there, and the part of sourceRect that lies
  // outside the source gives transparent pixels; with mergeAlpha they are
  // laid over the destination by their alpha. An alpha bitmap, when given,
  // multiplies each source alpha by its own alpha at alphaPoint plus the
  // pixel's offset inside the rectangle.
  void copyPixels(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                  const BitmapData* alphaBitmapData = nullptr, const Point* alphaPoint = nullptr,
                  bool mergeAlpha = false);
  // Copies one channel (a BitmapDataChannel flag) of source into one
  // channel of this picture.
  void copyChannel(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                   uint32_t sourceChannel, uint32_t destChannel);
  // Tests each source pixel, masked, against the masked threshold with
  // operation "<", "<=", ">", ">=", "==" or "!="; passing pixels become
  // `color`, the others the source pixel when copySource is set. Returns
  // the number of passing pixels. An unknown operation throws.
  uint32_t threshold(const BitmapData& source, const Rectangle& sourceRect, const Point& destPoint,
                     const std::string& operation, uint32_t thresholdValue, uint32_t color = 0,
                     uint32_t mask = 0xFFFFFFFF, bool copySource = false);
  void colorTransform(const Rectangle& rect, const ColorTransform& transform);

  // Draws a picture or a display subtree (as it looks in its own
  // coordinates: the source's own position, scale, rotation, alpha,
  // colour transform, visibility and scroll rectangle are not applied)
  // through `matrix`, with nearest-neighbour sampling whatever `smoothing`.
  void draw(const BitmapData& source, const Matrix* matrix = nullptr,
            const ColorTransform* colorTransform = nullptr, BlendMode blendMode = BlendMode::NORMAL,
            const Rectangle* clipRect = nullptr, bool smoothing = false);
  // Draws `source` as the pixels at (x, y) of a canvasWidth x canvasHeight
  // picture that is transparent elsewhere, through `matrix` (which places
  // that canvas), normally blended: pixel for pixel what drawing the whole
  // canvas draws, for a picture kept without its transparent margins.
  void drawInCanvas(const BitmapData& source, int32_t x, int32_t y, int32_t canvasWidth, int32_t canvasHeight,
                    const Matrix& matrix, const Rectangle* clipRect = nullptr);
  void draw(const DisplayObject& source, const Matrix* matrix = nullptr,
            const ColorTransform* colorTransform = nullptr, BlendMode blendMode = BlendMode::NORMAL,
            const Rectangle* clipRect = nullptr, bool smoothing = false);

  // The pixels of rect (cut to the picture) row by row, and the reverse;
  // setVector throws when the vector holds fewer pixels than that area.
  std::vector<uint32_t> getVector(const Rectangle& rect) const;
  void setVector(const Rectangle& rect, const std::vector<uint32_t>& pixels);
  // The bounds of the pixels whose value masked equals `color` (findColor
  // true) or differs from it (false); (0, 0, 0, 0) when there are none.
  Rectangle getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor = true) const;
  // Moves the picture by (dx, dy); the uncovered area keeps its pixels.
  void scroll(int32_t dx, int32_t dy);

  // Direct access to the pixel words (width * height, row by row). Call
  // markChanged after writing through it: the renderer keeps a summary of
  // each picture's transparency and views of the picture keep copies, and
  // both are renewed only when the version changes.
  uint32_t* pixels() { return pixels_.data(); }
  const uint32_t* pixels() const { return pixels_.data(); }
  void markChanged() { ++version_; }
  // Grows by one with every change; views compare it to their copy.
  uint64_t get_version() const { return version_; }

  // The renderer's summary of a row: its spans of opaque pixels and of
  // partly transparent ones, in order (fully transparent pixels are in
  // none). Rebuilt on first use after a change.
  struct OpacityRun {
    uint16_t x = 0;
    uint16_t n = 0;
    bool opaque = false;
  };
  void opacityRuns(int32_t row, const OpacityRun*& begin, const OpacityRun*& end) const;
  // All rows' runs at once: row y's are runs[rows[y]] to runs[rows[y + 1]].
  // Valid until the pixels change.
  void opacityRunTable(const OpacityRun*& runs, const uint32_t*& rows) const;
  // Each row's pixels from its first that is not fully transparent to its
  // last, x0 to x1 - 1 (x0 == x1: none), and whether they are one opaque
  // run; spans[y] for row y, valid until the pixels change.
  struct RowSpan {
    uint16_t x0 = 0;
    uint16_t x1 = 0;
    bool solid = false;
  };
  const RowSpan* rowSpans() const;
  // The bytes it holds: its pixels and, once drawn, the renderer's
  // summary of its rows (a cache that counts pictures counts both).
  size_t bytesHeld() const;

  // How many pictures were made since the program started (made, decoded
  // or cloned): what a frame or a change makes, for tests and benchmarks.
  static uint64_t madeCount();
  // How many PNG files were handed to the general decoder since the program
  // started: those the quick way cannot read (see PngCodec.h), decoded or
  // refused. The game's own pictures never are.
  static uint64_t generalDecodeCount();

 private:
  BitmapData();
  uint32_t fix(uint32_t argb) const { return transparent_ ? argb : (argb | 0xFF000000u); }

  int32_t width_ = 0;
  int32_t height_ = 0;
  bool transparent_ = true;
  bool disposed_ = false;
  uint64_t version_ = 0;
  // Grown without zeroing: every pixel is written when the picture is made
  // (filled or decoded), and a large picture's fresh memory is not gone
  // over twice.
  template <class T>
  struct Unzeroed : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = Unzeroed<U>;
    };
    Unzeroed() = default;
    template <class U>
    explicit Unzeroed(const Unzeroed<U>&) {}
    template <class U>
    void construct(U* p) {
      ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... a) {
      ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
  };
  std::vector<uint32_t, Unzeroed<uint32_t>> pixels_;
  mutable uint64_t runsVersion_ = ~uint64_t{0};
  mutable std::vector<OpacityRun> runs_;
  mutable std::vector<uint32_t> runRows_;  // first run of each row, and the end
  mutable std::vector<RowSpan> rowSpans_;
};

}  // namespace kit
