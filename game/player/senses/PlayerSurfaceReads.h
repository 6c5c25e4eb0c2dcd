#pragma once
// What the player's surface probes read of a ray hit: the surface id the hit carries for its
// kind (a static triangle's, a primitive's or a shape's). The surface records of the
// collision data are not kept yet: the least reads give 0 (no surface) for every hit.
//
//   const uint32_t surface = zyn::GetPlayerSurfaceReads().SurfaceIdOfHit(query);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct RayQuery;

class PlayerSurfaceReads {
 public:
  virtual ~PlayerSurfaceReads() = default;
  /// The surface id of a hit of kind 1, 3, 5 or 10; 0 when it carries none.
  virtual uint32_t SurfaceIdOfHit(const RayQuery& hit) = 0;
};

class LeastPlayerSurfaceReads final : public PlayerSurfaceReads {
 public:
  uint32_t SurfaceIdOfHit(const RayQuery&) override { return 0; }
};

ServiceSlot<PlayerSurfaceReads>& PlayerSurfaceReadsSlot();
inline PlayerSurfaceReads& GetPlayerSurfaceReads() { return PlayerSurfaceReadsSlot().Get(); }

}  // namespace zyn
