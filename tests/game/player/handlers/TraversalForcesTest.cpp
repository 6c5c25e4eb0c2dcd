// The traversal force handlers of controller 0: the beam slide, the force-clearing exits,
// the air-steer latch, the balance mirror, the balance tuning choice, the short-ledge
// look-ahead and the hand locks' release.
#include <gtest/gtest.h>

#include "engine/anim/ik/LimbLockController.h"
#include "engine/anim/ik/LimbLockSettings.h"
#include "engine/core/math/Scalar.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/handlers/attach/BalanceState.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/handlers/markup/TraversalForces.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/MarkupFixtures.h"

namespace traversal_forces_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

// Stores the address of the markup, so the caller's markup must outlive the handler call. The
// whole part of the parameter picks the segment and the fraction the place along it: 0.4 lies on
// the first segment, 1.75 on the second.
void Target(ActivityRig& rig, zyn::Markup& markup, float parameter) {
  rig.player->candidateTarget.markup = &markup;
  rig.player->attachParameter = parameter;
}

TEST(TraversalForces, HandlersAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 43, Role::kUpdate), &zyn::BalanceBeam_ForcedDownwardMovement_Update);
  EXPECT_EQ(BoundHandler(0, 43, Role::kExit), &zyn::BalanceBeam_ForcedDownwardMovement_Exit);
  EXPECT_EQ(BoundHandler(0, 81, Role::kExit), &zyn::AdjustLedgeSpeed_Exit);
  EXPECT_EQ(BoundHandler(0, 101, Role::kEnter), &zyn::AirSteering_Enter);
  EXPECT_EQ(BoundHandler(0, 101, Role::kExit), &zyn::AirSteering_Exit);
  EXPECT_EQ(BoundHandler(0, 40, Role::kContinue), &zyn::Balance_Sway_Continue);
  EXPECT_EQ(BoundHandler(0, 40, Role::kExit), &zyn::Balance_Sway_Exit);
  EXPECT_EQ(BoundHandler(0, 65, Role::kUpdate), &zyn::Ledge_ReleaseHandLocks_Update);
  // The same entry number has no update handler in controller 1, so a binding belongs to one
  // controller's set.
  EXPECT_EQ(BoundHandler(1, 43, Role::kUpdate), nullptr);
}

TEST(TraversalForces, BeamSlideSteersDownhillAtItsSpeed) {
  struct Case {
    zyn::Vector3 a, b;
    bool speedSet;
    zyn::Vector3 downhill;  // the direction the slide takes, before its speed
    float speed;
  };
  // 2.66 is the speed expected while entry 192 has no value; the second row sets it to 4.0 to show
  // that the entry replaces it.
  const Case cases[] = {
      {{0, 0, 10, 0}, {100, 0, 0, 0}, false, {100, 0, -10, 0}, 2.66f},  // toward the lower end b
      {{0, 0, 0, 0}, {100, 0, 10, 0}, true, {-100, 0, -10, 0}, 4.0f},   // toward a, entry 192's speed
      {{0, 0, 0, 0}, {100, 0, 0, 0}, false, {-1, 0, 0, 0}, 2.66f},      // level: a - b
      {{5, 5, 5, 0}, {5, 5, 5, 0}, false, {0, 0, 0, 0}, 2.66f},         // zero length: steered to rest
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    rig.SetBodyVelocity({});
    test::MarkupDataBlock block({{c.a.x, c.a.y, c.a.z}, {c.b.x, c.b.y, c.b.z}});
    zyn::Markup beam = test::MarkupOver(block, 0);
    Target(rig, beam, 0.4f);
    if (c.speedSet) rig.SetFloat(192, 4.0f);
    zyn::BalanceBeam_ForcedDownwardMovement_Update(rig.sc);
    // From rest over a frame step of 1 the force is the requested velocity.
    zyn::Vector3 expected = c.downhill;
    // The first row has length sqrt(10100), about 100.5, so its direction is (0.995, 0, -0.0995)
    // and the expected force about (2.647, 0, -0.265). The zero-length row stays zero here instead
    // of dividing by zero.
    expected.NormalizeOrZero();
    expected = {expected.x * c.speed, expected.y * c.speed, expected.z * c.speed, 0.0f};
    EXPECT_TRUE(Near(rig.MoveForce(), expected, 2e-3f)) << c.a.z << " " << c.b.z;
  }
}

