#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "artgen/Painter.h"

namespace pxBitmapFont {
class PxBitmapFont;
}

namespace artgen {

// What one build did.
struct BuildReport {
  int32_t items = 0;    // pictures and sheets defined
  int32_t drawn = 0;    // drawn and written this time
  int32_t kept = 0;     // unchanged since the last build, not drawn
  int32_t removed = 0;  // files of items no longer defined, deleted
};

// Writes every picture and sheet of `sources` below `outFolder` at its
// path (a sheet's atlas beside it). `stateFile` remembers the input key of
// every item written: an item whose key is unchanged and whose files exist
// is not drawn again, and the files of items that are gone are deleted.
// `salt` joins every input key (a digest of the tool: a new painter redraws
// everything). With a `language` code, only the pictures and sheets with
// words in that language are written, drawn in it: the pictures of that
// language pack.
BuildReport buildAll(const Sources& sources, Fonts& fonts, const std::string& outFolder,
                     const std::string& stateFile, const std::string& salt = "",
                     const std::string& language = "");

// The contact sheet: every result at `scale` times its size (twice unless
// given) on a neutral chequered background with its asset path under it
// (pictures with a slice also show their frame stretched), in rows no wider
// than `maxWidth`.
std::shared_ptr<kit::BitmapData> contactSheet(const std::vector<Result>& results,
                                              pxBitmapFont::PxBitmapFont& labelFont, int32_t maxWidth = 1600,
                                              int32_t scale = 2);

// The sheet of a language's pictures: each English picture with its
// translation (labelled "in " + `language`) beside it.
std::shared_ptr<kit::BitmapData> translationSheet(const std::vector<std::pair<Result, Result>>& pairs,
                                                  pxBitmapFont::PxBitmapFont& labelFont,
                                                  const std::string& language, int32_t maxWidth = 1600,
                                                  int32_t scale = 2);

// The picture of a nine-slice frame stretched to `width` x `height`: the
// corners keep their size, the edges and the centre repeat their pixels.
std::shared_ptr<kit::BitmapData> stretchNineSlice(const kit::BitmapData& picture, const kit::Rectangle& slice,
                                                  int32_t width, int32_t height);

}  // namespace artgen
