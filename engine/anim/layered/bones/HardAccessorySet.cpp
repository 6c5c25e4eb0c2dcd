/*
 * Ties a list of accessory bodies to one instance and hands it to the component array as an
 * untyped pointer. Creation validates the definition against the owner's object data before
 * building bodies from the transform's matrices. Each update steps the bodies in those matrices,
 * then marks whatever depends on them as changed.
 */
#include "engine/anim/layered/bones/HardAccessorySet.h"

#include <algorithm>

#include "engine/core/log/Log.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

const char* OwnerName(const Instance& owner) {
  return owner.objectData != nullptr && owner.objectData->name != nullptr ? owner.objectData->name : "an instance";
}

// The owner's object data as loaded, or an empty extent.
AnimDataExtent ObjectDataOf(const Instance& owner) {
  if (owner.objectData == nullptr) return {0, 0};
  const ObjectRecord* record = FindObjectRecord(owner.objectData->objectId);
  if (record == nullptr || record->data == nullptr) return {0, 0};
  const auto begin = reinterpret_cast<uintptr_t>(record->data);
  // A recorded size below that of the section header, such as 0, counts as the header's size.
  return {begin, begin + std::max<uint32_t>(record->dataSize, sizeof(ObjectSectionData))};
}

void MarkForRebuild(Instance* instance) {
  if (TransformComponent* transform = TransformComponent::Of(instance)) transform->flags |= TransformComponent::kDirty;
}

}  // namespace

// The transform is needed first, since its matrix count bounds the bone indices, and the
// definition must lie inside the data before its fields are read. One bad description refuses the
// whole set, while a count of 0 gives an empty set, not null.
std::unique_ptr<HardAccessorySet> HardAccessorySet::Create(Instance& owner, const HardAccessoryDefinition* definition,
                                                           const AnimDataExtent& data) {
  const TransformComponent* transform = TransformComponent::Of(&owner);
  if (transform == nullptr || transform->current == nullptr) {
    Log("HardAccessory: %s has no bone matrices; no accessories", OwnerName(owner));
    return nullptr;
  }
  if (definition == nullptr || !data.Holds(definition, sizeof(HardAccessoryDefinition))) {
    Log("HardAccessory: the definition of %s lies outside its object data", OwnerName(owner));
    return nullptr;
  }
  const AccessoryCheck check =
      CheckHardAccessories(definition->descriptions.Get(), definition->count, data, transform->matrixCount);
  if (check != AccessoryCheck::kGood) {
    Log("HardAccessory: the accessories of %s are refused: %s", OwnerName(owner), AccessoryCheckName(check));
    return nullptr;
  }
  auto set = std::make_unique<HardAccessorySet>();
  // The handle is kept instead of a pointer, so each update looks the owner up again and can find
  // it gone.
  set->owner = owner.handle;
  SetUpHardAccessories(definition->descriptions.Get(), definition->count, transform->current, transform->matrixCount,
                       &set->bodies);
  return set;
}

void HardAccessorySet::Update(float dt) {
  Instance* instance = GetInstance(owner);
  TransformComponent* transform = TransformComponent::Of(instance);
  if (transform == nullptr || transform->current == nullptr) return;
  UpdateHardAccessories(&bodies, transform->current, transform->matrixCount, dt);
  // With the new rotation in the previous matrix too, the two frames differ at this bone by its
  // move but not by a turn.
  if (transform->previous != nullptr) {
    for (const HardAccessoryBody& body : bodies) {
      if (body.bone < 0 || static_cast<uint32_t>(body.bone) >= transform->matrixCount) continue;
      Matrix& previous = transform->previous[body.bone];
      previous.FromQuaternionTranslation(body.orientation, previous.GetTranslation());
    }
  }
  InstanceTransformPartsSlot().Get().MarkDrawableTransformDirty(*instance);
  transform->flags |= TransformComponent::kDirty;
  // Only direct children are marked here, not their own children. The walk follows the sibling
  // links and ends at a child without a hierarchy component.
  if (const HierarchyComponent* links = HierarchyComponent::Of(instance)) {
    for (Instance* child = links->firstChild; child != nullptr;) {
      MarkForRebuild(child);
      const HierarchyComponent* childLinks = HierarchyComponent::Of(child);
      child = childLinks != nullptr ? childLinks->nextSibling : nullptr;
    }
  }
}

// Ownership passes to the caller as a plain pointer, which must come back through
// DestroyHardAccessorySet; a null result is accepted there and by the update.
void* SetUpHardAccessorySet(Instance& owner, const void* definition) {
  return HardAccessorySet::Create(owner, static_cast<const HardAccessoryDefinition*>(definition), ObjectDataOf(owner))
      .release();
}

void UpdateHardAccessorySet(void* set, float dt) {
  if (set != nullptr) static_cast<HardAccessorySet*>(set)->Update(dt);
}

void DestroyHardAccessorySet(void* set) { delete static_cast<HardAccessorySet*>(set); }

}  // namespace zyn
