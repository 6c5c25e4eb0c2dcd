// Wall-crawl movement: the stick in the wall's plane, the direction permissions, the blocked
// hysteresis against the edges, the wall ray of online play, the jump direction and the
// animation's blend values.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/variables/VariableRef.h"
#include "game/player/activities/movement/SpeedAdjustActivities.h"
#include "game/player/activities/markup/WallCrawl.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/SessionNetwork.h"

namespace wall_crawl_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using zyn::Vector3;

// Jump speeds: sideways 3, outward 5, upward 7; dead angle 20 degrees; edge outer distance 10;
// wall ray length 100, height 50, back offset 10.
const test_activities::Tuning kCrawlTuning = {{3084, 3.0f}, {3088, 5.0f}, {3092, 7.0f}, {3100, 20.0f}, {3104, 10.0f}};

// One step of the handler with the stick given first, because the update reads it. The rig keeps
// its state between calls, so a second call sees the blocked flag the first one left.
void Crawl(ActivityRig& rig, float stick, const Vector3& direction) {
  rig.Stick(stick, direction, zyn::kControlCrawlDirection);
  zyn::MoveAdjust_AdjustWallCrawlSpeed_Update(rig.sc);
}

// Appends at edgeCount with no test against the size of the edge array; a caller adding many edges
// has to keep within it.
void AddEdge(zyn::Player& player, const Vector3& normal, float distance) {
  zyn::PlayerLocomotion& l = player.locomotion;
  l.edges[l.edgeCount++] = {nullptr, normal, {}, distance, 1};
}

TEST(WallCrawl, EntrySeventyNineIsBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 79, Role::kUpdate), &zyn::MoveAdjust_AdjustWallCrawlSpeed_Update);
  EXPECT_EQ(BoundHandler(0, 79, Role::kExit), &zyn::MoveAdjust_AdjustWallCrawlSpeed_Exit);
}

