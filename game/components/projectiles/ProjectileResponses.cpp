/*
 * Works out the response word for a hit by passing a word from the projectile's data through small
 * helpers in a fixed order. Character hits may first face the ammunition test, then the hit rules
 * may override the word, and the network rule comes last, so that a stick supplied by an override
 * still bounces where this station does not decide. World hits have no override, and
 * ProjectileResponseToWorld returns the data's word untouched. Nothing is cached, so the answer
 * follows the current owner, shooter and hit rules.
 */
#include "game/components/projectiles/ProjectileResponses.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/components/projectiles/ProjectileImpactParts.h"

namespace zyn {

namespace {

uint32_t DataResponse(const ProjectileComponent& projectile, uint32_t slot) {
  return projectile.data != nullptr ? projectile.data->responses[slot] : ProjectileResponse::kBounce;
}

uint32_t WithOverride(const ProjectileComponent& projectile, uint32_t response, Instance* target,
                      const CollisionPrimRef* primitive) {
  if (target == nullptr || projectile.owner == nullptr) return response;
  const int32_t answer = ProjectileHitRulesSlot().Get().ResponseOverride(*target, *projectile.owner, primitive);
  // Only -1 means no opinion; any other answer, 0 included, replaces the word.
  return answer != -1 ? static_cast<uint32_t>(answer) : response;
}

// With alignedToo false, as for world and character hits, kStickAligned passes through unchanged;
// object hits pass true.
uint32_t WithNetworkRule(const ProjectileComponent& projectile, uint32_t response, bool alignedToo) {
  if (DecidesProjectileSticks(projectile)) return response;
  const bool stick = response == ProjectileResponse::kStick || (alignedToo && response == ProjectileResponse::kStickAligned);
  return stick ? ProjectileResponse::kBounce : response;
}

// Kind-4 ammunition bounces off a character whose health does not take the primitive.
uint32_t WithAmmunitionRule(const ProjectileComponent& projectile, uint32_t response, Instance& target,
                            const CollisionPrimRef* primitive) {
  // Tested before the ammunition kind, so a rope response survives even where health refuses the
  // primitive.
  if (response == ProjectileResponse::kRope) return response;
  if (!ProjectileImpactPartsSlot().Get().IsKindFourAmmunition(const_cast<ProjectileComponent&>(projectile)))
    return response;
  return ProjectileHitRulesSlot().Get().HealthAccepts(target, primitive) ? response : ProjectileResponse::kBounce;
}

}  // namespace

bool DecidesProjectileSticks(const ProjectileComponent& projectile) {
  const Instance* owner = projectile.owner;
  // One nonzero handle, the projectile's or its owner's, is enough to count as replicated.
  const bool replicated = projectile.netHandle != 0 || (owner != nullptr && owner->netHandle != 0);
  if (!replicated) return true;
  const Instance* shooter = projectile.shooter.IsSet() ? GetInstance(projectile.shooter) : nullptr;
  // An unset or unresolved shooter falls back to the owner; with neither, the answer is false and
  // sticks become bounces.
  const Instance* judged = shooter != nullptr ? shooter : owner;
  return judged != nullptr && judged->IsNetMaster();
}

uint32_t ProjectileResponseToWorld(const ProjectileComponent& projectile) {
  return DataResponse(projectile, kWorldResponseSlot);
}

uint32_t ProjectileResponseToObject(const ProjectileComponent& projectile, Instance& hit,
                                    const CollisionPrimRef* primitive) {
  return GetSecondHitResponse(projectile, &hit, primitive);
}

uint32_t ProjectileResponseToCharacter(const ProjectileComponent& projectile, Instance& hit,
                                       const CollisionPrimRef* primitive, bool newVictim) {
  uint32_t response = DataResponse(projectile, kCharacterResponseSlot);
  // A true newVictim skips the ammunition test, just as skipWeaponTest does in GetHitResponse.
  if (!newVictim) response = WithAmmunitionRule(projectile, response, hit, primitive);
  return WithNetworkRule(projectile, WithOverride(projectile, response, &hit, primitive), false);
}

uint32_t GetHitResponse(const ProjectileComponent& projectile, Instance* target, const CollisionPrimRef* primitive,
                        bool skipWeaponTest) {
  uint32_t response = DataResponse(projectile, kCharacterResponseSlot);
  // A null target skips both this test and the override, leaving the data's word and the network
  // rule.
  if (!skipWeaponTest && target != nullptr) response = WithAmmunitionRule(projectile, response, *target, primitive);
  return WithNetworkRule(projectile, WithOverride(projectile, response, target, primitive), false);
}

uint32_t GetSecondHitResponse(const ProjectileComponent& projectile, Instance* target,
                              const CollisionPrimRef* primitive) {
  const uint32_t response = WithOverride(projectile, DataResponse(projectile, kObjectResponseSlot), target, primitive);
  return WithNetworkRule(projectile, response, true);
}

uint32_t GetFirstHitResponse(const ProjectileComponent& projectile) {
  return WithNetworkRule(projectile, DataResponse(projectile, kWorldResponseSlot), false);
}

}  // namespace zyn
