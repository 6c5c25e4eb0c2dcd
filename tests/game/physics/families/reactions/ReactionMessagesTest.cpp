// Instance messages turned into reaction events: which bits and values they raise, and the
// messages that move the state or record who caused it.
#include <gtest/gtest.h>

#include "engine/instance/events/DefaultDispatchers.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/FlammableComponent.h"
#include "engine/physics/contacts/ContactPoint.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/physics/families/reactions/FlammableParts.h"
#include "game/physics/families/thrown/PortableFamily.h"
#include "game/physics/families/reactions/ReactionMessages.h"
#include "game/physics/families/spawning/SpawnFromRecord.h"
#include "tests/game/physics/families/reactions/ReactionFixtures.h"

namespace {

using test::ReactionTableBuilder;

// These pin the numeric ids at compile time, so a change to a name or to the hash stops the build
// instead of silently leaving messages unmatched.
static_assert(zyn::kEventPresentStimulus == 0x6B35569D);
static_assert(zyn::kEventApplyExternalForces == 0xEC230967);
static_assert(zyn::kEventTakeDamage == 0x18E6DEC4);

/// A crate whose state 0 opens on force 10 (to state 1) and breaks on damage type 4; state 1
/// closes on any interaction.
struct CrateScene : test::ReactionTableScene {
  // Reactions get indices 0 to 3 in the order added, and these double as the ids that the invoke
  // message looks up. State 0 lists the first three and state 1 just the last. Neither burn nor
  // breaks names a next state, and no reaction has an animation, so firing open enters state 1 at
  // once.
  CrateScene() {
    ReactionTableBuilder b;
    open = b.AddReaction({.mask = zyn::kReactionForce, .value = 10.0f, .nextState = 1});
    burn = b.AddReaction({.mask = zyn::kReactionFireSpread | zyn::kReactionElectricity, .value = 5.0f});
    breaks = b.AddReaction({.mask = zyn::kReactionDamage, .value = 20.0f, .damageTypes = {4}});
    close = b.AddReaction({.mask = zyn::kReactionInteract | zyn::kReactionInteractFlagged, .nextState = 0});
    b.AddState({open, burn, breaks}, zyn::ReactionStateDef::kRunsAnimationEndHook | zyn::ReactionStateDef::kMarkupFlag);
    b.AddState({close});
    Use(b);
  }
  // The result says whether the handler knows the message, not whether a reaction fired; tests
  // check lastReaction for that.
  bool Send(zyn::EventId id, const void* data) { return zyn::HandleReactionMessage(*state, crate, id, data); }
  const zyn::ReactionDef* Last() const { return state->lastReaction; }

