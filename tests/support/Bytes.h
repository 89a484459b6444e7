#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a text, for the readers and writers that take byte arrays.
inline std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The text of some bytes, for the makers of files that take texts.
inline std::string stringOf(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }
