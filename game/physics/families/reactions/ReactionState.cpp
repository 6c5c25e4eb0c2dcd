#include "game/physics/families/reactions/ReactionState.h"

#include <bit>

#include "game/physics/families/reactions/ReactionCore.h"

namespace zyn {

namespace {
constexpr int32_t kMaskBits = 32;
}

uint32_t DamageTypeMaskOf(const ReactionTable& table, const ReactionStateDef& state) {
  uint32_t mask = 0;
  const uint32_t count = table.ReactionCount(state);
  for (uint32_t i = 0; i < count; ++i) {
    const ReactionDef* reaction = table.Reaction(state, i);
    if (reaction == nullptr) continue;
    for (int32_t type : table.DamageTypes(*reaction)) {
      // A shift by 32 or more is undefined: such types have no bit and only add up damage.
      if (type >= 0 && type < kMaskBits) mask |= 1u << type;
    }
  }
  return mask;
}

void ReactionState::Reset(Instance& instance) {
  currentState = nullptr;
  lastInstigator = nullptr;
  armedMask = 0;
  lastFiredBits = 0;
  lastAccumulated = 0.0f;
  for (float& accumulator : accumulators) accumulator = 0.0f;
  accumulatedDamage = 0.0f;
  stateTimer = 0.0f;
  currentReaction = nullptr;
  lastReaction = nullptr;
  damageTypeMask = 0;
  if (initialState != nullptr) Enter(instance, initialState);
}

void ReactionState::Enter(Instance& instance, const ReactionStateDef* state) {
  currentState = state;
  armedMask = 0;
  damageTypeMask = 0;
  stateTimer = 0.0f;
  if (const ReactionStateDef* active = ActiveState()) {
    const uint32_t count = table.ReactionCount(*active);
    for (uint32_t i = 0; i < count; ++i) {
      if (const ReactionDef* reaction = table.Reaction(*active, i)) armedMask |= reaction->eventMask;
    }
    damageTypeMask = DamageTypeMaskOf(table, *active);
  }
  ReactionCoreSlot().Get().OnStateEntered(instance, state);
}

void ReactionState::AddEventValue(uint32_t bits, float value) {
  if (bits == 0) return;
  float& accumulator = accumulators[std::countr_zero(bits)];
  accumulator += value;
  lastAccumulated = accumulator;
}

}  // namespace zyn
