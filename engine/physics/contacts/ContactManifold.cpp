/*
 * Turns the contact points of a pair into solver input in two stages. Set links the manifold into
 * the bodies' contact lists, derives the friction bound and warm starts and fixes rowCount;
 * BuildRows later writes that many rows from the stored state. The two agree on which friction
 * rows exist through frictionBound, the point count and kSliding. Fast sliding takes another path:
 * Set adds a fixed friction force straight to the bodies' sums, and no tangent rows follow.
 */
#include "engine/physics/contacts/ContactManifold.h"

#include <cmath>

#include "engine/physics/contacts/ContactPoint.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsMath.h"

namespace zyn {

namespace {

/// Above this tangential speed at the centroid the pair slides.
constexpr float kSlideSpeed = 0.6f;
/// A warm-started friction bound never exceeds this many times the summed point bounds.
constexpr float kWarmFrictionFactor = 4.0f;
/// Normal force cap of a contact whose body A takes part.
constexpr float kCoupledNormalCap = 3.4028235e37f;
/// Normal force cap, in units of |g| x massB, of a contact with a body A moving on its own.
constexpr float kCarriedNormalCapFactor = 50.0f;
constexpr float kTwistBoundFactor = 0.1f;
constexpr float kSmallestNormalFloat = 1.1754944e-38f;

Vector3 PointVelocity(const PhysicsBody* body, const Vector3& point) {
  Vector3 v;
  body->GetPointVelocity(&v, point);
  return v;
}

// The signs make the row measure B's velocity minus A's along `linear` at the contact. Without A,
// its two jacobian halves are left as they were in `rows`.
void WriteRow(ConstraintRows& rows, uint32_t i, bool withA, const Vector3& linear, const Vector3& rA,
              const Vector3& rB) {
  RowJacobian& j = rows.jacobian[i];
  j.linearB = linear;
  j.angularB = phys::Cross3(rB, linear);
  if (withA) {
    j.linearA = phys::Neg(linear);
    j.angularA = phys::Neg(phys::Cross3(rA, linear));
  }
}

}  // namespace

void ManifoldTangents(const Vector3& n, Vector3* t1, Vector3* t2) {
  // Both candidates are perpendicular to n. The test on n.z avoids a zero vector: (n.y, -n.x, 0)
  // vanishes only for a normal along z, which takes the first branch. For n = (0, 0, 1) the
  // tangents are (1, 0, 0) and (0, 1, 0).
  Vector3 t = std::fabs(n.z) > 0.5f ? phys::Vec(n.z, 0.0f, -n.x) : phys::Vec(n.y, -n.x, 0.0f);
  *t1 = phys::FastNormal(t);
  *t2 = phys::Cross3(n, *t1);
}

// Divides by the point count, so callers come here only with a positive friction bound, which
// takes at least one point.
Vector3 ContactManifold::Centroid() const {
  Vector3 c = phys::Vec(0, 0, 0);
  const uint32_t n = PointCount();
  for (uint32_t k = 0; k < n; ++k) c = phys::Add(c, phys::Vec(points[k].x, points[k].y, points[k].z));
  return phys::Scale(c, 1.0f / static_cast<float>(n));
}

// Call once per allocated manifold: a second call would link the nodes again and, when sliding,
// add the friction force twice. Body positions and velocities must be current, since the slide is
// measured from them.
void ContactManifold::Set(PhysicsBody* a, PhysicsBody* b, const ContactPoint* contactPoints, uint32_t count,
                          const Vector3& contactNormal, float mu, float h) {
  const uint32_t n = count > kMaxPoints ? kMaxPoints : count;
  flags = static_cast<uint8_t>(n);
  bodyA = a;
  bodyB = b;
  nodeA = ContactNode{this, b, nullptr};
  // A takes part only at the same wake level as B. Otherwise it stays out of the coupling: its
  // list is untouched, nodeB names no other body, and BuildRows brings in its motion through the
  // row targets.
  if (a != nullptr && a->wakeLevel == b->wakeLevel) {
    nodeA.next = a->contacts;
    a->contacts = &nodeA;
    flags |= kBodyATakesPart;
  }
  nodeB = ContactNode{this, BodyATakesPart() ? a : nullptr, b->contacts};
  b->contacts = &nodeB;
  normal = contactNormal;
  Vector3 t1, t2;
  ManifoldTangents(normal, &t1, &t2);
  restitution = contactPoints[0].restitution;
  softness = contactPoints[0].softness;
  frictionBound = 0.0f;
  for (float& impulse : cachedImpulses) impulse = 0.0f;
  float warmSum = 0.0f;
  float maxSlideSquared = 0.0f;
  bool touching = false;
  for (uint32_t k = 0; k < n; ++k) {
    const ContactPoint& p = contactPoints[k];
    shapesA[k] = contactPoints[0].shape1;
    shapesB[k] = contactPoints[0].shape2;
    points[k] = Vector3{p.position.x, p.position.y, p.position.z, p.separation};
    // Negative while the bodies close in, as the normal points from A to B; BuildRows tests this
    // sign for the bounce.
    approachSpeed[k] = Dot3(p.relativeVelocity, normal);
    const float warm = Dot3(p.warmStart, normal);
    cachedImpulses[k] = warm > 0.0f ? warm : 0.0f;
    warmSum += cachedImpulses[k];
    frictionBound += p.frictionBound;
    touching = touching || p.separation <= 0.0f;
    const Vector3 tangential = phys::MulAdd(p.relativeVelocity, normal, -approachSpeed[k]);
    const float slideSquared = tangential.LengthSquared();
    if (slideSquared > maxSlideSquared) maxSlideSquared = slideSquared;
  }
  // With summed point bounds of 20 and mu 0.5, a warm sum of 100 gives min(80, 50) = 50, while a
  // warm sum of 400 gives min(80, 200) = 80.
  if (warmSum > 0.0f) {
    const float warmBound = mu * warmSum;
    const float scaled = kWarmFrictionFactor * frictionBound;
    frictionBound = scaled < warmBound ? scaled : warmBound;
  }
  // Faces still apart (contacts made across a gap, which only keep them from closing in)
  // do not rub: a box falling past another a hair away is not held back.
  if (!touching) frictionBound = 0.0f;
  // Normal rows only, which is what the early returns below leave in place.
  rowCount = static_cast<uint8_t>(n);
  if (frictionBound == 0.0f) return;
  const Vector3 c = Centroid();
  Vector3 velocity = PointVelocity(b, c);
  if (a != nullptr) velocity = phys::Sub(velocity, PointVelocity(a, c));
  const Vector3 slide = phys::MulAdd(velocity, normal, -Dot3(velocity, normal));
  const float s = slide.Length();
  // Against the static world friction needs no more force than stops the fastest sliding point
  // within the step: 0.01 of speed at mass 2 and h 0.02 gives 1. Without any slide the bound
  // becomes zero and no friction rows are made.
  if (h > 0.0f && a == nullptr) {
    const float stopping = std::sqrt(maxSlideSquared) * b->mass / h;
    if (stopping < frictionBound) frictionBound = stopping;
    if (frictionBound == 0.0f) return;
  }
  if (s <= kSlideSpeed) {
    const Vector3& warm = contactPoints[0].warmStart;
    const float f1 = Dot3(warm, t1);
    const float f2 = Dot3(warm, t2);
    // Tangent warm starts follow the n normal ones, clamped to the bound so the solver starts
    // inside the limits. The twist slot after them stays zero.
    cachedImpulses[n] = f1 > frictionBound ? frictionBound : (f1 < -frictionBound ? -frictionBound : f1);
    cachedImpulses[n + 1] = f2 > frictionBound ? frictionBound : (f2 < -frictionBound ? -frictionBound : f2);
    // Two tangent rows, plus a twist row when there is more than one point: four points give 7,
    // which is kMaxRows.
    rowCount = static_cast<uint8_t>(n == 1 ? 3 : n + 3);
  } else {
    flags |= kSliding;
    // Has the length of frictionBound and points along the slide, so B gets it negated. A slide of
    // (2, 0, 0) with bound 10 gives B -10 along x, and A +10 if it takes part.
    const Vector3 force = phys::Scale(slide, frictionBound / s);
    b->forceSum = phys::Sub(b->forceSum, force);
    b->torqueSum = phys::Sub(b->torqueSum, phys::Cross3(phys::Sub(c, b->position), force));
    if (BodyATakesPart()) {
      a->forceSum = phys::Add(a->forceSum, force);
      a->torqueSum = phys::Add(a->torqueSum, phys::Cross3(phys::Sub(c, a->position), force));
    }
    rowCount = static_cast<uint8_t>(n == 1 ? 1 : n + 1);
  }
  // rowCount already includes any friction rows, so the bound must still compare above zero in
  // BuildRows.
  if (frictionBound < kSmallestNormalFloat) frictionBound = kSmallestNormalFloat;
}

void ContactManifold::BuildRows(ConstraintRows& rows, uint32_t first, const PhysicsStepParams& params) const {
  const uint32_t n = PointCount();
  const bool withA = BodyATakesPart();
  const bool carried = bodyA != nullptr && !withA;
  float normalCap = phys::kUnbounded;
  if (withA) {
    normalCap = kCoupledNormalCap;
  } else if (carried) {
    normalCap = kCarriedNormalCapFactor * params.gravity.Length() * bodyB->mass;
  }
  const float frictionCap = frictionBound < normalCap ? frictionBound : normalCap;
  uint32_t i = first;
  for (uint32_t k = 0; k < n; ++k, ++i) {
    const Vector3 p = phys::Vec(points[k].x, points[k].y, points[k].z);
    const Vector3 rA = bodyA != nullptr ? phys::Sub(p, bodyA->position) : p;
    WriteRow(rows, i, withA, normal, rA, phys::Sub(p, bodyB->position));
    // A carried body A has no jacobian half in the row, so its own velocity becomes the speed that
    // B is to match.
    float target = carried ? Dot3(normal, PointVelocity(bodyA, p)) : 0.0f;
    const float separation = points[k].w;
    // A gap of 0.01 with dt 0.02 lowers the target by 0.5, the approach speed that just closes it.
    // A bounce from an approach speed of -3 with restitution 0.5 raises the target by 1.5.
    if (separation > 0.0f) {
      // A point not yet touching may close its gap within the step, and bounces only once
      // it touches.
      target -= params.dt > 0.0f ? separation / params.dt : 0.0f;
    } else if (restitution > 0.0f && approachSpeed[k] < -params.bounceThreshold) {
      target -= approachSpeed[k] * restitution;
    }
    // Penetration within the slop is left alone: with slop 0.01, a separation of -0.005 gives no
    // error and -0.03 gives -0.02. The lower force limit of zero lets a contact push but not pull.
    const float error = separation + params.contactSlop;
    rows.Set(i, error < 0.0f ? error : 0.0f, target, 0.0f, normalCap);
  }
  // Same condition under which Set counted friction rows; written negated so that a NaN bound also
  // stops here.
  if (!(frictionBound > 0.0f)) return;
  const Vector3 c = Centroid();
  const Vector3 rA = bodyA != nullptr ? phys::Sub(c, bodyA->position) : c;
  const Vector3 rB = phys::Sub(c, bodyB->position);
  if ((flags & kSliding) == 0) {
    Vector3 t[2];
    ManifoldTangents(normal, &t[0], &t[1]);
    for (const Vector3& tangent : t) {
      WriteRow(rows, i, withA, tangent, rA, rB);
      const float target = carried ? Dot3(tangent, PointVelocity(bodyA, c)) : 0.0f;
      rows.Set(i++, 0.0f, target, -frictionCap, frictionCap);
    }
  }
  // A single point has no lever arm against spin about the normal, so it gets no twist row. The
  // bound grows with the mean distance to the centroid: friction cap 50 and spread 0.5 give 0.1 x
  // 50 x 0.5 = 2.5.
  if (n > 1) {
    float spread = 0.0f;
    for (uint32_t k = 0; k < n; ++k) spread += Distance(phys::Vec(points[k].x, points[k].y, points[k].z), c);
    spread /= static_cast<float>(n);
    RowJacobian& j = rows.jacobian[i];
    j.angularB = normal;
    if (withA) j.angularA = phys::Neg(normal);
    const float target = carried ? Dot3(normal, bodyA->angularVelocity) : 0.0f;
    const float bound = kTwistBoundFactor * frictionCap * spread;
    rows.Set(i, 0.0f, target, -bound, bound);
  }
}

}  // namespace zyn
