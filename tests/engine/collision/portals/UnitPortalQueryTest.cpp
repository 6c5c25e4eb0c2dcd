// The portals of the loaded units along a segment: each unit's portal tree is cast with the
// segment, every opening it crosses gives one hit in unit-table order (eight at most, even
// through an opening's diagonal, where both its triangles meet the segment), an opening
// without a portal gives none, and a hit whose portal id no portal carries keeps a null
// portal. Each unit's trees are checked once per data given to its slot: a tree the check
// refuses is never walked and is logged once, and new data in a slot, even at the old
// address, is checked again.

#include "engine/collision/portals/UnitPortalQuery.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/collision/CollisionModel.h"
#include "engine/core/log/Log.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/TempFolder.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

// A vertical opening across the x axis at `y`, 2 wide and 2 high around the origin.
packer::PortalOpeningSource OpeningAt(float y, uint16_t portalId) {
  packer::PortalOpeningSource opening;
  const float corners[4][3] = {{-1, y, -1}, {1, y, -1}, {1, y, 1}, {-1, y, 1}};
  for (int c = 0; c < 4; ++c)
    for (int axis = 0; axis < 3; ++axis) opening.corners[c][axis] = corners[c][axis];
  opening.portalId = portalId;
  return opening;
}

// A unit with portals 1 to 3 and an opening for each across the segment's way.
packer::UnitSource UnitWithOpenings(int32_t unitId, float firstY) {
  packer::UnitSource unit;
  unit.unitId = unitId;
  unit.portals = {{1}, {2}, {3}};
  for (uint16_t i = 0; i < 3; ++i) unit.portalOpenings.push_back(OpeningAt(firstY + static_cast<float>(i), i + 1));
  return unit;
}

class UnitPortalQueryTest : public testing::Test {
 protected:
  ~UnitPortalQueryTest() override { ResetStreamUnits(); }

  // Places the unit's data in a slot as a Loaded unit, checked as the world checks it.
  const UnitData& Load(int slot, const packer::UnitSource& source) {
    placed_.push_back(std::make_unique<::test::PlacedLayout>(packer::LayOutUnitData(source)));
    const ::test::PlacedLayout& placed = *placed_.back();
    char reason[128] = "";
    EXPECT_TRUE(CheckUnitData(placed.As<UnitData>(0), {placed.data(), static_cast<uint32_t>(placed.size())}, reason,
                              sizeof reason))
        << reason;
    StreamUnit& unit = GetStreamUnits()[slot];
    unit.unitId = source.unitId;
    std::snprintf(unit.name, sizeof unit.name, "unit_%d", source.unitId);
    unit.state = StreamUnit::kLoaded;
    SetStreamUnitData(unit, placed.As<UnitData>(0));
    return *unit.unitData;
  }

  std::vector<std::unique_ptr<::test::PlacedLayout>> placed_;
};

TEST_F(UnitPortalQueryTest, ASegmentThroughThreeUnitsOfThreePortalsGivesTheFirstEightInTableOrder) {
  const UnitData& first = Load(2, UnitWithOpenings(20, 1.0f));
  const UnitData& second = Load(5, UnitWithOpenings(21, 4.0f));
  const UnitData& third = Load(9, UnitWithOpenings(22, 7.0f));
  PortalHit hits[StreamCrossingParts::kMaxPortalHits];
  ASSERT_EQ(FindPortalsOnSegment(hits, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f, 0.0f}), 8u);
  const UnitData* units[8] = {&first, &first, &first, &second, &second, &second, &third, &third};
  for (uint32_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hits[i].unit, units[i]);
    ASSERT_NE(hits[i].portal, nullptr);
  }
  // Within a unit the tree gives its openings in its own order; together they are the three.
  uint32_t ids = 0;
  for (uint32_t i = 0; i < 3; ++i) ids |= 1u << hits[i].portal->portalId;
  EXPECT_EQ(ids, 0xEu);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(hits[i].fraction * 10.0f, static_cast<float>(hits[i].portal->portalId), 1e-4f);
  }
}

TEST_F(UnitPortalQueryTest, OpeningsWithoutAPortalGiveNoHitAndAnUnknownIdKeepsANullPortal) {
  packer::UnitSource source = UnitWithOpenings(20, 1.0f);
  source.portalOpenings[1].portalId = 9;  // no portal has id 9: the tree marks it 0xFFFF
  const UnitData& unit = Load(0, source);
  unit.portalIds.Get()[2] = 7;  // the table names an id no portal carries
  PortalHit hits[StreamCrossingParts::kMaxPortalHits];
  ASSERT_EQ(FindPortalsOnSegment(hits, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f, 0.0f}), 2u);
  bool nullSeen = false, firstSeen = false;
  for (uint32_t i = 0; i < 2; ++i) {
    if (hits[i].portal == nullptr) nullSeen = true;
    else firstSeen = hits[i].portal->portalId == 1;
  }
  EXPECT_TRUE(nullSeen);
  EXPECT_TRUE(firstSeen);
}

