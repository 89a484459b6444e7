// BitmapData's PNG rows a pixel at a time: see PngCodec.h.
#include "kit/PngCodec.h"

#include <zlib.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit::png {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kHigh = 0x80808080u;
constexpr uint32_t kLow = 0x7F7F7F7Fu;

uint32_t readBigEndian(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                            static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
  out.insert(out.end(), bytes, bytes + 4);
}

// The four bytes of a word each on their own, as a PNG row's filters take
// them: added and subtracted without carrying into the next, averaged, and
// predicted from the left, upper and upper-left neighbours. Which byte is
// which channel does not matter to any of them.
uint32_t addBytes(uint32_t x, uint32_t y) { return ((x & kLow) + (y & kLow)) ^ ((x ^ y) & kHigh); }
uint32_t subtractBytes(uint32_t x, uint32_t y) { return ((x | kHigh) - (y & kLow)) ^ ((x ^ ~y) & kHigh); }
uint32_t averageBytes(uint32_t x, uint32_t y) { return (x & y) + (((x ^ y) & 0xFEFEFEFEu) >> 1); }
uint32_t paethBytes(uint32_t left, uint32_t up, uint32_t upLeft) {
  uint32_t out = 0;
  for (int32_t shift = 0; shift < 32; shift += 8) {
    const int32_t a = static_cast<int32_t>((left >> shift) & 0xFF);
    const int32_t b = static_cast<int32_t>((up >> shift) & 0xFF);
    const int32_t c = static_cast<int32_t>((upLeft >> shift) & 0xFF);
    const int32_t pa = std::abs(b - c);
    const int32_t pb = std::abs(a - c);
    const int32_t pc = std::abs(a + b - 2 * c);
    // The nearest of the three to a + b - c, the left one first on a tie,
    // then the upper one; chosen by masks (-1 where x - y is negative)
    // rather than branches, a pixel being all data.
    const int32_t takeA = ~((pb - pa) >> 31) & ~((pc - pa) >> 31);
    const int32_t takeB = ~takeA & ~((pc - pb) >> 31);
    const int32_t p = (a & takeA) | (b & takeB) | (c & ~takeA & ~takeB);
    out |= static_cast<uint32_t>(p) << shift;
  }
  return out;
}
// The bytes of a word read as signed, their sizes added up.
uint32_t signedSize(uint32_t x) {
  uint32_t sum = 0;
  for (int32_t shift = 0; shift < 32; shift += 8)
    sum += static_cast<uint32_t>(std::abs(static_cast<int8_t>(x >> shift)));
  return sum;
}

// 0xAARRGGBB and the word of a pixel's bytes in the file's order (red,
// green, blue, alpha), one from the other.
uint32_t swapRedBlue(uint32_t p) { return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu); }
uint32_t readPixel(const uint8_t* p) {
  if constexpr (std::endian::native == std::endian::little) {
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return swapRedBlue(v);
  } else {
    return (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
           (static_cast<uint32_t>(p[1]) << 8) | p[2];
  }
}
void writePixel(uint8_t* p, uint32_t argb) {
  if constexpr (std::endian::native == std::endian::little) {
    const uint32_t v = swapRedBlue(argb);
    std::memcpy(p, &v, 4);
  } else {
    p[0] = static_cast<uint8_t>(argb >> 16);
    p[1] = static_cast<uint8_t>(argb >> 8);
    p[2] = static_cast<uint8_t>(argb);
    p[3] = static_cast<uint8_t>(argb >> 24);
  }
}

// A row's filter undone. `out` holds the row's filtered pixels already
// turned into 0xAARRGGBB words (the filters work on each byte alone, so
// which byte is which channel does not matter to them); `above` is the row
// decoded before, or null for the first row, above which the format counts
// zeros.
void unfilterRowScalar(uint8_t filter, const uint32_t* above, uint32_t* out, int32_t width) {
  uint32_t left = 0, upLeft = 0;
  switch (filter) {
    case 1:
      for (int32_t x = 0; x < width; ++x) left = out[x] = addBytes(out[x], left);
      break;
    case 2:
      if (above != nullptr)
        for (int32_t x = 0; x < width; ++x) out[x] = addBytes(out[x], above[x]);
      break;
    case 3:
      for (int32_t x = 0; x < width; ++x)
        left = out[x] = addBytes(out[x], averageBytes(left, above != nullptr ? above[x] : 0));
      break;
    case 4:
      if (above == nullptr) {  // the left neighbour is always the nearest
        for (int32_t x = 0; x < width; ++x) left = out[x] = addBytes(out[x], left);
        break;
      }
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t up = above[x];
        left = out[x] = addBytes(out[x], paethBytes(left, up, upLeft));
        upLeft = up;
      }
      break;
    default:
      break;
  }
}

#if defined(__SSE2__)

