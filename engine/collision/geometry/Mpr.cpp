/*
 * Decides whether two placed convex shapes overlap by looking for the origin in their difference B
 * - A, using only their support points and centres. A discovery step finds a portal and a
 * refinement loop moves it outwards; the boolean test stops once the origin is enclosed, while the
 * penetration test goes on to the surface for a normal, points and depth. The sweeps build on
 * both: the moving shape becomes a hull stretched along its motion, and the overlap of that hull
 * is turned back into a fraction. One budget counts down through discovery and refinement, which
 * bounds the loops.
 */
#include "engine/collision/geometry/Mpr.h"

#include <cmath>
#include <utility>

#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

/// The interior direction used when the centres coincide.
constexpr Vector3 kFallbackInterior = {0.00001f, 0.0f, 0.0f, 0.0f};
/// Motions of SweptHullTest must be longer than this.
constexpr float kShortestHullMotion = 1.1754944e-38f;
/// Motions of ConvexSweep must be at least this long.
constexpr float kShortestSweepMotion = 0.001f;
/// Barycentric weight sums at or below this in magnitude cannot place a point.
constexpr float kSmallestWeightSum = 1e-30f;

/// A support point of B - A with the two shape points it was made of.
struct MprVertex {
  Vector3 p, a, b;
};

struct MprPair {
  const PlacedGeom& a;
  const PlacedGeom& b;

  // A's support along -n and B's along n together give the point of B - A farthest along n.
  // Keeping both shape points lets a place on the difference be mapped back to each shape.
  MprVertex Support(const Vector3& n) const {
    MprVertex v;
    v.a = a.Support(vec::Neg(n));
    v.b = b.Support(n);
    v.p = vec::Sub(v.b, v.a);
    return v;
  }
};

/// The portal of B - A that the ray from P0 towards the origin passes through.
struct Portal {
  MprVertex v0, v1, v2, v3;
  Vector3 n;
};

enum class Discovery { kSeparate, kCollinear, kPortal, kBudgetSpent };

/// Steps 2-6 of portal discovery from the interior point already in portal->v0.
Discovery DiscoverPortal(const MprPair& pair, Portal* portal, int32_t* budget) {
  const Vector3& p0 = portal->v0.p;
  Vector3 n = vec::Neg(p0);
  portal->v1 = pair.Support(n);
  // Even the farthest point towards the origin does not pass it, so the origin is outside the
  // difference. The negated comparison also sends a NaN to the separate case.
  if (!(Dot3(portal->v1.p, n) > 0.0f)) return Discovery::kSeparate;
  n = Cross(portal->v1.p, p0);
  // The origin lies on the line through v0 and v1, so they span no plane with it. Callers treat
  // this as overlap, since v1 is already known to lie past the origin.
  if (n.IsNearZero()) return Discovery::kCollinear;
  portal->v2 = pair.Support(n);
  if (!(Dot3(portal->v2.p, n) > 0.0f)) return Discovery::kSeparate;
  n = Cross(vec::Sub(portal->v1.p, p0), vec::Sub(portal->v2.p, p0));
  // n has to face the origin's side of the plane through v0, v1 and v2. Swapping the vertices
  // along with the sign keeps the winding that the tests below rely on.
  if (Dot3(n, p0) > 0.0f) {
    std::swap(portal->v1, portal->v2);
    n = vec::Neg(n);
  }
  for (;;) {
    if (*budget <= 0) return Discovery::kBudgetSpent;
    --*budget;
    portal->v3 = pair.Support(n);
    if (!(Dot3(portal->v3.p, n) > 0.0f)) return Discovery::kSeparate;
    // The origin is outside the plane through v0, v1 and v3, so v3 replaces v2 and the search
    // turns to the new plane's normal. The next test does the same for the other side.
    if (Dot3(Cross(portal->v1.p, portal->v3.p), p0) < 0.0f) {
      portal->v2 = portal->v3;
      n = Cross(vec::Sub(portal->v1.p, p0), vec::Sub(portal->v3.p, p0));
      continue;
    }
    if (Dot3(Cross(portal->v3.p, portal->v2.p), p0) < 0.0f) {
      portal->v1 = portal->v3;
      n = Cross(vec::Sub(portal->v3.p, p0), vec::Sub(portal->v2.p, p0));
      continue;
    }
    portal->n = n;
    // A portal found with the last unit of budget is reported as spent, so on kPortal the caller
    // has at least one refinement pass left.
    return *budget <= 0 ? Discovery::kBudgetSpent : Discovery::kPortal;
  }
}

