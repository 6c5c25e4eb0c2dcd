// Sight and fire lines through a collision world of walls and boxes: what blocks, what counts
// as the target, the friendly and fire vetoes, and the characters near a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "game/npc/NpcComponent.h"
#include "game/npc/senses/NpcSightQueries.h"
#include "game/npc/cover/CoverSearchChecks.h"
#include "game/npc/senses/NpcSightQuery.h"
#include "tests/game/npc/NpcWorld.h"
#include "engine/core/memory/MemorySystem.h"
#include "tests/support/RayWorld.h"
#include "tests/support/StaticItemFixture.h"

namespace {

// Each NPC spawned in this world gets these lines, so allies share the looker's alliance and have
// a radius of 20. That radius is the 20 added to the clearances in the line of fire and move
// segment tests.
constexpr const char* kLookerLines = "npc alliance 2\nnpc character-radius 20\n";

// A looker at the origin and a target 500 along +x, with a separate ray world for whatever stands
// between them. An instance blocks a ray only once a box has been added for it.
class SightLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    looker = world.Spawn(10, {0, 0, 0, 0});
    ASSERT_NE(looker, nullptr);
    target = &world.AddInstance(20, {500, 0, 0, 0});
  }
  /// A wall across the line at x, spanning `size` each way.
  void AddWall(float x, float size = 400.0f) {
    packer::StaticMeshSource mesh;
    test::AddWallFacingMinusX(&mesh, x, size);
    // Kept in the fixture because the item must outlive this function while the ray world is in
    // use. The tests add at most one wall each.
    wall = std::make_unique<test::StaticItemFixture>(mesh);
    ASSERT_TRUE(rays.world().AddStaticItem(wall->item));
  }
  // The flags are added to those Init sets. Jitter is off by default so that end points can be
  // compared exactly; pass 0 to get the scatter.
  NpcSightQuery Query(uint8_t flags = NpcSightQuery::kNoJitter) {
    NpcSightQuery query;
    query.Init(looker->instance, target);
    query.flags |= flags;
    return query;
  }

  test::NpcWorld world{kLookerLines};
  test::RayWorld rays{2000.0f};
  std::unique_ptr<test::StaticItemFixture> wall;
  NpcComponent* looker = nullptr;
  zyn::Instance* target = nullptr;
};

TEST_F(SightLineTest, AnOpenLineIsClearAndEndsAtTheAimedPoint) {
  NpcSightQuery query = Query();
  EXPECT_EQ(query.GetStartPoint().z, 150.0f) << "no eye marker resolves: 150 above the looker";
  zyn::Vector3 end;
  EXPECT_TRUE(query.Test(&end));
  EXPECT_FLOAT_EQ(end.x, 500.0f);
  EXPECT_FLOAT_EQ(end.z, 150.0f) << "a target with no aim offset is aimed at 150 along its up axis";
}

// The wall stands halfway along the 500 unit line and reaches above its height of 150, so the
// answer must flip once it is added.
TEST_F(SightLineTest, LevelLogicAsksTheSameLineWithoutJitter) {
  EXPECT_TRUE(zyn::GetNpcSightQueries().IsLineClear(*looker->instance, *target));
  AddWall(250.0f);
  EXPECT_FALSE(zyn::GetNpcSightQueries().IsLineClear(*looker->instance, *target));
}

// The line runs from the given height to 150 at the target, and the wall is halfway. From 20 it
// passes x 250 at 85, below the wall's top of 100, and is blocked; from 150 it stays level and
// clears it.
TEST_F(SightLineTest, ACoverPointSeesTheThreatFromAnyHeightOfItsPose) {
  AddWall(250.0f, 100.0f);  // up to 100 high
  DefaultCoverSearchChecks checks;
  const zyn::Vector3 point = {0, 0, 0, 0};
  EXPECT_FALSE(checks.SeesThreatFrom(*looker, point, nullptr, *target, 20.0f)) << "20 up: over the wall at 85";
  EXPECT_TRUE(checks.SeesThreatFrom(*looker, point, nullptr, *target, 150.0f)) << "150 up: at 150";
  auto* offsets = static_cast<float*>(zyn::GameHeap().Alloc(8 * sizeof(float), zyn::kMemMisc));
  // Each offset takes four floats with the height in the third, so the first offset is 20 high and
  // the second 200.
  const float heights[8] = {0, 0, 20, 0, 0, 0, 200, 0};
  std::copy(std::begin(heights), std::end(heights), offsets);
  NpcCoverPose pose = {};
  pose.offsetCount = 1;
  pose.offsets = offsets;
  EXPECT_FALSE(checks.SeesThreatFrom(*looker, point, &pose, *target, 150.0f)) << "its one height of 20";
  // Just the first offsetCount offsets are tried, and one clear height is enough: 20 is still
  // blocked at 85, but from 200 the line passes the wall at 175.
  pose.offsetCount = 2;
  EXPECT_TRUE(checks.SeesThreatFrom(*looker, point, &pose, *target, 150.0f)) << "its second height of 200";
  zyn::GameHeap().Free(offsets);
}

