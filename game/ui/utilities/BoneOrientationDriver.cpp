/*
 * Runs as a bone controller's callback on an animation layer and rewrites that bone's matrix.
 * Activate and Deactivate set a target and a rate; the evaluations that follow move the weight by
 * the frame's time and build the matrix from it. The build first works out the animated matrix,
 * then turns its orientation towards the product of the two stored matrices by the eased weight,
 * keeping the animation's position and scale. The controller is given a pointer to the driver, so
 * the driver must stay at one address, and the layer must outlive it.
 */
#include "game/ui/utilities/BoneOrientationDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationPools.h"
#include "engine/anim/ik/IKFrameSteps.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/FrameTimeScale.h"

namespace zyn {
namespace {

// Stands for an immediate blend: at an ordinary frame time the step is so large that the clamp in
// Evaluate ends on 0 or 1 at once.
constexpr float kLargestRate = std::numeric_limits<float>::max();
/// The animation's six-point blend curve: slow at both ends, even through the middle.
constexpr uint32_t kEaseBlendCurve = 0;
const Quaternion kIdentity{0.0f, 0.0f, 0.0f, 1.0f};

/// The bone's matrix as the animation builds it: its local rotation, scaled, turned by the
/// parent, at the pose translation carried through the parent's frame.
void AnimatedMatrix(const AnimBoneTransform& pose, const Matrix& parent, Matrix* out) {
  Matrix local;
  local.FromRotationVector({pose.rotation.x, pose.rotation.y, pose.rotation.z, 0.0f});
  local.ScaleColumns(pose.scale.x, pose.scale.y, pose.scale.z);
  MatrixMultiply3x3(out, parent, local);
  const Vector3 t = TransformVector({pose.translation.x, pose.translation.y, pose.translation.z, 0.0f}, parent);
  const Vector3 p = parent.GetTranslation();
  out->m[3][0] = t.x + p.x;
  out->m[3][1] = t.y + p.y;
  out->m[3][2] = t.z + p.z;
  out->m[3][3] = 1.0f;
}

}  // namespace

BoneOrientationDriver::BoneOrientationDriver(AnimLayer& layer, uint32_t bone)
    : layer_(layer), bone_(bone), blendRate_(kLargestRate) {
  first_.SetIdentity();
  second_.SetIdentity();
  if (!AddBoneController(&layer_, bone_, kControllerCallback)) return;
  SetBoneControllerCallback(&layer_, bone_, kControllerCallback, &Evaluate, this);
  DeactivateBoneController(&layer_, bone_, kControllerCallback);
}

BoneOrientationDriver::~BoneOrientationDriver() { RemoveBoneController(&layer_, bone_, kControllerCallback); }

void BoneOrientationDriver::Activate(float seconds) {
  // Deactivate leaves the controller active, so it needs starting just once; at weight 0 it hands
  // back the animated matrix.
  if (!activated_) {
    ActivateBoneController(&layer_, bone_, kControllerCallback);
    activated_ = true;
  }
  blendTarget_ = 1.0f;
  blendRate_ = seconds > 0.0f ? 1.0f / seconds : kLargestRate;
}

void BoneOrientationDriver::Deactivate(float seconds) {
  blendTarget_ = 0.0f;
  // The rate is for the full range: from weight 0.5, Deactivate(0.5) moves at -2 per second and
  // arrives after 0.25 s.
  blendRate_ = seconds > 0.0f ? -1.0f / seconds : -kLargestRate;
}

uint16_t BoneOrientationDriver::State() const {
  const BoneController* controller = FindBoneController(&layer_, bone_, kControllerCallback);
  if (controller == nullptr) return kNoController;
  // The number is found by walking both of the layer's lists until a record's address matches the
  // controller.
  for (uint16_t at : {layer_.activeControllers, layer_.idleControllers})
    for (; at != kNoController; at = BoneControllerRecord(at).next)
      if (&BoneControllerRecord(at) == controller) return at;
  return kNoController;
}

void BoneOrientationDriver::SetSwingTwist(float swingWeight, float twistWeight) {
  // No method selects the slerp mode again, so this choice lasts for the driver's life.
  mode_ = kModeSwingTwist;
  firstWeight_ = swingWeight;
  secondWeight_ = twistWeight;
}

uint32_t BoneOrientationDriver::Evaluate(BoneController*, AnimBoneTransform* pose, Matrix* matrix, const Matrix* parent,
                                         void* user) {
  auto* driver = static_cast<BoneOrientationDriver*>(user);
  if (driver->weight_ != driver->blendTarget_) {
    const float step = driver->blendRate_ * GetFrameTimeScale().Get() * FrameTimeScale::kSecondsPerFrame;
    // The clamp lands exactly on 0 or 1, the two possible targets, so the inequality above
    // reliably ends the blend.
    driver->weight_ = std::clamp(driver->weight_ + step, 0.0f, 1.0f);
  }
  return driver->Build(*pose, matrix, *parent);
}

uint32_t BoneOrientationDriver::Build(const AnimBoneTransform& pose, Matrix* matrix, const Matrix& parent) {
  Matrix animated;
  AnimatedMatrix(pose, parent, &animated);
  if (weight_ <= 0.0f) {
    *matrix = animated;
    return kResultAnimated;
  }
  if (mode_ != kModeSlerp && mode_ != kModeSwingTwist) return kResultUnchanged;
  // The weight ramps evenly; the turn eases in and out along the animation's blend curve.
  const float blend = IKBlendCurveValue(kEaseBlendCurve, weight_);
  Matrix desired;
  MatrixMultiply(&desired, second_, first_);  // first, then second
  Quaternion from, to, turned;
  from.FromMatrix(animated);
  to.FromMatrix(desired);
  if (mode_ == kModeSlerp) {
    QuaternionSlerp(&turned, from, to, blend * firstWeight_);
  } else {
    // The turn from the animated orientation to the wanted one, as a twist about the axis and
    // the swing that is left; each applied by its own weight.
    Quaternion inverse, turn;
    // The conjugate is the inverse of a unit quaternion, so turn times from gives to.
    QuaternionConjugate(&inverse, from);
    QuaternionMultiply(&turn, to, inverse);
    // The projection needs a twist axis of unit length; SetTwistAxis stores the axis as given.
    const float along = turn.x * twistAxis_.x + turn.y * twistAxis_.y + turn.z * twistAxis_.z;
    Quaternion twist{twistAxis_.x * along, twistAxis_.y * along, twistAxis_.z * along, turn.w};
    const float length = std::sqrt(twist.x * twist.x + twist.y * twist.y + twist.z * twist.z + twist.w * twist.w);
    if (length > 0.0f) {
      twist = {twist.x / length, twist.y / length, twist.z / length, twist.w / length};
      if (twist.w < 0.0f) twist = {-twist.x, -twist.y, -twist.z, -twist.w};  // the shorter way round
    } else {
      // Half a turn about an axis square to the twist axis, such as (1, 0, 0, 0) against z, has no
      // twist part; all of it becomes swing.
      twist = kIdentity;
    }
    Quaternion twistInverse, swing, partSwing, partTwist, both;
    QuaternionConjugate(&twistInverse, twist);
    // Swing times twist is the whole turn, so with the blend and both weights at 1 the bone
    // reaches the wanted orientation.
    QuaternionMultiply(&swing, turn, twistInverse);
    QuaternionSlerp(&partSwing, kIdentity, swing, blend * firstWeight_);
    QuaternionSlerp(&partTwist, kIdentity, twist, blend * secondWeight_);
    QuaternionMultiply(&both, partSwing, partTwist);
    QuaternionMultiply(&turned, both, from);
  }
  Matrix result;
  result.FromQuaternion(turned);
  // The quaternion carries neither scale nor position, so both are put back from the animation.
  result.ScaleColumns(pose.scale.x, pose.scale.y, pose.scale.z);
  result.m[3][0] = animated.m[3][0];
  result.m[3][1] = animated.m[3][1];
  result.m[3][2] = animated.m[3][2];
  result.m[3][3] = 1.0f;
  *matrix = result;
  return kResultTurned;
}

}  // namespace zyn
