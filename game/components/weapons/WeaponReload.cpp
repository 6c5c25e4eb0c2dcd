// The clip and the inventory's counts: whether a reload can take more shots, the counts a
// loadout's ammunition starts with, the clip topped up from the inventory, and the landing
// noise a shot makes for the battle conductor.
#include <algorithm>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryData.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/projectiles/ProjectileData.h"
#include "game/components/weapons/WeaponChain.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponParts.h"
#include "game/physics/effects/BattleStimulus.h"

namespace zyn {

namespace weapon_reload {

/// The count an inventory's ammunition starts with when its data gives none.
constexpr uint16_t kDefaultStartingAmmo = 50;
/// The battle conductor's kind of a landing noise, and its flag taken from the noise flag.
constexpr int32_t kLandingNoiseStimulus = 10;
constexpr uint8_t kStimulusNoiseBit = 0x2;

/// The starting count of an ammunition item from the inventory data; 0 when it gives none.
uint16_t StartingCount(const InventoryData* data, uint32_t item) {
  if (data == nullptr) return 0;
  for (uint32_t i = 0; i < data->defaultCounts.count; ++i) {
    const DefaultCountEntry& entry = data->defaultCounts.entries[i];
    // The first entry with the key decides. A count of 0 or below gives the same 0 as a missing
    // entry, which FillFromInventory turns into 50.
    if (static_cast<uint32_t>(entry.key) == item) return entry.count > 0 ? static_cast<uint16_t>(entry.count) : 0;
  }
  return 0;
}

}  // namespace weapon_reload

using namespace weapon_reload;

// Follows the ammunition links to the first weapon whose link flag is 0 and judges that weapon's
// clip, not this one's. A weapon on the way that does not use inventory ammunition, or a link
// without a weapon component behind it, makes the answer false.
bool WeaponComponent::CanReload(const InventoryComponent& inventory) {
  WeaponComponent* last = this;
  WeaponChain chain(this);
  while (true) {
    if (!last->UsesInventoryAmmo()) return false;
    if (last->ammoLinkFlag == 0) break;
    Instance* linked = nullptr;
    last->FindLinkedWeapon(&linked, last->GetSelectedLoadout(), last->ammoKey);
    WeaponComponent* next = FindWeaponComponent(linked);
    // The loop has no step limit of its own, so a ring of links ends only when the chain refuses a
    // weapon.
    if (next == nullptr || !chain.Enter(next)) return false;
    last = next;
  }
  const int32_t use = last->GetAmmoSlotMode(last->ammoKey);
  if (use == kAmmoModeFree) return false;
  if (last->loadedShots >= last->GetCapacity()) return false;
  const int32_t held = inventory.GetAmmoCount(last->GetOwnAmmoName());
  // Outside kAmmoModeFromClipAlso a held count equal to the clip means nothing is left to load:
  // with capacity 6 and 4 loaded, 4 held gives false and 10 held gives true. An empty clip skips
  // the comparison.
  return !(last->loadedShots != 0 && use != kAmmoModeFromClipAlso && last->loadedShots == held);
}

void WeaponComponent::FillFromInventory(InventoryComponent& inventory) {
  const WeaponLoadout* loadout = GetSelectedLoadout();
  if (loadout == nullptr) return;
  for (uint32_t i = 0; i < loadout->ammoSlotCount; ++i) {
    const WeaponAmmoSlot& link = loadout->ammoSlots[i];
    // Slots that do not draw on the inventory, and shared ones, keep their counts.
    if (link.usesInventory == 0 || link.shared != 0) continue;
    const uint16_t count = StartingCount(inventory.inventoryData, link.inventoryName);
    inventory.SetAmmoCount(link.inventoryName, count != 0 ? count : kDefaultStartingAmmo, true);
  }
  if (!UsesInventoryAmmo() || currentSlot == nullptr || currentSlot->usesInventory == 0 || currentSlot->shared != 0)
    return;
  const uint32_t item = currentSlot->inventoryName;
  const uint16_t maximum = inventory.GetAmmoMax(item);
  // Compares in 64 bits so the sum cannot overflow. With a maximum of 60, 50 held and 12 initial
  // shots, 60 < 62 sets the count to 60; with 10 initial shots it stays 50.
  if (int64_t{maximum} < int64_t{inventory.GetAmmoCount(item)} + data->initialShots)
    inventory.SetAmmoCount(item, maximum, true);
}

void WeaponComponent::ReloadOnHost() {
  // A weapon without a holder passes; only a holder mastered elsewhere stops the call.
  if (Instance* current = GetHolder(); current != nullptr && !current->IsNetMaster()) return;
  if (loadedShots > 0) carryFlags |= kCarryLoadNextProjectile;
}

// Sets the clip rather than adding to it, so a fuller clip can shrink, and takes nothing out of
// the inventory.
void WeaponComponent::TopUpClip() {
  if (data == nullptr) return;
  if (Instance* current = GetHolder(); current != nullptr && !current->IsNetMaster()) return;
  int32_t shots = data->initialShots;
  if (GetAmmoSlotMode(ammoKey) == kAmmoModeFromClip) {
    WeaponParts& parts = GetWeaponParts();
    Instance* owner = parts.FindInventoryOwner(*this);
    // No owner counts as 0 held, which leaves the clip empty in this mode.
    const int32_t held = owner != nullptr ? parts.InventoryAmmoCount(*owner, static_cast<int32_t>(GetOwnAmmoName())) : 0;
    shots = std::min(held, shots);
  }
  // With 12 initial shots, 5 held and capacity 6 the clip gets 5; in the other modes the held
  // count is not asked and it gets 6.
  loadedShots = std::max(0, std::min(shots, GetCapacity()));
}

void WeaponComponent::EmitProjectileNoise(const Vector3& point, Instance* struck, Instance* projectile,
                                          bool checkEquipped) {
  if (data == nullptr) return;
  ProjectileComponent* flying = FindProjectileComponent(projectile);
  float radius = -1.0f;
  uint8_t flag = 0;
  float value = 0.0f;
  if (flying != nullptr && flying->data != nullptr) {
    radius = flying->data->noiseRadius;
    flag = flying->data->noiseFlag;
    value = flying->data->noiseValue;
  }
  // A negative radius means the projectile names none, so the weapon's is used. Flag and value
  // move as a pair: a projectile with radius -1 and flag 1 keeps its own flag and value and takes
  // just the weapon's radius.
  if (radius < 0.0f) {
    radius = data->noiseRadius;
    if (flag == 0) {
      flag = data->noiseFlag;
      value = data->noiseValue;
    }
  }
  if (flying != nullptr && (flying->flags & ProjectileComponent::kNoiseEmitted) != 0) return;
  // A radius of 0 still goes out when the flag is set.
  if (!(radius > 0.0f) && flag == 0) return;
  if (struck != nullptr && (struck->flags & Instance::kNpcFlag) != 0) return;
  if (flying != nullptr && (flying->extraFlags & ProjectileComponent::kExtraStruckNpc) != 0) return;
  Instance* holder = GetHolder();
  if (checkEquipped) {
    const InventoryComponent* inventory = FindInventoryComponent(holder);
    const WeaponLoadout* equipped = inventory != nullptr ? inventory->GetEquippedLoadoutEntry() : nullptr;
    if (equipped != nullptr && equipped->noLandingNoise != 0) return;
  }
  BattleStimulus stimulus{};  // Init keeps the flag bits above bit 1: they start clear
  // With a projectile, the projectile is passed here and the holder becomes the other party;
  // without one, the holder is passed and the struck instance is the other.
  stimulus.Init(kLandingNoiseStimulus, flying != nullptr ? projectile : holder, radius);
  stimulus.other = flying != nullptr ? holder : struck;
  stimulus.position = point;
  stimulus.value = value;
  // Only bit 0 of the noise flag is carried over; a flag of 2 gets past the test above but leaves
  // this bit clear.
  stimulus.flags |= BattleStimulus::kPositionSet | ((flag & 1) != 0 ? kStimulusNoiseBit : 0);
  GetBattleStimulusSink().Broadcast(stimulus);
  // Marked only after the broadcast, so a call that returned early does not use up the
  // projectile's single noise.
  if (flying != nullptr) flying->flags |= ProjectileComponent::kNoiseEmitted;
}

}  // namespace zyn
