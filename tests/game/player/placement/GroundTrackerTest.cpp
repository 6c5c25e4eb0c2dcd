// The player's ground after the physics step: the ground tracker's grounded decision and its
// events, the lift out of sunk ground, the ground contact's bytes and "player_onstairs", the
// placement's vertical offset and the foot probe off the ground.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/ik/LimbLockController.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/player/placement/PlayerPlacement.h"
#include "game/player/services/world/PlayerGroundQuery.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "tests/game/player/motion/MotionFixtures.h"

namespace test_player {
namespace ground_tracker_test {

using zyn::PlayerProbeResult;
using zyn::Vector3;

// Probe results a test scripts by element index (0 ground, 1 fall).
class ScriptedProbes final : public zyn::PlayerGroundProbes {
 public:
  // Fills the result and answers true for the two scripted elements; for any other index it
  // answers false and leaves the caller's result as it was. Indexes 0 and 1 match the probe
  // numbers the fixture writes into the record.
  bool RefreshElement(zyn::Instance&, int32_t index, bool force, PlayerProbeResult* out) override {
    if (index < 0 || index > 1) return false;
    // Stays set once any call was forced, so a test can ask after the run without knowing which
    // probe carried it.
    forced = forced || force;
    *out = results[index];
    return true;
  }
  // Origin and direction are ignored, so a scripted hit does not move with her: each test has to
  // choose the ground height to suit where it places her.
  void SetProbeOrigin(zyn::Instance&, const zyn::Vector3&) override {}
  void SetProbeDirection(zyn::Instance&, const zyn::Vector3&) override {}
  PlayerProbeResult results[2];
  bool forced = false;
};

// A hit on plain geometry at height z, with the probe running from 60 above it to 90 below. The
// normal carries just its vertical part and is not of unit length, which is enough where the slope
// is judged by that part.
PlayerProbeResult Hit(float z, float normalZ) {
  PlayerProbeResult r;
  r.hit = 1;
  r.kind = PlayerProbeResult::kPrimitive;
  r.start = {0.0f, 0.0f, z + 60.0f, 0.0f};
  r.end = {0.0f, 0.0f, z - 90.0f, 0.0f};
  r.point = {0.0f, 0.0f, z, 0.0f};
  r.normal = {0.0f, 0.0f, normalZ, 0.0f};
  return r;
}

class GroundTrackerTest : public testing::Test {
 protected:
  // Sets up what the decision reads: which probe is which, and the tolerances of 10 down and 40 up
  // that the height cases count on. The event counts are global, so they are cleared here for each
  // test.
  GroundTrackerTest() {
    rig.record.Set<int16_t>(zyn::PlayerRecordField::kGroundProbe, 0);
    rig.record.Set<int16_t>(zyn::PlayerRecordField::kFallProbe, 1);
    rig.record.Set<float>(zyn::PlayerRecordField::kGroundTolerance, 10.0f);
    rig.record.Set<float>(zyn::PlayerRecordField::kStepTolerance, 40.0f);
    zyn::GetGroundTrackerCounts() = {};
    player.data = zyn::PlayerRecordView(rig.hero);
    player.ResetPosition({0.0f, 0.0f, 0.0f, 0.0f});
  }
  // Both probes get the same plain hit. Tests that need a platform or a missing hit change the
  // ground probe's result after this call, since calling it again overwrites both.
  void Stand(float groundZ, float normalZ) {
    probes.results[0] = Hit(groundZ, normalZ);
    probes.results[1] = Hit(groundZ, normalZ);
  }

