#pragma once
// The three group mask words of an instance's collide component, laid out as a collision
// entry's filter words: the collide mask (low half) and exclude mask (high half), the
// category (low half), and the signed group.

#include <cstdint>

#include "engine/collision/rays/CollisionFilter.h"

namespace zyn {

class PhysicsShape;

/// Stores the three words as the shape's collision entry filter (nothing for null or no entry).
void SetShapeGroupMasks(PhysicsShape* shape, const uint32_t masks[3]);
/// The collide component's filter words as the three group mask words.
void GroupMasksFromFilterWords(const CollisionFilterWords& words, uint32_t masks[3]);

}  // namespace zyn
