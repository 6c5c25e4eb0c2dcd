// The mover's goal requests over the yard: gotos walked to arrival and the same goal asked
// again, a desired stop distance already reached, halts, puppets and their replays, still
// movers turning into planner obstacles, and the trench crossed over its link: corners up to
// the landing, the jump, a goto made in the air, and a link that takes one jumper at a time.
#include <gtest/gtest.h>

#include "bfx/mover/motions/JumperImpl.h"
#include "bfx/navigator/links/LinkReservation.h"
#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/paths/AreaHandlePath.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "tests/bfx/mover/WalkerRig.h"

namespace {

using bfx::Vec3;

/// Two yards 800 wide with a trench 200 wide between them (x 800 to 1000).
constexpr char kTrenchYard[] =
    "tile layer 0 clearance 40 parameters 0 50\ngrid 0 0 0 4 4 200\ngrid 1000 0 0 4 4 200\n";

// Drives single movers, and pairs of them, frame by frame on the calling thread and reads their
// state back through the mover's own getters. A test loads its ground first, adds a link if it
// needs one, sets tune_ before Make, then sends requests and steps. The state followed is mostly
// the motion kind: idle, walker after a goto, jumper on a link, walker again after the landing,
// idle at the goal. The path count tells a replan from a request that was ignored. Loops run on
// simulated seconds, so an assertion after the loop separates success from running out of time.
class MoverGoalsTest : public test::WalkerRig {
 protected:
  void SetUp() override {
    WalkerRig::SetUp();
    unit_ = bfx::GetWorldScale();
  }
  /// The trench link: a strip from the west yard's edge to the east yard's, kind `kind`.
  bfx::ResourceHandle TrenchLink(int32_t kind = 0, uint32_t limit = 0, uint32_t kinds = bfx::LinkDat().m_mask) {
    // Both ends of the strip lie 10 inside their yards, 790 against the west edge at 800 and 1010
    // against the east edge at 1000, so each end is over ground. The strip covers only y 300 to
    // 500: a mover starting outside that band has to approach it at an angle.
    bfx::LinkDat params;
    params.m_type = kind;
    params.m_limit = limit;
    params.m_mask = kinds;
    bfx::LinkBase* link =
        bfx::CreateLinkStripImmediate(bfx::ResourceHandle::To(bfx::GetDefaultSpace()),
                                      {{790.0f, 300.0f, 0.0f}, {790.0f, 500.0f, 0.0f}},
                                      {{1010.0f, 300.0f, 0.0f}, {1010.0f, 500.0f, 0.0f}}, params);
    return bfx::ResourceHandle::To(link);
  }
  // Time is summed in floats, so 0.05 added ten times need not equal 0.5 and a run can take one
  // frame more than the division gives. Checks that depend on timing keep a margin of a few frames
  // for this.
  static void StepFor(float seconds, float dt = 0.05f) {
    for (float t = 0.0f; t < seconds; t += dt) Step(dt);
  }
  /// Steps until the mover is at its goal and idle, or `seconds` pass; whether it arrived.
  static bool WalkToGoal(bfx::MoverImpl* mover, float seconds) {
    // An idle mover answers that it is at its goal wherever it stands, even after a halt, so true
    // here means the walk has ended and not that it ended at a given point. Callers that care also
    // check the distance. The test comes after the step, so at least one frame is run.
    for (float t = 0.0f; t < seconds; t += 0.05f) {
      Step(0.05f);
      if (mover->GetMotionKind() == bfx::kMotionIdle && mover->IsAtGoal()) return true;
    }
    return false;
  }
  static float Distance(const Vec3& a, const Vec3& b) { return bfx::Vec3Length(a - b); }
  /// Sends a mover over the trench to `goal` and checks, in the air, the landing and the
  /// corner after it: the goal itself when `goalInSight` from the far edge, else the corner
  /// of the block at (1200, 200); then the walk on arrives.
  void ExpectCornersInTheAir(const Vec3& goal, bool goalInSight) {
    // The ground must be loaded before this is called. An ASSERT in a void helper leaves only the
    // helper, so the tests call it as their last statement.
    const bfx::ResourceHandle link = TrenchLink();
    // The start is 180 short of the strip and within its y range, so the jump comes early and
    // nearly straight ahead.
    bfx::MoverImpl* mover = Make({610.0f, 410.0f, 0.0f});
    mover->GotoPos(goal, bfx::GoalOptions(), false);
    for (float t = 0.0f; t < 10.0f && mover->GetMotionKind() != bfx::kMotionJumper; t += 0.05f) Step(0.05f);
    ASSERT_EQ(mover->GetMotionKind(), bfx::kMotionJumper);
    bfx::MoverCorner corners[2];
    ASSERT_EQ(mover->GetWaypoints(2, corners), 2);
    // The landing corner still names the link being crossed, while the corner behind it must carry
    // none, since the rest of the way is plain walking.
    EXPECT_EQ(corners[0].type, bfx::kCornerLinkLanding);
    EXPECT_TRUE(corners[0].link.SameTarget(link));
    EXPECT_EQ(corners[1].type, bfx::kCornerPlain) << "no further link";
    EXPECT_FALSE(corners[1].link.IsValid());
    EXPECT_EQ(corners[1].goal, goalInSight ? 1 : 0);
    EXPECT_TRUE(corners[1].area.IsValid());
    if (goalInSight) {
      EXPECT_LE(Distance(corners[1].position, goal), 1.0f);
    } else {
      EXPECT_NEAR(corners[1].position.x, 1200.0f, 0.2f * unit_) << "the block's corner";
      EXPECT_NEAR(corners[1].position.y, 200.0f, 0.2f * unit_);
    }
    // The array is used again on purpose: with one corner asked for, corners[1] keeps the answer
    // of the first call, which is compared further down.
    EXPECT_EQ(mover->GetWaypoints(1, corners), 1) << "one asked for: the landing only";
    Step(0.05f);
    bfx::MoverCorner later[2];
    ASSERT_EQ(mover->GetWaypoints(2, later), 2);
    // The comparison is exact. The mover has moved on by a frame, so a corner worked out again
    // from its new position could differ slightly.
    EXPECT_EQ(later[1].position, corners[1].position) << "found once for the jump";
    EXPECT_TRUE(WalkToGoal(mover, 15.0f));
  }

