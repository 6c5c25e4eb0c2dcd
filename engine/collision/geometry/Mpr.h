#pragma once
// Tests between any two convex geometries by Minkowski portal refinement: a portal (a
// triangle of support points of B - A) that the ray from an interior point towards the
// origin passes through is found, then refined towards the surface of the difference.
//
//   zyn::PlacedGeom a(boxGeom), b(sphereGeom);
//   zyn::MprContact contact;
//   if (zyn::MprPenetration(a, b, nullptr, zyn::kMprPenetrationTolerance, zyn::kMprBudget, &contact) ==
//       zyn::MprOutcome::kContact) ... contact.normal points from A to B, contact.depth <= 0
//
// Everything runs on the caller's stack and reads the shapes only: jobs may test one shared
// geometry at once.

#include <cstdint>

#include "engine/collision/geometry/Geom.h"

namespace zyn {

/// The budget callers give: support queries of each shape beyond the first portal vertices.
inline constexpr int32_t kMprBudget = 20;
/// Tolerances callers give: boolean tests of light volumes and segment contacts, and
/// penetration and convex-pair tests.
inline constexpr float kMprBooleanTolerance = 0.01f;
inline constexpr float kMprPenetrationTolerance = 0.001f;

enum class MprOutcome : uint8_t {
  kNoContact,
  kContact,
  /// The refinement could not decide (a degenerate portal, or the budget ran out before the
  /// surface): the normal and depth are those of the last usable portal.
  kUndecided,
};

struct MprContact {
  Vector3 normal;   ///< from A towards B
  Vector3 pointA;   ///< contact point on A
  Vector3 pointB;   ///< contact point on B
  float depth;      ///< non-positive: negative when the shapes overlap
};

/// True when the shapes overlap (the centres coincide, or a portal encloses the origin).
bool MprIntersect(const PlacedGeom& a, const PlacedGeom& b, float tolerance, int32_t budget);

/// Overlap with normal, contact points and depth. `interior` (optional) is the direction
/// from A's inside to B's; null takes the centre difference. `out` is written on kContact
/// and kUndecided.
MprOutcome MprPenetration(const PlacedGeom& a, const PlacedGeom& b, const Vector3* interior, float tolerance,
                          int32_t budget, MprContact* out);

/// A hit of a moving shape: its normal, the contact point on the fixed shape and the
/// fraction of the motion at first touch.
struct SweepHit {
  Vector3 normal;
  Vector3 point;
  float fraction;
};

/// Does B, moving by the offset from `start` to `end`, touch the fixed A? Motions not longer
/// than the smallest normal float are refused.
bool SweptHullTest(const PlacedGeom& a, const PlacedGeom& b, const Vector3& start, const Vector3& end,
                   float tolerance, int32_t budget, SweepHit* hit);

/// As SweptHullTest, first narrowing the motion by support-point bounds. `maxFraction` is the
/// largest fraction of interest; motions shorter than 0.001 are refused.
bool ConvexSweep(const PlacedGeom& a, const PlacedGeom& b, const Vector3& start, const Vector3& end,
                 float maxFraction, float tolerance, int32_t budget, SweepHit* hit);

}  // namespace zyn
