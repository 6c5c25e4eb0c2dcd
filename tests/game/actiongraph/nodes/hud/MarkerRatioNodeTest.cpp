// The marker-ratio node against a world map of one area whose corners are placed objects: the
// ratio of a point on the map of an instance's unit, a span of none, and the instances that
// have no map.

#include <gtest/gtest.h>

#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/ui/map/WorldMap.h"
#include "game/ui/map/WorldMapRecord.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace marker_ratio_node {

using zyn::AGValue;

// Feeds points to a node that finds the map of an instance's current unit and sends how far the
// point lies between the map's two corners, one output per axis. The fixture places the corners
// 400 apart on both axes, gives the walker a unit that matches the map record, and hands the world
// map a one-entry table. Tests then move a corner, unset it or swap the instance, and ask for the
// ratio again.
constexpr int16_t kType = 505;
constexpr uint16_t kHarbourUnit = 12;
constexpr uint32_t kCornerA = 501, kCornerB = 502, kWalker = 600, kFloater = 601;
constexpr uint16_t kNoObject = 777;
enum Input : uint32_t { kPoint = 0, kInstance = 1 };
enum Output : uint32_t { kRatioX = 0, kRatioY = 1 };

class MarkerRatioNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  MarkerRatioNodeTest() {
    // The corners run from (100, 200) to (500, -200), so x grows and y falls from A to B; a node
    // that took either direction for granted would fail on one axis.
    world.Add(kCornerA).position = {100.0f, 200.0f, 0.0f, 1.0f};
    cornerB_ = &world.Add(kCornerB);
    cornerB_->position = {500.0f, -200.0f, 0.0f, 1.0f};
    // The unit id must equal the record's mapId for the map to be found. The floater below gets no
    // stream component and so has no unit.
    zyn::CreateStreamComponent(world.Add(kWalker))->currentUnitId = kHarbourUnit;
    world.Add(kFloater);
    records_[0].mapId = kHarbourUnit;
    records_[0].cornerA = static_cast<uint16_t>(kCornerA);
    records_[0].cornerB = static_cast<uint16_t>(kCornerB);
    // The table refers to this array and is not a copy: a later change to records_[0] is seen by
    // the node. The destructor therefore empties the table before the array goes.
    zyn::GetWorldMap().SetMapTable({records_, 1});
    Build(kType, Record().U32(12, kWalker).Size(16), 2, 2);
  }
  ~MarkerRatioNodeTest() override { zyn::GetWorldMap().SetMapTable({}); }

  /// The ratios sent for the point, or nothing.
  std::vector<float> RatioOf(float x, float y) {
    Clear();
    // Writing the point is enough to make the node work; it has no separate trigger input. Outputs
    // are cleared first, so the ratios belong to this point.
    Write(kPoint, AGValue::Vector(x, y, 0.0f));
    Drain();
    std::vector<float> ratios;
    for (uint32_t output : {kRatioX, kRatioY})
      for (const AGValue& value : On(output)) ratios.push_back(value.AsFloat());
    return ratios;
  }

  ::test::InstanceWorld world;
  zyn::WorldMapRecord records_[1] = {};
  zyn::Instance* cornerB_ = nullptr;
};

TEST_F(MarkerRatioNodeTest, APointOnTheMapOfTheInstancesUnitGivesItsRatioOnEachAxis) {
  struct Case {
    float x, y, ratioX, ratioY;
  };
  // The ratio is the distance from corner A over the span, without sign and without a cap at 1.
  // For x = 600 it is 500 / 400 = 1.25, and for x = 0 it is 100 / 400 = 0.25, although that point
  // lies outside the map.
  for (const Case& c : {Case{300.0f, 0.0f, 0.5f, 0.5f}, Case{100.0f, 200.0f, 0.0f, 0.0f}, Case{600.0f, -300.0f, 1.25f, 1.25f},
                        Case{0.0f, 300.0f, 0.25f, 0.25f}}) {
    const std::vector<float> ratios = RatioOf(c.x, c.y);
    ASSERT_EQ(ratios.size(), 2u) << c.x;
    EXPECT_FLOAT_EQ(ratios[0], c.ratioX) << c.x;
    EXPECT_FLOAT_EQ(ratios[1], c.ratioY) << c.y;
  }
}

TEST_F(MarkerRatioNodeTest, ASpanOfNoneGivesZeroOnItsAxisAndAMissingCornerZeroOnBoth) {
  // Both corners now have x = 100, so the x span is zero and gives 0 instead of a division, while
  // y still gives 200 / 400 = 0.5.
  cornerB_->position.x = 100.0f;
  EXPECT_EQ(RatioOf(300.0f, 0.0f), (std::vector<float>{0.0f, 0.5f}));
  records_[0].cornerA = kNoObject;
  // A corner that does not resolve still sends both outputs, as zeros, unlike an instance without
  // a map, which sends none.
  EXPECT_EQ(RatioOf(300.0f, 0.0f), (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(MarkerRatioNodeTest, AnInstanceWithoutAStreamComponentOrAnUnresolvedOneGivesNoOutput) {
  Write(kInstance, AGValue::Unsigned(kFloater));
  EXPECT_TRUE(RatioOf(300.0f, 0.0f).empty());
  Write(kInstance, AGValue::Unsigned(9999));
  EXPECT_TRUE(RatioOf(300.0f, 0.0f).empty());
  Write(kInstance, AGValue::Unsigned(kWalker));
  EXPECT_EQ(RatioOf(300.0f, 0.0f).size(), 2u) << "the instance is looked up again once rewritten";
}

}  // namespace marker_ratio_node
}  // namespace nodetest
