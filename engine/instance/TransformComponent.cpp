/*
 * Keeps transform components in one table, looked up by instance slot and unique id, and manages
 * each one's current and previous matrix buffers.
 */
#include "engine/instance/TransformComponent.h"

#include <utility>

#include "engine/instance/Instance.h"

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

// With a separate root, 20 matrices take 21 slots and current[0] is slot 1, so current[-1] reaches
// the extra one. A second call frees the old buffers and any pointers into them.
void TransformComponent::AllocateMatrices(uint32_t count, bool separateRoot) {
  rootOffset = separateRoot ? 1 : 0;
  const uint32_t slots = count + rootOffset;
  currentStorage_ = std::make_unique<Matrix[]>(slots);
  previousStorage_ = std::make_unique<Matrix[]>(slots);
  for (uint32_t i = 0; i < slots; ++i) {
    currentStorage_[i].SetIdentity();
    previousStorage_[i].SetIdentity();
  }
  current = currentStorage_.get() + rootOffset;
  previous = previousStorage_.get() + rootOffset;
  matrixCount = count;
  flags |= kPreviousInvalid;
}

void TransformComponent::SwapBuffers() {
  // Storage and the pointers into it must swap together; no matrix is copied.
  std::swap(currentStorage_, previousStorage_);
  std::swap(current, previous);
}

}  // namespace zyn
