#pragma once
// Aim pose blending by heading: while the player aims, her upper body follows the aim point
// through a table of authored aim poses keyed by heading. Each frame the heading of the aim
// point in the frame of her reference bone picks the two neighbouring poses; their values are
// interpolated into the current pose, whose two layer values become her second layer's blend
// inputs and whose bone entries drive her limb controllers (each looks at the aim point with
// the entry's rotation offset, weight and second value). A definition may also point an IK
// chain at a segment of the target. The aim point is her combat object's, which her aim step
// keeps current.
//
//   zyn::AimPoseBlender blender(player.instance);
//   blender.controllers = ...;  blender.referencePoint = ...;
//   blender.Update(target, definition);   // each frame while she aims

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ptr32.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct LimbController;

/// One bone of an aim pose (data).
struct AimPoseBone {
  int16_t bone;
  int16_t unused2;
  float rotation[3];   ///< degrees
  float weight;
  float value;         ///< the controller's second value
  uint8_t flags;       ///< bit 0: mirrored
  uint8_t unused25[3];
};
static_assert(sizeof(AimPoseBone) == 28);
static_assert(offsetof(AimPoseBone, rotation) == 4 && offsetof(AimPoseBone, flags) == 24);

/// An aim pose at a heading (data).
struct AimPose {
  float key;            ///< heading, degrees
  float layerValues[2];
  Ptr32<const AimPoseBone> bones;
  uint32_t boneCount;
};
static_assert(sizeof(AimPose) == 20);

/// A table of aim poses with its IK use (data).
struct AimPoseDefinition {
  static constexpr uint32_t kDrivesIK = 1u << 1;
  uint32_t flags;
  float ikBlendIn;
  float ikBlendOut;
  int32_t targetSegment;
  int32_t ikChain;
  Ptr32<const AimPose> poses;
  uint32_t poseCount;
};
static_assert(sizeof(AimPoseDefinition) == 28);

/// The pose the blender built this frame: a key, the layer values and its own bone entries.
struct CurrentAimPose {
  float key = 0.0f;
  float layerValues[2] = {};
  std::vector<AimPoseBone> bones;
};

/// Points the controller's bone at P: its aim matrix's rows are the side s = a x U, the
/// direction a from P to the bone's world position ((0, -1, 0) when too short) and s x a.
void AimLimbAt(Instance& instance, LimbController& controller, const Vector3& target, const Vector3& up);

/// The two blend inputs an aim direction gives an animation layer.
struct AimBlendInputs {
  float x = 0.0f;
  float y = 0.0f;
};

class AimPoseBlender {
 public:
  explicit AimPoseBlender(Instance* owner) : instance(owner) {}

  /// The direction in the frame of her reference bone under her root: the bone's matrix
  /// relative to bone 0 then her world matrix, inverted (3 x 3) and applied; a singular frame
  /// leaves the direction as it is.
  static Vector3 DirectionInReferenceFrame(const Matrix& referenceToRoot, const Matrix& world,
                                           const Vector3& direction);
  /// Layout 26 over the rows of her bone-0 matrix, with d the unit direction: x = R1.d / 2 +
  /// 1/2, negated when R0.d > 0; y = -R2.d.
  static AimBlendInputs MapLayout26(const Matrix& bone0, const Vector3& direction);
  /// Layout 28 over the rows of her reference bone's matrix: x = -R0.d, y = -R2.d.
  static AimBlendInputs MapLayout28(const Matrix& referenceBone, const Vector3& direction);

  /// The frame's step toward `target` (null: none) with the definition's poses, aiming at her
  /// combat object's aim point. Nothing for an instance without a player or combat object.
  void Update(Instance* target, const AimPoseDefinition* definition);
  /// The current pose for a heading (radians): the poses taken in ascending key order; the
  /// first whose key exceeds the heading decides (the lowest is copied; otherwise the pose is
  /// interpolated from the one before it); none exceeding copies the highest.
  void SelectPose(float heading, const AimPose* poses, uint32_t count);

  Instance* instance;
  const AimPoseDefinition* definition = nullptr;
  std::vector<LimbController*> controllers;  ///< the limb controllers of the pose's bones
  CurrentAimPose current;
  Vector3 referencePoint = {};
  uint8_t ikActive = 1;
};

}  // namespace zyn
