#pragma once
// The switches and times of an NPC's combat notifications: whether its target changes are
// announced ("NpcOnNewTarget") and notified (the NPC notification of kind 9), its
// incapacitation, and the seize it is to apply.

#include <cstdint>

struct NpcCombatFlags {
  bool announceTarget = false;  ///< OnTargetChanged raises "NpcOnNewTarget"
  bool notifyTarget = false;    ///< OnTargetChanged sends the notification of kind 9
  bool incapacitated = false;
  uint32_t incapacitatedUntil = 0;  ///< game milliseconds; read by the incapacitation's watcher
  const void* seizeRecord = nullptr;  ///< the seize it is to apply (a record of its data); null: none
  bool seizePending = false;
};
