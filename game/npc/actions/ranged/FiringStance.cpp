/*
 * Chooses a firing stance, stores its number in the NPC's stance variable and shares it over the
 * network. ChooseFiringStance decides whether a stance is allowed at all; PickFiringStance then
 * takes a table entry, rates its offsets, weighs them by distance band and draws one. The entry
 * choice reads the previous stance from the same variable, so the new number must be written only
 * after the pick. A pick that fails at some step gives 0, which is stored and shared like any
 * other number.
 */
#include "game/npc/actions/ranged/FiringStance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcData.h"
#include "game/npc/NpcFacing.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/actions/ranged/RangedTuning.h"

namespace {

// StanceEntry divides by a literal 4, so stance numbers decode to the right entry only while this
// is 4.
constexpr uint32_t kOffsets = NpcFiringStance::kOffsets;
constexpr uint32_t kSideOffsets = 2;           // offsets 0 and 1 step out to either side
constexpr uint32_t kBackOffset = 3;            // the offset a suppressed NPC leans to
constexpr uint32_t kForwardOffset = 2;         // the offset a suppressed NPC is kept from
constexpr int32_t kWaitingPasses = 4;
// The order matters: ratings start at 0 and only a greater result replaces them, so a clear shot
// beats a near miss and an unusable spot never counts.
constexpr int32_t kUnusable = -1, kClearShot = 2, kNearMiss = 1;
constexpr float kPercent = 0.01f;
constexpr float kSuppressedForwardWeight = 0.05f;
constexpr float kLeastWeight = 0.01f;
constexpr float kAlmostAll = 0.99f;
constexpr float kLookAwayLeast = 0.08726646f;  // 5 degrees
constexpr float kLookAwayMost = 1.5707964f;    // 90 degrees
constexpr float kFacingShare = 0.8f;           // stances only while facing well inside the tolerance
constexpr uint32_t kStanceCoverFlag = 0x40;    // a cover point whose stances may be used
constexpr int32_t kMostDraws = 64;             // a draw that keeps missing gives no stance

/// What the rating passes found for the four offsets.
struct OffsetRatings {
  int32_t rating[kOffsets] = {0, 0, 0, 0};
  int32_t usable = 0;
  int32_t clear = 0;
};

/// The entry to take stances from: one of the group that alternates with the current stance's.
int32_t ChooseEntry(const NpcComponent& npc, const NpcFiringStance* table, uint32_t count) {
  const int32_t current = zyn::VariableRef(npc.instance->handle, kStanceVariable).GetInt();
  const int32_t entry = StanceEntry(current);
  uint32_t group = 0;
  const bool currentGrouped = entry >= 0 && static_cast<uint32_t>(entry) < count &&
                              (table[entry].flags & NpcFiringStance::kGroup) != 0;
  if (!currentGrouped && (npc.npcData->flagWord & NpcData::kRangedRandomStanceGroup) != 0)
    group = zyn::RandomBelow(2) == 1 ? 1 : 0;
  const auto fits = [&](const NpcFiringStance& stance) {
    return (stance.flags & NpcFiringStance::kUsable) != 0 && ((stance.flags & NpcFiringStance::kGroup) != 0) == (group != 0);
  };
  uint32_t candidates = 0;
  for (uint32_t i = 0; i < count; ++i) candidates += fits(table[i]) ? 1 : 0;
  if (candidates == 0) return -1;
  // Picks evenly without a list: the first loop counted the fitting entries, and the second walks
  // to the one with this number among them.
  uint32_t pick = candidates == 1 ? 0 : zyn::RandomBelow(candidates);
  for (uint32_t i = 0; i < count; ++i) {
    if (!fits(table[i])) continue;
    if (pick == 0) return static_cast<int32_t>(i);
    --pick;
  }
  return -1;
}

/// Rates the entry's spots, farther out pass by pass while waiting, until one has a clear shot.
OffsetRatings RateOffsets(NpcComponent& npc, const NpcFiringStance& stance, const zyn::Vector3& target,
                          const zyn::Vector3& along, const zyn::Vector3& across, int32_t mode) {
  const NpcData& data = *npc.npcData;
  const bool fireMode = (data.flagWord & NpcData::kRangedFireMode) != 0;
  const float nearest = fireMode ? data.minRange : data.tossMinRange;
  const float override = npc.placement != nullptr ? npc.placement->attackRangeOverride : -1.0f;
  // An override of 0 counts as set; only a negative one falls back to the NPC's own range.
  const float farthest = override >= 0.0f ? override : fireMode ? data.maxRange : data.tossMaxRange;
  const zyn::Vector3 from = npc.instance->position;
  zyn::Instance* attackTarget = npc.GetAttackTarget();
  const int32_t passes = mode == kStanceWhileWaiting ? kWaitingPasses : 1;
  const uint32_t offsets = mode == kStanceWhileWaiting ? kSideOffsets : kOffsets;
  OffsetRatings out;
  bool done[kOffsets] = {false, false, false, false};
  // A clear shot ends the search only after its pass is complete, so both sides get rated at the
  // same distance.
  for (int32_t pass = 0; pass < passes && out.clear == 0; ++pass) {
    const float m = static_cast<float>(pass + 1);
    for (uint32_t i = 0; i < offsets; ++i) {
      if (done[i]) continue;
      const float x = stance.offsets[i][0], y = stance.offsets[i][1], z = stance.offsets[i][2];
      // Offsets are subtracted, so a positive y moves away from the target and a negative y toward
      // it. The pass number scales x and y but not the height z.
      const zyn::Vector3 spot = {from.x - m * x * across.x - m * y * along.x, from.y - m * x * across.y - m * y * along.y,
                                 from.z - m * x * across.z - m * y * along.z + z, 0.0f};
      const float q = zyn::DistanceSquared3(spot, target);
      // Only the limit the step moves toward is checked: minimum range when stepping closer,
      // maximum when stepping back. An offset with y 0 is never out of band.
      const bool outOfBand = (y < 0.0f && q < nearest * nearest) || (y > 0.0f && q > farthest * farthest);
      const int32_t result = outOfBand ? kUnusable : npc.EvaluateFiringSpot(spot, attackTarget);
      // A spot found unusable is not tried farther out in later passes, though a rating from an
      // earlier pass stays.
      if (result == kUnusable) done[i] = true;
      if (result > out.rating[i]) {
        if (out.rating[i] <= 0) ++out.usable;
        if (result == kClearShot) ++out.clear;
        out.rating[i] = result;
      }
    }
  }
  return out;
}

/// The band of the target's distance: the first for the NPC's assault state, else any.
const NpcStanceBand* FindBand(const NpcData& data, float distance, bool assault) {
  const NpcStanceBand* bands = data.stanceBandTable.Get();
  if (bands == nullptr) return nullptr;
  const NpcStanceBand* any = nullptr;
  for (uint32_t i = 0; i < data.stanceBandCount; ++i) {
    const NpcStanceBand& band = bands[i];
    if (!(distance >= band.minDistance && distance <= band.maxDistance)) continue;
    if (((band.flags & NpcStanceBand::kAssault) != 0) == assault) return &band;
    if (any == nullptr) any = &band;
  }
  return any;
}

}  // namespace