/// Step 5 of the refinement: the new vertex replaces the one that keeps the ray inside.
void ChoosePortal(Portal* portal, const MprVertex& v4) {
  // The signs of the old vertices against t tell which of the three smaller triangles around v4
  // the ray crosses. With v1 and v2 both positive, v1 goes and v4, v2, v3 remain.
  const Vector3 t = Cross(v4.p, portal->v0.p);
  if (Dot3(portal->v1.p, t) > 0.0f) {
    if (Dot3(portal->v2.p, t) > 0.0f) {
      portal->v1 = v4;
    } else {
      portal->v3 = v4;
    }
  } else if (Dot3(portal->v3.p, t) > 0.0f) {
    portal->v2 = v4;
  } else {
    portal->v1 = v4;
  }
}

Vector3 NormalizedOr(const Vector3& v, const Vector3& fallback) {
  return v.IsNormalizable() ? vec::FastNormalized(v) : fallback;
}

/// The origin projected onto the portal along P0, as a point on each shape.
void PortalContactPoints(const Portal& portal, MprContact* out) {
  const Vector3 towards = vec::Neg(portal.v0.p);
  // Each weight is the signed volume spanned by the other two vertices and the ray. Weights 1, 1
  // and 2 sum to 4, so the vertices count for a quarter, a quarter and a half; dividing by the
  // signed sum cancels the winding.
  const float w1 = Dot3(Cross(portal.v2.p, portal.v3.p), towards);
  const float w2 = Dot3(Cross(portal.v3.p, portal.v1.p), towards);
  const float w3 = Dot3(Cross(portal.v1.p, portal.v2.p), towards);
  const float sum = w1 + w2 + w3;
  if (!(std::fabs(sum) > kSmallestWeightSum)) {
    // The portal holds the interior direction in its plane: take its centroid.
    const float third = 1.0f / 3.0f;
    out->pointA = vec::Scale(vec::Add(vec::Add(portal.v1.a, portal.v2.a), portal.v3.a), third);
    out->pointB = vec::Scale(vec::Add(vec::Add(portal.v1.b, portal.v2.b), portal.v3.b), third);
    return;
  }
  const float s = 1.0f / sum;
  out->pointA = vec::Scale(vec::Add(vec::Add(vec::Scale(portal.v1.a, w1), vec::Scale(portal.v2.a, w2)), vec::Scale(portal.v3.a, w3)), s);
  out->pointB = vec::Scale(vec::Add(vec::Add(vec::Scale(portal.v1.b, w1), vec::Scale(portal.v2.b, w2)), vec::Scale(portal.v3.b, w3)), s);
}

/// Distance from the origin to the portal plane along P0, never positive.
float PortalDepth(const Portal& portal, const Vector3& unitNormal) {
  // The depth runs along the interior direction, not the normal. If the plane is 0.25 past the
  // origin and the two directions have a dot product of -0.5, the result is 0.25 / -0.5 = -0.5.
  const Vector3 unitInterior = NormalizedOr(portal.v0.p, kFallbackInterior);
  const float along = Dot3(unitInterior, unitNormal);
  if (along == 0.0f) return 0.0f;
  return std::fmin(Dot3(unitNormal, portal.v1.p) / along, 0.0f);
}

}  // namespace