  MotionRig rig;
  zyn::Player& player = *rig.player;
  // Declared before the service that hands it out, and therefore destroyed after it, so the slot
  // does not hold probes that are already gone.
  ScriptedProbes probes;
  zyn::ScopedService<zyn::PlayerGroundProbes> useProbes{zyn::PlayerGroundProbesSlot(), probes};
};

TEST_F(GroundTrackerTest, TheFallProbesNormalChoosesTheGroundedOrTheFallingEvents) {
  struct Case {
    float normalZ;
    int32_t slide;
    uint32_t gravity;
    uint32_t falls;
  };
  // 0.9659 is cos 15 degrees: 0.95 is too steep to stand on by itself, 0.97 is not; a slide
  // keeps her grounded whatever the slope (the slope-slide event).
  const Case cases[] = {{0.97f, 0, 1, 0}, {0.95f, 0, 0, 1}, {0.95f, 3, 1, 0}};
  for (const Case& c : cases) {
    // Counts add up over runs; cleared per row, they can be compared with 0 and 1.
    zyn::GetGroundTrackerCounts() = {};
    player.slideCounter = c.slide;
    Stand(0.0f, c.normalZ);
    player.groundTracker.Run(player, false);
    // The slope does not change the decision itself: the ground is at her feet, so she counts as
    // grounded in all three rows. What changes is which event goes out.
    EXPECT_EQ(player.groundTracker.grounded, 1) << c.normalZ;
    EXPECT_EQ(zyn::GetGroundTrackerCounts().gravityEvents, c.gravity) << c.normalZ << " " << c.slide;
    EXPECT_EQ(zyn::GetGroundTrackerCounts().fallEvents, c.falls) << c.normalZ << " " << c.slide;
  }
}

TEST_F(GroundTrackerTest, GroundBeyondTheTolerancesIsAFall) {
  struct Case {
    float groundZ;
    float verticalSpeed;
    uint8_t grounded;
  };
  // Ground 10 below or a 40 step above still counts; a fast fall widens the step by how far
  // she fell past the two tolerances this frame.
  const Case cases[] = {{-10.0f, 0.0f, 1}, {-10.5f, 0.0f, 0}, {40.0f, 0.0f, 1}, {41.0f, 0.0f, 0}, {55.0f, -100.0f, 1}};
  for (const Case& c : cases) {
    zyn::GetGroundTrackerCounts() = {};
    // Placed anew for each row, so every ground height is measured from 0.
    player.ResetPosition({0.0f, 0.0f, 0.0f, 0.0f});
    player.forceTable.SetBodyVelocity({0.0f, 0.0f, c.verticalSpeed, 0.0f}, zyn::PlayerForceTable::kFrameWorld, "test");
    player.groundTracker.gravityStep = 0;  // no lift: only the decision
    Stand(c.groundZ, 1.0f);
    player.groundTracker.Run(player, false);
    EXPECT_EQ(player.groundTracker.grounded, c.grounded) << c.groundZ;
    // The height is stored for the rows that end in a fall too, not just for ground she stands on.
    EXPECT_FLOAT_EQ(player.groundTracker.lastHitHeight, c.groundZ);
    EXPECT_EQ(zyn::GetGroundTrackerCounts().fallEvents, c.grounded != 0 ? 0u : 1u) << c.groundZ;
  }
}

TEST_F(GroundTrackerTest, AFrameTimeOfZeroLeavesTheTrackerAlone) {
  rig.clock.frameTime = 0.0f;
  Stand(0.0f, 1.0f);
  // Neither 0 nor 1, the values a decision leaves, so finding 7 again shows that nothing was
  // written.
  player.groundTracker.grounded = 7;
  player.groundTracker.Run(player, true);
  EXPECT_EQ(player.groundTracker.grounded, 7);
  // The run was asked to force its probes, so a clear flag means it returned before probing.
  EXPECT_FALSE(probes.forced);
  EXPECT_EQ(zyn::GetGroundTrackerCounts().gravityEvents + zyn::GetGroundTrackerCounts().fallEvents, 0u);
  rig.clock.frameTime = 1.0f;
  player.groundTracker.Run(player, true);
  EXPECT_TRUE(probes.forced);
  EXPECT_EQ(player.groundTracker.grounded, 1);
}

TEST_F(GroundTrackerTest, NoProbesGiveAFallAndTheLastHitHeightStays) {
  // Takes the place of the fixture's probes for this test, so the run gets no ground at all.
  zyn::LeastPlayerGroundProbes least;
  zyn::ScopedService<zyn::PlayerGroundProbes> none{zyn::PlayerGroundProbesSlot(), least};
  player.groundTracker.Run(player, false);
  EXPECT_EQ(player.groundTracker.grounded, 0);
  // Still the value that stands for no hit yet: a run without a hit does not store a height.
  EXPECT_EQ(player.groundTracker.lastHitHeight, zyn::GroundTracker::kNoHitHeight);
  EXPECT_EQ(zyn::GetGroundTrackerCounts().fallEvents, 1u);
  EXPECT_EQ(player.stateWord & zyn::Player::kStateGrounded, 0u);
}

TEST_F(GroundTrackerTest, SunkGroundLiftsHerOnceAndStopsHerFall) {
  // Her feet are 3 below the ground at 0, so the run has to raise her by 3.
  player.ResetPosition({0.0f, 0.0f, -3.0f, 0.0f});
  player.forceTable.SetBodyVelocity({1.0f, 0.0f, -5.0f, 0.0f}, zyn::PlayerForceTable::kFrameWorld, "test");
  Stand(0.0f, 1.0f);
  player.groundTracker.Run(player, false);
  EXPECT_FLOAT_EQ(rig.hero->position.z, 0.0f);
  const Vector3 velocity = player.forceTable.GetBodyVelocity(zyn::PlayerForceTable::kFrameWorld);
  EXPECT_FLOAT_EQ(velocity.z, 0.0f);
  // The lift takes away the downward part of her velocity and keeps the sideways part.
  EXPECT_FLOAT_EQ(velocity.x, 1.0f);
  // Ground below her feet (within the tolerance) counts, but is not pulled up to and does not
  // catch her yet: falling she falls on until she touches it, rising (a take-off) she rises on.
  for (const float vz : {-5.0f, 5.0f}) {
    player.ResetPosition({0.0f, 0.0f, 5.0f, 0.0f});
    player.forceTable.SetBodyVelocity({1.0f, 0.0f, vz, 0.0f}, zyn::PlayerForceTable::kFrameWorld, "test");
    player.groundTracker.Run(player, false);
    EXPECT_EQ(player.groundTracker.grounded, 1) << vz;
    // She is 5 above ground that is within the tolerance of 10: grounded, yet neither moved nor
    // slowed. The gravity flag is not set here; with it, the snap tested next would bring her
    // down.
    EXPECT_FLOAT_EQ(rig.hero->position.z, 5.0f) << vz;
    EXPECT_FLOAT_EQ(player.forceTable.GetBodyVelocity(zyn::PlayerForceTable::kFrameWorld).z, vz);
  }
  // Falling onto it, she is held.
  player.ResetPosition({0.0f, 0.0f, 0.0f, 0.0f});
  // With her feet exactly at ground height no lift is needed, but touching is already enough to
  // end the fall.
  player.forceTable.SetBodyVelocity({1.0f, 0.0f, -5.0f, 0.0f}, zyn::PlayerForceTable::kFrameWorld, "test");
  player.groundTracker.Run(player, false);
  EXPECT_FLOAT_EQ(player.forceTable.GetBodyVelocity(zyn::PlayerForceTable::kFrameWorld).z, 0.0f);
}

TEST_F(GroundTrackerTest, WithGravityTheGroundSnapBringsHerDownOntoTheGround) {
  // The pull down to the ground depends on this flag.
  player.flagWord |= zyn::Player::kFlagGravity;
  Stand(0.0f, 1.0f);
  struct Case {
    // From 8 the limit of 5 leaves her at 3, so a higher start takes more than one frame; from 3
    // the ground is within one frame's reach. The row at -3 is raised by the lift instead of the
    // snap.
    float z;
    float after;
  } cases[] = {{3.0f, 0.0f}, {8.0f, 3.0f}, {-3.0f, 0.0f}};  // onto it; 5 down at most standing still; out of it
  for (const Case& c : cases) {
    player.ResetPosition({0.0f, 0.0f, c.z, 0.0f});
    // Equal positions mean that she did not move this frame, which is the case the limit of 5
    // belongs to.
    rig.hero->previousPosition = rig.hero->position;
    player.groundTracker.Run(player, false);
    EXPECT_FLOAT_EQ(rig.hero->position.z, c.after) << c.z;
  }
}

TEST_F(GroundTrackerTest, StandingOnTheGroundTheSnapNoLongerPullsHerIntoIt) {
  player.flagWord |= zyn::Player::kFlagGravity;
  Stand(0.0f, 1.0f);
  for (int frame = 0; frame < 3; ++frame) {
    rig.hero->previousPosition = rig.hero->position;
    player.groundTracker.Run(player, false);
  }
  EXPECT_FLOAT_EQ(rig.hero->position.z, 0.0f);
  // Her height alone would not show it: a pull down and a lift back would also end at 0. The
  // accumulator tells the two apart.
  EXPECT_FLOAT_EQ(player.snapAccumulator.z, 0.0f) << "no snap down and lift back each frame";
}

TEST_F(GroundTrackerTest, APlatformUnderHerIsLinkedOnceAndLeftWhenSheFalls) {
  zyn::Instance& platform = rig.world.Add(31);
  // This bit makes the tracker treat the object as a platform; the weight test below clears it and
  // nothing is pressed any more.
  zyn::GetObjectComponent(&platform)->stateFlags |= 0x800;
  Stand(0.0f, 1.0f);
  // The scripted hit is plain geometry, so both its kind and the object it struck have to be
  // filled in before a platform is seen.
  probes.results[0].kind = PlayerProbeResult::kInstancePart;
  probes.results[0].hitInstance = zyn::HandleOf(&platform);
  player.groundTracker.Run(player, false);
  EXPECT_EQ(player.GetLinkedInstance(), &platform);
  EXPECT_EQ(player.standingOnObject, 1);
  // Remembered to show that the second run keeps the link and does not make it anew: a fresh link
  // could point at the same platform and still carry another handle.
  const zyn::InstanceHandle linked = player.link.handle;
  player.groundTracker.Run(player, false);
  EXPECT_EQ(player.link.handle, linked);
  // Only the ground probe loses its hit; the fall probe still reports one, and that does not keep
  // her on the platform.
  probes.results[0] = {};
  player.groundTracker.Run(player, false);
  EXPECT_EQ(player.GetLinkedInstance(), nullptr);
  EXPECT_EQ(player.standingOnObject, 0);
  // Walking off it onto plain ground she stays grounded, and her link record goes too.
  Stand(0.0f, 1.0f);
  probes.results[0].kind = PlayerProbeResult::kInstancePart;
  probes.results[0].hitInstance = zyn::HandleOf(&platform);
  player.groundTracker.Run(player, false);
  ASSERT_EQ(player.GetLinkedInstance(), &platform);
  Stand(0.0f, 1.0f);
  player.groundTracker.Run(player, false);
  EXPECT_EQ(player.groundTracker.grounded, 1);
  // Being grounded is not enough to keep the link: what she stands on has to be the platform.
  EXPECT_FALSE(player.link.flag);
  EXPECT_EQ(player.GetLinkedInstance(), nullptr);
}

TEST_F(GroundTrackerTest, HerWeightPressesOnAPlatformBodyEachFrameSheStandsOnIt) {
  // The array has to exist before a rigidbody component can be created for the platform further
  // down.
  zyn::ConstructRigidbodyComponentArray();
  zyn::Instance& platform = rig.world.Add(31);
  zyn::GetObjectComponent(&platform)->stateFlags |= 0x800;
  zyn::PhysicsBody body;
  // Straight below the point she stands on, so her downward force runs through the centre and
  // leaves no torque.
  body.position = {0.0f, 0.0f, -5.0f, 0.0f};
  // Forces are added to what is there, so both sums have to start at zero.
  body.userForce = body.userTorque = {};
  body.Sleep();
  // The component keeps a pointer to a body on this function's stack, which is why it is removed
  // at the end, before the body goes away.
  zyn::CreateRigidbodyComponent(platform, nullptr)->body = &body;
  rig.record.Set<float>(zyn::PlayerRecordField::kMass, 70.0f);
  Stand(0.0f, 1.0f);
  probes.results[0].kind = PlayerProbeResult::kInstancePart;
  probes.results[0].hitInstance = zyn::HandleOf(&platform);
  player.groundTracker.Run(player, false);
  player.groundTracker.Run(player, false);
  EXPECT_FALSE(body.IsAsleep()) << "her weight wakes it";
  // Two runs pressed and nothing in between used up the force, so both are in it: -2 x 70 x the
  // factor.
  EXPECT_FLOAT_EQ(body.userForce.z, -2.0f * 70.0f * zyn::GroundTracker::kWeightFactor);
  EXPECT_TRUE(body.userTorque.IsZero()) << "pressed through the body's centre";
  EXPECT_EQ(zyn::GetGroundTrackerCounts().platformPresses, 2u);

  // The mass is read again in each run, so changing the record takes effect at once.
  rig.record.Set<float>(zyn::PlayerRecordField::kMass, 0.0f);  // no weight: nothing pressed
  player.groundTracker.Run(player, false);
  EXPECT_EQ(zyn::GetGroundTrackerCounts().platformPresses, 2u);
  zyn::GetObjectComponent(&platform)->stateFlags &= ~0x800u;  // not a platform: not pressed
  rig.record.Set<float>(zyn::PlayerRecordField::kMass, 70.0f);
  player.groundTracker.Run(player, false);
  EXPECT_EQ(zyn::GetGroundTrackerCounts().platformPresses, 2u);
  zyn::RemoveRigidbodyComponent(platform);
}

TEST_F(GroundTrackerTest, OnStairsIsKeptForTheAnimationWhileSheIsInTheAir) {
  zyn::GroundContactResult stairs;
  stairs.grounded = true;
  stairs.normalValid = true;
  // Of length 2, so the check for 1 below shows that the normal is normalised when it is taken
  // over.
  stairs.normal = {0.0f, 0.0f, 2.0f, 0.0f};
  stairs.flagWord = zyn::GroundContactResult::kStairs | zyn::GroundContactResult::kSurfaceKind1;
  player.ApplyGroundContact(stairs, nullptr);
  const zyn::VariableRef onStairs = zyn::VariableRef::MakeInstanceVariable(*rig.hero, "player_onstairs");
  EXPECT_TRUE(onStairs.GetBool());
  EXPECT_EQ(player.onStairs, 1);
  EXPECT_EQ(player.surfaceKind, 1);
  EXPECT_NEAR(player.groundNormal.z, 1.0f, 1e-3f);
  EXPECT_NE(player.stateWord & zyn::Player::kStateGrounded, 0u);

  // An empty contact means that she is in the air. Her own stairs byte is cleared, while the
  // animation's variable and the last ground normal keep what the stairs left.
  player.ApplyGroundContact({}, nullptr);
  EXPECT_EQ(player.onStairs, 0);
  EXPECT_TRUE(onStairs.GetBool());
  EXPECT_EQ(player.stateWord & zyn::Player::kStateGrounded, 0u);
  EXPECT_NEAR(player.lastGroundNormal.z, 1.0f, 1e-3f);

  // A second contact on stairs is enough; surface kind 2 wins over kind 1.
  zyn::GroundContactResult flat = stairs;
  // A copy of the stairs contact with other flags: still grounded with a valid normal, but without
  // the stairs bit, so the stairs can come only from the second contact.
  flat.flagWord = zyn::GroundContactResult::kSurfaceKind2 | zyn::GroundContactResult::kSurfaceKind1;
  player.ApplyGroundContact(flat, &stairs);
  EXPECT_EQ(player.onStairs, 1);
  EXPECT_EQ(player.surfaceKind, 2);
}

TEST_F(GroundTrackerTest, TheSkewGravityCheatDetachesHerAndClearsHerPostureEveryFrame) {
  player.stateFlags |= zyn::Player::kStateSkewCheat;
  for (int frame = 0; frame < 2; ++frame) {
    // Set again at the start of each round: clearing that happened just once would fail in the
    // second.
    player.posture = 2;
    player.postureBytes[0] = 1;
    player.flagWord |= zyn::Player::kFlagFirstFootDown;
    zyn::RunFootProbe(player);
    EXPECT_EQ(player.posture, 0);
    EXPECT_EQ(player.postureBytes[0], 0);
    // Off the ground the feet are not probed: their bits stay as they were.
    EXPECT_NE(player.flagWord & zyn::Player::kFlagFirstFootDown, 0u);
  }
}

TEST_F(GroundTrackerTest, ThePlacementKeepsTheLiftAsHerVerticalOffset) {
  // Sunk by 0.05, so the tracker lifts her by 0.05, and that distance is what the placement keeps.
  player.ResetPosition({0.0f, 0.0f, -0.05f, 0.0f});
  Stand(0.0f, 1.0f);
  zyn::RunPlayerPlacement(player);
  EXPECT_FLOAT_EQ(player.placementOffset, 0.05f);
  // With a posture set the offset comes from the record: exactly -2, with nothing of the lift from
  // the run before added to it.
  player.posture = 1;
  rig.record.Set<float>(zyn::PlayerRecordField::kPostureHeightOffset, -2.0f);
  player.data = zyn::PlayerRecordView(rig.hero);
  zyn::RunPlayerPlacement(player);
  EXPECT_FLOAT_EQ(player.placementOffset, -2.0f);
}

// Her network object: a replica of a master placed at `replicated`, or this station's master.
class ReplicaNetwork final : public zyn::LeastPlayerNetwork {
 public:
  // The step is recorded before the role is looked at, so the list shows that a master's placement
  // asks too. Answering false leaves the position untouched and marks this station as the master.
  bool StepReplica(zyn::Instance&, float step, Vector3* position) override {
    replicaSteps.push_back(step);
    if (!replica) return false;
    *position = replicated;
    return true;
  }
  void StepMaster(zyn::Instance&, float step) override { masterSteps.push_back(step); }
  bool replica = true;
  Vector3 replicated = {};
  std::vector<float> replicaSteps;
  std::vector<float> masterSteps;
};

TEST_F(GroundTrackerTest, AReplicaIsPlacedFromItsReplicatedPositionAndAMasterSendsAfterward) {
  ReplicaNetwork network;
  zyn::ScopedService<zyn::PlayerNetwork> useNetwork(zyn::PlayerNetworkSlot(), network);
  // Different from the usual frame time of 1, so the recorded steps show that the frame time is
  // what gets passed on.
  rig.clock.frameTime = 0.5f;
  Stand(0.0f, 1.0f);
  // Three below the ground. An offset of 3 comes out only if the replicated position is applied
  // before the ground is looked at; the other order would leave 0.
  network.replicated = {0.0f, 0.0f, -3.0f, 0.0f};
  zyn::RunPlayerPlacement(player);
  EXPECT_FLOAT_EQ(player.placementOffset, 3.0f) << "her root follows from where her master placed her";
  network.replica = false;
  zyn::RunPlayerPlacement(player);
  // She stands at 0 after the first placement and no replicated position comes in any more, so
  // there is nothing left to lift.
  EXPECT_FLOAT_EQ(player.placementOffset, 0.0f);
  EXPECT_EQ(network.replicaSteps, (std::vector<float>{0.5f, 0.5f}));
  EXPECT_EQ(network.masterSteps, (std::vector<float>{0.5f, 0.5f})) << "each placement ends with the master's step";
}

TEST_F(GroundTrackerTest, ThePlacementKeepsHerGroundQuerysAnswerWhileHerQueryIsOn) {
  // Answers by the parity of her counter, so each frame's record shows.
  class ParityAnswers final : public zyn::PlayerGroundQuery {
   public:
    uint32_t Answer(const zyn::RegionQueryRecord& record, int32_t) override { return 100u + record.parity; }
  } ground;
  zyn::ScopedService<zyn::PlayerGroundQuery> useGround{zyn::PlayerGroundQuerySlot(), ground};
  Stand(0.0f, 1.0f);
  zyn::RunPlayerPlacement(player);
  // The query is already in its slot, so the missing answer comes from her option bit, which is
  // not set yet.
  EXPECT_EQ(player.groundAnswer, zyn::kNoGroundAnswer) << "her query is off";
  player.hangOptions |= zyn::Player::kGroundQueryOn;
  // Counter 2 has parity 0 and gives 100, counter 3 gives 101; an answer left from the frame
  // before would fail the second round.
  for (const uint32_t counter : {2u, 3u}) {
    player.probeCounter = counter;
    zyn::RunPlayerPlacement(player);
    EXPECT_EQ(player.groundAnswer, 100u + counter % 2) << counter;
  }
}

// Counts a lock's probes and answers with a point, so each update shows.
struct ProbeCount {
  int calls = 0;
  // A static function, because the lock takes a function pointer plus a user pointer; the user
  // pointer leads back to the counter it belongs to.
  static zyn::Vector3 Answer(void* user) {
    ++static_cast<ProbeCount*>(user)->calls;
    return {1.0f, 2.0f, 3.0f, 0.0f};
  }
};

TEST_F(GroundTrackerTest, ThePlacementUpdatesEachEngagedLimbLockOncePerFrame) {
  zyn::GenericLimbLockController engaged(zyn::LimbLockOwner{}, nullptr), idle(zyn::LimbLockOwner{}, nullptr);
  ProbeCount engagedProbes, idleProbes;
  engaged.SetProbeCallback(&ProbeCount::Answer, &engagedProbes);
  idle.SetProbeCallback(&ProbeCount::Answer, &idleProbes);
  engaged.Enable();
  engaged.Engage();
  // Enabling and engaging may already probe, so the frames are counted from here and not from
  // zero.
  const int afterEngage = engagedProbes.calls;
  // The empty entry in the middle shows that the placement skips null and goes on to the entries
  // after it.
  zyn::GenericLimbLockController* locks[] = {&engaged, nullptr, &idle};
  player.limbLocks = locks;
  player.limbLockCount = 3;
  Stand(0.0f, 1.0f);
  for (int frame = 1; frame <= 2; ++frame) {
    zyn::RunPlayerPlacement(player);
    EXPECT_EQ(engagedProbes.calls, afterEngage + frame) << frame;
  }
  // 3 is the height the callback answers with, so the probe's point has become the lock's target.
  EXPECT_EQ(engaged.TargetPosition().z, 3.0f);
  EXPECT_EQ(idleProbes.calls, 0) << "a lock that is not engaged does not probe";
  // The player outlives this local array, so her pointer to it is taken away before it goes out of
  // scope.
  player.limbLocks = nullptr;
  player.limbLockCount = 0;
}

}  // namespace ground_tracker_test
}  // namespace test_player