int32_t PickFiringStance(NpcComponent& npc, const zyn::Vector3& targetPosition, int32_t mode) {
  const NpcData* data = npc.npcData;
  if (data == nullptr || npc.instance == nullptr) return 0;
  const NpcFiringStance* table = data->stanceTable.Get();
  if (table == nullptr || data->stanceCount == 0) return 0;
  const zyn::Vector3 from = npc.instance->position;
  zyn::Vector3 along = {targetPosition.x - from.x, targetPosition.y - from.y, targetPosition.z - from.z, 0.0f};
  const float length = along.Length();
  if (length > 1.0f) along.DivAssign(length);
  zyn::Vector3 flat = {along.x, along.y, 0.0f, 0.0f};
  // For a target straight above or below this gives zero, across is zero too, and the x part of
  // the offsets has no effect.
  flat.NormalizeXYOrZero();
  const zyn::Vector3 across = {flat.y, -flat.x, 0.0f, 0.0f};

  const int32_t entry = ChooseEntry(npc, table, data->stanceCount);
  if (entry < 0) return 0;
  OffsetRatings rated = RateOffsets(npc, table[entry], targetPosition, along, across, mode);
  if (rated.usable == 0) return 0;
  const NpcStanceBand* band = FindBand(*data, length, npc.assaultMode);
  if (band == nullptr) return 0;
  float w[kOffsets];
  // Band weights are percentages. Where they add up to less than 1, the rest is the chance of
  // taking no stance.
  for (uint32_t i = 0; i < kOffsets; ++i) w[i] = static_cast<float>(band->weights[i]) * kPercent;
  int32_t* rating = rated.rating;

  bool leanedBack = false;
  if (npc.suppressed) {
    if (rating[kForwardOffset] > 0 && w[kForwardOffset] > kSuppressedForwardWeight) w[kForwardOffset] = kSuppressedForwardWeight;
    if (rating[kBackOffset] > 0 && data->suppressedStanceBonus > 0.0f) {
      w[kBackOffset] += data->suppressedStanceBonus;
      // Makes room for the raised back weight by shrinking the others. Weights 0.3, 0.3, 0.05 and
      // 0.2 with a bonus of 0.4 add up to 1.25, so the first three are multiplied by 0.4 and
      // become 0.12, 0.12 and 0.02.
      if (w[0] + w[1] + w[2] + w[3] > 1.0f) {
        const float f = std::max(0.0f, 1.0f - w[kBackOffset]);
        for (uint32_t i = 0; i < kBackOffset; ++i) w[i] *= f;
      }
      leanedBack = true;
    }
  }
  zyn::Instance* attackTarget = npc.GetAttackTarget();
  // Skipped once the back offset has had its bonus, so the two bonuses never add up in one choice.
  if (!leanedBack && attackTarget != nullptr && (rating[0] == kClearShot || rating[1] == kClearShot) &&
      data->flankStanceBonus > 0.0f) {
    // Step out on the side the target looks away from.
    const zyn::Vector3 toNpc = {from.x - attackTarget->position.x, from.y - attackTarget->position.y,
                                from.z - attackTarget->position.z, 0.0f};
    const float away = zyn::SignedAngleAbout(*attackTarget, toNpc, nullptr);
    if (std::fabs(away) > kLookAwayLeast && std::fabs(away) < kLookAwayMost) {
      if (away >= 0.0f && rating[1] == kClearShot) w[1] += data->flankStanceBonus;
      if (away < 0.0f && rating[0] == kClearShot) w[0] += data->flankStanceBonus;
    }
  }

  // total sums only the offsets that stay usable here. Those weighing less than 0.01 are dropped,
  // and both counters follow so that the tests below stay right.
  float total = 0.0f;
  for (uint32_t i = 0; i < kOffsets; ++i) {
    if (rating[i] <= 0) continue;
    if (w[i] >= kLeastWeight) {
      total += w[i];
      continue;
    }
    if (rating[i] == kClearShot) --rated.clear;
    rating[i] = 0;
    w[i] = 0.0f;
    --rated.usable;
  }
  // A single clear shot drives out the near misses, but their weight stays in total. A clear
  // offset and a near miss of 0.5 each still give 1, so the clear one is chosen below without a
  // draw.
  if (rated.clear == 1) {
    for (uint32_t i = 0; i < kOffsets; ++i) {
      if (rating[i] != kNearMiss) continue;
      rating[i] = 0;
      --rated.usable;
    }
  }
  if (rated.usable <= 0) return 0;

  int32_t chosen = -1;
  if (total > 1.0f) {
    // A clear offset whose weight alone reaches 1 is certain and needs no draw; otherwise the
    // weights are scaled down by their total.
    for (uint32_t i = 0; i < kOffsets && chosen < 0; ++i)
      if (rating[i] == kClearShot && w[i] >= 1.0f) chosen = static_cast<int32_t>(i);
    if (chosen < 0) {
      for (float& weight : w) weight /= total;
      total = 1.0f;
    }
  }
  if (chosen < 0 && rated.usable == 1 && total > kAlmostAll) {
    for (uint32_t i = 0; i < kOffsets && chosen < 0; ++i)
      if (rating[i] > 0) chosen = static_cast<int32_t>(i);
  }
  if (chosen < 0) {
    float cumulative[kOffsets];
    float sum = 0.0f;
    for (uint32_t i = 0; i < kOffsets; ++i) cumulative[i] = (sum += w[i]);
    // A draw on the share of an offset that is not usable is drawn again; one past every
    // share gives no stance.
    for (int32_t draw = 0; draw < kMostDraws && chosen < 0; ++draw) {
      const float u = zyn::RandomFloatInRange(0.0f, 1.0f);
      // With weights 0.3, 0.3, 0.2 and 0.1 the running sums are 0.3, 0.6, 0.8 and 0.9. A draw of
      // 0.5 takes offset 1, and 0.95 gives no stance. If offset 0 is unusable, a draw of 0.2 goes
      // to offset 1.
      for (uint32_t i = 0; i < kOffsets && chosen < 0; ++i)
        if (rating[i] > 0 && cumulative[i] >= u) chosen = static_cast<int32_t>(i);
      if (chosen < 0 && u > cumulative[kOffsets - 1]) return 0;
    }
    if (chosen < 0) return 0;
  }
  // Entry 1 with offset 2 gives 4 x 1 + 2 + 1 = 7, and StanceEntry(7) leads back to entry 1. The
  // added 1 keeps 0 free for no stance.
  return static_cast<int32_t>(kOffsets) * entry + chosen + 1;
}

