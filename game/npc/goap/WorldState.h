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
  /// True when the state gives the condition's key the condition's value. Inline: the search
  /// asks it for every precondition of every candidate it weighs.
  static bool Holds(const WorldState& state, const GoapKeyTypes& keys, const GoapCondition& condition) {
    const int32_t type = TypeOf(keys, condition.key);
    if (type < 0) return false;
    if (type != static_cast<int32_t>(GoapKeyType::kTruth)) {
      return ValueEquals(keys, condition.key, state.cells[condition.key], condition.value);
    }
    const uint32_t bit = TruthBit(keys, condition.key);
    if (bit == 0) return false;
    return ((state.truths & bit) != 0) == (condition.value.truth != 0);
  }

 private:
  /// The type code of a key, or -1 for a key outside the definition.
  static int32_t TypeOf(const GoapKeyTypes& keys, int32_t key) {
    if (key < 0 || static_cast<uint32_t>(key) >= keys.keyCount || static_cast<uint32_t>(key) >= GoapKeyTypes::kMaxKeys)
      return -1;
    return keys.types != nullptr ? keys.types[key] : static_cast<int32_t>(GoapKeyType::kTruth);
  }
  /// The truth-value bit of a key, or 0 when it lies outside the bits word.
  static uint32_t TruthBit(const GoapKeyTypes& keys, int32_t key) {
    const int32_t bit = key - static_cast<int32_t>(keys.boolBase);
    return bit >= 0 && bit < 32 ? 1u << bit : 0u;
  }
};
