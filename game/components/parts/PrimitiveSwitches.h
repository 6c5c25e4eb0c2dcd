#pragma once
// Switches on and off the collision primitives of an instance's current model: bit 0 of a
// primitive's first flag byte (it takes part in contacts) and bit 1 of its second, for the
// primitives a group, a surface type or a selector picks.
//
//   zyn::SetCollisionPrimFlags(door, false, 3, -1, false);   // group 3 stops colliding
//   zyn::SetCollisionPrimFlagsByPrimitive(door, true, {zyn::PrimitiveSelector::kByKind, 2, -1}, -1, true);
//   zyn::CollisionPrimRef* hinge = zyn::FindCollisionPrimById(door, 3);

#include <cstdint>

namespace zyn {

class Instance;
struct CollisionPrimRef;
struct CollisionSet;

/// Picks primitives: by group (a; -1 any), or by kind (a; kind 8 never) and sub-group (b;
/// -1 any).
struct PrimitiveSelector {
  static constexpr int32_t kByKind = 0;
  static constexpr int32_t kByGroup = 1;
  int32_t mode;
  int32_t a;
  int32_t b;
};

/// The values a switch writes.
struct PrimitiveSwitch {
  bool enable;     ///< bit 0 of the first flag byte
  bool secondBit;  ///< bit 1 of the second flag byte
};

/// Switches the set's primitives the selector and surface type (-1 any) pick; a selector of
/// another mode picks none. Answers how many were switched.
uint32_t SwitchCollisionPrims(CollisionSet& set, const PrimitiveSelector& selector, int32_t surface,
                              const PrimitiveSwitch& values);
/// The group argument that picks primitives of every group.
inline constexpr int32_t kAnyPrimitiveGroup = -1;
/// The two forms on the instance's current collision model; nothing without one.
uint32_t SetCollisionPrimFlags(Instance& instance, bool enable, int32_t group, int32_t surface, bool secondBit);
uint32_t SetCollisionPrimFlagsByPrimitive(Instance& instance, bool enable, const PrimitiveSelector& selector,
                                          int32_t surface, bool secondBit);

/// The first primitive of the instance's current collision model that carries the collision
/// id (its group); null for a negative id, without a model or when none carries it.
CollisionPrimRef* FindCollisionPrimById(Instance& instance, int32_t id);

}  // namespace zyn
