// The walker among neighbours: the pass sides of a head-on meeting, predictive avoidance round a
// neighbour near the goal, flock cohesion, repulsion split by bulk with its side-step, caution
// behind neighbours, stopping short of a blocked goal, the stuck watch and velocity obstacles.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "bfx/mover/core/MoverImpl.h"
#include "bfx/mover/motions/AvoidanceBuffers.h"
#include "bfx/mover/motions/WalkerConstants.h"
#include "bfx/mover/motions/WalkerImpl.h"
#include "bfx/navigator/repulsors/Repulsor.h"
#include "bfx/runtime/debug/DebugSettings.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/resources/Resources.h"
#include "tests/bfx/mover/WalkerRig.h"

namespace {

using bfx::Vec3;
using bfx::WalkerImpl;

// The simulated seconds in one step: a loop capped at 600 steps covers 30 seconds, one capped at
// 400 covers 20.
constexpr float kFrame = 0.05f;
constexpr uint32_t kEveryClass = 0xffffffffu;
/// The rig's unit length and the default clearance radius (0.25 + 0.05 + 0.05 U).
constexpr float kRigUnit = 200.0f;
// 0.35 of the 200 unit length is 70, so two bodies of this size begin to overlap at 140 between
// centres. Many distances below are picked on one side or the other of that 140.
constexpr float kClearance = 70.0f;

// Tests either run whole frames with Step or Think, or call one steering term directly between
// GatherNeighbours and EmptyNeighbours. Neighbours are real movers or plain repulsors from Post.
// Cases in a loop share one space, so whatever a case adds must be gone before the next begins, or
// it would count as a further neighbour.
class WalkerNeighboursTest : public test::WalkerRig {
 protected:
  void SetUp() override {
    WalkerRig::SetUp();
    Load(test::kWideGround);
    tune_.m_faceVelocityWhenAligned = 1;
    // Walker and posts both use the full class mask, so no case depends on class filtering to pick
    // its neighbours.
    tune_.m_avoidMask = kEveryClass;
    tune_.m_avoidCategory = kEveryClass;
  }
  void TearDown() override {
    // These switches are globals that outlive the fixture. Clearing them here also covers a test
    // that a failed ASSERT ended early, so velocity obstacles stay off for the tests that follow.
    bfx::g_enableRvoCalculations = false;
    bfx::g_useRvoSteering = false;
    bfx::g_performRvoHedgehogTest = false;
    // Destroys the posts a test left standing, while the rig's space still exists. Tests that
    // destroy a post themselves pop it from the list first or right after, so none is destroyed
    // twice.
    for (bfx::RepulsorImpl* post : posts_) bfx::DestroyRepulsor(post);
    WalkerRig::TearDown();
  }
  /// A mover at `at` already moving at `velocity` toward `to`.
  WalkerImpl* Moving(const Vec3& at, const Vec3& velocity, const Vec3& to, const bfx::GoalOptions* options = nullptr) {
    bfx::MoverImpl* mover = Make(at);
    WalkerImpl* walker = mover->SwitchToWalker();
    // The walker gets its velocity and matching heading before the route, so it is at speed on its
    // first frame instead of accelerating from rest. The velocity must not be zero, since the
    // heading is its normalized direction.
    walker->TakeOver(velocity, bfx::Vec3Normalize(velocity));
    return Walk(mover, to, nullptr, options);
  }
  /// A plain repulsor of the walker's size standing at `at`.
  bfx::RepulsorImpl* Post(const Vec3& at, float weight = 1.0f, const Vec3& velocity = {0.0f, 0.0f, 0.0f}) {
    bfx::RepulsorImpl* post =
        bfx::CreateRepulsor(at, velocity, {tune_.m_radius, tune_.m_outerPad, tune_.m_innerPad}, 0, 1.0f, kEveryClass);
    EXPECT_NE(post, nullptr);
    post->SetWeight(weight);
    posts_.push_back(post);
    return post;
  }
  // Returns the predictive avoidance term alone, without a full Think. The term reads the gathered
  // neighbours, so it is computed before they are emptied; it is held by value and stays valid
  // afterwards.
  static Vec3 Avoidance(WalkerImpl* walker) {
    walker->GatherNeighbours();
    const Vec3 term = walker->PredictiveAvoidance();
    walker->EmptyNeighbours();
    return term;
  }

