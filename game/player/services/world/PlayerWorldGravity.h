#pragma once
// The gravity of the global collision world as the player's slope angles read it, until the
// player reaches the game's physics world. The least read answers gravity straight down,
// which tilts nothing.
//
//   const zyn::Vector3 g = zyn::GetPlayerWorldGravity().Gravity();

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class PlayerWorldGravity {
 public:
  virtual ~PlayerWorldGravity() = default;
  /// The world's gravity vector.
  virtual Vector3 Gravity() = 0;
};

class LeastPlayerWorldGravity final : public PlayerWorldGravity {
 public:
  static constexpr Vector3 kStraightDown{0.0f, 0.0f, -1.0f, 0.0f};
  Vector3 Gravity() override { return kStraightDown; }
};

ServiceSlot<PlayerWorldGravity>& PlayerWorldGravitySlot();
/// The read in force; never null.
inline PlayerWorldGravity& GetPlayerWorldGravity() { return PlayerWorldGravitySlot().Get(); }

}  // namespace zyn
