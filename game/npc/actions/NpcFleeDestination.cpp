// Where a fleeing NPC runs: a searched flee point or its cover when its definition asks for
// one and the threat is an instance, else a point away from the threat (FleeGeometry.h),
// projected onto the NPC's navigation.
#include <algorithm>

#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/FleeGeometry.h"
#include "game/npc/cover/CoverQuery.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace {

/// The threat band of the search: from the larger of the subject's distance less this and
/// this share of it.
constexpr float kThreatBandSlack = 100.0f;
constexpr float kThreatBandShare = 0.9f;
/// The search's angle modes: the cover variant's, and the flee points'.
constexpr int32_t kCoverAngleMode = 0;
constexpr int32_t kFleePointAngleMode = 2;

enum class FleeSearch { kNone, kFleePoints, kCover };

/// The search the definition asks for, with its radii.
FleeSearch ChooseSearch(const NpcComponent& npc, float* r1, float* r2) {
  const NpcData& data = *npc.npcData;
  *r1 = data.flee.pointMin;
  *r2 = data.flee.pointMax;
  if (npc.commands.speedBoost && (data.boostFleeFlags & NpcData::kBoostFleeSearch) != 0) {
    *r1 = data.boostFleePointMin;
    *r2 = data.boostFleePointMax;
    return FleeSearch::kFleePoints;
  }
  if ((data.focusOptions & NpcData::kFleeToCoverWhenUnreachable) != 0 && npc.sighting.targetUnreachable) {
    *r1 = 0.0f;
    return FleeSearch::kCover;
  }
  return (data.focusOptions & NpcData::kFleeSearchesPoints) != 0 ? FleeSearch::kFleePoints : FleeSearch::kNone;
}

/// The searched point's position; false when the search finds none.
bool SearchFleePoint(NpcComponent& npc, zyn::Instance& subject, FleeSearch search, float r1, float r2,
                     zyn::Vector3* out) {
  const bool cover = search == FleeSearch::kCover;
  if (cover) {
    if (const zyn::CoverPoint* held = npc.GetCurrentCoverPoint()) {
      *out = CoverPointPosition(*held);
      return true;
    }
  }
  const float d = npc.GetTargetInfo(subject).distance;
  const float m = std::max(d - kThreatBandSlack, kThreatBandShare * d);
  CoverQuery query;
  query.Setup(npc.instance, &subject, r1, r2, cover ? kCoverAngleMode : kFleePointAngleMode, m, m + r2);
  query.spawnGroup = npc.spawnGroupId;
  query.kind = cover ? CoverQuery::kPreferFlank : CoverQuery::kPlain;
  query.requireTypeD = cover ? 0 : 1;  // a flee point carries descriptor bit 4
  const zyn::CoverPoint* found = query.Find();
  if (found == nullptr) return false;
  if (cover) npc.EnterCover({query.resultRef[0], query.resultRef[1]});
  *out = CoverPointPosition(*found);
  return true;
}

/// Where the run is measured from: the squad's centre for a follower of a squad whose script
/// suspended its attacks, else the NPC.
zyn::Vector3 FleeBase(const NpcComponent& npc) {
  if (npc.commands.squadFollow || npc.commands.squadFollowRefused) {
    const Squad* squad = GetSquadOfInstance(npc.GetSquadInstance());
    if (squad != nullptr && squad->attacksSuspended) return squad->Centroid(true);
  }
  return npc.instance->position;
}

/// Seconds the NPC's state control has run (0 without one).
float StateControlSeconds(const NpcComponent& npc) {
  const zyn::StateControl* main = npc.stateControl != nullptr ? npc.stateControl->Controller(0) : nullptr;
  return main != nullptr ? main->runningTime : 0.0f;
}

}  // namespace

zyn::Vector3 NpcComponent::FindFleeDestination(zyn::Instance* subject, const zyn::Vector3& threatPoint) {
  if (subject != nullptr) {
    float r1 = 0.0f, r2 = 0.0f;
    const FleeSearch search = ChooseSearch(*this, &r1, &r2);
    zyn::Vector3 found;
    if (search != FleeSearch::kNone && SearchFleePoint(*this, *subject, search, r1, r2, &found)) return found;
  }
  const FleeProjection project = [this](const zyn::Vector3& point) {
    zyn::Vector3 onNavigation = point;
    ProjectionDistanceSq(point, &onNavigation, 0.0f);
    return onNavigation;
  };
  return FleeDestinationAway(instance->position, FleeBase(*this), threatPoint, GetForward(),
                             StateControlSeconds(*this), npcData->focusRange, project);
}
