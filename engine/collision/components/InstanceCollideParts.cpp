/*
 * Supplies the collide code with what it needs from an instance: its collision models, current
 * variant and segment matrices. Missing data gives an empty result or variant 0 rather than an
 * error, so callers test the returned pointers.
 */
#include "engine/collision/components/CollideDefinition.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/world/triggers/TriggerRegistry.h"

namespace zyn {

// The data section and its size travel with the models because validation takes them too.
CollisionModelSource InstanceCollideParts::GetCollisionModels(const Instance& instance) {
  if (instance.objectData == nullptr) return {};
  const CollideDefinition* definition = FindCollideDefinition(*instance.objectData);
  const ObjectRecord* record = FindObjectRecord(instance.objectData->objectId);
  if (definition == nullptr || definition->models == nullptr || record == nullptr || record->data == nullptr) return {};
  return {definition->models.Get(), record->data, record->dataSize};
}

void InstanceCollideParts::CreateTriggerComponent(Instance& instance) { RegisterTriggerActivator(instance); }

// A missing mesh or a negative current model both read as variant 0. The number is not checked
// against the variant count here; GetCollisionSet and VariantOrder do that.
uint32_t InstanceCollideParts::CurrentCollisionModel(const Instance& instance) {
  const MeshComponent* mesh = MeshComponent::Of(&instance);
  return mesh != nullptr && mesh->currentModel > 0 ? static_cast<uint32_t>(mesh->currentModel) : 0;
}

SegmentMatrices InstanceCollideParts::GetSegmentMatrices(Instance& instance, bool previous) {
  TransformComponent* transform = TransformComponent::Of(&instance);
  // Segments are read after a root slot of their own; single-matrix transforms have none.
  if (transform == nullptr || transform->rootOffset == 0) return {};
  Matrix* root = previous ? transform->PreviousRootMatrix() : transform->RootMatrix();
  if (root == nullptr) return {};
  const ObjectModel* model = CurrentModelRecord(instance);
  const uint32_t bones = model != nullptr ? model->boneCount : 0;
  // The smaller count wins: 40 bones with 32 matrices give 32 segments. Without a model record
  // there are 0 segments although the matrix pointer is set.
  const uint32_t segments = bones < transform->matrixCount ? bones : transform->matrixCount;
  return {root, segments, transform->matrixCount + 1};
}

void InstanceCollideParts::MarkDrawableDirty(Instance& instance) {
  if (InstanceDrawable* drawable = InstanceDrawable::Of(&instance)) drawable->MarkTransformDirty();
}

}  // namespace zyn
