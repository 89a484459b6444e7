#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Node.h"

// The picture sources of content/art/ (see content/art/README.md): named
// palettes, and the parts, pictures and sheets drawn with them, each kept as
// the text-tree node of its header line so that the painter can read its
// commands with their line numbers.
namespace artgen {

// A fault in a source, "file:line: message".
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& file, int32_t line, const std::string& message);

// One named palette: colours by name, and the letters that grids use.
struct Palette {
  struct Entry {
    char letter = 0;
    std::string name;
    uint32_t argb = 0;
  };
  std::string name;
  std::string file;
  int32_t line = 0;
  std::vector<Entry> entries;  // in the order written, inherited ones first

  const Entry* byName(std::string_view colourName) const;
  const Entry* byLetter(char letter) const;
};

enum class Kind { Part, Picture, Sheet };

// A part (drawn only into other sources), a picture (a pack item) or a
// sheet (a pack item with its atlas).
struct Definition {
  Kind kind = Kind::Part;
  // A part's name, or the path of a picture or sheet below "assets/".
  std::string name;
  // The size of one frame (a part or picture) or of the whole sheet.
  int32_t width = 0;
  int32_t height = 0;
  // Frames of a part or picture are laid side by side instead of one above
  // the other.
  bool across = false;
  // A sheet's atlas path below "assets/", and the gap between packed frames.
  std::string atlas;
  int32_t gap = 1;
  std::string palette;
  std::string file;
  std::shared_ptr<Node> node;
};

class Sources {
 public:
  // Reads one source text; `file` names it in errors. Throws SourceError.
  void add(const std::string& file, std::string_view text);
  // Reads every file ending in ".art" below `folder`, in name order; errors
  // name the files by their path relative to `folder`.
  void addFolder(const std::string& folder);

  // The palette of that name; unknown: SourceError at the given place.
  const Palette& palette(const std::string& name, const std::string& file, int32_t line) const;
  // The definition of a part name or an output path; null when none.
  const Definition* find(std::string_view name) const;

  const std::vector<Definition>& definitions() const { return definitions_; }
  const std::map<std::string, Palette, std::less<>>& palettes() const { return palettes_; }

 private:
  // Every palette of the file, or only those with (true) or without
  // (false) a base.
  void readPalettes(const std::string& file, const Node& root, std::optional<bool> derived = std::nullopt);
  void readDefinitions(const std::string& file, const Node& root);
  void addPalette(const std::string& file, const std::shared_ptr<Node>& node);
  void addDefinition(const std::string& file, const std::shared_ptr<Node>& node, const std::string& palette);

  std::map<std::string, Palette, std::less<>> palettes_;
  std::vector<Definition> definitions_;
  std::map<std::string, size_t, std::less<>> index_;
};

// Parsing helpers shared by the reader and the painter; each throws
// SourceError at `node`'s line.
int32_t wholeNumber(const std::string& file, const Node& node, size_t index);
bool isWholeNumber(std::string_view token);
// Reads "0xAARRGGBB" (exactly eight hexadecimal digits).
bool parseArgb(std::string_view token, uint32_t& out);
inline bool isLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// A path below "assets/": relative, "/"-separated, no "." or ".." parts,
// ending in `suffix`.
void checkAssetPath(const std::string& file, const Node& node, const std::string& path,
                    std::string_view suffix);

}  // namespace artgen
