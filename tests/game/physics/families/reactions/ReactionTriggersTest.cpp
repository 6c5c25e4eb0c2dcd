// The four ways an event fires a reaction, what firing changes, and the per-frame feed of
// damage and time.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/instance/componentcore/UserDataComponent.h"
#include "game/physics/effects/ExplosionDesc.h"
#include "game/physics/FamilyState.h"
#include "game/physics/multibody/MultibodySystem.h"
#include "engine/core/math/Scalar.h"
#include "game/physics/families/reactions/ExplosionDamage.h"
#include "game/physics/families/thrown/PortableFamily.h"
#include "game/physics/families/reactions/ReactionTriggers.h"
#include "tests/game/physics/families/reactions/ReactionFixtures.h"
#include "tests/support/QuietServices.h"

namespace {

using test::ReactionRow;
using test::ReactionTableBuilder;

// Enough draws to keep chance well inside the tolerances. For a share of 1/3 the standard
// deviation is about 0.0033 with independent draws, so the allowed 0.02 is some six deviations.
constexpr int kDraws = 20000;

// A value of 5 exceeds the thresholds 4 and 2 by 1 and 3. Those excesses are the weights of the
// random choice, so the reaction with the lower threshold should fire three times as often.
TEST(ReactionByValue, ChoosesByExcessSoExcessOneAgainstThreeFiresOneToThree) {
  ReactionTableBuilder b;
  const int low = b.AddReaction({.mask = zyn::kReactionForce, .value = 4.0f});
  const int high = b.AddReaction({.mask = zyn::kReactionForce, .value = 2.0f});
  b.AddState({low, high});
  test::ReactionTableScene scene;
  zyn::ReactionState& state = scene.Use(b);
  int fired[2] = {};
  for (int i = 0; i < kDraws; ++i) {
    // Puts the state back into state 0 with its accumulators cleared, so each draw starts from the
    // same situation.
    state.Reset(scene.crate);
    ASSERT_TRUE(zyn::TriggerReactionByValue(state, scene.crate, zyn::kReactionForce, 0, 5.0f));
    ++fired[state.lastReaction == scene.table.Reaction(low) ? 0 : 1];
  }
  EXPECT_NEAR(static_cast<double>(fired[1]) / fired[0], 3.0, 0.25);
}

TEST(ReactionAny, ChoosesUniformlyAmongTheMatchingReactions) {
  ReactionTableBuilder b;
  std::vector<int> ids;
  // Three reactions share one bit and the fourth has another. Each of the three should take a
  // third of the draws, and the fourth must stay at 0 because a reaction has to share a bit with
  // the event.
  for (int i = 0; i < 3; ++i) ids.push_back(b.AddReaction({.mask = 0x20}));
  ids.push_back(b.AddReaction({.mask = 0x40}));
  b.AddState(ids);
  test::ReactionTableScene scene;
  zyn::ReactionState& state = scene.Use(b);
  int fired[4] = {};
  for (int i = 0; i < kDraws; ++i) {
    state.Reset(scene.crate);
    ASSERT_TRUE(zyn::TriggerReactionAny(state, scene.crate, 0x20, 0));
    // The builder sets scriptEvent to the reaction's index, so it serves here as the index of the
    // counter.
    ++fired[state.lastReaction->scriptEvent];
  }
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(fired[i] / static_cast<double>(kDraws), 1.0 / 3.0, 0.02) << i;
  EXPECT_EQ(fired[3], 0);
}

TEST(ReactionByValue, WithoutACandidateTheNearestMissPlaysItsNearMissAnimation) {
  ReactionTableBuilder b;
  const int far = b.AddReaction({.mask = zyn::kReactionForce, .value = 50.0f, .nearMiss = 11});
  const int near = b.AddReaction({.mask = zyn::kReactionForce, .value = 9.0f, .nearMiss = 12});
  const int accumulated = b.AddReaction({.mask = zyn::kReactionForce, .value = 90.0f, .accumulated = 12.0f, .nearMiss = 13});
  b.AddState({far, near, accumulated});
  test::ReactionTableScene scene;
  zyn::ReactionState& state = scene.Use(b);
  // With 8 the reactions are at 8/50, 8/9 and 8/90 of their value thresholds, so the second one is
  // nearest and plays animation 12. Nothing has been accumulated yet for the third.
  EXPECT_FALSE(zyn::TriggerReactionByValue(state, scene.crate, zyn::kReactionForce, 0, 8.0f));
  EXPECT_EQ(scene.core.nearMisses, std::vector<uint8_t>{12});
  // The accumulated term counts too: 11.5 of 12 is nearer than 8 of 9 ...
  state.AddEventValue(zyn::kReactionForce, 11.5f);
  EXPECT_FALSE(zyn::TriggerReactionByValue(state, scene.crate, zyn::kReactionForce, 0, 8.0f));
  EXPECT_EQ(scene.core.nearMisses.back(), 13);
  // ... and reaching it fires the reaction.
  state.AddEventValue(zyn::kReactionForce, 0.5f);
  EXPECT_TRUE(zyn::TriggerReactionByValue(state, scene.crate, zyn::kReactionForce, 0, 8.0f));
  EXPECT_EQ(state.lastReaction, scene.table.Reaction(accumulated));
}

// Time is in no mask of this state, so the first event finds nothing armed. Force is armed and 100
// is above the threshold of 0, but a reaction that lists damage types is passed over by this
// trigger, both as a candidate and as a near miss.
TEST(ReactionByValue, UnarmedEventsAndDamageReactionsDoNothing) {
  ReactionTableBuilder b;
  const int damage = b.AddReaction({.mask = zyn::kReactionForce, .damageTypes = {3}});
  b.AddState({damage});
  test::ReactionTableScene scene;
  zyn::ReactionState& state = scene.Use(b);
  EXPECT_FALSE(zyn::TriggerReactionByValue(state, scene.crate, zyn::kReactionTime, 0, 100.0f));
  EXPECT_FALSE(zyn::TriggerReactionByValue(state, scene.crate, zyn::kReactionForce, 0, 100.0f));
  EXPECT_TRUE(scene.core.nearMisses.empty());
}

TEST(ReactionNearest, AThresholdOfZeroIsAlwaysNearEnoughAndOthersMustBeWithinATenth) {
  ReactionTableBuilder b;
  const int five = b.AddReaction({.mask = zyn::kReactionInteract, .value = 5.0f, .animation = 4, .nearMiss = 21});
  const int three = b.AddReaction({.mask = zyn::kReactionInteract, .value = 2.95f, .animation = 5, .nearMiss = 22});
  const int any = b.AddReaction({.mask = zyn::kReactionInteractFlagged, .value = 0.0f});
  b.AddState({five, three, any});
  test::ReactionTableScene scene;
  zyn::ReactionState& state = scene.Use(b);
  // The value 3 is 0.05 from 2.95, inside the tenth, and 2 from the other threshold. This trigger
  // plays the reaction's animation through the layered call, with its own speed, rather than
  // through the normal one.
  EXPECT_TRUE(zyn::TriggerReactionNearest(state, scene.crate, zyn::kReactionInteract, 0, 3.0f, 0));
  EXPECT_EQ(state.lastReaction, scene.table.Reaction(three));
  EXPECT_EQ(scene.core.layered, std::vector<uint8_t>{5});
  EXPECT_EQ(scene.core.layeredSpeed, zyn::kReactionLayeredSpeed);

  state.Reset(scene.crate);
  // The value 4 is 1 away from 5 and 1.05 away from 2.95. Both are too far to fire, and the closer
  // one supplies the near-miss animation, 21.
  EXPECT_FALSE(zyn::TriggerReactionNearest(state, scene.crate, zyn::kReactionInteract, 0, 4.0f, 0));
  EXPECT_EQ(scene.core.nearMisses, std::vector<uint8_t>{21});
  // Distance is ignored for a threshold of 0, which makes such a reaction answer any value, even a
  // large negative one.
  EXPECT_TRUE(zyn::TriggerReactionNearest(state, scene.crate, zyn::kReactionInteractFlagged, 0, -1234.0f, 0));
  EXPECT_EQ(state.lastReaction, scene.table.Reaction(any));
}

// Both distances are 0.0625, inside the tenth needed to fire. A trigger that kept the first or the
// last of equal candidates would give a share of 1 or 0 instead of one half.
TEST(ReactionNearest, EqualDistancesShareTheChoiceEvenly) {
  ReactionTableBuilder b;
  const int below = b.AddReaction({.mask = zyn::kReactionInteract, .value = 4.9375f});  // both 1/16 from 5, exactly
  const int above = b.AddReaction({.mask = zyn::kReactionInteract, .value = 5.0625f});
  b.AddState({below, above});
  test::ReactionTableScene scene;
  zyn::ReactionState& state = scene.Use(b);
  int fired[2] = {};
  for (int i = 0; i < kDraws; ++i) {
    state.Reset(scene.crate);
    ASSERT_TRUE(zyn::TriggerReactionNearest(state, scene.crate, zyn::kReactionInteract, 0, 5.0f, 0));
    ++fired[state.lastReaction == scene.table.Reaction(below) ? 0 : 1];
  }
  EXPECT_NEAR(fired[0] / static_cast<double>(kDraws), 0.5, 0.02);
}

// Fills the running fields with values first, so that Reset has something to clear, and sets
// currentState to null, so that finding state 0 there afterwards proves that the initial state was
// entered again.
TEST(ReactionState, ResetClearsTheRunningValuesAndEntersTheInitialState) {
  ReactionTableBuilder b;
  const int r = b.AddReaction({.mask = zyn::kReactionForce | zyn::kReactionTime, .damageTypes = {3}});
  b.AddState({r});
  test::ReactionTableScene scene;
  zyn::ReactionState& state = scene.Use(b);
  state.accumulators[5] = 2.0f;
  state.accumulatedDamage = 3.0f;
  state.stateTimer = 4.0f;
  state.lastAccumulated = 5.0f;
  state.lastInstigator = &scene.other;
  state.lastReaction = scene.table.Reaction(r);
  state.currentState = nullptr;
  scene.core.entered.clear();
  state.Reset(scene.crate);
  // The values put in were all positive, so one left uncleared would show in the sum.
  EXPECT_EQ(state.accumulators[5] + state.accumulatedDamage + state.stateTimer + state.lastAccumulated, 0.0f);
  EXPECT_EQ(state.lastInstigator, nullptr);
  EXPECT_EQ(state.lastReaction, nullptr);
  EXPECT_EQ(state.currentState, scene.table.State(0));
  // Entering a state joins the masks of its reactions into armedMask and turns their damage types
  // into bits, here type 3 into 1 << 3. Triggers can then reject an event without looking at each
  // reaction.
  EXPECT_EQ(state.armedMask, zyn::kReactionForce | zyn::kReactionTime);
  EXPECT_EQ(state.damageTypeMask, 1u << 3);
  EXPECT_EQ(scene.core.entered.size(), 1u);

  // With no initial state nothing is entered, so no event is armed and the core hears nothing.
  // This scene's core is the one installed last, so its list is the right one to check.
  test::ReactionTableScene none;
  zyn::ReactionState& idle = none.Use(b, -1);
  EXPECT_EQ(idle.armedMask, 0u);
  EXPECT_TRUE(none.core.entered.empty());
}

// One way of firing: what the reaction plays, the flags the caller passes, whether the core
// reports a started animation, and whether the next state should be entered within the call.
struct FiringCase {
  uint8_t animation;
  uint32_t flags;
  bool starts;
  bool entersAtOnce;
};

// Firing makes the next state current straight away in every case, but arming and the entry
// notification wait while an animation runs. A maintainer must keep the two apart: between firing
// and the animation's end, currentState is already state 1 and armedMask is 0.
TEST(ReactionFiring, MovesToTheNextStateAndEntersItOnceNoAnimationRuns) {
  const FiringCase cases[] = {
      {7, 0, true, false},                             // the animation runs: entered when it ends
      {7, 0, false, true},                             // nothing started
      {zyn::ReactionDef::kNoAnimation, 0, true, true},  // none to play
      {7, zyn::kReactionSkipAnimation, true, true},     // skipped by the caller
  };
  for (const FiringCase& c : cases) {
    ReactionTableBuilder b;
    const int open = b.AddReaction({.mask = zyn::kReactionForce | 0x10, .value = 1.0f, .animation = c.animation,
                                    .nextState = 1});
    const int close = b.AddReaction({.mask = zyn::kReactionTime, .value = 99.0f});
    b.AddState({open});
    b.AddState({close});
    test::ReactionTableScene scene;
    scene.core.animationStarts = c.starts;
    zyn::ReactionState& state = scene.Use(b);
    // Use has already recorded the entry into state 0, which would hide whether firing entered
    // anything.
    scene.core.entered.clear();
    // The event carries force and 0x20, the reaction force and 0x10. The fired bits are what both
    // share, so just force is kept.
    ASSERT_TRUE(zyn::TriggerReactionByValue(state, scene.crate, zyn::kReactionForce | 0x20, c.flags, 2.0f));
    EXPECT_EQ(state.lastFiredBits, zyn::kReactionForce);
    EXPECT_EQ(state.currentState, scene.table.State(1));
    EXPECT_EQ(state.currentReaction, scene.table.Reaction(open));
    EXPECT_EQ(scene.core.scriptEvents, std::vector<int16_t>{static_cast<int16_t>(open)});
    if (c.entersAtOnce) {
      EXPECT_EQ(scene.core.entered, std::vector<const zyn::ReactionStateDef*>{scene.table.State(1)});
      EXPECT_EQ(state.armedMask, zyn::kReactionTime);
    } else {
      EXPECT_TRUE(scene.core.entered.empty());
      EXPECT_EQ(state.armedMask, 0u);
      // Nothing is armed until the animation ends.
      EXPECT_FALSE(zyn::TriggerReactionByValue(state, scene.crate, zyn::kReactionForce, 0, 2.0f));
    }
  }
}

// The flag is written on each of these firings, not just set: the first reaction has the flag bit
// and sets 0x10, the second lacks it and clears 0x10 again. Both lead back to state 0, so the
// second trigger finds its reaction armed.
TEST(ReactionFiring, TheGameFlagFollowsTheReactionsFlagBit) {
  ReactionTableBuilder b;
  const int sets = b.AddReaction({.mask = 0x20 | zyn::ReactionDef::kSetsGameFlag, .nextState = 0});
  const int clears = b.AddReaction({.mask = 0x40, .nextState = 0});
  b.AddState({sets, clears});
  test::ReactionTableScene scene;
  zyn::ReactionState& state = scene.Use(b);
  ASSERT_TRUE(zyn::TriggerReactionAny(state, scene.crate, 0x20, 0));
  EXPECT_EQ(scene.core.gameFlags, 0x10u);
  ASSERT_TRUE(zyn::TriggerReactionAny(state, scene.crate, 0x40, 0));
  EXPECT_EQ(scene.core.gameFlags, 0u);
}

// Keeps a copy of each explosion passed to the multibody service, so the test can compare its
// fields after the trigger has returned.
struct ReactionBlasts final : ::test::QuietMultibodyClient {
  void ApplyExplosion(const zyn::ExplosionDesc& explosion) override { blasts.push_back(explosion); }
  std::vector<zyn::ExplosionDesc> blasts;
};

/// The knock-back angles (radians) each instance heard, by unique id.
std::map<uint32_t, std::vector<float>>* g_knockedBack = nullptr;

// Runs as the event dispatcher of the instances near the blast. It is a plain function with no
// room for test data, so it writes through the global map and does nothing while that is null.
// Other events, and collide-force messages whose minusOne field is not -1, are left out.
void RecordKnockBack(zyn::Instance* instance, uint32_t id, const void* data) {
  if (g_knockedBack == nullptr || data == nullptr || id != zyn::MakeEventId(zyn::kEventCollideForce)) return;
  const auto* message = static_cast<const zyn::CollideForceMessage*>(data);
  if (message->minusOne == -1) (*g_knockedBack)[instance->uniqueId].push_back(message->angle);
}

// One record feeds two effects: an explosion for the multibody system and a knock-back message for
// instances in reach. The blast starts at x = 10 with radius 40, so the instance at 30 is 20 away
// and hears it, while the one at 60 is 50 away and does not.
TEST(ReactionFiring, AnExplosionRecordBlastsFromTheReactingInstance) {
  zyn::ReactionExplosionDef record{};
  record.centreDamage = 50;
  record.edgeDamage = 5;
  record.damageType = 3;
  record.radius = 40;
  record.centreStrength = 6;
  record.edgeStrength = 2;
  record.angleDegrees = 30;
  ReactionTableBuilder b;
  const int bursts = b.AddReaction({.mask = 0x20, .nextState = 0, .explosion = true, .blast = record});
  const int quiet = b.AddReaction({.mask = 0x40, .nextState = 0});
  b.AddState({bursts, quiet});
  test::ReactionTableScene scene;
  ReactionBlasts client;
  zyn::ScopedService<zyn::MultibodySystem> useClient(zyn::MultibodyClientSlot(), client);
  std::map<uint32_t, std::vector<float>> knockedBack;
  // Must be set before the reaction fires, since the dispatcher drops messages while the pointer
  // is null. The map is local to the test, so the pointer is cleared again at the end.
  g_knockedBack = &knockedBack;
  scene.crate.position = {10, 0, 0, 0};
  zyn::Instance& near = scene.world.Add(6, &RecordKnockBack);
  near.position = {30, 0, 0, 0};
  zyn::Instance& far = scene.world.Add(7, &RecordKnockBack);
  far.position = {60, 0, 0, 0};
  zyn::ReactionState& state = scene.Use(b);

  // The reaction without a record goes first, so an explosion seen at this point could not have
  // come from the other one. It leads back to state 0, which leaves the second trigger armed.
  ASSERT_TRUE(zyn::TriggerReactionAny(state, scene.crate, 0x40, 0));
  EXPECT_TRUE(client.blasts.empty()) << "no explosion record";
  ASSERT_TRUE(zyn::TriggerReactionAny(state, scene.crate, 0x20, 0));
  ASSERT_EQ(client.blasts.size(), 1u);
  const zyn::ExplosionDesc& blast = client.blasts[0];
  EXPECT_EQ(blast.instigator, scene.crate.handle);
  EXPECT_EQ(blast.centre.x, 10.0f) << "no offset";
  EXPECT_EQ(blast.radius, 40.0f);
  EXPECT_EQ(blast.impulseAtCentre, 6);
  // The record stores whole degrees and both receivers get radians, so 30 arrives as about 0.5236
  // in the lift and in the knock-back angle.
  EXPECT_FLOAT_EQ(blast.lift, 30.0f * zyn::kRadiansPerDegree);
  ASSERT_EQ(knockedBack[6].size(), 1u) << "in reach";
  EXPECT_FLOAT_EQ(knockedBack[6][0], 30.0f * zyn::kRadiansPerDegree);
  EXPECT_EQ(knockedBack.count(7), 0u) << "beyond the radius";
  g_knockedBack = nullptr;
}

// Forcing a reaction skips the event and threshold tests and does not enter a state. With no
// animation to wait for, the family state is marked as done at once; with one, the mark is cleared
// and the animation is looped.
TEST(ReactionForce, LoopsTheAnimationOrMarksTheFamilyStateWhenThereIsNone) {
  ReactionTableBuilder b;
  const int plays = b.AddReaction({.mask = 0x20, .animation = 9});
  const int none = b.AddReaction({.mask = 0x20});
  b.AddState({plays, none});
  test::ReactionTableScene scene;
  auto* family = new zyn::FamilyState;
  zyn::GetOrCreateUserDataComponent(scene.crate).Push(family);
  zyn::ReactionState& state = scene.Use(b);
  scene.core.entered.clear();
  // The reaction without an animation goes first so that the done mark is set, which lets the
  // second call show that it clears it.
  zyn::ForceReaction(state, scene.crate, *scene.table.Reaction(none));
  EXPECT_NE(family->stateFlags & zyn::PortableFlags::kAnimationDone, 0u);
  zyn::ForceReaction(state, scene.crate, *scene.table.Reaction(plays));
  EXPECT_EQ(family->stateFlags & zyn::PortableFlags::kAnimationDone, 0u);
  EXPECT_EQ(scene.core.looped, std::vector<uint8_t>{9});
  EXPECT_TRUE(scene.core.entered.empty());
}

// Type 3 is not listed by any reaction, 9 is below the threshold of 10, and 10 reaches it. The
// second reaction has a threshold of 1 but lists no types, so this trigger passes it over each
// time, even at 50 damage.
TEST(ReactionDamage, FiresOnlyReactionsListingTheType) {
  ReactionTableBuilder b;
  const int fire = b.AddReaction({.mask = zyn::kReactionDamage, .value = 10.0f, .animation = 3, .damageTypes = {2, 5}});
  const int plain = b.AddReaction({.mask = zyn::kReactionDamage, .value = 1.0f});
  b.AddState({fire, plain});
  test::ReactionTableScene scene;
  zyn::ReactionState& state = scene.Use(b);
  EXPECT_EQ(state.damageTypeMask, (1u << 2) | (1u << 5));
  EXPECT_FALSE(zyn::TriggerDamageReaction(state, scene.crate, 3, 50.0f));
  EXPECT_FALSE(zyn::TriggerDamageReaction(state, scene.crate, 5, 9.0f));
  ASSERT_TRUE(zyn::TriggerDamageReaction(state, scene.crate, 5, 10.0f));
  EXPECT_EQ(state.lastReaction, scene.table.Reaction(fire));
  EXPECT_EQ(state.lastFiredBits, zyn::kReactionDamage);
  EXPECT_EQ(scene.core.played, std::vector<uint8_t>{3});
}

// Types 0 and 31 give the lowest and highest bit, 0x80000001. The other three must be left out by
// a range check, because shifting a 32-bit value by 32 or more, or by a negative count, is
// undefined in C++ and could set an unrelated bit.
TEST(ReactionDamage, TypesOutsideTheMasksBitsSetNothing) {
  ReactionTableBuilder b;
  b.AddState({b.AddReaction({.mask = zyn::kReactionDamage, .damageTypes = {0, 31, 32, 40, -1}})});
  test::ReactionTableScene scene;
  EXPECT_EQ(scene.Use(b).damageTypeMask, 0x80000001u);
}

// The frame's summed damage goes in as one value, 35 against 30, and needs no damage type, unlike
// damage tried when its message arrives. The sum is then cleared so the same damage is not counted
// again next frame, while slot 11 keeps the running total.
TEST(UpdateReactions, FeedsTheFramesDamageAndTheStateTimer) {
  ReactionTableBuilder b;
  const int broken = b.AddReaction({.mask = zyn::kReactionDamage, .value = 30.0f, .nextState = 1});
  const int later = b.AddReaction({.mask = zyn::kReactionTime, .value = 3.0f, .nextState = 0});
  b.AddState({broken});
  b.AddState({later});
  test::ReactionTableScene scene;
  zyn::ReactionState& state = scene.Use(b);
  state.accumulatedDamage = 35.0f;
  zyn::UpdateReactions(state, scene.crate);
  EXPECT_EQ(state.lastReaction, scene.table.Reaction(broken));
  EXPECT_EQ(state.accumulatedDamage, 0.0f);
  EXPECT_EQ(scene.core.wakes, 1);
  EXPECT_FLOAT_EQ(state.accumulators[11], 35.0f);
  // In the next state the timer counts 30 Hz frames from its entry.
  zyn::UpdateReactions(state, scene.crate);
  EXPECT_EQ(state.lastReaction, scene.table.Reaction(broken));
  zyn::UpdateReactions(state, scene.crate);
  EXPECT_EQ(state.lastReaction, scene.table.Reaction(later));
  EXPECT_EQ(scene.core.wakes, 1);
}

}  // namespace
