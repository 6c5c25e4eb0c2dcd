// The NPC's choice of the heard stimulus to investigate: the ranking of its sense memory's
// heard entries, with the filters that keep it from a spot it cannot reach, a hostile it sees
// and a spot an ally already investigates.
#include <cmath>
#include <cstdint>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/navigation/NavigationQueries.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/controller/AiControllerComponentArray.h"
#include "game/npc/goap/GoapGoalWords.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/npc/targeting/NpcTargetingData.h"

namespace {

/// The stimulus kinds the ranking puts first, and the one unreacted kind it prefers.
constexpr int16_t kHeardFirst = 2;
constexpr int16_t kPreferredUnreacted = 5;
/// A stimulus beginning this soon raises the reaction delay.
constexpr uint32_t kSoonMs = 750;
/// The spot is the nearest navigable point this near; an unreacted one this far above or below
/// its stimulus must be reachable.
constexpr float kSpotSearch = 50.0f;
constexpr float kHeightSlack = 150.0f;
/// An ally investigating this near (squared) a spot leaves it to that ally.
constexpr float kAllyNearSquared = 40000.0f;
/// Bits of the senses' state flags the refresh reads: the eye is up to date; the sweep walks
/// the registered lists.
constexpr uint8_t kSweepAllowed = 0x1;
constexpr uint8_t kSweepRegistered = 0x4;

struct Ranked {
  bool found = false;
  float distanceSq = 0.0f;
  int16_t kind = 0;
  bool reacted = false;
};

/// Whether an entry of `kind` at `d2` (reacted or not) takes the place of the best so far.
bool Displaces(const Ranked& best, int16_t kind, bool reacted, float d2) {
  if (best.reacted && !reacted) return false;
  if (kind == kHeardFirst) return best.kind != kHeardFirst || d2 < best.distanceSq;
  if (best.kind == kHeardFirst) return false;
  if (d2 < best.distanceSq) return !(!reacted && kind != kPreferredUnreacted && best.kind == kPreferredUnreacted);
  return (!reacted && kind == kPreferredUnreacted && best.kind != kPreferredUnreacted) || (reacted && !best.reacted);
}

bool NearestSpot(const NpcComponent& npc, const zyn::Vector3& at, zyn::Vector3* out) {
  return zyn::GetNavigationQueries().NearestNavigablePoint(at, npc.QueryLayer(), kSpotSearch, out);
}

}  // namespace

void NpcComponent::RefreshSenseMemory() {
  senses.ExpireEntries();
  if ((senses.stateFlags & kSweepAllowed) == 0 || !sensingEnabled) return;
  if ((senses.stateFlags & kSweepRegistered) != 0)
    senses.SweepRegistered(SenSys::kSenseEveryKind);
  else
    senses.SweepNearby(SenSys::kSenseEveryKind);
}

bool NpcComponent::PickStimulusToInvestigate(NpcStimulusChoice* out) {
  if (npcData == nullptr || instance == nullptr) return false;
  RefreshSenseMemory();
  // The investigating allies, counted once.
  BattleConductor& conductor = BattleConductor::Get();
  const NpcComponent* allies[BattleConductor::kMaxIndividuals];
  uint32_t allyCount = 0;
  for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i) {
    const zyn::Instance* other = conductor.GetIndividualAt(i);
    const NpcComponent* ally = other != nullptr && other != instance ? GetInstanceNpcComponent(other) : nullptr;
    if (ally != nullptr && ally->investigating && IsFriendlyTo(other)) allies[allyCount++] = ally;
  }
  const uint32_t now = NpcNow();
  const float radius = ReadNpcWord<float>(*npcData, kNpcInvestigationRadiusOffset);
  Ranked best;
  best.distanceSq = radius * radius;
  for (uint32_t i = 0; i < senses.EntryCount(); ++i) {
    const SenSys::SenseMemoryEntry& entry = senses.EntryAt(i);
    if (entry.kind != SenSys::kSenseHeard || (entry.entryFlags & SenSys::SenseMemoryEntry::kInvestigated) != 0 ||
        static_cast<int32_t>(entry.expiryTime - now) <= 0)
      continue;
    if (static_cast<int32_t>(entry.firstTime - now) > 0) {
      const uint32_t ahead = entry.firstTime - now;
      AiControllerComponent* controller = GetInstanceAiController(instance);
      const float seconds = static_cast<float>(ahead) / 1000.0f;
      if (ahead <= kSoonMs && controller != nullptr && controller->reactionDelay < seconds) controller->reactionDelay = seconds;
      continue;
    }
    if (entry.subId == 0) continue;
    const bool reacted = ReactsToStimulus(entry.subId);
    const float d2 = zyn::DistanceSquared3(instance->position, entry.position);
    if (!Displaces(best, entry.subId, reacted, d2)) continue;
    zyn::Vector3 spot = {};
    if (!NearestSpot(*this, entry.position, &spot)) continue;
    if (!reacted && std::fabs(spot.z - entry.position.z) > kHeightSlack && !CanReachPoint(instance->position, spot))
      continue;
    zyn::Instance* source = zyn::GetInstance(entry.instance);
    if (source != nullptr && IsHostileTo(source) && senses.FindEntry(source, SenSys::kSenseSeen, 0) != nullptr) continue;
    if (!reacted) {
      bool taken = false;
      for (uint32_t a = 0; a < allyCount && !taken; ++a)
        taken = zyn::DistanceSquared3(allies[a]->storedPointB, spot) < kAllyNearSquared;
      if (taken) continue;
    }
    // Several allies already look around: this one goes to the source itself.
    if (allyCount > 1 && source != nullptr && !NearestSpot(*this, source->position, &spot)) continue;
    best = {true, d2, entry.subId, reacted};
    out->distanceSq = d2;
    out->point = spot;
    out->kind = entry.subId;
    out->lastTime = entry.lastTime;
    out->source = entry.instance;
    out->reacted = reacted;
  }
  return best.found;
}
