// The weapon instance's own messages and its answers to instance queries.
#include "game/components/weapons/WeaponMessages.h"

#include <cstring>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/core/math/Truncate.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/components/PortableComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/lifecycle/IntroRecordLookups.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/physics/PhysicsBody.h"
#include "game/components/HiddenAndIntangible.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/neighbours/WeaponFireNeighbour.h"
#include "game/components/projectiles/ProjectileLife.h"
#include "game/components/weapons/WeaponChain.h"
#include "game/components/weapons/ShotData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponParts.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/effects/PhysicsPushMessage.h"

namespace zyn {

namespace weapon_messages {

/// Ids consumed without action.
constexpr uint32_t kIgnoredMessages[2] = {0xA98A1911, 0xC315D4EE};
/// Queries of the weapon.
constexpr uint32_t kQueryEventFlags = 3;
constexpr uint32_t kQueryFireByte = 48;
constexpr uint32_t kQueryItemDefinition = 49;
constexpr uint32_t kQueryItemDefinitionToo = 50;
constexpr uint32_t kQueryDataAt560 = 51;
constexpr uint32_t kQueryDataAt616 = 52;
constexpr uint32_t kQueryData = 53;
constexpr uint32_t kQueryFrameFlag = 55;
constexpr uint32_t kQueryAmmoData = 58;
constexpr uint32_t kQueryPortable = 87;
/// The holder's stock of the current ammunition / the shots loaded, for the loadout slot in
/// the query's argument (a hand, any other value the selected loadout); without an argument
/// the stock of the selected loadout and the shots of hand 0.
constexpr uint32_t kQueryAmmoStock = 88;
constexpr uint32_t kQueryLoadedShots = 89;
constexpr int32_t kSelectedLoadoutSlot = -1;
constexpr uint32_t kQueryClipLimit = 90;
constexpr uint32_t kQueryHasParent = 101;
/// The weapon's embedded transform record, whose offset kMsgAddOffset moves.
constexpr uint32_t kQueryTransformRecord = 66;
/// The instance query whose flags say a removed weapon goes back to its placement instead.
constexpr uint32_t kQueryInstanceFlags = 2;
constexpr uintptr_t kReturnsToPlacement = 0x4000;
/// The collision group a carried weapon's and a launched projectile's primitives belong to,
/// and the bits the restore message takes from their first and second flag bytes.
constexpr uint8_t kCarriedCollisionGroup = 9;
constexpr uint8_t kPrimContactBit = 0x01;
constexpr uint8_t kPrimSecondByteBit = 0x02;
/// The event flag of query 3: an animation of the weapon ended.
constexpr uint32_t kEventAnimationEnded = 0x100000;
constexpr size_t kDataSubRecordA = 560;
constexpr size_t kDataSubRecordB = 616;

/// A game-flag bit message: bit n (0 to 6) of the instance's game flags; others change nothing.
void ChangeGameFlagBit(Instance& weapon, const void* data, bool set) {
  if (data == nullptr || weapon.gameFlags == nullptr) return;
  int32_t bit = 0;
  std::memcpy(&bit, data, sizeof bit);
  if (bit < 0 || static_cast<uint32_t>(bit) >= kWeaponGameFlagBits) return;
  const uint32_t mask = 1u << bit;
  weapon.gameFlags->gameFlags = set ? (weapon.gameFlags->gameFlags | mask) : (weapon.gameFlags->gameFlags & ~mask);
}

void SetHidden(Instance& weapon, bool hidden) {
  if (ObjectComponent* object = FindObjectComponent(weapon.handle.slotIndex, weapon.handle.uniqueId))
    object->SetDisabled(hidden);
}

/// The primitives of group 9 in the instance's current collision table lose bit 0 of their
/// first flag byte and bit 1 of their second.
void RestoreCollision(Instance& weapon) {
  const CollideComponent* collide = FindCollideComponent(&weapon);
  CollisionSet* set = collide != nullptr ? collide->GetCurrentCollisionSet() : nullptr;
  if (set == nullptr) return;
  for (uint32_t i = 0; i < set->count; ++i) {
    CollisionPrimRef& entry = set->entries[i];
    if (CollisionPrimRef::GetGroup(entry) != kCarriedCollisionGroup) continue;
    entry.tag0 = static_cast<uint8_t>(entry.tag0 & ~kPrimContactBit);
    entry.tag1 = static_cast<uint8_t>(entry.tag1 & ~kPrimSecondByteBit);
  }
}

/// The loadout slot a count query names: its argument word, else `fallback`.
int32_t QueriedSlot(int32_t fallback) {
  const void* argument = Instance::QueryData();
  if (argument == nullptr) return fallback;
  int32_t slot = 0;
  std::memcpy(&slot, argument, sizeof slot);
  return slot;
}

PhysicsBody* BodyOf(const Instance& weapon) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&weapon);
  return rigid != nullptr ? rigid->body : nullptr;
}

