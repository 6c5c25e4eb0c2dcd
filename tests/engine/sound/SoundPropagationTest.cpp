/*
 * Registers and unregisters units whose sound zone data the packer laid out, then checks what the
 * registry reports about units, zones, owners and parameters. A fixture test loads such a unit
 * into one of the first two stream slots, hands it to the registry with a shift and queries the
 * result. Registry and slots are shared by the whole process, so the fixture empties them around
 * its tests. The last test uses a registry of its own, since it concerns only the list of sources.
 */
#include "engine/sound/SoundPropagation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/units/UnitDataCheck.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn::test {
namespace sound_propagation {

constexpr float kNoShift[3] = {};

// Units written by the packer with zone data, placed low and put into stream slots.
class SoundPropagationTest : public ::testing::Test {
 protected:
  SoundPropagationTest() { GetSoundPropagation().Clear(); }
  ~SoundPropagationTest() override {
    GetSoundPropagation().Clear();
    // This body runs before units[] frees the layouts, so the slots drop their unitData pointers
    // while that memory still exists.
    for (int slot = 0; slot < 2; ++slot) GetStreamUnits()[slot] = StreamUnit{};
  }
  // Fills a slot as if streaming had finished, but leaves registration to the test. Replacing
  // units[slot] frees the layout loaded there earlier, so a registered unit has to be unregistered
  // before its slot is loaded again.
  StreamUnit& Load(int slot, int32_t unitId, const packer::SoundPropagationSource& propagation) {
    packer::UnitSource source;
    source.unitId = unitId;
    source.soundPropagation = propagation;
    units[slot] = std::make_unique<::test::LowPlacedLayout>(packer::LayOutUnitData(source));
    StreamUnit& unit = GetStreamUnits()[slot];
    unit.unitId = unitId;
    unit.state = StreamUnit::kLoaded;
    unit.unitData = units[slot]->As<UnitData>(0);
    unit.unitDataSize = static_cast<uint32_t>(units[slot]->size());
    return unit;
  }
  // Both zones count toward the registry's total, also the one with id -1: one such unit adds 2,
  // two units add 4.
  static packer::SoundPropagationSource TwoZones(uint32_t replaces) {
    packer::SoundPropagationSource source;
    source.zones = {{.id = 7, .openness = 0.5f, .replaces = replaces, .words = {11, 12}}, {.id = -1}};
    source.linkPortalCount = 1;
    source.radius = 30.0f;
    return source;
  }
  SoundPropagation& registry = GetSoundPropagation();
  std::unique_ptr<::test::LowPlacedLayout> units[2];
};

TEST_F(SoundPropagationTest, WrittenDataPassesTheUnitCheck) {
  StreamUnit& unit = Load(0, 40, TwoZones(0));
  char reason[128] = "";
  EXPECT_TRUE(CheckUnitData(unit.unitData, SectionSpan{reinterpret_cast<const uint8_t*>(unit.unitData), unit.unitDataSize},
                            reason, sizeof reason))
      << reason;
  // A zone count past the section is refused.
  unit.unitData->contents->soundPropagation->zoneCount = 1u << 28;
  EXPECT_FALSE(CheckUnitData(unit.unitData, SectionSpan{reinterpret_cast<const uint8_t*>(unit.unitData), unit.unitDataSize},
                             reason, sizeof reason));
  // 1u << 28 is 268435456, so the text shows that the zone count itself caused the refusal and not
  // some other test.
  EXPECT_STREQ(reason, "sound zone count 268435456");
}

TEST_F(SoundPropagationTest, RegisteringTwiceOnlyMovesTheUnit) {
  StreamUnit& unit = Load(0, 40, TwoZones(0));
  const float s1[3] = {1.0f, 2.0f, 3.0f};
  const float s2[3] = {10.0f, 0.0f, -5.0f};
  registry.RegisterUnit(unit, s1);
  // The second shift is added to the first: 1 + 10 = 11, 2 + 0 = 2, 3 - 5 = -2. The zones are not
  // counted again, so the total stays 2.
  registry.RegisterUnit(unit, s2);
  const SoundPropagationUnit* record = registry.FindUnit(40);
  ASSERT_NE(record, nullptr);
  EXPECT_FLOAT_EQ(record->offset[0], 11.0f);
  EXPECT_FLOAT_EQ(record->offset[1], 2.0f);
  EXPECT_FLOAT_EQ(record->offset[2], -2.0f);
  EXPECT_EQ(registry.TotalZoneCount(), 2u);
  EXPECT_EQ(record->bounds->radius, 30.0f);
  // Owners are found by address: a pointer to a zone or to the link portals leads back to unit 40.
  EXPECT_EQ(registry.OwnerOf(&record->zones[1]), 40);
  EXPECT_EQ(registry.OwnerOf(record->linkPortals), 40);
}

TEST_F(SoundPropagationTest, ZoneParametersAreKeptOnceUnlessTheZoneReplacesThem) {
  registry.RegisterUnit(Load(0, 40, TwoZones(0)), kNoShift);
  // The unit id sits above the low 16 bits and the zone id in them: 40 * 65536 + 7 = 2621447.
  const uint32_t key = SoundZoneKey(40, 7);
  EXPECT_EQ(key, (40u << 16) | 7u);
  const SoundZoneParameters* kept = registry.ZoneParameters(key);
  ASSERT_NE(kept, nullptr);
  // The kept block begins with the key, and the source's two words land at indices 2 and 4, not
  // side by side.
  EXPECT_EQ(kept->words[0], key);
  EXPECT_EQ(kept->words[2], 11u);
  EXPECT_EQ(kept->words[4], 12u);
  // The unit leaves and comes back with other words: the first ones stay...
  registry.UnregisterUnit(GetStreamUnits()[0]);
  packer::SoundPropagationSource changed = TwoZones(0);
  changed.zones[0].words[0] = 99;
  // The same unit and zone ids give the same key, so the block kept from the first registration is
  // found and 99 is not taken over.
  registry.RegisterUnit(Load(0, 40, changed), kNoShift);
  EXPECT_EQ(registry.ZoneParameters(key)->words[2], 11u);
  // ...unless the zone's flag word says its parameters replace them.
  registry.UnregisterUnit(GetStreamUnits()[0]);
  changed.zones[0].replaces = 1;
  registry.RegisterUnit(Load(0, 40, changed), kNoShift);
  EXPECT_EQ(registry.ZoneParameters(key)->words[2], 99u);
}

TEST_F(SoundPropagationTest, UnregisteringTheListenersUnitForgetsTheListenerZone) {
  StreamUnit& first = Load(0, 40, TwoZones(0));
  // Both units have a zone 7; only the unit id in the key tells them apart.
  StreamUnit& second = Load(1, 41, TwoZones(0));
  registry.RegisterUnit(first, kNoShift);
  registry.RegisterUnit(second, kNoShift);
  EXPECT_EQ(registry.TotalZoneCount(), 4u);
  const SoundZone* zone = &registry.FindUnit(41)->zones[0];
  registry.SetListenerZone(SoundZoneKey(41, 7), zone);
  registry.UnregisterUnit(first);
  EXPECT_EQ(registry.ListenerZone(), zone);
  registry.UnregisterUnit(second);
  EXPECT_EQ(registry.ListenerZone(), nullptr);
  EXPECT_EQ(registry.ListenerZoneKey(), SoundPropagation::kNoZoneKey);
  // The zone pointer serves only as an address to look up here; -1 means that no registered unit
  // owns it.
  EXPECT_EQ(registry.OwnerOf(zone), -1);
  EXPECT_EQ(registry.TotalZoneCount(), 0u);
  EXPECT_EQ(registry.FindUnit(41), nullptr);
}

TEST_F(SoundPropagationTest, AUnitWithoutZoneDataIsNotRegistered) {
  registry.RegisterUnit(Load(0, 40, {}), kNoShift);
  EXPECT_EQ(registry.FindUnit(40), nullptr);
  // Disabled, the step and the sources do nothing.
  registry.Disable();
  EXPECT_FALSE(registry.IsEnabled());
}

TEST(SoundPropagationSourcesTest, SourcesJoinAndLeaveOnlyWhileEnabledAndGoWhenItIsSwitchedOff) {
  SoundPropagation fresh;  // enabled by construction, as before the sound start-up
  SoundProperties first{};
  SoundProperties second{};
  const int listener = 0;
  fresh.AddSource(&first, &listener);
  fresh.AddSource(&second, &listener);
  // Adding a source that is already listed makes no second entry, so three calls leave a count of
  // 2.
  fresh.AddSource(&first, &listener);
  EXPECT_EQ(fresh.SourceCount(), 2u);
  fresh.RemoveSource(&second);
  EXPECT_EQ(fresh.SourceCount(), 1u);
  // Switching off drops the source that was still listed, and the later add is ignored.
  fresh.Disable();
  EXPECT_EQ(fresh.SourceCount(), 0u);
  fresh.AddSource(&first, &listener);
  EXPECT_EQ(fresh.SourceCount(), 0u);
}

}  // namespace sound_propagation
}  // namespace zyn::test
