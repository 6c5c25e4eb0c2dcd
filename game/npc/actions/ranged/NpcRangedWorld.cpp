/*
 * Reads and writes the weapon component afresh on each call and turns throwable use into notices
 * sent to the object, so the default keeps no state between calls. The accessor at the end places
 * that default in the service slot.
 */
#include "game/npc/actions/ranged/NpcRangedWorld.h"

#include "game/components/weapons/WeaponComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/actions/ranged/ThrowableSource.h"

namespace {

/// The magazine sizes that count as a weapon's magazine.
constexpr int32_t kLeastMagazine = 2, kMostMagazine = 250;
constexpr uint32_t kMagazineSlots = 2;  // the hand, then the second slot

}  // namespace

bool LeastNpcRangedWorld::HasWeapon(NpcComponent& npc) { return HeldWeapon(npc.instance, false) != nullptr; }

int32_t LeastNpcRangedWorld::LoadedRounds(NpcComponent& npc) {
  const zyn::WeaponComponent* weapon = HeldWeapon(npc.instance, false);
  return weapon != nullptr ? weapon->loadedShots : 0;
}

// Can describe a different weapon from LoadedRounds, which reads only the held one: with capacity
// 1 in the hand and 30 in the second slot, this returns 30.
int32_t LeastNpcRangedWorld::MagazineCapacity(NpcComponent& npc) {
  for (uint32_t slot = 0; slot < kMagazineSlots; ++slot) {
    const zyn::WeaponComponent* weapon = zyn::FindWeaponComponent(npc.GetItemInstance(slot));
    const int32_t capacity = weapon != nullptr ? weapon->GetCapacity() : 0;
    if (capacity >= kLeastMagazine && capacity <= kMostMagazine) return capacity;
  }
  return 0;
}

void LeastNpcRangedWorld::TopUpMagazine(NpcComponent& npc, int32_t rounds) {
  // Only ever raises the count: 12 loaded rounds stay 12 when 8 are asked for.
  if (zyn::WeaponComponent* weapon = HeldWeapon(npc.instance, false); weapon != nullptr && weapon->loadedShots < rounds)
    weapon->loadedShots = rounds;
}

bool LeastNpcRangedWorld::BeginThrowableUse(NpcComponent& npc, zyn::Instance& object) {
  // Checked before the notice, so a refused object hears nothing.
  if (ThrowableSourceOf(npc, &object) == nullptr) return false;
  npc.NotifyInteraction(&object, npc.instance, NpcComponent::kInteractionHeld);
  return true;
}

void LeastNpcRangedWorld::EndThrowableUse(NpcComponent& npc, zyn::Instance& object, bool completed) {
  npc.NotifyInteraction(&object, npc.instance,
                        completed ? NpcComponent::kInteractionCompleted : NpcComponent::kInteractionAborted);
}

zyn::ServiceSlot<NpcRangedWorld>& NpcRangedWorldSlot() {
  // Declared before the slot, which is constructed from it; both are built on the first call.
  static LeastNpcRangedWorld least;
  static zyn::ServiceSlot<NpcRangedWorld> slot(least);
  return slot;
}
