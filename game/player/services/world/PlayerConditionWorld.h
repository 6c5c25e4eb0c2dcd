#pragma once
// What the player's condition handlers ask of her body and her probes that is not kept yet:
// where her body bone stands, her travel direction, her last wall probe's hit and her stored
// motion vector, which way her state animation carries her up or down, and the feature tests
// of her target point that the traversal code answers. The least world knows none of them, so
// the conditions measure from her instance's position, find no travel direction and no wall,
// see no motion and no feature.
//
//   zyn::Vector3 body = owner->position;
//   zyn::GetPlayerConditionWorld().BodyBonePosition(*owner, &body);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// Where her last wall probe hit, and the wall's normal there.
struct PlayerWallHit {
  Vector3 point;
  Vector3 normal;
};

class PlayerConditionWorld {
 public:
  virtual ~PlayerConditionWorld() = default;
  /// The world position of the body bone her object data names; false (out untouched)
  /// without one.
  virtual bool BodyBonePosition(Instance& player, Vector3* out) = 0;
  /// Her travel direction; false (out untouched) while she keeps none.
  virtual bool TravelDirection(Instance& player, Vector3* out) = 0;
  /// Her last wall probe's hit; false (out untouched) when it hit nothing.
  virtual bool LastWallHit(Instance& player, PlayerWallHit* out) = 0;
  /// Her stored motion vector (zero while she keeps none).
  virtual Vector3 MotionVector(Instance& player) = 0;
  /// The vertical motion her current state animation brings (up positive; 0 without one).
  virtual float AnimationVerticalMotion(Instance& player) = 0;
  /// The traversal code's feature test of her target point (features 29 and 30).
  virtual bool TestTargetPointFeature(Instance& player, int32_t feature) = 0;
};

class LeastPlayerConditionWorld final : public PlayerConditionWorld {
 public:
  bool BodyBonePosition(Instance&, Vector3*) override { return false; }
  bool TravelDirection(Instance&, Vector3*) override { return false; }
  bool LastWallHit(Instance&, PlayerWallHit*) override { return false; }
  Vector3 MotionVector(Instance&) override { return {}; }
  float AnimationVerticalMotion(Instance&) override { return 0.0f; }
  bool TestTargetPointFeature(Instance&, int32_t) override { return false; }
};

ServiceSlot<PlayerConditionWorld>& PlayerConditionWorldSlot();
inline PlayerConditionWorld& GetPlayerConditionWorld() { return PlayerConditionWorldSlot().Get(); }

}  // namespace zyn
