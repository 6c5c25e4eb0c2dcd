/*
 * Provides the slot for the services a stand-alone frame calls, with a fallback whose steps do
 * nothing. Its queries answer not suppressed and no flags, so StandaloneFrameStep then returns the
 * frame time scale's seconds and does not ask for the unscaled time.
 */
#include "engine/world/frame/StandaloneFrameServices.h"

namespace zyn {
namespace {

class LeastStandaloneFrameServices final : public StandaloneFrameServices {
 public:
  bool IsWorldTimeSuppressed() const override { return false; }
  uint32_t GameStateFlags() const override { return 0; }
  float UnscaledFrameTime() const override { return 0.0f; }
  void BeginDeviceFrame(float) override {}
  void SetUpCameraPass() override {}
  void RunCameraPass() override {}
  void GameFlowFrameHook() override {}
  void WaitForSceneCulling() override {}
  void RenderScenes() override {}
  void SwitchFogOff() override {}
  void RenderFlashUi() override {}
  void RunOverlayPass() override {}
  void DrawDebugText() override {}
  void EndDeviceFrame() override {}
  void ResetFrameCounters() override {}
  void ClearFrameOffsets() override {}
  void StepEffects() override {}
};

}  // namespace

// Both statics are built on the first call, the fallback before the slot that is constructed from
// it.
ServiceSlot<StandaloneFrameServices>& StandaloneFrameServicesSlot() {
  static LeastStandaloneFrameServices least;
  static ServiceSlot<StandaloneFrameServices> slot(least);
  return slot;
}

StandaloneFrameServices& GetStandaloneFrameServices() { return StandaloneFrameServicesSlot().Get(); }

}  // namespace zyn
