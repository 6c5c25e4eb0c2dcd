#pragma once
// The volume planner's public queries for game code and the 3D movers: the closest volume to
// a position (for a mask, or within the islands reachable from a volume), the closest point
// of a volume, and (defined here, declared with the volume) a volume's mask change. Each takes the
// middleware lock; positions are world values, turned into the space's frame and back.
//
//   bfx::ResourceHandle volume;
//   bfx::FindClosestVolume(&volume, position, &mask);
//   bfx::Vec3 inside;
//   bfx::ClampToVolume(volume, &inside, position);

#include <cstdint>

#include "bfx/runtime/geometry/Vec3.h"
#include "bfx/runtime/handles/ResourceHandle.h"

namespace bfx {

/// A handle on the space's closest volume whose mask shares a bit with *mask, at any
/// distance; an unset handle when the space is gone or none exists.
void FindClosestVolume(ResourceHandle* out, const ResourceHandle& space, const Vec3& position, const uint32_t* mask);
/// The same in the default space.
void FindClosestVolume(ResourceHandle* out, const Vec3& position, const uint32_t* mask);
/// A handle on the closest volume whose island is reachable from the given volume's island
/// under *mask; an unset handle when the given volume is gone or has no island.
void FindClosestVolumeInIsland(ResourceHandle* out, const ResourceHandle& volume, const Vec3& position,
                               const uint32_t* mask);
/// The closest point of the volume to the position; the position itself when it is gone.
void ClampToVolume(const ResourceHandle& volume, Vec3* out, const Vec3& position);

}  // namespace bfx
