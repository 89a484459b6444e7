#include "media/Lang.h"

#include <pugixml.hpp>
#include <stdexcept>

#include "core/FileError.h"
#include "core/StringUtil.h"
#include "core/XmlAccess.h"
#include "media/Art.h"
#include "media/PxTextField.h"
#include "media/loc/Importer.h"

namespace {

using TextTable = std::unordered_map<std::string, std::string>;
using ReplTable = std::unordered_map<std::string, std::shared_ptr<const Repl>>;

std::unique_ptr<pugi::xml_document> parseTextFile(const std::string& text, const std::string& source) {
  auto doc = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result parsed = doc->load_buffer(text.data(), text.size());
  if (!parsed) throw fileError(source, XmlAccess::parseError(text, parsed));
  return doc;
}

// The character data of a "t" element: its text and CDATA pieces in order.
// White space between pieces is no node of its own, so "<t> <![CDATA[x]]> </t>"
// reads "x".
std::string readT(pugi::xml_node t, const std::string& where) {
  std::string out;
  for (pugi::xml_node child : t.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
    } else if (child.type() == pugi::node_element) {
      throw std::runtime_error(where + " holds the element <" + child.name() +
                               ">; write markup as &lt;br&gt; or inside CDATA");
    }
  }
  return out;
}

void addItems(const pugi::xml_document& xml, const std::string& source, TextTable& texts, ReplTable& repls) {
  const pugi::xml_node root = xml.document_element();
  int32_t index = 0;
  for (pugi::xml_node item : root.children("item")) {
    ++index;
    const pugi::xml_attribute id = item.attribute("id");
    if (!id) throw std::runtime_error(source + ": item " + std::to_string(index) + " has no id");
    const std::string key = id.value();
    if (texts.count(key) != 0) continue;
    const std::string where = source + ": item \"" + key + "\"";
    const pugi::xml_node t = item.child("t");
    if (!t) throw std::runtime_error(where + " has no t");
    std::string raw = readT(t, where);
    size_t start = 0;
    while (start < raw.size() && StringUtil::isWhite(raw[start])) ++start;
    std::string clean = Lang::cleanHtml(std::string_view(raw).substr(start));
    repls.emplace(key, std::make_shared<const Repl>(clean));
    texts.emplace(key, std::move(clean));
  }
}

// Replaces every "$" + token in one pass, taking the longest token that
// fits at each "$". Inserted values are not read again, so a value that
// holds "$1" stays as it is, and "$10" is never taken for "$1" + "0".
std::string fillTokens(std::string_view s,
                       const std::vector<std::pair<std::string, const std::string*>>& tokens) {
  if (tokens.empty() || s.find('$') == std::string_view::npos) return std::string(s);
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const size_t dollar = s.find('$', i);
    if (dollar == std::string_view::npos) {
      out.append(s.substr(i));
      break;
    }
    out.append(s.substr(i, dollar - i));
    const std::string_view rest = s.substr(dollar + 1);
    const std::pair<std::string, const std::string*>* best = nullptr;
    for (const auto& token : tokens) {
      if (rest.starts_with(token.first) && (best == nullptr || token.first.size() > best->first.size()))
        best = &token;
    }
    if (best == nullptr) {
      out.push_back('$');
      i = dollar + 1;
    } else {
      out.append(*best->second);
      i = dollar + 1 + best->first.size();
    }
  }
  return out;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& Lang::htmlEnts() {
  static const std::vector<std::pair<std::string, std::string>> ents = {
      {"\\n", "\n"}, {"<br>", "\n"}, {"<br/>", "\n"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"},
  };
  return ents;
}

std::string Lang::cleanHtml(std::string_view s) {
  std::string out(s);
  for (const auto& [from, to] : htmlEnts()) {
    if (out.find(from) != std::string::npos) out = StringUtil::replaceAll(out, from, to);
  }
  return out;
}

void Lang::load() {
  TextTable texts;
  ReplTable repls;
  // The language pack's file first; this also registers load to run again
  // after every change of language.
  const std::string packText = loc::Importer::getText(kTextPath, &Lang::load);
  const std::string packSource = loc::Importer::describePath(kTextPath);
  addItems(*parseTextFile(packText, packSource), packSource, texts, repls);
  // A pack that does not name its language is named by its file (the
  // code), so that the language row shows which pack is in use.
  const std::optional<std::string>& code = loc::Importer::get_curLanguageCode();
  if (code && StringUtil::toLowerAscii(*code) != "en" &&
      (!loc::Importer::hasFile(kTextPath) || texts.count(kLanguageNameId) == 0)) {
    texts.insert_or_assign(kLanguageNameId, *code);
    repls.insert_or_assign(kLanguageNameId, std::make_shared<const Repl>(*code));
  }
  // Then the built-in English for the ids the pack lacks. Without a pack's
  // own copy both reads are the same file, which would add nothing.
  if (loc::Importer::hasFile(kTextPath)) {
    const std::string& builtIn = Art::getText(kTextPath);
    addItems(*parseTextFile(builtIn, kTextPath), kTextPath, texts, repls);
  }
  textHash = std::move(texts);
  replHash = std::move(repls);
  text = LangTextProxy([](const std::string& id) -> std::optional<std::string> {
    const auto found = textHash.find(id);
    if (found == textHash.end()) return std::nullopt;
    return found->second;
  });
  repl = LangReplProxy([](const std::string& id) -> std::shared_ptr<const Repl> {
    const auto found = replHash.find(id);
    return found == replHash.end() ? nullptr : found->second;
  });
  fixed = LangFixed();
  // Split words in text fields end in this language's hyphen.
  pxBitmapFont::PxTextField::setHyphenSource([] { return Lang::text.get("wrap_hyphen"); });
}

void Lang::loadFromXml(const pugi::xml_document& xml, const std::string& source) {
  addItems(xml, source, textHash, replHash);
}

std::string Lang::getReplaced(std::string_view s, const std::optional<Repl::Value>& a,
                              const std::optional<Repl::Value>& b, const std::optional<Repl::Value>& c) {
  std::vector<std::pair<std::string, const std::string*>> tokens;
  if (a) tokens.emplace_back("0", &a->text());
  if (b) tokens.emplace_back("1", &b->text());
  if (c) tokens.emplace_back("2", &c->text());
  return fillTokens(s, tokens);
}

std::string Lang::getReplaced(std::string_view s, const Repl::Map& values) {
  std::vector<std::pair<std::string, const std::string*>> tokens;
  tokens.reserve(values.size());
  for (const auto& [key, value] : values) tokens.emplace_back(key, &value.text());
  return fillTokens(s, tokens);
}

std::string Lang::getReplaced(std::string_view s, const Repl::List& values) {
  std::vector<std::pair<std::string, const std::string*>> tokens;
  tokens.reserve(values.size());
  for (size_t i = 0; i < values.size(); ++i) tokens.emplace_back(std::to_string(i), &values[i].text());
  return fillTokens(s, tokens);
}

void Lang::reset() {
  text = LangTextProxy();
  repl = LangReplProxy();
  fixed = LangFixed();
  textHash.clear();
  replHash.clear();
  pxBitmapFont::PxTextField::setHyphenSource(nullptr);
}
