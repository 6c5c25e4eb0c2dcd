// What level logic changes of the conductor directly: the assault limit, the suppression mode,
// and spawns at spawn points or near an instance for the conductor's fights.

#include <algorithm>
#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/population/PopulationHelpers.h"
#include "game/npc/population/SpawnList.h"

namespace {

/// Spawns near an instance take points out of sight first, then hidden ones, then those a
/// player sees, each within the same reach.
constexpr SpawnProximity kNearInstanceWindows = {
    .seenMin = 1500.0f, .seenMax = 4000.0f, .hiddenMin = 600.0f, .hiddenMax = 4000.0f,
    .offscreenMin = 300.0f, .offscreenMax = 4000.0f};

}  // namespace

void BattleConductor::SetAssaultLimit(int32_t limit) {
  baseAssaultLimit_ = static_cast<uint8_t>(std::clamp<int32_t>(limit, 0, kMaxAssaulters));
}

void BattleConductor::SetSuppressionMode(uint32_t mode) {
  suppressionMode = mode;
  SetSuppression(suppression_);
}

bool BattleConductor::IsSpawnPointFree(zyn::UseRecord& point) {
  SpawnSlot* slot = nullptr;
  return SpawnMarkupUsable(point, &slot, kNoSpawnKey);
}

zyn::Instance* BattleConductor::SpawnAtPoint(zyn::UseRecord& point, const SpawnList& description, uint16_t unitId,
                                             int32_t maxCount, SpawnedHandles* out, int32_t group, bool activate,
                                             int32_t activateArg1, int32_t activateArg2) {
  return SpawnListAtMarkup(point, description, unitId, maxCount, out, group, activate, activateArg1, activateArg2);
}

zyn::Instance* BattleConductor::SpawnNearInstance(const zyn::Instance& near, const SpawnList& description,
                                                  const SpawnProximity& windows, int32_t maxCount,
                                                  SpawnedHandles* out, int32_t group, bool activate,
                                                  int32_t activateArg1, int32_t activateArg2) {
  return SpawnListInRegion(near.position, description, population::CurrentUnitOf(near), windows, maxCount, out, group,
                           activate, activateArg1, activateArg2);
}

const SpawnProximity& BattleConductor::NearInstanceSpawnWindows() { return kNearInstanceWindows; }
