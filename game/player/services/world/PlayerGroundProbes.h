#pragma once
// What the player's ground tracker asks of the probe records that live above the player: the
// query elements of her object-family record (the ground probe and the fall probe), refreshed
// on demand. The shared-set conditions read the elements of any character the same way. The
// least probes have no elements, so the tracker finds no ground.
//
//   zyn::PlayerProbeResult ground;
//   if (zyn::GetPlayerGroundProbes().RefreshElement(*hero, index, false, &ground)) ... ground.hit

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// One query element's latest result as the tracker reads it.
struct PlayerProbeResult {
  /// Hit kinds.
  static constexpr int32_t kPrimitive = 1;
  static constexpr int32_t kInstancePart = 2;
  /// Bits of flags.
  static constexpr uint32_t kCrawlable = 0x4000;
  /// The id of an element that is not in its identified state.
  static constexpr uint16_t kNoId = 0xFFFF;

  Vector3 start = {};
  Vector3 end = {};
  Vector3 point = {};   ///< the hit point (the end without a hit)
  Vector3 normal = {};
  int32_t kind = 0;     ///< 0 nothing, kPrimitive, kInstancePart
  uint8_t hit = 0;
  InstanceHandle hitInstance = {0, 0};
  int32_t primitive = -1;  ///< the hit primitive's index, -1 without
  float distance = 0.0f;   ///< the element's measured value: the distance to its hit
  uint32_t flags = 0;      ///< the hit surface's flag word (kCrawlable)
  uint32_t material = 0;   ///< the hit surface's material, 0 for none
  Vector3 offset = {};     ///< the element's local start offset, as her object data defines it
  uint16_t id = kNoId;     ///< the element's id while it is in its identified state
};

class PlayerGroundProbes {
 public:
  virtual ~PlayerGroundProbes() = default;
  /// Refreshes element `index` of her family record (forced when asked) into `out`; false
  /// (out untouched) when she has no record or no such element.
  virtual bool RefreshElement(Instance& player, int32_t index, bool force, PlayerProbeResult* out) = 0;
  /// Places the origin of the elements that start at her stored probe position (nothing
  /// without a record).
  virtual void SetProbeOrigin(Instance& player, const Vector3& origin) = 0;
  /// Turns her elements' frame to face the direction (nothing without a record).
  virtual void SetProbeDirection(Instance& player, const Vector3& direction) = 0;
};

class LeastPlayerGroundProbes final : public PlayerGroundProbes {
 public:
  bool RefreshElement(Instance&, int32_t, bool, PlayerProbeResult*) override { return false; }
  void SetProbeOrigin(Instance&, const Vector3&) override {}
  void SetProbeDirection(Instance&, const Vector3&) override {}
};

ServiceSlot<PlayerGroundProbes>& PlayerGroundProbesSlot();
inline PlayerGroundProbes& GetPlayerGroundProbes() { return PlayerGroundProbesSlot().Get(); }

}  // namespace zyn
