#pragma once
// The per-view evaluation of the world's lights: each registered light with a scene light
// is shown or hidden by its unit, its disabled byte, its group, its unit light entry, the
// cinematic state and its distance fade, and takes its intensity, range and colour from the
// groups and unit light entries. The game renderer runs it for each view it draws.
//
//   zyn::UpdateLightsForView({cameraPosition, viewRecord});

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct LightRecord;

/// The view a light evaluation is for.
struct LightView {
  Vector3 position = {};
  const void* record = nullptr;  ///< the renderer's view record, handed to lights that ask
  int32_t unitId = -1;           ///< the view's unit, whose sun is selected (-1: none)
};

/// A light's distance fade at distance `d`.
struct DistanceFade {
  bool visible = false;
  float fade = 1.0f;
};
DistanceFade EvaluateDistanceFade(const LightRecord& record, float distance);

/// The range scale kept between these bounds.
inline constexpr float kLeastRangeScale = 0.00001f;
inline constexpr float kGreatestRangeScale = 1.0f;

void UpdateLightsForView(const LightView& view);

}  // namespace zyn
