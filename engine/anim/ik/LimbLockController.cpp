/*
 * Plants the end bone of one IK chain on a point found by ray, by callback or on an owner bone.
 * Settings or a lock message fill in the blend, ray and offset values, Engage finds a first target
 * and switches the chain on, Update refreshes it each frame, and Disengage blends the chain out.
 * Probes write targetPosition_ and normal_; these are then copied into target_, which reaches the
 * IK component only through HandTarget. Being engaged and having the chain on are separate states:
 * a lock that finds no surface stays engaged with its chain off.
 */
#include "engine/anim/ik/LimbLockController.h"

#include <cmath>

#include "engine/anim/ik/LimbLockRayService.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr float kLimbNearZero = 1.0f / 16384.0f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kConeLimitDegrees = 180.0f;
constexpr float kFurtherChainBlendOff = 1.0f;
constexpr uint32_t kFurtherChainCurve = 1;
constexpr uint32_t kLockCurve = 0;
constexpr uint32_t kUpdateProbeEveryFrame1 = 1;
constexpr uint32_t kUpdateProbeEveryFrame2 = 2;
constexpr uint32_t kPositionWorldPoint = 1;
constexpr uint32_t kPositionOwnerTransformBone = 5;
constexpr uint32_t kOrientationNone = 0;
constexpr uint32_t kOrientationWorld = 2;

bool NearZero(const Vector3& v) {
  return std::fabs(v.x) < kLimbNearZero && std::fabs(v.y) < kLimbNearZero && std::fabs(v.z) < kLimbNearZero;
}

Vector3 Row(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }

const Matrix& WorldFrame() {
  static const Matrix identity = [] {
    Matrix m;
    m.SetIdentity();
    return m;
  }();
  return identity;
}

}  // namespace

// The default end bone is read from the component before SetSettings runs, because applying
// settings may replace the chain's end bone and Disengage has to restore this one.
GenericLimbLockController::GenericLimbLockController(const LimbLockOwner& owner, const LimbLockSettings* settings)
    : owner_(owner) {
  ResetTarget();
  chain_ = settings != nullptr ? settings->chain : -1;
  if (chain_ >= 0 && owner_.ik != nullptr) defaultEndBone_ = endBone_ = owner_.ik->GetChainEndBone(chain_);
  SetSettings(settings);
  SetProbeMode(0);
}

// Clears only target_; targetPosition_ and normal_ survive, which Engage relies on when it resets
// after probing.
void GenericLimbLockController::ResetTarget() {
  target_ = IKTarget{};
  target_.positionKind = kPositionWorldPoint;
  target_.point = {0.0f, 0.0f, 0.0f, 0.0f};
  target_.orientationKind = kOrientationNone;
  target_.matrix.SetIdentity();
  target_.bone = -1;
  target_.instance = {0, 0};
}

bool GenericLimbLockController::ChainOn() const {
  return chain_ >= 0 && owner_.ik != nullptr && owner_.ik->IsChainOn(chain_);
}

// Does nothing without a chain or component, so callers need not check first.
void GenericLimbLockController::HandTarget() {
  if (chain_ >= 0 && owner_.ik != nullptr) owner_.ik->SetChainTarget(chain_, target_, WorldFrame());
}

Vector3 GenericLimbLockController::UpAxis() const {
  return owner_.matrices != nullptr && owner_.boneCount != 0 ? Row(owner_.matrices[0], 2) : Vector3{0.0f, 0.0f, 1.0f, 0.0f};
}

void GenericLimbLockController::SetSettings(const LimbLockSettings* settings) {
  if (settings == nullptr) return;
  // Settings already in use on an engaged, enabled lock are not applied again, so the values of a
  // running override entry survive a repeated call.
  if (settings != settings_ || settings->chain != chain_ || !engaged_ || !IsEnabled()) {
    settings_ = settings;
    chain_ = settings->chain;
    ApplySettings();
  }
  const uint8_t both = kLimbLockUsable | kLimbLockEnableOnAssign;
  // With the usable bit alone the lock stays off here until Enable is called.
  if ((settings_->flags & both) == both) {
    if (!enabled_) {
      ResetTarget();
      enabled_ = true;
      SetProbeMode(0);
    }
  } else if (enabled_) {
    // Disengage hands target_ over once more for the blend out, so the reset must follow it; reset
    // first, the limb would blend out toward the world origin.
    Disengage();
    ResetTarget();
    enabled_ = false;
  }
}

