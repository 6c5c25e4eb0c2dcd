/*
 * Moves the cursors of up to three curves, with the position curve leading both the advance and
 * the closest-point search.
 */
#include "engine/spline/SplinePath.h"

namespace zyn {

bool SplinePath::Advance(float dt) {
  bool ended = false;
  if (position != nullptr) ended = AdvanceCursor(&positionCursor, *position, dt);
  // Once one curve ends, the cursors after it stay where they were for this step.
  if (!ended && rotation != nullptr) ended = AdvanceCursor(&rotationCursor, *rotation, dt);
  if (!ended && second != nullptr) ended = AdvanceCursor(&secondCursor, *second, dt);
  return ended;
}

void SplinePath::ClosestPoint(Vector3* out, const Vector3& point) {
  if (position == nullptr) {
    *out = {0.0f, 0.0f, 0.0f, 0.0f};
    // No cursor moves in this case.
    return;
  }
  ClosestPointOnCurve(out, &positionCursor, *position, point);
  if (rotation != nullptr) PlaceCursor(&rotationCursor, *rotation, positionCursor.time);
  if (second != nullptr) PlaceCursor(&secondCursor, *second, positionCursor.time);
}

}  // namespace zyn
