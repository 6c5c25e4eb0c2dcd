#pragma once
// The finishing pass of a step's dynamic pairs, on the thread that steps the world: waits for
// the collide jobs, then per pair with contacts (in the order added) wakes a sleeping body B
// touched by a body at least as awake, fills the warm starts from the contact cache, asks the
// class handler, tells the global callback, and hands accepted contacts to a manifold (a full
// manifold pool drops them).
//
//   pairs.Submit();  ...  zyn::FinishCollisionPairs(world, pairs);

#include <cstdint>

namespace zyn {

class CollisionPairs;
class PhysicsWorld;

/// Returns the manifolds taken.
uint32_t FinishCollisionPairs(PhysicsWorld& world, CollisionPairs& pairs);

}  // namespace zyn
