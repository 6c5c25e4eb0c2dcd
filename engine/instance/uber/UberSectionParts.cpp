#include "engine/instance/uber/UberSectionParts.h"

namespace zyn {

namespace {

class LeastUberSectionParts final : public UberSectionParts {
 public:
  bool ReadAnimation(Instance&, SectionAnimation&) override { return false; }
  void RestoreAnimation(Instance&, const SectionAnimation&) override {}
  bool CountCollisionPrimitives(Instance&, uint32_t&) override { return false; }
  bool IsPrimitiveEnabled(Instance&, uint32_t) override { return true; }
  void DisablePrimitive(Instance&, uint32_t) override {}
  void RefreshMarkup(Instance&) override {}
  bool LastPointPrimitive(Instance&, Vector3&) override { return false; }
  bool MarkerWorldPosition(Instance&, uint32_t, Vector3&) override { return false; }
  bool HasMarkerFlag(Instance&, uint32_t) override { return false; }
  std::span<const UberInteractionPoint> InteractionPoints(Instance&) override { return {}; }
};

}  // namespace

ServiceSlot<UberSectionParts>& UberSectionPartsSlot() {
  static LeastUberSectionParts least;
  static ServiceSlot<UberSectionParts> slot(least);
  return slot;
}

}  // namespace zyn
