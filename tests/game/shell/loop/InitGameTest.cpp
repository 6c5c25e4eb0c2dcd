// What game initialisation leaves behind: the game-wide managers, the records it clears,
// the hooks it installs, the debug font of the general bank, and the shader library
// request that depends on the data having one.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <new>

#include "engine/core/memory/MemorySystem.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/text/DebugText.h"
#include "engine/resource/ResolveLoader.h"
#include "engine/world/WorldLayer.h"
#include "game/components/GameplayLayer.h"
#include "game/player/PlayerHooks.h"
#include "game/player/records/PlayerLevelSteps.h"
#include "game/shell/data/GeneralBank.h"
#include "game/shell/input/Input.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/scenario/ScenarioManagerRecord.h"
#include "game/shell/telemetry/GameMetrics.h"
#include "game/shell/tracker/MainTracker.h"
#include "online/BalancingTool.h"
#include "online/Leaderboards.h"
#include "online/OLAPI.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/support/RecordingSets.h"
#include "tests/support/TempFolder.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace zyn {
namespace {

class InitGameTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", config.Path().c_str(), 1);
    ::test::ForgetOncePerProcessState();
    ResetGameFlowState();
    GetMainTracker().Reset();
    SetPCGameShell(&shell);
  }
  void TearDown() override {
    GetMainTracker().Reset();
    SetPCGameShell(nullptr);
    Input::Shutdown();
    ::test::ForgetOncePerProcessState();
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
  }

  ::test::TempFolder config;
  ::test::LoopLayers layers;
  ::test::RecordingPlatform platform;
  PCGameShell shell{&platform};
  // StartGame installs the game's save services for good: put back what was in force.
  ScopedService<SaveServices> keepSaveServices{SaveServicesSlot(), SaveServicesSlot().Get()};
};

TEST_F(InitGameTest, LeavesTheManagersTheClearedRecordsAndTheHooks) {
  GetScenarioManagerRecord() = {&platform, 7};
  ASSERT_TRUE(StartGame(0));

  EXPECT_NE(CollectibleRegions::GetInstance(), nullptr);
  EXPECT_NE(Leaderboards::GetManager(), nullptr);
  EXPECT_NE(GetBalancingTool(), nullptr);
  EXPECT_EQ(GetScenarioManagerRecord().scriptObject, nullptr);
  EXPECT_EQ(GetScenarioManagerRecord().unitId, -1);

  ASSERT_NE(GameMetrics::GetRoundStartListener(), nullptr);
  EXPECT_EQ(GameMetrics::GetPendingUnitStats().unitId, -1);
  EXPECT_EQ(GameMetrics::GetPendingUnitStats().time, GetGameFlowState().gameMicroseconds);
  // The save code reads the game's play clock, not the least services' 0.
  GetGameFlowState().gameMicroseconds = 42'000'000;
  EXPECT_EQ(GetSaveServices().GetPlayClockMicroseconds(), 42'000'000u);

  EXPECT_EQ(layers.world.instanceByName, &FindHudInstanceByName);
  EXPECT_EQ(layers.world.playerInstance, &FindPlayerInstance);
  ASSERT_NE(layers.world.levelStartMarkerHook, nullptr);
  const uint32_t markers = GetGameplayLayerState().levelStartMarkers;
  layers.world.levelStartMarkerHook();
  EXPECT_EQ(GetGameplayLayerState().levelStartMarkers, markers + 1);
}

TEST_F(InitGameTest, DebugTextTakesTheFontTheGeneralBankNames) {
  // Font data sits in the game heap, whose addresses fit the record's 32-bit words.
  auto* glyphs = new (GameHeap().Alloc(sizeof(DebugGlyph), kMemDebug)) DebugGlyph{'a', 6.0f, 0.0f, 0.0f};
  auto* page = new (GameHeap().Alloc(sizeof(NullRenderTexture), kMemDebug)) NullRenderTexture(64, 64);
  auto* record = new (GameHeap().Alloc(sizeof(DebugFontRecord), kMemDebug))
      DebugFontRecord{page, page, 16.0f, 1u, glyphs, 1.0f, 1.0f, 1.0f, 1.0f, 0u, 0.0f};
  SetGeneralBankDebugFont(record);
  ASSERT_TRUE(StartGame(0));
  EXPECT_NE(DebugText::GetFont(), nullptr);

  SetGeneralBankDebugFont(nullptr);
  Input::Shutdown();
  ::test::ForgetOncePerProcessState();
  GetMainTracker().Reset();
  ASSERT_TRUE(StartGame(0));
  EXPECT_EQ(DebugText::GetFont(), nullptr);  // a bank without a font: prints do nothing

  GameHeap().Free(record);
  page->~NullRenderTexture();
  GameHeap().Free(page);
  GameHeap().Free(glyphs);
}

TEST_F(InitGameTest, ShaderLibraryIsRequestedOnlyWhenTheDataHasOne) {
  zyn::test::MemoryFileSystem files;
  zyn::test::ScopedTopFileSystem top(&files);
  InitResolve("pc-w\\");
  SetShellDataPath("pc-w\\");
  InitGame(0);
  EXPECT_EQ(FindResolveObject("pc-w\\shaderlib.drm"), nullptr);  // skipped without a message

  files.Add("pc-w\\shaderlib.drm", packer::WriteSectionFile({}));
  Input::Shutdown();
  ::test::ForgetOncePerProcessState();
  GetMainTracker().Reset();
  InitGame(0);
  ResolveObject* library = FindResolveObject("pc-w\\shaderlib.drm");
  ASSERT_NE(library, nullptr);
  files.Sync();
  EXPECT_TRUE(IsResolveLoaded(library));
  ResolveRelease(&library);
  SetShellDataPath("");
}

}  // namespace
}  // namespace zyn
