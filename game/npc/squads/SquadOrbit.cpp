// A waiting squad circles its target: the orbit point at a randomised radius, turning away
// from other squads alongside, swinging back toward the target's front, and repositioning in
// four short flanking steps. Angles run from +Y toward +X: angle a points along (sin a, cos a).
#include <cmath>
#include <cstdint>

#include "engine/core/math/AnglesToPoint.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadCombatSettings.h"
#include "game/npc/squads/SquadNavigation.h"
#include "platform/processor/PortableMath.h"

namespace {

using namespace squad_settings;

constexpr float kOrbitQuarterTurn = 0.5f * zyn::kPi;
constexpr float kOrbitEighthTurn = 0.25f * zyn::kPi;
constexpr float kOrbitRadiansPerDegree = zyn::kPi / 180.0f;
// A lone member orbits closer in.
constexpr float kLoneOrbitShare = 0.66f;
// Other squads orbiting within this squared distance alongside make this one turn away.
constexpr float kNeighbourSquadRangeSq = 3000.0f * 3000.0f;
// An orbit point farther than this (squared) from where a member can stand is pulled in.
constexpr float kOrbitOffMeshSq = 100.0f * 100.0f;
constexpr float kShrinkStep = 200.0f;
// Orbit radii from data are a few thousand units; the bound keeps a broken one from hanging
// the frame.
constexpr uint32_t kMostShrinkSteps = 64;
// Repositioning: four steps, each a turn of 140 to 150 degrees and a band of the radius range.
constexpr int8_t kRepositionSteps = 4;
constexpr float kStraightAheadYaw = 0.0872665f;  // 5 degrees
constexpr float kRepositionTurnDegrees = 140.0f;
constexpr float kRepositionTurnSpread = 10.0f;
constexpr float kHoldRadiusShare = 0.4f;
struct OrbitRadiusBand {
  float lo, hi;
};
constexpr OrbitRadiusBand kStepBands[kRepositionSteps + 1] = {{0.0f, 0.0f}, {0.45f, 0.5f}, {0.65f, 0.72f}, {0.95f, 1.0f},
                                                          {0.6f, 0.7f}};
// Facing the target from afar: beyond this distance (squared) from it and from home, and turned
// between these yaws from the way home.
constexpr float kFaceFromAfarSq = 300.0f * 300.0f;
constexpr float kFaceLeastYaw = 0.1309f;  // 7.5 degrees

zyn::Vector3 OrbitAlong(const zyn::Vector3& center, float angle, float radius) {
  return {center.x + zyn::Sin(angle) * radius, center.y + zyn::Cos(angle) * radius, center.z, center.w};
}

// The angle of the direction from `from` to `to`.
float OrbitAngleTo(const zyn::Vector3& from, const zyn::Vector3& to) { return zyn::FastAtan2(to.x - from.x, to.y - from.y); }

zyn::Vector3 OrbitMinus(const zyn::Vector3& a, const zyn::Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }

}  // namespace

void Squad::AdvanceOrbit() {
  // A turn of no updates has no finite step: the orbit stands still.
  const int32_t updates = settings_.Int(kOrbitUpdatesPerTurn);
  if (updates <= 0) return;
  const float step = zyn::kTwoPi / static_cast<float>(updates);
  // Wrapped by the remainder: the same as taking whole turns off one by one, and no angle
  // that is not finite can keep it turning forever.
  if (orbitDecreasing) {
    orbitAngle = std::fmod(orbitAngle - step, zyn::kTwoPi);
    if (orbitAngle < 0.0f) orbitAngle += zyn::kTwoPi;
  } else {
    orbitAngle += step;
    if (orbitAngle > zyn::kTwoPi) orbitAngle = std::fmod(orbitAngle, zyn::kTwoPi);
  }
  const bool engageable = CanEngage(Target());
  const float lo = settings_.Float(engageable ? kOrbitEngageLow : kOrbitWaitLow);
  const float hi = settings_.Float(engageable ? kOrbitEngageHigh : kOrbitWaitHigh);
  orbitRadius = lo + zyn::RandomFloatInRange(0.0f, 1.0f) * (hi - lo);
}

zyn::Vector3 Squad::OrbitPoint(const zyn::Vector3& center) {
  float radius = orbitRadius + (wideFormation ? settings_.Float(kWideRadiusExtra) : 0.0f);
  if (memberCount < 2) radius *= kLoneOrbitShare;
  zyn::Vector3 point = OrbitAlong(center, orbitAngle, radius);
  AnyFlierCanReach(&point, settings_.Float(kOrbitFlierLow), settings_.Float(kOrbitFlierHigh));
  return point;
}

zyn::Vector3 Squad::OrbitPointOnMesh(const zyn::Vector3& center) {
  float radius = orbitRadius + (wideFormation ? settings_.Float(kWideRadiusExtra) : 0.0f);
  zyn::Vector3 point = OrbitAlong(center, orbitAngle, radius);
  NpcComponent* first = Target() != nullptr ? NearestMemberNpc(false) : nullptr;
  if (first != nullptr) {
    const float smallest = settings_.Float(kOrbitSmallestRadius);
    for (uint32_t step = 0; step < kMostShrinkSteps; ++step) {
      const zyn::Vector3 onMesh = GetSquadNavigation().ProjectOnLayer(*first, point);
      if (!(zyn::DistanceSquared3(onMesh, point) > kOrbitOffMeshSq)) break;
      if (!(radius > smallest)) {
        engagementMode = 1;
        return OrbitPoint(center);
      }
      radius -= kShrinkStep;
      point = OrbitAlong(center, orbitAngle, radius);
    }
  }
  AnyFlierCanReach(&point, settings_.Float(kShrunkFlierLow), settings_.Float(kShrunkFlierHigh));
  return point;
}

