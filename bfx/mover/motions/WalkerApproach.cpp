// The walker's approach to a goal with a final facing: the last leg bends onto a turning
// circle tangent to the final-facing line at the goal (or onto that line behind the goal), so
// the walker arrives already moving along the facing, and near the circle it may orbit until
// it is lined up. Everything here works in the unfolded plane of the corridor.
#include <cmath>

#include "bfx/mover/motion/MotionState.h"
#include "bfx/mover/motions/CorridorProbe.h"
#include "bfx/mover/motions/WalkerConstants.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/mover/tune/MoverTune.h"
#include "bfx/planner/corridor/UnwrappedPath.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/system/SystemContext.h"
#include "platform/processor/PortableMath.h"

namespace bfx {
namespace {

/// The circle is fitted by rays turned this far apart, this many times.
constexpr float kFitTurn = 0.5235988f;
constexpr int32_t kFitTurns = 5;
/// Line mode backs off the speed squared over this many path accelerations, between one and
/// this many body radii.
constexpr float kBackOffAccelerations = 3.0f;
constexpr float kMostBackOffRadii = 6.0f;
/// The arc is given up when the circle is under this share of the body radius, the walker
/// stands within this share of its radius from the centre, the approach point lies more than
/// 70 degrees off the corner's direction, the walker is this close to the approach line (in
/// shares of the line's length), or the approach point lies this close to the corner (in body
/// radii).
constexpr float kSmallestCircleRadii = 0.5f;
constexpr float kInsideCircleShare = 0.9f;
constexpr float kWidestApproachCos = 0.34202015f;
constexpr float kOnLineShare = 0.25f;
constexpr float kNearCornerRadii = 0.1f;
/// The orbit is left beyond this many radii from the centre, not entered beyond this many
/// preferred radii, and entered within this reach (U) of a reference point (this reach when
/// running); it is dropped this far (preferred radii or U) off the circle.
constexpr float kLeaveRadii = 1.5f;
constexpr float kEnterPreferredRadii = 1.1f;
constexpr float kEnterReachUnits = 0.2f;
constexpr float kRunningReachUnits = 0.3f;
constexpr float kDropShare = 0.1f;
/// The orbit starts with the steering target this close (preferred radii or U).
constexpr float kStartShare = 0.03f;
/// The orbit corrects its radius outside this band, with this gain.
constexpr float kBandLow = 0.99f;
constexpr float kBandHigh = 1.01f;
constexpr float kRadialGain = 4.0f;
/// The orbit's centripetal push is capped at that of twice the top speed.
constexpr float kMostOrbitSpeedFactor = 2.0f;

float PlanarCrossZ(const Vec3& a, const Vec3& b) { return a.x * b.y - a.y * b.x; }
Vec3 RotatedInPlane(const Vec3& v, float angle) {
  const float c = zyn::Cos(angle);
  const float s = zyn::Sin(angle);
  return {v.x * c - v.y * s, v.x * s + v.y * c, 0.0f};
}

}  // namespace

bool WalkerImpl::ArcMode() const {
  return motion_->tune->m_goalApproachArc != 0 && options_.m_stopAtGoal == 0 && options_.m_useGivenFacing != 0;
}

WalkerImpl::GoalFrame WalkerImpl::MakeGoalFrame(const Vec3& origin) const {
  GoalFrame frame;
  frame.origin = origin;
  const int32_t last = corridor_->GetWindow().GetCount() - 1;
  frame.forward = Vec3Normalize(walker::Planar(TransformDirection(goal_.finalFacing, corridor_->AreaToUnfolded(last))));
  frame.side = {-frame.forward.y, frame.forward.x, 0.0f};
  return frame;
}

float WalkerImpl::CastFromGoal(const Vec3& from, const Vec3& direction, float length) const {
  if (!(length > 0.0f)) return 0.0f;
  const int32_t last = corridor_->GetUnfolded().GetCount() - 1;
  return ProbeCorridor(corridor_->GetUnfolded(), last, from, direction * length, GetWorldScale()).distance;
}

void WalkerImpl::FitTurningCircle(const GoalFrame& frame, float sign, Vec3* centre, float* radius) const {
  float r = motion_->tune->m_goalTune.m_preferredTurningRadius;
  Vec3 direction = frame.side * sign;
  const float reached = CastFromGoal(frame.origin, direction, 2.0f * r);
  if (reached < 2.0f * r) r = reached * 0.5f;
  *centre = frame.origin + direction * r;
  for (int32_t i = 0; i < kFitTurns; ++i) {
    direction = RotatedInPlane(direction, kFitTurn * sign);
    r = MinFloat(r, CastFromGoal(*centre, direction, r));
  }
  *radius = r;
}

float WalkerImpl::WalkerSide(const GoalFrame& frame, const Vec3& p) const {
  return PlanarCrossZ(frame.forward, p - frame.origin) >= 0.0f ? 1.0f : -1.0f;
}

Vec3 WalkerImpl::ApproachPoint(const Vec3& p, const Vec3& goal) {
  const MoverTune& tune = *motion_->tune;
  const GoalFrame frame = MakeGoalFrame(goal);
  if (!ArcMode()) {
    const float back = Clamp(tune.m_maxSpeed * tune.m_maxSpeed / (kBackOffAccelerations * tune.m_pathAcc),
                             tune.m_radius, kMostBackOffRadii * tune.m_radius);
    return goal - frame.forward * CastFromGoal(goal, frame.forward * -1.0f, back);
  }
  const float side = orbit_.sense != 0.0f ? orbit_.side : WalkerSide(frame, p);
  Vec3 centre;
  float r = 0.0f;
  FitTurningCircle(frame, side, &centre, &r);
  orbit_.centre = centre;
  orbit_.radius = r;
  const Vec3 out = walker::Planar(p - centre);
  const float d = Vec3Length(out);
  const float angle = std::acos(Clamp(d > 0.0f ? r / d : 1.0f, -1.0f, 1.0f));
  const Vec3 toward = Vec3Normalize(out);
  const Vec3 first = centre + RotatedInPlane(toward, angle) * r;
  const Vec3 second = centre + RotatedInPlane(toward, -angle) * r;
  scratch_.tangents[0] = first;
  scratch_.tangents[1] = second;
  const float w1 = Dot(frame.forward, Vec3Normalize(first - goal));
  const float w2 = Dot(frame.forward, Vec3Normalize(second - goal));
  if (w1 < 0.0f && w2 > 0.0f) return first;
  if (w2 < 0.0f && w1 > 0.0f) return second;
  const float d1 = Vec3Length(first - goal);
  const float d2 = Vec3Length(second - goal);
  if (w1 >= 0.0f) return d2 > d1 ? second : first;
  return d2 < d1 ? second : first;
}

bool WalkerImpl::ArcUnusable(const Vec3& p, const Vec3& corner, const Vec3& approach) const {
  const MoverTune& tune = *motion_->tune;
  const bool arc = ArcMode();
  const float preferred = tune.m_goalTune.m_preferredTurningRadius;
  if (arc && tune.m_radius <= preferred && orbit_.radius < kSmallestCircleRadii * tune.m_radius) return true;
  if (arc && Vec3Length(walker::Planar(p - orbit_.centre)) < kInsideCircleShare * orbit_.radius) return true;
  const float c = Dot(Vec3Normalize(walker::Planar(corner - p)), Vec3Normalize(walker::Planar(approach - p)));
  if (c < kWidestApproachCos && !(arc && orbit_.sense == 0.0f)) return true;
  const Vec3 line = walker::Planar(corner - approach);
  const float length = Vec3Length(line);
  if (!arc) {
    const Vec3 normal = Vec3Normalize(Vec3{-line.y, line.x, 0.0f});
    if (std::fabs(Dot(walker::Planar(approach - p), normal)) < kOnLineShare * length) return true;
  }
  return length < kNearCornerRadii * tune.m_radius;
}

void WalkerImpl::ApproachArcTarget() {
  if (corridor_ == nullptr || cornerCount_ == 0 || corridor_->EndsShort()) return;
  const Vec3 p = LocalPosition();
  const Vec3 corner = corners_[0].point;
  Vec3 approach{};
  bool taken = false;
  if (corners_[0].goal != 0) {
    approach = ApproachPoint(p, corner);
    taken = true;
  } else if (cornerCount_ == kMostCorners && corners_[1].goal != 0) {
    const Vec3 goal = corners_[1].point;
    const GoalFrame frame = MakeGoalFrame(goal);
    Vec3 centre;
    float r = 0.0f;
    FitTurningCircle(frame, WalkerSide(frame, p), &centre, &r);
    const Vec3 inside = walker::Planar(corner - centre);
    if (Dot(inside, inside) < r * r) {
      approach = ApproachPoint(p, goal);
      const Vec3 a = walker::Planar(corner - p);
      const float towardGoal = PlanarCrossZ(a, goal - p);
      const float towardApproach = PlanarCrossZ(a, approach - p);
      taken = towardGoal != 0.0f && towardApproach != 0.0f && towardGoal * towardApproach < 0.0f;
    }
  }
  if (!taken) return;
  if (ArcUnusable(p, corner, approach)) {
    approachArc_ = 0;
    return;
  }
  target_ = approach;
}

Vec3 WalkerImpl::GoalOrbit() {
  const MoverTune& tune = *motion_->tune;
  const bool running = orbit_.sense != 0.0f;
  if (!running && !(ArcMode() && approachArc_ != 0)) return {};
  if (!(orbit_.radius > 0.0f) || corridor_ == nullptr || nextCornerIsGoal_ == 0) return {};
  const float unit = GetWorldScale();
  const float preferred = tune.m_goalTune.m_preferredTurningRadius;
  const float r = orbit_.radius;
  const Vec3 p = LocalPosition();
  const Vec3 vp = walker::Planar(ToLocalDirection(ActualVelocity()));
  const GoalFrame frame = MakeGoalFrame(nextCorner_);
  const float side = WalkerSide(frame, p);
  const Vec3 centre = frame.origin + frame.side * (r * (running ? orbit_.side : side));
  const Vec3 out = walker::Planar(p - centre);
  const float distance = Vec3Length(out);
  if (running && distance > kLeaveRadii * r) {
    ResetOrbit();
    return {};
  }
  if (!running && distance > kEnterPreferredRadii * preferred) return {};

  // The reference points are where the circle runs along the walker's velocity.
  const Vec3 heading = walker::IsZero(vp)
                           ? Vec3Normalize(walker::Planar(ToLocalDirection(motion_->facing.GetHeadingVector())))
                           : Vec3Normalize(vp);
  const Vec3 across{-heading.y, heading.x, 0.0f};
  const float d1 = Vec3Length(p - (centre + across * r));
  const float d2 = Vec3Length(p - (centre - across * r));
  const float reach = (running ? kRunningReachUnits : kEnterReachUnits) * unit;
  if (d1 > reach && d2 > reach) {
    if (!running) {
      orbit_.lastMeasure = MinFloat(d1, d2);
    } else if (std::fabs(distance - r) > MaxFloat(kDropShare * preferred, kDropShare * unit)) {
      ResetOrbit();
    }
  } else if (!running &&
             Vec3Length(walker::Planar(target_ - p)) < MaxFloat(kStartShare * preferred, kStartShare * unit)) {
    orbit_.sense = d2 >= d1 ? 1.0f : -1.0f;
    orbit_.entrySpeed = Vec3Length(vp);
    orbit_.side = side;
    orbit_.lastMeasure = MinFloat(d1, d2);
  }
  if (orbit_.sense == 0.0f) return {};

  const float most = kMostOrbitSpeedFactor * tune.m_maxSpeed;
  Vec3 centripetal = across * (MinFloat(orbit_.entrySpeed * orbit_.entrySpeed, most * most) / r);
  if (Dot(centripetal, centre - p) < 0.0f) centripetal = centripetal * -1.0f;
  Vec3 correction{};
  if (distance > 0.0f && (distance < kBandLow * r || distance > kBandHigh * r)) {
    const Vec3 outward = out * (1.0f / distance);
    // The radial velocity is damped whichever way it runs, so the walker settles on the circle.
    correction = outward * (kRadialGain * (r - distance)) - outward * Dot(vp, outward);
  }
  const float excess = std::fabs(distance - r) - kDropShare * preferred;
  if (excess > 0.0f) {
    centripetal = centripetal * std::fabs(Clamp((tune.m_radius - excess) / tune.m_radius, -1.0f, 1.0f));
  }
  scratch_.orbitCentripetal = centripetal;
  scratch_.orbitCorrection = correction;
  return centripetal + correction;
}

}  // namespace bfx