// With an input device the crawl gives it the wall's frame on her screen, every step: the stick
// is read as her camera shows it, so that pushed up climbs; without one it gives none.
TEST(WallCrawl, EachStepGivesHerDeviceTheWallsFrameOnTheScreen) {
  ActivityRig rig(kCrawlTuning);
  Crawl(rig, 0.0f, {});
  EXPECT_TRUE(rig.controls.frames.empty()) << "no input device";
  rig.controls.device = 0;
  Crawl(rig, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f});
  Crawl(rig, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f});
  ASSERT_EQ(rig.controls.frames.size(), 2u);
  const test_activities::FakeControls::Frame& frame = rig.controls.frames.back();
  EXPECT_TRUE(frame.onScreen);
  // The frame is up +z, right +x and forward -y. The jump leaves the wall along +y in these tests,
  // so forward points into the wall.
  EXPECT_TRUE(Near(frame.up, {0.0f, 0.0f, 1.0f, 0.0f}));
  EXPECT_TRUE(Near(frame.right, {1.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_TRUE(Near(frame.forward, {0.0f, -1.0f, 0.0f, 0.0f}));
}

TEST(WallCrawl, AtRestNothingIsBlockedAndTheJumpGoesOutAndUp) {
  ActivityRig rig(kCrawlTuning);
  rig.SetBodyVelocity({});
  Crawl(rig, 0.0f, {});
  EXPECT_EQ(rig.sc->work.activity.crawl.blocked, 0);
  // The upward speed is scaled by the up value plus one. With the stick at rest up counts as 1, so
  // z is (1 + 1) x 7 = 14, while y is the plain outward 5.
  EXPECT_TRUE(Near(rig.player->locomotion.grabLink.jumpVelocity, {0.0f, 5.0f, 14.0f, 0.0f}));
  EXPECT_EQ(rig.MoveForceFrame(), 0u);
}

TEST(WallCrawl, UpOnlyPermissionsBlockSidewaysAndStraightenDiagonals) {
  const float s = std::sqrt(0.5f);
  {
    ActivityRig rig(kCrawlTuning);
    rig.SetBodyVelocity({});
    rig.sc->work.activity.crawl.permissions = zyn::WallCrawlPermission::kUp;
    Crawl(rig, 1.0f, {1.0f, 0.0f, 0.0f, 0.0f});
    // Taking the sideways part off a purely sideways wish leaves no direction at all, and that
    // counts as blocked.
    EXPECT_EQ(rig.sc->work.activity.crawl.blocked, 1);
    EXPECT_TRUE(rig.MoveForce().IsZero());
    // Source vector 0 holds the direction before the permissions cut it, so a blocked step still
    // tells where she wanted to go.
    EXPECT_TRUE(Near(rig.player->GetSourceVector(0), {1.0f, 0.0f, 0.0f, 0.0f})) << "the wish is kept";
  }
  ActivityRig rig(kCrawlTuning);
  rig.SetBodyVelocity({});
  rig.sc->work.activity.crawl.permissions = zyn::WallCrawlPermission::kUp;
  Crawl(rig, 1.0f, {s, 0.0f, s, 0.0f});
  EXPECT_EQ(rig.sc->work.activity.crawl.blocked, 0);
  // (s, 0, s) loses its sideways part and is brought back to length 1: the force is (0, 0, 1), not
  // (0, 0, s).
  EXPECT_TRUE(Near(rig.MoveForce(), {0.0f, 0.0f, 1.0f, 0.0f}));
  // The angle and the blend values follow the straightened direction. From the raw stick
  // parameters 1 and 2 would be equal; here they are 0 and 1.
  EXPECT_NEAR(rig.sc->work.activity.crawl.angle, 0.0f, 1e-3f);
  ASSERT_NE(rig.sc->Layer(), nullptr);
  EXPECT_NEAR(rig.sc->Layer()->Parameter(2), 1.0f, 1e-5f);
  EXPECT_NEAR(rig.sc->Layer()->Parameter(1), 0.0f, 1e-5f);
}

TEST(WallCrawl, DiagonalPermissionsKeepTheDiagonal) {
  const float s = std::sqrt(0.5f);
  ActivityRig rig(kCrawlTuning);
  rig.SetBodyVelocity({});
  rig.sc->work.activity.crawl.permissions = zyn::WallCrawlPermission::kUpRight;
  Crawl(rig, 1.0f, {0.8f, 0.0f, 0.6f, 0.0f});
  EXPECT_EQ(rig.sc->work.activity.crawl.blocked, 0);
  // The stick stands about 37 degrees above sideways, yet the force comes out at 45: the permitted
  // diagonal gives the direction and the stick only picks it.
  EXPECT_TRUE(Near(rig.MoveForce(), {s, 0.0f, s, 0.0f}));
  // Nothing permitted that way: blocked.
  rig.sc->work.activity.crawl.permissions = zyn::WallCrawlPermission::kDown;
  // The same rig is used again, so this step starts from the unblocked state checked above.
  Crawl(rig, 1.0f, {0.8f, 0.0f, 0.6f, 0.0f});
  EXPECT_EQ(rig.sc->work.activity.crawl.blocked, 1);
}

// Edge normal (-0.6, 0, -0.8) at the inner distance: worst -0.8 and along 0.36 x speed.
// Edge normal (-0.98, 0, -0.2): worst -0.2 and along 0.96 x speed.
TEST(WallCrawl, TheBlockStartsAndClearsWithHysteresis) {
  struct Case {
    const char* what;
    Vector3 normal;
    float speed;
    uint8_t before, after;
  };
  // Rows one and two differ only in the flag before the step, as do rows four and five. The same
  // edge and speed give another answer depending on whether a block is already there.
  const Case cases[] = {
      {"worst -0.8 does not start a block", {-0.6f, 0.0f, -0.8f, 0.0f}, 2.0f, 0, 0},
      {"worst -0.8 keeps a block", {-0.6f, 0.0f, -0.8f, 0.0f}, 2.0f, 1, 1},
      {"along 0.36 starts a block", {-0.6f, 0.0f, -0.8f, 0.0f}, 1.0f, 0, 1},
      {"along 0.77 keeps a block", {-0.98f, 0.0f, -0.2f, 0.0f}, 0.8f, 1, 1},
      {"along 0.77 does not start one", {-0.98f, 0.0f, -0.2f, 0.0f}, 0.8f, 0, 0},
      {"along 1.9 and worst -0.2 clear it", {-0.98f, 0.0f, -0.2f, 0.0f}, 2.0f, 1, 0},
  };
  for (const Case& c : cases) {
    ActivityRig rig(kCrawlTuning);
    rig.SetBodyVelocity({});
    // This speed scales the along value: with the first normal 0.36 x 2.0 = 0.72 starts no block,
    // while 0.36 x 1.0 = 0.36 does.
    rig.SetFloat(192, c.speed);
    rig.SetFloat(246, 1.0f);
    AddEdge(*rig.player, c.normal, 1.0f);
    // Has to be set before the step, since the handler reads the flag as the state it comes from.
    rig.sc->work.activity.crawl.blocked = c.before;
    Crawl(rig, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f});
    EXPECT_EQ(rig.sc->work.activity.crawl.blocked, c.after) << c.what;
  }
}

TEST(WallCrawl, OnlyOnlinePlayCastsTheWallRay) {
  const test_activities::Tuning tuning = {{3100, 20.0f}};
  ActivityRig rig(tuning);
  rig.SetBodyVelocity({});
  Crawl(rig, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f});
  EXPECT_TRUE(rig.world.rays.empty());
  test::SessionNetwork online;
  // Holds to the end of the test, so the steps below are online while the one above was not.
  zyn::ScopedService<zyn::PlayerNetwork> use(zyn::PlayerNetworkSlot(), online);
  Crawl(rig, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f});
  ASSERT_EQ(rig.world.rays.size(), 1u);
  EXPECT_EQ(rig.world.masks[0], 577u);
  EXPECT_EQ(rig.sc->work.activity.crawl.blocked, 0);
  // The stick and the wall stay as they were; only the ray's answer changes, so the block can come
  // from nothing else.
  rig.world.rayHit = true;
  Crawl(rig, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f});
  EXPECT_EQ(rig.sc->work.activity.crawl.blocked, 1);
}

