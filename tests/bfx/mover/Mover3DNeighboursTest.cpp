// The 3D mover's neighbours and hovering: pushes with damping, coincident flyers spread by
// their ids, falling back behind a slower flyer, hover set-up and circling, and layer
// separation.
#include <gtest/gtest.h>

#include <cmath>

#include "bfx/mover/mover3d/OrientationIntegrator.h"
#include "bfx/mover/mover3d/ProximityNode.h"
#include "tests/bfx/mover/Mover3DFixture.h"

namespace {

using test::Mover3DFixture;


// All flyers share one open box of 100 x 100 x 20, so neighbours and walls can be tested apart.
// The neighbour tests never step a frame: they set positions and velocities by hand and call
// NeighbourSums, which writes a push for flyers that are too close and an avoidance for those on a
// collision course. A flyer's velocity is seen by others through its node, so tests that set
// velocities by hand write the node's copy as well. The hover tests fly a goto until the mover
// idles, or force that state and call Think.
class Mover3DNeighboursTest : public Mover3DFixture {
 protected:
  void SetUp() override {
    Mover3DFixture::SetUp();
    AddSets({SetOf({Box(0, 0, 0, 100, 100, 20)})});
  }
  static void ExpectNear(const bfx::Vec3& got, const bfx::Vec3& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
  }
};

TEST_F(Mover3DNeighboursTest, FlyersTouchingTheirInnerReachesPushWithBaseAndOuterGainPlusDamping) {
  bfx::Mover3DImpl* a = Flyer({50, 50, 10});
  bfx::Mover3DImpl* b = Flyer({52.4f, 50, 10});  // body 1 + inner 0.2 each side
  bfx::Vec3 push;
  bfx::Vec3 avoidance;
  a->NeighbourSums(&push, &avoidance);
  // At exactly 2.4 apart the outer share is full and the inner one still zero, so the push is 2 +
  // 6 = 8, pointing away from the other flyer.
  ExpectNear(push, {-8, 0, 0});  // base 2 + outer gain 6 at full outer share
  ExpectNear(avoidance, {0, 0, 0});
  b->node->velocity = {-1, 0, 0};  // closing in: damping 0.7 x sqrt(6 / 0.2) x 1
  a->NeighbourSums(&push, &avoidance);
  // The damping adds 0.7 x 5.477 = 3.83, for a push of about 11.83.
  ExpectNear(push, {-(8.0f + 0.7f * std::sqrt(30.0f)), 0, 0});
}

TEST_F(Mover3DNeighboursTest, CoincidentFlyersAtRestAreSpreadAlongTheirOwnTurnedAxes) {
  bfx::Mover3DImpl* plain = Flyer({50, 50, 10});
  const bfx::Quaternion quarter = bfx::QuatFromAxisAngle({0, 0, 1}, 1.5707964f);
  bfx::Mover3DImpl* turned = Flyer({50, 50, 10}, DefaultTune(), quarter);
  // The direction of the spread depends on the id, so the expectation below needs to know how ids
  // are handed out.
  ASSERT_EQ(turned->id, plain->id + 1);
  bfx::Vec3 push;
  bfx::Vec3 avoidance;
  plain->NeighbourSums(&push, &avoidance);
  // Full outer and inner shares: 2 + 6 + 20 along the identity's unturned first axis.
  ExpectNear(push, {28, 0, 0});
  turned->NeighbourSums(&push, &avoidance);
  // Facing plus 10 degrees for each id: a flyer with id 1 facing 90 degrees is pushed towards 100
  // degrees. Two flyers at one point have no line between them to be pushed along, so the
  // direction has to come from each one itself.
  const float spread = 1.5707964f + 0.17453292f * static_cast<float>(turned->id);
  ExpectNear(push, bfx::Vec3{std::cos(spread), std::sin(spread), 0} * 28.0f);
}

TEST_F(Mover3DNeighboursTest, AFasterFlyerFallsBackBehindASlowerOneWhichDoesNothing) {
  bfx::Mover3DImpl* behind = Flyer({40, 50, 10});
  bfx::Mover3DImpl* ahead = Flyer({43, 50, 10});
  // The gap of 3 is beyond the touching distance of 2.4, so no push mixes into the sums and the
  // avoidance stands alone.
  behind->previousVelocity = behind->velocity = behind->node->velocity = {4, 0, 0};
  ahead->previousVelocity = ahead->velocity = ahead->node->velocity = {2, 0, 0};
  bfx::Vec3 push;
  bfx::Vec3 avoidance;
  behind->NeighbourSums(&push, &avoidance);
  ExpectNear(push, {0, 0, 0});
  ExpectNear(avoidance, {-0.8f, 0, 0});  // -0.2 x its previous velocity, per second
  ahead->NeighbourSums(&push, &avoidance);
  ExpectNear(avoidance, {0, 0, 0});
}

TEST_F(Mover3DNeighboursTest, HeadOnFlyersBothSidestepAcrossTheLineBetweenThem) {
  bfx::Mover3DImpl* first = Flyer({40, 50, 10});
  bfx::Mover3DImpl* second = Flyer({46, 50.5f, 10});
  first->previousVelocity = first->node->velocity = {3, 0, 0};
  second->previousVelocity = second->node->velocity = {-3, 0, 0};
  bfx::Vec3 push;
  bfx::Vec3 avoidance;
  // Closing straight on: the sidestep is up x the direction to the other, 50 strong.
  const bfx::Vec3 towards = bfx::Vec3Normalize({6, 0.5f, 0});
  first->NeighbourSums(&push, &avoidance);
  // Up x (x, y, 0) is (-y, x, 0), a step to the flyer's own left. For the second flyer the
  // direction is reversed, and so is its sidestep, which makes the two part instead of dodging to
  // the same side.
  ExpectNear(avoidance, bfx::Vec3{-towards.y, towards.x, 0} * 50.0f);
  second->NeighbourSums(&push, &avoidance);
  ExpectNear(avoidance, bfx::Vec3{towards.y, -towards.x, 0} * 50.0f);  // head-on: both step aside
}

TEST_F(Mover3DNeighboursTest, AnArrivingHoverFlyerCirclesAFreeSpotAtItsHeight) {
  bfx::Mover3DTune tune = DefaultTune();
  tune.hover = true;
  tune.hoverRadius = 3.0f;
  tune.hoverSpeedFraction = 0.5f;  // slow enough to hold the circle: 2 x 2 / 4 is 1
  bfx::Mover3DImpl* flyer = Flyer({10, 50, 10}, tune);
  flyer->GotoPos3D({60, 50, 10}, 0, false);
  // The limit is 15 s. The 50 units take about 13 s at speed 4, including the run-up.
  for (int i = 0; i < 900 && flyer->mode != bfx::Mover3DImpl::kIdle; ++i) Frames(1, kFrame);
  ASSERT_EQ(flyer->mode, bfx::Mover3DImpl::kIdle);
  EXPECT_TRUE(flyer->arrived);
  EXPECT_FLOAT_EQ(flyer->hoverRadius, 3.0f);
  EXPECT_EQ(flyer->hoverAxis, (bfx::Vec3{0, 0, 1}));
  // Ten seconds at speed 2 cover 20 units, a little more than one lap of the circle of radius 3
  // (18.8), so the bounds below are checked on a settled orbit.
  Frames(600, kFrame);
  EXPECT_NE(flyer->orbitDirection, 0.0f);
  const bfx::Vec3 off = flyer->surfer.position - flyer->hoverCentre;
  EXPECT_LT(std::hypot(off.x, off.y), 3.0f + 0.5f);
  EXPECT_NEAR(bfx::Vec3Length(flyer->velocity), 2.0f, 0.1f);
  EXPECT_NEAR(off.z, 0.0f, 0.2f);
}

TEST_F(Mover3DNeighboursTest, HoverSetUpNarrowsTheCircleToTheFreeSpace) {
  bfx::Mover3DTune tune = DefaultTune();
  tune.hover = true;
  tune.hoverRadius = 8.0f;
  bfx::Mover3DImpl* flyer = Flyer({3, 50, 10}, tune);  // 3 units from the west wall
  // The goal is also 3 from the wall, so a circle of radius 8 round it would reach out to x = -5.
  flyer->GotoPos3D({3, 40, 10}, 0, false);
  for (int i = 0; i < 900 && flyer->mode != bfx::Mover3DImpl::kIdle; ++i) Frames(1, kFrame);
  ASSERT_EQ(flyer->mode, bfx::Mover3DImpl::kIdle);
  EXPECT_LT(flyer->hoverRadius, 8.0f);
  // The westernmost point of the circle stays inside the box, whose wall is at x = 0.
  EXPECT_GE(flyer->hoverCentre.x - flyer->hoverRadius, -1e-3f);
}

TEST_F(Mover3DNeighboursTest, HoverLayersSeparateOnlyWithAPositiveLayerHeight) {
  struct Case {
    const char* name;
    float layerHeight;
    float lowerIdCentreZ;
  };
  for (const Case& c : {Case{"default -1: no separation", -1.0f, 10.0f}, Case{"height 2: the lower id moves down", 2.0f, 8.0f}}) {
    SCOPED_TRACE(c.name);
    // Each case gets a world of its own, so the flyers of the first case cannot act as neighbours
    // in the second.
    SetUp();
    bfx::Mover3DTune tune = DefaultTune();
    tune.hover = true;
    tune.hoverLayerHeight = c.layerHeight;
    bfx::Mover3DImpl* flyers[2] = {Flyer({50, 50, 10}, tune), Flyer({50, 47, 10}, tune)};
    for (bfx::Mover3DImpl* flyer : flyers) {
      // A mover does not hover before it has had a first path, so a goto comes first. The hovering
      // state is then written by hand, with both flyers on the same circle, so that they are sure
      // to conflict.
      flyer->GotoPos3D({20, 20, 10}, 0, true);
      flyer->mode = bfx::Mover3DImpl::kIdle;
      flyer->orbitDirection = 1.0f;
      flyer->hoverCentre = {50, 48, 10};
      flyer->hoverRadius = 2.0f;
      flyer->hoverAxis = {0, 0, 1};
      flyer->velocity = flyer->previousVelocity = {2, 0, 0};
    }
    // One Think each is enough: with a layer height of 2 the lower id's centre drops from 10 to 8
    // at once.
    flyers[0]->Think(kFrame);
    flyers[1]->Think(kFrame);
    EXPECT_FLOAT_EQ(flyers[0]->hoverCentre.z, c.lowerIdCentreZ);
    EXPECT_FLOAT_EQ(flyers[1]->hoverCentre.z, 10.0f);  // higher ids never give way
    TearDown();
  }
  // The loop ended with a tear-down, so the world is set up once more for the framework's own
  // TearDown.
  SetUp();
}

}  // namespace
