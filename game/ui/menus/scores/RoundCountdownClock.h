#pragma once
// The countdown to the next round that the screens between rounds show: the panel's clock clip
// with its two texts, the session's round end as the target, the whole seconds left written
// into both texts when they change and the clock's "clock_end" played at 0. Once the target has
// passed, the session is asked once to go on from its round's (or match's) end.
//
//   clock.Bind(*this);              // on entry
//   clock.Update();                 // every frame
//   clock.ExpireIfDue();            // then: the session advances once, at the round's end
//   clock.Release();                // on exit and when the panel goes

#include <cstdint>

#include "platform/flash/KitValue.h"

namespace zyn {

class UiMenuStateBase;

class RoundCountdownClock {
 public:
  /// Takes the screen's clock clip (none unless it has both texts) and the round's end; at the
  /// match's end the screen says it returns to the lobby ("SetNextRoundInTxt").
  void Bind(UiMenuStateBase& screen);
  /// Lets go of the clock clip; the target is kept.
  void Release() { clock_.SetUndefined(); }
  /// Writes the whole seconds left when they change; "clock_end" at 0.
  void Update();
  /// With the target passed and the local player's info there, while the rules run at a
  /// round's or match's end: the target is cleared and the session asked to go on. True then.
  bool ExpireIfDue();

  bool IsSet() const { return set_; }
  /// The seconds left to the target (0 once passed or without one).
  float RemainingSeconds() const;
  int32_t SecondsLeft() const { return static_cast<int32_t>(RemainingSeconds()); }
  int32_t LastSecondShown() const { return lastSecondShown_; }

 private:
  flashkit::Value clock_;
  bool set_ = false;
  uint64_t targetMs_ = 0;
  int32_t lastSecondShown_ = -1;
};

}  // namespace zyn
