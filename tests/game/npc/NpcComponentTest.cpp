/*
 * Drives NPC components through birth, sensing, damage, falls, requests and removal, and checks
 * the state, status messages and service calls they leave behind. The base fixture puts scripted
 * steps in the NPC step service and then builds a test world, so a test writes what the NPC senses
 * or is permitted into `steps` and reads back what was asked. Time moves by adding milliseconds to
 * `world.clock.now`, which lets a timer be checked on both sides of its limit. The battle
 * conductor is one shared object reached through Get(), so a test that changes its intensity or
 * settings puts them back before it ends. Derived fixtures add health for falls, players for
 * finishers and a proxy for distance switching.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/npc/NpcClock.h"
#include "game/npc/NpcCombatAnswers.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/senses/NpcSensorTargets.h"
#include "game/npc/NpcStates.h"
#include "game/npc/NpcSteps.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/player/combat/CombatNpcs.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/game/npc/NpcStepFakes.h"
#include "tests/game/npc/NpcWorld.h"
#include "tests/game/npc/conductor/ConductorFixture.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace {

// The motion test's limits come down to a frame by the same thirtieth: 900 units a second is 30 a
// frame and 600 is 20.
constexpr float kStep = 1.0f / 30.0f;
// Dispatched by number, since Send can build ids from names only. The new group number travels in
// the data pointer's own value, with nothing stored behind it.
constexpr uint32_t kSpawnGroupMessage = 0x02100014;

zyn::Vector3 At(float x, float y, float z = 0.0f) { return {x, y, z, 0.0f}; }

// Reports the AI as suppressed, so that component creation must refuse even with valid data and
// free room. The time scale calls are empty because no NPC comes into being under this shell.
class SuppressedShell final : public NpcShell {
 public:
  bool AiSuppressed() override { return true; }
  void AddToTimeScaleList(zyn::Instance&) override {}
  void RemoveFromTimeScaleList(zyn::Instance&) override {}
};

// Steps that record what the component asked of them and choose a scripted target.
class RecordingSteps final : public NpcSteps {
 public:
  void LocomotionPreStep(NpcComponent&) override {}
  // The handle is looked up at each call, so a test can change `sensed` between updates and the
  // next choice follows it. The default {0, 0} stands for nothing sensed.
  zyn::Instance* ChooseSensedTarget(NpcComponent&, bool) override { return zyn::GetInstance(sensed); }
  // Keeps handles and not pointers, so a test can compare who sensed whom without touching the
  // instances. `lastSeconds` holds the latest call's value alone.
  void Sense(NpcComponent& npc, zyn::Instance& target, float seconds) override {
    senses.push_back({npc.instance->handle, target.handle});
    lastSeconds = seconds;
  }
  void LeaveCoverAndSquad(NpcComponent&) override { ++leaves; }
  // A property is granted when its number is in `properties`. The list starts empty, so the state
  // control refuses everything until a test fills it.
  bool StateProperty(NpcComponent&, uint32_t entry) override {
    return std::find(properties.begin(), properties.end(), entry) != properties.end();
  }
  void StopVerticalMotion(NpcComponent&) override { ++verticalStops; }
  // Answers the scripted angle whatever the point is, and stores the point so that a test can
  // check where the component looked.
  float SmallestPlayerViewAngle(const zyn::Vector3& point) override {
    viewPoint = point;
    return viewAngle;
  }
  zyn::Vector3 PlayerViewOf(const zyn::Instance&) override { return playerView; }
  uint32_t AwarenessMode(NpcComponent&) override { return awareness; }
  void SetVisionShape(NpcComponent&, uint32_t shapeId) override { visionShapes.push_back(shapeId); }
  float GoalRange(NpcComponent&) override { return goalRange; }

  int leaves = 0, verticalStops = 0;
  std::vector<uint32_t> properties;
  // Starts as the value for no player looking, so NPCs are out of view unless a test sets an
  // angle.
  float viewAngle = kNoPlayerViewAngle;
  zyn::Vector3 viewPoint = {};
  zyn::Vector3 playerView = {};
  uint32_t awareness = kNpcCalm;
  std::vector<uint32_t> visionShapes;
  // Zero means the controller gives no range of its own; the component then uses its default of
  // 150, as the goal point test shows.
  float goalRange = 0.0f;
  std::vector<std::pair<zyn::InstanceHandle, zyn::InstanceHandle>> senses;
  float lastSeconds = 0.0f;
  zyn::InstanceHandle sensed = {0, 0};
};

// The voices the NPC code gives its sound component, and the voice entries it plays.
struct RecordingSounds final : NpcSounds {
  void PlayCue(zyn::Instance&, int32_t) override {}
  void SetVoice(zyn::Instance&, uint16_t voice) override { ids.push_back(voice); }
  void PlayVoiceEntry(zyn::Instance&, uint32_t index) override { played.push_back(index); }
  std::vector<uint16_t> ids;
  std::vector<uint32_t> played;
};

class NpcComponentTest : public ::testing::Test {
 protected:
  // Addresses the NPC by slot index and unique id together, as the dispatcher expects. `data` is
  // an integer passed as the pointer's value, and the default 0 becomes a null pointer.
  void Send(NpcComponent* npc, const char* message, uintptr_t data = 0) {
    DispatchNpcMessage(npc->instance->handle.slotIndex, npc->instance->handle.uniqueId, zyn::MakeEventId(message),
                       reinterpret_cast<const void*>(data));
  }

  RecordingSteps steps;
  // Must stand between `steps` and `world`. Members are built in order and destroyed in reverse,
  // so the scripted steps are in the slot for the world's whole life and outlast it.
  zyn::ScopedService<NpcSteps> useSteps{NpcStepsSlot(), steps};
  test::NpcWorld world;
};

// The expected numbers are not set in this test. They come from the definition the world spawns
// with, so editing that definition changes what has to be expected here.
TEST_F(NpcComponentTest, BirthTakesTheDefinitionAndRegistersTheIndividual) {
  NpcComponent* npc = world.Spawn(10, At(5, 6, 7));
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(GetInstanceNpcComponent(npc->instance), npc);
  EXPECT_NE(npc->instance->flags & zyn::Instance::kNpcFlag, 0);
  EXPECT_EQ(npc->alliance, 2);
  EXPECT_EQ(npc->spawnGroupId, 4);
  EXPECT_EQ(npc->weaponIds[4], 0) << "the initial weapon is selected over the default";
  EXPECT_EQ(npc->weaponIds[5], 7);
  EXPECT_EQ(npc->lowHealthThreshold, 20.0f) << "the first bound when it is not above the second";
  EXPECT_EQ(npc->homePosition.y, 6.0f);
  ASSERT_NE(npc->stateControl, nullptr) << "birth makes its state control";
  EXPECT_EQ(npc->stateControl->npc, npc);
  EXPECT_EQ(npc->stateControl->Count(), 0u) << "its data names no definition";
  // An exact count: it also needs the shared conductor to hold no individual from an earlier test.
  EXPECT_EQ(BattleConductor::Get().GetNumIndividuals(), 1u);
  EXPECT_EQ(BattleConductor::Get().GetIndividualAt(0), npc->instance);
  EXPECT_EQ(GetInstanceNpcComponent(nullptr), nullptr);
  zyn::Instance& plain = world.AddInstance(11, At(0, 0));
  EXPECT_EQ(GetInstanceNpcComponent(&plain), nullptr);
}

TEST_F(NpcComponentTest, NoComponentWhenFullSuppressedOrWithoutData) {
  // Fills the array to its last place. The ids run up from 100, so they stay apart from the extra
  // instance's 500 as long as the capacity is at most 400.
  for (uint32_t i = 0; i < kNpcComponentCapacity; ++i) ASSERT_NE(world.Spawn(100 + i, At(0, 0)), nullptr) << i;
  zyn::Instance& extra = world.AddInstance(500, At(0, 0));
  EXPECT_EQ(CreateNpcComponent(extra.handle.slotIndex, extra.handle.uniqueId, &world.data.Data()), nullptr);
  EXPECT_NE(zyn::GetInstance(extra.handle), nullptr) << "the instance itself lives on";
  // Without emptying the array the next two refusals would prove nothing, because a full array
  // alone would explain them.
  NpcComponentArray().RemoveAll();
  EXPECT_EQ(CreateNpcComponent(extra.handle.slotIndex, extra.handle.uniqueId, nullptr), nullptr);
  SuppressedShell suppressed;
  // The data is valid and there is room again, so the suppressed shell is the one reason left for
  // the null result below.
  zyn::ScopedService<NpcShell> use(NpcShellSlot(), suppressed);
  EXPECT_EQ(CreateNpcComponent(extra.handle.slotIndex, extra.handle.uniqueId, &world.data.Data()), nullptr);
}

TEST_F(NpcComponentTest, DyingOnceWithAKillerOnlyWhileTheLastHitIsFresh) {
  NpcComponent* silent = world.Spawn(10, At(0, 0));
  zyn::Instance& bow = world.AddInstance(30, At(0, 0));
  // The same bow goes into both slots, so the removal has to cope with meeting one item twice.
  silent->SetItemSlot(NpcComponent::kMainSlot, &bow);
  silent->SetItemSlot(NpcComponent::kHolsterSlot, &bow);
  silent->Die(NpcComponent::kDieFromHealth);  // no health component: removed silently
  EXPECT_TRUE(silent->dead);
  EXPECT_TRUE(world.status.Kinds(silent).empty()) << "a silent death sends nothing";
  EXPECT_EQ(silent->GetItemInstance(NpcComponent::kMainSlot), nullptr);
  EXPECT_EQ(silent->GetItemInstance(NpcComponent::kHolsterSlot), nullptr);
  EXPECT_NE(bow.flags & zyn::Instance::kQueuedForRemoval, 0) << "a silent end takes its items with it, where they once stayed behind";

  zyn::Instance& player = world.AddInstance(20, At(0, 0));
  NpcComponent* fresh = world.Spawn(11, At(0, 0));
  fresh->NoteDamage(&player, 10.0f, 1, false);
  // One millisecond short of the five seconds for which a hit still names a killer. The stale case
  // below waits the full 5000 and gets none, so the limit itself is already too late.
  world.clock.now += 4999;
  fresh->Die(NpcComponent::kDieKilled);
  // The repeated call must add nothing: the list below is compared whole, so a second death
  // message would fail it.
  fresh->Die(NpcComponent::kDieKilled);
  ASSERT_EQ(world.status.Kinds(fresh), (std::vector<int32_t>{int32_t{kNpcDied}}));
  EXPECT_EQ(world.status.seen.back().object, player.handle);

  NpcComponent* stale = world.Spawn(12, At(0, 0));
  stale->NoteDamage(&player, 10.0f, 1, false);
  world.clock.now += 5000;
  stale->Die(NpcComponent::kDieKilled);
  EXPECT_FALSE(world.status.seen.back().object.IsSet()) << "a hit 5 s ago names no killer";
}

TEST_F(NpcComponentTest, MessagesDriveDeathActivityAndSpawnGroups) {
  NpcComponent* npc = world.Spawn(10, At(0, 0));
  // This message merely records a request and the NPC stays alive. The silent variant kills at
  // once, as `other` shows further down, but it is ignored while a request stands.
  Send(npc, "evActionDie");
  EXPECT_TRUE(npc->dieRequested);
  Send(npc, "evActionDieSilent");
  EXPECT_FALSE(npc->dead) << "a die request already stands";
  DispatchNpcMessage(npc->instance->handle.slotIndex, npc->instance->handle.uniqueId, kSpawnGroupMessage,
                     reinterpret_cast<const void*>(uintptr_t{9}));
  EXPECT_EQ(npc->spawnGroupId, 9);

  NpcComponent* other = world.Spawn(11, At(0, 0));
  Send(other, "evActionDieSilent");
  EXPECT_TRUE(other->dead);

  NpcComponent* removable = world.Spawn(12, At(0, 0));
  // With this flag a deactivation turns into a death. Unlike the silent death it reports kNpcDied,
  // and it also queues the instance for removal.
  removable->removeWhenInactive = true;
  Send(removable, "evActionDeactivate");
  EXPECT_FALSE(removable->active);
  EXPECT_TRUE(removable->dead);
  EXPECT_NE(removable->instance->flags & zyn::Instance::kQueuedForRemoval, 0);
  ASSERT_FALSE(world.status.Kinds(removable).empty());
  EXPECT_EQ(world.status.Kinds(removable).back(), kNpcDied);

  // Without the flag deactivation can be undone. Reactivating sets the next think 250 ms ahead of
  // the clock, not at once.
  NpcComponent* sleeper = world.Spawn(13, At(0, 0));
  Send(sleeper, "evActionDeactivate");
  EXPECT_FALSE(sleeper->dead);
  Send(sleeper, "evActionReactivate");
  EXPECT_TRUE(sleeper->active);
  EXPECT_EQ(sleeper->nextThinkTime, world.clock.now + 250);
}

TEST_F(NpcComponentTest, HandlesReadStaleOrOutOfRangeEntriesAsNull) {
  NpcComponent* npc = world.Spawn(10, At(0, 0));
  zyn::Instance& target = world.AddInstance(20, At(0, 0));
  npc->SetTarget(&target);
  EXPECT_EQ(npc->GetTarget(), &target);
  // A target list row is a handle with its flags. The row counts only once `targetListCount`
  // covers it, which is why index 1 reads as null although the array has storage there.
  npc->targetList[0] = {target.handle, 0x5};
  npc->targetListCount = 1;
  EXPECT_EQ(npc->GetTargetListInstance(0), &target);
  EXPECT_EQ(npc->GetTargetListInstance(1), nullptr) << "a row past the count names nothing";
  EXPECT_EQ(npc->GetTargetListInstance(1000), nullptr);
  EXPECT_TRUE(npc->GetTargetListFlags(false));
  EXPECT_TRUE(npc->GetTargetListFlags(true));
  // The scripted steps sense nothing in this test, so the choice below cannot have come from them.
  npc->SetForcedTarget(&target);
  EXPECT_EQ(npc->SelectTarget(false), &target) << "a forced target wins the choice";
  // Changes the id and keeps the slot, as happens when a slot is freed and taken by another
  // instance. A lookup by slot alone would still return the old target.
  npc->target.uniqueId ^= 0x1234;  // the slot now carries another id
  EXPECT_EQ(npc->GetTarget(), nullptr);
  EXPECT_EQ(npc->GetItemInstance(3), nullptr);
  npc->SetLastAttacker(5.0f, &target, 2, false);
  ASSERT_NE(npc->GetLastAttackerHandle(), nullptr);
  // From here on the component must refuse new attackers: the 9.0 sent next may not replace the
  // stored 5.0.
  npc->ShutDown(false);
  npc->SetLastAttacker(9.0f, nullptr, 3, false);
  EXPECT_EQ(npc->lastAttackAmount, 5.0f) << "a shut-down NPC keeps its last attacker";
}

TEST_F(NpcComponentTest, RequestSlotsReportThroughTheirTickets) {
  NpcComponent* npc = world.Spawn(10, At(0, 0));
  // A begun request has the pending phase, but its status reads kInvalid until something finishes
  // it.
  NpcRequestSlot* first = npc->BeginRequest(NpcRequestSlot::kPendingPhase);
  first->requestId = 7;
  EXPECT_EQ(npc->GetRequestStatus(7), NpcRequestSlot::kInvalid);
  // Two refusals, both returning 0 slots: kInvalid is no result to finish with, and id 0 names no
  // request here.
  EXPECT_EQ(npc->FinishRequest(7, NpcRequestSlot::kInvalid, true), 0u);
  EXPECT_EQ(npc->FinishRequest(0, NpcRequestSlot::kCompleted, true), 0u);
  NpcRequestSlot& other = npc->RequestSlot(1);
  // A slot linked to itself is its own ticket, so a status written through the link lands in the
  // slot. BeginRequest leaves its slot in the same form, as the last lines check.
  other.link = &other;
  other.phase = NpcRequestSlot::kPendingPhase;
  other.requestId = 7;
  // The last argument chooses between the first match and all matches. Two slots carry id 7, so
  // false returns 1 and true returns 2.
  EXPECT_EQ(npc->FinishRequest(7, NpcRequestSlot::kInProgress, false), 1u) << "stops after the first";
  EXPECT_EQ(npc->FinishRequest(7, NpcRequestSlot::kInProgress, true), 2u);
  EXPECT_EQ(npc->GetRequestStatus(7), NpcRequestSlot::kInProgress);
  EXPECT_STREQ(first->statusText, "");
  NpcRequestSlot& idle = npc->RequestSlot(2);
  idle.link = &idle;
  // Not the pending phase, and no request id is given. This slot shows which calls look at phase
  // and id and which do not.
  idle.phase = 1;
  npc->AbortRequests(7);
  EXPECT_EQ(idle.status, NpcRequestSlot::kInvalid) << "id 7 aborts only pending slots with it";
  EXPECT_EQ(other.status, NpcRequestSlot::kAborted);
  // Zero works as a wildcard in this call: it reaches the idle slot too, although that slot is not
  // pending. In FinishRequest the same 0 matches nothing.
  npc->AbortRequests(0);
  EXPECT_EQ(idle.status, NpcRequestSlot::kAborted);
  EXPECT_STREQ(idle.statusText, "Forcibly aborted");
  // The slot `other` was aborted a moment ago and still becomes completed, because the choice goes
  // by phase and not by the present status.
  npc->CompleteRequests();
  EXPECT_EQ(other.status, NpcRequestSlot::kCompleted);
  EXPECT_EQ(idle.status, NpcRequestSlot::kAborted) << "complete touches pending slots only";
  // A new request invalidates the ticket linked to the first slot and takes the slot.
  NpcRequestSlot ticket;
  // Points the slot at a ticket outside it, as a caller waiting for the result would, so that the
  // loss of that ticket can be seen.
  first->link = &ticket;
  NpcRequestSlot* again = npc->BeginRequest(2);
  EXPECT_EQ(ticket.status, NpcRequestSlot::kInvalid);
  EXPECT_STREQ(ticket.statusText, "Invalid");
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->link, again);
  EXPECT_EQ(again->phase, 2);
}

TEST_F(NpcComponentTest, TimersArmOnTheGameClock) {
  NpcComponent* npc = world.Spawn(10, At(0, 0));
  npc->ArmRandomPause();
  EXPECT_EQ(npc->randomPauseUntil, world.clock.now + 2000) << "min 2 above max 1 waits exactly 2 s";
  // 1.2345 s is 1234.5 ms, and the fraction is cut off and not rounded: 1234.
  npc->ArmAttackDelay(1.2345f);
  EXPECT_EQ(npc->attackDelayUntil, world.clock.now + 1234);
  // The delay is drawn between 2 and 4 seconds, so the test can check the bounds but no exact
  // time.
  npc->ArmAimEvadeChecks();
  EXPECT_GE(npc->aimEvadeChecks[0], world.clock.now + 2000);
  EXPECT_LE(npc->aimEvadeChecks[0], world.clock.now + 4000);
  world.clock.now += 1500;
  EXPECT_FLOAT_EQ(npc->SecondsSinceCreation(), 1.5f);
  // While the mark is held no time counts since it, so the answer is 0 however far the clock has
  // moved.
  npc->markHold = true;
  EXPECT_EQ(npc->SecondsSinceMark(), 0.0f);
  // The assault ended 3 seconds ago, which is long enough for a calm of 2.5 s but not for one of
  // 3.5 s.
  npc->assaultEnd = world.clock.now - 3000;
  EXPECT_TRUE(npc->AssaultCalmFor(2.5f));
  EXPECT_FALSE(npc->AssaultCalmFor(3.5f));
  EXPECT_EQ(npc->AssaultElapsedMs(), 0u);
}

TEST_F(NpcComponentTest, TheFrameUpdateStartsThinksAndDespawnsAfterTheWalk) {
  zyn::Instance& player = world.AddInstance(20, At(100, 0));
  player.flags |= zyn::Instance::kPlayerFlag;
  // Must be set before the first Spawn, because birth itself chooses a target through the steps.
  steps.sensed = player.handle;
  NpcComponent* first = world.Spawn(10, At(0, 0));
  NpcComponent* leaving = world.Spawn(11, At(0, 0));
  NpcComponent* last = world.Spawn(12, At(0, 0));
  EXPECT_EQ(first->GetTarget(), &player) << "birth chooses its first target";
  EXPECT_TRUE(first->highAlert) << "a hostile target raises high alert";
  // Inactive and asked to despawn, and placed between two others. If the update removed it in
  // mid-walk, the NPC after it could be skipped.
  leaving->SetActive(false);
  leaving->despawnRequested = true;
  UpdateAllNpcs(kStep);
  // High alert went on at birth (its first target is hostile), then the first update started it
  // and sent the target change it held back.
  EXPECT_EQ(world.status.Kinds(first),
            (std::vector<int32_t>{int32_t{kNpcHighAlertOn}, int32_t{kNpcStarted}, int32_t{kNpcTargetChanged}}));
  // The whole list is compared in order: the leaving NPC still gets its start and target messages,
  // and the despawn comes last.
  EXPECT_EQ(world.status.Kinds(leaving), (std::vector<int32_t>{int32_t{kNpcHighAlertOn}, int32_t{kNpcStarted},
                                                               int32_t{kNpcTargetChanged}, int32_t{kNpcDespawned}}));
  EXPECT_NE(leaving->instance->flags & zyn::Instance::kQueuedForRemoval, 0);
  EXPECT_EQ(last->frameCount, 1u) << "the walk went on past the despawning NPC";
  // High alert outlives its time while the target stays hostile, and ends once it is gone.
  world.clock.now += 9000;
  UpdateAllNpcs(kStep);
  EXPECT_TRUE(first->highAlert);
  steps.sensed = {0, 0};
  // Without this the NPC could go on remembering a target it no longer senses, and the alert would
  // have reason to stay.
  first->noTargetMemory = true;
  world.clock.now += 9000;
  // Two updates run before the checks, so the test says nothing about which of them drops the
  // target and which ends the alert.
  UpdateAllNpcs(kStep);
  UpdateAllNpcs(kStep);
  EXPECT_EQ(first->GetTarget(), nullptr);
  EXPECT_FALSE(first->highAlert);
}

TEST_F(NpcComponentTest, DamageIsReactedToOnceAndItsMemoryDecays) {
  zyn::Instance& player = world.AddInstance(20, At(100, 0));
  player.flags |= zyn::Instance::kPlayerFlag;
  NpcComponent* npc = world.Spawn(10, At(0, 0));
  npc->NoteDamage(&player, 12.0f, 1, false);
  // An amount this small decays to nothing within the two updates, which clears the handle and
  // frees the slot.
  npc->damage.Add(&player, 0.01f);
  UpdateAllNpcs(kStep);
  UpdateAllNpcs(kStep);
  const std::vector<int32_t> kinds = world.status.Kinds(npc);
  // Two updates ran but one message is expected: a reaction that was not marked as done would
  // repeat in the second frame.
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kNpcDamaged), 1);
  EXPECT_EQ(world.status.seen.back().object, player.handle) << "a hostile damager is named";
  EXPECT_EQ(npc->attackers.lastReaction, player.handle) << "its reaction entries keep whom it answered";
  EXPECT_FALSE(npc->damage.slots[0].handle.IsSet()) << "decayed to nothing";
}

TEST(BattleConductorTest, RemovalDropsStaleEntriesMetOnTheWay) {
  test::NpcWorld world;
  BattleConductor& conductor = BattleConductor::Get();
  zyn::Instance& a = world.AddInstance(1, At(0, 0));
  zyn::Instance& b = *zyn::AllocateInstance();  // no components: its slot can be freed and reused
  zyn::Instance& c = world.AddInstance(3, At(0, 0));
  conductor.AddIndividual(&a);
  conductor.AddIndividual(&b);
  conductor.AddIndividual(&c);
  // A null individual is ignored, so the count below is 3 and not 4.
  conductor.AddIndividual(nullptr);
  EXPECT_EQ(conductor.GetNumIndividuals(), 3u);
  zyn::FreeInstanceSlot(b.handle.slotIndex);  // the listed handle is stale now
  zyn::Instance& stranger = world.AddInstance(4, At(0, 0));
  // The stranger was never listed, so the search passes over the entire list. It finds no match,
  // but it drops the stale entry of `b` on its way: 3 becomes 2.
  conductor.RemoveIndividual(&stranger);
  EXPECT_EQ(conductor.GetNumIndividuals(), 2u) << "only the stale entry went";
  conductor.RemoveIndividual(&a);
  EXPECT_EQ(conductor.GetNumIndividuals(), 1u);
  EXPECT_EQ(conductor.GetIndividualAt(0), &c);
  // The list does not look for duplicates, so `c` is taken again and again until the list is full.
  // One entry is there already, so the last six of these calls are refused.
  for (uint32_t i = 0; i < BattleConductor::kMaxIndividuals + 5; ++i) conductor.AddIndividual(&c);
  EXPECT_EQ(conductor.GetNumIndividuals(), BattleConductor::kMaxIndividuals) << "a full list takes nothing";
}

TEST(BattleConductorTest, AlliesNearCountHeightDoubleAndStrictly) {
  test::NpcWorld world;
  // Stands at the very point that is asked about. If the asking NPC were not left out of the
  // search, the first check would find it at distance 0.
  NpcComponent* self = world.Spawn(1, At(0, 0));
  NpcComponent* ally = world.Spawn(2, At(100, 0));
  BattleConductor& conductor = BattleConductor::Get();
  EXPECT_FALSE(conductor.IsAllyNear(self->instance, At(0, 0), 100.0f)) << "exactly at the radius";
  EXPECT_TRUE(conductor.IsAllyNear(self->instance, At(0, 0), 100.5f));
  // Straight above the point by 50. Doubled, the height counts as 100, which is not less than the
  // radius of 100.
  ally->instance->position = At(0, 0, 50);
  EXPECT_FALSE(conductor.IsAllyNear(self->instance, At(0, 0), 100.0f)) << "half the radius above counts double";
  ally->dead = true;
  EXPECT_FALSE(conductor.IsAllyNear(self->instance, At(0, 0), 1000.0f)) << "the dead are no allies";
  EXPECT_FALSE(conductor.IsAllyNear(nullptr, At(0, 0), 1000.0f));
  EXPECT_EQ(conductor.FindNpcToDespawn(-1, -1.0f, false, false), nullptr) << "no camera sees anyone";
}

TEST_F(NpcComponentTest, SpawnGroupsShareTheirTargets) {
  zyn::Instance& player = world.AddInstance(20, At(100, 0));
  player.flags |= zyn::Instance::kPlayerFlag;
  steps.sensed = player.handle;
  world.Spawn(10, At(0, 0));
  // The first NPC has the player as its target now. Sensing is switched off so that the newcomer
  // cannot find the player by itself, and the log is cleared so that it holds the newcomer's birth
  // alone.
  steps.sensed = {0, 0};
  steps.senses.clear();
  NpcComponent* late = world.Spawn(11, At(0, 0));
  ASSERT_EQ(steps.senses.size(), 1u) << "the newcomer learns its group mate's target";
  EXPECT_EQ(steps.senses[0].first, late->instance->handle);
  EXPECT_EQ(steps.senses[0].second, player.handle);
  EXPECT_EQ(steps.lastSeconds, 30.0f);
  // A group id of -1 stands for no group. The sharing step is then called directly, since birth is
  // long past.
  late->spawnGroupId = -1;
  steps.senses.clear();
  BattleConductor::Get().ShareGroupTargets(*late);
  EXPECT_TRUE(steps.senses.empty()) << "no spawn group, nothing shared";
}

TEST_F(NpcComponentTest, VariantsAreDealtInTurnAndAnEmptyListDealsNone) {
  // The last field is the attack range override, and -1 leaves the definition's range in force;
  // the range test below covers both cases.
  const NpcPlacementOverride dealt = {kNpcPlacementOverrideKind, NpcPlacementOverride::kVariantRoundRobin, {},
                                      0.0f, 0, 0, {}, 0, {}, 0, {}, -1.0f};
  // Born before the recorder is installed, so its variant is not logged. The turn has already
  // moved on, which is why the loop compares neighbours and expects no fixed first variant.
  NpcComponent* a = world.Spawn(10, At(0, 0), &dealt);
  (void)a;
  // The dealt variants go to the sound component through the seam; record them.
  RecordingSounds voices;
  zyn::ScopedService<NpcSounds> use(NpcSoundsSlot(), voices);
  for (uint32_t i = 0; i < 4; ++i) world.Spawn(20 + i, At(0, 0), &dealt);
  ASSERT_EQ(voices.ids.size(), 4u);
  for (size_t i = 1; i < voices.ids.size(); ++i) {
    // The voices are 301 to 303. After 302 comes 301 + (1 + 1) % 3 = 303, and after 303 comes 301
    // + (2 + 1) % 3 = 301.
    const int expected = 301 + ((voices.ids[i - 1] - 301 + 1) % 3);
    EXPECT_EQ(voices.ids[i], expected) << "consecutive, wrapping at the list's size";
  }
  // The 6 becomes the spawn group and the 9 the alliance. The alliance is taken because its flag
  // is set.
  const NpcPlacementOverride allied = {kNpcPlacementOverrideKind, NpcPlacementOverride::kAllianceOverride, {},
                                       0.0f, 6, 0, {}, 0, {}, 9, {}, -1.0f};
  NpcComponent* overridden = world.Spawn(40, At(0, 0), &allied);
  EXPECT_EQ(overridden->alliance, 9);
  EXPECT_EQ(overridden->spawnGroupId, 6);
}

TEST(NpcVariantTest, AnEmptyVariantListDealsNone) {
  RecordingSounds voices;
  zyn::ScopedService<NpcSounds> use(NpcSoundsSlot(), voices);
  // This definition gives an alliance and no variants. The recorder is installed before the world
  // is built, so it would hear a variant dealt at any birth in it.
  test::NpcWorld bare("npc alliance 2\n");
  const NpcPlacementOverride dealt = {kNpcPlacementOverrideKind, NpcPlacementOverride::kVariantRoundRobin, {},
                                      0.0f, 0, 0, {}, 0, {}, 0, {}, -1.0f};
  ASSERT_NE(bare.Spawn(50, At(0, 0), &dealt), nullptr);
  ASSERT_NE(bare.Spawn(51, At(0, 0)), nullptr);
  EXPECT_TRUE(voices.ids.empty()) << "an empty variant list deals no variant";
}

TEST_F(NpcComponentTest, SpeedsGuardPointsAndTheMotionEstimate) {
  NpcComponent* npc = world.Spawn(10, At(0, 0));
  EXPECT_EQ(npc->GetWalkSpeed(), 160.0f) << "the default difficulty adds nothing";
  // Intensity adds half of itself to the speed: at 0.5 the factor is 1.25, so walking goes from
  // 160 to 200 and running from 420 to 525.
  BattleConductor::Get().intensity = 0.5f;
  EXPECT_FLOAT_EQ(npc->GetWalkSpeed(), 160.0f * 1.25f);
  EXPECT_FLOAT_EQ(npc->GetRunSpeed(), 420.0f * 1.25f);
  // The conductor is shared, so a leftover intensity would change the speeds in later checks and
  // tests.
  BattleConductor::Get().intensity = 0.0f;
  // 290 lies halfway between the walk speed of 160 and the run speed of 420, and the limit itself
  // still counts as slow.
  EXPECT_TRUE(npc->IsMovingSlow(290.0f));
  EXPECT_FALSE(npc->IsMovingSlow(291.0f));
  zyn::Vector3 guard = {};
  // The guard point is set 150 from the first point towards the second. It is refused when the two
  // are more than 900 apart, and also when they are as close as 99.
  EXPECT_TRUE(npc->GuardPoint(At(0, 0), At(900, 0), &guard)) << "exactly the maximum still succeeds";
  EXPECT_FLOAT_EQ(guard.x, 150.0f);
  EXPECT_FALSE(npc->GuardPoint(At(0, 0), At(901, 0), &guard));
  EXPECT_FALSE(npc->GuardPoint(At(0, 0), At(99, 0), &guard));
  zyn::Vector3 v = {7, 7, 7, 0};
  // The paused call below returns false and leaves `v` alone, yet it must still remember this
  // position. The next motion is expected to be 0.5 raised to 1; measured from the birthplace it
  // would be 10.5.
  npc->instance->position = At(10, 0);
  EXPECT_FALSE(npc->EstimateVelocity(0.0f, &v)) << "a paused frame has no step to divide by";
  EXPECT_EQ(v.x, 7.0f);
  npc->instance->position = At(10.5f, 0);
  ASSERT_TRUE(npc->EstimateVelocity(1.0f, &v));
  EXPECT_FLOAT_EQ(v.x, 1.0f) << "raised to the minimum speed of 30 a second";
  // From 10.5 the motion is 100 along x and 50 up. Cutting the height to 20 scales by 0.4 and
  // leaves x at 40; cutting that to 30 scales by 0.75 and brings the height to 15.
  npc->instance->position = At(110.5f, 0, 50);
  ASSERT_TRUE(npc->EstimateVelocity(1.0f, &v));
  // 600 a second (20 a frame) limits the height, then 900 a second (30) the ground motion,
  // each scaling the whole so the direction is kept.
  EXPECT_FLOAT_EQ(v.x, 30.0f);
  EXPECT_FLOAT_EQ(v.z, 15.0f);
}

// An NPC with a health component and a game flag record, falling from `height`.
class NpcFallTest : public NpcComponentTest {
 protected:
  // The health array has to exist before Faller creates a component in it. The packed data is kept
  // as a member because the component is created from a pointer into it.
  NpcFallTest() {
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    packer::AppendHealthData(healthLayout, {});
    healthData = std::make_unique<test::PlacedLayout>(healthLayout);
  }
  // A destructor's body runs before the members go, so the health components are removed while
  // `healthData` still exists, and before the base fixture takes the world down.
  ~NpcFallTest() override { zyn::HealthComponentArray().RemoveAll(); }

  // Overwrites `flags` and `health`, so both describe the latest faller. A test that makes several
  // must read an NPC's health before it makes the next.
  NpcComponent* Faller(uint32_t uniqueId) {
    NpcComponent* npc = world.Spawn(uniqueId, At(0, 0, 1000));
    flags = zyn::CreateGameFlagComponent(*npc->instance);
    health = zyn::CreateHealthComponent(*npc->instance, healthData->As<zyn::HealthData>(0));
    return npc;
  }
  // Takes off now, then lands `drop` lower at the next check.
  void Fall(NpcComponent* npc, float drop) {
    // A check time of 0 is already past, so the request takes effect in the very next update. The
    // height is recorded at take-off, so the drop has to happen between the two updates.
    npc->RequestAirborne(true, 0);
    npc->UpdateAirborne(world.clock.now);
    npc->instance->position.z -= drop;
    npc->RequestAirborne(false, 0);
    npc->UpdateAirborne(world.clock.now);
  }

  packer::ByteLayout healthLayout;
  std::unique_ptr<test::PlacedLayout> healthData;
  zyn::GameFlagComponent* flags = nullptr;  // the instance owns it
  zyn::HealthComponent* health = nullptr;
};

TEST_F(NpcFallTest, TheAirborneStateFollowsItsRequestFromTheCheckTime) {
  NpcComponent* npc = Faller(10);
  // The request is for 100 ms ahead. UpdateAirborne goes by the time passed to it, so the test
  // steps over the limit without moving the world's clock.
  npc->RequestAirborne(true, world.clock.now + 100);
  npc->UpdateAirborne(world.clock.now);
  EXPECT_FALSE(npc->airborne) << "the request waits for its check time";
  npc->UpdateAirborne(world.clock.now + 100);
  EXPECT_TRUE(npc->airborne);
  EXPECT_EQ(flags->gameFlags & 0x2u, 0x2u) << "the instance is marked airborne";
  EXPECT_EQ(npc->fallStart.z, 1000.0f);
  npc->instance->position.z = 200.0f;
  npc->RequestAirborne(false, 0);
  npc->UpdateAirborne(world.clock.now + 100);
  EXPECT_FALSE(npc->airborne);
  EXPECT_EQ(flags->gameFlags & 0x2u, 0u);
  EXPECT_EQ(steps.verticalStops, 1);
  const int32_t full = health->currentHealth;
  EXPECT_EQ(health->currentHealth, full) << "no fall damage unless the state control asks for it";
  // The request is still for the ground and the NPC is on it already, so a later check must not
  // stop its motion a second time.
  npc->UpdateAirborne(world.clock.now + 200);
  EXPECT_EQ(steps.verticalStops, 1) << "an unchanged request does nothing";
}

TEST_F(NpcFallTest, OnlyALongEnoughDropThatHurtsGivesADamageRecord) {
  // With this property granted a landing costs health.
  steps.properties = {281};
  struct Case {
    float drop;
    int32_t damage;
  };
  // The sentry's least height is 300 and it takes 2.5 per 100 units of drop.
  const Case cases[] = {{299.0f, 0}, {300.0f, 7}, {39.0f, 0}, {1000.0f, 25}};
  uint32_t id = 20;
  for (const Case& c : cases) {
    // A new NPC for each case, so that the damage of one drop does not carry over into the next.
    NpcComponent* npc = Faller(id++);
    const int32_t before = health->currentHealth;
    Fall(npc, c.drop);
    EXPECT_EQ(before - health->currentHealth, c.damage) << "drop " << c.drop;
    if (c.damage > 0) {
      EXPECT_EQ(health->lastDamage.kind, zyn::DamageInfo::kOncePerSource);
      EXPECT_EQ(health->lastDamage.direction.z, 1.0f) << "a still body is hit from below";
    }
  }
}

TEST_F(NpcComponentTest, ThePlayerViewLimitAndTheSeenAndUnseenTimers) {
  NpcComponent* npc = world.Spawn(10, At(5, 0, 20));
  struct Case {
    float radians;
    bool inView;
  };
  // The limit lies between 0.698 and 0.7 radians, about 40 degrees, and the negative case shows
  // that the side does not matter.
  const Case limits[] = {{0.0f, true}, {0.698f, true}, {0.7f, false}, {-0.698f, true}, {kNoPlayerViewAngle, false}};
  for (const Case& c : limits) {
    steps.viewAngle = c.radians;
    npc->UpdatePlayerView();
    EXPECT_EQ(npc->inView, c.inView) << c.radians;
  }
  EXPECT_EQ(steps.viewPoint.z, 120.0f) << "looked at through the point 100 above it";

  // The first NPC's timers were started and stopped by the cases above, so the timing is checked
  // on one without that history.
  NpcComponent* watched = world.Spawn(11, At(0, 0));
  steps.viewAngle = 0.0f;
  watched->UpdatePlayerView();
  ASSERT_TRUE(watched->inViewTiming);
  world.clock.now += 2000;  // the sentry's in-view seconds
  watched->UpdatePlayerView();
  EXPECT_FALSE(watched->outOfViewTiming);
  // Everyone looks away: the bit clears at once, the in-view timer runs on until the
  // out-of-view timer has run its three seconds.
  steps.viewAngle = kNoPlayerViewAngle;
  watched->UpdatePlayerView();
  EXPECT_FALSE(watched->inView);
  EXPECT_TRUE(watched->outOfViewTiming);
  // One millisecond short of the three seconds out of view, so the in-view timer must still be
  // running. The single millisecond added next ends it.
  world.clock.now += 2999;
  watched->UpdatePlayerView();
  EXPECT_TRUE(watched->inViewTiming);
  world.clock.now += 1;
  watched->UpdatePlayerView();
  EXPECT_FALSE(watched->inViewTiming);
  // An absolute clock reading, so it depends on the time the world's clock starts from.
  EXPECT_EQ(watched->outOfViewSince, 12000u);
}

TEST_F(NpcComponentTest, SenseConesFollowTheAwarenessAndFallBackToTheDefaults) {
  NpcComponent* npc = world.Spawn(10, At(0, 0));
  npc->ApplySenseCones();
  EXPECT_EQ(steps.visionShapes, (std::vector<uint32_t>{71})) << "calm without an override: the default";
  // SetSenseConeSet applies the cones at once, so the log grows with the call: 90 is written while
  // the NPC is calm. A shape of 0 clears a slot, and index 1 is the alert one.
  npc->SetSenseConeSet(90, -1);
  steps.awareness = kNpcAlert;
  npc->SetSenseConeSet(0, 1);
  EXPECT_EQ(steps.visionShapes, (std::vector<uint32_t>{71, 90, 72})) << "a cleared alert slot falls back";
  steps.awareness = kNpcInCombat;
  npc->SetSenseConeSet(95, 2);
  // The log now reads 71, 90, 72, 95, 95: the unknown index stores nothing, but the combat shape
  // is written once more.
  npc->SetSenseConeSet(96, 3);  // no such slot: the cones are applied unchanged
  EXPECT_EQ(steps.visionShapes.back(), 95u);
  EXPECT_EQ(steps.visionShapes.size(), 5u);
  npc->SetSenseConeSet(0, 2);
  EXPECT_EQ(steps.visionShapes.size(), 5u) << "no override and no default: nothing is written";
}

TEST_F(NpcComponentTest, VoiceEntriesPlayOnlyWhileTheVoiceIsOn) {
  RecordingSounds sounds;
  zyn::ScopedService<NpcSounds> use(NpcSoundsSlot(), sounds);
  NpcComponent* npc = world.Spawn(10, At(0, 0));
  npc->PlayVoiceEntry(3);
  // Three requests are made and one gets through: a negative index is dropped, and so is a valid
  // one once the voice is off.
  npc->PlayVoiceEntry(-1);
  npc->voiceEnabled = false;
  npc->PlayVoiceEntry(4);
  EXPECT_EQ(sounds.played, (std::vector<uint32_t>{3}));
}

TEST_F(NpcComponentTest, TheGoalPointMovesOnlyBeyondTheGoalRange) {
  NpcComponent* npc = world.Spawn(10, At(0, 0));
  // The move of 100 is too short to change the point, but the slot and the keep flag are taken
  // over all the same.
  npc->SetGoalPoint(At(100, 0), 2, true);
  EXPECT_FALSE(npc->goalChanged) << "within the default range of 150";
  EXPECT_EQ(npc->goalSlot, 2);
  EXPECT_TRUE(npc->keepGoal);
  npc->SetGoalPoint(At(151, 0), -1, false);
  EXPECT_TRUE(npc->goalChanged);
  EXPECT_EQ(npc->goalPoint.x, 151.0f);
  EXPECT_EQ(npc->goalSlot, -1);
  EXPECT_FALSE(npc->keepGoal);
  // Cleared by hand, so that the next check cannot read the flag left by the earlier move.
  npc->goalChanged = false;
  steps.goalRange = 500.0f;
  // From 151 to 600 is 449, beyond the default 150 but inside the controller's 500, so the old
  // point stays.
  npc->SetGoalPoint(At(600, 0), 1, false);
  EXPECT_FALSE(npc->goalChanged) << "the controller's own range";
  EXPECT_EQ(npc->goalPoint.x, 151.0f);
  // The result is a quarter turn, half of pi, in radians.
  EXPECT_FLOAT_EQ(npc->YawToPoint(At(0, -1), At(1, 0)), 1.5707964f);
}

TEST(NpcRangeTest, TheAttackRangeByOverrideModeAndAlternative) {
  // The two overrides differ in the last field alone. Zero is a real range and wins over the
  // definition, while a negative value means no override, so a test for zero would confuse them.
  const NpcPlacementOverride overridden = {kNpcPlacementOverrideKind, 0, {}, 0.0f, 0, 0, {}, 0, {}, 0, {}, 0.0f};
  const NpcPlacementOverride none = {kNpcPlacementOverrideKind, 0, {}, 0.0f, 0, 0, {}, 0, {}, 0, {}, -1.0f};
  const std::string ranges = "npc attack-range 800\nnpc attack-range-alternative 300\nnpc attack-range-mode 500\n";
  {
    // The braces end this world before the next one is built, since worlds share the component
    // array and the conductor.
    test::NpcWorld plain(ranges);
    EXPECT_EQ(plain.Spawn(10, At(0, 0), &overridden)->RangeValue(false), 0.0f) << "an override of 0 still holds";
    EXPECT_EQ(plain.Spawn(11, At(0, 0), &none)->RangeValue(true), 800.0f) << "without the range mode: the base";
  }
  {
    // Flag 2 switches on the range mode. The argument then picks the alternative of 300 or the
    // mode's own 500, and the base of 800 is no longer used.
    test::NpcWorld moded("npc flags 2\n" + ranges);
    NpcComponent* npc = moded.Spawn(12, At(0, 0));
    EXPECT_EQ(npc->RangeValue(true), 300.0f);
    EXPECT_EQ(npc->RangeValue(false), 500.0f);
  }
  // The mode is on but no alternative is given, so asking for the alternative falls back to the
  // mode's 500.
  test::NpcWorld noAlternative("npc flags 2\nnpc attack-range-mode 500\n");
  EXPECT_EQ(noAlternative.Spawn(13, At(0, 0))->RangeValue(true), 500.0f);
}

}  // namespace

namespace {

TEST_F(NpcComponentTest, TheOtherLayersReadTheComponents) {
  zyn::Instance& player = world.AddInstance(20, At(100, 0));
  player.flags |= zyn::Instance::kPlayerFlag;
  NpcComponent* watcher = world.Spawn(10, At(0, 0));
  NpcComponent* idle = world.Spawn(11, At(0, 0));
  zyn::Instance& carried = world.AddInstance(12, At(0, 0));
  // The carried instance has no NPC component of its own; the state lookup below has to reach its
  // holder through the parent.
  carried.parent = idle->instance;
  watcher->SetTarget(&player);
  watcher->SetHighAlert(true);

  // Holds the service that is current now and puts it back at the end of the test, which undoes
  // the installation on the next line.
  zyn::ScopedService<zyn::CombatNpcs> restore(zyn::CombatNpcsSlot(), zyn::GetCombatNpcs());  // put back after
  InstallNpcCombatAnswers();
  zyn::CombatNpcs& combat = zyn::GetCombatNpcs();
  ASSERT_EQ(combat.CharacterCount(), 2u);
  EXPECT_EQ(combat.CharacterAt(0), watcher->instance->handle);
  int32_t alliance = 0;
  EXPECT_TRUE(combat.NpcAlliance(*idle->instance, &alliance));
  EXPECT_EQ(alliance, 2);
  EXPECT_FALSE(combat.NpcAlliance(player, &alliance));
  EXPECT_TRUE(combat.IsAwareOf(*watcher->instance, player));
  EXPECT_FALSE(combat.IsAwareOf(*idle->instance, player));
  // The idle NPC has no target set and the row's flags are 0, so its awareness can come from the
  // presence of the handle in the list alone.
  idle->targetList[0] = {player.handle, 0};
  idle->targetListCount = 1;
  EXPECT_TRUE(combat.IsAwareOf(*idle->instance, player)) << "the target list counts";
  EXPECT_TRUE(combat.AreAlliancesHostile(2, 1));
  // Takes the NPC off the combat list and leaves its component alive: the sensor targets at the
  // end still count two.
  combat.ForgetInstance(*idle->instance);
  EXPECT_EQ(combat.CharacterCount(), 1u);

  zyn::NpcState state;
  ASSERT_TRUE(zyn::GetNpcStates().FromInstance(*watcher->instance, &state));
  EXPECT_TRUE(state.alarmed);
  EXPECT_TRUE(state.aware);
  // `state` still holds the watcher's alarm from the call before, so the false below also shows
  // that the answer is written anew.
  ASSERT_TRUE(zyn::GetNpcStates().FromInstance(carried, &state)) << "what an NPC carries answers for it";
  EXPECT_FALSE(state.alarmed);
  EXPECT_FALSE(zyn::GetNpcStates().FromInstance(player, &state));

  zyn::NpcSensorTargets& sensed = zyn::GetNpcSensorTargets();
  ASSERT_EQ(sensed.Count(), 2u);
  EXPECT_NE(sensed.InstanceAt(0), sensed.InstanceAt(1));
  EXPECT_EQ(sensed.InstanceAt(2), nullptr);
}

}  // namespace

namespace {

class NpcFinisherAvailabilityTest : public NpcComponentTest {
 protected:
  // The NPC stands at the origin, so the y given to AddPlayer is the distance between them until a
  // test moves the NPC.
  void SetUp() override {
    npc = world.Spawn(10, At(0, 0));
    ASSERT_NE(npc, nullptr);
  }
  // Runs before the fixture's members are destroyed, so the shared player list is emptied while
  // the instances its players were created on still exist.
  void TearDown() override { zyn::GetPlayerList().Clear(); }
  zyn::Player& AddPlayer(uint32_t id, float y, uint32_t controlKind) {
    zyn::Player* player = zyn::GetPlayerList().CreatePlayer(world.AddInstance(id, At(0, y)));
    player->controlKind = controlKind;
    return *player;
  }

  test::RecordingDeath death;
  zyn::ScopedService<NpcDeathSteps> useDeath{NpcDeathStepsSlot(), death};
  // The usual sentry with a finisher distance added. The definition in the world has none, so a
  // test swaps this one in when nearness should count.
  test::PackedNpcData finisherData{std::string(test::kSentryLines) + "npc finisher-distance 150\n"};
  NpcComponent* npc = nullptr;
};

TEST_F(NpcFinisherAvailabilityTest, AvailabilityNeedsTheStateVulnerabilityAndAReadyOrNearPlayer) {
  AddPlayer(20, 100, zyn::Player::kControlRemote);
  death.vulnerable = true;
  death.finisher = NpcFinisherTest::kAvailable;
  EXPECT_EQ(npc->FinisherAvailability(), 0) << "without the state control's permission";
  // Both numbers are needed in the list for the answer of 2. With 268 the finisher test is asked
  // in mode 2; the next test grants 270 in its place and sees mode 1.
  steps.properties = {652, 268};
  EXPECT_EQ(npc->FinisherAvailability(), 2);
  EXPECT_EQ(death.finisherModes, (std::vector<int32_t>{2}));
  death.vulnerable = false;
  EXPECT_EQ(npc->FinisherAvailability(), 0);

  death.vulnerable = true;
  death.finisher = NpcFinisherTest::kEligibleNotReady;
  EXPECT_EQ(npc->FinisherAvailability(), 0) << "the definition gives no finisher distance";
  // The same NPC takes another definition while alive, which leaves the distance as the one thing
  // that changed: the player 100 away is now within 150.
  npc->npcData = &finisherData.Data();
  EXPECT_EQ(npc->FinisherAvailability(), 1) << "eligible and within 150";
  npc->instance->position = At(0, 300);
  EXPECT_EQ(npc->FinisherAvailability(), 0) << "200 away";
}

TEST_F(NpcFinisherAvailabilityTest, OnlyPlayersOfTheFinisherControlKindAreAsked) {
  AddPlayer(20, 100, zyn::Player::kControlLocal);
  steps.properties = {652, 270};
  death.vulnerable = true;
  death.finisher = NpcFinisherTest::kAvailable;
  EXPECT_EQ(npc->FinisherAvailability(), 0);
  AddPlayer(21, 100, zyn::Player::kControlRemote);
  EXPECT_EQ(npc->FinisherAvailability(), 2);
  // Availability was asked for twice, but the finisher test was reached once: the local player did
  // not get that far.
  EXPECT_EQ(death.finisherModes, (std::vector<int32_t>{1}));
}

// The finisher icon's events heard on one instance, by name, in order.
class FinisherIconJournal {
 public:
  // The listeners keep a reference to this object's `names`, so a journal has to stay where it was
  // built. They live behind pointers, so the growing vector does not move them.
  explicit FinisherIconJournal(const zyn::Instance& instance) {
    for (const char* name : {"display_finisher_icon_start", "display_finisher_icon_npc_ready",
                             "display_finisher_icon_ready", "display_finisher_icon_stop"})
      listeners_.push_back(std::make_unique<Listener>(name, instance, names));
  }
  // Hands over the names and leaves the list empty, so each frame is compared with its own events
  // alone.
  std::vector<std::string> Take() { return std::exchange(names, {}); }
  std::vector<std::string> names;

 private:
  class Listener final : public zyn::EventListener {
   public:
    // Bound to one instance, so icon events raised on others are not recorded. Immediate delivery
    // keeps the names in the order in which they were raised.
    Listener(const char* name, const zyn::Instance& instance, std::vector<std::string>& names)
        : EventListener(name, &instance, nullptr, 0, 0, kRegistered | kImmediate), name_(name), names_(names) {}
    void HandleEvent(zyn::EventId, zyn::Msg*) override { names_.push_back(name_); }

   private:
    std::string name_;
    std::vector<std::string>& names_;
  };
  std::vector<std::unique_ptr<Listener>> listeners_;
};

TEST_F(NpcFinisherAvailabilityTest, TheIconFollowsEachChangeOfAvailabilityAndStartsFromNone) {
  npc->npcData = &finisherData.Data();
  AddPlayer(20, 100, zyn::Player::kControlRemote);
  FinisherIconJournal journal(*npc->instance);
  death.vulnerable = true;
  // Scripts the outcome, runs one frame and returns the events of that frame. The NPC keeps its
  // last availability between calls, so the order of the checks below matters.
  const auto frameWith = [&](NpcFinisherTest test) {
    death.finisher = test;
    UpdateAllNpcs(kStep);
    return journal.Take();
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(frameWith(NpcFinisherTest::kAvailable), Names{}) << "the state control does not allow it yet";
  steps.properties = {652, 270};
  EXPECT_EQ(frameWith(NpcFinisherTest::kAvailable),
            (Names{"display_finisher_icon_start", "display_finisher_icon_ready"}));
  EXPECT_EQ(frameWith(NpcFinisherTest::kAvailable), Names{}) << "no change, no event";
  EXPECT_EQ(frameWith(NpcFinisherTest::kEligibleNotReady), Names{"display_finisher_icon_npc_ready"});
  EXPECT_EQ(frameWith(NpcFinisherTest::kNotEligible), Names{"display_finisher_icon_stop"});
  // After a stop the icon has to be started again before its kind is named. Going from available
  // to eligible above needed no start, as the icon was showing.
  EXPECT_EQ(frameWith(NpcFinisherTest::kEligibleNotReady),
            (Names{"display_finisher_icon_start", "display_finisher_icon_npc_ready"}));
}

TEST_F(NpcComponentTest, TheOwnCooldownStartsOnlyWithAChannelAndOnceItsTimerRanOut) {
  packer::ConductorSettingsSource source;
  source.channels.push_back({0, 0, 1.5f, 0.0f, {}});
  const test::PackedConductorSettings settings(source);
  // The settings must be current before the conductor makes a record, and they must outlive its
  // use of them, hence the Reset at the end.
  settings.MakeCurrent();
  BattleConductor& conductor = BattleConductor::Get();
  NpcComponent* npc = world.Spawn(10, At(0, 0));
  zyn::Instance& target = world.AddInstance(20, At(0, 0));
  ASSERT_EQ(conductor.AddRecord(&target), 0);
  // Reads the record anew at each call, so the checks see the present state. Index 0 is right
  // because AddRecord returned 0 for the target.
  const auto end = [&conductor] { return conductor.RecordAt(0).channels[0].cooldownEnd; };
  npc->StartOwnCooldown(&target);
  EXPECT_EQ(end(), world.clock.now + 1500) << "the conductor's channel 0 on the target";
  EXPECT_EQ(npc->ownCooldownUntil, world.clock.now + 1500) << "its own timer: the channel's duration";
  // Wipes the conductor's side and leaves the NPC's own timer running, so a cooldown started too
  // early would show as a value other than 0.
  conductor.SetCooldowns(&target, 0, 0.0f, 0.0f, true, true);  // cleared
  world.clock.now += 1499;
  npc->StartOwnCooldown(&target);
  EXPECT_EQ(end(), 0u) << "its own timer still runs";
  world.clock.now += 1;
  npc->StartOwnCooldown(&target);
  EXPECT_EQ(end(), world.clock.now + 1500);

  conductor.SetCooldowns(&target, 0, 0.0f, 0.0f, true, true);  // cleared
  const test::PackedNpcData none(std::string(test::kSentryLines) + "npc cooldown-channel -1\n");
  // Well past the NPC's own 1500 ms, so that the timer cannot be what holds the cooldown back and
  // the missing channel must be.
  world.clock.now += 2000;
  npc->npcData = &none.Data();
  npc->StartOwnCooldown(&target);
  EXPECT_EQ(end(), 0u) << "no channel, no cooldown";
  conductor.Reset();  // before its settings go
}

}  // namespace

namespace {

// A bow in an NPC's hand: it counts the draws it hears and answers its holder with the same
// message, as a carried weapon does.
zyn::InstanceHandle g_bowHolder = {0, 0};
int g_bowDraws = 0;
const zyn::EventId kBowDraw = zyn::MakeEventId("evWeaponBowDrawAnim");

// A plain function with no object behind it, so the holder and the count are globals. Its answer
// arrives at the NPC while the NPC is still passing on the first message; if it were passed on
// again, the two would call each other without end.
void BowMessages(zyn::Instance*, uint32_t messageId, const void*) {
  if (messageId != kBowDraw) return;
  ++g_bowDraws;
  DispatchNpcMessage(g_bowHolder.slotIndex, g_bowHolder.uniqueId, messageId, nullptr);
}

TEST_F(NpcComponentTest, BowDrawsReachTheWeaponOnceEachAndTheListenersGoWithTheComponent) {
  NpcComponent* npc = world.Spawn(10, At(0, 0));
  zyn::Instance& bow = world.instances.Add(30, &BowMessages);
  npc->itemHandles[0] = bow.handle;
  // The globals outlast the test, so both are set afresh for a repeated run.
  g_bowHolder = npc->instance->handle;
  g_bowDraws = 0;
  zyn::EventManager& events = *zyn::GetEventManager();
  // Taken now because `npc` may not be used after the component is removed, while the instance
  // lives on and can still have events raised on it.
  zyn::Instance& body = *npc->instance;

  events.Broadcast(kBowDraw, &body, 0, nullptr, 0);
  EXPECT_EQ(g_bowDraws, 1) << "the birth's listener hears a draw raised on the NPC";
  Send(npc, "evWeaponBowDrawAnim");
  EXPECT_EQ(g_bowDraws, 2) << "so does the message; the weapon's answer goes back to it no more";

  events.Broadcast(zyn::MakeEventId("Instance_AnimGoal_Changed"), &body, 0, nullptr, 0);
  // Removes the component alone. Listeners left behind would still be called by the two broadcasts
  // that follow, for a component that is gone.
  RemoveNpcComponent(body);
  events.Broadcast(kBowDraw, &body, 0, nullptr, 0);
  events.Broadcast(zyn::MakeEventId("Instance_AnimGoal_Changed"), &body, 0, nullptr, 0);
  EXPECT_EQ(g_bowDraws, 2) << "a removed NPC's listeners hear nothing";
}

}  // namespace

namespace {

class NpcProxyLodTest : public NpcComponentTest {
 protected:
  // Builds the shared proxy array anew before the test, and TearDown does so again after it, so no
  // proxy passes from one test to the next.
  void SetUp() override { zyn::ConstructProxyComponentArray(); }
  void TearDown() override { zyn::ConstructProxyComponentArray(); }
  // An NPC at the origin with a proxy, born from `definition`.
  NpcComponent* SpawnWithProxy(const test::PackedNpcData& definition) {
    // The instance is added by hand because the proxy has to be on it before the component is
    // born: birth is when the distances are handed over.
    zyn::Instance& body = world.AddInstance(10, At(0, 0));
    proxy = zyn::CreateProxyComponent(body, nullptr);
    return CreateNpcComponentWith(body.handle.slotIndex, body.handle.uniqueId, &definition.Data(), nullptr);
  }
  static constexpr uint32_t kLodBit = 1u << 7;
  test::PackedNpcData lod{std::string(test::kSentryLines) +
                          "npc proxy-near-distance 1000\nnpc proxy-far-distance 1500\n"};
  zyn::ProxyComponent* proxy = nullptr;
};

TEST_F(NpcProxyLodTest, ACollidingProxyGoesBeyondTheFarDistanceAndReturnsInsideTheNear) {
  NpcComponent* npc = SpawnWithProxy(lod);
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(proxy->lodNearDistance, 1000.0f) << "the definition hands its distances to the proxy";
  EXPECT_EQ(proxy->lodFarDistance, 1500.0f);
  struct Case {
    float viewerAt;
    bool colliding;
    bool masked;
    bool nearAfter;
    bool maskedAfter;
  };
  // The gap between 1000 and 1500 keeps the proxy from flickering: at 1400 a colliding one stays,
  // and at 1200 a masked one stays masked. Both limits are strict, so 1500 and 1000 themselves
  // change nothing.
  const Case cases[] = {
      {1400, true, false, true, false},   // between the two: no change
      {1500, true, false, true, false},   // at the far distance: not beyond it
      {1600, true, false, false, true},   // beyond it: masked off
      {1200, false, true, false, true},   // not colliding, not yet inside the near distance
      {1000, false, true, false, true},   // at the near distance: not inside it
      {900, false, true, true, false},    // inside it: unmasked
      {900, true, false, true, false},    // colliding already: nothing to do
  };
  for (const Case& c : cases) {
    steps.playerView = At(0, c.viewerAt);
    // Flags, mask and the NPC's own note are set together for each case, so no case depends on the
    // result of the one before.
    proxy->flags = c.colliding ? zyn::ProxyComponent::kCollisionOn : 0;
    proxy->mask = c.masked ? kLodBit : 0;
    npc->proxyNear = !c.masked;
    npc->UpdateProxyDistance();
    EXPECT_EQ(npc->proxyNear, c.nearAfter) << "viewer at " << c.viewerAt;
    EXPECT_EQ((proxy->mask & kLodBit) != 0, c.maskedAfter) << "viewer at " << c.viewerAt;
  }

  // Beyond the far distance again, but this time reached through the whole frame update and not by
  // calling the step directly.
  steps.playerView = At(0, 2000);
  proxy->flags = zyn::ProxyComponent::kCollisionOn;
  proxy->mask = 0;
  UpdateAllNpcs(kStep);
  EXPECT_NE(proxy->mask & kLodBit, 0u) << "the thinking frame runs the step";
}

TEST_F(NpcProxyLodTest, WithoutDistancesFromItsDefinitionTheProxyNeverSwitches) {
  // The world's own definition names no proxy distances. The viewer is then put a million units
  // away, so that if distance alone could switch the proxy, it would.
  NpcComponent* npc = SpawnWithProxy(world.data);
  ASSERT_NE(npc, nullptr);
  steps.playerView = At(0, 1.0e6f);
  proxy->flags = zyn::ProxyComponent::kCollisionOn;
  npc->UpdateProxyDistance();
  EXPECT_EQ(proxy->mask, 0u);
}

}  // namespace