bool Squad::SquadAlongsideOnSide(zyn::Instance& target, bool Squad::*side) const {
  const zyn::Vector3& at = target.position;
  uint32_t count = 0;
  const EngagementClaimant* claimants = BattleConductor::Get().GetClaimants(&target, &count);
  for (uint32_t i = 0; i < count; ++i) {
    const Squad* other = GetSquadOfInstance(zyn::GetInstance(claimants[i].claimant));
    if (other == nullptr || other == this || other->engaged != engaged || other->engagementMode != kModeWait ||
        other->*side != this->*side ||
        !(zyn::DistanceSquared3(other->owner->position, owner->position) < kNeighbourSquadRangeSq))
      continue;
    const float yaw = zyn::YawDifferenceToPoint(at, OrbitMinus(owner->position, at), other->owner->position);
    if (std::fabs(yaw) < kOrbitEighthTurn && (this->*side ? yaw >= 0.0f : yaw <= 0.0f)) return true;
  }
  return false;
}

void Squad::UpdateOrbit(zyn::Instance* orbited) {
  if (orbited != nullptr && SquadAlongsideOnSide(*orbited, &Squad::orbitDecreasing)) orbitDecreasing = !orbitDecreasing;
  if (CanEngage(orbited)) {
    const zyn::Vector3 point = OrbitPoint(orbited->position);
    const float yaw = zyn::YawDifferenceToPoint(orbited->position, GetInstanceForward(*orbited), point);
    if ((!orbitDecreasing && yaw < -kOrbitQuarterTurn) || (orbitDecreasing && yaw > kOrbitQuarterTurn))
      orbitDecreasing = !orbitDecreasing;
  }
  AdvanceOrbit();
}

bool Squad::Reposition(const zyn::Vector3& targetPoint, bool start) {
  const zyn::Vector3& from = owner->position;
  if (!start) {
    if (orbitSteps != 0 || !(zyn::DistanceSquared3(from, targetPoint) > kFaceFromAfarSq) ||
        !(zyn::DistanceSquared3(from, homePoint) > kFaceFromAfarSq))
      return false;
    const float yaw = std::fabs(zyn::YawDifferenceToPoint(from, OrbitMinus(homePoint, from), targetPoint));
    if (!(yaw > kFaceLeastYaw && yaw < kOrbitQuarterTurn)) return false;
    orbitAngle = OrbitAngleTo(from, targetPoint);
    return true;
  }
  const float low = settings_.Float(kRepositionLow);
  const float span = settings_.Float(kRepositionHigh) - low;
  if (orbitSteps == 0) {
    ++repositionCount;
    const int32_t allowed = settings_.Int(kRepositionsAllowed);
    if (allowed >= 1 && repositionCount > allowed) {
      ReleaseMembers();
      return false;
    }
    orbitSteps = kRepositionSteps;
    const zyn::Vector3 ahead = OrbitAlong(targetPoint, orbitAngle, 2.0f * orbitRadius);
    const float yaw = zyn::YawDifferenceToPoint(from, OrbitMinus(from, ahead), targetPoint);
    if (yaw > kStraightAheadYaw || (yaw > -kStraightAheadYaw && (zyn::GlobalRandom().Next() & 1) != 0))
      orbitSteps = static_cast<int8_t>(-orbitSteps);
  } else {
    orbitSteps = static_cast<int8_t>(orbitSteps > 0 ? orbitSteps - 1 : orbitSteps + 1);
    if (orbitSteps == 0) {
      for (int32_t i = 0; i < memberCount; ++i)
        if (NpcComponent* npc = MemberNpcAt(i)) npc->squadRepositioned = true;
      orbitHoldUntil = NpcNow() + NpcMsOf(settings_.Float(kOrbitHoldSeconds));
      orbitAngle = OrbitAngleTo(from, targetPoint);
      orbitRadius = low + zyn::RandomFloatInRange(0.0f, 1.0f) * kHoldRadiusShare * span;
      return true;
    }
  }
  const float turn =
      (kRepositionTurnDegrees + zyn::RandomFloatInRange(0.0f, kRepositionTurnSpread)) * kOrbitRadiansPerDegree;
  orbitAngle = OrbitAngleTo(from, targetPoint) + (orbitSteps < 0 ? -turn : turn);
  if (orbitAngle < 0.0f) orbitAngle += zyn::kTwoPi;
  else if (orbitAngle > zyn::kTwoPi) orbitAngle -= zyn::kTwoPi;
  const int32_t k = orbitSteps < 0 ? -orbitSteps : orbitSteps;
  const OrbitRadiusBand& band = kStepBands[k < kRepositionSteps ? k : kRepositionSteps];
  const float lo = band.lo * span, hi = band.hi * span;
  orbitRadius = low + lo + zyn::RandomFloatInRange(0.0f, hi - lo);
  return true;
}

bool Squad::AnyFlierCanReach(zyn::Vector3* point, float lo, float hi) const {
  if (!(hi > 0.0f)) return false;
  for (int32_t i = 0; i < memberCount; ++i) {
    NpcComponent* npc = MemberNpcAt(i);
    if (npc == nullptr || !npc->active || (members[i].flags & SquadMember::kDetached) != 0 || !npc->locomotion.canFly ||
        !GetSquadNavigation().CanFlyNear(*npc, *point))
      continue;
    point->z += lo + zyn::RandomFloatInRange(0.0f, 1.0f) * (hi - lo);
    return true;
  }
  return false;
}
