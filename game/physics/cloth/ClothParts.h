#pragma once
// What the cloth component needs of an instance's other components and of subsystems that are
// not built yet: its render model's cloth definition and bone table, its skeleton's current and
// previous matrices, its transform's state, its drawable, its markers, the wind, its sounds and
// its effects. The least parts have no model, no skeleton, no wind and no effects; the
// instance layer installs the real ones.
//
//   zyn::ClothParts& parts = zyn::ClothPartsSlot().Get();
//   zyn::Matrix* bones = parts.SkeletonMatrices(owner, false, &count);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "game/physics/cloth/ClothDefs.h"

namespace zyn {

class Instance;

/// Instance flags the cloth looks at: an instance kept out of updates unless it is also forced.
inline constexpr uint32_t kClothInstanceDormant = 0x40;
inline constexpr uint32_t kClothInstanceForced = 0x10;

class ClothParts {
 public:
  virtual ~ClothParts() = default;
  /// The render model's cloth definition; null without one.
  virtual const ClothModelDef* ModelCloth(Instance& owner) = 0;
  /// The skeleton's current (or previous-frame) matrices and their count; null without one.
  virtual Matrix* SkeletonMatrices(Instance& owner, bool previous, uint32_t* count) = 0;
  /// A bone's bind position from the model's bone table and the bone that drives it.
  virtual bool BindPosition(Instance& owner, uint32_t bone, Vector3* position, uint32_t* drivingBone) = 0;
  /// The model's base bone count (the extra bones that carry burn values follow it).
  virtual uint32_t BaseBoneCount(Instance& owner) = 0;
  /// The transform is built and not held (its second status bit clear).
  virtual bool TransformReady(Instance& owner) = 0;
  /// Swaps the transform's current and previous matrix buffers.
  virtual void SwapMatrixBuffers(Instance& owner) = 0;
  /// The instance's object flags (kClothInstanceDormant, kClothInstanceForced).
  virtual uint32_t InstanceFlags(Instance& owner) = 0;
  /// The drawable is visible.
  virtual bool DrawableVisible(Instance& owner) = 0;
  /// The drawable's matrices changed.
  virtual void MarkDrawableDirty(Instance& owner) = 0;
  /// A marker's matrix on this frame's or the previous frame's bones; false when missing.
  virtual bool MarkerMatrix(Instance& owner, ClothMarkerRef marker, bool previous, Matrix* out) = 0;
  /// The wind at a point.
  virtual Vector3 WindAt(const Vector3& point) = 0;
  /// Sets parameter 11 of every sound of the instance's sound component (when it has one).
  virtual void SetSoundWind(Instance& owner, float speed) = 0;
  /// Starts an effect on the instance at a bone.
  virtual void StartEffect(Instance& owner, int32_t effect, uint32_t bone) = 0;
  /// Stops the instance's effects at a bone.
  virtual void StopEffects(Instance& owner, uint32_t bone) = 0;
  /// Hands per-bone burn values (fourth lanes) of the extra bones from firstBone on to the drawable.
  virtual void SetBurnValues(Instance& owner, const Vector3* values, uint32_t firstBone, uint32_t count) = 0;
};

class LeastClothParts final : public ClothParts {
 public:
  const ClothModelDef* ModelCloth(Instance&) override { return nullptr; }
  Matrix* SkeletonMatrices(Instance&, bool, uint32_t* count) override {
    *count = 0;
    return nullptr;
  }
  bool BindPosition(Instance&, uint32_t, Vector3*, uint32_t*) override { return false; }
  uint32_t BaseBoneCount(Instance&) override { return 0; }
  bool TransformReady(Instance&) override { return false; }
  void SwapMatrixBuffers(Instance&) override {}
  uint32_t InstanceFlags(Instance&) override { return 0; }
  bool DrawableVisible(Instance&) override { return false; }
  void MarkDrawableDirty(Instance&) override {}
  bool MarkerMatrix(Instance&, ClothMarkerRef, bool, Matrix*) override { return false; }
  Vector3 WindAt(const Vector3&) override { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  void SetSoundWind(Instance&, float) override {}
  void StartEffect(Instance&, int32_t, uint32_t) override {}
  void StopEffects(Instance&, uint32_t) override {}
  void SetBurnValues(Instance&, const Vector3*, uint32_t, uint32_t) override {}
};

ServiceSlot<ClothParts>& ClothPartsSlot();

}  // namespace zyn