  // World scale, written U in the messages. Distances and tolerances given as multiples of it
  // follow the scale of the world; it is zero until SetUp has run.
  float unit_ = 0.0f;
};

TEST_F(MoverGoalsTest, AGotoIsWalkedToArrivalAndTheSameGoalAgainPlansNothingUnlessForced) {
  Load(test::kOpenGround);
  bfx::MoverImpl* mover = Make({100.0f, 100.0f, 0.0f});
  mover->GotoPos({800.0f, 700.0f, 0.0f}, bfx::GoalOptions(), false);
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionWalker);
  // No frame has been stepped yet: the path is planned inside GotoPos, so the count can be read
  // straight after the call.
  EXPECT_EQ(mover->GetPathsPlanned(), 1);
  EXPECT_TRUE(mover->IsFollowingPath());
  EXPECT_FALSE(mover->IsAtGoal());
  mover->GotoPos({800.0f + 0.05f * unit_, 700.0f, 0.0f}, bfx::GoalOptions(), false);
  EXPECT_EQ(mover->GetPathsPlanned(), 1) << "0.05 U from the last goal";
  mover->GotoPos({800.0f + 0.05f * unit_, 700.0f, 0.0f}, bfx::GoalOptions(), true);
  EXPECT_EQ(mover->GetPathsPlanned(), 2) << "forced";
  bfx::GoalOptions closer;
  closer.m_stopAtGoal = 0;
  mover->GotoPos({800.0f + 0.05f * unit_, 700.0f, 0.0f}, closer, false);
  EXPECT_EQ(mover->GetGoalRequest().options.m_stopAtGoal, 0) << "options that matter replan the walk";
  // The default options have to come back before the arrival check, because the request before
  // this one cleared m_stopAtGoal. Forcing it rules out its being taken for a repeat of a goal
  // only 0.05 U away.
  mover->GotoPos({800.0f, 700.0f, 0.0f}, bfx::GoalOptions(), true);
  ASSERT_TRUE(WalkToGoal(mover, 10.0f));
  EXPECT_LE(Distance(mover->GetPosition(), {800.0f, 700.0f, 0.0f}), bfx::GoalOptions().m_allowedToStopDist);
}

