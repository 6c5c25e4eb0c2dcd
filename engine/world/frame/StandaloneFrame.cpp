/*
 * Runs a frame as a fixed series of calls to the stand-alone frame services. BeginStandaloneFrame
 * opens the device frame and runs the camera pass; EndStandaloneFrame renders, flushes the
 * immediate draws and closes the device frame, so each begin needs its end.
 */
#include "engine/world/frame/StandaloneFrame.h"

#include "engine/instance/FrameTimeScale.h"
#include "engine/world/drawing/ImmediateDraws.h"
#include "engine/world/frame/StandaloneFrameServices.h"
#include "engine/world/streaming/UnitUnload.h"
#include "engine/world/frame/WorldFrameSteps.h"

namespace zyn {
namespace {

constexpr float kUnscaledStepDivisor = 60.0f;

}  // namespace

// Suppressed time is tested first and wins over the unscaled-step flag. With the flag set, an
// unscaled frame time of 0.5 gives 0.5 / 60, about 0.0083.
float StandaloneFrameStep() {
  const StandaloneFrameServices& services = GetStandaloneFrameServices();
  if (services.IsWorldTimeSuppressed()) return 0.0f;
  if ((services.GameStateFlags() & kGameStateUnscaledStep) != 0)
    return services.UnscaledFrameTime() / kUnscaledStepDivisor;
  return GetFrameTimeScale().Seconds();
}

void BeginStandaloneFrame() {
  StandaloneFrameServices& services = GetStandaloneFrameServices();
  services.BeginDeviceFrame(StandaloneFrameStep());
  services.SetUpCameraPass();
  services.RunCameraPass();
  services.GameFlowFrameHook();
}

void EndStandaloneFrame() {
  ++GetWorldFrameSteps().standaloneFrames;
  StandaloneFrameServices& services = GetStandaloneFrameServices();
  services.WaitForSceneCulling();
  services.RenderScenes();
  services.SwitchFogOff();
  services.RenderFlashUi();
  services.RunOverlayPass();
  FlushImmediateDraws();
  services.DrawDebugText();
  services.RenderScenes();
  services.EndDeviceFrame();
  services.ResetFrameCounters();
  ReleaseUnloadedStreamUnits();
}

void RenderStandaloneFrames() {
  for (int frame = 0; frame < kStandaloneFrameBurst; ++frame) {
    // The offsets are cleared before each of the frames, not once for the burst.
    GetStandaloneFrameServices().ClearFrameOffsets();
    BeginStandaloneFrame();
    GetStandaloneFrameServices().StepEffects();
    EndStandaloneFrame();
  }
}

}  // namespace zyn
