/*
 * Derives a camera's matrices and frustum planes from its position, orientation and field of view,
 * blends two cameras, and converts between screen, view and world. World conversions and
 * visibility tests read the derived matrices, so Finalize must follow a change of position or
 * orientation. ShiftOrigin instead patches the matrices itself.
 */
#include "engine/camera/CameraState.h"

#include <cmath>

#include "engine/camera/CameraHostServices.h"
#include "engine/camera/shake/CameraShakePlayer.h"
#include "engine/core/math/MatrixInverse.h"

namespace zyn {

namespace {

// The view whose near plane the frustum and the screen tests use.
constexpr int32_t kFrustumView = 0;

float NearPlane() { return CameraRenderServicesSlot().Get().GetNearPlane(kFrustumView); }

// Points with a dot product above 0 are outside. The normal has unit length so that a sphere's
// radius can be compared with it. For nx = 1 and slope 1, (2, 0, 1) gives 0.71, outside, and (1,
// 0, 2) gives -0.71, inside.
Vector4 SidePlane(float nx, float ny, float slope) {
  const float scale = 1.0f / std::sqrt(slope * slope + 1.0f);
  return {nx * scale, ny * scale, -slope * scale, 0.0f};
}

Vector3 Weighted(const Vector3& a, float weightA, const Vector3& b, float weightB) {
  return {weightA * a.x + weightB * b.x, weightA * a.y + weightB * b.y, weightA * a.z + weightB * b.z,
          weightA * a.w + weightB * b.w};
}

}  // namespace

// An active shake is written into the orientation, position and field of view themselves, so a
// second call on the same state adds it again. The field of view must change before the planes are
// built.
void CameraState::Finalize(const CameraShakePlayer* shakes) {
  const bool shaking = shakes != nullptr && shakes->HasActiveSlots();
  if (shaking) shakes->ApplyRotation(&orientation, &position);
  transform.FromQuaternionTranslation(orientation, position);
  transform.m[3][3] = 1.0f;
  // Into the view convention: the second row becomes the negated third, the third the old
  // second (the w lanes stay).
  for (int lane = 0; lane < 3; ++lane) {
    // Saved because row 1 is overwritten first. Rows (0, 1, 0) and (0, 0, 1) become (0, 0, -1) and
    // (0, 1, 0).
    const float second = transform.m[1][lane];
    transform.m[1][lane] = -transform.m[2][lane];
    transform.m[2][lane] = second;
  }
  MatrixOrthoInverse(&viewTransform, transform);
  if (shaking) fieldOfView += shakes->GetFieldOfViewOffset();
  UpdateFrustumPlanes();
  dirty = 0;
}

void CameraState::UpdateFrustumPlanes() {
  const float t = std::tan(fieldOfView * 0.5f);
  const float h = aspectRatio * t;
  frustumPlanes[0] = {0.0f, 0.0f, -1.0f, -NearPlane()};
  frustumPlanes[1] = SidePlane(1.0f, 0.0f, h);
  frustumPlanes[2] = SidePlane(-1.0f, 0.0f, h);
  frustumPlanes[3] = SidePlane(0.0f, 1.0f, t);
  frustumPlanes[4] = SidePlane(0.0f, -1.0f, t);
}

void CameraState::Blend(CameraState* out, const CameraState& a, const CameraState& b, float weightA, float weightB) {
  // Results go to locals first, so out may be a or b. The slerp takes weightB alone, so the
  // weights should add up to 1.
  const Vector3 position = Weighted(a.position, weightA, b.position, weightB);
  Quaternion orientation;
  QuaternionSlerp(&orientation, a.orientation, b.orientation, weightB);
  const float fieldOfView = weightA * a.fieldOfView + weightB * b.fieldOfView;
  const float focusDistance = weightA * a.focusDistance + weightB * b.focusDistance;
  const float heading = weightA * a.heading + weightB * b.heading;
  DepthOfFieldParams dof = DepthOfFieldParams::Combine(a.depthOfField.Scaled(weightA), b.depthOfField.Scaled(weightB));
  // An instance and a bone cannot be mixed, so the heavier side supplies them; at exactly 0.5 that
  // is a.
  const DepthOfFieldParams& focus = weightB > 0.5f ? b.depthOfField : a.depthOfField;
  dof.instance = focus.instance;
  dof.bone = focus.bone;
  const Vector4 overrideVector = {
      weightA * a.overrideVector.x + weightB * b.overrideVector.x, weightA * a.overrideVector.y + weightB * b.overrideVector.y,
      weightA * a.overrideVector.z + weightB * b.overrideVector.z, weightA * a.overrideVector.w + weightB * b.overrideVector.w};
  const PointOverride pointOverride =
      PointOverride::Add(PointOverride::Scale(a.pointOverride, weightA), PointOverride::Scale(b.pointOverride, weightB));
  out->position = position;
  out->orientation = orientation;
  out->fieldOfView = fieldOfView;
  out->focusDistance = focusDistance;
  out->heading = heading;
  out->depthOfField = dof;
  out->overrideVector = overrideVector;
  out->pointOverride = pointOverride;
  // The planes use out's own aspectRatio, which is not blended.
  out->Finalize(nullptr);
}

void CameraState::ShiftOrigin(const Vector3& displacement) {
  position.x += displacement.x;
  position.y += displacement.y;
  position.z += displacement.z;
  // A pure move leaves the rotation and the view-space frustum planes valid, so only the
  // translation and the inverse change.
  transform.m[3][0] += displacement.x;
  transform.m[3][1] += displacement.y;
  transform.m[3][2] += displacement.z;
  MatrixOrthoInverse(&viewTransform, transform);
}

Vector3 CameraState::ScreenToView(float x, float y, float depth) const {
  const float h = std::tan(fieldOfView) * depth;
  return {aspectRatio * x * h, y * h, depth, 0.0f};
}

Vector3 CameraState::ScreenToWorld(float x, float y, float depth) const {
  return TransformPoint(ScreenToView(x, y, depth), transform);
}

bool CameraState::ViewToScreen(const Vector3& view, Vector3* out) const {
  // Refused before the division by view.z; *out is then left untouched.
  if (view.z < NearPlane()) return false;
  const float c = 1.0f / (std::tan(fieldOfView) * view.z);
  *out = {view.x * c / aspectRatio, view.y * c, view.z, 0.0f};
  return true;
}

bool CameraState::WorldToScreen(const Vector3& world, Vector3* out) const {
  return ViewToScreen(TransformPoint(world, viewTransform), out);
}

bool CameraState::IsSphereVisible(const Vector4 (&planes)[kFrustumPlaneCount], const Vector3& centre, float radius,
                                  float* depth) const {
  const Vector3 v = TransformPoint(centre, viewTransform);
  for (const Vector4& plane : planes) {
    // Rejects a sphere lying wholly beyond one plane. With the near plane at 10 and v.z = 5,
    // radius 3 gives -8 > -10 and is rejected, while radius 8 gives -13 and passes.
    if (plane.x * v.x + plane.y * v.y + plane.z * v.z - radius > plane.w) return false;
  }
  if (depth != nullptr) *depth = v.z - radius;
  return true;
}

void CameraState::GetEulerAngles(Euler* out) const { out->FromQuaternion(orientation); }

}  // namespace zyn