TEST_F(MoverGoalsTest, AGotoWithinItsDesiredStopDistanceDoesNothing) {
  Load(test::kOpenGround);
  bfx::MoverImpl* mover = Make({100.0f, 100.0f, 0.0f});
  bfx::GoalOptions options;
  options.m_desiredStopDist = unit_;
  // The goal is 0.8 U off and the desired stop distance 1 U, so the mover already stands close
  // enough and no path is planned. At 2 U, below, it has to walk.
  mover->GotoPos({100.0f + 0.8f * unit_, 100.0f, 0.0f}, options, false);
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionIdle);
  EXPECT_EQ(mover->GetPathsPlanned(), 0);
  mover->GotoPos({100.0f + 2.0f * unit_, 100.0f, 0.0f}, options, false);
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionWalker) << "beyond it";
}

TEST_F(MoverGoalsTest, AHaltStopsTheWalkAndTheGotoAfterItIsAlwaysPlanned) {
  Load(test::kOpenGround);
  bfx::MoverImpl* mover = Make({100.0f, 100.0f, 0.0f});
  mover->GotoPos({800.0f, 100.0f, 0.0f}, bfx::GoalOptions(), false);
  StepFor(0.5f);
  mover->Halt(true);
  EXPECT_EQ(mover->GetGoalRequest().kind, bfx::kRequestHalt);
  // The walk is given a second to come to rest before the idle is checked; the exact position
  // comparison after it then shows that nothing drifts.
  StepFor(1.0f);
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionIdle);
  const Vec3 stopped = mover->GetPosition();
  StepFor(0.5f);
  EXPECT_EQ(mover->GetPosition(), stopped);
  const int32_t planned = mover->GetPathsPlanned();
  // This is the goal from before the halt, asked for without force. It would pass for a repeat and
  // be skipped if the halt did not make the stored request a forced one, which the next check
  // reads.
  mover->GotoPos({800.0f, 100.0f, 0.0f}, bfx::GoalOptions(), false);
  EXPECT_EQ(mover->GetGoalRequest().force, 1);
  EXPECT_EQ(mover->GetPathsPlanned(), planned + 1);
}

TEST_F(MoverGoalsTest, AHaltWhileAPuppetIsReplayedWhenThePuppetEnds) {
  Load(test::kOpenGround);
  bfx::MoverImpl* mover = Make({100.0f, 100.0f, 0.0f});
  mover->GotoPos({800.0f, 100.0f, 0.0f}, bfx::GoalOptions(), false);
  StepFor(0.3f);
  mover->SetPuppet(true);
  EXPECT_TRUE(mover->IsPuppet());
  // While the mover is a puppet its position comes from here and the earlier walk does not move
  // it, so the 0.3 seconds stepped below must leave it exactly at this point.
  mover->SetPuppetPosition({500.0f, 600.0f, 0.0f});
  mover->Halt(false);
  StepFor(0.3f);
  EXPECT_EQ(mover->GetPosition(), (Vec3{500.0f, 600.0f, 0.0f}));
  // The halt is the latest request, so it is what gets replayed. If it were lost, the mover could
  // take up its old walk to (800, 100) again.
  mover->SetPuppet(false);
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionIdle);
  EXPECT_EQ(mover->GetGoalRequest().kind, bfx::kRequestHalt);
  StepFor(0.5f);
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionIdle);
  EXPECT_NEAR(mover->GetPosition().x, 500.0f, 1.0f);

  mover->SetPuppet(true);
  mover->GotoPos({200.0f, 600.0f, 0.0f}, bfx::GoalOptions(), false);
  mover->SetPuppet(false);
  // No step lies between the release and this check: the replay happens within SetPuppet(false).
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionWalker) << "a goto deferred by the puppet is replayed";
}