void GenericLimbLockController::Enable() {
  if (enabled_) return;
  ResetTarget();
  enabled_ = true;
  SetProbeMode(0);
}

void GenericLimbLockController::Disable() {
  if (!enabled_) return;
  Disengage();
  ResetTarget();
  enabled_ = false;
}

// Mode 0 means work it out: a nonzero mode of the current override entry, then the settings' mode,
// then the default. With an entry mode of 0 and a settings mode of 2 the result is 2.
void GenericLimbLockController::SetProbeMode(uint32_t mode) {
  if (mode != 0) {
    probeMode_ = mode;
  } else if (settings_ == nullptr) {
    probeMode_ = kLimbLockDefaultProbeMode;
  } else {
    probeMode_ = override_ != nullptr && override_->probeMode != 0 ? override_->probeMode : settings_->probeMode;
  }
}

bool GenericLimbLockController::IsEnabled() const {
  return enabled_ && (settings_ == nullptr || (settings_->flags & kLimbLockUsable) != 0);
}

bool GenericLimbLockController::HasValidChain() const {
  if (!IsEnabled()) return false;
  // An engaged lock counts even while its chain is off, which lets Update go on looking for a
  // surface after a miss.
  if (engaged_) return true;
  return ChainOn();
}

void GenericLimbLockController::TakeEndBone(int16_t overrideBone) {
  if (overrideBone <= 0 || overrideBone == endBone_) return;
  endBone_ = overrideBone;
  // The orientation matrix was built from the old end bone's axes, so it no longer applies.
  target_.orientationKind = kOrientationNone;
  if (chain_ >= 0 && owner_.ik != nullptr) owner_.ik->SetChainEndBone(chain_, endBone_);
  chainChanged_ = true;
  // Probes at once from the new bone if the lock is engaged. This uses the ray, offset and blend
  // values, so both apply methods call TakeEndBone last.
  Update();
}

void GenericLimbLockController::ApplySettings() {
  const LimbLockSettings& s = *settings_;
  blendIn_ = static_cast<uint8_t>(s.blendInFrames);
  blendOut_ = static_cast<uint8_t>(s.blendOutFrames);
  if (blendOverride_ != 0) blendIn_ = blendOut_ = blendOverride_;
  SetProbeMode(s.probeMode);
  updateMode_ = s.updateMode;
  minimumNormalZ_ = s.minimumNormalZ;
  rayUp_ = s.rayUp;
  rayDown_ = s.rayDown;
  offset_ = {s.offset[0], s.offset[1], s.offset[2], 0.0f};
  options_[0] = (s.flags & kLimbLockCone) != 0;
  options_[1] = (s.flags & kLimbLockOption2) != 0;
  options_[2] = (s.flags & kLimbLockOption3) != 0;
  failed_ = outOfReach_ = false;
  TakeEndBone(s.endBone);
}

void GenericLimbLockController::ApplyOverride(const LimbLockOverride& entry) {
  const LimbLockSettings& s = *settings_;
  // The entry's blend time covers the direction it switches to, and the settings supply the other.
  // An engaging entry of 4 frames over settings of 2 in and 3 out gives 4 in and 3 out.
  if (entry.flags & kLimbLockOverrideEngage) {
    blendIn_ = entry.blendFrames;
    blendOut_ = static_cast<uint8_t>(s.blendOutFrames);
  } else {
    blendIn_ = static_cast<uint8_t>(s.blendInFrames);
    blendOut_ = entry.blendFrames;
  }
  if (blendOverride_ != 0) blendIn_ = blendOut_ = blendOverride_;
  SetProbeMode(entry.probeMode != 0 ? entry.probeMode : s.probeMode);
  updateMode_ = entry.updateMode;
  rayUp_ = entry.rayUp;
  rayDown_ = entry.rayDown;
  // An all-zero offset means the settings' offset; otherwise the entry's replaces it whole. Entry
  // (0, 0, 5) over settings (1, 2, 3) gives (0, 0, 5).
  const bool noOffset = entry.offset[0] == 0.0f && entry.offset[1] == 0.0f && entry.offset[2] == 0.0f;
  const float* offset = noOffset ? s.offset : entry.offset;
  offset_ = {offset[0], offset[1], offset[2], 0.0f};
  minimumNormalZ_ = s.minimumNormalZ;
  options_[0] = (entry.flags & kLimbLockOverrideOption1) != 0;
  options_[1] = (entry.flags & kLimbLockOverrideOption2) != 0;
  options_[2] = (entry.flags & kLimbLockOverrideOption3) != 0;
  failed_ = outOfReach_ = false;
  TakeEndBone(entry.endBone);
}

