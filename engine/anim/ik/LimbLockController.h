#pragma once
// Limb locks: plant one limb of a character on the world (a foot on the ground, a hand on a
// ledge). A lock owns one chain of the owner's IK component, probes the world with a ray
// through the chain's end bone and hands the component a target (a world point, optionally an
// orientation goal tilted onto the surface, or a bone of the owner) with blend times. Lock
// messages switch between the settings' per-situation override entries.
//
//   zyn::GenericLimbLockController foot(owner, settings);   // settings checked at load
//   foot.HandleLockMessage(settings->engageId, 0);          // or Engage()
//   ... every frame: foot.Update();

#include <cstdint>

#include "engine/anim/ik/IKComponent.h"
#include "engine/anim/ik/LimbLockSettings.h"

namespace zyn {

class Instance;

/// Whom a lock works for: the instance, its IK component and its current bone matrices.
struct LimbLockOwner {
  Instance* instance = nullptr;      // the probe passes through it
  InstanceHandle handle = {0, 0};    // an attach bone's instance
  IKComponent* ik = nullptr;
  const Matrix* matrices = nullptr;  // bone 0 on
  uint32_t boneCount = 0;
};

class LimbLockController {
 public:
  virtual void Engage() = 0;
  virtual void Disengage() = 0;
  virtual void Update() = 0;
  virtual bool IsEngaged() const = 0;
  virtual ~LimbLockController() = default;
  virtual void SetProbeMode(uint32_t mode) = 0;
};

/// Probe modes.
enum LimbLockProbeMode : uint32_t { kLimbProbeNone = 0, kLimbProbeUpAxis = 1, kLimbProbeSecondAxis = 2 };
/// The probe mode of a lock without settings.
inline constexpr uint32_t kLimbLockDefaultProbeMode = kLimbProbeUpAxis;

/// Replaces the ray probe: returns the target position (all components near 0: nothing found).
using LimbLockProbeCallback = Vector3 (*)(void* user);
class GenericLimbLockController;
/// Asked by Engage with the lock that would engage; false refuses it.
using LimbLockEngageFilter = bool (*)(const GenericLimbLockController& lock, void* user);

class GenericLimbLockController final : public LimbLockController {
 public:
  /// `settings` must have passed CheckLimbLockSettings for this owner.
  GenericLimbLockController(const LimbLockOwner& owner, const LimbLockSettings* settings);

  void Engage() override;
  void Disengage() override;
  void Update() override;
  bool IsEngaged() const override { return engaged_; }
  void SetProbeMode(uint32_t mode) override;

  void SetSettings(const LimbLockSettings* settings);
  void Enable();
  void Disable();
  /// Enabled, and with settings their usable bit.
  bool IsEnabled() const;
  bool HasValidChain() const;
  /// Switches to the override entries of `lockId` (or the settings for the engage and disengage
  /// ids); false when nothing answers to it.
  bool HandleLockMessage(uint16_t lockId, uint8_t blendOverride);
  void SetTarget(const Vector3& position, const Vector3& normal);
  void SetTargetPosition(const Vector3& position) { SetTarget(position, Vector3{}); }
  void MoveTarget(const Vector3& offset);
  /// Disengage, then the chain off at once.
  void ResetChain();
  void SetProbeCallback(LimbLockProbeCallback callback, void* user) {
    probeCallback_ = callback;
    probeUser_ = user;
  }
  void SetEngageFilter(LimbLockEngageFilter filter, void* user) {
    engageFilter_ = filter;
    filterUser_ = user;
  }

  bool HasEngageFilter() const { return engageFilter_ != nullptr; }
  /// The update mode of the settings or override entry in use (1 and 2: probe every frame).
  uint32_t UpdateMode() const { return updateMode_; }

  const Vector3& SurfaceNormal() const { return normal_; }
  const Vector3& TargetPosition() const { return targetPosition_; }
  /// The offset of the settings or override entry in use (target callbacks turn it by the owner).
  const Vector3& TargetOffset() const { return offset_; }
  float RayUp() const { return rayUp_; }
  float RayDown() const { return rayDown_; }
  bool Failed() const { return failed_; }
  bool OutOfReach() const { return outOfReach_; }
  const LimbLockSettings* Settings() const { return settings_; }
  const IKTarget& Target() const { return target_; }
  uint32_t ProbeMode() const { return probeMode_; }
  int32_t EndBone() const { return endBone_; }
  /// Where the chain's end bone stands now (world); false without a valid end bone.
  bool EndBonePosition(Vector3* out) const { return BonePosition(endBone_, out); }
  /// Where an owner bone stands now (world); false without bone matrices or for a bone past them.
  bool BonePosition(int32_t bone, Vector3* out) const;
  /// The lock's probe from `origin` along `direction` (from RayUp ahead to RayDown behind):
  /// on a surface whose normal clears the settings' minimum z, the lock keeps the point (held
  /// off the surface by the offset's z) as its target position with the surface normal, and
  /// answers true; otherwise nothing changes.
  bool ProbeFrom(const Vector3& origin, const Vector3& direction);
  /// The instance the lock works for (null for none).
  Instance* OwnerInstance() const { return owner_.instance; }

 private:
  void ResetTarget();
  void ApplySettings();
  void ApplyOverride(const LimbLockOverride& entry);
  void TakeEndBone(int16_t overrideBone);
  bool Probe(const Vector3& direction);
  bool ComputeTarget();
  void Cone(const Vector3& normal);
  void SetOrientation(uint32_t kind, const Vector3& normal);
  void HandTarget();
  bool ChainOn() const;
  Vector3 UpAxis() const;

  LimbLockOwner owner_;
  uint32_t probeMode_ = kLimbLockDefaultProbeMode;
  IKTarget target_;
  Vector3 targetPosition_ = {};
  Vector3 normal_ = {};
  bool enabled_ = false;
  bool engaged_ = false;
  bool failed_ = false;
  bool outOfReach_ = false;
  int32_t defaultEndBone_ = -1;
  int32_t endBone_ = -1;
  uint8_t blendIn_ = 2;
  uint8_t blendOut_ = 3;
  uint8_t blendOverride_ = 0;
  uint32_t updateMode_ = 0;
  uint16_t lockId_ = 0;
  float minimumNormalZ_ = 0.0f;
  float rayUp_ = 50.0f;
  float rayDown_ = 20.0f;
  Vector3 offset_ = {};
  uint8_t options_[3] = {};
  bool chainChanged_ = false;
  int32_t chain_ = -1;
  LimbLockProbeCallback probeCallback_ = nullptr;
  void* probeUser_ = nullptr;
  const LimbLockSettings* settings_ = nullptr;
  const LimbLockOverride* override_ = nullptr;
  LimbLockEngageFilter engageFilter_ = nullptr;
  void* filterUser_ = nullptr;
};

}  // namespace zyn
