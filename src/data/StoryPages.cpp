#include "data/StoryPages.h"

#include <memory>
#include <pugixml.hpp>
#include <stdexcept>
#include <utility>

#include "core/ExpressionTester.h"
#include "core/Num.h"
#include "core/StringUtil.h"
#include "core/XmlAccess.h"
#include "media/loc/Importer.h"

namespace data {

int32_t StoryPage::textColor() const {
  if (!color) return 0xFFFFFF;
  return Num::tryParseInt(*color).value_or(0);
}

std::vector<std::string> StoryPage::whenTokens() const {
  return when ? StringUtil::split(*when, " ") : std::vector<std::string>();
}

std::vector<StoryPage> StoryPages::read(const XmlSource& source, pugi::xml_node parent) {
  std::vector<StoryPage> pages;
  for (const pugi::xml_node& element : XmlAccess::children(parent, "page")) {
    StoryPage page;
    try {
      page.text = XmlAccess::att(element, "text");
      page.image = XmlAccess::att(element, "image");
    } catch (const XmlAccess::Error& e) {
      throw source.error(e);
    }
    page.when = XmlAccess::optAtt(element, "when");
    page.color = XmlAccess::optAtt(element, "color");
    page.sound = XmlAccess::optAtt(element, "sound");
    page.line = XmlAccess::lineAt(source.text, element.offset_debug());
    if (page.when) {
      // Read now, so that a condition that cannot be read names its page
      // instead of stopping the story when the page comes.
      try {
        (void)ExpressionTester::getSolutions(page.whenTokens());
      } catch (const std::runtime_error& e) {
        throw source.error(std::string("page condition: ") + e.what(), element);
      }
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

std::vector<StoryPage> StoryPages::loadIntro() {
  XmlSource source;
  source.fileName = loc::Importer::describePath(kIntroPath);
  // No reload function: the intro screen reads the file each time it is
  // built, so it follows a change of language anyway.
  source.document = loc::Importer::getXml(kIntroPath);
  source.text = loc::Importer::getText(kIntroPath);
  return read(source, XmlAccess::root(*source.document));
}

std::vector<StoryPage> StoryPages::introFromText(const std::string& text, const std::string& fileName) {
  const std::shared_ptr<XmlSource> source = XmlSource::fromText(text, fileName);
  return read(*source, XmlAccess::root(*source->document));
}

}  // namespace data
