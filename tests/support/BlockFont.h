#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "kit/BitmapData.h"
#include "media/PxBitmapFont.h"

// A font for layout arithmetic: every printable character is a solid 3 x 5
// block advancing 4, except "-" (2 x 5) and "." (one pixel at the top
// left), which advance 2. Line height, ascent and capital height are 5.
inline std::shared_ptr<pxBitmapFont::PxBitmapFont> blockFont() {
  auto picture = kit::BitmapData::create(5, 5, true, 0);
  picture->fillRect(kit::Rectangle(0, 0, 3, 5), 0xFFFFFFFF);
  picture->setPixel32(4, 0, 0xFFFFFFFF);
  auto font = std::make_shared<pxBitmapFont::PxBitmapFont>();
  pugi::xml_document doc;
  auto chars = doc.append_child("font").append_child("chars");
  for (int c = 32; c < 127; ++c) {
    auto ch = chars.append_child("char");
    const bool dot = c == '.';
    ch.append_attribute("x") = dot ? 4 : 0;
    ch.append_attribute("width") = c == ' ' ? 0 : dot ? 1 : c == '-' ? 2 : 3;
    ch.append_attribute("height") = c == ' ' ? 0 : dot ? 1 : 5;
    ch.append_attribute("xadvance") = (c == '-' || dot) ? 2 : 4;
    ch.append_attribute("letter") = c == ' ' ? "space" : std::string(1, static_cast<char>(c)).c_str();
  }
  font->loadAngelCode(picture, doc);
  return font;
}
