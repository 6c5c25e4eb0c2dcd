/*
 * Answers the light interface from four stored values; the setters for intensity, colour,
 * matrices, range, fade and bias drop their arguments, so nothing can be read back from them. The
 * shadow state is worked out at each question from the switch and the resource's parameters.
 * Whoever makes a light ends it through Release, as the destructor is protected.
 */
#include "engine/render/resources/StandInRenderLight.h"

#include <new>

#include "engine/render/resources/RenderResources.h"

namespace zyn {

namespace {

// It draws nothing, so it keeps only what its answers need.
class StandInRenderLight final : public IRenderLight {
 public:
  // The resource is only pointed to: Release does not give it up, so it must live as long as
  // shadow questions are asked of this light.
  explicit StandInRenderLight(LightResource* resource) : resource_(resource) {}

  // Needs an object made with new; the pointer is dead once this returns.
  void Release() override { delete this; }
  LightResource* GetResource() const override { return resource_; }
  void ApplyResourceParams(uint32_t) override {}
  uintptr_t GetUserWord() const override { return userWord_; }
  void SetUserWord(uintptr_t word) override { userWord_ = word; }
  void SetIntensity(float) override {}
  void SetColor(const Vector4&) override {}
  void SetMatrix(const Matrix&) override {}
  void SetPreviousMatrix(const Matrix&) override {}
  void SetRange(float) override {}
  void SetFade(bool, float, float) override {}
  void SetSpotAngles(float, float) override {}
  void SetShadowBias(bool, float, float, float) override {}
  void SetShadowsEnabled(bool enabled) override { shadowsEnabled_ = enabled; }
  void SetFadeOut(bool, float, float, float) override {}
  void SetLocalShadowCasting(bool on) override { localShadows_ = on; }
  void AddReceiverBounds(const Vector4&, const Vector4&) override {}
  /// No shadow map is ever rendered.
  bool HasShadowMapThisFrame() const override { return false; }
  bool AreShadowsActive() const override {
    return shadowsEnabled_ && resource_ != nullptr && resource_->GetParameters().castsShadows;
  }
  // Independent of shadowsEnabled_: switching shadows off leaves this answer unchanged.
  bool CastsLocalShadows() const override { return localShadows_; }
  uintptr_t GetDrawRecordWord() const override { return 0; }
  /// No cascades are drawn: the bounds are left as they are.
  void ComputeCascadeBounds(const IRenderScene*, Vector4*) override {}
  void SetName(const char*) override {}
  void ReloadFromResource() override {}
  uint32_t GetObjectSize() const override { return sizeof(*this); }

 protected:
  ~StandInRenderLight() override = default;

 private:
  LightResource* resource_;
  bool shadowsEnabled_ = true;  // as every render light starts
  bool localShadows_ = false;
  uintptr_t userWord_ = 0;
};

}  // namespace

// Gives null when memory runs out instead of throwing.
IRenderLight* NewStandInRenderLight(LightResource* resource) { return new (std::nothrow) StandInRenderLight(resource); }

}  // namespace zyn
