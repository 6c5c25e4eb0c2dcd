/*
 * Builds a frustum's corner points first and derives its planes from them, so the order of the
 * points decides which way the normals face. A builder sizes both arrays, writes two rings of
 * verts, then calls PlanesFromCameraVerts for the four-sided camera shapes or Rebuild for a
 * polygon. SetFromCamera and SetFromProjection finish with Transform. The allocator field must be
 * set before a builder runs, since sizing the arrays uses it.
 */
#include "engine/scene/culling/Frustum.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "engine/core/math/MatrixInverse.h"
#include "engine/scene/culling/CullingLanes.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace {

constexpr uint32_t kCameraRing = 4;
constexpr uint32_t kCameraPlanes = kCameraRing + 2;
constexpr uint32_t kFirstSidePlane = 2;
// Reversing a ring sends vert i to k - 1 - i, so side j, through verts j - 1 and j, becomes side k
// - j. Side 0 (plane 2) maps to itself, hence the start at 3: with k = 4, planes 3, 4, 5 become 5,
// 4, 3.
constexpr uint32_t kFirstReversedPlane = 3;
constexpr float kHalf = 0.5f;


// One ring of a camera frustum's four corners at depth d: bottom left, bottom right, top right, top left.
void SetCameraRing(Vector4* ring, float halfWidth, float halfHeight, float d) {
  ring[0] = {-halfWidth, -halfHeight, d, 0.0f};
  ring[1] = {halfWidth, -halfHeight, d, 0.0f};
  ring[2] = {halfWidth, halfHeight, d, 0.0f};
  ring[3] = {-halfWidth, halfHeight, d, 0.0f};
}

}  // namespace

void Frustum::Init() {
  planes = CullingArray{};
  verts = CullingArray{};
}

void Frustum::ResizeArrays(uint32_t planeCount, uint32_t vertCount) {
  planes.Reserve16({allocator, kCullingTagFrustumPlanes}, planeCount);
  if (planes.count < planeCount) planes.ConstructPlanes(planes.count, planeCount);
  planes.count = planeCount;
  verts.Reserve16({allocator, kCullingTagFrustumVerts}, vertCount);
  verts.count = vertCount;
}

void Frustum::PlanesFromCameraVerts() {
  const Vector4* c = Verts();
  Plane* p = Planes();
  // The three points of each plane are picked so that the cross product leaves the volume. For the
  // near plane the order 0, 2, 1 gives a normal along -z.
  Plane::FromPoints(&p[0], c[0], c[2], c[1]);
  Plane::FromPoints(&p[1], c[6], c[4], c[5]);
  Plane::FromPoints(&p[2], c[0], c[7], c[3]);
  Plane::FromPoints(&p[3], c[1], c[4], c[0]);
  Plane::FromPoints(&p[4], c[2], c[5], c[1]);
  Plane::FromPoints(&p[5], c[3], c[6], c[2]);
}

void Frustum::SetPerspective(float fov, float aspect, float nearDistance, float farDistance) {
  eye = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  perspective = 1;
  ResizeArrays(kCameraPlanes, 2 * kCameraRing);
  const float half = fov * kHalf;
  // t is the half height at depth 1. An angle of 90 degrees gives t = 1, so with aspect 2 the ring
  // at depth 10 has half height 10 and half width 20.
  const float t = Sin(half) / Cos(half);
  Vector4* c = Verts();
  const float depths[2] = {nearDistance, farDistance};
  for (uint32_t ring = 0; ring < 2; ++ring) {
    const float d = depths[ring];
    const float h = d * t;
    const float w = h * aspect;
    SetCameraRing(c + ring * kCameraRing, w, h, d);
  }
  PlanesFromCameraVerts();
}

void Frustum::SetOrthographic(float width, float height, float nearDistance, float farDistance) {
  eye = Vector4{0.0f, 0.0f, 1.0f, 0.0f};
  perspective = 0;
  ResizeArrays(kCameraPlanes, 2 * kCameraRing);
  const float w = width * kHalf;
  const float h = height * kHalf;
  Vector4* c = Verts();
  const float depths[2] = {nearDistance, farDistance};
  for (uint32_t ring = 0; ring < 2; ++ring) {
    const float d = depths[ring];
    SetCameraRing(c + ring * kCameraRing, w, h, d);
  }
  PlanesFromCameraVerts();
}

void Frustum::SetFromCamera(const FrustumCamera& camera) {
  if (camera.fieldOfView == 0.0f) {
    SetOrthographic(camera.width, camera.height, camera.nearDistance, camera.farDistance);
  } else {
    SetPerspective(camera.fieldOfView, camera.aspect, camera.nearDistance, camera.farDistance);
  }
  Transform(camera.camera);
}

