#pragma once
// What damage sources and receivers ask of the game around them: the game clock, the
// difficulty setting, character traits, the shooter of a projectile, the position of a rigid
// body and the forward axis of an instance. The game installs its own; the least one has a
// clock, difficulty 1 and no traits, shooters, bodies or transforms.
//
//   zyn::DamageServices& game = zyn::DamageServicesSlot().Get();
//   uint32_t now = game.GameTimeMs();

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class DamageServices {
 public:
  /// The difficulty settings.
  static constexpr int32_t kEasy = 0;
  static constexpr int32_t kNormal = 1;
  static constexpr int32_t kHard = 2;

  virtual ~DamageServices() = default;
  /// The game clock in milliseconds.
  virtual uint32_t GameTimeMs() = 0;
  /// The difficulty setting: kEasy, kNormal or kHard.
  virtual int32_t Difficulty() = 0;
  /// True when the character of a player instance has the trait.
  virtual bool CharacterHasTrait(const Instance& player, uint16_t trait) = 0;
  /// The instance that fired the projectile the instance is, or null.
  virtual Instance* ProjectileShooter(const Instance& projectile) = 0;
  /// The position of the instance's rigid body; false when it has no physics body.
  virtual bool RigidBodyPosition(const Instance& instance, Vector3& position) = 0;
  /// The forward axis of the instance's transform (the second row of its first current
  /// matrix); false when it has no transform.
  virtual bool ForwardAxis(const Instance& instance, Vector3& axis) = 0;
};

/// The damage services in force.
ServiceSlot<DamageServices>& DamageServicesSlot();

}  // namespace zyn