TEST_F(MoverGoalsTest, AMoveInDirectionRunsALocomoterUntilAHaltAndATeleportPlacesTheMover) {
  Load(test::kOpenGround);
  bfx::MoverImpl* mover = Make({100.0f, 100.0f, 0.0f});
  mover->MoveInDirection({1.0f, 0.0f, 0.0f}, unit_, {});
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionLocomoter);
  StepFor(1.0f);
  // One second at a speed of 1 U covers 1 U. A frame covers 0.05 U, so the tolerance of 0.1 U
  // allows for two frames.
  EXPECT_NEAR(mover->GetPosition().x, 100.0f + unit_, 0.1f * unit_);
  EXPECT_FALSE(mover->IsAtGoal());
  mover->Halt(false);
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionIdle);
  EXPECT_TRUE(mover->IsAtGoal()) << "an idle is where it was sent";

  mover->Teleport({700.0f, 700.0f, 0.0f}, bfx::kIdentityQuaternion, {}, bfx::AreaHandle());
  EXPECT_EQ(mover->GetPosition(), (Vec3{700.0f, 700.0f, 0.0f}));
  mover->QueueGotoPos({300.0f, 700.0f, 0.0f}, bfx::GoalOptions(), false);
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionWalker) << "stepped here, a queued goto is made at once";
  // Only the position changes, and the goal of the queued goto stays in force. That is why the
  // arrival below is measured from (300, 700) and not from the place of the teleport.
  mover->Teleport({700.0f, 300.0f, 0.0f}, bfx::kIdentityQuaternion, {}, bfx::AreaHandle());
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionWalker) << "a teleported walker plans again";
  ASSERT_TRUE(WalkToGoal(mover, 10.0f));
  EXPECT_LE(Distance(mover->GetPosition(), {300.0f, 700.0f, 0.0f}), bfx::GoalOptions().m_allowedToStopDist);
}

TEST_F(MoverGoalsTest, AnIdleOnNoLeashAndAFrozenWalkerBecomePlannerObstaclesAndAGotoReleasesIt) {
  Load(test::kOpenGround);
  tune_.m_obstacleWhenStill = 1;
  tune_.m_idleLeashRadius = 0.0f;
  bfx::MoverImpl* idle = Make({100.0f, 100.0f, 0.0f});
  // Stops two frames short of the delay, and the next 0.2 seconds go two frames past it, so
  // rounding in the summed time cannot decide either check.
  StepFor(tune_.m_stillDelay - 0.1f);
  EXPECT_EQ(idle->GetStillObstacle().pendingSpace, nullptr) << "not yet";
  StepFor(0.2f);
  EXPECT_EQ(idle->GetStillObstacle().pendingSpace, bfx::GetDefaultSpace());
  StepFor(0.2f);
  // The obstacle comes in two stages: first the space it is wanted in is noted as pending, then
  // the handle becomes valid. The goto below has to undo both, and does so without a step.
  EXPECT_TRUE(idle->GetStillObstacle().obstacle.IsValid()) << "made a frame later";
  idle->GotoPos({600.0f, 100.0f, 0.0f}, bfx::GoalOptions(), false);
  EXPECT_EQ(idle->GetStillObstacle().pendingSpace, nullptr);
  EXPECT_FALSE(idle->GetStillObstacle().obstacle.IsValid());

  // With a leash the second mover does not meet the first one's condition of an idle on no leash,
  // so what makes it an obstacle is being frozen.
  tune_.m_idleLeashRadius = 2.0f * unit_;
  bfx::MoverImpl* walker = Make({100.0f, 700.0f, 0.0f});
  walker->GotoPos({800.0f, 700.0f, 0.0f}, bfx::GoalOptions(), false);
  StepFor(0.3f);
  walker->SetFrozen(true);
  StepFor(tune_.m_stillDelay + 0.1f);
  // Freezing keeps the walk: the motion is still a walker, which can go on once it is released.
  EXPECT_EQ(walker->GetMotionKind(), bfx::kMotionWalker);
  EXPECT_EQ(walker->GetStillObstacle().pendingSpace, bfx::GetDefaultSpace());
  walker->SetFrozen(false);
  StepFor(0.1f);
  EXPECT_EQ(walker->GetStillObstacle().pendingSpace, nullptr) << "moving again releases it";
}

