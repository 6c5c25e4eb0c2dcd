#pragma once
// What the player's surface reads ask of the collision and effect components: the surface id
// a ray hit carries for its kind (a static triangle's, a primitive's or a shape's), an
// instance's default surface, the liquid level it is in, and the collision settings'
// surface for an instance below its liquid level. The surface records and the liquid
// levels are not kept yet: the least reads give no surface for every hit, no default
// surface, no liquid and fallback surface 0.
//
//   const uint32_t surface = zyn::GetPlayerSurfaceReads().SurfaceIdOfHit(query);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct RayQuery;

class PlayerSurfaceReads {
 public:
  virtual ~PlayerSurfaceReads() = default;
  /// The surface id of a hit of kind 1, 3, 5 or 10; 0 when it carries none.
  virtual uint32_t SurfaceIdOfHit(const RayQuery& hit) = 0;
  /// The default surface of the instance's collide component; false when it has none.
  virtual bool DefaultSurface(Instance& instance, uint32_t* surface) = 0;
  /// The level its effect component reports while its collide component's liquid flag is
  /// set; false otherwise.
  virtual bool LiquidLevel(Instance& instance, float* level) = 0;
  /// The collision settings' surface for an instance below its liquid level.
  virtual uint32_t FallbackSurfaceId() = 0;
};

class LeastPlayerSurfaceReads final : public PlayerSurfaceReads {
 public:
  uint32_t SurfaceIdOfHit(const RayQuery&) override { return 0; }
  bool DefaultSurface(Instance&, uint32_t*) override { return false; }
  bool LiquidLevel(Instance&, float*) override { return false; }
  uint32_t FallbackSurfaceId() override { return 0; }
};

ServiceSlot<PlayerSurfaceReads>& PlayerSurfaceReadsSlot();
inline PlayerSurfaceReads& GetPlayerSurfaceReads() { return PlayerSurfaceReadsSlot().Get(); }

}  // namespace zyn
