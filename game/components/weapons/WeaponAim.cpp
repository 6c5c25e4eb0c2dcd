// Where a weapon's shot goes: the bloom angle over the recent shots, the spread with its drift
// within a burst, aim assistance onto the holder's target with its lead, the aim point on a row
// of a target list, the muzzle point, the request's completion from the data, the launch
// velocity, the threat announcement, the value curve and the recoil kicks.
#include <cmath>
#include <cstring>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/components/CollideInstanceParts.h"
#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/math/Curves.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Truncate.h"
#include "engine/core/math/Vector.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/damage/DamageServices.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/neighbours/ShellNeighbour.h"
#include "game/components/neighbours/ThreatStimulus.h"
#include "game/components/neighbours/WeaponFireNeighbour.h"
#include "game/components/weapons/ShotData.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/physics/collision/CollisionSet.h"
#include "game/physics/families/projectiles/LaunchVelocity.h"

namespace zyn {

namespace weapon_aim {

constexpr float kDegreesToRadians = 0.017453292f;
/// Shots further apart than this start a new spread roll.
constexpr uint32_t kSpreadRollGapMs = 250;
/// Difficulty settings with their own tuning.
constexpr int32_t kDifficultyEasy = 0;
constexpr int32_t kDifficultyHard = 2;
/// Reach of the aim assistance around its target without a sensible record.
constexpr float kAssistRadius = 10.0f;
/// Recoil sign rolls: [0, 100).
constexpr uint32_t kRecoilRollRange = 99;
/// Per-frame fall of a projectile that arcs (the projectiles' own).
constexpr float kArcFall = 0.9492f;

/// A recoil curve at the shot number (y as given).
float RecoilCurveAt(const WeaponRecoilCurve& curve, uint32_t shot) {
  return zyn::EvaluateCurve(static_cast<float>(shot), 0.0f, curve.range, 0.0f, 1.0f, curve.points.Get(),
                            static_cast<int32_t>(curve.pointCount));
}

int32_t Difficulty() { return DamageServicesSlot().Get().Difficulty(); }

/// The data's value plus its easy or hard addition.
float ByDifficulty(float base, float easy, float hard) {
  const int32_t difficulty = Difficulty();
  if (difficulty == kDifficultyEasy) return base + easy;
  if (difficulty == kDifficultyHard) return base + hard;
  return base;
}

/// `v` turned about the unit `axis` by `angle`.
Vector3 Turn(const Vector3& v, const Vector3& axis, float angle) {
  return QuaternionRotate(Quaternion::FromAxisAngle(axis, angle), v);
}

}  // namespace weapon_aim

using namespace weapon_aim;

uint32_t WeaponComponent::GetBloomAngle() const {
  float low = static_cast<float>(data->bloomAngleNone);
  float high = static_cast<float>(data->bloomAngleFull);
  const int32_t difficulty = Difficulty();
  const float factor = difficulty == kDifficultyEasy   ? data->bloomScaleEasy
                       : difficulty == kDifficultyHard ? data->bloomScaleHard
                                                       : 1.0f;
  if (factor != 1.0f && (difficulty == kDifficultyEasy || difficulty == kDifficultyHard)) {
    low *= factor;
    high *= factor;
  }
  const float angle =
      zyn::EvaluateCurve(static_cast<float>(shotTimeCount), 0.0f, static_cast<float>(data->bloomFullCount), low,
                         bloomScale * high, data->bloomPoints.Get(), static_cast<int32_t>(data->bloomPointCount));
  const int32_t whole = TruncateSaturated(angle);
  return whole > 0 ? static_cast<uint32_t>(whole) : 0;
}

void WeaponComponent::ResetSpread() {
  if (data == nullptr) return;
  const uint32_t now = GetShellNeighbour().GameClockMs();
  if (static_cast<float>(now - lastFireTime) <= data->recentShotSeconds * 1000.0f) return;
  burstStart = 0;
  spreadOffsets[0] = spreadOffsets[1] = 0.0f;
}

Vector3 WeaponComponent::ApplySpread(const Vector3& origin, const Vector3& target, float angleDegrees) {
  Vector3 d = target;
  d.SubAssign(origin);
  if (angleDegrees == 0.0f || !d.IsNormalizable() || !std::isfinite(angleDegrees)) return target;

  const float step = ByDifficulty(data->driftStep, data->driftStepEasy, data->driftStepHard);
  const uint32_t now = GetShellNeighbour().GameClockMs();
  bool fresh = true;
  if (step != 0.0f) {
    fresh = false;
    if (now - lastSpreadTime > kSpreadRollGapMs) {
      burstStart = 0;
      fresh = true;
    }
    if (burstStart == 0) {
      burstStart = now;
      fresh = true;
    }
    if (static_cast<float>(now - burstStart) > data->longestBurst * 1000.0f) {
      burstStart = 0;
      fresh = true;
    }
    if (!fresh) {
      spreadOffsets[0] += spreadSteps[0];
      spreadOffsets[1] += spreadSteps[1];
    }
  }
  if (fresh) {
    const float half = angleDegrees / 2.0f;
    const float yaw = RandomFloatLcg(0.0f, angleDegrees) - half;
    const float pitch = RandomFloatLcg(0.0f, angleDegrees) - half;
    spreadSteps[0] = yaw > 0.0f ? -step * kDegreesToRadians : step * kDegreesToRadians;
    spreadSteps[1] = pitch > 0.0f ? -step * kDegreesToRadians : step * kDegreesToRadians;
    spreadOffsets[0] = yaw * kDegreesToRadians;
    spreadOffsets[1] = pitch * kDegreesToRadians;
  }
  lastSpreadTime = now;

  const Vector3 up{0.0f, 0.0f, 1.0f, 0.0f};
  const Vector3 side = UnitOr(Cross(d, up), Vector3{1.0f, 0.0f, 0.0f, 0.0f});
  const Vector3 lift = UnitOr(Cross(d, side), up);
  Vector3 turned = Turn(Turn(d, side, spreadOffsets[1]), lift, spreadOffsets[0]);
  turned += origin;
  turned.w = target.w;
  return turned;
}

Vector3 WeaponComponent::PickAimTarget(const Vector3& origin, const Vector3& aim, const WeaponShotParams& request,
                                       float leadFactor) {
  Instance* shooter = GetHolder();
  if (shooter == nullptr || (shooter->flags & Instance::kPlayerFlag) == 0 || !shooter->IsNetMaster()) return aim;
  Instance* target = GetWeaponFireNeighbour().AimTarget(*shooter);
  if (target == nullptr) return aim;
  Vector3 toAim = aim;
  toAim.SubAssign(origin);
  if (!toAim.IsNormalizable()) return aim;

  // The target's own point stands for the candidate points the HUD would gather.
  Vector3 p = target->position;
  Vector3 offset = p;
  offset.SubAssign(aim);
  if (offset.IsNearZero() || offset.Length() > kAssistRadius) return aim;

  // The lead needs a launch speed: a request without one (hitscan, default 0) is not led.
  if (request.launchSpeed > 0.0f) {
    Vector3 velocity{};
    target->GetVelocity(velocity);
    Vector3 distance = origin;
    distance.SubAssign(p);
    p += MulVectorScalar(velocity, distance.Length() / request.launchSpeed * leadFactor);
  }
  p.w = aim.w;
  return p;
}

void WeaponComponent::GetTargetAimPoint(WeaponShotParams& shot, std::span<const TargetAimRow> targets, uint32_t row) {
  if (row >= targets.size() || !targets[row].instance.IsSet()) return;
  const TargetAimRow& aimed = targets[row];
  Instance* target = GetInstance(aimed.instance);
  if (target == nullptr) return;
  Vector3 point = target->position;
  if (aimed.group != -1 && aimed.subGroup != -1) {
    Matrix frame;
    if (aimed.group == kTargetMarkupGroup) {
      if (aimed.subGroup >= 0 &&
          GetInstanceMarkerMatrixByKey(target, static_cast<uint32_t>(aimed.subGroup), &frame, false) != 0)
        point = TransformPoint(aimed.offset, frame);
    } else if (const CollisionPrimRef* prim = FindPrimByGroupAndSubGroup(target, aimed.group, aimed.subGroup)) {
      const SegmentMatrices segments = GetCollideInstanceParts().GetSegmentMatrices(*target, false);
      if (segments.matrices != nullptr && prim->segment < segments.segmentCount)
        point = TransformPoint(PrimitiveCentre(*prim), segments.Segment(prim->segment));
    }
  }
  point.w = 0.0f;
  shot.aimPoint = point;
  shot.aimPointSet = 1;
}

Vector3 WeaponComponent::GetMuzzleTransform() const {
  if (shownAmmo.IsSet()) {
    if (const Instance* shown = GetInstance(shownAmmo)) return shown->position;
  }
  if (instance == nullptr) return {};
  Vector3 out{};
  if ((data->muzzleKind == 1 || data->muzzleKind == 2) && data->muzzleIndex >= 0 &&
      instance->GetMarkerPosition(out, static_cast<uint32_t>(data->muzzleIndex)))
    return out;
  return instance->position;
}

void WeaponComponent::PrepareShot(WeaponShotParams& request, const Vector3&) {
  if (request.threat == nullptr) request.threat = data->threatParams.Get();
  if (request.secondThreat == nullptr) request.secondThreat = data->secondThreatParams.Get();
  request.launchMode = data->launchMode;
  if (request.launchMode == kLaunchBallistic) {
    // +356 and +360 into the first and ninth parameters, +364 to +384 into the third to eighth.
    std::memcpy(&request.ballisticFloats[0], &data->launchParams[0], sizeof(float));
    std::memcpy(&request.ballisticFloats[1], &data->launchParams[1], sizeof(float));
    std::memcpy(&request.ballisticTuning[3], &data->launchParams[0], sizeof(float));
    std::memcpy(&request.ballisticTuning[4], &data->launchParams[1], sizeof(float));
    std::memcpy(request.ballisticWords, &data->launchParams[2], sizeof request.ballisticWords);
    std::memcpy(request.ballisticTuning, &data->launchParams[5], 3 * sizeof(float));
  }
  pendingThreat = static_cast<const WeaponThreatParams*>(request.threat);
  pendingSecondThreat = static_cast<const WeaponThreatParams*>(request.secondThreat);
}

Vector3 WeaponComponent::ComputeLaunchVelocity(const WeaponShotParams& request, const Vector3& start,
                                               float speed) {
  Instance* shooter = GetInstance(request.shooter);
  Vector3 aim = request.aimPoint;
  if (request.aimPointSet == 0 && shooter != nullptr) {
    aim = shooter->position;
    aim += QuaternionRotate(shooter->GetRotationQuaternion(), Vector3{0.0f, request.defaultAimDistance, 0.0f, 0.0f});
    aim += request.aimOffset;
  }
  if (request.aimAtTarget != 0) {
    if (Instance* target = GetInstance(request.target)) {
      aim = target->position;
      Vector3 lead{};
      target->GetVelocity(lead);
      lead.MulAssign(request.leadFactor);
      if (request.leadLimit > 0.0f && lead.Length() > request.leadLimit) lead.MulAssign(request.leadLimit / lead.Length());
      aim += lead;
    }
  }
  Vector3 out{};
  switch (request.launchMode) {
    case kLaunchArc:
    case kLaunchBallistic:
      // Both arc solutions land on the aim under the projectiles' own fall.
      out = SolveLaunchVelocity(start, aim, speed, kArcFall);
      break;
    case kLaunchAlongFacing:
      if (shooter != nullptr) {
        out = QuaternionRotate(shooter->GetRotationQuaternion(), Vector3{0.0f, -1.0f, 0.0f, 0.0f});
        out.z = request.ballisticTuning[2];
        out.MulAssign(speed);
        if ((shooter->flags & Instance::kPlayerFlag) != 0) {
          Vector3 motion{};
          shooter->GetVelocity(motion);
          out += motion;
        }
      }
      break;
    default:
      out = aim;
      out.SubAssign(start);
      out.NormalizeOrZero();
      out.MulAssign(speed);
      break;
  }
  // An arc's vertical limit keeps the vertical part's sign; a limit of 0 limits nothing.
  if (request.launchMode == kLaunchArc && request.verticalLimit > 0.0f && std::fabs(out.z) > request.verticalLimit)
    out.z = std::copysign(request.verticalLimit, out.z);
  out.w = 0.0f;
  return out;
}

float WeaponComponent::EvaluateCurve(float x) const {
  const WeaponLoadout* loadout = GetSelectedLoadout();
  const WeaponValueCurve& curve =
      loadout != nullptr && loadout->valueCurve != nullptr ? *loadout->valueCurve.Get() : data->valueCurve;
  if (curve.mode == kValueCurveSinceDrawn) {
    x = static_cast<float>(GetShellNeighbour().GameClockMs() - drawTime) / 1000.0f;
  } else if (curve.mode != kValueCurveOverInput) {
    return curve.constant;
  }
  return zyn::EvaluateCurve(x, 0.0f, curve.inputMax, 0.0f, 1.0f, curve.points.Get(),
                            static_cast<int32_t>(curve.pointCount));
}

int32_t WeaponComponent::GetRangeFactor(float distance) const { return TruncateSaturated(EvaluateCurve(distance)); }

void WeaponComponent::SendThreat(const WeaponThreatParams* record, const Vector3& position, float value) {
  if (record == nullptr || instance == nullptr) return;
  // A positional stimulus from the weapon. The record's extra value has no place in it: the
  // stimulus keeps its falloff curve where that float once stood, and a float read as a curve's
  // address would send the listeners anywhere, so its falloff is linear.
  ThreatStimulus stimulus = {};
  stimulus.position = position;
  stimulus.amount = record->radius;
  stimulus.outerRadius = record->useCallerValue != 0 && value > record->baseValue ? value : record->baseValue;
  stimulus.innerRadius = record->useCallerValue != 0 ? std::fmin(value, record->baseValue) : 0.0f;
  stimulus.hasPosition = 1;
  stimulus.radiusLimit = 1;
  stimulus.distanceFalloff = record->hasExtraValue;
  stimulus.factorFlags[0] = record->byte5;
  stimulus.factorFlags[1] = record->byte4;
  stimulus.factorFlags[2] = record->byte6;
  stimulus.picky = stimulus.subtractFloor = stimulus.applyBoost = 1;
  SendThreatStimulus(instance, stimulus);
  if (record == pendingThreat) pendingThreat = nullptr;  // one announcement per arming
}

float WeaponComponent::GetRecoilValue(uint32_t shot) const {
  return RecoilCurveAt(data->recoilPitch, shot) * (statMultipliers[1] * traitFactors[1]);
}

float WeaponComponent::SampleRecoil(uint32_t shot, bool secondBlock) const {
  const WeaponRecoilCurve& block = data->recoilYaw[secondBlock || data->recoilYawBlock != 0 ? 1 : 0];
  const float roll = static_cast<float>(RandomIntInRange(0, kRecoilRollRange));
  const float sign = roll < block.positivePercentage ? 1.0f : -1.0f;
  return RecoilCurveAt(block, shot) * sign * (statMultipliers[2] * traitFactors[2]);
}

}  // namespace zyn
