// The world units in the saved game: a checkpoint keeps each loaded unit's light state and
// the list of its units, a game save carries both through its file, and the world reads
// them back through the stores the game installs (a unit's scene registration, a level load).

#include "game/shell/save/UnitSaveRecords.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/world/lights/LightState.h"
#include "engine/world/lights/UnitLights.h"
#include "engine/world/streaming/SavedUnitList.h"
#include "engine/world/units/UnitScene.h"
#include "game/shell/loop/GameSaveServices.h"
#include "game/shell/save/SaveRequests.h"
#include "tests/game/shell/save/SaveTestSupport.h"
#include "tests/support/LightFakes.h"
#include "tests/support/LightUnits.h"

namespace zyn {
namespace unit_save_records_test {

constexpr int32_t kLitUnitId = 41;
constexpr int32_t kLoadingUnitId = 42;

packer::UnitSource LitUnit() {
  packer::UnitSource source;
  source.unitId = kLitUnitId;
  source.placedLights = {{.intensity = 2.0f}, {.intensity = 3.0f, .rangeScale = 0.5f}};
  source.unitLights = {{.on = 1, .intensity = 0.8f}, {.on = 0}};
  return source;
}

// The game's save services and unit stores in force over a save system with a temporary
// folder; one unit loaded with its scene registered, a second one loading.
class UnitSaveRecordsTest : public testing::Test {
 protected:
  UnitSaveRecordsTest() {
    std::strcpy(unit.Unit().name, "lit_unit");
    StreamUnit& loading = GetStreamUnits()[1];
    loading.unitId = kLoadingUnitId;
    loading.state = StreamUnit::kLoading;
    std::strcpy(loading.name, "loading_unit");
    GetStreamingFocusPoints().currentUnitId = kLitUnitId;
    RegisterUnitScene(unit.Unit());
  }
  ~UnitSaveRecordsTest() override {
    ReleaseUnitScene(unit.Unit());
    GetStreamingFocusPoints().currentUnitId = savedCurrent;
  }

  // What a unit's unload and a fresh load of its data do to its lights.
  void ReloadUnit() {
    ReleaseUnitScene(unit.Unit());
    unit.Light(1).disabled = 0;
    unit.Light(1).intensity = 3.0f;
    RegisterUnitScene(unit.Unit());
  }

  ::test::SaveFixture save;
  ScopedService<SaveServices> useGame{SaveServicesSlot(), GetGameSaveServices()};
  ScopedService<SavedLightStates> useLights{SavedLightStatesSlot(), GameSavedLightStates()};
  ScopedService<LevelLoadServices> useLevel{LevelLoadServicesSlot(), GameLevelLoadServices()};
  ::test::LightStage stage;
  ::test::LoadedLightUnit unit{0, LitUnit()};
  int32_t savedCurrent = GetStreamingFocusPoints().currentUnitId;
};

TEST_F(UnitSaveRecordsTest, ACheckpointKeepsAUnitsLightsAndItsNextLoadGetsThemBack) {
  unit.Light(1).disabled = 1;
  SetUnitLightIntensity({kLitUnitId, 0}, 0.3f, 0.0f);
  TakeCheckpoint(false);
  const uint8_t* entry = GetSavedRecord()->FindEntryByKey(kSaveEntryUnitCallbacks, 8, kLitUnitId);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(GetSaveEntryBytes(entry), kLightStateHeaderSize + 2 * sizeof(LightStateEntry));
  EXPECT_EQ(GetSavedRecord()->FindEntryByKey(kSaveEntryUnitCallbacks, 8, kLoadingUnitId), nullptr)
      << "a loading unit has no lights yet";

  TakeCheckpoint(false);  // the unit's entry is replaced, not added to
  uint32_t entries = 0;
  for (uint8_t* e = GetSavedRecord()->NextEntry(nullptr); e != nullptr; e = GetSavedRecord()->NextEntry(e))
    entries += GetSaveEntryType(e) == kSaveEntryUnitCallbacks ? 1 : 0;
  EXPECT_EQ(entries, 1u);

  ResetAllLightState();
  ReloadUnit();
  EXPECT_EQ(unit.Light(1).disabled, 1);
  ASSERT_NE(FindUnitLightBlend({kLitUnitId, 0}), nullptr);
  EXPECT_FLOAT_EQ(FindUnitLightBlend({kLitUnitId, 0})->intensityBlend.Value(), 0.3f);
}

TEST_F(UnitSaveRecordsTest, AGameSaveCarriesTheLightsAndTheUnitListThroughItsFile) {
  unit.Light(1).disabled = 1;
  RequestGameSave();
  ProcessPendingSaves();
  save.RunQueue();
  ResetSavedState(false);
  EXPECT_EQ(FindEntryByCallback(kLitUnitId), nullptr);
  save.saveLoad.QueueGameLoad(GetGameSaveServices().GetCurrentProfileSlot());
  save.RunQueue();
  ASSERT_FALSE(save.saveLoad.HasGameLoadFailed());

  ReloadUnit();
  EXPECT_EQ(unit.Light(1).disabled, 1) << "the light state read from the file";

  uint32_t bytes = 0;
  const uint8_t* list = GameLevelLoadServices().FindSavedUnitList(kLitUnitId, bytes);
  ASSERT_NE(list, nullptr);
  SavedUnitList units;
  ASSERT_TRUE(ReadSavedUnitList(list, bytes, units));
  ASSERT_EQ(units.count, 2u);
  EXPECT_EQ(units.units[0].unitId, kLitUnitId);
  EXPECT_FALSE(units.units[0].loading);
  EXPECT_STREQ(units.units[0].name, "lit_unit");
  EXPECT_EQ(units.units[1].unitId, kLoadingUnitId);
  EXPECT_TRUE(units.units[1].loading);
  EXPECT_EQ(GameLevelLoadServices().FindSavedUnitList(kLoadingUnitId, bytes), nullptr) << "keyed by the focus unit";
}

TEST_F(UnitSaveRecordsTest, ARestoreUnloadsTheUnitsItsListDoesNotHoldAsLoaded) {
  TakeCheckpoint(false);
  StreamUnit& stray = GetStreamUnits()[2];  // arrives after the checkpoint
  stray.unitId = 43;
  stray.state = StreamUnit::kLoaded;
  std::strcpy(stray.name, "stray_unit");
  const uint8_t* list = FindUnitListEntry(GetStreamingFocusKey());
  ASSERT_NE(list, nullptr);
  GetGameSaveServices().ApplyUnitList(list);
  EXPECT_EQ(unit.Unit().GetState(), StreamUnit::kLoaded);
  EXPECT_EQ(GetStreamUnits()[1].GetState(), StreamUnit::kFree) << "listed, but as loading";
  EXPECT_EQ(stray.GetState(), StreamUnit::kUnloading) << "its slot is freed by the next streaming pass";
}

TEST_F(UnitSaveRecordsTest, WithoutASavedStateAUnitLoadsAsAuthored) {
  unit.Light(1).disabled = 1;
  ReloadUnit();
  EXPECT_EQ(unit.Light(1).disabled, 0);
  ShutdownSaveSystem();  // no record at all: nothing is found, nothing breaks
  const uint8_t* record = nullptr;
  size_t size = 0;
  EXPECT_FALSE(GameSavedLightStates().Find(kLitUnitId, record, size));
  uint32_t bytes = 0;
  EXPECT_EQ(GameLevelLoadServices().FindSavedUnitList(kLitUnitId, bytes), nullptr);
  InitSaveSystem();
}

}  // namespace unit_save_records_test
}  // namespace zyn