TEST(TraversalForces, ExitsLeaveTheMovementForceClear) {
  ActivityRig rig;
  const zyn::StateHandler exits[] = {&zyn::BalanceBeam_ForcedDownwardMovement_Exit, &zyn::AdjustLedgeSpeed_Exit,
                                     &zyn::AirSteering_Exit};
  for (zyn::StateHandler exit : exits) {
    // The force is set again for each exit, so one handler's clearing cannot make the next one
    // pass.
    rig.player->forceTable.SetForce(zyn::PlayerForceTable::kMovementSlot, zyn::PlayerForceTable::kFrameWorld, 1, 2, 3,
                                    "test", 1.0f);
    exit(rig.sc);
    EXPECT_TRUE(Near(rig.MoveForce(), {}));
    // The frame is checked apart from the vector, because a zero force in a frame that is still
    // active would pass the check above.
    EXPECT_EQ(rig.MoveForceFrame(), zyn::PlayerForceTable::kFrameOff);
  }
}

TEST(TraversalForces, AirSteeringEnterUnlatches) {
  ActivityRig rig;
  zyn::LedgeActivityState* ledge = zyn::GetLedgeState(rig.sc);
  // Stops the test here if the rig has no ledge state, before the pointer is used.
  ASSERT_NE(ledge, nullptr);
  ledge->airSteerLatch = 1;
  zyn::AirSteering_Enter(rig.sc);
  EXPECT_EQ(ledge->airSteerLatch, 0);
}

