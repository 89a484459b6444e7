#include "persistence/stash/StashedNewsArticle.h"

#include "persistence/stash/SerialFields.h"

namespace stash {

using kit::SerialValue;

SerialValue::Fields StashedNewsArticle::serialFields() const {
  return {
      {"title", fields::optionalText(title)},   {"sub", fields::optionalText(sub)},
      {"image", fields::optionalText(image)},   {"stamp", fields::optionalText(stamp)},
      {"factId", fields::optionalText(factId)}, {"sortScore", SerialValue::integer(sortScore)},
  };
}

void StashedNewsArticle::setSerialFields(const SerialValue::Fields& in) {
  title = fields::readOptionalText(in, "title");
  sub = fields::readOptionalText(in, "sub");
  image = fields::readOptionalText(in, "image");
  stamp = fields::readOptionalText(in, "stamp");
  factId = fields::readOptionalText(in, "factId");
  sortScore = SerialValue::field(in, "sortScore").asInt();
}

}  // namespace stash
