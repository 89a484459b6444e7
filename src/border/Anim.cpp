/*
 * Copies an animation definition field by field; suffixH and suffixV become the horizontal and
 * vertical tile suffixes.
 */
#include "border/Anim.h"

#include "data/PathDef.h"

namespace border {

Anim::Anim(const data::AnimDef& def)
    : id(def.id),
      tileSuffixH(def.suffixH),
      tileSuffixV(def.suffixV),
      loop(def.loop),
      fpsH(def.fpsH),
      fpsV(def.fpsV),
      sound(def.sound),
      death(def.death),
      offset(def.offset) {}

}  // namespace border
