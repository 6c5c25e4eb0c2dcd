/*
 * Finds another spot from which an NPC can shoot at its target. FindSideStepPosition lays
 * candidates beside the line to the target, stepping along it and farther out in random amounts,
 * and hands those inside the distance band to ValidateFiringPosition. That check moves a candidate
 * onto the navigation mesh before it tests room, range, line and route, so the spot handed back is
 * the projected one. The first candidate to pass ends the search.
 */
#include "game/npc/actions/ranged/FiringPositions.h"

#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/NpcAttackWorld.h"
#include "game/npc/actions/ranged/RangedTuning.h"
#include "game/npc/senses/NpcSightQuery.h"

namespace {

constexpr float kMeshToleranceSquared = 2500.0f;  // 50 across
constexpr float kFriendRoom = 150.0f;
constexpr int32_t kPasses = 4;
constexpr int32_t kStepsWhenTurned = 6, kStepsWhenFacing = 3;
constexpr float kFacingLimit = 0.34906584f;  // 20 degrees
constexpr float kLeastLength = 0.1f;
constexpr float kLeastAcross = 1.0f;

float AcrossSquared(const zyn::Vector3& a, const zyn::Vector3& b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

bool RandomBit() { return (zyn::GlobalRandom().Next() & 1u) != 0; }

}  // namespace

// The candidate is overwritten as soon as its projection is accepted, so the caller's vector may
// have changed even when the result is false.
bool ValidateFiringPosition(NpcComponent& npc, zyn::Instance& target, zyn::Vector3* candidate, bool arcOnly) {
  NpcAttackWorld& world = GetNpcAttackWorld();
  const zyn::Vector3 projected = world.NearestMeshPoint(npc, *candidate);
  // Height is left out: a candidate well above or below the mesh still passes if its projection
  // lies within 50 across.
  if (AcrossSquared(projected, *candidate) > kMeshToleranceSquared) return false;
  *candidate = projected;
  if (zyn::DistanceSquared3(npc.instance->position, *candidate) < kFriendRoom * kFriendRoom ||
      BattleConductor::Get().IsAllyNear(npc.instance, *candidate, kFriendRoom))
    return false;
  const float range = npc.npcData->maxRange;
  if (zyn::DistanceSquared3(*candidate, target.position) > range * range) return false;
  bool clear;
  if ((npc.npcData->flagWord & kRangedHolsterForSetTwo) == 0 && !arcOnly) {
    NpcSightQuery query;
    query.Init(npc, &target);
    query.flags |= NpcSightQuery::kExplicitStart | NpcSightQuery::kBodyShape | NpcSightQuery::kCheckFriendliesInLine;
    query.start = *candidate;
    clear = query.Test(nullptr);
  } else {
    clear = npc.TestArcFireLine(candidate, &target, target.position, nullptr, nullptr, false);
  }
  return clear && world.PathConnects(npc, npc.instance->position, *candidate);
}

bool FindSideStepPosition(NpcComponent& npc, zyn::Instance& target, float lateralDistance, float minDistance,
                          float maxDistance, bool shortSteps, zyn::Vector3* out) {
  const zyn::Vector3 p = GetNpcAttackWorld().AttackPoint(target, NpcAttackWorld::kNoPoint);
  const zyn::Vector3& own = npc.instance->position;
  const zyn::Vector3 d = {p.x - own.x, p.y - own.y, p.z - own.z, 0.0f};
  const float length = d.Length();
  const float across = std::sqrt(d.x * d.x + d.y * d.y);
  // Both values are divisors below. A target straight overhead has length but almost no across,
  // and so gives no side direction.
  if (!(length > kLeastLength) || !(across > kLeastAcross)) return false;
  const zyn::Vector3 u = {d.x / length, d.y / length, d.z / length, 0.0f};
  const zyn::Vector3 side = {d.y / across, -d.x / across, 0.0f, 0.0f};
  const float sign = RandomBit() ? 1.0f : -1.0f;
  // With two sides and four passes this makes at most 48 spots, or 24 when the NPC already faces
  // the target.
  const int32_t steps = std::fabs(npc.GetAimAngleTo(p, false)) > kFacingLimit ? kStepsWhenTurned : kStepsWhenFacing;
  float dist = lateralDistance;
  for (int32_t pass = 0; pass < kPasses; ++pass) {
    for (const float sigma : {sign, -sign}) {
      const zyn::Vector3 base = {own.x + sigma * dist * side.x, own.y + sigma * dist * side.y, own.z, 0.0f};
      float k = shortSteps ? zyn::RandomFloatInRange(100.0f, 200.0f) : zyn::RandomFloatInRange(200.0f, 400.0f);
      // Backs away when going forward would leave too little room: across 600, k 300 and
      // minDistance 400 leave 300, so k becomes -300.
      if (minDistance > across - k) k = -k;
      else if (!shortSteps && RandomBit()) k = -k;
      const float direction = k < 0.0f ? -1.0f : 1.0f;
      for (int32_t s = 0; s < steps; ++s) {
        // k moves before the first test, so the first spot lies 175 to 350 along the line with
        // short steps, otherwise 300 to 650.
        k += direction * (shortSteps ? zyn::RandomFloatInRange(75.0f, 150.0f) : zyn::RandomFloatInRange(100.0f, 250.0f));
        const float remaining = length - k;
        // Skips rather than stops, because a later step can reach the band: with length 300 and
        // minDistance 500, k -150 leaves 450 but k -250 leaves 550.
        if (remaining < minDistance || remaining > maxDistance) continue;
        zyn::Vector3 candidate = {base.x + k * u.x, base.y + k * u.y, base.z + k * u.z, 0.0f};
        // Passing true for arcOnly tests the lobbed line here whatever the NPC's flags say.
        if (ValidateFiringPosition(npc, target, &candidate, true)) {
          *out = candidate;
          return true;
        }
      }
    }
    dist += shortSteps ? zyn::RandomFloatInRange(100.0f, 200.0f) : zyn::RandomFloatInRange(100.0f, 400.0f);
  }
  return false;
}
