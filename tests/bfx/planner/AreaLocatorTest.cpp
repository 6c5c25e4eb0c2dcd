// The area locator: the nearest areas of a layer against a brute-force scan of the yard,
// a point inside an area, the best-N list's first-come ties, distance and count limits,
// filters, island searches and the planner's forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bfx/planner/geometry/ClosestPoint.h"
#include "bfx/planner/layers/IslandTable.h"
#include "bfx/planner/layers/NearestAreaCollector.h"
#include "bfx/planner/mesh/TileAreaCursor.h"
#include "bfx/planner/search/AreaFilter.h"
#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "tests/bfx/planner/PlannerMeshFixture.h"
#include "tests/support/YardNavigationImage.h"

namespace {

using packer::WordOrder;
using Areas = std::vector<bfx::Area*>;

// Checks the searches for the areas of a layer closest to a point, run on the layer, through the
// planner and within one island, and the collector that keeps the best few. Most tests load a mesh
// from short source text and compare answers with areas picked by source position; the yard test
// compares distances with a full scan instead. Distance here means the way to the nearest point of
// an area's polygon, not to its centre. Island searches also take a reference area, whose
// connections under the given filter decide which areas count.
class AreaLocatorTest : public test::PlannerMeshFixture {
 protected:
  // Reads the tile in the last slot below the high water mark, so it relies on the new tile having
  // gone there. The areas come back in source order, so a[0] is the first area or grid cell
  // written.
  Areas Load(const std::string& source) {
    EXPECT_TRUE(Add(ImageOf(packer::WriteNavMesh(Source(source), WordOrder::kLittle), WordOrder::kLittle)).IsValid());
    return AreasOf(*Layer(0)->GetTile(Layer(0)->GetHighWater() - 1));
  }
  // Gives zero for a point on the polygon and the height for one straight above it.
  static float DistanceTo(const bfx::Area& area, const bfx::Vec3& point) {
    bfx::Vec3 closest;
    bfx::ClosestPointOnArea(&closest, area, point, nullptr);
    return bfx::Vec3Length(closest - point);
  }
  // Every area of the layer in use.
  static Areas AllAreas(bfx::PlannerLayer& layer) {
    Areas all;
    for (int32_t slot = 0; slot < layer.GetHighWater(); ++slot) {
      // Slots below the high water mark can be empty, so a null tile is stepped over rather than
      // ending the scan.
      if (bfx::NavTile* tile = layer.GetTile(slot)) {
        bfx::TileAreaCursor cursor(*tile);
        while (bfx::Area* area = cursor.Next()) all.push_back(area);
      }
    }
    return all;
  }
  static Areas Closest(const bfx::PlannerLayer& layer, const bfx::Vec3& point, const bfx::AreaFilter& filter,
                       float maxDistance, int32_t count) {
    bfx::AreaList found(bfx::kCategoryPlanner);
    layer.FindClosestAreas(point, filter, maxDistance, count, &found);
    return Areas(found.begin(), found.end());
  }
};

TEST_F(AreaLocatorTest, TheNearestAreasOfTheYardAreTheOnesABruteForceScanFinds) {
  std::vector<uint8_t> image;
  std::string error;
  ASSERT_TRUE(test::PackYardNavigationImage(&image, &error)) << error;
  ASSERT_TRUE(Add(image).IsValid());
  bfx::PlannerLayer& ground = *Layer(0);
  const Areas all = AllAreas(ground);
  ASSERT_GT(all.size(), 100u);
  std::mt19937 random(11);
  std::uniform_real_distribution<float> across(-500.0f, 6500.0f);
  std::uniform_real_distribution<float> up(-200.0f, 600.0f);
  bfx::AreaFilter blocking;
  blocking.blockMask = 0xFFFF;
  for (int i = 0; i < 300; ++i) {
    const bfx::Vec3 point{across(random), across(random), up(random)};
    for (const bfx::AreaFilter& filter : {bfx::AreaFilter{}, blocking}) {
      std::vector<float> distances;
      for (bfx::Area* area : all) {
        if (bfx::IsPassable(*area, filter)) distances.push_back(DistanceTo(*area, point));
      }
      std::sort(distances.begin(), distances.end());
      bfx::Area* nearest = ground.FindClosestArea(point, filter, bfx::kMaxFloat);
      ASSERT_NE(nearest, nullptr);
      // Compares distances, not pointers, because neighbours sharing an edge can be equally far
      // from a point and either would be right. Exact equality is fair since both sides come from
      // the same DistanceTo.
      EXPECT_EQ(DistanceTo(*nearest, point), distances[0]) << i;
      const Areas three = Closest(ground, point, filter, bfx::kMaxFloat, 3);
      ASSERT_EQ(three.size(), 3u);
      std::vector<float> found;
      for (bfx::Area* area : three) found.push_back(DistanceTo(*area, point));
      // Sorted first because a list of the best few need not come back in order of distance.
      std::sort(found.begin(), found.end());
      EXPECT_EQ(found, std::vector<float>(distances.begin(), distances.begin() + 3)) << i;
      // The second smallest distance becomes the limit, with a count of 50 to spare, so the limit
      // should do the cutting.
      const Areas near = Closest(ground, point, filter, distances[1], 50);
      for (bfx::Area* area : near) EXPECT_LE(DistanceTo(*area, point), distances[1]);
    }
  }
}

TEST_F(AreaLocatorTest, APointInsideAnAreaFindsItAtDistanceZeroThoughALargerCentreIsNearer) {
  const Areas a = Load(
      "tile layer 0\narea 0,0,0 1000,0,0 1000,100,0 0,100,0\narea 1000,0,0 1010,0,0 1010,2000,0 1000,2000,0\n");
  const bfx::Vec3 point{1004, 10, 0};
  // The long area's centre is about 506 away and the narrow one's about 990, yet the point lies on
  // the narrow one and 4 off the long one. A search by centres would choose wrongly.
  ASSERT_LT(bfx::Vec3Length(a[0]->centre - point), bfx::Vec3Length(a[1]->centre - point));
  EXPECT_EQ(Layer(0)->FindClosestArea(point, {}, bfx::kMaxFloat), a[1]);
  EXPECT_EQ(Layer(0)->FindClosestArea({1004, 10, 50}, {}, 49.0f), nullptr) << "above it, out of reach";
  // The limit is inclusive: a distance of exactly 50 is still found.
  EXPECT_EQ(Layer(0)->FindClosestArea({1004, 10, 50}, {}, 50.0f), a[1]);
}

TEST_F(AreaLocatorTest, TheBestListKeepsTheFirstOfEqualDistancesAndAReplacedEntryItsSlot) {
  bfx::Area* areas[4] = {};
  bfx::NearestAreaCollector one(100.0f, 1);
  one.Offer(areas[0] + 1, 5.0f);
  // An equal distance does not displace a kept entry; a newcomer has to be strictly nearer.
  one.Offer(areas[0] + 2, 5.0f);
  EXPECT_EQ(one.Radius(), 5.0f);
  bfx::AreaList kept(bfx::kCategoryPlanner);
  one.CopyAreas(&kept);
  ASSERT_EQ(kept.Count(), 1);
  EXPECT_EQ(kept[0], areas[0] + 1);

  // Until the list is full the radius stays at the starting limit, then it is the largest kept
  // distance. With 7, 9, 9 kept, an offer of 2 replaces the first 9 in the middle slot; the other
  // 9 remains, so the radius does not shrink.
  bfx::NearestAreaCollector three(100.0f, 3);
  three.Offer(areas[0] + 1, 7.0f);
  three.Offer(areas[0] + 2, 9.0f);
  EXPECT_EQ(three.Radius(), 100.0f) << "not full yet";
  three.Offer(areas[0] + 3, 9.0f);
  EXPECT_EQ(three.Radius(), 9.0f);
  three.Offer(areas[0] + 4, 2.0f);  // takes the first worst's slot
  EXPECT_EQ(three.Radius(), 9.0f);
  bfx::AreaList order(bfx::kCategoryPlanner);
  three.CopyAreas(&order);
  EXPECT_EQ(std::vector<bfx::Area*>(order.begin(), order.end()),
            (std::vector<bfx::Area*>{areas[0] + 1, areas[0] + 4, areas[0] + 3}));

  bfx::NearestAreaCollector none(100.0f, 0);
  none.Offer(areas[0] + 1, 1.0f);
  bfx::AreaList empty(bfx::kCategoryPlanner);
  none.CopyAreas(&empty);
  EXPECT_EQ(empty.Count(), 0);
  EXPECT_EQ(bfx::NearestAreaCollector(bfx::kMaxFloat, 1).Radius(), 9.2233715e18f);
}

TEST_F(AreaLocatorTest, FiltersCountsAndDistancesLimitWhatIsFound) {
  const Areas a = Load("tile layer 0\ngrid 0 0 0 3 1 100\ngrid 0 100 0 1 1 100 restricted owner 0x1\n");
  bfx::AreaFilter blocked;
  blocked.blockMask = 0x1;
  EXPECT_EQ(Layer(0)->FindClosestArea({50, 150, 0}, {}, bfx::kMaxFloat), a[3]);
  EXPECT_EQ(Layer(0)->FindClosestArea({50, 150, 0}, blocked, bfx::kMaxFloat), a[0]);
  EXPECT_TRUE(Closest(*Layer(0), {50, 50, 0}, {}, bfx::kMaxFloat, 0).empty());
  EXPECT_EQ(Closest(*Layer(0), {50, 50, 0}, {}, bfx::kMaxFloat, 10).size(), 4u);
  // From (50, 50) the first cell is at 0, its east and north neighbours at 50 and the third cell
  // of the row at 150, so a limit of 60 keeps three.
  EXPECT_EQ(Closest(*Layer(0), {50, 50, 0}, {}, 60.0f, 10).size(), 3u) << "the far cell lies 150 off";
  EXPECT_EQ(Layer(0)->FindClosestArea({5000, 50, 0}, {}, 100.0f), nullptr);
  EXPECT_EQ(Layer(0)->FindClosestArea({5000, 50, 0}, {}, bfx::kMaxFloat), a[2]);

  EXPECT_EQ(DefaultPlanner().FindClosestArea({50, 50, 0}, 0, {}), a[0]);
  EXPECT_EQ(DefaultPlanner().FindClosestArea({50, 50, 0}, 1, {}), nullptr);
  EXPECT_EQ(DefaultPlanner().FindClosestArea({50, 50, 0}, 32, {}), nullptr);
}

TEST_F(AreaLocatorTest, AnIslandSearchFindsOnlyTheAreasTheReferenceIslandReaches) {
  // West pair, a restricted pen, an east cell reached only across the pen.
  const Areas a = Load(
      "tile layer 0\ngrid 0 0 0 2 1 100\ngrid 200 0 0 1 1 100 restricted owner 0x1\ngrid 300 0 0 1 1 100\n"
      "grid 2000 0 0 1 1 100\n");
  bfx::AreaFilter blocked;
  blocked.blockMask = 0x1;
  bfx::PlannerLayer& layer = *Layer(0);
  EXPECT_EQ(layer.FindClosestAreaInIsland({350, 50, 0}, *a[0], {}), a[3]);
  // The point stands in a[3], but the pen cuts it off from a[0] for this filter, so the answer is
  // a[1], 150 away.
  EXPECT_EQ(layer.FindClosestAreaInIsland({350, 50, 0}, *a[0], blocked), a[1]) << "the east cell is out of reach";
  EXPECT_EQ(layer.FindClosestAreaInIsland({1900, 50, 0}, *a[0], {}), a[3]) << "the far cell is another island";
  EXPECT_EQ(layer.FindClosestAreaInIsland({1900, 50, 0}, *a[4], {}), a[4]);
  bfx::AreaList around(bfx::kCategoryPlanner);
  // Starting inside the pen, the search reaches the pen, both west cells and the east cell; the
  // cell at x 2000 touches none of them and stays out despite the open limit.
  layer.FindClosestAreasInIsland({250, 50, 0}, *a[2], blocked, bfx::kMaxFloat, 10, &around);
  EXPECT_EQ(around.Count(), 4) << "a request may leave the pen it stands in, and the pen is its own";
  EXPECT_EQ(DefaultPlanner().FindClosestAreaInIsland({350, 50, 0}, a[0], {}), a[3]);
  EXPECT_EQ(DefaultPlanner().FindClosestAreaInIsland({350, 50, 0}, nullptr, {}), nullptr);
  bfx::Area& noIsland = *a[4];
  bfx::IslandTable& table = layer.GetIslands();
  // Once released, the area has no island to match against, so even a search that found it a
  // moment ago gives null.
  table.Release(&noIsland, nullptr);
  EXPECT_EQ(layer.FindClosestAreaInIsland({1900, 50, 0}, noIsland, {}), nullptr);
}

}  // namespace
