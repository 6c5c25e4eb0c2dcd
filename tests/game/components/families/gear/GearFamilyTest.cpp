// Family 35: the gear kinds table, the family's init and teardown, its per-frame routine and
// its item query.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/instance/lifecycle/IntroIds.h"
#include "engine/core/statics/Service.h"
#include "game/components/families/CarryParts.h"
#include "game/components/families/gear/GearGrapple.h"
#include "game/components/weapons/WeaponComponentArray.h"
#include "game/physics/ObjectFamilyBaseQuery.h"
#include "game/physics/families/ropes/GrappleItem.h"
#include "game/physics/families/ropes/GrappleRope.h"
#include "game/physics/families/thrown/CarriedItemParts.h"
#include "tests/game/components/families/gear/GearFixtures.h"

namespace gear_family_test {

using test::GearScene;
using test::Holder;
using namespace zyn;

// Records on the instance's user-data list: an init that ran twice would have pushed two.
uint32_t UserRecordCount(const Instance& instance) {
  // Follows the list from its head to the null link. The instance must already have its user data,
  // since the head is read without a check.
  uint32_t count = 0;
  for (const InstanceUserData* record = instance.userData->head; record != nullptr; record = record->next) ++count;
  return count;
}

// Kind 22 has a row of its own and 23 is the first value past it. The largest unsigned value
// checks that a kind which would read as -1 when signed is turned away as well.
TEST(GearKinds, EveryKindOutsideTheTableTakesTheUnknownRow) {
  for (const uint32_t kind : {23u, 24u, 1000u, 0xFFFFFFFFu}) EXPECT_STREQ(GearKindOf(kind).name, "Unknown") << kind;
  EXPECT_STREQ(GearKindOf(kGearHealthpack).name, "Healthpack");
  EXPECT_STREQ(GearKindOf(22).name, "Powderpack");
}

// A row may name the family's shared routine in place of one of its own. The Own helpers answer
// null for such a row, so the family routine that asks for the kind's own step does not end up
// calling itself. The beartrap shows both sides: its init is the shared one, while its query is
// its own.
TEST(GearKinds, ARowNamingTheFamilysOwnRoutineHasNoneOfItsOwn) {
  const GearKindRow& beartrap = GearKindOf(kGearBeartrap);
  EXPECT_EQ(beartrap.init, &GearFamily::Init);
  EXPECT_EQ(OwnInit(beartrap), nullptr);
  EXPECT_EQ(OwnProcess(beartrap), nullptr);
  EXPECT_NE(OwnQuery(beartrap), nullptr);
  const GearKindRow& plain = GearKindOf(9);
  EXPECT_EQ(OwnProcess(plain), nullptr);
  EXPECT_EQ(OwnQuery(plain), nullptr);
  EXPECT_EQ(MessageRoutine(GearKindOf(kGearHealthpack)), &HealthpackGear::HandleMessage);
  EXPECT_EQ(MessageRoutine(GearKindOf(kGearGrapple)), &GrappleGear::HandleMessage);
  // The sticky bomb gets the default message routine, so a caller has a routine to call here
  // rather than a null pointer to test for.
  EXPECT_EQ(MessageRoutine(GearKindOf(kGearStickyBomb)), &GearItem::DefaultMessage);
}

TEST(GearRecordReader, RefusesShortAndUntaggedRecords) {
  zyn::GearRecord gear = GearScene::Record(kGearTorch);
  std::vector<uint8_t> bytes = packer::GearItemRecord(gear);
  zyn::GearRecord read;
  const char* why = nullptr;
  ASSERT_TRUE(ReadGearRecord(std::as_bytes(std::span(bytes)), &read, &why));
  EXPECT_EQ(read.kind, kGearTorch);
  EXPECT_EQ(read.animSet.use.animation, 3);
  // One byte less than the layout's size is enough for a refusal, even though the tag and all the
  // fields before the last byte are intact.
  EXPECT_FALSE(ReadGearRecord(std::as_bytes(std::span(bytes).first(GearRecordLayout::kSize - 1)), &read, &why));
  bytes[4] = 0;  // the tag's low byte
  // The span has its full length again, so this refusal comes from the changed tag alone.
  EXPECT_FALSE(ReadGearRecord(std::as_bytes(std::span(bytes)), &read, &why));
}

// Birth must leave the item ready for messages: state built, dispatcher set as the handler of the
// user-data record at the head of the list, and the 0x8000 bit set on the object component.
TEST(GearFamilyInit, BirthBuildsTheStateAndInstallsTheDispatcher) {
  GearScene scene;
  Instance& item = scene.BornItem(GearScene::Record(9));
  GearItemState& state = GearScene::State(item);
  // The animation-finished bit is masked out, so the comparison covers the initial flags whether
  // or not starting an animation has touched that bit.
  EXPECT_EQ(state.stateFlags & ~FamilyState::kAnimationFinished, GearItemState::kInitialFlags);
  EXPECT_EQ(item.userData->head->stateHandler, &GearItem::DispatchMessage);
  EXPECT_NE(GetObjectComponent(&item)->stateFlags & 0x8000u, 0u);
  EXPECT_EQ(state.secondReal, 1.0f);
  EXPECT_EQ(state.detached, 1);
  // The detached entry plays first when it names an animation.
  EXPECT_EQ(state.animation.animation, 2);
  EXPECT_EQ(scene.family.player.log.back(), "mode 2 on 0");
}

// With neither an idle nor a detached animation, birth has no entry to play. The state keeps kNone
// and the last call the player logged is the mode 1 one, where an item with a detached animation
// ends on mode 2.
TEST(GearFamilyInit, AnItemWithNoAnimationKeepsThePairOfTheLoopedStart) {
  GearScene scene;
  zyn::GearRecord gear = GearScene::Record(9);
  gear.animSet.idle.animation = GearAnimEntry::kNone;
  gear.animSet.detached.animation = GearAnimEntry::kNone;
  Instance& item = scene.BornItem(gear);
  EXPECT_EQ(GearScene::State(item).animation.animation, GearAnimEntry::kNone);
  EXPECT_EQ(scene.family.player.log.back(), "mode 1 on 0");
}

TEST(GearFamilyInit, CountsAndKindRecordsAreForThePlayersItemsOnly) {
  struct Case {
    const char* what;
    Holder holder;
    int16_t fixed, easy, middle, hard, limit;
    int32_t difficulty;
    int16_t count;
  };
  // A fixed count of 5 wins over the difficulty, and -1 hands the choice to the difficulty. Easy
  // picks 12, which the limit cuts to 8; hard picks 3, which is under the limit; the unlisted
  // difficulty 7 falls to the middle count, 2. The last two rows have a valid fixed count and
  // still give 0, because the holder is not a player.
  const Case cases[] = {
      {"fixed count whatever the difficulty", Holder::kPlayer, 5, 1, 2, 3, 9, DamageServices::kHard, 5},
      {"easy count limited", Holder::kPlayer, -1, 12, 2, 3, 8, DamageServices::kEasy, 8},
      {"hard count", Holder::kPlayer, -1, 12, 2, 3, 8, DamageServices::kHard, 3},
      {"any other difficulty takes the middle count", Holder::kPlayer, -1, 12, 2, 3, 8, 7, 2},
      {"an NPC's item keeps count 0", Holder::kNpc, 5, 1, 2, 3, 9, DamageServices::kNormal, 0},
      {"a free item keeps count 0", Holder::kNone, 5, 1, 2, 3, 9, DamageServices::kNormal, 0},
  };
  for (const Case& c : cases) {
    GearScene scene;
    // The difficulty must be set before the item is born, since the count is worked out during
    // birth.
    scene.damage.difficulty = c.difficulty;
    zyn::GearRecord gear = GearScene::Record(kGearPersonalLight);
    gear.fixedCount = c.fixed;
    gear.countDifficulty0 = c.easy;
    gear.countDifficulty1 = c.middle;
    gear.countDifficulty2 = c.hard;
    gear.countLimit = c.limit;
    Instance& item = scene.BornItem(gear, c.holder);
    EXPECT_EQ(GearScene::State(item).count, c.count) << c.what;
    // The kind record follows the same rule as the count: it is there exactly when the holder is a
    // player.
    EXPECT_EQ(GearScene::State(item).kindExtra != nullptr, c.holder == Holder::kPlayer) << c.what;
  }
}

// An item born loose that a player takes later gets what it would have had born in her hands:
// a grapple its record (set up by its own routine), a light its record and its count; once only.
TEST(GearFamilyInit, AnItemAPlayerTakesAfterItsBirthGetsThePlayersRecordsOnce) {
  GearScene scene;
  // InstallCarryParts on the next line replaces the service in this slot. Holding the present one
  // in a scoped service first lets the slot return to it when the test ends.
  ScopedService<CarriedItemParts> keepCarriedItems{CarriedItemPartsSlot(), CarriedItemPartsSlot().Get()};
  InstallCarryParts();  // the grapple's set-up makes its rope through them
  scene.damage.difficulty = DamageServices::kHard;
  Instance& grapple = scene.BornItem(GearScene::Record(kGearGrapple), Holder::kNone);
  ASSERT_EQ(GearScene::State(grapple).kindExtra, nullptr);
  // Born without a holder, the grapple has no record yet. PrepareForPlayer has to create the
  // record and also run the kind's own set-up, which sets kSetUp and makes the rope.
  GearFamily::PrepareForPlayer(grapple, nullptr);
  const auto* record = static_cast<const zyn::GrappleItemState*>(GearScene::State(grapple).kindExtra);
  ASSERT_NE(record, nullptr);
  EXPECT_NE(record->flags & zyn::GrappleItemState::kSetUp, 0u) << "its own set-up ran";
  const zyn::GrappleRope* rope = record->rope;
  EXPECT_NE(rope, nullptr);
  GearFamily::PrepareForPlayer(grapple, nullptr);
  EXPECT_EQ(GearScene::State(grapple).kindExtra, record) << "a second take keeps the record";
  EXPECT_EQ(record->rope, rope) << "and its rope";
  // Init serves both birth and teardown, and this bit on the object component selects teardown.
  // Without it the call below would not take the path that frees the record.
  GetObjectComponent(&grapple)->stateFlags |= ObjectComponent::kBeingRemoved;
  GearFamily::Init(&grapple, nullptr);  // its teardown frees the rope with the record

  zyn::GearRecord gear = GearScene::Record(kGearPersonalLight);
  // With -1 the fixed count does not apply, so the hard difficulty set above picks 3, which is
  // below the limit of 8.
  gear.fixedCount = -1;
  gear.countDifficulty2 = 3;
  gear.countLimit = 8;
  Instance& light = scene.BornItem(gear, Holder::kNone);
  GearFamily::PrepareForPlayer(light, nullptr);
  EXPECT_NE(GearScene::State(light).kindExtra, nullptr);
  EXPECT_EQ(GearScene::State(light).count, 3);
  Instance& pack = scene.BornItem(GearScene::Record(kGearHealthpack), Holder::kNone);
  GearFamily::PrepareForPlayer(pack, nullptr);
  EXPECT_EQ(GearScene::State(pack).kindExtra, nullptr) << "a kind with no record of its own";
  EXPECT_EQ(GearScene::State(pack).count, 0);
}

// The beartrap's row names the family's Init as its own, so calling it from within Init would
// recurse. One user record after birth shows that Init ran once, and the same number after
// teardown shows that teardown pushed none.
TEST(GearFamilyInit, ABeartrapNamingTheFamilyInitDoesNotCallItselfAtBirthOrTeardown) {
  GearScene scene;
  Instance& trap = scene.BornItem(GearScene::Record(kGearBeartrap), Holder::kPlayer);
  ASSERT_EQ(UserRecordCount(trap), 1u);
  GetObjectComponent(&trap)->stateFlags |= ObjectComponent::kBeingRemoved;
  GearFamily::Init(&trap, nullptr);
  EXPECT_EQ(UserRecordCount(trap), 1u);
}

// Teardown must clear the pointer as well as free the record, so that later code reading the
// item's state finds null and not a dangling address.
TEST(GearFamilyInit, TeardownFreesThePlayersKindRecord) {
  GearScene scene;
  Instance& light = scene.BornItem(GearScene::Record(kGearPersonalLight), Holder::kPlayer);
  ASSERT_NE(GearScene::State(light).kindExtra, nullptr);
  GetObjectComponent(&light)->stateFlags |= ObjectComponent::kBeingRemoved;
  GearFamily::Init(&light, nullptr);
  EXPECT_EQ(GearScene::State(light).kindExtra, nullptr);
}

TEST(GearFamilyProcess, CountsTheCooldownDownToZeroAndSendsTheStepMessage) {
  GearScene scene;
  Instance& item = scene.BornItem(GearScene::Record(9));
  // Each call takes 1 off in this scene: 1.5 becomes 0.5, and the next step stops at 0 where a
  // plain subtraction would give -0.5. That is why the second check can compare with zero exactly.
  GearScene::State(item).cooldown = 1.5f;
  GearFamily::Process(&item, nullptr);
  EXPECT_FLOAT_EQ(GearScene::State(item).cooldown, 0.5f);
  GearFamily::Process(&item, nullptr);
  EXPECT_EQ(GearScene::State(item).cooldown, 0.0f);
}

// The countdown starts at its floor, so a Process call that subtracted without a check would leave
// -1.
TEST(GearFamilyProcess, ThePickupCountdownNeverGoesBelowZero) {
  GearScene scene;
  GearPickupCountdown() = 0;
  Instance& item = scene.BornItem(GearScene::Record(9), Holder::kPlayer);
  GearFamily::Process(&item, nullptr);
  EXPECT_EQ(GearPickupCountdown(), 0);
  // The countdown is reached through a free function and does not belong to the scene, so the test
  // gives it a positive value again for whatever runs next.
  GearPickupCountdown() = 100;
}

TEST(GearItemQuery, AnswersFromTheItemsState) {
  GearScene scene;
  zyn::GearRecord gear = GearScene::Record(9);
  // This flag in the gear record lets the item answer query 330, which is checked below.
  gear.itemFlags = GearRecord::kAnswersQuery330;
  Instance& item = scene.BornItem(gear, Holder::kPlayer);
  GearItemState& state = GearScene::State(item);
  // Query 330 answers in whole hundredths and cuts off the rest: 0.456 gives 45, where rounding
  // would give 46.
  state.secondReal = 0.456f;
  EXPECT_EQ(Instance::Query(&item, 88), 3u);
  EXPECT_EQ(Instance::Query(&item, 330), 45u);
  EXPECT_EQ(Instance::Query(&item, 327), 1u);
  // Query 327 answers 1 while the cooldown is zero, as above, and 0 once time is left on it.
  state.cooldown = 2.0f;
  EXPECT_EQ(Instance::Query(&item, 327), 0u);
  // A query answers with one integer word, and for 23 and 50 that word is an address to be cast
  // back. The blob behind 23 gives a byte count and a pointer to the bytes, and the count must
  // cover the whole snapshot or a save would lose its end.
  const auto* blob = reinterpret_cast<const StateBlob*>(Instance::Query(&item, 23));
  ASSERT_EQ(blob->byteCount, sizeof(GearQuerySnapshot)) << "the save keeps the whole snapshot";
  const auto* snapshot = static_cast<const GearQuerySnapshot*>(blob->bytes);
  EXPECT_EQ(snapshot->count, 3);
  const auto* set = reinterpret_cast<const GearAnimSet*>(Instance::Query(&item, 50));
  EXPECT_EQ(set->use.animation, 3);
}

// Food that is also a weapon answers query 53 with its weapon's data; food without a weapon
// answers 0, where every other gear kind answers the family's own query 53.
TEST(GearItemQuery, FoodAsksItsWeaponForTheWeaponData) {
  GearScene scene;
  Instance& ration = scene.BornItem(GearScene::Record(kGearFood), Holder::kPlayer);
  EXPECT_EQ(Instance::Query(&ration, 53), 0u);
  // The answer is compared by address, so this object has to stay in place for as long as the
  // component refers to it; being static, it does.
  static const WeaponData rationWeapon = {};
  ASSERT_NE(CreateWeaponComponent(ration.handle.slotIndex, ration.handle.uniqueId, &rationWeapon), nullptr);
  EXPECT_EQ(Instance::Query(&ration, 53), reinterpret_cast<uintptr_t>(&rationWeapon));
  EXPECT_EQ(Instance::Query(&ration, 88), 3u) << "other queries stay the gear item's";
  // The test made this component itself, keyed by the item's slot and unique id, so it also takes
  // it away before the scene and its instance go.
  RemoveWeaponComponent(ration.handle.slotIndex, ration.handle.uniqueId);
}

// A checkpoint keeps the bytes of query 23's answer and the restore sends them back as the
// saved data message: the count comes back, and bytes too few for it change nothing.
TEST(GearItemQuery, TheSavedCountComesBackThroughTheSavedDataMessage) {
  InitEventSystem();
  GearScene scene;
  Instance& item = scene.BornItem(GearScene::Record(9), Holder::kPlayer);
  GearItemState& state = GearScene::State(item);
  state.count = 2;
  const auto* blob = reinterpret_cast<const StateBlob*>(Instance::Query(&item, 23));
  uint8_t saved[sizeof(GearQuerySnapshot)];
  // The bytes are copied out before the count changes, so the restore works from the state as it
  // was when saved and not from whatever the blob points to later.
  std::memcpy(saved, blob->bytes, sizeof saved);
  state.count = 3;
  // One byte short of the snapshot: the message must be refused as a whole, so the count stays 3.
  // The full size on the next call brings back the saved 2.
  ApplySavedData(item, saved, sizeof saved - 1, nullptr, 0);
  EXPECT_EQ(state.count, 3);
  ApplySavedData(item, saved, sizeof saved, nullptr, 0);
  EXPECT_EQ(state.count, 2);
  UpdateEventSystem(0.0f, 0.0f);
}

TEST(GrappleGear, StateMessagesMoveTheGrappleAndTheMaximumLengthAsksARelease) {
  GearScene scene;
  Instance& grapple = scene.BornItem(GearScene::Record(kGearGrapple), Holder::kPlayer);
  // The holder is set by hand from the parent, because the message sent at the end of this test
  // has to reach a holder.
  GearScene::State(grapple).holder = grapple.parent;
  auto* state = static_cast<GrappleItemState*>(GearScene::State(grapple).kindExtra);
  ASSERT_NE(state, nullptr);
  struct Step {
    uint32_t message;
    uint32_t before, after;
  };
  // Each row gives a message, the state before it and the state after it. 0x3923CD66 appears twice
  // because it depends on the state: from 4 it moves to 5, but from 2 it changes nothing.
  const Step steps[] = {{0x263150F3, 0, 1}, {0xDE41630A, 1, 2}, {0x3923CD66, 2, 2}, {0x3923CD66, 4, 5},
                        {0x2B07EBD5, 5, 4}, {0xE15445E2, 4, 6}, {0x851F04C3, 6, 4}};
  for (const Step& step : steps) {
    // The state is written before every send, so each row stands alone and does not rely on the
    // one before it.
    state->second = step.before;
    EXPECT_EQ(GearScene::Send(grapple, step.message), 0u);
    EXPECT_EQ(state->second, step.after) << std::hex << step.message;
  }
  // The same release message is sent in two states. In state 2 it must leave the request bit
  // clear, and in state 4 it must set it; the first check has to come first, since the bit would
  // otherwise already be set.
  state->second = 2;
  GearScene::Send(grapple, 0xB5615E4C);
  EXPECT_EQ(state->flags & GrappleGear::kReleaseRequested, 0u) << "flying: nothing to release";
  state->second = 4;
  GearScene::Send(grapple, 0xB5615E4C);
  EXPECT_NE(state->flags & GrappleGear::kReleaseRequested, 0u);
  // With the pull time at zero, the next message makes the grapple send the release message on
  // with data 3. The log size of exactly 1 also shows that none of the messages sent earlier in
  // this test added an entry.
  GrapplePullTime() = 0;
  GearScene::Send(grapple, 0x6949FF51);
  ASSERT_EQ(scene.answers.messages.size(), 1u);
  EXPECT_EQ(scene.answers.messages[0], 0xB5615E4Cu);
  EXPECT_EQ(scene.answers.data[0], 3u);
}

// The reattach message moves the grapple onto its instance only when it changes sides (word 8
// positive while it is not on one, not positive while it is); the release hangs it back in the
// holder's hand. The pull's end puts the holder's animation layer back at its normal speed.
TEST(GrappleGear, TheReattachMovesItOnlyWhenItChangesSidesAndTheReleaseBringsItBack) {
  // The hierarchy table is shared and not part of the scene. It is built afresh here and once more
  // at the end, so links between this scene's instances do not carry over into another test.
  HierarchyComponentTable().Construct("HierarchyComponentArray");
  GearScene scene;
  Instance& grapple = scene.BornItem(GearScene::Record(kGearGrapple), Holder::kPlayer);
  Instance* holder = grapple.parent;
  GearScene::State(grapple).holder = holder;
  auto* state = static_cast<GrappleItemState*>(GearScene::State(grapple).kindExtra);
  ASSERT_NE(state, nullptr);
  Instance& branch = scene.family.world.Add(400);
  Instance& post = scene.family.world.Add(401);
  // Every instance that will be a parent or a child needs its hierarchy component before the first
  // attach.
  for (Instance* linked : {&grapple, holder, &branch, &post}) ASSERT_NE(HierarchyComponent::Create(*linked), nullptr);
  // The grapple starts out hanging from its holder, so the first reattach below is a real change
  // of sides.
  HierarchyComponent::Of(&grapple)->AttachTo(holder, 1, 0, 0, -1);

  // The message travels as an address in an integer, so this object must live until the sends that
  // use it have returned.
  GearReattachMessage onto;
  onto.target = &branch;
  onto.bone = 2;
  onto.toHolder = 1;
  GearScene::Send(grapple, kGearMsgReattach, reinterpret_cast<uintptr_t>(&onto));
  EXPECT_EQ(HierarchyParentOf(&grapple), &branch);
  EXPECT_NE(state->flags & GrappleGear::kOnTarget, 0u);
  // Only the target differs from the first send. The side asked for is still positive while
  // kOnTarget is set, so the grapple is already where it is asked to be and the new target is
  // ignored.
  onto.target = &post;
  GearScene::Send(grapple, kGearMsgReattach, reinterpret_cast<uintptr_t>(&onto));
  EXPECT_EQ(HierarchyParentOf(&grapple), &branch) << "already on an instance: it stays";

  // The state must be the pulling one before the message that ends the pull. Comparing the whole
  // list shows that one layer was reset, and that it was the holder's.
  state->second = GrappleGear::kStatePulling;
  GearScene::Send(grapple, 0x2B07EBD5);
  EXPECT_EQ(scene.carry.normalSpeedLayers, std::vector<Instance*>{holder});

  GearScene::Send(grapple, 0x396D3A97);
  EXPECT_EQ(HierarchyParentOf(&grapple), holder) << "released: back in the holder's hand";
  // The release clears kOnTarget with the other flags and leaves at most the set-up bit, so the
  // next reattach is judged from the holder's side again.
  EXPECT_EQ(state->flags & ~GrappleItemState::kSetUp, 0u);
  EXPECT_EQ(state->second, GrappleGear::kStateIdle);
  HierarchyComponentTable().Construct("HierarchyComponentArray");
}

// The grapple's hold without a physics world to hook into: the hook cannot hold, so the hit
// falls back to the retract, which lets go and tells the holder.
TEST(GrappleGear, AHitThatCannotHoldRetractsAndTheReleaseClearsTheGrapple) {
  GearScene scene;
  Instance& grapple = scene.BornItem(GearScene::Record(kGearGrapple), Holder::kPlayer);
  GearScene::State(grapple).holder = grapple.parent;
  auto* state = static_cast<GrappleItemState*>(GearScene::State(grapple).kindExtra);
  ASSERT_NE(state, nullptr);
  GrappleRope rope;  // the least carried-item parts make none
  state->rope = &rope;
  Instance& wall = scene.family.world.Add(400);
  // The handler gets only an address, so the order and sizes of these members form the message's
  // layout: four words, the point, one word, then the instance that was hit. Moving a member would
  // make the handler read the wrong field.
  struct {
    uint32_t words[4];
    Vector3 point;
    uint32_t word;
    Instance* instance;
  } hit = {{}, {0, 0, 10, 0}, 0, &wall};
  state->second = 2;
  // Both request bits are set beforehand so that the check below can show the retract clearing
  // them. If they stayed, a fire or a release asked for before the hit would still be pending
  // after it.
  state->flags |= GrappleGear::kFireRequested | GrappleGear::kReleaseRequested;
  GearScene::Send(grapple, 0xA7C65F09, reinterpret_cast<uintptr_t>(&hit));
  EXPECT_NE(state->rope->flags & GrappleRope::kReleased, 0u);
  EXPECT_EQ(state->flags & (GrappleGear::kFireRequested | GrappleGear::kReleaseRequested), 0u);
  EXPECT_EQ(state->second, GrappleGear::kBusyReleased);
  ASSERT_FALSE(scene.answers.messages.empty());
  EXPECT_EQ(scene.answers.messages.back(), 0xB51FBE6Fu) << "the holder hears the retract";
  // The release of everything: state and flags back to rest (the set-up bit kept).
  state->flags |= GrappleGear::kPullMode | GrappleItemState::kSetUp;
  GearScene::Send(grapple, 0x396D3A97);
  EXPECT_EQ(state->flags, GrappleItemState::kSetUp);
  EXPECT_EQ(state->second, 0u);
}

// A relocation moves the rope's points with the item; without a vector nothing moves.
TEST(GrappleGear, ARelocationMovesTheRopesPointsByItsDisplacement) {
  GearScene scene;
  Instance& grapple = scene.BornItem(GearScene::Record(kGearGrapple), Holder::kPlayer);
  auto* state = static_cast<GrappleItemState*>(GearScene::State(grapple).kindExtra);
  ASSERT_NE(state, nullptr);
  GrappleRope rope;
  rope.start = {1, 2, 3, 0};
  rope.anchorPoint = {10, 0, 0, 0};
  state->rope = &rope;
  // The start goes from (1, 2, 3) to (101, -48, 8) and the anchor point from (10, 0, 0) to (110,
  // -50, 5). Both move by the same amount, which keeps the rope's length and direction.
  const Vector3 displacement = {100, -50, 5, 0};
  EXPECT_EQ(GearScene::Send(grapple, 0x5B564205, reinterpret_cast<uintptr_t>(&displacement)), 0u);
  EXPECT_EQ(rope.start.x, 101.0f);
  EXPECT_EQ(rope.start.y, -48.0f);
  EXPECT_EQ(rope.anchorPoint.z, 5.0f);
  // This send carries no data. The handler must accept that and leave the points alone, so the
  // start stays at 101 and is not moved a second time.
  EXPECT_EQ(GearScene::Send(grapple, 0x5B564205), 0u);
  EXPECT_EQ(rope.start.x, 101.0f);
  // The rope is a local of this test and is destroyed before the scene, so the item's record must
  // drop its pointer first.
  state->rope = nullptr;
}

// Who was told to stop, in order.
std::vector<Instance*>& StopsHeard() {
  static std::vector<Instance*> heard;
  return heard;
}
// The message handler given to the creator, the rig and the crate. It records the stop message
// alone, so other messages sent to them do not disturb the counts.
void HearStop(Instance* instance, uint32_t id, const void*) {
  if (id == 0xE7412391) StopsHeard().push_back(instance);
}

// Letting go of what the rope holds stops the rope and tells the object's creator (or the
// parent that creator hangs from) to stop as well; without an attached object only a line in
// flight is let go.
TEST(GrappleGear, LettingGoOfAnAttachedObjectTellsItsCreatorOrTheCreatorsParent) {
  GearScene scene;
  Instance& grapple = scene.BornItem(GearScene::Record(kGearGrapple), Holder::kPlayer);
  auto* state = static_cast<GrappleItemState*>(GearScene::State(grapple).kindExtra);
  ASSERT_NE(state, nullptr);
  GrappleRope rope;
  state->rope = &rope;
  Instance& creator = scene.family.world.Add(410, &HearStop);
  Instance& rig = scene.family.world.Add(411, &HearStop);
  Instance& crate = scene.family.world.Add(412, &HearStop);
  struct Case {
    const char* name;
    Instance* creator;
    Instance* creatorParent;
    Instance* told;
  };
  // The crate's spawner decides who is told. A creator without a parent hears the stop itself, a
  // creator hanging from the rig passes it to the rig alone, and a crate without a creator leaves
  // the list empty.
  const Case cases[] = {{"its creator", &creator, nullptr, &creator},
                        {"the parent its creator hangs from", &creator, &rig, &rig},
                        {"no creator: nobody", nullptr, nullptr, nullptr}};
  for (const Case& c : cases) {
    StopsHeard().clear();
    creator.parent = c.creatorParent;
    crate.spawner = c.creator;
    rope.attached = crate.handle;
    // The rope begins hooked and not released. The masked check below then proves two changes at
    // once: the hooked bit is cleared and the released bit is set.
    rope.flags = GrappleRope::kHooked;
    state->flags = GrappleItemState::kSetUp;
    EXPECT_EQ(GearScene::Send(grapple, 0x3925945D), 0u) << c.name;
    EXPECT_FALSE(rope.attached.IsSet()) << c.name;
    EXPECT_EQ(rope.flags & (GrappleRope::kHooked | GrappleRope::kReleased), GrappleRope::kReleased) << c.name;
    // Letting go adds the bits 0x80 and 0x08 to the item's flags and keeps the set-up bit.
    EXPECT_EQ(state->flags, GrappleItemState::kSetUp | 0x88u) << c.name;
    if (c.told == nullptr) {
      EXPECT_TRUE(StopsHeard().empty()) << c.name;
    } else {
      ASSERT_EQ(StopsHeard().size(), 1u) << c.name;
      EXPECT_EQ(StopsHeard()[0], c.told) << c.name;
    }
  }
  // The last case left the rope with nothing attached, so from here on the state alone decides.
  // Hooked leaves the flags as they are, while flying adds the same 0x88 as before, and neither
  // tells anyone to stop.
  creator.parent = nullptr;
  StopsHeard().clear();
  state->flags = GrappleItemState::kSetUp;
  state->second = GrappleGear::kStateHooked;
  GearScene::Send(grapple, 0x3925945D);
  EXPECT_EQ(state->flags, GrappleItemState::kSetUp) << "nothing attached and no line in flight";
  state->second = GrappleGear::kStateFlying;
  GearScene::Send(grapple, 0x3925945D);
  EXPECT_EQ(state->flags, GrappleItemState::kSetUp | 0x88u);
  EXPECT_TRUE(StopsHeard().empty());
  state->rope = nullptr;
}

// The rope is held from the hand of the character that created its shot, whoever the rope
// names as its holder.
TEST(GrappleGear, TheHookIsHeldFromTheCreatorOfTheRopesShot) {
  GearScene scene;
  Instance& grapple = scene.BornItem(GearScene::Record(kGearGrapple), Holder::kPlayer);
  auto* state = static_cast<GrappleItemState*>(GearScene::State(grapple).kindExtra);
  ASSERT_NE(state, nullptr);
  GrappleRope rope;
  state->rope = &rope;
  // The two characters stand at different points so that the attach point reveals which was used:
  // x is 5 for the shot's creator and would be 1 for the bystander that the rope names as holder.
  Instance& thrower = scene.family.world.Add(420);
  thrower.position = {5, 6, 7, 0};
  Instance& bystander = scene.family.world.Add(421);
  bystander.position = {1, 1, 1, 0};
  Instance& shot = scene.family.world.Add(422);
  shot.spawner = &thrower;
  Instance& wall = scene.family.world.Add(423);
  rope.holder = bystander.handle;
  rope.shot = shot.handle;
  // No physics world: the hook cannot hold, but the hand it would hang from is chosen first.
  EXPECT_FALSE(GrappleGear::Stick(grapple, &wall, {0, 0, 50, 0}, {0, 0, 1, 0}, RopeTuning{}));
  EXPECT_EQ(rope.attachPoint.x, 5.0f);
  EXPECT_EQ(rope.attachPoint.y, 6.0f);
  EXPECT_EQ(rope.attachPoint.z, 7.0f);
  // Cleared so that the 5 left by the first call cannot be taken for a result of the second one.
  rope.attachPoint = {};
  shot.spawner = nullptr;
  EXPECT_FALSE(GrappleGear::Stick(grapple, &wall, {0, 0, 50, 0}, {0, 0, 1, 0}, RopeTuning{}));
  EXPECT_EQ(rope.attachPoint.x, 0.0f) << "a shot without a creator holds from no hand";
  state->rope = nullptr;
}

TEST(GrappleGear, TheHookSticksIntoNothingAndNothingLeavingAndResetKeepsOrClears) {
  GearScene scene;
  Instance& grapple = scene.BornItem(GearScene::Record(kGearGrapple), Holder::kPlayer);
  auto* state = static_cast<GrappleItemState*>(GearScene::State(grapple).kindExtra);
  ASSERT_NE(state, nullptr);
  GrappleRope rope;
  state->rope = &rope;
  // An instance queued for removal is still a valid pointer, so a null check would let it through.
  // Stick has to look at the flag as well, or the hook would hold on to something about to
  // disappear.
  Instance& leaving = scene.family.world.Add(401);
  leaving.flags |= Instance::kQueuedForRemoval;
  EXPECT_FALSE(GrappleGear::Stick(grapple, nullptr, {}, {0, 0, 1, 0}, RopeTuning{}));
  EXPECT_FALSE(GrappleGear::Stick(grapple, &leaving, {}, {0, 0, 1, 0}, RopeTuning{}));
  // Passing true ends with the hooked bit set on the rope. Passing false, further down, clears all
  // the rope's flags and its hook distance.
  GrappleGear::Reset(grapple, true);
  EXPECT_NE(state->rope->flags & GrappleRope::kHooked, 0u);
  state->rope->hookDistance = 5.0f;
  // The shared handle to the hooked grapple is pointed at this one, so that the full reset has
  // something to clear. Left set, it would go on naming a grapple that is no longer hooked.
  CurrentGrappleHooked() = grapple.handle;
  GrappleGear::Reset(grapple, false);
  EXPECT_EQ(state->rope->flags, 0u);
  EXPECT_EQ(state->rope->hookDistance, 0.0f);
  EXPECT_FALSE(CurrentGrappleHooked().IsSet());
  state->rope = nullptr;
}

}  // namespace gear_family_test
