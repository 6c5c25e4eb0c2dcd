#pragma once
// The partial plans a search keeps: each grows backwards from the goal. Steps still to be
// satisfied fill the step slots from the top down (7, 6, ...); steps already simulated fill
// them from the bottom up (0, 1, ...), in the order the plan will run them.

#include <cstdint>

#include "game/npc/goap/GoapRecords.h"
#include "game/npc/goap/WorldState.h"

struct GoapCandidate {
  /// Bit of `flags`: `state` is the candidate's own copy (else the search's start state applies).
  static constexpr uint8_t kOwnState = 1u << 0;

  float cost = 0.0f;    // the sum of its steps' costs
  uint8_t pending = 0;  // steps still to be satisfied, in slots 7, 6, ...
  uint8_t done = 0;     // steps simulated, in slots 0, 1, ...
  uint8_t flags = 0;
  WorldState state{};
  GoapActionParams rootParams{};  // the goal's: its key and value, and the planner's parameters
  GoapPlanStep steps[kGoapMaxSteps]{};

  /// The slot of the newest pending step (meaningful while `pending` > 0).
  uint32_t NewestPendingSlot() const { return kGoapMaxSteps - pending; }
};

/// The one buffer every search works in: main thread only, a search runs to its end before
/// another starts.
struct GoapSearchBuffer {
  static constexpr uint32_t kMaxCandidates = 32;

  float scratchCost = 0.0f;               // the cost of the action being added
  const WorldState* startState = nullptr;  // what the search starts from
  int32_t scratchAction = -1;
  /// The step being added while its action's precondition runs (its own requirement records
  /// the precondition may fill), else null.
  GoapPlanStep* scratchStep = nullptr;
  uint8_t candidateCount = 0;
  GoapCandidate candidates[kMaxCandidates]{};
};
