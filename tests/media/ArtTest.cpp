/*
 * Exercises the static Art interface: packing named items into an enciphered asset pack, loading
 * it, and asking for text, raw bytes, bitmaps and picture sizes. Packs come from Art::pack or are
 * spelled out by hand as an index text plus data, so that a fault can be placed exactly. Art keeps
 * the loaded pack and its hooks between calls, so a test loads first and then asks, and the last
 * successful load decides what the getters see. Failures are compared as message text through
 * errorOf. The tests of the game's own pack need the built game folder, which they find through
 * the CHECKPOINT_ directory macros.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Zip.h"
#include "media/Art.h"
#include "media/TEA.h"
#include "support/Bytes.h"
#include "support/ErrorOf.h"
#include "support/PngPalette.h"
#include "support/TempFolder.h"

namespace {

using Items = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

// Sixteen characters, because a TEA key is 128 bits long. Packing and loading must use the same
// key.
const char* const kKey = "Test-key-of-art!";

// A 3 by 2 picture with one opaque pixel, one half-transparent pixel and the rest fully clear, so
// that a mix-up of alpha, channels or rows would show. Colours are written alpha first: 0x80FF00FF
// has alpha 0x80.
std::vector<uint8_t> smallPng() {
  auto bitmap = kit::BitmapData::create(3, 2, true, 0x00000000);
  bitmap->setPixel32(0, 0, 0xFF112233);
  bitmap->setPixel32(2, 1, 0x80FF00FF);
  return bitmap->encodePng();
}

// A pack made by hand: the index text and the data that follows it.
std::vector<uint8_t> handMadePack(const std::string& index, const std::string& data, int lengthField = -1) {
  // A negative lengthField means the true index size. Any other value is written as given, which
  // lets a test make the header disagree with the index that follows.
  const int length = lengthField >= 0 ? lengthField : static_cast<int>(index.size());
  std::string plain;
  // The length goes in as two bytes, low byte first: an index of 61 characters gives 3D 00. Larger
  // values lose their upper bits, and 40000 (0x9C40) becomes 40 9C, which the loader reads as a
  // signed number.
  plain += static_cast<char>(length & 0xFF);
  plain += static_cast<char>((length >> 8) & 0xFF);
  plain += index + data;
  return TEA::encryptData(bytesOf(plain), kKey);
}

class ArtTest : public ::testing::Test {
 protected:
};

// Sends nine items through pack and loadBytes and compares them byte for byte. The name's suffix
// decides whether an item is kept as text or as bytes, and it is matched in lower case only, so
// "ODD.PNG" comes back as text.
TEST_F(ArtTest, PackedItemsComeBackByteForByte) {
  const std::vector<uint8_t> png = smallPng();
  const std::vector<uint8_t> zip = kit::Zip::write({{"data/Loc.csv", bytesOf("a,b,c\n"), false, 0, 0}});
  std::vector<uint8_t> binaryText(300);
  // Runs through every byte value and starts again at 0 after 255, so the text holds zero bytes
  // and invalid UTF-8. It must survive all the same, which rules out handling it as a C string.
  for (size_t i = 0; i < binaryText.size(); ++i) binaryText[i] = static_cast<uint8_t>(i);
  const Items items = {
      {"assets/data/Text.xml", bytesOf("<texts><t id=\"x\">Gr\xC3\xBC\xC3\x9F"
                                       "e 50% + \"q\"</t></texts>")},
      {"assets/faces/Sheet M+3 %.png", png},
      {"assets/loc/pack.zip", zip},
      {"assets/data/Twice.txt", bytesOf("first")},
      {"assets/data/Empty.txt", {}},
      {"assets/ODD.PNG", bytesOf("upper-case suffix: a text")},
      {"assets/raw.bin", binaryText},
      {"assets/data/Twice.txt", bytesOf("second, longer")},
      {"assets/empty.png", {}},
  };
  const std::vector<uint8_t> file = Art::pack(items, kKey);
  // TEA works on blocks of eight bytes, so the packed file is a whole number of blocks whatever
  // its content.
  EXPECT_EQ(file.size() % 8, 0u);
  Art::loadBytes(file, "Art.dat", kKey);

  // "assets/data/Twice.txt" is packed twice but is one entry after loading, so nine items give
  // eight. The later one wins, as the text check below shows.
  EXPECT_EQ(Art::getItems().size(), items.size() - 1);
  EXPECT_EQ(Art::getText("assets/data/Text.xml"),
            std::string(items[0].second.begin(), items[0].second.end()));
  EXPECT_EQ(Art::getZipBytes("assets/faces/Sheet M+3 %.png"), png);
  EXPECT_EQ(Art::getZipBytes("assets/loc/pack.zip"), zip);
  EXPECT_EQ(Art::getText("assets/data/Twice.txt"), "second, longer");
  EXPECT_EQ(Art::getText("assets/data/Empty.txt"), "");
  EXPECT_EQ(Art::getText("assets/ODD.PNG"), "upper-case suffix: a text");
  EXPECT_EQ(Art::getText("assets/raw.bin"), std::string(binaryText.begin(), binaryText.end()));
  EXPECT_TRUE(Art::getZipBytes("assets/empty.png").empty());
  // An item fills just one of the two optional fields. An empty PNG still counts as a byte item,
  // so its text stays unset instead of being an empty string.
  EXPECT_FALSE(Art::getItems().at("assets/empty.png").text.has_value());
  EXPECT_FALSE(Art::getItems().at("assets/raw.bin").imageOrZipBytes.has_value());

  // Every call decodes a new bitmap with the stored pixels.
  const auto a = Art::getBitmapData("assets/faces/Sheet M+3 %.png");
  const auto b = Art::getBitmapData("assets/faces/Sheet M+3 %.png");
  // Compares the pointers, not the pixels: a caller may draw on its bitmap without changing the
  // one another caller got.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->get_width(), 3);
  EXPECT_EQ(a->get_height(), 2);
  EXPECT_EQ(a->getPixel32(0, 0), 0xFF112233u);
  EXPECT_EQ(b->getPixel32(2, 1), 0x80FF00FFu);
  EXPECT_EQ(a->getPixel32(1, 1), 0x00000000u);

  // The stored bytes are handed out read-only.
  static_assert(std::is_const_v<std::remove_reference_t<decltype(Art::getZipBytes(""))>>);

  // Bytes after the last whole block are ignored.
  std::vector<uint8_t> longer = file;
  // Three bytes cannot make up a block of eight, so deciphering has to stop at the last whole one.
  longer.insert(longer.end(), {9, 9, 9});
  // Clears the first load, so that the text found afterwards can only come from the longer file.
  Art::reset();
  Art::loadBytes(longer, "Art.dat", kKey);
  EXPECT_EQ(Art::getText("assets/data/Twice.txt"), "second, longer");
}

// Asks for items that are missing or of the wrong kind. Each message carries the full item name,
// and a missing item is reported differently from one that is there but cannot be used that way.
TEST_F(ArtTest, LookupErrorsNameTheItem) {
  Art::loadBytes(Art::pack({{"assets/a.txt", bytesOf("text")},
                            {"assets/b.png", smallPng()},
                            {"assets/c.zip", bytesOf("not really a zip")}},
                           kKey),
                 "Art.dat", kKey);
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[] { Art::getText("assets/missing.txt"); }, "Art item not found: assets/missing.txt"},
      {[] { Art::getZipBytes("assets/missing.zip"); }, "Art item not found: assets/missing.zip"},
      {[] { Art::getBitmapData("assets/missing.png"); }, "Art item not found: assets/missing.png"},
      {[] { Art::getBitmapData("assets/a.txt"); }, "Art item is not an image: assets/a.txt"},
      {[] { Art::getText("assets/b.png"); }, "Art item is not text: assets/b.png"},
      {[] { Art::getText("assets/c.zip"); }, "Art item is not text: assets/c.zip"},
      {[] { Art::getZipBytes("assets/a.txt"); }, "Art item is not a zip: assets/a.txt"},
  };
  for (const auto& [call, message] : cases) EXPECT_EQ(errorOf(call), message);
  // The suffix alone makes this a zip item. getZipBytes hands the bytes out without opening them,
  // so content that is no archive passes here.
  EXPECT_EQ(Art::getZipBytes("assets/c.zip"), bytesOf("not really a zip"));
  // Only some error is required here, since the bytes are no picture; the wording is left open.
  EXPECT_FALSE(errorOf([] { Art::getBitmapData("assets/c.zip"); }).empty());
}

// Feeds loadBytes one broken pack after another. The index is Haxe serialised text: "a" to "h" is
// an array, "o" to "g" an object, "y4:name" a string of four characters, "i5" a number, "z" zero,
// "n" null, and "R0" repeats the first string seen.
TEST_F(ArtTest, DamagedPacksAreErrorsNamingTheFileAndTheItem) {
  // Two entries: a.txt with 5 bytes and b.png with 20. Strings are numbered as they appear (name,
  // assets/a.txt, size, assets/b.png), so R0 stands for "name" and R2 for "size".
  const std::string index = "aoy4:namey12:assets/a.txty4:sizei5goR0y12:assets/b.pngR2i20gh";
  struct Case {
    std::vector<uint8_t> file;
    std::string expected;
  };
  // Every load error starts with the file name passed to loadBytes, so the cases below need to
  // spell out only what differs.
  const std::string prefix = "Could not read the asset pack packs/Art.dat: ";
  const std::vector<Case> cases = {
      {{}, "the pack is too short to hold an index"},
      // The second item needs twenty bytes; eleven are there (with the zero
      // bytes that fill the last cipher block): damage, not zeros.
      {handMadePack(index, "AAAAABBBBB"), "Art item assets/b.png (20 bytes) runs past the end of the data"},
      // An item that would start right at the end of the data.
      {handMadePack(index, "AAAAA"), "Art item assets/b.png (20 bytes) runs past the end of the data"},
      {handMadePack("aoy4:namey1:xy4:sizei-1gh", ""), "Art item x (-1 bytes) runs past the end of the data"},
      {handMadePack(index, "", 40000), "the index length -25536 does not fit the data"},
      {handMadePack(index, "", 2000), "the index length 2000 does not fit the data"},
      {handMadePack("oy4:namey1:xg", ""), "the index is not an array"},
      {handMadePack("anh", ""), "index entry 0 is null, not an object"},
      {handMadePack("au2h", ""), "index entry 0 is null, not an object"},
      {handMadePack("aoy4:sizezgh", ""), "index entry 0 has no name"},
      {handMadePack("aoy4:namey1:xgh", ""), "index entry 0 (x) has no size"},
      {handMadePack("aoy4:namey1:xy4:sizey1:5gh", ""), "index entry 0 (x) has no size"},
      {handMadePack("aoy4:namey1:x", ""),
       "the index is damaged: Invalid serialised text at byte 13: the text ends too early"},
      {handMadePack("acy8:evil.Cmdgh", ""),
       "the index is damaged: Invalid serialised text at byte 2: unknown class \"evil.Cmd\""},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // Adds the case number to a failure, since the cases share one check and have no names.
    SCOPED_TRACE(i);
    EXPECT_EQ(errorOf([&] { Art::loadBytes(cases[i].file, "packs/Art.dat", kKey); }),
              prefix + cases[i].expected);
  }
  // A pack enciphered with another key fails the same way.
  const std::vector<uint8_t> good = Art::pack({{"assets/a.txt", bytesOf("hello")}}, kKey);
  // With the wrong key the deciphered bytes are noise, and which check trips over them first is of
  // no interest. So only the part that names the file is compared.
  EXPECT_EQ(
      errorOf([&] { Art::loadBytes(good, "packs/Art.dat", "Another key text"); }).substr(0, prefix.size()),
      prefix);
  // Unknown keys in an entry are read and ignored; the zero token is a size;
  // a later "name" of the same entry wins.
  Art::loadBytes(handMadePack("aoy4:namey1:xy5:extraay1:ahy4:sizezR0y1:ygh", ""), "packs/Art.dat", kKey);
  // The entry is named "x" first and "y" later, and R0 is what repeats the "name" key. Just one
  // item may result, under "y", with no bytes.
  EXPECT_EQ(Art::getText("y"), "");
  EXPECT_FALSE(Art::has("x"));
}

// The second pack deciphers well but its index holds a null entry. Loading must therefore finish
// checking the new pack before it replaces the items in use.
TEST_F(ArtTest, AFailedLoadKeepsWhatWasLoaded) {
  Art::loadBytes(Art::pack({{"assets/a.txt", bytesOf("kept")}}, kKey), "Art.dat", kKey);
  EXPECT_FALSE(errorOf([] { Art::loadBytes(handMadePack("anh", ""), "Art.dat", kKey); }).empty());
  EXPECT_EQ(Art::getText("assets/a.txt"), "kept");
}

// The length field is read as a signed 16-bit number, so an index over 32767 bytes would come back
// negative. Art::pack has to refuse it instead of writing a pack that cannot be loaded.
TEST_F(ArtTest, ThePackerRefusesAnIndexBeyondItsLengthField) {
  Items items;
  const std::string longName = "assets/" + std::string(200, 'n') + "/";
  // Empty items keep the data out of it, so the names alone make the index long. The names have
  // 213 to 215 characters, 42890 in total; each entry adds 12 for its marks, and the array and the
  // first two keys add 12 more, which makes 45302.
  for (int i = 0; i < 200; ++i) items.push_back({longName + std::to_string(i) + ".txt", {}});
  EXPECT_EQ(
      errorOf([&] { Art::pack(items, kKey); }),
      "The asset pack index would be 45302 bytes long, but its length field holds at most 32767: use fewer "
      "or shorter asset names");
  // Just below the limit still packs and loads.
  items.resize(140);
  Art::loadBytes(Art::pack(items, kKey), "Art.dat", kKey);
  EXPECT_EQ(Art::getItems().size(), 140u);
}

TEST_F(ArtTest, TheLanguagePackHookIsAskedFirstForPictures) {
  Art::loadBytes(Art::pack({{"assets/built-in.png", smallPng()}}, kKey), "Art.dat", kKey);
  std::vector<std::string> asked;
  // Captures the local list by reference, so the hook must be replaced before this test ends, as
  // happens further down.
  Art::setLanguagePackHook([&](const std::string& name) -> std::shared_ptr<kit::BitmapData> {
    asked.push_back(name);
    if (name == "assets/translated.png") return kit::BitmapData::create(5, 5, true, 0xFF0000FF);
    // The false keeps the hook from being asked again. Without it this call would come straight
    // back here and never end.
    return Art::getBitmapData(name, false);
  });
  EXPECT_EQ(Art::getBitmapData("assets/translated.png")->getPixel32(4, 4), 0xFF0000FFu);
  EXPECT_EQ(errorOf([] { Art::getBitmapData("assets/translated.png", false); }),
            "Art item not found: assets/translated.png");
  EXPECT_EQ(Art::getBitmapData("assets/built-in.png")->get_width(), 3);
  // Two names for three calls: neither the call made with false nor the inner one inside the hook
  // reaches the hook.
  EXPECT_EQ(asked, (std::vector<std::string>{"assets/translated.png", "assets/built-in.png"}));
  // A hook that has nothing leaves the asset pack to answer.
  Art::setLanguagePackHook([](const std::string&) { return std::shared_ptr<kit::BitmapData>(); });
  EXPECT_EQ(Art::getBitmapData("assets/built-in.png")->get_width(), 3);
}

// A picture's size comes from where its picture would: a picture decoded
// ahead, the language pack's size hook, a picture hook that tells no sizes
// (its picture), else the file's header in the asset pack, which is read
// without decoding it: a file whose data is damaged still tells its size.
TEST_F(ArtTest, APicturesSizeIsReadWhereThePictureWouldBe) {
  std::vector<uint8_t> damaged = smallPng();
  // Skips the 8 bytes of signature, the 25 of the IHDR chunk, the 8 of the next chunk's length and
  // type, and the 2 of the zlib header, which leads to byte 43. Setting bits 1 and 2 there makes
  // the block type 3, which deflate reserves. The header with the size stays intact.
  damaged[8 + 25 + 8 + 2] |= 0x06;  // its first deflate block of the reserved type
  // Makes sure the damage really stops a decode; otherwise the size checks below would prove
  // nothing. It is an ASSERT for that reason.
  ASSERT_EQ(errorOf([&] { kit::BitmapData::fromBytes(damaged); }),
            "Cannot decode PNG image: its compressed data is damaged (invalid block type)");
  Art::loadBytes(Art::pack({{"assets/built-in.png", smallPng()},
                            {"assets/damaged.png", damaged},
                            {"assets/cut.png", std::vector<uint8_t>(damaged.begin(), damaged.begin() + 33)},
                            {"assets/text.txt", bytesOf("words")}},
                           kKey),
                 "Art.dat", kKey);
  using Size = kit::PictureSize;
  EXPECT_EQ(Art::getPictureSize("assets/built-in.png"), (Size{3, 2}));
  EXPECT_EQ(Art::getPictureSize("assets/damaged.png"), (Size{3, 2}));
  // The first 33 bytes are the signature and the whole IHDR chunk, so the size itself is there.
  // The file is refused all the same, because it has no IEND chunk.
  EXPECT_EQ(
      errorOf([] { Art::getPictureSize("assets/cut.png"); }),
      "Cannot decode PNG image assets/cut.png: it is cut short: it ends at byte 33, before its IEND chunk");
  EXPECT_EQ(errorOf([] { Art::getPictureSize("assets/none.png"); }), "Art item not found: assets/none.png");
  EXPECT_EQ(errorOf([] { Art::getPictureSize("assets/text.txt"); }),
            "Art item is not an image: assets/text.txt");

  // A picture hook alone: its picture tells the size.
  Art::setLanguagePackHook([](const std::string& name) -> std::shared_ptr<kit::BitmapData> {
    if (name == "assets/built-in.png") return kit::BitmapData::create(7, 5);
    return nullptr;
  });
  EXPECT_EQ(Art::getPictureSize("assets/built-in.png"), (Size{7, 5}));
  EXPECT_EQ(Art::getPictureSize("assets/damaged.png"), (Size{3, 2}));
  // With a size hook, the size hook answers and the picture hook is not
  // asked.
  std::vector<std::string> asked;
  Art::setLanguagePackHook(
      [&asked](const std::string& name) -> std::shared_ptr<kit::BitmapData> {
        asked.push_back(name);
        return nullptr;
      },
      [](const std::string& name) -> std::optional<Size> {
        if (name == "assets/built-in.png") return Size{9, 1};
        return std::nullopt;
      });
  EXPECT_EQ(Art::getPictureSize("assets/built-in.png"), (Size{9, 1}));
  // With false both hooks are passed over and the pack's own header answers, giving 3 by 2 instead
  // of 9 by 1.
  EXPECT_EQ(Art::getPictureSize("assets/built-in.png", false), (Size{3, 2}));
  EXPECT_EQ(Art::getPictureSize("assets/damaged.png"), (Size{3, 2}));
  EXPECT_TRUE(asked.empty());
  // A picture decoded ahead tells its own size, and stays to be taken.
  Art::setLanguagePackHook([](const std::string&) { return kit::BitmapData::create(2, 6); },
                           [](const std::string&) -> std::optional<Size> {
                             return Size{9, 1};
                           });
  // The hook's picture is the one decoded here. The three sources give three different sizes, 2 by
  // 6, 9 by 1 and 3 by 2, so the result tells which one answered.
  Art::decodeAhead("assets/built-in.png");
  EXPECT_EQ(Art::getPictureSize("assets/built-in.png"), (Size{2, 6}));
  // The name is still in the list, which shows that asking for the size did not use the picture
  // up.
  EXPECT_EQ(Art::forgetDecodedAhead(), std::vector<std::string>{"assets/built-in.png"});
}

// Packs and loads without passing a key, so both sides must fall back to the same one. The folder
// is accepted with or without a slash at its end.
TEST_F(ArtTest, LoadReadsArtDatFromTheAssetsFolderWithTheBuiltInKey) {
  TempFolder dir;
  kit::Files::writeBytes(dir / "Art.dat", Art::pack({{"assets/data/UpperCase.txt", bytesOf("97 A\n")}}));
  Art::load(dir.path() + "/");
  EXPECT_EQ(Art::getText("assets/data/UpperCase.txt"), "97 A\n");
  Art::reset();
  Art::load(dir.path());
  EXPECT_TRUE(Art::has("assets/data/UpperCase.txt"));
  EXPECT_EQ(errorOf([&] { Art::load(dir / "missing/"); }),
            "Could not read " + (dir / "missing/Art.dat") + ": No such file or directory");
}

// Splits loading in two: readDeciphered does the file reading and deciphering, and loadDeciphered
// turns the plain bytes into items. The plain bytes stay usable, so a second load needs neither
// step again.
TEST_F(ArtTest, APackDecipheredOnceLoadsAsOftenAsAskedAndNamesItsFile) {
  TempFolder dir;
  kit::Files::writeBytes(dir / "Art.dat", Art::pack({{"assets/data/UpperCase.txt", bytesOf("97 A\n")}}));
  const std::vector<uint8_t> plain = Art::readDeciphered(dir.path());
  for (int round = 0; round < 2; ++round) {
    Art::reset();
    Art::loadDeciphered(plain, dir.path() + "/");
    EXPECT_EQ(Art::getText("assets/data/UpperCase.txt"), "97 A\n");
  }
  // One byte is less than the two of the length field. The message still names Art.dat in the
  // given folder, although this call is handed its bytes and not a file.
  EXPECT_EQ(
      errorOf([&] { Art::loadDeciphered({1}, dir.path()); }),
      "Could not read the asset pack " + (dir / "Art.dat") + ": the pack is too short to hold an index");
  EXPECT_EQ(errorOf([&] { Art::readDeciphered(dir / "missing/"); }),
            "Could not read " + (dir / "missing/Art.dat") + ": No such file or directory");
}

// Compares the shipped pack with the source and generated asset folders in both directions: each
// file must be in the pack with the same bytes, and equal totals mean the pack has nothing more. A
// path present in both folders would be counted twice and fail the total.
TEST_F(ArtTest, TheGamesOwnPackHoldsEveryContentFileAndNothingElse) {
  Art::load(std::string(CHECKPOINT_GAME_DIR) + "/assets/");
  const std::vector<std::filesystem::path> roots = {
      std::filesystem::path(CHECKPOINT_SOURCE_DIR) / "content" / "assets",
      std::filesystem::path(CHECKPOINT_BUILD_DIR) / "generated-assets"};
  size_t files = 0;
  for (const std::filesystem::path& root : roots) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
      // Leaves out folders and anything hidden, whether at the top (".x") or further down
      // ("faces/.x").
      if (!entry.is_regular_file() || relative.starts_with(".") || relative.find("/.") != std::string::npos)
        continue;
      const std::string name = "assets/" + relative;
      SCOPED_TRACE(name);
      const std::vector<uint8_t> bytes = kit::Files::readBytes(entry.path().string());
      // An ASSERT, because at() below would throw for a missing name.
      ASSERT_TRUE(Art::has(name));
      const ArtItem& item = Art::getItems().at(name);
      if (Art::isByteItem(name)) {
        EXPECT_EQ(*item.imageOrZipBytes, bytes);
      } else {
        EXPECT_EQ(*item.text, std::string(bytes.begin(), bytes.end()));
      }
      ++files;
    }
  }
  // Two empty folders and an empty pack would also give equal totals; one item known by name rules
  // that out.
  EXPECT_TRUE(Art::has("assets/data/UpperCase.txt"));
  EXPECT_EQ(Art::getItems().size(), files);
}

// Every picture the game ships, in its asset pack and in its language
// packs, is read the quick way (kit/PngCodec.h), which keeps start-up and
// screen changes cheap, and gives the pixels the general decoder gives for
// the same data.
TEST_F(ArtTest, EveryPictureTheGameShipsIsReadTheQuickWay) {
  Art::load(std::string(CHECKPOINT_GAME_DIR) + "/assets/");
  std::vector<std::pair<std::string, std::vector<uint8_t>>> pictures;
  for (const auto& [name, item] : Art::getItems())
    if (name.ends_with(".png")) pictures.emplace_back(name, *item.imageOrZipBytes);
  const size_t inAssetPack = pictures.size();
  for (const kit::Files::Entry& pack : kit::Files::list(std::string(CHECKPOINT_GAME_DIR) + "/loc")) {
    const std::string path = std::string(CHECKPOINT_GAME_DIR) + "/loc/" + pack.name;
    for (kit::ZipEntry& entry : kit::Zip::read(kit::Files::readBytes(path), path))
      if (entry.name.ends_with(".png"))
        pictures.emplace_back(path + ": " + entry.name, std::move(entry.data));
  }
  // Guards against a loop that passes because it had little or nothing to check: the asset pack
  // must give over a hundred pictures and the language packs at least one more.
  ASSERT_GT(inAssetPack, 100u);
  ASSERT_GT(pictures.size(), inAssetPack);
  for (const auto& [name, bytes] : pictures) {
    SCOPED_TRACE(name);
    // The counter runs on across decodes, so it is read anew for each picture and only its change
    // is compared.
    const uint64_t general = kit::BitmapData::generalDecodeCount();
    const auto quick = kit::BitmapData::fromBytes(bytes, name);
    ASSERT_EQ(kit::BitmapData::generalDecodeCount(), general) << "read by the general decoder";
    // The rewritten file holds the same picture but makes the general decoder do the work, which
    // the counter confirms by rising by one. That gives a second result to compare with.
    const auto slow = kit::BitmapData::fromBytes(withSuggestedPalette(bytes), name);
    ASSERT_EQ(kit::BitmapData::generalDecodeCount(), general + 1);
    ASSERT_EQ(quick->get_width(), slow->get_width());
    ASSERT_EQ(quick->get_height(), slow->get_height());
    const size_t n = static_cast<size_t>(quick->get_width()) * static_cast<size_t>(quick->get_height());
    // Only the first range has an end, so the sizes must be known to be equal by now; otherwise
    // the search could run past the second picture.
    const auto [a, b] = std::mismatch(quick->pixels(), quick->pixels() + n, slow->pixels());
    // An index gives column and row by remainder and quotient: with a width of 3, index 5 is pixel
    // 2,1. The message is built only on a failure, so the pointers are not read when they stand at
    // the end.
    ASSERT_EQ(a, quick->pixels() + n)
        << "pixel " << (a - quick->pixels()) % quick->get_width() << ","
        << (a - quick->pixels()) / quick->get_width() << ": " << std::hex << *a << " against " << *b;
  }
}

}  // namespace

namespace {

// Follows one picture decoded ahead and taken, and another decoded ahead and dropped. The listener
// stays silent both for decodeAhead and for the call that takes its picture.
TEST_F(ArtTest, APictureDecodedAheadIsTakenOnceAndTheListenerHearsOnlyRealDecodes) {
  Art::loadBytes(Art::pack({{"assets/Desk.png", smallPng()}, {"assets/Wall.png", smallPng()}}, kKey),
                 "Art.dat", kKey);
  std::vector<std::string> heard;
  Art::setDecodeListener([&heard](const std::string& name) { heard.push_back(name); });
  Art::decodeAhead("assets/Desk.png");
  EXPECT_TRUE(heard.empty());
  // A picture decoded ahead is the next one asked for, then decoding is
  // as before: a new picture each time, each heard.
  const auto ahead = Art::getBitmapData("assets/Desk.png");
  const auto again = Art::getBitmapData("assets/Desk.png");
  EXPECT_NE(ahead, again);
  EXPECT_EQ(ahead->getPixel32(0, 0), 0xFF112233u);
  EXPECT_EQ(again->getPixel32(2, 1), ahead->getPixel32(2, 1));
  // One name after two calls: the first took the picture made ahead, and only the second had to
  // decode.
  EXPECT_EQ(heard, std::vector<std::string>{"assets/Desk.png"});
  // What was decoded ahead and is forgotten is decoded again.
  Art::decodeAhead("assets/Wall.png");
  Art::forgetDecodedAhead();
  Art::getBitmapData("assets/Wall.png");
  EXPECT_EQ(heard, (std::vector<std::string>{"assets/Desk.png", "assets/Wall.png"}));
  // A name the pack lacks fails as getBitmapData fails.
  EXPECT_THROW(Art::decodeAhead("assets/None.png"), std::runtime_error);
  // The listener holds a reference to the local list, so it must be taken out before that list is
  // gone.
  Art::setDecodeListener(nullptr);
}

}  // namespace