  // The posts still alive, newest last. A test that calls DestroyRepulsor on the newest one must
  // also pop it, because TearDown destroys everything still listed.
  std::vector<bfx::RepulsorImpl*> posts_;
};

TEST_F(WalkerNeighboursTest, WalkersMeetingHeadOnAgreeOnOnePassSideAndPassOnOppositeHands) {
  struct Case {
    const char* what;
    float offset;  // the second walker's line, off the first's (U)
    int32_t firstSide;
    int32_t secondSide;
  };
  const Case cases[] = {
      {"on one line: side 1, followed", 0.0f, 1, 1},
      {"off a little: the same number seen from either side", 0.05f * kClearance, 2, 2},
      {"off by half the clearance: each by its own offset", 0.5f * kClearance, 2, 2},
      {"off the other way by half the clearance", -0.5f * kClearance, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float speed = tune_.m_maxSpeed;
    WalkerImpl* first = Moving({500.0f, 1500.0f, 0.0f}, {speed, 0.0f, 0.0f}, {2800.0f, 1500.0f, 0.0f});
    WalkerImpl* second =
        Moving({1500.0f, 1500.0f + c.offset, 0.0f}, {-speed, 0.0f, 0.0f}, {200.0f, 1500.0f + c.offset, 0.0f});
    bfx::MoverImpl* firstMover = first->GetMotionState()->mover;
    bfx::MoverImpl* secondMover = second->GetMotionState()->mover;
    // The order matters: the first walker has published its side on its repulsor before the second
    // thinks. On one shared line there is no offset to choose by, and the second follows that
    // number.
    first->Think(kFrame);
    EXPECT_EQ(firstMover->GetRepulsor()->GetPassSide(), c.firstSide);
    second->Think(kFrame);
    EXPECT_EQ(secondMover->GetRepulsor()->GetPassSide(), c.secondSide);
    // Each steers to its own side of the same number: in the world, away from each other.
    const float firstLateral = first->GetSteeringAcceleration().y;
    const float secondLateral = second->GetSteeringAcceleration().y;
    EXPECT_LT(firstLateral * secondLateral, 0.0f);
    EXPECT_EQ(firstLateral > 0.0f, c.firstSide == 1) << "side 1 is the walker's left";
    delete firstMover;
    delete secondMover;
  }
}

TEST_F(WalkerNeighboursTest, AWalkerNearlyOnAHeadOnNeighboursLineTakesTheSideItPublished) {
  struct Case {
    const char* what;
    float offset;  // the neighbour's line, off the walker's (in its clearances)
    int32_t published;
    int32_t taken;
  };
  // The neighbour's line runs to the walker's right, so left alone the walker passes on its left,
  // side 1. Publishing 2 contradicts that choice and shows which one wins: at 0.05 x 70 = 3.5
  // units off the line the published side does, at 0.2 x 70 = 14 units the walker's own does.
  const Case cases[] = {
      {"nothing published: its own side by the offset", -0.05f, 0, 1},
      {"a side published, the offset under a tenth: followed", -0.05f, 2, 2},
      {"a side published, the offset past a tenth: its own", -0.2f, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bfx::RepulsorImpl* post =
        Post({1900.0f, 1500.0f + c.offset * kClearance, 0.0f}, 1.0f, {-tune_.m_maxSpeed, 0.0f, 0.0f});
    // The side must be on the post before Avoidance runs, as that is when the walker reads it.
    post->SetPassSide(c.published);
    WalkerImpl* walker = Moving({1500.0f, 1500.0f, 0.0f}, {tune_.m_maxSpeed, 0.0f, 0.0f}, {2800.0f, 1500.0f, 0.0f});
    const Vec3 term = Avoidance(walker);
    EXPECT_EQ(walker->GetMotionState()->repulsor->GetPassSide(), c.taken);
    EXPECT_EQ(term.y > 0.0f, c.taken == 1) << "side 1 steers to the walker's left";
    delete walker->GetMotionState()->mover;
    bfx::DestroyRepulsor(post);
    posts_.pop_back();
  }
}

TEST_F(WalkerNeighboursTest, HeadOnWalkersPassWideOfEachOtherAndBothArrive) {
  const Vec3 eastGoal{2700.0f, 1500.0f, 0.0f};
  const Vec3 westGoal{300.0f, 1500.0f, 0.0f};
  const float speed = tune_.m_maxSpeed;
  WalkerImpl* east = Moving(westGoal, {speed, 0.0f, 0.0f}, eastGoal);
  WalkerImpl* west = Moving(eastGoal, {-speed, 0.0f, 0.0f}, westGoal);
  float closest = FLT_MAX;
  for (int i = 0; i < 600 && !(east->IsDone() && west->IsDone()); ++i) {
    Step(kFrame);
    closest = bfx::MinFloat(closest, bfx::Vec3Length(east->GetPosition() - west->GetPosition()));
  }
  EXPECT_TRUE(east->IsDone());
  EXPECT_TRUE(west->IsDone());
  // The bound is 0.9 x 140 = 126 between centres, measured once a frame; a tenth of the combined
  // clearance may be overlapped.
  EXPECT_GT(closest, 0.9f * 2.0f * kClearance) << "they steer round each other, their clearances barely touching";
  EXPECT_LT(bfx::Vec3Length(east->GetPosition() - eastGoal), 0.1f * kRigUnit);
  EXPECT_LT(bfx::Vec3Length(west->GetPosition() - westGoal), 0.1f * kRigUnit);
  delete east->GetMotionState()->mover;
  delete west->GetMotionState()->mover;
}

TEST_F(WalkerNeighboursTest, ANeighbourOnTheGoalCornerIsNotAvoidedButOneJustOffItIs) {
  const Vec3 goal{2000.0f, 1500.0f, 0.0f};
  struct Case {
    const char* what;
    Vec3 at;
    bool avoided;
  };
  // With a radius of 50 the limit is 25 from the goal. The second post is 20 short of it and is
  // left alone. The third is at (1970, 1510), since subtracting -10 adds to y; that is about 31.6
  // away, so it is avoided, and being on the walker's left it pushes toward -y.
  const Case cases[] = {
      {"exactly on the goal", goal, false},
      {"within half its radius of it", goal - Vec3{0.4f * tune_.m_radius, 0.0f, 0.0f}, false},
      {"just off it toward the walker", goal - Vec3{0.6f * tune_.m_radius, -10.0f, 0.0f}, true},
      {"beyond the goal", goal + Vec3{3.0f * tune_.m_radius, 0.0f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bfx::RepulsorImpl* post = Post(c.at);
    WalkerImpl* walker = Moving({1200.0f, 1500.0f, 0.0f}, {tune_.m_maxSpeed, 0.0f, 0.0f}, goal);
    // The goal exemption concerns a walker whose next corner is the goal; with another corner in
    // between, the cases would not exercise it.
    ASSERT_TRUE(walker->IsNextCornerGoal());
    const Vec3 term = Avoidance(walker);
    EXPECT_EQ(bfx::Vec3Length(term) > 0.0f, c.avoided);
    if (c.avoided) {
      EXPECT_NEAR(bfx::Vec3Length(term), 3.0f * tune_.m_pathAcc * 0.5f, 1e-2f) << "three path accelerations, shared";
      EXPECT_LT(term.y, 0.0f) << "away from the neighbour's side";
    }
    delete walker->GetMotionState()->mover;
    bfx::DestroyRepulsor(post);
    posts_.pop_back();
  }
}

TEST_F(WalkerNeighboursTest, AGoalNeighbourSmallerThanTheDesiredStopDistanceIsLeftToWait) {
  const Vec3 goal{2000.0f, 1500.0f, 0.0f};
  // The post is at (1960, 1510), about 41 from the goal and so outside the half radius of 25 that
  // would exempt it anyway. The stop distance alone decides: at 0 the post is avoided, at 3 x 70 =
  // 210 it is not. One post serves both rounds and is left to TearDown.
  Post(goal - Vec3{0.8f * tune_.m_radius, -10.0f, 0.0f});
  bfx::GoalOptions options;
  for (const float desired : {0.0f, 3.0f * kClearance}) {
    SCOPED_TRACE(desired);
    options.m_desiredStopDist = desired;
    WalkerImpl* walker = Moving({1200.0f, 1500.0f, 0.0f}, {tune_.m_maxSpeed, 0.0f, 0.0f}, goal, &options);
    EXPECT_EQ(bfx::Vec3Length(Avoidance(walker)) > 0.0f, desired == 0.0f);
    delete walker->GetMotionState()->mover;
  }
}

TEST_F(WalkerNeighboursTest, FlockMatesPullHarderTheFartherTheyAreAndOthersNotAtAll) {
  const Vec3 at{1500.0f, 1500.0f, 0.0f};
  struct Case {
    const char* what;
    float share;  // of the flock radius
    int32_t group;
    float pull;  // of the flock acceleration
  };
  // Inside the flock radius the pull grows linearly with distance: at 0.3 of the radius it is 0.3
  // of the flock acceleration, at 0.9 it is 0.9. Past the radius it drops to zero instead of
  // staying at its peak.
  const Case cases[] = {
      {"close by", 0.3f, 7, 0.3f},        {"half way out", 0.5f, 7, 0.5f},     {"near the edge", 0.9f, 7, 0.9f},
      {"past the radius", 1.1f, 7, 0.0f}, {"of another flock", 0.5f, 8, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bfx::MoverImpl* mate = Make(at + Vec3{c.share * tune_.m_flockRadius, 0.0f, 0.0f});
    mate->SetFlockGroup(c.group);
    WalkerImpl* walker = Moving(at, {tune_.m_maxSpeed, 0.0f, 0.0f}, {2800.0f, 1500.0f, 0.0f});
    // The group is set before the neighbours are gathered and the pull is computed; the mate in
    // group 8 then shows that nearness without a shared group gives no pull.
    walker->GetMotionState()->mover->SetFlockGroup(7);
    walker->GatherNeighbours();
    const Vec3 pull = walker->FlockCohesion();
    walker->EmptyNeighbours();
    EXPECT_NEAR(pull.x, c.pull * tune_.m_flockAcc, 1e-2f * tune_.m_flockAcc);
    EXPECT_NEAR(pull.y, 0.0f, 1e-3f);
    delete walker->GetMotionState()->mover;
    delete mate;
  }
}

TEST_F(WalkerNeighboursTest, RepulsionIsSplitByBulkAndScaledAndHeadingIntoANeighbourSideSteps) {
  const Vec3 at{1500.0f, 1500.0f, 0.0f};
  // 130 apart: 10 inside the combined clearance of 140, at the soft part's full strength.
  const Vec3 neighbourAt = at + Vec3{130.0f, 0.0f, 0.0f};
  struct Case {
    const char* what;
    float weight;
    float factor;
    float share;
  };
  // The walker's share is the neighbour's weight over the sum of both, times the neighbour's
  // factor, with the walker weighing 1: 1/2 = 0.5, 9/10 = 0.9, and 1/2 x 0.5 = 0.25.
  const Case cases[] = {
      {"a neighbour as heavy", 1.0f, 1.0f, 0.5f},
      {"a neighbour nine times heavier", 9.0f, 1.0f, 0.9f},
      {"a neighbour with a halved repulsion scale", 1.0f, 0.5f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bfx::RepulsorImpl* post = Post(neighbourAt, c.weight);
    post->SetFactor(c.factor);
    WalkerImpl* walker = Moving(at, {0.6f * tune_.m_maxSpeed, 0.0f, 0.0f}, {2800.0f, 1500.0f, 0.0f});
    walker->GatherNeighbours();
    // The expected push below is for a single neighbour, so a second one would spoil the figures.
    ASSERT_EQ(walker->GetNeighbours().Count(), 1);
    Vec3 sideStep{};
    const Vec3 push = walker->Repulsion(true, &sideStep);
    Vec3 none{};
    // Same neighbours, side-step not allowed: the output must stay zero. Both calls have to come
    // before the neighbours are emptied.
    walker->Repulsion(false, &none);
    walker->EmptyNeighbours();
    // The walker moves into the still neighbour: damping 0.7 sqrt(k) (0 - v) . u adds to the push.
    const float stiffness = tune_.m_pushProfile[1] / tune_.m_outerPad;
    const float damping = 0.7f * std::sqrt(stiffness) * 0.6f * tune_.m_maxSpeed;
    // The share scales the spring and the damping alike. The post is still and the walker closes
    // at 0.6 of full speed, so damping adds to the push; the side-step is then 0.7 of this sum.
    const float expected = (tune_.m_pushProfile[1] + damping) * c.share;
    EXPECT_NEAR(push.x, -expected, 1e-2f * expected);
    EXPECT_NEAR(std::fabs(sideStep.y), 0.7f * expected, 1e-2f * expected) << "across the push";
    EXPECT_NEAR(sideStep.x, 0.0f, 1e-3f);
    EXPECT_TRUE(bfx::walker::IsZero(none)) << "no side-step when not allowed";
    delete walker->GetMotionState()->mover;
    bfx::DestroyRepulsor(post);
    posts_.pop_back();
  }
}

TEST_F(WalkerNeighboursTest, CautionSlowsForANeighbourAheadButNotForOneBehind) {
  tune_.m_cautionSpeedX = 0.5f;
  struct Case {
    const char* what;
    float x;
    float factor;
  };
  // Both posts are 200 from the walker, so the direction alone makes the difference.
  for (const Case& c : {Case{"ahead", 1700.0f, 0.5f}, Case{"behind", 1300.0f, 1.0f}}) {
    SCOPED_TRACE(c.what);
    Post({c.x, 1500.0f, 0.0f});
    WalkerImpl* walker = Moving({1500.0f, 1500.0f, 0.0f}, {tune_.m_maxSpeed, 0.0f, 0.0f}, {2800.0f, 1500.0f, 0.0f});
    bfx::MotionState* state = walker->GetMotionState();
    // Starting from 1 makes the result readable: 0.5 can come only from the caution, and 1 means
    // it left the factor alone.
    state->walkingSpeedFactor = 1.0f;
    walker->GatherNeighbours();
    walker->CautionForNeighbours();
    walker->EmptyNeighbours();
    EXPECT_EQ(state->walkingSpeedFactor, c.factor);
    delete state->mover;
    bfx::DestroyRepulsor(posts_.back());
    posts_.pop_back();
  }
}

TEST_F(WalkerNeighboursTest, AWalkerBehindASlowNeighbourOnItsGoalStopsShortAndEndsItsWalk) {
  const Vec3 goal{2000.0f, 1500.0f, 0.0f};
  const Vec3 blocker = goal - Vec3{100.0f, 0.0f, 0.0f};
  struct Case {
    const char* what;
    uint8_t skip;
  };
  for (const Case& c : {Case{"stopping for it", 0}, Case{"told to skip the neighbour stop", 1}}) {
    SCOPED_TRACE(c.what);
    // The post stands 100 before the goal, less than the combined clearance of 140, so the walker
    // cannot stand on the goal without overlapping it. By the bulk split, a weight of a million
    // leaves practically the whole repulsion to the walker.
    bfx::RepulsorImpl* post = Post(blocker, 1.0e6f);
    bfx::GoalOptions options;
    options.m_skipNeighbourStop = c.skip;
    bfx::MoverImpl* mover = Make({600.0f, 1500.0f, 0.0f});
    WalkerImpl* walker = Walk(mover, goal, nullptr, &options);
    bool stopped = false;
    for (int i = 0; i < 400 && !walker->IsDone(); ++i) {
      walker->GatherNeighbours();
      // Asks for the stop directly, with its own gathered neighbours, ahead of the frame. Once it
      // has answered yes, the short circuit skips further calls and Step alone carries the walk to
      // its end.
      stopped = stopped || walker->StopForNeighbour(walker->IsFinalLeg() != 0);
      walker->EmptyNeighbours();
      Step(kFrame);
    }
    EXPECT_EQ(stopped, c.skip == 0);
    if (c.skip == 0) {
      EXPECT_TRUE(walker->IsDone()) << "the walk ends short of the goal";
      EXPECT_GT(bfx::Vec3Length(mover->GetPosition() - goal), 0.1f * kRigUnit);
      EXPECT_GT(bfx::Vec3Length(mover->GetPosition() - blocker), 2.0f * tune_.m_radius);
    }
    delete mover;
    bfx::DestroyRepulsor(post);
    posts_.pop_back();
  }
}

TEST_F(WalkerNeighboursTest, TheStuckTimeRunsOnOnlyWhileANeighbourBlocksTheWay) {
  struct Case {
    const char* what;
    bool blocker;
    float after;
  };
  for (const Case& c : {Case{"a neighbour in the way", true, 3.0f}, Case{"a clear way", false, 0.0f}}) {
    SCOPED_TRACE(c.what);
    if (c.blocker) Post({1600.0f, 1500.0f, 0.0f});
    WalkerImpl* walker = Moving({1500.0f, 1500.0f, 0.0f}, {tune_.m_maxSpeed, 0.0f, 0.0f}, {2800.0f, 1500.0f, 0.0f});
    bfx::MotionState* state = walker->GetMotionState();
    // A preset time separates the outcomes after a single Think: still exactly 3 with a post 100
    // ahead, back to 0 when the way is clear. Think itself adds no frame time to it here.
    state->stuckTime = 3.0f;
    walker->Think(kFrame);
    EXPECT_EQ(state->stuckTime, c.after);
    delete state->mover;
    if (c.blocker) {
      bfx::DestroyRepulsor(posts_.back());
      posts_.pop_back();
    }
  }
}

TEST_F(WalkerNeighboursTest, VelocityObstaclesSteerTowardTheFreeHeadingOnlyBehindTheirSwitches) {
  Post({1800.0f, 1520.0f, 0.0f});
  WalkerImpl* walker = Moving({1500.0f, 1500.0f, 0.0f}, {tune_.m_maxSpeed, 0.0f, 0.0f}, {2800.0f, 1500.0f, 0.0f});
  walker->Think(kFrame);
  EXPECT_EQ(walker->GetAvoidanceData(), nullptr) << "off by default: nothing computed";
  // The switches go on after the Think that proved nothing is computed without them. They stay on
  // to the end of the test, and TearDown clears them.
  bfx::g_enableRvoCalculations = true;
  bfx::g_useRvoSteering = true;
  bfx::g_performRvoHedgehogTest = true;
  walker->GatherNeighbours();
  // Needs the gathered neighbours and fills the avoidance data that the steering below reads, so
  // the three calls keep this order.
  walker->ComputeVelocityObstacles();
  ASSERT_NE(walker->GetAvoidanceData(), nullptr);
  EXPECT_GT(walker->GetAvoidanceData()->sectors.Count(), 0) << "the neighbour ahead blocks headings";
  EXPECT_EQ(walker->GetAvoidanceData()->quills.Count(), 72) << "the check samples every 5 degrees";
  const Vec3 push = walker->VelocityObstacleSteering();
  walker->EmptyNeighbours();
  EXPECT_NEAR(bfx::Vec3Length(push), 3.0f * tune_.m_pathAcc, 1e-2f) << "a blocked straight ahead pushes in full";
  EXPECT_LT(push.y, 0.0f) << "away from the neighbour, which stands to the left";
  EXPECT_NEAR(push.x, 0.0f, 1e-3f);
}

TEST_F(WalkerNeighboursTest, ANeighbourOffTheCorridorCountsOnlyWithinBothClearancesAlongTheNormal) {
  struct Case {
    const char* what;
    float height;
    bool taken;
  };
  // On flat ground the normal is vertical, and the limit is 2 x 70 = 140. A post 126 up still
  // counts, one 154 up does not, though both are 100 ahead in plan.
  const Case cases[] = {
      {"level with the walker", 0.0f, true},
      {"a little above", 0.9f * 2.0f * kClearance, true},
      {"a storey above", 1.1f * 2.0f * kClearance, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bfx::RepulsorImpl* post = Post({1600.0f, 1500.0f, c.height});
    WalkerImpl* walker = Moving({1500.0f, 1500.0f, 0.0f}, {tune_.m_maxSpeed, 0.0f, 0.0f}, {2800.0f, 1500.0f, 0.0f});
    walker->GatherNeighbours();
    EXPECT_EQ(walker->GetNeighbours().Count(), c.taken ? 1 : 0);
    walker->EmptyNeighbours();
    EXPECT_EQ(walker->GetNeighbours().Count(), 0) << "emptied after the step";
    delete walker->GetMotionState()->mover;
    bfx::DestroyRepulsor(post);
    posts_.pop_back();
  }
}

TEST_F(WalkerNeighboursTest, AMoverOnTheUndersideOfAThinSurfaceIsIgnoredOnlyWhenTheTuneSaysSo) {
  struct Case {
    const char* what;
    const char* area;  // a shelf 100 above the ground, off the walker's corridor
    uint8_t ignore;
    bool taken;
  };
  // Wound clockwise seen from above, the shelf faces down: a ceiling.
  const Case cases[] = {
      {"a ceiling walker, not ignored", "area 1550,1400,100 1550,1600,100 1750,1600,100 1750,1400,100", 0, true},
      {"a ceiling walker, ignored", "area 1550,1400,100 1550,1600,100 1750,1600,100 1750,1400,100", 1, false},
      {"a shelf walker facing up", "area 1550,1400,100 1750,1400,100 1750,1600,100 1550,1600,100", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The shelf must be in the space before the upper mover is made, or there would be nothing at
    // height 100 for it to stand on. At 100 it is inside the combined clearance of 140, so height
    // alone does not rule that mover out.
    bfx::ResourceHandle shelf = Add(ImageOf(
        packer::WriteNavMesh(Source(std::string("tile layer 0 clearance 40 parameters 0 50\n") + c.area + "\n"),
                             packer::WordOrder::kLittle),
        packer::WordOrder::kLittle));
    bfx::MoverImpl* above = Make({1600.0f, 1500.0f, 100.0f});
    // Had the mover settled on the ground, it would face the same way as the walker and the case
    // would test nothing, so the test stops here.
    ASSERT_NEAR(above->GetSurfacePosition().z, 100.0f, 1.0f) << "stands on the shelf";
    tune_.m_ignoreOppositeSurface = c.ignore;
    WalkerImpl* walker = Moving({1500.0f, 1500.0f, 0.0f}, {tune_.m_maxSpeed, 0.0f, 0.0f}, {2800.0f, 1500.0f, 0.0f});
    walker->GatherNeighbours();
    EXPECT_EQ(walker->GetNeighbours().Count(), c.taken ? 1 : 0);
    walker->EmptyNeighbours();
    delete walker->GetMotionState()->mover;
    delete above;
    // The movers are deleted before the shelf one of them stood on. A frame is then stepped before
    // the next case adds its own shelf in the same place.
    bfx::RemoveResource(&shelf);
    Step(kFrame);
  }
}

}  // namespace
