#pragma once
// The run-time record of a reactive object, hung off its modifiable component: which state of
// its reaction table is current, which events can fire a reaction there, and the values the
// events have added up.
//
//   zyn::ReactionState state(zyn::ReactionTable(bytes), base, initial);
//   state.Reset(crate);                        // enters the initial state
//   state.AddEventValue(0x400, strength);

#include <cstdint>

#include "game/physics/families/reactions/ReactionDefs.h"

namespace zyn {

class Instance;

/// Event bits of a reaction mask.
inline constexpr uint32_t kReactionInteract = 0x1;
inline constexpr uint32_t kReactionInteractFlagged = 0x2;
inline constexpr uint32_t kReactionForce = 0x400;
inline constexpr uint32_t kReactionDamage = 0x800;
inline constexpr uint32_t kReactionForceKindSix = 0x1000;
inline constexpr uint32_t kReactionElectricity = 0x4000;
inline constexpr uint32_t kReactionTime = 0x8000;
inline constexpr uint32_t kReactionFireSpread = 0x40000;

class ReactionState {
 public:
  static constexpr int kAccumulators = 32;
  static constexpr int32_t kNoIntro = -1;

  ReactionState(ReactionTable table, const ReactionStateDef* base, const ReactionStateDef* initial)
      : table(table), baseState(base), initialState(initial) {}

  /// Clears the state, instigator, masks, running values and accumulators, then enters the
  /// initial state when there is one.
  void Reset(Instance& instance);
  /// Makes `state` current (null: the initial state) and arms its reactions' events.
  void Enter(Instance& instance, const ReactionStateDef* state);
  /// Enters the state a fired reaction made current.
  void EnterPending(Instance& instance) { Enter(instance, currentState); }
  /// Adds `value` to the accumulator of the lowest set bit of `bits` and keeps the sum as
  /// the last accumulated value; no bits, nothing.
  void AddEventValue(uint32_t bits, float value);
  /// The state whose reactions are in force: the current one, else the initial one.
  const ReactionStateDef* ActiveState() const { return currentState != nullptr ? currentState : initialState; }

  ReactionTable table;
  const ReactionStateDef* baseState = nullptr;
  const ReactionStateDef* initialState = nullptr;
  const ReactionStateDef* currentState = nullptr;
  Instance* lastInstigator = nullptr;
  uint32_t armedMask = 0;
  uint32_t lastFiredBits = 0;
  float lastAccumulated = 0.0f;
  float accumulators[kAccumulators] = {};
  float accumulatedDamage = 0.0f;
  float stateTimer = 0.0f;
  const ReactionDef* currentReaction = nullptr;
  const ReactionDef* lastReaction = nullptr;
  uint32_t damageTypeMask = 0;
  int32_t spawnerIntroId = kNoIntro;
};

/// Bit n for each damage type n listed by the state's reactions; types outside 0-31 set nothing.
uint32_t DamageTypeMaskOf(const ReactionTable& table, const ReactionStateDef& state);

}  // namespace zyn
