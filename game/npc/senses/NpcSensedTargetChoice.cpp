// The senses' part of the target choice: the best hostile instance among those the NPC
// remembers seeing, weighed against the target it holds so that a slightly better candidate
// does not make it switch back and forth.
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/SenseSystem.h"

namespace {

/// `NpcData::targetFlags`: the re-evaluation request lasts for one choice only.
constexpr uint32_t kClearReevaluation = 0x2;

}  // namespace

float NpcComponent::SensedTargetScore(const zyn::Instance& candidate) const {
  const float dx = candidate.position.x - instance->position.x;
  const float dy = candidate.position.y - instance->position.y;
  const float dz = candidate.position.z - instance->position.z;
  return dx * dx + dy * dy + dz * dz;
}

zyn::Instance* NpcComponent::ChooseSensedTarget() {
  if (instance == nullptr || npcData == nullptr) return nullptr;
  zyn::Instance* current = GetTarget();
  zyn::Instance* best = nullptr;
  float bestScore = 0.0f;
  float currentScore = 0.0f;
  bool currentIsCandidate = false;
  for (uint32_t i = 0; i < senses.EntryCount(); ++i) {
    const SenSys::SenseMemoryEntry& entry = senses.EntryAt(i);
    if (entry.kind != SenSys::kSenseSeen) continue;
    zyn::Instance* candidate = zyn::GetInstance(entry.instance);
    if (candidate == nullptr || candidate == instance || !IsHostileTo(candidate)) continue;
    const float score = SensedTargetScore(*candidate);
    if (candidate == current) {
      currentIsCandidate = true;
      currentScore = score;
    }
    if (best == nullptr || score < bestScore) {
      best = candidate;
      bestScore = score;
    }
  }
  const bool switchTarget =
      reevaluateTarget || !currentIsCandidate || currentScore - bestScore > npcData->targetHysteresis;
  if ((npcData->targetFlags & kClearReevaluation) != 0) reevaluateTarget = false;
  return switchTarget ? best : current;
}
