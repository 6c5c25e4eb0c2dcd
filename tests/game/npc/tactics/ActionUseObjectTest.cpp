// The object and turret uses: their rows, the walk their precondition fills, a use from start
// to leaving with its uses counted and the object consumed once, the rules that end it early,
// the use animation's choice, what the use takes of its object and gives back, the glide onto
// its point, the turret's reach of its target, its secondary weapon and whom it holds fire at;
// an NPC in the middle of a use is ready to interact only while the use place is open.
#include "game/npc/tactics/ActionUseObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "game/components/interact/InteractComponent.h"
#include "game/components/interact/InteractData.h"
#include "game/components/interact/InteractUseEntry.h"
#include "game/npc/NpcData.h"
#include "game/npc/interact/NpcFamilyInteractions.h"
#include "game/npc/interact/NpcUsedObjects.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/components/weapons/WeaponFixtures.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/goap/KindRowMakes.h"
#include "tests/game/npc/tactics/TacticsFixture.h"

namespace test {
namespace {

using Move = GOAP::MoveRequirement;
using UseRecord = zyn::InteractUseEntry;

// The entries' lists live in static data: loaded words only hold low addresses.
const int32_t kUseIds[3] = {kStartingRequest, kStartingRequest, kStartingRequest};
// The three ids differ so that a test can tell from the returned id which list place was chosen:
// index 0 gives 501, index 2 gives 503. The list above repeats one id that the state control
// starts, so there the choice makes no difference.
const int32_t kPointIds[3] = {501, 502, 503};

/// An object family that offers one use entry and keeps what the NPC asks of it; the objects
/// listed in `offers` offer their own record instead (null: nothing).
class OneEntryFamily final : public NpcFamilyInteractions {
 public:
  // The object's own offer is looked up first, so a null stored there hides the shared entry as
  // well. Otherwise id 0 or the entry's present kind finds it. The address of `entry` itself is
  // returned, so a field changed by a test shows in the next lookup without a new plan.
  const zyn::InteractionRecord* FindEntry(zyn::Instance& object, int32_t, int32_t id) override {
    if (const auto own = offers.find(&object); own != offers.end()) return own->second;
    return id == 0 || static_cast<uint32_t>(id) == entry.kind ? reinterpret_cast<const zyn::InteractionRecord*>(&entry)
                                                               : nullptr;
  }
  uint8_t Flag(zyn::Instance&, int32_t, int32_t) override { return 0; }
  // The NPC asked about is ignored: after one reservation every instance counts as a user.
  bool IsUser(zyn::Instance&, int32_t, int32_t, const zyn::Instance&) override { return users > 0; }
  uint32_t UserCount(zyn::Instance&, int32_t, int32_t, bool) override { return users; }
  int32_t SlotOf(zyn::Instance&, int32_t, int32_t, const zyn::Instance&) override { return slot; }
  bool CanUse(zyn::Instance&, int32_t, int32_t, bool, const zyn::Instance&) override { return usable; }
  // Reservations only count up. A release returns false and leaves `users` as it was, so tests
  // look for a release in the NPC's own list of used objects and not here.
  bool Reserve(bool reserve, zyn::Instance&, int32_t, int32_t, int32_t, zyn::Instance&) override {
    if (reserve) ++users;
    return reserve;
  }
  void Notify(zyn::Instance&, zyn::Instance*, int32_t code) override { codes.push_back(code); }
  void SetCooldown(zyn::Instance&, float seconds) override { cooldown = seconds; }

  UseRecord entry{};
  std::map<const zyn::Instance*, const zyn::InteractionRecord*> offers;
  uint32_t users = 0;
  // The point index reported for whichever user is asked about; -1 means that it holds no point.
  int32_t slot = -1;
  bool usable = true;
  std::vector<int32_t> codes;
  float cooldown = 0.0f;
};

// Members of this class are destroyed before the base fixture's destructor resets `action`. A test
// that checks what the end of a use does to the family, the bench or a service therefore resets
// `action` itself, inside its body.
class ActionUseObjectTest : public TacticsTest {
 protected:
  // The defaults let a use run without a walk: the bench is 100 away, inside a band of 0 to 150,
  // and a facing tolerance of 180 degrees accepts every heading. One use by one user is enough to
  // finish. Tests then change just the fields they are about.
  ActionUseObjectTest() {
    UseRecord& e = family.entry;
    e.kind = UseRecord::kUsePlace;
    e.useRadius = 150.0f;
    e.bandMinimum = 0.0f;
    e.facingDegrees = 180.0f;
    e.usesBeforeLeaving = 1;
    e.usersNeeded = 1;
    e.useAnimations = {1, kUseIds};
    bench = &rig.world.Add(9500);
    bench->position = {0.0f, -100.0f, 0.0f, 0.0f};
    Use().object = bench->handle;
    Use().approachPoint = bench->position;
    Use().pointIndex = -1;
  }
  // This is a view of the `wanted` bytes and not a copy. A precondition may write its chosen
  // approach point and point index back through it, and `Make` plans over it, so a test sets its
  // values before calling `Make`.
  GOAP::ObjectUseArguments& Use() { return Wanted<GOAP::ObjectUseArguments>(); }
  /// Runs updates (finishing each request as done) until the action ends; its result.
  int32_t RunToEnd(Action_UseObject& use) {
    for (int i = 0; i < 20; ++i) {
      const int32_t status = use.Update(0.033f);
      if (status != kGoapRunning) return status;
      FinishRequests(NpcRequestSlot::kCompleted);
    }
    return -1;
  }

