#pragma once
// The navigation middleware's segment casts against the game's collision world: the host
// answers the middleware's ray probes through it.
//
//   zyn::ZYNCollider collider;
//   bfx::Vec3 end = to;
//   if (collider.CastRay(0, from, &end)) use(end);   // end is now the hit point

#include <cstdint>

#include "bfx/runtime/probes/ProbeService.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// The collision flags of the middleware's probes: the world's ground, walls and props.
inline constexpr uint32_t kNavProbeCollisionFlags = 0x102410CB;

class ZYNCollider final : public bfx::Collider {
 public:
  /// The context is not read; on a hit `*end` becomes the hit point.
  bool CastRay(uint32_t context, const bfx::Vec3& start, bfx::Vec3* end) override;
};

/// The collider the host casts the middleware's probes with (the ZYNCollider unless a test
/// put another in its place).
ServiceSlot<bfx::Collider>& NavColliderSlot();

}  // namespace zyn
