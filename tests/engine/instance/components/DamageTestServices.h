#pragma once
// A scripted DamageServices for the damage and health tests: a millisecond clock the test
// moves, a difficulty, the traits the player has, a projectile's shooter, a body position and
// a forward axis.

#include <cstdint>
#include <set>

#include "engine/instance/damage/DamageServices.h"

namespace test {

class FakeDamageServices final : public zyn::DamageServices {
 public:
  FakeDamageServices() : use_(zyn::DamageServicesSlot(), *this) {}

  uint32_t GameTimeMs() override { return nowMs; }
  int32_t Difficulty() override { return difficulty; }
  bool CharacterHasTrait(const zyn::Instance& /*player*/, uint16_t trait) override { return traits.count(trait) != 0; }
  zyn::Instance* ProjectileShooter(const zyn::Instance& /*projectile*/) override { return shooter; }
  bool RigidBodyPosition(const zyn::Instance& /*instance*/, zyn::Vector3& position) override {
    if (!hasBody) return false;
    position = bodyPosition;
    return true;
  }

  bool ForwardAxis(const zyn::Instance& /*instance*/, zyn::Vector3& axis) override {
    if (!hasTransform) return false;
    axis = forward;
    return true;
  }

  uint32_t nowMs = 1000;
  int32_t difficulty = kNormal;
  std::set<uint16_t> traits;
  zyn::Instance* shooter = nullptr;
  bool hasBody = false;
  zyn::Vector3 bodyPosition = {};
  bool hasTransform = false;
  zyn::Vector3 forward = {0.0f, -1.0f, 0.0f, 0.0f};

 private:
  zyn::ScopedService<zyn::DamageServices> use_;
};

}  // namespace test
