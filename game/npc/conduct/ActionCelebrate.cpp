/*
 * Runs the celebration of a recent hit, tested while planning, at the start and during the
 * performance. Precondition merely asks the conductor for the slot; CheckStart takes it and
 * measures the distance again, as both may have changed since planning. CheckStart also records
 * the health that CheckUpdate compares with, so it has to come first.
 */
#include "game/npc/conduct/ActionCelebrate.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapGoalChecks.h"

namespace {

float HealthOf(const zyn::Instance& instance) {
  const zyn::HealthComponent* health = zyn::FindHealthComponent(&instance);
  // An NPC without a health component reads 0 at the start and later, so it does not count as
  // hurt.
  return health != nullptr ? static_cast<float>(health->currentHealth) : 0.0f;
}

bool WithinBand(float distance, const NpcData& data) {
  return distance >= data.celebrationBandMin && distance <= data.celebrationBandMax;
}

}  // namespace

bool Action_Celebrate::Precondition(GoapAgent& agent, const GoapActionParams& wanted, GoapActionParams&, float&) {
  NpcComponent* npc = AgentNpc(agent);
  zyn::Instance* subject = zyn::GetInstance(GOAP::InstanceGoalOf(wanted).subject);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr || subject == nullptr) return false;
  if (!BattleConductor::Get().RequestAttackChannel(npc->instance, subject, kCelebrationSlot,
                                                   AttackChannelMode::kAskOnly, false, -1.0f))
    return false;
  const NpcData& data = *npc->npcData;
  if (!WithinBand(npc->GetTargetInfo(*subject).distance, data)) return false;
  const NpcMeleeHits::Victim* hit = npc->FindRecentHit(subject);
  if (hit == nullptr || static_cast<float>(hit->amount) < data.celebrationLeastHit) return false;
  // Without the definition's bit a heavy enough hit will do; with it the hit must carry its own
  // flag too.
  return (data.celebrationFlags & NpcData::kCelebrationNeedsHitFlag) == 0 || hit->flagged;
}

PerformanceAction::Tuning Action_Celebrate::KindTuning(const NpcData& data) const {
  return Tuning{data.celebrationPerformances, data.celebrationBarSeconds, data.celebrationRequest,
                data.celebrationBandMax};
}

int32_t Action_Celebrate::CheckStart(NpcComponent& npc, zyn::Instance& subject) {
  if (!BattleConductor::Get().RequestAttackChannel(npc.instance, &subject, kCelebrationSlot,
                                                   AttackChannelMode::kTakeBriefly, false, -1.0f))
    return kFailed;
  if (!WithinBand(npc.GetTargetInfo(subject).distance, *npc.npcData)) return kFailed;
  startHealth_ = HealthOf(*npc.instance);
  return kRunning;
}

int32_t Action_Celebrate::CheckUpdate(NpcComponent& npc, zyn::Instance& subject) {
  // The starting health is not raised by healing: begun at 100 and healed to 120, a blow down to
  // 105 does not end the celebration.
  if (HealthOf(*npc.instance) < startHealth_) {
    performCount_ = 0;
    requestPending_ = 0;
    AvoidFor(kHurtBarSeconds);
    return kFailed;
  }
  const NpcData& data = *npc.npcData;
  // Just the near edge is tested here, and only for definitions that ask for it; InRange deals
  // with the far edge.
  if ((data.celebrationFlags & NpcData::kCelebrationEndsNear) != 0 &&
      npc.GetTargetInfo(subject).distance < data.celebrationBandMin)
    return kFailed;
  return kRunning;
}

bool Action_Celebrate::InRange(NpcComponent& npc, zyn::Instance& subject, const Tuning& tuning) const {
  // The slack lets the subject drift a little past the band it had to be in at the start: a far
  // end of 400 holds up to 420.
  return npc.GetTargetInfo(subject).distance <= kRangeSlack * tuning.range;
}
