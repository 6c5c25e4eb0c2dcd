#pragma once
// The twelve screen-fade channels: each holds a value and a target in percent and moves
// linearly towards the target by its step per 30 Hz frame. Once a frame they are stepped
// and every non-zero channel with a screen shape is drawn as screen quads just in front of
// the camera: full-screen quads (4 and 5 grey, 7, 9 and 10 black), letterbox bars (6 and
// 11); 0-3 and 8 are only read by code. Channel 9 carries loading and menu fades, 10
// gameplay fades.
//
//   FadeChannels fades;
//   fades.SetTarget(9, 100, 0);       // black at once ...
//   fades.SetTarget(9, 0, 30);        // ... then back over 30 frames
//   per frame: fades.Update(frameScale, loadingWait, nearPlane, zyn::GetScreenQuads());

#include <cstdint>

namespace zyn {

class ScreenQuads;

/// The fade channels.
constexpr int kFadeChannelCount = 12;

class FadeChannels {
 public:
  /// The channel that keeps moving while the shell waits for loading.
  static constexpr int kLoadingChannel = 9;
  /// State flags the letterbox channels raise while drawn: fully black, and more than a
  /// quarter dark.
  static constexpr uint32_t kFlagLetterboxDark = 0x01;
  static constexpr uint32_t kFlagLetterboxBlack = 0x10;

  /// Sets every channel's value and target to 0 (steps stay).
  void Reset();
  /// Moves `channel` to `target` percent over `frames` frames, at once for 1 or fewer;
  /// channels outside the twelve are ignored.
  void SetTarget(int channel, float target, int32_t frames);
  /// Steps each channel by its step times `frameScale` (only the loading channel while
  /// `loadingWait`), then queues the drawn channels' quads at `nearPlane`.
  void Update(float frameScale, bool loadingWait, float nearPlane, ScreenQuads& quads);
  /// A channel's value in percent (0 for a channel outside the twelve).
  float Value(int channel) const;
  /// A channel's target (0 for a channel outside the twelve).
  float Target(int channel) const;
  /// True when the value has reached the target.
  bool IsSettled(int channel) const;
  /// True while fading in or holding a visible fade.
  bool IsActive(int channel) const;
  /// The letterbox flags of the last update.
  uint32_t StateFlags() const { return stateFlags_; }
  /// Channels not at 0.
  int ActiveCount() const;

 private:
  struct Channel {
    float value = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
  };
  void Step(Channel& channel, float frameScale);
  void Draw(int channel, float nearPlane, ScreenQuads& quads);

  Channel channels_[kFadeChannelCount];
  uint32_t stateFlags_ = 0;
};

}  // namespace zyn