TEST_F(MoverGoalsTest, AMoverCrossesTheTrenchOverItsLinkReportingTheEntryAndTheLanding) {
  Load(kTrenchYard);
  const bfx::ResourceHandle link = TrenchLink();
  ASSERT_TRUE(link.IsValid());
  bfx::MoverImpl* mover = Make({400.0f, 400.0f, 0.0f});
  mover->GotoPos({1400.0f, 400.0f, 0.0f}, bfx::GoalOptions(), false);
  ASSERT_EQ(mover->GetMotionKind(), bfx::kMotionWalker);
  bfx::MoverCorner corners[5];
  int32_t n = mover->GetWaypoints(5, corners);
  EXPECT_LE(n, 2) << "at most two corners";
  // The count is tested first, so corners[0] is not read when no corner was returned.
  for (float t = 0.0f; t < 5.0f && !(n > 0 && corners[0].type == bfx::kCornerLinkEntry); t += 0.05f) {
    Step(0.05f);
    n = mover->GetWaypoints(5, corners);
  }
  ASSERT_EQ(n, 2) << "one corner before the link: the entry and the landing";
  EXPECT_EQ(corners[0].type, bfx::kCornerLinkEntry);
  EXPECT_EQ(corners[0].goal, 0);
  EXPECT_TRUE(corners[0].link.SameTarget(link));
  EXPECT_EQ(corners[1].type, bfx::kCornerLinkLanding);
  EXPECT_GT(corners[1].position.x, 1000.0f - 1.0f);
  bool jumped = false;
  for (float t = 0.0f; t < 15.0f && !(mover->GetMotionKind() == bfx::kMotionIdle && mover->IsAtGoal()); t += 0.05f) {
    Step(0.05f);
    if (mover->GetMotionKind() == bfx::kMotionJumper) {
      jumped = true;
      bfx::JumpInfo info;
      float left = 0.0f;
      EXPECT_TRUE(mover->GetJumpInfo(&info, &left));
      EXPECT_TRUE(info.link.SameTarget(link));
      // This link is of kind 0, which does not hold its jumper; a link of kind 1, used in the last
      // test, does.
      EXPECT_FALSE(mover->IsJumpWaiting(nullptr));
    }
  }
  EXPECT_TRUE(jumped);
  EXPECT_EQ(mover->GetJumpsStarted(), 1);
  EXPECT_TRUE(mover->IsAtGoal());
  EXPECT_LE(Distance(mover->GetPosition(), {1400.0f, 400.0f, 0.0f}), bfx::GoalOptions().m_allowedToStopDist);
}

TEST_F(MoverGoalsTest, InTheAirTheCornersAreTheLandingAndTheGoalInSightOfTheFarEdge) {
  Load(kTrenchYard);
  ExpectCornersInTheAir({1500.0f, 300.0f, 0.0f}, true);
}

TEST_F(MoverGoalsTest, InTheAirTheCornerAfterTheLandingIsTheFirstTurnOfTheWalkOn) {
  // The far yard has a block at x 1200-1400, y 200-800: the walk on turns round its corner.
  Load("tile layer 0 clearance 40 parameters 0 50\ngrid 0 0 0 4 4 200\ngrid 1000 0 0 4 4 200 holes 1,1 1,2 1,3\n");
  // The block reaches the yard's far edge at y 800, so the only way past it is through the strip y
  // 0 to 200. That makes (1200, 200) the first turn whatever the landing point.
  ExpectCornersInTheAir({1500.0f, 700.0f, 0.0f}, false);
}

TEST_F(MoverGoalsTest, AWalkerWhoseFilterNoLongerTakesItsLinkPlansAgainToTheNearestPointItCanReach) {
  constexpr uint32_t kTrenchKind = 2;
  Load(kTrenchYard);
  TrenchLink(0, 0, kTrenchKind);
  bfx::MoverImpl* mover = Make({400.0f, 400.0f, 0.0f});
  mover->GotoPos({1400.0f, 400.0f, 0.0f}, bfx::GoalOptions(), false);
  StepFor(0.5f);
  ASSERT_EQ(mover->GetMotionKind(), bfx::kMotionWalker);
  ASSERT_GT(mover->GetGoalPoint().x, 1000.0f);
  bfx::MoverTune closed = tune_;
  // Clears the one bit the link carries and leaves the others set: 2 & ~2 is 0, so the filter and
  // the link's mask no longer share a kind.
  closed.m_linkKinds = ~kTrenchKind;
  mover->SetTune(closed);
  // Read after SetTune and before the step, so the one extra path counted below is planned by the
  // frame itself, when the walker finds its path unusable.
  const int32_t planned = mover->GetPathsPlanned();
  Step(0.05f);
  EXPECT_EQ(mover->GetPathsPlanned(), planned + 1) << "the link is closed to it: the path is not usable";
  EXPECT_LE(mover->GetGoalPoint().x, 800.0f) << "the nearest point this side of the trench";
  // Reaching the nearest point counts as arriving, although the goal asked for lies beyond the
  // trench.
  EXPECT_TRUE(WalkToGoal(mover, 10.0f));
  EXPECT_EQ(mover->GetJumpsStarted(), 0);
  EXPECT_LE(mover->GetPosition().x, 800.0f);
}

