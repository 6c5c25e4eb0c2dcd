#pragma once
// The ray flags of the collision world's casts and the rules they set for what a cast may
// hit: the static filter over a static item's model words, and the part of the dynamic
// filter that needs only the entry and its shape's collision class. The physics world
// installs filters built on these (the rest of the dynamic rules read shape user records).

#include <cstdint>

namespace zyn {

struct CollisionGeomEntry;
struct CollisionModel;

namespace rayflags {
inline constexpr uint32_t kEnabled = 0x1;
/// Any of these casts against the static collision.
inline constexpr uint32_t kStaticSet = 0x2000600e;
/// Any of these casts against the dynamic shapes.
inline constexpr uint32_t kDynamicSet = 0x04000280;
}  // namespace rayflags

/// False when a rule of the static filter rejects the model for a cast with these flags.
bool StaticRayFilterAllows(const CollisionModel& model, uint32_t flags);
/// False when a rule on the entry, its collision class and the flags rejects it.
bool DynamicRayFilterAllows(const CollisionGeomEntry& entry, uint8_t collisionClass, uint32_t flags);

}  // namespace zyn
