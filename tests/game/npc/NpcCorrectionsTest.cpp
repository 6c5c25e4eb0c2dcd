// The one writer of an NPC's transform: the correction log's permission rule over the motion
// sources, its change records, the client that corrects nothing, the body following its mover
// (plainly and under root motion), the ground follow, the motion handed back after physics and
// the player's turns of a held NPC.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Quaternion.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/locomotion/NpcAnimationModes.h"
#include "game/npc/locomotion/NpcBodyTurnsInstall.h"
#include "game/npc/locomotion/NpcGroundProbes.h"
#include "game/player/services/objects/NpcBodyTurns.h"
#include "game/player/services/objects/SeizeNpcReactions.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "game/npc/locomotion/NpcInstanceStep.h"
#include "game/npc/locomotion/NpcProxyPushes.h"
#include "tests/game/npc/NpcMoverFixture.h"
#include "tests/support/InstanceFrameFakes.h"
#include "tests/game/npc/NpcStepFakes.h"

namespace {

using zyn::Vector3;

constexpr float kHalfPi = 1.5707964f;

// Gives the same answer for whichever instance is asked about. The fields are public so that a
// test can change a mode between two calls. Both start at 0, the mode under which the permission
// table below refuses a source only because of the running mover.
class ScriptedModes final : public NpcAnimationModes {
 public:
  uint8_t PositionMode(const zyn::Instance&) override { return position; }
  uint8_t RotationMode(const zyn::Instance&) override { return rotation; }
  uint8_t position = 0;
  uint8_t rotation = 0;
};

// The two settings passed to the base are the numbers behind the ground follow test: a speed of 60
// a second gives steps of 2 in a thirtieth of a second, and a threshold of 100 puts the fall at
// 1.25 times that, 125.
class NpcCorrectionsTest : public test::NpcMoverFixture {
 protected:
  NpcCorrectionsTest() : NpcMoverFixture("npc fall-threshold 100\nnpc ground-follow-speed 60\n") {}
  zyn::Instance& Body() { return *npc->instance; }
  void RootMotion(bool on) { npc->locomotion.settings->clientMotion = on; }

