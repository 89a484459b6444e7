#include "persistence/stash/StashedNewsArticle.h"

#include <vector>

#include "persistence/stash/SerialFields.h"

namespace stash {

namespace {

using kit::SerialValue;

// The article's kept part, key by key, in the order of the text; the rows
// added later come last.
const std::vector<fields::Row<NewsArticleFields>>& articleRows() {
  using A = NewsArticleFields;
  static const std::vector<fields::Row<A>> rows = {
      fields::row("title", &A::title),
      fields::row("sub", &A::sub),
      fields::row("image", &A::image),
      fields::row("stamp", &A::stamp),
      fields::row("factId", &A::factId),
      fields::row("sortScore", &A::sortScore),
      fields::later(fields::row("onceId", &A::onceId)),
      fields::later(fields::row("fillerKey", &A::fillerKey)),
  };
  return rows;
}

}  // namespace

SerialValue::Fields StashedNewsArticle::serialFields() const {
  SerialValue::Fields out;
  fields::writeRows(articleRows(), *this, out);
  return out;
}

void StashedNewsArticle::setSerialFields(const SerialValue::Fields& in) {
  fields::readRows(articleRows(), in, *this);
}

}  // namespace stash
