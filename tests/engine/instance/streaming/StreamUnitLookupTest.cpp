/*
 * Fills slots of the global stream unit table by hand and checks what the lookups, the unit list
 * writer and the fog query make of them. The functions under test read that same table, so the
 * fixture resets it before and after each test to keep units from leaking into the next one. No
 * loading runs here: a slot's state byte alone decides how it is treated.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"

namespace zyn {
namespace {

class StreamUnitLookupTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStreamUnits(); }
  void TearDown() override { ResetStreamUnits(); }

  // Returns the table's own slot, so later changes through the reference are seen by the lookups.
  // The copy has no length check: the name and its terminator must fit the slot's field.
  StreamUnit& Slot(int index, int32_t unitId, uint8_t state, const char* name) {
    StreamUnit& slot = GetStreamUnits()[index];
    slot.unitId = unitId;
    slot.state = state;
    std::strcpy(slot.name, name);
    return slot;
  }
};

TEST_F(StreamUnitLookupTest, LookupsTestTheStateWithoutItsTopBit) {
  Slot(0, 1, StreamUnit::kLoading, "quay");
  Slot(1, 2, StreamUnit::kAwaitingBirthPass | StreamUnit::kLoaded, "market");
  Slot(2, 3, StreamUnit::kUnloading, "tower");
  Slot(3, 4, StreamUnit::kAwaitingBirthPass, "ghost");  // free

  struct Case {
    int32_t unitId;
    bool loaded, inUse;
  };
  // A loading unit is in use but not yet loaded, and an unloading one is neither.
  const Case cases[] = {{1, false, true}, {2, true, true}, {3, false, false}, {4, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindStreamUnit(c.unitId) != nullptr, c.loaded) << c.unitId;
    EXPECT_EQ(IsStreamUnitInUse(c.unitId), c.inUse) << c.unitId;
  }
  // The name lookup ignores case and, unlike the lookup by id, also finds a unit that is still
  // loading.
  EXPECT_EQ(FindStreamUnitByName("QUAY"), &GetStreamUnits()[0]);
  EXPECT_EQ(FindStreamUnitByName("tower"), nullptr);
  EXPECT_EQ(FindStreamUnitByName("ghost"), nullptr);
  EXPECT_EQ(GetStreamUnitData(2), nullptr);  // loaded, no data given
}

TEST_F(StreamUnitLookupTest, TheUnitListHoldsTheUnitsInUseInTableOrder) {
  EXPECT_EQ(GetStreamUnitListSize(), 16u);
  Slot(2, 9, StreamUnit::kLoaded, "market");
  Slot(5, -1, StreamUnit::kLoading, "quay");
  Slot(7, 3, StreamUnit::kUnloading, "tower");
  // A 16-byte header plus 136 bytes per unit in use gives 288 here; the unloading slot adds
  // nothing.
  ASSERT_EQ(GetStreamUnitListSize(), 16u + 2 * 136u);

  std::vector<uint8_t> record(GetStreamUnitListSize(), 0xEE);
  // A buffer one byte too small is refused.
  EXPECT_FALSE(WriteStreamUnitList(record.data(), static_cast<uint32_t>(record.size() - 1), 5));
  ASSERT_TRUE(WriteStreamUnitList(record.data(), static_cast<uint32_t>(record.size()), 0x55));
  uint32_t tag, count;
  int32_t firstId, secondId;
  std::memcpy(&tag, record.data() + 8, 4);
  std::memcpy(&count, record.data() + 12, 4);
  std::memcpy(&firstId, record.data() + 16, 4);
  std::memcpy(&secondId, record.data() + 16 + 136, 4);
  EXPECT_EQ(tag, 0x55u);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(firstId, 9);
  // Byte 4 of an entry is 0 for the loaded unit and 1 for the loading one; the name starts at byte
  // 5.
  EXPECT_EQ(record[16 + 4], 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + 16 + 5), "market");
  // An id of -1 does not hide a unit, because the state decides whether it is listed.
  EXPECT_EQ(secondId, -1);
  EXPECT_EQ(record[16 + 136 + 4], 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + 16 + 136 + 5), "quay");
}

TEST_F(StreamUnitLookupTest, FogComesFromTheOverrideOrTheSettingsAndNearStaysBelowFar) {
  auto settings = std::make_unique<UnitSettings>();
  auto data = std::make_unique<UnitData>();
  std::memset(settings.get(), 0, sizeof(UnitSettings));
  std::memset(data.get(), 0, sizeof(UnitData));
  data->settings = settings.get();
  settings->fogColour[1] = 200;
  settings->fogNear = 50.0f;
  settings->fogFar = 800.0f;
  StreamUnit& unit = Slot(0, 1, StreamUnit::kLoaded, "quay");
  unit.unitData = data.get();

  UnitFogSettings fog = GetUnitFogSettings(unit);
  EXPECT_FLOAT_EQ(fog.green, 200.0f);
  EXPECT_FLOAT_EQ(fog.farDistance, 800.0f);  // no alternative far distance
  settings->fogFarAlt = 600.0f;
  EXPECT_FLOAT_EQ(GetUnitFogSettings(unit).farDistance, 600.0f);
  EXPECT_FLOAT_EQ(GetUnitFogSettings(unit).farBase, 800.0f);

  unit.fogOverride = 1;
  unit.fogNear = 70.0f;
  // Near equal to far is pulled down to one below it, 70 to 69.
  unit.fogFar = 70.0f;
  fog = GetUnitFogSettings(unit);
  EXPECT_FLOAT_EQ(fog.farDistance, 70.0f);
  EXPECT_FLOAT_EQ(fog.nearDistance, 69.0f);
  // The slot only borrows the data, which is freed when this body ends, before TearDown resets the
  // table.
  unit.unitData = nullptr;
}

}  // namespace
}  // namespace zyn
