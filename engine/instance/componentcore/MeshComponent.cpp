/*
 * Switches the model an instance uses and keeps its matrices, rest pose and skeleton mark in step
 * with it. Model records come from the loaded data of the instance's object, so while that is not
 * loaded a switch does nothing. SetModel turns the record into a matrix count, which decides
 * whether the transform's matrices are allocated again. The instance's transform component has to
 * exist before the first switch, or the call returns without effect.
 */
#include "engine/instance/componentcore/MeshComponent.h"

#include <cmath>
#include <cstring>

#include "engine/instance/lifecycle/BirthDataHandlers.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceTransformParts.h"
#include "engine/instance/InstanceTransforms.h"
#include "engine/instance/objects/MeshCollisionTables.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

namespace {

// Bit of the object header's first flag word: the model's skeleton is not used as one.
constexpr uint32_t kHeaderNoSkeleton = 0x40000000;

bool IsSingleMatrix(const TransformComponent& transform) {
  return (transform.flags & TransformComponent::kSingleMatrix) != 0;
}

// Sizes the transform's matrices for a model needing `count` (root slot included unless
// single-matrix) and marks them for a first build.
void AllocateModelMatrices(Instance& owner, TransformComponent& transform, uint32_t count) {
  // `count` normally includes the root slot, so one comes off for the bones: 23 gives 22 bones and
  // a separate root. A count of 1 without the single-matrix flag still gives one bone and a root.
  const bool separateRoot = !(count <= 1 && IsSingleMatrix(transform));
  // A model without bones still gets one matrix: every instance has a world matrix.
  const uint32_t bones = separateRoot ? (count > 1 ? count - 1 : 1) : (count > 0 ? count : 1);
  transform.AllocateMatrices(bones, separateRoot);
  transform.flags |= TransformComponent::kPreviousInvalid | TransformComponent::kCopyToPrevious;
  InstanceTransformPartsSlot().Get().MarkDrawableTransformDirty(owner);
}

void SetSkeletonMark(const Instance& owner, TransformComponent& transform, const ObjectModel& model) {
  const uint32_t header = owner.objectData != nullptr ? owner.objectData->headerFlags : 0;
  transform.hasSkeleton = model.boneCount >= 2 && (header & kHeaderNoSkeleton) == 0 ? 1 : 0;
}

}  // namespace

ComponentTable<MeshComponent>& MeshComponentTable() {
  static ComponentTable<MeshComponent> table;
  return table;
}

MeshComponent* MeshComponent::Create(Instance& owner) {
  MeshComponent* component = MeshComponentTable().Add(owner.handle.slotIndex, owner.handle.uniqueId);
  if (component != nullptr) component->owner = &owner;
  return component;
}