  // Members are built in the order they are declared and destroyed in reverse. The modes must
  // therefore stand before the scoped service that refers to them, and likewise the log before the
  // network and the network before its own service.
  ScriptedModes modes;
  zyn::ScopedService<NpcAnimationModes> useModes{NpcAnimationModesSlot(), modes};
  test::StepLog log;
  test::StationNetwork network{log};
  zyn::ScopedService<NpcNetwork> useNetwork{NpcNetworkSlot(), network};
};

TEST_F(NpcCorrectionsTest, ThePermissionRuleWeighsTheSourceTheMoverAndTheAnimationsModes) {
  GiveMover();
  struct Case {
    bool rootMotion;
    // Sets moveAllowed and moverRunning together, so a row with false here has neither of them.
    bool moverDrives;
    uint8_t positionMode;
    uint32_t source;
    bool allowed;
    const char* what;
  };
  // Each row is a question about position; rotation stays at mode 0 throughout the loop. Rows in
  // pairs differ in one column, so the pair shows what that column decides. The mover under mode
  // 4, for example, is allowed without root motion and refused with it.
  const Case cases[] = {
      {false, false, 0, kNpcSourceTurn, true, "no restriction"},
      {false, true, 0, kNpcSourceTurn, false, "the running mover owns the body"},
      {false, true, 0, kNpcSourceRateLimitedTurn, true, "only the turn source gives way to the mover"},
      {false, false, 2, kNpcSourceTurn, false, "mode 2 refuses the turn source"},
      {false, false, 2, kNpcSourceProxy, true, "mode 2 refuses nothing else"},
      {false, false, 3, kNpcSourceGroundFollow, true, "mode 3 keeps the ground follow"},
      {false, false, 3, kNpcSourceShared + 4, true, "and the shared sources"},
      {false, false, 3, kNpcSourceSnapFacing, false, "but not the snapping facing"},
      {false, false, 3, kNpcSourceMarkupSegment, true, "link traversals always drive"},
      {false, false, 4, kNpcSourceProxy, false, "mode 4 keeps the turn source only"},
      {false, false, 4, kNpcSourceMover, true, "the mover drives without root motion"},
      {true, false, 4, kNpcSourceMover, false, "under root motion the mover obeys the mode"},
      {true, false, 0, kNpcSourceMover, true, "and is allowed under mode 0"},
      {true, false, 4, kNpcSourcePlannerClamp, true, "the clamp always drives"},
  };
  // The three settings a row depends on are all written again on each pass, so no row inherits
  // anything from the one before it.
  for (const Case& c : cases) {
    RootMotion(c.rootMotion);
    npc->moveAllowed = npc->moverRunning = c.moverDrives;
    modes.position = c.positionMode;
    // The last argument chooses the question: false asks about position and true about rotation.
    EXPECT_EQ(NpcCorrectionLog::Allows(*npc, c.source, false), c.allowed) << c.what;
    EXPECT_TRUE(NpcCorrectionLog::Allows(*npc, kNpcSourceMarkupSegment, true)) << c.what;
  }
  // Assigning a fresh value resets both modes inside the same object, so the service registered by
  // the fixture goes on reading from it.
  modes = {};
  modes.rotation = NpcAnimationModes::kTurnSourceOnly;
  EXPECT_TRUE(NpcCorrectionLog::Allows(*npc, kNpcSourceSurface, false)) << "position and rotation have their own modes";
  // The same source and the same modes as the line above, but now the rotation mode is consulted,
  // and it admits the turn source alone.
  EXPECT_FALSE(NpcCorrectionLog::Allows(*npc, kNpcSourceSurface, true));
}

TEST_F(NpcCorrectionsTest, AnAppliedCorrectionBooksItsChangeAndARefusedOneLeavesTheBody) {
  // Written straight to the body, not through a correction. The change booked next is still 12 -
  // 10 = 2, so it is measured from where the body stands when it is corrected.
  Body().position = {10, 0, 5, 0};
  EXPECT_TRUE(npc->CorrectPosition({12, 1, 5, 0}, kNpcSourceGroundFollow, "ground"));
  EXPECT_FLOAT_EQ(Body().position.x, 12.0f);
  const NpcMotionChange& change = npc->locomotion.corrections.Change(kNpcSourceGroundFollow);
  EXPECT_FLOAT_EQ(change.position.x, 2.0f);
  EXPECT_FLOAT_EQ(change.position.y, 1.0f);
  EXPECT_STREQ(change.label, "ground");

  // This source lies 3 above the first shared one, and its change is read back from the first
  // shared record: 13 - 12 = 1.
  EXPECT_TRUE(npc->CorrectPosition({13, 1, 5, 0}, kNpcSourceShared + 3, nullptr));
  EXPECT_FLOAT_EQ(npc->locomotion.corrections.Change(kNpcSourceShared).position.x, 1.0f)
      << "every source from 16 up shares one record";

  // From here on position is restricted while rotation is still free. The refused call must return
  // false and leave x at the 13 of the last accepted correction.
  modes.position = NpcAnimationModes::kTurnSourceOnly;
  EXPECT_FALSE(npc->CorrectPosition({50, 0, 0, 0}, kNpcSourceProxy, nullptr));
  EXPECT_FLOAT_EQ(Body().position.x, 13.0f);

  modes.rotation = NpcAnimationModes::kNoTurnSource;
  EXPECT_FALSE(npc->AddYaw(1.0f, kNpcSourceTurn));
  // The result is 0.5 and not 1.5, which shows that the refused yaw above left nothing behind.
  // This mode turns away the turn source but lets its rate limited sibling through.
  EXPECT_TRUE(npc->AddYaw(0.5f, kNpcSourceRateLimitedTurn));
  EXPECT_FLOAT_EQ(Body().rotation.z, 0.5f);
  EXPECT_FLOAT_EQ(npc->locomotion.corrections.Change(kNpcSourceRateLimitedTurn).rotation.z, 0.5f);
  zyn::Quaternion quarter = zyn::Quaternion::FromAxisAngle({0, 0, 1, 0}, kHalfPi);
  // A rotation correction sets the facing outright, where AddYaw adds to it: the body ends at a
  // quarter turn, not at a quarter turn plus the earlier 0.5. The quaternion is converted to Euler
  // angles on the way, hence the tolerance.
  npc->CorrectRotation(quarter, kNpcSourceSnapFacing, "snap");
  EXPECT_NEAR(Body().rotation.z, kHalfPi, 1e-4f);
  EXPECT_EQ(Body().rotation.order, zyn::kEulerOrderDefault) << "kept in the instance's order";
}

TEST_F(NpcCorrectionsTest, OnANetworkClientNoCorrectionTouchesTheBody) {
  network.role = NpcNetRole::kClient;
  Body().position = {1, 2, 3, 0};
  // On a client the return value does not mean that the body moved. A position correction answers
  // true and AddYaw answers false, yet both leave the body alone.
  EXPECT_TRUE(npc->CorrectPosition({9, 9, 9, 0}, kNpcSourceActionGraph, nullptr)) << "the client flag";
  npc->CorrectEulerRotation({0, 0, 1, zyn::kEulerOrderDefault}, kNpcSourceActionGraph, nullptr);
  npc->CorrectRotation(zyn::Quaternion::FromAxisAngle({0, 0, 1, 0}, 1.0f), kNpcSourceActionGraph, nullptr);
  EXPECT_FALSE(npc->AddYaw(1.0f, kNpcSourceActionGraph));
  InstallNpcBodyTurns();
  // The player's turn takes its own route to the body, so it is checked as well: a requested yaw
  // of 2 must leave the rotation at 0.
  zyn::GetSeizeNpcReactions().Turn(Body(), {0, 0, 2, zyn::kEulerOrderDefault});
  EXPECT_FLOAT_EQ(Body().position.x, 1.0f);
  EXPECT_FLOAT_EQ(Body().rotation.z, 0.0f);
  EXPECT_EQ(npc->locomotion.corrections.Change(kNpcSourceActionGraph).label, nullptr);
}

TEST_F(NpcCorrectionsTest, AFrameStagesMotionIsBookedToItsSourceOrTakenBack) {
  Body().position = {10, 0, 0, 0};
  // Correcting the body to the place it already has moves nothing, but it gives the log a last
  // known place of 10. The stage's motion is measured from there.
  EXPECT_TRUE(npc->CorrectPosition({10, 0, 0, 0}, kNpcSourceGroundFollow, nullptr)) << "the log's last place";
  Body().position = {14, 2, 0, 0};  // the animation's root motion
  Body().rotation.z = 0.25f;
  // The call names no NPC. It compares the body with the log's last sample and books the
  // difference, here 14 - 10 = 4 and 2 - 0 = 2, and the new place becomes the sample for the next
  // stage.
  NpcComponent::AttributeStageMotion(kNpcSourceTurn, "Animation");
  const NpcCorrectionLog& log = npc->locomotion.corrections;
  EXPECT_FLOAT_EQ(log.Change(kNpcSourceTurn).position.x, 4.0f);
  EXPECT_FLOAT_EQ(log.Change(kNpcSourceTurn).position.y, 2.0f);
  EXPECT_FLOAT_EQ(Body().position.x, 14.0f) << "an allowed source keeps its motion";

  modes.position = NpcAnimationModes::kTurnSourceOnly;  // physics may not move the body now
  Body().position = {30, 2, 0, 0};
  // The refused move to 30 is undone by returning to the last sample, (14, 2), which the animation
  // stage above left behind.
  NpcComponent::AttributeStageMotion(kNpcSourceShared, "Multibody_UpdateInstancesFromBodies");
  EXPECT_FLOAT_EQ(Body().position.x, 14.0f) << "a refused source leaves the NPC where it was before the stage";
  EXPECT_FLOAT_EQ(Body().position.y, 2.0f);
  EXPECT_FLOAT_EQ(log.Change(kNpcSourceShared).position.x, 0.0f) << "nothing booked";

  modes.position = 0;
  // The booked change is 15 - 14 = 1, so the refused stage before it did not shift the sample to
  // 30.
  Body().position = {15, 2, 0, 0};
  NpcComponent::AttributeStageMotion(kNpcSourceShared + 5, "physics");
  EXPECT_FLOAT_EQ(log.Change(kNpcSourceShared).position.x, 1.0f) << "sources from 16 up share one record";

  // Only rotation is refused here. The yaw of 1.0 goes back to 0.25, the value sampled when the
  // first animation stage was attributed.
  modes.rotation = NpcAnimationModes::kNoTurnSource;
  Body().rotation.z = 1.0f;
  NpcComponent::AttributeStageMotion(kNpcSourceTurn, "Animation");
  EXPECT_FLOAT_EQ(Body().rotation.z, 0.25f) << "the turn goes back to the last sampled rotation";

  network.role = NpcNetRole::kClient;
  // This mode would refuse the shared source and pull the body back to 15. That it stays at 90
  // shows that the client role takes precedence over the mode.
  modes.position = NpcAnimationModes::kTurnSourceOnly;
  Body().position = {90, 0, 0, 0};
  NpcComponent::AttributeStageMotion(kNpcSourceShared, "physics");
  EXPECT_FLOAT_EQ(Body().position.x, 90.0f) << "on a client nothing is sampled or taken back";
}

TEST_F(NpcCorrectionsTest, APlayersTurnOfAHeldNpcGoesThroughItsMotionSources) {
  zyn::LeastNpcBodyTurns least;
  zyn::ScopedService<zyn::NpcBodyTurns> restore{zyn::NpcBodyTurnsSlot(), least};
  InstallNpcBodyTurns();
  modes.rotation = NpcAnimationModes::kTurnSourceOnly;
  zyn::GetSeizeNpcReactions().Turn(Body(), {0, 0, 2, zyn::kEulerOrderDefault});
  EXPECT_FLOAT_EQ(Body().rotation.z, 0.0f) << "the seize's source is refused under mode 4";
  modes.rotation = 0;
  // The same turn is asked for twice and only the mode differs. The change is booked under the
  // seize's own source, so the usual permission rule decides whether the player may turn the NPC.
  zyn::GetSeizeNpcReactions().Turn(Body(), {0, 0, 2, zyn::kEulerOrderDefault});
  EXPECT_FLOAT_EQ(Body().rotation.z, 2.0f);
  EXPECT_FLOAT_EQ(npc->locomotion.corrections.Change(zyn::kSeizeTurnSource).rotation.z, 2.0f);
}

TEST_F(NpcCorrectionsTest, TheBodyTakesTheRunningMoversPlaceAndHeadingAndKeepsItsOwnLowerHeight) {
  GiveMover();
  npc->moveAllowed = npc->moverRunning = true;
  npc->locomotion.bodyMotion.position = {40, 30, 10, 0};
  npc->locomotion.bodyMotion.orientation = zyn::Quaternion::FromAxisAngle({0, 0, 1, 0}, kHalfPi);
  // The body starts below the mover, 4 against 10. Without ground follow the sync takes all of the
  // mover's place, so the height rises to 10.
  Body().position = {0, 0, 4, 0};
  npc->SyncInstanceWithMover();
  EXPECT_FLOAT_EQ(Body().position.x, 40.0f);
  EXPECT_FLOAT_EQ(Body().position.z, 10.0f);
  EXPECT_NEAR(Body().rotation.z, kHalfPi, 1e-4f);
  // Comparing with a std::string compares the text; two plain character pointers would be compared
  // by address.
  EXPECT_EQ(npc->locomotion.corrections.Change(kNpcSourceMover).label, std::string("Sync instance with mover"));

  npc->locomotion.groundFollow = true;
  // The first sync raised the body to 10, so it has to be lowered again for the second to have a
  // lower height to keep.
  Body().position.z = 4.0f;
  npc->SyncInstanceWithMover();
  EXPECT_FLOAT_EQ(Body().position.z, 4.0f) << "following the ground, the body keeps its lower height";
}

TEST_F(NpcCorrectionsTest, TheInstancePassSyncsTheNpcOnceInFrontOfThePartsInForce) {
  GiveMover();
  npc->moveAllowed = npc->moverRunning = true;
  npc->locomotion.bodyMotion.position = {70, 0, 0, 0};
  test::FakeFrameParts parts;
  parts.gameMode = 5;
  // The fake parts must be in the slot before the install, because the installed step goes in
  // front of whatever is there and passes on what it does not handle itself.
  zyn::ScopedService<zyn::InstanceFrameParts> useParts{zyn::InstanceFramePartsSlot(), parts};
  InstallNpcInstanceStep();
  InstallNpcInstanceStep();
  // Fetched after the install so that the calls enter through the NPC step and not directly
  // through the fake.
  zyn::InstanceFrameParts& installed = zyn::InstanceFramePartsSlot().Get();
  EXPECT_EQ(installed.GameMode(), 5) << "the parts in force answer the rest";
  zyn::TransformComponent transform;
  // One call does three things: it moves the body to the mover's place, marks the transform dirty
  // and then runs the fake's own step, which writes the log entry checked last.
  installed.UpdateNpc(Body(), &transform);
  EXPECT_FLOAT_EQ(Body().position.x, 70.0f);
  EXPECT_NE(transform.flags & zyn::TransformComponent::kDirty, 0u);
  EXPECT_EQ(parts.log, (std::vector<std::string>{"npc"})) << "installed once, the parts' own step after it";
}

TEST_F(NpcCorrectionsTest, UnderRootMotionTheBodyMovesAsTheMoverAsksAndTellsTheAnimation) {
  test::FakeMover& mover = GiveMover();
  RootMotion(true);
  npc->moveAllowed = npc->moverRunning = true;
  // Two ticks at 30 a second. The requested velocity is per second, so the body moves 90 * 2 / 30
  // = 6 beyond the mover's 500, and the turn is 45 * 2 / 30 = 3 degrees, about 0.0524 radians.
  npc->lastFrameTime = 2.0f / 30.0f;
  mover.desiredVelocity = {90, 0, 0, 0};
  mover.desiredTurnRate = 45.0f;
  npc->locomotion.bodyMotion.position = {500, 0, 0, 0};
  npc->SyncInstanceWithMover();
  EXPECT_FLOAT_EQ(Body().position.x, 506.0f) << "the mover's place, then 90 a second for two ticks";
  EXPECT_NEAR(Body().rotation.z, 45.0f * 2.0f / 30.0f * 0.017453292f, 1e-5f);
  // The variables hold the rates per second as the mover asked for them, not the step scaled to
  // the frame.
  EXPECT_FLOAT_EQ(zyn::VariableRef(Body().handle, "npc_client_motion_velocity_cm_per_sec").GetVector().x, 90.0f);
  EXPECT_FLOAT_EQ(zyn::VariableRef(Body().handle, "npc_client_motion_turn_rate_deg_per_sec").GetFloat(), 45.0f);

  // With the mover held, the body is neither advanced nor put back to 500, and the published turn
  // rate drops to 0 so that the last request does not linger.
  npc->moverRunning = false;
  npc->SyncInstanceWithMover();
  EXPECT_FLOAT_EQ(Body().position.x, 506.0f) << "a held mover asks for nothing";
  EXPECT_FLOAT_EQ(zyn::VariableRef(Body().handle, "npc_client_motion_turn_rate_deg_per_sec").GetFloat(), 0.0f);
}

TEST_F(NpcCorrectionsTest, TheMotionHandedBackAfterPhysicsNeedsTicks) {
  test::FakeMover& mover = GiveMover();
  npc->PostMotionUpdate(1.0f / 30.0f);
  EXPECT_EQ(mover.actualMotions, 0) << "without root motion the mover moved the body itself";
  RootMotion(true);
  npc->locomotion.bodyMotion.position = {0, 0, 0, 0};
  Body().position = {3, 0, 0, 0};
  Body().rotation.z = 0.1f;
  // A velocity is distance over time, so a zero time step has none to give. The motion is not
  // lost: the next call still finds the whole distance of 3.
  npc->PostMotionUpdate(0.0f);
  EXPECT_EQ(mover.actualMotions, 0) << "a paused frame reports no motion";
  npc->PostMotionUpdate(3.0f / 30.0f);
  ASSERT_EQ(mover.actualMotions, 1);
  EXPECT_FLOAT_EQ(mover.actualVelocity.x, 30.0f) << "3 in three ticks is 30 a second";
  // A yaw of 0.1 radians is about 5.73 degrees; over a tenth of a second that makes 57.3 degrees a
  // second. The mover is told degrees, while the body keeps radians.
  EXPECT_NEAR(mover.actualTurnRate, 0.1f * 57.295776f * 10.0f, 1e-3f);
  EXPECT_TRUE(std::isfinite(mover.actualVelocity.y));

  npc->locomotion.resyncMover = true;
  npc->locomotion.resyncVelocity = {4, 0, 0, 0};
  // Counted beforehand, so the check does not depend on how often the mover was teleported
  // earlier.
  const int warps = mover.teleports;
  // A pending resync is carried out even with a zero time step, unlike the motion report. It
  // teleports the mover with the stored velocity and clears its flag, so one request gives one
  // teleport.
  npc->PostMotionUpdate(0.0f);
  EXPECT_EQ(mover.teleports, warps + 1);
  EXPECT_FLOAT_EQ(mover.teleportVelocity.x, 4.0f);
  EXPECT_FALSE(npc->locomotion.resyncMover);
}

TEST_F(NpcCorrectionsTest, TheProxysPushMovesAThinkingNpcThroughTheProxySource) {
  struct Pushes final : NpcProxyPushes {
    // Offers the same push each time it is asked and keeps the ground argument, so the test can
    // see what the NPC reported about its footing.
    bool TakePush(zyn::Instance&, bool ground, zyn::Vector3* out) override {
      grounded = ground;
      *out = {3, -1, 0, 0};
      return true;
    }
    bool grounded = false;
  } pushes;
  zyn::ScopedService<NpcProxyPushes> usePushes{NpcProxyPushesSlot(), pushes};
  Body().position = {10, 10, 0, 0};
  // The push is an offset added to the body's place, not a target: 10 + 3 = 13.
  UpdateAllNpcProxies();
  EXPECT_FLOAT_EQ(Body().position.x, 13.0f);
  EXPECT_TRUE(pushes.grounded);
  EXPECT_STREQ(npc->locomotion.corrections.Change(kNpcSourceProxy).label, "proxy update");
  npc->active = false;
  // Called directly on the inactive NPC. The fake would hand out another push, so x would reach 16
  // if the check on active were missing.
  npc->ProxyUpdate();
  EXPECT_FLOAT_EQ(Body().position.x, 13.0f) << "not while the NPC does not think";
}

TEST_F(NpcCorrectionsTest, TheMoverStatesAllowHoldRunAndStopTheMover) {
  test::FakeMover& mover = GiveMover();
  struct Case {
    int32_t mode;
    bool allowed;
    bool running;
    // The arguments of the hold calls expected on the mover, in order: true holds it and false
    // releases it. An empty list means that no such call is made.
    std::vector<bool> holds;
    size_t stops;
  };
  // Modes 3 and 4 both clear the two flags and hold the mover; only 4 stops it too. Mode 9 behaves
  // like 0: the flags stay set and the mover is not called, but the number is still stored.
  const Case cases[] = {
      {0, true, true, {}, 0}, {1, true, false, {true}, 0}, {2, false, true, {false}, 0},
      {3, false, false, {true}, 0}, {4, false, false, {true}, 1}, {9, true, true, {}, 0},
  };
  for (const Case& c : cases) {
    // Both flags start out set, so a false in the table is something the call itself brought
    // about.
    npc->moveAllowed = npc->moverRunning = true;
    mover.holds.clear();
    mover.stops.clear();
    npc->SetMoverState(c.mode);
    EXPECT_EQ(npc->moveAllowed, c.allowed) << c.mode;
    EXPECT_EQ(npc->moverRunning, c.running) << c.mode;
    EXPECT_EQ(mover.holds, c.holds) << c.mode;
    EXPECT_EQ(mover.stops.size(), c.stops) << c.mode;
    EXPECT_EQ(npc->moverState, c.mode) << "stored in every case";
  }
  npc->moveAllowed = true;
  // The mover is already not running, so the change mode 3 makes here is to withdraw moveAllowed,
  // and the active request is suspended with it.
  npc->moverRunning = false;
  npc->moveRequests[0].state = NpcMoveRequest::kActive;
  npc->SetMoverState(3);
  EXPECT_EQ(npc->moveRequests[0].state, NpcMoveRequest::kSuspended) << "the order waits while the move is not allowed";
  // Mode 2 sets moverRunning but leaves moveAllowed false, as its row in the table shows. The
  // request's return to active therefore goes with the mover running, not with the move being
  // allowed.
  npc->SetMoverState(2);
  EXPECT_EQ(npc->moveRequests[0].state, NpcMoveRequest::kActive) << "and goes on once the mover drives again";
}

TEST_F(NpcCorrectionsTest, TheGroundFollowStepsTowardTheGroundAndLeavesAFallToTheFalling) {
  test::FakeGroundProbes ground;
  zyn::ScopedService<NpcGroundProbes> useGround{NpcGroundProbesSlot(), ground};
  struct Case {
    float ground;
    bool follow;
    bool force;
    float height;
    const char* what;
  };
  // The body starts each row at height 0, so the ground height is also the gap to close. A tick
  // may close at most 60 / 30 = 2 of it: a gap of 1 is closed whole, while 20 down or 15 up gives
  // a step of 2. At 125 down, 1.25 * 100, no step is taken.
  const Case cases[] = {
      {-1.0f, true, false, -1.0f, "a small step down is taken whole"},
      {-20.0f, true, false, -2.0f, "at most 60 a second: 2 in a tick"},
      {15.0f, true, false, 2.0f, "up as well"},
      {-20.0f, false, false, 0.0f, "not while the follow is off"},
      {-20.0f, false, true, -2.0f, "unless forced"},
      {-125.0f, true, false, 0.0f, "1.25 fall thresholds is a fall"},
      {-124.0f, true, false, -2.0f, "just inside it is followed"},
  };
  for (const Case& c : cases) {
    Body().position = {0, 0, 0, 0};
    // The hit is filed under the probe named in the NPC's own data, which is where the follow
    // looks for it.
    ground.hits[npc->npcData->groundProbe].height = c.ground;
    npc->locomotion.groundFollow = c.follow;
    npc->UpdateGroundFollow(1.0f / 30.0f, c.force, true);
    EXPECT_NEAR(Body().position.z, c.height, 1e-5f) << c.what;
    EXPECT_TRUE(ground.forced) << c.what;
  }
  ground.hits.clear();
  // Forced, so the absence of a hit is the only thing that can hold the body back. It stays at the
  // -2 reached in the last row.
  npc->UpdateGroundFollow(1.0f / 30.0f, true, false);
  EXPECT_NEAR(Body().position.z, -2.0f, 1e-5f) << "no hit, no follow";
}

}  // namespace
