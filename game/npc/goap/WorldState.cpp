/*
 * Stores and compares single values by the type code of their key: truth values as bits of one
 * shared word, integers and floats in the key's own cell.
 */
#include "game/npc/goap/WorldState.h"

void WorldState::Set(WorldState& state, const GoapKeyTypes& keys, int32_t key, const GoapValue& value) {
  switch (TypeOf(keys, key)) {
    case static_cast<int32_t>(GoapKeyType::kTruth): {
      const uint32_t bit = TruthBit(keys, key);
      // With base 4, key 6 is mask 4; a key beyond the word has mask 0, so neither branch changes
      // it.
      state.truths = value.truth != 0 ? state.truths | bit : state.truths & ~bit;
      return;
    }
    case static_cast<int32_t>(GoapKeyType::kInteger):
    case static_cast<int32_t>(GoapKeyType::kFloat):
      state.cells[key].word = value.word;
      return;
    default:
      return;
  }
}

bool WorldState::ValueEquals(const GoapKeyTypes& keys, int32_t key, const GoapValue& a, const GoapValue& b) {
  switch (TypeOf(keys, key)) {
    case static_cast<int32_t>(GoapKeyType::kTruth): return a.truth == b.truth;
    case static_cast<int32_t>(GoapKeyType::kInteger): return a.integer == b.integer;
    case static_cast<int32_t>(GoapKeyType::kFloat): return a.number == b.number;
    default: return false;
  }
}
