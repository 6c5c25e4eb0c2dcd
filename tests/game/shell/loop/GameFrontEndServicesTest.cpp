// The front end's requests reach the game: slot headers come from the save system's slot
// information, load and delete requests join the save manager's queue and its failures answer,
// an in-game save's header copy, a continue restores the loaded save, the benchmark stops, a new
// game preloads the player at its level load, and the installed answers are the
// game's.
#include "game/shell/loop/GameFrontEndServices.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/world/WorldFlags.h"
#include "game/shell/level/LevelChange.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveGameInfo.h"
#include "game/shell/save/SaveLoad.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/save/SaveSlotInfo.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/tracker/MainTrackerStates.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/menus/MenuFlowGlobals.h"
#include "game/ui/menus/UiFrontEndServices.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace zyn {
namespace {

class GameFrontEndServicesTest : public testing::Test {
 protected:
  void SetUp() override { InitSaveSystem(); }
  void TearDown() override { ShutdownSaveSystem(); }

  static void FillSlot(SaveSlotInfo* info, uint16_t year, float percent, bool corrupted) {
    info->Clear();
    info->year = year;
    info->month = 12;
    info->day = 21;
    info->hour = 9;
    info->minute = 5;
    info->fileTimeLow = 7;
    info->fileTimeHigh = 1;
    info->completionPercent = percent;
    info->corrupted = corrupted ? 1 : 0;
  }

