// Whether a ranged attacker can hit its target from where it stands: the throttled line test
// with its cover variations, the ally rule and the blind-fire window, and the test that ends
// the attack when the line stays lost too long.
#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/ranged/ActionAttackToss.h"
#include "game/npc/actions/ranged/NpcShotTargets.h"
#include "game/npc/actions/ranged/RangedTuning.h"
#include "game/npc/senses/NpcSightQuery.h"

namespace {

constexpr uint32_t kLineTestIntervalMs = 250;  // shared by every NPC
constexpr uint32_t kVariationHoldMs = 5000;
constexpr int32_t kMostVariationTries = 6;
constexpr float kVariationEyeHeight = 150.0f;
constexpr float kBurstNearShare = 0.5f;
constexpr float kBurstAllyPrediction = 0.1f;
constexpr float kAllyPrediction = 0.25f;
constexpr float kAllyRadius = 60.0f;
constexpr uint32_t kStayGiveUpMs = 7500;
constexpr uint32_t kAllyBlockLimitMs = 10000;
constexpr uint32_t kRecentTestMs = 1000;
constexpr uint32_t kAssaultGraceMs = 6000;
constexpr float kAssaultPatienceExtra = 0.25f;
constexpr float kBeforeReengageExtra = 1.0f;
constexpr float kStancePatienceExtra = 2.5f;
constexpr float kAssaultCoverWait = 6.0f;
constexpr float kStanceLosExtra = 5.0f;
constexpr float kLeastPatienceBeforeReengage = 1.0f;
constexpr float kLeaveCoverFarSquared = 250000.0f;  // 500 and beyond
constexpr float kLeaveCoverNearSquared = 90000.0f;  // 300
constexpr uint32_t kMarkedCoverCheck = 0x40;        // bit 6 of the descriptor's flags

uint32_t Ms(float seconds) { return NpcMsOf(seconds); }

}  // namespace

