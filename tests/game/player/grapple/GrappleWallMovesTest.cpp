// The grapple's wall moves: the probes ahead into the second slot (flagged walls refused on
// the approach, taken on leaving; the fourth slot cleared), the approach target with and
// without a frame range, the end pose facing the wall, the push-off, and the aim, yaw-pitch,
// rate, rope and swing-wall blends.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Scalar.h"
#include "engine/core/math/Angles.h"
#include "game/player/Player.h"
#include "game/player/grapple/GrappleWallMoves.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "tests/game/player/grapple/GrappleWalls.h"

namespace grapple_wall_moves_test {

using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using test_grapple::GrappleRig;
using test_grapple::GrappleWalls;
using zyn::Vector3;

// The slots run from 0 to 3, and the index is not checked.
zyn::GrappleTargetSlot& Slot(GrappleRig& g, uint32_t n) { return zyn::GetLedgeState(g.rig.sc)->grapple[n]; }
test::RecordingLayer& Layer(GrappleRig& g, int i) { return g.rig.p.rig.ownerSide.layers[i]; }
// The layer is the one named by the definition of her state. The rope blend test reads layer 0
// directly instead, because that is where its handler's result is expected.
test::RecordingLayer& Own(GrappleRig& g) { return Layer(g, g.rig.sc->definition->layer); }

// Call this before giving parameters a start value: it zeroes parameters 1 and 2 on all the
// layers, so what a test finds there later is its own start value or the handler's result.
void Animate(GrappleRig& g) {
  g.rig.p.rig.ownerSide.hasAnimation = true;
  for (test::RecordingLayer& layer : g.rig.p.rig.ownerSide.layers) layer.parameters[1] = layer.parameters[2] = 0.0f;
}

TEST(GrappleWallMoves, AreBoundOnControllerZero) {
  EXPECT_EQ(BoundHandler(0, 132, Role::kPreEnter), &zyn::Grapple_WallApproachProbe);
  EXPECT_EQ(BoundHandler(0, 132, Role::kEnter), &zyn::Grapple_WallApproachTarget);
  EXPECT_EQ(BoundHandler(0, 133, Role::kEnter), &zyn::Grapple_PushOffWall);
  EXPECT_EQ(BoundHandler(0, 137, Role::kExit), &zyn::Grapple_WallProbeOnExit);
  EXPECT_EQ(BoundHandler(0, 139, Role::kUpdate), &zyn::Grapple_AimBlend);
  EXPECT_EQ(BoundHandler(0, 140, Role::kUpdate), &zyn::Grapple_WallRunRateMid);
  EXPECT_EQ(BoundHandler(0, 141, Role::kUpdate), &zyn::Grapple_WallRunRateFast);
  EXPECT_EQ(BoundHandler(0, 142, Role::kUpdate), &zyn::Grapple_WallRunRopeBlend);
  EXPECT_EQ(BoundHandler(0, 145, Role::kEnter), &zyn::Grapple_SwingWallBlend_Enter);
  EXPECT_EQ(BoundHandler(0, 145, Role::kUpdate), &zyn::Grapple_SwingWallBlend_Update);
  EXPECT_EQ(BoundHandler(0, 131, Role::kEnter), &zyn::Grapple_WallFacePose);
  // The yaw-pitch pair is looked up in controller 1, the handlers above in controller 0.
  EXPECT_EQ(BoundHandler(1, 149, Role::kPreEnter), &zyn::Grapple_AimYawPitchBlend_PreEnter);
  EXPECT_EQ(BoundHandler(1, 149, Role::kUpdate), &zyn::Grapple_AimYawPitchBlend_Update);
}

// The end position adds up from three parts. Her origin moved onto the plane x = 100 gives (100,
// 0, 0); the slot point's y of 10 plays no part. The travel without its side part of 5 adds (0,
// -20, 3). The bone offset (1, -4, 2), turned so that -y becomes the normal -x, adds (-4, -1, 2).
// Together that is (96, -21, 5).
TEST(GrappleWallMoves, TheWallFacePoseEndsOnTheWallsPlaneFacingIt) {
  {  // one rig lives at a time
    GrappleRig g;
    Animate(g);
    g.rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};  // she faces -y
    Slot(g, 0) = {{100.0f, 10.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, 0, 0};  // the valid byte is not read
    Own(g).rootTranslation = {5.0f, -20.0f, 3.0f, 0.0f};
    Own(g).boneOffset = {1.0f, -4.0f, 2.0f, 0.0f};
    zyn::Grapple_WallFacePose(g.rig.sc);
    // 100 onto the wall's plane, the travel (its side part dropped) along the wall, the reach
    // bone turned from her forward into the wall's normal.
    EXPECT_TRUE(Near(g.rig.player->endPosition, {96.0f, -21.0f, 5.0f, 0.0f}, 1e-4f));
    const Vector3 facing = zyn::QuaternionRotate(g.rig.player->endRotation, {0.0f, -1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(Near(facing, {1.0f, 0.0f, 0.0f, 0.0f}, 1e-4f)) << "her forward turned to face the wall";
  }
  GrappleRig none;
  // A mark the handler would overwrite if it ran on without a grapple.
  none.rig.player->endPosition = {7.0f, 7.0f, 7.0f, 0.0f};
  none.DropGrapple();
  zyn::Grapple_WallFacePose(none.rig.sc);
  EXPECT_TRUE(Near(none.rig.player->endPosition, {7.0f, 7.0f, 7.0f, 0.0f})) << "nothing without the grapple";
}

// PreEnter and Update aim at the same pair of targets, 0 and 1, and differ in how they get there:
// the first writes them outright, the second moves by no more than the step in 2528.
TEST(GrappleWallMoves, TheAimYawPitchBlendSetsAtOnceAndThenSteps) {
  {  // one rig lives at a time; no direction-blend map on the item: the first blend is 0
    GrappleRig g({{1276, 45.0f}, {2528, 0.25f}});
    Animate(g);
    g.AddAnchorBody({100.0f, 0.0f, -1000.0f, 0.0f});  // far below: pitch +1
    Own(g).parameters[1] = 0.6f;
    zyn::Grapple_AimYawPitchBlend_PreEnter(g.rig.sc);
    EXPECT_FLOAT_EQ(Own(g).parameters[1], 0.0f);
    EXPECT_NEAR(Own(g).parameters[2], 1.0f, 1e-4f) << "the PreEnter sets at once";
    // Both parameters start further than one step from their targets, so the limit shows in both
    // directions: 0.6 - 0.25 = 0.35 and 0 + 0.25 = 0.25.
    Own(g).parameters[1] = 0.6f;
    Own(g).parameters[2] = 0.0f;
    zyn::Grapple_AimYawPitchBlend_Update(g.rig.sc);
    EXPECT_NEAR(Own(g).parameters[1], 0.35f, 1e-5f) << "the Update steps by at most 0.25";
    EXPECT_NEAR(Own(g).parameters[2], 0.25f, 1e-5f);
  }
  GrappleRig none({{2528, 0.25f}});
  Animate(none);
  // She still holds the grapple here; it is the item's rope query that answers 0.
  none.ropeAnswered = false;
  // At 0.9 a limited step would leave 0.65, so a result of 0 proves that the step is skipped when
  // there is no aim.
  Own(none).parameters[1] = Own(none).parameters[2] = 0.9f;
  zyn::Grapple_AimYawPitchBlend_Update(none.rig.sc);
  EXPECT_EQ(Own(none).parameters[1], 0.0f) << "without an aim both go to 0 at once";
  EXPECT_EQ(Own(none).parameters[2], 0.0f);
}

// Both probes meet the same wall from the same pose, so the flag on the wall is what separates
// their results.
TEST(GrappleWallMoves, TheApproachRefusesAFlaggedWallThatTheExitTakes) {
  {  // one rig lives at a time
    GrappleWalls w;
    w.g.attached = w.g.item;
    w.Place({0.0f, 0.0f, 100.0f, 0.0f}, zyn::kPi * 0.5f);  // facing +x
    w.flags.flagged.insert(w.WallFacingMinusX(60.0f));
    w.rays.Settle();
    // The slot starts out invalid with a miss count of 7. The count has to survive a successful
    // probe, which writes the point, the direction and the valid byte.
    Slot(w.g, 1) = {{1, 2, 3, 0}, {0, 1, 0, 0}, 0, 7};
    // Starts valid with a count of 4 so that clearing shows in both fields; unlike the second
    // slot, this one loses its miss count too.
    Slot(w.g, 3) = {{}, {}, 1, 4};
    zyn::Grapple_WallApproachProbe(w.g.rig.sc);
    EXPECT_EQ(Slot(w.g, 1).valid, 0) << "a flagged wall is refused";
    zyn::Grapple_WallProbeOnExit(w.g.rig.sc);
    EXPECT_EQ(Slot(w.g, 1).valid, 1);
    EXPECT_TRUE(Near(Slot(w.g, 1).point, {60.0f, 0.0f, 100.0f, 0.0f}, 1e-2f));
    EXPECT_TRUE(Near(Slot(w.g, 1).direction, {-1.0f, 0.0f, 0.0f, 0.0f}, 1e-3f));
    EXPECT_EQ(Slot(w.g, 1).missCount, 7u) << "the miss counter is not touched";
    EXPECT_EQ(Slot(w.g, 3).valid, 0);
    EXPECT_EQ(Slot(w.g, 3).missCount, 0u);
  }
  // No wall is added for this rig, so the probe has nothing to find and the second slot stays
  // invalid.
  GrappleWalls open;
  open.g.attached = open.g.item;
  Slot(open.g, 3) = {{}, {}, 1, 4};
  zyn::Grapple_WallProbeOnExit(open.g.rig.sc);
  EXPECT_EQ(Slot(open.g, 3).valid, 0) << "cleared without a hit too";
  EXPECT_EQ(Slot(open.g, 1).valid, 0);
}

// The frame range decides just the motion target. Handing on the blend, clearing it in the
// scratch, levelling her and turning her to the wall are expected with and without a range, so
// those checks stand outside the branch.
TEST(GrappleWallMoves, TheApproachTargetStandsOffTheWallAtHerHeightOnlyWithAFrameRange) {
  for (bool range : {true, false}) {
    GrappleRig g;
    Animate(g);
    g.rig.hero->position = {0.0f, 0.0f, 40.0f, 0.0f};
    g.rig.hero->rotation = {0.2f, 0.1f, 0.0f, 0};
    Slot(g, 1) = {{100.0f, 0.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
    test::RecordingLayer& layer = Own(g);
    layer.hasRange = range;
    layer.range[0] = 300.0f;
    // The offset's level length is sqrt(3 x 3 + 4 x 4) = 5. With 5 more of clearance the target
    // stands 10 off the wall at x = 100, so at 90; its height is her own 40, not the slot point's
    // 0.
    layer.boneOffset = {3.0f, 4.0f, 0.0f, 0.0f};
    g.Scratch().motionParameter = 0.75f;
    zyn::Grapple_WallApproachTarget(g.rig.sc);
    if (range) {
      // Asserted, not just expected, because the lines below index the first target.
      ASSERT_EQ(layer.motionTargets.size(), 1u);
      EXPECT_TRUE(Near(layer.motionTargets[0].position, {90.0f, 0.0f, 40.0f, 0.0f}, 1e-4f)) << "5 + 5 off the wall";
      EXPECT_EQ(layer.motionTargets[0].time, 300.0f);
    } else {
      EXPECT_TRUE(layer.motionTargets.empty()) << "no frame range: no motion target";
    }
    EXPECT_FLOAT_EQ(layer.parameters[1], 0.75f) << "the stored blend is handed on";
    EXPECT_EQ(g.Scratch().motionParameter, 0.0f);
    EXPECT_NEAR(g.rig.hero->rotation.x, 0.0f, 1e-5f) << "she ends level";
    EXPECT_NEAR(g.rig.hero->rotation.y, 0.0f, 1e-5f);
    const Vector3 facing = zyn::DirectionFromHeading(g.rig.hero->rotation.z);
    EXPECT_TRUE(Near(facing, {1.0f, 0.0f, 0.0f, 0.0f}, 1e-4f)) << "facing the wall (-n)";
  }
}

// The kick is scaled by the inverse mass: 30 x 0.5 = 15, along +y because she faces -y. The body
// starts at rest, so its velocity afterwards is the kick alone. The handler also clears
// spareFloat, which is why that starts at 3.
TEST(GrappleWallMoves, PushOffKicksTheUserBodyAgainstHerFacing) {
  GrappleRig g({{2780, 30.0f}});
  g.AddUserBody({});
  g.userBody.inverseMass = 0.5f;
  g.Scratch().spareFloat = 3.0f;
  zyn::Grapple_PushOffWall(g.rig.sc);
  EXPECT_TRUE(Near(g.userBody.linearVelocity, {0.0f, 15.0f, 0.0f, 0.0f}));  // she faces -y
  EXPECT_EQ(g.Scratch().spareFloat, 0.0f);
}

// The second parameter falls as the anchor speeds up, 1 - 4 / 8 = 0.5 in the last case, while the
// playback speed rises from 0.5 to 2.5 over the same range: 0.5 + 2 x 4 / 8 = 1.5.
TEST(GrappleWallMoves, TheAimBlendFollowsThePitchAndTheAnchorsSpeed) {
  struct Case {
    float anchorZ;
    float anchorSpeed;
    float pitch, still, speed;
  } cases[] = {
      {1000.0f, 0.0f, -1.0f, 1.0f, 0.5f},  // far above, still anchor
      {-1000.0f, 8.0f, 1.0f, 0.0f, 2.5f},  // far below, anchor at full speed
      {20.0f, 4.0f, 0.0f, 0.5f, 1.5f},     // level with the aim origin
  };
  for (const Case& c : cases) {
    // The step in 2576 is 10, more than the whole width of a blend from -1 to 1, so one call
    // reaches the target. The rig without a rope sets it to 0.25 to make a single step visible.
    GrappleRig g({{1276, 45.0f}, {2576, 10.0f}, {2580, 0.5f}, {2584, 2.5f}, {2588, 8.0f}});
    Animate(g);
    g.AddAnchorBody({100.0f, 0.0f, c.anchorZ, 0.0f});
    g.anchorBody.linearVelocity = {c.anchorSpeed, 0.0f, 0.0f, 0.0f};
    zyn::Grapple_AimBlend(g.rig.sc);
    EXPECT_NEAR(Own(g).parameters[1], c.pitch, 1e-4f) << c.anchorZ;
    EXPECT_NEAR(Own(g).parameters[2], c.still, 1e-4f);
    // Calling back() on an empty list is undefined, so the test stops here if no speed was set.
    ASSERT_FALSE(Own(g).speeds.empty());
    EXPECT_NEAR(Own(g).speeds.back(), c.speed, 1e-4f);
  }
  GrappleRig none({{2576, 0.25f}});
  Animate(none);
  none.ropeAnswered = false;
  Own(none).parameters[1] = 1.0f;
  zyn::Grapple_AimBlend(none.rig.sc);
  EXPECT_FLOAT_EQ(Own(none).parameters[1], 0.75f) << "toward 0 by the step without a rope";
}

// The rate grows with the speed w measured from 0, not from the band's lower limit, and stops at
// the upper rate. The mid band is 20 - 10 = 10 wide: w = 5 gives 1 + 5 / 10 = 1.5, and both 10 and
// 30 give 2. The fast band is 40 - 20 = 20 wide: w = 10 gives 3 + 10 / 20 = 3.5.
TEST(GrappleWallMoves, WallRunRatesReachTheirUpperSpeedAtTheBandWidth) {
  struct Case {
    zyn::StateHandler handler;
    float w, speed;
  } cases[] = {
      {&zyn::Grapple_WallRunRateMid, 0.0f, 1.0f},  {&zyn::Grapple_WallRunRateMid, 5.0f, 1.5f},
      {&zyn::Grapple_WallRunRateMid, 10.0f, 2.0f}, {&zyn::Grapple_WallRunRateMid, 30.0f, 2.0f},
      {&zyn::Grapple_WallRunRateFast, 20.0f, 4.0f}, {&zyn::Grapple_WallRunRateFast, 10.0f, 3.5f},
  };
  for (const Case& c : cases) {
    GrappleRig g({{2636, 1.0f}, {2640, 2.0f}, {2644, 3.0f}, {2648, 4.0f}, {2700, 10.0f}, {2704, 20.0f}, {2708, 40.0f}});
    Animate(g);
    // With the normal along x, a velocity along y lies wholly in the wall's plane and counts in
    // full.
    Slot(g, 0) = {{}, {1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
    g.Scratch().velocity = {0.0f, c.w, 0.0f, 0.0f};
    c.handler(g.rig.sc);
    ASSERT_EQ(Own(g).speeds.size(), 1u);
    EXPECT_NEAR(Own(g).speeds[0], c.speed, 1e-4f) << c.w;
  }
}

// The rope runs up from the user body to the rappel body and the wall's normal is x, so in the
// wall's plane z is along the rope and y across it. The sign of the blend tells the two ways
// across apart.
TEST(GrappleWallMoves, TheRopeBlendTurnsWithTheVelocityAgainstTheRope) {
  struct Case {
    Vector3 velocity;
    float blend;
  } cases[] = {
      {{0.0f, 0.0f, 5.0f, 0.0f}, 0.0f},   // along the rope
      {{0.0f, 5.0f, 0.0f, 0.0f}, 1.0f},   // across it: 2 before the clamp
      {{0.0f, -5.0f, 0.0f, 0.0f}, -1.0f},
  };
  for (const Case& c : cases) {
    // The step in 2632 is 10 so that the blend arrives in one call; the swing-wall test sets it to
    // 0.25 to see it move by that much. The rate goes from 1 to 3 over a band of 10, so a speed of
    // 5 gives 1 + 2 x 5 / 10 = 2.
    GrappleRig g({{2632, 10.0f}, {2652, 1.0f}, {2656, 3.0f}, {2700, 0.0f}, {2708, 10.0f}});
    Animate(g);
    g.attached = g.item;
    g.AddUserBody({});
    g.AddRappelBody({0.0f, 0.0f, 100.0f, 0.0f});
    Slot(g, 1) = {{}, {1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
    g.Scratch().velocity = c.velocity;
    zyn::Grapple_WallRunRopeBlend(g.rig.sc);
    EXPECT_NEAR(Layer(g, 0).parameters[1], c.blend, 1e-4f) << c.velocity.y;
    ASSERT_EQ(Layer(g, 0).speeds.size(), 1u);
    EXPECT_NEAR(Layer(g, 0).speeds[0], 2.0f, 1e-4f) << "speed 5 of a band 10 wide";

    Slot(g, 1).valid = 0;
    // A start value that none of the cases yields. The count of speeds is checked as well, since
    // it would grow to 2 if the handler still set a rate without a wall.
    Layer(g, 0).parameters[1] = 0.3f;
    zyn::Grapple_WallRunRopeBlend(g.rig.sc);
    EXPECT_FLOAT_EQ(Layer(g, 0).parameters[1], 0.3f) << "no wall: nothing changes";
    EXPECT_EQ(Layer(g, 0).speeds.size(), 1u);
  }
}

// The size of the blend is the speed along the wall over the value in 2864, 5 / 10 = 0.5, and its
// sign follows the direction of travel.
TEST(GrappleWallMoves, TheSwingWallBlendIsTheSignedSpeedAlongTheThirdSlotsWall) {
  GrappleRig g({{2864, 10.0f}, {2632, 0.25f}});
  Animate(g);
  g.AddUserBody({});
  g.AddAnchorBody({0.0f, 0.0f, 100.0f, 0.0f});
  Slot(g, 2) = {{}, {1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
  g.Scratch().velocity = {0.0f, -5.0f, 0.0f, 0.0f};
  zyn::Grapple_SwingWallBlend_Enter(g.rig.sc);
  EXPECT_EQ(Own(g).parameters[1], 0.0f) << "entry 53 unset: 0";
  // Nothing but entry 53 changes between the two Enter calls, so the blend of 0 before it came
  // from the entry and not from the slot or the velocity.
  g.rig.SetBool(53, true);
  zyn::Grapple_SwingWallBlend_Enter(g.rig.sc);
  // The size is checked without its sign; the sign found here is kept in `entered` and used for
  // the step below.
  EXPECT_NEAR(std::fabs(Own(g).parameters[1]), 0.5f, 1e-4f);
  const float entered = Own(g).parameters[1];
  // Reversing the velocity moves the target to the opposite 0.5, a full 1 away, so the Update can
  // cover just 0.25 of it: from 0.5 to 0.25, or from -0.5 to -0.25.
  g.Scratch().velocity = {0.0f, 5.0f, 0.0f, 0.0f};
  zyn::Grapple_SwingWallBlend_Update(g.rig.sc);
  EXPECT_NEAR(Own(g).parameters[1], entered - 0.25f * (entered > 0 ? 1.0f : -1.0f), 1e-4f) << "one step toward the other side";
}

}  // namespace grapple_wall_moves_test
