/*
 * Checks which world maps count as discovered, in what order, and how that survives a save. The
 * fixture fills a table of three maps, gives it to a WorldMap and resets it, and the tests then
 * discover maps by unit or by map id and read the rows back. The save tests pass raw bytes between
 * SaveDiscovery and LoadDiscovery, sometimes altering them on the way. The ratio test at the end
 * calls a free function and needs no fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/ui/map/WorldMap.h"
#include "game/ui/map/WorldMapSaveBlock.h"

namespace world_map_test {

using zyn::WorldMap;
using zyn::WorldMapRecord;

// Loaded data sits below 2 GiB, as static data does.
const uint32_t kHarbourRegions[] = {7, 8};
// FindMapRecord returns pointers into this table, so it has to outlive every WorldMap that uses
// it. The fixture rewrites it for each test.
WorldMapRecord gMaps[3];
WorldMapRecord gManyMaps[WorldMap::kMaxMaps + 1];

// Fields not named here stay zero, so a map has no regions unless the caller adds them.
WorldMapRecord MapOf(uint16_t mapId, bool initially, const char* image) {
  WorldMapRecord record = {};
  record.mapId = mapId;
  record.initiallyDiscovered = initially ? 1 : 0;
  record.mapNumber = 100u + mapId;
  record.imageName = image;
  return record;
}

class WorldMapTest : public ::testing::Test {
 protected:
  // The reset follows the table because it is what applies the initial flags: afterwards map 11 is
  // discovered, and 10 and 12 are not.
  WorldMapTest() {
    gMaps[0] = MapOf(10, false, "map_harbour");
    gMaps[0].visibleRegions = {2, kHarbourRegions};
    gMaps[1] = MapOf(11, true, "null");
    gMaps[2] = MapOf(12, false, "map_cliffs");
    map_.SetMapTable({gMaps, 3});
    map_.ResetDiscovery();
  }
  std::vector<uint8_t> Saved() const {
    std::vector<uint8_t> block(map_.GetSaveSize());
    map_.SaveDiscovery(block.data(), static_cast<uint32_t>(block.size()));
    return block;
  }
  // Overwrites only the count in the head, so a block can claim more rows than were written.
  static void SetCount(std::vector<uint8_t>& block, uint32_t count) {
    std::memcpy(block.data() + offsetof(zyn::WorldMapSaveHead, count), &count, sizeof count);
  }
  WorldMap map_;
};

TEST_F(WorldMapTest, AMapEnteredForTheFirstTimeGetsTheNextOrderAndKeepsIt) {
  EXPECT_TRUE(map_.Row(1).discovered) << "initially discovered";
  EXPECT_EQ(map_.Row(1).order, 0u) << "a reset leaves the orders";
  EXPECT_EQ(map_.DiscoveredCount(), 1u);

  map_.OnUnit(12);
  // A new map's order is the number of maps discovered with it included: 11 already counts as one,
  // so 12 gets 2 and 10 then gets 3.
  EXPECT_EQ(map_.Row(2).order, 2u) << "counting the map discovered from the start";
  map_.OnUnit(10);
  EXPECT_EQ(map_.Row(0).order, 3u);
  map_.OnUnit(12);
  EXPECT_EQ(map_.Row(2).order, 2u) << "entering it again keeps its order";
  map_.OnUnit(99);
  map_.OnUnit(-1);
  EXPECT_EQ(map_.DiscoveredCount(), 3u) << "units without a map change nothing";
  // The unit is remembered even when it has no map.
  EXPECT_EQ(map_.lastUnit, -1);
}

TEST_F(WorldMapTest, TheNewestDiscoveredMapWithARealImageSuppliesThePageImage) {
  map_.SetDefaultMapImage("map_default");
  EXPECT_STREQ(map_.GetCurrentMapImage(), "map_default") << "the only discovered map has the image \"null\"";
  map_.MarkMapDiscovered(12);
  // 12 has order 2 and 10 has order 3, so the image of 10 is the newest.
  map_.MarkMapDiscovered(10);
  EXPECT_STREQ(map_.GetCurrentMapImage(), "map_harbour");

  // Equal orders (as a save may hold): the first of them.
  std::vector<uint8_t> block = Saved();
  // Gives map 12 the order 3 that map 10 already has. With a 12-byte head and 12-byte rows, the
  // order of row 2 lies at byte 12 + 24 + 8 = 44.
  const uint32_t order = 3;
  std::memcpy(block.data() + sizeof(zyn::WorldMapSaveHead) + 2 * sizeof(zyn::WorldMapSaveRow) + 8, &order, sizeof order);
  ASSERT_TRUE(map_.LoadDiscovery(block.data(), static_cast<uint32_t>(block.size())));
  EXPECT_STREQ(map_.GetCurrentMapImage(), "map_harbour");

  map_.SetDefaultMapImage(nullptr);
  WorldMap empty;
  EXPECT_EQ(empty.GetCurrentMapImage(), nullptr);
}

TEST_F(WorldMapTest, RecordsAndRegionsAreFoundByMapId) {
  EXPECT_EQ(map_.FindMapRecord(12), &gMaps[2]);
  EXPECT_EQ(map_.FindMapRecord(13), nullptr);
  EXPECT_TRUE(map_.IsRegionInMap(8, 10));
  EXPECT_FALSE(map_.IsRegionInMap(9, 10));
  // 11 is a map without regions and 13 has no record at all; both give false.
  EXPECT_FALSE(map_.IsRegionInMap(8, 11));
  EXPECT_FALSE(map_.IsRegionInMap(8, 13));
  EXPECT_EQ(map_.GetMapRatio({5.0f, 5.0f, 0.0f, 0.0f}, 10).x, 0.0f) << "no corner objects";
}

TEST_F(WorldMapTest, TheSaveBlockCarriesEveryRowBehindTheEntryHead) {
  map_.MarkMapDiscovered(12);
  std::vector<uint8_t> block(map_.GetSaveSize());
  // A 12-byte head and three rows of 12 bytes, 48 in all; undiscovered maps have a row too.
  ASSERT_EQ(block.size(), 12u + 3u * 12u);
  const uint32_t entryHead = 0xA5A5F00Du;
  std::memcpy(block.data(), &entryHead, sizeof entryHead);
  map_.SaveDiscovery(block.data(), static_cast<uint32_t>(block.size()));
  uint32_t kept = 0;
  std::memcpy(&kept, block.data(), sizeof kept);
  EXPECT_EQ(kept, entryHead) << "the save code's word stays";

  WorldMap loaded;
  loaded.SetMapTable({gMaps, 3});
  ASSERT_TRUE(loaded.LoadDiscovery(block.data(), static_cast<uint32_t>(block.size())));
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded.Row(i).mapId, map_.Row(i).mapId);
    EXPECT_EQ(loaded.Row(i).discovered, map_.Row(i).discovered);
    EXPECT_EQ(loaded.Row(i).order, map_.Row(i).order);
  }

  // A smaller block keeps the rows that fit and says so in its count.
  std::vector<uint8_t> small(12 + 12 + 5);
  map_.SaveDiscovery(small.data(), static_cast<uint32_t>(small.size()));
  zyn::WorldMapSaveHead head;
  std::memcpy(&head, small.data(), sizeof head);
  EXPECT_EQ(head.count, 1u);
}

TEST_F(WorldMapTest, ABlockWhoseCountItsBytesCannotHoldIsRefusedAndChangesNothing) {
  map_.MarkMapDiscovered(12);
  std::vector<uint8_t> block = Saved();
  // Four rows would need 60 bytes, and the block has 48.
  SetCount(block, 4);
  WorldMap other;
  other.SetMapTable({gMaps, 3});
  other.ResetDiscovery();
  EXPECT_FALSE(other.LoadDiscovery(block.data(), static_cast<uint32_t>(block.size())));
  // One byte short of the head.
  EXPECT_FALSE(other.LoadDiscovery(block.data(), 11));
  EXPECT_FALSE(other.LoadDiscovery(nullptr, 0));
  // The 1 is map 11 from the reset. Had the first rows been taken before the refusal, map 12 would
  // count as well and have order 2.
  EXPECT_EQ(other.DiscoveredCount(), 1u);
  EXPECT_EQ(other.Row(2).order, 0u);
}

TEST_F(WorldMapTest, MapsPastTheHundredAndFiftyRowsAreIgnored) {
  // The loop includes kMaxMaps itself, making 151 records with the ids 200 to 350.
  for (uint32_t i = 0; i <= WorldMap::kMaxMaps; ++i) gManyMaps[i] = MapOf(static_cast<uint16_t>(200 + i), true, "null");
  WorldMap many;
  many.SetMapTable({gManyMaps, WorldMap::kMaxMaps + 1});
  many.ResetDiscovery();
  EXPECT_EQ(many.MapCount(), WorldMap::kMaxMaps);
  // Id 350 is the 151st record, the first one past the rows.
  EXPECT_EQ(many.FindMapRecord(200 + WorldMap::kMaxMaps), nullptr);
  EXPECT_EQ(many.GetSaveSize(), 12u + 12u * WorldMap::kMaxMaps);

  // A block of 151 rows: the first 150 are read.
  std::vector<uint8_t> block(12 + 12 * (WorldMap::kMaxMaps + 1));
  many.SaveDiscovery(block.data(), static_cast<uint32_t>(block.size()));
  // Unlike the refused block above, this one really has the bytes for 151 rows, so it is accepted
  // and only the surplus row is dropped. The last row read, 149, has map id 349, although map_ has
  // a table of only three maps.
  SetCount(block, WorldMap::kMaxMaps + 1);
  ASSERT_TRUE(map_.LoadDiscovery(block.data(), static_cast<uint32_t>(block.size())));
  EXPECT_EQ(map_.Row(WorldMap::kMaxMaps - 1).mapId, 200u + WorldMap::kMaxMaps - 1);
}

TEST(MapRatioTest, PositionsBetweenTheCornersAreRatiosOfTheSpans) {
  struct Case {
    zyn::Vector3 a, b, position;
    float x, y;
  };
  // Each ratio is the distance from corner a divided by the span. With a at (100, 50), the
  // position (25, 10) gives 75/100 and 40/50. The distance has no sign, so x = -50 gives 0.5. If
  // either span is zero both ratios are 0: the fourth case would otherwise have y = 0.2.
  const Case cases[] = {
      {{0, 0, 0, 0}, {100, 50, 0, 0}, {25, 10, 0, 0}, 0.25f, 0.2f},
      {{100, 50, 0, 0}, {0, 0, 0, 0}, {25, 10, 0, 0}, 0.75f, 0.8f},   // corners the other way round
      {{0, 0, 0, 0}, {100, 50, 0, 0}, {-50, 0, 0, 0}, 0.5f, 0.0f},    // outside: the distance's ratio
      {{0, 0, 0, 0}, {0, 50, 0, 0}, {25, 10, 0, 0}, 0.0f, 0.0f},      // zero x span
      {{0, 7, 0, 0}, {100, 7, 0, 0}, {25, 10, 0, 0}, 0.0f, 0.0f},     // zero y span
  };
  for (const Case& c : cases) {
    const zyn::MapRatio ratio = zyn::MapRatioBetween(c.a, c.b, c.position);
    EXPECT_FLOAT_EQ(ratio.x, c.x);
    EXPECT_FLOAT_EQ(ratio.y, c.y);
  }
}

}  // namespace world_map_test
