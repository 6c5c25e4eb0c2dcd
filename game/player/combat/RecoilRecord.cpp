/*
 * Sums the kicks of a burst and trims that sum as her own aim takes part of the rise back.
 */
#include "game/player/combat/RecoilRecord.h"

#include <algorithm>

namespace zyn {

void RecoilRecord::AddKick(float vertical, float horizontal) {
  ++shotCounter;
  ++horizontalShots;
  recoveryAmount += vertical;
  horizontalOffset += horizontal;
}

void RecoilRecord::Recover() {
  const float start = startPitch;
  Reset();
  startPitch = start;
}

void RecoilRecord::RecoverFromAim(float aimPitch) {
  const float left = aimPitch - startPitch;
  recoveryAmount = recoveryAmount < 0.0f ? std::clamp(left, recoveryAmount, 0.0f)
                                         : std::clamp(left, 0.0f, recoveryAmount);
}

}  // namespace zyn
