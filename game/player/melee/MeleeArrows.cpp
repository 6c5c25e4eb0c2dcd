#include "game/player/melee/MeleeArrows.h"

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponParts.h"
#include "game/player/Player.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/services/objects/MeleeNpcs.h"

namespace zyn {

namespace {
/// 127 re-attaches keeping the arrow's place, 128 at the segment itself, 129 hands it over.
constexpr int16_t kAttachKeepingOffset = 127;
constexpr int16_t kHandOver = 129;
/// The attach kinds of a re-attached arrow: a player's (or a given) segment, an NPC's.
constexpr uint8_t kPlayerAttachKind = kSegmentModel;
constexpr uint8_t kNpcAttachKind = kSegmentKey;
/// The item type of the weapon whose animation set names a player's arrow segment.
constexpr int32_t kArrowBowItemType = 14;
/// Released into physics without speed limits and without a mesh drop value.
constexpr float kNoSpeedLimit = -1.0f;
constexpr int32_t kNoMeshDrop = -1;

/// The segment a player's arrow goes to: her bow's animation set; 0 without one.
int16_t PlayerArrowSegment(const Player& player) {
  const Instance* bow = player.inventory != nullptr ? player.inventory->FindItemInstanceOfType(kArrowBowItemType) : nullptr;
  const WeaponComponent* weapon = FindWeaponComponent(bow);
  return weapon != nullptr ? weapon->GetAnimSetIndex() : 0;
}
}  // namespace

Instance* FindAttachedProjectile(Instance* instance) {
  const HierarchyComponent* links = HierarchyComponent::Of(instance);
  Instance* child = links != nullptr ? links->firstChild : nullptr;
  while (child != nullptr && FindProjectileComponent(child) == nullptr) {
    const HierarchyComponent* childLinks = HierarchyComponent::Of(child);
    child = childLinks != nullptr ? childLinks->nextSibling : nullptr;
  }
  return child;
}

bool HandleArrowInstruction(Instance* instance, const ArrowInstruction& instruction) {
  const int16_t op = instruction.operation;
  if (op < kAttachKeepingOffset || op > kHandOver) return false;
  Instance* arrow = HierarchyComponent::Of(instance) != nullptr ? FindAttachedProjectile(instance) : nullptr;
  HierarchyComponent* arrowLinks = HierarchyComponent::Of(arrow);
  if (arrowLinks == nullptr) return true;
  arrowLinks->Detach();
  if (op == kHandOver) {
    GetWeaponParts().DropToPhysics(*arrow, kNoSpeedLimit, kNoSpeedLimit, kNoMeshDrop);
    AGValue character = AGValue::Unsigned(instance->uniqueId);
    GetEventManager()->SendByName(kArrowMovedToHandEvent, arrow, static_cast<int32_t>(sizeof character), &character, 0);
    return true;
  }
  uint8_t kind = kPlayerAttachKind;
  int16_t segment = static_cast<int16_t>(instruction.argument);
  if (instruction.argument == 0) {
    if (const Player* player = MeleePlayerOf(instance)) {
      segment = PlayerArrowSegment(*player);
    } else if (MeleeNpcOf(instance) != nullptr) {
      kind = kNpcAttachKind;
      segment = static_cast<int16_t>(GetMeleeNpcs().ArrowSegment(*instance));
    } else {
      return true;  // neither player nor NPC: the arrow stays detached
    }
  }
  if (op == kAttachKeepingOffset) {
    arrowLinks->AttachKeepingOffset(instance, kind, segment, kSegmentBone, kNoSegment);
  } else {
    arrowLinks->AttachTo(instance, kind, segment, kSegmentBone, kNoSegment);
  }
  return true;
}

}  // namespace zyn
