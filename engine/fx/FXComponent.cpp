/*
 * Keeps the effects components in one dense table and holds their set-up, fade spread, mesh access
 * and scale-block list. A component is found by its owner's slot index and unique id together, and
 * the mesh and drawable calls look up the owner's other components afresh and do nothing, or
 * return zero, when there is none. Set-up must run after the owner is stored, as CreateFXComponent
 * does. The scale-block nodes belong to the component, while the blocks they point to do not.
 */
#include "engine/fx/FXComponent.h"

#include <algorithm>
#include <new>

#include "engine/fx/EffectComponents.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"

namespace zyn {

namespace {

ComponentTable<FXComponent> g_table;

// A child without object data counts as slaved, so it follows its parent's fade.
bool EffectsSlaved(const Instance& child) {
  return child.objectData == nullptr || (child.objectData->flags & FXComponent::kObjectEffectsUnslaved) == 0;
}

}  // namespace

ComponentTable<FXComponent>& FXComponentTable() { return g_table; }

FXComponent* FXComponent::Of(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return g_table.Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

FXComponent* CreateFXComponent(Instance& instance, const IntroPlacement* placement, const ObjectData* objectData) {
  FXComponent* component = g_table.Add(instance.handle.slotIndex, instance.handle.uniqueId);
  if (component == nullptr) return nullptr;
  component->instance = &instance;
  component->effectTable = nullptr;
  component->Setup(placement, objectData);
  return component;
}

void FXComponent::Setup(const IntroPlacement*, const ObjectData* objectData) {
  effectTable = nullptr;
  if (objectData != nullptr) {
    // An effect set chosen before set-up wins; the object data only fills an empty one.
    if (effectSet == nullptr) effectSet = objectData->defaultEffectSet;
    fadeValue = std::clamp(fadeValue, 0.0f, 1.0f);
    objectEffectValue = objectData->effectValue;
    objectEffectList = objectData->effectList;
  } else {
    fadeValue = 1.0f;
    objectEffectValue = 0;
    objectEffectList = nullptr;
    effectSet = nullptr;
  }
}

void FXComponent::SetFadeValue(float value) {
  fadeValue = value;
  // Writes the child's field directly instead of calling SetFadeValue on it, so the value stops at
  // direct children and no grandchild is touched.
  for (Instance* child = HierarchyFirstChildOf(instance); child != nullptr; child = HierarchyNextSiblingOf(child)) {
    if (!EffectsSlaved(*child)) continue;
    if (FXComponent* fx = Of(child)) fx->fadeValue = value;
  }
}

void FXComponent::SetMeshMaskBit(uint32_t bit, bool clear) {
  MeshComponent* mesh = MeshComponent::Of(instance);
  if (mesh == nullptr) return;
  // Shifting a 32-bit value by 32 or more is undefined, so the number wraps: bit 33 gives 1 << 1 =
  // 2.
  const uint32_t mask = 1u << (bit & 31u);
  mesh->hiddenGroupsLowA = clear ? (mesh->hiddenGroupsLowA & ~mask) : (mesh->hiddenGroupsLowA | mask);
}

uint32_t FXComponent::GetMeshMask() const {
  const MeshComponent* mesh = MeshComponent::Of(instance);
  return mesh != nullptr ? mesh->hiddenGroupsLowA : 0;
}

void FXComponent::SetMeshMask(uint32_t mask) {
  if (MeshComponent* mesh = MeshComponent::Of(instance)) mesh->hiddenGroupsLowA = mask;
}

float FXComponent::GetMeshFade() const {
  const MeshComponent* mesh = MeshComponent::Of(instance);
  return mesh != nullptr ? mesh->groupFadeReduction : 0.0f;
}

void FXComponent::SetMeshFade(float value) {
  if (MeshComponent* mesh = MeshComponent::Of(instance)) mesh->groupFadeReduction = value;
}

void FXComponent::MarkHasEffects() {
  // Must be tested before the flag is set below; later calls then leave the drawable's visibility
  // alone.
  if ((flags & kHasEffects) == 0) ShowInstance();
  flags |= kHasEffects;
}

void FXComponent::ShowInstance() {
  if (InstanceDrawable* drawable = InstanceDrawable::Of(instance)) drawable->Show();
}

bool FXComponent::PushScaleBlock(const EffectModifierBlock* block) {
  // Only the head is compared, so pushing A, B, A makes three nodes.
  if (scaleBlocks != nullptr && scaleBlocks->block == block) return true;
  auto* node = new (std::nothrow) ScaleBlockNode{scaleBlocks, block};
  if (node == nullptr) return false;
  scaleBlocks = node;
  return true;
}

void FXComponent::RemoveScaleBlock(const EffectModifierBlock* block) {
  // Walks the links rather than the nodes, so taking out the head needs no case of its own. Only
  // the first match goes, which is the one pushed last.
  ScaleBlockNode** link = &scaleBlocks;
  for (uint32_t step = 0; *link != nullptr && step < kMostScaleBlockSteps; ++step) {
    ScaleBlockNode* node = *link;
    if (node->block == block) {
      *link = node->next;
      delete node;
      return;
    }
    link = &node->next;
  }
}

void FXComponent::FreeScaleBlocks() {
  for (uint32_t step = 0; scaleBlocks != nullptr && step < kMostScaleBlockSteps; ++step) {
    ScaleBlockNode* node = scaleBlocks;
    // The head moves on before the node is deleted, since its next pointer is gone afterwards.
    scaleBlocks = node->next;
    delete node;
  }
  scaleBlocks = nullptr;
}

// Searches from the newest push, so of two blocks with the same group the later one hides the
// earlier.
const EffectModifierBlock* FXComponent::FindScaleBlock(uint16_t key) const {
  const ScaleBlockNode* node = scaleBlocks;
  for (uint32_t step = 0; node != nullptr && step < kMostScaleBlockSteps; ++step, node = node->next) {
    if (node->block != nullptr && node->block->group == key) return node->block;
  }
  return nullptr;
}

}  // namespace zyn
