// The projectile rules' answers from the gameplay components, and the projectiles' hit rules
// from the game flags: one hit record per primitive (its group is the location class, its
// sub-group the segment key).
#include "game/shell/gameflags/ProjectileTargets.h"

#include "engine/collision/CollisionPrimRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/damage/DamageComponent.h"
#include "engine/instance/damage/DamageComponentArray.h"
#include "engine/instance/damage/DamageServices.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileImpactParts.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/shell/gameflags/GameFlagComponentVN9.h"

namespace zyn {

namespace {

// Health a simulated hit starts from when the target's is not read.
constexpr int32_t kSimulationHealth = 99999;
// The state-control property that lets the shooter's rope (and grab) hold.
constexpr int16_t kRopeAttachProperty = 483;

bool GoverningCell(Instance& target, int32_t key) {
  HealthComponent* health = FindHealthComponent(&target);
  return health != nullptr && health->HasGoverningCell(key, nullptr, HealthComponent::kAnyCell);
}

class GameProjectileTargets final : public ProjectileTargets {
 public:
  bool IsProjectile(Instance& projectile) override { return FindProjectileComponent(&projectile) != nullptr; }
  // The marked kind: a projectile shot as a celebration shot.
  bool IsMarkedProjectile(Instance& projectile) override {
    const ProjectileComponent* component = FindProjectileComponent(&projectile);
    return component != nullptr && (component->flags & ProjectileComponent::kCelebrated) != 0;
  }
  bool HealthAcceptsHit(Instance& target, const ProjectileHit& hit) override {
    return GoverningCell(target, hit.segmentKey);
  }
  KeyAnswer HealthAcceptsKey(Instance& target, int32_t key) override {
    if (FindHealthComponent(&target) == nullptr) return KeyAnswer::kNoHealth;
    return GoverningCell(target, key) ? KeyAnswer::kAccepts : KeyAnswer::kRefuses;
  }
  // The projectile's damage at its shooter's distance from the target, previewed on the
  // target's health.
  SimulatedHit SimulateHit(Instance& target, Instance& projectile, const ProjectileHit& hit) override {
    HealthComponent* health = FindHealthComponent(&target);
    const DamageComponent* damage = FindDamageComponent(&projectile);
    const ProjectileComponent* component = FindProjectileComponent(&projectile);
    if (health == nullptr || damage == nullptr) return {false, false};
    const Instance* shooter = component != nullptr && component->shooter.IsSet() ? GetInstance(component->shooter)
                                                                                  : nullptr;
    const float distance = Distance(shooter != nullptr ? shooter->position : projectile.position, target.position);
    int32_t type = DamageInfo::kNoDamageType;
    uint8_t category = 0;
    DamageInfo record;
    record.amount = damage->GetDamage(static_cast<uint32_t>(hit.segmentKey), 0, distance, type, category, false);
    record.damageType = type;
    record.hitPosition = projectile.position;
    record.SetSourceInstance(&projectile);
    record.SetTargetInstance(&target);
    record.SetResponsibleInstance(shooter);
    DamagePreview preview;
    health->PreviewDamage(record, preview);
    const int32_t before = health->currentHealth > 0 ? health->currentHealth : kSimulationHealth;
    return {preview.health < 1, record.amount > before};
  }
};

// A primitive's hit: its group is the location class, its sub-group the segment key.
ProjectileHit HitOf(const CollisionPrimRef* primitive) {
  if (primitive == nullptr) return {0, 0};
  return {CollisionPrimRef::GetGroup(*primitive), CollisionPrimRef::GetSubGroup(*primitive)};
}

GameFlagComponent_VN9* FlagsOf(Instance& instance) { return static_cast<GameFlagComponent_VN9*>(instance.gameFlags); }

int32_t GameNow() { return static_cast<int32_t>(DamageServicesSlot().Get().GameTimeMs()); }

class GameProjectileHitRules final : public ProjectileHitRules {
 public:
  int32_t ResponseOverride(Instance& target, Instance& projectile, const CollisionPrimRef* primitive) override {
    GameFlagComponent_VN9* flags = FlagsOf(target);
    if (flags == nullptr) return GameFlagComponent_VN9::kNoRuleValue1;
    return flags->GetRuleValue1(projectile, HitOf(primitive), GameNow());
  }
  bool HealthAccepts(Instance& target, const CollisionPrimRef* primitive) override {
    return primitive != nullptr && GoverningCell(target, CollisionPrimRef::GetGroup(*primitive));
  }
  bool PinAllowed(Instance& victim, const CollisionPrimRef* primitive) override {
    const GameFlagComponent_VN9* flags = FlagsOf(victim);
    return flags == nullptr || primitive == nullptr || flags->IsKeyAllowed(CollisionPrimRef::GetGroup(*primitive));
  }
  void RecordDamage(Instance& victim, Instance& projectile, const CollisionPrimRef* primitive, int32_t amount) override {
    GameFlagComponent_VN9* flags = FlagsOf(victim);
    if (flags == nullptr) return;
    flags->lastProjectileDamage = amount;
    flags->lastProjectileLocation = primitive != nullptr ? flags->GetRuleValue2(projectile, HitOf(primitive), GameNow()) : 0;
  }
  // A player asks its first controller; NPCs keep no state control of their own yet.
  bool RopeAttachPermitted(Instance& shooter) override {
    if ((shooter.flags & Instance::kPlayerFlag) == 0) return true;
    const StateControl* controller = GetStateControlOwner().Controller(shooter, 0);
    uint8_t permitted = 1;
    if (controller != nullptr && !controller->GetPropertyBool(kRopeAttachProperty, &permitted)) return true;
    return permitted != 0;
  }
  // The NPC's own permission belongs to the NPC behaviour, not built yet: every NPC allows it.
  bool NpcAllowsRope(Instance&) override { return true; }
};

}  // namespace

ServiceSlot<ProjectileTargets>& ProjectileTargetsSlot() {
  static GameProjectileTargets targets;
  static ServiceSlot<ProjectileTargets> slot(targets);
  return slot;
}

void InstallProjectileHitRules() {
  static GameProjectileHitRules rules;
  ProjectileHitRulesSlot().Install(rules);
}

}  // namespace zyn
