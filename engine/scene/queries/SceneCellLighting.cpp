#include "engine/scene/queries/SceneCellLighting.h"

namespace zyn {

namespace {

class NoSceneCellLighting final : public SceneCellLighting {
 public:
  const AmbientCoefficients* CellCoefficients(const SceneCell&, float*) override { return nullptr; }
  bool HasLightProbeData(const SceneCell&) override { return false; }
  bool SampleLightProbes(const Vector4&, const SceneCell&, AmbientProbeSample*) override { return false; }
};

}  // namespace

ServiceSlot<SceneCellLighting>& SceneCellLightingSlot() {
  static NoSceneCellLighting least;
  static ServiceSlot<SceneCellLighting> slot(least);
  return slot;
}

}  // namespace zyn
