#include "engine/fx/UnitWinds.h"

#include <gtest/gtest.h>

#include "engine/fx/WindSystem.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/UnitFixtures.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

// A world that knows part 1 of every unit.
class OnePartWorld final : public WindWorld {
 public:
  const void* PartAt(uint16_t, const Vector3&) override { return &part; }
  Vector3 PartPosition(const void*) override { return {1, 2, 3, 0}; }
  const void* PartById(uint16_t, uint32_t partId) override { return partId == 1 ? &part : nullptr; }
  int part = 0;
};

class UnitWindsTest : public ::testing::Test {
 protected:
  UnitWindsTest() : layout_(packer::LayOutUnitData(::test::HarbourUnit())), placed_(layout_) {
    GetWindSystem().Reset();
    unit_.unitId = 10;
    unit_.unitData = placed_.As<UnitData>(0);
  }
  ~UnitWindsTest() override { GetWindSystem().Reset(); }

  packer::ByteLayout layout_;
  ::test::PlacedLayout placed_;
  StreamUnit unit_;
};

// The unit's own wind, the part wind the world finds and the ring volume are registered with
// their nodes; the unit's departure takes every one of them out again.
TEST_F(UnitWindsTest, AUnitsWindsComeAndGoWithIt) {
  OnePartWorld world;
  ScopedService<WindWorld> use(WindWorldSlot(), world);
  EffectsOnUnitLoaded(unit_);
  const WindSystem& wind = GetWindSystem();
  EXPECT_EQ(wind.usedSlots, 3);
  EXPECT_EQ(wind.nodesInUse, 4);
  EXPECT_EQ(wind.kindCounts[static_cast<int>(WindKind::kUnitWide)], 1);
  EXPECT_EQ(wind.kindCounts[static_cast<int>(WindKind::kUnitPart)], 1);
  EXPECT_EQ(wind.kindCounts[static_cast<int>(WindKind::kRing)], 1);
  bool ringPlaced = false;
  for (int slot = 0; slot < WindSystem::kSlotCount; ++slot) {
    const WindSource& source = wind.Slot(slot);
    if (source.data != nullptr && source.Kind() == WindKind::kRing)
      ringPlaced = wind.Node(source.FirstNode()).position.x == 4.0f && wind.Node(source.FirstNode()).position.y == 5.0f;
  }
  EXPECT_TRUE(ringPlaced) << "node 0 sits at the volume's first point";

  EffectsOnUnitUnloaded(unit_);
  EXPECT_EQ(wind.usedSlots, 0);
  EXPECT_EQ(wind.nodesInUse, 0);
}

// Without a world that knows its parts, a unit brings only its own wind and its volumes.
TEST_F(UnitWindsTest, PartsTheWorldDoesNotKnowBringNoWind) {
  EffectsOnUnitLoaded(unit_);
  EXPECT_EQ(GetWindSystem().usedSlots, 2);
  EXPECT_EQ(GetWindSystem().kindCounts[static_cast<int>(WindKind::kUnitPart)], 0);
  StreamUnit empty;
  empty.unitId = 11;
  EffectsOnUnitLoaded(empty);  // no data: nothing
  EXPECT_EQ(GetWindSystem().usedSlots, 2);
  EffectsOnUnitUnloaded(unit_);
}

}  // namespace
}  // namespace zyn
