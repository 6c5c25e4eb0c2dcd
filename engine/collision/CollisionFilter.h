#pragma once
// The collision filter of a geometry entry and the rule that decides whether two entries
// may collide.
//
//   zyn::CollisionFilter crate{0xffff, 0, 0x0002, 0};
//   if (zyn::CollisionFilterAllows(crate, other)) ...

#include <cstdint>

namespace zyn {

struct CollisionFilter {
  uint16_t collideMask;
  uint16_t excludeMask;
  uint16_t category;
  /// Entries of one non-zero group collide when it is positive and never when negative.
  int32_t group;
};

/// Same non-zero group: group > 0. Otherwise each category must meet the other's collide
/// mask and miss its exclude mask.
bool CollisionFilterAllows(const CollisionFilter& a, const CollisionFilter& b);

}  // namespace zyn
