/*
 * Checks that a unit's changed lights are saved into a byte record and restored from it. The
 * fixture loads one unit with two placed lights and three light entries, registers the lights and
 * creates the blends; the tests then change state, write a record and decode it, or build one by
 * hand and read it back. Groups belong to no unit, so they travel only with the record of the
 * focus's current unit, and each test therefore chooses that unit first.
 */
#include "engine/world/lights/LightState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/units/UnitLightEntry.h"
#include "engine/world/lights/UnitLights.h"
#include "tests/support/LightFakes.h"
#include "tests/support/LightUnits.h"

namespace {

using zyn::LightStateEntry;
using zyn::UnitLightEntry;

constexpr int32_t kStateUnitId = 10;

// These authored values are the baseline: a light or blend that still matches them is left out of
// the record.
packer::UnitSource UnitWithLights() {
  packer::UnitSource source;
  source.unitId = kStateUnitId;
  source.placedLights = {{.intensity = 2.0f}, {.intensity = 3.0f, .rangeScale = 0.5f}};
  source.unitLights = {{.on = 1, .intensity = 0.8f}, {.on = 0}, {.on = 1, .flags = UnitLightEntry::kSwitchDriven}};
  return source;
}

/// The unit loaded with its lights and blends registered, and the focus's current unit.
struct LightStateTest : ::testing::Test {
  ::test::LightStage stage;
  ::test::LoadedLightUnit unit{0, UnitWithLights()};
  // The focus points outlive the fixture, so the destructor puts this value back; otherwise the
  // unit chosen here would carry over into later tests.
  int32_t savedCurrent = zyn::GetStreamingFocusPoints().currentUnitId;
  LightStateTest() {
    unit.RegisterLights(stage.manager);
    zyn::CreateUnitLightBlends(unit.Unit());
  }
  ~LightStateTest() override { zyn::GetStreamingFocusPoints().currentUnitId = savedCurrent; }

