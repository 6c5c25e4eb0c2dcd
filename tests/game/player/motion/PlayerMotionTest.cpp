// The player's motion sources: rotations and translations booked per source and per game-clock
// frame, the animation's root-motion modes, the distance statistics, the source vectors, the
// force table's integration and the position history.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/components/BallisticComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/components/ComponentArrayAccess.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/StatsComponent.h"
#include "game/player/PlayerFamily.h"
#include "game/player/PlayerFrame.h"
#include "game/player/motion/RootBlend.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "tests/game/player/motion/MotionFixtures.h"

namespace test_player {
namespace motion_test {

using zyn::Euler;
using zyn::Vector3;

class PlayerMotionTest : public testing::Test {
 protected:
  MotionRig rig;
  // Bound through the rig, so the rig must be declared first.
  zyn::Player& player = *rig.player;
};

TEST_F(PlayerMotionTest, RotationsOfOneClockValueAddUpAndTheNextValueStartsAgain) {
  rig.clock.now = 2000;
  player.RotateBy({0.0f, 0.0f, 0.1f, 0}, 5);
  player.RotateBy({0.0f, 0.0f, 0.2f, 0}, 5);
  EXPECT_FLOAT_EQ(player.motion.rotationBySource[5].z, 0.3f);
  EXPECT_FLOAT_EQ(rig.hero->rotation.z, 0.3f);
  // A changed clock value is what opens a new frame. The next turn then clears what every source
  // had booked and takes the heading reached so far, 0.3, as the frame's start, before booking its
  // own 0.05.
  rig.clock.now = 2033;
  player.RotateBy({0.0f, 0.0f, 0.05f, 0}, 6);
  EXPECT_EQ(player.motion.rotationBySource[5].z, 0.0f);
  EXPECT_FLOAT_EQ(player.motion.rotationBySource[6].z, 0.05f);
  EXPECT_FLOAT_EQ(player.motion.rotationAtFrameStart.z, 0.3f);
}

TEST_F(PlayerMotionTest, RootMotionModesHoldTheSourcesTheAnimationDrives) {
  struct Case {
    int32_t mode;
    uint32_t source;
    bool rotationHeld;
    bool translationHeld;
  };
  // Mode 2 holds source 4 and lets source 0 through; mode 3 does the reverse. Mode 4 holds
  // translation alone, for sources 0 and 1, and lets their rotation pass. Mode 0 holds neither for
  // source 0.
  const Case cases[] = {{2, 4, true, true},  {2, 0, false, false}, {3, 0, true, true},   {3, 4, false, false},
                        {4, 0, false, true}, {4, 1, false, true},  {4, 4, false, false}, {0, 0, false, false}};
  for (const Case& c : cases) {
    rig.animation.mode = c.mode;
    // The loop does not move the clock, so the resets have to clear the bookings themselves.
    // Source 4 turns freely in mode 3 and again in mode 4, and must read 0.5 both times, not 1.0.
    // The position reset likewise puts the hero back at the origin, or the last two cases would
    // add up to 4.
    player.ResetRotation({0.0f, 0.0f, 1.0f, 0});
    player.ResetPosition({0.0f, 0.0f, 0.0f, 0.0f});
    // This separates the two outcomes. A held turn writes back the player's own last rotation,
    // 1.0, and discards the outside change; a free turn adds to what the instance holds now, 5.0 +
    // 0.5 = 5.5.
    rig.hero->rotation.z = 5.0f;  // moved elsewhere since the player last turned it
    player.RotateBy({0.0f, 0.0f, 0.5f, 0}, c.source);
    EXPECT_FLOAT_EQ(rig.hero->rotation.z, c.rotationHeld ? 1.0f : 5.5f) << c.mode << " " << c.source;
    EXPECT_FLOAT_EQ(player.motion.rotationBySource[c.source].z, c.rotationHeld ? 0.0f : 0.5f);
    player.MoveBy({2.0f, 0.0f, 0.0f, 0.0f}, c.source);
    EXPECT_FLOAT_EQ(rig.hero->position.x, c.translationHeld ? 0.0f : 2.0f) << c.mode << " " << c.source;
  }
}

TEST_F(PlayerMotionTest, TwoMovesInOneFrameKeepBothAccumulatorsUntilTheNextFrame) {
  rig.clock.now = 5000;
  player.MoveBy({1.0f, 0.0f, 0.0f, 0.0f}, 2);
  player.MoveBy({0.0f, 0.0f, -0.5f, 0.0f}, 3);
  EXPECT_FLOAT_EQ(player.motion.translationBySource[2].x, 1.0f);
  EXPECT_FLOAT_EQ(player.motion.translationBySource[3].z, -0.5f);
  rig.clock.now = 5033;
  // An absolute move is booked as the difference from the current position: 4 - 1 = 3 for source
  // 6. Because the clock has changed, the bookings of sources 2 and 3 are dropped first, and x = 1
  // is kept as the frame's start.
  player.MoveTo({4.0f, 0.0f, -0.5f, 0.0f}, 6);
  for (uint32_t s = 0; s < zyn::kMotionSourceCount; ++s)
    EXPECT_FLOAT_EQ(player.motion.translationBySource[s].x, s == 6 ? 3.0f : 0.0f) << s;
  EXPECT_FLOAT_EQ(player.motion.positionAtFrameStart.x, 1.0f);
}

TEST_F(PlayerMotionTest, DistanceIsCountedOnTheStatisticsAndInWholeHundredsOnTheProfile) {
  // The array is shared between tests, so it is constructed afresh here and again at the end,
  // leaving no entry for this rig's hero behind.
  zyn::StatsComponentArray().Construct("StatsComponentArray");
  zyn::StatsComponent* stats = zyn::AddFor(zyn::StatsComponentArray(), *rig.hero);
  ASSERT_NE(stats, nullptr);
  stats->Init(rig.hero);
  // The statistics count a hundredth of the distance, so 10000 gives 100. They have no upper bound
  // on a single move, unlike the profile.
  player.MoveBy({10000.0f, 0.0f, 0.0f, 0.0f}, 2);
  EXPECT_FLOAT_EQ(stats->accumulator, 100.0f);
  EXPECT_EQ(rig.profile.total, 0) << "a move of 1000 or more is no walk";

  // 999 is just under the profile's bound. The statistics gain 9.99, while the profile gets the
  // whole hundreds, 9, and the remaining 99 units are not carried over.
  player.MoveBy({0.0f, 999.0f, 0.0f, 0.0f}, 2);
  EXPECT_FLOAT_EQ(stats->accumulator, 109.99f);
  EXPECT_EQ(rig.profile.total, 9);
  EXPECT_EQ(rig.profile.lastKey, "i32_SpTravDistance");
  EXPECT_EQ(player.motion.distanceRemainder, 0.0f) << "the fraction is dropped";

  // With no profile the distance is not saved up for later: the remainder stays at zero and the
  // total stands still.
  rig.profile.present = false;
  player.MoveBy({0.0f, 500.0f, 0.0f, 0.0f}, 2);
  EXPECT_EQ(rig.profile.total, 9);
  EXPECT_EQ(player.motion.distanceRemainder, 0.0f);
  zyn::StatsComponentArray().Construct("StatsComponentArray");
}

// The run's log gives the highest her moves took her, for the height she gained.
TEST_F(PlayerMotionTest, HerMovesKeepTheHighestTheyTookHer) {
  // These counts are global and carry over from earlier tests, so they are emptied before the
  // first move.
  zyn::GetPlayerFrameCounts() = {};
  const float start = player.instance->position.z;
  player.MoveBy({3.0f, 4.0f, 20.0f, 0.0f}, 1);
  player.MoveBy({0.0f, 0.0f, -50.0f, 0.0f}, 1);
  // The height now runs start + 20, start - 30, start - 25. The last rise of 5 stays below the
  // top, so the highest does not change. The flat distance ignores z: 3 and 4 give 5, and the way
  // back to the origin gives 5 more.
  player.MoveTo({0.0f, 0.0f, player.instance->position.z + 5.0f, 0.0f}, 3);
  EXPECT_FLOAT_EQ(zyn::GetPlayerFrameCounts().highest, start + 20.0f) << "the top, not the sum of the rises";
  EXPECT_FLOAT_EQ(zyn::GetPlayerFrameCounts().distance, 10.0f) << "the flat parts: 5, then 5 back";
}

TEST_F(PlayerMotionTest, MovingTheAttachedHierarchyShiftsHerMatricesAndHerChildrensOnly) {
  zyn::Instance& hero = *rig.hero;
  zyn::Instance& bow = rig.world.Add(8);
  zyn::Instance& quiver = rig.world.Add(9);
  zyn::Instance& arrow = rig.world.Add(10);  // the bow's child: one level down, left alone
  // Both tables outlive the worlds of earlier tests: start them empty.
  zyn::TransformComponentTable().Construct("TransformComponentArray");
  zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
  // Two matrices each, so that the check can tell a shift of the whole set from a shift of the
  // root alone.
  for (zyn::Instance* each : {&hero, &bow, &quiver, &arrow}) zyn::TransformComponent::Create(*each)->AllocateMatrices(2, true);
  // The links form hero -> bow -> quiver, the last step through the sibling pointer, with the
  // arrow below the bow. The walk has to follow siblings of the first child without descending
  // into their children.
  zyn::HierarchyComponent::Create(hero)->firstChild = &bow;
  zyn::HierarchyComponent::Create(bow)->nextSibling = &quiver;
  zyn::HierarchyComponent::Of(&bow)->firstChild = &arrow;
  zyn::HierarchyComponent::Create(quiver);
  zyn::HierarchyComponent::Create(arrow);
  hero.position = {10, 0, 0, 0};

  player.MoveAttachedHierarchy(Vector3{10.00001f, 0, 0, 0});
  EXPECT_EQ(zyn::TransformComponent::Of(&hero)->RootMatrix()->m[3][0], 0.0f) << "within 1/16384: no move";
  // The shift is the hero's position minus the argument: (10, 0, 0) - (4, 0, 1) = (6, 0, -1). It
  // goes into the matrices' translation row, row 3.
  player.MoveAttachedHierarchy(Vector3{4, 0, 1, 0});
  for (zyn::Instance* moved : {&hero, &bow, &quiver}) {
    const zyn::TransformComponent& t = *zyn::TransformComponent::Of(moved);
    EXPECT_EQ(t.RootMatrix()->m[3][0], 6.0f);
    EXPECT_EQ(t.current[1].m[3][2], -1.0f) << "every bone too";
  }
  EXPECT_EQ(zyn::TransformComponent::Of(&arrow)->RootMatrix()->m[3][0], 0.0f);
  // Both tables outlive the rig's world.
  zyn::TransformComponentTable().Construct("TransformComponentArray");
  zyn::HierarchyComponentTable().Construct("HierarchyComponentArray");
}

TEST_F(PlayerMotionTest, EndingTheSourceFrameKeepsSourceEight) {
  player.AddSourceVector({1.0f, 0.0f, 0.0f, 0.0f}, 2);
  player.AddSourceVector({1.0f, 0.0f, 0.0f, 0.0f}, 2);
  // Setting replaces, while adding accumulates: source 2 has reached 2.0 from two calls. Ending
  // the frame copies the current vectors to the previous ones and zeroes them, except for this
  // source, whose 7 survives.
  player.SetSourceVector({0.0f, 0.0f, 7.0f, 0.0f}, zyn::kSourceVerticalReset);
  player.AddSourceVector({9.0f, 0.0f, 0.0f, 0.0f}, 9);  // no such source
  player.EndSourceFrame();
  EXPECT_FLOAT_EQ(player.motion.previousSourceVectors[2].x, 2.0f);
  EXPECT_TRUE(player.GetSourceVector(2).IsZero());
  EXPECT_EQ(player.GetSourceVector(zyn::kSourceVerticalReset).z, 7.0f);
}

TEST_F(PlayerMotionTest, TheForceTableFallsThePlayerUnderGravityAsSourceOne) {
  ASSERT_NE(rig.hero->ballistic, nullptr) << "the start-up makes the motion record";
  rig.hero->position = {0.0f, 0.0f, 100.0f, 0.0f};
  // Brings the player's own record of her position in line with the hero's, which was written
  // directly above.
  player.ResetPosition(rig.hero->position);
  // The start-up's vertical reset: already falling at gravity's speed, and gravity pulls on.
  constexpr float g = zyn::kDefaultGravity;
  // One frame from speed g under acceleration g moves her g + 0.5g = 1.5g and leaves a speed of
  // 2g. The same 1.5g is booked twice, as the source's translation and as its source vector.
  player.forceTable.Integrate(1.0f);
  EXPECT_FLOAT_EQ(rig.hero->position.z, 100.0f + 1.5f * g);
  EXPECT_FLOAT_EQ(player.forceTable.GetBodyVelocity(zyn::PlayerForceTable::kFrameWorld).z, 2.0f * g);
  EXPECT_NEAR(player.motion.translationBySource[zyn::kSourceForces].z, 1.5f * g, 1e-5f);
  EXPECT_NEAR(player.GetSourceVector(zyn::kSourceForces).z, 1.5f * g, 1e-5f);

  player.forceTable.SetGravityEnabled(0);
  player.forceTable.Integrate(1.0f);
  EXPECT_FLOAT_EQ(rig.hero->position.z, 100.0f + 1.5f * g) << "a disabled table moves nothing";
}

TEST_F(PlayerMotionTest, ATakeOffRisesAndFallsAlongTheBallisticArcOfItsGravity) {
  // A jump's take-off: 10 units a frame forward and 20 up, gravity in slot 0 alone.
  constexpr float g = -1.79f;
  constexpr float vy = 10.0f, vz = 20.0f, z0 = 100.0f;
  rig.hero->position = {0.0f, 0.0f, z0, 0.0f};
  player.ResetPosition(rig.hero->position);
  zyn::PlayerForceTable& table = player.forceTable;
  // Removes the forces and velocity left by the start-up; otherwise they would add to the arc.
  table.ClearAll("test");
  table.SetBodyVelocity({0.0f, vy, vz, 0.0f}, zyn::PlayerForceTable::kFrameWorld, "take-off");
  table.SetGravity(g, "jump gravity");
  float highest = z0;
  int framesUp = 0;
  // The half a t squared term makes each step exact for constant acceleration, so steps of one
  // frame land on the closed formula: frame 1 gives 100 + 20 - 0.895 = 119.105. The tolerances
  // grow with t because rounding errors add up from step to step.
  for (int n = 1; n <= 30; ++n) {
    table.Integrate(1.0f);
    const float t = static_cast<float>(n);
    ASSERT_NEAR(rig.hero->position.z, z0 + vz * t + 0.5f * g * t * t, 1e-3f * t) << "frame " << n;
    ASSERT_NEAR(rig.hero->position.y, vy * t, 1e-3f * t) << "frame " << n;
    ASSERT_NEAR(table.GetBodyVelocity(zyn::PlayerForceTable::kFrameWorld).z, vz + g * t, 1e-4f * t);
    if (rig.hero->position.z > highest) {
      highest = rig.hero->position.z;
      framesUp = n;
    }
  }
  // The peak lies at vz / -g frames, vz^2 / -2g above the take-off; she is back below it after
  // twice that time.
  EXPECT_EQ(framesUp, 11);
  EXPECT_NEAR(highest, z0 + vz * vz / (-2.0f * g), 1.0f);
  EXPECT_LT(rig.hero->position.z, z0);
}

TEST_F(PlayerMotionTest, TheVerticalResetKeepsTheOldVelocityAsSourceEight) {
  auto* record = static_cast<zyn::BallisticComponent*>(rig.hero->ballistic);
  // Velocity, a force in slot 2 and a speed limit are all set beforehand, so that each has
  // something to lose. The reset must save the old velocity as a source vector before overwriting
  // it; afterwards slot 1 and the body both carry the new vertical speed of 5, slot 2 is off and
  // the limit is gone.
  record->velocity = {3.0f, 0.0f, -1.0f, 0.0f};
  player.forceTable.SetForce(2, zyn::PlayerForceTable::kFrameWorld, 1.0f, 0.0f, 0.0f, "test", 1.0f);
  player.forceTable.speedLimits[0] = 4.0f;
  player.forceTable.ResetToVerticalSpeed(5.0f, "test");
  EXPECT_EQ(player.GetSourceVector(zyn::kSourceVerticalReset).x, 3.0f);
  EXPECT_EQ(player.forceTable.Slot(2).frame, zyn::PlayerForceTable::kFrameOff);
  EXPECT_EQ(player.forceTable.Slot(1).vector.z, 5.0f);
  EXPECT_EQ(record->velocity.x, 0.0f);
  EXPECT_EQ(record->velocity.z, 5.0f);
  EXPECT_EQ(player.forceTable.speedLimits[0], zyn::PlayerForceTable::kNoLimit);
}

TEST_F(PlayerMotionTest, TheHistoryWrapsAfterThirtyFrames) {
  rig.record.Set<float>(zyn::PlayerRecordField::kPastPositionSpan, 29.0f);
  rig.record.Set<float>(zyn::PlayerRecordField::kPastPositionSpan + 4, 1.0f);
  // The index advances before the write, so frame 1 goes to slot 1, frame 29 to slot 29, frame 30
  // wraps to slot 0 and frame 31 overwrites frame 1 in slot 1. The oldest position left is frame
  // 2, which is what the longest look back, 31 - 29, finds.
  for (int frame = 1; frame <= 31; ++frame) {
    rig.hero->position = {static_cast<float>(frame), 0.0f, 0.0f, 0.0f};
    player.StepPositionHistory();
  }
  EXPECT_EQ(player.history.index, 1u);
  EXPECT_EQ(player.history.slots[0].x, 30.0f);
  EXPECT_EQ(player.history.slots[1].x, 31.0f);
  EXPECT_EQ(player.GetPastPosition(1.0f, 1.0f).x, 2.0f) << "a full read looks 29 frames back";
  EXPECT_EQ(player.history.lagged.x, 31.0f) << "with no lead the lagged position is the newest";
}

TEST_F(PlayerMotionTest, TheTeleportLandsFiftyUnitsAboveAndStopsTheBody) {
  auto* record = static_cast<zyn::BallisticComponent*>(rig.hero->ballistic);
  record->velocity = {3.0f, 0.0f, -1.0f, 0.0f};
  // The instance is put 50 above the given point, 30 + 50 = 80. The player's last written position
  // is updated with it, so her own record agrees with the jump.
  player.Teleport({10.0f, 20.0f, 30.0f, 0.0f});
  EXPECT_EQ(rig.hero->position.z, 80.0f);
  EXPECT_TRUE(record->velocity.IsZero());
  EXPECT_EQ(player.motion.lastWrittenPosition.x, 10.0f);
}

TEST_F(PlayerMotionTest, ATeleportedReplicaLeavesItsMarkupThroughItsNetworkPlayer) {
  class Replicas final : public zyn::PlayerNetwork {
   public:
    bool IsOffline() override { return false; }
    bool IsHost() override { return false; }
    bool HasNetPlayer(zyn::Instance&) override { return false; }
    uint32_t PlayerInfoIndex(zyn::Instance&) override { return 0; }
    bool ReplicatedTruths(zyn::Instance&, bool[2]) override { return false; }
    bool ReplicatedGait(zyn::Instance&, uint8_t*) override { return false; }
    void SetReplicatedGait(zyn::Instance&, uint8_t) override {}
    void SendInputAction(zyn::Instance&) override {}
    void SendYawOffset(zyn::Instance&, int16_t) override {}
    bool TakeChangedYawOffset(zyn::Instance&, int16_t*) override { return false; }
    zyn::NetInstance* FindNetPlayer(zyn::Instance&) override { return nullptr; }
    bool StepReplica(zyn::Instance&, float, zyn::Vector3*) override { return false; }
    void StepMaster(zyn::Instance&, float) override {}
    bool NamesNetPlayer(uint32_t) override { return false; }
    zyn::NetPlayerInfoFields* CreateNetPlayerInfo(zyn::PlayerInfo&, const uint32_t[2]) override { return nullptr; }
    void AddPlayerInfoListener(zyn::PlayerInfoEventListener*) override {}
    void RemovePlayerInfoListener(zyn::PlayerInfoEventListener*) override {}
    bool LeaveMarkupRemotely(zyn::Instance&) override {
      ++asked;
      return remote;
    }
    bool remote = true;
    int asked = 0;
  } network;
  // Declared after the service it refers to, so it is destroyed before it.
  zyn::ScopedService<zyn::PlayerNetwork> use(zyn::PlayerNetworkSlot(), network);
  const zyn::InstanceHandle owner = {3, 33};
  player.markupOwner = owner;
  player.Teleport({});
  EXPECT_EQ(network.asked, 1);
  EXPECT_EQ(player.markupOwner, owner) << "its master lets go of the markup";
  // With the remote answer now false, the second teleport clears the owner locally. The owner is
  // still set from the first call, so the change can be seen.
  network.remote = false;
  player.Teleport({});
  EXPECT_FALSE(player.markupOwner.IsSet()) << "a master copy lets go here";
}

TEST_F(PlayerMotionTest, TheRootBlendStartsOnceAndAHoldKeepsItFromRestarting) {
  zyn::RootBlend& blend = player.rootBlend;
  blend.bone = 3;
  blend.SetWeight(*rig.hero, 0.0f);
  EXPECT_EQ(blend.started, 0) << "a zero weight starts nothing";
  blend.SetWeight(*rig.hero, 0.4f);
  EXPECT_EQ(blend.started, 1);
  EXPECT_EQ(blend.weight, 0.4f);
  EXPECT_EQ(rig.log, (CallLog{"EnsureBoneController 3 128"}));
  // Being started is checked before the force flag: even a forced start adds no second controller
  // call.
  blend.Start(*rig.hero, true);
  EXPECT_EQ(rig.log.size(), 1u) << "nothing while started";

  // Cleared by hand to put the blend back in its stopped state. Hold then starts it again, which
  // accounts for the second log entry, and marks it as held.
  blend.started = 0;
  blend.Hold(*rig.hero);
  EXPECT_EQ(blend.held, 1);
  EXPECT_EQ(rig.log.size(), 2u);
  blend.started = 0;
  // A marker value: a refused start must leave it alone, while a start that goes through zeroes
  // it.
  blend.lastOffset = {1.0f, 0.0f, 0.0f, 0.0f};
  blend.Start(*rig.hero, false);
  EXPECT_EQ(blend.started, 0) << "a held blend does not restart";
  EXPECT_EQ(blend.lastOffset.x, 1.0f);
  blend.Start(*rig.hero, true);
  EXPECT_EQ(blend.started, 1) << "forcing clears the hold";
  EXPECT_EQ(blend.held, 0);
  EXPECT_EQ(blend.lastOffset.x, 0.0f);
}


// Her blend's controller steps her bone through its callback: the correction (a turn of 0.5
// about (0, 1, 0), set again each frame) comes in over five frame units after a first frame
// that keeps the pose, and the step builds the bone's whole matrix on its parent's; a second
// build in one frame neither advances the fade nor loses the turn.
TEST_F(PlayerMotionTest, TheRootBlendsBoneStepFadesItsTurnInOverFiveFrames) {
  zyn::RootBlend& blend = player.rootBlend;
  blend.bone = 1;
  // Hold on a stopped blend also starts it, and it is that start which installs the callback with
  // the hero as its user value.
  blend.Hold(*rig.hero);
  ASSERT_EQ(rig.animation.boneCallback, &zyn::RootBlendBoneStep) << "the start installs the step";
  ASSERT_EQ(rig.animation.boneCallbackUser, rig.hero);
  zyn::GetPlayerFrameCounts() = {};
  const float turn = 0.5f;
  // The fade per frame: 0 on the first, then 0.2 more for each frame unit, staying at 1 once it is
  // reached.
  const float weights[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
  for (const float w : weights) {
    // The step uses the turn up, so it has to be set again for every frame.
    blend.SetWeight(*rig.hero, turn);
    zyn::AnimBoneTransform pose = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}};
    zyn::Matrix parent;  // turned a quarter about z, 100 up
    parent.SetIdentity();
    parent.m[0][0] = 0.0f;
    parent.m[0][1] = 1.0f;
    parent.m[1][0] = -1.0f;
    parent.m[1][1] = 0.0f;
    parent.m[3][2] = 100.0f;
    zyn::Matrix out;
    out.SetIdentity();
    // The step tells a new frame from a repeated build by this counter. Without the increment the
    // fade would not advance and the blend would miss the expected weight.
    ++rig.clock.frame;
    ASSERT_EQ(rig.animation.boneCallback(nullptr, &pose, &out, &parent, rig.animation.boneCallbackUser), 0u)
        << "the step built the matrix";
    zyn::Matrix again;
    again.SetIdentity();
    // At weight 0 the second build is left to the plain build (the pose as it stands).
    if (rig.animation.boneCallback(nullptr, &pose, &again, &parent, rig.animation.boneCallbackUser) == 0u) {
      for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
          EXPECT_NEAR(again.m[row][column], out.m[row][column], 1e-5f) << "a second build of the frame is the same";
    } else {
      EXPECT_EQ(w, 0.0f) << "only an unweighted blend leaves a build alone";
    }
    EXPECT_NEAR(blend.blend, w, 1e-5f);
    // The turn blended in by w (normalised) comes first, then the parent's quarter turn: the
    // bone's x axis is the parent's y axis shortened by the cosine of the blended angle.
    const float qy = w * std::sin(turn / 2.0f), qw = (1.0f - w) + w * std::cos(turn / 2.0f);
    const float angle = 2.0f * std::atan2(qy, qw);
    EXPECT_NEAR(out.m[0][0], 0.0f, 1e-4f) << "weight " << w;
    EXPECT_NEAR(out.m[0][1], std::cos(angle), 1e-4f) << "weight " << w;
    // The parent's 100 plus a mix of the pose's height, 10, and the turned height, 10 cos 0.5 =
    // 8.78. At w = 0.4 that is 100 + 6 + 3.51 = 109.51.
    EXPECT_NEAR(out.m[3][2], 100.0f + (1.0f - w) * 10.0f + w * 10.0f * std::cos(turn), 1e-3f) << "weight " << w;
  }
  // One step counted per frame: the repeated builds do not add to it.
  EXPECT_EQ(zyn::GetPlayerFrameCounts().rootBlendSteps, 7u);
}

}  // namespace motion_test
}  // namespace test_player
