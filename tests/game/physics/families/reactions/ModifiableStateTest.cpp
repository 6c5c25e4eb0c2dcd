/*
 * Exercises a reaction state that adds up event values by type, arms itself from a state
 * definition and can take a list of states. Applying a state clears the sums and rebuilds the
 * masks from that state's reactions, and setting a list applies its first entry. The tests share a
 * two-state table built below and read the state's fields directly after each call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/physics/families/reactions/ReactionState.h"
#include "tests/game/physics/families/reactions/ReactionFixtures.h"

namespace modifiable_state_test {

using zyn::Ptr32;
using zyn::ReactionStateDef;

// Two states: 0 watches force (0x400), 1 watches damage (0x800) of types 3 and 40.
test::ReactionTableBuilder TwoStates() {
  // Reactions are added first because a state is described by their indices. The order of the
  // AddState calls gives the states their numbers, so the push reaction's nextState of 1 means the
  // damage state.
  test::ReactionTableBuilder builder;
  const int push = builder.AddReaction({.mask = zyn::kReactionForce, .value = 5.0f, .nextState = 1});
  const int hurt = builder.AddReaction({.mask = zyn::kReactionDamage, .value = 10.0f, .damageTypes = {3, 40}});
  builder.AddState({push});
  builder.AddState({hurt});
  return builder;
}

// Narrows the address to the 32-bit word a list entry holds. The word names the same state only if
// the address fits in 32 bits.
Ptr32<const ReactionStateDef> WordOf(const ReactionStateDef* state) {
  return Ptr32<const ReactionStateDef>::FromWord(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(state)));
}

// Each call returns the running sum of its own slot: 4, then 4 + 2.5 = 6.5. Bit 31 starts again
// from 0, which shows that it does not share the slot for untyped damage.
TEST(ModifiableState, DamageWithoutATypeBitAddsToTheLastAccumulator) {
  test::ReactionTableScene scene;
  zyn::ModifiableState& state = scene.Use(TwoStates());
  EXPECT_EQ(state.AddEventValue(0, 4.0f), 4.0f);
  EXPECT_EQ(state.AddEventValue(0, 2.5f), 6.5f);
  EXPECT_EQ(state.accumulators[zyn::ReactionState::kUntypedAccumulator], 6.5f);
  EXPECT_EQ(state.lastAccumulated, 6.5f);
  EXPECT_EQ(state.AddEventValue(0x80000000u, 1.0f), 1.0f);  // bit 31 keeps its own slot
  EXPECT_EQ(state.accumulators[31], 1.0f);
  EXPECT_EQ(state.stateSet, zyn::ReactionState::kNoStateSet);
}

TEST(ModifiableState, ApplyingAStateClearsTheValuesAndArmsItsConditions) {
  test::ReactionTableScene scene;
  zyn::ModifiableState& state = scene.Use(TwoStates());
  state.AddEventValue(0, 3.0f);
  state.AddEventValue(zyn::kReactionForce, 3.0f);
  state.ApplyState(scene.crate, scene.table.State(1));
  EXPECT_EQ(state.currentState, scene.table.State(1));
  EXPECT_EQ(state.armedMask, zyn::kReactionDamage);
  // The mask has 32 bits, so type 3 sets the value 8 and type 40 lies beyond its range.
  EXPECT_EQ(state.damageTypeMask, 1u << 3);  // type 40 has no bit
  EXPECT_EQ(state.lastAccumulated, 0.0f);
  for (float accumulator : state.accumulators) EXPECT_EQ(accumulator, 0.0f);

  state.ApplyState(scene.crate, nullptr);  // null: the current (pending) state again
  EXPECT_EQ(state.currentState, scene.table.State(1));
}

TEST(ModifiableState, SetStatesAppliesTheListsFirstState) {
  test::ReactionTableScene scene;
  zyn::ModifiableState& state = scene.Use(TwoStates(), -1);
  const std::vector<Ptr32<const ReactionStateDef>> list = {WordOf(scene.table.State(1)), WordOf(scene.table.State(0))};
  ASSERT_TRUE(state.SetStates(scene.crate, list));
  EXPECT_EQ(state.currentState, scene.table.State(1));
  EXPECT_EQ(state.stateList.size(), 2u);
  // Cleared by hand so that the next call has to fall back on the list.
  state.currentState = nullptr;
  state.ApplyState(scene.crate, nullptr);  // nothing pending or current: the list's first
  EXPECT_EQ(state.currentState, scene.table.State(1));
}

// Two of the lists begin with a good state, so all entries have to be checked before the first is
// applied. After a refusal the current state is unchanged and the stored list is still empty.
TEST(ModifiableState, AListWithAnEntryNamingNoStateIsRefusedWhole) {
  test::ReactionTableScene scene;
  zyn::ModifiableState& state = scene.Use(TwoStates());
  const ReactionStateDef* before = state.currentState;
  const uint32_t outside = 0x1000;  // names nothing inside the table's data
  const std::vector<std::vector<Ptr32<const ReactionStateDef>>> broken = {
      {WordOf(scene.table.State(1)), Ptr32<const ReactionStateDef>::FromWord(0)},
      {Ptr32<const ReactionStateDef>::FromWord(0)},
      {WordOf(scene.table.State(0)), Ptr32<const ReactionStateDef>::FromWord(outside)},
  };
  for (const auto& list : broken) {
    EXPECT_FALSE(state.SetStates(scene.crate, list));
    EXPECT_EQ(state.currentState, before);
    EXPECT_TRUE(state.stateList.empty());
  }
}

}  // namespace modifiable_state_test
