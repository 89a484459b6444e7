#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One item of the asset pack: a text, or the undecoded bytes of a picture
// or zip archive. Items that the pack makes hold exactly one of the two.
class ArtItem {
 public:
  ArtItem(std::optional<std::string> textValue, std::optional<std::vector<uint8_t>> bytes)
      : text(std::move(textValue)), imageOrZipBytes(std::move(bytes)) {}

  std::optional<std::string> text;
  std::optional<std::vector<uint8_t>> imageOrZipBytes;
};