// True means an entry or id matched, not that the lock engaged, since Engage may still refuse.
// Entries come before the settings' own ids, and if several share the id they are applied in table
// order, the last one's values standing.
bool GenericLimbLockController::HandleLockMessage(uint16_t lockId, uint8_t blendOverride) {
  blendOverride_ = blendOverride;
  bool handled = false;
  if (settings_ != nullptr && IsEnabled()) {
    for (uint32_t i = 0; i < settings_->overrideCount; ++i) {
      const LimbLockOverride& entry = settings_->overrides.Get()[i];
      if (entry.lockId != lockId) continue;
      // Set before ApplyOverride, whose SetProbeMode call may fall back to this entry's mode and
      // would otherwise read the previous entry's.
      override_ = &entry;
      lockId_ = lockId;
      ApplyOverride(entry);
      const bool engage = (entry.flags & kLimbLockOverrideEngage) != 0;
      if (!engaged_ && engage) Engage();
      else if (engaged_ && !engage) Disengage();
      handled = true;
    }
    if (!handled && (lockId == settings_->engageId || lockId == settings_->disengageId)) {
      ApplySettings();
      lockId_ = lockId;
      if (lockId == settings_->engageId) Engage();
      else Disengage();
      handled = true;
    }
  }
  // The message's blend time lasts in blendIn_ and blendOut_ until values are next applied, but
  // must not leak into that next application.
  blendOverride_ = 0;
  return handled;
}

void GenericLimbLockController::SetTarget(const Vector3& position, const Vector3& normal) {
  targetPosition_ = position;
  normal_ = normal;
  target_.positionKind = kPositionWorldPoint;
  target_.point = position;
  // A near-zero normal leaves the orientation goal as it was.
  if (settings_ != nullptr && (settings_->flags & kLimbLockCone) && !NearZero(normal)) Cone(normal);
  HandTarget();
}

// Offsets add up, so two moves of 2 along z raise the target by 4, until a probe finds a new
// point.
void GenericLimbLockController::MoveTarget(const Vector3& offset) {
  if (!engaged_ || !ChainOn() || offset.LengthSquared() <= 0.0f) return;
  targetPosition_ = {targetPosition_.x + offset.x, targetPosition_.y + offset.y, targetPosition_.z + offset.z, 0.0f};
  target_.positionKind = kPositionWorldPoint;
  target_.point = targetPosition_;
  HandTarget();
}

void GenericLimbLockController::Cone(const Vector3& normal) {
  const float c = settings_ != nullptr ? settings_->coneDegrees : 0.0f;
  // A cosine shrinks as its angle grows, so a smaller dot product lies outside the cone. At 60
  // degrees the bound is 0.5: a normal tilted 70 degrees (0.34) drops the orientation, one tilted
  // 45 (0.71) is followed. The normal must have unit length; 0 or 180 degrees and more means no
  // limit.
  if (c > 0.0f && c < kConeLimitDegrees && Dot3(UpAxis(), normal) < zyn::Cos(c * kDegreesToRadians)) {
    target_.orientationKind = kOrientationNone;
    return;
  }
  SetOrientation(kOrientationWorld, normal);
}

void GenericLimbLockController::SetOrientation(uint32_t kind, const Vector3& normal) {
  target_.orientationKind = kind;
  if (owner_.matrices == nullptr || endBone_ < 0 || static_cast<uint32_t>(endBone_) >= owner_.boneCount) return;
  const Matrix& bone = owner_.matrices[endBone_];
  Vector3 from = Row(bone, 2);
  Vector3 to = normal;
  if (!from.IsNormalizable() || !to.IsNormalizable()) return;
  from.Normalize();
  to.Normalize();
  // The turn that takes the bone's third axis onto the normal is applied to all three axes, so the
  // bone tilts with the surface without a new heading being chosen for it.
  Quaternion turn;
  turn.FromTwoVectors(from, to);
  Vector3 rows[3];
  for (int r = 0; r < 3; ++r) {
    rows[r] = QuaternionRotate(turn, Row(bone, r));
    // Normalizing removes any scale the bone matrix carries.
    if (rows[r].IsNormalizable()) rows[r].Normalize();
  }
  target_.matrix.Build(rows[0], rows[1], rows[2], Row(bone, 3));
}

