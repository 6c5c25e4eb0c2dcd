/*
 * Picks a melee move by testing table entries against one situation. MoveServes holds the rules
 * that the band and the choice share; QualifyMove adds distance, angle and freshness tests and
 * grades the result as no fit, near miss or inside. ChooseMeleeMove walks the table once from a
 * drawn or current index, and returns a near miss only when no move fits inside. The band ignores
 * angles, freshness and missing requests, so a distance within it does not promise that a move
 * will be found.
 */
#include "game/npc/actions/MeleeMoveChoice.h"

#include <algorithm>

#include "engine/core/random/Random.h"

namespace {

constexpr float kNoNearEnd = 999999.0f;
constexpr float kNearMissLow = 0.9f;
constexpr float kNearMissHigh = 1.1f;
constexpr float kElevationFacingLimit = 75.0f;  // degrees (1.309 rad)
constexpr float kFullCircle = 180.0f;
constexpr float kSquadFacingLimit = 120.0f;
constexpr uint32_t kMaskBits = 64;

bool Has(const NpcMeleeMove& move, uint32_t bit) { return (move.moveFlags & bit) != 0; }

/// The rules the band and the choice share: enabled, the interaction bits, cooldown moves
/// exactly on the retry time, the flying bit.
bool MoveServes(const NpcMeleeMove& move, uint32_t index, const MeleeSituation& s, uint64_t mask) {
  if (MeleeMoveDisabled(move, index, mask)) return false;
  if (Has(move, NpcMeleeMove::kNoInteraction) && s.targetInteraction) return false;
  if (Has(move, NpcMeleeMove::kInteractionOnly) && !s.targetInteraction) return false;
  if (Has(move, NpcMeleeMove::kCooldown) != s.onRetryTime) return false;
  return Has(move, NpcMeleeMove::kFlying) == s.flying;
}

/// The far end against a rushing target for a non-counter move.
float FarEnd(const NpcMeleeMove& move, float nearEnd, float farEnd, bool rushing) {
  if (!rushing || Has(move, NpcMeleeMove::kCounter)) return farEnd;
  // With ends 1 and 5 and a rushReach of 0.5 the far end becomes 3.
  return nearEnd + (farEnd - nearEnd) * move.rushReach;
}

enum class Fit { kNo, kNearMiss, kInside };

Fit QualifyMove(const NpcMeleeMove& move, uint32_t index, const MeleeSituation& s, uint64_t mask) {
  if (move.request == 0 || !MoveServes(move, index, s, mask)) return Fit::kNo;
  const bool counter = Has(move, NpcMeleeMove::kCounter);
  if (counter && !s.rushing) return Fit::kNo;
  float nearEnd = move.minDistance, farEnd = move.maxDistance;
  // A pending follow-up of the current move swaps in its own distance ends; the angle and
  // elevation limits below still come from the move.
  const bool followUp = static_cast<int32_t>(index) == s.currentMove && s.followUpIndex >= 0 &&
                        static_cast<uint32_t>(s.followUpIndex) < move.followUpCount;
  if (followUp) {
    const NpcMeleeFollowUp& f = move.followUps.Get()[s.followUpIndex];
    nearEnd = f.minDistance;
    farEnd = f.maxDistance;
  }
  if (!counter && s.rushing && s.distance > farEnd * kNearMissHigh) return Fit::kNo;
  Fit fit = Fit::kInside;
  // With ends 2 and 3, distances from 2 to 3 are inside, and those above 1.8 or below 3.3 are near
  // misses.
  if (s.distance < nearEnd) {
    if (!(s.distance > nearEnd * kNearMissLow)) return Fit::kNo;
    fit = Fit::kNearMiss;
  } else if (s.distance > farEnd) {
    if (!(s.distance < farEnd * kNearMissHigh)) return Fit::kNo;
    fit = Fit::kNearMiss;
  }
  // ignoreAngles lifts only this facing test; the side and elevation limits still apply.
  if (!s.ignoreAngles && (s.facingDegrees < move.minFacing || s.facingDegrees > move.maxFacing)) return Fit::kNo;
  // A minimum of 0 or a maximum of 180 switches that side limit off.
  if (move.minSideAngle > 0.0f && s.sideDegrees < move.minSideAngle) return Fit::kNo;
  if (move.maxSideAngle < kFullCircle && s.sideDegrees > move.maxSideAngle) return Fit::kNo;
  if (Has(move, NpcMeleeMove::kFreshOnly) && !s.fresh) return Fit::kNo;
  if (Has(move, NpcMeleeMove::kNeverFresh) && s.fresh) return Fit::kNo;
  // Elevation is tested only while the facing angle is under 75 degrees; beyond that any elevation
  // passes.
  if (s.facingDegrees < kElevationFacingLimit &&
      (s.elevationDegrees < move.minElevation || s.elevationDegrees > move.maxElevation))
    return Fit::kNo;
  return fit;
}

}  // namespace

