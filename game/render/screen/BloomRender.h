#pragma once
// The screen effect that ends the lit scene of every view: it extracts the frame's bright
// parts at quarter size, blurs them at quarter and eighth size, and composites the bloom back
// over the scene, with the filmic tone-mapping curve when the settings ask for it. Its
// settings are the camera unit's stored bloom block, read each frame. Every draw is queued
// into the colour post-process pass with key 0, so the steps run in queue order, and every
// target it makes is a per-frame temporary released once read.
//
//   manager.SetEffect(zyn::ScreenRenderMgr::kBloomSlot, std::make_unique<zyn::BloomRender>());
//
// Not here yet: the blend over neighbouring units and the override layers, the light shafts
// toward the sun, and eye adaptation; the fixed-exposure composite serves every tone map.

#include <cstdint>

#include "game/render/screen/BloomSettings.h"
#include "game/render/screen/ScreenRenderMgr.h"

namespace zyn {

class IRenderSurface;

class BloomRender final : public ScreenRenderMgr::IScreenRenderEffect {
 public:
  /// Materials of the render record's screen-effect words.
  enum BloomMaterial : uint32_t {
    kBrightPassMaterial = 4252,
    kDownsampleMaterial = 4256,
    kBloomBlurMaterial = 4260,
    kThresholdMaterial = 4264,
    kCompositeMaterial = 4276,
    kToneMappedCompositeMaterial = 4280,
  };
  /// Blending and alpha test off while the tone-mapped composite replaces the scene.
  static constexpr uint32_t kCompositeBlendWord = 0x07010010u;

  /// Acts only for the colour post-process mask.
  void Render(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr& manager,
              uint32_t passMask) override;

  /// This frame's settings after the last Render for the colour pass, and their constants.
  const BloomSettings& GetSettings() const { return settings_; }
  const ToneMapConstants& GetToneMapConstants() const { return tone_; }

 private:
  void GatherSettings(int32_t streamUnitId);
  void BrightPass(uint32_t width, uint32_t height, uint32_t passMask);
  void BloomChain(uint32_t width, uint32_t height, uint32_t passMask);
  void Composite(uint32_t passMask);

  BloomSettings settings_ = {};
  ToneMapConstants tone_ = {};
  float sunScreenX_ = -1.0f;  ///< off screen while there are no shafts
  float sunScreenY_ = -1.0f;
  IRenderSurface* brightTarget_ = nullptr;
  IRenderSurface* bloomQuarter_ = nullptr;
  IRenderSurface* bloomEighth_ = nullptr;
  IRenderSurface* shaftTarget_ = nullptr;
};

}  // namespace zyn
