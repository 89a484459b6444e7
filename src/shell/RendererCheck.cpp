/*
 * Judges the renderer that the window got from its reported texts, and keeps one process-wide flag
 * for software drawing. verify() prints what draws, warns through glVersionTooOld() and
 * parseGlVersion(), and throws only when there is no driver; the flag is set separately and
 * verify() does not touch it.
 */
#include "shell/RendererCheck.h"

#include <cstdio>
#include <stdexcept>

#include "shell/MessageBox.h"

namespace {

bool& softwareRendering() {
  static bool on = false;
  return on;
}

}  // namespace

bool RendererCheck::softwareActive() { return softwareRendering(); }

void RendererCheck::setSoftwareActive(bool on) { softwareRendering() = on; }

void RendererCheck::reset() { softwareRendering() = false; }

// Cuts at the first space, then at the dots: "4.6.0 NVIDIA" becomes "4.6.0", then "4" and "6".
// Without a dot the minor is 0.
std::pair<int32_t, int32_t> RendererCheck::parseGlVersion(const std::string& version) {
  const std::string first = version.substr(0, version.find(' '));
  const auto leading = [](const std::string& piece) {
    int32_t value = 0;
    for (const char c : piece) {
      if (c < '0' || c > '9') break;
      value = value * 10 + (c - '0');
      // Stops a long run of digits before it can overflow: the value is at most 1000009 here.
      if (value > 100000) break;
    }
    return value;
  };
  const size_t dot = first.find('.');
  const std::string majorText = first.substr(0, dot);
  const std::string rest = dot == std::string::npos ? "" : first.substr(dot + 1);
  const std::string minorText = rest.substr(0, rest.find('.'));
  return {leading(majorText), leading(minorText)};
}

// Both numbers must be low: 1.3 is too old, while 1.4 passes by its minor and 2.1 by its major.
// Unreadable text counts as 0.0 and is too old.
bool RendererCheck::glVersionTooOld(const std::string& version) {
  const auto [major, minor] = parseGlVersion(version);
  return major < 2 && minor < 4;
}

std::string RendererCheck::errorMessage(const kit::App::RendererInfo& info) {
  return "\"checkpoint\" needs a way to draw its window: no renderer could be made.\n"
         "Please update your video card drivers or run the game in software rendering mode "
         "(the \"softren\" switch, or <softwarerendering>true</softwarerendering> in boot.xml).\n\n"
         "Detected: " +
         (info.driver.empty() ? std::string("none") : info.driver) + " / " + info.vendor + " / " +
         info.renderer + " / " + info.version;
}

// Software is settled first, so it is accepted even with no driver name.
void RendererCheck::verify(const kit::App::RendererInfo& info) {
  if (info.software) {
    std::printf("Renderer: Software (%s)\n", info.driver.c_str());
    std::fflush(stdout);
    return;
  }
  if (info.driver.empty()) {
    const std::string message = errorMessage(info);
    MessageBox::show("Rendering Error", message);
    throw std::runtime_error(message);
  }
  // An empty version would read as 0.0 and bring a false warning, so only the driver is named.
  if (info.version.empty()) {
    std::printf("Renderer: %s\n", info.driver.c_str());
  } else {
    std::printf("Renderer: OpenGL (%s // %s // %s)\n", info.vendor.c_str(), info.renderer.c_str(),
                info.version.c_str());
    // SDL made the renderer and it presents, so an old driver is only a
    // warning: software rendering is the way out if the picture is wrong.
    if (glVersionTooOld(info.version)) {
      std::fprintf(stderr,
                   "checkpoint: OpenGL %s is older than 1.4; if the picture is wrong, run with "
                   "\"softren\" for software rendering\n",
                   info.version.c_str());
    }
  }
  std::fflush(stdout);
}
