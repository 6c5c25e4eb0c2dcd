// The native goal checks that walk the NPC into the cover point it is checking, and that
// send a ranged fighter into cover.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/cover/CoverQuery.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/goap/GoapArgumentForms.h"
#include "game/npc/goap/GoapGoalChecks.h"
#include "game/npc/goap/GoapGoalWords.h"
#include "game/npc/interact/NpcUsedObjects.h"
#include "game/npc/senses/NpcInteractionOffers.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/npc/squads/NpcSquads.h"
#include "game/npc/targeting/NpcTargetingData.h"

namespace {

/// The give-up distance of the move into cover, as a factor of the distance to it.
constexpr float kCoverGiveUpFactor = 2.5f;
/// The near radius of a cover's approach, its default arrival band.
constexpr uint32_t kNearApproachRadius = 2;

/// The cover check ends: the checked point is let go.
void DropCoverCheck(NpcComponent& npc) {
  npc.coverCheckArmed = false;
  npc.coverRefs[NpcComponent::kCheckedCover] = {};
}

}  // namespace

bool NpcComponent::IsPointInFire(const zyn::Vector3&) const { return false; }

bool TakeCover(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return false;
  if (HasExclusiveRequest(*npc) || !IsCarefree(*npc) || !npc->coverCheckArmed) return false;
  const NpcCoverRef checked = npc->coverRefs[NpcComponent::kCheckedCover];
  const zyn::CoverPoint* cover = ResolveNpcCover(checked);
  const uint32_t now = NpcNow();
  if (cover == nullptr || !IsCoverPointAvailable(cover, npc->instance, now)) {
    DropCoverCheck(*npc);
    return false;
  }
  const bool atThatCover = npc->inCover && npc->GetCurrentCoverPoint() == cover;
  if (npc->coverCheckActive && atThatCover && npc->CheckCover(true)) return false;
  // A cover point offers no approach point of its own: the NPC walks to the point.
  const zyn::Vector3 approach = CoverPointPosition(*cover);
  const NpcData& data = *npc->npcData;
  const float there = ReadNpcWord<float>(data, kNpcCoverThereOffset);
  const float d2 = zyn::DistanceSquared3(npc->instance->position, approach);
  if (atThatCover && d2 <= there * there) return false;
  if ((data.guardFlags & NpcData::kCoverSquadRelease) != 0 && npc->GetSquadInstance() != nullptr) npc->FollowSquad(false);
  const zyn::CoverDescriptor* descriptor = cover->descriptor.Get();
  if (descriptor == nullptr) return false;
  if ((data.flags & NpcData::kFireImmune) == 0 && npc->IsPointInFire(approach)) {
    DropCoverCheck(*npc);
    return false;
  }
  GOAP::MoveRequirement& move = GOAP::MoveRequirementOf(goal);
  move.Reset();
  move.position = approach;
  move.flags |= GOAP::MoveRequirement::kFixedPosition;
  move.minDistance = 0.0f;
  move.maxDistance = descriptor->approachRadii[kNearApproachRadius];
  move.giveUpDistance = kCoverGiveUpFactor * std::sqrt(d2);
  move.markupUnit = checked.unitId;
  move.markupIndex = checked.index;
  move.flags3 |= GOAP::MoveRequirement::kMarkupDestination;
  const bool run = (data.guardFlags & NpcData::kCoverRun) != 0;
  move.flags2 = static_cast<uint8_t>(move.flags2 | GOAP::MoveRequirement::kNoTargetFacing |
                                     (run ? GOAP::MoveRequirement::kRun : GOAP::MoveRequirement::kNoDistanceRun));
  return true;
}

namespace {

/// The ranged-cover arguments once a cover is chosen: the stay, the threat distance, the gaze
/// gate and whether a suppressed NPC stays.
void FillRangedCover(const NpcData& data, uint32_t flags, GOAP::CoverArguments& cover) {
  cover.minTime = ReadNpcWord<float>(data, kNpcRangedCoverMinTimeOffset);
  cover.maxTime = ReadNpcWord<float>(data, kNpcRangedCoverMaxTimeOffset);
  cover.minThreatDistance = ReadNpcWord<float>(data, kNpcRangedCoverThreatDistanceOffset);
  cover.exposureGate = ReadNpcWord<float>(data, kNpcRangedCoverExposureOffset) * SenSys::kDegreesToRadians;
  if ((flags & kNpcRangedCoverStaysSuppressed) != 0) cover.coverFlags |= GOAP::CoverArguments::kStayWhileSuppressed;
}

/// A newly spawned NPC searches cover from its feet for this long (ms): no inner distance.
constexpr uint32_t kFreshSpawnMs = 5000;
/// A shielded ally stands in the line of fire when it lies within this elevation (radians).
constexpr float kShieldAimLimit = 0.2617994f;

/// The instance the NPC measures its cover from: the subject, or the object it uses first when
/// that use is full. Null when the NPC is at such an object but may not leave it for cover.
zyn::Instance* CoverReference(const NpcComponent& npc, zyn::Instance& subject) {
  if (npc.usedObjects.count == 0 || (npc.usedObjects.entries[0].flags & NpcUsedObject::kPrimary) == 0) return &subject;
  if (!npc.rangedCoverWhileUsing) return nullptr;
  zyn::Instance* object = zyn::GetInstance(npc.usedObjects.entries[0].object);
  NpcInteractionOffer offer;
  if (object != nullptr &&
      GetNpcInteractionOffers().Find(*object, npc.npcData->battleClassId, kNpcFollowInteraction, &offer) &&
      offer.CountsAsFull(npc.npcData->interactionCountLimit))
    return object;
  return &subject;
}

/// The nearest live friendly NPC carrying a shield between the inner distance and `reach`,
/// ahead of the NPC within `angle` and level enough to aim past; a later, equally near one wins.
NpcComponent* NearestShieldedAlly(NpcComponent& npc, float inner, float reach, float angle) {
  const BattleConductor& conductor = BattleConductor::Get();
  NpcComponent* chosen = nullptr;
  float chosenSq = 0.0f;
  for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i) {
    zyn::Instance* individual = conductor.GetIndividualAt(i);
    NpcComponent* ally = GetInstanceNpcComponent(individual);
    if (ally == nullptr || ally == &npc || ally->dead || !ally->shieldPresent || !npc.IsFriendlyTo(individual))
      continue;
    const float d2 = zyn::DistanceSquared3(npc.instance->position, individual->position);
    if (d2 < inner * inner || d2 > reach * reach) continue;
    if (std::fabs(npc.GetFacingAngleTo(individual->position)) > angle) continue;
    if (std::fabs(npc.GetAimAngleTo(individual->position, true)) > kShieldAimLimit) continue;
    if (chosen != nullptr && d2 > chosenSq) continue;
    chosen = ally;
    chosenSq = d2;
  }
  return chosen;
}

