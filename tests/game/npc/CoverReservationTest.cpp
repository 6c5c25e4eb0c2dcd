// Cover points chosen towards a threat and reserved for an NPC.
#include "game/npc/markers/CoverReservation.h"

#include <gtest/gtest.h>

#include "game/npc/markers/UnitAiRegistry.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

class CoverReservationTest : public ::testing::Test {
 protected:
  CoverReservationTest() { ClearLoadedAiData(); }
  ~CoverReservationTest() override { ClearLoadedAiData(); }
  void List(::test::AiUnit& unit) {
    unit.Load(5 + static_cast<int>(LoadedAiDataCount()));
    RegisterUnitAiData({unit.unitId, &unit.Ai(), unit.slot, {}});
  }
  ::test::InstanceWorld world;
};

// The NPC at the origin, the threat 2000 away along +y.
const Vector3 kNpc = {0, 0, 0, 0};
const Vector3 kThreat = {0, 2000, 0, 0};

TEST_F(CoverReservationTest, ALonePointCountsBetweenNpcAndThreatWithinTheConeAndBeyondTheDistances) {
  struct Case {
    float x, y;
    bool candidate;
  } const cases[] = {
      {0, 500, true},      // ahead, threat 1500 farther
      {0, 150, false},     // within the cover distance of the NPC
      {0, 1700, false},    // threat not 2X farther than the cover
      {400, 500, true},    // 38.7 degrees off the line
      {600, 500, false},   // 50.2 degrees off
      {0, -500, false},    // behind
  };
  for (const Case& c : cases) {
    CoverPoint cover{};
    cover.position[0] = c.x;
    cover.position[1] = c.y;
    EXPECT_EQ(IsCoverCandidate(kNpc, &cover, kThreat), c.candidate) << c.x << "," << c.y;
  }
  EXPECT_FALSE(IsCoverCandidate(kNpc, nullptr, kThreat));
}

TEST_F(CoverReservationTest, ACoverEdgeCountsWhereItCrossesTheLineOfFireFarFromTheNpc) {
  // A wall of two points across the line at y = 1000, 300 wide off to the side: lengthened by
  // 500 it crosses the line; at y = 300 the crossing lies within 2X of the NPC.
  ::test::AiUnit unit(12, "cover 200 1000 0 2 1\ncover 500 1000 0 2 0\ncover 200 300 0 2 3\ncover 500 300 0 2 2\n"
                          "cover 1200 1000 0 2 5\ncover 1500 1000 0 2 4\n");
  List(unit);
  EXPECT_TRUE(IsCoverCandidate(kNpc, GetUnitCoverPoint(0, 12), kThreat));
  EXPECT_FALSE(IsCoverCandidate(kNpc, GetUnitCoverPoint(2, 12), kThreat));
  EXPECT_FALSE(IsCoverCandidate(kNpc, GetUnitCoverPoint(4, 12), kThreat));  // the edge ends short of the line
  CoverPoint& lone = *GetUnitCoverPoint(0, 12);
  const_cast<CoverLink*>(lone.links.Get())->unitId = 40;  // its partner's unit is not loaded
  EXPECT_FALSE(IsCoverCandidate(kNpc, &lone, kThreat));
}

TEST_F(CoverReservationTest, TheNearestPointWithRoomIsReservedAndNeverPastEightOccupants) {
  ::test::AiUnit unit(12, "cover 0 900 0 2\ncover 0 600 0 1\ncover 0 400 0 20\n");
  List(unit);
  Instance* npcs[12];
  for (uint32_t i = 0; i < 12; ++i) npcs[i] = &world.Add(100 + i);
  UnitMarkerRef ref;
  ASSERT_TRUE(ReserveCover(*npcs[0], kThreat, &ref));
  EXPECT_EQ(ref.unitId, 12);
  EXPECT_EQ(ref.index, 2);  // the nearest
  for (uint32_t i = 1; i < 12; ++i) ReserveCover(*npcs[i], kThreat, &ref);
  EXPECT_EQ(GetUnitCoverPoint(2, 12)->occupantCount, 8u);  // at most 8 though its maximum is 20
  EXPECT_EQ(GetUnitCoverPoint(1, 12)->occupantCount, 1u);
  EXPECT_EQ(GetUnitCoverPoint(0, 12)->occupantCount, 2u);
  Instance& late = world.Add(200);
  EXPECT_FALSE(ReserveCover(late, kThreat, &ref));
  FreeInstanceSlot(npcs[3]->handle.slotIndex);  // a gone occupant frees its place
  ASSERT_TRUE(ReserveCover(late, kThreat, &ref));
  EXPECT_EQ(ref.index, 2);
}

TEST_F(CoverReservationTest, APointReachedThroughTwoPassingLinksIsOneCandidate) {
  // Points 0 and 2 each form a passing edge with point 1; point 1 is listed once and, nearest,
  // takes the first NPC; the two others take the next two, and a fourth finds no room.
  ::test::AiUnit unit(12, "cover -300 1000 0 1 1\ncover 0 700 0 1 0 2\ncover 300 1000 0 1 1\n");
  List(unit);
  Instance& a = world.Add(1);
  Instance& b = world.Add(2);
  Instance& c = world.Add(3);
  Instance& d = world.Add(4);
  UnitMarkerRef ref;
  ASSERT_TRUE(ReserveCover(a, kThreat, &ref));
  EXPECT_EQ(ref.index, 1);
  EXPECT_TRUE(ReserveCover(b, kThreat, &ref));
  EXPECT_TRUE(ReserveCover(c, kThreat, &ref));
  EXPECT_FALSE(ReserveCover(d, kThreat, &ref));
  EXPECT_EQ(GetUnitCoverPoint(1, 12)->occupantCount, 1u);
}

}  // namespace
}  // namespace zyn
