#pragma once
// What the player asks of its instance's animation: the root-motion mode (2: the animation
// drives the rotation of motion source 4; 3: that of source 0; 4: the translation of sources
// 0 and 1), the frame's advance, the pose request of a throttled replica, the root-motion
// inputs, the layers' per-frame step, the root blend's bone controller and its callback, the
// root motion that moves her and the animation target (its named inputs and the layered
// player's root target). The least animation has mode 0 and leaves the advance to the world's
// animation passes; the game installs the instance's own (InstancePlayerAnimation.h).
//
//   if (zyn::GetPlayerAnimation().RootMotionMode(*instance) == 3) ...

#include <cstdint>

#include "engine/anim/layered/AnimRootMotion.h"
#include "engine/anim/layered/bones/BoneController.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerAnimationService {
 public:
  /// Root-motion modes that block motion sources.
  static constexpr int32_t kBlocksSource4Rotation = 2;
  static constexpr int32_t kBlocksSource0Rotation = 3;
  static constexpr int32_t kBlocksSources0And1 = 4;

  /// True when the mode drives the channel of a source: mode 2 source 4, mode 3 source 0
  /// (rotations and move-to targets); with `translation` also mode 4 sources 0 and 1.
  static bool DrivesSource(int32_t mode, uint32_t source, bool translation) {
    if (mode == kBlocksSource4Rotation) return source == 4;
    if (mode == kBlocksSource0Rotation) return source == 0;
    return translation && mode == kBlocksSources0And1 && source <= 1;
  }

  virtual ~PlayerAnimationService() = default;
  /// The animated component's root-motion mode; 0 without one.
  virtual int32_t RootMotionMode(Instance& player) = 0;
  /// True when the instance has an animated component.
  virtual bool HasAnimatedComponent(Instance& player) = 0;
  /// Advances the instance's animation by a time step (30 Hz frames).
  virtual void Animate(Instance& player, float step) = 0;
  /// Sets the animated component's refresh bit and requests a pose with no time step.
  virtual void RequestPose(Instance& player) = 0;
  /// Hands the frame's velocity and the turn driver's orientation to the animated component.
  virtual void SetRootMotionInputs(Instance& player, const Vector3& velocity, const Quaternion& orientation) = 0;
  /// Each layer of the layered animation component takes its per-frame step.
  virtual void StepLayers(Instance& player) = 0;
  /// Makes the base layer's bone controller of a bone and kind active (added first when the
  /// layer has none), unless it is active already.
  virtual void EnsureBoneController(Instance& player, int32_t bone, uint32_t kind) = 0;
  /// Hands the base layer's bone controller of a bone and kind to a callback (nothing when the
  /// layer has no such controller).
  virtual void SetBoneCallback(Instance& player, int32_t bone, uint32_t kind, BoneControllerCallback callback,
                               void* user) = 0;
  /// The translation and turn her first layer's root motion made since they were last taken,
  /// in her own frame (the root bone no longer carries them); none without a layered player.
  virtual RootMotionStep TakeRootMotion(Instance& player) = 0;
  /// The animated component's animation-target inputs: "animtarget_pos", "animtarget_rot"
  /// and "animtarget_isusertransform" (true); nothing without the component.
  virtual void SetAnimTargetInputs(Instance& player, const Vector3& position, const Quaternion& orientation) = 0;
  /// The layered animation player's root target, in the instance's own frame.
  virtual void SetLayeredRootTarget(Instance& player, const Vector3& localPosition, const Quaternion& localRotation) = 0;
  /// From now on her frame advances her animation (Animate) and steps her layers
  /// (StepLayers), once each a frame; the world's animation passes leave her to it.
  virtual void TakeOverAdvance(Instance& player) = 0;
};

class LeastPlayerAnimationService final : public PlayerAnimationService {
 public:
  int32_t RootMotionMode(Instance&) override { return 0; }
  bool HasAnimatedComponent(Instance&) override { return false; }
  void Animate(Instance&, float) override {}
  void RequestPose(Instance&) override {}
  void SetRootMotionInputs(Instance&, const Vector3&, const Quaternion&) override {}
  void StepLayers(Instance&) override {}
  void EnsureBoneController(Instance&, int32_t, uint32_t) override {}
  void SetBoneCallback(Instance&, int32_t, uint32_t, BoneControllerCallback, void*) override {}
  RootMotionStep TakeRootMotion(Instance&) override { return NoRootMotion(); }
  void SetAnimTargetInputs(Instance&, const Vector3&, const Quaternion&) override {}
  void SetLayeredRootTarget(Instance&, const Vector3&, const Quaternion&) override {}
  void TakeOverAdvance(Instance&) override {}
};

ServiceSlot<PlayerAnimationService>& PlayerAnimationServiceSlot();
inline PlayerAnimationService& GetPlayerAnimation() { return PlayerAnimationServiceSlot().Get(); }

}  // namespace zyn
