#pragma once
// The screen effect that computes screen-space ambient occlusion for a view in the depth
// post-process pass, before the lights: by the pixel method (one half-size occlusion target,
// blurred along depth in two passes; both back ends) or, on Direct3D 11 with "SSAOMode" 2,
// by the compute method (HDAODrawable: a depth pyramid and four occlusion levels of falling
// size). It does not apply the occlusion: the co-lighting renders read the result and the two
// constant vectors it leaves, then hand the target back.
//
//   manager.SetEffect(zyn::ScreenRenderMgr::kSSAOSlot, std::make_unique<zyn::SSAORender>());
//   ... co-lighting: bind ao.GetAOTarget() with ao.GetApplyParams(), then ao.ReleaseAOTarget(mask);
//
// Its settings are the camera unit's occlusion block blended with its neighbours' and the
// view's occlusion override layers (SSAOSettings.h).

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/render/passes/RenderDrawable.h"
#include "game/render/screen/SSAOSettings.h"
#include "game/render/screen/ScreenRenderMgr.h"

namespace zyn {

class IRenderSurface;
class RenderTexture;

class SSAORender final : public ScreenRenderMgr::IScreenRenderEffect {
 public:
  static constexpr uint32_t kLevels = 4;
  static constexpr uint32_t kPyramidLevels = 3;
  /// Materials of the render record's screen-effect words.
  enum SSAOMaterial : uint32_t {
    kOcclusionMaterial = 4216,
    kBlurHorizontalMaterial = 4224,
    kBlurVerticalMaterial = 4228,
  };
  /// "SSAOMode": off, the pixel method, the compute method (Direct3D 11 alone).
  enum Mode : int32_t { kModeOff = 0, kModePixel = 1, kModeCompute = 2 };
  /// The pixel method's targets on Direct3D 11 (R8G8B8A8_SNORM, given format); Direct3D 9's
  /// take the defaults.
  static constexpr uint32_t kPixelExtraFlagsD3D11 = 0x40;
  static constexpr uint32_t kPixelFormatD3D11 = 31;
  /// The compute method's targets: unordered access, kept, given format, per-frame.
  static constexpr uint32_t kComputeTargetFlags = 0x851;
  static constexpr uint32_t kLevelFormat = 34;    ///< R16G16_FLOAT
  static constexpr uint32_t kPyramidFormat = 54;  ///< R16_FLOAT
  /// The global texture slot the effect clears when it is done.
  static constexpr uint32_t kClearedGlobalSlot = 1;

  /// Drawn when the depth post-process pass executes (Direct3D 11): the depth pyramid, then
  /// the four occlusion levels, each by its compute program. Made in frame memory by the
  /// effect, its targets made as it is.
  class HDAODrawable final : public IRenderDrawable {
   public:
    /// Makes the levels and the pyramid from the size of the scene's target.
    HDAODrawable(RenderTexture* halfScene, RenderTexture* halfDepth, const SSAOSettings& settings,
                 uint32_t passMask);
    void Draw(uint32_t functionSet, IRenderDrawable* previous) override;

    RenderTexture* halfScene;
    RenderTexture* halfDepth;
    IRenderSurface* levels[kLevels] = {};
    SSAOSettings settings;
    IRenderSurface* depthPyramid[kPyramidLevels + 1] = {};  ///< 1..3 used, as the levels they feed
    float nearDistance;  ///< the camera's when the drawable was queued
    float farDistance;
  };

  /// Adds the occlusion pass once per device.
  SSAORender();
  ~SSAORender() override = default;

  /// Acts only for the depth post-process mask.
  void Render(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr& manager,
              uint32_t passMask) override;

  /// Evicts this frame's occlusion target, if any, into the passes; none is kept after.
  void ReleaseAOTarget(uint32_t passMask);
  /// The texture of compute level `i` this frame; null without it.
  RenderTexture* GetHDAOLevelTexture(uint32_t i) const;

  /// (strength, 1 - strength, fade scale, fade offset); (0, 1, 0, 0) without occlusion.
  const Vector4& GetApplyParams() const { return aoApplyParams_; }
  /// (1/W, 1/H, -1/W, -1/H) of the full-size source; zeros without occlusion.
  const Vector4& GetTexelParams() const { return aoTexelParams_; }
  IRenderSurface* GetAOTarget() const { return aoTarget_; }
  const SSAOSettings& GetSettings() const { return settings_; }

  /// The occlusion pass of the device, its mask, and whether the last gathered settings
  /// enable occlusion.
  static int32_t GetSSAOPass();
  static uint32_t GetSSAOPassMask();
  static bool IsSSAOActive();

 private:
  Vector4 aoApplyParams_ = {0.0f, 1.0f, 0.0f, 0.0f};
  Vector4 aoTexelParams_ = {};
  IRenderSurface* aoTarget_ = nullptr;
  IRenderSurface* hdaoLevels_[kLevels] = {};
  SSAOSettings settings_ = {};
};

/// The depth-aware two-pass blur of the pixel method over w x h targets: returns the result,
/// the source and the horizontal target evicted (null when a target cannot be made).
IRenderSurface* SSAOBlur(IRenderSurface* source, const SSAOSettings& settings, uint32_t w, uint32_t h,
                         ScreenRenderMgr& manager, uint32_t passMask);

}  // namespace zyn
