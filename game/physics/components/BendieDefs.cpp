/*
 * Rejects spring data the bendie update could not run on, stopping at the first failed check with
 * its reason in *why; on success *why is left as it was.
 */
#include "game/physics/components/BendieDefs.h"

#include <cmath>

namespace zyn {

bool ValidateBendieDef(const BendieDef& def, const char** why) {
  if (def.boneCount > kMaxBendieBones) {
    *why = "bendie: too many bones";
    return false;
  }
  // A prop with no bones passes even with a null array; the loop below relies on this test before
  // it dereferences the array.
  if (def.boneCount > 0 && def.bones.Get() == nullptr) {
    *why = "bendie: no bone array";
    return false;
  }
  if (def.touchRadius == 0 || !std::isfinite(def.activeDistance) || !std::isfinite(def.swayThreshold)) {
    *why = "bendie: no touch radius or a value that is not finite";
    return false;
  }
  for (uint32_t i = 0; i < def.boneCount; ++i) {
    const BendieBoneDef& bone = def.bones.Get()[i];
    const float values[] = {bone.mass,          bone.offsetGain,     bone.shearGain,      bone.frequency,
                            bone.damping,       bone.windStrength,   bone.gustRate,       bone.shakeThreshold,
                            bone.touchThreshold, bone.baseCoupling,  bone.pushBase,       bone.pushSpeedFactor,
                            bone.pushSpeedSquaredFactor};
    for (float value : values) {
      if (!std::isfinite(value)) {
        *why = "bendie: a bone value is not finite";
        return false;
      }
    }
    // Zero mass fails too; NaN and infinity were already turned away above.
    if (!(bone.mass > 0.0f)) {
      *why = "bendie: a bone without mass";
      return false;
    }
  }
  return true;
}

}  // namespace zyn
