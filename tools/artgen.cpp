// artgen: draws the game's pictures from the sources in content/art/ (the
// language is described in content/art/README.md).
//
//   artgen build <sources> <out> --fonts <dir> --state <file> [--tool <file>] [--lang <code>]
//        writes every picture and sheet below <out> at its path below
//        "assets/", redrawing only the items whose sources changed (or all
//        of them when the file <file>, the tool itself, changed); with a
//        language code, only the pictures with words in that language,
//        drawn in it (the pictures of its language pack)
//   artgen sheet <sources> <png> --fonts <dir> [--only <text>] [--scale <n>] [--lang <code>]
//        writes the contact sheet of every picture and sheet (or of those
//        whose path holds <text>), twice enlarged (or <n> times); with a
//        language code, the pictures with words in that language, each
//        beside its translation
//   artgen list <sources>
//        prints the path of every pack item the sources define
//
// <dir> holds the fonts drawn by fontgen (<id>.png and <id>.fnt). Any fault
// in a source stops the tool with "file:line: message".
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "artgen/Build.h"
#include "kit/Digest.h"
#include "kit/Files.h"
#include "kit/System.h"
#include "media/PxBitmapFont.h"

namespace {

int usage() {
  std::fprintf(
      stderr,
      "usage: artgen build <sources> <out> --fonts <dir> --state <file> [--tool <file>] [--lang <code>]\n"
      "       artgen sheet <sources> <png> --fonts <dir> [--only <text>] [--scale <n>] [--lang <code>]\n"
      "       artgen list <sources>\n");
  return 2;
}

std::string option(const std::vector<std::string>& args, const std::string& name) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() < 2) return usage();
  try {
    const int32_t start = kit::System::getTimer();
    artgen::Sources sources;
    sources.addFolder(args[1]);
    if (args[0] == "list" && args.size() == 2) {
      for (const auto& def : sources.definitions()) {
        if (def.kind == artgen::Kind::Part) continue;
        std::printf("%s\n", def.name.c_str());
        if (!def.atlas.empty()) std::printf("%s\n", def.atlas.c_str());
      }
      return 0;
    }
    if (args.size() < 3) return usage();
    const std::string fontFolder = option(args, "--fonts");
    if (fontFolder.empty()) return usage();
    artgen::FontFolder fonts(fontFolder);
    if (args[0] == "build") {
      const std::string state = option(args, "--state");
      if (state.empty()) return usage();
      const std::string tool = option(args, "--tool");
      const std::string salt = tool.empty() ? "" : kit::Digest::md5Hex(kit::Files::readBytes(tool));
      const std::string language = option(args, "--lang");
      const auto report = artgen::buildAll(sources, fonts, args[2], state, salt, language);
      std::printf("artgen: %d pictures%s: %d drawn, %d unchanged, %d files removed, in %d ms\n", report.items,
                  language.empty() ? "" : (" in " + language).c_str(), report.drawn, report.kept,
                  report.removed, kit::System::getTimer() - start);
      return 0;
    }
    if (args[0] == "sheet") {
      const std::string only = option(args, "--only");
      const std::string scale = option(args, "--scale");
      const std::string language = option(args, "--lang");
      const int32_t times = artgen::isWholeNumber(scale) ? std::stoi(scale) : 2;
      artgen::Painter painter(sources, fonts);
      artgen::Painter translator(sources, fonts);
      translator.setLanguage(language);
      std::vector<artgen::Result> results;
      std::vector<std::pair<artgen::Result, artgen::Result>> pairs;
      for (const auto& def : sources.definitions()) {
        if (def.kind == artgen::Kind::Part || def.name.find(only) == std::string::npos) continue;
        if (language.empty()) {
          results.push_back(painter.build(def));
        } else if (painter.hasWordsIn(def, language)) {
          pairs.emplace_back(painter.build(def), translator.build(def));
        }
      }
      auto sheet = language.empty()
                       ? artgen::contactSheet(results, *fonts.font("regular"), 1600, times)
                       : artgen::translationSheet(pairs, *fonts.font("regular"), language, 1600, times);
      kit::Files::writeBytes(args[2], sheet->encodePng());
      return 0;
    }
    return usage();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
}
