// Picking up and throwing objects: the choice of an animation without a random draw, the
// pickup's refusals (no carry interaction or animations, attached, already carrying, not
// physical), an object without points approached at its own place, the start in and out of
// reach, the pickup on the animation's cue and its end, the command-finished mark of the
// NPC's locomotion over both actions' animations, the throw's refusal of a target that is
// itself carriable and of one that walked away, the carry value cleared at the release, and the
// target's interaction action triggered at the throw's end.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/core/variables/VariableRef.h"
#include "game/components/interact/InteractData.h"
#include "game/npc/conduct/ActionObjectPickup.h"
#include "game/npc/conduct/ActionObjectThrow.h"
#include "game/npc/conduct/CarryCues.h"
#include "game/npc/conduct/CarryInteraction.h"
#include "game/npc/conduct/NpcCarrying.h"
#include "game/npc/interact/NpcFamilyInteractions.h"
#include "game/npc/locomotion/NpcMotionState.h"
#include "tests/game/npc/conduct/CarryFixture.h"
#include "tests/game/npc/conduct/ConductFixture.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;

// Carrying that only keeps the handle, with objects physical unless the test says otherwise.
class ScriptedCarrying final : public NpcCarrying {
 public:
  zyn::Instance* CarriedObject(NpcComponent& npc) override { return zyn::GetInstance(npc.carriedObject); }
  // Only notes the name. The NPC's own handle is written by PickUpObject, so a test can tell an
  // announced object from one actually held.
  void SetCarriedObject(NpcComponent&, zyn::Instance* object) override {
    named = object != nullptr ? object->handle : zyn::InstanceHandle{0, 0};
  }
  bool CarryReady(NpcComponent& npc) override { return CarriedObject(npc) != nullptr; }
  void PickUpObject(NpcComponent& npc, zyn::Instance& object) override { npc.carriedObject = object.handle; }
  void ThrowCarriedObject(NpcComponent& npc) override {
    ++thrown;
    npc.carriedObject = {0, 0};
  }
  // The out pointer may be null when the caller only wants to know whether there is an object.
  // When there is none, it is set to null.
  bool FindThrowObject(NpcComponent&, zyn::Instance&, zyn::Instance** out) override {
    if (out != nullptr) *out = throwObject;
    return throwObject != nullptr;
  }
  bool MayAttackFromRange(NpcComponent&, zyn::Instance&, int32_t, float, bool, bool) override { return true; }
  void SetAttacking(NpcComponent&, int32_t, zyn::Instance* target) override { attacking = target != nullptr; }
  bool HasRigidBody(zyn::Instance&) override { return physical; }
  zyn::InstanceHandle named{0, 0};
  zyn::Instance* throwObject = nullptr;
  int32_t thrown = 0;
  bool attacking = false;
  bool physical = true;
};

class CarryActionsTest : public ConductTest {
 public:  // the refusal table's cases change the fixture
  // The record is shared between tests and some of them change it, so it is made anew each time.
  // The use arguments are filled in because several tests begin an action directly, without the
  // precondition that would do it.
  CarryActionsTest() {
    MakeCrateRecord();
    crate = &world.AddInstance(40, {0.0f, -100.0f, 0.0f, 0.0f});
    family.carriable.insert(crate);
    GOAP::ObjectUseArgumentsOf(params).object = crate->handle;
    GOAP::ObjectUseArgumentsOf(params).pointIndex = GOAP::ObjectUseArguments::kNoPoint;  // as the precondition chose
  }
  // Does what the running animation would do. Tests switch a cue off again at their end, because
  // the variable is kept under the instance's handle, which a later NPC may get.
  void Cue(const char* name, bool on) { zyn::VariableRef(npc->instance->handle, name).SetBool(on ? 1 : 0); }
  // Changes one bit and leaves the others. The cast is there because the bit operations give an
  // int.
  void MarkCommandFinished(bool on) {
    uint8_t& flags = npc->locomotion.motion.flags;
    flags = static_cast<uint8_t>(on ? flags | NpcMotionState::kCommandFinished : flags & ~NpcMotionState::kCommandFinished);
  }
  /// A throw at the subject with the crate in the NPC's hands, started and into its animation.
  Action_Object_Throw& ThrowStarted() {
    GOAP::AttackEffect& effect = GOAP::AttackEffectOf(params);
    // Starts from an empty effect so that nothing from an earlier throw carries over. The chosen
    // target is set by hand, since the precondition that picks it is not run.
    effect = GOAP::AttackEffect{};
    effect.subject = effect.chosenTarget = subject->handle;
    action.reset();  // an earlier throw's end drops what the NPC holds
    npc->carriedObject = crate->handle;
    Action_Object_Throw& toss = Begin<Action_Object_Throw>();
    EXPECT_EQ(toss.Start(), kConductRunning);
    // The first update submits the animation and moves to phase 1. That needs the command-finished
    // mark to be clear.
    EXPECT_EQ(toss.Update(0.033f), kConductRunning);
    EXPECT_EQ(toss.Phase(), 1);
    return toss;
  }

