// The shot request a player's held weapon fires with when a state fires it for her.

#include "engine/instance/Instance.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponData.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/player/Player.h"
#include "game/player/aim/AimClass.h"
#include "game/player/aim/AimResult.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/combat/PlayerShotTally.h"

namespace zyn {

namespace shot_request {

/// The weapon's item data record, and its damage for a whole distance.
constexpr uint32_t kQueryItemData = 53;
constexpr uint32_t kQueryDamageAtDistance = 54;
/// The aim query of her object data over the aim's own range, and the element the reticle reads.
constexpr int32_t kObjectDataAimElement = -1;
constexpr float kOwnRange = -1.0f;
constexpr int32_t kReticleElement = 0;
/// The target id of a request without a combat target.
constexpr int32_t kNoTargetId = -1;

/// The weapon's damage at the distance from its aim origin to the aim point, with the item data
/// record's two threat words; 0 and no words when the weapon has no item data.
float DamageAndThreats(Instance* weapon, WeaponShotParams* out) {
  const auto* data = reinterpret_cast<const WeaponData*>(Instance::Query(weapon, kQueryItemData));
  const WeaponComponent* component = FindWeaponComponent(weapon);
  if (data == nullptr || component == nullptr) {
    out->threat = nullptr;
    out->secondThreat = nullptr;
    return 0.0f;
  }
  Vector3 span = out->aimPoint;
  span.SubAssign(component->GetAimOrigin());
  const auto distance = static_cast<int32_t>(span.Length());
  out->threat = data->threatParams.Get();
  out->secondThreat = data->secondThreatParams.Get();
  return static_cast<float>(static_cast<uint32_t>(Instance::QueryWithData(weapon, kQueryDamageAtDistance, &distance)));
}

}  // namespace shot_request

uint64_t& PlayerShotRequests() {
  static uint64_t requests = 0;
  return requests;
}

uint64_t& PlayerShotsCounted() {
  static uint64_t shots = 0;
  return shots;
}

bool Player::BuildShotRequest(Instance* shooter, Instance* weapon, WeaponShotParams* out) {
  namespace sr = shot_request;
  if (shooter == nullptr || weapon == nullptr || out == nullptr) return false;
  Player* player = Player::Of(shooter);
  if (player == nullptr) return false;
  PlayerCombat* combat = player->combat.get();
  const Instance* target = combat != nullptr ? combat->CombatTarget() : nullptr;
  out->weapon = weapon->handle;
  out->shooter = shooter->handle;
  out->target = {0, 0};
  if (combat != nullptr) out->aimPoint = combat->aimTarget.hitPoint;
  out->aimPointSet = 1;

  const float damage = sr::DamageAndThreats(weapon, out);
  out->launchSpeed = damage;
  out->secondLaunchValue = damage;
  out->verticalLimit = damage;
  out->value0 = 0.0f;
  out->index = target != nullptr ? static_cast<int32_t>(target->uniqueId) : sr::kNoTargetId;

  // A shot aimed at a hit takes the reticle's special-surface mark as its critical flag.
  const AimResult* aimed = combat != nullptr ? combat->aim.QueryAim(sr::kObjectDataAimElement, sr::kOwnRange) : nullptr;
  if (aimed != nullptr && aimed->hit != 0) {
    AimClass reticle;
    combat->aim.ClassifyForReticle(&reticle, sr::kReticleElement);
    out->flags[kShotCriticalFlag] = static_cast<uint8_t>(reticle.flags & AimClass::kSpecialSurface);
  }
  ++PlayerShotRequests();
  return true;
}

}  // namespace zyn
