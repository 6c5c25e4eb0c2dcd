#pragma once
// What the native kinds did over a run: per goal kind the checks asked and the plans
// installed, per action kind the actions created and the steps that ended done or failed.
// Main thread only; the benchmark's summary logs them ("[NPC] actions: ...").

#include <cstdint>

#include "game/npc/goap/GoapKindRegistry.h"

struct GoapKindCounts {
  uint32_t goalChecks[kGoapGoalKinds] = {};
  uint32_t plans[kGoapGoalKinds] = {};
  uint32_t created[kGoapActionKinds] = {};
  uint32_t done[kGoapActionKinds] = {};
  uint32_t failed[kGoapActionKinds] = {};
};

GoapKindCounts& GetGoapKindCounts();
/// Counts a step of native action kind `kind` ending with `status` (1 done, else failed);
/// nothing for a kind outside the table.
void CountGoapStepEnd(int32_t kind, int32_t status);
/// Logs the counts: each total with its non-zero kinds.
void LogGoapKindSummary();
