/*
 * Builds shadow projections for matrices that multiply row vectors. For a cascade,
 * FitCascadeSphere gives the sphere that CascadeOrthographic turns into a view and a box, using
 * OrthographicMatrix for the latter. NarrowProjectionWindow stands apart and edits an existing
 * projection in place. The functions share no state.
 */
#include "engine/render/lights/ShadowFitting.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/MatrixInverse.h"

namespace zyn {

namespace {

constexpr float kWindowEdge = 1.0f;

// Squared distance from the centre to a corner at depth d: the part along the axis plus the
// squared offset from it.
float SquaredCornerDistance(float centre, float d, float spread) {
  const float along = d - centre;
  return along * along + d * d * spread;
}

}  // namespace

CascadeSphere FitCascadeSphere(const CascadeView& view, uint32_t slice) {
  slice = std::min(slice, kMaxCascadeSlices - 1);
  const float nearZ = CascadeSliceNear(view, slice);
  const float farZ = view.splits[slice + 1];
  // A corner at distance d lies d * sqrt(spread) off the axis.
  const float spread = 1.0f / (view.projectionX * view.projectionX) + 1.0f / (view.projectionY * view.projectionY);
  const float k = 1.0f + spread;
  float centre = farZ;
  // Setting the near and far corner distances equal gives this centre. With both projection scales
  // 2, near 1 and far 4, k is 1.5 and the centre 3.75, and both corners lie sqrt(8.0625), about
  // 2.84, away. An empty slice skips the division and stays at the far split.
  if (farZ > nearZ) centre = std::min((farZ * farZ - nearZ * nearZ) * k / (2.0f * (farZ - nearZ)), farZ);
  const float radius = std::sqrt(
      std::max(SquaredCornerDistance(centre, nearZ, spread), SquaredCornerDistance(centre, farZ, spread)));
  const Matrix& c = view.camera;
  return {{c.m[3][0] + c.m[2][0] * centre, c.m[3][1] + c.m[2][1] * centre, c.m[3][2] + c.m[2][2] * centre, 1.0f},
          radius};
}

// Maps left..right and bottom..top to -1..1 and nearZ..farZ to 0..1. Each pair must differ, since
// its difference is a divisor.
Matrix OrthographicMatrix(float left, float bottom, float right, float top, float nearZ, float farZ) {
  Matrix m{};
  m.m[0][0] = 2.0f / (right - left);
  m.m[1][1] = 2.0f / (top - bottom);
  m.m[2][2] = 1.0f / (farZ - nearZ);
  m.m[3][0] = -(right + left) / (right - left);
  m.m[3][1] = -(top + bottom) / (top - bottom);
  m.m[3][2] = -nearZ / (farZ - nearZ);
  m.m[3][3] = 1.0f;
  return m;
}

CascadeProjection CascadeOrthographic(const CascadeSphere& sphere, const Vector4& right, const Vector4& up,
                                      const Vector4& lightDirection, uint32_t texels, float reach) {
  CascadeProjection out{};
  // The lower limits on radius and texels keep both divisions below from dividing by zero.
  const float radius = std::max(sphere.radius, 1e-6f);
  const float texelsPerUnit = static_cast<float>(std::max(texels, 1u)) / (2.0f * radius);
  const Vector4& p = sphere.centre;
  const float alongRight = p.x * right.x + p.y * right.y + p.z * right.z;
  const float alongUp = p.x * up.x + p.y * up.y + p.z * up.z;
  const float alongLight = p.x * lightDirection.x + p.y * lightDirection.y + p.z * lightDirection.z;
  // Radius 8 with 1024 texels gives 64 texels per unit, so 3.01 becomes floor(192.64) / 64 = 3.0.
  out.snappedRight = std::floor(alongRight * texelsPerUnit) / texelsPerUnit;
  out.snappedUp = std::floor(alongUp * texelsPerUnit) / texelsPerUnit;
  // The box's eye: the snapped centre, moved back against the light by the radius and reach.
  const float back = alongLight - radius - reach;
  Matrix eye{};
  const Vector4 axes[3] = {right, up, lightDirection};
  for (uint32_t row = 0; row < 3; ++row) {
    eye.m[row][0] = axes[row].x;
    eye.m[row][1] = axes[row].y;
    eye.m[row][2] = axes[row].z;
  }
  for (uint32_t axis = 0; axis < 3; ++axis) {
    const float r = (&right.x)[axis], u = (&up.x)[axis], l = (&lightDirection.x)[axis];
    // Rebuilding the position from its three distances along the axes holds only if right, up and
    // lightDirection are unit length and perpendicular.
    eye.m[3][axis] = r * out.snappedRight + u * out.snappedUp + l * back;
  }
  eye.m[3][3] = 1.0f;
  if (!MatrixInverse(&out.view, eye)) out.view.SetIdentity();
  // The eye sits radius + reach before the centre, so this depth ends exactly at the sphere's far
  // side.
  out.projection = OrthographicMatrix(-radius, -radius, radius, radius, 0.0f, 2.0f * radius + reach);
  return out;
}

bool NarrowProjectionWindow(Matrix* projection, const Vector4& min, const Vector4& max) {
  const float x0 = std::clamp(min.x, -kWindowEdge, kWindowEdge), x1 = std::clamp(max.x, -kWindowEdge, kWindowEdge);
  const float y0 = std::clamp(min.y, -kWindowEdge, kWindowEdge), y1 = std::clamp(max.y, -kWindowEdge, kWindowEdge);
  // A window wholly off one side clamps to equal edges and is refused here. Written as negations,
  // the tests also refuse NaN.
  if (!(x1 > x0) || !(y1 > y0)) return false;
  const float sx = 2.0f / (x1 - x0), ox = -(x1 + x0) / 2.0f * sx;
  const float sy = 2.0f / (y1 - y0), oy = -(y1 + y0) / 2.0f * sy;
  // Clip x' = x * sx + w * ox (row vectors: the window multiplies on the right).
  for (uint32_t row = 0; row < 4; ++row) {
    // For a window of 0..1, sx is 2 and ox is -1, so x = 0 lands on -w and x = w stays on w.
    // Columns 2 and 3 are left alone, which keeps depth and w.
    projection->m[row][0] = projection->m[row][0] * sx + projection->m[row][3] * ox;
    projection->m[row][1] = projection->m[row][1] * sy + projection->m[row][3] * oy;
  }
  return true;
}

}  // namespace zyn
