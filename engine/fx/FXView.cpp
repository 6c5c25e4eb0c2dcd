/*
 * Stores at most one camera record per effects pass and converts points between world, view and
 * screen space with it. ClearEffectsViews zeroes the counts, after which the first SetEffectsView
 * of a pass fills its record and later ones are ignored until the next clear. Points are row
 * vectors, multiplied from the left.
 */
#include "engine/fx/FXView.h"

#include "engine/core/math/MatrixInverse.h"

namespace zyn {

namespace {

constexpr int kForwardRow = 2;
constexpr int kTranslationRow = 3;

struct EffectsViews {
  int32_t counts[kEffectsPasses] = {};
  FXView views[kEffectsPasses] = {};
};

EffectsViews gViews;

Vector3 Row(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], 0.0f}; }

}  // namespace

void SetEffectsView(int pass, float nearDistance, float fieldOfView, float aspect, float fourth, const Matrix& view,
                    const Matrix& camera, const Matrix& projection) {
  if (pass < 0 || pass >= kEffectsPasses || gViews.counts[pass] != 0) return;
  FXView& v = gViews.views[pass];
  v.index = 0;
  v.nearDistance = nearDistance;
  v.fieldOfView = fieldOfView;
  v.aspect = aspect;
  v.fourth = fourth;
  v.view = view;
  v.camera = camera;
  v.projection = projection;
  v.forward = Row(camera, kForwardRow);
  const Vector3 origin = Row(camera, kTranslationRow);
  // With the origin at z 10, forward (0, 0, 1) and near distance 0.5, the eye is at z 10.5.
  v.eye = {origin.x + v.forward.x * nearDistance, origin.y + v.forward.y * nearDistance,
           origin.z + v.forward.z * nearDistance, 1.0f};
  gViews.counts[pass] = 1;
}

namespace {

Vector4 Times(const Vector4& v, const Matrix& m) {
  Vector4 out;
  float* lanes = &out.x;
  for (int j = 0; j < 4; ++j) lanes[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + v.w * m.m[3][j];
  return out;
}

}  // namespace

Vector4 FXView::Project(const Vector4& p, float* depth, bool world) const {
  const Vector4 point = {p.x, p.y, p.z, 1.0f};
  const Vector4 inView = world ? Times(point, view) : point;
  if (depth != nullptr) *depth = inView.z;
  const Vector4 q = Times(inView, projection);
  // A point on the camera's plane has no place on the screen either.
  if (!(q.z > 0.0f)) return {0.0f, 0.0f, -nearDistance, 0.0f};
  return {q.x / (2.0f * q.z), -q.y / (2.0f * q.z), q.z, q.w};
}

Vector4 FXView::Unproject(const Vector4& s, bool world) const {
  if (!(s.z >= nearDistance) || !(fieldOfView > 0.0f)) return {};
  Matrix inverse;
  if (!MatrixInverse(&inverse, projection)) return {};
  // Undoes Project's division by 2z and its flip of y before the inverse projection; s.w must be
  // the w that Project returned.
  Vector4 v = Times({2.0f * s.z * s.x, -2.0f * s.z * s.y, s.z, s.w}, inverse);
  if (world) v = Times(v, camera);
  return v;
}

int32_t GetEffectsViewCount(int pass) { return pass >= 0 && pass < kEffectsPasses ? gViews.counts[pass] : 0; }

// Any pass but 1 gives pass 0's record. The count isn't checked, so after a clear this still
// returns the earlier camera; ask GetEffectsViewCount first.
const FXView& GetEffectsView(int pass) { return gViews.views[pass == 1 ? 1 : 0]; }

void ClearEffectsViews() {
  for (int32_t& count : gViews.counts) count = 0;
}

}  // namespace zyn