namespace test_player {
namespace player_timers_test {

class PlayerTimersTest : public testing::Test {
 protected:
  MotionRig rig;
  zyn::Player& player = *rig.player;
};

TEST_F(PlayerTimersTest, AnExpiredJumpRingTimerRepeatsItsEventEachFrameUntilStopped) {
  // Message counts are global and add up over tests, so the sum before is subtracted. All four
  // outcomes are summed because the event counts here whichever of them it meets.
  const uint32_t before = zyn::GetPlayerMessageCounts().handled + zyn::GetPlayerMessageCounts().dispatched +
                          zyn::GetPlayerMessageCounts().queued + zyn::GetPlayerMessageCounts().dropped;
  auto seen = [&] {
    const zyn::PlayerMessageCounts& c = zyn::GetPlayerMessageCounts();
    return c.handled + c.dispatched + c.queued + c.dropped - before;
  };
  player.jumpRingTimer = 0.0f;  // set to 0: it stays 0 and sends nothing
  player.UpdateTimers();
  EXPECT_EQ(player.jumpRingTimer, 0.0f);
  EXPECT_EQ(seen(), 0u);
  player.jumpRingTimer = 1.5f;
  player.UpdateTimers();
  EXPECT_FLOAT_EQ(player.jumpRingTimer, 0.5f);
  EXPECT_EQ(seen(), 0u);
  player.UpdateTimers();
  // 0.5 less a frame of 1 falls below zero: the event is sent and the timer is set to 0.01, which
  // runs out again in the next frame and so repeats the event.
  EXPECT_FLOAT_EQ(player.jumpRingTimer, 0.01f);
  EXPECT_EQ(seen(), 1u);
  player.UpdateTimers();
  EXPECT_EQ(seen(), 2u);
  // A negative value is how the timer is stopped: it sends nothing.
  player.jumpRingTimer = -1.0f;
  player.UpdateTimers();
  EXPECT_EQ(seen(), 2u);
}

TEST_F(PlayerTimersTest, TheFourthFurtherTimerStopsAtMinusOneAndTheOthersAtZero) {
  // Half a frame each, so one update takes all of them past zero and shows where each one stops.
  for (float& timer : player.timers) timer = 0.5f;
  player.UpdateTimers();
  for (uint32_t n = 0; n < zyn::Player::kFurtherTimers; ++n)
    EXPECT_EQ(player.timers[n], n == zyn::Player::kActivityTimer ? -1.0f : 0.0f) << n;
  // A second update must not count on from -1 to -2.
  player.UpdateTimers();
  EXPECT_EQ(player.timers[zyn::Player::kActivityTimer], -1.0f);
}

TEST_F(PlayerTimersTest, TheInventoryStateTimerFollowsALowerSourceValue) {
  zyn::Symbol source;
  zyn::Symbol::FromName(source, "bow_draw_time", true);
  player.inventoryStateSource = source;
  zyn::VariableRef(*rig.hero, source).SetFloat(3.0f);
  // Higher than the source's 3, so the lower value is taken first and then counted down by this
  // frame: 3 - 1 = 2.
  player.inventoryStateTimer = 10.0f;
  player.UpdateTimers();
  EXPECT_FLOAT_EQ(player.inventoryStateTimer, 2.0f);
  // The variable shows the 3 as it was taken, before the frame was subtracted.
  EXPECT_FLOAT_EQ(zyn::VariableRef::MakeInstanceVariable(*rig.hero, "inventorystatetimer").GetFloat(), 3.0f);
  // The same value again is not taken anew; the timer runs down and stops at 0.
  player.UpdateTimers();
  // The three updates go 2, 1, 0 and stay at 0. Taking the source's 3 again on the way would leave
  // a timer above zero here.
  player.UpdateTimers();
  player.UpdateTimers();
  EXPECT_EQ(player.inventoryStateTimer, 0.0f);
}

}  // namespace player_timers_test
}  // namespace test_player
