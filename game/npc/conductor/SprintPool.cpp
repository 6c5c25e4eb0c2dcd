// The conductor's pool of sprint stamps: a few NPCs at a time may start a sprint burst, each
// stamp usable again once the interval has passed since it was taken.
#include <algorithm>

#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"

void BattleConductor::SetSprintPool(uint32_t count, float intervalSeconds) {
  sprintCount_ = std::min(count, kMaxSprints);
  sprintIntervalMs_ = NpcMsOf(intervalSeconds);
  for (uint32_t i = 0; i < kMaxSprints; ++i) sprintStampUsed_[i] = false;
}

bool BattleConductor::RequestSprint(uint32_t now) {
  for (uint32_t i = 0; i < sprintCount_; ++i) {
    // A stamp never taken is free; a taken one once the interval has run (read across the wrap).
    if (sprintStampUsed_[i] && now - sprintStamps_[i] <= sprintIntervalMs_) continue;
    sprintStamps_[i] = now;
    sprintStampUsed_[i] = true;
    return true;
  }
  return false;
}