/// A weapon that returns to its placement is detached and, while its unit is loaded, put back
/// where its placement record stands, in that unit again; otherwise (its state kept for the
/// unit's pool) and without the query flag it is removed.
void ReturnOrRemove(Instance& weapon) {
  if ((Instance::Query(&weapon, kQueryInstanceFlags) & kReturnsToPlacement) != 0) {
    GetWeaponParts().Detach(weapon);
    StreamComponent* stream = GetStreamComponent(&weapon);
    if (const IntroRecord* placement =
            stream != nullptr ? FindUnitIntro(stream->placementUnitId, weapon.uniqueId) : nullptr) {
      weapon.position = IntroVector(placement->position);
      weapon.SetRotation(IntroRotation(*placement));
      // Back at its placement it is in its placement's unit again.
      if (stream->currentUnitId != stream->placementUnitId) {
        stream->previousUnitId = stream->currentUnitId;
        stream->currentUnitId = stream->placementUnitId;
      }
      return;
    }
    if (ObjectComponent* object = GetObjectComponent(&weapon)) object->stateFlags |= ObjectComponent::kSavesToPool;
  }
  QueueInstanceRemoval(weapon);
}

/// Shown again with an empty clip: the holder's inventory re-evaluates its active slot (a
/// player's HUD refreshed).
void ShowItem(Instance& weapon, const WeaponComponent& component) {
  SetHidden(weapon, false);
  if (component.loadedShots >= 1) return;
  Instance* holder = component.GetHolder();
  InventoryComponent* inventory = FindInventoryComponent(holder);
  if (inventory == nullptr) return;
  inventory->RefreshActiveSlot(false, GetPlayerNeighbour().IsPlayer(*holder), false);
}

/// Use messages forwarded to loaded ammunition instances, nested: data may link weapons in a
/// ring, which then stops here instead of overflowing the stack.
uint32_t g_forwardDepth = 0;  // main thread only

/// The holder fills a use request for the loaded instance: a player through its use request,
/// an NPC through its shot request; the request is then sent on to the instance.
void ForwardUse(WeaponComponent& component, Instance& loaded, WeaponShotParams& request) {
  if (g_forwardDepth >= WeaponChain::kCapacity) return;
  if (Instance* holder = component.GetHolder()) {
    WeaponFireNeighbour& game = GetWeaponFireNeighbour();
    if (GetPlayerNeighbour().IsPlayer(*holder)) {
      game.PreparePlayerUseRequest(*holder, loaded, request);
    } else if ((holder->flags & Instance::kNpcFlag) != 0) {
      game.FillNpcShotRequest(*holder, request);
    }
  }
  ++g_forwardDepth;
  Instance::SendMessage(&loaded, kMsgUseItem, &request);
  --g_forwardDepth;
}

/// The use message: a weapon that fires through its loaded ammunition hands a copy of the
/// caller's request to the instance loaded for its current kind (nothing without one);
/// others fire the copy (the caller's record stays as sent).
void UseItem(WeaponComponent& component, const void* data) {
  WeaponShotParams request = data != nullptr ? *static_cast<const WeaponShotParams*>(data) : WeaponShotParams{};
  if (component.ammoLinkFlag == 0) {
    component.UseRequest(request);
    return;
  }
  if (Instance* loaded = component.GetLinkedWeaponInstance(component.ammoKey))
    ForwardUse(component, *loaded, request);
}

/// The secondary use: the kind-3 ammunition's loaded instance takes a use request filled for
/// it; without one the weapon takes the use message itself; a disabled kind-3 record does
/// nothing.
void UseSecondary(WeaponComponent& component, Instance& weapon, const void* data) {
  const WeaponAmmoSlot* record = component.FindAmmoLink(component.GetSelectedLoadout(), kSecondaryAmmoKind);
  if (record != nullptr && record->usesInventory == 0) return;
  Instance* loaded = component.GetLinkedWeaponInstance(kSecondaryAmmoKind);
  if (loaded == nullptr) {
    Instance::SendMessage(&weapon, kMsgUseItem, data);
    return;
  }
  WeaponShotParams request = data != nullptr ? *static_cast<const WeaponShotParams*>(data) : WeaponShotParams{};
  ForwardUse(component, *loaded, request);
}

}  // namespace weapon_messages

using namespace weapon_messages;

