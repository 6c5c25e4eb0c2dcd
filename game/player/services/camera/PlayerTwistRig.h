#pragma once
// What the head and aim twist drive in her animation: her head controller's angle, the aim
// twist on her upper body (with its limits), the three spine bone controllers her object
// data names, and the duration of her overlay animation. The least rig drives nothing.
//
//   zyn::GetPlayerTwistRig().SetHeadAngle(*owner, angle);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The aim twist's limits (radians): the twist, then the second axis.
struct AimTwistLimits {
  float twistLow, twistHigh, secondLow, secondHigh;
};

class PlayerTwistRig {
 public:
  virtual ~PlayerTwistRig() = default;
  /// Her head controller's single angle input (radians).
  virtual void SetHeadAngle(Instance& player, float angle) = 0;
  /// Applies the aim twist (radians) within the limits.
  virtual void ApplyAimTwist(Instance& player, float twist, const AimTwistLimits& limits) = 0;
  /// Activates her three spine bone controllers (kind 14), or deactivates them over `blendMs`.
  virtual void SetSpineControllers(Instance& player, bool active, float blendMs) = 0;
  /// Her overlay's duration in frames: its layer plays at speed 1 / frames when it allows.
  virtual void SetOverlayDuration(Instance& player, float frames) = 0;
};

class LeastPlayerTwistRig final : public PlayerTwistRig {
 public:
  void SetHeadAngle(Instance&, float) override {}
  void ApplyAimTwist(Instance&, float, const AimTwistLimits&) override {}
  void SetSpineControllers(Instance&, bool, float) override {}
  void SetOverlayDuration(Instance&, float) override {}
};

ServiceSlot<PlayerTwistRig>& PlayerTwistRigSlot();
inline PlayerTwistRig& GetPlayerTwistRig() { return PlayerTwistRigSlot().Get(); }

}  // namespace zyn
