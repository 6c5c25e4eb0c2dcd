/*
 * Finds a camera point by a first cast that limits how far the sphere may go, followed by passes
 * that walk from obstacle to obstacle towards that limit. Each pass either stops in front of its
 * obstacle or restarts behind it. The passes write the result only where they return, so leaving
 * the loop early keeps what the first cast stored.
 */
#include "engine/camera/CameraPassThrough.h"
#include "engine/camera/CameraVectorMath.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/collision/rays/SegmentIntersections.h"

namespace zyn {

namespace {

constexpr float kStartRadii = 1.01f;
constexpr float kClearance = 0.01f;
constexpr float kCandidateRadii = 0.25f;
// How far behind the hit surface the search for the way out ends.
constexpr float kExitSearchDepth = 2.5f;
constexpr uint32_t kAllCategories = 0xFF;

float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

// The way out of the obstacle the hit names along T -> (hit point pushed behind its surface):
// the intersection farthest from T; false when none is found.
bool FindExit(Vector3* exit, const RayHit& hit, const Vector3& target) {
  // The search runs from the target back to this point, so a larger fraction means a crossing
  // nearer the hit. Hits of other kinds, or a dynamic one without an entry, leave the count at 0
  // and report no way out.
  const Vector3 inner = cam::Sub(hit.point, cam::Scale(hit.normal, kExitSearchDepth));
  SegmentIntersection found[kMaxSegmentIntersections];
  uint32_t count = 0;
  if (hit.kind == kRayHitStatic) {
    count = MeshSegmentQuery(found, kMaxSegmentIntersections, target, inner, hit.staticItem, 0);
  } else if (hit.kind == kRayHitDynamic && hit.entry != nullptr) {
    count = PrimitiveSegmentQuery(found, kMaxSegmentIntersections, target, inner, *hit.entry, kAllCategories);
  }
  if (count == 0) return false;
  uint32_t farthest = 0;
  for (uint32_t i = 1; i < count; ++i) {
    if (found[i].fraction > found[farthest].fraction) farthest = i;
  }
  *exit = found[farthest].position;
  return true;
}

}  // namespace

bool SweepSpherePassThrough(Vector3* out, const Vector3& from, const Vector3& to, float radius,
                            const GeomSphere* sphere, Instance* ignore) {
  Vector3 dir = cam::Sub(to, from);
  // Written as a negated comparison so that a NaN length is refused too.
  if (!(dir.Length() > 1.0f) || !dir.IsNormalizable()) return false;
  dir.NormalizeOrZero();
  CollisionWorld& world = GetCollisionWorld();
  const Vector3 start = cam::Add(from, cam::Scale(dir, radius * kStartRadii));
  RayHit hit;
  const bool firstHit = world.RayCast(kPassThroughFirstFlags, start, to, &hit, ignore, sphere);
  Vector3 target = to;
  if (firstHit) {
    const Vector3 stop = cam::Add(start, cam::Scale(cam::Sub(to, start), Clamp01(hit.fraction)));
    // Backs off from the contact by the radius and the clearance: a stop 20 from start with radius
    // 2 puts the target 17.99 from start.
    target = cam::Add(start, cam::Scale(dir, cam::Sub(stop, start).Length() - radius - kClearance));
    *out = target;
  }

  Vector3 cur = start;
  bool haveFallback = false;
  Vector3 fallback = {};
  float lastExitAlong = 0.0f;  // the previous pass's exit, along dir from `from`
  for (int32_t pass = 0; pass < kPassThroughPasses; ++pass) {
    const Vector3 left = cam::Sub(target, cur);
    if (left.LengthSquared() <= radius * radius) break;
    if (!world.RayCast(kPassThroughLoopFlags, cur, target, &hit, ignore, sphere)) break;
    const Vector3 candidate =
        cam::Add(cur, cam::Scale(dir, cam::Sub(hit.point, cur).Length() - radius * kCandidateRadii - kClearance));
    Vector3 exit;
    const float targetAlong = Dot3(cam::Sub(target, from), dir);
    if (!FindExit(&exit, hit, target)) {
      // A hit point behind cur yields no useful candidate, so the earlier fallback is used, or the
      // result stays as the first cast left it.
      if (Dot3(cam::Sub(hit.point, cur), dir) < 0.0f) {
        if (haveFallback) *out = fallback;
        return true;
      }
      *out = haveFallback && targetAlong > lastExitAlong + radius ? fallback : candidate;
      return true;
    }
    const float exitAlong = Dot3(cam::Sub(exit, from), dir);
    // Beyond the exit there must be more than a radius of room. With radius 4 and the target at
    // 30, an exit at 27 keeps the camera in front, while one at 25 lets the pass go on.
    if (targetAlong <= exitAlong + radius) {
      *out = candidate;
      return true;
    }
    if (Dot3(cam::Sub(exit, cur), dir) > radius) {
      fallback = candidate;
      haveFallback = true;
    }
    lastExitAlong = exitAlong;
    Vector3 onward = cam::Sub(target, exit);
    if (!onward.IsNormalizable()) break;
    onward.NormalizeOrZero();
    // Starts past the exit by slightly more than the radius, heading for the target anew because
    // the exit may lie off the original line.
    cur = cam::Add(exit, cam::Scale(onward, radius * kStartRadii));
  }
  return firstHit;
}

}  // namespace zyn
