// Squad movement: the in-place and turned-away tests, the move to a slot with its choice of a
// better one, the formation's facing and pacing, and the two actions that keep a member with
// its squad: joining it again and moving with it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/actions/ActionJoinSquad.h"
#include "game/npc/actions/ActionMoveWithSquad.h"
#include "game/npc/actions/SquadMoveTuning.h"
#include "game/npc/commands/NpcCommandSteps.h"
#include "game/npc/controller/AiControllerComponent.h"
#include "game/npc/goap/GoapAgent.h"
#include "game/npc/goap/GoapKindCounts.h"
#include "game/npc/goap/GoapKindTables.h"
#include "game/npc/goap/GoapPlan.h"
#include "game/npc/markers/PassagePoints.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadSettings.h"
#include "tests/game/npc/FakeNavigation.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/goap/KindRowMakes.h"
#include "tests/game/npc/squads/SquadFixture.h"
#include "tests/game/npc/statecontrol/NpcStateControlFixture.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace test {
namespace {

// Radians in one degree, for the sine and cosine that place a foe at a given angle.
constexpr float kDegrees = 0.017453292f;

/// Command steps whose squads take every follow request.
class FollowingSteps final : public NpcCommandSteps {
 public:
  // These steps do nothing, so the movement a test can observe is in the orders the fake mover
  // records.
  void FlyTo(NpcComponent&, const zyn::Vector3&) override {}
  void ResetPush(NpcComponent&) override {}
  void ResumeLocomotion(NpcComponent&, int32_t) override {}
  void StartTurn(NpcComponent&, const zyn::Vector3&, float) override {}
  void StartRotation(NpcComponent&, int32_t, const zyn::Vector3&, float, float, float, float) override {}
  bool IsSquadCover(NpcComponent&, const NpcCoverRef&, bool) override { return false; }
};

/// A squad object at the origin; the walker (member 0) at (-1000, 0) with a mover, its slot
/// 500 ahead at (-1000, -500) (every NPC here faces -y); two more members. The squad's reach
/// is 900. Each NPC's state control takes requests, so the actions may move them.
class SquadMovementTest : public NpcStateControlTest {
 protected:
  static constexpr uint32_t kSquadObjectId = 900;
  // Foes are spawned from the same definition as the members; this alliance is what sets them
  // apart.
  static constexpr int32_t kHostileAlliance = 5;

