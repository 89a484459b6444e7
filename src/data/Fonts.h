#pragma once

#include <memory>
#include <string>
#include <vector>

namespace data {

class FontDef;

// The fonts file "assets/data/Fonts.xml": every font the interface uses,
// by a text id such as "ui_large". Widgets never name font files; they ask
// for a definition here and make their text fields from it. A static
// database, read on the first query and again after a change of language.
class Fonts {
 public:
  using FontDefPtr = std::shared_ptr<FontDef>;

  static constexpr const char* kPath = "assets/data/Fonts.xml";

  // Reads the file through the language-pack path (a pack's copy wins) and
  // replaces the definitions; registers itself to run again after a change
  // of language. A bad file fails with the file named and leaves the
  // definitions as they were.
  static void load();
  // The same from a text; `fileName` names it in errors.
  static void loadText(const std::string& text, const std::string& fileName = kPath);

  // The definition of `id`, reading the file first when it has not been
  // read. Throws "Font not found: " + id.
  static FontDefPtr get(const std::string& id);
  // Every definition, in id order.
  static std::vector<FontDefPtr> getAll();

  // Forgets the definitions (for tests); the next query reads the file again.
  static void reset();
};

}  // namespace data
