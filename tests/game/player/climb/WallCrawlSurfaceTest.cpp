// Holding her on the wall: the stick probes' distance keeping, the step's contacts, distance,
// surface normal and slide stop, the placement inside the wall's edges, the direction
// permissions the crawl movement obeys, and probes her data does not have.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/instance/InstanceArray.h"
#include "game/player/Player.h"
#include "game/player/activities/markup/WallCrawl.h"
#include "game/player/climb/WallCrawlSurface.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/climb/WallCrawlProbes.h"

namespace wall_crawl_surface_test {

using namespace test_wall_crawl;
using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using zyn::Vector3;
namespace Permit = zyn::WallCrawlPermission;
namespace Contact = zyn::WallCrawlContact;

constexpr Vector3 kWallNormal = {0.0f, 1.0f, 0.0f, 0.0f};

// Her tuning with the crawl probes, a placement height of 10, no reference bone and the crawl
// movement's dead angle of 20 degrees.
CrawlTuning Tuned() {
  CrawlTuning t;
  t.Int(944, -1);
  t.Float(3116, 10.0f);
  t.Float(3100, 20.0f);
  return t;
}

// She stands at the origin facing (0, -1, 0), toward a wall at y = -distance.
void Stand(ActivityRig& rig) {
  rig.hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  rig.hero->rotation = {0.0f, 0.0f, 0.0f, zyn::kEulerOrderDefault};
  rig.SetBodyVelocity({});
}

uint32_t ContactWord(ActivityRig& rig, int i) { return zyn::GetLedgeState(rig.sc)->linkedAnimationFlags[i]; }

TEST(WallCrawlSurface, EntriesSixtySevenAndSixtyEightAreBound) {
  EXPECT_EQ(BoundHandler(0, 67, Role::kUpdate), &zyn::WallCrawl_StickToSurface);
  EXPECT_EQ(BoundHandler(0, 68, Role::kContinue), &zyn::WallCrawl_InstallStep);
  CrawlProbes probes;
  ActivityRig rig(Tuned().Floats());
  zyn::WallCrawl_InstallStep(rig.sc);
  EXPECT_EQ(rig.sc->stateCallback, &zyn::WallCrawl_StepProbes);
}

TEST(WallCrawlSurface, TheStickProbesKeepHerAtTheWantedDistance) {
  struct Case {
    float distance;
    float moved;  // along y: negative toward the wall
  };
  // The wanted 30: 45 off is corrected by 10 at most; 25 off by 5 outward; within 0.5 not at all.
  const Case cases[] = {{45.0f, -10.0f}, {25.0f, 5.0f}, {30.4f, 0.0f}, {29.6f, 0.0f}};
  for (const Case& c : cases) {
    CrawlProbes probes;
    ActivityRig rig(Tuned().Floats());
    Stand(rig);
    for (const int32_t e : {kStick0, kStick1, kStick2, kStick3}) {
      zyn::PlayerProbeResult r = Surface({0.0f, -c.distance, 50.0f, 0.0f}, kWallNormal, 7);
      r.start = {0.0f, 0.0f, 50.0f, 0.0f};
      probes.elements[e] = r;
    }
    zyn::WallCrawl_StickToSurface(rig.sc);
    EXPECT_TRUE(Near(rig.hero->position, {0.0f, c.moved, 0.0f, 0.0f})) << c.distance;
    EXPECT_TRUE(Near(rig.player->wallCrawl.surfaceNormal, kWallNormal));
    // The surface point takes the height of her reference bone (here her own position).
    EXPECT_TRUE(Near(rig.player->wallCrawl.surfacePoint, {0.0f, -c.distance, 0.0f, 0.0f}));
  }
}

TEST(WallCrawlSurface, StickProbesFillTheMaterialSlotsAndNoneChangeNothing) {
  CrawlProbes probes;
  CrawlTuning tuning = Tuned();
  tuning.Word16(2478, 0xFFFF);  // the last stick probe names no element
  ActivityRig rig(tuning.Floats());
  Stand(rig);
  zyn::WallCrawlRecord& crawl = rig.player->wallCrawl;
  zyn::WallCrawl_StickToSurface(rig.sc);
  EXPECT_TRUE(Near(rig.hero->position, {})) << "no probe hit: she stays";
  EXPECT_TRUE(crawl.surfaceNormal.IsZero());

  probes.elements[kStick0] = Surface({0, -30, 50, 0}, kWallNormal, 4);
  probes.elements[kStick1] = Surface({0, -30, 50, 0}, kWallNormal, 5);
  probes.elements[kStick2] = Surface({0, -30, 50, 0}, kWallNormal, 6);
  probes.elements[kStick3] = Surface({0, -30, 50, 0}, kWallNormal, 9);
  zyn::WallCrawl_StickToSurface(rig.sc);
  EXPECT_EQ(crawl.materials[0], 5u) << "the later of the first pair";
  EXPECT_EQ(crawl.materials[1], 6u) << "the out-of-range probe does not count";
}

// The step's geometry: the main probe straight ahead, the four surface probes at the corners
// of a square on the wall.
void WallAt(CrawlProbes& probes, float y, const Vector3& normal) {
  probes.elements[kMain] = Surface({0, y, 50, 0}, normal);
  probes.elements[kUpperA] = Surface({10, y, 60, 0}, normal, 3);
  probes.elements[kUpperB] = Surface({-10, y, 60, 0}, normal, 3);
  probes.elements[kLowerA] = Surface({10, y, 40, 0}, normal, 8);
  probes.elements[kLowerB] = Surface({-10, y, 40, 0}, normal, 8);
  for (const int32_t e : {kSideA, kSideB, kBottomA, kBottomB}) probes.elements[e] = Surface({0, y, 50, 0}, normal);
}

TEST(WallCrawlSurface, TheStepMovesHalfwayToTheWantedDistanceFromItsOrigin) {
  CrawlProbes probes;
  ActivityRig rig(Tuned().Floats());
  Stand(rig);
  rig.SetFloat(134, 30.0f);
  probes.elements[kMain] = Surface({0, -40, 50, 0}, kWallNormal);
  zyn::WallCrawl_StepProbes(rig.sc);
  // Only the main probe: 40 ahead of the origin 50 above her; half of the 10 too far.
  EXPECT_TRUE(Near(rig.hero->position, {0.0f, -5.0f, 0.0f, 0.0f}));
  ASSERT_FALSE(probes.origins.empty());
  EXPECT_TRUE(Near(probes.origins.front(), {0.0f, 0.0f, 50.0f, 0.0f}));
  EXPECT_EQ(ContactWord(rig, 0), Contact::kMain);
  EXPECT_TRUE(Near(rig.player->wallCrawl.attachPoint, {0.0f, -40.0f, 50.0f, 0.0f}));
  EXPECT_TRUE(Near(rig.player->wallCrawl.surfaceNormal, kWallNormal));

  // Measuring off: no move.
  rig.SetBool(124, false);
  zyn::WallCrawl_StepProbes(rig.sc);
  EXPECT_TRUE(Near(rig.hero->position, {0.0f, -5.0f, 0.0f, 0.0f}));
}

TEST(WallCrawlSurface, FourSurfaceProbesGiveTheNormalOfTheirSpread) {
  CrawlProbes probes;
  ActivityRig rig(Tuned().Floats());
  Stand(rig);
  // Their own normals tilt; the points lie on the wall y = -28.81.
  WallAt(probes, -28.81f, {0.0f, 0.8f, 0.6f, 0.0f});
  zyn::WallCrawl_StepProbes(rig.sc);
  const zyn::WallCrawlRecord& crawl = rig.player->wallCrawl;
  EXPECT_TRUE(Near(crawl.surfaceNormal, kWallNormal, 1e-3f));
  EXPECT_EQ(crawl.materials[0], 3u);
  EXPECT_EQ(crawl.materials[1], 8u);
  EXPECT_EQ(ContactWord(rig, 0), 0x1u | 0x2 | 0x4 | 0x8 | 0x10 | 0x200 | 0x400 | 0x800 | 0x1000);
  EXPECT_TRUE(Near(rig.hero->position, {}, 1e-3f)) << "at the wanted distance already";
  // Facing the wall already, the turn toward it changes nothing.
  EXPECT_NEAR(rig.hero->rotation.z, 0.0f, 1e-3f);
  EXPECT_TRUE(Near(Vector3{crawl.rotationTarget.m[1][0], crawl.rotationTarget.m[1][1], crawl.rotationTarget.m[1][2], 0},
                   kWallNormal, 1e-3f));
}

TEST(WallCrawlSurface, TheStepTurnsHerHalfwayOntoAnAngledWall) {
  CrawlProbes probes;
  ActivityRig rig(Tuned().Floats());
  Stand(rig);
  // A wall turned 60 degrees about z: she turns 30 this step.
  const float a = 1.0471976f;
  const Vector3 n = {-std::sin(a), std::cos(a), 0.0f, 0.0f};
  probes.elements[kMain] = Surface({0, -28.81f, 50, 0}, n);
  zyn::WallCrawl_StepProbes(rig.sc);
  EXPECT_NEAR(std::fabs(rig.hero->rotation.z), a * 0.5f, 1e-3f);
  rig.SetBool(125, false);
  const float before = rig.hero->rotation.z;
  zyn::WallCrawl_StepProbes(rig.sc);
  EXPECT_EQ(rig.hero->rotation.z, before) << "orienting off";
}

TEST(WallCrawlSurface, SlidingOffTheBottomStopsDead) {
  struct Case {
    bool bottomOnWall;
    bool stopSwitch;
    float vz;
    bool stopped;
  };
  const Case cases[] = {
      {false, true, -3.0f, true},   // off the bottom, switch on, moving down
      {true, true, -3.0f, false},   // a bottom probe still on the wall
      {false, false, -3.0f, false}, // the switch off
      {false, true, 2.0f, false},   // moving up
  };
  for (const Case& c : cases) {
    CrawlProbes probes;
    ActivityRig rig(Tuned().Floats());
    Stand(rig);
    WallAt(probes, -28.81f, kWallNormal);
    probes.elements[kBottomA] = c.bottomOnWall ? Surface({0, -28.81f, 0, 0}, kWallNormal) : Miss();
    probes.elements[kBottomB] = Miss();
    rig.SetBool(570, c.stopSwitch);
    rig.SetBodyVelocity({1.0f, 0.0f, c.vz, 0.0f});
    zyn::WallCrawl_StepProbes(rig.sc);
    const Vector3 v = rig.BodyVelocity();
    EXPECT_EQ(v.IsZero(), c.stopped) << c.bottomOnWall << c.stopSwitch << c.vz;
  }
}

TEST(WallCrawlSurface, TheLastContactsOutliveAnEmptyStep) {
  CrawlProbes probes;
  ActivityRig rig(Tuned().Floats());
  Stand(rig);
  WallAt(probes, -28.81f, kWallNormal);
  zyn::WallCrawl_StepProbes(rig.sc);
  const uint32_t contacts = ContactWord(rig, 0);
  EXPECT_NE(contacts, 0u);
  probes.elements.clear();
  zyn::WallCrawl_StepProbes(rig.sc);
  EXPECT_EQ(ContactWord(rig, 0), 0u);
  EXPECT_EQ(ContactWord(rig, 1), contacts);
  // Nothing found: the stored normal stays, she is attached where she is.
  EXPECT_TRUE(Near(rig.player->wallCrawl.surfaceNormal, kWallNormal, 1e-3f));
  EXPECT_TRUE(Near(rig.player->wallCrawl.attachPoint, rig.hero->position));
}

TEST(WallCrawlSurface, SheIsLinkedToTheWallTheMainProbeFinds) {
  CrawlProbes probes;
  ActivityRig rig(Tuned().Floats());
  Stand(rig);
  zyn::Instance& wall = rig.p.rig.world.Add(41);
  WallAt(probes, -28.81f, kWallNormal);
  probes.elements[kMain].hitInstance = zyn::HandleOf(&wall);
  zyn::WallCrawl_StepProbes(rig.sc);
  EXPECT_EQ(rig.player->GetLinkedInstance(), &wall);
  // The main probe off the wall: the link she has stays.
  probes.elements[kMain] = Miss();
  zyn::WallCrawl_StepProbes(rig.sc);
  EXPECT_EQ(rig.player->GetLinkedInstance(), &wall);
}

TEST(WallCrawlSurface, ProbesOutOfRangeCountAsMisses) {
  CrawlProbes probes;
  CrawlTuning tuning = Tuned();
  for (uint32_t offset = 3044; offset <= 3068; offset += 2) tuning.Word16(offset, 0xFFFF);
  ActivityRig rig(tuning.Floats());
  Stand(rig);
  // The elements exist, but her data names none of them.
  WallAt(probes, -40.0f, kWallNormal);
  rig.sc->work.activity.crawl.permissions = 0xFFu;
  zyn::WallCrawl_StepProbes(rig.sc);
  EXPECT_EQ(ContactWord(rig, 0), 0u);
  EXPECT_TRUE(Near(rig.hero->position, {}));
  EXPECT_EQ(rig.sc->work.activity.crawl.permissions, 0u) << "no probes: nothing restricted";
}

// The edge probes at their local offsets about the main probe: top, bottom, left (+x), right.
void EdgesAround(CrawlProbes& probes, bool top, bool bottom, bool left, bool right) {
  const auto edge = [](bool on, const Vector3& offset) {
    zyn::PlayerProbeResult r = on ? Surface({0, -30, 50, 0}, kWallNormal) : Miss();
    r.offset = offset;
    return r;
  };
  probes.elements[kMain] = Surface({0, -30, 50, 0}, kWallNormal);
  probes.elements[kMain].offset = {0, 0, 50, 0};
  probes.elements[kEdgeTop] = edge(top, {0, 0, 90, 0});
  probes.elements[kEdgeBottom] = edge(bottom, {0, 0, 10, 0});
  probes.elements[kEdgeLeft] = edge(left, {30, 0, 50, 0});
  probes.elements[kEdgeRight] = edge(right, {-30, 0, 50, 0});
}

TEST(WallCrawlSurface, TheEdgeProbesGiveTheDirectionPermissions) {
  struct Case {
    bool top, bottom, left, right;
    uint32_t permits;
  };
  const uint32_t all = Permit::kUp | Permit::kDown | Permit::kLeft | Permit::kRight | Permit::kUpLeft |
                       Permit::kUpRight | Permit::kDownLeft | Permit::kDownRight | Permit::kProbed;
  const Case cases[] = {
      {true, true, true, true, all},
      {false, true, true, true,
       Permit::kDown | Permit::kLeft | Permit::kRight | Permit::kDownLeft | Permit::kDownRight | Permit::kProbed},
      {true, false, false, true, Permit::kUp | Permit::kRight | Permit::kUpRight | Permit::kProbed},
      {false, false, false, false, Permit::kProbed},
  };
  for (const Case& c : cases) {
    CrawlProbes probes;
    ActivityRig rig(Tuned().Floats());
    Stand(rig);
    EdgesAround(probes, c.top, c.bottom, c.left, c.right);
    zyn::WallCrawl_StepProbes(rig.sc);
    EXPECT_EQ(rig.sc->work.activity.crawl.permissions, c.permits) << c.top << c.bottom << c.left << c.right;
  }
}

TEST(WallCrawlSurface, TheCrawlStopsWhereTheWallEnds) {
  // Stick straight up with the top edge off the wall: the crawl is blocked; down goes on.
  CrawlProbes probes;
  ActivityRig rig(Tuned().Floats());
  Stand(rig);
  EdgesAround(probes, false, true, true, true);
  zyn::WallCrawl_StepProbes(rig.sc);
  rig.Stick(1.0f, {0.0f, 0.0f, 1.0f, 0.0f}, zyn::kControlCrawlDirection);
  zyn::MoveAdjust_AdjustWallCrawlSpeed_Update(rig.sc);
  EXPECT_EQ(rig.sc->work.activity.crawl.blocked, 1);
  rig.Stick(1.0f, {0.0f, 0.0f, -1.0f, 0.0f}, zyn::kControlCrawlDirection);
  zyn::MoveAdjust_AdjustWallCrawlSpeed_Update(rig.sc);
  EXPECT_EQ(rig.sc->work.activity.crawl.blocked, 0);
}

TEST(WallCrawlSurface, PlacementPutsHerOnTheHitInsideTheEdges) {
  struct Case {
    bool top, bottom, left, right;
    Vector3 shiftPerPass;
  };
  // Main probe offset z 50: the top edge 40 above it, the bottom 40 below, the sides 30 aside.
  const Case cases[] = {
      {true, true, true, true, {}},
      {true, false, true, true, {0, 0, 40, 0}},    // the bottom edge is off: up
      {false, true, true, true, {0, 0, -40, 0}},   // the top edge is off: down
      {true, true, false, true, {30, 0, 0, 0}},    // a side edge is off
      {false, false, true, true, {0, 0, 40, 0}},   // both: the bottom rule
  };
  for (const Case& c : cases) {
    CrawlProbes probes;
    ActivityRig rig(Tuned().Floats());
    Stand(rig);
    rig.hero->rotation.z = 0.5f;
    EdgesAround(probes, c.top, c.bottom, c.left, c.right);
    zyn::PlayerProbeResult hit = Surface({0, -50, 0, 0}, kWallNormal);
    probes.forced = 0;
    zyn::WallCrawl_PlaceOnWall(rig.sc, hit);
    EXPECT_NEAR(rig.hero->rotation.z, 0.0f, 1e-4f) << "turned square to the wall";
    // The hit less the placement height and the main probe's height along the wall's up;
    // then at most two passes of the edge shift.
    const Vector3 placed = {0, -50, -60, 0};
    const Vector3 expected = {placed.x + 2 * c.shiftPerPass.x, placed.y, placed.z + 2 * c.shiftPerPass.z, 0};
    EXPECT_TRUE(Near(rig.hero->position, expected, 1e-3f)) << c.top << c.bottom << c.left << c.right;
    EXPECT_GT(probes.forced, 0u) << "the edge probes are forced";
  }
}

}  // namespace wall_crawl_surface_test
