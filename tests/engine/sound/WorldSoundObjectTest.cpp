/*
 * Builds a unit with the packer's writer, places it in stream unit slot 0, points its sound words
 * at a silent test sound and allocates handles through which triggers can play. The tests then run
 * the trigger pass and read the handle slots to see which sounds began; a call to Frame lets a
 * stop take effect. The stream unit table is global, so the fixture releases its objects and
 * clears the slot when a test ends. Further tests cover stopping all sounds together with pad
 * vibration, and the disabled propagation registry.
 */
#include "engine/sound/WorldSoundObjects.h"

#include "engine/core/statics/Service.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/padshock/PadShock.h"
#include "engine/sound/SoundGameServices.h"
#include "engine/sound/SoundPropagation.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tools/packer/objects/SoundResourceWriter.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn::test {
namespace world_sound {

// One player whose listener point stands on the x axis.
class PlayerOnXAxis final : public SoundGameServices {
 public:
  float CombinedTimeScale() override { return 1.0f; }
  bool InMainMenu() override { return false; }
  int32_t PlayerCount() override { return 1; }
  // With y and z at zero, the distance to an object at the origin is simply the size of x, so a
  // test crosses a trigger radius by changing one number.
  bool ListenerPoint(int32_t, float point[3]) override {
    point[0] = x;
    point[1] = point[2] = 0.0f;
    return true;
  }
  uint8_t WorldState() override { return 0; }
  float FrameStep() override { return 1.0f; }
  uint32_t GameClockMs() override { return 0; }
  uint32_t RunningClockMs() override { return 0; }
  bool IsOffline() override { return true; }
  bool IsFixedFrameTime() override { return false; }
  float x = 100.0f;
};

// A unit written by the packer with sound objects, placed low and loaded into slot 0; its
// sound words name `sound`.
class WorldSoundObjectTest : public SoundPlayTest {
 protected:
  // The slot is filled in before the loop because Object looks the unit up by its id, 40. Sounds
  // are set before the handles are allocated.
  void Load(const std::vector<packer::SoundObjectSource>& objects, const SoundDefinition* sound) {
    packer::UnitSource source;
    source.unitId = 40;
    source.soundObjects = objects;
    unit = std::make_unique<::test::LowPlacedLayout>(packer::LayOutUnitData(source));
    StreamUnit& slot = GetStreamUnits()[0];
    slot.unitId = 40;
    slot.state = StreamUnit::kLoaded;
    slot.unitData = unit->As<UnitData>(0);
    slot.unitDataSize = static_cast<uint32_t>(unit->size());
    for (uint32_t i = 0; i < objects.size(); ++i) {
      WorldSoundObject& object = *Object(i);
      for (uint32_t s = 0; s < object.slotCount; ++s) object.sounds.Get()[s] = sound;
      AllocateWorldSoundHandles(object);
    }
  }
  ~WorldSoundObjectTest() override {
    // A test that never called Load has a null unit, which skips the loop. Objects are released
    // while slot 0 still names the unit, since Object could not find them afterwards. An object
    // the test has already released passes through here a second time.
    for (uint32_t i = 0; unit != nullptr && i < unit->As<UnitData>(0)->contents->soundEmitterCount; ++i) {
      ReleaseWorldSoundObject(*Object(i));
    }
    GetStreamUnits()[0] = StreamUnit{};
  }
  WorldSoundObject* Object(uint32_t index) { return GetWorldSoundObject(40, index); }
  SoundOwner* SlotOwner(uint32_t object, uint32_t slot) { return WorldSoundHandles(*Object(object))[slot].Get(); }
  // Ten seconds outlast the few 0.016 second frames a test runs, so a sound that goes away was
  // stopped and did not just finish.
  const SoundDefinition* LongSound(uint32_t id) {
    packer::SoundResourceWriter sound(id);
    return Place(id, sound.Finish(sound.Silence(10.0f)));
  }

  std::unique_ptr<::test::LowPlacedLayout> unit;
};

TEST_F(WorldSoundObjectTest, TheTriggerPassPlaysLoadedObjectsAtTheirPositions) {
  const SoundDefinition* sound = LongSound(400);
  // The object has two slots, so of 1, -1 and 9 just slot 1 exists. The other two must be passed
  // over, and slot 0 stays empty because no trigger names it.
  packer::SoundTriggerSource now{.flags = kSoundTriggerEnabled | kSoundTriggerImmediate, .slots = {1, -1, 9}};
  Load({{.position = {1.0f, 2.0f, 3.0f}, .slotCount = 2, .triggers = {now}}, {.position = {5.0f, 0.0f, 0.0f}}}, sound);
  EXPECT_EQ(GetWorldSoundObject(40, 2), nullptr);
  EXPECT_EQ(GetWorldSoundObject(41, 0), nullptr);
  UpdateSoundTriggers();
  EXPECT_EQ(SlotOwner(0, 0), nullptr);
  SoundOwner* owner = SlotOwner(0, 1);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->props.positional, 1);
  EXPECT_EQ(owner->props.position[2], 3.0f);
  EXPECT_NE(Object(0)->triggers.Get()[0].flags & kSoundTriggerArmed, 0u);

