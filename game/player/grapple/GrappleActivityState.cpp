/*
 * Resets the scratch part of the grapple record and finds that record behind a state control; the
 * velocities, lead record and rope fields outlast a clear.
 */
#include "game/player/grapple/GrappleActivityState.h"

#include "game/player/statecontrol/PlayerActivityData.h"

namespace zyn {

void GrappleActivityState::ClearScratch() {
  flags = 0;
  pushBackCounter = 0;
  counter = 0;
  turnWord = 0;
  stick = {};
  stamp = 0;
  motionParameter = 0.0f;
  swingDistance = 0.0f;
  tensionEaseCounter = stillCounter = stallCounter = 0;
  wallRunStart = 0;
  spareFloat = 0.0f;
}

GrappleActivityState* GetGrappleState(const StateControl* ctx) {
  PlayerActivityData* data = GetActivityData(ctx);
  return data != nullptr ? &data->grapple : nullptr;
}

}  // namespace zyn