  UiFrontEndServices& frontEnd_ = GetGameFrontEndServices();
};

TEST_F(GameFrontEndServicesTest, SlotSummariesComeFromTheSlotInformation) {
  FillSlot(GetSlotInfo(3), 2026, 41.5f, false);
  FillSlot(GetSlotInfo(7), 2025, 0.0f, true);
  FillSlot(GetLastCampInfo(), 2026, 55.0f, false);

  UiFrontEndServices::SaveSummary save;
  ASSERT_TRUE(frontEnd_.SaveSlotSummary(3, &save));
  EXPECT_EQ(save.year, 2026);
  EXPECT_EQ(save.month, 12);
  EXPECT_EQ(save.day, 21);
  EXPECT_EQ(save.hour, 9);
  EXPECT_EQ(save.minute, 5);
  EXPECT_FLOAT_EQ(save.completion, 41.5f);
  EXPECT_EQ(save.timestamp, (uint64_t{1} << 32) | 7u);
  EXPECT_FALSE(save.corrupt);
  ASSERT_TRUE(frontEnd_.SaveSlotSummary(7, &save));
  EXPECT_TRUE(save.corrupt);
  ASSERT_TRUE(frontEnd_.SaveSlotSummary(kCampsiteSaveSlot, &save));
  EXPECT_FLOAT_EQ(save.completion, 55.0f);

  // Empty slots (the 1601 date) and slots outside 1-99 and the campsite hold no save.
  for (int32_t slot : {0, 1, 99, 100, 200, -1}) EXPECT_FALSE(frontEnd_.SaveSlotSummary(slot, &save)) << slot;
}

TEST_F(GameFrontEndServicesTest, ChaptersComeFromTheGlobalUiInformationAndTheirTextIsTheStartPoint) {
  UiFrontEndServices::Chapter chapter;
  EXPECT_EQ(frontEnd_.ChapterCount(), 0) << "no record";
  EXPECT_FALSE(frontEnd_.ChapterAt(0, &chapter));
  packer::GlobalUiInfoSource source;
  source.chapters = {{301, "cine_chaos_beach", "start_beach"}, {302, "harbour", "start_quay"}};
  const ::test::PlacedLayout record(packer::GlobalUiInfoRecord(source));
  GlobalUiInfo::SetCurrent(GlobalUiInfo(record.data(), static_cast<uint32_t>(record.size())));
  EXPECT_EQ(frontEnd_.ChapterCount(), 2);
  ASSERT_TRUE(frontEnd_.ChapterAt(1, &chapter));
  EXPECT_STREQ(chapter.level, "harbour");
  EXPECT_STREQ(chapter.text, "start_quay");
  EXPECT_EQ(chapter.nameTextId, 302);
  for (int32_t index : {-1, 2}) EXPECT_FALSE(frontEnd_.ChapterAt(index, &chapter)) << index;
  GlobalUiInfo::SetCurrent(GlobalUiInfo());

  frontEnd_.SetGameFlowText("start_quay");
  EXPECT_STREQ(GetWorldFlags().startPointName, "start_quay");
  frontEnd_.SetGameFlowText("");
  EXPECT_STREQ(GetWorldFlags().startPointName, "");
}

TEST_F(GameFrontEndServicesTest, AnInGameSaveCopiesTheEntrySlotsHeaderOverTheChosenOne) {
  FillSlot(GetSlotInfo(2), 2026, 30.0f, false);
  frontEnd_.CopySaveHeader(2, 6);
  UiFrontEndServices::SaveSummary save;
  ASSERT_TRUE(frontEnd_.SaveSlotSummary(6, &save));
  EXPECT_FLOAT_EQ(save.completion, 30.0f);
  // Slots outside 1-99 are neither read nor written.
  frontEnd_.CopySaveHeader(2, 0);
  frontEnd_.CopySaveHeader(kCampsiteSaveSlot, 4);
  EXPECT_FALSE(frontEnd_.SaveSlotSummary(4, &save));
}

TEST_F(GameFrontEndServicesTest, LoadsAndDeletesJoinTheSaveManagersQueue) {
  // Without a save manager nothing is queued and nothing failed.
  SaveLoad* const previous = GetSaveLoad();
  SetSaveLoad(nullptr);
  frontEnd_.LoadSaveSlot(2);
  EXPECT_EQ(frontEnd_.QueuedSaveOperation(), 0);
  EXPECT_FALSE(frontEnd_.IsSaveCorrupted());
  EXPECT_FALSE(frontEnd_.IsProfileErrorShown());

  SaveLoad saves;
  SetSaveLoad(&saves);
  frontEnd_.LoadSaveSlot(2);
  EXPECT_EQ(frontEnd_.QueuedSaveOperation(), static_cast<int32_t>(SaveRequestKind::LoadGame));
  frontEnd_.RequestDeleteSave(5);
  EXPECT_EQ(saves.GetQueuedCount(), 2u);
  EXPECT_FALSE(frontEnd_.IsSaveCorrupted());
  SetSaveLoad(previous);
}

TEST_F(GameFrontEndServicesTest, AContinueRestoresTheLoadedSaveAndANewGameLoadsItsLevel) {
  GameFlowState& flow = GetGameFlowState();
  ResetGameFlowState();
  frontEnd_.StartGame(kStartModeContinue);
  EXPECT_EQ(flow.pendingLevelChange, kLevelChangeRestoreSave);
  ResetGameFlowState();
  frontEnd_.RequestReloadLastSave();
  EXPECT_EQ(flow.pendingLevelChange, kLevelChangeRestoreSave);
  ResetGameFlowState();
  frontEnd_.RequestLevelLoad("cine_chaos_beach", kStartModeNewGame);
  EXPECT_EQ(flow.pendingLevelChange, kLevelChangeLoad);
  EXPECT_STREQ(flow.nextLevelName, "cine_chaos_beach");
  ResetGameFlowState();
  // The new game's level is where its player starts.
  PCGameShell shell;
  SetPCGameShell(&shell);
  frontEnd_.RequestLevelLoad("cine_chaos_beach", kStartModeNewGame);
  EXPECT_STREQ(shell.GetCurrentUnitName(), "cine_chaos_beach");
  SetPCGameShell(nullptr);
  ResetGameFlowState();
}

// A continue plays the level unit the loaded save names: its checkpoint's unit list holds the
// unit the list is keyed by, beside the units streamed in around it.
TEST_F(GameFrontEndServicesTest, AContinuePlaysTheLevelUnitTheLoadedSaveWasMadeIn) {
  constexpr uint32_t kLevelUnit = 13;
  struct Unit {
    uint32_t id;
    bool loading;
    const char* name;
  };
  const Unit units[] = {{21, false, "northquay"}, {kLevelUnit, false, "cine_chaos_beach"}, {30, true, "lighthouse"}};
  SavedState& saved = *GetSavedRecord();
  StoreSaveU32(saved.Alloc(kSaveEntryGameInfo, kSaveGameInfoSize), kGameInfoCheckpointValueB, kLevelUnit);
  constexpr uint32_t kHead = 16, kNameAt = 5;
  uint8_t* list = saved.Alloc(kSaveEntryUnitList, kHead + 3 * kUnitListRecordBytes);
  StoreSaveU32(list, 8, kLevelUnit);
  StoreSaveU32(list, 12, 3);
  for (uint32_t i = 0; i < 3; ++i) {
    uint8_t* unit = list + kHead + i * kUnitListRecordBytes;
    StoreSaveU32(unit, 0, units[i].id);
    unit[4] = units[i].loading ? 1 : 0;
    std::snprintf(reinterpret_cast<char*>(unit + kNameAt), kUnitListRecordBytes - kNameAt, "%s", units[i].name);
  }
  PCGameShell shell;
  SetPCGameShell(&shell);
  ResetGameFlowState();
  frontEnd_.StartGame(kStartModeContinue);
  EXPECT_STREQ(GetGameFlowState().nextLevelName, "cine_chaos_beach");
  EXPECT_STREQ(shell.GetCurrentUnitName(), "cine_chaos_beach") << "her start unit";
  EXPECT_EQ(GetGameFlowState().pendingLevelChange, kLevelChangeRestoreSave);

  // Without a named checkpoint the save's list is taken all the same; a list that does not
  // hold its own key's unit leaves the level as it was.
  StoreSaveU32(saved.FindEntryOfType(kSaveEntryGameInfo), kGameInfoCheckpointValueB, 0);
  ResetGameFlowState();
  frontEnd_.StartGame(kStartModeContinue);
  EXPECT_STREQ(GetGameFlowState().nextLevelName, "cine_chaos_beach");
  StoreSaveU32(list, 8, 99);
  ResetGameFlowState();
  frontEnd_.StartGame(kStartModeContinue);
  EXPECT_STREQ(GetGameFlowState().nextLevelName, "");
  SetPCGameShell(nullptr);
  ResetGameFlowState();
}

TEST_F(GameFrontEndServicesTest, ThePauseMenuStopsARunningBenchmark) {
  ResetBenchmark();
  frontEnd_.StopBenchmark();
  EXPECT_EQ(GetBenchmarkState(), kBenchmarkOff);
  SetBenchmarkState(kBenchmarkMeasuring);
  frontEnd_.StopBenchmark();
  EXPECT_EQ(GetBenchmarkState(), kBenchmarkOff);
  ResetBenchmark();
}

TEST_F(GameFrontEndServicesTest, ANewGameMakesTheNextLevelLoadPreloadThePlayer) {
  auto& load = static_cast<StateLoadLevel&>(*GetMainTracker().GetState(MainTracker::kLoadLevel));
  load.preloadPlayer = 0;
  frontEnd_.FlagNewGame();
  EXPECT_EQ(load.preloadPlayer, 1);
}

TEST_F(GameFrontEndServicesTest, InstallingPutsTheGamesAnswersInForce) {
  ScopedService<UiFrontEndServices> restore(UiFrontEndServicesSlot(), GetUiFrontEndServices());
  InstallGameFrontEndServices();
  EXPECT_EQ(&GetUiFrontEndServices(), &GetGameFrontEndServices());
}

}  // namespace
}  // namespace zyn
