/*
 * Feeds candidates to each NPC's sense memory, from the process-wide lists or from the collision
 * world around it. An update adds the players to their list, expires old entries, places the eye
 * and then sweeps, because the sweep relies on both the memory and the eye being current. Each
 * candidate is tested against the sense definitions in order, and the first that passes is
 * recorded. Both kinds of sweep invert the eye matrix once and share it with the tests through a
 * flag that holds just for the sweep. List members are handles, so those of vanished instances are
 * dropped when a sweep meets them.
 */
#include "game/npc/senses/SenseSweeps.h"

#include <algorithm>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/EntryInstances.h"
#include "engine/core/log/Log.h"
#include "engine/core/math/MatrixInverse.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "game/npc/senses/SenseSystem.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/melee/seize/SeizeSession.h"

namespace SenSys {

namespace {

// A nearby sweep looks at no more collision entries than this.
constexpr uint32_t kMaxNearbyItems = 64;
// A registered instance still remembered as seen from nearly where it stands is skipped
// while the memory lasts this much longer (25 squared; 250 + 1000 ms).
constexpr float kStillThereSquared = 625.0f;
constexpr uint32_t kStillRememberedMs = kSweepIntervalMs + 1000;

bool KindWanted(int32_t wanted, int32_t kind) { return wanted == kSenseEveryKind || wanted == kind; }

// An instance is counted once, with the player flag taking precedence over the NPC flag.
void CountSensing(const zyn::Instance& instance) {
  SenseCounts& counts = GetSensableLists().counts;
  if ((instance.flags & zyn::Instance::kPlayerFlag) != 0) {
    ++counts.sensedPlayers;
  } else if ((instance.flags & zyn::Instance::kNpcFlag) != 0) {
    ++counts.sensedNpcs;
  } else {
    ++counts.sensedOthers;
  }
}

bool IsListed(const std::vector<zyn::InstanceHandle>& list, const zyn::InstanceHandle& handle) {
  return std::find(list.begin(), list.end(), handle) != list.end();
}

// Senses every live handle of the list, dropping the stale ones (the last entry moves in).
void SenseList(SenseSystem& senses, std::vector<zyn::InstanceHandle>& list, int32_t kind) {
  for (size_t i = 0; i < list.size();) {
    zyn::Instance* instance = zyn::GetInstance(list[i]);
    if (instance == nullptr) {
      // The index stays put, since the entry moved in has not been looked at yet. For the last
      // entry this is a self-assignment, and the pop ends the loop.
      list[i] = list.back();
      list.pop_back();
      continue;
    }
    if (instance != senses.Owner()) senses.SenseCandidate(*instance, kind);
    ++i;
  }
}

}  // namespace

SensableLists& GetSensableLists() {
  // Never destroyed: sensible components leave the registered list while the component
  // arrays empty at exit.
  static SensableLists& lists = *new SensableLists();
  return lists;
}

// Each NPC's own lastSweepTime and hasSwept are not touched, so its cadence carries on from
// before.
void ResetSensables() {
  SensableLists& lists = GetSensableLists();
  lists.players.clear();
  lists.registered.clear();
  lists.throttleMs = 0;
  lists.sweepsInMs = 0;
  lists.counts = {};
}

void RegisterSensable(zyn::Instance* instance, uint8_t flags) {
  if (instance == nullptr) return;
  std::vector<SensableInstance>& registered = GetSensableLists().registered;
  // Stale handles count towards the limit until a sweep drops them; beyond 255 an instance is
  // silently left out.
  if (registered.size() >= kMaxSensables) return;
  for (const SensableInstance& entry : registered) {
    // Registering again keeps the flags given the first time.
    if (entry.handle == instance->handle) return;
  }
  registered.push_back({instance->handle, flags});
}

void UnregisterSensable(const zyn::Instance& instance) {
  std::vector<SensableInstance>& registered = GetSensableLists().registered;
  registered.erase(std::remove_if(registered.begin(), registered.end(),
                                  [&](const SensableInstance& entry) { return entry.handle == instance.handle; }),
                   registered.end());
}

// Repeated calls for a listed player change nothing, which lets every NPC update offer all players
// again.
void AddSensablePlayer(zyn::Instance* player) {
  if (player == nullptr) return;
  std::vector<zyn::InstanceHandle>& players = GetSensableLists().players;
  if (players.size() >= kMaxSensables || IsListed(players, player->handle)) return;
  players.push_back(player->handle);
}

// Stops at the first definition that passes, so their order decides which kind is recorded.
// Returns false when none passes or Sense refuses.
bool SenseSystem::SenseCandidate(zyn::Instance& candidate, int32_t kind) {
  zyn::Instance* ownerInstance = Owner();
  if (ownerInstance == nullptr) return false;
  for (const NpcSenseDefinition& definition : definitions_) {
    if (!KindWanted(kind, definition.kind)) continue;
    if (!TestDefinition(nullptr, &candidate, definition, ownerInstance, eyeMatrix, 0.0f, true)) continue;
    // With no position given, Sense uses the instance's own. The perception is first-hand, so a
    // sighting is confirmed without a second sight test. Sense must follow TestDefinition
    // directly, as it reads the flag that test left.
    if (Sense(&candidate, definition.kind, definition.duration, nullptr, 0, false, false, 0) == nullptr) return false;
    CountSensing(candidate);
    return true;
  }
  return false;
}

// Senses what the collision world holds inside the bounds of all definitions. Unlike
// SweepRegistered it has no cadence or throttle of its own, and it does not count as a sweep.
void SenseSystem::SweepNearby(int32_t kind) {
  zyn::Instance* ownerInstance = Owner();
  if (!enabled || ownerInstance == nullptr) return;
  zyn::CollisionWorld& world = zyn::GetCollisionWorld();
  if (!world.IsInitialised()) return;
  UpdateBounds();
  // Must be made from the current eyeMatrix before the flag is raised, because TestDefinition then
  // uses it in place of a fresh inverse.
  zyn::MatrixOrthoInverse(&sweepEyeInverse_, eyeMatrix);
  sweeping_ = true;
  zyn::CollisionGeomEntry* items[kMaxNearbyItems];
  const uint32_t count = world.QueryShapes(boundsMin, boundsMax, items, kMaxNearbyItems);
  for (uint32_t i = 0; i < count; ++i) {
    zyn::Instance* instance = nullptr;
    const zyn::CollisionPrimRef* primitive = nullptr;
    if (!zyn::GetEntryInstances().GetShapeUser(*items[i], &instance, &primitive) || instance == nullptr) continue;
    // An attached instance stands for its parent, so the checks below must look at the parent.
    if ((instance->flags & zyn::Instance::kAttached) != 0 && instance->parent != nullptr) instance = instance->parent;
    if (instance->objectData == nullptr || instance == ownerInstance) continue;
    if (candidateFilter != nullptr && !candidateFilter(filterUser, instance, ownerInstance)) continue;
    SenseCandidate(*instance, kind);
  }
  // Left raised, the flag would make tests after the next eye change use an outdated inverse.
  sweeping_ = false;
}

// Returns whether a sweep ran. The first sweep of an NPC skips both the cadence and the throttle
// but still counts towards the current millisecond.
bool SenseSystem::SweepRegistered(int32_t kind) {
  zyn::Instance* ownerInstance = Owner();
  if (!enabled || ownerInstance == nullptr) return false;
  SensableLists& lists = GetSensableLists();
  const uint32_t now = NpcNow();
  if (hasSwept) {
    // Last swept at 1000, an NPC waits at 1249 and may sweep at 1250. The unsigned difference also
    // holds when the clock wraps.
    if (now - lastSweepTime < kSweepIntervalMs) return false;  // its own cadence, not a throttle
    // The third sweep in one millisecond is turned away; lastSweepTime stays unchanged, so the NPC
    // can try again on its next call.
    if (lists.throttleMs == now && lists.sweepsInMs >= kSweepsPerMillisecond) {
      ++lists.counts.throttled;
      return false;
    }
  }
  if (lists.throttleMs != now) {
    lists.throttleMs = now;
    lists.sweepsInMs = 0;
  }
  ++lists.sweepsInMs;
  ++lists.counts.sweeps;
  lastSweepTime = now;
  hasSwept = true;

  zyn::MatrixOrthoInverse(&sweepEyeInverse_, eyeMatrix);
  sweeping_ = true;
  // Players and alwaysSensed are sensed without asking candidateFilter; just the registered
  // instances below go through it.
  SenseList(*this, lists.players, kind);
  SenseList(*this, alwaysSensed, kind);
  for (size_t i = 0; i < lists.registered.size();) {
    zyn::Instance* instance = zyn::GetInstance(lists.registered[i].handle);
    if (instance == nullptr) {
      lists.registered[i] = lists.registered.back();
      lists.registered.pop_back();
      continue;
    }
    // Advanced before the skips below, or a skipped instance would be looked at forever.
    ++i;
    if (instance == ownerInstance) continue;
    if (candidateFilter != nullptr && !candidateFilter(filterUser, instance, ownerInstance)) continue;
    const SenseMemoryEntry* seen = FindEntry(instance, kSenseSeen, 0);
    // At 10000 an entry expiring at 11500 is past 11250 and the instance is skipped; one expiring
    // at 11200 is sensed again, which renews it before it runs out.
    if (seen != nullptr && seen->kind == kSenseSeen &&
        zyn::DistanceSquared3(seen->position, instance->position) < kStillThereSquared &&
        seen->expiryTime > now + kStillRememberedMs)
      continue;
    SenseCandidate(*instance, kind);
  }
  sweeping_ = false;
  return true;
}

// The query has no target here and serves just to find the start point of sight. The eye takes the
// instance's orientation from the world matrix and that point as its translation.
void RefreshSenseEye(NpcComponent& npc) {
  if (npc.instance == nullptr) return;
  NpcSightQuery query;
  query.Init(npc.instance, nullptr);
  zyn::Matrix eye;
  eye.SetIdentity();
  npc.instance->GetWorldMatrix(eye);
  eye.SetTranslation(query.GetStartPoint());
  npc.senses.eyeMatrix = eye;
  npc.senses.stateFlags |= SenseSystem::kEyeUpdated;
}

void UpdateNpcSenses(NpcComponent& npc) {
  zyn::PlayerList& players = zyn::GetPlayerList();
  for (uint32_t i = 0; i < players.Count(); ++i) AddSensablePlayer(players.At(i).instance);
  npc.senses.ExpireEntries();
  RefreshSenseEye(npc);
  // Copied before the sweep, which checks the senses' own switch. With sensing off, entries still
  // expire and the eye still follows the NPC.
  npc.senses.enabled = npc.sensingEnabled;
  if (npc.sensingEnabled) npc.senses.SweepRegistered(kSenseEveryKind);
}

// The sensing counts run since the last ResetSensables, which does not reset the sight test
// counts.
void LogNpcSenseSummary() {
  const SenseCounts& counts = GetSensableLists().counts;
  const SightTestCounts& sight = GetSightTestCounts();
  zyn::Log("[NPC] senses: sweeps %u (throttled %u), sensings: player %u, NPCs %u, others %u; sight tests %u (clear %u)",
           counts.sweeps, counts.throttled, counts.sensedPlayers, counts.sensedNpcs, counts.sensedOthers, sight.tests,
           sight.clear);
}

void SetUpNpcSenses(NpcComponent& npc, const NpcSenseShapeList* shapes) {
  SenseSystem& senses = npc.senses;
  senses.owner = npc.instance != nullptr ? npc.instance->handle : zyn::InstanceHandle{0, 0};
  senses.stateFlags |= SenseSystem::kSetUpA | SenseSystem::kSetUpB;
  senses.candidateFilter = &NpcSenseFilter;
  // The filter gets this raw pointer on each call, so the component must stay at its address while
  // the filter is set.
  senses.filterUser = &npc;
  // Without this a second set-up would add another sight definition.
  senses.ClearDefinitions();
  NpcSenseDefinition sight;
  sight.kind = kSenseSeen;
  sight.key = kSightKey;
  sight.duration = npc.npcData->senseDurationSeconds;
  // Unused while there are shapes. With null shapes the zero range leaves a sphere of no size, so
  // practically nothing is seen until cones are set.
  sight.rangeSquared = 0.0f;
  sight.needsSight = 1;
  sight.shapes = shapes;
  senses.AddDefinition(sight);
  senses.enabled = npc.sensingEnabled;
  RefreshSenseEye(npc);
  // Does nothing for a null instance or one already listed.
  RegisterSensable(npc.instance, kSensableNpc);
}

// Hostile candidates pass first. Another NPC passes just as a friend that is investigating a live
// instance, and whatever remains passes if the NPC notices its offer. An NPC that is not revealed,
// or whose owner is in a seize, notices nothing.
bool NpcSenseFilter(void* user, zyn::Instance* candidate, zyn::Instance* owner) {
  auto* npc = static_cast<NpcComponent*>(user);
  if (npc == nullptr || candidate == nullptr || !npc->revealed || candidate == owner || candidate == npc->instance)
    return false;
  if (zyn::IsSeizeInProgress(owner)) return false;
  if (npc->IsHostileTo(candidate)) return true;
  if (const NpcComponent* other = GetInstanceNpcComponent(candidate)) {
    // A friend is worth noticing while it investigates something.
    return npc->IsFriendlyTo(candidate) && zyn::GetInstance(other->investigated) != nullptr;
  }
  return npc->NoticesOffer(*candidate);
}

}  // namespace SenSys
