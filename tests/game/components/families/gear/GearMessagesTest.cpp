// The gear message handlers: the default handler's use, attach and detach, and the kinds'
// own handlers (Healthpack, Personal Light, Torch, Beartrap, Food) and the throw.
#include <gtest/gtest.h>

#include "engine/instance/InstanceArray.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "tests/game/components/weapons/FireFixtures.h"
#include "tests/game/components/families/gear/GearFixtures.h"

namespace gear_messages_test {

using test::GearScene;
using test::Holder;
using namespace zyn;

// A fixedCount of 0 gives the item a count of 0 at birth, so its use is turned down before the
// mark or the cooldown is touched. With UnlimitedGear answering true, the same item is used: kUsed
// is set, the cooldown goes to the record's 10, and the count stays at 0.
TEST(GearUse, AnItemWithCountZeroIsUsedOnlyUnderTheCheat) {
  for (const bool cheat : {false, true}) {
    GearScene scene;
    scene.carry.cheat = cheat;
    zyn::GearRecord gear = GearScene::Record(9);
    gear.fixedCount = 0;
    gear.useFlags = GearRecord::kMarkUsed;
    Instance& item = scene.BornItem(gear, Holder::kPlayer);
    GearScene::Send(item, kGearMsgUseItem);
    GearItemState& state = GearScene::State(item);
    EXPECT_EQ((state.useFlags & GearItemState::kUsed) != 0, cheat);
    EXPECT_EQ(state.cooldown, cheat ? 10.0f : 0.0f);
    EXPECT_EQ(state.count, 0) << "a count of 0 is not spent below 0";
  }
}

// The item is born with the record's fixedCount of 3, so one use leaves 2, starts the cooldown at
// 10 and plays animation 3, the one Record gives to use.
TEST(GearUse, SpendsOneCountStartsTheCooldownAndPlaysTheUseEntry) {
  GearScene scene;
  Instance& item = scene.BornItem(GearScene::Record(9), Holder::kPlayer);
  GearScene::Send(item, kGearMsgUseItem);
  GearItemState& state = GearScene::State(item);
  EXPECT_EQ(state.count, 2);
  EXPECT_EQ(state.cooldown, 10.0f);
  EXPECT_EQ(state.animation.animation, 3);
  // No frame runs between the two sends, so the cooldown still stands at 10 and this use must
  // change nothing.
  GearScene::Send(item, kGearMsgUseItem);
  EXPECT_EQ(state.count, 2) << "still cooling down";
}

TEST(GearUse, AToggleForcedOnStaysOnAndAnyOtherWordFlipsIt) {
  GearScene scene;
  zyn::GearRecord gear = GearScene::Record(9);
  gear.useFlags = GearRecord::kToggleOnUse;
  // Record's cooldown of 10 would block the second and third use, so it is cleared to let three
  // uses follow each other directly.
  gear.cooldown = 0;
  Instance& item = scene.BornItem(gear, Holder::kPlayer);
  GearItemState& state = GearScene::State(item);
  GearScene::Send(item, kGearMsgUseItem, 1);
  GearScene::Send(item, kGearMsgUseItem, 1);
  EXPECT_NE(state.useFlags & GearItemState::kSwitchedOn, 0u);
  // The message's argument is the word that decides: 1 sets the switch on however often it is
  // sent, while 0 flips it, here from on to off.
  GearScene::Send(item, kGearMsgUseItem, 0);
  EXPECT_EQ(state.useFlags & GearItemState::kSwitchedOn, 0u);
  EXPECT_EQ(state.animation.animation, 1) << "switched off: the idle entry";
}

TEST(GearAttach, AnUnlimitedHolderMakesTheCountUnlimitedUntilDetach) {
  GearScene scene;
  Instance& item = scene.BornItem(GearScene::Record(9), Holder::kPlayer);
  // This holder is separate from the player the item was born under. Holders in a scene share one
  // set of answers, and kindBits is set after the birth, so the item starts with its ordinary
  // count.
  Instance& holder = scene.AddHolder(Holder::kNpc);
  scene.answers.kindBits = 0x200;
  HolderMessage attach;
  attach.holder = &holder;
  // The message argument carries the address of the attach record, so that record has to stay
  // alive until Send returns.
  GearScene::Send(item, kGearMsgAttachToHolder, reinterpret_cast<uintptr_t>(&attach));
  GearItemState& state = GearScene::State(item);
  EXPECT_EQ(state.count, GearItemState::kUnlimited);
  EXPECT_EQ(state.holder, &holder);
  EXPECT_EQ(state.detached, 0);
  EXPECT_EQ(state.attachedBefore, 1);
  // Detaching replaces the unlimited count with 9 from the record, not with the 3 the item was
  // born with, and switches to the detached animation, 2.
  GearScene::Send(item, kGearMsgDetachFromHolder);
  EXPECT_EQ(state.count, 9) << "the record's detach count";
  EXPECT_EQ(state.holder, nullptr);
  EXPECT_EQ(state.detached, 1);
  EXPECT_EQ(state.animation.animation, 2);
}

TEST(GearRefill, AddsTheRefillCountUpToTheMaximum) {
  GearScene scene;
  zyn::GearRecord gear = GearScene::Record(9);
  gear.countLimit = 4;        // added per refill
  gear.countDifficulty1 = 9;  // the maximum
  Instance& item = scene.BornItem(gear, Holder::kPlayer);
  GearItemState& state = GearScene::State(item);
  // The count is written directly so that both limits show: 3 + 4 gives 7, then 7 + 4 would be 11
  // and is held at 9. The two refill messages act alike here.
  state.count = 3;
  GearScene::Send(item, kGearMsgRefill);
  EXPECT_EQ(state.count, 7);
  GearScene::Send(item, kGearMsgRefillAlso);
  EXPECT_EQ(state.count, 9);
}

// The handler asks the holder first. A refusal costs no count and sends the holder nothing; once
// healing is accepted, the same item spends one, 3 to 2, sends a single heal message and plays
// feedback 42.
TEST(Healthpack, AHolderRefusingHealingKeepsTheCount) {
  GearScene scene;
  Instance& pack = scene.BornItem(GearScene::Record(kGearHealthpack), Holder::kPlayer);
  // The state's holder is set by hand to the parent, so the handler has an instance to query and
  // to heal.
  GearScene::State(pack).holder = pack.parent;
  scene.answers.refusesHealing = 1;
  GearScene::Send(pack, kGearMsgUseItem);
  EXPECT_EQ(GearScene::State(pack).count, 3);
  EXPECT_TRUE(scene.answers.messages.empty());
  scene.answers.refusesHealing = 0;
  GearScene::Send(pack, kGearMsgUseItem);
  EXPECT_EQ(GearScene::State(pack).count, 2);
  ASSERT_EQ(scene.answers.messages.size(), 1u);
  EXPECT_EQ(scene.answers.messages[0], kGearMsgHeal);
  EXPECT_EQ(scene.carry.feedbacks, std::vector<int32_t>{42});
}

TEST(Torch, TheSecondCarriedPortableIsTestedFirstAndAlone) {
  struct Case {
    const char* first;
    const char* second;
    bool remembered;
  };
  // An occupied second slot decides alone: a crate there hides the torch in the first slot, and a
  // torch there counts whatever the first holds. The first slot is looked at when the second is
  // empty. The mixed-case name shows that letter case does not matter.
  const Case cases[] = {
      {"equ_torch", "crate", false},
      {"crate", "EQU_Torch", true},
      {"equ_torch", nullptr, true},
      {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    GearScene scene;
    // The remembered torch lives outside the scene, so it is cleared for each case; a handle left
    // by the previous case could otherwise decide the result.
    CurrentTorch() = {0, 0};
    Instance& torch = scene.BornItem(GearScene::Record(kGearTorch), Holder::kPlayer);
    GearScene::State(torch).holder = torch.parent;
    if (c.first != nullptr) scene.carry.carried[0] = &scene.Named(c.first);
    if (c.second != nullptr) scene.carry.carried[1] = &scene.Named(c.second);
    EXPECT_EQ(GearScene::Send(torch, kGearMsgUseItem), 0u);
    EXPECT_EQ(GetInstance(CurrentTorch()) != nullptr, c.remembered) << (c.first ? c.first : "-");
  }
  // The last scene is gone by now, so the handle is cleared again rather than left for later
  // tests.
  CurrentTorch() = {0, 0};
}

TEST(Food, RemembersTheSecondCarriedHealthBagFirstAndForgetsItOnDrop) {
  GearScene scene;
  RememberedHealthBag() = {0, 0};
  Instance& food = scene.BornItem(GearScene::Record(kGearFood), Holder::kPlayer);
  GearScene::State(food).holder = food.parent;
  scene.carry.carried[0] = &scene.Named("equ_healthbag");
  // As with the torch, the crate in the second slot settles the question, and the health bag in
  // the first slot is not considered.
  scene.carry.carried[1] = &scene.Named("crate");
  GearScene::Send(food, kGearMsgUseItem);
  EXPECT_EQ(GetInstance(RememberedHealthBag()), nullptr) << "the second portable is another object";
  scene.carry.carried[1] = &scene.Named("Equ_HealthBag");
  GearScene::Send(food, kGearMsgUseItem);
  EXPECT_EQ(GetInstance(RememberedHealthBag()), scene.carry.carried[1]);
  // The throw message does two things: it forgets the remembered bag and still returns a non-zero
  // result from the handler it is passed on to.
  EXPECT_NE(GearScene::Send(food, kGearMsgThrow), 0u) << "passed on to the portable handler";
  EXPECT_EQ(GetInstance(RememberedHealthBag()), nullptr);
}

TEST(PersonalLight, UseFlipsTheLightAndTheLampTogether) {
  GearScene scene;
  zyn::GearRecord gear = GearScene::Record(kGearPersonalLight);
  gear.useFlags = GearRecord::kLamp;
  // With no cooldown the second use is accepted at once, so one test can see both bits go on
  // together and off together.
  gear.cooldown = 0;
  Instance& light = scene.BornItem(gear, Holder::kPlayer);
  GearItemState& state = GearScene::State(light);
  GearScene::Send(light, kGearMsgUseItem);
  EXPECT_EQ(state.useFlags & (GearItemState::kSwitchedOn | GearItemState::kLampOn),
            GearItemState::kSwitchedOn | GearItemState::kLampOn);
  GearScene::Send(light, kGearMsgUseItem);
  EXPECT_EQ(state.useFlags & (GearItemState::kSwitchedOn | GearItemState::kLampOn), 0u);
}

TEST(GearThrow, OnlyTheThrownKindThrows) {
  GearScene scene;
  Instance& trap = scene.BornItem(GearScene::Record(kGearBeartrap), Holder::kPlayer);
  WeaponShotParams request;
  // Throw is called directly, without a use message. For this kind it returns null and leaves
  // kThrown clear.
  EXPECT_EQ(GearItem::Throw(trap, &request), nullptr);
  EXPECT_EQ(GearScene::State(trap).useFlags & GearItemState::kThrown, 0u);
}

// A throw lets go of a target out of its reach, measured to the point of the target a throw
// aims at (not to where the holder aimed): within [5, 50] it is kept.
TEST(GearThrow, ATargetWhoseThrowPointIsOutOfReachIsLetGo) {
  struct Case {
    float pointOffset;  ///< of the target's throw point from the target, along x
    bool kept;
  };
  // The bomb stands at 0 and the crate at x 20, so the throw point lies at 20, 120 or 2. The first
  // is within 5 to 50, the second is too far and the third too near.
  const Case cases[] = {{0.0f, true}, {100.0f, false}, {-18.0f, false}};
  for (const Case& c : cases) {
    GearScene scene;
    GearRecord gear = GearScene::Record(kGearStickyBomb);
    gear.throwDistance[0] = 5.0f;
    gear.throwDistance[1] = 50.0f;
    Instance& bomb = scene.BornItem(gear, Holder::kPlayer);
    bomb.position = {0, 0, 0, 0};
    Instance& crate = scene.Named("crate");
    crate.position = {20, 0, 0, 0};
    scene.carry.throwTargetOffset = {c.pointOffset, 0, 0, 0};
    WeaponShotParams request;
    request.target = crate.handle;
    // The aim point stays at distance 20, within reach, in all three cases. A check against it
    // would keep the target each time, so the cases can differ only through the throw point.
    request.aimPoint = crate.position;
    request.aimPointSet = 1;
    GearItem::Throw(bomb, &request);  // nothing to spawn here: only the request is looked at
    EXPECT_EQ(request.target.uniqueId == crate.handle.uniqueId, c.kept) << c.pointOffset;
  }
}

TEST(Beartrap, UseThrowsWhenTheRecordSaysSoAndMarksPlacement) {
  GearScene scene;
  zyn::GearRecord gear = GearScene::Record(kGearBeartrap);
  // Both bits are set in the record, so a single use must leave both kThrown and kPlaced in the
  // state, while still spending one count, 3 to 2, and playing the use animation.
  gear.useFlags = GearRecord::kThrowOnUse | GearRecord::kPlaceOnUse;
  Instance& trap = scene.BornItem(gear, Holder::kPlayer);
  WeaponShotParams request;
  GearScene::Send(trap, kGearMsgUseItem, reinterpret_cast<uintptr_t>(&request));
  const GearItemState& state = GearScene::State(trap);
  EXPECT_EQ(state.useFlags & (GearItemState::kThrown | GearItemState::kPlaced),
            GearItemState::kThrown | GearItemState::kPlaced);
  EXPECT_EQ(state.count, 2);
  EXPECT_EQ(state.animation.animation, 3);
}

TEST(Beartrap, APlacedTrapRestsOnTheGroundBelowItsMountAndTheItemHides) {
  ::test::RayWorld rays;
  rays.Settle();
  weapon_test::RecordingFire fire;
  // The service is declared before the scene, so it is still registered while the scene is torn
  // down.
  ScopedService<WeaponFireNeighbour> useFire(WeaponFireNeighbourSlot(), fire);
  GearScene scene;
  zyn::GearRecord gear = GearScene::Record(kGearBeartrap);
  gear.useFlags = GearRecord::kPlaceOnUse;
  gear.thrownObject = 61;
  Instance& trap = scene.BornItem(gear, Holder::kPlayer);
  // The id 900 keeps clear of the scene's own ids, which count up from 500. This instance is what
  // the fake spawn hands back, hanging at z 80 until placing brings it down to the floor at 0.
  Instance& placed = scene.family.world.Add(900);
  placed.position = {5, 5, 80, 0};
  fire.spawn = &placed;
  WeaponShotParams request;
  GearScene::Send(trap, kGearMsgUseItem, reinterpret_cast<uintptr_t>(&request));
  EXPECT_EQ(fire.log, std::vector<std::string>{"spawn 61"});
  EXPECT_NEAR(placed.position.z, 0.0f, 1e-3f) << "on the floor";
  EXPECT_EQ(GearScene::State(trap).thrown, placed.handle);
  EXPECT_NE(GetObjectComponent(&trap)->stateFlags & ObjectComponent::kDisabled, 0u) << "the item hides";
  // Nothing to spawn: nothing placed.
  fire.spawn = nullptr;
  EXPECT_EQ(GearItem::Place(trap), nullptr);
}

}  // namespace gear_messages_test
