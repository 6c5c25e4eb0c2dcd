/*
 * Turns world points into screen positions through a caller-owned pair of matrices. The view
 * matrix has to be set first; ProjectToScreen then applies it, refreshes the projection from the
 * device's current scene and does the perspective divide.
 */
#include "engine/render/scene/ScreenProjection.h"

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/scene/IRenderScene.h"

namespace zyn {

namespace {

constexpr float kScreenWidth = 512.0f;
constexpr float kScreenHeight = 448.0f;

}  // namespace

ScreenProjection::ScreenProjection() {
  view.SetIdentity();
  projection.SetIdentity();
}

Matrix* ScreenProjection::SetTempMatrix(const Matrix& m) {
  view = m;
  return &view;
}

Matrix* ScreenProjection::SetTempMatrix2(const Matrix& m) {
  projection = m;
  return &projection;
}

Vector3 ScreenProjection::TransformPointByTempMatrix(const Vector3& p) const {
  const Vector3 h = TransformPoint(Vector3{p.x, p.y, p.z, 1.0f}, view);
  return Vector3{h.x, h.y, h.z, 0.0f};
}

void ProjectToScreen(ScreenProjection* scratch, const Vector3& p, Vector3* out, bool unitScreen) {
  const Vector3 h = TransformPoint(Vector3{p.x, p.y, p.z, 1.0f}, scratch->view);
  out->z = h.z;
  if (g_renderDevice) {
    // A current scene overwrites whatever SetTempMatrix2 stored, so a projection set by hand
    // counts only while there is no device or scene.
    if (const IRenderScene* scene = g_renderDevice->GetCurrentScene()) scratch->projection = *scene->GetProjectionMatrix();
  }
  // The full four-lane product: h carries its own w.
  const Matrix& m = scratch->projection;
  float c[4];
  for (int j = 0; j < 4; ++j) c[j] = h.x * m.m[0][j] + h.y * m.m[1][j] + h.z * m.m[2][j] + h.w * m.m[3][j];
  if (c[3] == 0.0f) return;
  // Maps -1..1 after the divide to 0..1: c[0] = 2 with c[3] = 4 gives 0.5, then 0.75, which is 384
  // on the 512-wide screen.
  float x = c[0] / c[3] * 0.5f + 0.5f;
  float y = c[1] / c[3] * 0.5f + 0.5f;
  if (!unitScreen) {
    x *= kScreenWidth;
    y *= kScreenHeight;
  }
  out->x = x;
  out->y = y;
}

}  // namespace zyn
