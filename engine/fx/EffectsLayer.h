#pragma once
// The effects layer as the game flow drives it: its twelve screen-fade channels, the
// emitters, the per-frame counter and the focus on the local player. Visual effects are
// not built yet: its least layer (LeastEffectsLayer.h) keeps the fade channels (stepped and
// drawn at the end of each frame) and the focus, and does nothing else.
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
  /// The in-game frame's emitter processing step.
  virtual void ProcessEmitters() = 0;
  /// The frame's end-of-frame step: steps the fade channels by the frame's scale (only the
  /// loading channel while the shell waits for loading) and draws them.
  virtual void EndOfFrameStep(float frameScale, bool loadingWait) = 0;
};

/// The slot of the effects layer (the least one until another is installed).
ServiceSlot<EffectsLayer>& EffectsLayerSlot();
/// The effects layer in force; never null.
EffectsLayer& GetEffectsLayer();
/// The layer's SetFadeChannelTarget.
void SetFadeChannelTarget(int channel, float target, int32_t frames);

}  // namespace zyn
