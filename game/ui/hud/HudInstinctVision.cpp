/*
 * Provides the slot the vision service is reached through and scores how closely a point lies to
 * the camera's forward axis. The score adds two cosines, so a point straight ahead scores 2.
 */
#include "game/ui/hud/HudInstinctVision.h"

#include <cmath>

namespace zyn {

namespace {

// The cosine between the axis and the direction within the plane of the axis and `across`.
float PlaneAlignment(const Vector3& direction, const Vector3& axis, const Vector3& across) {
  const float along = Dot3(direction, axis), side = Dot3(direction, across);
  const float length = std::sqrt(along * along + side * side);
  // A point with no extent in this plane, such as the camera's own position, counts as fully
  // aligned, which also avoids dividing by zero.
  return length > 0.0f ? along / length : 1.0f;
}

}  // namespace

ServiceSlot<HudInstinctVision>& HudInstinctVisionSlot() {
  static LeastHudInstinctVision least;
  static ServiceSlot<HudInstinctVision> slot(least);
  return slot;
}

bool InstinctAlignment(const CameraAxes& camera, const Vector3& point, float horizontalCos, float verticalCos,
                       float* score) {
  const Vector3 d = {point.x - camera.position.x, point.y - camera.position.y, point.z - camera.position.z, 0.0f};
  const float horizontal = PlaneAlignment(d, camera.forward, camera.right);
  const float vertical = PlaneAlignment(d, camera.forward, camera.up);
  *score = horizontal + vertical;
  // The score is written even when the result is false.
  return horizontal >= horizontalCos && vertical >= verticalCos;
}

}  // namespace zyn
