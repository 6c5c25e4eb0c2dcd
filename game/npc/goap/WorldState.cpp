#include "game/npc/goap/WorldState.h"

namespace {

/// The type code of a key, or -1 for a key outside the definition.
int32_t TypeOf(const GoapKeyTypes& keys, int32_t key) {
  if (key < 0 || static_cast<uint32_t>(key) >= keys.keyCount || static_cast<uint32_t>(key) >= GoapKeyTypes::kMaxKeys) return -1;
  return keys.types != nullptr ? keys.types[key] : static_cast<int32_t>(GoapKeyType::kTruth);
}

/// The truth-value bit of a key, or 0 when it lies outside the bits word.
uint32_t TruthBit(const GoapKeyTypes& keys, int32_t key) {
  const int32_t bit = key - static_cast<int32_t>(keys.boolBase);
  return bit >= 0 && bit < 32 ? 1u << bit : 0u;
}

}  // namespace

void WorldState::Set(WorldState& state, const GoapKeyTypes& keys, int32_t key, const GoapValue& value) {
  switch (TypeOf(keys, key)) {
    case static_cast<int32_t>(GoapKeyType::kTruth): {
      const uint32_t bit = TruthBit(keys, key);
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

bool WorldState::Holds(const WorldState& state, const GoapKeyTypes& keys, const GoapCondition& condition) {
  const int32_t type = TypeOf(keys, condition.key);
  if (type < 0) return false;
  if (type != static_cast<int32_t>(GoapKeyType::kTruth)) {
    return ValueEquals(keys, condition.key, state.cells[condition.key], condition.value);
  }
  const uint32_t bit = TruthBit(keys, condition.key);
  if (bit == 0) return false;
  return ((state.truths & bit) != 0) == (condition.value.truth != 0);
}
