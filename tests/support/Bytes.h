#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a text, for the readers and writers that take byte arrays.
inline std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }
