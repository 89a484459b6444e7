// Builds a language pack: a folder of files relative to the assets folder
// ("data/Loc.csv", "data/LocVersion.txt", "data/Text.xml", pictures ...)
// becomes a zip archive of stored entries with the same relative names.
//
//   langpack <folder> <code>.zip [<pictures>]
//
// <pictures> is a second folder laid out the same way: the pictures that
// tools/artgen drew in the pack's language; a name in both folders is an
// error. Names starting with "." are skipped. Entries are written in the
// byte order of their names with one fixed time, so the same files always
// give the same pack. The pack is then read back as the game reads it, a
// "data/Text.xml" in it is read as the text lookup reads it and every
// ".png" is decoded; a pack the game would refuse is not written.
#include <cstdio>
#include <exception>
#include <map>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/BitmapData.h"
#include "kit/Files.h"
#include "kit/Zip.h"
#include "media/Lang.h"
#include "media/loc/Importer.h"

namespace {

// 2024-01-01 00:00:00 UTC, the time of every entry.
constexpr int64_t kEntryTime = 1704067200;

void collect(const std::string& folder, const std::string& prefix,
             std::map<std::string, std::string>& files) {
  for (const kit::Files::Entry& entry : kit::Files::list(folder)) {
    if (entry.name.starts_with(".")) continue;
    const std::string path = folder + "/" + entry.name;
    if (entry.isFolder) {
      collect(path, prefix + entry.name + "/", files);
    } else if (const auto [found, added] = files.emplace(prefix + entry.name, path); !added) {
      throw std::runtime_error(prefix + entry.name + " is both " + found->second + " and " + path);
    }
  }
}

std::string withoutTrailingSlashes(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

void checkTextFile(const std::vector<uint8_t>& bytes, const std::string& source) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
  if (!parsed)
    throw std::runtime_error(source + ": not well-formed XML (" + parsed.description() + " at byte " +
                             std::to_string(parsed.offset) + ")");
  Lang::reset();
  Lang::loadFromXml(doc, source);
  const size_t count = Lang::textHash.size();
  Lang::reset();
  if (count == 0) throw std::runtime_error(source + ": no texts");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: langpack <folder> <code>.zip [<pictures>]\n");
    return 2;
  }
  const std::string folder = withoutTrailingSlashes(argv[1]);
  const std::string output = argv[2];
  try {
    if (!kit::Files::isFolder(folder)) throw std::runtime_error("Not a folder: " + folder);
    std::map<std::string, std::string> files;
    collect(folder, "", files);
    if (argc == 4) {
      const std::string pictures = withoutTrailingSlashes(argv[3]);
      if (!kit::Files::isFolder(pictures)) throw std::runtime_error("Not a folder: " + pictures);
      collect(pictures, "", files);
    }

    std::vector<kit::ZipEntry> entries;
    for (const auto& [name, path] : files) {
      kit::ZipEntry entry;
      entry.name = name;
      entry.data = kit::Files::readBytes(path);
      entry.mtime = kEntryTime;
      if (name == "data/Text.xml") checkTextFile(entry.data, path);
      if (name.ends_with(".png")) kit::BitmapData::fromBytes(entry.data, path);
      entries.push_back(std::move(entry));
    }
    const std::vector<uint8_t> pack = kit::Zip::write(entries);
    const size_t translations = loc::Importer::checkPack(pack, folder);

    const size_t slash = output.rfind('/');
    if (slash != std::string::npos && slash > 0) kit::Files::makeFolders(output.substr(0, slash));
    kit::Files::replaceBytes(output, pack);
    std::printf("langpack: %s: %zu files, %zu translations\n", output.c_str(), entries.size(), translations);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "langpack: %s\n", e.what());
    return 1;
  }
  return 0;
}