  SquadMovementTest() {
    // The registry of loaded units is global. A unit left from elsewhere could offer a passage
    // point on the way to a slot, so it is cleared here and again in the destructor.
    zyn::ClearLoadedAiData();
    navigation.areaAt = [](const zyn::Vector3&) { return 3u; };
    NpcData& d = data.Data();
    // The two slot tolerances differ so that a test can tell which one applied: 100 when the squad
    // has a target, 120 when it is calm.
    d.squadSlotToleranceInCombat = 100.0f;
    d.squadSlotTolerance = 120.0f;
    d.attentionDistance = 800.0f;
    d.attentionDegrees = 60.0f;
    d.faceWhileMovingSpeed = -1.0f;
    d.runDistance = 10000.0f;
    // The reach has to be in the record before SquadSettings::Read turns the record into settings.
    block.SetFloat(squad_settings::kPlaceReach, 900.0f);
    object = &rig.world.Add(kSquadObjectId);
    object->position = {};
    zyn::GetObjectComponent(object)->familyId = kSquadFamily;
    SquadSettings settings;
    const char* why = nullptr;
    EXPECT_TRUE(SquadSettings::Read(block.Record(), &settings, &why)) << why;
    squad = new Squad(*object, settings);
    // The squad is handed to the object's user data component, which the destructor tears down.
    // `squad` is a borrowed pointer after this.
    zyn::GetOrCreateUserDataComponent(*object).Push(squad);
    // The order of joining fixes the member indices: walker 0, second 1, third 2. Slot holders and
    // the leader are given by these numbers in the tests.
    walker = Member(-1000.0f, 0.0f);
    second = Member(0.0f, 0.0f);
    third = Member(300.0f, 0.0f);
    auto owned = std::make_unique<FakeMover>();
    mover = owned.get();
    walker->locomotion.mover = std::move(owned);
    walker->locomotion.settings = std::make_unique<zyn::NavMoverSettings>();
    walker->hasMover = true;
    walker->moverRunning = true;
    walker->moveAllowed = true;
    // Member() placed the walker before it had a mover, so the mover's position is brought into
    // line by hand.
    mover->position = walker->instance->position;
    walker->goalPoint = {-1000.0f, -500.0f, 0.0f, 0.0f};
    controller.npc = walker;
    agent->SetOwner(&controller);
    // Tuning and counts are global and some tests change them, so both are copied here and put
    // back in the destructor.
    saved = GetSquadMoveTuning();
    countsSaved = GetGoapKindCounts();
  }
  ~SquadMovementTest() override {
    // The action ends first, while the squad, the NPCs and the fakes it may touch still exist.
    action.reset();
    zyn::DestroyUserDataComponent(*object);
    GetSquadMoveTuning() = saved;
    GetGoapKindCounts() = countsSaved;
    zyn::ClearLoadedAiData();
  }
  NpcComponent* Member(float x, float y) {
    NpcComponent* npc = Spawn(rig.Load({Sentry()}), 1);
    Place(*npc, x, y);
    EXPECT_TRUE(squad->AddMember(npc->instance, false));
    // Membership has two sides, the squad's own list and the NPC's handle. The stranger test
    // further down sets them at odds.
    npc->squadHandle = object->handle;
    return npc;
  }
  zyn::Instance& Foe(float x, float y) {
    NpcComponent* npc = Spawn(rig.Load({Sentry()}), 1);
    npc->alliance = kHostileAlliance;
    Place(*npc, x, y);
    return *npc->instance;
  }
  void Place(NpcComponent& npc, float x, float y) {
    npc.instance->position = {x, y, 0.0f, 0.0f};
    // While the constructor is still spawning, `walker` is null and matches no NPC, so the mover,
    // also null then, is left alone.
    if (&npc == walker) mover->position = npc.instance->position;
  }
  // The old action is ended before the plan is initialised again, so its end still sees its own
  // plan. The returned reference is good until the next Begin() or action.reset().
  template <class A>
  A& Begin(int32_t kind) {
    action.reset();
    GoapPlanStep step;
    step.actionType = kind;
    plan.Init(agent.get(), 0, params, 1.0f, 1, &step);
    auto* made = new A(plan, 0, kind);
    action.reset(made);
    return *made;
  }
  bool Precondition(int32_t kind) {
    GoapActionParams step = params;
    float cost = 0.0f;
    return GOAP::ActionKindTable[static_cast<size_t>(kind)].precondition(*agent, params, step, cost);
  }
  // Replaces all slots and leaves them free and unblocked. It does not touch the walker's goalSlot
  // or goalPoint, so a test that wants the walker to hold a slot sets both sides again afterwards.
  void Slots(std::initializer_list<zyn::Vector3> positions) {
    squad->slotCount = 0;
    for (const zyn::Vector3& p : positions) {
      SurroundSlot& slot = squad->slots[squad->slotCount++];
      slot.position = p;
      slot.holder = -1;
      slot.blocked = false;
    }
  }
  // Without any order this gives the origin. Where the expected goal is itself 0, the test has to
  // check the number of orders as well.
  zyn::Vector3 LastGoal() const { return mover->gotos.empty() ? zyn::Vector3{} : mover->gotos.back().goal; }
  uint32_t Now() const { return rig.clock.playMs; }
  // Only the clock moves; timers are noticed at the next Update.
  void Later(uint32_t ms) { rig.clock.playMs += ms; }
  /// The walker's speed factor after a formation step.
  float Pace() {
    Action_MoveWithSquad::UpdateFormation(*walker, *squad);
    return walker->locomotion.speedFactors[0];
  }

