// The game's save services in a playing game: the play clock of the frame timing reaches
// the saves, the benchmark's state blocks them, and instances are found by intro id and
// handle through the instance table, and a slot's information names the single player's
// region.
#include "game/shell/loop/GameSaveServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/player/records/PlayerList.h"
#include "game/player/regions/RegionManager.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/save/SaveBytes.h"
#include "game/shell/save/SaveFiles.h"
#include "game/shell/save/SaveGameInfo.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/save/SaveSystem.h"
#include "game/shell/save/SavedState.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/timing/FrameTiming.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/ui/menus/MenuFlowGlobals.h"
#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "tests/game/shell/save/SaveTestSupport.h"
#include "tests/game/shell/timing/ScriptedFrameClock.h"
#include "tests/game/ui/menus/MenuStateFakes.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

using ::test::g_nowMicroseconds;
using ::test::ScriptedClock;

class GameSaveServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallGameSaveServices();  // as game initialisation does; `restore` puts the fake back
    ResetGameFlowState();
    ResetFrameHistory();
    GetMainTracker().currentState = MainTracker::kPlayGame;
    g_nowMicroseconds = 1'000'000;
    SetFrameTimingClock(&ScriptedClock);
    UpdateFrameTiming();  // the first frame only sets the last frame time
  }
  void TearDown() override {
    SetFrameTimingClock(nullptr);
    GetMainTracker().currentState = MainTracker::kNone;
    ResetGameFlowState();
    ResetBenchmark();
  }

  // Plays `count` frames of 30 Hz.
  void Play(int count) {
    for (int i = 0; i < count; ++i) {
      g_nowMicroseconds += kFixedStepMicroseconds;
      UpdateFrameTiming();
    }
  }

  ::test::SaveFixture world;
  ScopedService<SaveServices> restore{SaveServicesSlot(), SaveServicesSlot().Get()};
};

// A checkpoint saved while the game plays holds the seconds the play clock ran, in the
// file as read back.
TEST_F(GameSaveServicesTest, ASavedCheckpointHoldsTheRealPlayTime) {
  ResetSavedState(false);
  Play(30 * 75);  // 75 s of play
  const uint64_t seconds = GetGameFlowState().gameMicroseconds / 1'000'000;
  ASSERT_GE(seconds, 74u);
  EXPECT_EQ(GetSaveServices().GetPlayClockMicroseconds(), GetGameFlowState().gameMicroseconds);

  RequestGameSave();
  ProcessPendingSaves();
  world.RunQueue();
  const std::string stream = ::test::ReadFile(world.remote.Folder() + "save1.dat");
  ASSERT_FALSE(stream.empty());
  std::vector<uint8_t> bytes(kGameFileBytes);
  ASSERT_TRUE(DecompressSaveBytes(reinterpret_cast<const uint8_t*>(stream.data()), static_cast<uint32_t>(stream.size()),
                                  bytes.data(), kGameFileBytes));
  auto read = std::make_unique<SavedState>();  // a megabyte and more: not on the stack
  memcpy(&read->stored, bytes.data(), sizeof(read->stored));
  const uint8_t* info = read->FindEntryOfType(kSaveEntryGameInfo);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(LoadSaveU32(info, kGameInfoPlayTime), seconds);

  // A load puts the play clock back where the save was.
  Play(30 * 10);
  world.saveLoad.QueueGameLoad(1);
  world.RunQueue();
  EXPECT_EQ(GetGameFlowState().gameMicroseconds, seconds * 1'000'000);
}

TEST_F(GameSaveServicesTest, ARunningBenchmarkIsSeenByTheSaves) {
  EXPECT_FALSE(GetSaveServices().IsBenchmarkActive());
  SetBenchmarkState(kBenchmarkMeasuring);
  EXPECT_TRUE(GetSaveServices().IsBenchmarkActive());
  SetBenchmarkState(kBenchmarkOff);
  EXPECT_FALSE(GetSaveServices().IsBenchmarkActive());
}

// A chapter replayed from the chapter select queues no game save, profile save or delete.
TEST_F(GameSaveServicesTest, AChapterReplayQueuesNoSaveAndNoDelete) {
  ChapterReplayActive = true;
  EXPECT_TRUE(GetSaveServices().IsReplayingChapter());
  world.saveLoad.QueueGameSave(false);
  world.saveLoad.QueueProfileSave();
  world.saveLoad.QueueSlotDelete(3);
  EXPECT_EQ(world.saveLoad.GetQueuedCount(), 0u);
  ChapterReplayActive = false;
  world.saveLoad.QueueGameSave(false);
  world.saveLoad.QueueProfileSave();
  world.saveLoad.QueueSlotDelete(3);
  EXPECT_EQ(world.saveLoad.GetQueuedCount(), 3u);
  world.RunQueue();
}

