#include "game/player/grapple/GrappleActivityState.h"

#include "game/player/statecontrol/PlayerActivityData.h"

namespace zyn {

void GrappleActivityState::ClearScratch() {
  flags = 0;
  word1 = 0;
  counter = 0;
  for (uint32_t& word : afterCounter) word = 0;
  afterByte = 0;
  stamp = 0;
  motionParameter = 0.0f;
  swingDistance = 0.0f;
  pullCounters[0] = pullCounters[1] = 0;
}

GrappleActivityState* GetGrappleState(const StateControl* ctx) {
  PlayerActivityData* data = GetActivityData(ctx);
  return data != nullptr ? &data->grapple : nullptr;
}

}  // namespace zyn
