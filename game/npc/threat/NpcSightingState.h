#pragma once
// What an NPC keeps of its fight: whether it is in combat, the window in which a sighting may
// still give it a new target, when its target last changed and whether it can reach it, and
// the target events it owes the level logic until its first update.

#include <cstdint>

struct NpcSightingState {
  uint32_t reactionWindowUntil = 0;  ///< while ahead, a sighting may still change the target
  uint32_t targetCueCheckTime = 0;   ///< next check of the player target's state sound cues
  uint32_t targetChangeTime = 0;     ///< when a target was last set
  uint32_t friendInvestigatingUntil = 0;
  bool targetUnreachable = false;
  bool hostileTargetEventPending = false;
  bool newTargetEventPending = false;
  bool combatActive = false;
};
