// The grapple's wall conditions: bound in controller 0 alone, false / 0 / class 0 without a
// grapple (the ground test aside), computed once per tick, the slots they write, the run and
// climb-out decisions at their thresholds, and the class and band tests with the negate bit.
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/Player.h"
#include "game/player/grapple/GrappleWallConditions.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/grapple/GrappleWalls.h"
#include "tests/game/player/handlers/SegmentNormalMarkups.h"
#include "tests/support/MarkupFixtures.h"

namespace grapple_wall_conditions_test {

using test_activities::Near;
using test_grapple::BoundCondition;
using test_grapple::GrappleWalls;
using zyn::Vector3;
using Handler = zyn::ConditionHandler;

struct Binding {
  int32_t entry;
  Handler handler;
};
const Binding kWallConditions[] = {
    {289, &zyn::Grapple_IsGroundBelowWalkable}, {290, &zyn::Grapple_HasSwingWall},
    {292, &zyn::Grapple_IsWallAtTarget},        {294, &zyn::Grapple_HasClimbOutTarget},
    {295, &zyn::Grapple_HasSideWall},           {297, &zyn::Grapple_CanReachWallTop},
    {298, &zyn::Grapple_IsSideRunBlocked},      {299, &zyn::Grapple_IsWallEndingAhead},
    {307, &zyn::Grapple_MoveDirectionClass},    {310, &zyn::Grapple_WallPlaneSpeed},
    {312, &zyn::Grapple_WallDistance},          {313, &zyn::Grapple_WallFacingAngle},
    {318, &zyn::Grapple_WallSpeedBand},         {319, &zyn::Grapple_SideSpeedBand},
    {320, &zyn::Grapple_RopeSpeedBand},
};

TEST(GrappleWallConditions, EachIsBoundInControllerZeroAlone) {
  for (const Binding& b : kWallConditions) {
    EXPECT_EQ(BoundCondition(0, b.entry), b.handler) << b.entry;
    EXPECT_NE(BoundCondition(1, b.entry), b.handler) << b.entry;
  }
}

// A rig where every wall condition would hold with the grapple: walls around her, valid slots,
// a fast grapple velocity and both rope bodies.
struct Scene {
  GrappleWalls w;
  zyn::PlayerActivityData& data;
  explicit Scene(const test_activities::Tuning& tuning = {})
      : w(tuning), data(*w.g.rig.player->stateControl->activityData) {
    w.Place({0.0f, 0.0f, 100.0f, 0.0f}, 0.0f);
    w.g.AddUserBody({0.0f, 0.0f, 100.0f, 0.0f});
    w.g.AddRappelBody({0.0f, 0.0f, 300.0f, 0.0f});
    w.g.AddAnchorBody({0.0f, 0.0f, 600.0f, 0.0f});
    w.g.attached = w.g.item;
  }
  zyn::GrappleTargetSlot& Slot(int i) { return data.ledge.grapple[i]; }
  bool Holds(Handler h, int16_t test, bool negate = false) { return w.g.Holds(h, test, negate); }
};

TEST(GrappleWallConditions, WithoutTheGrappleOnlyTheGroundTestCanHold) {
  {
    Scene s;
    s.w.WallFacingMinusX(60.0f);
    s.w.WallFacingMinusY(-80.0f);
    s.w.rays.Settle();
    for (int i = 0; i < 4; ++i) s.Slot(i) = {{60.0f, 0.0f, 100.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
    s.data.grapple.velocity = {0.0f, 300.0f, 40.0f, 0.0f};
    s.w.g.DropGrapple();
    for (const Binding& b : kWallConditions) {
      if (b.entry == 289) continue;
      if (b.entry == 307) {
        EXPECT_TRUE(s.Holds(b.handler, 820)) << "class 0";
      } else if (b.entry == 310 || b.entry == 312 || b.entry == 313) {
        EXPECT_FALSE(s.w.g.AtLeast(b.handler, 1)) << b.entry;
        EXPECT_TRUE(s.w.g.AtLeast(b.handler, 0)) << b.entry;
      } else if (b.entry >= 318) {
        // 0 against limits of 0: the top band.
        EXPECT_TRUE(s.Holds(b.handler, 813)) << b.entry;
        EXPECT_FALSE(s.Holds(b.handler, 811)) << b.entry;
      } else {
        EXPECT_FALSE(s.Holds(b.handler, 1)) << b.entry;
        EXPECT_TRUE(s.Holds(b.handler, 0)) << b.entry;
      }
    }
  }
  // The floor 100 below her bone-1 point is walkable ground, grapple or not (one rig at a time).
  Scene g({{2592, 150.0f}});
  g.w.rays.Settle();
  g.w.g.DropGrapple();
  EXPECT_TRUE(g.Holds(&zyn::Grapple_IsGroundBelowWalkable, 1));
}

TEST(GrappleWallConditions, GroundBelowGivesTheLaunchVelocityInHerFrameOnlyWithAUserBody) {
  for (bool user : {true, false}) {
    Scene s({{2592, 150.0f}});
    if (!user) s.w.g.rope.userBody = nullptr;
    s.w.rays.Settle();
    s.data.grapple.velocity = {0.0f, -200.0f, 10.0f, 0.0f};  // along her facing
    s.w.g.rig.player->launchVelocity = {1.0f, 1.0f, 1.0f, 0.0f};
    EXPECT_TRUE(s.Holds(&zyn::Grapple_IsGroundBelowWalkable, 1));
    const Vector3 expected =
        user ? s.w.g.rig.player->forceTable.ToPlayerFrame(s.data.grapple.velocity) : Vector3{1.0f, 1.0f, 1.0f, 0.0f};
    EXPECT_TRUE(Near(s.w.g.rig.player->launchVelocity, expected)) << user;
  }
  Scene tooShort({{2592, 50.0f}});  // the probe stops above the floor
  tooShort.w.rays.Settle();
  EXPECT_FALSE(tooShort.Holds(&zyn::Grapple_IsGroundBelowWalkable, 1));
}

TEST(GrappleWallConditions, WallAtTargetProbesOncePerTickAndCopiesIntoTheSecondSlot) {
  Scene s;
  s.w.WallFacingMinusX(60.0f);
  s.w.rays.Settle();
  s.Slot(0) = {{}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};  // the probe runs against the normal: +x
  s.Slot(1).missCount = 4;
  ASSERT_TRUE(s.Holds(&zyn::Grapple_IsWallAtTarget, 1));
  EXPECT_EQ(s.Slot(1).valid, 1);
  EXPECT_EQ(s.Slot(1).missCount, 0u);
  EXPECT_TRUE(Near(s.Slot(1).direction, {-1.0f, 0.0f, 0.0f, 0.0f}, 1e-3f));
  // Asked again in the same tick: answered from the cache, the slot not written again.
  s.Slot(1) = {};
  EXPECT_TRUE(s.w.g.HoldsAgain(&zyn::Grapple_IsWallAtTarget, 1));
  EXPECT_EQ(s.Slot(1).valid, 0);
  // A new tick probes again.
  EXPECT_TRUE(s.Holds(&zyn::Grapple_IsWallAtTarget, 1));
  EXPECT_EQ(s.Slot(1).valid, 1);
  // Without a valid selected slot there is nothing to probe against.
  s.Slot(0).valid = 0;
  EXPECT_FALSE(s.Holds(&zyn::Grapple_IsWallAtTarget, 1));
}

TEST(GrappleWallConditions, SwingWallReadsTheScratchSlotWithoutTouchingHerSlots) {
  Scene s;
  s.w.g.AddUserBody({0.0f, 0.0f, 350.0f, 0.0f});
  s.w.g.AddAnchorBody({0.0f, 0.0f, 550.0f, 0.0f});  // the arc's bottom at z = 350
  s.w.WallFacingPlusX(-60.5f);
  s.w.rays.Settle();
  s.w.g.rig.hero->rotation.z = 1.5707964f;  // facing +x; the third probe turns to -x
  EXPECT_TRUE(s.Holds(&zyn::Grapple_HasSwingWall, 1));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.Slot(i).valid, 0) << i;
  s.w.g.rope.anchorBody = nullptr;  // a rope without an anchor body
  EXPECT_FALSE(s.Holds(&zyn::Grapple_HasSwingWall, 1));
}

TEST(GrappleWallConditions, ClimbOutNeedsToRiseThenTakesTheMarkupOrFreeSpace) {
  struct Case {
    float rise;
    bool blocked;
    bool holds;
  } cases[] = {{1.0f, false, false}, {1.5f, false, true}, {1.5f, true, false}};
  for (const Case& c : cases) {
    Scene s;
    // The free space 45 up and 150 ahead, the floor 15 under it.
    s.w.Place({0.0f, 0.0f, -30.0f, 0.0f}, 0.0f);
    if (c.blocked) s.w.rays.AddBox({0.0f, -110.0f, 200.0f, 0.0f}, {100.0f, 10.0f, 200.0f, 0.0f}, nullptr);
    s.w.rays.Settle();
    s.w.g.userBody.linearVelocity = {0.0f, 0.0f, c.rise, 0.0f};  // she rises with the rope
    s.Slot(1).valid = 1;
    EXPECT_EQ(s.Holds(&zyn::Grapple_HasClimbOutTarget, 1), c.holds) << c.rise << c.blocked;
    // The free-space branch reports true while clearing the second slot.
    EXPECT_EQ(s.Slot(1).valid, c.holds ? 0 : 1) << c.rise << c.blocked;
  }
  {
    // Her candidate's live target markup gives the second slot its point and flat normal.
    test_handlers::SegmentNormalMarkups markups;
    test::MarkupDataBlock ledge({{0, -50, 100}, {100, -50, 130}}, 1);
    zyn::Markup markup = test::MarkupOver(ledge, 0);
    Scene s;
    s.w.rays.Settle();
    zyn::TraversalTargetRecord& candidate = s.w.g.rig.player->candidateTarget;
    candidate.markup = &markup;
    candidate.parameter = 0.5f;
    candidate.point = {50.0f, -50.0f, 115.0f, 0.0f};
    s.w.g.userBody.linearVelocity = {0.0f, 0.0f, 2.0f, 0.0f};
    EXPECT_TRUE(s.Holds(&zyn::Grapple_HasClimbOutTarget, 1));
    EXPECT_EQ(s.Slot(1).valid, 1);
    EXPECT_TRUE(Near(s.Slot(1).point, candidate.point));
    EXPECT_TRUE(Near(s.Slot(1).direction, {0.0f, -1.0f, 0.0f, 0.0f}, 1e-4f));
    candidate.markup = nullptr;
  }
  Scene none;
  none.w.g.attached = nullptr;
  none.w.rays.Settle();
  none.w.g.rig.SetBodyVelocity({0.0f, 0.0f, 50.0f, 0.0f});
  EXPECT_FALSE(none.Holds(&zyn::Grapple_HasClimbOutTarget, 1));
}

TEST(GrappleWallConditions, SideWallAtFortyFiveDegreesNearHerAndTheAnchor) {
  struct Case {
    Vector3 anchor;
    float reach;
    bool holds;
  } cases[] = {
      {{0.0f, 0.0f, 600.0f, 0.0f}, 100.0f, true},     // the anchor 60 out from the wall: under 100
      {{-80.0f, 0.0f, 600.0f, 0.0f}, 100.0f, false},  // 140 out
      {{0.0f, 0.0f, 600.0f, 0.0f}, 50.0f, false},     // the wall beyond her reach
  };
  for (const Case& c : cases) {
    Scene s({{2596, c.reach}});
    s.w.g.AddAnchorBody(c.anchor);
    s.w.WallFacingMinusX(60.0f);  // she faces -y: the -45 degree ray runs toward +x
    s.w.rays.Settle();
    EXPECT_EQ(s.Holds(&zyn::Grapple_HasSideWall, 1), c.holds) << c.anchor.x << " " << c.reach;
    if (c.holds) {
      EXPECT_EQ(s.Slot(1).valid, 1);
      EXPECT_TRUE(Near(s.Slot(1).direction, {-1.0f, 0.0f, 0.0f, 0.0f}, 1e-3f));
    }
  }
}

TEST(GrappleWallConditions, WallTopClearanceOverTheSelectedWallOrATopBelowTheAttachedInstance) {
  {
    Scene s({{2772, 80.0f}, {2776, 100.0f}});
    s.w.WallFacingMinusX(60.0f);  // 400 high: no clearance 80 above her
    s.w.rays.Settle();
    s.Slot(0) = {{60.0f, 0.0f, 100.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
    EXPECT_FALSE(s.Holds(&zyn::Grapple_CanReachWallTop, 1));
    s.w.Place({0.0f, 0.0f, 350.0f, 0.0f}, 0.0f);  // 80 above her is over the top at 400
    EXPECT_TRUE(s.Holds(&zyn::Grapple_CanReachWallTop, 1));
  }
  {
    // No slot: a wall found by the probe 2 below its top. The vertical ray inside the solid
    // wall meets no face, so the top is taken at the first hit's height (398), which must lie
    // 50 below the attached instance.
    Scene s({{2992, 0.0f}, {2996, 200.0f}});
    // Facing +x: the wall is found by the fourth try, toward -y.
    s.w.Place({0.0f, 0.0f, 398.0f, 0.0f}, 1.5707964f);
    s.w.rays.AddBox({0.0f, -110.0f, 200.0f, 0.0f}, {100.0f, 10.0f, 200.0f, 0.0f}, nullptr);
    s.w.rays.Settle();
    s.w.g.attached->position = {0.0f, 0.0f, 460.0f, 0.0f};
    EXPECT_TRUE(s.Holds(&zyn::Grapple_CanReachWallTop, 1));
    EXPECT_EQ(s.Slot(3).valid, 1);
    EXPECT_TRUE(Near(s.Slot(3).point, {0.0f, -100.0f, 398.0f, 0.0f}, 1e-2f));
    EXPECT_TRUE(Near(s.Slot(3).direction, {0.0f, 1.0f, 0.0f, 0.0f}, 1e-3f));
    s.w.g.attached->position = {0.0f, 0.0f, 448.0f, 0.0f};
    s.Slot(3) = {};
    EXPECT_FALSE(s.Holds(&zyn::Grapple_CanReachWallTop, 1));
    EXPECT_EQ(s.Slot(3).valid, 0);
  }
}

// Running along a wall facing -x (its normal n = (-1, 0, 0)): the wall-plane speed is the
// grapple velocity's in-plane part; at most 5 is no run whatever lies ahead.
TEST(GrappleWallConditions, SideRunBlockedAndWallEndingNeedARunFasterThanFive) {
  struct Case {
    float speed;
    bool obstacle;
    bool blocked, ending;
  } cases[] = {
      {5.0f, true, false, false},
      {5.0f, false, false, false},
      {6.0f, true, true, false},
      {6.0f, false, false, false},
  };
  for (const Case& c : cases) {
    Scene s({{2760, 100.0f}, {2764, 100.0f}, {2768, 40.0f}});
    s.w.WallFacingMinusX(30.0f, 0.0f);                  // the wall beside her, 200 long along y
    if (c.obstacle) s.w.WallFacingMinusY(80.0f, 0.0f);  // across her run toward +y
    s.w.rays.Settle();
    s.Slot(0) = {{30.0f, 0.0f, 100.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
    s.data.grapple.velocity = {0.0f, c.speed, 0.0f, 0.0f};
    EXPECT_EQ(s.Holds(&zyn::Grapple_IsSideRunBlocked, 1), c.blocked) << c.speed << c.obstacle;
    EXPECT_EQ(s.Holds(&zyn::Grapple_IsWallEndingAhead, 1), c.ending) << c.speed << c.obstacle;
  }
  // The wall ends 40 ahead of her: the probe 100 along and 40 into it meets nothing.
  Scene s({{2760, 100.0f}, {2764, 100.0f}, {2768, 40.0f}});
  s.w.rays.AddBox({40.0f, -60.0f, 200.0f, 0.0f}, {10.0f, 100.0f, 200.0f, 0.0f}, nullptr);
  s.w.rays.Settle();
  s.Slot(0) = {{30.0f, 0.0f, 100.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
  s.data.grapple.velocity = {0.0f, 20.0f, 0.0f, 0.0f};
  EXPECT_TRUE(s.Holds(&zyn::Grapple_IsWallEndingAhead, 1));
  s.data.grapple.velocity = {0.0f, -20.0f, 0.0f, 0.0f};  // running the other way the wall goes on
  EXPECT_FALSE(s.Holds(&zyn::Grapple_IsWallEndingAhead, 1));
}

TEST(GrappleWallConditions, MoveDirectionClassAlongAgainstAndAcrossTheRope) {
  struct Case {
    Vector3 velocity;
    int16_t test;
  } cases[] = {
      {{0.0f, 0.0f, 50.0f, 0.0f}, 821},   // toward the rappel body, along the rope: 4
      {{0.0f, 0.0f, -50.0f, 0.0f}, 822},  // away from it: 8
      {{0.0f, -50.0f, 0.0f, 0.0f}, 824},  // across: ((-n) x r) . m > 0 gives 2
      {{0.0f, 50.0f, 0.0f, 0.0f}, 823},   // the other way: 1
  };
  for (const Case& c : cases) {
    Scene s({{2624, 30.0f}, {2628, 30.0f}});
    s.Slot(0) = {{60.0f, 0.0f, 100.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
    s.data.grapple.velocity = c.velocity;
    for (int16_t test = 820; test <= 825; ++test) {
      EXPECT_EQ(s.Holds(&zyn::Grapple_MoveDirectionClass, test), test == c.test) << c.test << " " << test;
    }
    EXPECT_TRUE(s.Holds(&zyn::Grapple_MoveDirectionClass, 825, true)) << "an unknown test, negated";
  }
  Scene noRappel;
  noRappel.w.g.rope.rappelBody = nullptr;
  noRappel.data.grapple.velocity = {0.0f, 0.0f, 50.0f, 0.0f};
  EXPECT_TRUE(noRappel.Holds(&zyn::Grapple_MoveDirectionClass, 820));
  EXPECT_FALSE(noRappel.Holds(&zyn::Grapple_MoveDirectionClass, 821));
}

TEST(GrappleWallConditions, WallPlaneSpeedDistanceAndFacingAngle) {
  Scene s;
  const float h = std::sqrt(0.5f);
  s.data.grapple.velocity = {100.0f * h, 100.0f * h, 0.0f, 0.0f};
  // No slot: the full speed.
  EXPECT_TRUE(s.w.g.AtLeast(&zyn::Grapple_WallPlaneSpeed, 99));
  // The second slot's wall at 45 degrees to the velocity: sin^2 x 100 = 50.
  s.Slot(1) = {{}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
  EXPECT_TRUE(s.w.g.AtLeast(&zyn::Grapple_WallPlaneSpeed, 49));
  EXPECT_FALSE(s.w.g.AtLeast(&zyn::Grapple_WallPlaneSpeed, 51));
  // Her motion meets the wall (normal -x) at 45 degrees.
  EXPECT_TRUE(s.w.g.AtLeast(&zyn::Grapple_WallFacingAngle, 44));
  EXPECT_FALSE(s.w.g.AtLeast(&zyn::Grapple_WallFacingAngle, 46));
  // The third slot's wall 75 from the user body along its normal.
  s.Slot(2) = {{75.0f, 40.0f, 300.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
  EXPECT_TRUE(s.w.g.AtLeast(&zyn::Grapple_WallDistance, 75));
  EXPECT_FALSE(s.w.g.AtLeast(&zyn::Grapple_WallDistance, 76));
  // Without a user body the speed and the distance to the third slot read 0.
  s.w.g.rope.userBody = nullptr;
  EXPECT_FALSE(s.w.g.AtLeast(&zyn::Grapple_WallPlaneSpeed, 1));
  EXPECT_FALSE(s.w.g.AtLeast(&zyn::Grapple_WallDistance, 1));
  // Without the third slot the swing wall's distance is measured from her bone-1 point.
  s.Slot(2).valid = 0;
  s.w.WallFacingPlusX(-60.5f);
  s.w.rays.Settle();
  s.w.g.rig.hero->rotation.z = 1.5707964f;
  s.w.g.AddAnchorBody({0.0f, 0.0f, 400.0f, 0.0f});
  s.w.g.rig.hero->position = {0.0f, 0.0f, 200.0f, 0.0f};
  EXPECT_TRUE(s.w.g.AtLeast(&zyn::Grapple_WallDistance, 60));
  EXPECT_FALSE(s.w.g.AtLeast(&zyn::Grapple_WallDistance, 61));
}

// Bands 810-813 against limits 10, 20, 30, at the limits.
TEST(GrappleWallConditions, SpeedBandsAtTheirLimits) {
  struct Case {
    float speed;
    int16_t band;
  } cases[] = {{9.5f, 810}, {10.0f, 811}, {19.9f, 811}, {20.0f, 812}, {30.0f, 813}, {400.0f, 813}};
  for (const Case& c : cases) {
    Scene s({{2696, 10.0f}, {2700, 20.0f}, {2704, 30.0f}});
    s.data.grapple.velocity = {0.0f, 0.0f, -c.speed, 0.0f};  // no slot: the full speed
    for (int16_t test = 809; test <= 814; ++test) {
      EXPECT_EQ(s.Holds(&zyn::Grapple_WallSpeedBand, test), test == c.band) << c.speed << " " << test;
      EXPECT_EQ(s.Holds(&zyn::Grapple_WallSpeedBand, test, true), test != c.band) << c.speed << " " << test;
    }
  }
  // Sideways and along the rope in the first slot's plane: the rope runs up (z), her motion
  // is split between y (across) and z (along).
  Scene s({{2696, 10.0f}, {2700, 20.0f}, {2704, 30.0f}});
  s.Slot(0) = {{}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1, 0};
  s.data.grapple.velocity = {0.0f, 15.0f, 25.0f, 0.0f};
  EXPECT_TRUE(s.Holds(&zyn::Grapple_SideSpeedBand, 811));
  EXPECT_TRUE(s.Holds(&zyn::Grapple_RopeSpeedBand, 812));
  // With no wall slot the normal is zero: the side measure vanishes.
  s.Slot(0).valid = 0;
  EXPECT_TRUE(s.Holds(&zyn::Grapple_SideSpeedBand, 810));
  s.w.g.attached = nullptr;
  EXPECT_TRUE(s.Holds(&zyn::Grapple_RopeSpeedBand, 810));
}

}  // namespace grapple_wall_conditions_test
