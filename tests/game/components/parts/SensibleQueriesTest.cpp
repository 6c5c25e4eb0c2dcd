// The sensible component's answers over a small data record: ranges with overrides, kinds,
// nearest points by clearance and reach, points along a segment and the current point.

#include "game/components/sensible/SensibleQueries.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/statics/Service.h"
#include "game/components/SmallGameplayComponents.h"
#include "game/components/sensible/SensingParts.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace sensible_queries_test {

/// Anchors resolve to (anchor, 0, 0) unless listed as unresolvable; reach refuses points
/// with x above `reachLimit` and moves reached points up by `reachLift`.
class FakeSensing final : public SensingParts {
 public:
  std::vector<uint32_t> unresolvable;
  std::vector<Instance*> registered;
  Instance* controlling = nullptr;
  // The default lets every point used here be reached; a test lowers it to cut the x axis at a
  // chosen place.
  float reachLimit = 1e9f;
  float reachLift = 0.0f;
  void Register(Instance& instance) override { registered.push_back(&instance); }
  void Unregister(Instance&) override {}
  Instance* ControllingInstance(Instance&) override { return controlling; }
  // The anchor number doubles as the x coordinate, so distances can be read off the ids: anchor 20
  // sits at (20, 0, 0).
  bool ResolveAnchor(Instance*, uint32_t anchor, Vector3* out) override {
    for (uint32_t u : unresolvable) {
      if (u == anchor) return false;
    }
    *out = {static_cast<float>(anchor), 0.0f, 0.0f, 0.0f};
    return true;
  }
  bool GroundReach(Instance*, const Vector3& point, float, Vector3* reached) override {
    // The comparison is strict, so a point exactly at the limit can still be reached.
    if (point.x > reachLimit) return false;
    *reached = {point.x, point.y, point.z + reachLift, 0.0f};
    return true;
  }
};

SensiblePoint Point(uint32_t anchor, float radius, uint8_t flags, float height = 0.0f) {
  SensiblePoint point = {};
  point.anchor = anchor;
  point.radius = radius;
  point.flags = flags;
  point.heightOffset = height;
  return point;
}

// Static so that the data's 32-bit words can name them.
SensiblePoint g_points[4];
const char g_name[] = "Lantern";

class SensibleQueriesTest : public testing::Test {
 protected:
  SensibleQueriesTest() {
    // The points are rewritten for every test because they are static: a radius changed by one
    // test would otherwise carry over into the next.
    g_points[0] = Point(10, 1.0f, kSensibleKind1);
    g_points[1] = Point(20, 1.0f, kSensibleKind2 | kSensibleKind8);
    // This is the only point with a wide radius and a height offset. It shares kSensibleKind2 with
    // point 20, so the two compete in the searches.
    g_points[2] = Point(30, 5.0f, kSensibleKind2, 2.0f);
    g_points[3] = Point(40, 1.0f, kSensibleKind4 | kSensibleKind16);
    data_ = {};
    data_.firstWord = 1;
    data_.name = g_name;
    data_.range = 50.0f;
    data_.secondValue = 3.0f;
    data_.points = g_points;
    data_.pointCount = 4;
    data_.fixedPoint = 77;
    // An index of -1 means no current point when the list is in use.
    data_.currentIndex = -1;
    component_.definition = &data_;
  }
  // The component only points at the fixture's own data, so the pointer is cleared before the
  // members are destroyed.
  ~SensibleQueriesTest() override { component_.definition = nullptr; }

  FakeSensing sensing_;
  // This must stay declared after sensing_: members are built in order and destroyed in reverse,
  // so the fake outlives its use as the service.
  ScopedService<SensingParts> use_{SensingPartsSlot(), sensing_};
  SensibleData data_;
  SensibleComponent component_;
};

TEST_F(SensibleQueriesTest, RangeAndSecondValueTakeOverridesOnlyForIndexMinusOne) {
  EXPECT_EQ(SenseRange(component_, -1), 50.0f);
  EXPECT_EQ(SenseSecondValue(component_, -1), 3.0f);
  SetSenseRange(component_, -1, 12.0f);
  SetSenseRange(component_, 0, 99.0f);  // only -1 keeps an override
  SetSenseSecondValue(component_, -1, 4.0f);
  EXPECT_EQ(SenseRange(component_, -1), 12.0f);
  EXPECT_EQ(SenseSecondValue(component_, -1), 4.0f);
  // The -2 shows that exactly -1 is special, not any negative index. Index 0 still gives the
  // default although 99 was just set for it.
  for (int32_t index : {0, 1, -2}) {
    EXPECT_EQ(SenseRange(component_, index), kDefaultSenseRange) << index;
    EXPECT_EQ(SenseSecondValue(component_, index), kDefaultSenseSecondValue) << index;
  }
  SensibleComponent bare;
  EXPECT_EQ(SenseRange(bare, -1), kDefaultSenseRange);
  EXPECT_EQ(SenseSecondValue(bare, -1), kDefaultSenseSecondValue);
  // The optional value needs no data record: it starts at 0 and is kept for a component without a
  // definition.
  EXPECT_EQ(OptionalValue(bare), 0.0f);
  SetOptionalValue(bare, 0.25f);
  EXPECT_EQ(OptionalValue(bare), 0.25f);
}