// Both pairs repeat Test on one query, so the scatter is drawn anew for each test and not once in
// Init.
TEST_F(SightLineTest, JitterScattersTheAimedPointUnlessSwitchedOff) {
  zyn::Vector3 a;
  zyn::Vector3 b;
  NpcSightQuery steady = Query();
  steady.Test(&a);
  steady.Test(&b);
  EXPECT_EQ(a.y, b.y);
  NpcSightQuery shaky = Query(0);
  shaky.Test(&a);
  shaky.Test(&b);
  EXPECT_NE(a.y, b.y);
  EXPECT_LE(std::fabs(a.x - 500.0f), 7.5f);
}

// For a friendly fire query the wall is no obstacle and the end is the aimed point. Otherwise a
// hit is forgiven when it lies close to the aimed point: 299 - 250 = 49 passes, 301 - 250 = 51
// does not.
TEST_F(SightLineTest, AWallBlocksUnlessOnlyFriendliesCountOrTheHitIsNearTheAimedPoint) {
  AddWall(250.0f);
  zyn::Vector3 end;
  NpcSightQuery plain = Query();
  EXPECT_FALSE(plain.Test(&end));
  EXPECT_FLOAT_EQ(end.x, 250.0f) << "blocked: the wall point";
  NpcSightQuery friendlyFire = Query(NpcSightQuery::kNoJitter | NpcSightQuery::kFriendlyFireOnly);
  EXPECT_TRUE(friendlyFire.Test(&end));
  EXPECT_FLOAT_EQ(end.x, 500.0f);

  struct Case {
    float pointX;
    bool clear;
  } cases[] = {{299.0f, true}, {301.0f, false}};  // the wall 49 and 51 short of the point
  for (const Case& c : cases) {
    NpcSightQuery explicitPoint = Query(NpcSightQuery::kNoJitter | NpcSightQuery::kExplicitTargetPoint);
    explicitPoint.targetPoint = {c.pointX, 0, 150, 0};
    EXPECT_EQ(explicitPoint.Test(&end), c.clear) << c.pointX;
    EXPECT_FLOAT_EQ(end.x, c.clear ? c.pointX : 250.0f) << c.pointX;
  }
}

// The box is 10 each way around x 300, so an unrelated hit ends at its near face, 290. The parent
// is read during each test, which is why the same query changes its answer once the link is cut.
TEST_F(SightLineTest, WhatTheTargetCarriesCountsAsTheTarget) {
  zyn::Instance& weapon = world.AddInstance(30, {300, 0, 150, 0});
  weapon.parent = target;
  rays.AddBox({300, 0, 150, 0}, {10, 10, 10, 0}, &weapon);
  rays.Settle();
  zyn::Vector3 end;
  NpcSightQuery query = Query();
  EXPECT_TRUE(query.Test(&end));
  EXPECT_FLOAT_EQ(end.x, 500.0f) << "clear: the aimed point";
  weapon.parent = nullptr;
  EXPECT_FALSE(query.Test(&end)) << "the same box unrelated to the target blocks";
  EXPECT_FLOAT_EQ(end.x, 290.0f);
}

// The ally's box would block a friendly fire query only while the ally is a friend. Its alliance
// is looked up at test time, so changing it to 5 clears the line without touching the box.
TEST_F(SightLineTest, CharactersInTheLineBlockAsFriendsOnlyWhenOnlyFriendliesCount) {
  NpcComponent* ally = world.Spawn(40, {300, 0, 0, 0});
  ASSERT_NE(ally, nullptr);
  rays.AddBox({300, 0, 150, 0}, {10, 10, 10, 0}, ally->instance);
  rays.Settle();
  NpcSightQuery friendlyFire = Query(NpcSightQuery::kNoJitter | NpcSightQuery::kFriendlyFireOnly);
  zyn::Vector3 end;
  EXPECT_FALSE(friendlyFire.Test(&end)) << "a friendly NPC hit by the line blocks";
  EXPECT_FLOAT_EQ(end.x, 290.0f);
  ally->alliance = 5;
  EXPECT_TRUE(friendlyFire.Test(&end)) << "once hostile it does not";
  EXPECT_FLOAT_EQ(end.x, 500.0f);
}

