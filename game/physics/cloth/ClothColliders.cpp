// The cloth colliders' responses: velocity level (particles or edges) and position level.

#include <cfloat>

#include "game/physics/cloth/ClothMath.h"
#include "game/physics/cloth/ClothPiece.h"

namespace zyn {
namespace {

using cloth::Add;
using cloth::AddScaled;
using cloth::Scale;
using cloth::Sub;

/// Squared length below which a segment of the edge-capsule test counts as a point.
constexpr float kPointSegmentSquared = 0.001f;

struct AxisPoint {
  Vector3 point;
  Vector3 velocity;
};

// The closest point of a capsule's axis to p, with its velocity interpolated alike. Coincident
// ends make the axis a point: the common end (a sphere there).
AxisPoint ClosestAxisPoint(const ClothCollider& capsule, const Vector3& p) {
  // t1 and t2 are the projections onto the axis measured from each end, and their sum is the axis
  // length squared. With a at 0, b at 4 and p at 1 along x, t1 is 4 and t2 is 12, so the blend
  // gives (0 * 12 + 4 * 4) / 16 = 1.
  const Vector3 axis = Sub(capsule.b, capsule.a);
  const float t1 = Dot3(Sub(p, capsule.a), axis);
  const float t2 = Dot3(Sub(capsule.b, p), axis);
  // The negated comparison also catches a zero-length axis, so the division below has a positive
  // divisor.
  if (t1 < 0.0f || !(t1 + t2 > 0.0f)) return {capsule.a, capsule.va};
  if (t2 < 0.0f) return {capsule.b, capsule.vb};
  const float inverse = 1.0f / (t1 + t2);
  return {Scale(Add(Scale(capsule.a, t2), Scale(capsule.b, t1)), inverse),
          Scale(Add(Scale(capsule.va, t2), Scale(capsule.vb, t1)), inverse)};
}

// Raises the particle's speed along the outward normal, relative to the collider, to at least k *
// (radius - h); sideways motion is untouched. With radius 2, h 1.5, k 10 and vn -1 the target is
// 5, so 6 is added. Outside the surface the target is negative, so the particle may still
// approach, but no faster than k times the remaining gap.
void PointResponse(ClothParticle& particle, const Vector3& x, const Vector3& vx, float radius, float k) {
  const Vector3 offset = Sub(particle.position, x);
  const float h = cloth::Length(offset);
  // At zero distance there is no normal to push along, and the division below would fail.
  if (h == 0.0f) return;
  const Vector3 n = Scale(offset, 1.0f / h);
  const float vn = Dot3(Sub(particle.velocity, vx), n);
  const float target = k * (radius - h);
  if (target > vn) particle.velocity = AddScaled(particle.velocity, n, target - vn);
}

// Sets the normal speed of a particle behind the plane to exactly speed - e * k, so unlike
// PointResponse it can also slow one that leaves faster. With e -0.5, k 10, speed 1 and a normal
// speed of 8 it adds -2, leaving 6. The normal must have unit length for both the depth and the
// correction to hold.
void PlaneResponse(ClothParticle& particle, const Vector3& q, const Vector3& n, float speed, float k) {
  const float e = Dot3(Sub(particle.position, q), n);
  if (e < 0.0f) particle.velocity = AddScaled(particle.velocity, n, -e * k - (Dot3(particle.velocity, n) - speed));
}

void PlanesVelocity(ClothParticle& particle, const ClothCollider& collider, float k) {
  if (collider.type == kClothPlane) {
    PlaneResponse(particle, collider.a, collider.na, collider.speedA, k);
    return;
  }
  // A pair of planes is solid only where the particle is behind both of them. The push then goes
  // through the nearer plane: with e1 -3 and e2 -1 the second is taken, for a depth of 1 rather
  // than 3.
  const float e1 = Dot3(Sub(particle.position, collider.a), collider.na);
  const float e2 = Dot3(Sub(particle.position, collider.b), collider.nb);
  if (!(e1 < 0.0f && e2 < 0.0f)) return;
  if (e1 <= e2) {
    PlaneResponse(particle, collider.b, collider.nb, collider.speedB, k);
  } else {
    PlaneResponse(particle, collider.a, collider.na, collider.speedA, k);
  }
}

// Closest points of segments p0-p1 and q0-q1: parameters s along p and t along q, a segment
// shorter than the point threshold taken as its first end.
void ClosestSegmentParameters(const Vector3& p0, const Vector3& p1, const Vector3& q0, const Vector3& q1, float* s,
                              float* t) {
  const Vector3 d1 = Sub(p1, p0);
  const Vector3 d2 = Sub(q1, q0);
  const Vector3 r = Sub(p0, q0);
  const float a = d1.LengthSquared();
  const float e = d2.LengthSquared();
  const float f = Dot3(d2, r);
  // The threshold is compared with squared lengths, so it stands for a length of about 0.032.
  // Later branches divide by a or e only once that one has passed this test.
  const bool pointP = a < kPointSegmentSquared;
  const bool pointQ = e < kPointSegmentSquared;
  if (pointP && pointQ) {
    *s = *t = 0.0f;
    return;
  }
  if (pointP) {
    *s = 0.0f;
    *t = cloth::Clamp(f / e, 0.0f, 1.0f);
    return;
  }
  const float c = Dot3(d1, r);
  if (pointQ) {
    *t = 0.0f;
    *s = cloth::Clamp(-c / a, 0.0f, 1.0f);
    return;
  }
  const float b = Dot3(d1, d2);
  const float denominator = a * e - b * b;
  // For parallel segments the denominator vanishes and s starts at the first end; t is then
  // derived from whichever s was chosen.
  float sValue = denominator > 0.0f ? cloth::Clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
  float tValue = (b * sValue + f) / e;
  // Clamping t moves the point on q, so s has to be solved again for that end. For p from (0,0) to
  // (2,0) and q from (3,1) to (3,3), s clamps from 1.5 to 1, t comes out as -0.5 and becomes 0,
  // and s is solved again as 6 / 4, clamped to 1.
  if (tValue < 0.0f) {
    tValue = 0.0f;
    sValue = cloth::Clamp(-c / a, 0.0f, 1.0f);
  } else if (tValue > 1.0f) {
    tValue = 1.0f;
    sValue = cloth::Clamp((b - c) / a, 0.0f, 1.0f);
  }
  *s = sValue;
  *t = tValue;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return Add(Scale(a, 1.0f - t), Scale(b, t)); }

// Moves a particle behind the plane straight along the unit normal onto its surface; the velocity
// stays as it was.
void ProjectOutOfPlane(ClothParticle& particle, const Vector3& q, const Vector3& n) {
  const float e = Dot3(Sub(particle.position, q), n);
  if (e < 0.0f) particle.position = AddScaled(particle.position, n, -e);
}

// Position counterpart of the velocity responses: a particle inside the collider is put on its
// surface, with no margin and no regard to the collider's motion.
void ProjectOut(ClothParticle& particle, const ClothCollider& collider) {
  switch (collider.type) {
    case kClothSphere:
    case kClothCapsule: {
      const Vector3 x = collider.type == kClothSphere ? collider.a : ClosestAxisPoint(collider, particle.position).point;
      const Vector3 offset = Sub(particle.position, x);
      const float squared = offset.LengthSquared();
      if (!(squared < collider.radius * collider.radius)) return;
      const float h = std::sqrt(squared);
      if (h == 0.0f) return;  // at the centre or on the axis: no way out to prefer
      // Rescales the offset to the length of the radius: at distance 0.5 from x with radius 2 the
      // factor is 4.
      particle.position = AddScaled(x, offset, collider.radius / h);
      return;
    }
    case kClothPlane:
      ProjectOutOfPlane(particle, collider.a, collider.na);
      return;
    case kClothTwoPlanes: {
      const float e1 = Dot3(Sub(particle.position, collider.a), collider.na);
      const float e2 = Dot3(Sub(particle.position, collider.b), collider.nb);
      // Same choice of plane as in PlanesVelocity, so for a given position both stages push
      // through the same side.
      if (!(e1 < 0.0f && e2 < 0.0f)) return;
      if (e1 <= e2) {
        ProjectOutOfPlane(particle, collider.b, collider.nb);
      } else {
        ProjectOutOfPlane(particle, collider.a, collider.na);
      }
      return;
    }
    default:
      return;
  }
}

}  // namespace

void ClothPiece::CollideParticlesVelocity(const ClothCollider& collider, float k) {
  // Squared so the range test needs no square root. The margin brings in particles just outside
  // the surface, whose approach PointResponse then limits; the plane types do not use it.
  const float reach = (collider.radius + kClothColliderReach) * (collider.radius + kClothColliderReach);
  for (uint32_t i = 0; i < particleCount; ++i) {
    ClothParticle& particle = particles[levelOrder[i]];
    if (particle.pinned) continue;
    switch (collider.type) {
      case kClothSphere:
        if (Sub(particle.position, collider.a).LengthSquared() < reach) {
          PointResponse(particle, collider.a, collider.va, collider.radius, k);
        }
        break;
      case kClothCapsule: {
        const AxisPoint x = ClosestAxisPoint(collider, particle.position);
        if (Sub(particle.position, x.point).LengthSquared() < reach) {
          PointResponse(particle, x.point, x.velocity, collider.radius, k);
        }
        break;
      }
      case kClothPlane:
      case kClothTwoPlanes:
        PlanesVelocity(particle, collider, k);
        break;
      default:
        break;
    }
  }
}

// Tests whole edges, so a sphere or capsule can be felt between two particles that are both out of
// its range. Plane types fall back to the particle test. Edges are handled in order, each seeing
// the velocities left by the earlier ones.
void ClothPiece::CollideEdgesVelocity(const ClothCollider& collider, float k) {
  if (collider.type == kClothPlane || collider.type == kClothTwoPlanes) {
    CollideParticlesVelocity(collider, k);
    return;
  }
  if (collider.type != kClothSphere && collider.type != kClothCapsule) return;
  const float reach = (collider.radius + kClothColliderReach) * (collider.radius + kClothColliderReach);
  for (uint32_t e = 0; e < edgeCount; ++e) {
    ClothParticle& first = particles[edgeDefs[e].a];
    ClothParticle& second = particles[edgeDefs[e].b];
    // One pinned end is enough to leave the edge out, because the response below would change both
    // ends.
    if (first.pinned || second.pinned) continue;
    float t = 0.0f;
    float axisT = 0.0f;
    if (collider.type == kClothSphere) {
      // The sphere is passed as a segment of no length, which the helper treats as a point,
      // leaving axisT at 0.
      ClosestSegmentParameters(first.position, second.position, collider.a, collider.a, &t, &axisT);
    } else {
      ClosestSegmentParameters(first.position, second.position, collider.a, collider.b, &t, &axisT);
    }
    const Vector3 edgePoint = Lerp(first.position, second.position, t);
    const Vector3 colliderPoint = collider.type == kClothSphere ? collider.a : Lerp(collider.a, collider.b, axisT);
    const Vector3 colliderVelocity =
        collider.type == kClothSphere ? collider.va : Lerp(collider.va, collider.vb, axisT);
    const Vector3 offset = Sub(edgePoint, colliderPoint);
    const float squared = offset.LengthSquared();
    if (!(squared < reach)) continue;
    // Keeps the normal's division away from zero and denormal lengths.
    if (!(squared > FLT_MIN) || !std::isfinite(squared)) continue;
    const float h = std::sqrt(squared);
    const Vector3 n = Scale(offset, 1.0f / h);
    const Vector3 edgeVelocity = Lerp(first.velocity, second.velocity, t);
    const float vn = Dot3(Sub(edgeVelocity, colliderVelocity), n);
    const float target = (collider.radius - h) * k;
    if (target > vn) {
      // Both ends get the same change. As the weights 1 - t and t add up to 1, the contact point
      // changes by that amount too and reaches the target speed exactly, and the edge gains no
      // relative motion between its ends.
      first.velocity = AddScaled(first.velocity, n, k * (collider.radius - h) - vn);
      second.velocity = AddScaled(second.velocity, n, k * (collider.radius - h) - vn);
    }
  }
}

// Colliders are applied one after another over the free particles, so where two overlap the later
// one in the array decides the final position.
void ClothPiece::CollidePositions() {
  for (uint32_t c = 0; c < colliderCount; ++c) {
    for (uint32_t i = 0; i < particleCount; ++i) {
      ClothParticle& particle = particles[levelOrder[i]];
      if (!particle.pinned) ProjectOut(particle, colliders[c]);
    }
  }
}

}  // namespace zyn
