#pragma once
// The twelve screen-fade channels: each moves to its target over a count of frames, one
// frame per Advance.
//
//   FadeChannels fades;
//   fades.SetTarget(9, 100.0f, 0);   // black at once ...
//   fades.SetTarget(9, 0.0f, 30);    // ... then fade in over 30 frames
//   per frame: fades.Advance();

#include <cstdint>

namespace zyn {

/// The fade channels.
constexpr int kFadeChannelCount = 12;

class FadeChannels {
 public:
  /// Puts every channel to 0 at once.
  void Clear();
  /// Moves `channel` to `target` over `frames` frames (0: at once); other channels are ignored.
  void SetTarget(int channel, float target, int32_t frames);
  /// Moves every fading channel one frame towards its target.
  void Advance();
  /// A channel's value (0 for a channel outside the twelve).
  float Value(int channel) const;
  /// A channel's target (0 for a channel outside the twelve).
  float Target(int channel) const;

 private:
  struct Channel {
    float value = 0.0f;
    float target = 0.0f;
    int32_t framesLeft = 0;
  };
  Channel channels_[kFadeChannelCount];
};

}  // namespace zyn
