/*
 * Builds the landing frame of a navigation link from the area's normal and the link's run, falling
 * back on a reference frame when the two are parallel.
 */
#include "game/npc/locomotion/NpcLinkFrame.h"

#include <cmath>

#include "engine/core/math/Euler.h"
#include "engine/navigation/NavigationQueries.h"

namespace zyn {
namespace {

/// The quarter turn about the frame's own up axis.
constexpr float kQuarterTurn = 1.5707964f;

Vector3 Row(const Matrix& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2], 0.0f}; }

// A vector too short to normalise is returned unchanged, which avoids a division by zero.
Vector3 Unit(const Vector3& v) {
  const float lengthSquared = v.LengthSquared();
  if (lengthSquared < kSmallestUsableLengthSquared) return v;
  return MulVectorScalar(v, 1.0f / std::sqrt(lengthSquared));
}

}  // namespace

void LinkFrame(Matrix* out, const Matrix& reference, const NavLinkSpan& link) {
  const Vector3 up = GetNavigationQueries().Normal(link.area);
  const Vector3 direction = {link.end.x - link.start.x, link.end.y - link.start.y, link.end.z - link.start.z, 0.0f};
  Vector3 across = Cross(direction, up);
  const bool alongNormal = across.IsNearZero();
  if (alongNormal) {
    // `reference` is last read here, before `out` is written, so both may be the same matrix.
    across = Cross(Row(reference, 0), up);
    if (across.IsNearZero()) across = Cross(Row(reference, 1), up);
  }
  const Vector3 side = Unit(across);
  Matrix frame;
  // The second row, up x side, is the link's run flattened onto the area.
  frame.Build(side, Cross(up, side), up, link.end);
  if (alongNormal) {
    *out = frame;
    return;
  }
  Matrix turn;
  turn.FromEuler({0.0f, 0.0f, kQuarterTurn, kEulerOrderDefault});
  // The turn stands in front of the frame, so it acts about the frame's own up axis.
  MatrixMultiply(out, turn, frame);
  out->SetTranslation(link.end);
}

}  // namespace zyn
