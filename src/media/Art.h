#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/PictureSize.h"
#include "media/ArtItem.h"

namespace kit {
class BitmapData;
}

// The asset pack "Art.dat": every picture and data text of the game, read
// and deciphered once at start-up and kept in memory under full asset paths
// such as "assets/data/Facts.xml". A static database.
//
// The file is the TEA ciphertext (key: the build setting CHECKPOINT_ART_KEY)
// of: the index length L (signed 16-bit little-endian), L bytes of index
// text (an array of objects with "name" and "size" in the value-serialisation
// format), then the items' bytes back to back in index order. Items whose
// names end ".png" or ".zip" are bytes, all others UTF-8 text.
class Art {
 public:
  using Items = std::map<std::string, ArtItem, std::less<>>;
  using ImageHook = std::function<std::shared_ptr<kit::BitmapData>(const std::string& name)>;
  using SizeHook = std::function<std::optional<kit::PictureSize>(const std::string& name)>;
  static constexpr int32_t kMaxIndexLength = 32767;

  // Reads assetsDir + "Art.dat" (assetsDir ends with "/"), deciphers it with
  // the built-in key text and replaces the items. A missing file fails with
  // the file layer's error; a damaged pack with "Could not read the asset
  // pack <path>: <reason>" (an item that runs past the end of the data is
  // named). On failure the items loaded before stay as they were.
  static void load(const std::string& assetsDir);
  // What load does in two halves: the pack file of assetsDir read and
  // deciphered (the file layer's error for a missing file), then the items
  // from those bytes, errors naming the file as load's do. The tests, which
  // load the game's pack before each test, decipher it once.
  static std::vector<uint8_t> readDeciphered(const std::string& assetsDir);
  static void loadDeciphered(const std::vector<uint8_t>& plain, const std::string& assetsDir);
  // The same from a pack's bytes; `source` names it in errors.
  static void loadBytes(std::span<const uint8_t> fileBytes, const std::string& source);
  static void loadBytes(std::span<const uint8_t> fileBytes, const std::string& source,
                        std::string_view keyText);

  // A new bitmap decoded from the item's bytes, every call. With allowPack,
  // the language-pack hook is asked first and its bitmap wins when it gives
  // one. Throws "Art item not found: " + name, "Art item is not an image: "
  // + name, or the decoder's error for bytes that are no PNG.
  static std::shared_ptr<kit::BitmapData> getBitmapData(const std::string& name, bool allowPack = true);
  // The size of the picture getBitmapData(name, allowPack) would give,
  // read from its file's header without decoding it (a picture decoded
  // ahead tells its own). With allowPack the language pack's size hook
  // answers first; with only a picture hook installed, its picture is
  // asked for. Throws getBitmapData's errors for a missing item, one that
  // is no image, and a file whose header or chunks are not sound
  // (kit::BitmapData::pngSize); damaged picture data is found only when
  // the picture is decoded.
  static kit::PictureSize getPictureSize(const std::string& name, bool allowPack = true);
  // The item's text: "Art item not found: " + name, "Art item is not text: " + name.
  static const std::string& getText(const std::string& name);
  // The item's bytes, read-only (valid until the next load or reset): "Art
  // item not found: " + name, "Art item is not a zip: " + name. A ".png"
  // item's bytes come back as well.
  static const std::vector<uint8_t>& getZipBytes(const std::string& name);
  static bool has(std::string_view name);
  static const Items& getItems();

  // The language packs' picture lookup, installed by their code: given an
  // asset path it returns the pack's picture or asks the asset pack itself
  // (getBitmapData(name, false)). Empty: the asset pack answers. The size
  // hook answers getPictureSize the same way, or with none to let the
  // asset pack answer.
  static void setLanguagePackHook(ImageHook hook, SizeHook sizeHook = {});
  // Empties the items and removes the hook (for tests).
  static void reset();

  // Decoding ahead (a screen change decodes the next screen's pictures
  // over the frames of its fade): the picture of the name is decoded now
  // and kept, and the next getBitmapData(name) takes it instead of
  // decoding (once; the picture is the caller's as ever). Decoded ahead
  // twice, it serves two asks.
  static void decodeAhead(const std::string& name);
  // Drops what was decoded ahead and not taken, and gives its names (a
  // name once for each copy).
  static std::vector<std::string> forgetDecodedAhead();
  // Told the name of every picture getBitmapData decodes (none: nobody).
  static void setDecodeListener(std::function<void(const std::string& name)> listener);

  // The writer's side: the enciphered pack file holding `items` in the
  // given order (a name may come twice; the reader keeps the later item).
  // Throws when the index would be longer than kMaxIndexLength bytes.
  static std::vector<uint8_t> pack(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& items,
                                   std::string_view keyText);
  static std::vector<uint8_t> pack(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& items);

  // Whether a name is stored as bytes (".png" or ".zip", case-sensitive).
  static bool isByteItem(std::string_view name);

 private:
  static void loadPlain(const std::vector<uint8_t>& plain, const std::string& source);
};
