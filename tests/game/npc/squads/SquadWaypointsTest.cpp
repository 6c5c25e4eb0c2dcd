// The squad's next waypoint: a held squad marker, walking a set point by point, and choosing the
// point of a set that lies best ahead.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/core/random/Random.h"
#include "game/npc/markers/WaypointServices.h"
#include "game/npc/squads/Squad.h"
#include "game/npc/squads/SquadDataRecord.h"
#include "tests/game/npc/UnitAiFixture.h"
#include "tests/game/npc/squads/SquadFixture.h"
#include "tests/game/npc/squads/SquadRecorders.h"

namespace {

using Events = std::vector<std::string>;

// Set 0 walks once, set 1 loops, set 2 is emptied by the test; one squad marker.
constexpr const char* kSquadRoute =
    "waypoints 1 0 0 0 100 0 0 200 0 0\n"
    "waypoints 0 0 0 0 100 0 0 200 0 0\n"
    "waypoints 0 0 0 0\n"
    "squad-marker 500 40 0 150 4 0\n";

class SquadWaypointsTest : public ::testing::Test {
 protected:
  SquadWaypointsTest() : squad(fixture.MakeSquad()) { unit.Load(3); }
  // Expected positions are taken from the loaded set, so the tests do not depend on how the set's
  // frame places its points.
  zyn::Vector3 Point(int32_t set, int32_t index) const {
    return zyn::WaypointSetPoint(*zyn::GetUnitWaypointSet(set, 12), index);
  }

  // This must stay ahead of squad, which is a reference taken from the fixture while the members
  // are constructed in order.
  test::SquadFixture fixture;
  ::test::AiUnit unit{12, kSquadRoute};
  test::SquadRecorders recorders;
  Squad& squad;
};

TEST_F(SquadWaypointsTest, AWalkOnceSetYieldsItsLaterPointsThenEndsTheWalk) {
  squad.waypointSet = {12, 0};
  squad.waypointIndex = 0;  // it starts on point 0
  zyn::Vector3 at;
  ASSERT_TRUE(squad.NextWaypointPoint(&at));
  EXPECT_EQ(at.x, Point(0, 1).x);
  ASSERT_TRUE(squad.NextWaypointPoint(&at));
  EXPECT_EQ(at.x, Point(0, 2).x);
  EXPECT_FALSE(squad.NextWaypointPoint(&at)) << "the walk ends with no point";
  EXPECT_EQ(squad.waypointIndex, -1);
  EXPECT_EQ(squad.waypointMode, 2);
  EXPECT_EQ(squad.waypointSet.unitId, -1);
  // A call reports the point it moves on from, not the one it returns. The three calls so far
  // leave points 0, 1 and 2, and the third finds nothing further and adds "finished".
  EXPECT_EQ(recorders.script.events, (Events{"reached 0", "reached 1", "reached 2", "finished"}));
  EXPECT_FALSE(squad.NextWaypointPoint(&at)) << "no set left";
}

TEST_F(SquadWaypointsTest, ALoopingSetWrapsToItsFirstPointAndSaysSo) {
  squad.waypointSet = {12, 1};
  squad.waypointIndex = 0;
  std::vector<float> xs;
  zyn::Vector3 at;
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(squad.NextWaypointPoint(&at));
    xs.push_back(at.x);
  }
  EXPECT_EQ(xs, (std::vector<float>{Point(1, 1).x, Point(1, 2).x, Point(1, 0).x, Point(1, 1).x}));
  // The wrap also reports "finished", but here the walk goes on: the fourth call leaves point 0
  // again and returns point 1.
  EXPECT_EQ(recorders.script.events, (Events{"reached 0", "reached 1", "reached 2", "finished", "reached 0"}));

  squad.waypointSet = {12, 2};
  // With no points left, wrapping to index 0 would name a point that does not exist, so the call
  // has to fail instead.
  zyn::GetUnitWaypointSet(2, 12)->pointCount = 0;
  EXPECT_FALSE(squad.NextWaypointPoint(&at)) << "an empty set has no point to wrap to";
}

TEST_F(SquadWaypointsTest, AHeldSquadMarkerComesFirstWhileItResolves) {
  squad.waypointSet = {12, 1};
  squad.waypointIndex = 0;
  squad.holdsMarkerReservation = true;
  squad.reservationActive = true;
  squad.useReservation = {12, 0};
  zyn::Vector3 at;
  ASSERT_TRUE(squad.NextWaypointPoint(&at));
  const zyn::SquadMarker& marker = *zyn::GetUnitSquadMarker(0, 12);
  // Elements 12 and 13 of the frame hold the marker's x and y.
  EXPECT_EQ(at.x, marker.frame[12]);
  EXPECT_EQ(at.y, marker.frame[13]);
  EXPECT_EQ(squad.waypointIndex, 0) << "the route waits";

  // The route defines a single squad marker, so index 5 resolves to nothing. The same call drops
  // the hold and goes on along the route from point 0 to point 1, so the squad does not lose a
  // turn.
  squad.useReservation = {12, 5};  // gone
  ASSERT_TRUE(squad.NextWaypointPoint(&at));
  EXPECT_FALSE(squad.holdsMarkerReservation);
  EXPECT_FALSE(squad.reservationActive);
  EXPECT_EQ(at.x, Point(1, 1).x) << "on along the route";
}

