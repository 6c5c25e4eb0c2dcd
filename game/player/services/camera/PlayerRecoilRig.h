#pragma once
// What the camera recoil of her shots asks of her camera and her body: the active camera
// controller's own pitch and yaw (radians, as its blend setters take them) and those setters,
// her aim's current sample (its pitch), and the third axis of her aim bone, whose Z tells which
// way a kick turns the view. The camera installs the real rig; the least one has no camera
// (angles 0, nothing set, no aim sample) and an upright aim bone.
//
//   float pitch = 0.0f, yaw = 0.0f;
//   zyn::PlayerRecoilRig& rig = zyn::GetPlayerRecoilRig();
//   if (rig.Angles(*owner, &pitch, &yaw)) rig.SetPitch(*owner, pitch + kick, 0.1f, 2);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class PlayerRecoilRig {
 public:
  virtual ~PlayerRecoilRig() = default;
  /// The active controller's pitch and yaw; false (outs untouched) without a camera.
  virtual bool Angles(Instance& player, float* pitch, float* yaw) = 0;
  /// Blends the active controller's pitch / yaw to a value over `time` seconds along `curve`.
  virtual void SetPitch(Instance& player, float pitch, float time, int32_t curve) = 0;
  virtual void SetYaw(Instance& player, float yaw, float time, int32_t curve) = 0;
  /// Her aim's sample `index` (its pitch, radians); false without one.
  virtual bool AimSample(Instance& player, int32_t index, float* pitch) = 0;
  /// The Z component of her aim bone's third axis.
  virtual float AimBoneAxisZ(Instance& player) = 0;
};

class LeastPlayerRecoilRig final : public PlayerRecoilRig {
 public:
  bool Angles(Instance&, float*, float*) override { return false; }
  void SetPitch(Instance&, float, float, int32_t) override {}
  void SetYaw(Instance&, float, float, int32_t) override {}
  bool AimSample(Instance&, int32_t, float*) override { return false; }
  float AimBoneAxisZ(Instance&) override { return 1.0f; }
};

ServiceSlot<PlayerRecoilRig>& PlayerRecoilRigSlot();
inline PlayerRecoilRig& GetPlayerRecoilRig() { return PlayerRecoilRigSlot().Get(); }

}  // namespace zyn
