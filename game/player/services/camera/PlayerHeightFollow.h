#pragma once
// The HUD's height follower as the player uses it: after physics it follows the vertical
// motion of what she stands on or is linked to and answers the offset her root takes. The
// follower record lives with the player; the HUD steps it. The least HUD follows nothing
// and answers 0.
//
//   const float offset = zyn::GetPlayerHeightFollow().Step(follower, step, position, carrier, reset, link);

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

/// The follower's state, kept with the player and stepped by the HUD.
struct HeightFollower {
  uint8_t enabled = 0;   ///< copied from the player's enabled source every frame
  uint8_t active = 0;    ///< set once it follows something
  float offset = 0.0f;   ///< the vertical offset last answered
  float velocity = 0.0f; ///< its vertical velocity (the root drop waits while it exceeds 1)
};

class PlayerHeightFollow {
 public:
  virtual ~PlayerHeightFollow() = default;
  /// One frame step of the follower (frame step, her position, the carrier's motion, reset
  /// byte, the linked instance); answers the vertical offset to apply.
  virtual float Step(HeightFollower& follower, float step, const Vector3& position, const Vector3& carrierMotion,
                     bool reset, InstanceHandle link) = 0;
};

/// Follows nothing: the follower stays idle and the offset is 0.
class LeastPlayerHeightFollow final : public PlayerHeightFollow {
 public:
  float Step(HeightFollower& follower, float, const Vector3&, const Vector3&, bool, InstanceHandle) override {
    follower.offset = 0.0f;
    follower.active = 0;
    return 0.0f;
  }
};

ServiceSlot<PlayerHeightFollow>& PlayerHeightFollowSlot();
inline PlayerHeightFollow& GetPlayerHeightFollow() { return PlayerHeightFollowSlot().Get(); }

}  // namespace zyn
