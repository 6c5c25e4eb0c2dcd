#pragma once
// Each frame a water volume stirs its surface at one random point: near its source (else its
// sink, else its owner) within its radius, never above its level. Flowing water pushes the
// surface there, weaker the farther the point lies from the source.
//
//   zyn::FeedWaterSurface(volume);   // one volume's frame step

#include "engine/core/math/Vector.h"

namespace zyn {

struct WaterVolume;

/// The radius a volume with none (0 or below) stirs its surface within.
inline constexpr float kDefaultSurfaceRadius = 1000.0f;
/// The source's push on the surface per unit of flow, and the disturbance per unit of push.
inline constexpr float kSourcePushPerFlow = 0.1f;
inline constexpr float kDisturbancePerPush = -5.0f;

/// The frame's surface point: three draws of the shared 15-bit generator (x, y, z offsets of
/// up to the radius about the base point), its height lowered to the level when above it.
Vector3 PickSurfacePoint(const WaterVolume& volume);
/// Picks the surface point and queues the flow's disturbances there: the source's, scaled by
/// radius / distance beyond the radius, and with a sink as well, one of the whole flow.
void FeedWaterSurface(const WaterVolume& volume);

}  // namespace zyn
