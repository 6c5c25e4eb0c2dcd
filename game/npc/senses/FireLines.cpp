// The tests built from sight lines that ask about characters near a line: a friendly in the
// line of fire, a move segment clear of characters, and the rating of a spot to shoot from.
#include <algorithm>
#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSteps.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/player/senses/SenseWorld.h"

namespace {

// Characters are tested this high above their position (their chest).
constexpr float kCharacterTestHeight = 150.0f;
// A long line leaves out this much at the muzzle and at the target.
constexpr float kLineMargin = 75.0f;
// Shorter lines are tested whole: taking 75 off both ends of a line of 140 would turn it back to
// front.
constexpr float kLongLine = 200.0f;
// The state-control entry under which a friendly is left out of the search.
constexpr uint32_t kLeftOutOfFireLinesEntry = 304;
// A move segment must keep this far from characters (plus an NPC's radius).
constexpr float kSegmentClearance = 50.0f;
// The firing-spot rating.
constexpr float kSpotCastMargin = 50.0f;
// Together with kSpotCastMargin this means a way blocked nearer than 80 units makes the spot
// unusable: 79 leaves 29, 80 leaves 30.
constexpr float kLeastSpotStretch = 30.0f;
constexpr float kSpotNavigableRadius = 45.0f;
constexpr uint8_t kNearMissInAssault = 0x08;  // of assaultOptions
constexpr float kAnyShare = 0.0f;  // the near-miss rule's own shares
// The ratings rise with the quality of the spot, from -1 for unusable to 2 for a clear shot.
constexpr int32_t kSpotUnusable = -1;
constexpr int32_t kSpotNoShot = 0;
constexpr int32_t kSpotNearMiss = 1;
constexpr int32_t kSpotClearShot = 2;

zyn::Vector3 Raised(const zyn::Vector3& p, float height) { return {p.x, p.y, p.z + height, 0.0f}; }

}  // namespace

// Tests the segment from the muzzle, or from the explicit start, to the target's chest against
// each friendly in turn. It stops at the first one found in the conductor's order, which need not
// be the nearest. The out point is written only when the answer is true.
bool NpcComponent::FindFriendlyInLineOfFire(zyn::Instance* lineTarget, const MuzzleMarker* muzzleMarker,
                                            float predictSeconds, zyn::Vector3* outPoint, bool includeSpeedBoosted,
                                            float radius, float maxDistance, const zyn::Vector3* explicitStart) const {
  (void)includeSpeedBoosted;  // no NPC of this game is speed-boosted
  if (lineTarget == nullptr || instance == nullptr) return false;
  NpcSightQuery query;
  // The query has no target because it only supplies the start point here; its sight test is not
  // run.
  query.Init(instance, nullptr);
  query.flags |= NpcSightQuery::kBodyShape;
  if (explicitStart != nullptr) {
    query.flags |= NpcSightQuery::kExplicitStart;
    query.start = *explicitStart;
  } else {
    query.muzzleMarker = muzzleMarker;
  }
  zyn::Vector3 s = query.GetStartPoint();
  zyn::Vector3 e = Raised(lineTarget->position, kCharacterTestHeight);
  zyn::Vector3 d = {e.x - s.x, e.y - s.y, e.z - s.z, 0.0f};
  float length = d.Length();
  if (length > 1.0f) d = {d.x / length, d.y / length, d.z / length, 0.0f};
  // A maxDistance of 0 or less means no limit. With a limit of 1000 and a length of 1500, the end
  // moves back 500 along the line.
  if (maxDistance > 0.0f && length > maxDistance) {
    const float cut = length - maxDistance;
    e = {e.x - cut * d.x, e.y - cut * d.y, e.z - cut * d.z, 0.0f};
    length = maxDistance;
  }
  if (length > kLongLine) {
    // The end is trimmed only without a limit. A line of 300 is tested from 75 to 225; cut to a
    // limit of 250, it is tested from 75 to 250.
    if (maxDistance <= 0.0f) e = {e.x - kLineMargin * d.x, e.y - kLineMargin * d.y, e.z - kLineMargin * d.z, 0.0f};
    s = {s.x + kLineMargin * d.x, s.y + kLineMargin * d.y, s.z + kLineMargin * d.z, 0.0f};
  }
  const BattleConductor& conductor = BattleConductor::Get();
  for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i) {
    zyn::Instance* other = conductor.GetIndividualAt(i);
    if (other == nullptr || other == lineTarget || other == instance) continue;
    if (!zyn::GetSenseWorld().AreAlliancesFriendly(alliance, AllianceOf(other))) continue;
    NpcComponent* otherNpc = GetInstanceNpcComponent(other);
    // A friendly without an NPC component skips these exclusions and is still tested, with the
    // caller's radius alone.
    if (otherNpc != nullptr &&
        (otherNpc->dead || GetNpcSteps().StateProperty(*otherNpc, kLeftOutOfFireLinesEntry)))
      continue;
    zyn::Vector3 p = Raised(other->position, kCharacterTestHeight);
    zyn::NavMover* mover = otherNpc != nullptr ? otherNpc->locomotion.mover.get() : nullptr;
    // Moves the friendly to where it will be: 0.5 seconds at a speed of 200 shifts it by 100
    // units. The shifted point is also the one reported through outPoint.
    if (predictSeconds > 0.0f && mover != nullptr && otherNpc->moverState == 0) {
      const zyn::Vector3 v = mover->GetVelocity();
      p = {p.x + predictSeconds * v.x, p.y + predictSeconds * v.y, p.z + predictSeconds * v.z, 0.0f};
    }
    const float r = radius + (otherNpc != nullptr ? otherNpc->npcData->characterRadius : 0.0f);
    // Squares are compared, which saves a root. The test is strict, so a friendly exactly at the
    // radius does not block the line.
    if (r * r > zyn::PointSegmentDistanceSquared(p, s, e)) {
      if (outPoint != nullptr) *outPoint = p;
      return true;
    }
  }
  return false;
}

