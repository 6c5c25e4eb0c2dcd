// Which of the sun's shadow cascades an entity's bounds touch, from the two projection axes
// and the four cascade rectangles the sun's render light filled for the view.

#include "engine/scene/Scene.h"
#include "engine/scene/culling/AxisProjection.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/visibility/VisibilityStages.h"

namespace zyn {

namespace {

/// Bounds of a kind that cannot be projected touch every cascade.
constexpr uint32_t kAllCascades = 0xF;

/// {min, max} of the bounds on the unit axis; false for a kind without a projection here.
bool ProjectBounds(const BasicCullingVolume& bounds, const Vector4& axis, float* low, float* high) {
  if (bounds.kind == kVolumeSphere) {
    const Vector4& s = bounds.sphere;
    const float c = s.x * axis.x + s.y * axis.y + s.z * axis.z;
    *low = c - s.w;
    *high = c + s.w;
    return true;
  }
  if (bounds.kind == kVolumeOrientedBox) {
    Vector4 extent;
    ProjectOrientedBox(bounds.box, &extent, axis);
    *low = extent.x;
    *high = extent.y;
    return true;
  }
  return false;
}

}  // namespace

uint32_t CascadeMask(const Scene& scene, const BasicCullingVolume& bounds) {
  const SceneViewState& state = scene.ViewState();
  if (state.sun == nullptr) return 0;
  float low[SceneViewState::kSunAxes];
  float high[SceneViewState::kSunAxes];
  for (uint32_t a = 0; a < SceneViewState::kSunAxes; ++a) {
    if (!ProjectBounds(bounds, state.sunBounds[a], &low[a], &high[a])) return kAllCascades;
  }
  uint32_t mask = 0;
  for (uint32_t c = 0; c < SceneViewState::kSunCascades; ++c) {
    const Vector4& rect = state.sunBounds[SceneViewState::kSunAxes + c];
    const bool first = high[0] > rect.x && low[0] < rect.y;
    const bool second = high[1] > rect.z && low[1] < rect.w;
    if (first && second) mask |= 1u << c;
  }
  return mask;
}

}  // namespace zyn
