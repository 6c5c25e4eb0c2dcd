/*
 * Answers the hair simulation's questions about the world with zero, none or false until another
 * HairWorldServices is put in the slot.
 */
#include "engine/render/dx11/hair/HairWorldServices.h"

namespace zyn {

namespace {

/// No wind, no capsules, no scene resets, no cinematic.
class LeastHairWorldServices final : public HairWorldServices {
 public:
  Vector3 WindAtRoot(const RenderModelInstance*, const Vector3&) override { return Vector3{0.0f, 0.0f, 0.0f, 0.0f}; }
  uint32_t CollisionCapsules(const RenderModelInstance*, HairCapsule[kMaxHairCapsules]) override { return 0; }
  bool IsSceneResetting() override { return false; }
  bool IsCinematicActive() override { return false; }
  bool CinematicRequestsReset() override { return false; }
};

}  // namespace

ServiceSlot<HairWorldServices>& HairWorldServicesSlot() {
  // Built before the slot that falls back on it; function statics are destroyed in reverse order,
  // so it outlives the slot.
  static LeastHairWorldServices least;
  static ServiceSlot<HairWorldServices> slot(least);
  return slot;
}

}  // namespace zyn