  // An origin shift moves the object and the sound it plays.
  const float offset[3] = {10.0f, 0.0f, -3.0f};
  MoveWorldSoundObject(*Object(0), offset);
  EXPECT_EQ(owner->props.position[0], 11.0f);
  EXPECT_EQ(owner->props.position[2], 0.0f);

  // A unit that is not loaded is not walked.
  WorldSoundObject& object = *Object(0);
  GetStreamUnits()[0].state = StreamUnit::kUnloading;
  ResetSoundTriggers(object);
  UpdateSoundTriggers();
  EXPECT_EQ(WorldSoundHandles(object)[1].Get(), nullptr);
  // The destructor finds the objects through this slot, so the loaded state has to come back.
  GetStreamUnits()[0].state = StreamUnit::kLoaded;
}

TEST_F(WorldSoundObjectTest, ReleasingAnObjectStopsItsSoundsAndResetsItsEntries) {
  const SoundDefinition* sound = LongSound(401);
  PlayerOnXAxis player;
  ScopedService<SoundGameServices> use(SoundGameServicesSlot(), player);
  packer::SoundTriggerSource enter{.flags = kSoundTriggerEnabled | kSoundTriggerOnEnter, .radius = 5.0f, .slots = {0}};
  packer::SoundTriggerSource leave{.flags = kSoundTriggerEnabled | kSoundTriggerOnLeave, .radius = 5.0f,
                                   .state = kSoundTriggerRepeatable, .slots = {0}};
  Load({{.slotCount = 1, .triggers = {enter, leave}}}, sound);
  // The first pass arms the triggers and notes that the player, at x = 100, is outside the radius
  // of 5. Moving to x = 1 then counts as entering.
  UpdateSoundTriggers();
  EXPECT_EQ(SlotOwner(0, 0), nullptr) << "outside at arming";
  player.x = 1.0f;
  UpdateSoundTriggers();
  SoundOwner* owner = SlotOwner(0, 0);
  ASSERT_NE(owner, nullptr) << "entering fires";
  Frame(0.016f);

  WorldSoundObject& object = *Object(0);
  ReleaseWorldSoundObject(object);
  EXPECT_EQ(object.handles.Get(), nullptr);
  for (uint32_t t = 0; t < object.triggerCount; ++t) {
    const SoundTriggerEntry& entry = object.triggers.Get()[t];
    EXPECT_EQ(entry.flags & (kSoundTriggerEnabled | kSoundTriggerArmed), kSoundTriggerEnabled) << t;
    EXPECT_EQ(entry.state & kSoundTriggerCounterMask, 0u) << t;
  }
  Frame(0.016f);
  EXPECT_EQ(SoundOwnerCount(), 0u) << "its sound was stopped with reason 6";
  UpdateSoundTriggers();
  EXPECT_EQ(object.handles.Get(), nullptr) << "an object without handles is passed over";
  // The result counts both entries. Release had left them enabled but no longer armed.
  EXPECT_EQ(DisableSoundTriggers(object), 2u);
  EXPECT_EQ(object.triggers.Get()[1].flags & kSoundTriggerEnabled, 0u);
}

TEST_F(WorldSoundObjectTest, StopAllSoundsAlsoStopsPadZerosVibration) {
  PadShockPlayer* pad = PadShock::GetPlayer(0);
  ASSERT_NE(pad, nullptr);
  pad->SetDirectRow(2.0f, 2.0f, 0.5f, 0.5f, this);
  Play(LongSound(402)->root.resourceId);
  ASSERT_EQ(SoundOwnerCount(), 1u);
  StopAllSounds();
  Frame(0.016f);
  EXPECT_EQ(SoundOwnerCount(), 0u);
  // Checking all the direct rows avoids relying on which one SetDirectRow took.
  for (uint32_t row = 0; row < kPadShockDirectRows; ++row) {
    EXPECT_EQ(pad->GetDirectRow(row).timer[0], 0.0f) << row;
    EXPECT_EQ(pad->GetDirectRow(row).value[0], 0.0f) << row;
  }
}

// The propagation registry is switched off at start-up and kept off every frame, so a
// positional sound takes the direct gain.
TEST_F(WorldSoundObjectTest, ThePropagationRegistryStaysDisabled) {
  EXPECT_FALSE(GetSoundPropagation().IsEnabled());
  Frame(0.016f);
  EXPECT_FALSE(GetSoundPropagation().IsEnabled());
}

}  // namespace world_sound
}  // namespace zyn::test