  CrateFamily family;
  zyn::ScopedService<NpcFamilyInteractions> useFamily{NpcFamilyInteractionsSlot(), family};
  ScriptedCarrying carrying;
  zyn::ScopedService<NpcCarrying> useCarrying{NpcCarryingSlot(), carrying};
  zyn::Instance* crate = nullptr;
};

TEST(CarryAnimationTest, OneAnimationIsChosenWithoutADrawAndAnEmptyListGivesNone) {
  const zyn::Random kept = zyn::GlobalRandom();  // the shared stream is put back after the draw below
  // Both halves of the generator's state are joined into one number, so a single comparison shows
  // any draw.
  const uint64_t before = (static_cast<uint64_t>(zyn::GlobalRandom().high) << 32) | zyn::GlobalRandom().low;
  EXPECT_EQ(ChooseCarryAnimation(1, gPickupAnimations), kPickupRequest);
  const uint64_t after = (static_cast<uint64_t>(zyn::GlobalRandom().high) << 32) | zyn::GlobalRandom().low;
  EXPECT_EQ(before, after) << "no random number drawn for one animation";
  EXPECT_EQ(ChooseCarryAnimation(0, gPickupAnimations), 0);
  EXPECT_EQ(ChooseCarryAnimation(3, nullptr), 0);
  // With two entries a number is drawn, so either request is a right answer.
  const int32_t drawn = ChooseCarryAnimation(2, gThrowAnimations);
  EXPECT_TRUE(drawn == kThrowRequest || drawn == kThrowRequest + 1);
  zyn::GlobalRandom() = kept;
}

TEST_F(CarryActionsTest, AnObjectWithoutPointsIsApproachedAtItsOwnPlace) {
  ASSERT_TRUE(Precondition(GOAP::kActionObjectPickup));
  const GOAP::ObjectUseArguments& use = GOAP::ObjectUseArgumentsOf(params);
  EXPECT_EQ(use.pointIndex, GOAP::ObjectUseArguments::kNoPoint);
  EXPECT_FLOAT_EQ(use.approachPoint.y, -100.0f);
  const Move& move = GOAP::MoveRequirementOf(scratch.childParams[0]);
  EXPECT_EQ(move.targetInstance, crate->handle);
  EXPECT_FALSE(move.Has(Move::kFixedPosition)) << "it follows the object";
  EXPECT_FLOAT_EQ(move.minDistance, 20.0f);
  // 120 - 15 = 105, so the approach ends well inside the 1.1 x 120 = 132 that the pickup accepts
  // at its start.
  EXPECT_FLOAT_EQ(move.maxDistance, 120.0f - 0.15f * 100.0f);
  EXPECT_FLOAT_EQ(move.giveUpDistance, 150.0f);
  EXPECT_TRUE(move.Has2(Move::kRun));
  EXPECT_FALSE(move.Has2(Move::kSightAtEnd));
}