// RunWhenInstanceExists runs at once for a live instance and otherwise waits for the
// instance's birth; its owner is named by handle, so a removed owner gets null.
// A game save goes to the slot the player chose (the first without a profile).
TEST_F(GameSaveServicesTest, AGameSaveGoesToTheProfilesSlot) {
  EXPECT_EQ(GetSaveServices().GetCurrentProfileSlot(), 1u);
  PlayerProfileManager::Create();
  PlayerProfileManager::GetCurrentProfile().SetSaveSlot(7);
  EXPECT_EQ(GetSaveServices().GetCurrentProfileSlot(), 7u);
  world.saveLoad.QueueGameSave(false);
  EXPECT_EQ(world.saveLoad.GetQueuedCount(), 1u);
  world.RunQueue();
  EXPECT_TRUE(world.remote.FileExists("save7.dat"));
  EXPECT_FALSE(world.remote.FileExists("save1.dat"));
  PlayerProfileManager::Destroy();
}

// A screen that counts the save system's notices.
class SavesShownScreen final : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;
  void OnSaveOperationDone() override { ++notices; }
  int notices = 0;
};

// The save system's notices reach the screen on show, and nothing without one.
TEST_F(GameSaveServicesTest, FinishedSavesDeletesAndSlotChecksTellTheScreenOnShow) {
  world.saveLoad.QueueSlotDelete(3);
  world.RunQueue();  // no menu states yet: nothing to tell
  test::ScriptedMenuHost host;
  UiMenuStateManagerImpl states(host);
  auto owned = std::make_unique<SavesShownScreen>(kMenuStateSelectSaveSlot, -1, nullptr);
  SavesShownScreen& screen = *owned;
  states.SetState(std::move(owned));
  world.saveLoad.QueueSlotDelete(3);
  world.RunQueue();
  EXPECT_EQ(screen.notices, 0) << "the screen is not on show";
  states.PushState(kMenuStateSelectSaveSlot, 0.0f);
  states.Update();
  world.saveLoad.QueueSlotDelete(3);
  world.saveLoad.QueueProfileSave();
  world.RunQueue();
  EXPECT_EQ(screen.notices, 2) << "one for each finished request";
  world.saveLoad.QueueSlotChecks();  // nothing stored: done at once
  EXPECT_EQ(screen.notices, 3);
}

TEST_F(GameSaveServicesTest, InstancesAreFoundByIntroIdAndWaitedFor) {
  ::test::InstanceWorld world;
  Instance& owner = world.Add(10);
  static std::vector<std::pair<Instance*, Instance*>> calls;
  calls.clear();
  const auto record = [](Instance* from, Instance* born, uintptr_t) { calls.emplace_back(from, born); };

  RunWhenInstanceExists(&owner, 10, record, 0);  // exists: now
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].second, &owner);
  RunWhenInstanceExists(&owner, 20, record, 0);  // not yet: deferred
  EXPECT_EQ(calls.size(), 1u);
  Instance& awaited = world.Add(20);
  OnInstanceBorn(&awaited);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1], std::make_pair(&owner, &awaited));
  const SaveInstanceHandle handle = GetSaveServices().GetInstanceHandle(&owner);
  EXPECT_EQ(GetSaveServices().ResolveInstanceHandle(handle), &owner);
  FreeInstanceSlot(awaited.handle.slotIndex);
  FreeInstanceSlot(owner.handle.slotIndex);
  EXPECT_EQ(GetSaveServices().ResolveInstanceHandle(handle), nullptr);
}

// A slot's information names the region of the unit the single player stands in, 0 in a unit of
// no region the game-flow data holds; without a player the slot keeps region 0.
TEST_F(GameSaveServicesTest, TheSlotInformationNamesTheRegionHerUnitCarries) {
  constexpr int32_t kCoast = 11;
  constexpr uint32_t kCoastKey = 0x10, kUnknownKey = 0x77;
  struct Case {
    const char* what;
    bool player;
    uint32_t unitKey;
    uint32_t region;
  };
  const Case cases[] = {
      {"no player", false, kCoastKey, 0},
      {"in the coast", true, kCoastKey, kCoastKey},
      {"in a unit whose region the game does not hold", true, kUnknownKey, 0},
  };
  RegionDataRecord regions[1] = {};
  regions[0].key = kCoastKey;
  RegionManager::Create();
  RegionManager::GetInstance().InitFromGameFlow(regions, 1);
  for (const Case& c : cases) {
    packer::UnitSource source;
    source.unitId = kCoast;
    source.regionKey = c.unitKey;
    const ::test::LowPlacedLayout data(packer::LayOutUnitData(source));
    ResetStreamUnits();
    StreamUnit& unit = GetStreamUnits()[0];
    unit.unitId = kCoast;
    unit.state = StreamUnit::kLoaded;
    unit.unitData = data.As<UnitData>(0);
    ::test::InstanceWorld instances;
    Instance& hero = instances.Add(7);
    CreateStreamComponent(hero)->currentUnitId = kCoast;
    GetPlayerList().Clear();
    if (c.player) GetPlayerList().CreatePlayer(hero);
    EXPECT_EQ(GetSaveServices().HasPlayer(), c.player) << c.what;
    FillSlotInfo();
    const SaveSlotInfo* info = GetSlotInfo(GetSaveServices().GetCurrentProfileSlot());
    ASSERT_NE(info, nullptr) << c.what;
    EXPECT_EQ(info->region, c.region) << c.what;
    GetPlayerList().Clear();
    ResetStreamUnits();
  }
  RegionManager::Create();
}

}  // namespace
}  // namespace zyn