// Returns true for a clear line or an open blind-fire window. The line test runs only now and
// then, while the ally check, the window and the look-at point are worked out on each call from
// the state flags the last test left.
bool Action_Attack_Toss::UpdateLineOfFire(NpcComponent& npc, zyn::Instance& target, bool burstTest) {
  const NpcData& data = *npc.npcData;
  const uint32_t now = NpcNow();
  uint8_t queryFlags = NpcSightQuery::kBodyShape;
  if (burstTest) queryFlags |= NpcSightQuery::kStartAtHeadMarker;
  MuzzleMarker coverMarker;
  const bool hasCover = npc.inCover && HeldCoverMarker(npc, &coverMarker);
  const MuzzleMarker* marker = hasCover ? &coverMarker : nullptr;
  zyn::VariableRef stayVariable(npc.instance->handle, kStayInPositionVariable);
  bool stay = stayVariable.GetBool();
  // Out of range or too soon after the last test, no line is traced. Outside cover, a newer
  // sighting in the sense memory can still mark the line clear; otherwise the flags keep their
  // last values.
  if (npc.GetTargetInfo(target).distance > data.maxRange || now - lastLosTestTime < kLineTestIntervalMs) {
    if (!hasCover) {
      const SenSys::SenseMemoryEntry* seen = npc.senses.FindEntry(&target, SenSys::kSenseSeen, 0);
      if (seen != nullptr && seen->lastTime > lastLosTime) {
        targetLastKnown = seen->position;
        stateFlags |= kLineClear;
        lastLosTime = seen->lastTime;
      }
    }
  } else {
    lastLosTestTime = now;
    zyn::Vector3 end = {};
    zyn::Vector3 start = {};
    bool clear = false;
    if (!hasCover || (data.flagWord & kRangedHolsterForSetTwo) != 0) {
      if ((data.flagWord & kRangedHolsterForSetTwo) != 0) {
        clear = npc.TestArcFireLine(nullptr, &target, target.position, &end, marker, burstTest);
        start = npc.instance->position;
      } else {
        NpcSightQuery query;
        query.Init(npc, &target);
        query.flags |= queryFlags;
        start = query.GetStartPoint();
        clear = query.Test(&end);
      }
    } else {
      zyn::VariableRef variation(npc.instance->handle, kVariationIndexVariable);
      const int32_t current = variation.GetInt();
      const auto count = static_cast<int32_t>(CountMuzzleOffsets(coverMarker, npc));
      // A variation is kept for five seconds after it was chosen, so the NPC does not switch
      // muzzle offsets on every test.
      const bool held = current >= 0 && now - coverVariationTime <= kVariationHoldMs;
      bool searched = true;
      if (burstTest || stay || count <= 1 || held) {
        NpcSightQuery query;
        query.Init(npc, &target);
        query.flags |= queryFlags;
        if (!burstTest) query.muzzleMarker = marker;
        start = query.GetStartPoint();
        clear = query.Test(&end);
        // A failed test leads to the search only if the cover has more than one variation and the
        // NPC is not told to stay. The search therefore always has a count of at least 2 to draw
        // from.
        searched = !(clear || stay || count <= 1);
      }
      if (searched) {
        const int32_t tries = count < kMostVariationTries ? count : kMostVariationTries;
        // Starts at a random variation and walks one way, wrapping at the ends: with four
        // variations, start 3 and step 1, it tries 3, 0, 1, 2. With more than six, some are left
        // out.
        int32_t i = static_cast<int32_t>(zyn::RandomBelow(static_cast<uint32_t>(count)));
        const int32_t step = zyn::RandomBelow(0xFFFFFFFFu) % 2 == 0 ? 1 : -1;
        int32_t best = -1;
        clear = false;
        for (int32_t n = 0; n < tries; ++n) {
          NpcSightQuery query;
          query.Init(npc, &target);
          query.flags |= queryFlags;
          if (!burstTest) query.muzzleMarker = marker;
          query.muzzleIndex = i;
          query.eyeHeight = kVariationEyeHeight;
          start = query.GetStartPoint();
          if (query.Test(&end)) {
            best = i;
            // A clear line from the current variation is only a fallback; the walk goes on, and
            // the first other clear one replaces it.
            if (i != current) break;
          }
          i += step;
          if (i < 0) i = count - 1;
          if (i >= count) i = 0;
        }
        if (best >= 0) {
          clear = true;
          if (best != current) coverVariationTime = now;  // the hold runs from the change
          variation.SetInt(best);
        }
      }
    }
    if (clear) {
      stateFlags |= kLineClear;
      targetLastKnown = target.position;
      // The anchor stays put until the target is far enough from it, so small moves add up. With a
      // threshold of 100, two moves of 60 in one direction make 120 and stamp the time.
      if (zyn::Distance(targetAnchor, targetLastKnown) > data.targetMoveThreshold) {
        targetMovedTime = now;
        targetAnchor = targetLastKnown;
      }
      lastLosTime = now;
      stateFlags &= static_cast<uint8_t>(~kLineBlocked);
    } else {
      stateFlags &= static_cast<uint8_t>(~kLineClear);
      ++losFailures;
      // A miss that ends near the target leaves the line neither clear nor blocked, the one state
      // in which the blind-fire window below can open.
      const bool near = npc.IsShotNearTarget(target.position, end, &start, burstTest ? kBurstNearShare : 0.0f);
      stateFlags = static_cast<uint8_t>(near ? (stateFlags & ~kLineBlocked) : (stateFlags | kLineBlocked));
    }
  }
  // Runs after the line test so that a friend in the way overrules a clear result. It also ends
  // the order to stay in position.
  if ((data.flagWord & kRangedIgnoresAllies) == 0 &&
      npc.FindFriendlyInLineOfFire(&target, marker, burstTest ? kBurstAllyPrediction : kAllyPrediction, nullptr, false,
                                   kAllyRadius, -1.0f, nullptr)) {
    // Keeps the time the block began, as CheckLineLost measures its length; 0 means no block.
    if (allyBlockedSince == 0) allyBlockedSince = now;
    stateFlags = static_cast<uint8_t>((stateFlags & ~kLineClear) | kLineBlocked);
    stayVariable.SetBool(0);
    stay = false;
  } else {
    allyBlockedSince = 0;
  }
  bool window = false;
  if ((stateFlags & (kLineClear | kLineBlocked)) == 0 && allyBlockedSince == 0) {
    // A target hidden in cover halves the window: a blindFireTime of 2 seconds leaves 1.
    const float t = IsHiddenInCover(target) ? data.blindFireTime * 0.5f : data.blindFireTime;
    window = now - lastLosTime < Ms(t);
  }
  const bool lineClear = (stateFlags & kLineClear) != 0;
  if (!lineClear && IsHiddenInCover(target)) targetLastKnown = target.position;
  if (stay && !lineClear && now - lastLosTime > kStayGiveUpMs) stayVariable.SetBool(0);
  if (!lineClear) {
    const zyn::Vector3 aim = npc.AimPoint(&target, -1);
    // Puts the aim point's offset from the target onto the last known position, so an aim point
    // 120 above the target becomes a look-at point 120 above where it was last known to be.
    npc.lookAtPoint = {targetLastKnown.x + aim.x - target.position.x, targetLastKnown.y + aim.y - target.position.y,
                       targetLastKnown.z + aim.z - target.position.z, 0.0f};
    npc.useLookAtPoint = true;
  } else {
    npc.useLookAtPoint = false;
  }
  return lineClear || window;
}

