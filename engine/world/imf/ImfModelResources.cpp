/*
 * Provides the slot that IMF drawables ask for model resources, view, vision mode, conditions and
 * collision. Until real services are installed, the least ones answer with neutral values, such as
 * a LOD factor of 1 and unscaled distances.
 */
#include "engine/world/imf/ImfModelResources.h"

namespace zyn {
namespace {

class LeastImfRenderServices final : public ImfRenderServices {
 public:
  const ImfModelResourceEntry* FindModelResource(uint32_t) override { return nullptr; }
  Vector3 ViewCameraPosition() override { return {}; }
  float ViewLodFactor() override { return 1.0f; }
  float ScaleLodDistance(float distance, float, uint8_t) override { return distance; }
  bool IsVisionModeActive() override { return false; }
  float VisionModeBlend() override { return 0.0f; }
  uint32_t HighlightPassMask() override { return 0; }
  bool PassesCondition(const StreamUnit&, int32_t) override { return false; }
  int32_t UnitCollisionMaterial(const StreamUnit&, uint32_t) override { return -1; }
  void AddCollision(ImfCollisionInstance&) override {}
  void RemoveCollision(ImfCollisionInstance&) override {}
};

}  // namespace

// The least services are declared first because the slot refers to them; statics go in reverse
// order, so the slot is destroyed before them.
ServiceSlot<ImfRenderServices>& ImfRenderServicesSlot() {
  static LeastImfRenderServices least;
  static ServiceSlot<ImfRenderServices> slot(least);
  return slot;
}

ImfRenderServices& GetImfRenderServices() { return ImfRenderServicesSlot().Get(); }

}  // namespace zyn