// Each row spoils one condition, and the loop then restores all of them. The acceptance at the end
// shows that the setup itself is good, so each refusal comes from its own row.
TEST_F(CarryActionsTest, ThePickupRefusesWhatCannotBeTakenUp) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture. They get the fixture as an argument
    // and reach holder because it is static.
    void (*change)(CarryActionsTest&);
  };
  static zyn::Instance holder;
  const Case refusals[] = {
      {"no carry interaction", [](CarryActionsTest& t) { t.family.carriable.clear(); }},
      {"no pickup animation", [](CarryActionsTest&) { Crate().pickupAnimationCount = 0; }},
      {"held by someone", [](CarryActionsTest& t) { t.crate->parent = &holder; }},
      {"already carrying", [](CarryActionsTest& t) { t.npc->carriedObject = t.subject->handle; }},
      {"not physical", [](CarryActionsTest& t) { t.carrying.physical = false; }},
      {"points, none free within reach", [](CarryActionsTest&) {
         // Static because the record keeps a pointer to it after the lambda has returned.
         static const zyn::CarryPickupPoint points[] = {{0, 3}};
         Crate().pickupPointCount = 1;
         Crate().pickupPoints = points;
       }},
  };
  for (const Case& c : refusals) {
    c.change(*this);
    EXPECT_FALSE(Precondition(GOAP::kActionObjectPickup)) << c.what;
    // Also takes the animation count and the pickup points back to their first values.
    MakeCrateRecord();
    family.carriable = {crate};
    crate->parent = nullptr;
    npc->carriedObject = {0, 0};
    carrying.physical = true;
  }
  EXPECT_TRUE(Precondition(GOAP::kActionObjectPickup));
}

// The point is reserved before the reach is tested, so even a start that fails holds a
// reservation, and ending the action has to give it back and put the point on its cooldown.
TEST_F(CarryActionsTest, APickupOutOfReachAtStartFailsAndIsNotRetriedSoon) {
  crate->position = {0.0f, -200.0f, 0.0f, 0.0f};  // beyond 1.1 x 120
  Action_Object_Pickup& far = Begin<Action_Object_Pickup>();
  EXPECT_EQ(far.Start(), kConductFailed);
  EXPECT_NE(far.PickupState() & Action_Object_Pickup::kPointReserved, 0);
  EXPECT_TRUE(Barred());
  action.reset();
  EXPECT_EQ(family.released, 1) << "the reserved point is given back";
  EXPECT_EQ(family.cooldowns, (std::vector<float>{Action_Object_Pickup::kPointCooldownSeconds}));

  // The crate is within reach again at 100, so this failure can only come from the refused point.
  family.grant = false;
  crate->position = {0.0f, -100.0f, 0.0f, 0.0f};
  EXPECT_EQ(Begin<Action_Object_Pickup>().Start(), kConductFailed) << "a refused point";
}

// The first update submits the animation and names the object, the cue puts it in the NPC's hands,
// and the completed request ends the action. The test sets the cue and the request's status
// itself, as no animation plays.
TEST_F(CarryActionsTest, ThePickupTakesTheObjectOnTheAnimationsCueAndIsDoneWhenTheAnimationCompletes) {
  Action_Object_Pickup& pickup = Begin<Action_Object_Pickup>();
  ASSERT_EQ(pickup.Start(), kConductRunning);
  EXPECT_EQ(npc->GetAttackTarget(), crate);
  EXPECT_EQ(pickup.Update(0.033f), kConductRunning);
  EXPECT_EQ(strikes.requests, (std::vector<int32_t>{kPickupRequest}));
  EXPECT_EQ(pickup.Phase(), 1);
  EXPECT_EQ(carrying.named, crate->handle);
  EXPECT_EQ(pickup.Update(0.033f), kConductRunning);
  EXPECT_EQ(npc->carriedObject, (zyn::InstanceHandle{0, 0})) << "not before the cue";
  Cue(kPickupAttachVariable, true);
  EXPECT_EQ(pickup.Update(0.033f), kConductRunning);
  EXPECT_EQ(npc->carriedObject, crate->handle);
  strikes.record.status = NpcRequestSlot::kCompleted;
  EXPECT_EQ(pickup.Update(0.033f), kConductDone);
  // Ends the action. A pickup that is done leaves the object in the NPC's hands, whereas an
  // unfinished throw drops it.
  action.reset();
  EXPECT_EQ(npc->carriedObject, crate->handle) << "a finished pickup keeps what it holds";
  Cue(kPickupAttachVariable, false);
}

// The cue is never set here, so the request completes with empty hands. Completion alone is not
// success.
TEST_F(CarryActionsTest, APickupAnimationThatCompletesWithoutTheObjectHeldFails) {
  Action_Object_Pickup& pickup = Begin<Action_Object_Pickup>();
  ASSERT_EQ(pickup.Start(), kConductRunning);
  EXPECT_EQ(pickup.Update(0.033f), kConductRunning);
  strikes.record.status = NpcRequestSlot::kCompleted;
  EXPECT_EQ(pickup.Update(0.033f), kConductFailed);
}

