// Writes the asset pack Art.dat from folder trees, and checks a pack against
// them.
//
//   artpack pack  <Art.dat> <folder>...   write the pack, then check it
//   artpack check <Art.dat> <folder>...   only check
//
// Every file below each folder becomes the item "assets/" + its path inside
// the folder; names starting with "." are skipped. Items are written in the
// byte order of their names, so the same files always give the same pack. An
// item found in two folders is an error. The key text is the build setting
// and is never printed.
#include <cstdio>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kit/Files.h"
#include "media/Art.h"

namespace {

using Sources = std::map<std::string, std::string>;  // item name -> file path

void collect(const std::string& folder, const std::string& prefix, Sources& sources) {
  for (const kit::Files::Entry& entry : kit::Files::list(folder)) {
    if (entry.name.starts_with(".")) continue;
    const std::string path = folder + "/" + entry.name;
    const std::string name = prefix + entry.name;
    if (entry.isFolder) {
      collect(path, name + "/", sources);
      continue;
    }
    const auto [it, added] = sources.emplace(name, path);
    if (!added) throw std::runtime_error("The item " + name + " is both " + it->second + " and " + path);
  }
}

Sources collectAll(const std::vector<std::string>& folders) {
  Sources sources;
  for (std::string folder : folders) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (!kit::Files::isFolder(folder)) throw std::runtime_error("Not a folder: " + folder);
    collect(folder, "assets/", sources);
  }
  return sources;
}

// Reads the pack back and compares every item with its file; returns the
// number of differences, each reported on standard error.
int check(const std::string& packPath, const Sources& sources) {
  Art::reset();
  Art::loadBytes(kit::Files::readBytes(packPath), packPath);
  int problems = 0;
  for (const auto& [name, path] : sources) {
    if (!Art::has(name)) {
      std::fprintf(stderr, "artpack: %s lacks %s\n", packPath.c_str(), name.c_str());
      ++problems;
      continue;
    }
    const std::vector<uint8_t> bytes = kit::Files::readBytes(path);
    const ArtItem& item = Art::getItems().find(name)->second;
    const bool same = Art::isByteItem(name)
                          ? item.imageOrZipBytes && *item.imageOrZipBytes == bytes
                          : item.text && *item.text == std::string(bytes.begin(), bytes.end());
    if (!same) {
      std::fprintf(stderr, "artpack: %s holds another %s than %s\n", packPath.c_str(), name.c_str(),
                   path.c_str());
      ++problems;
    }
  }
  if (Art::getItems().size() != sources.size()) {
    std::fprintf(stderr, "artpack: %s holds %zu items, the folders %zu files\n", packPath.c_str(),
                 Art::getItems().size(), sources.size());
    ++problems;
  }
  return problems;
}

int usage() {
  std::fprintf(stderr,
               "usage: artpack pack <Art.dat> <folder>...\n"
               "       artpack check <Art.dat> <folder>...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  const std::string command = argv[1];
  if (command != "pack" && command != "check") return usage();
  const std::string packPath = argv[2];
  const std::vector<std::string> folders(argv + 3, argv + argc);
  try {
    const Sources sources = collectAll(folders);
    if (command == "pack") {
      std::vector<std::pair<std::string, std::vector<uint8_t>>> items;
      items.reserve(sources.size());
      for (const auto& [name, path] : sources) items.emplace_back(name, kit::Files::readBytes(path));
      const std::vector<uint8_t> file = Art::pack(items);
      const size_t slash = packPath.rfind('/');
      if (slash != std::string::npos && slash > 0) kit::Files::makeFolders(packPath.substr(0, slash));
      kit::Files::replaceBytes(packPath, file);
    }
    const int problems = check(packPath, sources);
    if (problems > 0) {
      std::fprintf(stderr, "artpack: %s does not match its folders\n", packPath.c_str());
      // A pack just written and found wrong must not look up to date.
      if (command == "pack") kit::Files::remove(packPath);
      return 1;
    }
    if (command == "pack") {
      std::printf("artpack: %zu items into %s\n", sources.size(), packPath.c_str());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artpack: %s\n", e.what());
    return 1;
  }
  return 0;
}
