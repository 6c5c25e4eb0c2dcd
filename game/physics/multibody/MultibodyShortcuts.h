#pragma once
// Shortcuts that game code takes to the multibody client in force and to the game's
// collision world: the physics push as given, a push straight down, and a ray between the
// two vectors of a ray record.
//
//   zyn::PushDown(7, player, crate, 2.5f, &contactPoint);
//   zyn::WorldRayRecord ray{to, from};
//   if (zyn::RayCastWorld(player, ray)) ... // nothing between from and to

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The collision filter of RayCastWorld.
inline constexpr uint32_t kWorldRayFilter = 0x442411C3;

/// A ray as game code keeps it: the end first, the start second.
struct WorldRayRecord {
  Vector3 end;    ///< in: where the ray goes; out: where it stopped
  Vector3 start;
};

/// The client's physics push with the seven words unchanged; its result.
uintptr_t MultibodyQuery(uint32_t word, Instance* target, Instance* source, const Vector3* point,
                         const Vector3& impulse, const Vector3& force, const Vector3& torque);
/// Pushes `target` down with a force of `amount` from `instance` at `position`; nothing
/// unless amount > 0.
void PushDown(uint32_t word, Instance* instance, Instance* target, float amount, const Vector3* position);
/// Casts from the record's start to its end, `instance` ignored; the end becomes where the
/// ray stopped. True when nothing was hit.
bool RayCastWorld(Instance* instance, WorldRayRecord& ray);

}  // namespace zyn
