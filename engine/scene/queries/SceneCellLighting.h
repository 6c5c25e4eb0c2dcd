#pragma once
// The lighting a cell's data carries for ambient-light queries: its nine baked red-green-blue
// spherical-harmonic coefficients with their scale, and the light probes of its cell group
// with their sampler (LightProbeLookup.h). The cells' own coefficients answer here where
// they are built; until then no cell has them.
//
//   zyn::ScopedService<zyn::SceneCellLighting> use(zyn::SceneCellLightingSlot(), fake);
//
// Called on the scene's thread only.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class SceneCell;

/// Nine red-green-blue triples in the order the cells store them.
struct AmbientCoefficients {
  static constexpr uint32_t kCount = 9;
  float rgb[kCount][3];
};

/// What a probe sampler gives besides the coefficients.
struct AmbientProbeSample {
  AmbientCoefficients coefficients;
  Vector4 colour;
  uint32_t word;
  float value;
};

class SceneCellLighting {
 public:
  virtual ~SceneCellLighting() = default;
  /// The cell's coefficients and writes their scale, or null when it has none.
  virtual const AmbientCoefficients* CellCoefficients(const SceneCell& cell, float* scale) = 0;
  /// Whether the cell's lighting object has baked light-probe data.
  virtual bool HasLightProbeData(const SceneCell& cell) = 0;
  /// Samples the cell's probes at the point; false when it could not.
  virtual bool SampleLightProbes(const Vector4& point, const SceneCell& cell, AmbientProbeSample* out) = 0;
};

ServiceSlot<SceneCellLighting>& SceneCellLightingSlot();
inline SceneCellLighting& GetSceneCellLighting() { return SceneCellLightingSlot().Get(); }

}  // namespace zyn
