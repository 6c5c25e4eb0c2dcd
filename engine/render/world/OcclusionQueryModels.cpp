#include "engine/render/world/OcclusionQueryModels.h"

namespace zyn {
namespace {

/// No game data names the query models: nothing to measure with.
class LeastOcclusionQueryModels final : public OcclusionQueryModels {
 public:
  RenderResource* SharedModel() override { return nullptr; }
  CommonMaterial* SharedMaterial(uint32_t) override { return nullptr; }
  RenderResource* SecondModel() override { return nullptr; }
  CommonMaterial* SecondMaterial() override { return nullptr; }
};

}  // namespace

ServiceSlot<OcclusionQueryModels>& OcclusionQueryModelsSlot() {
  static LeastOcclusionQueryModels least;
  static ServiceSlot<OcclusionQueryModels> slot(least);
  return slot;
}

}  // namespace zyn
