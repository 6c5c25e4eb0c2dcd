#pragma once
// The effects layer of programs without the world's (WorldEffectsLayer): it keeps the fade
// channels (drawn just in front of the current scene's near plane) and the focus, and moves
// the wind's clock on at the end of each world frame; it runs no emitters.

#include "engine/fx/EffectsLayer.h"
#include "engine/fx/EmitterLifecycle.h"

namespace zyn {

class LeastEffectsLayer final : public EffectsLayer {
 public:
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
  void ProcessEmitters(float) override {}
  void FinishEmitters() override {}
  void EndOfFrameStep(float frameScale, bool loadingWait) override {
    StepEffectsFrameEnd(fades_, frameScale, loadingWait);
  }

 private:
  FadeChannels fades_;
  Instance* focus_ = nullptr;
};

}  // namespace zyn
