/*
 * Checks how a reaction state is made, kept and freed on an instance's modifiable component. The
 * fixture builds a table with one state and one force reaction, and installs a recording core and
 * the modifiable state host, through which EnsureReactionState reaches the component. A table has
 * to be attached before the first EnsureReactionState, because the state is made once and then
 * returned again.
 */
#include "game/components/ModifiableComponent.h"

#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/physics/families/reactions/ReactionStateHost.h"
#include "tests/game/physics/families/reactions/ReactionFixtures.h"

namespace modifiable_component_test {

class ModifiableComponentTest : public ::testing::Test {
 protected:
  ModifiableComponentTest() {
    test::ReactionTableBuilder builder;
    const int push = builder.AddReaction({.mask = zyn::kReactionForce, .value = 5.0f});
    builder.AddState({push});
    table = builder.Build();
  }
  // Runs before the members are destroyed, so the component and its state go while the table, the
  // services and the crate still exist.
  ~ModifiableComponentTest() override { zyn::DestroyModifiableComponent(crate); }

  test::BuiltReactionTable table;
  test::RecordingReactionCore core;
  zyn::ScopedService<zyn::ReactionCore> useCore{zyn::ReactionCoreSlot(), core};
  zyn::ScopedService<zyn::ReactionStateHost> useHost{zyn::ReactionStateHostSlot(), zyn::ModifiableStateHost()};
  test::InstanceWorld world;
  // Must stay below world, because members are initialised in the order of their declaration.
  zyn::Instance& crate = world.Add(30);
};

TEST_F(ModifiableComponentTest, TheStateLivesOnTheComponentOverItsTable) {
  zyn::ModifiableComponent& component = zyn::EnsureModifiableComponent(crate);
  component.AttachTable(table.Bytes(), table.StateList(), table.ReactionList());
  zyn::ReactionState* state = zyn::EnsureReactionState(crate);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state, component.state.get());
  EXPECT_EQ(state->initialState, table.State(0));
  // The armed mask is gathered from the first state's reactions, here the single force reaction.
  EXPECT_EQ(state->armedMask, zyn::kReactionForce);
  EXPECT_EQ(zyn::EnsureReactionState(crate), state);  // made once
  EXPECT_EQ(table.State(0)->id, 0);                   // the lists were numbered
}

TEST_F(ModifiableComponentTest, WithoutATableTheStateHasNoStates) {
  zyn::ReactionState* state = zyn::EnsureReactionState(crate);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->initialState, nullptr);
  EXPECT_EQ(state->armedMask, 0u);
}

TEST_F(ModifiableComponentTest, TeardownFreesTheStateAndRemovalTheComponent) {
  zyn::EnsureModifiableComponent(crate).AttachTable(table.Bytes(), table.StateList(), table.ReactionList());
  ASSERT_NE(zyn::EnsureReactionState(crate), nullptr);
  zyn::GetObjectComponent(&crate)->stateFlags |= zyn::ObjectComponent::kBeingRemoved;
  // Asking for the state during removal frees the one that exists and answers null. The component
  // itself stays until it is destroyed.
  EXPECT_EQ(zyn::EnsureReactionState(crate), nullptr);
  ASSERT_NE(zyn::FindModifiableComponent(&crate), nullptr);
  EXPECT_EQ(zyn::FindModifiableComponent(&crate)->state, nullptr);
  // The fixture's destructor destroys the component a second time, so the call must accept an
  // instance that has none.
  zyn::DestroyModifiableComponent(crate);
  EXPECT_EQ(crate.modifiable, nullptr);
}

TEST_F(ModifiableComponentTest, AStateListOutsideTheObjectDataGivesNoFirstState) {
  std::span<std::byte> bytes = table.Bytes();
  // The list claims to start past the data's end: no state record is read from there.
  zyn::EnsureModifiableComponent(crate).AttachTable(bytes.subspan(0, 8), bytes.subspan(16), table.ReactionList());
  zyn::ReactionState* state = zyn::EnsureReactionState(crate);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->initialState, nullptr);
}

}  // namespace modifiable_component_test
