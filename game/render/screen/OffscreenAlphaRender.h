#pragma once
// The last screen effect of the chain: selected translucent drawables (particles) are drawn
// into a half-size target against the half-size depth, composited back into the scene just
// before the render core's translucent pass, and at the very end of the colour post-process
// pass a late pass runs the drawables that need a copy of the finished image (the lens
// effect's final composite among them). The effect owns four passes of the render core and
// two requests the drawable code raises during the frame; PostRender clears both.
//
//   uint32_t mask = zyn::OffscreenAlphaRender::TakeOffscreenAlphaMask();  // a particle drawable
//   uint32_t late = zyn::OffscreenAlphaRender::TakeLatePassMask();        // needs the final image
//
// Renders after every early effect in both post-process passes (RendersEarly is false).

#include <cstdint>

#include "engine/render/device/DeviceRenderStates.h"
#include "game/render/screen/ScreenRenderMgr.h"

namespace zyn {

class IRenderSurface;

class OffscreenAlphaRender final : public ScreenRenderMgr::IScreenRenderEffect {
 public:
  /// The material and the two floats of the general bank's render record the composite reads.
  static constexpr uint32_t kCompositeMaterial = 4292;
  static constexpr uint32_t kCompositeDepthScale = 4296;   ///< u
  static constexpr uint32_t kCompositeDepthRange = 4300;   ///< v: 1 / v into the composite
  /// 1 / v when v is 0.
  static constexpr float kNoDepthRangeReciprocal = 100000.0f;
  /// The render core's translucent pass the prepare and composite passes precede, its
  /// alpha-bloom pass bit and the mask translucent drawables get otherwise.
  static constexpr int32_t kTranslucentPass = 3;
  static constexpr uint32_t kAlphaBloomBit = 0x10;
  static constexpr uint32_t kDefaultTranslucentMask = 0xBEBB;
  /// The half-size target's format when 16-bit blending serves (DXGI R16G16B16A16_UNORM).
  static constexpr uint32_t kHighPrecisionFormat = 11;
  static constexpr uint32_t kHighPrecisionFlags = 0x51;
  static constexpr uint32_t kPlainFlags = 0x11;
  /// The stencil state of the offscreen drawables (the default, locked).
  static constexpr StencilRecord kOffscreenStencil = {{0xFF00000Eu, 0xFF00000Eu, 0x0000FFFFu, 0}};
  /// The global slot the composited target is bound to, and the use codes of the targets.
  static constexpr uint32_t kTargetSlot = 2;
  static constexpr uint32_t kTargetUse = 5;

  OffscreenAlphaRender();

  void Render(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr& manager,
              uint32_t passMask) override;
  /// Clears both requests.
  void PostRender(ScreenRenderMgr& manager) override;
  bool RendersEarly() override { return false; }

  /// Makes the four passes once per device.
  static void RegisterPasses();
  /// True while the passes exist, the reflection pass is not active and post-processing is on.
  static bool IsUsable();
  /// The mask a translucent drawable asking for offscreen alpha gets: the offscreen alpha
  /// drawable mask (raising the offscreen request) while usable, else the default mask.
  static uint32_t TakeOffscreenAlphaMask();
  /// The late pass's mask, raising the late resolve request; 0 while the passes do not exist.
  static uint32_t TakeLatePassMask();
  static bool HasOffscreenRequest();
  static bool HasLateResolveRequest();
  static int32_t GetOffscreenAlphaPass();
  static int32_t GetPreparePass();
  static int32_t GetCompositePass();
  static int32_t GetLatePass();

  /// This frame's half-size target (null until a frame prepares one).
  IRenderSurface* GetTarget() const { return target_; }

 private:
  void PrepareOffscreenAlpha(ScreenRenderMgr& manager, uint32_t passMask);
  void CompositeOffscreenAlpha(ScreenRenderMgr& manager, uint32_t passMask);
  static void RenderLatePass(uint32_t passMask);

  IRenderSurface* target_ = nullptr;
};

}  // namespace zyn
