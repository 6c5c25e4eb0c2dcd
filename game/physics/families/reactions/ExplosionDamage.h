#pragma once
// An explosion at an instance turned into game effects: every other live instance in reach
// takes damage falling off from the centre to the edge and is told to stagger or fly
// ("evCollideForce"), then the physics bodies in the radius are pushed.
//
//   zyn::ExplosionParams blast{};
//   blast.source = grenade; blast.centreDamage = 100; blast.radius = 300; blast.damageType = 1;
//   blast.centreStrength = 5; blast.edgeStrength = -1;
//   zyn::ApplyExplosionDamage(blast);

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

inline constexpr const char* kEventCollideForce = "evCollideForce";

/// What an explosion is given (the positions its callers fill that it never reads are left out).
struct ExplosionParams {
  Instance* source;       ///< the exploding instance, or null
  float centreDamage;     ///< 0 or less: no damage pass at all
  float radius;
  int16_t heightLimit;    ///< above 0: the reach is a cylinder of that half height
  int16_t knockBackWord;  ///< copied into the knock-back message
  int16_t centreStrength; ///< knock-back at the centre; below 1: no knock-back and no blast
  int16_t angleDegrees;   ///< knock-back angle
  Instance* directHit;    ///< affected whatever its distance, or null
  int32_t damageType;
  float edgeDamage;
  float edgeStrength;     ///< negative: the strength does not fall off
  float innerRadius;
  const Vector3* offset;  ///< of the centre from the source's position, or null
};

/// The knock-back record "evCollideForce" carries (runtime only: its instance is a pointer).
struct CollideForceMessage {
  static constexpr int32_t kPlainObject = 2;
  static constexpr int32_t kCharacter = 0;

  Instance* source;
  int32_t zero0;
  float shape[7];  ///< 0.125, 400, 400, 0.25, 32000, -32000, 32000
  float strength;
  float heading;   ///< from the centre to the target
  float angle;     ///< radians
  int32_t minusOne;
  int32_t word;
  int16_t zero1[2];
  int32_t zero2;
  int32_t kind;    ///< kPlainObject or kCharacter
};

void ApplyExplosionDamage(const ExplosionParams& params);

/// Hands the physics a blast that pushes the bodies within `radius` of `centre` (no damage):
/// lift in radians, the same strength at the centre and the edge.
void PushBodiesAround(Instance* source, const Vector3& centre, float radius, float liftRadians, int32_t strength);

/// An armed thrown object (family state damage and radius above 0, family data present)
/// explodes: at once (its body then leaving the physics world for object data flag 0x40), or
/// as a travelling wave when its family data counts more than one explosion.
void ExplodeThrownObject(Instance& instance);

}  // namespace zyn