// Four file pixels (red, green, blue, alpha bytes) as 0xAARRGGBB words.
__m128i swapRedBlue4(__m128i v) {
  const __m128i alphaGreen = _mm_set1_epi32(static_cast<int32_t>(0xFF00FF00u));
  const __m128i redBlue = _mm_set1_epi32(0x00FF00FF);
  const __m128i turned = _mm_or_si128(_mm_slli_epi32(v, 16), _mm_srli_epi32(v, 16));
  return _mm_or_si128(_mm_and_si128(v, alphaGreen), _mm_and_si128(turned, redBlue));
}

// The row's filter undone from its bytes in the file: none and up four
// pixels at a time, sub as a running sum over four, Paeth a pixel at a
// time on its four bytes at once, and average (rare in our pictures) by
// the loop above, the bytes turned into words four pixels at a time first.
void unfilterRow(uint8_t filter, const uint8_t* raw, const uint32_t* above, uint32_t* out, int32_t width) {
  if (above == nullptr && filter == 2) filter = 0;
  int32_t x = 0;
  if (filter == 2) {
    for (; x + 4 <= width; x += 4) {
      const __m128i v = swapRedBlue4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(raw + 4 * x)));
      const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_add_epi8(v, up));
    }
    for (; x < width; ++x) out[x] = addBytes(readPixel(raw + 4 * x), above[x]);
    return;
  }
  if (filter == 1) {
    __m128i left = _mm_setzero_si128();  // the last pixel, in every lane
    for (; x + 4 <= width; x += 4) {
      __m128i v = swapRedBlue4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(raw + 4 * x)));
      v = _mm_add_epi8(v, _mm_slli_si128(v, 4));
      v = _mm_add_epi8(v, _mm_slli_si128(v, 8));
      v = _mm_add_epi8(v, left);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), v);
      left = _mm_shuffle_epi32(v, 0xFF);
    }
    uint32_t last = static_cast<uint32_t>(_mm_cvtsi128_si32(left));
    for (; x < width; ++x) last = out[x] = addBytes(readPixel(raw + 4 * x), last);
    return;
  }
  for (; x + 4 <= width; x += 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     swapRedBlue4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(raw + 4 * x))));
  }
  for (; x < width; ++x) out[x] = readPixel(raw + 4 * x);
  if (filter != 4 || above == nullptr) {
    unfilterRowScalar(filter, above, out, width);
    return;
  }
  // Paeth, a pixel's four bytes at once as 16-bit numbers: the distances
  // |b - c|, |a - c| and |a + b - 2c| of a + b - c to a, b and c, and the
  // nearest of them, a first on a tie, then b.
  const __m128i zero = _mm_setzero_si128();
  const auto abs16 = [zero](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
  __m128i a = zero, c = zero;
  for (x = 0; x < width; ++x) {
    const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(above[x])), zero);
    const __m128i toB = _mm_sub_epi16(a, c);
    const __m128i toA = _mm_sub_epi16(b, c);
    const __m128i pa = abs16(toA);
    const __m128i pb = abs16(toB);
    const __m128i pc = abs16(_mm_add_epi16(toA, toB));
    const __m128i nearest = _mm_min_epi16(pa, _mm_min_epi16(pb, pc));
    const __m128i takeA = _mm_cmpeq_epi16(nearest, pa);
    const __m128i takeB = _mm_cmpeq_epi16(nearest, pb);
    const __m128i bOrC = _mm_or_si128(_mm_and_si128(takeB, b), _mm_andnot_si128(takeB, c));
    const __m128i predicted = _mm_or_si128(_mm_and_si128(takeA, a), _mm_andnot_si128(takeA, bOrC));
    const __m128i pixel =
        _mm_add_epi8(_mm_packus_epi16(predicted, predicted), _mm_cvtsi32_si128(static_cast<int32_t>(out[x])));
    out[x] = static_cast<uint32_t>(_mm_cvtsi128_si32(pixel));
    a = _mm_unpacklo_epi8(pixel, zero);
    c = b;
  }
}

#else

void unfilterRow(uint8_t filter, const uint8_t* raw, const uint32_t* above, uint32_t* out, int32_t width) {
  for (int32_t x = 0; x < width; ++x) out[x] = readPixel(raw + 4 * x);
  unfilterRowScalar(filter, above, out, width);
}

#endif

}  // namespace