// Returns kFailed to end the attack, otherwise whatever CheckReposition decides. The checks run
// from the ally block through assault patience and lost cover to the ordinary patience, and the
// first that fails ends it.
int32_t Action_Attack_Toss::CheckLineLost(NpcComponent& npc) {
  const NpcData& data = *npc.npcData;
  zyn::Instance* target = Target();
  if (!CheckTarget(npc, target, false) || npc.inFire || target == nullptr) return kFailed;
  const uint32_t now = NpcNow();
  const int32_t stance = zyn::VariableRef(npc.instance->handle, kStanceVariable).GetInt();
  // The block's start time changes only in UpdateLineOfFire, so it counts only if a line was
  // tested within the last second. A firing stance exempts the NPC.
  if (stance == 0 && allyBlockedSince != 0 && now - allyBlockedSince > kAllyBlockLimitMs &&
      now - lastLosTestTime < kRecentTestMs)
    return kFailed;
  UpdateLineOfFire(npc, *target, false);
  zyn::CoverPoint* cover = AttackCover(npc);
  bool unmarkedCover = cover != nullptr && !IsMarkedCover(*cover);
  // Read after the update, so a line found in this call already restarts the wait.
  const uint32_t elapsed = now - lastLosTime;
  if (npc.assaultMode && now - startTime > kAssaultGraceMs) {
    // With a patience of 2 seconds the limit is 2.25, then 3.25 until the re-engage time and 5.75
    // with a stance as well. A limit of 0 or less turns this check off.
    float limit = data.assaultLosPatience + kAssaultPatienceExtra;
    if (now <= npc.rangedReengageTime) limit += kBeforeReengageExtra;
    if (limit > 0.0f && stance != 0) limit += kStancePatienceExtra;
    // Cover entered less than six seconds ago suspends the patience check and keeps the full wait
    // below.
    const bool keep = cover != nullptr && now - npc.coverEnteredTime < kAssaultGraceMs;
    if (!keep && limit > 0.0f && elapsed > Ms(limit)) return kFailed;
    // An NPC that has fired and is not suppressed gives up unmarked cover at once, others after
    // six seconds in the phase. CheckTakingFire can still hold it there.
    const float wait = !npc.suppressed && shotsFired >= 1 && !keep ? 0.0f : kAssaultCoverWait;
    if (unmarkedCover && now - phaseStartTime >= Ms(wait) && !npc.CheckTakingFire(target)) return kFailed;
  }
  const bool stay = zyn::VariableRef(npc.instance->handle, kStayInPositionVariable).GetBool();
  if (cover != nullptr && !stay && !npc.CheckCover(true)) {
    const zyn::CoverDescriptor* descriptor = cover->descriptor.Get();
    if (descriptor == nullptr || (descriptor->flags & kMarkedCoverCheck) == 0) {
      npc.LeaveCover(false);
      return kFailed;
    }
    // For cover with the flag, distance decides: from 500 on the attack ends, between 300 and 500
    // the NPC leaves cover but keeps attacking, and up to 300 nothing changes.
    const zyn::Vector3 at = {cover->position[0], cover->position[1], cover->position[2], 0.0f};
    const float q = zyn::DistanceSquared3(npc.instance->position, at);
    if (q >= kLeaveCoverFarSquared) {
      npc.LeaveCover(false);
      return kFailed;
    }
    if (q > kLeaveCoverNearSquared) {
      stateFlags &= static_cast<uint8_t>(~kFromCover);
      npc.LeaveCover(false);
      // The cover is gone, so the ordinary patience applies below instead of the one for cover.
      unmarkedCover = false;
    }
  }
  float limit = unmarkedCover ? data.losPatienceAtCover : data.losPatience;
  // A negative patience means the line may stay lost without end. Hold-fire orders, a running
  // cover check and assault mode skip this limit too.
  if (!npc.levelOrders.holdFire && !npc.coverCheckActive && !npc.assaultMode && limit >= 0.0f) {
    if (stance != 0) limit += kStanceLosExtra;
    // Before the re-engage time even a patience of 0 becomes one second, so the attack does not
    // end at the first lost line.
    if (now <= npc.rangedReengageTime && limit < kLeastPatienceBeforeReengage) limit = kLeastPatienceBeforeReengage;
    if (elapsed > Ms(limit)) {
      SendRangedEvent(npc, "evActionMoveToLOSStarted", target);
      return kFailed;
    }
  }
  // Announces the loss at half the limit: a patience of 4 seconds with a stance makes 9, so the
  // event goes out after 4.5. It is sent again on each later call while the line stays lost.
  if (limit >= 0.0f && elapsed > Ms(limit * 0.5f)) SendRangedEvent(npc, "evActionRangedLOSLost", target);
  return CheckReposition(npc);
}
