#pragma once
// In-air retargeting (entry 85 of player controller 0): within a window after take-off the
// jump's parabola is re-aimed at the candidate target as she flies; a re-aim that finishes
// gives her a fresh in-air target while her controller's layer runs a program, and starts that
// program again (with the layer's mirror bit) so that its script applies the target.
//
//   records: Running(85, &Retarget_Begin, nullptr, nullptr, &Retarget_Update)

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class StateControl;
struct Markup;

/// What the retarget keeps from entry to exit.
struct RetargetRecord {
  static constexpr float kNoStamp = -1.0f;

  float stickSine = 0.0f, stickCosine = 0.0f;  ///< the move stick's direction at entry
  float startValue = 0.0f;                     ///< the stick value at entry
  float latestValue = 0.0f;                    ///< and at the last successful re-aim
  Vector3 startVelocity = {};                  ///< body velocity (her frame) at entry
  float timer = 0.0f;                          ///< frames since entry
  float stamp = kNoStamp;                      ///< timer at the first successful re-aim
  float stickHeading = 0.0f;                   ///< her heading at entry, in (-pi, pi]
  Markup* targetMarkup = nullptr;              ///< the live candidate markup at entry
};

/// Controller `ctx`'s player's retarget record; null without a player.
RetargetRecord* GetRetargetRecord(const StateControl* ctx);
/// Entry 85 Enter.
void Retarget_Begin(StateControl* ctx);
/// Entry 85 Update.
void Retarget_Update(StateControl* ctx);

}  // namespace zyn