  int open = 0, burn = 0, breaks = 0, close = 0;
};

// Damage takes two paths. A listed type is tried at once against the threshold, here 25 against
// 20, and the amount is also added to accumulatedDamage, which UpdateReactions feeds in as one
// value on the next frame.
TEST(ReactionMessages, DamageOfAListedTypeFiresAtOnceAndEveryTypeAddsUpForTheNextFrame) {
  CrateScene scene;
  zyn::DamageMessage damage{};
  damage.source = &scene.other;
  damage.amount = 25.0f;
  damage.kind = 4;  // the damage type
  ASSERT_TRUE(scene.Send(zyn::kEventTakeDamage, &damage));
  EXPECT_EQ(scene.Last(), scene.table.Reaction(scene.breaks));
  EXPECT_EQ(scene.state->accumulatedDamage, 25.0f);

  CrateScene other;
  damage.kind = 40;  // no bit in the mask: only adds up
  ASSERT_TRUE(other.Send(zyn::kEventTakeDamage, &damage));
  EXPECT_EQ(other.Last(), nullptr);
  EXPECT_EQ(other.state->accumulatedDamage, 25.0f);
}

// The instigator is back to null when the call returns, unlike after an interaction start, where
// it stays until the end message. Slot 10 holds the force total, and its 12 survives the move to
// state 1.
TEST(ReactionMessages, CollideForceSetsTheInstigatorOnlyWhileItRuns) {
  CrateScene scene;
  zyn::HitFeedbackMessage force{};
  force.instance = &scene.other;
  force.impulse = 12.0f;
  ASSERT_TRUE(scene.Send(zyn::kHitFeedbackEvent, &force));
  EXPECT_EQ(scene.Last(), scene.table.Reaction(scene.open));
  EXPECT_EQ(scene.state->lastInstigator, nullptr);
  EXPECT_FLOAT_EQ(scene.state->accumulators[10], 12.0f);
}

TEST(ReactionMessages, ExternalForcesCountTheirImpulseLengthAndNoDataIsIgnored) {
  CrateScene scene;
  // Missing data still counts as a handled message, so the result is true although nothing fires.
  EXPECT_TRUE(scene.Send(zyn::kEventApplyExternalForces, nullptr));
  EXPECT_EQ(scene.Last(), nullptr);
  zyn::ExternalForces forces{};
  // The length of (6, 8, 0) is 10, exactly the threshold of open, so this also shows that reaching
  // a threshold is enough.
  forces.impulse = {6.0f, 8.0f, 0.0f, 0.0f};
  ASSERT_TRUE(scene.Send(zyn::kEventApplyExternalForces, &forces));
  EXPECT_EQ(scene.Last(), scene.table.Reaction(scene.open));
}

// The contact closes at 1.59 along its normal, which is too slow to count. The accumulator staying
// at 0 shows that the contact is dropped before its value is added, so many slow touches cannot
// add up to a force reaction.
TEST(ReactionMessages, SlowContactsAreNoForceEvents) {
  CrateScene scene;
  zyn::ContactPoint contacts[2] = {};
  contacts[0].relativeVelocity = {1.59f, 0.0f, 0.0f, 0.0f};
  contacts[0].normal = {1.0f, 0.0f, 0.0f, 0.0f};
  zyn::ContactRecordsPayload payload{contacts, 1};
  ASSERT_TRUE(scene.Send(zyn::kRigidBodyContactNotify, &payload));
  EXPECT_EQ(scene.state->accumulators[10], 0.0f);
  EXPECT_TRUE(scene.core.nearMisses.empty());
}

TEST(ReactionMessages, ElectricityAndStimuliRaiseTheirBits) {
  CrateScene scene;
  // The value 6 passes the threshold of 5 on burn, whose mask accepts electricity as well as
  // spreading fire, and is added to slot 14.
  const zyn::ElectrifyPayload electrify{1, 6};
  ASSERT_TRUE(scene.Send(zyn::kEventElectrify, &electrify));
  EXPECT_EQ(scene.Last(), scene.table.Reaction(scene.burn));
  EXPECT_FLOAT_EQ(scene.state->accumulators[14], 6.0f);

  CrateScene any;
  // Bits in the second word match without regard to value: breaks fires although -1 is far below
  // its threshold of 20 and no damage type is given.
  const zyn::StimulusRecord anyMatching{0x0, zyn::kReactionDamage, 0, -1.0f};
  ASSERT_TRUE(any.Send(zyn::kEventPresentStimulus, &anyMatching));
  EXPECT_EQ(any.Last(), any.table.Reaction(any.breaks));

  CrateScene byValue;
  // Bits in the first word go through the threshold test instead, and 9 falls short of the 10 that
  // open asks for.
  const zyn::StimulusRecord tooWeak{zyn::kReactionForce, 0, 0, 9.0f};
  ASSERT_TRUE(byValue.Send(zyn::kEventPresentStimulus, &tooWeak));
  EXPECT_EQ(byValue.Last(), nullptr);
}

class FireRecords final : public zyn::FlammableParts {
 public:
  // The burning instance gets the neighbour's record. Any other instance gets the self record when
  // `own` is set, and otherwise null, which stands for a crate without fire data of its own.
  zyn::FireRecord* Record(zyn::Instance& i) override { return &i == burning ? &neighbour : (own ? &self : nullptr); }
  void StartFire(zyn::Instance&, const zyn::Vector3*) override {}
  void CreateFirePoints(zyn::Instance&) override {}
  void ReleaseFirePoints(zyn::Instance&) override {}
  void EmitImmediateStimulus(zyn::Instance&) override {}
  void ResetFireSource(void*) override {}
  void DestroyFireSource(void*) override {}
  bool FindEffectKeySegment(zyn::Instance&, int16_t*) override { return false; }
  void PlayEffect(zyn::Instance&, uint32_t, int16_t) override {}
  void RaiseTransitionScriptEvent(zyn::Instance&, int32_t) override {}
  bool HasNetworkObject(zyn::Instance&) override { return false; }
  bool ParentIsSettledMasterPlayer(zyn::Instance&) override { return false; }
  bool OwnIsSettledMaster(zyn::Instance&) override { return false; }