MeshComponent* MeshComponent::Of(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return MeshComponentTable().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

// Follows the base model, so changing only the shown model leaves the collision entry the same.
CollisionSet* MeshComponent::GetCollisionEntry() const {
  if (owner == nullptr || baseModel < 0) return nullptr;
  return MeshCollisionTablesSlot().Get().TableOf(*owner, static_cast<uint32_t>(baseModel));
}

const ObjectModel* InstanceModelRecord(const Instance& instance, int32_t index) {
  if (instance.objectData == nullptr || index < 0) return nullptr;
  const ObjectSectionData* data = GetLoadedObjectData(instance.objectData->objectId);
  if (data == nullptr || data->models == nullptr || static_cast<uint32_t>(index) >= data->modelCount) return nullptr;
  return data->models[index].Get();
}

const ObjectModel* CurrentModelRecord(const Instance& instance) {
  const MeshComponent* mesh = MeshComponent::Of(&instance);
  return mesh != nullptr ? InstanceModelRecord(instance, mesh->currentModel) : nullptr;
}

// A bone list, when present, replaces the full bone count. With 20 bones and 2 extra matrices the
// result is 23; one bone on a single-matrix transform gives 1, extra matrices left out.
uint32_t ModelMatrixCount(const ObjectModel& model, bool singleMatrix) {
  const uint32_t bones = model.boneListCount != 0 ? model.boneListCount : model.boneCount;
  if (bones <= 1 && singleMatrix) return bones;
  return bones + model.extraMatrixCount + 1;
}

void MeshComponent::SetModel(int32_t index) {
  const ObjectModel* next = InstanceModelRecord(*owner, index);
  TransformComponent* transform = TransformComponent::Of(owner);
  if (next == nullptr || transform == nullptr) return;
  const int8_t model = static_cast<int8_t>(index);
  const uint32_t count = ModelMatrixCount(*next, IsSingleMatrix(*transform));
  // Tested before the base model is compared: baseModel starts at 0, so a first SetModel(0) would
  // otherwise pass for a repeat and leave the instance without matrices.
  if (transform->current == nullptr) {
    AllocateModelMatrices(*owner, *transform, count);
    baseModel = currentModel = model;
    BuildRestPoseMatrices(*owner);
  } else if (model == baseModel) {
    currentModel = model;
  } else {
    // Looked up before baseModel is overwritten, since both the count comparison and the callback
    // need the old record.
    const ObjectModel* previous = InstanceModelRecord(*owner, baseModel);
    const uint32_t previousCount = previous != nullptr ? ModelMatrixCount(*previous, IsSingleMatrix(*transform)) : 0;
    baseModel = currentModel = model;
    if (count != previousCount) {
      AllocateModelMatrices(*owner, *transform, count);
      BuildRestPoseMatrices(*owner);
    }
    if (modelChanged != nullptr) modelChanged(owner, previous, next, modelChangedUserData);
  }
  SetSkeletonMark(*owner, *transform, *next);
}

bool MeshComponent::IsGroupHidden(uint32_t group) const {
  // Numbers outside 1 to 64 have no bit and read as visible. Group 32 is bit 31 of the low words,
  // group 33 bit 0 of the high word.
  if (group == 0 || group > 64) return false;
  const uint32_t bit = (group - 1) % 32;
  const uint32_t word = group <= 32 ? (hiddenGroupsLowA | hiddenGroupsLowB) : hiddenGroupsHigh;
  return ((word >> bit) & 1u) != 0;
}

int32_t RemapSegmentIndex(const Instance& instance, int32_t index) {
  const ObjectModel* model = CurrentModelRecord(instance);
  if (model == nullptr || model->segmentRemap == nullptr) return index;
  const uint8_t* triple = model->segmentRemap.Get();
  // A zero count ends the table early. With the triple {4, 10, 3}, index 5 becomes 11 and 11
  // becomes 5, while 7 falls outside both ranges.
  for (uint32_t i = 0; i < kMaxSegmentRemapTriples && triple[2] != 0; ++i, triple += kSegmentRemapTripleBytes) {
    const int32_t from = triple[0];
    const int32_t to = triple[1];
    const int32_t count = triple[2];
    if (index >= from && index < from + count) return to + (index - from);
    if (index >= to && index < to + count) return from + (index - to);
  }
  return index;
}

void ApplyModelBirthData(Instance& instance, const void* data) {
  struct {
    float a;
    float b;
    uint8_t model;
  } words;
  // Copied bytewise, so `data` needs no alignment, but nine bytes must be readable: two floats,
  // then the model byte.
  std::memcpy(&words.a, data, sizeof(float));
  std::memcpy(&words.b, static_cast<const uint8_t*>(data) + 4, sizeof(float));
  std::memcpy(&words.model, static_cast<const uint8_t*>(data) + 8, 1);
  // Zero leaves the current model in place, so this data cannot select model 0.
  if (words.model != 0) {
    if (MeshComponent* mesh = MeshComponent::Of(&instance)) mesh->SetModel(words.model);
  }
  TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform == nullptr) return;
  // Zero keeps the existing value. Others lose their fraction toward zero (2.9 gives 2, -2.9 gives
  // -2), and the float is taken from the integer so the two agree.
  if (words.a != 0.0f) {
    transform->parameterA = static_cast<int32_t>(std::trunc(words.a));
    transform->parameterAValue = static_cast<float>(transform->parameterA);
  }
  if (words.b != 0.0f) {
    transform->parameterB = static_cast<int32_t>(std::trunc(words.b));
    transform->parameterBValue = static_cast<float>(transform->parameterB);
  }
}

}  // namespace zyn
