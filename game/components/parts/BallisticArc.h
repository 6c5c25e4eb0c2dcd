#pragma once
// Ballistic arcs and the casts along them: a start, a velocity and a gravity on z give the
// point at any time; a sweep casts the arc in time steps until something is hit or the time
// limit is reached. Throw aiming asks its trajectory questions through them.
//
//   zyn::BallisticRecord arc;
//   arc.Set(hand, velocity, -980.0f, 5000.0f);
//   zyn::RayHit hit;
//   if (zyn::SweepBallisticArc(arc, &hit, 10.0f)) ... hit.point

#include "engine/collision/rays/RayHit.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The collision filter of the arc casts.
inline constexpr uint32_t kBallisticArcRayFilter = 0x040418C3;

struct BallisticRecord {
  Vector3 start = {};
  Vector3 velocity = {};
  float gravity = 0.0f;  ///< applied on z
  float timeLimit = 0.0f;

  void Set(const Vector3& from, const Vector3& launch, float gravityOnZ, float limit);
  /// start + velocity x t + (0, 0, gravity x t^2 / 2).
  Vector3 PositionAt(float t) const;
};

/// Casts the arc from t = 0 in steps of `step` (the last step ends at the limit); the first
/// hit fills `hit` and answers true. A limit of 0 or less casts nothing; a step of 0 or less
/// (which would never reach the limit) makes one cast from the start to the limit's point.
bool SweepBallisticArc(const BallisticRecord& record, RayHit* hit, float step);
/// The same, with the time of the hit interpolated within its step by the distance along it
/// (the step's start time when the step has no length).
bool SweepBallisticArcWithTime(const BallisticRecord& record, RayHit* hit, float step, float* time);
/// The arc from the instance's position (time limit 5000, step 10) ends within `tolerance` of
/// the target (throw solving's check from that start).
bool ArcReachesTarget(const Instance& instance, const Vector3& target, const Vector3& velocity, float gravity,
                      float tolerance);

/// The rigid body's position, else the instance's own.
Vector3 GetInstancePosition(const Instance& instance);
/// The rigid body's velocity, else zero.
Vector3 GetInstanceVelocity(const Instance& instance);

/// Installs the arc sweep as throw aiming's trajectory simulation.
void InstallBallisticThrowParts();

}  // namespace zyn
