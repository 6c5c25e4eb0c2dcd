#pragma once
// What the player's timing, height and distance conditions ask of her body that lives above
// the player: where her body bone stands. The least world knows no bones, so the conditions
// measure from her instance's position.
//
//   zyn::Vector3 body = owner->position;
//   zyn::GetPlayerConditionWorld().BodyBonePosition(*owner, &body);

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerConditionWorld {
 public:
  virtual ~PlayerConditionWorld() = default;
  /// The world position of the body bone her object data names; false (out untouched)
  /// without one.
  virtual bool BodyBonePosition(Instance& player, Vector3* out) = 0;
};

class LeastPlayerConditionWorld final : public PlayerConditionWorld {
 public:
  bool BodyBonePosition(Instance&, Vector3*) override { return false; }
};

ServiceSlot<PlayerConditionWorld>& PlayerConditionWorldSlot();
inline PlayerConditionWorld& GetPlayerConditionWorld() { return PlayerConditionWorldSlot().Get(); }

}  // namespace zyn