  OneEntryFamily family;
  zyn::ScopedService<NpcFamilyInteractions> useFamily{NpcFamilyInteractionsSlot(), family};
  zyn::Instance* bench = nullptr;
};

// Both halves of each row are checked, the precondition and the class made, so a row that paired
// one use's precondition with the other's action would fail.
TEST_F(ActionUseObjectTest, RowsTwelveAndTwentyNineAreTheUses) {
  EXPECT_EQ(GOAP::ActionKindTable[12].precondition, &Action_UseObject::Precondition);
  EXPECT_TRUE(test::RowMakes<Action_UseObject>(12, plan));
  EXPECT_EQ(GOAP::ActionKindTable[29].precondition, &Action_UseTurret::Precondition);
  EXPECT_TRUE(test::RowMakes<Action_UseTurret>(29, plan));
}

TEST_F(ActionUseObjectTest, AnEntryWithoutPointsIsUsedFromTheObjectFacing1000AheadOfIt) {
  // A minimum of 20 and a tolerance of 30 degrees differ from the fixture's 0 and 180, so the
  // checks below show that the walk takes its numbers from the entry.
  family.entry.bandMinimum = 20.0f;
  family.entry.facingDegrees = 30.0f;
  family.entry.useFlags = UseRecord::kRunToObject;
  ASSERT_TRUE(Precondition(GOAP::kActionUseObject));
  EXPECT_FLOAT_EQ(Use().approachPoint.y, -100.0f);
  EXPECT_EQ(Use().pointIndex, -1);
  // The precondition leaves the walk it needs as the step's first child parameters. `scratch` is
  // cleared on each call, so these values come from the call just made.
  const Move& walk = GOAP::MoveRequirementOf(scratch.childParams[0]);
  EXPECT_FLOAT_EQ(walk.position.y, -100.0f);
  EXPECT_FLOAT_EQ(walk.minDistance, 20.0f);
  EXPECT_FLOAT_EQ(walk.maxDistance, 150.0f);
  // The larger product is taken: 1.5 × 150 = 225 against 1.5 × 100 = 150.
  EXPECT_FLOAT_EQ(walk.giveUpDistance, 225.0f) << "1.5 times the band beats 1.5 times the 100 to go";
  // The entry holds degrees and the walk radians: 30 × 0.0174533 is about 0.5236.
  EXPECT_NEAR(walk.facingTolerance, 30.0f * 0.0174533f, 1e-5f);
  EXPECT_TRUE(walk.Has2(Move::kStopMidBand));
  EXPECT_TRUE(walk.Has2(Move::kRun));
  EXPECT_FALSE(walk.Has2(Move::kNoDistanceRun));
  family.usable = false;
  EXPECT_FALSE(Precondition(GOAP::kActionUseObject)) << "the usability test refuses";
  // Usability is restored before the kind changes, so that the last refusal has only one possible
  // cause.
  family.usable = true;
  family.entry.kind = 7;
  EXPECT_FALSE(Precondition(GOAP::kActionUseObject)) << "no use entry";
}

TEST_F(ActionUseObjectTest, AKnownHostileNearTheObjectKeepsTheNpcAway) {
  family.entry.threatRadius = 500.0f;
  NpcComponent* raider = Spawn(rig.Load({Sentry()}), 1);
  raider->alliance = 5;
  zyn::Instance& hostile = *raider->instance;
  // The raider stands 200 from the bench (-300 against -100), well inside the threat radius of
  // 500.
  hostile.position = {0.0f, -300.0f, 0.0f, 0.0f};
  // Hostility is established first, so the precondition that passes next can only be due to the
  // NPC not having sensed the raider.
  ASSERT_TRUE(npc->IsHostileTo(&hostile));
  ASSERT_TRUE(Precondition(GOAP::kActionUseObject)) << "not known";
  // Nothing but the NPC's knowledge changes here. The raider has not moved, yet the same
  // precondition now refuses.
  npc->senses.Sense(&hostile, SenSys::kSenseSeen, 30.0f, nullptr, 0, false, true, 0);
  EXPECT_FALSE(Precondition(GOAP::kActionUseObject));
}

TEST_F(ActionUseObjectTest, OneUseRunsFromStartToLeavingAndConsumesTheObjectOnce) {
  family.entry.useFlags = UseRecord::kConsume;
  family.entry.cooldownSeconds = 4.0f;
  {
    // `use` refers to the object that `action` owns. The inner block ends the reference's life
    // before `action.reset()` destroys the object.
    Action_UseObject& use = Make<Action_UseObject>();
    // The reservation is made by this event, before `Start`.
    EXPECT_EQ(use.OnEvent(0), kGoapRunning);
    EXPECT_TRUE(use.Reserved());
    ASSERT_EQ(use.Start(), kGoapRunning);
    EXPECT_EQ(npc->GetAttackTarget(), bench);
    // One update passes through several phases, because the NPC already stands within the band and
    // the entry lists no animation that would have to finish first.
    EXPECT_EQ(use.Update(0.033f), kGoapRunning);
    EXPECT_EQ(use.Phase(), Action_UseObject::kWait) << "aligned, faced, entered and attached";
    // Leaving the wait and asking for the use animation happen in the same update, which is why a
    // request is already pending below.
    EXPECT_EQ(use.Update(0.033f), kGoapRunning);
    EXPECT_EQ(use.Phase(), Action_UseObject::kUse) << "one user: the wait passes straight through";
    EXPECT_TRUE(use.RequestPending());
    // The use is counted when its animation ends. Without this report the request would stay
    // pending and the next update could not succeed.
    FinishRequests(NpcRequestSlot::kCompleted);
    EXPECT_EQ(use.Update(0.033f), kGoapSucceeded) << "no exit animations";
    EXPECT_EQ(use.UseCount(), 1u);
    EXPECT_TRUE(use.Finished());
  }
  // Destroying the action does the leaving: from here on the attack target and the used object
  // entry are gone and the bench is queued for removal.
  action.reset();
  EXPECT_TRUE(QueuedForRemoval(*bench)) << "consumed after its last use";
  EXPECT_EQ(npc->GetAttackTarget(), nullptr);
  EXPECT_FLOAT_EQ(family.cooldown, 4.0f);
  EXPECT_EQ(npc->FirstUsedObject(), nullptr) << "the use entry released";
}

TEST_F(ActionUseObjectTest, UnlimitedUsesGoOnUntilTheUseLimitOrAnInterruption) {
  // A count of -1 never reaches a last use, unlike the fixture's 1, which ends after the first.
  family.entry.usesBeforeLeaving = -1;
  Action_UseObject& use = Make<Action_UseObject>();
  use.OnEvent(0);
  ASSERT_EQ(use.Start(), kGoapRunning);
  // Each round reports whatever was requested as done. Not every update completes a use, so the
  // test asks only for at least three uses after eight rounds and a few more steps.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(use.Update(0.033f), kGoapRunning);
    FinishRequests(NpcRequestSlot::kCompleted);
  }
  const uint32_t before = use.UseCount();
  // These two loops first let the last finished animation be counted and then wait for the next
  // one to be requested. The limit of four steps turns a stall into a failed assertion instead of
  // an endless loop.
  for (int i = 0; i < 4 && use.UseCount() == before; ++i) EXPECT_EQ(use.Update(0.033f), kGoapRunning);
  for (int i = 0; i < 4 && !use.RequestPending(); ++i) EXPECT_EQ(use.Update(0.033f), kGoapRunning);
  ASSERT_TRUE(use.RequestPending());
  EXPECT_GE(use.UseCount(), 3u);
  EXPECT_FALSE(use.Finished());
  // `FinishRequests` reports only on tickets that are still running, so the abort needs the
  // pending request asserted above. The reported status then comes back unchanged as the update's
  // result.
  FinishRequests(NpcRequestSlot::kAborted);
  EXPECT_EQ(use.Update(0.033f), NpcRequestSlot::kAborted) << "an interrupted use ends with its status";
}

TEST_F(ActionUseObjectTest, NoUseAnimationFailsTheUseAndTooFarAStartIsBarred) {
  family.entry.useAnimations = {0, nullptr};
  {
    Action_UseObject& use = Make<Action_UseObject>();
    // `Start` does not look at the animation list. The first update gets through the approach, and
    // only the second, which has to play something, fails with 2.
    ASSERT_EQ(use.Start(), kGoapRunning);
    EXPECT_EQ(use.Update(0.033f), kGoapRunning);
    EXPECT_EQ(use.Update(0.033f), 2) << "no animation to play";
  }
  // The point is now 1000 away against a use radius of 150. It has to be written before `Make`,
  // which plans anew over the wanted effect.
  Use().approachPoint = {0.0f, -1000.0f, 0.0f, 0.0f};
  EXPECT_EQ(Make<Action_UseObject>().Start(), 2);
  // The refusal also leaves a fact with the agent, which is what `Barred` looks for.
  EXPECT_TRUE(Barred());
}

TEST_F(ActionUseObjectTest, TheUseAnimationFollowsThePointClampedToTheListOrGoesInTurn) {
  family.entry.useAnimations = {3, kPointIds};
  Action_UseObject& use = Make<Action_UseObject>();
  // The flags may change after `Make`, because the entry is handed to each choice directly.
  family.entry.useFlags = UseRecord::kUseFollowsPoint;
  family.slot = 7;
  // Point 7 of a list of three is clamped to index 2, hence 503. Point 1 below is within the list
  // and is used as it is.
  EXPECT_EQ(use.ChooseUseAnimation(*npc, *bench, family.entry), 503) << "a point beyond the list takes the last";
  family.slot = 1;
  EXPECT_EQ(use.ChooseUseAnimation(*npc, *bench, family.entry), 502);
  EXPECT_EQ(IntVariable("npc_interaction_index"), 1);
  family.entry.useFlags = 0;
  family.slot = -1;
  // Without a point the list is walked in order: index 1, then 2, then back to 0, giving 502, 503
  // and 501.
  EXPECT_EQ(use.ChooseUseAnimation(*npc, *bench, family.entry), 502) << "in turn after the point's";
  EXPECT_EQ(use.ChooseUseAnimation(*npc, *bench, family.entry), 503);
  EXPECT_EQ(use.ChooseUseAnimation(*npc, *bench, family.entry), 501) << "wrapped";
  family.entry.useFlags = UseRecord::kRandomUse;
  // The draw is random, so no particular id can be expected. Twelve draws check the one rule that
  // holds for each of them: the choice differs from the one before.
  for (int i = 0; i < 12; ++i) {
    const int32_t before = use.LastUseAnimation();
    use.ChooseUseAnimation(*npc, *bench, family.entry);
    EXPECT_NE(use.LastUseAnimation(), before) << "never twice in a row";
  }
}

TEST_F(ActionUseObjectTest, TheTurretAimsWithinItsBandAndPitchLimit) {
  UseRecord e{};
  e.minRange = 100.0f;
  e.maxRange = 1000.0f;
  e.pitchLimitDegrees = 30.0f;
  zyn::Instance& turret = rig.world.Add(9510);
  zyn::Instance& target = rig.world.Add(9511);
  // The last two cases isolate the pitch limit of 30 degrees, since both distances fit the band of
  // 100 to 1000. At 400 along and 300 up the distance is 500 and the angle atan(300/400), about 37
  // degrees. At 150 down it is about 427 and 20.6 degrees.
  struct Case {
    zyn::Vector3 at;
    bool aims;
  } const cases[] = {
      {{500.0f, 0.0f, 0.0f, 0.0f}, true},
      {{50.0f, 0.0f, 0.0f, 0.0f}, false},     // too near
      {{1500.0f, 0.0f, 0.0f, 0.0f}, false},   // too far
      {{400.0f, 0.0f, 300.0f, 0.0f}, false},  // 37 degrees up
      {{400.0f, 0.0f, -150.0f, 0.0f}, true},  // 20.6 degrees down
  };
  for (const Case& c : cases) {
    target.position = c.at;
    EXPECT_EQ(TurretCanAim(turret, target, e), c.aims) << c.at.x << "," << c.at.z;
  }
}

TEST_F(ActionUseObjectTest, ATurretWhoseTargetLeavesTheBandWorksOnOnlyForAPriorityUse) {
  family.entry.kind = UseRecord::kTurret;
  family.entry.minRange = 0.0f;
  family.entry.maxRange = 1000.0f;
  family.entry.pitchLimitDegrees = 80.0f;
  zyn::Instance& target = rig.world.Add(9512);
  // The target is 400 from the bench (-500 against -100), inside the band, so range cannot be what
  // ends the first use.
  target.position = {0.0f, -500.0f, 0.0f, 0.0f};
  npc->target = target.handle;
  Action_UseTurret& turret = Make<Action_UseTurret>();
  ASSERT_EQ(turret.Start(), kGoapRunning);
  EXPECT_TRUE(npc->targetBeforeAttackTarget);
  EXPECT_EQ(turret.Update(0.033f), kGoapRunning) << "entered";
  // The bench carries no weapon component, so the use fails as soon as it gets past entering.
  EXPECT_EQ(turret.Update(0.033f), 2) << "the turret has no weapon to check";
  // At 4900 from the bench the target is far beyond the band's 1000. `Make` then destroys the
  // first use, after which `turret` must not be touched.
  target.position = {0.0f, -5000.0f, 0.0f, 0.0f};
  Action_UseTurret& far = Make<Action_UseTurret>();
  ASSERT_EQ(far.Start(), kGoapRunning);
  // The flag is cleared after `Start`, on the entry that lists the object in use. With it gone,
  // leaving the band ends the use on the very first update, before the weapon matters.
  npc->usedObjects.entries[0].flags = static_cast<uint8_t>(npc->usedObjects.entries[0].flags & ~NpcUsedObject::kPrimary);
  EXPECT_EQ(far.Update(0.033f), 2) << "out of the band without a priority use";
}

TEST_F(ActionUseObjectTest, TheUseMarksItsObjectInUseAndItsEndGivesItBack) {
  // The component belongs to the bench and outlives the action, so the same reference can be read
  // during the use and after it.
  zyn::ObjectComponent& flags = *zyn::GetObjectComponent(bench);
  {
    Action_UseObject& use = Make<Action_UseObject>();
    ASSERT_EQ(use.Start(), kGoapRunning);
    EXPECT_NE(flags.stateFlags & zyn::ObjectComponent::kHeld, 0u);
  }
  action.reset();
  EXPECT_EQ(flags.stateFlags & zyn::ObjectComponent::kHeld, 0u) << "the end lets the object go";
}

TEST_F(ActionUseObjectTest, AHostTellsTheNpcsReplicatedObjectWhatItUsesAndThatItLetGo) {
  // The log is declared before the network that is built on it, so it is destroyed after it.
  StepLog log;
  StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
  network.role = NpcNetRole::kHost;
  ASSERT_EQ(Make<Action_UseObject>().Start(), kGoapRunning);
  // The use is ended while the network is still installed, so that its end is recorded too. The
  // expected list is one entry from the start, the bench, and one from the end, null.
  action.reset();
  EXPECT_EQ(network.sharedAttackTargets, (std::vector<zyn::Instance*>{bench, nullptr}));
  // The role changes while no action exists. Otherwise the end of the host's use would run under
  // the client's role.
  network.role = NpcNetRole::kClient;
  network.sharedAttackTargets.clear();
  ASSERT_EQ(Make<Action_UseObject>().Start(), kGoapRunning);
  action.reset();
  EXPECT_TRUE(network.sharedAttackTargets.empty()) << "a client leaves the attack target to the host";
  // The client shares nothing, but its own NPC still lets go of the target.
  EXPECT_EQ(npc->GetAttackTarget(), nullptr);
}

// A post that offers its use through an interact component of its own. Loaded records hold
// only low addresses: they live in static data.
UseRecord g_postEntry{};
zyn::InteractBlock g_postBlock{};

TEST_F(ActionUseObjectTest, AnObjectsInteractComponentNamesItsUserWhileTheUseRuns) {
  zyn::InteractComponentArray().Construct("InteractComponentArray");
  g_postEntry = family.entry;
  g_postBlock = {};
  g_postBlock.interactionCount = 1;
  g_postBlock.interactions = reinterpret_cast<const zyn::InteractionRecord*>(&g_postEntry);
  zyn::Instance& post = rig.world.Add(9501);
  // The post stands where the bench does, so the approach point set by the fixture remains valid
  // and only the object's handle has to change.
  post.position = bench->position;
  ASSERT_NE(zyn::CreateInteractComponent(post, &g_postBlock), nullptr);
  zyn::InteractComponent& offered = *zyn::FindInteractComponent(&post);
  Use().object = post.handle;
  {
    Action_UseObject& use = Make<Action_UseObject>();
    ASSERT_EQ(use.Start(), kGoapRunning);
    // `Start` alone names the user; no update is needed.
    EXPECT_EQ(offered.currentUser, npc->instance->handle);
  }
  action.reset();
  EXPECT_FALSE(offered.currentUser.IsSet()) << "no user once the use ended";
  const zyn::InstanceHandle other = bench->handle;  // a user that took over keeps its name
  offered.currentUser = other;
  // Passing false withdraws the NPC's name, and only its own: the component names the bench at
  // this point and keeps it.
  npc->NameInteractUser(&post, false);
  EXPECT_EQ(offered.currentUser, other);
  // The component is removed before its array is reset. The array is shared by the tests, and the
  // next one to use it constructs it again.
  zyn::RemoveInteractComponent(post);
  zyn::InteractComponentArray().Reset();
}

TEST_F(ActionUseObjectTest, AnNpcUsingAnObjectIsReadyToInteractOnlyWhileItsUsePlaceIsOpen) {
  zyn::InteractComponentArray().Construct("InteractComponentArray");
  g_postEntry = family.entry;
  g_postBlock = {};
  g_postBlock.interactionCount = 1;
  g_postBlock.interactions = reinterpret_cast<const zyn::InteractionRecord*>(&g_postEntry);
  zyn::Instance& post = rig.world.Add(9502);
  ASSERT_NE(zyn::CreateInteractComponent(post, &g_postBlock), nullptr);
  zyn::InteractComponent& place = *zyn::FindInteractComponent(&post);
  ASSERT_TRUE(npc->MayInteract()) << "a state control that takes requests, using nothing";
  // The list is filled by hand and no action runs, so `MayInteract` depends on the entry's flags
  // and the post's component alone.
  npc->usedObjects.entries[0] = NpcUsedObject{};
  npc->usedObjects.entries[0].object = post.handle;
  npc->usedObjects.count = 1;
  // The place is disabled before the entry is marked in use. The pass that follows shows that an
  // unmarked entry is skipped even when its place is closed.
  place.SetInteractionEnabled(0, false);
  EXPECT_TRUE(npc->MayInteract()) << "an object listed but not in use asks nothing";
  npc->usedObjects.entries[0].flags = NpcUsedObject::kInUse;
  EXPECT_FALSE(npc->MayInteract()) << "its use place is disabled";
  place.SetInteractionEnabled(0, true);
  EXPECT_TRUE(npc->MayInteract());
  place.SetInteractionTimer(0, 2.0f);
  EXPECT_FALSE(npc->MayInteract()) << "its use place waits";
  // The timer was set in seconds and the clock counts milliseconds, so 2.0 has run out at exactly
  // 2000.
  After(2000);
  EXPECT_TRUE(npc->MayInteract());
  // This switch belongs to the whole component. It refuses NPCs although interaction 0 is enabled
  // and its timer is over.
  place.npcInteractionEnabled = 0;
  EXPECT_FALSE(npc->MayInteract()) << "closed to NPCs";
  // The post is still closed to NPCs, so the pass below comes from the empty list alone.
  npc->usedObjects = NpcUsedObjectList{};
  EXPECT_TRUE(npc->MayInteract());
  zyn::RemoveInteractComponent(post);
  zyn::InteractComponentArray().Reset();
}

TEST_F(ActionUseObjectTest, AGlideApproachGlidesOntoThePointOverItsDistanceAtTheNpcsSpeed) {
  family.entry.approachType = UseRecord::kGlideApproach;
  Use().lookAt = {1000.0f, -100.0f, 0.0f, 0.0f};
  // The time is distance over speed, held between 1 and 30 seconds and then turned into frames at
  // 30 a second. 100 / 20 is 5 seconds or 150 frames; 100 / 500 is 0.2, raised to 1 second or 30
  // frames; a speed of 0 gives the upper limit, 900 frames.
  struct Case {
    const char* what;
    float speed;         // toward the point, per second; the point lies 100 away
    float frames;        // the glide's time as the animation reads it (30 a second)
  } const cases[] = {
      {"100 at 20 a second", 20.0f, 150.0f},
      {"a quick one lasts a second at the least", 500.0f, 30.0f},
      {"standing still, half a minute at the most", 0.0f, 900.0f},
  };
  for (const Case& c : cases) {
    // The point lies toward negative y, so the speed is negated to count as movement toward it.
    npc->locomotion.velocity = {0.0f, -c.speed, 0.0f, 0.0f};
    ASSERT_EQ(Make<Action_UseObject>().Start(), kGoapRunning) << c.what;
    EXPECT_FLOAT_EQ(zyn::VariableRef::MakeInstanceVariable(*npc->instance, "sync_anim_time").GetFloat(), c.frames)
        << c.what;
    const zyn::Vector4 to = zyn::VariableRef::MakeInstanceVariable(*npc->instance, "sync_anim_pos").GetVector();
    EXPECT_FLOAT_EQ(to.y, -100.0f) << c.what;
  }
  action.reset();
  // A glide lasts at least 30 frames, so -1 cannot come from one. Finding it unchanged shows that
  // the plain approach did not write the variable. It is set after the last glide has ended.
  zyn::VariableRef::MakeInstanceVariable(*npc->instance, "sync_anim_time").SetFloat(-1.0f);
  family.entry.approachType = UseRecord::kPlainApproach;
  ASSERT_EQ(Make<Action_UseObject>().Start(), kGoapRunning);
  EXPECT_FLOAT_EQ(zyn::VariableRef::MakeInstanceVariable(*npc->instance, "sync_anim_time").GetFloat(), -1.0f)
      << "only an approach of type 3 glides";
}

// Weapons for the turret tests: the turret's own and a secondary weapon its item link 3 names
// (section 7 of the turret), their data kept while they live.
class ActionUseTurretTest : public ActionUseObjectTest {
 protected:
  // The same number is used as the section in the weapon's link and as the key in
  // `parts.sections`; the secondary weapon is found only if the two agree.
  static constexpr int32_t kSecondarySection = 7;

