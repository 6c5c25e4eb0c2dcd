/*
 * Finds transform components by their owner's slot and id and manages the two pose arrays they
 * hold. AllocateMatrices sets up both arrays, SwapBuffers exchanges them, and readers go through
 * the `current` view, stepping back by rootOffset for the root. Rest poses are composed parent
 * first from the bones that the instance's transform parts report.
 */
#include "engine/instance/componentcore/TransformComponent.h"

#include <utility>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceTransformParts.h"

namespace zyn {

ComponentTable<TransformComponent>& TransformComponentTable() {
  static ComponentTable<TransformComponent> table;
  return table;
}

TransformComponent* TransformComponent::Create(Instance& owner) {
  TransformComponent* component = TransformComponentTable().Add(owner.handle.slotIndex, owner.handle.uniqueId);
  if (component != nullptr) component->owner = &owner;
  return component;
}

TransformComponent* TransformComponent::Of(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return TransformComponentTable().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

// With count 20 and a separate root, each array gets 21 matrices, `current` points at element 1
// and the root sits at current[-1]. With count 1 and no separate root, the held matrix is both
// bone 0 and root.
void TransformComponent::AllocateMatrices(uint32_t count, bool separateRoot) {
  rootOffset = separateRoot ? 1 : 0;
  const uint32_t slots = count + rootOffset;
  Matrix* currentArray = heldStorage_[0];
  Matrix* previousArray = heldStorage_[1];
  if (slots <= kHeldMatrices) {
    currentStorage_.reset();
    previousStorage_.reset();
  } else {
    currentStorage_ = std::make_unique<Matrix[]>(slots);
    previousStorage_ = std::make_unique<Matrix[]>(slots);
    currentArray = currentStorage_.get();
    previousArray = previousStorage_.get();
  }
  // Held matrices can still carry an earlier pose, so identity is written on both paths.
  for (uint32_t i = 0; i < slots; ++i) {
    currentArray[i].SetIdentity();
    previousArray[i].SetIdentity();
  }
  current = currentArray + rootOffset;
  previous = previousArray + rootOffset;
  matrixCount = count;
  flags |= kPreviousInvalid;
}

void TransformComponent::SwapBuffers() {
  // Allocated arrays swap owners; held ones stay where they are, and only the views swap.
  std::swap(currentStorage_, previousStorage_);
  // For held arrays these views alone record which one is current; rootOffset applies to both and
  // stays put.
  std::swap(current, previous);
}

// The storage and rootOffset are left alone: when rootOffset is 1, the root must lie directly
// before `matrices`, because RootMatrix steps back one.
void TransformComponent::SetMatrices(Matrix* matrices, uint32_t count) {
  current = matrices;
  matrixCount = count;
  if (owner != nullptr) InstanceTransformPartsSlot().Get().MarkDrawableTransformDirty(*owner);
}

const Matrix& TransformComponent::GetBoneMatrix(int32_t index) const {
  static const Matrix identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  if (current == nullptr) return identity;
  // Tested before the range check, which would answer -1 with identity.
  if (index == kRootMatrixIndex) return *(current - rootOffset);
  return index >= 0 && static_cast<uint32_t>(index) < matrixCount ? current[index] : identity;
}

uint32_t TransformComponent::GetFacingBone() const {
  return owner != nullptr && (owner->flags & Instance::kPlayerFlag) != 0 ? kPlayerFacingBone : kFacingBone;
}

void TransformComponent::SetRestPose() {
  if (current == nullptr || owner == nullptr) return;
  BuildModelRestPose(*owner, current, matrixCount, nullptr);
}

// Index order makes a parent's matrix ready before its children need it. Bone 3 with parent 1
// becomes rest[1] combined with its own pivot; with parent 5 or -1 it keeps the pivot alone and
// reports -1.
uint32_t BuildModelRestPose(Instance& owner, Matrix* rest, uint32_t capacity, int32_t* parents) {
  InstanceTransformParts& parts = InstanceTransformPartsSlot().Get();
  const uint32_t bones = parts.ModelBoneCount(owner);
  const uint32_t count = bones < capacity ? bones : capacity;
  for (uint32_t j = 0; j < count; ++j) {
    const RestBone bone = parts.ModelRestBone(owner, j);
    Matrix pivot;
    pivot.BuildTranslation(bone.offset);
    // A parent at or after its child has no matrix yet: the bone stays in model space.
    const bool placed = bone.parent >= 0 && static_cast<uint32_t>(bone.parent) < j;
    if (placed) {
      MatrixMultiply(&rest[j], rest[bone.parent], pivot);
    } else {
      rest[j] = pivot;
    }
    if (parents != nullptr) parents[j] = placed ? bone.parent : -1;
  }
  return count;
}

}  // namespace zyn
