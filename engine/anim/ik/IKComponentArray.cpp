/*
 * Keeps the components in a fixed array reached two ways: a slot table finds an owner's element
 * directly, and a singly linked list gives the order of stepping. Create and Remove change both
 * together with the count. In a frame, Submit hands records to the job chain, Wait takes them back
 * and WriteBack copies the results out, so WriteBack belongs after Wait. Removal also waits while
 * queued_ is set.
 */
#include "engine/anim/ik/IKComponentArray.h"

#include <algorithm>

#include "engine/anim/ik/IKInstanceParts.h"
#include "engine/core/log/Log.h"

namespace zyn {

IKComponentArray::IKComponentArray() : chain_({.ring = 0, .help = 1}, true) {
  std::fill(std::begin(bySlot_), std::end(bySlot_), kNone);
  for (Element& element : elements_) element = {{0, 0}, nullptr, kNone, false};
}

IKComponentArray::~IKComponentArray() {
  Wait();
  Clear();
}

// Compares the full handle, not just the slot, so a handle whose slot has since passed to another
// owner finds nothing.
int16_t IKComponentArray::IndexOf(InstanceHandle owner) const {
  if (owner.slotIndex >= kInstanceSlots || !owner.IsSet()) return kNone;
  const int16_t index = bySlot_[owner.slotIndex];
  return index != kNone && elements_[index].owner == owner ? index : kNone;
}

IKComponent* IKComponentArray::Create(InstanceHandle owner, const IKSetupData* setup, uint32_t setupBytes,
                                      const SkeletonSegment* bones, uint32_t boneCount, const Matrix* matrices) {
  if (owner.slotIndex >= kInstanceSlots || !owner.IsSet()) return nullptr;
  if (IKComponent* existing = Find(owner)) return existing;
  // Find just failed, so the slot still holds an earlier handle's element. Removing it before the
  // search lets that element be reused when all 50 were taken; it stays removed even if the
  // creation below fails.
  if (bySlot_[owner.slotIndex] != kNone) Remove(elements_[bySlot_[owner.slotIndex]].owner);
  int16_t free = kNone;
  for (int16_t i = 0; i < static_cast<int16_t>(kCapacity) && free == kNone; ++i) {
    if (elements_[i].component == nullptr) free = i;
  }
  if (free == kNone) {
    Log("IK component refused for instance %u: all %u in use", owner.slotIndex, kCapacity);
    return nullptr;
  }
  std::unique_ptr<IKComponent> component = IKComponent::Create(setup, setupBytes, bones, boneCount, matrices);
  if (component == nullptr) return nullptr;
  elements_[free] = {owner, std::move(component), kNone, false};
  if (tail_ == kNone) {
    head_ = free;
  } else {
    elements_[tail_].next = free;
  }
  tail_ = free;
  bySlot_[owner.slotIndex] = free;
  ++count_;
  return elements_[free].component.get();
}

IKComponent* IKComponentArray::Find(InstanceHandle owner) {
  const int16_t index = IndexOf(owner);
  return index == kNone ? nullptr : elements_[index].component.get();
}

// `index` must be in the list, or the walk runs past its end. With 0, 1, 2 linked, unlinking 2
// leaves previous at 1, which becomes the tail; unlinking a sole element sets head and tail to
// kNone.
void IKComponentArray::Unlink(int16_t index) {
  int16_t previous = kNone;
  for (int16_t i = head_; i != index; i = elements_[i].next) previous = i;
  const int16_t next = elements_[index].next;
  if (previous == kNone) {
    head_ = next;
  } else {
    elements_[previous].next = next;
  }
  if (tail_ == index) tail_ = previous;
}

void IKComponentArray::Remove(InstanceHandle owner) {
  const int16_t index = IndexOf(owner);
  if (index == kNone) return;
  // A queued solve still writes the component's records.
  if (queued_) Wait();
  Unlink(index);
  bySlot_[owner.slotIndex] = kNone;
  elements_[index] = {{0, 0}, nullptr, kNone, false};
  --count_;
}

void IKComponentArray::Clear() {
  if (queued_) Wait();
  while (head_ != kNone) Remove(elements_[head_].owner);
}

uint32_t IKComponentArray::Submit(float timeStep) {
  IKInstanceParts& parts = IKInstancePartsSlot().Get();
  uint32_t submitted = 0;
  for (int16_t i = head_; i != kNone; i = elements_[i].next) {
    Element& element = elements_[i];
    const Matrix* matrices = parts.BoneMatrices(element.owner);
    if (matrices == nullptr || !element.component->Prepare(matrices, timeStep)) continue;
    element.component->Submit(&chain_);
    element.submitted = true;
    queued_ = true;
    ++submitted;
  }
  return submitted;
}

void IKComponentArray::Wait() {
  if (!queued_) return;
  chain_.WaitAll();
  queued_ = false;
  for (int16_t i = head_; i != kNone; i = elements_[i].next) {
    // Submit may have passed an element over, or it joined the list later; only those that queued
    // a job are handed back.
    if (!elements_[i].submitted) continue;
    elements_[i].component->Solved();
    elements_[i].submitted = false;
  }
}

uint32_t IKComponentArray::WriteBack() {
  IKInstanceParts& parts = IKInstancePartsSlot().Get();
  uint32_t wrote = 0;
  for (int16_t i = head_; i != kNone; i = elements_[i].next) {
    const Element& element = elements_[i];
    Matrix* matrices = parts.BoneMatrices(element.owner);
    if (matrices == nullptr) continue;
    // Read before the call, because WriteBack can re-arm the component. An armed component that
    // wrote nothing still gets its drawable refreshed, but is not counted.
    const bool armed = element.component->WriteBackArmed();
    if (!element.component->WriteBack(matrices)) {
      if (armed) parts.RefreshDrawable(element.owner);
      continue;
    }
    parts.RefreshDrawable(element.owner);
    parts.UpdateAttachedChildren(element.owner);
    ++wrote;
  }
  return wrote;
}

}  // namespace zyn
