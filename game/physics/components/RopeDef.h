#pragma once
// The settings of a rope strung between two ends (stored layout, 128 bytes): the owner fills
// it, or loads it, and the rope object copies it whole. An end with a body hangs on that body;
// without one, a held end is a fixed world point and any other end hangs free.
//
//   zyn::RopeDef def;
//   const char* why = nullptr;
//   if (!zyn::ReadRopeDef(bytes, size, &def, &why)) refuse the rope (why says why);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class PhysicsBody;
class SoundDefinition;

struct RopeDef {
  Vector3 endA;
  Vector3 endB;
  float ropeGravity;  ///< ten times it is the preferred length of the first segment
  float holdDamping;
  uint32_t unread40[2];
  float swingDamping;
  float insetB;  ///< cut from the visible rope at end B
  float insetA;
  float ropeMassPerLength;
  float jiggleStrength;  ///< the random force every 30 frames
  float jointSoftness;   ///< softness of the rope joint's first row
  Ptr32<PhysicsBody> bodyA;
  Ptr32<PhysicsBody> bodyB;
  uint8_t holdA;
  uint8_t holdB;
  uint8_t pad82[2];
  uint32_t ownerWords[5];
  Ptr32<const SoundDefinition> sound;  ///< the rope joint's sound; null: none
  float tensionLow;
  float tensionHigh;
  uint32_t unread116[3];
};
static_assert(sizeof(RopeDef) == 128);
static_assert(offsetof(RopeDef, ropeGravity) == 32 && offsetof(RopeDef, swingDamping) == 48);
static_assert(offsetof(RopeDef, insetB) == 52 && offsetof(RopeDef, jointSoftness) == 68);
static_assert(offsetof(RopeDef, bodyA) == 72 && offsetof(RopeDef, holdA) == 80);
static_assert(offsetof(RopeDef, sound) == 104 && offsetof(RopeDef, tensionHigh) == 112);

/// Copies a stored rope definition: false (out untouched) when the bytes are short or any
/// point or value the rope reads is not finite; *why says which. Body and sound words must
/// be 0 in stored data (the owner gives them at run time).
bool ReadRopeDef(const uint8_t* bytes, uint32_t size, RopeDef* out, const char** why);

}  // namespace zyn
