/*
 * Copies one XML element's attributes into owned strings; the three optional ones stay empty
 * optionals when absent.
 */
#include "data/InvalidateDef.h"

#include "core/XmlAccess.h"

namespace data {

InvalidateDef::InvalidateDef(pugi::xml_node element)
    : path(XmlAccess::att(element, "path")),
      when(XmlAccess::optAtt(element, "when")),
      whenNot(XmlAccess::optAtt(element, "whenNot")),
      nation(XmlAccess::optAtt(element, "nation")) {}

}  // namespace data