bool GenericLimbLockController::BonePosition(int32_t bone, Vector3* out) const {
  if (owner_.matrices == nullptr || bone < 0 || static_cast<uint32_t>(bone) >= owner_.boneCount) return false;
  *out = Row(owner_.matrices[bone], 3);
  return true;
}

bool GenericLimbLockController::Probe(const Vector3& direction) {
  Vector3 p;
  return EndBonePosition(&p) && ProbeFrom(p, direction);
}

bool GenericLimbLockController::ProbeFrom(const Vector3& origin, const Vector3& direction) {
  const Vector3& p = origin;
  const Vector3& v = direction;
  // The ray starts ahead of the origin, so a surface the limb has already sunk into is still
  // found. With 50 up, 20 down, direction +z and an origin at z 10, it runs from z 60 to z -10.
  const Vector3 from = {p.x + rayUp_ * v.x, p.y + rayUp_ * v.y, p.z + rayUp_ * v.z, 0.0f};
  const Vector3 to = {p.x - rayDown_ * v.x, p.y - rayDown_ * v.y, p.z - rayDown_ * v.z, 0.0f};
  RayHit hit = {};
  // The comparison is strict: a minimum of 0 refuses vertical walls, and 0.7 accepts slopes up to
  // about 45 degrees.
  if (!GetLimbLockRays().Cast(from, to, owner_.instance, &hit) || !(hit.normal.z > minimumNormalZ_)) return false;
  normal_ = hit.normal;
  // The distance is held along the surface normal, not along world up; the offset's x and y play
  // no part here.
  const float keep = offset_.z;
  targetPosition_ = {hit.point.x + keep * normal_.x, hit.point.y + keep * normal_.y, hit.point.z + keep * normal_.z, 0.0f};
  return true;
}

bool GenericLimbLockController::ComputeTarget() {
  chainChanged_ = false;
  // A callback outranks the probe mode. It leaves normal_ at its last value unless it calls
  // ProbeFrom itself, and a point at the world origin counts as nothing found.
  if (probeCallback_ != nullptr) {
    targetPosition_ = probeCallback_(probeUser_);
    return !NearZero(targetPosition_);
  }
  const bool bones = owner_.matrices != nullptr && owner_.boneCount != 0;
  if (probeMode_ == kLimbProbeUpAxis) return bones && Probe(Row(owner_.matrices[0], 2));
  if (probeMode_ == kLimbProbeSecondAxis) return bones && Probe(Row(owner_.matrices[0], 1));
  // Without a probe the lock uses the position it already holds, such as one given by SetTarget.
  return true;
}

void GenericLimbLockController::Engage() {
  if (engaged_ || !IsEnabled()) return;
  // Asked before Engage changes anything, so a refusal leaves the lock as it stood.
  if (engageFilter_ != nullptr && !engageFilter_(*this, filterUser_)) return;
  IKComponent* ik = chain_ >= 0 ? owner_.ik : nullptr;
  const int32_t endBone = settings_ != nullptr && settings_->endBone > 0 ? settings_->endBone : defaultEndBone_;
  // The end bone must be settled before ComputeTarget, whose probe starts from it.
  if (endBone != endBone_) {
    endBone_ = endBone;
    target_.orientationKind = kOrientationNone;
    if (ik != nullptr) ik->SetChainEndBone(chain_, endBone_);
  }
  const int16_t attach = settings_ != nullptr ? settings_->attachBone : 0;
  bool found = true;
  if (attach <= 0) {
    found = ComputeTarget();
    failed_ = !found;
    if (!found) override_ = nullptr;
  } else {
    // An attached lock names an owner bone instead of a point, so it needs no probe, and Update
    // leaves its target alone.
    target_.positionKind = kPositionOwnerTransformBone;
    target_.orientationKind = kOrientationNone;
    target_.bone = attach;
    target_.instance = owner_.handle;
    failed_ = false;
  }
  outOfReach_ = false;
  if (settings_ != nullptr && owner_.ik != nullptr) {
    for (uint32_t i = 0; i < settings_->furtherChainCount; ++i) {
      const int32_t further = settings_->furtherChains.Get()[i];
      // Disengage does not switch these chains on again.
      if (owner_.ik->IsChainOn(further)) owner_.ik->SwitchChainOff(further, kFurtherChainBlendOff, kFurtherChainCurve);
    }
  }
  // Set even after a failed probe, so that Update can retry and switch the chain on once a surface
  // turns up.
  engaged_ = true;
  if (attach <= 0) {
    ResetTarget();
    if (!found || (settings_ != nullptr && (settings_->flags & kLimbLockNeverHandProbe))) return;
    target_.positionKind = kPositionWorldPoint;
    target_.point = targetPosition_;
    if (settings_ != nullptr && (settings_->flags & kLimbLockCone)) Cone(normal_);
  }
  if (ik != nullptr && !ChainOn()) ik->SwitchChainOn(chain_, static_cast<float>(blendIn_), kLockCurve);
  HandTarget();
}

