// Util::getFont: fonts by name through the asset pack and the language packs.
#include "core/Util.h"
#include "media/Art.h"
#include "media/FontLibrary.h"
#include "media/loc/Importer.h"

std::shared_ptr<pxBitmapFont::PxBitmapFont> Util::getFont(const std::string& name) {
  return pxBitmapFont::FontLibrary::getFont(
      name, [](const std::string& path) { return Art::getBitmapData(path); },
      [](const std::string& path) { return loc::Importer::getText(path); });
}