TEST(WallCrawl, TheJumpDirectionAroundTheDeadAngle) {
  struct Case {
    const char* what;
    Vector3 stick;
    float up, right;
  };
  const float c10 = std::cos(0.17453292f), s10 = std::sin(0.17453292f);
  // The right value has the opposite sign to the stick: a push to +x gives -1. Inside the dead
  // angle the sideways part is dropped and up snaps to 1 or -1.
  const Case cases[] = {
      {"straight up", {0.0f, 0.0f, 1.0f, 0.0f}, 1.0f, 0.0f},
      {"10 degrees off up, inside the dead angle", {s10, 0.0f, c10, 0.0f}, 1.0f, 0.0f},
      {"10 degrees off down, inside the dead angle", {s10, 0.0f, -c10, 0.0f}, -1.0f, 0.0f},
      {"sideways", {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, -1.0f},
  };
  for (const Case& c : cases) {
    ActivityRig rig(kCrawlTuning);
    rig.SetBodyVelocity({});
    Crawl(rig, 1.0f, c.stick);
    EXPECT_NEAR(zyn::VariableRef::MakeInstanceVariable(*rig.hero, "player_wallcrawl_jumpdir_up").GetFloat(), c.up, 1e-4f)
        << c.what;
    EXPECT_NEAR(zyn::VariableRef::MakeInstanceVariable(*rig.hero, "player_wallcrawl_jumpdir_right").GetFloat(), c.right,
                1e-4f)
        << c.what;
    // Straight up gives (1 + 1) x 7 = 14, sideways 7, and straight down (-1 + 1) x 7 = 0, so a
    // jump downwards has no upward speed.
    EXPECT_NEAR(rig.player->locomotion.grabLink.jumpVelocity.z, (c.up + 1.0f) * 7.0f, 1e-3f) << c.what;
  }
}

TEST(WallCrawl, TheExitRemovesTheCrawlForces) {
  ActivityRig rig(kCrawlTuning);
  rig.SetBodyVelocity({});
  Crawl(rig, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f});
  // Set by hand because the free step above leaves it 0; otherwise the check below could not show
  // that the exit clears it.
  rig.sc->work.activity.crawl.blocked = 1;
  rig.hero->rotation.z = 0.4f;
  zyn::MoveAdjust_AdjustWallCrawlSpeed_Exit(rig.sc);
  EXPECT_EQ(rig.MoveForceFrame(), 0u);
  EXPECT_EQ(rig.sc->work.activity.crawl.blocked, 0);
  // The exit hands the turn she has at that moment on to the grab link, so the heading must equal
  // rotation.z exactly.
  EXPECT_EQ(rig.player->locomotion.grabLink.heading, 0.4f);
}

}  // namespace wall_crawl_test
