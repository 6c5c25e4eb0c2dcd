#pragma once
// What the native kinds did over a run: per goal kind the checks asked and the plans
// installed, per action kind the actions created and the steps that ended done or failed, and
// what the close-combat attacks did.
// Main thread only; the benchmark's summary logs them ("[NPC] actions: ...").

#include <cstdint>

#include "game/npc/goap/GoapKindRegistry.h"

struct GoapKindCounts {
  uint32_t goalChecks[kGoapGoalKinds] = {};
  uint32_t plans[kGoapGoalKinds] = {};
  uint32_t created[kGoapActionKinds] = {};
  uint32_t done[kGoapActionKinds] = {};
  uint32_t failed[kGoapActionKinds] = {};
  // The close-combat attacks: strikes started, melee combos that ran to their end, charges and
  // fly-by passes started, and attack starts refused by the battle conductor or the squad.
  uint32_t strikes = 0;
  uint32_t combosEnded = 0;
  uint32_t charges = 0;
  uint32_t passes = 0;
  uint32_t conductorRefusals = 0;
  uint32_t squadRefusals = 0;
  // The waypoint walks: waypoints reached. The frame stages' motion: samples that booked a
  // move or turn of the animation (source 0) and of the physics write-back (16), and samples
  // whose motion was taken back.
  uint32_t waypointsReached = 0;
  /// Strayed squad members brought back into their squad's following range.
  uint32_t squadJoins = 0;
  /// The flees: destinations taken by a re-plan (the first of each escape among them).
  uint32_t fleeReplans = 0;
  /// The ranged attacks: bursts fired, reloads and grenade throws asked for, attacks ended to
  /// reposition, side steps taken, objects thrown (and throwables taken from sources), and
  /// bursts refused for a blocked line.
  uint32_t bursts = 0;
  uint32_t reloads = 0;
  uint32_t grenades = 0;
  uint32_t repositions = 0;
  uint32_t sideSteps = 0;
  uint32_t throws = 0;
  uint32_t sourceTakes = 0;
  uint32_t lineRefusals = 0;
  uint32_t animationMotionBooked = 0;
  uint32_t physicsMotionBooked = 0;
  uint32_t stageMotionTakenBack = 0;
};

GoapKindCounts& GetGoapKindCounts();
/// Counts a step of native action kind `kind` ending with `status` (1 done, else failed);
/// nothing for a kind outside the table.
void CountGoapStepEnd(int32_t kind, int32_t status);
/// Logs the counts: each total with its non-zero kinds.
void LogGoapKindSummary();
