/*
 * Copies four attributes of one element into strings, so the rule does not need the XML document
 * afterwards.
 */
#include "data/ConfiscationDef.h"

#include "core/XmlAccess.h"

namespace data {

ConfiscationDef::ConfiscationDef(pugi::xml_node element)
    : id(XmlAccess::att(element, "id")),
      when(XmlAccess::att(element, "when")),
      ruleDesc(XmlAccess::att(element, "desc")),
      errorDesc(XmlAccess::att(element, "error")) {}

}  // namespace data