// Writes the variable on each call that has an instance, so kStanceClear, or a condition that no
// longer holds, removes the earlier stance.
int32_t NpcComponent::ChooseFiringStance(int32_t mode) {
  int32_t stance = 0;
  zyn::Instance* attackTarget = GetAttackTarget();
  if (instance == nullptr) return stance;
  if (mode != kStanceClear && !coverCheckActive && npcData != nullptr &&
      (npcData->flagWord & NpcData::kRangedFiringStances) != 0 && attackTarget != nullptr) {
    const zyn::CoverPoint* cover = inCover ? GetCurrentCoverPoint() : nullptr;
    const zyn::CoverDescriptor* descriptor = cover != nullptr ? cover->descriptor.Get() : nullptr;
    // An NPC in cover without a known cover point is let through, but a cover point without a
    // descriptor is not.
    const bool coverAllows = !inCover || cover == nullptr || (descriptor != nullptr && (descriptor->flags & kStanceCoverFlag) != 0);
    // The tolerance is in degrees and the facing angle in radians: 30 degrees shrink to 24, about
    // 0.42 radians.
    const float tolerance = npcData->facingTolerance * kFacingShare / kNpcDegreesPerRadian;
    if (coverAllows && std::fabs(GetFacingAngleTo(attackTarget->position)) < tolerance)
      stance = PickFiringStance(*this, attackTarget->position, mode);
  }
  zyn::VariableRef(instance->handle, kStanceVariable).SetInt(stance);
  NpcNetwork& network = GetNpcNetwork();
  if (network.MastersObjectOf(*instance)) network.ShareFiringStance(*instance, stance);
  return stance;
}