bool plainRgbaSize(const uint8_t* data, size_t size, int32_t maxSide, int32_t& width, int32_t& height) {
  if (size < 8 + 25 || std::memcmp(data, kPngSignature, 8) != 0) return false;
  const uint8_t* header = data + 8;
  if (readBigEndian(header) != 13 || std::memcmp(header + 4, "IHDR", 4) != 0) return false;
  const uint32_t w = readBigEndian(header + 8);
  const uint32_t h = readBigEndian(header + 12);
  const uint8_t* kind = header + 16;  // bit depth, colour type, compression, filter, interlace
  if (w < 1 || h < 1 || w > static_cast<uint32_t>(maxSide) || h > static_cast<uint32_t>(maxSide))
    return false;
  if (kind[0] != 8 || kind[1] != 6 || kind[2] != 0 || kind[3] != 0 || kind[4] != 0) return false;
  // Deflate packs at most 1032 bytes into one (a match of 258 in two
  // bits): a file too short to hold the rows it claims goes to the general
  // decoder, which finds the data short before it sizes anything by the
  // picture, instead of this one making room for a picture the file
  // cannot fill.
  const uint64_t rows = (uint64_t{w} * 4 + 1) * h;
  if (rows > uint64_t{size} * 1032) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

namespace {

// Inflates the picture data of the IDAT chunks after the header, in file
// order, into a scratch buffer (what zlib finds wrong is all that is
// wanted of it), at most `limit` bytes. Gives Z_STREAM_END when the stream
// ended and the chunks after it are the kind the picture's rows need
// nothing of, up to IEND; Z_BUF_ERROR when the stream did not end by IEND;
// Z_NEED_DICT for a chunk that the general decoder must judge (another
// critical chunk, or transparency given beside an alpha channel); else
// zlib's error.
int inflateChunks(z_stream& z, const uint8_t* data, size_t size, size_t limit) {
  uint8_t scratch[4096];
  bool ended = false;
  size_t at = 8 + 25;
  while (size - at >= 12) {
    const uint32_t length = readBigEndian(data + at);
    const uint8_t* type = data + at + 4;
    if (length > size - at - 12) return Z_DATA_ERROR;
    const uint8_t* chunk = data + at + 8;
    at += 12 + static_cast<size_t>(length);
    if (std::memcmp(type, "IEND", 4) == 0) return ended ? Z_STREAM_END : Z_BUF_ERROR;
    if (std::memcmp(type, "IDAT", 4) != 0) {
      if ((type[0] & 0x20) == 0 || std::memcmp(type, "tRNS", 4) == 0) return Z_NEED_DICT;
      continue;
    }
    z.next_in = const_cast<Bytef*>(chunk);
    z.avail_in = length;
    while (!ended) {
      if (z.avail_out == 0) {
        if (limit < sizeof scratch) return Z_MEM_ERROR;
        limit -= sizeof scratch;
        z.next_out = scratch;
        z.avail_out = sizeof scratch;
      }
      const int status = inflate(&z, Z_NO_FLUSH);
      if (status == Z_STREAM_END) {
        ended = true;
      } else if (status == Z_BUF_ERROR) {
        break;  // nothing more without the next chunk's bytes
      } else if (status != Z_OK) {
        return status;
      } else if (z.avail_in == 0 && z.avail_out > 0) {
        break;
      }
    }
  }
  return Z_BUF_ERROR;
}

}  // namespace

bool decodeInto(const uint8_t* data, size_t size, int32_t width, int32_t height, uint32_t* out) {
  const size_t stride = static_cast<size_t>(width) * 4 + 1;
  const size_t need = stride * static_cast<size_t>(height);
  if (need > 0x7FFFFFFF) return false;
  // The compressed data: the one IDAT chunk's bytes where, as in every file
  // the game writes, there is one; else the chunks' bytes joined. Any
  // other critical chunk, or transparency given beside an alpha channel,
  // is the general decoder's to judge; the file must end with IEND.
  const uint8_t* packed = nullptr;
  size_t packedSize = 0;
  std::vector<uint8_t> joined;
  size_t at = 8 + 25;
  bool closed = false;
  while (!closed) {
    if (size - at < 12) return false;
    const uint32_t length = readBigEndian(data + at);
    const uint8_t* type = data + at + 4;
    if (length > size - at - 12) return false;
    const uint8_t* chunk = data + at + 8;
    at += 12 + static_cast<size_t>(length);
    if (std::memcmp(type, "IDAT", 4) == 0) {
      if (packed == nullptr) {
        packed = chunk;
        packedSize = length;
      } else {
        if (joined.empty()) joined.assign(packed, packed + packedSize);
        joined.insert(joined.end(), chunk, chunk + length);
      }
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      closed = true;
    } else if ((type[0] & 0x20) == 0 || std::memcmp(type, "tRNS", 4) == 0) {
      return false;
    }
  }
  if (!joined.empty()) {
    packed = joined.data();
    packedSize = joined.size();
  }
  if (packed == nullptr || packedSize > 0x7FFFFFFF) return false;
  // Not zeroed: the rows are read only once inflating has written them all.
  const std::unique_ptr<uint8_t[]> rows(new uint8_t[need]);
  // Inflated by the general decoder's own inflater, into room for the rows
  // and no more (a stream with bytes past them goes to the general
  // decoder, which lets them be). It fills a run of one byte as a run,
  // where zlib copies it a byte at a time, each waiting on the one before:
  // our pictures' rows are mostly such runs once filtered, and zlib took
  // twice its time on them. Like the general decoder it reads no Adler-32
  // sum: damage that deflate's own codes show (a block of the reserved
  // type, a code or a distance that cannot be, a stream too short) fails,
  // and any other damage makes wrong pixels of the picture's own size.
  const int inflated = inflateRows(rows.get(), need, packed, packedSize);
  if (inflated < 0 || static_cast<size_t>(inflated) != need) return false;
  const uint32_t* above = nullptr;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = rows.get() + stride * static_cast<size_t>(y);
    if (row[0] > 4) return false;
    uint32_t* line = out + static_cast<size_t>(width) * static_cast<size_t>(y);
    unfilterRow(row[0], row + 1, above, line, width);
    above = line;
  }
  return true;
}

