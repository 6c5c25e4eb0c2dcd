#pragma once
// The run-time record of a reactive object (its modifiable state), hung off its modifiable
// component: which state of its reaction table is current, which events can fire a reaction
// there, and the values the events and damage have added up: one accumulator per event or
// damage-type bit 0..31 and a last one for values given without a bit.
//
//   zyn::ReactionState state(zyn::ReactionTable(bytes), base, initial);
//   state.Reset(crate);                        // enters the initial state
//   state.AddEventValue(0x400, strength);

#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"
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
  /// One accumulator per bit, and the last for values without a bit.
  static constexpr int kAccumulators = 33;
  static constexpr int kUntypedAccumulator = 32;
  static constexpr int32_t kNoIntro = -1;
  static constexpr int32_t kNoStateSet = -1;

  ReactionState(ReactionTable table, const ReactionStateDef* base, const ReactionStateDef* initial)
      : table(table), baseState(base), initialState(initial) {}

  /// Clears the state, instigator, masks, running values and accumulators, then enters the
  /// initial state when there is one.
  void Reset(Instance& instance);
  /// Makes `state` current (null: the initial state) and arms its reactions' events.
  void Enter(Instance& instance, const ReactionStateDef* state);
  /// Enters the state a fired reaction made current.
  void EnterPending(Instance& instance) { Enter(instance, currentState); }
  /// Applies a state afresh: `state`, else the pending or current one, else the list's
  /// first, else the initial one; the accumulators, the last value and the last reaction are
  /// cleared before it is entered.
  void ApplyState(Instance& instance, const ReactionStateDef* state);
  /// Takes the object data's state list and applies its first state. Every entry must name a
  /// state record of the table: a list with an entry that names none is refused (logged,
  /// false) and the state keeps its list and state.
  bool SetStates(Instance& instance, std::span<const Ptr32<const ReactionStateDef>> list);
  /// Adds `value` to the accumulator of the lowest set bit of `bits` (no bits: the last
  /// accumulator) and keeps the sum as the last accumulated value, which it returns.
  float AddEventValue(uint32_t bits, float value);
  /// True when `mask` meets the armed mask and a reaction of the state in force watches a
  /// bit of it; a fired reaction disarms the state until its next state is entered.
  bool Watches(uint32_t mask) const;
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
  int32_t stateSet = kNoStateSet;  ///< the placement data's state set (saved with the state)
  std::span<const Ptr32<const ReactionStateDef>> stateList;  ///< the object data's state list

 private:
  void EnterFrom(Instance& instance, const ReactionStateDef* state, const ReactionStateDef* previous);
};

/// The modifiable state of the gameplay code is this record.
using ModifiableState = ReactionState;

/// Bit n for each damage type n listed by the state's reactions; types outside 0-31 set nothing.
uint32_t DamageTypeMaskOf(const ReactionTable& table, const ReactionStateDef& state);

}  // namespace zyn
