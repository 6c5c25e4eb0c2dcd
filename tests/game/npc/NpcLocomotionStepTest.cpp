// The NPC locomotion's main step (the body's velocity from the mover or the instance, the
// animation's speed, blend, acceleration and turn-rate variables, the mover's turn in place)
// and its turns (within tolerance, rate-limited, beyond the turn-in-place threshold, free
// turning along the path under root motion).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/math/Quaternion.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcGeometry.h"
#include "game/npc/NpcSeams.h"
#include "tests/game/npc/NpcMoverFixture.h"
#include "tests/game/npc/NpcStepFakes.h"

namespace {

using zyn::Vector3;

constexpr float kDegree = 0.017453292f;

// Runs the locomotion of one NPC against fakes and reads most results the way the animation does,
// as named variables on the body. A test without GiveMover leaves the NPC with only its instance's
// own motion.
class NpcLocomotionStepTest : public test::NpcMoverFixture {
 protected:
  // The 60 is the angle in degrees beyond which a turn in place is asked for; the turning test
  // below relies on it.
  NpcLocomotionStepTest() : NpcMoverFixture("npc turn-in-place-threshold 60\nnpc mover-flags 0x1400\n") {}
  zyn::Instance& Body() { return *npc->instance; }
  // Looks the variable up by name on every call, so it gives the value after the latest step.
  float Var(const char* name) { return zyn::VariableRef(Body().handle, name).GetFloat(); }
  float Heading() { return Body().rotation.z; }