std::string dataFault(const uint8_t* data, size_t size) {
  if (size < 8 + 25) return {};
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return {};
  struct End {
    z_stream& z;
    ~End() { inflateEnd(&z); }
  } end{z};
  inflateValidate(&z, 0);  // as the decoders read it
  const uint64_t width = readBigEndian(data + 16), height = readBigEndian(data + 20);
  // Room enough for the rows of 16-bit RGBA, and the general decoder's
  // own margin.
  const size_t most = static_cast<size_t>((width * 8 + 1) * height) + (size_t{1} << 20);
  const int status = inflateChunks(z, data, size, most);
  if (status == Z_DATA_ERROR) {
    return std::string("its compressed data is damaged (") + (z.msg != nullptr ? z.msg : "no reason") + ")";
  }
  if (status == Z_BUF_ERROR) {
    return z.total_in == 0 ? "it holds no picture data" : "its compressed data stops before its end";
  }
  return {};
}

std::vector<uint8_t> encode(const uint32_t* pixels, int32_t width, int32_t height) {
  const size_t stride = static_cast<size_t>(width) * 4 + 1;
  std::vector<uint8_t> rows(stride * static_cast<size_t>(height));
  const std::vector<uint32_t> zeros(static_cast<size_t>(width), 0);  // above the first row
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(width) * static_cast<size_t>(y);
    const uint32_t* above = y > 0 ? row - width : zeros.data();
    // Each filter's bytes for the row, sized up together in one pass.
    uint32_t sizes[5] = {0, 0, 0, 0, 0};
    uint32_t left = 0, upLeft = 0;
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      const uint32_t up = above[x];
      sizes[0] += signedSize(p);
      sizes[1] += signedSize(subtractBytes(p, left));
      sizes[2] += signedSize(subtractBytes(p, up));
      sizes[3] += signedSize(subtractBytes(p, averageBytes(left, up)));
      sizes[4] += signedSize(subtractBytes(p, paethBytes(left, up, upLeft)));
      left = p;
      upLeft = up;
    }
    uint8_t best = 0;
    for (uint8_t f = 1; f < 5; ++f)
      if (sizes[f] < sizes[best]) best = f;
    uint8_t* to = rows.data() + stride * static_cast<size_t>(y);
    *to++ = best;
    left = 0, upLeft = 0;
    for (int32_t x = 0; x < width; ++x, to += 4) {
      const uint32_t p = row[x];
      const uint32_t up = above[x];
      uint32_t filtered = p;
      switch (best) {
        case 1:
          filtered = subtractBytes(p, left);
          break;
        case 2:
          filtered = subtractBytes(p, up);
          break;
        case 3:
          filtered = subtractBytes(p, averageBytes(left, up));
          break;
        case 4:
          filtered = subtractBytes(p, paethBytes(left, up, upLeft));
          break;
        default:
          break;
      }
      writePixel(to, filtered);
      left = p;
      upLeft = up;
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    return {};
  }
  std::vector<uint8_t> file(kPngSignature, kPngSignature + 8);
  file.reserve(8 + 25 + 12 + packedSize + 12);
  const auto chunk = [&](const char* type, const uint8_t* bytes, size_t length) {
    putBigEndian(file, static_cast<uint32_t>(length));
    const size_t start = file.size();
    file.insert(file.end(), type, type + 4);
    if (length > 0) file.insert(file.end(), bytes, bytes + length);
    putBigEndian(
        file, static_cast<uint32_t>(crc32(0L, file.data() + start, static_cast<uInt>(file.size() - start))));
  };
  std::vector<uint8_t> header;
  putBigEndian(header, static_cast<uint32_t>(width));
  putBigEndian(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});
  chunk("IHDR", header.data(), header.size());
  chunk("IDAT", packed.data(), packedSize);
  chunk("IEND", nullptr, 0);
  return file;
}

}  // namespace kit::png