  ScopedMiddlewareSystem middleware{bfx::SystemParams{}};
  FakeNavigation navigation;
  UseFakeNavigation useNavigation{navigation};
  FollowingSteps steps;
  // Declared after `steps`, so the service is withdrawn before the object it points to is
  // destroyed.
  zyn::ScopedService<NpcCommandSteps> useSteps{NpcCommandStepsSlot(), steps};
  SquadRecordBytes block;
  zyn::Instance* object = nullptr;
  Squad* squad = nullptr;
  NpcComponent* walker = nullptr;
  NpcComponent* second = nullptr;
  NpcComponent* third = nullptr;
  FakeMover* mover = nullptr;
  AiControllerComponent controller;
  std::unique_ptr<GoapAgent> agent = GoapAgent::Create(0.0f);
  GoapActionParams params{};
  GoapPlan plan;
  std::unique_ptr<GOAP::Action> action;
  SquadMoveTuning saved;
  GoapKindCounts countsSaved;
};

TEST_F(SquadMovementTest, RowsNineAndTenAreTheSquadActions) {
  EXPECT_EQ(GOAP::ActionKindTable[9].precondition, &Action_MoveWithSquad::Precondition);
  EXPECT_EQ(GOAP::ActionKindTable[10].precondition, &Action_JoinSquad::Precondition);
  EXPECT_TRUE(RowMakes<Action_MoveWithSquad>(9, plan));
  EXPECT_TRUE(RowMakes<Action_JoinSquad>(10, plan));
}

TEST_F(SquadMovementTest, AMemberIsInPlaceNearItsSlotOrWhereItFacesItsFoeBetter) {
  EXPECT_FALSE(walker->IsInSquadPlace()) << "500 from its slot, tolerance 120";
  // The slot is at y -500, so the walker is now 100 from it, inside the calm 120.
  Place(*walker, -1000.0f, -400.0f);
  EXPECT_TRUE(walker->IsInSquadPlace()) << "within the calm tolerance";
  zyn::Instance& foe = Foe(-1000.0f, -1200.0f);
  squad->SetTarget(&foe, false);
  walker->goalPoint = {-1000.0f, -500.0f, 0.0f, 0.0f};  // the new target sent the squad elsewhere
  // The walker has not moved. At exactly 100 it is not within a tolerance of 100, so the edge
  // itself does not count.
  EXPECT_FALSE(walker->IsInSquadPlace()) << "the fight's tolerance is 100";
  // The foe ahead and the slot behind: better to stand and face it.
  Place(*walker, -1000.0f, -900.0f);
  EXPECT_TRUE(walker->IsInSquadPlace()) << "facing its foe with the slot behind, within the reach";
  foe.position = {-1000.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_FALSE(walker->IsInSquadPlace()) << "the foe behind as well";
  foe.position = {-1000.0f, -1200.0f, 0.0f, 0.0f};
  // Distance alone is to decide from here on: the slot is 400 away, and the foe is put behind so
  // that the facing rule cannot help.
  data.Data().squadSlotToleranceInCombat = 450.0f;
  Place(*walker, -1000.0f, -100.0f);
  foe.position = {-1000.0f, 2000.0f, 0.0f, 0.0f};
  EXPECT_TRUE(walker->IsInSquadPlace()) << "400 off within a tolerance of 450";
  Later(1000);
  walker->postAttackBoostStart = Now();
  // With the boost fresh, 300 applies in place of 450, and 400 is outside it. The destructor puts
  // the tuning back.
  GetSquadMoveTuning().lastSlotRadius = 300.0f;
  EXPECT_FALSE(walker->IsInSquadPlace()) << "a fresh boost tightens it to the last radius";
  // 2500 ms after its start the boost no longer counts, so the tolerance is 450 again.
  Later(2500);
  EXPECT_TRUE(walker->IsInSquadPlace()) << "an old boost does not";
}

TEST_F(SquadMovementTest, TurnedAwayCountsOnlyWithinTheReachAndBeyond105Degrees) {
  zyn::Instance& foe = Foe(-1000.0f, 600.0f);
  walker->SetTarget(&foe, true);
  // The method takes a squared distance, so the limit of 0.67 x 900 = 603 is squared and tried 1
  // below and 1 above.
  const float reach = 0.67f * 900.0f;
  EXPECT_TRUE(walker->IsTurnedAwayFromTarget(reach * reach - 1.0f)) << "the foe straight behind";
  EXPECT_FALSE(walker->IsTurnedAwayFromTarget(reach * reach + 1.0f)) << "beyond the reach";
  const struct {
    float degrees;
    bool away;
  } cases[] = {{100.0f, false}, {110.0f, true}};
  for (const auto& c : cases) {
    // Facing is -y, so 0 degrees would be straight ahead and 180 straight behind. 100 and 110 lie
    // on either side of the 105 limit.
    foe.position = {-1000.0f + 600.0f * zyn::Sin(c.degrees * kDegrees), -600.0f * zyn::Cos(c.degrees * kDegrees), 0.0f,
                    0.0f};
    // The distance is the caller's to give and is not measured from the foe, so 1 keeps the reach
    // out of the angle cases.
    EXPECT_EQ(walker->IsTurnedAwayFromTarget(1.0f), c.away) << c.degrees;
  }
  squad->RemoveMember(walker->instance);
  // Both sides of the membership are undone. The limit without a squad is 400, hence the values
  // around 160000.
  walker->squadHandle = {0, 0};
  EXPECT_TRUE(walker->IsTurnedAwayFromTarget(159999.0f)) << "without a squad within 400";
  EXPECT_FALSE(walker->IsTurnedAwayFromTarget(160001.0f));
}

TEST_F(SquadMovementTest, ABetterFreeSlotIsTakenOnlyInTheCloseApproachAndFarFromTheSlot) {
  squad->engagementMode = Squad::kModeClose;
  // Slot 0 is the walker's; 1 is 300 nearer and ahead; 2 is nearer but held; 3 blocked.
  Slots({{-1000.0f, -500.0f, 0.0f, 0.0f}, {-1000.0f, -200.0f, 0.0f, 0.0f}, {-1000.0f, -100.0f, 0.0f, 0.0f},
         {-1000.0f, -50.0f, 0.0f, 0.0f}});
  // Slots() leaves every slot free, so the walker's hold is written into the slot as well as into
  // goalSlot.
  squad->slots[0].holder = 0;
  walker->goalSlot = 0;
  squad->slots[2].holder = 1;
  squad->slots[3].blocked = true;
  // Marks the goal as new so that an order goes out; the call clears the mark again, as checked
  // below.
  walker->goalChanged = true;
  walker->MoveToSquadSlot(true);
  // From y 0 the distances are 500, 200, 100 and 50. The two nearest are held and blocked, so slot
  // 1 is the best that can be taken.
  EXPECT_EQ(walker->goalSlot, 1);
  EXPECT_FLOAT_EQ(walker->goalPoint.y, -200.0f);
  EXPECT_EQ(squad->slots[0].holder, -1) << "the old slot is let go";
  EXPECT_EQ(squad->slots[1].holder, 0);
  EXPECT_FALSE(walker->goalChanged);
  ASSERT_FALSE(mover->gotos.empty());
  EXPECT_FLOAT_EQ(LastGoal().y, -200.0f);

  struct Case {
    uint8_t mode;
    bool reselect;
    float slotY;
    const char* why;
  } kept[] = {{Squad::kModeWait, true, -500.0f, "another approach"},
              {Squad::kModeClose, false, -500.0f, "not asked to choose"},
              {Squad::kModeClose, true, -90.0f, "within 100 of its slot"}};
  // In each row slot 1 at y -20 is free and nearer than the walker's own, so what keeps the walker
  // at slot 0 is the rule named in the row.
  for (const Case& c : kept) {
    Slots({{-1000.0f, c.slotY, 0.0f, 0.0f}, {-1000.0f, -20.0f, 0.0f, 0.0f}});
    squad->engagementMode = c.mode;
    walker->goalSlot = 0;
    walker->goalPoint = squad->slots[0].position;
    walker->MoveToSquadSlot(c.reselect);
    EXPECT_EQ(walker->goalSlot, 0) << c.why;
  }
}

TEST_F(SquadMovementTest, WithoutASquadComponentRadiusAMemberWalksToItsSlot) {
  // With no slots there is nothing to choose from, and the order goes to goalPoint as it stands.
  Slots({});
  walker->MoveToSquadSlot(false);
  EXPECT_FLOAT_EQ(LastGoal().y, -500.0f);
}

TEST_F(SquadMovementTest, AMixedSquadSlowsAMemberBehindLowerRanksAndThePointMemberPullsLaggards) {
  zyn::Instance& foe = Foe(5000.0f, 5000.0f);
  squad->SetTarget(&foe, false);
  squad->engagementMode = Squad::kModeWide;
  // Ranks are one definition's in the fixture: the walker's own rank is raised by a copy.
  NpcData own = data.Data();
  own.squadRank = 2;
  const NpcData* shared = walker->npcData;
  walker->npcData = &own;
  squad->mixedKinds = true;
  Place(*second, -1000.0f, 300.0f);  // behind the walker
  // The third member is far ahead, where it has no effect on the pace, so the second alone decides
  // each case.
  Place(*third, -1000.0f, -5000.0f);
  EXPECT_FLOAT_EQ(Pace(), 0.25f) << "a lower rank behind";
  Place(*second, -1000.0f, -150.0f);
  EXPECT_FLOAT_EQ(Pace(), 0.67f) << "a lower rank ahead within 200";
  // The pace returns to 1 after 0.67, so a formation step sets the factor anew and does not build
  // on the last one.
  Place(*second, -1000.0f, -350.0f);
  EXPECT_FLOAT_EQ(Pace(), 1.0f) << "ahead and farther";
  // The second member is put back where it gave 0.25. Only the walker's rank has changed, so the
  // rank is what makes the difference.
  own.squadRank = 0;
  Place(*second, -1000.0f, 300.0f);
  EXPECT_FLOAT_EQ(Pace(), 1.0f) << "no lower rank";
  // `own` lives on this test's stack, so the shared data goes back before the test ends and the
  // fixture's destructor runs.
  walker->npcData = shared;

  squad->mixedKinds = false;
  squad->leader = 1;
  // The leader is recorded twice, as an index in the squad and as a flag on the member; the test
  // sets both.
  squad->members[1].flags |= SquadMember::kLeader;
  // Three members give 3 x 50 + 200 = 350. The second is placed 351 and then 349 from the walker
  // along x, just across the limit each time.
  const float lag = 3 * 50.0f + 200.0f;
  Place(*second, -1000.0f + lag + 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(Pace(), 1.5f) << "farther than members x 50 + 200 from the point member";
  Place(*second, -1000.0f + lag - 1.0f, 0.0f);
  EXPECT_FLOAT_EQ(Pace(), 1.0f);
}

TEST_F(SquadMovementTest, JoiningWithinTheJoinDistanceEndsAtStartAndFollows) {
  walker->commands.squadFollow = false;
  // The squad object is at the origin, so the walker is 590 from it: near enough by the default
  // join distance, too far once that is set to 500.
  Place(*walker, -590.0f, 0.0f);
  EXPECT_TRUE(Precondition(GOAP::kActionJoinSquad));
  auto& join = Begin<Action_JoinSquad>(GOAP::kActionJoinSquad);
  EXPECT_EQ(join.Start(), kGoapSucceeded);
  EXPECT_TRUE(walker->commands.squadFollow);
  // The count is global and may not start at 0, so it is compared with the value saved by the
  // constructor.
  EXPECT_EQ(GetGoapKindCounts().squadJoins, countsSaved.squadJoins + 1);
  EXPECT_FALSE(Precondition(GOAP::kActionJoinSquad)) << "following already";

  walker->commands.squadFollow = false;
  GetSquadMoveTuning().joinDistance = 500.0f;
  auto& farther = Begin<Action_JoinSquad>(GOAP::kActionJoinSquad);
  EXPECT_EQ(farther.Start(), kGoapRunning) << "the join distance is settable";
}

TEST_F(SquadMovementTest, AFarMemberWalksToTheSquadObjectReorderedOnceASecond) {
  walker->commands.squadFollow = false;
  // goalPoint is at x 5000, so an order to x 0 can only come from the squad object.
  walker->goalPoint = {5000.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_TRUE(Precondition(GOAP::kActionJoinSquad));
  auto& join = Begin<Action_JoinSquad>(GOAP::kActionJoinSquad);
  ASSERT_EQ(join.Start(), kGoapRunning);
  EXPECT_EQ(join.Update(0.033f), kGoapRunning) << "the slide";
  EXPECT_EQ(join.Stage(), Action_JoinSquad::kSlid);
  // The slide has its own update; counting starts after it so that only the walk's orders are
  // compared.
  const size_t before = mover->gotos.size();
  EXPECT_EQ(join.Update(0.033f), kGoapRunning);
  EXPECT_EQ(join.Stage(), Action_JoinSquad::kMoving);
  ASSERT_EQ(mover->gotos.size(), before + 1);
  EXPECT_FLOAT_EQ(LastGoal().x, 0.0f);
  // The object moves between two orders. The walker goes on to the old place until a second has
  // passed and is then sent to the new one.
  object->position = {-200.0f, 0.0f, 0.0f, 0.0f};
  Later(500);
  join.Update(0.033f);
  EXPECT_EQ(mover->gotos.size(), before + 1) << "not yet a second";
  // 500 + 501 is 1001 ms since the last order, just past the second.
  Later(501);
  join.Update(0.033f);
  ASSERT_EQ(mover->gotos.size(), before + 2);
  EXPECT_FLOAT_EQ(LastGoal().x, -200.0f);
  mover->reachedGoal = true;
  // The walker has stayed at x -1000, 800 from the object, so the end of the mover's walk did not
  // bring it to the squad.
  EXPECT_EQ(join.Update(0.033f), 2) << "the move ended out of range";
  ASSERT_EQ(agent->FactCount(), 1u) << "the planner leaves the join alone for a while";
  EXPECT_EQ(agent->FactAt(0).key, GOAP::kActionJoinSquad);
  // The fact carries the action's kind as its key and runs out after 3 seconds, so a join that
  // just failed is not planned again at once.
  EXPECT_EQ(agent->FactAt(0).expiryMs, Now() + 3000u);
}

TEST_F(SquadMovementTest, AJoinThatMeetsAStrangerSquadLeavesIt) {
  walker->commands.squadFollow = false;
  squad->RemoveMember(walker->instance);
  // The handle is set again after the removal: the NPC points to a squad that does not list it.
  walker->squadHandle = object->handle;
  EXPECT_FALSE(Precondition(GOAP::kActionJoinSquad));
  // The precondition does more than answer no: it also makes the NPC leave, so that the stale
  // handle does not come up at the next planning.
  EXPECT_EQ(walker->GetSquadInstance(), nullptr);
}

TEST_F(SquadMovementTest, MovingWithTheSquadChoosesItsSlotAtMostEvery330Milliseconds) {
  walker->commands.squadFollow = true;
  squad->engagementMode = Squad::kModeClose;
  // The second slot is 2000 away at first, so there is nothing better to take until the test moves
  // it.
  Slots({{-1000.0f, -500.0f, 0.0f, 0.0f}, {-1000.0f, -2000.0f, 0.0f, 0.0f}});
  squad->slots[0].holder = 0;
  walker->goalSlot = 0;
  EXPECT_TRUE(Precondition(GOAP::kActionMoveWithSquad));
  auto& move = Begin<Action_MoveWithSquad>(GOAP::kActionMoveWithSquad);
  ASSERT_EQ(move.Start(), kGoapRunning);
  EXPECT_TRUE(walker->commands.squadFollow);
  EXPECT_EQ(move.Update(0.033f), kGoapRunning) << "the slide";
  // A better slot appears; the slot moves: the next update re-orders and chooses.
  Slots({{-1000.0f, -500.0f, 0.0f, 0.0f}, {-1000.0f, -250.0f, 0.0f, 0.0f}});
  // Slots() has just freed every slot, so the walker's hold is written again.
  squad->slots[0].holder = 0;
  walker->goalChanged = true;
  EXPECT_EQ(move.Update(0.033f), kGoapRunning);
  EXPECT_EQ(move.Stage(), Action_MoveWithSquad::kMoving);
  EXPECT_EQ(walker->goalSlot, 1);
  // The clock does not move during the update, so the next check is due exactly kSlotCheckMs after
  // this time.
  const uint32_t chosenAt = rig.clock.playMs;
  EXPECT_EQ(move.NextSlotCheck(), chosenAt + Action_MoveWithSquad::kSlotCheckMs);
  // Another better one: within 330 ms the slot is only walked to.
  squad->slots[0].holder = -1;
  // From y 0 slot 0 is now 100 away and the walker's slot 250, so a choice made too early would
  // show at once.
  squad->slots[0].position = {-1000.0f, -100.0f, 0.0f, 0.0f};
  Later(100);
  // Reaching an order clears this mark, so it is set again before each update that is meant to
  // send one.
  walker->goalChanged = true;
  move.Update(0.033f);
  EXPECT_EQ(walker->goalSlot, 1) << "too soon to choose again";
  // 100 + 231 is 331 ms since the last choice, just past the 330.
  Later(231);
  walker->goalChanged = true;
  move.Update(0.033f);
  EXPECT_EQ(walker->goalSlot, 0) << "330 ms on it chooses again";
}

TEST_F(SquadMovementTest, AMoveEndingNearTheSlotSucceedsAndFarFails) {
  walker->commands.squadFollow = true;
  auto& move = Begin<Action_MoveWithSquad>(GOAP::kActionMoveWithSquad);
  ASSERT_EQ(move.Start(), kGoapRunning);
  move.Update(0.033f);
  mover->reachedGoal = true;
  // 190 from the slot is outside the calm tolerance of 120 and still a success: a finished move is
  // judged more loosely than standing in place.
  Place(*walker, -1000.0f, -310.0f);
  EXPECT_EQ(move.Update(0.033f), kGoapSucceeded) << "190 from its slot";
  ASSERT_EQ(agent->FactCount(), 1u) << "the planner leaves it for a second";
  EXPECT_EQ(agent->FactAt(0).key, GOAP::kActionMoveWithSquad);
  EXPECT_EQ(agent->FactAt(0).expiryMs, Now() + 1000u);

  auto& again = Begin<Action_MoveWithSquad>(GOAP::kActionMoveWithSquad);
  // The flag is the fake's and stays set until a test clears it; left on, the new move would look
  // finished at once.
  mover->reachedGoal = false;
  Place(*walker, -1000.0f, 0.0f);
  ASSERT_EQ(again.Start(), kGoapRunning);
  again.Update(0.033f);
  mover->reachedGoal = true;
  EXPECT_EQ(again.Update(0.033f), 2) << "the move ended 500 from its slot";
  // Following is the condition for this action, just as not following is the condition for
  // joining.
  walker->commands.squadFollow = false;
  auto& stray = Begin<Action_MoveWithSquad>(GOAP::kActionMoveWithSquad);
  EXPECT_EQ(stray.Start(), 2) << "a member that does not follow";
}

TEST_F(SquadMovementTest, APassagePointReservedOnTheWayIsWalkedToFromTheNextUpdate) {
  // The point is halfway between the walker at y 0 and its slot at y -500, with room for one.
  AiUnit hall(21, "passage -1000 -250 0 1\n");
  hall.Load(6);
  // `hall` is local to this test, so the action has to end before the body does; action.reset()
  // below sees to that.
  zyn::RegisterUnitAiData({hall.unitId, &hall.Ai(), hall.slot, {}});
  walker->commands.squadFollow = true;
  auto& move = Begin<Action_MoveWithSquad>(GOAP::kActionMoveWithSquad);
  ASSERT_EQ(move.Start(), kGoapRunning);
  // Counted before the first update, which reserves the point but must not yet send an order to
  // it.
  const size_t before = mover->gotos.size();
  move.Update(0.033f);  // the slide, already done, and the way on
  EXPECT_TRUE(move.Passage().IsSet()) << "reserved on the way to the slot";
  EXPECT_EQ(mover->gotos.size(), before) << "not walked to yet";
  move.Update(0.033f);
  ASSERT_EQ(mover->gotos.size(), before + 1);
  EXPECT_FLOAT_EQ(LastGoal().y, -250.0f) << "through the passage point";
  // Resolved while the action still holds the reference. The point itself belongs to `hall`, so
  // the pointer can still be read after the action has gone.
  const zyn::PassagePoint* point = ResolvePassagePoint(move.Passage());
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->occupantCount, 1u);
  action.reset();
  EXPECT_EQ(point->occupantCount, 0u) << "the end lets its place go";
}

}  // namespace
}  // namespace test
