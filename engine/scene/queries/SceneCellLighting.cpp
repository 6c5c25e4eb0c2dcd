#include "engine/scene/queries/SceneCellLighting.h"

#include <bit>

#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/queries/LightProbeLookup.h"

namespace zyn {

namespace {

/// The probes of the cell's group answer; no cell carries coefficients of its own yet.
class GroupProbeLighting final : public SceneCellLighting {
 public:
  const AmbientCoefficients* CellCoefficients(const SceneCell&, float*) override { return nullptr; }
  bool HasLightProbeData(const SceneCell& cell) override { return HasLightProbes(cell.GetCellGroup()); }
  bool SampleLightProbes(const Vector4& point, const SceneCell& cell, AmbientProbeSample* out) override {
    float value2 = 0.0f;
    static_assert(sizeof(out->coefficients.rgb) == SceneProbeCell::kCoefficientCount * sizeof(float));
    if (!zyn::SampleLightProbes(point, &out->coefficients.rgb[0][0], cell.GetCellGroup(), &out->colour, &value2, &out->value)) {
      return false;
    }
    // The word carries the group's second value as stored.
    out->word = std::bit_cast<uint32_t>(value2);
    return true;
  }
};

}  // namespace

ServiceSlot<SceneCellLighting>& SceneCellLightingSlot() {
  static GroupProbeLighting standard;
  static ServiceSlot<SceneCellLighting> slot(standard);
  return slot;
}

}  // namespace zyn