TEST(TraversalForces, BalanceMirrorFollowsTheLayerByMotionMode) {
  struct Case {
    uint8_t mode;
    float a, b, p1, p2;  // after the flip
  };
  // The layer's parameters are preset to 9.0, so an expected 9.0 means that the handler did not
  // write there. Modes 7 and 23 negate both leans and pass the new lean to parameter 1, and 23
  // also writes the slope value to parameter 2. Modes 0 and 5 negate the leans without touching
  // the layer, and 11 zeroes all four values.
  const Case cases[] = {{7, -0.3f, -0.5f, -0.5f, 9.0f}, {23, -0.3f, -0.5f, -0.5f, 0.25f},
                        {0, -0.3f, -0.5f, 9.0f, 9.0f},  {5, -0.3f, -0.5f, 9.0f, 9.0f},
                        {11, 0.0f, 0.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    ActivityRig rig;
    test::RecordingLayer& layer = rig.p.rig.ownerSide.layers[0];
    zyn::BalanceState& b = *zyn::GetBalanceState(rig.sc);
    b.leanTarget = 0.3f;
    b.lean = 0.5f;
    b.slopeValue = 0.25f;
    layer.parameters[1] = layer.parameters[2] = 9.0f;
    layer.motionMode = c.mode;
    zyn::Balance_Sway_Continue(rig.sc);  // no change of the mirror bit: nothing moves
    EXPECT_FLOAT_EQ(b.leanTarget, 0.3f);
    // The handler acts on a difference between this bit and the one it stored, so the bit has to
    // change between the two calls.
    layer.flag20 = true;
    zyn::Balance_Sway_Continue(rig.sc);
    EXPECT_EQ(b.mirrorFlag, 1);
    EXPECT_FLOAT_EQ(b.leanTarget, c.a) << int(c.mode);
    EXPECT_FLOAT_EQ(b.lean, c.b) << int(c.mode);
    EXPECT_FLOAT_EQ(layer.parameters[1], c.p1) << int(c.mode);
    EXPECT_FLOAT_EQ(layer.parameters[2], c.p2) << int(c.mode);
  }
}

TEST(TraversalForces, BalanceExitClearsTheEnteredByte) {
  ActivityRig rig;
  zyn::GetBalanceState(rig.sc)->offBalance = 1;
  zyn::Balance_Sway_Exit(rig.sc);
  EXPECT_EQ(zyn::GetBalanceState(rig.sc)->offBalance, 0);
}

TEST(TraversalForces, BalanceTuningChoice) {
  struct Case {
    int32_t entry206;  // 0: no value
    int8_t type;       // 0: no target
    uint32_t block;
  };
  // A known value in entry 206 wins over the markup type: 404 gives 5468 where type 7 alone gives
  // 5408, and 401 gives 5528 where type 4 alone gives 5348. An unknown value such as 12 falls back
  // to the type. Types 4 and 6 share a block, and type 15 gets the same one as no target.
  const Case cases[] = {{404, 7, 5468}, {401, 4, 5528}, {0, 4, 5348}, {0, 6, 5348},
                        {0, 7, 5408},   {0, 15, 5288},  {0, 0, 5288}, {12, 7, 5408}};
  for (const Case& c : cases) {
    ActivityRig rig;
    test::MarkupDataBlock block({{0, 0, 0, 0}, {100, 0, 0, 0}}, static_cast<uint8_t>(c.type));
    zyn::Markup m = test::MarkupOver(block, 0);
    // For type 0 the markup is built but not attached, so this row tests a missing target and not
    // a markup of type 0.
    if (c.type != 0) Target(rig, m, 0.0f);
    if (c.entry206 != 0) rig.SetInt(206, c.entry206);
    EXPECT_EQ(zyn::BalanceState::SelectTuning(rig.sc).block, c.block) << c.entry206 << " " << int(c.type);
  }
}

TEST(TraversalForces, ShortSegmentsAndTheLookAhead) {
  // The two segments are 50 and 40 units long, one on the limit and one below it.
  test::MarkupDataBlock exact({{0, 0, 0, 0}, {50, 0, 0, 0}, {90, 0, 0, 0}});
  const zyn::Markup m = test::MarkupOver(exact, 0);
  EXPECT_FALSE(zyn::LedgeQueries::IsShortSegment(m, 0));  // exactly 50 units is not short
  EXPECT_TRUE(zyn::LedgeQueries::IsShortSegment(m, 1));

  ActivityRig rig;
  test::MarkupDataBlock longBlock({{0, 0, 0, 0}, {200, 0, 0, 0}});
  zyn::Markup ledge = test::MarkupOver(longBlock, 0);
  test::MarkupDataBlock shortBlock({{200, 0, 0, 0}, {230, 0, 0, 0}});
  zyn::Markup next = test::MarkupOver(shortBlock, 0);
  EXPECT_FALSE(zyn::LedgeQueries::IsAtShortLedgeSegment(*rig.hero));  // no target
  // The target's one segment is 200 units long, so standing near its end is not enough while no
  // direction is set.
  Target(rig, ledge, 0.95f);
  EXPECT_FALSE(zyn::LedgeQueries::IsAtShortLedgeSegment(*rig.hero));
  // The step past the end needs somewhere to land: the adjacent markup starts where the target
  // ends, and its single segment is 30 units long.
  zyn::GetLedgeState(rig.sc)->airAttach = 1;
  rig.player->adjacentMarkup = &next;
  rig.player->adjacentParameter = 0.0f;
  // The look-ahead moves the parameter by 0.1, so 0.95 becomes 1.05 forward and 0.85 backward.
  rig.SetValue(172, zyn::StateControlValue::kEnum, 453);  // forward: 1.05 lies past the target's end
  EXPECT_TRUE(zyn::LedgeQueries::IsAtShortLedgeSegment(*rig.hero));
  const zyn::LedgeQueries::LookAhead ahead = zyn::LedgeQueries::LookAheadSegment(rig.sc);
  EXPECT_EQ(ahead.markup, &next);
  EXPECT_EQ(ahead.segment, 0);
  rig.SetValue(172, zyn::StateControlValue::kEnum, 452);  // back to 0.85 on the target: long
  EXPECT_FALSE(zyn::LedgeQueries::IsAtShortLedgeSegment(*rig.hero));
}

// Entry 65 lets go of her engaged hand locks (kind 6) on a ledge; a single segment shorter
// than 50 units keeps them, and locks of other kinds are never touched.
TEST(TraversalForces, HandLocksReleaseExceptOnAShortSingleSegment) {
  zyn::LimbLockSettings hand = {}, foot = {};
  hand.chain = foot.chain = -1;
  hand.flags = foot.flags = zyn::kLimbLockUsable;
  // The two settings differ in probeMode alone, so that field must be what decides which lock lets
  // go.
  hand.probeMode = 6;
  foot.probeMode = 5;
  test::MarkupDataBlock shortBlock({{0, 0, 0, 0}, {40, 0, 0, 0}});
  test::MarkupDataBlock longBlock({{0, 0, 0, 0}, {200, 0, 0, 0}});
  // Both segments are 40 units, below the limit, yet the hands are released, because a second
  // segment lifts the exception.
  test::MarkupDataBlock twoShortBlock({{0, 0, 0, 0}, {40, 0, 0, 0}, {80, 0, 0, 0}});
  zyn::Markup shortLedge = test::MarkupOver(shortBlock, 0);
  zyn::Markup longLedge = test::MarkupOver(longBlock, 0);
  zyn::Markup twoShort = test::MarkupOver(twoShortBlock, 0);
  struct Case {
    zyn::Markup* ledge;
    bool handReleased;
  };
  // In the last row she has no ledge at all, and the handler leaves the hands locked.
  const Case cases[] = {{&shortLedge, false}, {&longLedge, true}, {&twoShort, true}, {nullptr, false}};
  for (const Case& c : cases) {
    ActivityRig rig;
    zyn::GenericLimbLockController a(zyn::LimbLockOwner{}, &hand), b(zyn::LimbLockOwner{}, &foot);
    zyn::GenericLimbLockController* locks[] = {&a, &b};
    for (zyn::GenericLimbLockController* lock : locks) {
      lock->Enable();
      lock->Engage();
      // Both locks must start engaged; otherwise a hand that never engaged would pass for one that
      // was released.
      ASSERT_TRUE(lock->IsEngaged());
    }
    rig.player->limbLocks = locks;
    rig.player->limbLockCount = 2;
    rig.player->candidateTarget.markup = c.ledge;
    rig.player->attachParameter = 0.5f;
    zyn::Ledge_ReleaseHandLocks_Update(rig.sc);
    EXPECT_EQ(a.IsEngaged(), !c.handReleased) << (c.ledge != nullptr ? c.ledge->segmentCount : -1);
    EXPECT_TRUE(b.IsEngaged()) << "another kind holds on";
    // The locks and their array are declared after the rig and so destroyed before it; clearing
    // the pointer and count leaves the player with no reference to them during the rig's teardown.
    rig.player->limbLocks = nullptr;
    rig.player->limbLockCount = 0;
  }
}

TEST(TraversalForces, LedgeExitFrameKeepsTheGoalVectorsAndHerSegment) {
  ActivityRig rig;
  zyn::Player& p = *rig.player;
  p.moveGoalLedgeExit[0] = {1, 2, 3, 0};
  p.moveGoalLedgeExit[1] = {4, 5, 6, 0};
  p.moveGoalDirection = {0, -1, 0, 0};  // heading pi/2 - atan2(-1, 0) = pi
  // Each save counts this down by one, with or without a target: 2 becomes 1 after the first call
  // and 0 after the second.
  p.moveGoalPending = 2;
  // Without a target the record stays as it was; the goal still recomputes its heading.
  zyn::LedgeQueries::SaveLedgeExitFrame(p);
  EXPECT_TRUE(Near(p.ledgeExitFrame[0], {0, 0, 0, 0}));
  EXPECT_NEAR(p.moveHeading, zyn::kPi, 1e-5f);
  EXPECT_EQ(p.moveGoalPending, 1);
  // Three points make two segments. Parameter 1.75 has the whole part 1, so the segment runs from
  // (100, 0, 10) to (100, 80, 10).
  test::MarkupDataBlock block({{0, 0, 10}, {100, 0, 10}, {100, 80, 10}});
  zyn::Markup ledge = test::MarkupOver(block, 0);
  Target(rig, ledge, 1.75f);  // on the second segment
  p.moveGoalDirection = {1, 0, 0, 0};  // heading pi/2
  zyn::LedgeQueries::SaveLedgeExitFrame(p);
  // The first two slots take the goal vectors and the last two the ends of her segment; the
  // fraction 0.75 does not shift these ends.
  const zyn::Vector3 expected[4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {100, 0, 10, 0}, {100, 80, 10, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Near(p.ledgeExitFrame[i], expected[i])) << i;
  EXPECT_NEAR(p.moveHeading, zyn::kHalfPi, 1e-5f);
  EXPECT_EQ(p.moveGoalPending, 0);
}

}  // namespace traversal_forces_test
