// What an NPC picks up, lets go of and makes in its hands: items attach to its bones (an
// inventory member learns its holder instead), released items go back to the world or to
// their previous holder, and held objects are born on it from a resource.
#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/components/families/portable/Portable.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryMemberComponent.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/body/NpcBodyStats.h"
#include "game/npc/body/NpcHeldItemWorld.h"

namespace {

// The collision group an item in hand switches off, and the kind of it a release also wakes.
constexpr int32_t kHeldCollisionGroup = 1;
constexpr int32_t kHeldCollisionKind = 5;
static_assert(zyn::kObjectPickupId == zyn::kMsgWeaponTake, "portables and weapons hear one pickup");

bool SelectsPrimary(const NpcComponent& npc) {
  return npc.npcData != nullptr && npc.weaponIds[NpcComponent::kCurrentWeaponEntry] == npc.npcData->defaultWeaponId;
}

void EnableHeldCollision(zyn::Instance& item) {
  NpcHeldItemWorld& world = GetNpcHeldItemWorld();
  world.EnableCollisionGroup(item, kHeldCollisionGroup, NpcHeldItemWorld::kAnyPrimitiveKind);
  world.EnableCollisionGroup(item, kHeldCollisionGroup, kHeldCollisionKind);
}

// One released piece: a member loses its holder (or goes back to the one before), a weapon is
// destroyed or thrown, anything else is dropped.
void ReleasePiece(NpcComponent& npc, zyn::Instance& piece, bool destroy, float speedX, float speedY, bool itself) {
  if (zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(&piece)) {
    zyn::WeaponComponent* weapon = zyn::FindWeaponComponent(&piece);
    zyn::Instance* previous = weapon != nullptr ? weapon->GetPreviousHolder() : nullptr;
    const bool handBack = npc.handOverToPreviousOwner && previous != nullptr && previous != npc.instance;
    member->SetHolder(handBack ? previous : nullptr, false);
  }
  if (zyn::WeaponComponent* weapon = zyn::FindWeaponComponent(&piece)) {
    if (destroy) {
      weapon->Deinit();
      if (!piece.IsDying()) zyn::KillInstance(piece);
    } else {
      weapon->Detach();
      weapon->EnterFreeState(speedX, speedY);
    }
  } else {
    // The drop's data word is the speed's whole part for the held object itself.
    const intptr_t word = itself ? static_cast<intptr_t>(static_cast<int32_t>(speedX)) : 0;
    zyn::Instance::SendMessage(&piece, zyn::kObjectDropId, reinterpret_cast<const void*>(word));
  }
  EnableHeldCollision(piece);
  ++GetNpcBodyStats().itemsReleased;
}

}  // namespace

zyn::ServiceSlot<NpcHeldItemWorld>& NpcHeldItemWorldSlot() {
  static LeastNpcHeldItemWorld least;
  static zyn::ServiceSlot<NpcHeldItemWorld> slot(least);
  return slot;
}

void NpcComponent::AttachItem(zyn::Instance& item, int32_t bone, bool enableCollision) {
  if (instance == nullptr) return;
  NpcHeldItemWorld& world = GetNpcHeldItemWorld();
  // One record serves both readers of the pickup: a weapon takes its whole word as the bone
  // of an NPC holder, a portable the low half.
  const int32_t segment = world.SegmentOfBone(*instance, bone);
  zyn::WeaponTakeRequest pickup = {};
  pickup.loadoutWord = segment;
  pickup.holder = instance;
  zyn::Instance::SendMessage(&item, zyn::kObjectPickupId, &pickup);
  if (zyn::InventoryMemberComponent* member = zyn::FindInventoryMemberComponent(&item)) {
    member->SetHolder(instance, false);
    member->SetSlotVariant(!SelectsPrimary(*this));
  } else if (zyn::HierarchyComponent* hierarchy = zyn::HierarchyComponent::Of(&item)) {
    if (hierarchy->parent != nullptr) hierarchy->Detach();
    hierarchy->AttachTo(instance, zyn::kSegmentKey, static_cast<int16_t>(segment), zyn::kSegmentBone, 0);
  }
  if (enableCollision) world.EnableCollisionGroup(item, kHeldCollisionGroup, NpcHeldItemWorld::kAnyPrimitiveKind);
}

void NpcComponent::ReleaseItems(zyn::Instance* held, bool destroy, float speedX, float speedY) {
  if (held == nullptr) return;
  // Sections first, the last one first, so that the object itself goes last.
  if (const zyn::UberObjectComposite* composite = zyn::UberObjectComposite::FromInstance(held)) {
    for (size_t i = composite->sections.size(); i-- > 0;) {
      zyn::Instance* section = zyn::GetInstance(composite->sections[i]);
      if (section != nullptr) ReleasePiece(*this, *section, destroy, speedX, speedY, false);
    }
  }
  ReleasePiece(*this, *held, destroy, speedX, speedY, true);
}

zyn::Instance* NpcComponent::SpawnHeldObject(uint32_t resourceId) {
  if (instance == nullptr || !active || instance->IsDying()) return nullptr;
  if (instance->parent != nullptr && instance->parent->IsDying()) return nullptr;
  NpcHeldItemWorld& world = GetNpcHeldItemWorld();
  zyn::Instance* made = world.BirthAttached(*instance, resourceId);
  if (made == nullptr) return nullptr;
  if (const zyn::UberObjectComposite* composite = zyn::UberObjectComposite::FromInstance(made)) {
    for (const zyn::InstanceHandle& handle : composite->sections) {
      zyn::Instance* section = zyn::GetInstance(handle);
      if (section != nullptr && world.UsableAsHeldItem(*section)) return section;
    }
  }
  return made;
}
