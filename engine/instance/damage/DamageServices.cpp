/*
 * Holds the service slot through which damage code asks about the game, with fixed answers and a
 * real clock as its starting service.
 */
#include "engine/instance/damage/DamageServices.h"

#include "engine/core/time/Clock.h"

namespace zyn {

namespace {

class LeastDamageServices final : public DamageServices {
 public:
  // Thirty-two bits of milliseconds cover about 49.7 days.
  uint32_t GameTimeMs() override { return static_cast<uint32_t>(GetTimeMs()); }
  int32_t Difficulty() override { return kNormal; }
  bool CharacterHasTrait(const Instance& /*player*/, uint16_t /*trait*/) override { return false; }
  Instance* ProjectileShooter(const Instance& /*projectile*/) override { return nullptr; }
  bool RigidBodyPosition(const Instance& /*instance*/, Vector3& /*position*/) override { return false; }
  bool ForwardAxis(const Instance& /*instance*/, Vector3& /*axis*/) override { return false; }
};

}  // namespace

ServiceSlot<DamageServices>& DamageServicesSlot() {
  // Built before the slot that is given it, and so destroyed after it.
  static LeastDamageServices least;
  static ServiceSlot<DamageServices> slot(least);
  return slot;
}

}  // namespace zyn
