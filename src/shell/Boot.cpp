#include "shell/Boot.h"

#include <cstdio>
#include <pugixml.hpp>
#include <stdexcept>

#include "core/StringUtil.h"
#include "core/Trace.h"
#include "kit/Files.h"
#include "kit/System.h"
#include "media/loc/Importer.h"
#include "persistence/DevSaves.h"
#include "persistence/SaveFolders.h"
#include "shell/Options.h"
#include "shell/Wiring.h"

namespace {

// All the text inside an element, nested elements included, in document
// order. Walks the tree by its links instead of recursing, so that however
// deep the file nests, the stack does not grow.
std::string textContent(const pugi::xml_node& element) {
  std::string text;
  pugi::xml_node node = element.first_child();
  while (node) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
    if (node.type() == pugi::node_element && node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != element && !node.next_sibling()) node = node.parent();
    if (node == element) break;
    node = node.next_sibling();
  }
  return text;
}

// A problem with "boot.xml" is the user's to see, on standard error.
void reportBootFileProblem(const std::string& text) {
  if (!Trace::enabled) return;
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

bool isOn(const std::string& trimmed) { return StringUtil::toLowerAscii(trimmed) == "true"; }

}  // namespace

std::string Boot::addTrailingSeparator(std::string path) {
  if (path.empty()) return "/";
  const char last = path.back();
  if (last == '/' || last == '\\') return path;
  const size_t separator = path.find_last_of("/\\");
  path += separator != std::string::npos && path[separator] == '\\' ? '\\' : '/';
  return path;
}

std::string Boot::getDefaultSaveDir() {
  return addTrailingSeparator(kit::System::getStorageFolder(kCompany, kFileName));
}

Boot::BootFile Boot::parseBootFile(std::string_view text, const std::string& path) {
  BootFile file;
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
  if (!result) {
    file.error = path + ": not well-formed XML (" + result.description() + " at byte " +
                 std::to_string(result.offset) + "); the defaults are used";
    return file;
  }
  const pugi::xml_node root = document.document_element();
  if (!root) {
    file.error = path + ": no root element; the defaults are used";
    return file;
  }
  for (pugi::xml_node element = root.first_child(); element; element = element.next_sibling()) {
    if (element.type() != pugi::node_element) continue;
    const std::string name = element.name();
    const std::string value = StringUtil::trim(textContent(element));
    if (name == "savedir") {
      // An empty folder name would mean the file-system root; like
      // "[default]" it keeps the per-user folder.
      if (value.empty() || StringUtil::toLowerAscii(value) == "[default]") {
        file.saveDir.reset();
      } else {
        file.saveDir = value;
      }
    } else if (name == "savebackups") {
      file.saveBackups = isOn(value);
    } else if (name == "softwarerendering") {
      file.softwareRendering = isOn(value);
    } else if (name == "resizefullscreen") {
      file.resizeFullscreen = isOn(value);
    }
  }
  return file;
}

Folders Boot::setUpFolders(const std::string& programDir, const std::string& defaultSaveDir,
                           const Options& options) {
  Folders folders;
  folders.exeDir = addTrailingSeparator(programDir);
  folders.resourceDir = folders.exeDir;
  folders.logDir = folders.exeDir;
  folders.locDir = folders.resourceDir + "loc/";
  folders.assetsDir = folders.resourceDir + "assets/";
  folders.saveDir = addTrailingSeparator(defaultSaveDir);
  bool softwareFlag = false;

  const std::string bootPath = folders.resourceDir + "boot.xml";
  bool saveDirFromBootFile = false;
  if (kit::Files::exists(bootPath)) {
    BootFile file;
    try {
      file = parseBootFile(kit::Files::readText(bootPath), bootPath);
    } catch (const std::exception& e) {
      file.error = std::string(e.what()) + "; the defaults are used";
    }
    if (file.error) reportBootFileProblem(*file.error);
    if (file.saveDir) {
      std::string folder = StringUtil::replaceAll(*file.saveDir, "\\", "/");
      if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
      // A relative folder is below the program folder, which is the current
      // folder while the game runs.
      if (folder.front() != '/') folder = folders.resourceDir + folder;
      folders.saveDir = addTrailingSeparator(folder);
      saveDirFromBootFile = true;
    }
    if (file.saveBackups) folders.saveBackups = *file.saveBackups;
    if (file.softwareRendering) softwareFlag = *file.softwareRendering;
    if (file.resizeFullscreen) folders.resizeFullscreen = *file.resizeFullscreen;
  }
  folders.softwareRendering = softwareFlag || options.forceSoftwareRendering;
  // A development run keeps its saves apart from the player's.
  if (options.fastBooth) folders.saveDir = test::DevSaves::folderFor(folders.saveDir);
  folders.backupSaveDir = folders.saveDir + "backups/";
  // The lower layers never see the folders value: each gets its folders now.
  loc::Importer::setLocDir(folders.locDir);
  save::SaveFolders::set(folders.saveDir, folders.backupSaveDir, folders.saveBackups);

  // Saves must have a home before anything is played: a folder that cannot
  // be made is reported now rather than at the end of the first day.
  try {
    kit::Files::makeFolders(folders.saveDir);
    if (!kit::Files::isFolder(folders.saveDir))
      throw std::runtime_error(folders.saveDir + " is not a folder");
  } catch (const std::exception& e) {
    if (saveDirFromBootFile) {
      throw std::runtime_error("The save folder named in " + bootPath + " cannot be used: " + e.what());
    }
    throw std::runtime_error(std::string("The save folder cannot be used: ") + e.what());
  }
  return folders;
}

Folders Boot::boot(const Options& options) {
  const std::string programDir = addTrailingSeparator(kit::System::getProgramFolder());
  kit::System::setCurrentFolder(programDir);
  Folders folders = setUpFolders(programDir, getDefaultSaveDir(), options);
  Wiring::connect();
  return folders;
}
