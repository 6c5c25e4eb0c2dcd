/*
 * Checks a stored rope definition in a local copy and hands it out only when every test has
 * passed, so a refusal leaves the caller's record as it was.
 */
#include "game/physics/components/RopeDef.h"

#include <cmath>
#include <cstring>

namespace zyn {

namespace {

bool FiniteEnd(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool ReadRopeDef(const uint8_t* bytes, uint32_t size, RopeDef* out, const char** why) {
  // Extra bytes are accepted and ignored: 127 bytes are refused, 130 give the first 128.
  if (bytes == nullptr || size < sizeof(RopeDef)) {
    *why = "rope definition: short";
    return false;
  }
  RopeDef def;
  // Copying the bytes lets the source have any alignment.
  std::memcpy(&def, bytes, sizeof(def));
  const float values[] = {def.ropeGravity, def.insetA,      def.insetB,     def.ropeMassPerLength,
                          def.jiggleStrength, def.jointSoftness, def.tensionLow, def.tensionHigh};
  for (float value : values) {
    if (!std::isfinite(value)) {
      *why = "rope definition: a value is not finite";
      return false;
    }
  }
  if (!FiniteEnd(def.endA) || !FiniteEnd(def.endB)) {
    *why = "rope definition: an end is not finite";
    return false;
  }
  // Stored words cannot name objects of the running program, so non-null ones are refused.
  if (def.bodyA.Get() != nullptr || def.bodyB.Get() != nullptr || def.sound.Get() != nullptr) {
    *why = "rope definition: stored body or sound words";
    return false;
  }
  *out = def;
  return true;
}

}  // namespace zyn
