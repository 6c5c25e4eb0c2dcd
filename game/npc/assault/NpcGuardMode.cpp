// Guard mode: the NPC guards a cover point (the one named, the one it holds, or one it searches
// for near itself) within distance, angle and time limits that the per-frame cover check keeps.
#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/cover/CoverQuery.h"
#include "game/npc/cover/CoverServices.h"
#include "game/npc/threat/NpcPlanning.h"

namespace {

constexpr const char* kGuardReplanReason = "GuardMode Started";
// The search for a point to guard looks all around the NPC.
constexpr float kGuardSearchAngle = 3.1415927f;
constexpr int32_t kPlainAngleMode = 0;

}  // namespace

void NpcComponent::EnterGuardMode(const NpcCoverRef* coverRef, float maxDistance, float maxAngle, float seconds) {
  if (instance == nullptr) return;
  const NpcCoverRef held = coverRefs[kReservedCover];
  const bool holds = ResolveNpcCover(held) != nullptr;
  const zyn::CoverPoint* named = coverRef != nullptr ? ResolveNpcCover(*coverRef) : nullptr;

  coverRefs[kApproachedCover] = {};
  coverCheckMaxDistance = maxDistance;
  coverCheckMaxAngle = maxAngle;
  coverCheckUntil = seconds > 0.0f ? NpcArmFor(seconds) : 0;

  // Already in the point to guard: the cover check only has to hold it there.
  const auto armInPlace = [this](const NpcCoverRef& ref) {
    coverCheckActive = true;
    coverCheckArmed = true;
    coverRefs[kCheckedCover] = ref;
  };
  if (named != nullptr && holds && *coverRef == held && inCover) {
    armInPlace(*coverRef);
    return;
  }
  if (named == nullptr && holds) {
    if (inCover) {
      armInPlace(held);
      return;
    }
    LeaveCover(false);
  }

  coverCheckArmed = false;
  coverCheckActive = false;
  coverRefs[kCheckedCover] = {};
  GetNpcPlanning().RequestReplan(*this, false, kGuardReplanReason);

  NpcCoverRef guarded;
  if (named != nullptr) {
    if (!IsCoverPointAvailable(named, instance, NpcNow())) return;
    guarded = *coverRef;
  } else {
    const zyn::CoverPoint* found = nullptr;
    CoverQuery query;
    if ((npcData->guardFlags & NpcData::kGuardSearchPoint) != 0) {
      query.Setup(instance, nullptr, 0.0f, npcData->guardSearchRadius, kPlainAngleMode, 0.0f, 0.0f);
      query.spawnGroup = spawnGroupId;
      query.angleLimit = kGuardSearchAngle;
      query.requireTypeC = 1;
      found = query.Find();
    }
    if (found == nullptr) {
      coverCheckActive = true;
      return;
    }
    guarded = {query.resultRef[0], query.resultRef[1]};
  }
  coverRefs[kCheckedCover] = guarded;
  if (ReserveCoverPoint(guarded, *instance, true)) {
    coverCheckArmed = true;
    if (soundCuesEnabled) GetNpcSounds().PlayCue(*instance, npcData->guardSoundCue);
  }
}

void NpcComponent::StopGuarding() {
  coverCheckActive = false;
  coverCheckArmed = false;
  guardAfterCoverCheck = false;
  coverRefs[kCheckedCover] = {};
}
