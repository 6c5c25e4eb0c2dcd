#pragma once
// The screen effect that ends the lit scene of every view: it extracts the frame's bright
// parts at quarter size, blurs them at quarter and eighth size, draws light shafts toward the
// sun, composites the bloom back over the scene (through the filmic tone-mapping curve when
// the settings ask for it) and, on Direct3D 11, measures the scene's luminance and adapts the
// exposure over time. Its settings are gathered each frame from the camera unit, its blending
// neighbours and the view's scatter-bloom and tone-map override layers (BloomBlend.h). Every
// draw is queued into the colour post-process pass with key 0, so the steps run in queue
// order, and every frame target it makes is a per-frame temporary released once read.
//
//   manager.SetEffect(zyn::ScreenRenderMgr::kBloomSlot, std::make_unique<zyn::BloomRender>());

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/render/screen/BloomBlend.h"
#include "game/render/screen/ScreenRenderMgr.h"

namespace zyn {

class CommonRenderDevice;
class IRenderSurface;

class BloomRender final : public ScreenRenderMgr::IScreenRenderEffect {
 public:
  /// Materials of the render record's screen-effect words.
  enum BloomMaterial : uint32_t {
    kBrightPassMaterial = 4252,
    kDownsampleMaterial = 4256,
    kBloomBlurMaterial = 4260,
    kThresholdMaterial = 4264,
    kShaftMaterial = 4268,
    kShaftBlurMaterial = 4272,
    kCompositeMaterial = 4276,
    kToneMappedCompositeMaterial = 4280,
    kLuminanceMaterial = 4364,
    kAdaptationMaterial = 4368,
    kExposureApplyMaterial = 4372,
    kAdaptiveCompositeMaterial = 4376,
    kLuminanceReduceMaterial = 4380,
    kLastLuminanceReduceMaterial = 4384,
  };
  /// Blending and alpha test off while the tone-mapped composite replaces the scene.
  static constexpr uint32_t kCompositeBlendWord = 0x07010010u;
  static constexpr uint32_t kShaftWeights = 16;
  /// The adaptation targets (1 x 1, kept across frames) and the luminance chain's format:
  /// one 32-bit float channel under either back end.
  static constexpr uint32_t kAdaptationFlags = 0x45;
  static constexpr uint32_t kLuminanceExtraFlags = 0x40;
  static constexpr uint32_t kLuminanceFormatD3D11 = 41;  ///< R32_FLOAT
  static constexpr uint32_t kLuminanceFormatD3D9 = 114;  ///< R32F
  static constexpr uint32_t kLuminanceSize = 128;

  /// Makes the two adaptation targets; under Direct3D 9 turns eye adaptation off for good.
  BloomRender();
  ~BloomRender() override;

  /// Acts only for the colour post-process mask.
  void Render(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr& manager,
              uint32_t passMask) override;

  /// (0, 0, 1) turned by the last gathered sun rotation.
  Vector4 GetSunDirection() const;

  /// This frame's settings after the last Render for the colour pass, and their constants.
  const BloomSettings& GetSettings() const { return blended_.settings; }
  const BlendedBloomSettings& GetBlendedSettings() const { return blended_; }
  const ToneMapConstants& GetToneMapConstants() const { return tone_; }
  float GetShaftIntensity() const { return shaftIntensity_; }
  Vector4 GetSunScreen() const { return {sunScreenX_, sunScreenY_, 0.0f, 0.0f}; }
  uint32_t GetAdaptationIndex() const { return adaptationIndex_; }
  IRenderSurface* GetAdaptationTarget(uint32_t index) const { return adaptation_[index & 1]; }

  /// The process-wide switch that keeps eye adaptation off (set under Direct3D 9), and the
  /// process-wide marks of the two adaptation targets' first clear; tests reset them.
  static bool IsAutoExposureDisabled();
  static void SetAutoExposureDisabled(bool disabled);
  static void ForgetAdaptationClears();

 private:
  void GatherSettings(int32_t streamUnitId, const CameraState& camera);
  bool PrepareShafts();
  void MakeAdaptationTargets();
  void BrightPass(uint32_t width, uint32_t height, uint32_t passMask);
  void BloomChain(uint32_t width, uint32_t height, uint32_t passMask);
  void ShaftPass(uint32_t width, uint32_t height, uint32_t passMask);
  void Composite(uint32_t passMask);
  void EyeAdaptation(uint32_t passMask);

  float shaftIntensity_ = 0.0f;
  float sunScreenX_ = -1.0f;  ///< off screen while there is no sun
  float sunScreenY_ = -1.0f;
  float shaftWeights_[kShaftWeights] = {};
  IRenderSurface* adaptation_[2] = {};
  CommonRenderDevice* adaptationDevice_ = nullptr;  ///< the device the adaptation targets belong to
  uint32_t adaptationIndex_ = 0;
  BlendedBloomSettings blended_;
  ToneMapConstants tone_ = {};
  IRenderSurface* brightTarget_ = nullptr;
  IRenderSurface* bloomQuarter_ = nullptr;
  IRenderSurface* bloomEighth_ = nullptr;
  IRenderSurface* shaftTarget_ = nullptr;
};

}  // namespace zyn
