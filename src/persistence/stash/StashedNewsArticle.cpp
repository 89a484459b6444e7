#include "persistence/stash/StashedNewsArticle.h"

#include <vector>

#include "persistence/stash/SerialFields.h"

namespace stash {

namespace {

using kit::SerialValue;

// The article's kept part, key by key, in the order of the text.
const std::vector<fields::Row<NewsArticleFields>>& articleRows() {
  using A = NewsArticleFields;
  static const std::vector<fields::Row<A>> rows = {
      fields::row("title", &A::title),   fields::row("sub", &A::sub),
      fields::row("image", &A::image),   fields::row("stamp", &A::stamp),
      fields::row("factId", &A::factId), fields::row("sortScore", &A::sortScore),
  };
  return rows;
}

}  // namespace

SerialValue::Fields StashedNewsArticle::serialFields() const {
  SerialValue::Fields out;
  fields::writeRows(articleRows(), *this, out);
  out.emplace_back("onceId", fields::optionalText(onceId));
  return out;
}

void StashedNewsArticle::setSerialFields(const SerialValue::Fields& in) {
  fields::readRows(articleRows(), in, *this);
  // A snapshot written before one-off ids were kept has none.
  const SerialValue* once = SerialValue::find(in, "onceId");
  onceId = once && !once->isNull() ? std::optional<std::string>(once->asString()) : std::nullopt;
}

}  // namespace stash
