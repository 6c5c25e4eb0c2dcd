// Which region an instance stands in (the region key its current stream unit carries), the
// region's flag word, and the collectible regions' answers from the manager, with the unit
// and game-flow data as the packer writes them from their source lines.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/player/regions/RegionManager.h"
#include "game/shell/data/GameFlowData.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/PackToolConverters.h"
#include "tools/packer/objects/ObjectSources.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace region_lookup_test {

using zyn::CollectibleRegions;
using zyn::RegionManager;

// kMarket is never loaded; the other two must match the id lines of the unit sources below.
constexpr int32_t kQuay = 11, kTower = 12, kMarket = 13;

// A parse error fails the test with its text but still returns the unit, so lookups that follow
// can fail as well.
packer::UnitSource ParsedUnit(const std::string& text) {
  packer::UnitSource unit;
  std::string error;
  EXPECT_TRUE(packer::ParseUnitSource(text, "unit", &unit, &error)) << error;
  return unit;
}

// The game-flow record of two regions, coast flagged, cliffs not, from the source's lines.
std::unique_ptr<test::PlacedLayout> ParsedGameFlow() {
  packer::ObjectContents object;
  std::string error;
  // The region-flags line belongs to the region line before it: coast gets 5 and cliffs stays at
  // 0.
  EXPECT_TRUE(packer::ParseObjectSource(
      "id 7\nrecord game-flow\nregion coast 0 1 0 0 0 0 0 0 0 0 0 0\nregion-flags 5\n"
      "region cliffs 0 1 0 0 0 0 0 0 0 0 0 0\n",
      "flow", &object, &error))
      << error;
  packer::ByteLayout layout;
  layout.bytes = object.record;
  layout.pointers = object.recordPointers;
  return std::make_unique<test::PlacedLayout>(layout);
}

class RegionLookupTest : public testing::Test {
 protected:
  // The manager has to exist before the regions are handed to it, and the record they come from is
  // a member, so it stays for the whole test.
  void SetUp() override {
    zyn::ResetStreamUnits();
    Load(0, kQuay, quay_);
    Load(1, kTower, tower_);
    const auto* flow = flow_->As<zyn::GameFlowData>(0);
    RegionManager::Create();
    regions().InitFromGameFlow(flow->regions.Get(), flow->regionCount);
    CollectibleRegions::Create();
  }
  // Runs before the members are destroyed, so the global unit slots and the manager are not left
  // with data that is gone.
  void TearDown() override {
    zyn::ResetStreamUnits();
    RegionManager::Create();
  }
  static RegionManager& regions() { return RegionManager::GetInstance(); }
  // Fills a slot by hand as if streaming had finished. The slot keeps a pointer to the data, which
  // the caller must keep alive.
  static void Load(int slot, int32_t unitId, const test::PlacedLayout& data) {
    zyn::StreamUnit& unit = zyn::GetStreamUnits()[slot];
    unit.unitId = unitId;
    unit.state = zyn::StreamUnit::kLoaded;
    unit.unitData = data.As<zyn::UnitData>(0);
    unit.unitDataSize = static_cast<uint32_t>(data.size());
  }
  zyn::Instance& Standing(uint32_t id, int32_t unitId) {
    zyn::Instance& instance = world_.Add(id);
    zyn::CreateStreamComponent(instance)->currentUnitId = static_cast<uint16_t>(unitId);
    return instance;
  }

  // The keys come from the names through the packer's own function, so they match those in the
  // parsed sources.
  const uint32_t coast_ = packer::RegionKeyOf("coast");
  const uint32_t cliffs_ = packer::RegionKeyOf("cliffs");
  test::PlacedLayout quay_{packer::LayOutUnitData(ParsedUnit("id 11\nregion coast\n"))};
  test::PlacedLayout tower_{packer::LayOutUnitData(ParsedUnit("id 12\n"))};
  std::unique_ptr<test::PlacedLayout> flow_ = ParsedGameFlow();
  test::InstanceWorld world_;
};

TEST_F(RegionLookupTest, AnInstanceStandsInTheRegionItsCurrentUnitCarries) {
  zyn::Instance& onQuay = Standing(1, kQuay);
  EXPECT_EQ(regions().GetInstanceRegion(onQuay), coast_);
  EXPECT_EQ(zyn::GetStreamUnitRegionKey(kQuay), coast_);
  struct Case {
    int32_t unit;
    const char* why;
  };
  const Case none[] = {{kTower, "a unit without a region line"}, {kMarket, "a unit not loaded"}};
  for (const Case& c : none) EXPECT_EQ(regions().GetInstanceRegion(Standing(2, c.unit)), 0u) << c.why;
  EXPECT_EQ(regions().GetInstanceRegion(world_.Add(3)), 0u) << "no stream component";

  // Only the unit id changes here; the instance and its component stay the same, so the lookup
  // must read the id anew.
  zyn::GetStreamComponent(&onQuay)->currentUnitId = kTower;
  EXPECT_EQ(regions().GetInstanceRegion(onQuay), 0u) << "her current unit, not the one that placed her";
}

TEST_F(RegionLookupTest, TheRegionFlagWordComesFromTheRegionFlagsLine) {
  EXPECT_EQ(regions().GetRegionFlag(coast_), 5u);
  EXPECT_EQ(regions().GetRegionFlag(cliffs_), 0u);
  RegionManager::Create();
  EXPECT_EQ(regions().GetRegionFlag(coast_), 0u) << "no regions";
}

// The service the collectible nodes and the player script ask: the manager's region of the
// instance, its flag word, and collectible kinds 0-2 counted in counters A-C.
TEST_F(RegionLookupTest, TheCollectibleRegionsAnswerFromTheManager) {
  CollectibleRegions* collectible = CollectibleRegions::GetInstance();
  ASSERT_NE(collectible, nullptr);
  // This interface has signed region numbers, so the key is cast back before it is compared. Where
  // the manager says 0 for no region, it answers kNoRegion.
  const int32_t region = collectible->GetInstanceRegion(Standing(1, kQuay));
  EXPECT_EQ(static_cast<uint32_t>(region), coast_);
  EXPECT_EQ(collectible->GetRegionFlags(region), 5u);
  EXPECT_EQ(collectible->GetInstanceRegion(Standing(2, kTower)), CollectibleRegions::kNoRegion);
  EXPECT_EQ(collectible->GetRegionFlags(CollectibleRegions::kNoRegion), 0u);

  // Each kind is added once, so a kind landing in another's counter would show as a 2 or a 0.
  for (uint32_t kind = 0; kind < 4; ++kind) collectible->AddCollectedCount(region, kind);
  // The manager takes an unknown key as its first region, here coast. Counter A staying at 1 shows
  // that kNoRegion is not counted there.
  collectible->AddCollectedCount(CollectibleRegions::kNoRegion, 0);
  const zyn::RegionCounter counted[] = {zyn::kRegionCounterA, zyn::kRegionCounterB, zyn::kRegionCounterC};
  for (zyn::RegionCounter counter : counted) EXPECT_EQ(regions().GetCounter(coast_, counter), 1u) << counter;
  EXPECT_EQ(regions().GetCounter(coast_, zyn::kRegionCounterD), 0u) << "kind 3 counts nowhere";
  EXPECT_EQ(regions().GetCounter(cliffs_, zyn::kRegionCounterA), 0u);
}

}  // namespace region_lookup_test
