#pragma once
// Moving body-less shapes (triggers, probes, kinematic volumes) against the static world and
// the dynamic shapes. Their contacts go to the class handlers (and, against dynamic shapes,
// the global callback with accepted = false) and never to the solver. A sphere also catches
// what it passed through since last step by sweeping from its previous centre.
//
//   zyn::CollideUnbodiedShapes(world);   // once a step, between pair search and finishing

#include <cstdint>

namespace zyn {

class PhysicsWorld;

/// Most contacts a body-less shape reports against the static world, and against one
/// dynamic shape.
inline constexpr uint32_t kUnbodiedStaticRoom = 32;
inline constexpr uint32_t kUnbodiedPairRoom = 12;

/// Every moving body-less shape of the world; afterwards each one's previous position is its
/// current one.
void CollideUnbodiedShapes(PhysicsWorld& world);

}  // namespace zyn
