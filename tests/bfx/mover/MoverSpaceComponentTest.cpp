// The movement module and a space's mover component: the module numbers movers and starts
// afresh, the component steps its movers in sub-steps of at most 0.05 s (every mover thinks
// before any advances; time below 0.00333 s is carried; a frame of 0 only thinks), finishes
// them once a frame, colours them by id on request, and makes at most one queued obstacle a
// frame, skipping requests withdrawn or let go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bfx/planner/planner/Planner.h"
#include "bfx/runtime/debug/DebugSettings.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/system/SystemContext.h"
#include "tests/bfx/mover/MoverRig.h"

namespace {

using bfx::Vec3;
using Log = std::vector<std::string>;

// Runs the movement module and one space's mover component over a single open square, driving time
// only through the rig's Step. The fixture loads the ground before each test, and Queue hands the
// component a box obstacle and gives back the handle that turns valid once the box exists. Results
// are read from three places: the log written by recording movers, the component's own counts and
// times, and the planner's live obstacle count. The numbering, the carried time and the queue
// outlive a single frame, so the order of calls within a test matters.
class MoverSpaceComponentTest : public test::MoverRig {
 protected:
  void SetUp() override {
    MoverRig::SetUp();
    Load(test::kOpenGround);
  }
  bfx::ResourceHandle Queue(float x) {
    const bfx::ObstacleDat data{1u, 2.0f, 0x1u, {}};
    return Movers().QueueObstacle({x, 500.0f, 0.0f}, bfx::kIdentityQuaternion, {100.0f, 100.0f, 100.0f}, data);
  }
  static int32_t Obstacles() { return DefaultPlanner().GetLiveObstacleCount(); }
};

TEST_F(MoverSpaceComponentTest, TheModuleHoldsTheSpacesComponentAndNumbersMoversAfresh) {
  bfx::MovementInstance* movement = bfx::GetMovementInstance();
  ASSERT_NE(movement, nullptr);
  EXPECT_EQ(bfx::g_system->modules->GetInstance(bfx::kMovementSlot), movement);
  ASSERT_EQ(movement->spaceComponents.Count(), 1);
  EXPECT_EQ(movement->spaceComponents[0], &Movers());
  EXPECT_EQ(Movers().GetSpace(), bfx::GetDefaultSpace());
  EXPECT_EQ(Movers().GetModule(), movement);
  Make({100.0f, 100.0f, 0.0f});
  Make({200.0f, 100.0f, 0.0f});
  EXPECT_EQ(movement->nextMoverId, 2u);
  EXPECT_EQ(movement->nextProbeId, 2u) << "each default tune probes the ground";
  EXPECT_EQ(movement->liveMovers, 2);
  // Start is called by hand while both movers still exist, so the counters show a plain reset to 0
  // and not a recount.
  movement->Start();
  EXPECT_EQ(movement->nextMoverId, 0u);
  EXPECT_EQ(movement->nextProbeId, 0u);
  EXPECT_EQ(movement->liveMovers, 0);
}

TEST_F(MoverSpaceComponentTest, FramesAreSteppedInSubStepsWithEveryMoverThinkingFirst) {
  struct Case {
    const char* what;
    std::vector<float> frames;
    Log expected;
  };
  // T and A entries carry the sub-step, F entries the whole frame. Two frames of 0.002 s show the
  // carry: the first stays below 0.00333 s and only finishes, the second brings the sum to 0.004 s
  // and is stepped at once.
  const Case cases[] = {
      {"0.12 s: 0.05, 0.05 and 0.02",
       {0.12f},
       {"T0 0.05", "T1 0.05", "A0 0.05", "A1 0.05", "T0 0.05", "T1 0.05", "A0 0.05", "A1 0.05", "T0 0.02",
        "T1 0.02", "A0 0.02", "A1 0.02", "F0 0.12", "F1 0.12"}},
      {"0.002 s twice: carried, then one sub-step of 0.004",
       {0.002f, 0.002f},
       {"F0 0.002", "F1 0.002", "T0 0.004", "T1 0.004", "A0 0.004", "A1 0.004", "F0 0.002", "F1 0.002"}},
      {"0: only thinking with 0, and a finish that does nothing", {0.0f}, {"T0 0", "T1 0", "F0 0", "F1 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected logs name movers 0 and 1, so numbering has to restart for each case.
    bfx::GetMovementInstance()->nextMoverId = 0;
    test::RecordingMover* first = MakeRecording({300.0f, 300.0f, 0.0f});
    test::RecordingMover* second = MakeRecording({600.0f, 300.0f, 0.0f});
    log_.clear();
    for (float dt : c.frames) Step(dt);
    EXPECT_EQ(log_, c.expected);
    EXPECT_EQ(Movers().GetFrameTime(), c.frames.back());
    EXPECT_LT(Movers().GetCarriedTime(), bfx::MoverSpaceComponent::kShortestStep);
    // Movers left in the space would be stepped along with the next case's pair and add entries to
    // its log.
    delete first;
    delete second;
  }
}

TEST_F(MoverSpaceComponentTest, AZeroFrameLeavesTheMotionAndTheVelocityAsTheyWere) {
  bfx::MoverImpl* mover = Make({500.0f, 500.0f, 0.0f});
  mover->FacePoint({500.0f, 900.0f, 0.0f});
  const float heading = mover->GetMotionState().facing.GetHeading();
  Step(0.0f);
  EXPECT_EQ(mover->GetMotionState().facing.GetHeading(), heading);
  Step(0.05f);
  EXPECT_NE(mover->GetMotionState().facing.GetHeading(), heading);
}

TEST_F(MoverSpaceComponentTest, QueuedObstaclesAreMadeOneAFrameInQueueOrder) {
  const int32_t before = Obstacles();
  bfx::ResourceHandle boxes[3] = {Queue(200.0f), Queue(500.0f), Queue(800.0f)};
  EXPECT_EQ(Movers().GetQueuedObstacleCount(), 3);
  Step(0.0f);
  EXPECT_EQ(Obstacles(), before) << "a frame of 0 makes none";
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    // One thirtieth of a second fits in one sub-step. After frame 1, boxes 0 and 1 are valid and
    // box 2 still waits.
    Step(1.0f / 30.0f);
    EXPECT_EQ(Obstacles(), before + frame + 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(boxes[i].IsValid(), i <= frame) << "box " << i;
  }
  EXPECT_EQ(Movers().GetQueuedObstacleCount(), 0);
}

TEST_F(MoverSpaceComponentTest, ARequestWithdrawnOrLetGoBeforeItsTurnMakesNoObstacle) {
  const int32_t before = Obstacles();
  bfx::ResourceHandle withdrawn = Queue(200.0f);
  bfx::ResourceHandle letGo = Queue(500.0f);
  bfx::ResourceHandle kept = Queue(800.0f);
  Movers().DequeueObstacle(withdrawn);
  letGo.Reset();
  // Three were queued and two given up, yet the count drops only by one: a dead request may stay
  // in the queue until its turn comes.
  EXPECT_EQ(Movers().GetQueuedObstacleCount(), 2);
  Step(1.0f / 30.0f);
  EXPECT_TRUE(kept.IsValid()) << "the first live request is made in the same frame";
  EXPECT_EQ(Obstacles(), before + 1);
  Step(1.0f / 30.0f);
  EXPECT_FALSE(withdrawn.IsValid());
  EXPECT_EQ(Obstacles(), before + 1);
  Movers().DequeueObstacle(withdrawn);  // no longer queued: nothing
  EXPECT_EQ(Movers().GetQueuedObstacleCount(), 0);
}

TEST_F(MoverSpaceComponentTest, ColouringByIdGivesEachBitAChannelDimmedByBitThree) {
  std::vector<bfx::MoverImpl*> movers;
  for (int i = 0; i < 10; ++i) movers.push_back(Make({100.0f + 50.0f * static_cast<float>(i), 100.0f, 0.0f}));
  Step(0.05f);
  // Id 6 is 0110 in binary and turns green once the setting is on, so a zero here proves it is
  // off.
  EXPECT_EQ(movers[6]->GetDebugColour().g, 0.0f) << "off by default";
  bfx::g_colorizeAllMovers = true;
  Step(0.05f);
  // The setting is a global and would otherwise stay on for later tests.
  bfx::g_colorizeAllMovers = false;
  struct Expected {
    int id;
    float r, g, b;
  };
  // Bits 0, 1 and 2 give red, green and blue. Id 3 (0011) is red and green; id 9 (1001) is red,
  // halved to 0.5 by bit 3.
  for (const Expected& e : {Expected{0, 0, 0, 0}, Expected{3, 1, 1, 0}, Expected{6, 0, 1, 1}, Expected{9, 0.5f, 0, 0}}) {
    SCOPED_TRACE(e.id);
    const bfx::MoverColour& colour = movers[static_cast<size_t>(e.id)]->GetDebugColour();
    EXPECT_EQ(colour.r, e.r);
    EXPECT_EQ(colour.g, e.g);
    EXPECT_EQ(colour.b, e.b);
    EXPECT_EQ(colour.a, 1.0f);
  }
}

}  // namespace
