#pragma once
// The effects layer as the game flow drives it: its twelve screen-fade channels, the
// emitters, the per-frame counter and the focus on the local player. Visual effects are
// not built yet: this least layer keeps the fade channels (a target reached after a
// count of frames, one frame per end-of-frame step) and the focus, and does nothing else.
//
//   zyn::GetEffectsLayer().ClearFadeChannels();            // level teardown
//   zyn::SetFadeChannelTarget(9, 100.0f, 0);               // black at once ...
//   zyn::SetFadeChannelTarget(9, 0.0f, 30);                // ... then fade in over 30 frames
//   bool fading = zyn::GetEffectsLayer().GetFadeChannel(9) != 0.0f;

#include <cstdint>

namespace zyn {

class Instance;
struct StreamUnit;

/// The fade channels.
constexpr int kFadeChannelCount = 12;

class EffectsLayer {
 public:
  virtual ~EffectsLayer() = default;
  /// Puts every fade channel to 0 at once.
  virtual void ClearFadeChannels();
  /// Moves fade channel `channel` to `target` over `frames` frames (0: at once); other
  /// channels are ignored.
  virtual void SetFadeChannelTarget(int channel, float target, int32_t frames);
  /// A fade channel's value (0 for a channel outside the twelve).
  float GetFadeChannel(int channel) const;
  /// A fade channel's target.
  float GetFadeTarget(int channel) const;
  /// Resets the emitters.
  virtual void ResetEmitters() {}
  /// The effects reset between levels.
  virtual void Reset() {}
  /// Resets the effects' frame counter.
  virtual void ResetFrameCounter() {}
  /// Sets the focus (the instance effects are placed around; null for none).
  virtual void SetFocus(Instance* instance) { focus = instance; }
  /// The effects' step for a unit that is restored.
  virtual void UnitStep(StreamUnit& /*unit*/) {}
  /// The in-game frame's emitter processing step.
  virtual void ProcessEmitters() {}
  /// The in-game frame's end-of-frame step: moves the fade channels one frame on.
  virtual void EndOfFrameStep() { AdvanceFadeChannels(); }
  /// Moves every fading channel one frame towards its target.
  void AdvanceFadeChannels();

  Instance* focus = nullptr;

 private:
  struct FadeChannel {
    float value = 0.0f;
    float target = 0.0f;
    int32_t framesLeft = 0;
  };
  FadeChannel fades_[kFadeChannelCount];
};

/// The effects layer in force (the least one unless another is installed).
EffectsLayer& GetEffectsLayer();
/// Installs a layer (tests; null restores the least one). The caller keeps it alive.
void SetEffectsLayer(EffectsLayer* layer);
/// The layer's SetFadeChannelTarget.
void SetFadeChannelTarget(int channel, float target, int32_t frames);

}  // namespace zyn