  std::vector<uint8_t> Write() {
    // The fill is not zero, so a byte the writer fails to set cannot pass for a written zero.
    std::vector<uint8_t> record(zyn::GetLightStateSize(kStateUnitId), 0xEE);
    EXPECT_EQ(zyn::WriteLightState(record.data(), record.size(), kStateUnitId), record.size());
    return record;
  }
  // Copies the entries out rather than casting, since the record is plain bytes. A count of zero
  // skips the copy because an empty vector's data may be null, which memcpy does not allow even
  // for no bytes.
  static std::vector<LightStateEntry> Entries(const std::vector<uint8_t>& record) {
    uint32_t count = 0;
    std::memcpy(&count, record.data() + zyn::kLightStateCountOffset, sizeof count);
    std::vector<LightStateEntry> entries(count);
    if (count != 0) std::memcpy(entries.data(), record.data() + zyn::kLightStateHeaderSize, count * sizeof(LightStateEntry));
    return entries;
  }
};

TEST_F(LightStateTest, AuthoredLightsWriteAnEmptyRecordUnlessTheCurrentUnitChangedAGroup) {
  // Unit 99 is not the one written, so the change to group 4 stays out and only the 16-byte header
  // remains.
  zyn::GetStreamingFocusPoints().currentUnitId = 99;
  zyn::SetGroupOn(4, false, 0.0f);
  std::vector<uint8_t> record = Write();
  EXPECT_EQ(record.size(), 16u);
  EXPECT_TRUE(Entries(record).empty());
  uint32_t unitWord = 0;
  std::memcpy(&unitWord, record.data() + zyn::kLightStateUnitOffset, sizeof unitWord);
  EXPECT_EQ(unitWord, 10u);

  zyn::GetStreamingFocusPoints().currentUnitId = kStateUnitId;
  record = Write();
  // The header plus one 16-byte entry, for group 4. A buffer of 31 bytes is one short, and the
  // writer then reports 0 instead of a partial record.
  ASSERT_EQ(record.size(), 32u);
  EXPECT_EQ(Entries(record)[0].kind, LightStateEntry::kGroup);
  EXPECT_EQ(Entries(record)[0].index, 4);
  EXPECT_EQ(Entries(record)[0].on, 0);
  EXPECT_EQ(zyn::WriteLightState(record.data(), 31, kStateUnitId), 0u) << "too small";
}

TEST_F(LightStateTest, ChangedLightsAndEntriesRoundTripThroughTheRecord) {
  zyn::GetStreamingFocusPoints().currentUnitId = kStateUnitId;
  unit.Light(1).disabled = 1;
  unit.Light(0).intensity = 2.0f;  // as authored: not written
  // Still on its way from 0.8 to 0.3 when the record is written; the entry must hold 0.3, as a
  // record has no place for a running blend.
  zyn::SetUnitLightIntensity({kStateUnitId, 0}, 0.3f, 5.0f);
  zyn::SetUnitLightOn({kStateUnitId, 1}, true, 0.0f);
  zyn::SetGroupRange(2, 0.25f, 0.0f);
  zyn::AdvanceUnitLightBlends(1.0f);  // a value between differs too, the target is written
  const std::vector<uint8_t> record = Write();
  const std::vector<LightStateEntry> entries = Entries(record);
  // Placed light 1, unit entries 1 and 0, and group 2. With the header that makes 16 x 5 = 80
  // bytes.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(record.size(), 16u * (entries.size() + 1));
  EXPECT_EQ(entries[0].kind, LightStateEntry::kPlacedLight);
  EXPECT_EQ(entries[0].index, 1);
  EXPECT_EQ(entries[0].on, 0);
  // An entry carries the whole state of its light, so a light that was only disabled still writes
  // its authored intensity and range scale.
  EXPECT_EQ(entries[0].first, 3.0f);
  EXPECT_EQ(entries[0].second, 0.5f);
  EXPECT_EQ(entries[1].kind, LightStateEntry::kUnitLight);  // the blend list is newest first
  EXPECT_EQ(entries[1].index, 1);
  EXPECT_EQ(entries[1].on, 1);
  EXPECT_EQ(entries[2].index, 0);
  EXPECT_FLOAT_EQ(entries[2].first, 0.3f);
  EXPECT_EQ(entries[3].kind, LightStateEntry::kGroup);
  EXPECT_EQ(entries[3].second, 0.25f);

  // Undoes the changes, the disabled mark by hand, so that the values checked below can only come
  // from the record.
  zyn::ResetAllLightState();
  unit.Light(1).disabled = 0;
  zyn::ReadLightState(record.data(), record.size());
  EXPECT_EQ(unit.Light(1).disabled, 1);
  // Reading lands on the target at once: the value is 0.3 with no advance after the read.
  EXPECT_FLOAT_EQ(zyn::FindUnitLightBlend({kStateUnitId, 0})->intensityBlend.Value(), 0.3f);
  EXPECT_EQ(zyn::FindUnitLightBlend({kStateUnitId, 1})->onBlend.Value(), 1.0f);
  EXPECT_EQ(zyn::GetGroupRangeFactor(2), 0.25f);
}

TEST_F(LightStateTest, ReadingSkipsEntriesThatNameNothingAndCutsACountBeyondTheRecord) {
  zyn::GetStreamingFocusPoints().currentUnitId = 99;
  // The valid entries come last, so they also prove that a bad entry is skipped by itself and does
  // not end the read.
  const LightStateEntry entries[] = {
      {LightStateEntry::kPlacedLight, 2, 0, 0, 9.0f, 9.0f},   // the unit has two lights
      {LightStateEntry::kUnitLight, 3, 0, 0, 9.0f, 9.0f},     // and three entries
      {LightStateEntry::kUnitLight, 300, 0, 0, 9.0f, 9.0f},
      {LightStateEntry::kGroup, 2, 0, 0, 9.0f, 9.0f},         // not the current unit
      {7, 0, 0, 0, 9.0f, 9.0f},
      {LightStateEntry::kUnitLight, 2, 0, 0, 0.5f, 0.5f},     // switch-driven: its on is kept
      {LightStateEntry::kPlacedLight, 0, 0, 0, 4.0f, 0.75f},  // the last one held
  };
  std::vector<uint8_t> record(zyn::kLightStateHeaderSize + sizeof entries);
  // The count claims 1000 entries while seven follow, so the reader has to limit it by the
  // record's size. One copy fills both words, which relies on the count lying directly after the
  // unit id.
  const uint32_t header[2] = {kStateUnitId, 1000};
  std::memcpy(record.data() + zyn::kLightStateUnitOffset, header, sizeof header);
  std::memcpy(record.data() + zyn::kLightStateHeaderSize, entries, sizeof entries);
  zyn::ReadLightState(record.data(), record.size());
  EXPECT_EQ(unit.Light(0).intensity, 4.0f);
  EXPECT_EQ(unit.Light(0).disabled, 1);
  EXPECT_EQ(unit.Light(1).intensity, 3.0f);
  EXPECT_EQ(zyn::GetGroupIntensityFactor(2), 1.0f);
  // The entry asked for off, but a switch-driven light keeps its on value and takes only the
  // numbers, here the range of 0.5.
  EXPECT_EQ(zyn::FindUnitLightBlend({kStateUnitId, 2})->onBlend.Value(), 1.0f);
  EXPECT_EQ(zyn::FindUnitLightBlend({kStateUnitId, 2})->rangeBlend.Value(), 0.5f);

  zyn::ReadLightState(record.data(), 15);  // shorter than its header: nothing
  const uint32_t otherUnit = 11;
  std::memcpy(record.data() + zyn::kLightStateUnitOffset, &otherUnit, sizeof otherUnit);
  // Differs from the 4.0 in the record, so a read that was wrongly applied would show.
  unit.Light(0).intensity = 1.0f;
  zyn::ReadLightState(record.data(), record.size());  // not loaded: nothing
  EXPECT_EQ(unit.Light(0).intensity, 1.0f);
}

}  // namespace