void GenericLimbLockController::Update() {
  if (!engaged_) return;
  IKComponent* ik = chain_ >= 0 ? owner_.ik : nullptr;
  bool blendingIn = false, blendingOut = false;
  float weight = 0.0f;
  // Blend state and reach are read before this frame's changes, so they describe the chain as the
  // last solve or call left it.
  const bool on = ik != nullptr && ik->GetChainBlend(chain_, &blendingIn, &blendingOut, &weight);
  const bool beyond = ik != nullptr && ik->IsChainBeyondReach(chain_);
  const bool valid = HasValidChain();
  const bool everyFrame = updateMode_ == kUpdateProbeEveryFrame1 || updateMode_ == kUpdateProbeEveryFrame2;
  // Outside modes 1 and 2 a planted chain is not probed again: the limb holds its world point
  // while the body moves, until the end bone changes or the chain goes off.
  const bool due = (valid && (everyFrame || chainChanged_)) || !on;
  if (settings_ != nullptr && settings_->attachBone > 0) return;
  const bool cone = settings_ != nullptr && (settings_->flags & kLimbLockCone);
  if (valid && due) {
    const bool found = ComputeTarget();
    if (!found || (settings_ != nullptr && (settings_->flags & kLimbLockNeverHandProbe))) {
      // The surface is lost, so the chain blends out, but the lock stays engaged and a later hit
      // switches it on again. ChainOn also guarantees that ik is not null here.
      if (ChainOn()) {
        target_.orientationKind = kOrientationNone;
        HandTarget();
        ik->SwitchChainOff(chain_, static_cast<float>(blendOut_), kLockCurve);
      }
      failed_ = true;
      return;
    }
    failed_ = outOfReach_ = false;
    target_.positionKind = kPositionWorldPoint;
    target_.point = targetPosition_;
    if (cone) Cone(normal_);
    if (ik != nullptr && !ChainOn()) ik->SwitchChainOn(chain_, static_cast<float>(blendIn_), kLockCurve);
    HandTarget();
    const bool nowOn = ik != nullptr && ik->GetChainBlend(chain_, &blendingIn, &blendingOut, &weight);
    if (nowOn && !blendingOut) return;
  } else if (ChainOn()) {
    // The orientation goal is built from the bone's current matrix, so it is rebuilt each frame
    // even though the normal is unchanged.
    if (cone) {
      Cone(normal_);
      HandTarget();
    }
    if (on && !blendingOut) return;
  }
  // Reached when the chain is off or blending out: the orientation goal is dropped so it no longer
  // twists the limb.
  if (chain_ >= 0) {
    target_.orientationKind = kOrientationNone;
    HandTarget();
  }
  if (beyond) outOfReach_ = true;
}

void GenericLimbLockController::Disengage() {
  if (!engaged_) return;
  engaged_ = failed_ = outOfReach_ = false;
  override_ = nullptr;
  IKComponent* ik = chain_ >= 0 ? owner_.ik : nullptr;
  if (ik != nullptr && ChainOn()) {
    // The position goal stays in place during the blend out; only the orientation is released.
    target_.orientationKind = kOrientationNone;
    HandTarget();
    ik->SwitchChainOff(chain_, static_cast<float>(blendOut_), kLockCurve);
  }
  if (endBone_ != defaultEndBone_) {
    endBone_ = defaultEndBone_;
    if (ik != nullptr) ik->SetChainEndBone(chain_, endBone_);
    chainChanged_ = true;
  }
}

void GenericLimbLockController::ResetChain() {
  Disengage();
  // Comes after Disengage so that it cuts short the blend out just started; it also runs when the
  // lock was not engaged.
  if (chain_ >= 0 && owner_.ik != nullptr) owner_.ik->SwitchChainOffNow(chain_);
}

}  // namespace zyn
