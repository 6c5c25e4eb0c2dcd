#pragma once
// The plans the search offers the agent to choose from.

#include <cstdint>

#include "game/npc/goap/GoapRecords.h"
#include "game/npc/goap/WorldState.h"

struct GoapCandidate {
  /// Bit of `flags`: the candidate carries its own predicted world state.
  static constexpr uint8_t kOwnState = 1u << 0;

  float cost = 0.0f;
  uint8_t stepCount = 0;
  uint8_t flags = 0;
  WorldState predicted{};
  GoapPlanStep steps[kGoapMaxSteps]{};
  GoapActionParams defaultParams{};
};

struct GoapCandidates {
  static constexpr uint32_t kMax = 32;

  uint8_t count = 0;
  GoapCandidate entries[kMax]{};
};
