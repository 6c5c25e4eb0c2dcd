/*
 * Turns an attack's collision selection into switched primitives on the character and on the items
 * it carries. SetAttackCollision works out which of the three targets are meant, gets the items
 * from GetCarriedItems and passes each one to SwitchSelection. Switched items are also sent an
 * event. ClearWeaponCollision takes no selection: it clears the weapon primitives of every group,
 * so it needs no memory of what was switched on.
 */
#include "game/player/melee/MeleeCollision.h"

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/parts/PrimitiveSwitches.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/Player.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/objects/NpcItemSlots.h"

namespace zyn {

namespace {
/// The last selection target of selector 1 (0 both items, 1 the character, 2 both and the
/// character, 3 the first item, 4 the second).
constexpr uint32_t kSecondItem = 4;
/// Any surface type.
constexpr int32_t kAnySurface = -1;

void SwitchSelection(Instance& instance, const AttackCollisionSelection& selection, bool on, int32_t surface) {
  const PrimitiveSelector selector{static_cast<int32_t>(selection.selector), selection.kindOrGroup, selection.subgroup};
  SetCollisionPrimFlagsByPrimitive(instance, on, selector, surface, false);
}
}  // namespace

// Both outputs are nulled before anything else, so each early return leaves them defined.
void GetCarriedItems(Instance* character, Instance** first, Instance** second) {
  *first = nullptr;
  if (second != nullptr) *second = nullptr;
  if (const Player* player = MeleePlayerOf(character)) {
    const InventoryComponent* inventory = player->inventory;
    if (inventory == nullptr) return;
    // A hand-0 object counts only if it has a weapon component; otherwise the carried portable
    // takes its place, which may be null.
    Instance* hand = inventory->GetCarriedObject(0);
    *first = hand != nullptr && FindWeaponComponent(hand) != nullptr ? hand : player->GetCarriedPortable();
    if (second != nullptr) {
      // The portable chosen as first item may also be the hand-1 object. Dropping the duplicate
      // keeps one instance from being switched and sent its event twice.
      Instance* other = inventory->GetCarriedObject(1);
      *second = other != *first ? other : nullptr;
    }
    return;
  }
  if (MeleeNpcOf(character) == nullptr) return;
  *first = GetNpcItemSlots().GetItemInstance(*character, 0);
  if (second != nullptr) *second = GetNpcItemSlots().GetItemInstance(*character, 1);
}

void SetAttackCollision(Instance* character, const AttackCollisionSelection* selection, bool on) {
  if (character == nullptr || selection == nullptr) return;
  // Selector 1 names its targets: {the character, the first item, the second item}.
  struct Targets {
    bool self, first, second;
  };
  // Indexed by the selection's target. Target 3 gives {false, true, false}, so only the first item
  // is switched.
  static constexpr Targets kGroupTargets[] = {
      {false, true, true}, {true, false, false}, {true, true, true}, {false, true, false}, {false, false, true}};
  // Selectors other than kGroup ignore the target and act on the character alone.
  Targets targets{true, false, false};
  if (selection->selector == AttackCollisionSelection::kGroup) {
    // An unknown target changes nothing; this test also keeps the table index in range.
    if (selection->target > kSecondItem) return;
    targets = kGroupTargets[selection->target];
  }
  // On the character only weapon-surface primitives are switched, while the items below are
  // switched whatever their surface type.
  if (targets.self) SwitchSelection(*character, *selection, on, kWeaponSurfaceType);
  if (!targets.first && !targets.second) return;
  Instance* items[2];
  GetCarriedItems(character, &items[0], &items[1]);
  const bool wanted[2] = {targets.first, targets.second};
  for (int i = 0; i < 2; ++i) {
    if (items[i] == nullptr || !wanted[i]) continue;
    SwitchSelection(*items[i], *selection, on, kAnySurface);
    // The event follows the switch, so an item that handles it finds its primitives already
    // changed.
    GetEventManager()->SendMessage(items[i], on ? kCollideDamageEvent : kCollideNoDamageEvent, 0);
  }
}

void ClearWeaponCollision(Instance* character) {
  Instance* weapons[2] = {nullptr, nullptr};
  if (MeleePlayerOf(character) != nullptr) {
    // A player has one weapon to clear, the equipped item, so the second entry stays null and the
    // loop skips it.
    weapons[0] = GetMeleeItem(character);
  } else if (MeleeNpcOf(character) != nullptr) {
    weapons[0] = GetMeleeNpcs().WeaponInstance(*character, 0);
    weapons[1] = GetMeleeNpcs().WeaponInstance(*character, 1);
  }
  for (Instance* weapon : weapons) {
    if (weapon != nullptr) SetCollisionPrimFlags(*weapon, false, kAnyPrimitiveGroup, kWeaponSurfaceType, false);
  }
}

}  // namespace zyn
