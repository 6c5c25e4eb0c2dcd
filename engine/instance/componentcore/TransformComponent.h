#pragma once
// The matrices an instance is drawn and attached with: a current and a previous array of
// the same count (swapped each rebuild, so the previous frame's pose stays readable), the
// root matrix (a separate slot just before the arrays when the instance is animated or has
// bones, else the first matrix), the scale, the activation and despawn distances and the
// rebuild flags. The animation subsystem fills the bones; the frame pass rebuilds the root.
//
//   zyn::TransformComponent* transform = zyn::TransformComponent::Create(*door);
//   transform->AllocateMatrices(boneCount, /*separateRoot=*/boneCount > 1);
//   transform->flags |= zyn::TransformComponent::kDirty;      // rebuild on the next update
//   const zyn::Matrix& world = *transform->RootMatrix();
//   transform->SetRestPose();                                 // model space, before IK set-up
//
// The instance layer keeps these in "TransformComponentArray".

#include <cstdint>
#include <memory>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/ComponentTable.h"
#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;

class TransformComponent final : public ISavableComponent {
 public:
  /// The facing bones: the player's, everyone else's.
  static constexpr uint32_t kPlayerFacingBone = 2;
  static constexpr uint32_t kFacingBone = 1;

  /// Bits of `flags`.
  static constexpr uint32_t kPreviousInvalid = 0x1;  ///< the previous array is not valid yet
  static constexpr uint32_t kCopyToPrevious = 0x2;   ///< copy current to previous after the update
  static constexpr uint32_t kFrozen = 0x4;           ///< never rebuilt
  static constexpr uint32_t kSingleMatrix = 0x8;
  static constexpr uint32_t kDirty = 0x10;           ///< rebuild on the next update

  /// The owner's component in the table, its owner set; null when the slot is taken.
  static TransformComponent* Create(Instance& owner);
  /// The instance's component, or null.
  static TransformComponent* Of(const Instance* instance);

  /// Matrices per array (root slot included) that the component holds itself; larger arrays
  /// are allocated. Most instances have one matrix: the frame pass then finds it beside the
  /// fields it reads, with no separate blocks to fetch.
  static constexpr uint32_t kHeldMatrices = 1;

  TransformComponent() = default;
  // The arrays may point into the component itself.
  TransformComponent(const TransformComponent&) = delete;
  TransformComponent& operator=(const TransformComponent&) = delete;

  /// Two arrays of `count` matrices (identity), each with a root slot before it when
  /// `separateRoot`; marks the previous array invalid. Replaces any arrays held before.
  void AllocateMatrices(uint32_t count, bool separateRoot);
  /// kSingleMatrix = the bool; the other bits kept (the birth path: the object has no
  /// animation list).
  void SetDataFlag(bool singleMatrix) {
    flags = singleMatrix ? flags | kSingleMatrix : flags & ~kSingleMatrix;
  }
  void SetScale(const Vector4& newScale) { scale = newScale; }
  /// Exchanges the current and previous arrays (root slots included).
  void SwapBuffers();
  /// Makes `matrices` (`count` bone matrices, kept by the caller) the current array and
  /// refreshes the owner's drawable.
  void SetMatrices(Matrix* matrices, uint32_t count);
  /// The bone gameplay reads as the owner's facing: 2 for the player, else 1 (also 1 without
  /// an owner).
  uint32_t GetFacingBone() const;
  /// Sets the current bone matrices to the owner's model's rest pose in model space: each bone
  /// the translation by its pivot, placed on its parent's matrix (bones in index order, at most
  /// the array's count). Nothing without arrays or an owner.
  void SetRestPose();
  /// Index of GetBoneMatrix that names the root matrix.
  static constexpr int32_t kRootMatrixIndex = -1;
  /// The current bone matrix at index; kRootMatrixIndex names the root (RootMatrix). Any other
  /// index outside the bones, or no arrays, gives a shared identity matrix.
  const Matrix& GetBoneMatrix(int32_t index) const;
  /// The root matrix of the current (or previous) array; null without arrays.
  Matrix* RootMatrix() { return current == nullptr ? nullptr : current - rootOffset; }
  Matrix* PreviousRootMatrix() { return previous == nullptr ? nullptr : previous - rootOffset; }
  const Matrix* RootMatrix() const { return current == nullptr ? nullptr : current - rootOffset; }

  Instance* owner = nullptr;
  Matrix* current = nullptr;   ///< the first bone matrix of the current pose
  Matrix* previous = nullptr;  ///< the same of the previous pose
  uint32_t matrixCount = 0;
  Vector4 scale = {1.0f, 1.0f, 1.0f, 1.0f};
  uint8_t rootOffset = 0;  ///< 1 when the root has its own slot before the arrays
  float radius = 0.0f;
  /// The box a skeleton's drawable bounds always hold, around the instance's position (the
  /// object data's transform box at birth).
  Vector3 boxMinimum = {};
  Vector3 boxMaximum = {};
  uint32_t flags = 0;
  float nearActivation = 0.0f;   ///< activation range of drawables drawn near only
  float farActivation = 0.0f;    ///< activation range of the others
  float despawnDistance = 0.0f;  ///< 0: never despawned
  uint8_t hasSkeleton = 0;       ///< 1: the model's bones are used as a skeleton
  uint8_t poseIndex = 0;         ///< the pose a cinematic names for its actor (0 otherwise)
  int32_t parameterA = 0;        ///< the placement's two parameters, and their float copies
  float parameterAValue = 0.0f;
  int32_t parameterB = 0;
  float parameterBValue = 0.0f;

 private:
  std::unique_ptr<Matrix[]> currentStorage_;
  std::unique_ptr<Matrix[]> previousStorage_;
  Matrix heldStorage_[2][kHeldMatrices] = {};  // the two arrays when they fit
};

/// The owner's model's rest pose in model space, as SetRestPose builds it, into at most
/// `capacity` matrices, with each bone's parent (-1 for a bone left in model space) when
/// `parents` is given; the number of bones built.
uint32_t BuildModelRestPose(Instance& owner, Matrix* rest, uint32_t capacity, int32_t* parents);

/// The table of transform components ("TransformComponentArray").
ComponentTable<TransformComponent>& TransformComponentTable();

}  // namespace zyn
