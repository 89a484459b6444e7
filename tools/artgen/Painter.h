#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "artgen/Sources.h"
#include "kit/BitmapData.h"
#include "kit/Rectangle.h"

namespace pxBitmapFont {
class PxBitmapFont;
}

namespace artgen {

// Where the painter finds the game's bitmap fonts for "text".
class Fonts {
 public:
  virtual ~Fonts() = default;
  // The font of that id; throws std::runtime_error when there is none.
  virtual std::shared_ptr<pxBitmapFont::PxBitmapFont> font(const std::string& id) = 0;
  // A text that changes whenever the font changes ("" when unknown).
  virtual std::string key(const std::string& id) = 0;
};

// The fonts drawn by tools/fontgen: "<id>.png" and "<id>.fnt" in a folder.
class FontFolder : public Fonts {
 public:
  explicit FontFolder(std::string folder) : folder_(std::move(folder)) {}
  std::shared_ptr<pxBitmapFont::PxBitmapFont> font(const std::string& id) override;
  std::string key(const std::string& id) override;

 private:
  std::string folder_;
  std::map<std::string, std::shared_ptr<pxBitmapFont::PxBitmapFont>> fonts_;
  std::map<std::string, std::string> keys_;
};

// One frame of a sheet, as its atlas lists it.
struct AtlasFrame {
  std::string name;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// A finished pack item: a picture, or a sheet with its atlas.
struct Result {
  std::string path;  // below "assets/"
  std::shared_ptr<kit::BitmapData> bitmap;
  int32_t frameWidth = 0;  // one frame of a picture (the whole picture when it has one)
  int32_t frameHeight = 0;
  int32_t frameCount = 1;
  // The nine-slice centre rectangle that the picture declares.
  std::optional<kit::Rectangle> slice;
  // Sheets only.
  std::string atlasPath;  // below "assets/"
  std::vector<AtlasFrame> frames;

  // The atlas in the Sparrow XML form the border scene reads.
  std::string atlasXml() const;
};

// Draws definitions into pictures. Every part is drawn once and reused;
// every fault throws SourceError naming the source file and line.
class Painter {
 public:
  Painter(const Sources& sources, Fonts& fonts) : sources_(sources), fonts_(fonts) {}

  // The pack item of a picture or sheet definition.
  Result build(const Definition& def);
  // An MD5 of everything the definition's pixels depend on: its text, the
  // parts it places (and theirs), its palettes, its fonts and the salt.
  std::string inputKey(const Definition& def);
  // A text that stands for the painter itself (the build gives a digest of
  // the tool), so that a changed painter draws everything again.
  void setSalt(std::string salt) { salt_ = std::move(salt); }
  // The language the texts are drawn in: a "text" command's lines for that
  // language code in place of its English line ("" draws English).
  void setLanguage(std::string language);
  const std::string& language() const { return language_; }
  // Whether the definition, or a part it places, has a text line for that
  // language: whether its picture in that language differs from the
  // English one.
  bool hasWordsIn(const Definition& def, const std::string& language) const;

  // The whole image of a part or picture (its frames laid out), drawn once.
  std::shared_ptr<const kit::BitmapData> image(const Definition& def);

  // What a command draws into (defined in Painter.cpp).
  struct Ctx;

 private:
  std::shared_ptr<kit::BitmapData> drawFrames(const Definition& def, std::optional<kit::Rectangle>* slice);
  Result buildSheet(const Definition& def);
  void run(Ctx& ctx, const Node& node);
  void runCommand(Ctx& ctx, const Node& node);
  void runChildren(Ctx& ctx, const Node& node);
  std::string definitionKey(const Definition& def, std::set<const Definition*>& seen);
  std::shared_ptr<pxBitmapFont::PxBitmapFont> fontFor(const std::string& file, const Node& node,
                                                      const std::string& id);
  std::shared_ptr<kit::BitmapData> source(const Ctx& ctx, const Node& node, const std::string& name,
                                          size_t optionsFrom);

  const Sources& sources_;
  Fonts& fonts_;
  std::map<const Definition*, std::shared_ptr<kit::BitmapData>> images_;
  std::set<const Definition*> drawing_;
  std::string salt_;
  std::string language_;
};

}  // namespace artgen