bool MprIntersect(const PlacedGeom& a, const PlacedGeom& b, float tolerance, int32_t budget) {
  const MprPair pair{a, b};
  Portal portal;
  portal.v0.p = vec::Sub(b.Center(), a.Center());
  if (portal.v0.p.IsNearZero()) return true;
  switch (DiscoverPortal(pair, &portal, &budget)) {
    case Discovery::kSeparate:
    case Discovery::kBudgetSpent:
      return false;
    case Discovery::kCollinear:
      return true;
    case Discovery::kPortal:
      break;
  }
  do {
    const Vector3 n = Cross(vec::Sub(portal.v2.p, portal.v1.p), vec::Sub(portal.v3.p, portal.v1.p));
    --budget;
    // The origin is on the inner side of the portal. A portal collapsed to no area gives a zero n
    // and also returns here.
    if (Dot3(portal.v1.p, n) >= 0.0f) return true;
    const MprVertex v4 = pair.Support(n);
    const Vector3 unit = vec::FastNormalized(n);
    // Stops when the new point gains no more than the tolerance over the portal, or when the
    // origin is on or beyond its support plane. The normal is scaled to unit length so that the
    // tolerance is a distance.
    if (!(Dot3(vec::Sub(v4.p, portal.v3.p), unit) > tolerance) || Dot3(v4.p, unit) <= 0.0f) return false;
    ChoosePortal(&portal, v4);
  } while (budget > 0);
  return false;
}

MprOutcome MprPenetration(const PlacedGeom& a, const PlacedGeom& b, const Vector3* interior, float tolerance,
                          int32_t budget, MprContact* out) {
  const MprPair pair{a, b};
  Portal portal;
  portal.v0.p = interior != nullptr ? *interior : vec::Sub(b.Center(), a.Center());
  // Discovery needs a direction, so coinciding centres get a tiny fixed one here instead of the
  // early answer MprIntersect gives.
  if (portal.v0.p.IsNearZero()) portal.v0.p = kFallbackInterior;
  const Vector3 centreNormal = NormalizedOr(portal.v0.p, kFallbackInterior);
  switch (DiscoverPortal(pair, &portal, &budget)) {
    case Discovery::kSeparate:
      return MprOutcome::kNoContact;
    case Discovery::kBudgetSpent:
      if (out != nullptr) *out = {centreNormal, a.Center(), b.Center(), 0.0f};
      return MprOutcome::kUndecided;
    case Discovery::kCollinear:
      if (out != nullptr) {
        out->normal = NormalizedOr(vec::Sub(portal.v0.p, portal.v1.p), centreNormal);
        out->pointA = portal.v1.a;
        out->pointB = portal.v1.b;
        out->depth = std::fmin(Distance(portal.v1.a, portal.v1.b), 0.0f);
      }
      return MprOutcome::kContact;
    case Discovery::kPortal:
      break;
  }
  bool hit = false;
  bool surfaceReached = false;
  bool degenerate = false;
  Vector3 unit = centreNormal;
  Portal last = portal;
  for (int32_t i = 1;; ++i) {
    const Vector3 n = Cross(vec::Sub(portal.v2.p, portal.v1.p), vec::Sub(portal.v3.p, portal.v1.p));
    --budget;
    // unit and last still hold the previous pass, so the result comes from the last portal that
    // had an area.
    if (n.IsNearZero()) {
      degenerate = true;
      break;
    }
    unit = vec::FastNormalized(n);
    last = portal;
    // A hit is remembered but does not end the loop: refinement goes on towards the surface, where
    // the depth is read.
    if (!hit && Dot3(portal.v1.p, unit) >= 0.0f) hit = true;
    const MprVertex v4 = pair.Support(unit);
    if (!(Dot3(vec::Sub(v4.p, portal.v3.p), unit) > tolerance) || Dot3(v4.p, unit) <= 0.0f) {
      surfaceReached = true;
      break;
    }
    // budget falls while i rises, so about half of what remains is used: with 18 left on entry,
    // pass 10 leaves 8 and is the first where i exceeds it.
    if (i > budget) break;
    ChoosePortal(&portal, v4);
  }
  if (!hit && surfaceReached) return MprOutcome::kNoContact;
  if (out != nullptr) {
    // unit points out of B - A towards the origin's side, which is from B to A, hence the sign.
    out->normal = vec::Neg(unit);
    PortalContactPoints(last, out);
    out->depth = PortalDepth(last, unit);
  }
  // A hit that ran out of budget before the surface still counts as contact. kUndecided is left
  // for a degenerate portal, or for a budget spent before the origin was enclosed.
  return hit && !degenerate ? MprOutcome::kContact : MprOutcome::kUndecided;
}