TEST_F(MoverGoalsTest, ALinkAtMoreThanTheTurnAngleIsTakenFromAHaltAndAnAlignedOneOnTheMove) {
  struct Case {
    Vec3 start;
    bool halts;
  };
  // Straight at the link, and from the south-west corner: the last leg meets it at over 45 degrees.
  Load(kTrenchYard);
  TrenchLink();
  // From (410, 400) the link is straight ahead. From (700, 110) the strip's near end is 90 across
  // and 190 up, about 65 degrees away from the link's direction along x.
  for (const Case& c : {Case{{410.0f, 400.0f, 0.0f}, false}, Case{{700.0f, 110.0f, 0.0f}, true}}) {
    bfx::MoverImpl* mover = Make(c.start);
    mover->GotoPos({1400.0f, 400.0f, 0.0f}, bfx::GoalOptions(), false);
    float speedAtTakeOff = -1.0f;
    for (float t = 0.0f; t < 10.0f && mover->GetMotionKind() != bfx::kMotionJumper; t += 0.05f) {
      // Sampled before the step, so when the loop ends it holds the walker's last speed and not
      // the jumper's. The motion is fetched anew each frame because the change to a jump changes
      // it.
      speedAtTakeOff = bfx::Vec3Length(mover->GetMotion()->GetVelocity());
      Step(0.05f);
    }
    ASSERT_EQ(mover->GetMotionKind(), bfx::kMotionJumper) << c.start.x;
    if (c.halts) {
      EXPECT_LT(speedAtTakeOff, 0.05f * unit_) << "halted before the jump";
    } else {
      EXPECT_GT(speedAtTakeOff, 0.5f * unit_) << "jumped on the move";
    }
    ASSERT_TRUE(WalkToGoal(mover, 10.0f)) << c.start.x;
    // Removed before the next case, so that the second mover has the yard and the link to itself.
    delete mover;
  }
}

TEST_F(MoverGoalsTest, ALinkLeadingStraightUpIsTakenWithoutATurnFromAnyHeading) {
  // A floor, and a roof 600 above whose edge stands 20 beyond the floor's.
  Load("tile layer 0 clearance 40 parameters 0 50\n"
       "area 0,0,0 400,0,0 400,800,0 0,800,0\n"
       "area 420,0,600 800,0,600 800,800,600 420,800,600\n");
  bfx::LinkDat params;
  ASSERT_NE(bfx::CreateLinkStripImmediate(bfx::ResourceHandle::To(bfx::GetDefaultSpace()),
                                          {{395.0f, 300.0f, 0.0f}, {395.0f, 500.0f, 0.0f}},
                                          {{425.0f, 300.0f, 600.0f}, {425.0f, 500.0f, 600.0f}}, params),
            nullptr);
  // The nearer end of the strip is 95 across and 290 back along y, far off the x direction in
  // which a level link would want the mover to face. This link goes 30 across and 600 up, so there
  // is no heading worth halting for.
  bfx::MoverImpl* mover = Make({300.0f, 790.0f, 0.0f});
  mover->GotoPos({600.0f, 400.0f, 600.0f}, bfx::GoalOptions(), false);
  float speedAtTakeOff = -1.0f;
  for (float t = 0.0f; t < 10.0f && mover->GetMotionKind() != bfx::kMotionJumper; t += 0.05f) {
    speedAtTakeOff = bfx::Vec3Length(mover->GetMotion()->GetVelocity());
    Step(0.05f);
  }
  ASSERT_EQ(mover->GetMotionKind(), bfx::kMotionJumper);
  EXPECT_GT(speedAtTakeOff, 0.2f * unit_) << "no halt to turn";
  ASSERT_TRUE(WalkToGoal(mover, 10.0f));
  // Height is what shows the crossing took place, as the floor lies at 0 and the roof at 600.
  EXPECT_NEAR(mover->GetPosition().z, 600.0f, 1.0f);
}

