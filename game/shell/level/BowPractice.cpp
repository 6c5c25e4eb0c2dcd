#include "game/shell/level/BowPractice.h"

#include "engine/core/log/Log.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/components/weapons/WeaponLaunch.h"
#include "game/player/Player.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/shell/level/BowArrowObjects.h"
#include "game/shell/level/LevelSteps.h"

namespace zyn {

namespace {

/// Launched arrows the practice follows to count its hits (a bow holds at most this many).
constexpr uint32_t kMaxFollowedArrows = 64;

struct FollowedArrow {
  InstanceHandle arrow = {0, 0};
  bool hit = false;  ///< a contact with the post was applied to it
};

struct BowPractice {
  InstanceHandle player = {0, 0};
  InstanceHandle bow = {0, 0};
  InstanceHandle post = {0, 0};
  FollowedArrow arrows[kMaxFollowedArrows] = {};
  uint32_t shots = 0;
  uint32_t launched = 0;
  uint32_t previewSegments = 0;  ///< of the aim preview drawn each frame while arrows are left
  InstanceHandle lastSeen = {0, 0};  ///< her bow's last launched projectile already followed
  Vector3 lastAim = {};               ///< where her aim hit when she loosed it
  bool active = false;
};

// Main thread only.
BowPractice g_practice;

WeaponComponent* FindHeldWeapon(const Instance& holder) {
  WeaponComponentStore& weapons = WeaponComponentArray();
  for (uint16_t slot = weapons.FirstUsedSlot(); slot != kNoLink; slot = weapons.NextUsedSlot(slot)) {
    WeaponComponent* weapon = weapons.Find(slot, weapons.OwnerOf(slot));
    if (weapon != nullptr && weapon->instance != nullptr && weapon->GetHolder() == &holder) return weapon;
  }
  return nullptr;
}

Instance* FindTargetPost() {
  for (Instance& instance : UsedInstances()) {
    if (instance.objectData != nullptr && instance.objectData->objectId == kTargetPostObject) return &instance;
  }
  return nullptr;
}

uint32_t FollowedCount() { return g_practice.launched < kMaxFollowedArrows ? g_practice.launched : kMaxFollowedArrows; }

// Notes the arrows whose applied contact is the post (a later contact, say with the ground it
// drops to, replaces the arrow's contact); answers whether one is still in flight.
bool FollowArrows() {
  bool flying = false;
  for (uint32_t i = 0; i < FollowedCount(); ++i) {
    FollowedArrow& followed = g_practice.arrows[i];
    const ProjectileComponent* arrow = FindProjectileComponent(GetInstance(followed.arrow));
    if (arrow == nullptr) continue;
    if (arrow->impactKind != 0 && arrow->impactInstance == g_practice.post) followed.hit = true;
    if (arrow->state == ProjectileState::kFlying) flying = true;
  }
  return flying;
}

uint32_t CountHits() {
  uint32_t hits = 0;
  for (uint32_t i = 0; i < FollowedCount(); ++i) hits += g_practice.arrows[i].hit ? 1 : 0;
  return hits;
}

}  // namespace

void StartBowPractice() {
  g_practice = {};
  ResetArrowObjects();
  Instance* player = PlayerZeroInstance();
  WeaponComponent* bow = player != nullptr ? FindHeldWeapon(*player) : nullptr;
  Instance* post = FindTargetPost();
  if (bow == nullptr || post == nullptr || FindInventoryComponent(player) == nullptr) return;
  // A player's weapon takes its ammunition from her weapon-property refresh, which is not
  // built yet: the practice nocks the selected loadout's ammunition itself.
  if (bow->ammoObject == 0) bow->RefreshAmmoType();
  g_practice.player = player->handle;
  g_practice.bow = bow->instance->handle;
  g_practice.post = post->handle;
  g_practice.active = true;
}

void UpdateBowPractice() {
  if (!g_practice.active) return;
  Instance* player = GetInstance(g_practice.player);
  Instance* bowInstance = GetInstance(g_practice.bow);
  Instance* post = GetInstance(g_practice.post);
  InventoryComponent* inventory = FindInventoryComponent(player);
  WeaponComponent* bow = FindWeaponComponent(bowInstance);
  if (inventory == nullptr || bow == nullptr || post == nullptr) {
    LogBowPractice();  // what was fired before the bow, the post or the player went
    return;
  }
  const uint32_t key = bow->GetOwnAmmoName();
  // While she has arrows she aims at the post and sees where the arrow would fly.
  if (inventory->GetAmmoCount(key) > 0) g_practice.previewSegments += bow->DrawAimTrajectory({post->handle, kNoLaunchSegment});
  // Her shots are hers to take (her weapon state's use); each arrow she looses is followed.
  if (bow->lastSpawnedProjectile.IsSet() && bow->lastSpawnedProjectile != g_practice.lastSeen) {
    g_practice.lastSeen = bow->lastSpawnedProjectile;
    Vector3 aim = post->position;
    aim.z += kTargetPostAimHeight;
    ++g_practice.shots;
    if (g_practice.launched < kMaxFollowedArrows) g_practice.arrows[g_practice.launched].arrow = bow->lastSpawnedProjectile;
    ++g_practice.launched;
    if (const Player* shooter = Player::Of(player); shooter != nullptr && shooter->combat != nullptr)
      g_practice.lastAim = shooter->combat->aimTarget.hitPoint;
    LooseArrowObject(*player, *bowInstance, aim);
  }
  const bool objectsFlying = FollowArrowObjects(g_practice.post);
  const bool flying = FollowArrows() || objectsFlying;
  // The line waits for the last arrow to land, so its hit is counted.
  if (inventory->GetAmmoCount(key) == 0 && !flying) LogBowPractice();
}

void LogBowPractice() {
  if (!g_practice.active) return;
  g_practice.active = false;
  const Instance* player = GetInstance(g_practice.player);
  const Instance* post = GetInstance(g_practice.post);
  InventoryComponent* inventory = FindInventoryComponent(player);
  WeaponComponent* bow = FindWeaponComponent(GetInstance(g_practice.bow));
  const uint32_t left = inventory != nullptr && bow != nullptr ? inventory->GetAmmoCount(bow->GetOwnAmmoName()) : 0;
  FollowArrowObjects(g_practice.post);
  const ArrowObjectCounts objects = CountArrowObjects();
  Log("[Bow] Player %u fired %u shots at post %u: %u projectiles launched, %u hits, %u arrows left (%s); "
      "aim preview %u segments; %u fired arrow objects (family 21) launched, %u stuck in the post, %u gone; "
      "her last shot aimed at (%.2f, %.2f, %.2f)",
      player != nullptr ? player->uniqueId : 0u, g_practice.shots, post != nullptr ? post->uniqueId : 0u,
      g_practice.launched, CountHits(), left, left == 0 ? "ran out, evPlayerAmmoDepleted sent" : "the run ended first",
      g_practice.previewSegments, objects.launched, objects.stuck, objects.gone, g_practice.lastAim.x,
      g_practice.lastAim.y, g_practice.lastAim.z);
}

}  // namespace zyn