  // The order of these three matters: the network writes to the log and the service slot refers to
  // the network, and members are destroyed in reverse, so each one outlives what uses it.
  test::StepLog log;
  test::StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
};

TEST_F(NpcLocomotionStepTest, WithoutAMoverTheBodysOwnMotionGivesTheSpeedsAndAcceleration) {
  npc->moveAllowed = false;
  // At 0.1 s a frame the body stands at x = 0, 0, 1 and 2. Two frames at rest and two at full
  // speed give the acceleration a clear older and newer half: the mean goes from 0 to 10 within
  // 0.1 s.
  const float speeds[] = {0.0f, 0.0f, 10.0f, 10.0f};
  float x = 0.0f;
  for (float speed : speeds) {
    x += speed * 0.1f;
    Body().position = {x, 0, 0, 0};
    npc->UpdateLocomotion(0.1f);
  }
  EXPECT_NEAR(Var("npc_movespeed_persecond"), 10.0f, 1e-4f);
  // The same speed per tick, at 30 ticks a second.
  EXPECT_NEAR(Var("npc_movespeed"), 10.0f / 30.0f, 1e-5f);
  EXPECT_NEAR(Var("npc_acceleration"), 100.0f, 1e-2f) << "half-speeds 5 + 5 over 0.1 s mean frames";
  EXPECT_NEAR(npc->locomotion.velocityHistory.average.x, (0 + 0 + 10 + 10) / 30.0f / 4.0f, 1e-5f)
      << "the four velocities per tick so far, the window not yet full";
  EXPECT_FLOAT_EQ(npc->locomotion.clock, 0.4f);

  // The body has really moved by 5, but dividing by a zero frame time would give an infinite
  // speed.
  Body().position.x += 5.0f;
  npc->UpdateLocomotion(0.0f);
  EXPECT_FLOAT_EQ(Var("npc_movespeed_persecond"), 0.0f) << "a frame without time has no velocity";
}

TEST_F(NpcLocomotionStepTest, ARunningMoverGivesTheMotionAndTheBlendAlongTheBody) {
  test::FakeMover& mover = GiveMover();
  npc->moveAllowed = npc->moverRunning = true;
  // Differs from the instance's position, so bodyMotion below can only have taken it from the
  // mover.
  mover.position = {7, 8, 9, 0};
  mover.velocity = {0, -50, 0, 0};  // straight ahead of an unturned body
  npc->UpdateLocomotion(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(npc->locomotion.bodyMotion.position.x, 7.0f);
  EXPECT_FLOAT_EQ(Var("npc_moveblend_forward"), 1.0f);
  EXPECT_FLOAT_EQ(Var("npc_moveblend_right"), 0.0f);
  mover.velocity = {50, 0, 0, 0};
  npc->UpdateLocomotion(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(Var("npc_moveblend_right"), 1.0f);
  // Depends on the step before, which left a velocity of 50 along x; that value has to survive.
  mover.velocity = {NAN, 0, 0, 0};
  npc->UpdateLocomotion(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(npc->locomotion.velocity.x, 50.0f) << "a velocity that is not finite keeps the last";
  // A zero velocity has no direction to normalise, so the blend must come out as 0 and not as NaN.
  mover.velocity = {};
  npc->UpdateLocomotion(1.0f / 30.0f);
  EXPECT_FLOAT_EQ(Var("npc_moveblend_forward"), 0.0f) << "no motion, no blend";
  EXPECT_FLOAT_EQ(Var("npc_movespeed"), 0.0f);
}

TEST_F(NpcLocomotionStepTest, TheTurnRateIsTheHeadingChangeAndItsMeanOverFourFrames) {
  // A turn of 0.03 radians over the substituted 0.03 s is one radian a second, or about 57.3
  // degrees; averaged with three empty samples it is about 14.3.
  Body().rotation.z = 0.03f;
  npc->UpdateLocomotion(0.0f);
  EXPECT_NEAR(Var("npc_turnrate"), 0.03f / 0.03f * 57.295776f, 1e-2f) << "a frame without time divides by 0.03";
  EXPECT_NEAR(Var("npc_turnrate_filtered"), 57.295776f / 4.0f, 1e-2f);
  // These three still frames fill the ring of four without pushing the first sample out; the
  // fourth, further down, does that.
  for (int i = 0; i < 3; ++i) npc->UpdateLocomotion(0.1f);
  EXPECT_NEAR(Var("npc_turnrate"), 0.0f, 1e-3f);
  EXPECT_NEAR(Var("npc_turnrate_filtered"), 57.295776f / 4.0f, 1e-2f) << "the first sample is still in the ring";
  npc->UpdateLocomotion(0.1f);
  EXPECT_NEAR(Var("npc_turnrate_filtered"), 0.0f, 1e-3f);
}

TEST_F(NpcLocomotionStepTest, TheMoversTurnInPlaceSetsTheTurnsVariables) {
  test::FakeMover& mover = GiveMover();
  // At 180 degrees a second a quarter turn takes half a second, which is 15 frames at 30 a second.
  npc->locomotion.settings->turnRate = 180.0f;
  npc->moveAllowed = npc->moverRunning = true;
  mover.turnRequested = true;
  mover.turnRequest = 90.0f;
  npc->UpdateLocomotion(1.0f / 30.0f);
  EXPECT_NEAR(Var("npc_turnangle"), 90.0f, 1e-3f);
  EXPECT_NEAR(Var("npc_turnangle_initial"), 90.0f, 1e-3f);
  EXPECT_NEAR(Var("npc_turntime"), 90.0f * 30.0f / 180.0f, 1e-3f) << "frames at the mover's turn rate";
  EXPECT_EQ(npc->locomotion.motion.kind, NpcLocomotion::kFreeMotion) << "no state control took the request";
  // Set by hand, because nothing in this test accepts the request and starts the turn. From here
  // on the new angle must leave the initial one alone.
  npc->locomotion.motion.kind = NpcLocomotion::kTurningInPlace;
  mover.turnRequest = 45.0f;
  npc->UpdateLocomotion(1.0f / 30.0f);
  EXPECT_NEAR(Var("npc_turnangle"), 45.0f, 1e-3f) << "a turn under way only changes its angle";
  EXPECT_NEAR(Var("npc_turnangle_initial"), 90.0f, 1e-3f);
  // Withdrawing the request is enough to end the turn and return to free motion.
  mover.turnRequested = false;
  npc->UpdateLocomotion(1.0f / 30.0f);
  EXPECT_EQ(npc->locomotion.motion.kind, NpcLocomotion::kFreeMotion);
}

TEST_F(NpcLocomotionStepTest, TurnsKeepToTheirToleranceRateAndThreshold) {
  test::FakeMover& mover = GiveMover();
  // The body faces -Y; a point at 10 degrees to its left (heading up) lies at (sin, -cos).
  const auto at = [](float degrees) { return Vector3{std::sin(degrees * kDegree) * 100, -std::cos(degrees * kDegree) * 100, 0, 0}; };

  npc->moveAllowed = npc->moverRunning = true;
  // The answer is about the tolerance and not about arrival: 10 degrees is inside 15, so it is
  // true although the body has turned only 0.1 of the 0.17 radians.
  EXPECT_TRUE(npc->TurnTowards(kNpcSourceTurn, at(10), 0.1f, 1.0f, 15 * kDegree)) << "inside the tolerance";
  EXPECT_NEAR(mover.desiredDirection.x, std::sin(10 * kDegree), 1e-3f) << "the mover's desired direction still turns";
  EXPECT_NEAR(Heading(), 0.1f * 1.0f * 0.0f + std::fmin(10 * kDegree, 0.1f), 1e-3f) << "and the body by the rate-limited source";

  npc->moveAllowed = false;
  // Back to facing -Y, so the angles that follow are again measured from an unturned body.
  Body().rotation.z = 0.0f;
  EXPECT_FALSE(npc->TurnTowards(kNpcSourceTurn, at(30), 0.1f, 1.0f, 0.0f)) << "30 degrees take more than 0.1 rad";
  EXPECT_NEAR(Heading(), 0.1f, 1e-4f) << "a rate-limited step about the up axis";
  // 30 degrees is 0.524 radians. The first call covered 0.1, and the remaining 0.424 is less than
  // the 1.0 this longer step allows.
  EXPECT_TRUE(npc->TurnTowards(kNpcSourceTurn, at(30), 1.0f, 1.0f, 0.0f)) << "the rest fits this step";
  EXPECT_NEAR(Heading(), 30 * kDegree, 1e-3f);

  Body().rotation.z = 0.0f;
  const float before = Heading();
  npc->TurnTowards(kNpcSourceTurn, at(-90), 0.1f, 1.0f, 0.0f);
  EXPECT_NEAR(Var("npc_turnangle"), -90.0f, 0.1f) << "beyond 60 degrees a turn in place is asked for";
  EXPECT_NEAR(Heading(), before - 0.1f, 1e-3f) << "while the body goes on turning at its rate";

  // The direction is almost straight up, so it has no heading in the ground plane and nothing is
  // turned.
  EXPECT_FLOAT_EQ(npc->TurnTowardsDirection({0.00001f, 0, 5, 0}, 1.0f, nullptr, kNpcSourceTurn), 0.0f);
  // Checked before the role changes, so it covers all the turns made so far.
  EXPECT_TRUE(network.sharedFacingModes.empty()) << "only a settled master shares";
  network.masters = true;
  npc->TurnTowardsPoint(at(45), 0.1f, nullptr, kNpcSourceTurn);
  npc->SetTurnAngle(0.5f, false, false);
  // Whole lists are compared, so a second share of the same turn would fail as well as a missing
  // one.
  EXPECT_EQ(network.sharedFacingModes, (std::vector<int32_t>{3}));
  EXPECT_EQ(network.sharedTurnAngles, (std::vector<float>{0.5f}));
  network.masters = false;
  network.role = NpcNetRole::kClient;
  EXPECT_FLOAT_EQ(npc->TurnTowardsPoint(at(45), 1.0f, nullptr, kNpcSourceTurn), 0.0f) << "a client does not turn";
}

TEST_F(NpcLocomotionStepTest, TheMoversLinksStartTheLinkCodeOrHandTheBodyBackToTheMover) {
  // Declared before the service that refers to it, so it is still alive when the slot is restored.
  test::RecordingLinkSteps links;
  zyn::ScopedService<NpcLinkTraversalSteps> useLinks{NpcLinkTraversalStepsSlot(), links};
  test::FakeMover& mover = GiveMover();
  npc->moveAllowed = npc->moverRunning = true;
  mover.traversing = true;
  mover.linkReport.parameter = 0.25f;
  npc->UpdateMotion(1.0f / 30.0f);
  EXPECT_EQ(links.log, (std::vector<std::string>{"jump helper"}));
  EXPECT_FLOAT_EQ(npc->locomotion.bodyMotion.linkParam, 0.25f);
  // Stands for the jump having begun; the mover still reports a link, and without this state the
  // next update could start it again.
  npc->locomotion.motion.kind = NpcLocomotion::kJumpHelper;
  npc->locomotion.stepFlags2 = NpcLocomotion::kLinkStop;
  Body().position = {40, 0, 0, 0};
  npc->UpdateMotion(1.0f / 30.0f);
  EXPECT_EQ(links.log.size(), 1u) << "a jump under way starts no other";
  EXPECT_FLOAT_EQ(mover.position.x, 40.0f) << "while the link stops it, the mover follows the body";

  npc->locomotion.stepFlags2 = 0;
  mover.traversing = false;
  // The mover is no longer on a link and has one ahead with nothing in it. The jump state left
  // from above must give way to free motion, and the link code must not be called.
  mover.pendingLink = true;
  npc->UpdateMotion(1.0f / 30.0f);
  EXPECT_EQ(npc->locomotion.motion.kind, NpcLocomotion::kFreeMotion) << "an empty link ahead is no jump link";
  EXPECT_EQ(links.log.size(), 1u);
}

TEST_F(NpcLocomotionStepTest, TheNextCornersTurnIsEstimatedForTheAnimation) {
  test::FakeMover& mover = GiveMover();
  npc->UpdateUpcomingTurn(1.0f);
  EXPECT_EQ(mover.cornerAsks, 0) << "not without the definition's switch";
  world->data.Data().locomotion.upcomingTurns = 1;
  npc->UpdateUpcomingTurn(1.0f);
  EXPECT_FLOAT_EQ(Var("npc_turntime_upcoming"), 100.0f) << "no corners";

  // 20 ahead along -Y, then a quarter turn to +X: 10 frames at 2 a frame.
  mover.corners = {{0, -20, 0, 0}, {50, -20, 0, 0}};
  // Cleared by hand whenever the mover is given new corners, so the next call does not go by the
  // old ones.
  npc->locomotion.cornerCount = -1;
  npc->UpdateUpcomingTurn(2.0f);
  EXPECT_FLOAT_EQ(Var("npc_turntime_upcoming"), 10.0f);
  EXPECT_NEAR(Var("npc_turnangle_upcoming"), 90.0f, 0.01f);
  EXPECT_FLOAT_EQ(npc->locomotion.pathFacingPoint.y, -20.0f);
  // The 10 frames of travel at a thirtieth of a second each, counted from a clock still at zero.
  EXPECT_NEAR(npc->locomotion.nextCornerQuery, 10.0f * 0.033333335f, 1e-5f) << "asked again on arrival";
  const int asks = mover.cornerAsks;
  npc->UpdateUpcomingTurn(2.0f);
  EXPECT_EQ(mover.cornerAsks, asks) << "not asked again before then";

  mover.corners = {{0, -12, 0, 0}, {-50, -12, 0, 0}};
  // This also lies past the next query time of about 0.33 set above.
  npc->locomotion.clock = 2.0f;  // two seconds since the last turn began
  npc->locomotion.cornerCount = -1;
  npc->UpdateUpcomingTurn(2.0f);
  EXPECT_FLOAT_EQ(Var("npc_turntime_upcoming"), 6.0f);
  EXPECT_NEAR(Var("npc_turnangle_last"), -90.0f, 0.01f) << "a corner inside 10 frames starts its turn";
  // The corner is 12 away at 2 a frame, so 6 frames or 0.2 s, and the turn is dated to the arrival
  // at 2.2 and not to the present.
  EXPECT_NEAR(npc->locomotion.turnStartTime, 2.0f + 6.0f * 0.033333335f, 1e-5f);
}

TEST_F(NpcLocomotionStepTest, TheHeadTracksItsLookTargetWithinTheDefinitionsLimits) {
  NpcLocomotionTuning& tuning = world->data.Data().locomotion;
  tuning.headTracking = 1;
  tuning.headSegment = 0;
  tuning.maxHeadYaw = 60.0f;
  tuning.maxHeadPitch = 30.0f;
  tuning.majorYawChange = 10.0f;
  // Straight ahead of the unturned body, 100 away and 20 up, which makes the pitch about -11.3
  // degrees.
  NpcComponent* watched = world->Spawn(11, {0, -100, 20, 0});
  ASSERT_NE(watched, nullptr);
  npc->SetLookAtTarget(watched->instance, -1, -1);
  // The head tracking takes its time step from here, so one update adds 0.5 to the time since the
  // last major yaw change.
  npc->lastFrameTime = 0.5f;
  npc->UpdateHeadTracking();
  EXPECT_TRUE(zyn::VariableRef(Body().handle, "npcheadtrack_hastarget").GetBool());
  EXPECT_NEAR(Var("npcheadtrack_angletotarget"), 0.0f, 0.01f) << "straight ahead, at its position";
  EXPECT_NEAR(Var("npcheadtrack_vertangletotarget"), -std::atan2(20.0f, 100.0f) / kDegree, 0.05f)
      << "the Euler pitch: looking up is negative";
  EXPECT_FLOAT_EQ(Var("npcheadtrack_timesincemajoryawchange"), 0.5f);

  // Now 90 degrees aside and about 79 degrees up, beyond both limits. The yaw goes from 0 to 60,
  // more than the 10 that count as major, so the timer starts over.
  watched->instance->position = {100, 0, 500, 0};
  npc->UpdateHeadTracking();
  EXPECT_NEAR(Var("npcheadtrack_angletotarget"), 60.0f, 0.01f) << "a quarter turn aside, held to 60";
  EXPECT_NEAR(Var("npcheadtrack_vertangletotarget"), -30.0f, 0.01f);
  EXPECT_FLOAT_EQ(Var("npcheadtrack_timesincemajoryawchange"), 0.0f) << "a major yaw change";

  // Losing the target clears the angles, but the timer reads 10 and not 0, so it does not look
  // like a fresh yaw change.
  npc->SetLookAtTarget(nullptr, -1, -1);
  npc->UpdateHeadTracking();
  EXPECT_FALSE(zyn::VariableRef(Body().handle, "npcheadtrack_hastarget").GetBool());
  EXPECT_FLOAT_EQ(Var("npcheadtrack_angletotarget"), 0.0f);
  EXPECT_FLOAT_EQ(Var("npcheadtrack_timesincemajoryawchange"), 10.0f);
}

TEST_F(NpcLocomotionStepTest, UnderRootMotionTheBodyTurnsFreelyTowardThePathsNextCorner) {
  test::FakeMover& mover = GiveMover();
  npc->locomotion.settings->clientMotion = true;
  npc->locomotion.settings->turnRate = 90.0f;
  npc->moveAllowed = npc->moverRunning = true;
  npc->lastFrameTime = 1.0f / 30.0f;
  // Written directly, so no corners have to be asked of the mover before the body has something to
  // face.
  npc->locomotion.pathFacingPoint = {100, 0, 0, 0};  // a quarter turn up
  ASSERT_TRUE(npc->FreeTurningAllowed());
  // The quarter turn is not made at once: 90 degrees a second over a thirtieth of a second allows
  // 3 degrees.
  npc->SyncInstanceWithMover();
  EXPECT_NEAR(Heading(), 3.0f * kDegree, 1e-4f) << "90 degrees a second for one tick";
  mover.turnRequested = true;
  mover.turning = true;
  EXPECT_FALSE(npc->FreeTurningAllowed()) << "not while the mover turns in place";
  mover.turning = false;
  npc->npcData = nullptr;
  EXPECT_FALSE(npc->FreeTurningAllowed());
}

}  // namespace