bool MeleeMoveDisabled(const NpcMeleeMove& move, uint32_t index, uint64_t disabledMask) {
  if (Has(move, NpcMeleeMove::kDisabled)) return true;
  // The index test must come first, because shifting a 64-bit value by 64 or more is undefined.
  return index < kMaskBits && (disabledMask & (uint64_t{1} << index)) != 0;
}

MeleeBand ComputeMeleeBand(const NpcMeleeBlock& melee, const MeleeSituation& s, uint64_t disabledMask) {
  // Starts inverted so that the first usable move sets the ends; moves of 1 to 2 and 4 to 6 give 1
  // to 6, gap included.
  MeleeBand band{false, kNoNearEnd, 0.0f};
  const NpcMeleeMove* moves = melee.meleeMoves.Get();
  for (uint32_t i = 0; moves != nullptr && i < melee.meleeMoveCount; ++i) {
    const NpcMeleeMove& move = moves[i];
    if (!MoveServes(move, i, s, disabledMask)) continue;
    if (Has(move, NpcMeleeMove::kCounter) && !s.rushing) continue;
    band.valid = true;
    band.nearEnd = std::min(band.nearEnd, move.minDistance);
    band.farEnd = std::max(band.farEnd, FarEnd(move, move.minDistance, move.maxDistance, s.rushing));
  }
  return band;
}

int32_t ChooseMeleeMove(const NpcMeleeBlock& melee, const MeleeSituation& s, uint64_t disabledMask) {
  const NpcMeleeMove* moves = melee.meleeMoves.Get();
  const uint32_t count = moves != nullptr ? melee.meleeMoveCount : 0;
  if (count == 0) return MeleeSituation::kNone;
  uint32_t start = 0;
  // With a follow-up pending the walk starts at the current move, which then wins if it fits
  // inside.
  if (s.currentMove >= 0 && static_cast<uint32_t>(s.currentMove) < count && s.followUpIndex >= 0) {
    start = static_cast<uint32_t>(s.currentMove);
  } else {
    // Drawn among the enabled moves, so that a table with all of them off ends at once.
    uint32_t enabled = 0;
    for (uint32_t i = 0; i < count; ++i) enabled += MeleeMoveDisabled(moves[i], i, disabledMask) ? 0 : 1;
    if (enabled == 0) return MeleeSituation::kNone;
    uint32_t pick = zyn::RandomBelow(enabled);
    // With moves 0, 2 and 3 enabled, a draw of 1 passes 0, skips 1 and stops at 2.
    for (start = 0; start < count; ++start) {
      if (MeleeMoveDisabled(moves[start], start, disabledMask)) continue;
      if (pick-- == 0) break;
    }
  }
  const bool backwards = (zyn::RandomBelow(2) & 1u) != 0;
  int32_t result = MeleeSituation::kNone, nearMiss = MeleeSituation::kNone;
  for (uint32_t step = 0; step < count; ++step) {
    // Adding count first keeps the unsigned subtraction from wrapping: 5 moves walked backwards
    // from 1 go 1, 0, 4, 3, 2.
    const uint32_t i = backwards ? (start + count - step) % count : (start + step) % count;
    const Fit fit = QualifyMove(moves[i], i, s, disabledMask);
    if (fit == Fit::kNearMiss && nearMiss == MeleeSituation::kNone) nearMiss = static_cast<int32_t>(i);
    if (fit != Fit::kInside) continue;
    result = static_cast<int32_t>(i);
    // The current move without a follow-up is kept only until another move qualifies.
    if (!(result == s.currentMove && s.followUpIndex < 0)) break;
  }
  return result != MeleeSituation::kNone ? result : nearMiss;
}

bool FollowUpUsable(const NpcMeleeMove& move, int32_t index, float awayFromSquadDegrees) {
  if (index < 0 || static_cast<uint32_t>(index) >= move.followUpCount || move.followUps.Get() == nullptr) return false;
  const NpcMeleeFollowUp& f = move.followUps.Get()[index];
  if (f.request == 0) return false;
  if ((f.flags & NpcMeleeFollowUp::kNotFacingSquad) == 0) return true;
  return awayFromSquadDegrees < 0.0f || awayFromSquadDegrees >= kSquadFacingLimit;
}
