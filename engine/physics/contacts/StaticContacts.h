#pragma once
// Contacts of the awake bodies with the static world (the level's placed meshes): each body's
// shapes are tested against the static items under them, the points grouped by normal and at
// most five a group handed to the solver as one manifold.
//
//   uint32_t manifolds = zyn::CollideBodiesWithStatic(world, dt);   // once a step, after the pairs

#include <cstdint>

namespace zyn {

class PhysicsWorld;
class PhysicsShape;
struct ContactPoint;

/// Most contacts one body gathers against the static world.
inline constexpr uint32_t kStaticContactRoom = 32;
/// Static items asked of the broad phase for one shape: as many as it can answer, so items
/// under a large body are not missed for want of contact room.
inline constexpr uint32_t kStaticItemQuery = 1024;

/// The shape's mesh contacts with the static items in its broad-phase box, at most
/// min(room, kStaticContactRoom); each names its item, the shape as the second shape and its
/// body as body B. Planes get none.
uint32_t CollideShapeWithStatic(PhysicsWorld& world, PhysicsShape& shape, ContactPoint* out, uint32_t room);

/// Every awake, unexcluded body against the static world; returns the manifolds made. A
/// body left without a manifold is frozen (velocities zero) until a later step finds one.
uint32_t CollideBodiesWithStatic(PhysicsWorld& world, float dt);

}  // namespace zyn
