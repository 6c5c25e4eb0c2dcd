#pragma once
// What the scripted look-at and the turn toward the nearest enemy ask of the world above the
// player: her camera component's active controller (which controller stack it comes from, its
// blended angle and vector, its yaw and pitch), the instance credited with her last damage,
// the battle conductor's individuals her combat object lists and whether she can see one.
// The camera and the NPC side install the real ones; the least world is offline: no camera
// component (stack level 0, the setters do nothing), no damage, no individuals, nothing seen.
//
//   zyn::PlayerLookWorld& world = zyn::GetPlayerLookWorld();
//   if (world.ActiveStackLevel(*owner) == 2) world.SetBlendedAngle(*owner, angle, 0.0f, 0);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerLookWorld {
 public:
  virtual ~PlayerLookWorld() = default;
  /// The controller stack her camera component takes its active controller from (1 or 2);
  /// 0 without a camera component.
  virtual int32_t ActiveStackLevel(Instance& player) = 0;
  /// The active controller's blended angle (radians) and blended vector, over a blend time
  /// with a curve.
  virtual void SetBlendedAngle(Instance& player, float angle, float blendTime, int32_t curve) = 0;
  virtual void SetBlendedVector(Instance& player, const Vector3& vector, float blendTime, int32_t curve) = 0;
  /// The active controller's yaw and pitch (radians), over a blend time.
  virtual void SetYaw(Instance& player, float yaw, float blendTime) = 0;
  virtual void SetPitch(Instance& player, float pitch, float blendTime) = 0;
  /// The instance credited with the last damage record of her health component; null without one.
  virtual Instance* LastDamageCredit(Instance& player) = 0;
  /// The battle conductor's individuals that her combat object lists: their count, and one of
  /// them (null when it is gone).
  virtual uint32_t IndividualCount(Instance& player) = 0;
  virtual Instance* Individual(Instance& player, uint32_t index) = 0;
  /// The sight query: true when she can see the individual.
  virtual bool CanSee(Instance& player, Instance& individual) = 0;
};

class LeastPlayerLookWorld final : public PlayerLookWorld {
 public:
  int32_t ActiveStackLevel(Instance&) override { return 0; }
  void SetBlendedAngle(Instance&, float, float, int32_t) override {}
  void SetBlendedVector(Instance&, const Vector3&, float, int32_t) override {}
  void SetYaw(Instance&, float, float) override {}
  void SetPitch(Instance&, float, float) override {}
  Instance* LastDamageCredit(Instance&) override { return nullptr; }
  uint32_t IndividualCount(Instance&) override { return 0; }
  Instance* Individual(Instance&, uint32_t) override { return nullptr; }
  bool CanSee(Instance&, Instance&) override { return false; }
};

ServiceSlot<PlayerLookWorld>& PlayerLookWorldSlot();
inline PlayerLookWorld& GetPlayerLookWorld() { return PlayerLookWorldSlot().Get(); }

}  // namespace zyn
