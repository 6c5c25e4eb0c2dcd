#pragma once
// Expiry timers of barks (the game timer of barks is its own class: the camera keeps a game
// timer over its own clocks) over the game clock (advanced only while the world plays) or the
// running clock (every frame), both in wrapping milliseconds from the sound layer's seam.
//
//   zyn::BarkGameTimer timer = zyn::BarkGameTimer::After(2.5f);   // game clock
//   if (!timer.Expired()) seconds = timer.RemainingMs() * 0.001f;

#include <cstdint>

#include "engine/sound/SoundGameServices.h"

namespace zyn {

class BarkGameTimer {
 public:
  static constexpr uint32_t kNever = 0xFFFFFFFFu;

  BarkGameTimer() = default;
  BarkGameTimer(uint32_t expiry, bool gameClock) : expiry_(expiry), gameClock_(gameClock) {}
  /// A game-clock timer that expires `seconds` from now (truncated to milliseconds).
  static BarkGameTimer After(float seconds) { return BarkGameTimer(GetSoundGameServices().GameClockMs() + ToMs(seconds), true); }
  /// Seconds from data as milliseconds: negative or not a number 0, huge ones capped.
  static uint32_t ToMs(float seconds) {
    constexpr float kLongestMs = 4.0e9f;
    const float ms = seconds * 1000.0f;
    return ms > 0.0f ? static_cast<uint32_t>(ms < kLongestMs ? ms : kLongestMs) : 0;
  }

  /// The clock this timer reads.
  uint32_t GetTime() const {
    SoundGameServices& game = GetSoundGameServices();
    return gameClock_ ? game.GameClockMs() : game.RunningClockMs();
  }
  /// Expiry minus now, 0 once now has reached the expiry.
  uint32_t RemainingMs() const {
    const uint32_t now = GetTime();
    return now >= expiry_ ? 0 : expiry_ - now;
  }
  bool Expired() const { return RemainingMs() == 0; }
  uint32_t Expiry() const { return expiry_; }

 private:
  uint32_t expiry_ = kNever;
  bool gameClock_ = true;
};

/// The repeat timer that counts across every speaker.
class BarkTimer : public BarkGameTimer {
 public:
  using BarkGameTimer::BarkGameTimer;
  BarkTimer(const BarkGameTimer& timer) : BarkGameTimer(timer) {}  // NOLINT: a bark timer is a game timer
};

}  // namespace zyn
