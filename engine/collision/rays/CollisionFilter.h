#pragma once
// The collision filter of a geometry entry, the rule that decides whether two entries may
// collide, and the three stored words the filter travels in (collide settings, presets, the
// collide component's own copy, saved state).
//
//   zyn::CollisionFilter crate{0xffff, 0, 0x0002, 0};
//   if (zyn::CollisionFilterAllows(crate, other)) ...
//   zyn::CollisionFilterWords words = zyn::ToFilterWords(crate);   // and FromFilterWords back

#include <cstddef>
#include <cstdint>

namespace zyn {

class Instance;
struct CollisionPrimRef;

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

/// The filter as three 32-bit words: collide mask (low 16 bits) and exclude mask (high 16
/// bits); category (low 16 bits); group.
struct CollisionFilterWords {
  uint32_t masks;
  uint32_t category;
  int32_t group;
  friend bool operator==(const CollisionFilterWords&, const CollisionFilterWords&) = default;
};
static_assert(sizeof(CollisionFilterWords) == 12);
static_assert(offsetof(CollisionFilterWords, category) == 4 && offsetof(CollisionFilterWords, group) == 8);

CollisionFilterWords ToFilterWords(const CollisionFilter& filter);
CollisionFilter FromFilterWords(const CollisionFilterWords& words);

/// What the dynamic ray filter's owner rules read of a shape's user record.
struct RayFilterOwner {
  Instance* instance = nullptr;
  const CollisionPrimRef* primitive = nullptr;
  /// The owner's proxy component flags, when it has one.
  bool hasProxy = false;
  uint32_t proxyFlags = 0;
  /// The owner's collide component flags, when it has one.
  bool hasCollide = false;
  uint32_t collideFlags = 0;
};

/// The ray filter's rules on the owner of a shape with a user record (primitive switched off,
/// surface and mode bytes, proxy flags, object flags of the instance and its ancestors, the
/// collide component's cast and off bits): false when one rejects the shape for the flags.
bool DynamicRayOwnerAllows(const RayFilterOwner& owner, uint32_t flags);

/// The 16-bit flag word of a primitive record of kind 1, 5, 10 or 13; 0 for other kinds.
uint16_t PrimitiveFlagWord(const CollisionPrimRef& primitive);

}  // namespace zyn
