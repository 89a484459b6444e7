#pragma once

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "media/loc/Display.h"
#include "media/loc/Entry.h"

namespace loc {

// Finds the translatable attributes of one XML data file. The context
// elements are reached from the root element along `rootPath` (element
// names joined by "/"; empty: the root itself); from each, `attrPath`
// leads through child elements to an attribute (the last part). Every
// attribute found is offered under the context `contextPrefix` + the
// context element's "id" attribute (nothing added without one). Missing
// elements and attributes simply offer nothing.
class XmlExtractor {
 public:
  using Filter = std::function<bool(const std::string& text)>;

  XmlExtractor(std::string filename, std::string contextPrefix, std::string rootPath, std::string attrPath,
               Filter filterFunc = nullptr, std::shared_ptr<Display> display = nullptr);

  // Offers every translatable attribute of the parsed document.
  void run(const pugi::xml_node& xml, const EntryFunc& func) const;
  // The elements reached from `xml` along a path of element names, in
  // document order; an empty path gives `xml` itself.
  static std::vector<pugi::xml_node> select(const pugi::xml_node& xml, const std::string& path);
  // Offers the attributes reached from `xml` along `path`, all under one
  // context.
  void runChildren(const pugi::xml_node& xml, const std::string& path, const std::string& context,
                   const EntryFunc& func) const;

  std::string filename;
  std::string contextPrefix;
  std::string rootPath;
  std::string attrPath;
  // When set, an attribute value it refuses is not offered.
  Filter filterFunc;
  std::shared_ptr<Display> display;
};

}  // namespace loc
