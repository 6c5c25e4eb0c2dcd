/*
 * Drives a multibody client through frames and checks when its world steps, how far, and what the
 * client sets up and takes down around it. A step is cut into five phases that a frame advances
 * piecemeal, and FinishStep runs whatever is left and puts the phase count back to 0. The step
 * length and the timing record carry over from frame to frame, so the tests on long frames depend
 * on the exact series of frames run before a check. Ball speed serves as the measure of simulated
 * time: gravity adds -0.9492 for a step length of 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/collision/CollisionWorld.h"
#include "engine/physics/solver/MassProperties.h"
#include "engine/physics/sound/PhysicsSoundManager.h"
#include "game/physics/PhysicsSummary.h"
#include "tests/game/physics/multibody/MultibodyFixtures.h"

namespace {

using test::MultibodyScene;
using zyn::MultibodyClient;

// A falling ball that never sleeps, so each step shows in its speed.
zyn::PhysicsBody* FallingBall(zyn::PhysicsWorld& world) {
  // The world must be unlocked here, as AllocBody gives null between the start and the solve of a
  // step and the pointer is used unchecked. Add balls before the frame's first phase.
  zyn::PhysicsBody* body = world.AllocBody();
  zyn::MassProperties mass;
  mass.SetSphere(1.0f, 1.0f);
  body->SetMassProperties(mass);
  body->canSleep = 0;
  return body;
}

// One frame as the in-game frame runs it: 2 phases, one, one, then the rest.
void RunFrame(MultibodyClient& client, float dt) {
  // The three advance calls bring the count to 4, which leaves the fifth phase for FinishStep.
  // That split matters to the timing tests, since the second half of a split step runs in that
  // last part.
  client.BeginFrame();
  client.AdvanceStepPhases(dt, 2);
  client.AdvanceStepPhase(dt);
  client.AdvanceStepPhase(dt);
  client.FinishStep();
}

TEST(MultibodyStepPhases, InitialiseSizesAndTunesTheWorld) {
  MultibodyScene scene;
  const zyn::PhysicsWorld& world = scene.World();
  EXPECT_EQ(world.Settings().bodyCapacity, 600);
  EXPECT_EQ(world.Settings().shapeCapacity, 1900);
  EXPECT_EQ(world.Settings().jointCapacity, 300);
  EXPECT_EQ(world.Settings().contactCapacity, 1200);
  EXPECT_EQ(world.Settings().cacheEntriesPerShape, 15);
  EXPECT_FLOAT_EQ(world.gravity.z, -0.9492f);
  EXPECT_FLOAT_EQ(world.bounceThreshold, 1.6f);
  EXPECT_FLOAT_EQ(world.contactSlop, 1.0f);
  EXPECT_EQ(world.solverIterations, 5);
  EXPECT_EQ(scene.client.StepPhase(), 0);
  // A client that was not initialised has a null world, so FinishStep has to return before it
  // touches one.
  zyn::VN9MultibodyClient fresh;
  EXPECT_EQ(fresh.World(), nullptr);
  fresh.FinishStep();  // before Initialise: nothing to step
  EXPECT_EQ(fresh.StepPhase(), 0);
}

TEST(MultibodyStepPhases, TheGamesCollisionWorldIsTheClientsUntilShutdown) {
  // Held as a reference and compared by address, so the last check proves that Shutdown puts back
  // the very world that stood before Initialise.
  zyn::CollisionWorld& standing = zyn::GetCollisionWorld();
  zyn::VN9MultibodyClient client;
  client.Initialise();
  EXPECT_EQ(&zyn::GetCollisionWorld(), &client.World()->Collision());
  client.Shutdown();
  EXPECT_EQ(&zyn::GetCollisionWorld(), &standing);
}

TEST(MultibodyStepPhases, TheClientMakesTheSoundManagerAndItsContactStepRunsIt) {
  // The manager has to be absent at the start. If one were left standing, the scene's client would
  // not be its maker and the null check after the block would fail.
  ASSERT_EQ(zyn::PhysicsSoundManager::Get(), nullptr);
  {
    MultibodyScene scene;
    zyn::PhysicsSoundManager* sounds = zyn::PhysicsSoundManager::Get();
    ASSERT_NE(sounds, nullptr);
    // This client initialises while a manager already exists, so it is not the maker and its
    // Shutdown must leave the pointer as it was.
    zyn::VN9MultibodyClient second;
    second.Initialise();
    second.Shutdown();
    EXPECT_EQ(zyn::PhysicsSoundManager::Get(), sounds) << "only its maker frees it";
    zyn::PhysicsBody* a = FallingBall(scene.World());
    zyn::PhysicsBody* b = FallingBall(scene.World());
    // The record is allocated by hand, as no contact is simulated here. ContactStep is then called
    // directly, without the phases, and must bring the count from 1 back to 0.
    ASSERT_NE(sounds->AllocRecord(a, b, nullptr), nullptr);
    EXPECT_EQ(sounds->CurrentCount(), 1u);
    scene.client.ContactStep();
    EXPECT_EQ(sounds->CurrentCount(), 0u) << "the frame's records were taken over";
    // A sounding joint's limit arrival reaches the manager through the world's callback.
    zyn::PhysicsJoint* joint = scene.World().AllocJoint();
    joint->SetupHinge(a, b, zyn::Vector3{}, zyn::Vector3{0, 1, 0, 0});
    const int definition = 0;
    ASSERT_TRUE(sounds->RegisterJoint(joint, reinterpret_cast<const zyn::SoundDefinition*>(&definition), 0));
    zyn::JointLimitEvent event{joint, 1.0f, 0, 1};
    ASSERT_NE(scene.World().jointEventCallback, nullptr);
    scene.World().jointEventCallback(&event);
    EXPECT_EQ(sounds->CurrentCount(), 1u);
    // Unregistered while the joint, its world and the local int behind the definition pointer all
    // still exist. The scene goes at the end of this block.
    sounds->UnregisterJoint(joint);
  }
  EXPECT_EQ(zyn::PhysicsSoundManager::Get(), nullptr);
}

// The lock spans several calls: it is on after two phases and after the third, and the fourth
// releases it and counts the step. The fifth moves the count to 5 without another step.
TEST(MultibodyStepPhases, PhasesRunInOrderAndLockTheWorldFromStartToSolve) {
  MultibodyScene scene;
  zyn::PhysicsWorld& world = scene.World();
  zyn::PhysicsBody* ball = FallingBall(world);
  MultibodyClient& client = scene.client;
  client.BeginFrame();
  client.AdvanceStepPhases(1.0f, 2);
  EXPECT_EQ(client.StepPhase(), 2);
  EXPECT_TRUE(world.IsLocked());
  // A locked world refuses new bodies with null, so code that runs between two phases has to
  // expect that from AllocBody.
  EXPECT_EQ(world.AllocBody(), nullptr);
  client.AdvanceStepPhase(1.0f);
  EXPECT_TRUE(world.IsLocked());
  client.AdvanceStepPhase(1.0f);
  EXPECT_FALSE(world.IsLocked());
  EXPECT_EQ(world.StepCount(), 1u);
  EXPECT_NEAR(ball->linearVelocity.z, -0.9492f, 1e-5f);
  client.AdvanceStepPhase(1.0f);
  EXPECT_EQ(client.StepPhase(), 5);
  EXPECT_EQ(client.Timing().splitStepCount, 1u);
  client.AdvanceStepPhase(1.0f);  // all done: nothing
  // Asking for more phases than remain is harmless to the count: seven more at 5 leave it at 5 and
  // add no step.
  client.AdvanceStepPhases(1.0f, 7);
  EXPECT_EQ(world.StepCount(), 1u);
  EXPECT_EQ(client.StepPhase(), 5);
}

// The count alone tells FinishStep whether work is left. At 5 it just resets to 0, while at 0 it
// would run a whole step, so a second FinishStep in the same frame would simulate time again.
TEST(MultibodyStepPhases, FinishStepAfterTheLastPhaseOnlyStartsTheCountAgain) {
  MultibodyScene scene;
  MultibodyClient& client = scene.client;
  client.BeginFrame();
  client.AdvanceStepPhases(1.0f, 5);
  ASSERT_EQ(client.StepPhase(), 5);
  const uint32_t steps = scene.World().StepCount();
  client.FinishStep();
  EXPECT_EQ(client.StepPhase(), 0);
  EXPECT_EQ(scene.World().StepCount(), steps);
}

// The step length is remembered between frames. RunFrame adds 0.5 of gravity and the lone
// FinishStep another 0.5, so the speed equals that of a single step of length 1.
TEST(MultibodyStepPhases, FinishStepFromPhaseZeroRunsAWholeStepWithTheLastLength) {
  MultibodyScene scene;
  zyn::PhysicsBody* ball = FallingBall(scene.World());
  MultibodyClient& client = scene.client;
  RunFrame(client, 0.5f);
  EXPECT_FLOAT_EQ(client.StepDt(), 0.5f);
  client.FinishStep();  // the streaming-only frame: no BeginFrame, no phases
  EXPECT_EQ(scene.World().StepCount(), 2u);
  EXPECT_NEAR(ball->linearVelocity.z, -0.9492f, 1e-5f);
  EXPECT_EQ(client.StepPhase(), 0);
}

// The first two long frames are cut to kLongFrame, which drops time, and the third keeps its full
// length but is simulated in halves. Of 4.5 asked for, about 3.853 is simulated, giving a speed
// near -3.657.
TEST(MultibodyStepPhases, LongFramesRunShortenedThenSplit) {
  MultibodyScene scene;
  zyn::PhysicsBody* ball = FallingBall(scene.World());
  MultibodyClient& client = scene.client;
  std::vector<float> dts;
  std::vector<uint32_t> steps;
  for (int frame = 0; frame < 3; ++frame) {
    // The world's count runs on across frames, so the difference gives the steps of this frame
    // alone.
    const uint32_t before = scene.World().StepCount();
    RunFrame(client, 1.5f);
    dts.push_back(client.StepDt());
    steps.push_back(scene.World().StepCount() - before);
  }
  EXPECT_EQ(dts, (std::vector<float>{MultibodyClient::kLongFrame, MultibodyClient::kLongFrame, 1.5f}));
  EXPECT_EQ(steps, (std::vector<uint32_t>{1, 1, 2}));  // the third as two half steps
  EXPECT_TRUE(client.Timing().splitStep);
  EXPECT_EQ(client.Timing().slowFrames, 3);
  // Two long frames of 1.1764706 and two halves of 0.75 of gravity.
  EXPECT_NEAR(ball->linearVelocity.z, -0.9492f * (2.0f * MultibodyClient::kLongFrame + 1.5f), 1e-4f);
}

// normalTime adds up frame lengths, not frames. With frames of length 1 the two agree: at 19 the
// split holds, and the next frame brings the sum to 20, ends the split and clears slowFrames.
TEST(MultibodyStepPhases, ASplitEndsOnlyWhenTwentyShortFramesHavePassed) {
  MultibodyScene scene;
  MultibodyClient& client = scene.client;
  for (int frame = 0; frame < 3; ++frame) RunFrame(client, 1.5f);
  ASSERT_TRUE(client.Timing().splitStep);
  for (int frame = 0; frame < 19; ++frame) RunFrame(client, 1.0f);
  EXPECT_TRUE(client.Timing().splitStep);
  EXPECT_FLOAT_EQ(client.Timing().normalTime, 19.0f);
  RunFrame(client, 1.0f);
  EXPECT_FALSE(client.Timing().splitStep);
  EXPECT_EQ(client.Timing().slowFrames, 0);
  // A long frame in the middle starts the count again.
  for (int frame = 0; frame < 3; ++frame) RunFrame(client, 1.5f);
  // Ten short frames before the long one and 19 after it make 29 in all, yet the split holds,
  // because the long frame threw the first ten away.
  for (int frame = 0; frame < 10; ++frame) RunFrame(client, 1.0f);
  RunFrame(client, 1.5f);
  for (int frame = 0; frame < 19; ++frame) RunFrame(client, 1.0f);
  EXPECT_TRUE(client.Timing().splitStep);
}

// A costly second half makes the client slower to call a frame long. With about 1.716 as the
// threshold, a frame of 1.6 counts as short, whereas the usual 1.176 would have made it long and
// reset normalTime to 0.
TEST(MultibodyStepPhases, ASlowSecondHalfRaisesTheSplitThreshold) {
  MultibodyScene scene;
  MultibodyClient& client = scene.client;
  for (int frame = 0; frame < 3; ++frame) RunFrame(client, 1.5f);
  ASSERT_TRUE(client.Timing().splitStep);
  // The second half of the next step takes 20000 us (0.6 frames): threshold 0.54 + 1.176.
  client.BeginFrame();
  client.AdvanceStepPhases(1.5f, 4);
  test::ScriptedTick() = 20000;  // phase 4 reads the clock at its start and its end
  client.FinishStep();
  // The scripted tick lives outside this test, so it goes back to 0 before the next frame reads
  // the clock.
  test::ScriptedTick() = 0;
  EXPECT_EQ(client.Timing().lastSecondHalfTime, 20000u);
  RunFrame(client, 1.6f);  // below the raised threshold: counted as a short frame
  EXPECT_FLOAT_EQ(client.Timing().normalTime, 1.6f);
  EXPECT_FLOAT_EQ(client.StepDt(), 1.6f);
}

TEST(MultibodyStepPhases, TheSolverNeverSeesMoreThanTwoFrames) {
  MultibodyScene scene;
  zyn::PhysicsBody* ball = FallingBall(scene.World());
  MultibodyClient& client = scene.client;
  // Two long frames come first because the third is the one that splits. These two are cut to
  // kLongFrame and so would not show the cap of two.
  for (int frame = 0; frame < 2; ++frame) RunFrame(client, 5.0f);
  // Read after the shortened frames, so the difference covers the split frame alone: about -1.898
  // with the cap, where a full length of 5 would give -4.746.
  const float before = ball->linearVelocity.z;
  RunFrame(client, 5.0f);  // split: two halves of min(5, 2)
  EXPECT_NEAR(ball->linearVelocity.z - before, -0.9492f * 2.0f, 1e-4f);
}

TEST(MultibodyStepPhases, TheSummaryCountsSplitStepsAndTeardownCountsLeftovers) {
  MultibodyScene scene;
  zyn::ScopedService<zyn::MultibodySystem> use(zyn::MultibodyClientSlot(), scene.client);
  // Four frames of 1.5 take 1, 1, 2 and 2 steps, which gives the 6 steps and the 2 split ones in
  // the summary.
  for (int frame = 0; frame < 4; ++frame) RunFrame(scene.client, 1.5f);
  const std::string summary = zyn::PhysicsSummaryText();
  // Finding the text at position 0 with a search that starts at 0 is a prefix test. What follows
  // the prefix is left open.
  EXPECT_EQ(summary.rfind("Physics: 0 bodies (0 asleep), 0 shapes, 0 joints, 6 steps (2 split), peak 0 contacts, ", 0), 0u)
      << summary;
  EXPECT_NE(summary.find(" contact messages"), std::string::npos) << "the messages counted since the start";
  EXPECT_EQ(zyn::LogPhysicsLeftovers(), 0u);
  zyn::PhysicsBody* body = scene.World().AllocBody();
  zyn::PhysicsShape* shape = scene.World().AllocShape();
  EXPECT_EQ(zyn::LogPhysicsLeftovers(), 2u);
  // Both are given back while the scene's client still fills the slot, before the fresh one takes
  // its place.
  scene.World().FreeShape(shape);
  scene.World().RemoveBody(body);
  // This client has no world, so the summary and the leftover count must cope with a filled slot
  // whose world is null.
  zyn::VN9MultibodyClient fresh;
  zyn::ScopedService<zyn::MultibodySystem> useFresh(zyn::MultibodyClientSlot(), fresh);
  EXPECT_EQ(zyn::PhysicsSummaryText(), "Physics: no world");
  EXPECT_EQ(zyn::LogPhysicsLeftovers(), 0u);
}

}  // namespace
