#pragma once
// The signed side and turn tests of the planner's corridor and cutting code, and the box
// tests its tiles and cuts share.
//
//   if (bfx::IsRightTurn(a, b, e, normal)) ...
//   if (!bfx::BoxesDisjoint(tileBox, queryBox)) ...

#include <cstdint>

#include "bfx/runtime/geometry/Box.h"
#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

/// The component along the up-axis code's axis of (P - X) x (Q - X), negated for the
/// negative codes 3, 4, 5; 0 for any other code.
float SignedCrossComponent(const Vec3& x, const Vec3& p, const Vec3& q, int32_t upAxis);
/// SignedCrossComponent <= 0.
bool IsNotLeftOf(const Vec3& x, const Vec3& p, const Vec3& q, int32_t upAxis);
/// N . ((B - A) x (E - A)) < 0.
bool IsRightTurn(const Vec3& a, const Vec3& b, const Vec3& e, const Vec3& normal);
/// N . ((B - A) x (E - A)) <= 0.
bool IsRightOrOnTurn(const Vec3& a, const Vec3& b, const Vec3& e, const Vec3& normal);
/// E and F lie on different sides of AB, and A and B on different sides of EF.
bool SegmentsCross(const Vec3& a, const Vec3& b, const Vec3& e, const Vec3& f, const Vec3& normal);

/// True when on some axis b ends before a starts or starts after a ends (touching boxes are
/// not disjoint).
bool BoxesDisjoint(const Box& a, const Box& b);
/// The box grown by `distance` on every side.
Box GrowBox(const Box& box, float distance);

}  // namespace bfx
