#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "kit/App.h"

// The check of the renderer the window was opened with, made once at
// start-up: it prints which renderer draws, warns about an old OpenGL and
// refuses only when nothing can present the picture. It also remembers
// whether the window presents in software, asked for or fallen back to (the
// settings page shows it).
class RendererCheck {
 public:
  // Prints the renderer line; refuses (the "Rendering Error" box, then a
  // throw of the same text) only when nothing can present the picture.
  static void verify(const kit::App::RendererInfo& info);
  // The message of a refused renderer.
  static std::string errorMessage(const kit::App::RendererInfo& info);
  // Major and minor of an OpenGL version text ("4.6.0 NVIDIA ..."); a
  // piece that does not start with a number counts 0.
  static std::pair<int32_t, int32_t> parseGlVersion(const std::string& version);
  // Below 1.4, or unreadable.
  static bool glVersionTooOld(const std::string& version);

  // Whether the window presents in software: the switch it was opened
  // with, or the renderer it got.
  static bool softwareActive();
  static void setSoftwareActive(bool on);
  static void reset();
};