// Alliance plays no part here: friend and enemy block alike. Positions are taken as they stand,
// neither raised to the chest nor predicted.
bool IsSegmentClearOfCharacters(const zyn::Instance* exclude, const zyn::Instance& from, const zyn::Vector3& to) {
  const BattleConductor& conductor = BattleConductor::Get();
  for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i) {
    zyn::Instance* other = conductor.GetIndividualAt(i);
    if (other == nullptr || other == exclude) continue;
    const NpcComponent* npc = GetInstanceNpcComponent(other);
    // Living NPCs count, and an individual without an NPC component counts only if it is a player.
    const bool counted = npc != nullptr ? !npc->dead : (other->flags & zyn::Instance::kPlayerFlag) != 0;
    if (!counted) continue;
    const float r = kSegmentClearance + (npc != nullptr ? npc->npcData->characterRadius : 0.0f);
    // With a character radius of 40 the limit is 90 units, and a character exactly 90 away blocks
    // the segment, unlike in the line-of-fire test.
    if (r * r >= zyn::PointSegmentDistanceSquared(other->position, from.position, to)) return false;
  }
  return true;
}

// Rates the point the NPC would reach by heading straight for the candidate, which may fall short
// of it. Only the rating is returned, not that point. The movement checks come first and any
// failure ends the rating, so the sight test runs only for a spot that passes them.
int32_t NpcComponent::EvaluateFiringSpot(const zyn::Vector3& candidate, zyn::Instance* spotTarget) {
  zyn::NavMover* mover = locomotion.mover.get();
  if (mover == nullptr || instance == nullptr) return kSpotUnusable;
  const zyn::Vector3 m = mover->GetPosition();
  const zyn::Vector3 v = {candidate.x - m.x, candidate.y - m.y, candidate.z - m.z, 0.0f};
  zyn::Vector3 p = candidate;
  // An NPC already standing at the candidate skips the cast and the navigation check, and the
  // candidate is rated as it is.
  if (!v.IsNearZero()) {
    const float length = v.Length();
    const float horizontal = v.LengthXY();
    // Divided by the horizontal length, so the flat part has length 1 and z carries the slope: an
    // offset of (30, 40, 10) gives (0.6, 0.8, 0.2). A purely vertical offset gives a zero
    // direction instead of a division by zero.
    const zyn::Vector3 d = horizontal > 0.0f ? zyn::Vector3{v.x / horizontal, v.y / horizontal, v.z / horizontal, 0.0f}
                                             : zyn::Vector3{};
    bfx::AreaHandle area;
    mover->GetCurrentArea(&area);
    zyn::NavigationQueries& nav = zyn::GetNavigationQueries();
    const zyn::NavProbeAnswer cast = nav.Probe(area, m, d, length + kSpotCastMargin, QueryFilter());
    if (cast.blocked) {
      // Stops short of the obstacle: blocked at 120, the reach is 70 and the spot becomes the
      // point 70 along the direction.
      const float reach = std::max(cast.distance - kSpotCastMargin, 0.0f);
      if (reach < kLeastSpotStretch) return kSpotUnusable;
      p = {m.x + reach * d.x, m.y + reach * d.y, m.z + reach * d.z, 0.0f};
    } else {
      p = cast.end;
    }
    zyn::Vector3 navigable;
    // The point found serves only as a yes or no; the spot is not moved onto it.
    if (!nav.NearestNavigablePoint(p, QueryLayer(), kSpotNavigableRadius, &navigable)) return kSpotUnusable;
    // The height comes from the candidate, so the sight test starts at the height that was asked
    // for, even when the cast changed the spot.
    p.z = candidate.z;
  }
  if (!IsSegmentClearOfCharacters(instance, *instance, p)) return kSpotUnusable;
  // This reads the NPC's own inFire state, which is not worked out for the spot.
  if ((npcData->flags & NpcData::kFireImmune) == 0 && inFire) return kSpotUnusable;
  NpcSightQuery query;
  query.Init(instance, spotTarget);
  query.flags |= NpcSightQuery::kExplicitStart | NpcSightQuery::kBodyShape;
  query.start = p;
  zyn::Vector3 end;
  // The test also fills in the end of the line, which the near-miss rule needs after a failed
  // test.
  if (query.Test(&end)) return kSpotClearShot;
  // The null check must come first, since the last condition reads the target's position. Outside
  // assault mode, or without the option, a blocked shot rates as no shot.
  if (spotTarget != nullptr && assaultMode && (npcData->assaultOptions & kNearMissInAssault) != 0 &&
      IsShotNearTarget(spotTarget->position, end, nullptr, kAnyShare))
    return kSpotNearMiss;
  return kSpotNoShot;
}
