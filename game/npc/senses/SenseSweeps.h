#pragma once
// What NPCs can sense without a stimulus, and the periodic sweeps over it: the process-wide
// lists of player characters and registered instances (NPCs register themselves at birth),
// the sweep throttle shared by every NPC, the NPC's sense set-up and eye, and the counts the
// main job logs.
//
//   SenSys::RegisterSensable(npc.instance, SenSys::kSensableNpc);   // birth
//   SenSys::AddSensablePlayer(player);
//   npc.senses.ExpireEntries();
//   SenSys::RefreshSenseEye(npc);
//   npc.senses.SweepRegistered(SenSys::kSenseEveryKind);            // throttled across NPCs
//   SenSys::ResetSensables();                                       // a level's start, tests

#include <cstdint>
#include <vector>

#include "engine/core/events/EventManager.h"

class NpcComponent;
struct NpcSenseShapeList;

namespace zyn {
class Instance;
}

namespace SenSys {

/// The flag of a registered NPC.
inline constexpr uint8_t kSensableNpc = 1;
/// The flag of a registered instance that is no NPC (one with a sensible component).
inline constexpr uint8_t kSensableObject = 0;
/// Across all NPCs at most this many sweeps run in one game-clock millisecond.
inline constexpr uint32_t kSweepsPerMillisecond = 2;
/// One NPC sweeps at most this often.
inline constexpr uint32_t kSweepIntervalMs = 250;
/// The most instances one list holds (the battle conductor's count).
inline constexpr uint32_t kMaxSensables = 255;

struct SensableInstance {
  zyn::InstanceHandle handle = {0, 0};
  uint8_t flags = 0;
};

/// What the sweeps did this run.
struct SenseCounts {
  uint32_t sweeps = 0;
  uint32_t throttled = 0;
  uint32_t sensedPlayers = 0;
  uint32_t sensedNpcs = 0;
  uint32_t sensedOthers = 0;
};

/// The process-wide sensable lists and the sweep throttle.
struct SensableLists {
  std::vector<zyn::InstanceHandle> players;
  std::vector<SensableInstance> registered;
  uint32_t throttleMs = 0;       ///< the millisecond the throttle counts in
  uint32_t sweepsInMs = 0;       ///< sweeps run in it
  SenseCounts counts;
};
SensableLists& GetSensableLists();
/// Empties the lists, the throttle and the counts.
void ResetSensables();

/// Adds the instance to the registered list (nothing for null, a listed or a full list).
void RegisterSensable(zyn::Instance* instance, uint8_t flags);
/// Takes the instance off the registered list (nothing when it is not listed).
void UnregisterSensable(const zyn::Instance& instance);
/// Adds a player character to the player list (nothing for null, a listed or a full list).
void AddSensablePlayer(zyn::Instance* player);

/// The NPC's senses at birth: the owner, the sight definition with `shapes`, its filter and
/// the eye; the NPC is registered as sensable.
void SetUpNpcSenses(NpcComponent& npc, const NpcSenseShapeList* shapes);
/// The eye: the NPC's world matrix moved to its sight start point.
void RefreshSenseEye(NpcComponent& npc);
/// The NPC's periodic sense update: forgets what has expired, refreshes the eye and, while
/// sensing is enabled, sweeps every sense over the registered lists.
void UpdateNpcSenses(NpcComponent& npc);
/// Logs "[NPC] senses: sweeps S (throttled T), sensings: player P, NPCs N, others O; sight
/// tests Q (clear C)".
void LogNpcSenseSummary();
/// The sense filter of NPC senses: whether the NPC takes notice of the candidate.
bool NpcSenseFilter(void* npc, zyn::Instance* candidate, zyn::Instance* owner);

}  // namespace SenSys
