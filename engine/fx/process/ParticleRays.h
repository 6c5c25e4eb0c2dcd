#pragma once
// The ray effects cast through the collision world: which geometry it meets is picked by five
// options (static, dynamic, two extra categories and the tag), and the game's particle ray
// filter may refuse a hit.
//
//   zyn::RayHit hit;
//   if (zyn::FXRayCast(from, to, zyn::RayOptionsOf(record.flagsF), nullptr, hit)) ... hit.point

#include <cstdint>

#include "engine/collision/rays/RayHit.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

struct ParticleRayOptions {
  bool statics = false;
  bool dynamics = false;
  bool extraA = false;
  bool extraB = false;
  bool tag = false;
};

/// The options in bits 3..7 of a data record's collision flags byte.
ParticleRayOptions RayOptionsOf(uint8_t collisionFlags);
/// Casts from `from` to `to` ignoring `ignore` (null: none); true with the first accepted
/// hit. Casts nothing without the static or the dynamic option.
bool FXRayCast(const Vector3& from, const Vector3& to, const ParticleRayOptions& options, Instance* ignore,
               RayHit& hit);

}  // namespace zyn