// The distance is measured from the door's position, not from the hit: the hit at 416 is 84 short
// of the point, yet the line is clear because 500 - 426 = 74.
TEST_F(SightLineTest, TheNearTargetInstanceClearsTheLineButReportsWhereItWasHit) {
  zyn::Instance& door = world.AddInstance(30, {426, 0, 150, 0});
  rays.AddBox({426, 0, 150, 0}, {10, 10, 10, 0}, &door);
  rays.Settle();
  NpcSightQuery query = Query(NpcSightQuery::kNoJitter | NpcSightQuery::kExplicitTargetPoint);
  query.targetPoint = {500, 0, 150, 0};
  query.nearTargetInstance = &door;
  zyn::Vector3 end;
  EXPECT_TRUE(query.Test(&end)) << "74 from the point";
  EXPECT_FLOAT_EQ(end.x, 416.0f);
  // Moves the instance but not its box, so the ray still strikes the same face and only the
  // distance to the point changes, from 74 to 76.
  door.position.x = 424.0f;
  EXPECT_FALSE(query.Test(&end)) << "76 from the point";
}

// The fire state is read at each test, so one query fails while the looker burns and passes
// afterwards. Test also accepts a null output.
TEST_F(SightLineTest, StandingInFireFailsEveryTestAndUndefinedQueriesAreRefusedWithoutACast) {
  looker->inFire = true;
  NpcSightQuery query = Query();
  EXPECT_FALSE(query.Test(nullptr));
  looker->inFire = false;
  EXPECT_TRUE(query.Test(nullptr));

  // Taken before the two undefined queries; an equal count afterwards shows they were turned away
  // before any test was counted.
  const uint32_t tests = GetSightTestCounts().tests;
  NpcSightQuery aimless;
  aimless.Init(looker->instance, nullptr);
  zyn::Vector3 end = {7, 7, 7, 0};
  EXPECT_FALSE(aimless.Test(&end)) << "neither a target nor an explicit point";
  NpcSightQuery startless;
  startless.Init(nullptr, target);
  EXPECT_FALSE(startless.Test(&end)) << "no start source";
  EXPECT_EQ(GetSightTestCounts().tests, tests);
  EXPECT_FLOAT_EQ(end.x, 7.0f) << "the output is not written";
}

// The limit is the given 100 plus the ally's own radius of 20. At y 120 the ally is exactly on it
// and does not count; at 119 it does. With the line starting 75 ahead of the muzzle, an ally at x
// -50 is 125 behind that start, outside the 120.
TEST_F(SightLineTest, AFriendInTheLineOfFireCountsStrictlyInsideItsRadius) {
  target->position = {1000, 0, 0, 0};
  NpcComponent* ally = world.Spawn(40, {500, 120, 0, 0});
  ASSERT_NE(ally, nullptr);
  const zyn::Vector3 start = {0, 0, 150, 0};
  zyn::Vector3 at;
  EXPECT_FALSE(looker->FindFriendlyInLineOfFire(target, nullptr, 0.0f, &at, false, 100.0f, -1.0f, &start))
      << "exactly the radius plus its own 20 from the line";
  ally->instance->position.y = 119.0f;
  EXPECT_TRUE(looker->FindFriendlyInLineOfFire(target, nullptr, 0.0f, &at, false, 100.0f, -1.0f, &start));
  EXPECT_FLOAT_EQ(at.z, 150.0f) << "its chest";
  ally->instance->position = {-50, 0, 0, 0};
  EXPECT_FALSE(looker->FindFriendlyInLineOfFire(target, nullptr, 0.0f, &at, false, 100.0f, -1.0f, &start))
      << "50 behind the muzzle: a long line starts 75 ahead of it";

  // Back beside the middle of the line for the query's own friendly check, which is tested without
  // a box and so finds the ally by position alone.
  ally->instance->position = {500, 119, 0, 0};
  NpcSightQuery vetoed = Query(NpcSightQuery::kNoJitter | NpcSightQuery::kCheckFriendliesInLine);
  EXPECT_FALSE(vetoed.Test(nullptr)) << "the friendly veto";
  ally->dead = true;
  EXPECT_TRUE(vetoed.Test(nullptr)) << "a dead friend is not counted";
}

// Unlike the line of fire, the limit is inclusive here: at y 70 the ally is exactly 50 + 20 from
// the segment and blocks it, at 71 it no longer does.
TEST_F(SightLineTest, AMoveSegmentIsBlockedByACharacterExactlyAtItsClearance) {
  NpcComponent* ally = world.Spawn(40, {500, 70, 0, 0});
  ASSERT_NE(ally, nullptr);
  const zyn::Vector3 to = {1000, 0, 0, 0};
  EXPECT_FALSE(IsSegmentClearOfCharacters(looker->instance, *looker->instance, to)) << "50 + 20, inclusive";
  ally->instance->position.y = 71.0f;
  EXPECT_TRUE(IsSegmentClearOfCharacters(looker->instance, *looker->instance, to));
  ally->dead = true;
  // Put right on the segment, so that being dead is the only reason left for the path to be clear.
  ally->instance->position.y = 0.0f;
  EXPECT_TRUE(IsSegmentClearOfCharacters(looker->instance, *looker->instance, to)) << "the dead are not counted";
}

}  // namespace