// With empty hands the precondition asks for two steps, first the pickup of the object found, then
// a place between 200 and 700 from the target. Later the crate is put in the NPC's hands by hand
// and the throw begins directly.
TEST_F(CarryActionsTest, TheThrowRefusesACarriableTargetAndFailsWhenTheTargetWalksAway) {
  GOAP::AttackEffect& effect = GOAP::AttackEffectOf(params);
  effect = GOAP::AttackEffect{};
  effect.subject = subject->handle;
  carrying.throwObject = crate;
  ASSERT_TRUE(Precondition(GOAP::kActionObjectThrow));
  EXPECT_EQ(effect.chosenTarget, subject->handle);
  EXPECT_EQ(GOAP::ObjectUseArgumentsOf(scratch.childParams[0]).object, crate->handle) << "picked up first";
  const Move& band = GOAP::MoveRequirementOf(scratch.childParams[1]);
  EXPECT_FLOAT_EQ(band.minDistance, 200.0f);
  EXPECT_FLOAT_EQ(band.maxDistance, 700.0f);
  EXPECT_TRUE(band.Has(Move::kSoftFailure));

  family.carriable.insert(subject);
  EXPECT_FALSE(Precondition(GOAP::kActionObjectThrow)) << "a target that can itself be carried";
  // Taken out again so that the throw below has an acceptable target.
  family.carriable.erase(subject);

  npc->carriedObject = crate->handle;
  Action_Object_Throw& toss = Begin<Action_Object_Throw>();
  // Already set by beginning the action, before Start, and cleared when the action ends.
  EXPECT_TRUE(carrying.attacking);
  ASSERT_EQ(toss.Start(), kConductRunning);
  // The limit is 700 + 1000 = 1700 and the target is now 1800 away.
  subject->position = {0.0f, -1800.0f, 0.0f, 0.0f};  // beyond 700 + 1000
  EXPECT_EQ(toss.Update(0.033f), kConductFailed);
  action.reset();
  EXPECT_FALSE(carrying.attacking);
  EXPECT_EQ(npc->carriedObject, (zyn::InstanceHandle{0, 0})) << "an unthrown object is dropped";
}

// The cue has to come before the completion. The NPC stays busy from the start of the animation
// until the action ends, not just until the object leaves its hands.
TEST_F(CarryActionsTest, TheThrowLetsGoOnTheCueAndIsDoneWhenItsAnimationCompletesAfterIt) {
  GOAP::AttackEffect& effect = GOAP::AttackEffectOf(params);
  effect = GOAP::AttackEffect{};
  effect.subject = effect.chosenTarget = subject->handle;
  npc->carriedObject = crate->handle;
  Action_Object_Throw& toss = Begin<Action_Object_Throw>();
  ASSERT_EQ(toss.Start(), kConductRunning);
  EXPECT_EQ(toss.Update(0.033f), kConductRunning);
  ASSERT_EQ(toss.Phase(), 1);
  EXPECT_TRUE(npc->busy) << "not to be interrupted while it throws";
  Cue(kThrowReleaseVariable, true);
  EXPECT_EQ(toss.Update(0.033f), kConductRunning);
  EXPECT_EQ(carrying.thrown, 1);
  strikes.record.status = NpcRequestSlot::kCompleted;
  EXPECT_EQ(toss.Update(0.033f), kConductDone);
  action.reset();
  EXPECT_FALSE(npc->busy);
  Cue(kThrowReleaseVariable, false);
}

TEST_F(CarryActionsTest, APickupRequestMadeWhileTheCommandIsMarkedFinishedIsMadeAgainNextFrame) {
  Action_Object_Pickup& pickup = Begin<Action_Object_Pickup>();
  ASSERT_EQ(pickup.Start(), kConductRunning);
  MarkCommandFinished(true);
  // The request does go out, as the list below shows, but the phase stays at 0, so the next update
  // submits it once more.
  EXPECT_EQ(pickup.Update(0.033f), kConductRunning);
  EXPECT_EQ(pickup.Phase(), 0) << "a request under the mark has not started";
  MarkCommandFinished(false);
  EXPECT_EQ(pickup.Update(0.033f), kConductRunning);
  EXPECT_EQ(pickup.Phase(), 1);
  EXPECT_EQ(strikes.requests, (std::vector<int32_t>{kPickupRequest, kPickupRequest})) << "submitted again";
  Cue(kPickupAttachVariable, true);
  EXPECT_EQ(pickup.Update(0.033f), kConductRunning);
  ASSERT_EQ(npc->carriedObject, crate->handle);
  MarkCommandFinished(true);  // the running animation now counts as completed
  // The request's own status was never set to completed here; the mark alone ends the pickup, and
  // it is done because the object is already held.
  EXPECT_EQ(pickup.Update(0.033f), kConductDone);
  EXPECT_NE(pickup.PickupState() & Action_Object_Pickup::kPickupDone, 0);
  MarkCommandFinished(false);
  Cue(kPickupAttachVariable, false);
}

