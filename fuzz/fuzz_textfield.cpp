// Text laid out by the text field: the first byte picks the field's width,
// wrapping and decorations, the rest is the text. Every layout ends and
// draws inside the field's picture; a text too long for the largest picture
// the kit makes fails with std::runtime_error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "media/PxBitmapFont.h"
#include "media/PxTextAlign.h"
#include "media/PxTextField.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  const uint8_t mode = data[0];
  try {
    auto field = pxBitmapFont::PxTextField::create();
    field->set_multiLine((mode & 0x40) == 0);
    field->set_wordWrap((mode & 0x80) == 0);
    field->set_alignment(1 + (mode >> 4) % 3);
    if (mode & 0x20) field->set_outline(true);
    field->setWidth(mode & 0x1F);
    // Before the text, so that the text is laid out once.
    field->set_letterSpacing(mode % 3);
    field->set_text(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  } catch (const std::runtime_error&) {
  }
  // The built-in font stays in the store: it is the same for every input.
  return 0;
}