void HandleWeaponMessage(Instance& weapon, uint32_t messageId, const void* data) {
  WeaponComponent* component = FindWeaponComponent(&weapon);
  if (component == nullptr) return;
  switch (messageId) {
    case kMsgShowItem:
      ShowItem(weapon, *component);
      break;
    case kMsgHideItem:
      SetHidden(weapon, true);
      break;
    case kMsgUseItem:
      UseItem(*component, data);
      break;
    case kMsgUseSecondary:
      UseSecondary(*component, weapon, data);
      break;
    case kMsgRestoreCollision:
      RestoreCollision(weapon);
      break;
    case kMsgForwardToHolder:
      if (Instance* holder = component->GetHolder()) Instance::SendMessage(holder, messageId, data);
      break;
    case kMsgShowAttached:
      if ((component->carryFlags & kCarryKeepLoadedProjectile) == 0) {
        if (Instance* loaded = GetInstance(component->loadedProjectile)) Instance::SendMessage(loaded, messageId, data);
      }
      break;
    case kMsgSetAttachmentPoint:
      if (data != nullptr) {
        component->markerPoint = static_cast<const BulletStrikeNotice*>(data)->point;
        component->markerPoint.w = 0.0f;
      }
      break;
    case kMsgSetGameFlagBit:
    case kMsgClearGameFlagBit:
      ChangeGameFlagBit(weapon, data, messageId == kMsgSetGameFlagBit);
      break;
    case kMsgDetachWeapon:
      component->Detach();
      break;
    case kMsgSetPosition:
      if (data != nullptr) weapon.position = *static_cast<const Vector3*>(data);
      break;
    case kMsgSetRotation:
      if (data != nullptr) weapon.SetRotation(*static_cast<const Euler*>(data));
      break;
    case kMsgStowWeapon:
      component->Stow(true);
      break;
    case kMsgReturnOrRemove:
      ReturnOrRemove(weapon);
      break;
    case kMsgAddOffset:
      if (auto* record = reinterpret_cast<WeaponTransformRecord*>(component->Query(kQueryTransformRecord));
          record != nullptr && data != nullptr) {
        record->offset += *static_cast<const Vector3*>(data);
        record->offset.w = 0.0f;
      }
      break;
    case kMsgRemoveItem:
      QueueInstanceRemoval(weapon);
      break;
    case kMsgTopUpClip:
      component->TopUpClip();
      break;
    case kMsgBodyWake:
      if (PhysicsBody* body = BodyOf(weapon)) {
        if (data != nullptr)
          body->Wake();
        else
          body->Sleep();
      }
      break;
    case kPhysicsPushMessage:
      if (PhysicsBody* body = BodyOf(weapon); body != nullptr && data != nullptr)
        ApplyPhysicsPush(*body, *static_cast<const PhysicsPushMessage*>(data));
      break;
    default:
      // The ignored ids and every other one: the instance's default handling follows.
      break;
  }
}

uintptr_t WeaponComponent::Query(uint32_t queryId) {
  if (data == nullptr) return 0;
  const ItemDefinition* item = GetItemDefinition();
  const auto* bytes = reinterpret_cast<const uint8_t*>(data);
  switch (queryId) {
    case kQueryEventFlags:
      return instance != nullptr && GetWeaponParts().AnimationEnded(*instance) ? kEventAnimationEnded : 0;
    case kQueryFireByte:
      return item != nullptr ? item->fireByte : 0;
    case kQueryItemDefinition:
    case kQueryItemDefinitionToo:
      return reinterpret_cast<uintptr_t>(item);
    case kQueryDataAt560:
      return reinterpret_cast<uintptr_t>(bytes + kDataSubRecordA);
    case kQueryDataAt616:
      return reinterpret_cast<uintptr_t>(bytes + kDataSubRecordB);
    case kQueryData:
      return reinterpret_cast<uintptr_t>(data);
    case kWeaponQueryValueCurve:
      return static_cast<uintptr_t>(static_cast<uint32_t>(
          TruncateSaturated(EvaluateCurve(static_cast<float>(GetShellNeighbour().GameClockMs()) / 1000.0f))));
    case kQueryFrameFlag:
      return (carryFlags & kCarryFrameFlag) != 0 ? 1 : 0;
    case kWeaponQueryAmmoObject:
      return ammoObject;
    case kWeaponQueryAmmoSection:
      return UsesInventoryAmmo() && currentSlot != nullptr ? static_cast<uint32_t>(currentSlot->sectionIndex) : 0;
    case kQueryAmmoData:
      return reinterpret_cast<uintptr_t>(GetAmmoObjectData());
    case kQueryPortable:
      return reinterpret_cast<uintptr_t>(FindPortableComponent(instance));
    case kQueryAmmoStock:
      return static_cast<uint32_t>(GetSlotStock(QueriedSlot(kSelectedLoadoutSlot)));
    case kQueryLoadedShots:
      return static_cast<uint32_t>(GetSlotDisplayCount(QueriedSlot(0)));
    case kQueryClipLimit:
      return static_cast<uint32_t>(GetCapacity());
    case kQueryTransformRecord:
      return reinterpret_cast<uintptr_t>(&transform);
    case kQueryHasParent: {
      // Held: attached to a parent, or put away on its holder (hidden with its collision off).
      const HierarchyComponent* link = HierarchyComponent::Of(instance);
      if (link != nullptr && link->parent != nullptr) return 1;
      return instance != nullptr && HiddenAndIntangible(*instance) ? 1 : 0;
    }
    default:
      return 0;
  }
}

}  // namespace zyn
