/*
 * Takes a streamed unit through arrival, a part's start and stop, and departure, and checks that a
 * world sound object has sound handles just while its part runs. The fixture writes a unit with
 * one object in the default part and one in part 2, puts it in the first global stream slot and
 * sends the arrival notice. The test then sends the part notices itself and looks at handles,
 * running sounds and trigger state.
 */
#include "game/sound/UnitSounds.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/componentcore/PartMask.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/sound/WorldSoundObjects.h"
#include "game/sound/WorldSoundCommands.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn::test {
namespace unit_sounds {

constexpr uint32_t kAmbience = 6400;
constexpr int32_t kUnitId = 42;
constexpr int32_t kLayer = 2;

// A unit with a world sound object in its default part and one in part 2, each with one slot
// of the 10 s ambience and an on-enter trigger that has fired once; only the default part is
// active when the unit arrives.
class UnitSoundsTest : public SoundPlayTest {
 protected:
  // The ambience is placed before the arrival notice, since that notice resolves the objects'
  // sound ids to definitions. The active mask is filled before it as well, because it decides
  // which objects get handles.
  UnitSoundsTest() {
    packer::SoundResourceWriter ambience(kAmbience);
    Place(kAmbience, ambience.Finish(ambience.Silence(10.0f)));
    const packer::SoundTriggerSource trigger = {.flags = kSoundTriggerEnabled | kSoundTriggerOnEnter,
                                                .radius = 5,
                                                .state = 1u << kSoundTriggerCounterShift,
                                                .slots = {0}};
    packer::UnitSource source;
    source.unitId = kUnitId;
    source.soundObjects = {
        {.position = {1, 0, 2}, .part = kDefaultPart, .slotCount = 1, .triggers = {trigger}, .soundIds = {kAmbience}},
        {.position = {4, 0, 2}, .part = kLayer, .slotCount = 1, .triggers = {trigger}, .soundIds = {kAmbience}}};
    unit = std::make_unique<::test::LowPlacedLayout>(packer::LayOutUnitData(source));
    active.Set(kDefaultPart);
    StreamUnit& slot = Slot();
    slot.unitId = kUnitId;
    slot.state = StreamUnit::kLoaded;
    slot.unitData = unit->As<UnitData>(0);
    slot.unitDataSize = static_cast<uint32_t>(unit->size());
    // The slot holds bare pointers to this mask and to the unit's bytes, so both are fixture
    // members that live until the departure notice.
    slot.activeParts = &active;
    SoundOnUnitLoaded(slot);
  }
  // The departure notice comes first, while the slot still points at live unit data. Clearing the
  // slot then keeps the next test from finding this unit in the global table.
  ~UnitSoundsTest() override {
    SoundOnUnitUnloaded(Slot());
    Slot() = StreamUnit{};
  }
  static StreamUnit& Slot() { return GetStreamUnits()[0]; }
  // Dereferences without a check, so the unit must be loaded and the index must be 0 or 1.
  static WorldSoundObject& Object(uint32_t index) { return *GetWorldSoundObject(kUnitId, index); }

  std::unique_ptr<::test::LowPlacedLayout> unit;
  PartMask active;
};

TEST_F(UnitSoundsTest, APartsWorldSoundObjectsRunWhileThePartIsActive) {
  ASSERT_NE(WorldSoundHandles(Object(0)), nullptr) << "the default part runs from the arrival";
  EXPECT_EQ(WorldSoundHandles(Object(1)), nullptr) << "part 2 is not active yet";
  EXPECT_EQ(Object(1).sounds.Get()[0].Get(), FindSoundDefinition(kAmbience)) << "its sounds are resolved all the same";

  // The mask still names the default part alone: the notice carries the part number, and that is
  // enough to start it.
  SoundOnUnitPartStarted(Slot(), kLayer);
  ASSERT_NE(WorldSoundHandles(Object(1)), nullptr);
  ASSERT_TRUE(RunWorldSoundCommand(kUnitId, 1, {.flags = kWorldSoundPlay}));
  ASSERT_TRUE(RunWorldSoundCommand(kUnitId, 0, {.flags = kWorldSoundPlay}));
  SoundOwner* layerSound = WorldSoundHandles(Object(1))[0].Get();
  ASSERT_NE(layerSound, nullptr);
  // The flag is set by hand so that the stop below has something to clear.
  Object(1).triggers.Get()[0].flags |= kSoundTriggerArmed;

  SoundOnUnitPartStopped(Slot(), kLayer);
  // The killed sound leaves the owner count when the frame runs.
  Frame(1.0f / 30.0f);
  EXPECT_EQ(WorldSoundHandles(Object(1)), nullptr) << "the stopped part's handles are freed";
  EXPECT_EQ(SoundOwnerCount(), 1u) << "its sound was killed, the default part's plays on";
  const SoundTriggerEntry& entry = Object(1).triggers.Get()[0];
  // Masking with both flags checks two things at once: enabled is still set and armed is gone.
  EXPECT_EQ(entry.flags & (kSoundTriggerEnabled | kSoundTriggerArmed), kSoundTriggerEnabled);
  // The fixture wrote a count of 1, so the 0 comes from the stop.
  EXPECT_EQ(entry.state & kSoundTriggerCounterMask, 0u) << "an on-enter trigger may fire again";
  EXPECT_NE(WorldSoundHandles(Object(0))[0].Get(), nullptr);

  SoundOnUnitPartStarted(Slot(), kLayer);
  EXPECT_NE(WorldSoundHandles(Object(1)), nullptr) << "a part made active again runs again";
}

}  // namespace unit_sounds
}  // namespace zyn::test
