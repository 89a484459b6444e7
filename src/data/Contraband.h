#pragma once

#include <memory>
#include <string>

#include "kit/Point.h"

namespace kit {
class BitmapData;
}

namespace booth {

// One hidden item a search can reveal: where on the body it sits (the
// place key of the bodies file: the search photo asks for "back", "legl"
// and "legr"), its picture, and the top-left corner of its place on the
// body picture. Made by data::Bodies::getContraband.
class Contraband {
 public:
  // The four contraband types, joined by "-". A type matches a list of
  // wanted types when the list's text contains it.
  static constexpr const char* ALLTYPES = "gun-knife-bomb-drugs";

  Contraband(std::string loc, std::shared_ptr<kit::BitmapData> bitmapData, kit::Point pastePos)
      : loc(std::move(loc)), bitmapData(std::move(bitmapData)), pastePos(pastePos) {}

  std::string loc;
  std::shared_ptr<kit::BitmapData> bitmapData;
  kit::Point pastePos;
};

}  // namespace booth
