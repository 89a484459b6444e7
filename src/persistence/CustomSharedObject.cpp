/*
 * Keeps one named save entry as a text file below the save folder, with an optional subfolder.
 * Reading, writing and deleting all get their path from getFilePath, which throws for a name or
 * subfolder outside a small character set before the disk is touched. Changed data reaches the
 * disk only through flush, and both flush and clear report how durable their result is.
 */
#include "persistence/CustomSharedObject.h"

#include <stdexcept>

#include "kit/Files.h"
#include "persistence/SaveFolders.h"

namespace save {

namespace {

// Checks each piece between slashes as a name of its own: "a/b" passes, while "/a", "a/", "a//b"
// and "a/.." fail on an empty or dotted piece.
bool isPlainFolder(const std::string& path) {
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string piece =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!CustomSharedObject::isPlainName(piece)) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// Keeps the final slash: "saves/a/x.sav" gives "saves/a/", and a path without a slash gives an
// empty text.
std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool CustomSharedObject::isPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string CustomSharedObject::getFilePath(const std::string& name, const std::string& localPath) {
  if (!isPlainName(name)) throw std::runtime_error("Invalid save entry name: \"" + name + "\"");
  if (!localPath.empty() && !isPlainFolder(localPath)) {
    throw std::runtime_error("Invalid save entry name: \"" + localPath + "/" + name + "\"");
  }
  if (SaveFolders::saveDir().empty()) throw std::runtime_error("The save folder is not set");
  // No separator is added after the save folder, so its text has to end in one already.
  std::string path = SaveFolders::saveDir();
  if (!localPath.empty()) path += localPath + "/";
  return path + name + ".sav";
}

CustomSharedObject CustomSharedObject::getLocal(const std::string& name,
                                                const std::optional<std::string>& localPath) {
  CustomSharedObject object;
  object.name = name;
  object.localPath = localPath.value_or(std::string());
  const std::string path = getFilePath(object.name, object.localPath);
  // A missing file is no error; the entry then keeps its initial data.
  if (kit::Files::exists(path)) object.data = kit::Files::readText(path, kMaxFileBytes);
  return object;
}

kit::Files::Durability CustomSharedObject::flush() const {
  const std::string path = getFilePath(name, localPath);
  const std::string folder = folderOf(path);
  kit::Files::Durability folders;
  // The folder has to exist before the file can be written into it.
  if (!folder.empty() && !kit::Files::isFolder(folder)) folders = mkdir(folder);
  const kit::Files::Durability written = kit::Files::replaceText(path, data);
  // An unconfirmed folder outranks the file's own result, since a file lasts no better than the
  // folder holding it. For a folder that was there already, the default Durability decides, so it
  // has to count as confirmed.
  return folders.confirmed ? written : folders;
}

kit::Files::Durability CustomSharedObject::clear() const {
  const std::string path = getFilePath(name, localPath);
  // A link to nothing is no file, yet keeps the entry's name: it goes too
  // (the link, never what it points to).
  if (!kit::Files::isNameTaken(path)) return {};
  customDeleteFile(path);
  // The deletion is a change to the folder, so the folder is what gets synced.
  return kit::Files::syncFolder(folderOf(path));
}

kit::Files::Durability CustomSharedObject::mkdir(const std::string& path) {
  std::string folder = path;
  for (char& c : folder) {
    if (c == '\\') c = '/';
  }
  return kit::Files::makeFolders(folder);
}

void CustomSharedObject::customDeleteFile(const std::string& path) {
  // The kit's error reads "Could not delete <path>: <reason>".
  kit::Files::remove(path);
}

}  // namespace save
