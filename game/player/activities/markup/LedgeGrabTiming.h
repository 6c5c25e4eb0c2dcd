#pragma once
// The ledge-grab timing prompt of the player's controller 0 (entry 54): on a ledge she is
// catching it shows a button prompt after the state's delay and decides within a window
// whether the grab succeeds (control 126 pressed far enough) or fails (the window ran out);
// and the small target refreshes of entries 53, 61 and 91 beside it.
//
//   Running(54, &LedgeGrabTiming_Enter, &LedgeGrabTiming_Continue, &LedgeGrabTiming_Exit, &LedgeGrabTiming_Update)

#include <cstdint>

namespace zyn {

class StateControl;

/// What the timing prompt keeps in the work area.
struct LedgeGrabTimingState {
  static constexpr uint32_t kIdle = 0, kWaiting = 1, kSucceeded = 2, kFailed = 3;
  uint32_t grabState;
  uint32_t previousGrabState;
  float promptStartTime;  ///< play ms (0: no delay)
  uint8_t promptShown;
  uint8_t blendIn;        ///< raises the first layer's first parameter after a success
};

/// Entry 54: the timing prompt.
void LedgeGrabTiming_Enter(StateControl* ctx);
/// Enter again while a grab is requested and has not succeeded.
void LedgeGrabTiming_Continue(StateControl* ctx);
void LedgeGrabTiming_Update(StateControl* ctx);
void LedgeGrabTiming_Exit(StateControl* ctx);

/// Entry 53: with bit 3 of her state flags her target from the authority, her candidate
/// cleared and her target refreshed.
void TargetRefresh_Enter(StateControl* ctx);
/// Entry 53 (and the action of entry 605): her candidate cleared, her target from the authority.
void TargetRefresh_Exit(StateControl* ctx);
/// Entry 61: the state callback cleared; entry 135 gives her first attach offset's height.
void AttachOffset_Continue(StateControl* ctx);
/// Entry 91: her target refreshed.
void TargetRefresh_PreEnter(StateControl* ctx);

}  // namespace zyn