  ActionUseTurretTest() {
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
    UseRecord& e = family.entry;
    e.kind = UseRecord::kTurret;
    e.minRange = 0.0f;
    e.maxRange = 1000.0f;
    e.pitchLimitDegrees = 80.0f;
    e.aimToleranceDegrees = 10.0f;
    e.primaryAnimations = {1, kUseIds};
    target = &rig.world.Add(9520);
    target->position = {0.0f, -600.0f, 0.0f, 0.0f};  // 500 ahead of the turret, which faces -y
    Use().target = target->handle;
  }
  // The order matters. Ending the action resets the turret's weapon, so the weapon must still
  // exist. The array is then constructed anew while `placed`, which holds the data of the weapons,
  // is still alive, because members are destroyed after this body.
  ~ActionUseTurretTest() override {
    action.reset();
    zyn::WeaponComponentArray().Construct("WeaponComponentArray");
  }
  /// A weapon on `instance`: one loadout whose item link 3 links section 7.
  zyn::WeaponComponent& Arm(zyn::Instance& instance) {
    packer::WeaponDataContents contents;
    contents.fields.recentShotSeconds = 0.5f;
    packer::WeaponLoadoutContents loadout = weapon_test::Loadout(0, 1, 0xA1);
    // The slots are enlarged to four so that index 3 exists. `link` points into this local
    // loadout, so it has to be filled before the loadout is copied into `contents`.
    loadout.ammoSlots.resize(4);
    zyn::WeaponAmmoSlot& link = loadout.ammoSlots[3].fields;
    link.usesInventory = 1;
    link.shared = 1;
    link.sectionIndex = kSecondarySection;
    link.sectionLoadout = zyn::kNoLoadoutWord;
    contents.loadouts = {loadout};
    packer::ByteLayout layout;
    packer::AppendWeaponData(layout, contents);
    // The layout is held through a pointer, so its address stays the same when the vector grows
    // for a second weapon.
    placed.push_back(std::make_unique<PlacedLayout>(layout));
    zyn::WeaponComponent* weapon = zyn::CreateWeaponComponent(instance.handle.slotIndex, instance.handle.uniqueId,
                                                              placed.back()->As<zyn::WeaponData>(0));
    EXPECT_NE(weapon, nullptr);
    return *weapon;
  }
  /// The turret's step of aiming and deciding to fire, from the check of its ammunition on;
  /// whether it went on to fire.
  bool Fires(zyn::WeaponComponent& weapon) {
    // Loaded shots get the turret past its ammunition check. The step is then called directly,
    // without `Start` or the earlier phases.
    weapon.loadedShots = 3;
    Action_UseTurret& turret = Make<Action_UseTurret>();
    bool repeat = false;
    EXPECT_EQ(turret.UseStep(0.033f, *npc, *bench, family.entry, &repeat), kGoapRunning);
    // The step returns running whether it fires or holds, so the phase is what tells the two
    // apart.
    return turret.Phase() == Action_UseObject::kUse;
  }

