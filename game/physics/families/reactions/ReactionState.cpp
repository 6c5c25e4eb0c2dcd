/*
 * Keeps the event masks and running values of a reactive object in step with the state in force.
 * Each change of state made here ends in EnterFrom, which rebuilds both masks from the reaction
 * table and then notifies ReactionCore. The masks are caches, so assigning currentState alone does
 * not refresh them. Accumulators outlive a plain Enter, while Reset and ApplyState zero them
 * first.
 */
#include "game/physics/families/reactions/ReactionState.h"

#include <algorithm>
#include <bit>

#include "engine/core/log/Log.h"

#include "engine/instance/Instance.h"
#include "game/physics/families/reactions/ReactionCore.h"

namespace zyn {

namespace {
constexpr int32_t kMaskBits = 32;
}

// Gathers the types of all the state's reactions into one word, so a hit can be tested without
// walking the table. Types 3 and 5 give 0x28.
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
  // A fresh start: nothing was in force before.
  if (initialState != nullptr) EnterFrom(instance, initialState, nullptr);
}

void ReactionState::Enter(Instance& instance, const ReactionStateDef* state) {
  // ActiveState is read while currentState still holds the old value, before EnterFrom overwrites
  // it.
  EnterFrom(instance, state, ActiveState());
}

void ReactionState::EnterFrom(Instance& instance, const ReactionStateDef* state, const ReactionStateDef* previous) {
  currentState = state;
  armedMask = 0;
  damageTypeMask = 0;
  stateTimer = 0.0f;
  if (const ReactionStateDef* active = ActiveState()) {
    const uint32_t count = table.ReactionCount(*active);
    for (uint32_t i = 0; i < count; ++i) {
      // The armed mask is the union of the reactions' events: 0x400 and 0x8000 give 0x8400. A null
      // state falls back to the initial one, and with neither the masks stay 0.
      if (const ReactionDef* reaction = table.Reaction(*active, i)) armedMask |= reaction->eventMask;
    }
    damageTypeMask = DamageTypeMaskOf(table, *active);
  }
  // The notification comes last, so the core sees the finished masks and a zero timer.
  ReactionCoreSlot().Get().OnStateEntered(instance, *this, previous);
}

void ReactionState::ApplyState(Instance& instance, const ReactionStateDef* state) {
  if (state == nullptr) state = currentState;
  if (state == nullptr && !stateList.empty()) state = table.State(stateList.front());
  if (state == nullptr) state = initialState;
  lastAccumulated = 0.0f;
  std::fill(std::begin(accumulators), std::end(accumulators), 0.0f);
  currentReaction = nullptr;
  lastReaction = nullptr;
  Enter(instance, state);
}

bool ReactionState::SetStates(Instance& instance, std::span<const Ptr32<const ReactionStateDef>> list) {
  // A list entry that names no state would be applied and read later: refuse the whole list.
  for (size_t i = 0; i < list.size(); ++i) {
    if (table.State(list[i]) == nullptr) {
      Log("[Objects] Instance %u: its state list is refused (entry %zu of %zu names no state)", instance.uniqueId, i,
          list.size());
      return false;
    }
  }
  // The list is a view, not a copy, so its storage must outlive this record. An empty list is
  // accepted and leaves the current state in force.
  stateList = list;
  if (!list.empty()) ApplyState(instance, table.State(list.front()));
  return true;
}

bool ReactionState::Watches(uint32_t mask) const {
  const ReactionStateDef* active = ActiveState();
  // The armed mask gives a quick refusal, and the loop then confirms the match against the active
  // state's own reactions.
  if ((mask & armedMask) == 0 || active == nullptr) return false;
  const uint32_t count = table.ReactionCount(*active);
  for (uint32_t i = 0; i < count; ++i) {
    const ReactionDef* reaction = table.Reaction(*active, i);
    if (reaction != nullptr && (reaction->eventMask & mask) != 0) return true;
  }
  return false;
}

float ReactionState::AddEventValue(uint32_t bits, float value) {
  // countr_zero(0) is 32: damage without a type bit adds to the last accumulator.
  float& accumulator = accumulators[std::countr_zero(bits)];
  static_assert(kUntypedAccumulator == kMaskBits);
  accumulator += value;
  lastAccumulated = accumulator;
  return accumulator;
}

}  // namespace zyn