bool SweptHullTest(const PlacedGeom& a, const PlacedGeom& b, const Vector3& start, const Vector3& end, float tolerance,
                   int32_t budget, SweepHit* hit) {
  const Vector3 d = vec::Sub(end, start);
  const float length = std::sqrt(d.LengthSquared());
  if (!(length > kShortestHullMotion)) return false;
  const Vector3 unit = vec::Scale(d, 1.0f / length);
  PlacedGeom hull = b;
  hull.SetSweep(start, end);
  if (!MprIntersect(a, hull, tolerance, budget)) return false;
  // With the reversed motion as interior direction, the overlap is measured along the motion, as
  // the fraction needs. kUndecided is refused along with kNoContact.
  const Vector3 backwards = vec::Neg(unit);
  MprContact contact;
  if (MprPenetration(a, hull, &backwards, tolerance, budget, &contact) != MprOutcome::kContact) return false;
  if (hit != nullptr) {
    hit->normal = contact.normal;
    // The hull's overlap along the motion is what remains after first touch: a motion of length 10
    // overlapping by 4 gives 1 - 40 / 100 = 0.6. An overlap longer than the motion clamps to 0.
    hit->fraction = std::fmax(0.0f, 1.0f - Dot3(vec::Sub(contact.pointB, contact.pointA), d) / Dot3(d, d));
    hit->point = contact.pointA;
  }
  return true;
}

bool ConvexSweep(const PlacedGeom& a, const PlacedGeom& b, const Vector3& start, const Vector3& end,
                 float maxFraction, float tolerance, int32_t budget, SweepHit* hit) {
  const Vector3 d = vec::Sub(end, start);
  const float length = std::sqrt(d.LengthSquared());
  if (length < kShortestSweepMotion) return false;
  const Vector3 unit = vec::Scale(d, 1.0f / length);
  // Fractions at which B's leading side reaches A's near side and B's trailing side leaves A's far
  // side. With A over 5 to 7, B over -1 to 1 and a motion from 0 to 10, they are 0.4 and 0.8.
  const float enter = Dot3(vec::Sub(vec::Sub(a.Support(vec::Neg(unit)), b.Support(unit)), start), unit) / length;
  const float leave = Dot3(vec::Sub(vec::Sub(a.Support(unit), b.Support(vec::Neg(unit))), start), unit) / length;
  if (leave < 0.0f || maxFraction < enter) return false;
  const float from = std::fmax(0.0f, enter);
  const float to = std::fmin(maxFraction, leave);
  SweepHit local;
  // Only the part of the motion between the bounds is tested. If it shrinks to zero length,
  // SweptHullTest refuses it and the sweep is a miss.
  if (!SweptHullTest(a, b, vec::Add(start, vec::Scale(d, from)), vec::Add(start, vec::Scale(d, to)), tolerance, budget, &local)) {
    return false;
  }
  if (hit != nullptr) {
    *hit = local;
    // Maps the fraction of the narrowed motion back to the whole one: 0.25 within 0.4 to 0.8
    // becomes 0.5.
    hit->fraction = from + (to - from) * local.fraction;
  }
  return true;
}

}  // namespace zyn
