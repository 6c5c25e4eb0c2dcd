#pragma once
// The chain of full-screen effects of one render front view. After the view's scene is set
// up, the manager makes sure the two post-process passes exist, prepares half- and
// quarter-size copies of the scene's depth and colour that several effects sample, and runs
// its effects' operations in a fixed order. Effects never draw at once: they queue drawables
// (full-screen quads, the render-state drawables, target switches) into the post-process
// passes of the current scene; the render core draws them later by sort key, equal keys in
// queue order.
//
//   manager.Update(dt, camera, settings);   // once per frame for the view, then
//   manager.Render(dt, camera, settings);   // targets prepared, effects rendered, target back
//
// An effect slot stays empty until its effect is built; empty slots are skipped. The targets
// are per-frame temporaries of the device, made again on every Render, and every drawable is
// placed in frame memory: a frame allocates nothing on the heap.

#include <cstdint>
#include <memory>

#include "engine/core/math/Vector.h"

namespace zyn {

class CameraComponent;
class IRenderSurface;
class RenderTexture;
struct CameraState;

class ScreenRenderMgr {
 public:
  /// What every screen effect does each frame; CameraState is the view's camera settings.
  class IScreenRenderEffect {
   public:
    virtual ~IScreenRenderEffect() = default;
    /// Once per frame before any rendering.
    virtual void Update(float /*dt*/, const CameraState& /*camera*/, int32_t /*streamUnitId*/,
                        ScreenRenderMgr& /*manager*/) {}
    /// Queues the effect's drawables into the passes of `passMask`.
    virtual void Render(float dt, const CameraState& camera, int32_t streamUnitId, ScreenRenderMgr& manager,
                        uint32_t passMask) = 0;
    /// After every effect has rendered this frame.
    virtual void PostRender(ScreenRenderMgr& /*manager*/) {}
    /// False: renders after every effect that renders early, in both passes.
    virtual bool RendersEarly() { return true; }
    /// The world origin moved by `offset`.
    virtual void ShiftOrigin(const Vector3& /*offset*/) {}
  };

  /// The effects in the order they run.
  enum EffectSlot : uint32_t {
    kLowResLightSlot,
    kSSAOSlot,
    kCoLightingSlot,
    kFogSlot,
    kBloomSlot,
    kLensEffectSlot,
    kOffscreenAlphaSlot,
    kEffectSlotCount
  };

  /// Render-target flags and formats of the prepared targets.
  static constexpr uint32_t kTemporaryFlags = 0x11;
  static constexpr uint32_t kTwoChannelHalfFloatFlags = 0x91;
  static constexpr uint32_t kFormatGivenSceneFlags = 0x51;
  static constexpr uint32_t kSceneFormatD3D11 = 31;  ///< DXGI R8G8B8A8_SNORM
  static constexpr uint32_t kDefaultFormat = 0;
  /// The global texture slots the prepared targets are bound to.
  static constexpr uint32_t kHalfSceneSlot = 1;
  static constexpr uint32_t kHalfDepthSlot = 3;
  static constexpr uint32_t kDepthBufferSlot = 5;
  /// A pass mask of PrepareTargets that stands for the depth post-process pass.
  static constexpr int32_t kDepthPassMask = -1;

  ScreenRenderMgr();
  ~ScreenRenderMgr();
  ScreenRenderMgr(const ScreenRenderMgr&) = delete;
  ScreenRenderMgr& operator=(const ScreenRenderMgr&) = delete;

  /// Each effect's Update with the camera's stream unit.
  void Update(float dt, const CameraComponent* camera, const CameraState& settings);
  /// Prepares the targets, renders the early effects in the depth then the colour pass, the
  /// late ones likewise, runs every PostRender and switches back to the scene's targets.
  void Render(float dt, const CameraComponent* camera, const CameraState& settings);
  /// Makes the reduced targets from the source (`sourceSelect` picks one of the Direct3D 11
  /// output's two) and queues their preparation into the passes, keys base + k x step.
  void PrepareTargets(int32_t sourceSelect, int32_t passMask, float baseKey, float keyStep);
  /// Tells the lens effect alone.
  void ShiftOrigin(const Vector3& offset);

  /// The effect of a slot (null while it is not built); the manager owns it.
  IScreenRenderEffect* GetEffect(EffectSlot slot) const { return effects_[slot].get(); }
  void SetEffect(EffectSlot slot, std::unique_ptr<IScreenRenderEffect> effect);

  /// The prepared targets' textures; null when the target is not there.
  RenderTexture* GetHalfResDepthTexture() const;
  RenderTexture* GetQuarterResDepthTexture() const;
  RenderTexture* GetHalfResSceneTexture() const;
  /// The prepared targets themselves; null when not there.
  IRenderSurface* GetHalfResScene() const { return halfResScene_; }
  IRenderSurface* GetHalfResDepthBuffer() const { return halfResDepthBuffer_; }
  IRenderSurface* GetQuarterResDepth() const { return quarterResDepth_; }

  /// The process-wide post-process passes, registered on the device the first time a
  /// manager updates or renders (again on a device made anew).
  static int32_t GetDepthPass();
  static uint32_t GetDepthPassMask();
  static int32_t GetColourPass();
  static uint32_t GetColourPassMask();
  /// Set while the reflection plane pass renders.
  static bool IsReflectionPassActive();
  static void SetReflectionPassActive(bool active);
  /// True when "EnablePostProcess" is off in the chosen back end's settings.
  static bool IsPostProcessDisabled();

 private:
  static void RegisterPasses();

  std::unique_ptr<IScreenRenderEffect> effects_[kEffectSlotCount];
  IRenderSurface* halfResScene_ = nullptr;
  IRenderSurface* halfResDepth_ = nullptr;
  IRenderSurface* quarterResDepth_ = nullptr;
  IRenderSurface* halfResDepthBuffer_ = nullptr;
  IRenderSurface* quarterResDepthBuffer_ = nullptr;
};

}  // namespace zyn