TEST_F(SensibleQueriesTest, KindsAndNameComeFromTheData) {
  EXPECT_TRUE(SensibleHasEntryFlag1(component_));
  EXPECT_TRUE(SensibleHasEntryFlag2(component_));
  EXPECT_TRUE(SensibleHasEntryFlag8(component_));
  EXPECT_STREQ(SensibleDataName(component_), "Lantern");
  // Only point 10 is counted now, and it has kSensibleKind1 alone, so the flag held by points 20
  // and 30 is no longer found.
  data_.pointCount = 1;
  EXPECT_FALSE(SensibleHasEntryFlag2(component_));
  // The count is still 1 here, so the null list itself has to be noticed before any entry is read.
  data_.points = nullptr;
  EXPECT_FALSE(SensibleHasEntryFlag1(component_));
  SensibleComponent bare;
  EXPECT_FALSE(SensibleHasEntryFlag8(bare));
  EXPECT_EQ(SensibleDataName(bare), nullptr);
}

TEST_F(SensibleQueriesTest, NearestPointGoesByClearanceThenDistance) {
  const SensibleKinds kind2 = {true, false, false, false};
  // Without a query point (or one within 2^-14 of zero) the first point of the kind.
  EXPECT_EQ(FindNearestSensiblePoint(component_, nullptr, nullptr, kind2, false), &g_points[1]);
  // 2^-14 is about 0.000061, so components of 0.00006 still count as no query point.
  const Vector3 nearZero = {0.00006f, -0.00006f, 0.0f, 0.0f};
  EXPECT_EQ(FindNearestSensiblePoint(component_, nullptr, &nearZero, kind2, false), &g_points[1]);
  // From x = 26: point 20 is 6 away (clearance 5), point 30 at (30, 0, 2) is ~4.5 away with
  // radius 5 (clearance 0).
  const Vector3 query = {26.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(FindSensiblePointKind2(component_, nullptr, &query), &g_points[2]);
  // Being the only point of a kind is enough: point 10 is returned from 16 away, far outside its
  // radius of 1.
  EXPECT_EQ(FindSensiblePointKind1(component_, nullptr, &query), &g_points[0]);
  EXPECT_EQ(FindSensiblePointKind4(component_, nullptr, &query), &g_points[3]);
  // A point whose anchor does not resolve takes no part.
  sensing_.unresolvable = {30};
  EXPECT_EQ(FindSensiblePointKind2(component_, nullptr, &query), &g_points[1]);
  sensing_.unresolvable.clear();
  // Two points inside their radius: the nearer wins.
  g_points[1].radius = 10.0f;
  // Point 20 is 6 away and now within its radius of 10, so both clearances are 0 and the distance
  // decides, about 4.5 against 6.
  EXPECT_EQ(FindSensiblePointKind2(component_, nullptr, &query), &g_points[2]);
  const Vector3 atTwenty = {21.0f, 0.0f, 0.0f, 0.0f};
  EXPECT_EQ(FindSensiblePointKind2(component_, nullptr, &atTwenty), &g_points[1]);
}

TEST_F(SensibleQueriesTest, TheReachCheckSkipsUnreachablePointsAndNeedsTheQueryReachable) {
  const SensibleKinds kind2 = {true, false, false, false};
  const Vector3 query = {26.0f, 0.0f, 0.0f, 0.0f};
  sensing_.reachLimit = 25.0f;  // point 30 cannot be reached
  // Point 20 is within the limit, but the query at x = 26 is not, and that alone ends the search
  // with nothing.
  EXPECT_EQ(FindNearestSensiblePoint(component_, nullptr, &query, kind2, true), nullptr);  // nor the query
  const Vector3 reachable = {24.0f, 0.0f, 0.0f, 0.0f};
  // From x = 24, point 30 is about 6.3 away (clearance 1.3) and point 20 is 4 away (clearance 3).
  // Point 30 wins without the reach check; with it, only point 20 is left.
  EXPECT_EQ(FindNearestSensiblePoint(component_, nullptr, &reachable, kind2, true), &g_points[1]);
  EXPECT_EQ(FindNearestSensiblePoint(component_, nullptr, &reachable, kind2, false), &g_points[2]);
}

TEST_F(SensibleQueriesTest, SegmentSearchTakesThePointMetNearestTheStart) {
  const Vector3 start = {0.0f, 0.5f, 0.0f, 0.0f};
  const Vector3 end = {50.0f, 0.5f, 0.0f, 0.0f};
  struct Case {
    int32_t selection;
    const SensiblePoint* expected;
  };
  // Selections 1 to 6 find a point and the values on either side find none. Selection 6 is not
  // tied to one kind: it gives point 10 here and point 30, of another kind, below.
  const Case cases[] = {{1, &g_points[1]}, {2, &g_points[0]}, {3, &g_points[1]}, {4, &g_points[3]},
                        {5, &g_points[3]}, {6, &g_points[0]}, {0, nullptr},      {7, nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindSensiblePointNearSegment(component_, c.selection, start, end), c.expected) << c.selection;
  }
  // A segment passing 1.5 away misses the radius-1 points but not point 30 (radius 5).
  const Vector3 offStart = {0.0f, 1.5f, 0.0f, 0.0f};
  const Vector3 offEnd = {50.0f, 1.5f, 0.0f, 0.0f};
  EXPECT_EQ(FindSensiblePointNearSegment(component_, 6, offStart, offEnd), &g_points[2]);
  // Exactly at the radius does not count.
  const Vector3 edgeStart = {0.0f, 1.0f, 0.0f, 0.0f};
  const Vector3 edgeEnd = {15.0f, 1.0f, 0.0f, 0.0f};
  // The line runs exactly 1.0 from point 10, whose radius is 1, and selection 2 accepts no other
  // point here.
  EXPECT_EQ(FindSensiblePointNearSegment(component_, 2, edgeStart, edgeEnd), nullptr);
}

TEST_F(SensibleQueriesTest, TheCurrentPointComesFromTheListOrTheFixedWord) {
  uint32_t anchor = 0;
  ASSERT_TRUE(GetCurrentSensiblePoint(component_, &anchor));
  EXPECT_EQ(anchor, 77u);
  data_.useList = 1;
  EXPECT_FALSE(GetCurrentSensiblePoint(component_, &anchor));  // index -1
  data_.currentIndex = 2;
  ASSERT_TRUE(GetCurrentSensiblePoint(component_, &anchor));
  EXPECT_EQ(anchor, 30u);
  Vector3 position = {};
  ASSERT_TRUE(GetCurrentSensiblePointPosition(component_, &position));
  EXPECT_EQ(position.x, 30.0f);
  // Point 30 has an offset of 2, which the nearest search adds but the current position leaves
  // out.
  EXPECT_EQ(position.z, 0.0f);  // no height offset
  // The query answers with an integer that holds the address of a position, and 0 stands for no
  // answer.
  const auto* answered = reinterpret_cast<const Vector3*>(SensibleQuery(component_, kSensibleQueryCurrentPoint));
  ASSERT_NE(answered, nullptr) << "query 11 answers the same position";
  EXPECT_EQ(answered->x, 30.0f);
  EXPECT_EQ(SensibleQuery(component_, 12), 0u);
  // With four points, 4 is the first index out of range.
  data_.currentIndex = 4;  // beyond the list
  EXPECT_EQ(SensibleQuery(component_, kSensibleQueryCurrentPoint), 0u) << "none without a current point";
  EXPECT_FALSE(GetCurrentSensiblePoint(component_, &anchor));
  // The fixed word is still 77, but a zero firstWord withholds it.
  data_.firstWord = 0;
  data_.useList = 0;
  EXPECT_FALSE(GetCurrentSensiblePoint(component_, &anchor));
}

TEST_F(SensibleQueriesTest, RegistrationSkipsInstancesUnderAnotherControl) {
  ::test::InstanceWorld world;
  Instance& rider = world.Add(1);
  Instance& horse = world.Add(2);
  RegisterSensible(rider);
  sensing_.controlling = &horse;
  RegisterSensible(rider);
  horse.flags = Instance::kPlayerFlag;
  RegisterSensible(rider);
  // The first call has no controlling instance and registers, the second is skipped because the
  // horse controls the rider, and the third registers because the controlling instance has the
  // player flag.
  EXPECT_EQ(sensing_.registered.size(), 2u);
}

TEST(FlagSetTest, SubsetsAndClearing) {
  const uint8_t required[5] = {1, 0, 1, 0, 0};
  uint8_t given[5] = {1, 1, 1, 0, 0};
  EXPECT_TRUE(FlagSetIsSubset(required, given, 5));
  given[2] = 0;
  EXPECT_FALSE(FlagSetIsSubset(required, given, 5));
  // Only the first two flags are compared, so the missing third one no longer matters.
  EXPECT_TRUE(FlagSetIsSubset(required, given, 2));
  ClearFlagSet(given, 3);
  EXPECT_EQ(given[0] | given[1] | given[2], 0);
}

}  // namespace sensible_queries_test
}  // namespace zyn
