#pragma once
// The record of one camera: what a controller writes, components and views blend and the
// renderer draws from. Controllers set position, orientation and field of view, then Finalize
// builds the matrices and the frustum (shaking the camera first when given shakes).
//
//   zyn::CameraState state;                      // 55 degrees, 16:9, looking along +Y
//   state.position = eye;  state.orientation = look;
//   state.Finalize(&shakes);                     // or nullptr
//   zyn::Vector3 screen;
//   if (state.WorldToScreen(point, &screen)) ...
//   zyn::CameraState::Blend(&mixed, from, to, 1.0f - w, w);
//
// Axes: world Z is up; the camera looks along its orientation's +Y with +Z up. In the
// transform the rows are the camera's right axis, its negated up axis, its forward axis and
// its position; the view space has z forward. The render front copies it as CameraSettings.

#include <cstdint>

#include "engine/camera/CameraOverrides.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class CameraShakePlayer;

struct CameraState {
  /// 55 degrees.
  static constexpr float kDefaultFieldOfView = 0.959931f;
  static constexpr float kDefaultAspectRatio = 1.7777778f;
  /// The near plane and the four side planes.
  static constexpr int kFrustumPlaneCount = 5;

  Matrix transform = {{{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}};      ///< camera to world
  Matrix viewTransform = {{{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {0, 0, 0, 1}}};  ///< its inverse
  Vector3 position = {};
  Quaternion orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  float fieldOfView = kDefaultFieldOfView;  ///< vertical, radians
  float focusDistance = 0.0f;               ///< from the camera to the point it follows
  float aspectRatio = kDefaultAspectRatio;  ///< the component puts its view's in
  float heading = 0.0f;                     ///< yaw, radians
  Vector4 frustumPlanes[kFrustumPlaneCount] = {};  ///< view space, (nx, ny, nz, d)
  uint8_t dirty = 1;                        ///< cleared by Finalize
  DepthOfFieldParams depthOfField;
  Vector4 overrideVector = {0.5f, 1.0f, 0.0f, 0.0f};  ///< x, y, z and weight (0: off)
  PointOverride pointOverride;

  /// Builds transform, viewTransform and the frustum from position and orientation; with a
  /// shake player that has active shakes, shakes orientation, position and field of view
  /// first. Clears dirty.
  void Finalize(const CameraShakePlayer* shakes);
  /// Rebuilds the frustum planes from the field of view, the aspect ratio and view 0's near
  /// plane.
  void UpdateFrustumPlanes();
  /// out = a weighted by weightA with b weighted by weightB (weights normally sum to 1), then
  /// finalized without shakes. out may be a or b.
  static void Blend(CameraState* out, const CameraState& a, const CameraState& b, float weightA, float weightB);
  /// Moves position and the transform by the displacement (a world origin shift).
  void ShiftOrigin(const Vector3& displacement);

  /// The view-space point of a screen point (x, y) at a depth.
  Vector3 ScreenToView(float x, float y, float depth) const;
  /// ScreenToView carried into the world by the transform.
  Vector3 ScreenToWorld(float x, float y, float depth) const;
  /// The screen point of a view-space point; false (out untouched) when it is nearer than view
  /// 0's near plane.
  bool ViewToScreen(const Vector3& view, Vector3* out) const;
  /// ViewToScreen of a world point; false (out untouched) when nearer than the near plane.
  bool WorldToScreen(const Vector3& world, Vector3* out) const;
  /// Whether a sphere is inside the given frustum planes as this state's view sees it; its
  /// nearest depth into `depth` when visible and asked for.
  bool IsSphereVisible(const Vector4 (&planes)[kFrustumPlaneCount], const Vector3& centre, float radius,
                       float* depth) const;
  /// The Euler angles of the orientation.
  void GetEulerAngles(Euler* out) const;
};

}  // namespace zyn
