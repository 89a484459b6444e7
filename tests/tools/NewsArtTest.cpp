// The morning paper's photographs: every picture the news file names is
// drawn by our art sources at the paper's photo size, no two stories print
// the same photograph, and build/news-sheet.png shows them all in the order
// the mornings print them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "artgen/Build.h"
#include "artgen/Painter.h"
#include "artgen/Sources.h"
#include "core/TabParser.h"
#include "kit/Files.h"

namespace {

struct NewsPicture {
  std::string newsId;
  std::string path;  // below "assets/"
};

// The "@ assets/..." lines of the news file, in file order.
std::vector<NewsPicture> newsPictures() {
  const TabParser parser(kit::Files::readText(CHECKPOINT_SOURCE_DIR "/content/assets/data/News.txt"));
  std::vector<NewsPicture> pictures;
  std::function<void(const std::string&, const std::shared_ptr<Node>&)> walk;
  walk = [&](const std::string& id, const std::shared_ptr<Node>& node) {
    for (const auto& child : node->nodes) {
      if (child->params.size() == 2 && child->params[0] == "@" && child->params[1].starts_with("assets/"))
        pictures.push_back({id, child->params[1].substr(7)});
      walk(id, child);
    }
  };
  for (const auto& top : parser.root->nodes)
    if (!top->params.empty()) walk(top->params[0], top);
  return pictures;
}

}  // namespace

TEST(NewsArtTest, EveryStoryHasAPhotographOfItsOwn) {
  artgen::Sources sources;
  sources.addFolder(CHECKPOINT_SOURCE_DIR "/content/art");
  artgen::FontFolder fonts(std::string(CHECKPOINT_BUILD_DIR) + "/generated-assets/fonts");
  artgen::Painter painter(sources, fonts);
  std::map<std::string, const artgen::Definition*> byPath;
  for (const auto& def : sources.definitions())
    if (def.kind != artgen::Kind::Part) byPath[def.name] = &def;

  const std::vector<NewsPicture> pictures = newsPictures();
  ASSERT_GE(pictures.size(), 25u);
  std::map<std::string, std::string> usedBy;
  std::vector<artgen::Result> drawn;
  for (const NewsPicture& picture : pictures) {
    SCOPED_TRACE(picture.newsId + " " + picture.path);
    const auto [at, fresh] = usedBy.emplace(picture.path, picture.newsId);
    EXPECT_TRUE(fresh) << "printed already for " << at->second;
    const auto def = byPath.find(picture.path);
    ASSERT_NE(def, byPath.end()) << "no art source draws it";
    artgen::Result result = painter.build(*def->second);
    EXPECT_EQ(result.bitmap->get_width(), 64);
    EXPECT_EQ(result.bitmap->get_height(), 24);
    if (fresh) drawn.push_back(std::move(result));
  }
  auto sheet = artgen::contactSheet(drawn, *fonts.font("regular"));
  kit::Files::writeBytes(std::string(CHECKPOINT_BUILD_DIR) + "/news-sheet.png", sheet->encodePng());
}
