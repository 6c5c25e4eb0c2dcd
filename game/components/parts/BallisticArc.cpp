/*
 * Samples a constant-gravity arc and casts a straight ray along each chord between samples, so a
 * larger time step follows the curve more coarsely. Both public sweeps run through SweepArc, which
 * takes its points from PositionAt and its hits from CastStep. BallisticThrowParts wraps the same
 * sweep for throw solving, which can reach it once InstallBallisticThrowParts has run.
 */
#include "game/components/parts/BallisticArc.h"

#include <cmath>

#include "engine/collision/CollisionWorld.h"
#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/thrown/ThrowParts.h"
#include "game/physics/families/thrown/ThrowSolve.h"

namespace zyn {

namespace {

bool CastStep(const Vector3& from, const Vector3& to, RayHit* hit) {
  SimpleRayHit answer = {};
  // A miss leaves the caller's hit as it was, so its contents mean something only after a true
  // answer.
  if (!RayCastGameWorld(kBallisticArcRayFilter, from, to, &answer, nullptr)) return false;
  *hit = answer.hit;
  return true;
}

/// The sweep; `time` (optional) gets the interpolated hit time.
bool SweepArc(const BallisticRecord& record, RayHit* hit, float step, float* time) {
  // Written as a negated comparison so that a NaN limit is refused along with 0 and negatives.
  if (!(record.timeLimit > 0.0f)) return false;
  float t0 = 0.0f;
  Vector3 previous = record.PositionAt(0.0f);
  for (;;) {
    // With a limit of 25 and a step of 10 the casts cover 0-10, 10-20 and 20-25.
    float t1 = step > 0.0f ? t0 + step : record.timeLimit;
    // A step too small to move the clock would never reach the limit: finish in one cast.
    if (t1 >= record.timeLimit || t1 <= t0) t1 = record.timeLimit;
    const Vector3 point = record.PositionAt(t1);
    if (CastStep(previous, point, hit)) {
      if (time != nullptr) {
        // The hit's share of the chord becomes its share of the step: 3 units along a 12-unit
        // chord from time 10 to 20 gives 12.5.
        const float length = Distance(point, previous);
        *time = length > 0.0f ? t0 + (t1 - t0) * Distance(hit->point, previous) / length : t0;
      }
      return true;
    }
    if (t1 >= record.timeLimit) return false;
    t0 = t1;
    previous = point;
  }
}

/// Throw aiming's trajectory question answered by the sweep: where the arc first hits, or
/// where it is at its limit.
class BallisticThrowParts final : public ThrowParts {
 public:
  Vector3 SimulateTrajectory(const TrajectoryQuery& query, uint32_t steps) override {
    BallisticRecord record;
    record.Set(query.start, query.velocity, query.value, query.limit);
    RayHit hit = {};
    // The value is used as the length of a time step, not as a number of casts; 0 makes a single
    // cast.
    if (SweepBallisticArc(record, &hit, static_cast<float>(steps))) return hit.point;
    return record.PositionAt(record.timeLimit);
  }
  // The aim's base elevation is the sweep's business only through SolveThrow; none is added.
  float BaseElevation(const Vector3&, const Vector3&, const Vector3&, const Vector3&) override { return 0.0f; }
};

}  // namespace

void BallisticRecord::Set(const Vector3& from, const Vector3& launch, float gravityOnZ, float limit) {
  start = from;
  velocity = launch;
  gravity = gravityOnZ;
  timeLimit = limit;
}

Vector3 BallisticRecord::PositionAt(float t) const {
  // For z, a start of 0, a velocity of 10 and a gravity of -2 give 40 - 16 = 24 at time 4.
  return {start.x + velocity.x * t, start.y + velocity.y * t, start.z + velocity.z * t + 0.5f * gravity * t * t, 0.0f};
}

bool SweepBallisticArc(const BallisticRecord& record, RayHit* hit, float step) {
  return SweepArc(record, hit, step, nullptr);
}

bool SweepBallisticArcWithTime(const BallisticRecord& record, RayHit* hit, float step, float* time) {
  return SweepArc(record, hit, step, time);
}

bool ArcReachesTarget(const Instance& instance, const Vector3& target, const Vector3& velocity, float gravity,
                      float tolerance) {
  return ArcReachesTarget(GetInstancePosition(instance), target, velocity, gravity, tolerance);
}

Vector3 GetInstancePosition(const Instance& instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  if (rigid != nullptr && rigid->body != nullptr) return rigid->body->position;
  return instance.position;
}

Vector3 GetInstanceVelocity(const Instance& instance) {
  const RigidbodyComponent* rigid = FindRigidbodyComponent(&instance);
  return rigid != nullptr && rigid->body != nullptr ? rigid->body->linearVelocity : Vector3{};
}

void InstallBallisticThrowParts() {
  // Static, so the installed object outlives this call and a repeated call installs the same one.
  static BallisticThrowParts parts;
  ThrowPartsSlot().Install(parts);
}

}  // namespace zyn