// A squad data record on the game heap that chooses its points.
struct ChoosingRecord {
  ChoosingRecord() : record(static_cast<SquadDataRecord*>(zyn::GameHeap().Alloc(sizeof(SquadDataRecord), zyn::kMemMisc))) {
    std::memset(record, 0, sizeof *record);
    record->kind = kSquadDataRecordKind;
    // Set to -1 because the 0 left by memset would be a usable set index; the tests give the squad
    // its set themselves.
    record->waypointSet = -1;
  }
  ~ChoosingRecord() { zyn::GameHeap().Free(record); }
  // The destructor frees the block, so a copy would free it a second time.
  ChoosingRecord(const ChoosingRecord&) = delete;
  ChoosingRecord& operator=(const ChoosingRecord&) = delete;
  SquadDataRecord* record;
};

// Squads that choose: the point ahead on the way from the last point to the home point.
class SquadChoosingTest : public ::testing::Test {
 protected:
  Squad& Choosing(const char* lines) {
    // Kept in a member because the loaded set must outlive this function; the tests look it up and
    // use it afterwards.
    unit = std::make_unique<::test::AiUnit>(12, lines);
    unit->Load(3);
    Squad& squad = fixture.MakeSquad();
    // Attached before the set and the two points are assigned, so that the test's own values are
    // the ones that stay.
    squad.AttachData(*data.record, 12);
    squad.waypointSet = {12, 0};
    squad.homePoint = {0.0f, 0.0f, 0.0f, 0.0f};
    // The way runs from the last point to the home point, 0 - (-100) = 100 along x.
    squad.lastPoint = {-100.0f, 0.0f, 0.0f, 0.0f};  // going along +x
    return squad;
  }

  test::SquadFixture fixture;
  ChoosingRecord data;
  std::unique_ptr<::test::AiUnit> unit;
  test::SquadRecorders recorders;
};

TEST_F(SquadChoosingTest, APointAheadBeatsANearerOneBehind) {
  // The set's frame stands at its first point: the points are given relative to it.
  Squad& squad = Choosing("waypoints 2 -300 0 0 800 0 0\n");
  const zyn::WaypointSet& set = *zyn::GetUnitWaypointSet(0, 12);
  zyn::Vector3 at;
  ASSERT_TRUE(squad.NextWaypointPoint(&at));
  // Point 0 lies at negative x, behind the squad, so the direction of travel decides here before
  // distance does.
  EXPECT_EQ(at.x, zyn::WaypointSetPoint(set, 1).x);
  EXPECT_GT(at.x, 0.0f);
  EXPECT_TRUE(recorders.script.events.empty()) << "choosing passes no waypoint";
}

TEST_F(SquadChoosingTest, ACloseCallBetweenTwoPointsAheadIsACoinThrow) {
  Squad& squad = Choosing("waypoints 2 500 0 0 400 100 0\n");
  const zyn::WaypointSet& set = *zyn::GetUnitWaypointSet(0, 12);
  const zyn::Vector3 first = zyn::WaypointSetPoint(set, 0), second = zyn::WaypointSetPoint(set, 1);
  ASSERT_GT(first.x, 0.0f);
  for (int round = 0; round < 6; ++round) {
    // The generator is saved, asked for the number the squad is about to draw, and put back.
    // Without restoring it the squad would draw the following number and the prediction would be
    // worthless. A clear low bit selects the second point, a set one the first.
    const zyn::Random saved = zyn::GlobalRandom();
    const bool lowBitClear = (zyn::GlobalRandom().Next() & 1) == 0;
    zyn::GlobalRandom() = saved;
    zyn::Vector3 at;
    ASSERT_TRUE(squad.NextWaypointPoint(&at));
    EXPECT_EQ(at.x, lowBitClear ? second.x : first.x) << "round " << round;
  }
}

TEST_F(SquadChoosingTest, WithoutPointsOrWayTheHomePointAndTheXAxisServe) {
  Squad& squad = Choosing("waypoints 2 7 8 0\n");
  const zyn::Vector3 only = zyn::WaypointSetPoint(*zyn::GetUnitWaypointSet(0, 12), 0);
  squad.homePoint = only;
  // Home and last point now coincide, so the way between them has no length and gives no
  // direction. The set's only point is the home point too, which leaves no candidate.
  squad.lastPoint = only;
  zyn::Vector3 at;
  ASSERT_TRUE(squad.NextWaypointPoint(&at));
  EXPECT_EQ(at.x, only.x) << "the home point itself is no candidate: the home point it is";
  // Moved to a y of 9 so that the result can be told from the set's point: with the set emptied,
  // the answer must come from homePoint.
  squad.homePoint = {7.0f, 9.0f, 0.0f, 0.0f};
  zyn::GetUnitWaypointSet(0, 12)->pointCount = 0;
  ASSERT_TRUE(squad.NextWaypointPoint(&at));
  EXPECT_EQ(at.y, 9.0f);
}

}  // namespace