void Frustum::SetFromProjection(float nearDistance, float farDistance, float x0, float y0, float x1, float y1,
                                const Matrix& projection, const Matrix& camera) {
  eye = Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  perspective = 1;
  ResizeArrays(kCameraPlanes, 2 * kCameraRing);
  Matrix inverse;
  MatrixInverse(&inverse, projection);
  const float n = nearDistance;
  const float f = farDistance;
  // The corners are clip-space points already multiplied by their w, so no divide follows. They
  // fit a projection that turns view depth d into z = d - n and w = d: with n = 1 and f = 100 the
  // far corners have z = 99 and w = 100. Another depth mapping would unproject them to other
  // depths.
  const Vector4 clip[2 * kCameraRing] = {
      {n * x0, n * y0, 0.0f, n},          {n * x1, n * y0, 0.0f, n},          {n * x1, n * y1, 0.0f, n},
      {n * x0, n * y1, 0.0f, n},          {f * x0, f * y0, f - n, f},         {f * x1, f * y0, f - n, f},
      {f * x1, f * y1, f - n, f},         {f * x0, f * y1, f - n, f}};
  Vector4* c = Verts();
  for (uint32_t i = 0; i < 2 * kCameraRing; ++i) {
    const Vector4& v = clip[i];
    Vector4 r;
    for (int lane = 0; lane < 4; ++lane) {
      (&r.x)[lane] = ((v.x * inverse.m[0][lane] + v.y * inverse.m[1][lane]) + v.z * inverse.m[2][lane]) +
                     v.w * inverse.m[3][lane];
    }
    c[i] = r;
  }
  PlanesFromCameraVerts();
  Transform(camera);
}

void Frustum::SetFromPolygon(const Vector4& eyePoint, const Vector4& direction, float nearDistance, float farDistance,
                             const Vector4* polygon, uint32_t k, uint8_t perspectiveFlag) {
  perspective = perspectiveFlag;
  ResizeArrays(k + 2, 2 * k);
  Vector4* c = Verts();
  if (perspectiveFlag != 0) {
    eye = eyePoint;
    for (uint32_t i = 0; i < k; ++i) {
      const Vector4 ray = cull::Sub(polygon[i], eyePoint);
      const float s = cull::Dot3(ray, direction);
      assert(s > 0.0f && "the caller clips the polygon to the front of the eye");
      // s is the vert's depth along direction, so distance / s scales the ray to the wanted depth:
      // at s = 4, a near distance of 1 scales by 0.25.
      c[i] = cull::Add(eyePoint, cull::Scale(ray, nearDistance / s));
      c[k + i] = cull::Add(eyePoint, cull::Scale(ray, farDistance / s));
    }
  } else {
    eye = direction;
    const float along = cull::Dot3(eyePoint, direction);
    for (uint32_t i = 0; i < k; ++i) {
      c[i] = polygon[i];
      // The push differs per vert so that the far ring ends on one flat plane, farDistance past
      // the eye along a unit direction. With along = 10, farDistance = 50 and a vert at 12, it is
      // 48.
      const float push = (along + farDistance) - cull::Dot3(direction, polygon[i]);
      c[k + i] = cull::Add(polygon[i], cull::Scale(direction, push));
    }
  }
  Rebuild(k);
}

void Frustum::Rebuild(uint32_t k) {
  const Vector4* c = Verts();
  Plane* p = Planes();
  // Needs k of at least 3, as three verts of each ring are read. The point order is opposite to
  // that of PlanesFromCameraVerts, so a ring wound like the camera's would get inward normals
  // here.
  Plane::FromPoints(&p[0], c[0], c[1], c[2]);
  Plane::FromPoints(&p[1], c[k + 2], c[k + 1], c[k]);
  for (uint32_t i = 0; i < k; ++i) {
    const uint32_t previous = i == 0 ? k - 1 : i - 1;
    Plane::FromPoints(&p[kFirstSidePlane + i], c[i], c[previous], c[k + previous]);
  }
}

void Frustum::Translate(const Vector4& v) {
  Vector4* c = Verts();
  for (uint32_t i = 0; i < verts.count; ++i) c[i] = cull::Add(c[i], v);
  Plane* p = Planes();
  for (uint32_t i = 0; i < planes.count; ++i) Plane::Translate(&p[i], v);
}

void Frustum::Transform(const Matrix& m) {
  Vector4* c = Verts();
  for (uint32_t i = 0; i < verts.count; ++i) {
    c[i] = std::bit_cast<Vector4>(TransformPoint(std::bit_cast<Vector3>(c[i]), m));
  }
  Plane* p = Planes();
  for (uint32_t i = 0; i < planes.count; ++i) Plane::Transform(&p[i], m);
  const Vector4 row0{m.m[0][0], m.m[0][1], m.m[0][2], 0.0f};
  const Vector4 row1{m.m[1][0], m.m[1][1], m.m[1][2], 0.0f};
  const Vector4 row2{m.m[2][0], m.m[2][1], m.m[2][2], 0.0f};
  // The triple product is the determinant of the upper 3x3. A negative one mirrors the winding by
  // itself, a positive one keeps it, so only the latter needs the reversal for the rings to end up
  // wound alike. A second call with a positive determinant reverses them again.
  if (cull::Dot3(cull::Cross(row0, row1), row2) > 0.0f) {
    const uint32_t k = verts.count / 2;
    std::reverse(c, c + k);
    std::reverse(c + k, c + 2 * k);
    if (planes.count > kFirstReversedPlane) std::reverse(p + kFirstReversedPlane, p + planes.count);
  }
  eye = std::bit_cast<Vector4>(TransformPoint(std::bit_cast<Vector3>(eye), m));
}

void Frustum::ProjectVerts(float* outMin, float* outMax, const Vector4& axis) const {
  const Vector4* c = Verts();
  float lo = cull::Dot3(c[0], axis);
  float hi = lo;
  for (uint32_t i = 1; i < verts.count; ++i) {
    const float d = cull::Dot3(c[i], axis);
    if (lo > d) {
      lo = d;
    } else if (hi < d) {
      hi = d;
    }
  }
  *outMin = lo;
  *outMax = hi;
}

}  // namespace zyn
