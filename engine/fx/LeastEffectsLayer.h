#pragma once
// The effects layer until visual effects are built: it keeps the fade channels and the
// focus, and does nothing else.

#include "engine/fx/EffectsLayer.h"

namespace zyn {

class LeastEffectsLayer final : public EffectsLayer {
 public:
  void ClearFadeChannels() override { fades_.Clear(); }
  void SetFadeChannelTarget(int channel, float target, int32_t frames) override {
    fades_.SetTarget(channel, target, frames);
  }
  float GetFadeChannel(int channel) const override { return fades_.Value(channel); }
  float GetFadeTarget(int channel) const override { return fades_.Target(channel); }
  void ResetEmitters() override {}
  void Reset() override {}
  void ResetFrameCounter() override {}
  void SetFocus(Instance* instance) override { focus_ = instance; }
  void UnitStep(StreamUnit&) override {}
  void ProcessEmitters() override {}
  void EndOfFrameStep() override { fades_.Advance(); }

 private:
  FadeChannels fades_;
  Instance* focus_ = nullptr;
};

}  // namespace zyn
