#pragma once
// Which of its object's models an instance uses: the base model chosen by game code or
// placement data, and the model shown now (a distance LOD switch changes only that one).
// Switching the base model resizes the instance's matrices when the matrix count changes
// and rebuilds the rest pose. It also keeps the hidden mesh-group masks and a
// model-change callback.
//
//   zyn::MeshComponent* mesh = zyn::MeshComponent::Create(*crate);
//   mesh->SetModel(0);                                   // matrices sized, rest pose built
//   const zyn::ObjectModel* shown = zyn::CurrentModelRecord(*crate);

#include <cstdint>

#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

struct CollisionSet;
class Instance;
struct ObjectModel;

class MeshComponent final : public ISavableComponent {
 public:
  /// Called after a model switch with the old and new model records.
  using ModelChangeCallback = void (*)(Instance* owner, const ObjectModel* oldModel, const ObjectModel* newModel,
                                       void* userData);

  /// The owner's component in the table, its owner set; null when the slot is taken.
  static MeshComponent* Create(Instance& owner);
  /// The instance's component, or null.
  static MeshComponent* Of(const Instance* instance);

  /// Makes model `index` the base and current model. The first call sizes the matrices and
  /// builds the rest pose; the base model again only restores the current model; another
  /// model resizes the matrices when their count differs (rest pose rebuilt) and calls the
  /// model-change callback. Nothing for an index the object has no model for.
  void SetModel(int32_t index);
  /// True when mesh group `group` (1 to 64) is hidden.
  bool IsGroupHidden(uint32_t group) const;
  /// The owner's collision table of the base model (MeshCollisionTables.h); null without an
  /// owner or its table.
  CollisionSet* GetCollisionEntry() const;

  Instance* owner = nullptr;
  int8_t currentModel = 0;
  int8_t baseModel = 0;
  float groupFadeReduction = 0.0f;
  uint32_t hiddenGroupsLowA = 0;  ///< groups 1-32 (ORed with low B)
  uint32_t hiddenGroupsHigh = 0;  ///< groups 33-64
  uint32_t hiddenGroupsLowB = 0;
  ModelChangeCallback modelChanged = nullptr;
  void* modelChangedUserData = nullptr;
};

/// The table of mesh components ("MeshComponentArray").
ComponentTable<MeshComponent>& MeshComponentTable();

/// Model record `index` of the instance's object; null when the object is not loaded or has
/// no such model.
const ObjectModel* InstanceModelRecord(const Instance& instance, int32_t index);
/// The record of the mesh component's current model; null without one.
const ObjectModel* CurrentModelRecord(const Instance& instance);
/// Matrices a model needs: its bones (or bone list), plus its extra matrices and a root
/// slot unless it has at most one bone and the transform is single-matrix.
uint32_t ModelMatrixCount(const ObjectModel& model, bool singleMatrix);
/// The index through the current model's segment remap triples {from, to, count}: inside
/// [from, from + count) maps to to + (index - from), inside [to, to + count) back; the
/// first matching triple wins; other indexes (and models without a table) are unchanged.
int32_t RemapSegmentIndex(const Instance& instance, int32_t index);

}  // namespace zyn
