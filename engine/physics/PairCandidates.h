#pragma once
// The rules of candidate search: which shapes start pairs in a step, and which overlapping
// shapes they may pair with (entry flags, bodies, the collision filter, the joint rule and
// the world's class filter). The enable bit of the owner's primitive and the collide
// component's bits are not asked yet.
//
//   if (zyn::StartsPairs(*shape)) ... for each overlapping other:
//     if (zyn::MayPair(world, *shape, *other)) pairs.Add(shape, other);

namespace zyn {

class PhysicsShape;
class PhysicsWorld;

/// Takes part in dynamic pairs, placed and not as a static body, on an awake body that is not
/// excluded.
bool StartsPairs(const PhysicsShape& shape);
/// `first` (which StartsPairs admitted) and `other` pass every pair rule.
bool MayPair(const PhysicsWorld& world, PhysicsShape& first, PhysicsShape& other);

}  // namespace zyn
