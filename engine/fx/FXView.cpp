#include "engine/fx/FXView.h"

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
  v.eye = {origin.x + v.forward.x * nearDistance, origin.y + v.forward.y * nearDistance,
           origin.z + v.forward.z * nearDistance, 1.0f};
  gViews.counts[pass] = 1;
}

int32_t GetEffectsViewCount(int pass) { return pass >= 0 && pass < kEffectsPasses ? gViews.counts[pass] : 0; }

const FXView& GetEffectsView(int pass) { return gViews.views[pass == 1 ? 1 : 0]; }

void ClearEffectsViews() {
  for (int32_t& count : gViews.counts) count = 0;
}

}  // namespace zyn
