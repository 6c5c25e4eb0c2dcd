/*
 * Checks stereo rendering and multi-display setups through the device manager, with fake vendor
 * libraries standing in for the Nvidia and AMD drivers. A test first sets the adapter's vendor and
 * fills in the fake driver's answers, then constructs the manager, whose constructor already
 * probes the adapters, and usually calls Init with the settings under test. Results are read from
 * the manager's settings and adapter list, from the calls the fakes recorded, or from the
 * context's log and back buffer after a frame. The machine description and the loaded vendor
 * libraries are global, so they are reset between tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "engine/render/dx11/AmdDisplayLibrary.h"
#include "engine/render/dx11/NvApi.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/support/FakeVendorLibraries.h"

namespace zyn {
namespace {

using platform::d3d::GetD3DSystem;

constexpr uint32_t kNvidia = 0x10DE;
constexpr uint32_t kAmd = 0x1002;

// The flag switches both full-screen settings together, so false means windowed. Depth is twice
// the strength, a proportion the polling tests depend on.
RenderDeviceSettings StereoSettings(bool exclusive) {
  RenderDeviceSettings settings;
  settings.fullscreen = exclusive;
  settings.exclusiveFullscreen = exclusive;
  settings.fullscreenWidth = 1920;
  settings.fullscreenHeight = 1080;
  settings.stereoEnabled = true;
  settings.stereoDepth = 0.5f;
  settings.stereoStrength = 0.25f;
  return settings;
}

/// One adapter of the vendor with one output listing 1920 x 1080 and the 5760 x 1080 span.
void MakeMachine(uint32_t vendor) {
  // The reset comes first because it would wipe the vendor and modes set below.
  platform::d3d::ResetD3DSystem();
  auto& adapter = GetD3DSystem().adapters[0];
  adapter.vendorId = vendor;
  if (adapter.outputs.empty()) adapter.outputs.push_back(platform::d3d::Output{1, {}});
  // The order matters: tests read the 5760 x 1080 span as modes[1].
  adapter.outputs[0].listedModes = {{1920, 1080, 60, 1}, {5760, 1080, 60, 1}};
}

class PCDX11StereoTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeMachine(0); }
  // The libraries stay loaded beyond a single manager, so they are unloaded here for the next test
  // to probe its own fakes. This runs while the fakes are still installed, since the fixture's
  // members are destroyed only after TearDown.
  void TearDown() override {
    UnloadNvApi();
    UnloadAmdDisplayLibrary();
    platform::d3d::ResetD3DSystem();
  }
  void UseVendor(uint32_t vendor) { GetD3DSystem().adapters[0].vendorId = vendor; }

  ::test::FakeVendorLibraries vendors_;
  // Declared after vendors_, whose address it holds, so that it is destroyed first.
  platform::d3d::ScopedVendorLibraries use_{&vendors_};
};

// Uses no fixture, so no fake libraries are installed. The settings ask for exclusive full screen,
// which rules out windowed mode as the reason stereo stays off.
TEST(PCDX11StereoAbsentTest, WithoutVendorLibrariesEveryFeatureStaysOff) {
  for (uint32_t vendor : {kNvidia, kAmd}) {
    MakeMachine(vendor);
    {
      PCDX11DeviceManager manager(RenderDeviceSettings{});
      RenderDeviceSettings settings = StereoSettings(true);
      ASSERT_TRUE(manager.Init(0, settings));
      EXPECT_EQ(manager.GetStereoMode(&settings), kStereoNone) << vendor;
      // Unavailable stereo does not make the settings invalid: validation succeeds and clears the
      // flag instead.
      EXPECT_TRUE(manager.ValidateSettings(&settings));
      EXPECT_FALSE(settings.stereoEnabled) << vendor;
      EXPECT_FALSE(manager.IsDepthBoundsTestSupported());
      EXPECT_FALSE(manager.HasSurroundModes());
      EXPECT_FALSE(IsAmdDisplayLibraryLoaded());
      EXPECT_TRUE(GetStereoMonitorList().empty());
      EXPECT_EQ(manager.GetDevice()->GetMaximumFrameLatency(), 1u) << vendor;
    }
    // The manager's scope has closed, so nothing still uses the libraries when they are unloaded
    // before the next vendor is tried.
    UnloadNvApi();
    UnloadAmdDisplayLibrary();
  }
  platform::d3d::ResetD3DSystem();
}

TEST_F(PCDX11StereoTest, UnderDriverStereoEachSubFrameIsDrawnPerEyeAndEachEyeCopiedOut) {
  UseVendor(kNvidia);
  vendors_.nvAvailable = true;
  vendors_.nvStereoEnabled = true;
  struct Drawn final : public IRenderDrawable {
    void Draw(uint32_t, IRenderDrawable*) override { ++draws; }
    uint32_t draws = 0;
  } drawable;
  {
    RenderDeviceSettings settings = StereoSettings(false);
    settings.multiCoreFlushMode = 5;  // inline: this thread draws
    PCDX11DeviceManager manager(settings);
    ASSERT_TRUE(manager.Init(0, settings));
    ASSERT_EQ(manager.GetStereoMode(nullptr), kStereoNvidia);
    PCDX11RenderDevice device(&manager, 0, 1280, 720, 4);
    // Cleared after the device is built, so that only eyes selected during the frame are recorded.
    // The copy count just below is a running total, hence the snapshot and the later subtraction.
    vendors_.activeEyes.clear();
    const uint32_t copies = manager.GetImmediateContext()->GetCallCount(platform::d3d::ContextOp::CopySubresourceRegion);
    ASSERT_TRUE(device.BeginFrame(0.0f));
    SceneViewDesc view{};
    view.nearDistance = 1.0f;
    view.farDistance = 100.0f;
    view.fieldOfView = 1.0f;
    view.aspect = 1.0f;
    view.camera.SetIdentity();
    view.passMask = 1u << 1;
    IRenderScene* scene = device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
    ASSERT_NE(scene, nullptr);
    // The drawable's mask has the same bit as the view's passMask, so it takes part in this
    // scene's one pass.
    scene->AddDrawable(&drawable, 1u << 1, false);
    device.EndScene();
    device.EndFrame();
    EXPECT_TRUE(manager.GetStateManager()->IsStereo());
    EXPECT_EQ(drawable.draws, 2u) << "once per eye";
    EXPECT_EQ(vendors_.activeEyes, (std::vector<int32_t>{2, 1})) << "left, then right";
    EXPECT_EQ(manager.GetImmediateContext()->GetCallCount(platform::d3d::ContextOp::CopySubresourceRegion) - copies, 2u)
        << "each eye's image copied to the back buffer";
  }
}

TEST_F(PCDX11StereoTest, NvidiaStereoIsKeptAndItsDriverFollowsTheSettings) {
  UseVendor(kNvidia);
  vendors_.nvAvailable = true;
  vendors_.nvStereoEnabled = true;
  vendors_.nvDepthBounds = true;
  // The rectangles have inclusive right and bottom edges: the first display covers columns 0 to
  // 1919 and the centre one starts at 1920.
  vendors_.surroundViewports[{5760, 1080}] = {{0, 0, 1919, 1079}, {1920, 0, 3839, 1079}, {3840, 0, 5759, 1079}};
  {
    PCDX11DeviceManager manager(RenderDeviceSettings{});
    EXPECT_EQ(vendors_.nvInitializeCalls, 1);  // once per process, though every adapter probes
    RenderDeviceSettings settings = StereoSettings(false);
    ASSERT_TRUE(manager.Init(0, settings));
    EXPECT_TRUE(manager.IsNvidiaStereoEnabled());
    EXPECT_TRUE(manager.IsNvidiaStereoLoaded());
    EXPECT_TRUE(manager.IsDepthBoundsTestSupported());
    PCDX11StateManager* states = manager.GetStateManager();
    vendors_.depthBoundsCalls.clear();
    states->SetDepthBounds(0.0f, 1.0f);  // the whole range while off: no call
    states->SetDepthBounds(0.25f, 0.75f);
    states->SetDepthBounds(0.0f, 1.0f);
    // Three requests give two driver calls: the first leaves an already disabled test alone, the
    // second enables it with 0.25 to 0.75, and the third, being the full range, disables it.
    ASSERT_EQ(vendors_.depthBoundsCalls.size(), 2u);
    EXPECT_TRUE(vendors_.depthBoundsCalls[0].enable);
    EXPECT_EQ(vendors_.depthBoundsCalls[0].minimum, 0.25f);
    EXPECT_FALSE(vendors_.depthBoundsCalls[1].enable) << "turned off again";
    EXPECT_FALSE(states->IsDepthBoundsOn());
    EXPECT_EQ(manager.GetStereoMode(nullptr), kStereoNvidia);
    RenderDeviceSettings copy = settings;
    EXPECT_TRUE(manager.ValidateSettings(&copy));
    EXPECT_TRUE(copy.stereoEnabled);
    EXPECT_TRUE(vendors_.nvActive);
    ASSERT_FALSE(vendors_.separationsSet.empty());
    // The larger of 0.5 and 0.25, times 100, gives 50.
    EXPECT_FLOAT_EQ(vendors_.separationsSet.back(), 50.0f);  // the larger of depth and strength, in percent

    // Full screen at the Surround size gives the centre display.
    RenderDeviceSettings wide = StereoSettings(true);
    wide.fullscreenWidth = 5760;
    ASSERT_TRUE(manager.Init(0, wide));
    EXPECT_TRUE(manager.HasSurroundModes());
    EXPECT_EQ(manager.GetSurroundViewport()->centreLeft, 1920);
    EXPECT_EQ(manager.GetSurroundViewport()->secondFlag, 1);
    // The second Init on the same manager must release the stereo handle of the first, so one is
    // alive here and none once the manager is destroyed.
    EXPECT_EQ(vendors_.nvHandlesAlive, 1);
  }
  EXPECT_EQ(vendors_.nvHandlesAlive, 0);
}

TEST_F(PCDX11StereoTest, PollingFollowsTheDriversSwitchAndKeepsTheProportion) {
  UseVendor(kNvidia);
  vendors_.nvAvailable = true;
  vendors_.nvStereoEnabled = true;
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  ASSERT_TRUE(manager.Init(0, StereoSettings(false)));
  vendors_.nvSeparationPercent = 80.0f;  // the user turned the driver's wheel
  manager.PollStereo();
  EXPECT_FLOAT_EQ(manager.GetSettings()->stereoDepth, 0.8f);
  // Strength scales with depth: 0.25 * 0.8 / 0.5 = 0.4.
  EXPECT_FLOAT_EQ(manager.GetSettings()->stereoStrength, 0.4f);
  EXPECT_EQ(manager.GetStereoNotification().separationChanged, 1);
  EXPECT_FLOAT_EQ(manager.GetStereoNotification().newDepth, 0.8f);

  vendors_.nvActive = false;  // switched off at the driver
  manager.PollStereo();
  EXPECT_FALSE(manager.GetSettings()->stereoEnabled);
  EXPECT_EQ(manager.GetStereoNotification().stateChanged, 1);
  EXPECT_EQ(manager.GetStereoNotification().newState, 0);

  // A zero pair has no proportion: it stays zero instead of becoming NaN.
  vendors_.nvActive = true;
  manager.GetSettings()->stereoDepth = 0.0f;
  manager.GetSettings()->stereoStrength = 0.0f;
  manager.PollStereo();
  // Reactivating the driver also turns the setting back on, so this poll covers the state change
  // and the zero pair together.
  EXPECT_TRUE(manager.GetSettings()->stereoEnabled);
  EXPECT_EQ(manager.GetSettings()->stereoDepth, 0.0f);
  EXPECT_EQ(manager.GetSettings()->stereoStrength, 0.0f);
}

// The saver lambda captures nothing and reaches the list through this function. The list outlives
// a test, so its user clears it first.
std::vector<RenderDeviceSettings>& SavedStereoSettings() {
  static std::vector<RenderDeviceSettings> saved;
  return saved;
}

TEST_F(PCDX11StereoTest, DriverChangesAreSavedOnceEachWhileTheMenuHasNotReadThem) {
  UseVendor(kNvidia);
  vendors_.nvAvailable = true;
  vendors_.nvStereoEnabled = true;
  vendors_.nvActive = true;
  // It matches the 50 percent that a depth of 0.5 stands for, so the first poll sees no difference
  // and must save nothing.
  vendors_.nvSeparationPercent = 50.0f;  // the settings' own separation
  SavedStereoSettings().clear();
  InstallStereoSettingsSaver([](const RenderDeviceSettings& settings) { SavedStereoSettings().push_back(settings); });
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  ASSERT_TRUE(manager.Init(0, StereoSettings(false)));
  manager.PollStereo();
  EXPECT_TRUE(SavedStereoSettings().empty());  // nothing changed

  vendors_.nvSeparationPercent = 80.0f;
  manager.PollStereo();
  // Saving has to depend on whether the settings differ from those last saved, not on the
  // notification byte, which stays set until it is read; otherwise each poll would save again.
  manager.PollStereo();  // the change byte is still set, the settings are the same
  ASSERT_EQ(SavedStereoSettings().size(), 1u);
  EXPECT_FLOAT_EQ(SavedStereoSettings()[0].stereoDepth, 0.8f);
  EXPECT_FLOAT_EQ(SavedStereoSettings()[0].stereoStrength, 0.4f);

  vendors_.nvActive = false;
  manager.PollStereo();
  ASSERT_EQ(SavedStereoSettings().size(), 2u);
  EXPECT_FALSE(SavedStereoSettings()[1].stereoEnabled);
  // The saver is installed globally, so it is removed to keep later tests from calling it.
  InstallStereoSettingsSaver(nullptr);
}

TEST_F(PCDX11StereoTest, AmdOutputsTakeTheirNameStereoKindAndLinkedGpus) {
  UseVendor(kAmd);
  vendors_.linkedGpus = 2;
  vendors_.ShowOddInterleavedMonitor();
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  // Read before Init, because the constructor's probe already fills in the outputs.
  const OutputInfo& output = manager.GetAdapters()[0].outputs[0];
  EXPECT_EQ(output.name, u"Wide (1)");
  EXPECT_EQ(output.interleavedStereoKind, kInterleavedOdd);
  EXPECT_EQ(output.nativeStereoWidth, 1920);
  EXPECT_EQ(output.nativeStereoHeight, 1080);
  RenderDeviceSettings settings = StereoSettings(false);
  ASSERT_TRUE(manager.Init(0, settings));
  EXPECT_EQ(manager.GetLinkedGpuCount(), 2);
  // The frame latency follows the linked GPU count: 2 here, against 1 in the test without vendor
  // libraries.
  EXPECT_EQ(manager.GetDevice()->GetMaximumFrameLatency(), 2u);
  // Interleaved stereo works in a window, so validation keeps the flag, unlike quad-buffer stereo,
  // which needs exclusive full screen.
  EXPECT_EQ(manager.GetStereoMode(&settings), kInterleavedOdd);
  EXPECT_TRUE(manager.ValidateSettings(&settings));
  EXPECT_TRUE(settings.stereoEnabled);
}

TEST_F(PCDX11StereoTest, AmdQuadBufferModesAndEyefinityCentres) {
  UseVendor(kAmd);
  vendors_.adlAvailable = true;
  vendors_.amdExtension = true;
  vendors_.amdStereo = true;
  vendors_.amdStereoModes = {{1920, 1080, 120, 1, 28}, {640, 480, 120, 1, 28}};
  vendors_.amdAdapters = {{3, 0}};
  // Only the second map lists the three targets that the 1 x 3 layout below places, with target 2
  // in the middle column.
  vendors_.amdMaps = {{{1}}, {{1, 2, 3}}};
  vendors_.amdLayout.rows = 1;
  vendors_.amdLayout.columns = 3;
  vendors_.amdLayout.targets = {{1, 0, 0}, {2, 0, 1}, {3, 0, 2}};
  vendors_.amdLayout.nativeModes = {{5760, 1080}};
  vendors_.amdModes = {{5760, 1080, 0}};
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  const AdapterInfo& adapter = manager.GetAdapters()[0];
  ASSERT_EQ(adapter.amdStereoModes.size(), 2u);  // no small-mode filter here
  EXPECT_EQ(adapter.amdStereoModes[1].width, 640);
  const DisplayModeInfo& wide = adapter.outputs[0].modes[1];
  EXPECT_EQ(wide.viewport.centreDisplay, 1);
  // The 5760 columns split over three displays give 1920 each, so the middle one starts at 1920.
  EXPECT_EQ(wide.viewport.centreLeft, 1920);
  EXPECT_EQ(wide.viewport.centreWidth, 1920);
  EXPECT_EQ(wide.viewport.secondFlag, 0);
  RenderDeviceSettings exclusive = StereoSettings(true);
  EXPECT_EQ(manager.GetStereoMode(&exclusive), kStereoAmdQuadBuffer);
  RenderDeviceSettings windowed = StereoSettings(false);
  EXPECT_EQ(manager.GetStereoMode(&windowed), kStereoNone);
  // As with absent libraries, a windowed request passes validation but loses its stereo flag.
  EXPECT_TRUE(manager.ValidateSettings(&windowed));
  EXPECT_FALSE(windowed.stereoEnabled);
}

TEST_F(PCDX11StereoTest, UnderQuadBufferStereoEachEyeLandsAtItsLineWithItsMarks) {
  UseVendor(kAmd);
  vendors_.adlAvailable = true;
  vendors_.amdExtension = true;
  vendors_.amdStereo = true;
  vendors_.amdStereoModes = {{1920, 1080, 120, 1, 28}};
  vendors_.amdAdapters = {{3, 0}};
  // Inside the back buffer, so both eyes' marks can be read back.
  constexpr uint32_t kLine = 540;
  // With a back buffer 1080 lines high, the second eye's image starts halfway down and its lower
  // part falls outside.
  vendors_.amdLineOffset = kLine;
  struct Drawn final : public IRenderDrawable {
    void Draw(uint32_t, IRenderDrawable*) override { ++draws; }
    uint32_t draws = 0;
  } drawable;
  RenderDeviceSettings settings = StereoSettings(true);
  settings.multiCoreFlushMode = 5;  // inline: this thread draws
  settings.highPrecisionTargets = false;
  PCDX11DeviceManager manager(settings);
  ASSERT_TRUE(manager.Init(0, settings));
  ASSERT_EQ(manager.GetStereoMode(nullptr), kStereoAmdQuadBuffer);
  PCDX11RenderDevice device(&manager, 0, 1920, 1080, 4);
  ASSERT_TRUE(device.BeginFrame(0.0f));
  SceneViewDesc view{};
  view.nearDistance = 1.0f;
  view.farDistance = 100.0f;
  view.fieldOfView = 1.0f;
  view.aspect = 1.0f;
  view.camera.SetIdentity();
  view.passMask = 1u << 1;
  IRenderScene* scene = device.BeginScene(&view, nullptr, nullptr, 0, 0, 0);
  ASSERT_NE(scene, nullptr);
  scene->AddDrawable(&drawable, 1u << 1, false);
  device.EndScene();
  // Dropping the log here leaves only the copies made by EndFrame to be compared.
  manager.GetImmediateContext()->ClearLog();
  device.EndFrame();
  EXPECT_EQ(drawable.draws, 2u) << "once per eye";
  std::vector<std::pair<uint32_t, uint32_t>> places;
  for (const auto& call : manager.GetImmediateContext()->GetLog()) {
    // These two arguments are the copy's destination x and y.
    if (call.op == platform::d3d::ContextOp::CopySubresourceRegion) places.emplace_back(call.args[1], call.args[2]);
  }
  // Each eye's image, then its white and transparent black marks: white left on the first
  // eye's top line, right on the second's.
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {{0, 0}, {0, 0}, {1, 0}, {0, kLine}, {0, kLine}, {1, kLine}};
  // The order is part of the check: an eye's marks must follow its image, or the image would cover
  // them.
  EXPECT_EQ(places, expected);
  platform::d3d::Resource* back = device.GetMainContext()->GetBackBuffer();
  ASSERT_NE(back, nullptr);
  const platform::d3d::Subresource* image = back->GetSubresource(0);
  ASSERT_NE(image, nullptr);
  // Reads one four-byte texel by row pitch, so texel(1, 540) lies at 540 * rowPitch + 4. A
  // position outside the stored bytes yields 0.
  const auto texel = [&](uint32_t x, uint32_t y) {
    uint32_t value = 0;
    const size_t at = size_t{y} * image->rowPitch + size_t{x} * sizeof value;
    if (at + sizeof value <= image->bytes.size()) memcpy(&value, image->bytes.data() + at, sizeof value);
    return value;
  };
  // Without this check, a back buffer too short for the second eye would read as 0 and pass for a
  // transparent black mark.
  ASSERT_GT(back->Texture().height, kLine);
  EXPECT_EQ(texel(0, 0), 0xFFFFFFFFu) << "white first-eye mark";
  EXPECT_EQ(texel(1, 0), 0u);
  EXPECT_EQ(texel(0, kLine), 0u);
  EXPECT_EQ(texel(1, kLine), 0xFFFFFFFFu) << "white second-eye mark";
}

TEST_F(PCDX11StereoTest, AMismatchedEyefinityGridSetsNoCentre) {
  UseVendor(kAmd);
  vendors_.adlAvailable = true;
  vendors_.amdAdapters = {{3, 0}};
  vendors_.amdMaps = {{{1, 2, 3}}};
  vendors_.amdLayout.rows = 1;
  vendors_.amdLayout.columns = 3;
  // A 1 x 3 grid needs three placed targets but only two are given, although the map lists all
  // three. The centre must then stay unset, at 0, instead of being worked out from an incomplete
  // grid.
  vendors_.amdLayout.targets = {{1, 0, 0}, {2, 0, 1}};
  vendors_.amdLayout.nativeModes = {{5760, 1080}};
  vendors_.amdModes = {{5760, 1080, 0}};
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  EXPECT_EQ(manager.GetAdapters()[0].outputs[0].modes[1].viewport.centreDisplay, 0);
}

}  // namespace
}  // namespace zyn