TEST_F(UnitPortalQueryTest, OnlyLoadedUnitsAndSegmentsThatReachAnOpeningAreHit) {
  Load(0, UnitWithOpenings(20, 1.0f));
  Load(1, UnitWithOpenings(21, 4.0f));
  GetStreamUnits()[1].state = StreamUnit::kLoading;
  PortalHit hits[StreamCrossingParts::kMaxPortalHits];
  EXPECT_EQ(FindPortalsOnSegment(hits, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f, 0.0f}), 3u);
  EXPECT_EQ(FindPortalsOnSegment(hits, {0.0f, 10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}), 3u) << "either way";
  EXPECT_EQ(FindPortalsOnSegment(hits, {0.5f, 0.0f, -0.2f, 0.0f}, {0.5f, 10.0f, -0.2f, 0.0f}), 3u) << "off the diagonal";
  EXPECT_EQ(FindPortalsOnSegment(hits, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f, 0.0f}), 0u) << "short of it";
  EXPECT_EQ(FindPortalsOnSegment(hits, {3.0f, 0.0f, 0.0f, 0.0f}, {3.0f, 10.0f, 0.0f, 0.0f}), 0u) << "beside it";
}

// Breaks the unit's first portal tree where only the collision check looks: the root's
// second child is sent past the node array.
void BreakFirstTree(const UnitData& data) {
  const auto* origin = reinterpret_cast<const UnitOriginRecord*>(data.header->origin.Get());
  const auto* tree = static_cast<const CollisionModel*>(UnitPortalTrees(origin)[0].Get());
  const_cast<TriangleTreeNode*>(tree->nodes.Get())[0].info = tree->nodeCount << 8;
}

// The lines of the log text that refuse a portal tree.
std::vector<std::string> RefusalLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = text.substr(start, end - start);
    const size_t at = line.find("Portal tree");
    if (at != std::string::npos) lines.push_back(line.substr(at));
  }
  return lines;
}

TEST_F(UnitPortalQueryTest, EachDataInASlotIsCheckedOnceAndABrokenTreeIsNeverWalked) {
  // The data given to slot 3 in turn: a fresh unit or the last one's memory given again, its
  // first tree broken or not, each asked about three times.
  struct Arrival {
    bool broken;
    bool sameMemory;
    uint32_t hits;
  };
  const std::string refusal =
      "Portal tree 0 of unit unit_20 (20) refused: an inner node's second child lies outside its range";
  struct Case {
    const char* name;
    std::vector<Arrival> arrivals;
    std::vector<std::string> logged;
  };
  const Case cases[] = {
      {"a good tree answers", {{false, false, 3}}, {}},
      {"a broken tree is refused each time, logged once", {{true, false, 0}}, {refusal}},
      {"a broken unit replacing a good one is refused", {{false, false, 3}, {true, false, 0}}, {refusal}},
      {"new data at the old address is checked again", {{false, false, 3}, {true, true, 0}}, {refusal}},
      {"a good unit replacing a broken one answers", {{true, false, 0}, {false, false, 3}}, {refusal}},
      {"a refused unit given again is logged again", {{true, false, 0}, {true, true, 0}}, {refusal, refusal}},
  };
  constexpr int kSlot = 3;
  constexpr int kQueries = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetStreamUnits();
    ::test::TempFolder folder;
    ::test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
    ASSERT_TRUE(OpenLog());
    char logPath[512];
    ASSERT_TRUE(GetLogFilePath(logPath, sizeof logPath));
    for (const Arrival& arrival : c.arrivals) {
      StreamUnit& unit = GetStreamUnits()[kSlot];
      if (arrival.sameMemory) {
        if (arrival.broken) BreakFirstTree(*unit.unitData);
        SetStreamUnitData(unit, unit.unitData);
      } else {
        const UnitData& data = Load(kSlot, UnitWithOpenings(20, 1.0f));
        if (arrival.broken) BreakFirstTree(data);
      }
      for (int q = 0; q < kQueries; ++q) {
        PortalHit hits[StreamCrossingParts::kMaxPortalHits];
        EXPECT_EQ(FindPortalsOnSegment(hits, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f, 0.0f}), arrival.hits);
      }
    }
    CloseLog();
    EXPECT_EQ(RefusalLines(::test::ReadFile(logPath)), c.logged);
  }
}

}  // namespace
}  // namespace zyn
