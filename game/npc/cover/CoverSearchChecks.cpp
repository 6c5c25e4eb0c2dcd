/*
 * Answers the costly questions of a cover search by handing each to the system that knows: a sight
 * query built here, the battle conductor, the mover steps or the NPC's component. No state is kept
 * between calls. The slot at the end starts with these answers as its default.
 */
#include "game/npc/cover/CoverSearchChecks.h"

#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcMovementSteps.h"
#include "game/npc/senses/NpcSightQuery.h"

bool DefaultCoverSearchChecks::SeesThreatFrom(NpcComponent& npc, const zyn::Vector3& point, const NpcCoverPose* pose,
                                              zyn::Instance& threat, float range) {
  // The line starts at the point raised by a height, not by the NPC's eye marker.
  static constexpr uint32_t kNoMarker = 0xFF;
  NpcSightQuery query;
  query.Init(npc.instance, &threat);
  query.flags |= NpcSightQuery::kExplicitStart | NpcSightQuery::kNoJitter;
  query.start = point;
  // The query holds the address, not the value, so the constant has static storage.
  query.eyeMarker = &kNoMarker;
  // A pose's offsets lie in the frame of the cover, which the check is not given: only their
  // heights are taken.
  const float* offsets = pose != nullptr ? pose->offsets.Get() : nullptr;
  // A count of 0 covers both a missing pose and a pose without offsets, and selects the single
  // test at the end.
  const uint32_t count = offsets != nullptr ? pose->offsetCount : 0;
  for (uint32_t i = 0; i < count; ++i) {
    query.eyeHeight = offsets[i * kCoverPoseOffsetFloats + 2];
    if (query.Test(nullptr)) return true;
  }
  // Offsets that were tried have the last word; `range` does not serve as one more height.
  if (count > 0) return false;
  query.eyeHeight = range;
  return query.Test(nullptr);
}

bool DefaultCoverSearchChecks::AllyNear(NpcComponent& npc, const zyn::Vector3& point, float radius) {
  return BattleConductor::Get().IsAllyNear(npc.instance, point, radius);
}

bool DefaultCoverSearchChecks::ProjectOntoGraph(NpcComponent& npc, const zyn::Vector3& point, zyn::Vector3* out) {
  return GetNpcMovementSteps().ProjectOntoGraph(npc, point, out);
}

bool DefaultCoverSearchChecks::Reachable(NpcComponent& npc, const zyn::Vector3& from, const zyn::Vector3& to,
                                         const NpcCoverPathParams& limits, const zyn::Vector3* danger,
                                         float dangerRadius) {
  // The danger point sits between the walk limit and the length factor. Numeric arguments convert
  // silently, so a swapped pair would still compile.
  return npc.CanReach(from, to, limits.maxWalks, danger, limits.lengthFactor, limits.maxLinks, dangerRadius);
}

zyn::ServiceSlot<CoverSearchChecks>& CoverSearchChecksSlot() {
  // Declared before the slot that refers to it, so it is built first and destroyed last.
  static DefaultCoverSearchChecks least;
  static zyn::ServiceSlot<CoverSearchChecks> slot(least);
  return slot;
}