TEST_F(MoverGoalsTest, AJumpLandsOnTheGroundTheProbeFindsBelowTheLandingArea) {
  Load(kTrenchYard);
  TrenchLink();
  tune_.m_groundProbe = 1;
  // The landing area is at height 0 and the collider answers 30 lower, so a landing at -30 can
  // only come from the probe.
  collider_.height = -30.0f;
  bfx::MoverImpl* mover = Make({610.0f, 410.0f, 0.0f});
  mover->GotoPos({1400.0f, 400.0f, 0.0f}, bfx::GoalOptions(), false);
  for (float t = 0.0f; t < 10.0f && mover->GetMotionKind() != bfx::kMotionJumper; t += 0.05f) Step(0.05f);
  bfx::JumpInfo info;
  ASSERT_TRUE(mover->GetJumpInfo(&info, nullptr));
  EXPECT_NEAR(info.landing.z, -30.0f, 0.5f);
  EXPECT_GT(info.landing.x, 1000.0f - 1.0f);
}

TEST_F(MoverGoalsTest, AGotoMadeInTheAirIsPlannedAfterTheLanding) {
  Load(kTrenchYard);
  TrenchLink();
  bfx::MoverImpl* mover = Make({610.0f, 410.0f, 0.0f});
  mover->GotoPos({1400.0f, 400.0f, 0.0f}, bfx::GoalOptions(), false);
  for (float t = 0.0f; t < 10.0f && mover->GetMotionKind() != bfx::kMotionJumper; t += 0.05f) Step(0.05f);
  ASSERT_EQ(mover->GetMotionKind(), bfx::kMotionJumper);
  mover->GotoPos({1400.0f, 700.0f, 0.0f}, bfx::GoalOptions(), false);
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionJumper) << "deferred";
  ASSERT_TRUE(WalkToGoal(mover, 10.0f));
  // The first goal is 300 away from this one, so a mover that carried on to it after landing would
  // fail here.
  EXPECT_LE(Distance(mover->GetPosition(), {1400.0f, 700.0f, 0.0f}), bfx::GoalOptions().m_allowedToStopDist);
}

TEST_F(MoverGoalsTest, AHeldJumpWaitsForTheGameAndALinkOfLimitOneTakesOneJumperAtATime) {
  Load(kTrenchYard);
  const bfx::ResourceHandle link = TrenchLink(1, 1);
  // Both start 180 from the strip, so either may jump first. The test finds out which one did
  // instead of relying on an order.
  bfx::MoverImpl* first = Make({610.0f, 350.0f, 0.0f});
  bfx::MoverImpl* second = Make({610.0f, 450.0f, 0.0f});
  first->GotoPos({1400.0f, 350.0f, 0.0f}, bfx::GoalOptions(), false);
  second->GotoPos({1400.0f, 450.0f, 0.0f}, bfx::GoalOptions(), false);
  bfx::MoverImpl* jumping = nullptr;
  for (float t = 0.0f; t < 10.0f && jumping == nullptr; t += 0.05f) {
    Step(0.05f);
    if (first->GetMotionKind() == bfx::kMotionJumper) jumping = first;
    if (second->GetMotionKind() == bfx::kMotionJumper) jumping = second;
  }
  ASSERT_NE(jumping, nullptr);
  bfx::MoverImpl* other = jumping == first ? second : first;
  EXPECT_TRUE(jumping->IsJumpWaiting(nullptr)) << "a link of kind 1 holds its jump";
  EXPECT_TRUE(bfx::IsLinkFull(link));
  // The jumper is held for all of this time and keeps the link's only place, so three seconds are
  // ample for the other to arrive and be refused.
  StepFor(3.0f);
  EXPECT_NE(other->GetMotionKind(), bfx::kMotionJumper) << "waits while the link is full";
  EXPECT_TRUE(jumping->HoldJump(true));
  jumping->ReleaseJump();
  EXPECT_FALSE(jumping->IsJumpWaiting(nullptr));
  for (float t = 0.0f; t < 5.0f && jumping->GetMotionKind() == bfx::kMotionJumper; t += 0.05f) Step(0.05f);
  // The landing is near x 1010 and the goal at 1400, so a mover that has landed still has a way to
  // walk and is not idle yet.
  EXPECT_EQ(jumping->GetMotionKind(), bfx::kMotionWalker) << "landed";
  for (float t = 0.0f; t < 5.0f && other->GetMotionKind() != bfx::kMotionJumper; t += 0.05f) Step(0.05f);
  EXPECT_EQ(other->GetMotionKind(), bfx::kMotionJumper) << "the freed link takes the next";
}

}  // namespace
