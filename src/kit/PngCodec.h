#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// BitmapData's own way through the PNG files it writes and the game ships:
// 8 bits a channel, red, green, blue and alpha, not interlaced. Its pixels
// are 0xAARRGGBB words, straight (not premultiplied), as BitmapData keeps
// them. Reading, the general decoder's inflater fills the rows, and each
// row's filter is undone on whole pixels (four at a time where the filter
// allows) as its bytes become words; writing, each row's filter is chosen
// a pixel at a time and zlib deflates.
//
// What that gains, measured at -O2 on the asset pack's pictures
// (build/bench/bench --benchmark_filter=Png): reading takes about 2.5 times
// fewer instructions than the general decoder (twice fewer on the font
// sheets) and 1.2-1.35 times less time; the time goes to inflating, which
// both ways do alike. Writing takes as long as the general writer with
// zlib's deflate and makes the same files: the filters chosen are the
// same, and deflating is most of the time.
namespace kit::png {

// The size of a PNG file that `decodeInto` can decode: a well-formed
// signature and header of an 8-bit RGBA picture, not interlaced, from 1 x 1
// up to `maxSide` a side, whose bytes could hold its rows. False for any
// other file (the general decoder then reads it and tells what is wrong
// with it).
bool plainRgbaSize(const uint8_t* data, size_t size, int32_t maxSide, int32_t& width, int32_t& height);

// Decodes a file that plainRgbaSize accepted into `out`, width * height
// words row by row. False, with `out` partly written, when its chunks or
// its compressed data are not as they should be, or its data holds bytes
// past its rows (the general decoder then reads it, or tells why not).
bool decodeInto(const uint8_t* data, size_t size, int32_t width, int32_t height, uint32_t* out);

// What is wrong with the picture data of a file whose signature, header and
// chunks are sound (BitmapData checks them), as zlib tells it while it
// inflates the IDAT chunks: "its compressed data is damaged (invalid block
// type)" and the like, or that the data stops before its end. Empty when
// the data inflates whole. The Adler-32 sum is not checked, as neither
// decoder checks it.
std::string dataFault(const uint8_t* data, size_t size);

// Inflates the zlib stream `in` into `out`, `outSize` bytes at the most:
// the bytes written, or -1 when the stream is damaged or runs past them.
// The general decoder's own inflater, lent by BitmapData.cpp, the one file
// that compiles that decoder.
int inflateRows(uint8_t* out, size_t outSize, const uint8_t* in, size_t inSize);

// The file of a width x height picture, 8-bit RGBA. Each row takes the
// filter whose bytes, read as signed, add up smallest in size (the first
// on a tie), the choice the usual writers make; the rows are deflated by
// zlib at its default level into one IDAT chunk.
std::vector<uint8_t> encode(const uint32_t* pixels, int32_t width, int32_t height);

}  // namespace kit::png
