/*
 * Gives an instance its hierarchy and transform components and takes them away again. Removal
 * starts with DetachFromHierarchy, which needs the hierarchy component that DestroyFrameComponents
 * later removes.
 */
#include "engine/instance/FrameComponents.h"

#include "engine/instance/HierarchyComponent.h"
#include "engine/instance/TransformComponent.h"

namespace zyn {

void CreateFrameComponents(Instance& instance, const FrameComponentSettings& settings) {
  if (HierarchyComponent::Of(&instance) == nullptr) HierarchyComponent::Create(instance);
  // A transform that already exists keeps its matrices and activation distances; the settings
  // apply only to one created here.
  if (TransformComponent::Of(&instance) != nullptr) return;
  TransformComponent* transform = TransformComponent::Create(instance);
  if (transform == nullptr) return;
  // The second argument asks for the root's own slot: false for a matrixCount of 1, true for 2 or
  // more.
  transform->AllocateMatrices(settings.matrixCount, settings.matrixCount > 1);
  transform->nearActivation = settings.nearActivation;
  transform->farActivation = settings.farActivation;
}

void DetachFromHierarchy(Instance& instance) {
  HierarchyComponent* links = HierarchyComponent::Of(&instance);
  if (links == nullptr) return;
  links->DetachChildren();
  links->Detach();
}

void DestroyFrameComponents(Instance& instance) {
  if (HierarchyComponent* links = HierarchyComponent::Of(&instance)) HierarchyComponentTable().Remove(links);
  if (TransformComponent* transform = TransformComponent::Of(&instance)) TransformComponentTable().Remove(transform);
}

}  // namespace zyn
