/*
 * Fills projection matrices and adjusts finished ones. The jittered perspective is an off-centre
 * one with shifted bounds. The stereo offset and the window edit a built matrix in place, and both
 * overwrite m[2][0], so the later call decides it.
 */
#include "engine/render/scene/SceneProjections.h"

#include <cmath>
#include <cstring>

namespace zyn {

void BuildOffCenterPerspective(Matrix* out, float left, float right, float bottom, float top, float nearZ,
                               float farZ) {
  std::memset(out, 0, sizeof(Matrix));
  out->m[0][0] = 2.0f / (right - left);
  out->m[1][1] = 2.0f / (top - bottom);
  out->m[2][0] = (left + right) / (left - right);
  out->m[2][1] = (bottom + top) / (bottom - top);
  out->m[2][2] = farZ / (farZ - nearZ);
  out->m[2][3] = 1.0f;
  out->m[3][2] = nearZ * farZ / (nearZ - farZ);
}

void BuildJitteredPerspective(Matrix* out, float fovY, float aspect, float nearZ, float farZ, float offsetX,
                              float offsetY, float width, float height) {
  const float t = std::tan(fovY * 0.5f);
  const float a = t * aspect;
  // One pixel spans 2a / width at unit distance; moving both bounds by -dx keeps the size and
  // makes m[2][0] equal 2 * offsetX / width.
  const float dx = a * 2.0f / width * offsetX;
  const float dy = t * 2.0f / height * offsetY;
  BuildOffCenterPerspective(out, -a - dx, a - dx, -t - dy, t - dy, nearZ, farZ);
}

void BuildOrthographic(Matrix* out, float width, float height, float nearZ, float farZ) {
  std::memset(out, 0, sizeof(Matrix));
  out->m[0][0] = 2.0f / width;
  out->m[1][1] = 2.0f / height;
  out->m[2][2] = 1.0f / (farZ - nearZ);
  out->m[3][2] = nearZ / (farZ - nearZ);
  out->m[3][3] = 1.0f;
}

void ApplyStereoOffset(Matrix* projection, uint32_t eye, float separation, float convergence) {
  const float s = separation / 1000.0f;
  const float e = std::fabs(convergence / projection->m[0][0]);
  const float sign = eye == 0 ? -1.0f : 1.0f;
  projection->m[2][0] = sign * s;
  projection->m[3][0] = -sign * projection->m[0][0] * e;
}

void ProjectionWindow::Apply(Matrix* projection) const {
  if (enabled == 0 || baseWidth == 0 || baseHeight == 0) return;
  const float f = float(width) / float(baseWidth);
  const float g = float(height) / float(baseHeight);
  projection->m[0][0] *= f;
  projection->m[1][1] *= g;
  // With w equal to view z this is a constant shift after the divide: a 960-wide window at x 960
  // on a 1920 base gives f 0.5 and shift 0.5, so -1..1 lands on 0..1.
  projection->m[2][0] = 2.0f * float(x) / float(baseWidth) + f - 1.0f;
  projection->m[2][1] = 1.0f - g - 2.0f * float(y) / float(baseHeight);
}

}  // namespace zyn
