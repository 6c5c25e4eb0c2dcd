/*
 * Checks how the program picks Direct3D 9 or 11, makes the device and lets the managers go, over a
 * simulated Direct3D system whose abilities a test sets. The order is: install the back ends,
 * choose, initialise, report, shut down. Choosing acquires the managers and records the choice,
 * and reporting drops the one not chosen. Shutdown releases what is still held and clears the
 * choice. The managers, the choice and the simulated system are shared by the process, so the
 * fixture resets them around its tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "platform/d3d/D3DSystem.h"
#include "tests/game/shell/settings/SettingsTestSupport.h"
#include "tests/game/shell/startup/RenderApiTestSupport.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

class RenderApiChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override { ::test::UseStandardDesktop(); }
  // The managers go first, because they were built on the simulated system that is then reset.
  void TearDown() override {
    ShutdownRenderDeviceManagers();
    platform::d3d::ResetD3DSystem();
  }
};

TEST_F(RenderApiChoiceTest, TheChoiceFollowsRenderApiAndWhatTheMachineCanSetUp) {
  struct Case {
    const char* name;
    bool d3d9;
    bool d3d11;
    uint32_t featureLevel;
    // How many device creations are to fail. With 1, the probe for Direct3D 11 fails and the
    // choice falls back to 9 if the machine has it.
    int32_t failedCreations;  // a probe device that cannot be made
    bool allow;
    int32_t renderApi;
    // Whether a manager could be chosen at all. The choice still reads Direct3D 9 when this is
    // false, so the choice alone does not tell that a device can be made.
    bool usable;
    int32_t choice;
    // The setting is rewritten to 0 when the API it asks for can't be used, such as 11 without
    // Direct3D 11 or 9 without Direct3D 9. A value of 10 is kept when Direct3D 11 is chosen for
    // it.
    int32_t renderApiAfter;
    bool dx11Available;
  } cases[] = {
      {"both, no preference", true, true, platform::d3d::kFeatureLevel11_0, 0, true, 0, true, kRenderApiChoiceD3D11, 0, true},
      {"both, 9 asked", true, true, platform::d3d::kFeatureLevel11_0, 0, true, 9, true, kRenderApiChoiceD3D9, 9, true},
      {"both, 10 asked", true, true, platform::d3d::kFeatureLevel11_0, 0, true, 10, true, kRenderApiChoiceD3D11, 10, true},
      {"11 not allowed", true, true, platform::d3d::kFeatureLevel11_0, 0, false, 11, true, kRenderApiChoiceD3D9, 0, false},
      {"10 not allowed", true, true, platform::d3d::kFeatureLevel11_0, 0, false, 10, true, kRenderApiChoiceD3D9, 0, false},
      {"no Direct3D 11", true, false, platform::d3d::kFeatureLevel11_0, 0, true, 11, true, kRenderApiChoiceD3D9, 0, false},
      {"no Direct3D 9, 9 asked", false, true, platform::d3d::kFeatureLevel11_0, 0, true, 9, true, kRenderApiChoiceD3D11, 0, true},
      {"level 10_1 hardware, 11 asked", true, true, platform::d3d::kFeatureLevel10_1, 0, true, 11, true, kRenderApiChoiceD3D11, 11, true},
      {"no probe device: back to 9", true, true, platform::d3d::kFeatureLevel11_0, 1, true, 11, true, kRenderApiChoiceD3D9, 0, false},
      {"no probe device, no 9", false, true, platform::d3d::kFeatureLevel11_0, 1, true, 0, false, kRenderApiChoiceD3D9, 0, false},
      {"nothing", false, false, platform::d3d::kFeatureLevel11_0, 0, true, 0, false, kRenderApiChoiceD3D9, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Abilities set for one case would otherwise carry over to the next. The managers were already
    // shut down at the end of the previous pass.
    platform::d3d::ResetD3DSystem();
    platform::d3d::D3DSystem& system = platform::d3d::GetD3DSystem();
    system.d3d9Available = c.d3d9;
    system.d3d11Available = c.d3d11;
    system.adapters[0].featureLevel = c.featureLevel;
    system.failedDeviceCreations = c.failedCreations;
    EXPECT_EQ(::test::ChooseRenderApiAs(c.allow, c.renderApi), c.usable);
    EXPECT_EQ(GetRenderApiChoice(), c.choice);
    EXPECT_EQ(IsDX11Available(), c.dx11Available);
    // A manager is current exactly when the choice was usable.
    EXPECT_EQ(GetDeviceManager() != nullptr, c.usable);
    if (c.choice == kRenderApiChoiceD3D11) {
      EXPECT_EQ(GetDeviceManager(), GetPCDX11DeviceManager());
    }
    if (c.choice == kRenderApiChoiceD3D9) {
      // In the rows where nothing is usable, both sides are null.
      EXPECT_EQ(GetDeviceManager(), GetPCDeviceManager());
    }
    // The choice is made a second time with a settings object of the test's own, to see what is
    // written back to it. It needs a fresh start: managers shut down and back ends installed
    // again.
    RenderDeviceSettings settings;
    settings.renderApi = c.renderApi;
    ShutdownRenderDeviceManagers();
    InstallRenderDeviceManagers();
    // Set again, since the first choice may have used up the failure; without it the probe could
    // succeed here and keep a different renderApi.
    system.failedDeviceCreations = c.failedCreations;
    ChooseRenderApi(c.allow, &settings, false);
    EXPECT_EQ(settings.renderApi, c.renderApiAfter);
    ShutdownRenderDeviceManagers();
  }
}

// A test's own back ends: the program's managers, the defaults counted.
int g_defaultsApplied = 0;
RenderBackEnds CountingBackEnds() {
  // The Direct3D 9 entries are null, so only Direct3D 11 can be chosen with these back ends.
  return RenderBackEnds{{nullptr, nullptr, nullptr},
                        {[](const RenderDeviceSettings& s) -> IPCDeviceManager* { return AcquirePCDX11DeviceManager(s); },
                         &ReleasePCDX11DeviceManager, [] { return 0u; }},
                        [](RenderDeviceSettings* settings) {
                          ++g_defaultsApplied;
                          settings->fullscreenWidth = 1280;
                          settings->fullscreenHeight = 720;
                        },
                        nullptr};
}

TEST_F(RenderApiChoiceTest, HardwareDefaultsComeWhenAskedAndARateOf0TakesTheModesFirstRate) {
  // 1280 x 720 is listed with 75 before 60, and 1920 x 1080 with 60 alone, so the rate found tells
  // both which mode was looked up and that its first entry was taken.
  platform::d3d::GetD3DSystem().adapters[0].outputs[0].listedModes = {
      {1920, 1080, 60, 1}, {1280, 720, 75, 1}, {1280, 720, 60, 1}};
  InstallRenderBackEnds(CountingBackEnds());
  g_defaultsApplied = 0;
  RenderDeviceSettings settings;
  settings.fullscreenWidth = 1920;
  settings.fullscreenHeight = 1080;
  ASSERT_TRUE(ChooseRenderApi(true, &settings, false));
  EXPECT_EQ(g_defaultsApplied, 0);
  EXPECT_EQ(settings.fullscreenRefreshRate, 60);
  settings.fullscreenRefreshRate = 0;
  // The defaults must be applied before the rate is looked up. They change the mode to 1280 x 720,
  // whose first rate is 75; looking it up earlier would give 60.
  ASSERT_TRUE(ChooseRenderApi(true, &settings, true));
  EXPECT_EQ(g_defaultsApplied, 1);
  EXPECT_EQ(settings.fullscreenWidth, 1280);
  EXPECT_EQ(settings.fullscreenRefreshRate, 75) << "the first rate of the mode the defaults chose";
  // No listed mode has this rate, yet choosing keeps it, because only a rate of 0 is filled in.
  settings.fullscreenRefreshRate = 85;
  ASSERT_TRUE(ChooseRenderApi(true, &settings, false));
  EXPECT_EQ(settings.fullscreenRefreshRate, 85) << "a rate given is left to validation";
  EXPECT_EQ(GetPCDX11DeviceManager()->references, 1) << "each back end is held once however often it chooses";
}

TEST_F(RenderApiChoiceTest, InitMakesTheChosenManagersDeviceAndTheReportDropsTheOtherManager) {
  ::test::TempFolder folder;
  ::test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  // The state folder is set first, so that the log is opened inside the temporary folder.
  OpenLog();
  RenderDeviceSettings settings;
  EXPECT_FALSE(InitRenderDeviceManager(0, settings)) << "no choice yet";
  ASSERT_TRUE(::test::ChooseRenderApiAs(true));
  // Both managers exist after the choice, so the report has one to drop.
  ASSERT_NE(GetPCDeviceManager(), nullptr);
  ASSERT_TRUE(InitRenderDeviceManager(0, settings));
  EXPECT_EQ(GetDeviceManager()->GetStatus(), kDeviceStatusCreated);
  ReportRenderApi();
  EXPECT_EQ(GetPCDeviceManager(), nullptr);
  EXPECT_NE(GetPCDX11DeviceManager(), nullptr);
  EXPECT_EQ(RenderMode, kRenderModeD3D11);
  ShutdownRenderDeviceManagers();

  // The second round asks for Direct3D 9, so the manager dropped is now the other one. The
  // shutdown before it cleared the first choice.
  ASSERT_TRUE(::test::ChooseRenderApiAs(true, kRenderApiD3D9));
  ASSERT_TRUE(InitRenderDeviceManager(0, settings));
  EXPECT_EQ(GetPCDeviceManager()->GetStatus(), kD3D9StatusCreated);
  ReportRenderApi();
  EXPECT_EQ(GetPCDX11DeviceManager(), nullptr);
  EXPECT_EQ(RenderMode, kRenderModeD3D9);
  char path[4096];
  // The path is taken while the log is open, and the log is closed before it is read so that its
  // last lines are in the file.
  ASSERT_TRUE(GetLogFilePath(path, sizeof(path)));
  CloseLog();
  const std::string log = ::test::ReadFile(path);
  const size_t eleven = log.find("[Render] Using DirectX 11");
  ASSERT_NE(eleven, std::string::npos);
  // Searching from the first message onwards also proves their order: the Direct3D 9 line must
  // come after the Direct3D 11 one.
  EXPECT_NE(log.find("[Render] Using DirectX 9", eleven), std::string::npos);
}

// Back ends that record the shutdown's steps.
std::vector<std::string> g_steps;
// The releases are noted and then really carried out, so the managers do go. The defaults entry is
// null, which is why the test using these back ends passes false for applying them.
RenderBackEnds RecordingBackEnds() {
  return RenderBackEnds{
      {[](const RenderDeviceSettings& s) -> IPCDeviceManager* { return AcquirePCDeviceManager(s); },
       [] {
         g_steps.push_back("release 9");
         ReleasePCDeviceManager();
       },
       [] { return 0u; }},
      {[](const RenderDeviceSettings& s) -> IPCDeviceManager* { return AcquirePCDX11DeviceManager(s); },
       [] {
         g_steps.push_back("release 11");
         ReleasePCDX11DeviceManager();
       },
       [] { return 0u; }},
      nullptr,
      [] { g_steps.push_back("unload vendor libraries"); }};
}

TEST_F(RenderApiChoiceTest, ShutdownReleasesBothManagersThenUnloadsTheVendorLibraries) {
  InstallRenderBackEnds(RecordingBackEnds());
  g_steps.clear();
  RenderDeviceSettings settings;
  ASSERT_TRUE(ChooseRenderApi(true, &settings, false));
  ShutdownRenderDeviceManagers();
  EXPECT_EQ(g_steps, (std::vector<std::string>{"release 9", "release 11", "unload vendor libraries"}));
  g_steps.clear();
  // The shutdown cleared the choice but not the installed back ends, so choosing again needs no
  // new installation.
  ASSERT_TRUE(ChooseRenderApi(true, &settings, false));
  ReportRenderApi();
  ShutdownRenderDeviceManagers();
  EXPECT_EQ(g_steps, (std::vector<std::string>{"release 9", "release 11", "unload vendor libraries"}))
      << "the report released the Direct3D 9 manager; the shutdown releases only what is held";
  EXPECT_EQ(std::count(g_steps.begin(), g_steps.end(), "release 9"), 1);
}

TEST_F(RenderApiChoiceTest, ShutdownReleasesBothManagersAndUndoesTheChoice) {
  ASSERT_TRUE(::test::ChooseRenderApiAs(true));
  // Chosen twice on purpose: one shutdown must still release both managers, which would fail if
  // the second choice had taken another reference.
  ASSERT_TRUE(::test::ChooseRenderApiAs(true));
  ASSERT_NE(GetPCDeviceManager(), nullptr);
  ASSERT_NE(GetPCDX11DeviceManager(), nullptr);
  ShutdownRenderDeviceManagers();
  EXPECT_EQ(GetPCDeviceManager(), nullptr);
  EXPECT_EQ(GetPCDX11DeviceManager(), nullptr) << "its worker has ended";
  EXPECT_EQ(GetDeviceManager(), nullptr);
  EXPECT_EQ(GetRenderApiChoice(), kRenderApiChoiceNone);
  ShutdownRenderDeviceManagers();  // again: nothing left to release
  EXPECT_EQ(GetDeviceManager(), nullptr);
}

}  // namespace
}  // namespace zyn
