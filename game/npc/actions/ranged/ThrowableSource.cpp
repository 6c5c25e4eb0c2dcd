// The throwable source a tossing NPC takes from: among what its senses remember, the nearest
// source within its search range, or, within its near range, the one most in front of it.
#include "game/npc/actions/ranged/ThrowableSource.h"

#include <cmath>

#include "engine/core/math/Vector.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/ThrowableSourceInteraction.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/senses/SenseSystem.h"

namespace {

constexpr float kPi = 3.1415927f;

/// Whether the NPC's planner may plan the ranged attack: its domain has the row and the row
/// is not switched off.
bool PlansRangedAttack(const NpcComponent& npc) {
  const GoapAgent* agent = npc.GetGoapAgent();
  if (agent == nullptr) return false;
  const int32_t row = agent->FindActionRowByClass(static_cast<int8_t>(GOAP::kActionAttackToss));
  return row >= 0 && agent->IsActionEnabled(row);
}

}  // namespace

const zyn::ThrowableSourceInteraction* ThrowableSourceOf(const NpcComponent& npc, zyn::Instance* object) {
  const zyn::InteractionRecord* record =
      npc.FindInteraction(object, static_cast<int32_t>(zyn::kThrowableSourceInteractionId));
  return record != nullptr ? reinterpret_cast<const zyn::ThrowableSourceInteraction*>(record) : nullptr;
}

zyn::Instance* NpcComponent::FindThrowableSource() {
  if (instance == nullptr || npcData == nullptr || !PlansRangedAttack(*this)) return nullptr;
  float bound = npcData->tossSearchRange * npcData->tossSearchRange;
  const float nearSquared = npcData->tossNearRange * npcData->tossNearRange;
  float bestAngle = kPi;
  zyn::Instance* best = nullptr;
  senses.ExpireEntries();
  if (sensingEnabled) {
    if ((senses.flags & SenSys::SenseSystem::kFastSweep) != 0) senses.SweepRegistered(SenSys::kSenseEveryKind);
    else senses.SweepNearby(SenSys::kSenseEveryKind);
  }
  for (uint32_t i = 0; i < senses.EntryCount(); ++i) {
    zyn::Instance* object = zyn::GetInstance(senses.EntryAt(i).instance);
    if (object == nullptr || object == instance) continue;
    const zyn::ThrowableSourceInteraction* source = ThrowableSourceOf(*this, object);
    if (source == nullptr || !source->CanBeTaken()) continue;
    const float q = zyn::DistanceSquared3(instance->position, object->position);
    if (!(q <= bound)) continue;
    if (q > nearSquared) {
      best = object;
      bound = q;
      continue;
    }
    // Within the near range the one most in front wins, and only near ones compete after it.
    const float angle = std::fabs(GetFacingAngleTo(object->position));
    if (angle <= bestAngle) {
      best = object;
      bestAngle = angle;
      bound = nearSquared;
    }
  }
  return best;
}
