#pragma once
// What the camera controllers read of the player's settings and the clocks: whether the
// current profile inverts the look axes for the active input device, and a time-out on the
// game or the frame clock.
//
//   if (zyn::IsPitchInverted()) pitchInput = -pitchInput;
//   zyn::GameTimer recentre;                      // the game clock; useFrameClock = 1 for real time
//   recentre.SetTimeoutSeconds(2.0f);  ...  if (recentre.HasExpired()) ...

#include <cstdint>

#include "engine/core/time/ITimer.h"

namespace zyn {

/// The current profile inverts the pitch for the active device (mouse or pad); false
/// without a profile.
bool IsPitchInverted();
/// The same for the yaw.
bool IsYawInverted();

/// A time-out on the game clock (stands still while paused), or on the frame clock when
/// useFrameClock is set.
class GameTimer final : public ITimer<unsigned int> {
 public:
  unsigned int GetTime() const override;

  uint32_t useFrameClock = 0;
};

}  // namespace zyn
