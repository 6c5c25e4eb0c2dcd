#pragma once
// The effects layer until visual effects are built: it keeps the fade channels (drawn just
// in front of the current scene's near plane) and the focus, and moves the wind's clock on
// at the end of each world frame.

#include "engine/fx/EffectsLayer.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/WindSystem.h"
#include "engine/render/scene/CurrentSceneCamera.h"
#include "engine/world/drawing/ScreenQuads.h"

namespace zyn {

class LeastEffectsLayer final : public EffectsLayer {
 public:
  /// Effects ticks in one 30 Hz frame.
  static constexpr float kTicksPerFrame = 4096.0f;

  void ClearFadeChannels() override { fades_.Reset(); }
  void SetFadeChannelTarget(int channel, float target, int32_t frames) override {
    fades_.SetTarget(channel, target, frames);
  }
  float GetFadeChannel(int channel) const override { return fades_.Value(channel); }
  float GetFadeTarget(int channel) const override { return fades_.Target(channel); }
  void ResetEmitters() override { ReleaseAllEmitters(); }
  void Reset() override {}
  void ResetFrameCounter() override {}
  void SetFocus(Instance* instance) override { focus_ = instance; }
  void UnitStep(StreamUnit&) override {}
  void ProcessEmitters() override {}
  void EndOfFrameStep(float frameScale, bool loadingWait) override {
    fades_.Update(frameScale, loadingWait, GetCurrentSceneCamera().nearDistance, GetScreenQuads());
    if (!loadingWait) GetWindSystem().Advance(static_cast<int32_t>(frameScale * kTicksPerFrame));
  }

 private:
  FadeChannels fades_;
  Instance* focus_ = nullptr;
};

}  // namespace zyn