  weapon_test::RecordingWeaponParts parts;
  zyn::ScopedService<zyn::WeaponParts> useParts{zyn::WeaponPartsSlot(), parts};
  std::vector<std::unique_ptr<PlacedLayout>> placed;
  zyn::Instance* target = nullptr;
};

// Each step adds one missing piece, so each refusal has a single cause: first the turret's own
// weapon, then the linked section's instance, then a weapon component on that instance.
TEST_F(ActionUseTurretTest, ATurretListingSecondaryFireIsUsedOnlyWithItsSecondaryWeapon) {
  EXPECT_FALSE(Precondition(GOAP::kActionUseTurret)) << "no weapon on the turret";
  Arm(*bench);
  EXPECT_TRUE(Precondition(GOAP::kActionUseTurret)) << "no secondary fire listed";
  family.entry.secondaryAnimations = {1, kUseIds};
  EXPECT_FALSE(Precondition(GOAP::kActionUseTurret)) << "secondary fire without its weapon";
  zyn::Instance& barrel = rig.world.Add(9521);
  parts.sections[{bench, kSecondarySection}] = &barrel;
  EXPECT_FALSE(Precondition(GOAP::kActionUseTurret)) << "a secondary without a weapon component";
  Arm(barrel);
  EXPECT_TRUE(Precondition(GOAP::kActionUseTurret));
  EXPECT_FLOAT_EQ(zyn::VariableRef::MakeInstanceVariable(*bench, "turret_aiming_yaw_maxspeed").GetFloat(),
                  family.entry.aimingYawMaxSpeed);
}

TEST_F(ActionUseTurretTest, TheTurretsWeaponIsIdleAgainOnceTheNpcLeaves) {
  zyn::WeaponComponent& weapon = Arm(*bench);
  ASSERT_EQ(Make<Action_UseTurret>().Start(), kGoapRunning);
  // The values are planted after `Start`, so it is the end of the use that must clear them. The
  // count of shot times goes back to 1 and not to 0.
  weapon.burstStart = 1234;
  weapon.spreadOffsets[0] = 0.5f;
  weapon.shotTimeCount = 4;
  action.reset();
  EXPECT_EQ(weapon.burstStart, 0u);
  EXPECT_FLOAT_EQ(weapon.spreadOffsets[0], 0.0f);
  EXPECT_EQ(weapon.shotTimeCount, 1u) << "its fire times reset";
}

// The player whose first controller is borrowed from an NPC holding her state's values.
struct BorrowedPlayer {
  // The controller is lent and not copied: the NPC keeps ownership and must outlive this object.
  // The player flag set on the body is not taken back by the destructor, so the test clears it
  // itself.
  BorrowedPlayer(zyn::Instance& body, NpcComponent& holder) {
    body.flags |= zyn::Instance::kPlayerFlag;
    player = zyn::GetPlayerList().CreatePlayer(body);
    if (player->stateControl == nullptr) player->stateControl = new zyn::PlayerStateControl(body);
    player->stateControl->controllers[0] = holder.stateControl->Controller(0);
  }
  ~BorrowedPlayer() {
    // The pointer is dropped before the list is cleared, so that clearing the player cannot reach
    // a controller that the NPC still owns.
    player->stateControl->controllers[0] = nullptr;  // the NPC's, freed with it
    zyn::GetPlayerList().Clear();
  }
  BorrowedPlayer(const BorrowedPlayer&) = delete;
  BorrowedPlayer& operator=(const BorrowedPlayer&) = delete;
  zyn::Player* player = nullptr;
};

TEST_F(ActionUseTurretTest, TheTurretHoldsFireAtASparedPlayerAndAtWhatOffersAnotherUse) {
  zyn::WeaponComponent& weapon = Arm(*bench);
  // An explicit null is needed. Without it the lookup for the target would fall through to the
  // shared turret entry, and the target would seem to offer a use of its own.
  family.offers[target] = nullptr;
  EXPECT_TRUE(Fires(weapon)) << "an instance that offers nothing";
  static UseRecord offered{};  // loaded records hold only low addresses
  struct Case {
    const char* what;
    uint32_t kind;
    uint8_t flags;
    bool fires;
  } const cases[] = {
      {"an attack marker", UseRecord::kAttackMarker, 0, true},
      {"an attack marker not to be fired at", UseRecord::kAttackMarker, 0x02, false},
      {"another use", UseRecord::kUsePlace, 0, false},
  };
  for (const Case& c : cases) {
    // The record is static and reused, so it is emptied for each case to keep the flags of the
    // previous one out.
    offered = UseRecord{};
    offered.kind = c.kind;
    offered.recordFlags = c.flags;
    family.offers[target] = reinterpret_cast<const zyn::InteractionRecord*>(&offered);
    EXPECT_EQ(Fires(weapon), c.fires) << c.what;
  }
  // The target offers nothing again, so in the player cases only the state of the player decides.
  family.offers[target] = nullptr;
  for (const bool spared : {true, false}) {
    NpcComponent* holder = Spawn(rig.Load({Holding({Truth(628, spared)})}), 1);
    ASSERT_NE(holder, nullptr);
    // The body is the turret's target, which makes the target a player for this round. The player
    // is removed at the end of each round, before the next holder is spawned.
    BorrowedPlayer her(*target, *holder);
    EXPECT_EQ(Fires(weapon), !spared) << (spared ? "a player her state spares" : "a player it does not spare");
    target->flags = static_cast<uint16_t>(target->flags & ~zyn::Instance::kPlayerFlag);
  }
}

}  // namespace
}  // namespace test
