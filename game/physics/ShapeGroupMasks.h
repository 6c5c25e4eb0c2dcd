#pragma once
// The three group mask words of an instance's collide component, as its shapes' collision
// entries keep them: the first is what the shape collides with, the second what it never
// collides with, the third its own category.

#include <cstdint>

#include "engine/collision/CollisionFilter.h"

namespace zyn {

class PhysicsShape;

/// Stores the three words in the shape's collision entry (nothing for null or no entry).
void SetShapeGroupMasks(PhysicsShape* shape, const uint32_t masks[3]);
/// The collide component's filter words as the three group mask words (their group has no
/// place there and is dropped).
void GroupMasksFromFilterWords(const CollisionFilterWords& words, uint32_t masks[3]);

}  // namespace zyn
