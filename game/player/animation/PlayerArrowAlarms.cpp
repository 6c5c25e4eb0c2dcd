// The player's arrow alarm opcodes (122 to 126, 130, 131): her animation moves the arrow
// between her hand, the bow's nock and a paired enemy, and loads or drops it. The arrow item is
// her bow (item type 14); in a network session only the equipped weapon of type 14 or 21 is.
#include "engine/core/events/EventId.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/player/Player.h"
#include "game/player/animation/PlayerItemAlarms.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace player_arrow_alarms {

constexpr int32_t kArrowWeaponItemType = 14;
constexpr int32_t kOnlineArrowWeaponItemType = 21;
constexpr EventId kArrowMovedToEnemy = MakeEventId("arrowMovedToPairedEnemyBone");
// The payload's kind: the other side is named by its intro unique id.
constexpr int32_t kArrowMovedKind = 5;

struct ArrowMovedPayload {
  int32_t kind;
  uint32_t otherUniqueId;
};

struct ArrowItem {
  Instance* item = nullptr;
  WeaponComponent* weapon = nullptr;
  Instance* arrow = nullptr;  ///< the projectile the weapon holds, or null
};

bool FindArrowItem(const Player& player, ArrowItem* out) {
  const InventoryComponent* inventory = player.inventory;
  if (inventory == nullptr) return false;
  Instance* item = nullptr;
  if (GetPlayerNetwork().IsOffline()) {
    item = inventory->FindItemInstanceOfType(kArrowWeaponItemType);
  } else {
    const int32_t type = inventory->GetSlotItemType(inventory->currentSlotKey);
    if (type != kArrowWeaponItemType && type != kOnlineArrowWeaponItemType) return false;
    item = inventory->GetEquippedWeapon();
  }
  WeaponComponent* weapon = FindWeaponComponent(item);
  if (weapon == nullptr) return false;
  out->item = item;
  out->weapon = weapon;
  out->arrow = FindInstance(weapon->loadedProjectile.slotIndex, weapon->loadedProjectile.uniqueId);
  return true;
}

void SetHandHold(WeaponComponent& weapon, bool on) {
  weapon.handFlags = on ? weapon.handFlags | WeaponComponent::kArrowInHand
                        : weapon.handFlags & static_cast<uint8_t>(~WeaponComponent::kArrowInHand);
}

// The weapon's load request: 1 asks its next update to load the next arrow, 0 withdraws it.
void LoadArrow(WeaponComponent& weapon, bool load) {
  if (load)
    weapon.ReloadOnHost();
  else
    weapon.carryFlags &= static_cast<uint16_t>(~kCarryLoadNextProjectile);
}

// Hangs the arrow by marker on the parent's segment (bones allowed: a negative index is a
// model segment).
void AttachArrowByMarker(Instance& arrow, Instance* parent, int32_t segment) {
  HierarchyComponent* links = HierarchyComponent::Of(&arrow);
  if (links == nullptr) return;
  links->Detach();
  NamedAttachRequest request;
  request.parent = parent;
  request.parentMarker = {0, static_cast<int16_t>(segment)};
  links->AttachToNamed(request);
}

// Opcodes 122 and 123: the bow gives up the arrow on its nock unless her hand holds it, loads
// one, and the loaded arrow goes to her hand.
void ArrowToHand(Player& player, const ArrowItem& bow, int32_t arg, bool obeyStateControl) {
  WeaponComponent& weapon = *bow.weapon;
  if ((weapon.handFlags & WeaponComponent::kArrowInHand) == 0) weapon.DropLoadedProjectile();
  LoadArrow(weapon, true);
  Instance* arrow = FindInstance(weapon.loadedProjectile.slotIndex, weapon.loadedProjectile.uniqueId);
  if (arrow != nullptr) AttachArrowByMarker(*arrow, player.instance, arg > 0 ? arg : weapon.GetAnimSetIndex());
  SetHandHold(weapon, !obeyStateControl);
}

// Opcodes 125 and 126: the arrow goes to the enemy her paired animation plays against, and
// both learn of it.
void ArrowToPairedEnemy(Player& player, const ArrowItem& bow, int32_t arg, bool byBone) {
  StateControl* first = player.stateControl != nullptr ? player.stateControl->Controller(0) : nullptr;
  Instance* enemy = first != nullptr ? FindInstance(first->pairedEnemy.slotIndex, first->pairedEnemy.uniqueId) : nullptr;
  HierarchyComponent* links = HierarchyComponent::Of(bow.arrow);
  if (enemy != nullptr && links != nullptr) {
    links->Detach();
    const uint8_t kind = byBone ? kSegmentBone : kSegmentModel;
    if (arg >= 0)
      links->AttachTo(enemy, kind, static_cast<int16_t>(arg), kSegmentBone, 0);
    else
      links->AttachKeepingOffset(enemy, kind, static_cast<int16_t>(-arg), kSegmentBone, 0);
    const ArrowMovedPayload toArrow = {kArrowMovedKind, enemy->uniqueId};
    const ArrowMovedPayload toEnemy = {kArrowMovedKind, bow.arrow->uniqueId};
    Instance::SendMessage(bow.arrow, kArrowMovedToEnemy, &toArrow);
    Instance::SendMessage(enemy, kArrowMovedToEnemy, &toEnemy);
  }
  SetHandHold(*bow.weapon, false);
  bow.weapon->aimValues[0] = 0.0f;
  bow.weapon->aimValues[1] = 0.0f;
}

}  // namespace player_arrow_alarms

using namespace player_arrow_alarms;

bool HandleArrowAlarm(Player& player, uint16_t opcode, int32_t argument) {
  ArrowItem bow;
  switch (opcode) {
    case 122:
    case 123:
      if (FindArrowItem(player, &bow)) ArrowToHand(player, bow, argument, opcode == 123);
      return true;
    case 124:
      if (FindArrowItem(player, &bow) && bow.arrow != nullptr) {
        AttachArrowByMarker(*bow.arrow, bow.item, argument > 0 ? argument : bow.weapon->nockSegment);
        SetHandHold(*bow.weapon, false);
      }
      return true;
    case 125:
    case 126:
      if (FindArrowItem(player, &bow) && bow.arrow != nullptr) ArrowToPairedEnemy(player, bow, argument, opcode == 125);
      return true;
    case 130:
      if (FindArrowItem(player, &bow) && bow.arrow == nullptr) {
        bow.weapon->SetLoadedAmmoShown(true);
        SetHandHold(*bow.weapon, false);
      }
      return true;
    case 131:
      if (FindArrowItem(player, &bow)) {
        SetHandHold(*bow.weapon, false);
        LoadArrow(*bow.weapon, false);
        if (bow.arrow != nullptr) {
          if (HierarchyComponent* links = HierarchyComponent::Of(bow.arrow)) links->Detach();
          bow.weapon->DropLoadedProjectile();
        }
      }
      return true;
    default:
      return false;
  }
}

}  // namespace zyn
