/*
 * Sends play, stop and trigger commands to a world sound object and reads the outcome from its
 * slots and trigger entry. The fixture writes a unit with a single object, puts it in the first
 * global stream slot and lets the arrival notice give the object its handles, without which no
 * slot could be read. Commands go either to a unit id and object index, where the result tells
 * whether the object was found, or straight to the object.
 */
#include "game/sound/WorldSoundCommands.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/sound/WorldSoundObjects.h"
#include "game/sound/UnitSounds.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn::test {
namespace world_sound_commands {

constexpr uint32_t kAmbience = 6300;

// A unit with one world sound object of three slots (each the 10 s ambience) and one
// on-enter trigger, arrived through the game's unit notice.
class WorldSoundCommandsTest : public SoundPlayTest {
 protected:
  WorldSoundCommandsTest() {
    packer::SoundResourceWriter ambience(kAmbience);
    Place(kAmbience, ambience.Finish(ambience.Silence(10.0f)));
    packer::UnitSource source;
    source.unitId = 40;
    // The counter starts at 4, so that a reset to 0 can be told from a counter nobody touched.
    source.soundObjects = {{.position = {1, 0, 2}, .slotCount = 3,
                            .triggers = {{.flags = kSoundTriggerEnabled | kSoundTriggerOnEnter, .radius = 5,
                                          .state = 4u << kSoundTriggerCounterShift, .slots = {0}}},
                            .soundIds = {kAmbience, kAmbience, kAmbience}}};
    unit = std::make_unique<::test::LowPlacedLayout>(packer::LayOutUnitData(source));
    StreamUnit& slot = GetStreamUnits()[0];
    slot.unitId = 40;
    slot.state = StreamUnit::kLoaded;
    slot.unitData = unit->As<UnitData>(0);
    slot.unitDataSize = static_cast<uint32_t>(unit->size());
    SoundOnUnitLoaded(slot);
  }
  // The unit leaves while its bytes are still there; they are freed with the members after this
  // body. The emptied slot keeps the unit out of later tests.
  ~WorldSoundCommandsTest() override {
    SoundOnUnitUnloaded(GetStreamUnits()[0]);
    GetStreamUnits()[0] = StreamUnit{};
  }
  WorldSoundObject& Object() { return *GetWorldSoundObject(40, 0); }
  // Indexes the handles without a check, so the object must be running and the slot below 3.
  SoundOwner* Slot(uint32_t slot) { return WorldSoundHandles(Object())[slot].Get(); }

  std::unique_ptr<::test::LowPlacedLayout> unit;
};

TEST_F(WorldSoundCommandsTest, PlayAndStopListsInFlagOrder) {
  ASSERT_NE(WorldSoundHandles(Object()), nullptr) << "the unit's arrival gave the object its handles";
  EXPECT_EQ(Object().sounds.Get()[1].Get(), FindSoundDefinition(kAmbience)) << "and its sounds by id";
  // The object has slots 0 to 2. Both -1 and 7 are passed over without spoiling the rest of the
  // list, and the command still counts as run.
  EXPECT_TRUE(RunWorldSoundCommand(40, 0, {.flags = kWorldSoundPlay, .slots = {0, -1, 2, 7}}));
  EXPECT_NE(Slot(0), nullptr);
  EXPECT_EQ(Slot(1), nullptr) << "slot -1 and 7 are skipped";
  EXPECT_NE(Slot(2), nullptr);
  RunWorldSoundCommand(Object(), {.flags = kWorldSoundStop, .stopReason = kSoundStopKill, .slots = {2}});
  Frame(1.0f / 30.0f);
  EXPECT_EQ(Slot(2), nullptr);
  EXPECT_NE(Slot(0), nullptr);
  // No list: every slot. Play then stop in one command leaves nothing playing.
  RunWorldSoundCommand(Object(), {.flags = kWorldSoundPlay | kWorldSoundStop, .stopReason = kSoundStopKill});
  Frame(1.0f / 30.0f);
  for (uint32_t s = 0; s < 3; ++s) EXPECT_EQ(Slot(s), nullptr) << s;
  // The unit has one object, so index 1 names none, and unit 41 was never loaded.
  EXPECT_FALSE(RunWorldSoundCommand(40, 1, {.flags = kWorldSoundPlay}));
  EXPECT_FALSE(RunWorldSoundCommand(41, 0, {.flags = kWorldSoundPlay}));
}

TEST_F(WorldSoundCommandsTest, DisableAndResetTriggers) {
  // The reference points into the unit's own data, so it shows what later commands write.
  SoundTriggerEntry& entry = Object().triggers.Get()[0];
  RunWorldSoundCommand(Object(), {.flags = kWorldSoundDisableTriggers});
  EXPECT_EQ(entry.flags & kSoundTriggerEnabled, 0u);
  // Starts a sound and arms the trigger, so that the reset has a slot to stop and a flag to clear.
  RunWorldSoundCommand(Object(), {.flags = kWorldSoundPlay, .slots = {1}});
  entry.flags |= kSoundTriggerArmed;
  RunWorldSoundCommand(Object(), {.flags = kWorldSoundResetTriggers});
  // The reset turns on again what the disable command above turned off, and takes the counter from
  // 4 to 0.
  EXPECT_NE(entry.flags & kSoundTriggerEnabled, 0u);
  EXPECT_EQ(entry.flags & kSoundTriggerArmed, 0u);
  EXPECT_EQ(entry.state & kSoundTriggerCounterMask, 0u);
  Frame(1.0f / 30.0f);
  EXPECT_EQ(Slot(1), nullptr) << "a reset stops every slot";
}

}  // namespace world_sound_commands
}  // namespace zyn::test
