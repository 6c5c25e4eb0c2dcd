#pragma once
// A world state: one word of truth-value bits (bit = key - bool base) and one cell per key
// for integers and floats. The agent's current state and each candidate's predicted state
// share it. A key outside the definition, or a truth value beyond the bits word, holds
// nothing and sets nothing.
//
//   WorldState::Set(state, keys, key, value);
//   if (WorldState::Holds(state, keys, condition)) ...

#include <cstdint>

#include "game/npc/goap/GoapDefinition.h"

struct WorldState {
  uint32_t truths = 0;
  GoapValue cells[GoapKeyTypes::kMaxKeys]{};

  /// Stores `value` under `key` by its type; an unknown type code changes nothing.
  static void Set(WorldState& state, const GoapKeyTypes& keys, int32_t key, const GoapValue& value);
  /// Equality of two values of `key`: integers, floats (unordered: unequal) or truth bytes;
  /// an unknown type (or a key outside the definition) is unequal.
  static bool ValueEquals(const GoapKeyTypes& keys, int32_t key, const GoapValue& a, const GoapValue& b);
  /// True when the state gives the condition's key the condition's value.
  static bool Holds(const WorldState& state, const GoapKeyTypes& keys, const GoapCondition& condition);
};