/// The search kind for a threat rating: plain for a threat, flanking points when the NPC
/// flanks (2: only them, 3: preferred).
int32_t CoverKindForRating(int32_t rating) {
  return rating == CoverQuery::kFlankOnly || rating == CoverQuery::kPreferFlank ? rating : CoverQuery::kPlain;
}

}  // namespace

bool SearchRangedCover(NpcComponent& npc, zyn::Instance& subject, zyn::Instance& threat, int32_t rating,
                       GoapActionParams& goal) {
  if (npc.npcData == nullptr || npc.instance == nullptr || rating == 0) return false;
  const NpcData& data = *npc.npcData;
  GOAP::CoverArguments& cover = GOAP::CoverArgumentsOf(goal);
  cover.Reset();
  zyn::Instance* reference = CoverReference(npc, subject);
  if (reference == nullptr) return false;
  const float reach = std::sqrt(zyn::DistanceSquared3(npc.instance->position, reference->position));
  const float threatDistance = ReadNpcWord<float>(data, kNpcRangedCoverThreatDistanceOffset);
  if (reach < threatDistance) return false;
  const bool fromFeet = npc.combatFlags.incapacitated || NpcNow() - npc.spawnTime < kFreshSpawnMs;
  const float inner = fromFeet ? 0.0f : ReadNpcWord<float>(data, kNpcRangedCoverInnerOffset);
  if (!(reach > inner)) return false;
  const float angle = ReadNpcWord<float>(data, kNpcRangedCoverAngleOffset) * SenSys::kDegreesToRadians;

  CoverQuery query;
  query.Setup(npc.instance, &threat, inner, reach, 1, threatDistance,
              reach + ReadNpcWord<float>(data, kNpcRangedCoverFurtherOffset));
  query.angleLimit = angle;
  query.yawWeight = ReadNpcWord<float>(data, kNpcRangedCoverYawWeightOffset);
  query.randomFactor = ReadNpcWord<float>(data, kNpcRangedCoverRandomOffset);
  query.spawnGroup = npc.spawnGroupId;
  query.kind = CoverKindForRating(rating);
  const uint32_t flags = ReadNpcWord<uint32_t>(data, kNpcRangedCoverFlagsOffset);
  if (zyn::CoverPoint* point = query.Find()) {
    if (point == npc.GetCurrentCoverPoint()) return false;
    cover.coverUnit = query.resultRef[0];
    cover.coverIndex = query.resultRef[1];
    FillRangedCover(data, flags, cover);
    return true;
  }
  NpcComponent* ally = NearestShieldedAlly(npc, inner, reach, angle);
  if (ally == nullptr) return false;
  cover.coverInstance = ally->instance->handle;
  cover.coverFlags |= GOAP::CoverArguments::kBehindInstance;
  FillRangedCover(data, flags, cover);
  return true;
}

bool RangedCover(GoapAgent& agent, GoapActionParams& goal) {
  NpcComponent* npc = AgentNpc(agent);
  if (npc == nullptr || npc->npcData == nullptr || npc->instance == nullptr) return false;
  const NpcData& data = *npc->npcData;
  const uint32_t flags = ReadNpcWord<uint32_t>(data, kNpcRangedCoverFlagsOffset);
  if ((flags & kNpcRangedCoverOn) == 0 || !FreeToMove(*npc, true)) return false;
  if ((flags & kNpcRangedCoverNoShield) != 0 && npc->shieldPresent) return false;
  GOAP::CoverArguments& cover = GOAP::CoverArgumentsOf(goal);
  cover.Reset();
  const NpcCoverRef approached = npc->coverRefs[NpcComponent::kApproachedCover];
  if (ResolveNpcCover(approached) != nullptr) {
    cover.coverUnit = approached.unitId;
    cover.coverIndex = approached.index;
    FillRangedCover(data, flags, cover);
    return true;
  }
  zyn::Instance* squad = npc->GetSquadInstance();
  zyn::Instance* subject = squad != nullptr ? GetNpcSquads().Target(*squad) : nullptr;
  if (subject == nullptr) subject = npc->GetTarget();
  zyn::Instance* substitute = nullptr;
  if (subject == nullptr) return false;
  const int32_t rating = npc->RateTargetThreat(subject, false, &substitute);
  return SearchRangedCover(*npc, *subject, substitute != nullptr ? *substitute : *subject, rating, goal);
}
