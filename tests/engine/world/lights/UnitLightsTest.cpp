/*
 * Looks up light entries by unit id and index, and follows their lit state from the authored flags
 * through blends that change over time. The units are packed from one source table, and the tests
 * name its entries by position. Blends are made from a loaded unit's table; the setters then
 * change their targets, and each advance writes the result back into the entries.
 */
#include "engine/world/lights/UnitLights.h"

#include <gtest/gtest.h>

#include "engine/instance/units/UnitLightEntry.h"
#include "tests/support/LightFakes.h"
#include "tests/support/LightUnits.h"

namespace {

using zyn::UnitLightEntry;

constexpr uint16_t kTableUnitId = 10;

// The tests rely on this order: entry 0 is lit, entry 1 is off, entry 2 follows its switch and
// entry 3 belongs to controller 44.
packer::UnitSource UnitWithLightTable() {
  packer::UnitSource source;
  source.unitId = kTableUnitId;
  source.unitLights = {
      {.on = 1, .intensity = 0.8f, .range = 0.5f},
      {.on = 0},
      {.on = 1, .flags = UnitLightEntry::kSwitchDriven, .switchMode = UnitLightEntry::kLitWhileSwitchSet},
      {.on = 1, .flags = UnitLightEntry::kAddedByController, .controllerId = 44},
  };
  return source;
}

TEST(UnitLightsTest, EntriesAreFoundByUnitIdAndIndexWithinTheTable) {
  ::test::LightStage stage;
  ::test::LoadedLightUnit unit(0, UnitWithLightTable());
  zyn::StreamUnit other;
  EXPECT_EQ(zyn::FindUnitLightEntry(nullptr, {kTableUnitId, 1}), &unit.Entry(1));
  EXPECT_EQ(zyn::FindUnitLightEntry(&other, {kTableUnitId, 1}), &unit.Entry(1)) << "another unit: the loaded one";
  // The table holds four entries, so index 4 is the first one past its end.
  EXPECT_EQ(zyn::FindUnitLightEntry(&unit.Unit(), {kTableUnitId, 4}), nullptr);
  EXPECT_EQ(zyn::FindUnitLightEntry(&unit.Unit(), {0, 0}), nullptr);
  EXPECT_EQ(zyn::FindUnitLightEntry(nullptr, {11, 0}), nullptr);
  // A reference that finds no entry counts as fully lit, not as dark.
  EXPECT_TRUE(zyn::IsUnitLightOn(nullptr, {0, 0}));
  EXPECT_EQ(zyn::GetUnitLightOnFactor(nullptr, {0, 0}), 1.0f);
  EXPECT_TRUE(zyn::IsUnitLightOwnedBy(&unit.Unit(), {kTableUnitId, 3}, 44));
  EXPECT_FALSE(zyn::IsUnitLightOwnedBy(&unit.Unit(), {kTableUnitId, 3}, 45));
  EXPECT_FALSE(zyn::IsUnitLightOwnedBy(&unit.Unit(), {kTableUnitId, 0}, 0)) << "not added by a controller";
  // Unlike the lookup above, which falls back to the loaded unit, ownership holds only for the
  // unit passed in.
  EXPECT_FALSE(zyn::IsUnitLightOwnedBy(&other, {kTableUnitId, 3}, 44)) << "another unit's entry";
}

TEST(UnitLightsTest, ASwitchDrivenEntryIsLitByItsSwitchMode) {
  struct Case {
    uint32_t mode;
    bool switchSet;
    bool lit;
  };
  // Mode 0 follows the switch and mode 1 inverts it. Modes 2 and 7 are lit in the one switch state
  // tried for each.
  const Case cases[] = {{0, true, true}, {0, false, false}, {1, true, false}, {1, false, true}, {2, false, true}, {7, true, true}};
  ::test::LightStage stage;
  ::test::LoadedLightUnit unit(0, UnitWithLightTable());
  UnitLightEntry& entry = unit.Entry(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " switch " << c.switchSet);
    entry.switchMode = c.mode;
    // Assigned whole, so a switch bit from the previous case cannot carry over.
    entry.flags = UnitLightEntry::kSwitchDriven | (c.switchSet ? UnitLightEntry::kSwitchState : 0);
    EXPECT_EQ(zyn::IsUnitLightOn(&unit.Unit(), {kTableUnitId, 2}), c.lit);
    EXPECT_EQ(zyn::GetUnitLightOnFactor(&unit.Unit(), {kTableUnitId, 2}), c.lit ? 1.0f : 0.0f);
  }
}

