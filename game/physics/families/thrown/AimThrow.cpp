/*
 * Splits a throw into a lift against gravity and a reach along the level aim, then alternates
 * between simulating an arc and letting ThrowRefinement rescale one of the two parts. FrameOf
 * fixes the geometry once, and OutcomeOf reduces each trace to what a pass needs. One point buffer
 * and one trace serve all arcs, so an outcome has to be taken before the next simulation
 * overwrites them.
 */
#include "game/physics/families/thrown/AimThrow.h"

#include <cmath>
#include <vector>

#include "platform/processor/PortableMath.h"
#include "engine/instance/InstanceArray.h"
#include "game/physics/families/projectiles/ArcSimulation.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/math/Vector.h"
#include "game/physics/families/thrown/ThrowParts.h"
#include "game/physics/families/thrown/ThrowRefinement.h"

namespace zyn {

namespace {

constexpr uint32_t kPassesPerIteration = 3;
/// Below this x-y distance the direction towards the target is used as it is.
constexpr float kLeastNormalisedReach = 1.0f;
const Vector3 kWorldUp = {0.0f, 0.0f, 1.0f, 0.0f};
const Vector3 kStraightDown = {0.0f, 0.0f, -1.0f, 0.0f};

float DotAim(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

ThrowFrame FrameOf(const Vector3& start, const Vector3& target) {
  ThrowFrame frame;
  frame.start = start;
  frame.target = target;
  // Without a world gravity there is no down to aim against: throws aim as under the usual one.
  frame.down = UnitOr(WorldGravity(), kStraightDown);
  const Vector3 offset = {target.x - start.x, target.y - start.y, target.z - start.z, 0.0f};
  frame.distance = offset.Length();
  frame.horizontal = offset.LengthXY();
  frame.fallToTarget = DotAim(frame.down, offset);
  // Removing the share of the offset along gravity leaves its level part. With down (0, 0, -1) and
  // offset (3, 4, -2), fallToTarget is 2, level is (3, 4, 0) and aim becomes (0.6, 0.8, 0).
  const Vector3 level = {offset.x - frame.fallToTarget * frame.down.x, offset.y - frame.fallToTarget * frame.down.y,
                         offset.z - frame.fallToTarget * frame.down.z, 0.0f};
  // A target straight above or below has no level direction, so the aim is zero and the throw
  // starts without a horizontal part.
  frame.aim = UnitOr(level, Vector3{0.0f, 0.0f, 0.0f, 0.0f});
  frame.rise = offset.z;
  return frame;
}

ArcOutcome OutcomeOf(const std::vector<Vector3>& points, uint32_t count, const ArcTrace& trace, const Vector3& start) {
  ArcOutcome outcome;
  outcome.hit = trace.hit;
  // An arc that hit nothing ends at its last point, and one that produced no points ends where it
  // started. The normal copied below matters only after a hit, the one case where the refinement
  // reads it.
  outcome.end = trace.hit ? trace.ray.hit.point : (count > 0 ? points[count - 1] : start);
  outcome.apex = trace.apex;
  outcome.hitNormal = trace.ray.hit.normal;
  return outcome;
}

}  // namespace

Vector3 AimThrow(const Vector3& start, const Vector3& target, float speed, float gravityScale,
                 const ThrowProfile& profile) {
  if (speed == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  const ThrowFrame frame = FrameOf(start, target);
  const Vector3 up = {-frame.down.x, -frame.down.y, -frame.down.z, 0.0f};

  Vector3 towards = {target.x - start.x, target.y - start.y, 0.0f, 0.0f};
  if (frame.horizontal > kLeastNormalisedReach) towards = UnitOr(towards, towards);
  const float base = ThrowPartsSlot().Get().BaseElevation(start, kWorldUp, towards, target);
  const float elevation = profile.elevation * kRadiansPerDegree;
  const float lift = speed * zyn::Sin(elevation + base);
  const float reach = speed * zyn::Cos(elevation);
  ThrowRefinement refine(frame, {up.x * lift, up.y * lift, up.z * lift, 0.0f},
                         {frame.aim.x * reach, frame.aim.y * reach, frame.aim.z * reach, 0.0f}, profile.adjustFactor,
                         profile.tolerance);

  const Vector3 g = WorldGravity();
  ArcSimulation arc = {start,         target,           refine.Velocity(),     {g.x * gravityScale, g.y * gravityScale, g.z * gravityScale, 0.0f},
                       profile.drag,  profile.rayStep,  profile.maxPoints,     GetInstance(profile.ignoreHandle)};
  std::vector<Vector3> points(profile.maxPoints);
  ArcTrace trace;
  uint32_t count = SimulateArc(arc, points.data(), &trace);
  // With 4 iterations there are at most 12 passes, hence up to 13 arcs including the first one
  // above.
  const uint32_t passes = kPassesPerIteration * profile.iterations;
  for (uint32_t pass = 0; pass < passes; ++pass) {
    refine.Pass(OutcomeOf(points, count, trace, start), pass);
    if (refine.Ended()) break;
    arc.velocity = refine.Velocity();
    arc.rayStep = profile.iterations;
    count = SimulateArc(arc, points.data(), &trace);
  }
  // The arc simulated after the last pass is not scored, so when the passes run out this is an
  // earlier arc's velocity, or the newest correction if no arc was scored.
  return refine.Result();
}

}  // namespace zyn
