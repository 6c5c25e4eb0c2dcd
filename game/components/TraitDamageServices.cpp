// The damage code's trait question answered by the trait queries; everything else it asks
// goes on to the services that were in force before.
#include "engine/instance/damage/DamageServices.h"
#include "game/components/Traits.h"

namespace zyn {

namespace trait_damage_services {

class TraitDamageServices final : public DamageServices {
 public:
  explicit TraitDamageServices(DamageServices& rest) : rest_(rest) {}
  uint32_t GameTimeMs() override { return rest_.GameTimeMs(); }
  int32_t Difficulty() override { return rest_.Difficulty(); }
  bool CharacterHasTrait(const Instance& player, uint16_t trait) override {
    return zyn::CharacterHasTrait(&player, trait);
  }
  Instance* ProjectileShooter(const Instance& projectile) override { return rest_.ProjectileShooter(projectile); }
  bool RigidBodyPosition(const Instance& instance, Vector3& position) override {
    return rest_.RigidBodyPosition(instance, position);
  }
  bool ForwardAxis(const Instance& instance, Vector3& axis) override { return rest_.ForwardAxis(instance, axis); }

 private:
  DamageServices& rest_;
};

}  // namespace trait_damage_services

void InstallTraitDamageServices() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  static trait_damage_services::TraitDamageServices services(DamageServicesSlot().Get());
  DamageServicesSlot().Install(services);
}

}  // namespace zyn
