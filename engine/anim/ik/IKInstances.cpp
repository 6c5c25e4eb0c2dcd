/*
 * Ties IK components to placed instances: it makes and removes a component per owner, and answers
 * the solver side's questions from transform components. Creation reads the set-up out of the
 * object's data, finding it by name hash among the definition entries, then pairs it with the
 * current model's skeleton and the transform's matrices. Instances are looked up from their handle
 * on each call, so a handle that stops resolving yields null, false or no action.
 */
#include "engine/anim/ik/IKInstances.h"

#include <algorithm>

#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/instance/componentcore/ComponentRegistry.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

constexpr const char* kIKDefinitionName = "IKComponent";

// The object's IK set-up and the bytes of object data from it to the data's end; null when
// the object has none or its definition entries lie outside its data.
const IKSetupData* IKSetupOf(const Instance& owner, uint32_t* bytes) {
  if (owner.objectData == nullptr) return nullptr;
  const ObjectRecord* record = FindObjectRecord(owner.objectData->objectId);
  if (record == nullptr || record->data == nullptr) return nullptr;
  const auto begin = reinterpret_cast<uintptr_t>(record->data);
  // The extent covers at least the section header, so a recorded size of 0 still leaves room for
  // reading the description pointer's own struct.
  const AnimDataExtent extent = {begin, begin + std::max<uint32_t>(record->dataSize, sizeof(ObjectSectionData))};
  const ObjectDescription* description = record->data->description;
  if (!extent.Holds(description, sizeof(ObjectDescription))) return nullptr;
  const uint32_t count = description->componentEntryCount;
  const ComponentDefinitionEntry* entries = description->componentEntries;
  // The count comes from data, so its 64-bit byte total is compared with the whole extent before
  // the entries' own range is tested.
  if (count == 0 || uint64_t{count} * sizeof(ComponentDefinitionEntry) > extent.end - extent.begin ||
      !extent.Holds(entries, sizeof(ComponentDefinitionEntry) * count)) {
    return nullptr;
  }
  const void* setup = FindEntryByNameHash(entries, count, kIKDefinitionName);
  // Only the start address is tested here. The byte count passed out is what lets the set-up's own
  // blocks be bounded later.
  if (setup == nullptr || !extent.Holds(setup, 0)) return nullptr;
  *bytes = static_cast<uint32_t>(extent.end - reinterpret_cast<uintptr_t>(setup));
  return static_cast<const IKSetupData*>(setup);
}

TransformComponent* TransformOf(InstanceHandle handle) { return TransformComponent::Of(GetInstance(handle)); }

}  // namespace

IKComponent* StartIKInstance(IKComponentArray* array, Instance& owner) {
  if (array == nullptr) return nullptr;
  // A second start for the same owner returns the component it already has, without reading the
  // set-up again.
  if (IKComponent* existing = array->Find(owner.handle)) return existing;
  uint32_t bytes = 0;
  const IKSetupData* setup = IKSetupOf(owner, &bytes);
  const ObjectModel* model = CurrentModelRecord(owner);
  const TransformComponent* transform = TransformComponent::Of(&owner);
  // Bones index the matrices directly, so a transform with 40 matrices is refused for a model of
  // 41 bones.
  if (setup == nullptr || model == nullptr || model->bones == nullptr || transform == nullptr ||
      transform->current == nullptr || transform->matrixCount < model->boneCount) {
    return nullptr;
  }
  return array->Create(owner.handle, setup, bytes, model->bones.Get(), model->boneCount, transform->current);
}

void DestroyIKInstance(IKComponentArray* array, const Instance& owner) {
  if (array != nullptr) array->Remove(owner.handle);
}

Matrix* InstanceIKParts::BoneMatrices(InstanceHandle owner) {
  TransformComponent* transform = TransformOf(owner);
  return transform != nullptr ? transform->current : nullptr;
}

bool InstanceIKParts::BoneWorldMatrix(InstanceHandle target, int32_t bone, Matrix* out) {
  // The transform's current matrices are the bones' world matrices.
  const Matrix* matrix = TransformBoneMatrix(target, bone);
  if (matrix == nullptr) return false;
  *out = *matrix;
  return true;
}

const Matrix* InstanceIKParts::TransformBoneMatrix(InstanceHandle target, int32_t bone) {
  const TransformComponent* transform = TransformOf(target);
  // Valid bones run from 0 to matrixCount - 1; a negative one is caught before the unsigned
  // comparison.
  if (transform == nullptr || transform->current == nullptr || bone < 0 ||
      static_cast<uint32_t>(bone) >= transform->matrixCount) {
    return nullptr;
  }
  return transform->current + bone;
}

void InstanceIKParts::RefreshDrawable(InstanceHandle owner) {
  if (Instance* instance = GetInstance(owner)) InstanceTransformPartsSlot().Get().MarkDrawableTransformDirty(*instance);
}

void InstanceIKParts::UpdateAttachedChildren(InstanceHandle) {
  // Attached children follow their parent's matrices at the next transform rebuild.
}

}  // namespace zyn
