// The passage points of the loaded units: the way test, the reservation of the nearest with
// room among the nearest six, and the release.
#include "game/npc/markers/PassagePoints.h"

#include <gtest/gtest.h>

#include "engine/instance/Instance.h"
#include "game/npc/markers/UnitAiRegistry.h"
#include "tests/game/npc/UnitAiFixture.h"

namespace test {
namespace {

class PassagePointsTest : public ::testing::Test {
 protected:
  // The registry of loaded units outlives a single test, so it is emptied on both sides and no
  // unit carries over into the next one.
  PassagePointsTest() { zyn::ClearLoadedAiData(); }
  ~PassagePointsTest() override { zyn::ClearLoadedAiData(); }
  void List(AiUnit& unit) {
    unit.Load(6);
    // The registry gets the address of the unit's block, so the unit must stay alive while its
    // points are reserved, resolved or released.
    zyn::RegisterUnitAiData({unit.unitId, &unit.Ai(), unit.slot, {}});
  }
  static zyn::PassagePoint At(float x, float y) { return {{x, y, 0.0f, 0.0f}, 1, 0, {}, {}}; }

  zyn::Instance walker;
  zyn::Instance other;
};

TEST_F(PassagePointsTest, APointIsOnTheWayBetweenTheEndsNearTheLineAndBeyondTheRadius) {
  const zyn::Vector3 from = {0.0f, 0.0f, 0.0f, 0.0f}, to = {1000.0f, 0.0f, 0.0f, 0.0f};
  // The default radius is 200. The point at x 150 is refused although it lies on the line, because
  // it is closer than that to the start; 200 aside still counts and 201 does not.
  const struct {
    float x, y;
    bool onTheWay;
    const char* why;
  } cases[] = {
      {500.0f, 0.0f, true, "on the line"},      {500.0f, 200.0f, true, "at the radius from it"},
      {500.0f, 201.0f, false, "too far aside"}, {150.0f, 0.0f, false, "within the radius of the walker"},
      {-300.0f, 0.0f, false, "behind"},         {1200.0f, 0.0f, false, "beyond the destination"},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPassageOnTheWay(from, to, At(c.x, c.y)), c.onTheWay) << c.why;
  EXPECT_FALSE(IsPassageOnTheWay(from, from, At(500.0f, 0.0f))) << "no way at all";
  const float saved = PassageRadius();
  // At 150 aside the point would pass with the default 200, so the refusal comes from the new
  // value. The radius is shared state, hence the restore below.
  PassageRadius() = 100.0f;
  EXPECT_FALSE(IsPassageOnTheWay(from, to, At(500.0f, 150.0f))) << "a smaller radius";
  PassageRadius() = saved;
}

TEST_F(PassagePointsTest, TheNearestWithRoomAmongTheSixNearestIsReservedAndReleased) {
  AiUnit hall(21,
              "passage 300 0 0 1\n"    // 0: nearest
              "passage 400 0 0 0\n"    // 1: no room at all
              "passage 500 0 0 2\n"    // 2
              "passage 600 0 0 0\n"    // 3
              "passage 700 0 0 0\n"    // 4
              "passage 800 0 0 0\n"    // 5
              "passage 900 0 0 0\n"    // 6: seventh nearest
              "passage 950 0 0 8\n");  // 7: eighth nearest
  List(hall);
  walker.uniqueId = 7;
  other.uniqueId = 8;
  const zyn::Vector3 to = {1000.0f, 0.0f, 0.0f, 0.0f};
  NpcPassageRef first = ReservePassagePoint(walker, to);
  EXPECT_EQ(first.unitId, 21);
  EXPECT_EQ(first.index, 0);
  NpcPassageRef second = ReservePassagePoint(other, to);
  EXPECT_EQ(second.index, 2) << "the nearest is full";
  NpcPassageRef third = ReservePassagePoint(other, to);
  EXPECT_EQ(third.index, 2) << "two at once";
  // Point 0 now holds one of one and point 2 two of two, while points 1, 3, 4 and 5 have no
  // capacity. Point 7 has eight free places but is eighth nearest, so the result stays unset.
  EXPECT_FALSE(ReservePassagePoint(walker, to).IsSet()) << "the seventh and eighth are not looked at";
  ReleasePassagePoint(first, other);
  EXPECT_EQ(ResolvePassagePoint(first)->occupantCount, 1u) << "only its own occupant leaves";
  ReleasePassagePoint(first, walker);
  EXPECT_EQ(ResolvePassagePoint(first)->occupantCount, 0u);
  // Index 8 is one past the last point, and unit 22 was not registered; both give null.
  EXPECT_EQ(ResolvePassagePoint({21, 8}), nullptr);
  EXPECT_EQ(ResolvePassagePoint({22, 0}), nullptr);
  ReleasePassagePoint({22, 0}, walker);  // gone: nothing
}

}  // namespace
}  // namespace test
