#pragma once
// What a stand-alone frame needs of the game flow, the render device, the camera, the Flash
// UI, the effects and the debug text: each is a step of the frame in the order the frame
// runs it. The program installs the real one; the least one renders nothing, so stand-alone
// frames only flush the immediate draws and release finished units.
//
//   zyn::ScopedService<zyn::StandaloneFrameServices> use(zyn::StandaloneFrameServicesSlot(), fake);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class StandaloneFrameServices {
 public:
  virtual ~StandaloneFrameServices() = default;
  /// True while the game flow has suppressed the world's time.
  virtual bool IsWorldTimeSuppressed() const = 0;
  /// The game state's flag word.
  virtual uint32_t GameStateFlags() const = 0;
  /// The frame time before scaling, in seconds.
  virtual float UnscaledFrameTime() const = 0;
  /// The device begins a frame with `step`.
  virtual void BeginDeviceFrame(float step) = 0;
  /// The current camera's state copied into the frame's pass record (camera matrices, near
  /// plane and projection of the current view, position), the pass marked set.
  virtual void SetUpCameraPass() = 0;
  /// The pass flags gain 0xD000, the camera becomes the previous camera, the device runs the
  /// pass and the flags lose 0xD000.
  virtual void RunCameraPass() = 0;
  /// The game flow's hook for the frame.
  virtual void GameFlowFrameHook() = 0;
  /// Waits for the scene's culling when a scene exists.
  virtual void WaitForSceneCulling() = 0;
  /// The device renders its scenes.
  virtual void RenderScenes() = 0;
  /// Fog off (a record of zeros).
  virtual void SwitchFogOff() = 0;
  /// The Flash UI renders.
  virtual void RenderFlashUi() = 0;
  /// The global pass mode becomes 4 and the device runs the pass.
  virtual void RunOverlayPass() = 0;
  /// The queued debug text of both layers is drawn.
  virtual void DrawDebugText() = 0;
  /// The device ends the frame.
  virtual void EndDeviceFrame() = 0;
  /// The two frame counters are reset.
  virtual void ResetFrameCounters() = 0;
  /// The three frame offset values are cleared.
  virtual void ClearFrameOffsets() = 0;
  /// The effects step once.
  virtual void StepEffects() = 0;
};

/// The services in force.
ServiceSlot<StandaloneFrameServices>& StandaloneFrameServicesSlot();
/// StandaloneFrameServicesSlot().Get().
StandaloneFrameServices& GetStandaloneFrameServices();

}  // namespace zyn
