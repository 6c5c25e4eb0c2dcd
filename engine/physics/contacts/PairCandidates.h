#pragma once
// Candidate search of a step: which shapes start pairs, which overlapping shapes they may pair
// with (entry flags, bodies, the collision filter, the joint rule and the world's class
// filter), and the walk over the broad phase's overlap lists that adds each allowed pair once.
// The enable bit of the owner's primitive and the collide component's bits are not asked yet.
//
//   uint32_t n = zyn::FindCollisionPairs(world, pairs, active, capacity);

#include <cstdint>

namespace zyn {

class CollisionPairs;
class PhysicsShape;
class PhysicsWorld;

/// Handle flag: the shape's own overlaps were searched this step.
inline constexpr uint32_t kHandlePairsDone = 0x2;

/// Takes part in dynamic pairs, placed and not as a static body, on an awake body that is not
/// excluded.
bool StartsPairs(const PhysicsShape& shape);
/// `first` (which StartsPairs admitted) and `other` pass every pair rule.
bool MayPair(const PhysicsWorld& world, PhysicsShape& first, PhysicsShape& other);

/// The world's starting shapes (last in the shape list first), the shapes of sleeping bodies
/// jointed to them woken and appended, then every allowed overlap of each active shape added
/// once. `active` has room for `capacity` shapes; returns how many were active.
uint32_t FindCollisionPairs(PhysicsWorld& world, CollisionPairs& pairs, PhysicsShape** active, uint32_t capacity);

}  // namespace zyn