  zyn::Instance* burning = nullptr;
  zyn::FireRecord neighbour;
  zyn::FireRecord self;
  bool own = false;
};

TEST(ReactionMessages, FireSpreadsFromANeighbourWithinItsReach) {
  struct Case {
    float distance;
    bool own;
    int32_t ownState;
    bool fires;
  };
  // The neighbour reaches 4 units, so 3 fires and 5 does not. The last two cases stay in reach and
  // vary the crate's own fire state: 4 blocks the spread, 5 lets it through.
  const Case cases[] = {{3.0f, false, 0, true}, {5.0f, false, 0, false}, {3.0f, true, 4, false}, {3.0f, true, 5, true}};
  for (const Case& c : cases) {
    CrateScene scene;
    FireRecords fire;
    zyn::ScopedService<zyn::FlammableParts> useFire(zyn::FlammablePartsSlot(), fire);
    fire.burning = &scene.other;
    fire.neighbour.spreadDistance = 4.0f;
    // Equal to the threshold of burn, so distance and the crate's own fire state are what decide
    // the result.
    fire.neighbour.fireValue = 5.0f;
    fire.own = c.own;
    fire.self.fireState = c.ownState;
    scene.other.position = {c.distance, 0.0f, 0.0f, 0.0f};
    // The message data is the burning instance itself, not a payload struct that points to it.
    ASSERT_TRUE(scene.Send(zyn::kFlammableSpreadMessage, &scene.other));
    EXPECT_EQ(scene.Last() == scene.table.Reaction(scene.burn), c.fires) << c.distance << " " << c.ownState;
  }
}

TEST(ReactionMessages, InteractionsRaiseTheFlaggedBitForFlaggedInteractors) {
  for (bool flagged : {false, true}) {
    CrateScene scene;
    scene.core.flaggedInteractor = flagged;
    // Only state 1 lists the interact reaction, so the test enters it directly instead of firing
    // open first.
    scene.state->Enter(scene.crate, scene.table.State(1));
    const zyn::InteractPayload interact{&scene.other, 3};
    ASSERT_TRUE(scene.Send(zyn::kEventInteractStart, &interact));
    // The mask of close holds both interact bits, yet the fired bits contain just the one that the
    // event raised.
    EXPECT_EQ(scene.state->lastFiredBits, flagged ? zyn::kReactionInteractFlagged : zyn::kReactionInteract);
    EXPECT_EQ(scene.state->lastInstigator, &scene.other);
    ASSERT_TRUE(scene.Send(zyn::kEventInteractEnd, nullptr));
    EXPECT_EQ(scene.state->lastInstigator, nullptr);
  }
}

TEST(ReactionMessages, StatesAndReactionsAreFoundByTheirIds) {
  CrateScene scene;
  const int32_t one = 1;
  ASSERT_TRUE(scene.Send(zyn::kEventChangeState, &one));
  EXPECT_EQ(scene.state->currentState, scene.table.State(1));
  // An unknown id is still a handled message; it leaves the current state as it was.
  const int32_t missing = 9;
  ASSERT_TRUE(scene.Send(zyn::kEventChangeState, &missing));
  EXPECT_EQ(scene.state->currentState, scene.table.State(1));

  // State 1 is current and does not list breaks, so the id must be found in the table's whole
  // reaction list rather than among the reactions of the current state.
  const int32_t breaks = scene.breaks;
  ASSERT_TRUE(scene.Send(zyn::kEventInvokeReaction, &breaks));
  EXPECT_EQ(scene.Last(), scene.table.Reaction(scene.breaks));
}

// While the animation runs, armedMask is 0 and events cannot fire anything. The done message then
// runs the end hook, whose flag is set on state 0 and not on state 1, and enters state 1, which
// arms the two interact bits of close.
TEST(ReactionMessages, AnimationEndRunsTheHookAndEntersThePendingState) {
  CrateScene scene;
  scene.core.animationStarts = true;
  zyn::ReactionDef* open = scene.table.Reaction(scene.open);
  // Edits the record inside the built block; the state reads the same block when it fires, so no
  // rebuild is needed.
  open->animation = 2;
  zyn::HitFeedbackMessage force{};
  force.instance = &scene.other;
  force.impulse = 11.0f;
  ASSERT_TRUE(scene.Send(zyn::kHitFeedbackEvent, &force));
  EXPECT_EQ(scene.state->armedMask, 0u);
  ASSERT_TRUE(scene.Send(zyn::kEventAnimationDone, nullptr));
  EXPECT_EQ(scene.core.endHooks, 1);
  EXPECT_EQ(scene.state->armedMask, zyn::kReactionInteract | zyn::kReactionInteractFlagged);
}

// The spawn message stores the intro id the core reports, 7 by default. The birth message
// registers markup with true because state 0 carries the markup flag. Save data then restores the
// state and links the saved spawner.
TEST(ReactionMessages, SpawnIntroAndRestore) {
  CrateScene scene;
  const zyn::SpawnedMessage spawned{&scene.other, 0};
  ASSERT_TRUE(scene.Send(zyn::kEventSpawned, &spawned));
  EXPECT_EQ(scene.state->spawnerIntroId, 7);
  ASSERT_TRUE(scene.Send(zyn::kEventInstanceBirthed, nullptr));
  EXPECT_EQ(scene.core.markups, std::vector<bool>{true});

  const zyn::ReactionSaveData saved{1, 12};
  ASSERT_TRUE(scene.Send(zyn::kEventControlSaveData, &saved));
  EXPECT_EQ(scene.state->currentState, scene.table.State(1));
  EXPECT_EQ(scene.core.links, std::vector<int32_t>{12});
  // Each field is refused on its own grounds: there is no state 5, so state 1 stays current, and
  // -1 names no spawner, so no second link is made.
  const zyn::ReactionSaveData outOfRange{5, -1};
  ASSERT_TRUE(scene.Send(zyn::kEventControlSaveData, &outOfRange));
  EXPECT_EQ(scene.state->currentState, scene.table.State(1));
  EXPECT_EQ(scene.core.links.size(), 1u);

  // False is kept for messages the handler does not know, which gives the true results above their
  // meaning.
  EXPECT_FALSE(scene.Send(zyn::MakeEventId("evObjectSomethingElse"), nullptr));
}

}  // namespace
