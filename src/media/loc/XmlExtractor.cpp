/*
 * Finds attributes in two stages: select collects the context elements along rootPath, then
 * runChildren follows attrPath down from each and offers what it finds as an XmlEntry. Both take a
 * path apart one name at a time by recursion, and both follow every child of a matching name, so
 * one path can reach many places. The entries refer to the parsed document itself, so it has to
 * stay alive while they are used.
 */
#include "media/loc/XmlExtractor.h"

#include "media/loc/XmlEntry.h"

namespace loc {

XmlExtractor::XmlExtractor(std::string filename, std::string contextPrefix, std::string rootPath,
                           std::string attrPath, Filter filterFunc, std::shared_ptr<Display> display)
    : filename(std::move(filename)),
      contextPrefix(std::move(contextPrefix)),
      rootPath(std::move(rootPath)),
      attrPath(std::move(attrPath)),
      filterFunc(std::move(filterFunc)),
      display(std::move(display)) {}

void XmlExtractor::run(const pugi::xml_node& xml, const EntryFunc& func) const {
  // The first child of a document may be a declaration or a comment, so these are skipped up to
  // the first element.
  pugi::xml_node start = xml.first_child();
  while (start && start.type() != pugi::node_element) start = start.next_sibling();
  // Without a child element, the given node itself is the starting point.
  if (!start) start = xml;
  for (const pugi::xml_node& element : select(start, rootPath)) {
    std::string context = contextPrefix;
    if (const pugi::xml_attribute id = element.attribute("id")) context += id.value();
    runChildren(element, attrPath, context, func);
  }
}

std::vector<pugi::xml_node> XmlExtractor::select(const pugi::xml_node& xml, const std::string& path) {
  std::vector<pugi::xml_node> out;
  const size_t slash = path.find('/');
  if (slash == std::string::npos) {
    if (path.empty()) {
      // Ends the recursion for an empty path, which also means that a trailing slash selects the
      // element reached so far.
      out.push_back(xml);
    } else {
      for (pugi::xml_node child : xml.children(path.c_str())) out.push_back(child);
    }
    return out;
  }
  const std::string head = path.substr(0, slash);
  const std::string tail = path.substr(slash + 1);
  for (pugi::xml_node child : xml.children(head.c_str())) {
    // "a/b" looks for "b" below each "a" in turn; adding each result before the next "a" keeps
    // document order.
    std::vector<pugi::xml_node> below = select(child, tail);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

void XmlExtractor::runChildren(const pugi::xml_node& xml, const std::string& path, const std::string& context,
                               const EntryFunc& func) const {
  const size_t slash = path.find('/');
  if (slash != std::string::npos) {
    const std::string head = path.substr(0, slash);
    const std::string tail = path.substr(slash + 1);
    for (pugi::xml_node child : xml.children(head.c_str())) runChildren(child, tail, context, func);
    return;
  }
  // The last part of the path names an attribute, not an element: "page/text" reads attribute
  // "text" of each "page" child.
  const pugi::xml_attribute attribute = xml.attribute(path.c_str());
  if (!attribute) return;
  // Without a filter even an empty value is offered; only a missing attribute is left out.
  if (filterFunc && !filterFunc(attribute.value())) return;
  func(context, std::make_shared<XmlEntry>(xml, path, display));
}

}  // namespace loc
