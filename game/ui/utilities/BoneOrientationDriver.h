#pragma once
// Turns one bone of an animation layer towards a wanted orientation, blended in and out over
// time: the product of two matrices (first, then second), reached by a slerp, or split into a
// swing and a twist about the twist axis with a weight each.
//
//   zyn::BoneOrientationDriver head(layer, kHeadBone);
//   head.SetFirstMatrix(lookAt);  head.SetSecondMatrix(bodyFrame);
//   head.Activate(0.3f);          // blends in over 0.3 s; the layer evaluates it every frame
//   head.Deactivate(0.5f);
//
// The driver lives as long as its layer's controller: it removes the controller when it goes.
// Main thread only.

#include <cstdint>

#include "engine/anim/layered/bones/BoneController.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class AnimLayer;

class BoneOrientationDriver {
 public:
  static constexpr uint8_t kModeSlerp = 1;
  static constexpr uint8_t kModeSwingTwist = 2;
  /// What an evaluation leaves the matrix build: the animated matrix (weight 0), the turned one.
  static constexpr uint32_t kResultAnimated = kFollowParentRotation | kApplyPoseScale | kParentTranslation;
  static constexpr uint32_t kResultTurned = kParentTranslation;
  static constexpr uint32_t kResultUnchanged = 0;

  /// Registers the bone's callback controller on the layer, idle until Activate.
  BoneOrientationDriver(AnimLayer& layer, uint32_t bone);
  BoneOrientationDriver(const BoneOrientationDriver&) = delete;
  BoneOrientationDriver& operator=(const BoneOrientationDriver&) = delete;
  ~BoneOrientationDriver();

  /// Blends in over the seconds (at once for 0 or less); the first time the controller starts.
  void Activate(float seconds);
  /// Blends out over the seconds (at once for 0 or less).
  void Deactivate(float seconds);
  /// The layer's record number of the controller (0: none).
  uint16_t State() const;
  void SetFirstMatrix(const Matrix& m) { first_ = m; }
  void SetSecondMatrix(const Matrix& m) { second_ = m; }
  /// Swing and twist, with their weights.
  void SetSwingTwist(float swingWeight, float twistWeight);
  void SetTwistAxis(const Vector3& axis) { twistAxis_ = axis; }
  float Weight() const { return weight_; }
  uint8_t Mode() const { return mode_; }

  /// The controller's callback: moves the weight by the frame, then builds the bone's matrix.
  static uint32_t Evaluate(BoneController* controller, AnimBoneTransform* pose, Matrix* matrix, const Matrix* parent,
                           void* user);

 private:
  uint32_t Build(const AnimBoneTransform& pose, Matrix* matrix, const Matrix& parent);

  AnimLayer& layer_;
  uint32_t bone_;
  Matrix first_, second_;
  Vector3 twistAxis_{0.0f, 0.0f, 1.0f, 0.0f};
  float firstWeight_ = 1.0f, secondWeight_ = 1.0f;
  uint8_t mode_ = kModeSlerp;
  float blendRate_;
  float blendTarget_ = 0.0f;
  float weight_ = 0.0f;
  bool activated_ = false;
};

}  // namespace zyn
