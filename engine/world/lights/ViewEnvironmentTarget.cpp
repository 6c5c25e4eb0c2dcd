/*
 * Supplies the view environment target used until another is installed, and the service slot
 * through which UpdateViewEnvironment reaches whichever target is current.
 */
#include "engine/world/lights/ViewEnvironmentTarget.h"

#include "engine/core/math/BlendedFloat.h"

namespace zyn {

namespace {

// No renderer yet: no overrides, the engine's blend curves, and the blended environment goes
// nowhere.
class NoViewEnvironmentTarget final : public ViewEnvironmentTarget {
 public:
  ViewEnvironmentOverride* EnvironmentOverrides(int& count) override {
    count = 0;
    return nullptr;
  }
  // The zyn:: qualifier is needed: the bare name would find this member and call itself without
  // end.
  float ApplyBlendCurve(float progress, uint32_t curve) override {
    return zyn::ApplyBlendCurve(progress, static_cast<int32_t>(curve));
  }
  // Answering false leaves the caller's block unread, so the blended splits stay as they are.
  bool ReadShadowSplitOverride(ShadowSplitOverride&) override { return false; }
  void AddPostProcessBlock(const uint8_t*, float, const Vector3&) override {}
  void SetShadowSplits(uint32_t, const float (&)[ShadowSplitOverride::kSplitCount]) override {}
  void SetAmbientColour(const Vector4&) override {}
  void SetSecondAmbientColour(const Vector4&) override {}
  void SetThirdColour(const Vector4&, const Vector4&, const Vector4&) override {}
  void SetFogTint(const Vector4&) override {}
  void SetFog(uint32_t, const Vector4&, float, float) override {}
  void SetFarValue(float) override {}
  void SetLightVectors(const Vector4 (&)[kLightVectorCount]) override {}
};

}  // namespace

ServiceSlot<ViewEnvironmentTarget>& ViewEnvironmentTargetSlot() {
  // Declared before the slot built on it, so it is also destroyed after the slot.
  static NoViewEnvironmentTarget least;
  static ServiceSlot<ViewEnvironmentTarget> slot(least);
  return slot;
}

}  // namespace zyn
