#pragma once
// The effects layer as the game flow drives it: its twelve screen-fade channels, the
// emitters, the per-frame counter and the focus on the local player. The game installs the
// world's layer (engine/fx/process/WorldEffectsLayer.h), which runs the emitter passes; the
// least layer (LeastEffectsLayer.h) that programs without it keep steps and draws the fade
// channels and keeps the focus, and runs no emitters.
//
//   zyn::GetEffectsLayer().ClearFadeChannels();            // level teardown
//   zyn::SetFadeChannelTarget(9, 100.0f, 0);               // black at once ...
//   zyn::SetFadeChannelTarget(9, 0.0f, 30);                // ... then fade in over 30 frames
//   bool fading = zyn::GetEffectsLayer().GetFadeChannel(9) != 0.0f;

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "engine/fx/FadeChannels.h"

namespace zyn {

class Instance;

/// Effects ticks in one 30 Hz frame.
inline constexpr float kEffectsTicksPerFrame = 4096.0f;
struct StreamUnit;

class EffectsLayer {
 public:
  virtual ~EffectsLayer() = default;
  /// Puts every fade channel to 0 at once.
  virtual void ClearFadeChannels() = 0;
  /// Moves fade channel `channel` to `target` percent over `frames` frames (1 or fewer: at
  /// once); other channels are ignored.
  virtual void SetFadeChannelTarget(int channel, float target, int32_t frames) = 0;
  /// A fade channel's value (0 for a channel outside the twelve).
  virtual float GetFadeChannel(int channel) const = 0;
  /// A fade channel's target.
  virtual float GetFadeTarget(int channel) const = 0;
  /// Resets the emitters.
  virtual void ResetEmitters() = 0;
  /// The effects reset between levels.
  virtual void Reset() = 0;
  /// Resets the effects' frame counter.
  virtual void ResetFrameCounter() = 0;
  /// Sets the focus (the instance effects are placed around; null for none).
  virtual void SetFocus(Instance* instance) = 0;
  /// The effects' step for a unit that is restored.
  virtual void UnitStep(StreamUnit& unit) = 0;
  /// The in-game frame's emitter processing step: the pass views and the start of both
  /// emitter passes, with the frame's scale (1.0 = one 30 Hz frame).
  virtual void ProcessEmitters(float frameScale) = 0;
  /// After the frame's other work: waits for the emitter passes and runs their commands.
  virtual void FinishEmitters() = 0;
  /// The frame's end-of-frame step: steps the fade channels by the frame's scale (only the
  /// loading channel while the shell waits for loading) and draws them.
  virtual void EndOfFrameStep(float frameScale, bool loadingWait) = 0;
};

/// What every effects layer keeps alike: the fade channels, stepped and drawn at each world
/// frame's end, and the focus. A layer adds its emitters.
class FadingEffectsLayer : public EffectsLayer {
 public:
  void ClearFadeChannels() override { fades_.Reset(); }
  void SetFadeChannelTarget(int channel, float target, int32_t frames) override {
    fades_.SetTarget(channel, target, frames);
  }
  float GetFadeChannel(int channel) const override { return fades_.Value(channel); }
  float GetFadeTarget(int channel) const override { return fades_.Target(channel); }
  void Reset() override {}
  void ResetFrameCounter() override {}
  void SetFocus(Instance* instance) override { focus_ = instance; }
  void UnitStep(StreamUnit&) override {}
  /// The fade channels move on and draw, and the wind clock moves on (not while loading).
  void EndOfFrameStep(float frameScale, bool loadingWait) override;

 protected:
  Instance* Focus() const { return focus_; }

 private:
  FadeChannels fades_;
  Instance* focus_ = nullptr;
};

/// The slot of the effects layer (the least one until another is installed).
ServiceSlot<EffectsLayer>& EffectsLayerSlot();
/// The effects layer in force; never null.
EffectsLayer& GetEffectsLayer();
/// The layer's SetFadeChannelTarget.
void SetFadeChannelTarget(int channel, float target, int32_t frames);

}  // namespace zyn