// The same mark gives opposite results, depending on whether the release cue was handled in an
// earlier update.
TEST_F(CarryActionsTest, UnderTheCommandFinishedMarkAThrowBeforeItsReleaseFailsAndOneAfterItIsDone) {
  Action_Object_Throw& early = ThrowStarted();
  MarkCommandFinished(true);
  EXPECT_EQ(early.Update(0.033f), kConductFailed) << "the animation counts as over before the release";
  // Cleared before the next throw starts, because a request made under the mark would leave the
  // phase at 0, and ThrowStarted expects 1.
  MarkCommandFinished(false);

  // ThrowStarted resets the action that early refers to, so early must not be used from here on.
  Action_Object_Throw& toss = ThrowStarted();
  Cue(kThrowReleaseVariable, true);
  EXPECT_EQ(toss.Update(0.033f), kConductRunning);
  MarkCommandFinished(true);
  EXPECT_EQ(toss.Update(0.033f), kConductDone);
  MarkCommandFinished(false);
  Cue(kThrowReleaseVariable, false);
}

TEST_F(CarryActionsTest, TheReleaseClearsTheCarryValue) {
  Action_Object_Throw& toss = ThrowStarted();
  npc->carryValue = 0.75f;
  EXPECT_EQ(toss.Update(0.033f), kConductRunning);
  EXPECT_FLOAT_EQ(npc->carryValue, 0.75f) << "kept until the cue";
  // The object leaves the hands and the value drops to zero in the same update.
  Cue(kThrowReleaseVariable, true);
  EXPECT_EQ(toss.Update(0.033f), kConductRunning);
  EXPECT_EQ(carrying.thrown, 1);
  EXPECT_FLOAT_EQ(npc->carryValue, 0.0f);
  Cue(kThrowReleaseVariable, false);
}

// The throw is ended by a reset, with neither cue nor completion, so the end alone decides about
// the trigger. The target must not be queued for removal, and neither may the instance it hangs
// from.
TEST_F(CarryActionsTest, TheThrowsEndTriggersTheTargetsInteractionActionOnlyWhenItsEntryAsksAndTheTargetStays) {
  static zyn::Instance mount;
  struct Case {
    const char* what;
    uint8_t flags;
    uint16_t targetFlags;
    zyn::Instance* parent;
    uint16_t parentFlags;
    int32_t triggered;
  };
  const Case cases[] = {
      {"the entry asks", kPostTakesThrows | kPostTriggersOnEnd, 0, nullptr, 0, 1},
      {"the entry does not ask", kPostTakesThrows, 0, nullptr, 0, 0},
      {"the target is being removed", kPostTakesThrows | kPostTriggersOnEnd, zyn::Instance::kQueuedForRemoval,
       nullptr, 0, 0},
      {"it hangs from a staying instance", kPostTakesThrows | kPostTriggersOnEnd, 0, &mount, 0, 1},
      {"it hangs from one being removed", kPostTakesThrows | kPostTriggersOnEnd, 0, &mount,
       zyn::Instance::kQueuedForRemoval, 0},
  };
  family.posts.insert(subject);
  for (const Case& c : cases) {
    MakePostRecord(c.flags);
    strikes.triggered = 0;
    ThrowStarted();
    // Changed only after the throw has started, so that these states can affect nothing but its
    // end.
    subject->flags = c.targetFlags;
    subject->parent = c.parent;
    mount.flags = c.parentFlags;
    action.reset();
    EXPECT_EQ(strikes.triggered, c.triggered) << c.what;
    // Put back so that the next row starts its throw at an ordinary target.
    subject->flags = 0;
    subject->parent = nullptr;
  }
  // mount is static and outlives the test, so its flags are cleared.
  mount.flags = 0;
}

}  // namespace
}  // namespace test
