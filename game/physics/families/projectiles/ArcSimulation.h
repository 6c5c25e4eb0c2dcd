#pragma once
// A thrown object's arc, stepped frame by frame under gravity and drag: the points it passes,
// its highest point and the first geometry it meets. Throwers aim with it and draw it.
//
//   zyn::ArcSimulation arc{hand, target, velocity, zyn::WorldGravity(), 0.02f, 4, 64, thrower};
//   std::vector<zyn::Vector3> points(arc.maxPoints);
//   zyn::ArcTrace trace;
//   uint32_t count = zyn::SimulateArc(arc, points.data(), &trace);

#include <cstdint>

#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Collision mask of the arc's rays.
inline constexpr uint32_t kArcRayMask = 0x040418C3;

struct ArcSimulation {
  Vector3 start;
  Vector3 target;
  Vector3 velocity;  ///< per frame
  Vector3 gravity;   ///< per frame squared, the world gravity times the thrower's scale
  float drag;        ///< share of the velocity lost per frame
  uint32_t rayStep;  ///< a ray every that many points, over the points since the last one
  uint32_t maxPoints;
  Instance* ignore;  ///< the rays pass through it
};

struct ArcTrace {
  Vector3 apex;    ///< the last point still rising against gravity (the start when none)
  bool hit;        ///< the arc met geometry; `ray` says where
  SimpleRayHit ray;
};

/// The game physics world's gravity; zero before the world exists.
Vector3 WorldGravity();

/// Writes the arc's points from the start and returns how many: it stops at maxPoints, at
/// the first point falling below the target's height, or at the first ray that hits.
uint32_t SimulateArc(const ArcSimulation& arc, Vector3* points, ArcTrace* trace);

/// Where an arc first meets geometry, stepped in whole frames with a ray between consecutive
/// positions for at most `maxSteps` steps.
struct ArcHit {
  Vector3 point;   ///< the hit, or the last position without one
  float fraction;  ///< whole steps before the hit plus the share of the step that hit
};
bool FindArcHit(const Vector3& start, const Vector3& velocity, const Vector3& gravity, float drag, uint32_t maxSteps,
                Instance* ignore, ArcHit* out);

}  // namespace zyn
