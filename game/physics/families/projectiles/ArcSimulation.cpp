#include "game/physics/families/projectiles/ArcSimulation.h"

#include <algorithm>

#include "engine/instance/FrameTimeScale.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

namespace {

float DotArc(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

/// One frame of arc motion: gravity added to the velocity that drag leaves, then the move.
void StepArc(const Vector3& g, float dt, float keep, Vector3* v, Vector3* p) {
  *v = {g.x * dt + keep * v->x, g.y * dt + keep * v->y, g.z * dt + keep * v->z, 0.0f};
  *p = {p->x + v->x * dt, p->y + v->y * dt, p->z + v->z * dt, 0.0f};
}

constexpr float kWholeFrame = 1.0f;

}  // namespace

Vector3 WorldGravity() {
  const PhysicsWorld* world = GetMultibodyClient().World();
  return world != nullptr ? world->gravity : Vector3{0.0f, 0.0f, 0.0f, 0.0f};
}

uint32_t SimulateArc(const ArcSimulation& arc, Vector3* points, ArcTrace* trace) {
  *trace = ArcTrace{};
  trace->apex = arc.start;
  if (arc.maxPoints == 0) return 0;
  const float dt = GetFrameTimeScale().Get();
  const float keep = std::clamp(1.0f - dt * arc.drag, 0.0f, 1.0f);
  // A ray step of 0 would cast from the point itself: every point casts instead.
  const uint32_t rayStep = std::max<uint32_t>(arc.rayStep, 1);
  const Vector3& g = arc.gravity;
  Vector3 p = arc.start;
  Vector3 v = arc.velocity;
  points[0] = p;
  uint32_t count = 1;
  for (uint32_t i = 1; i < arc.maxPoints; ++i) {
    StepArc(g, dt, keep, &v, &p);
    points[i] = p;
    count = i + 1;
    const Vector3 fromStart = {p.x - arc.start.x, p.y - arc.start.y, p.z - arc.start.z, 0.0f};
    if (DotArc(fromStart, g) <= 0.0f) trace->apex = p;
    if (i % rayStep == 0 && RayCastGameWorld(kArcRayMask, points[i - rayStep], p, &trace->ray, arc.ignore)) {
      trace->hit = true;
      break;
    }
    if (DotArc(v, g) > 0.0f && p.z < arc.target.z) break;
  }
  return count;
}

bool FindArcHit(const Vector3& start, const Vector3& velocity, const Vector3& gravity, float drag, uint32_t maxSteps,
                Instance* ignore, ArcHit* out) {
  const float keep = std::clamp(1.0f - drag, 0.0f, 1.0f);
  Vector3 p = start;
  Vector3 v = velocity;
  for (uint32_t step = 0; step < maxSteps; ++step) {
    const Vector3 from = p;
    StepArc(gravity, kWholeFrame, keep, &v, &p);
    SimpleRayHit hit;
    if (RayCastGameWorld(kArcRayMask, from, p, &hit, ignore)) {
      out->point = hit.hit.point;
      // The hit's fraction of the segment is its distance over the segment's length, and stays
      // defined for a segment of no length.
      out->fraction = static_cast<float>(step) + hit.hit.fraction;
      return true;
    }
  }
  out->point = p;
  out->fraction = static_cast<float>(maxSteps);
  return false;
}

}  // namespace zyn
