#pragma once
// What both back ends keep of a placed light: its resource, matrices, colour, intensity,
// range, spot terms, fades, shadow biases, flags and name, and the flickered intensity a
// frame draws it with. The back end adds its per-frame records and shadow drawing.
//
//   light.ReloadFromResource();                    // type and parameters from the resource
//   light.SetSpotAngles(0.4f, 0.8f);               // inner clamped below outer
//   float i = light.GetFlickeredIntensity(timeMs, flickerOn);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/render/lights/CascadeBounds.h"
#include "engine/render/lights/LightParams.h"
#include "engine/render/resources/IRenderLight.h"

namespace zyn {

class CommonLightResource;

class CommonRenderLight : public IRenderLight {
 public:
  static constexpr uint32_t kNameCapacity = 64;
  static constexpr float kDefaultDepthBias = 1.0f;
  static constexpr float kDefaultSlopeBias = 2.2f;
  /// Flag bits.
  static constexpr uint8_t kFlagLocalShadows = 1;
  static constexpr uint8_t kFlagFadeOut = 2;
  static constexpr uint8_t kFlagShadowsEnabled = 4;
  /// A directional light's four cascades.
  static constexpr uint32_t kAllCascades = 15;

  /// Takes its type and parameters from the resource. Any resource answers whether it casts
  /// shadows; the rest is read from the device's own light resources only (null: none).
  explicit CommonRenderLight(LightResource* resource);

  LightResource* GetResource() const override;
  /// The resource as the device's own light resource; null for another kind.
  CommonLightResource* GetLightResource() const { return common_; }
  void ApplyResourceParams(uint32_t which) override;
  uintptr_t GetUserWord() const override { return userWord_; }
  void SetUserWord(uintptr_t word) override { userWord_ = word; }
  void SetIntensity(float intensity) override { intensity_ = intensity; }
  void SetColor(const Vector4& color) override { colour_ = color; }
  void SetMatrix(const Matrix& matrix) override { matrix_ = matrix; }
  void SetPreviousMatrix(const Matrix& matrix) override { previousMatrix_ = matrix; }
  void SetRange(float range) override { range_ = range; }
  void SetFade(bool on, float start, float end) override;
  void SetSpotAngles(float inner, float outer) override;
  void SetShadowBias(bool on, float depthBias, float slopeBias, float third) override;
  void SetShadowsEnabled(bool enabled) override;
  void SetFadeOut(bool on, float first, float second, float third) override;
  void SetLocalShadowCasting(bool on) override;
  bool AreShadowsActive() const override;
  bool CastsLocalShadows() const override { return (flags_ & kFlagLocalShadows) != 0; }
  /// From the scene's camera and projection and its device's cascade splits (after the
  /// view's near distance); nothing for a scene of another kind.
  void ComputeCascadeBounds(const IRenderScene* scene, Vector4* bounds) override;
  /// The scene's view as the cascades cut it (camera, projection scales, near distance and
  /// the device's split distances); false for a scene of no device. Needs no light: a back
  /// end's frame fits the cascades of every directional light to it.
  static bool GetCascadeView(const IRenderScene* scene, CascadeView* out);
  void SetName(const char* name) override;
  void ReloadFromResource() override;
  /// The colour, intensity, range, full spot angles and matrix the light holds now (no shadow
  /// map: the back ends keep those in their frame records).
  const LightParams* GetLightParams() const override;

  /// The intensity a frame draws with: the curve's value at the frame time (plus the light's
  /// phase) when the resource flickers and the option is on, its peak when the option is off.
  float GetFlickeredIntensity(uint32_t frameTimeMs, bool flickerOption) const;
  /// The colour a frame draws with at that intensity; w holds its luminance, which the back
  /// ends' light records carry for their brightness tests.
  Vector4 GetFrameColour(float intensity) const;
  /// How far a spot's cone apex moves back so that the cone still covers a wide source
  /// (0 without the device's own resource).
  float GetSpotApexOffset() const;

  uint32_t GetType() const { return type_; }
  const Matrix& GetMatrix() const { return matrix_; }
  const Matrix& GetPreviousMatrix() const { return previousMatrix_; }
  const Vector4& GetColour() const { return colour_; }
  float GetIntensity() const { return intensity_; }
  float GetRange() const { return range_; }
  float GetSpotInner() const { return spotInner_; }
  float GetSpotOuter() const { return spotOuter_; }
  float GetSpotScale() const { return spotScale_; }
  float GetSpotOffset() const { return spotOffset_; }
  /// tan(outer / 2); 1 for lights without spot angles.
  float GetTanHalfOuter() const { return tanHalfOuter_; }
  float GetDepthBias() const { return depthBias_; }
  float GetSlopeBias() const { return slopeBias_; }
  float GetThirdBias() const { return thirdBias_; }
  bool IsFadeOn() const { return fadeOn_; }
  float GetFadeStart() const { return fadeStart_; }
  float GetFadeEnd() const { return fadeEnd_; }
  float GetFadeFactor() const { return fadeFactor_; }
  float GetFadeOffset() const { return fadeOffset_; }
  bool IsFadeOutOn() const { return (flags_ & kFlagFadeOut) != 0; }
  const float* GetFadeOut() const { return fadeOut_; }
  int32_t GetRandomPhase() const { return randomPhase_; }
  uint32_t GetCascadeMask() const { return cascadeMask_; }
  uint8_t GetFlags() const { return flags_; }
  const char* GetName() const { return name_; }

 protected:
  ~CommonRenderLight() override = default;

 private:
  void ClearSpotAngles();

  LightResource* resource_;
  CommonLightResource* common_;
  Matrix matrix_{};
  Vector4 colour_{1.0f, 1.0f, 1.0f, 1.0f};
  float range_ = 0.0f;
  float spotOuter_ = 0.0f;
  float spotInner_ = 0.0f;
  float fadeOut_[3] = {};
  float depthBias_ = kDefaultDepthBias;
  float slopeBias_ = kDefaultSlopeBias;
  float thirdBias_ = 0.0f;
  bool fadeOn_ = false;
  float fadeStart_ = 0.0f;
  float fadeEnd_ = 0.0f;
  float intensity_ = 1.0f;
  int32_t randomPhase_ = 0;
  float tanHalfOuter_ = 1.0f;
  Matrix previousMatrix_{};
  char name_[kNameCapacity] = {};
  uintptr_t userWord_ = 0;
  uint32_t type_ = 0;
  uint8_t flags_ = kFlagShadowsEnabled;
  mutable LightParams params_{};
  float spotScale_ = 0.0f;
  float spotOffset_ = 0.0f;
  uint32_t cascadeMask_ = 0;
  float fadeFactor_ = 0.0f;
  float fadeOffset_ = 1.0f;
};

}  // namespace zyn
