// The SFX marker node on a loaded unit's world sound object of three slots (each a 10 s
// ambience) and one on-enter trigger: its listed slots started and stopped, every slot when
// it lists none, its triggers disarmed and reset, a unit that is not loaded left alone, and
// a list that lies outside the graph refused.

#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/sound/WorldSoundObjects.h"
#include "game/sound/UnitSounds.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace nodetest {
namespace sfx_marker_node {

using zyn::AGValue;

// Drives the SFX marker node against a world sound object that the sound system has loaded from a
// packed unit, and judges it by the object's sound handles and trigger flags. The fixture fills
// the first stream unit slot and announces it to the sound system, after which a marker finds the
// object through the unit's id. Signals act through the graph, but a stopped sound leaves its
// handle only in a sound frame, so the tests run one before they check for silence. The stream
// unit slot is global and is blanked at the end.
constexpr uint32_t kAmbience = 6300;
constexpr int32_t kUnit = 40;
constexpr int16_t kSfxMarker = 402;
constexpr uint32_t kInputs = 5;
constexpr float kFrame = 1.0f / 30.0f;

class SfxMarkerNodeTest : public zyn::test::SoundPlayTest, public NodeHarness {
 protected:
  SfxMarkerNodeTest() {
    packer::SoundResourceWriter ambience(kAmbience);
    Place(kAmbience, ambience.Finish(ambience.Silence(10.0f)));
    packer::UnitSource source;
    source.unitId = kUnit;
    // The trigger starts with a counter of 4, so that the reset test can tell a cleared counter
    // from one that was never set.
    source.soundObjects = {{.position = {1, 0, 2}, .slotCount = 3,
                            .triggers = {{.flags = zyn::kSoundTriggerEnabled | zyn::kSoundTriggerOnEnter, .radius = 5,
                                          .state = 4u << zyn::kSoundTriggerCounterShift, .slots = {0}}},
                            .soundIds = {kAmbience, kAmbience, kAmbience}}};
    unit = std::make_unique<::test::LowPlacedLayout>(packer::LayOutUnitData(source));
    zyn::StreamUnit& slot = zyn::GetStreamUnits()[0];
    slot.unitId = kUnit;
    slot.state = zyn::StreamUnit::kLoaded;
    slot.unitData = unit->As<zyn::UnitData>(0);
    slot.unitDataSize = static_cast<uint32_t>(unit->size());
    // The slot must be complete by now, since the sound objects are set up from the unit data it
    // points to.
    zyn::SoundOnUnitLoaded(slot);
  }
  ~SfxMarkerNodeTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::SoundOnUnitUnloaded(zyn::GetStreamUnits()[0]);
    // The slot points into the memory of unit, which is freed after this body, so the pointer must
    // not stay behind.
    zyn::GetStreamUnits()[0] = zyn::StreamUnit{};
  }
  static Record Marker(int32_t unitId, std::vector<int32_t> slots, uint8_t startMode = 0) {
    // The count at offset 8 comes from the list itself; an empty list gives a count of 0 and
    // leaves offset 12 without a list.
    Record record = Record().I32(0, unitId).U32(4, 0).U32(8, static_cast<uint32_t>(slots.size())).U8(16, startMode);
    return slots.empty() ? record : record.Words(12, slots);
  }
  void Act(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  zyn::WorldSoundObject& Object() { return *zyn::GetWorldSoundObject(kUnit, 0); }
  // The handle gives null once its sound has gone, which is what Playing relies on.
  zyn::SoundOwner* Slot(uint32_t slot) { return zyn::WorldSoundHandles(Object())[slot].Get(); }
  bool Playing(uint32_t slot) { return Slot(slot) != nullptr; }

  std::unique_ptr<::test::LowPlacedLayout> unit;
};

TEST_F(SfxMarkerNodeTest, StartAndStopActOnTheListedSlotsOrOnEverySlot) {
  // Of the four listed, only 0 and 2 are slots of an object that has three.
  ASSERT_NE(Build(kSfxMarker, Marker(kUnit, {0, -1, 2, 7}), kInputs, 0), nullptr);
  Act(0);
  EXPECT_TRUE(Playing(0));
  EXPECT_FALSE(Playing(1)) << "slots -1 and 7 are skipped";
  EXPECT_TRUE(Playing(2));
  // The reason has to be on input 2 before the signal on input 1 makes the node read it.
  Write(2, AGValue::Int(zyn::kSoundStopKill));
  Act(1);
  SoundPlayTest::Frame(kFrame);
  EXPECT_FALSE(Playing(0)) << "stopped with the reason of input 2";
  EXPECT_FALSE(Playing(2));

  Rebuild(kSfxMarker, Marker(kUnit, {}), kInputs, 0);
  Act(0);
  for (uint32_t s = 0; s < 3; ++s) EXPECT_TRUE(Playing(s)) << "no list: slot " << s;
  Write(2, AGValue::Int(zyn::kSoundStopKill));
  Act(1);
  SoundPlayTest::Frame(kFrame);
  for (uint32_t s = 0; s < 3; ++s) EXPECT_FALSE(Playing(s)) << s;
}

TEST_F(SfxMarkerNodeTest, RearmDisablesTheTriggersAndResetRestoresThemAndStopsEverySlot) {
  zyn::SoundTriggerEntry& entry = Object().triggers.Get()[0];
  ASSERT_NE(Build(kSfxMarker, Marker(kUnit, {1}), kInputs, 0), nullptr);
  Act(3);
  EXPECT_EQ(entry.flags & zyn::kSoundTriggerEnabled, 0u);
  // A start through the node still plays slot 1 although the trigger has just been disabled.
  Act(0);
  ASSERT_TRUE(Playing(1));
  // Armed is set by hand so that the reset has something to clear.
  entry.flags |= zyn::kSoundTriggerArmed;
  Act(4);
  EXPECT_NE(entry.flags & zyn::kSoundTriggerEnabled, 0u);
  EXPECT_EQ(entry.flags & zyn::kSoundTriggerArmed, 0u);
  EXPECT_EQ(entry.state & zyn::kSoundTriggerCounterMask, 0u);
  SoundPlayTest::Frame(kFrame);
  EXPECT_FALSE(Playing(1)) << "a reset stops every slot";
}

TEST_F(SfxMarkerNodeTest, AMarkerOfAUnitNotLoadedDoesNothingAndAListOutsideTheGraphIsRefused) {
  ASSERT_NE(Build(kSfxMarker, Marker(kUnit + 1, {}), kInputs, 0), nullptr);
  Act(0);
  Act(4);
  for (uint32_t s = 0; s < 3; ++s) EXPECT_FALSE(Playing(s)) << s;
  // The count says 3 but no list is given at offset 12, and the record ends right after the start
  // mode byte at 16. The graph itself is still built, which is why its node entry can be checked
  // for null.
  Rebuild(kSfxMarker, Record().I32(0, kUnit).U32(8, 3).Size(17), kInputs, 0);
  EXPECT_EQ(graph->nodes[0], nullptr) << "three slot indices and no list: no node";
}

}  // namespace sfx_marker_node
}  // namespace nodetest
