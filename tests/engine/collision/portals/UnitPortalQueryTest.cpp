// The portals of the loaded units along a segment: each unit's portal tree is cast with the
// segment, every opening it crosses gives one hit in unit-table order (eight at most, even
// through an opening's diagonal, where both its triangles meet the segment), an opening
// without a portal gives none, and a hit whose portal id no portal carries keeps a null
// portal.

#include "engine/collision/portals/UnitPortalQuery.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "tests/support/PlacedLayout.h"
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
    unit.state = StreamUnit::kLoaded;
    unit.unitData = placed.As<UnitData>(0);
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

}  // namespace
}  // namespace zyn
