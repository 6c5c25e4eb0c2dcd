/*
 * Creates whichever of an instance's four frame components are absent, and later detaches or
 * destroys them. Creation looks each one up first, so a repeated call keeps the existing
 * components but still applies the requested model. The transform must exist before the model is
 * set, because the model sizes the transform's matrices.
 */
#include "engine/instance/componentcore/FrameComponents.h"

#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/InstanceTransforms.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/componentcore/TransformComponent.h"

namespace zyn {

void CreateFrameComponents(Instance& instance, const FrameComponentSettings& settings) {
  if (HierarchyComponent::Of(&instance) == nullptr) HierarchyComponent::Create(instance);
  TransformComponent* transform = TransformComponent::Of(&instance);
  if (transform == nullptr) {
    transform = TransformComponent::Create(instance);
    if (transform == nullptr) return;
    // Activation distances and the box are written only when the transform is created here; a
    // later call with other settings leaves them alone.
    transform->nearActivation = settings.nearActivation;
    transform->farActivation = settings.farActivation;
    const ObjectSectionData* data =
        instance.objectData != nullptr ? GetLoadedObjectData(instance.objectData->objectId) : nullptr;
    if (data != nullptr) {
      const float* box = data->transformBox;
      transform->boxMinimum = {box[0], box[1], box[2], 0.0f};
      transform->boxMaximum = {box[3], box[4], box[5], 0.0f};
    }
  }
  MeshComponent* mesh = MeshComponent::Of(&instance);
  if (mesh == nullptr) mesh = MeshComponent::Create(instance);
  if (mesh != nullptr) mesh->SetModel(settings.modelIndex);
  // Matrices still null at this point mean that setting the model supplied none, so the fallback
  // count is used: 1 passes false as the second argument, 2 or more passes true. The rest pose is
  // built only after the allocation, since it needs matrices to fill.
  if (transform->current == nullptr) {
    transform->AllocateMatrices(settings.fallbackMatrices, settings.fallbackMatrices > 1);
    BuildRestPoseMatrices(instance);
  }
  if (InstanceDrawable::Of(&instance) == nullptr) InstanceDrawable::Create(instance);
}

// Works on the links only; the hierarchy component stays in its table until DestroyFrameComponents
// removes it.
void DetachFromHierarchy(Instance& instance) {
  HierarchyComponent* links = HierarchyComponent::Of(&instance);
  if (links == nullptr) return;
  links->DetachChildren();
  links->Detach();
}

void DestroyFrameComponents(Instance& instance) {
  if (HierarchyComponent* links = HierarchyComponent::Of(&instance)) HierarchyComponentTable().Remove(links);
  if (TransformComponent* transform = TransformComponent::Of(&instance)) TransformComponentTable().Remove(transform);
  if (MeshComponent* mesh = MeshComponent::Of(&instance)) MeshComponentTable().Remove(mesh);
  if (InstanceDrawable* drawable = InstanceDrawable::Of(&instance)) DrawableTable().Remove(drawable);
}

}  // namespace zyn