TEST(UnitLightsTest, BlendsStartAuthoredFadeAndWriteTheEntrysCurrentValues) {
  ::test::LightStage stage;
  ::test::LoadedLightUnit unit(0, UnitWithLightTable());
  zyn::CreateUnitLightBlends(unit.Unit());
  const zyn::UnitLightBlend* first = zyn::FindUnitLightBlend({kTableUnitId, 0});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->intensityBlend.Value(), 0.8f);
  EXPECT_EQ(first->rangeBlend.Value(), 0.5f);
  // Entry 1 is authored with on = 0, so its blend starts dark.
  EXPECT_EQ(zyn::FindUnitLightBlend({kTableUnitId, 1})->onBlend.Value(), 0.0f);

  // Half of the 2.0 fade has passed after the first advance, so the on value is 1 - 1.0 / 2.0 =
  // 0.5. The intensity change has no duration and is complete in that same advance.
  zyn::SetUnitLightOn({kTableUnitId, 0}, false, 2.0f);
  zyn::SetUnitLightIntensity({kTableUnitId, 0}, 0.4f, 0.0f);
  zyn::AdvanceUnitLightBlends(1.0f);
  EXPECT_TRUE(zyn::IsUnitLightFadingOff(&unit.Unit(), {kTableUnitId, 0}));
  EXPECT_FLOAT_EQ(unit.Entry(0).currentOn, 0.5f);
  EXPECT_FLOAT_EQ(unit.Entry(0).currentIntensity, 0.4f);
  // A light that is fading off still counts as on until its value reaches 0.
  EXPECT_TRUE(zyn::IsUnitLightOn(&unit.Unit(), {kTableUnitId, 0}));
  zyn::AdvanceUnitLightBlends(1.0f);
  EXPECT_EQ(unit.Entry(0).currentOn, 0.0f);
  EXPECT_FALSE(zyn::IsUnitLightOn(&unit.Unit(), {kTableUnitId, 0}));
  EXPECT_EQ(zyn::GetUnitLightOnFactor(&unit.Unit(), {kTableUnitId, 0}), 0.0f);

  zyn::SetUnitLightOn({kTableUnitId, 2}, false, 0.0f);  // switch-driven: not switched this way
  EXPECT_EQ(zyn::FindUnitLightBlend({kTableUnitId, 2})->onBlend.target, 1.0f);

  zyn::ResetUnitLight({kTableUnitId, 0}, 0.0f);
  // An advance by zero is enough to carry the reset values into the entry.
  zyn::AdvanceUnitLightBlends(0.0f);
  EXPECT_EQ(unit.Entry(0).currentOn, 1.0f);
  EXPECT_EQ(unit.Entry(0).currentIntensity, 0.8f);

  zyn::SetUnitLightRange({kTableUnitId, 1}, 0.1f, 0.0f);
  zyn::SetGroupOn(4, false, 0.0f);
  zyn::ResetAllLightState();
  // The source gives entry 1 no range; the reset puts 1.0 back in place of the 0.1 set above.
  EXPECT_EQ(zyn::FindUnitLightBlend({kTableUnitId, 1})->rangeBlend.Value(), 1.0f);
  EXPECT_TRUE(zyn::IsGroupOn(4));

  zyn::RemoveUnitLightBlends(unit.Unit());
  EXPECT_EQ(zyn::FindUnitLightBlend({kTableUnitId, 0}), nullptr);
  EXPECT_FALSE(zyn::IsUnitLightFadingOff(&unit.Unit(), {kTableUnitId, 0}));
}

TEST(UnitLightsTest, RemovingOneUnitsBlendsKeepsTheOthers) {
  ::test::LightStage stage;
  ::test::LoadedLightUnit first(0, UnitWithLightTable());
  packer::UnitSource second = UnitWithLightTable();
  // Both units have the same table, so only the unit id tells their blends apart.
  second.unitId = 12;
  ::test::LoadedLightUnit other(1, second);
  zyn::CreateUnitLightBlends(first.Unit());
  zyn::CreateUnitLightBlends(other.Unit());
  zyn::RemoveUnitLightBlends(first.Unit());
  EXPECT_EQ(zyn::FindUnitLightBlend({kTableUnitId, 3}), nullptr);
  // Looks at the last and the first entry, so a removal that cut into either end of the other
  // unit's blends would show.
  EXPECT_NE(zyn::FindUnitLightBlend({12, 3}), nullptr);
  EXPECT_NE(zyn::FindUnitLightBlend({12, 0}), nullptr);
}

}  // namespace
