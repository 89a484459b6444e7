// BitmapData's PNG rows a pixel at a time: see PngCodec.h.
#include "kit/PngCodec.h"

#include <zlib.h>

#include <bit>
#include <cstdlib>
#include <cstring>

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

// A row's filter undone: `raw` its filtered bytes, `above` the row decoded
// before (zeros for the first).
void unfilterRow(uint8_t filter, const uint8_t* raw, const uint32_t* above, uint32_t* out, int32_t width) {
  uint32_t left = 0, upLeft = 0;
  switch (filter) {
    case 0:
      for (int32_t x = 0; x < width; ++x) out[x] = readPixel(raw + 4 * x);
      break;
    case 1:
      for (int32_t x = 0; x < width; ++x) left = out[x] = addBytes(readPixel(raw + 4 * x), left);
      break;
    case 2:
      for (int32_t x = 0; x < width; ++x) out[x] = addBytes(readPixel(raw + 4 * x), above[x]);
      break;
    case 3:
      for (int32_t x = 0; x < width; ++x)
        left = out[x] = addBytes(readPixel(raw + 4 * x), averageBytes(left, above[x]));
      break;
    default:
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t up = above[x];
        left = out[x] = addBytes(readPixel(raw + 4 * x), paethBytes(left, up, upLeft));
        upLeft = up;
      }
      break;
  }
}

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

bool decodeInto(const uint8_t* data, size_t size, int32_t width, int32_t height, uint32_t* out) {
  const size_t stride = static_cast<size_t>(width) * 4 + 1;
  const size_t need = stride * static_cast<size_t>(height);
  std::vector<uint8_t> rows(need);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  struct End {
    z_stream& z;
    ~End() { inflateEnd(&z); }
  } end{z};
  z.next_out = rows.data();
  z.avail_out = static_cast<uInt>(need);
  // Bytes past the picture's rows are let be, as the general decoder lets
  // them, up to a picture's worth more.
  uint8_t spare[4096];
  size_t spareLeft = need + (size_t{1} << 20);
  bool ended = false, closed = false;
  size_t at = 8 + 25;
  while (!closed) {
    if (size - at < 12) return false;
    const uint32_t length = readBigEndian(data + at);
    const uint8_t* type = data + at + 4;
    if (length > size - at - 12) return false;
    const uint8_t* chunk = data + at + 8;
    at += 12 + static_cast<size_t>(length);
    if (std::memcmp(type, "IDAT", 4) == 0) {
      z.next_in = const_cast<Bytef*>(chunk);
      z.avail_in = length;
      while (!ended) {
        if (z.avail_out == 0) {
          if (spareLeft < sizeof spare) return false;
          spareLeft -= sizeof spare;
          z.next_out = spare;
          z.avail_out = sizeof spare;
        }
        const int status = inflate(&z, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
          ended = true;
        } else if (status == Z_BUF_ERROR) {
          break;  // nothing more without the next chunk's bytes
        } else if (status != Z_OK) {
          return false;
        } else if (z.avail_in == 0 && z.avail_out > 0) {
          break;
        }
      }
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      closed = true;
    } else if ((type[0] & 0x20) == 0 || std::memcmp(type, "tRNS", 4) == 0) {
      // Another critical chunk, or transparency given twice: the general
      // decoder decides.
      return false;
    }
  }
  if (!ended || z.total_out < need) return false;
  const std::vector<uint32_t> zeros(static_cast<size_t>(width), 0);
  const uint32_t* above = zeros.data();
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = rows.data() + stride * static_cast<size_t>(y);
    if (row[0] > 4) return false;
    uint32_t* line = out + static_cast<size_t>(width) * static_cast<size_t>(y);
    unfilterRow(row[0], row + 1, above, line, width);
    above = line;
  }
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
