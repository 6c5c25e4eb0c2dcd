// What level logic reads and sets on the conductor: battle intensity by key, the suppression
// value, the wave target, taking a spawn group's NPCs away, and the ids that groups list.

#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "game/components/families/FamilyDespawn.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"

namespace {

/// A player character's id in the groups.
constexpr int32_t kPlayerSightKind = 10;

}  // namespace

int32_t BattleConductor::Intensity(int32_t key) const {
  const auto found = intensityTable_.find(key);
  return found != intensityTable_.end() ? found->second : 0;
}

void BattleConductor::SetIntensity(int32_t key, int32_t value) {
  intensityTable_[key] = value;
  if (value > intensityPeak_.value) intensityPeak_ = {value, key};
}

void BattleConductor::SetWaveTarget(const zyn::Vector3& position) {
  waveTarget_ = position;
  controlFlags = static_cast<uint8_t>(controlFlags | kWaveTargetSet);
}

void BattleConductor::ClearWaveTarget() {
  waveTarget_ = {0.0f, 0.0f, 0.0f, 0.0f};
  controlFlags = static_cast<uint8_t>(controlFlags & ~kWaveTargetSet);
}

int32_t BattleConductor::AverageIntensity() const {
  if (intensityTable_.empty()) return 0;
  int64_t sum = 0;
  for (const auto& [key, value] : intensityTable_) sum += value;
  return static_cast<int32_t>(sum / static_cast<int64_t>(intensityTable_.size()));
}

void BattleConductor::SetSuppression(int32_t value) {
  suppression_ = value;
  for (uint32_t i = 0; i < individualCount_; ++i) {
    NpcComponent* npc = GetInstanceNpcComponent(GetIndividualAt(i));
    if (npc == nullptr) continue;
    npc->suppressed = false;
    npc->suppressorHandle = {0, 0};
  }
}

uint32_t BattleConductor::DespawnGroup(int32_t group) {
  zyn::Instance* gone[kMaxIndividuals];
  uint32_t count = 0;
  for (uint32_t i = 0; i < individualCount_ && count < kMaxIndividuals; ++i) {
    zyn::Instance* instance = GetIndividualAt(i);
    const NpcComponent* npc = GetInstanceNpcComponent(instance);
    if (npc != nullptr && (group < 0 || npc->spawnGroupId == group)) gone[count++] = instance;
  }
  // Collected first: a despawn may change the individual list.
  for (uint32_t i = 0; i < count; ++i) zyn::Despawn(*gone[i]);
  return count;
}

int32_t SightKind(const zyn::Instance* instance) {
  if (instance == nullptr) return 0;
  if ((instance->flags & zyn::Instance::kPlayerFlag) != 0) return kPlayerSightKind;
  const NpcComponent* npc = GetInstanceNpcComponent(instance);
  return npc != nullptr && npc->npcData != nullptr ? npc->npcData->battleClassId : 0;
}
