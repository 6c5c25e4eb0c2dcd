#pragma once
// Material swaps: an object's record of swap sets, each changing material slots of one of
// the drawable's material targets, and the component that applies and resets them (the
// action-graph node that swaps an instance's materials uses it). Destroying the component
// resets every set.
//
//   zyn::MaterialSwapComponent* swap = zyn::CreateMaterialSwapComponent(*door, record);
//   swap->ApplySet(1);

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {

class Instance;

struct MaterialPair {
  uint32_t slot;
  uint32_t material;
};
static_assert(sizeof(MaterialPair) == 8);

struct MaterialSwapSet {
  Ptr32<const MaterialPair> pairs;
  uint32_t pairCount;
  uint32_t targetIndex;  // the drawable's material target the set changes
  uint32_t reserved;
};
static_assert(sizeof(MaterialSwapSet) == 16);

struct MaterialSwapRecord {
  Ptr32<const MaterialSwapSet> sets;
  uint32_t setCount;
};
static_assert(sizeof(MaterialSwapRecord) == 8);

/// What swaps ask of the owner's drawable; the drawables install theirs (the least one has
/// no drawable, so nothing changes).
class MaterialTargets {
 public:
  virtual ~MaterialTargets() = default;
  /// The count of the drawable's material targets; false when the owner has no drawable.
  virtual bool TargetCount(Instance& owner, uint32_t& count) = 0;
  /// Sets a material slot of a target.
  virtual void SetMaterial(Instance& owner, uint32_t target, uint32_t slot, uint32_t material) = 0;
  /// Back to the target's default materials.
  virtual void ResetTarget(Instance& owner, uint32_t target) = 0;
  /// Refreshes the drawable's per-pass material flags.
  virtual void RefreshMaterialFlags(Instance& owner) = 0;
  /// Every group of the drawable's model whose default material is `material` takes
  /// `replacement` (0: its default again).
  virtual void ReplaceMaterial(Instance& owner, uint32_t material, uint32_t replacement) = 0;
};
ServiceSlot<MaterialTargets>& MaterialTargetsSlot();

class MaterialSwapComponent final : public ISavableComponent {
 public:
  MaterialSwapComponent(Instance* instance, const MaterialSwapRecord* swapRecord)
      : owner(instance), record(swapRecord) {}
  /// Resets every set of the record, refreshing after each.
  ~MaterialSwapComponent() override;

  /// Applies set n (n below the record's count, with a drawable; a target past the
  /// drawable's targets is skipped).
  void ApplySet(uint32_t n);
  /// Resets set n's target to its default materials.
  void ResetSet(uint32_t n);

  Instance* owner;
  const MaterialSwapRecord* record;

 private:
  const MaterialSwapSet* UsableSet(uint32_t n, uint32_t& target) const;
};

inline constexpr uint32_t kMaterialSwapComponentCapacity = 500;
using MaterialSwapComponentStore = SparseArray<MaterialSwapComponent, kMaterialSwapComponentCapacity>;
/// "MaterialSwapComponentArray".
MaterialSwapComponentStore& MaterialSwapComponentArray();
/// Adds the instance's component with the object's record; null when full or already there.
MaterialSwapComponent* CreateMaterialSwapComponent(Instance& instance, const MaterialSwapRecord* record);

}  // namespace zyn
