/*
 * Drives the Direct3D 9 device manager against a simulated D3D system whose adapters, lost state
 * and failures the tests set through one global object. Acquiring the manager describes the
 * adapters; applying settings then validates them and creates, resets or recreates the device, and
 * the lost-device check and the recovery call bring it back. Recording resources write their
 * callbacks to one shared list, so a test can tell a reset from a recreation by the calls and
 * their order. Changes to an adapter's description data show up after a new acquisition or when
 * the manager describes the adapters again.
 */
#include "engine/render/dx9/PCDeviceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/render/dx9/PCInternalResource.h"
#include "engine/render/models/LevelOfDetailScales.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/processor/PortableMath.h"
#include "tests/engine/render/dx9/RecordingInternalResource.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

using platform::d3d::Call9;
using platform::d3d::GetD3DSystem;

constexpr uint32_t kNvidia = 0x10DE;
constexpr uint32_t kRenderStateAdaptiveTessY = 181;

class PCDeviceManagerTest : public ::testing::Test {
 protected:
  // The D3D system and the call list are shared by the whole process, so both are put back before
  // the adapter gets its modes. The larger mode lists 75 Hz before 60 Hz, and the validation tests
  // depend on these two sizes.
  void SetUp() override {
    platform::d3d::ResetD3DSystem();
    RecordedResourceCalls().clear();
    auto& adapter = GetD3DSystem().adapters[0];
    adapter.modes9 = {{800, 600, 60}, {1920, 1080, 75}, {1920, 1080, 60}};
  }
  // The manager goes first, while the system its device came from is still as the test left it;
  // the failures and the system are reset after that.
  void TearDown() override {
    ReleaseAll();
    platform::d3d::ClearInjectedFailures();
    platform::d3d::ResetD3DSystem();
  }
  // Counts successful acquisitions, since a null result leaves no reference to give back.
  PCDeviceManager* Acquire() {
    PCDeviceManager* manager = AcquirePCDeviceManager(RenderDeviceSettings{});
    if (manager != nullptr) ++held_;
    return manager;
  }
  // Gives back the references taken through `Acquire`. Tests also call it midway, because the next
  // acquisition then describes the adapters afresh.
  void ReleaseAll() {
    for (; held_ > 0; --held_) ReleasePCDeviceManager();
  }
  // Asks for both flags, as exclusive mode is what makes size and refresh rate matter.
  static RenderDeviceSettings Exclusive(uint16_t width, uint16_t height, uint8_t rate) {
    RenderDeviceSettings settings;
    settings.fullscreen = true;
    settings.exclusiveFullscreen = true;
    settings.fullscreenWidth = width;
    settings.fullscreenHeight = height;
    settings.fullscreenRefreshRate = rate;
    return settings;
  }
  static RenderDeviceSettings Windowed() {
    RenderDeviceSettings settings;
    settings.fullscreen = false;
    return settings;
  }
  static platform::d3d::Device9* Device(PCDeviceManager* manager) { return manager->GetDevice(); }

  int held_ = 0;
};

// The log the manager writes during a scope, read back at its end.
class LogCapture {
 public:
  // `folder_` is declared before `state_` and so exists when its path is read here. The variable
  // must be set before the log is opened, or the log would land in the user's own state folder.
  LogCapture() : state_("XDG_STATE_HOME", folder_.Path().c_str()) { OpenLog(); }
  // Takes the path, closes the log so that its text is in the file, and then reads it. The log
  // stays closed afterwards, so a capture is read once, after the steps it should cover. Without a
  // path the result is empty.
  std::string Text() {
    char path[4096];
    if (!GetLogFilePath(path, sizeof(path))) return {};
    CloseLog();
    return ::test::ReadFile(path);
  }

 private:
  ::test::TempFolder folder_;
  ::test::ScopedEnv state_;
};

TEST_F(PCDeviceManagerTest, AdaptersAreNamedNumberedOnlyWhenThereAreSeveralAndUnreadableOnesAreLeftOut) {
  PCDeviceManager* manager = Acquire();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetAdapters()[0].name, GetD3DSystem().adapters[0].description);
  ReleaseAll();

  auto& adapters = GetD3DSystem().adapters;
  // Passing an element of the vector to its own `push_back` is allowed, even when the vector has
  // to grow.
  adapters.push_back(adapters[0]);
  adapters.push_back(adapters[0]);
  adapters[0].description = "First";
  adapters[1].description = "Second";
  // The third adapter can't report its caps and is dropped. Two remain, which is still several, so
  // the names carry numbers.
  adapters[2].capsReadable9 = false;
  manager = Acquire();
  ASSERT_EQ(manager->GetAdapterCount(), 2);
  EXPECT_EQ(manager->GetAdapters()[0].name, "First (1)");
  EXPECT_EQ(manager->GetAdapters()[1].name, "Second (2)");
  ReleaseAll();

  // Three separate ways to end up without a manager follow: identifiers that can't be read, an
  // empty adapter list, and no Direct3D 9 at all. The reset in between brings the adapters back,
  // so that the last case fails for its own reason.
  for (auto& adapter : adapters) adapter.identifierReadable9 = false;
  EXPECT_EQ(Acquire(), nullptr) << "no adapter record: no manager";
  EXPECT_EQ(GetPCDeviceManager(), nullptr);
  GetD3DSystem().adapters.clear();
  EXPECT_EQ(Acquire(), nullptr);
  platform::d3d::ResetD3DSystem();
  GetD3DSystem().d3d9Available = false;
  EXPECT_EQ(Acquire(), nullptr);
}

TEST_F(PCDeviceManagerTest, ModesKeepTheLargeOnesSortedWithOrderedRatesOrTheDesktopAt60) {
  auto& adapter = GetD3DSystem().adapters[0];
  // 640x480 is dropped, while 800x480 and 640x600 stay, each being larger in one dimension only.
  // The four 1024x768 entries collapse into one mode whose rates 75, 60, 85, 60 become 60, 75, 85.
  // That leaves three modes, ordered by width.
  adapter.modes9 = {{1024, 768, 75}, {640, 480, 60}, {800, 480, 60}, {1024, 768, 60},
                    {640, 600, 60},  {1024, 768, 85}, {1024, 768, 60}};
  PCDeviceManager* manager = Acquire();
  const auto& modes = manager->GetAdapters()[0].modes;
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[0].width, 640);
  EXPECT_EQ(modes[0].height, 600);
  EXPECT_EQ(modes[1].width, 800);
  EXPECT_EQ(modes[1].height, 480);
  EXPECT_EQ(modes[2].refreshRates, (std::vector<uint8_t>{60, 75, 85})) << "a repeated rate is listed once";
  ReleaseAll();

  adapter.modes9 = {{640, 480, 60}};
  size_t count = 0;
  const platform::Monitor* monitors = platform::GetMonitors(&count);
  // Copied out before `SetMonitors` replaces the list that the pointer refers to, so the real
  // monitors can be restored.
  const std::vector<platform::Monitor> saved(monitors, monitors + count);
  // The work area is 860 high and the monitor runs at 75 Hz, which shows that the fallback takes
  // the full 1600x900 and puts 60 in place of the monitor's rate.
  const platform::Monitor desktop{1, {0, 0, 1600, 900}, {0, 0, 1600, 860}, 0, 0, 75};
  platform::SetMonitors(&desktop, 1);
  manager = Acquire();
  // The fallback mode was already stored during the acquisition, so the monitors can go back
  // before the checks, and a failing check can't leave the fake one behind.
  platform::SetMonitors(saved.data(), saved.size());
  const auto& fallback = manager->GetAdapters()[0].modes;
  ASSERT_EQ(fallback.size(), 1u);
  EXPECT_EQ(fallback[0].width, 1600);
  EXPECT_EQ(fallback[0].height, 900);
  EXPECT_EQ(fallback[0].refreshRates, (std::vector<uint8_t>{60}));
}

// With an anisotropic cap the level is the maximum anisotropy rounded down to a power of two, plus
// 2: 16 gives 18, 15 gives 8 + 2 = 10, and 1 gives 3. A maximum of 0 gives level 0 despite the
// linear caps. Without an anisotropic cap the maximum is ignored: linear with linear mips gives 2,
// linear magnification alone 1, and point 0.
TEST_F(PCDeviceManagerTest, TheBestFilterFollowsTheFilterCapsAndAnisotropy) {
  using namespace platform::d3d;
  constexpr uint32_t kLinear = kFilterCaps9MinLinear | kFilterCaps9MagLinear;
  struct Case {
    uint32_t filters;
    uint32_t anisotropy;
    int32_t level;
  } cases[] = {{kFilterCaps9MinAnisotropic | kLinear, 16, 18}, {kFilterCaps9MagAnisotropic, 15, 10},
               {kFilterCaps9MinAnisotropic, 4, 6},            {kFilterCaps9MinAnisotropic, 2, 4},
               {kFilterCaps9MinAnisotropic, 1, 3},            {kFilterCaps9MinAnisotropic | kLinear, 0, 0},
               {kLinear | kFilterCaps9MipLinear, 16, 2},      {kFilterCaps9MagLinear, 16, 1},
               {kFilterCaps9MinPoint, 16, 0}};
  for (const Case& c : cases) {
    GetD3DSystem().adapters[0].caps9.textureFilterCaps = c.filters;
    GetD3DSystem().adapters[0].caps9.maxAnisotropy = c.anisotropy;
    PCDeviceManager* manager = Acquire();
    EXPECT_EQ(manager->GetAdapters()[0].bestTextureFilter, c.level) << std::hex << c.filters << " x" << c.anisotropy;
    // The level is worked out at acquisition, so the manager has to go before the next row's caps
    // can count.
    ReleaseAll();
  }
}

TEST_F(PCDeviceManagerTest, CapabilityBitsFormatsAndTheEffectiveCapsTheSettingsLeave) {
  using namespace platform::d3d;
  auto& adapter = GetD3DSystem().adapters[0];
  adapter.caps9.textureCaps = kTextureCaps9Pow2 | kTextureCaps9NonPow2Conditional | kTextureCaps9Mipmap;
  // The two formats fail for different reasons: D24S8 can be created but doesn't match the colour
  // format, and D24X4S4 is refused as a depth surface. The search has to pass both checks before
  // it settles on D24FS8.
  adapter.unmatchedDepthFormats9 = {kFormat9D24S8};
  adapter.refusedFormats9.push_back({kFormat9D24X4S4, kResourceType9Surface, kUsage9DepthStencil});
  PCDeviceManager* manager = Acquire();
  const PCDeviceManager::AdapterInfo& info = manager->GetAdapters()[0];
  EXPECT_EQ(info.capabilityBits, 0xFu);
  EXPECT_EQ(info.displayFormat, kFormat9X8R8G8B8);
  EXPECT_EQ(info.backBufferFormat, kFormat9A8R8G8B8);
  EXPECT_EQ(info.depthFormat, kFormat9D24FS8) << "the first that is both usable and matching";
  EXPECT_EQ(info.depthTextureFormat, kFormat9Intz);
  EXPECT_EQ(info.stretchRectFilter, 2u);
  EXPECT_EQ(manager->GetEffectiveCaps(), 0u) << "no device: no current adapter";
  RenderDeviceSettings settings = Windowed();
  settings.disableNonPow2Textures = true;
  ASSERT_TRUE(manager->ApplySettings(1, settings));
  // Turning off non-power-of-two textures clears two bits, the general one and the pixel shader
  // one. Turning off dynamic textures, below, clears a single bit.
  EXPECT_EQ(manager->GetEffectiveCaps(), kD3D9CapMipmappedTextures | kD3D9CapDynamicTextures);
  settings.disableNonPow2Textures = false;
  settings.disableDynamicTextures = true;
  // A window of 0 keeps the one given earlier, so later calls need not repeat it.
  ASSERT_TRUE(manager->ApplySettings(0, settings));
  EXPECT_EQ(manager->GetEffectiveCaps(), kD3D9CapMipmappedTextures | kD3D9CapNonPow2Textures | kD3D9CapPixelShaderNonPow2);
  EXPECT_TRUE(manager->IsDepthCompatible(kFormat9A8R8G8B8)) << "D24FS8 matches; the test refused only D24S8";

  // Added after the acquisition and still noticed, because this query asks the system again and
  // doesn't use the stored description.
  adapter.refusedFormats9.push_back({kFormat9A8R8G8B8, kResourceType9Surface, kUsage9RenderTarget});
  EXPECT_FALSE(manager->IsFormatUsable(kFormat9A8R8G8B8, kResourceType9Surface, kUsage9RenderTarget));
  InjectFailure(CallKind::CreateTexture, kErrorOutOfMemory);
  // Of the three bits asked for, 7, only the lowest is missing from the answer.
  EXPECT_EQ(manager->GetTextureFormatSupport(kFormat9Dxt1, 7), 6u) << "the trial texture could not be made";
  // Direct3D 9 refuses to reset a device while default-pool resources are alive, so a trial
  // resource left behind would break a later reset.
  EXPECT_EQ(Device(manager)->GetLiveDefaultPoolResources(), 0) << "trial resources go at once";
}

TEST_F(PCDeviceManagerTest, MultisampleBitsFollowTheVendorRows) {
  auto& adapter = GetD3DSystem().adapters[0];
  // The same three rows serve both vendors, so the differing results, 11 and 179, come from the
  // vendor id alone.
  adapter.multisample9 = {{2, 1}, {4, 3}, {8, 3}};
  struct Case {
    uint32_t vendor;
    uint32_t bits;
  } cases[] = {{0x1002, 1 | 2 | 8}, {kNvidia, 1 | 2 | 16 | 32 | 128}};
  for (const Case& c : cases) {
    adapter.vendorId = c.vendor;
    PCDeviceManager* manager = Acquire();
    EXPECT_EQ(manager->GetAdapters()[0].multisampleBits, c.bits) << std::hex << c.vendor;
    EXPECT_EQ(manager->IsNvidiaAdapter(), c.vendor == kNvidia);
    ReleaseAll();
  }
}

TEST_F(PCDeviceManagerTest, ValidationChecksTheAdapterTheModeAndTheFilter) {
  GetD3DSystem().adapters[0].caps9.maxAnisotropy = 4;  // best level 6
  PCDeviceManager* manager = Acquire();
  struct Case {
    RenderDeviceSettings settings;
    bool valid;
  } cases[] = {{Exclusive(1920, 1080, 85), true}, {Exclusive(1280, 720, 60), false}, {Windowed(), true}};
  // An exclusive mode is judged by its size: 1920x1080 passes although the adapter has no 85 Hz
  // for it, and 1280x720 fails because no mode has that size. Windowed settings need no matching
  // mode.
  for (const Case& c : cases) {
    // Validation takes a pointer and may change what it is given, so it works on a copy.
    RenderDeviceSettings settings = c.settings;
    EXPECT_EQ(manager->ValidateSettings(&settings), c.valid) << settings.fullscreenWidth;
  }
  RenderDeviceSettings settings = Windowed();
  settings.d3d9AdapterId = 1;
  EXPECT_FALSE(manager->ValidateSettings(&settings)) << "an adapter out of range";
  settings.d3d9AdapterId = 0;
  // 6 equals the adapter's best level (4 + 2) and passes, 10 is above it and fails. 256 passes
  // although it is larger, so it isn't measured against that level.
  for (const auto& [filter, valid] : {std::pair{256, true}, std::pair{6, true}, std::pair{10, false}}) {
    settings.bestTextureFilter = filter;
    EXPECT_EQ(manager->ValidateSettings(&settings), valid) << filter;
  }
  uint8_t rate = 85;
  EXPECT_TRUE(manager->ValidateDisplayMode(Exclusive(1920, 1080, 85), &rate));
  EXPECT_EQ(rate, 60) << "a rate the mode lacks becomes its lowest";
  rate = 75;
  EXPECT_TRUE(manager->ValidateDisplayMode(Exclusive(1920, 1080, 75), &rate));
  EXPECT_EQ(rate, 75);
  uint16_t width = 1600;
  uint16_t height = 1200;
  // 1920x1080 is too wide for 1600, so the request shrinks to the mode at index 0, 800x600. With a
  // width of 640 nothing fits, as 800 is the narrowest mode, and the result is negative.
  EXPECT_EQ(manager->FitDisplayMode(&width, &height), 0);
  EXPECT_EQ(width, 800);
  width = 640;
  EXPECT_LT(manager->FitDisplayMode(&width, &height), 0);

  RenderDeviceSettings invalid = Windowed();
  invalid.d3d9AdapterId = 4;
  const RenderDeviceSettings before = *manager->GetSettings();
  EXPECT_FALSE(manager->ApplySettings(1, invalid));
  EXPECT_EQ(*manager->GetSettings(), before) << "an invalid adapter changes nothing";
  EXPECT_EQ(Device(manager), nullptr);
}

TEST_F(PCDeviceManagerTest, CreationLogsItsFlagsFillsThePresentParametersAndReportsFailures) {
  PCDeviceManager* manager = Acquire();
  // Opened before the device is made, so that the lines about its behaviour flags end up in this
  // log.
  LogCapture log;
  RenderDeviceSettings settings = Exclusive(1920, 1080, 75);
  settings.useFpuPreserve = true;
  settings.multisampleMode = 16;
  settings.vsyncMode = 2;
  ASSERT_TRUE(manager->ApplySettings(9, settings));
  EXPECT_EQ(manager->GetStatus(), kD3D9StatusCreated);
  const platform::d3d::PresentParameters9& parameters = Device(manager)->GetPresentParameters();
  EXPECT_EQ(parameters.backBufferWidth, 1920u);
  // A vsync mode of 2 shows up as a second back buffer, while the presentation interval is still
  // one. Multisample mode 16 becomes type 4 with quality 2.
  EXPECT_EQ(parameters.backBufferCount, 2u);
  EXPECT_EQ(parameters.multiSampleType, 4u);
  EXPECT_EQ(parameters.multiSampleQuality, 2u);
  EXPECT_EQ(parameters.fullscreenRefreshRate, 75u);
  EXPECT_FALSE(parameters.windowed);
  EXPECT_EQ(parameters.presentationInterval, platform::d3d::kPresentInterval9One);
  EXPECT_EQ(Device(manager)->GetFocusWindow(), 9u);
  EXPECT_EQ(Device(manager)->GetBehaviourFlags(),
            platform::d3d::kCreate9HardwareVertexProcessing | platform::d3d::kCreate9Multithreaded |
                platform::d3d::kCreate9PureDevice | platform::d3d::kCreate9FpuPreserve);
  const std::string text = log.Text();
  for (const char* line : {"PCDeviceManager: Behavior flags:", "PCDeviceManager: - Hardware vertex processing",
                           "PCDeviceManager: - Pure device", "PCDeviceManager: - FPU preserve"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(text.find("Driver management disabled"), std::string::npos);

  settings = Windowed();
  settings.vsyncMode = 0;
  settings.enableMotionBlur = false;  // a recreation
  ASSERT_TRUE(manager->ApplySettings(0, settings));
  // Asked for again, since the earlier reference belongs to the device that has just been
  // replaced.
  const platform::d3d::PresentParameters9& windowed = Device(manager)->GetPresentParameters();
  EXPECT_EQ(windowed.backBufferWidth, 2u);
  EXPECT_EQ(windowed.backBufferHeight, 2u);
  EXPECT_EQ(windowed.backBufferCount, 1u);
  EXPECT_TRUE(windowed.windowed);
  // Direct3D 9 requires a refresh rate of 0 for a windowed device.
  EXPECT_EQ(windowed.fullscreenRefreshRate, 0u);
  EXPECT_EQ(windowed.presentationInterval, platform::d3d::kPresentInterval9Immediate);

  ReleaseAll();
  manager = Acquire();
  // Fails one creation and no more, which is why the same settings succeed on the next try.
  GetD3DSystem().failedDeviceCreations = 1;
  EXPECT_FALSE(manager->ApplySettings(1, Windowed())) << "no device before: nothing to fall back on";
  EXPECT_EQ(manager->GetStatus(), kD3D9StatusNotApplied);
  EXPECT_TRUE(manager->ApplySettings(1, Windowed()));
  GetD3DSystem().adapters[0].capsReadable9 = false;
  RenderDeviceSettings other = Windowed();
  // The changed setting forces a recreation, and with it a fresh look at the caps that can no
  // longer be read. Falling back to the old settings needs those caps as well, so both attempts
  // fail.
  other.enableMotionBlur = false;
  EXPECT_FALSE(manager->ApplySettings(1, other));
  EXPECT_EQ(manager->GetStatus(), kD3D9StatusNotApplied) << "neither the new nor the old settings make a device";
}

TEST_F(PCDeviceManagerTest, AReferenceDeviceDescribesTheAdaptersAgainForItsType) {
  PCDeviceManager* manager = Acquire();
  RenderDeviceSettings settings = Windowed();
  settings.useRefDevice = true;
  // Set after the acquisition, when the stored level already reflects the old caps. The 4 expected
  // below (2 + 2) can therefore only come from a second description.
  GetD3DSystem().adapters[0].caps9.maxAnisotropy = 2;  // seen only by a new description
  ASSERT_TRUE(manager->ApplySettings(1, settings));
  EXPECT_EQ(manager->GetDeviceType(), platform::d3d::kDeviceType9Reference);
  EXPECT_EQ(Device(manager)->GetDeviceType(), platform::d3d::kDeviceType9Reference);
  EXPECT_EQ(manager->GetCurrentAdapter()->bestTextureFilter, 4);
  EXPECT_EQ(manager->GetCurrentAdapter(), &manager->GetAdapters()[0]);
}

TEST_F(PCDeviceManagerTest, NvidiaAdaptersOfTheTableGetTheCompilerSwitchAndDepthBoundsComeFromTheFormatCheck) {
  auto& adapter = GetD3DSystem().adapters[0];
  adapter.vendorId = kNvidia;
  adapter.deviceId = 0x0140;
  adapter.refusedFormats9.clear();  // the vendor's depth-bounds format is offered
  PCDeviceManager* manager = Acquire();
  LogCapture log;
  ASSERT_TRUE(manager->ApplySettings(1, Windowed()));
  // For an adapter in the table the manager writes the code 'COPM' to this render state; for the
  // unlisted id further down the state stays unset.
  EXPECT_EQ(Device(manager)->GetRenderState(kRenderStateAdaptiveTessY), platform::d3d::MakeFourCC('C', 'O', 'P', 'M'));
  EXPECT_NE(log.Text().find("Detected GeForce 6600 GT , disabling pixelshader compiler optimizations."),
            std::string::npos);
  EXPECT_TRUE(manager->IsDepthBoundsTestSupported());
  ReleaseAll();

  adapter.deviceId = 0x1234;
  // Takes the refusals of a default adapter, which include the depth-bounds format, so the support
  // check must now fail.
  adapter.refusedFormats9 = platform::d3d::Adapter{}.refusedFormats9;
  manager = Acquire();
  ASSERT_TRUE(manager->ApplySettings(1, Windowed()));
  EXPECT_EQ(Device(manager)->GetRenderState(kRenderStateAdaptiveTessY), platform::d3d::kUnknownState9);
  EXPECT_FALSE(manager->IsDepthBoundsTestSupported());
}

TEST_F(PCDeviceManagerTest, BrightnessAloneAppliesAGammaRampWithoutResetOrRecreation) {
  PCDeviceManager* manager = Acquire();
  ASSERT_TRUE(manager->ApplySettings(1, Windowed()));
  platform::d3d::Device9* device = Device(manager);
  const platform::d3d::GammaRamp9& linear = device->GetGammaRamp();
  EXPECT_EQ(linear.red[0], 0);
  EXPECT_EQ(linear.red[255], 65535);
  for (uint32_t i = 1; i < platform::d3d::kGammaEntries9; ++i) {
    // A linear ramp spreads 65535 over 255 steps, which is 257 per entry.
    EXPECT_NEAR(linear.red[i], i * 257.0, 1.0) << i;
    EXPECT_EQ(linear.blue[i], linear.red[i]);
  }
  RenderDeviceSettings brighter = Windowed();
  brighter.brightness = 2.0f;
  RecordedResourceCalls().clear();
  // Made while a device exists, the resource gets its create call at once, so the list has to be
  // cleared before this line and not after it.
  RecordingInternalResource resource(manager, "r");
  // Device creation has already set a ramp, so the checks count from here and not from zero.
  const uint32_t ramps = device->CountCalls(Call9::SetGammaRamp);
  ASSERT_TRUE(manager->ApplySettings(0, brighter));
  EXPECT_EQ(Device(manager), device) << "not recreated";
  EXPECT_EQ(device->CountCalls(Call9::Reset), 0u);
  EXPECT_EQ(device->CountCalls(Call9::SetGammaRamp), ramps + 1);
  // Brightness is used as the inverse exponent: 2 gives a power of 0.5, which lifts entry 64 from
  // 16448 to about 32831. The ends of the ramp don't move.
  EXPECT_EQ(device->GetGammaRamp().red[64], static_cast<uint16_t>(Pow(64.0f / 255.0f, 0.5f) * 65535.0f));
  EXPECT_EQ(RecordedResourceCalls(), (std::vector<std::string>{"create r", "changed r"}));
  manager->SetBrightness(1.0f);
  EXPECT_EQ(device->GetGammaRamp().red[255], 65535);
  EXPECT_EQ(device->CountCalls(Call9::SetGammaRamp), ramps + 2);

  RecordedResourceCalls().clear();
  // The settings are the same and only the window differs, yet a new device is made. `device` is
  // stale from here on, so the check asks the manager.
  ASSERT_TRUE(manager->ApplySettings(2, *manager->GetSettings()));
  EXPECT_EQ(Device(manager)->GetFocusWindow(), 2u) << "a device belongs to its focus window";
  EXPECT_EQ(RecordedResourceCalls().back(), "create r");
}

TEST_F(PCDeviceManagerTest, VSyncOneToTwoResetsWithTwoBackBuffersAndMotionBlurRecreates) {
  PCDeviceManager* manager = Acquire();
  RenderDeviceSettings settings = Exclusive(1920, 1080, 60);
  ASSERT_TRUE(manager->ApplySettings(1, settings));
  platform::d3d::Device9* device = Device(manager);
  RecordingInternalResource a(manager, "a");
  RecordingInternalResource b(manager, "b");
  RecordedResourceCalls().clear();
  LogCapture log;
  settings.vsyncMode = 2;
  settings.lodScale = 2;
  ASSERT_TRUE(manager->ApplySettings(0, settings));
  EXPECT_EQ(Device(manager), device);
  EXPECT_EQ(device->CountCalls(Call9::Reset), 1u);
  EXPECT_EQ(device->GetPresentParameters().backBufferCount, 2u);
  // Resources first hear that settings changed, then lose their device objects newest first and
  // get them back oldest first, so a later resource may depend on an earlier one.
  EXPECT_EQ(RecordedResourceCalls(), (std::vector<std::string>{"changed a", "changed b", "lost b", "lost a", "reset a", "reset b"}));
  const std::string text = log.Text();
  const size_t destroy = text.find("--- Destroy Resources ---");
  const size_t reset = text.find("--- Init and Reset ---");
  const size_t create = text.find("--- ResetDevice : Create Resources ---");
  // Finding the last heading is enough: `npos` is the largest value of its type, so the two
  // comparisons below would fail if either of the others were missing.
  ASSERT_NE(create, std::string::npos);
  EXPECT_LT(destroy, reset);
  EXPECT_LT(reset, create);
  EXPECT_FLOAT_EQ(GetLevelOfDetailScales().scene, 1.0f) << "2 to the power 4 - 2, times 0.25";

  RecordedResourceCalls().clear();
  settings.enableMotionBlur = false;
  ASSERT_TRUE(manager->ApplySettings(0, settings));
  EXPECT_NE(Device(manager), nullptr);
  EXPECT_EQ(manager->GetStatus(), kD3D9StatusCreated);
  // A recreation uses release and create where a reset uses lost and reset, and it announces the
  // change twice before anything is created.
  EXPECT_EQ(RecordedResourceCalls(), (std::vector<std::string>{"release b", "release a", "changed a", "changed b", "changed a",
                                               "changed b", "create a", "create b"}));
}

TEST_F(PCDeviceManagerTest, AFailingResetFallsBackToThePreviousSettings) {
  PCDeviceManager* manager = Acquire();
  RenderDeviceSettings settings = Exclusive(1920, 1080, 60);
  ASSERT_TRUE(manager->ApplySettings(1, settings));
  // The manager doesn't know this default-pool texture and can't release it, so the reset is bound
  // to fail for as long as the test holds it.
  platform::d3d::Texture9* held = nullptr;
  ASSERT_EQ(Device(manager)->CreateTexture(4, 4, 1, platform::d3d::kUsage9RenderTarget, platform::d3d::kFormat9A8R8G8B8,
                                           platform::d3d::kPool9Default, &held),
            platform::d3d::kOk);
  settings.vsyncMode = 2;
  EXPECT_TRUE(manager->ApplySettings(0, settings)) << "the old settings still make a device";
  // The stored settings go back along with the device, so the vsync mode and the back buffer count
  // agree again.
  EXPECT_EQ(manager->GetSettings()->vsyncMode, 1);
  EXPECT_EQ(manager->GetStatus(), kD3D9StatusCreated);
  EXPECT_EQ(Device(manager)->GetPresentParameters().backBufferCount, 1u);
  held->Release();
}

TEST_F(PCDeviceManagerTest, ALostDeviceKeepsSettingsPendingAndResetsOrRecreatesWhenItCan) {
  PCDeviceManager* manager = Acquire();
  ASSERT_TRUE(manager->ApplySettings(1, Windowed()));
  RecordingInternalResource a(manager, "a");
  auto& system = GetD3DSystem();
  system.deviceLost = true;
  // Keeps the device from becoming ready for a reset, so the check can do no more than note the
  // loss.
  system.deviceLostHeld = true;
  manager->CheckDeviceLost();
  EXPECT_EQ(manager->GetStatus(), kD3D9StatusLost);
  EXPECT_TRUE(manager->RecoverDevice()) << "lost is not broken";
  RecordingInternalResource whileLost(manager, "whileLost");

  RenderDeviceSettings pending = Windowed();
  // This change needs a recreation, so once the device can return, the pending settings decide
  // that it is replaced and not merely reset.
  pending.enableMotionBlur = false;
  EXPECT_TRUE(manager->ApplySettings(0, pending));
  EXPECT_TRUE(manager->HasPendingSettings());
  EXPECT_TRUE(manager->GetSettings()->enableMotionBlur) << "applied at the recovery";

  RecordedResourceCalls().clear();
  system.deviceLostHeld = false;
  manager->CheckDeviceLost();
  EXPECT_FALSE(manager->HasPendingSettings());
  EXPECT_FALSE(manager->GetSettings()->enableMotionBlur);
  EXPECT_EQ(manager->GetStatus(), kD3D9StatusCreated);
  EXPECT_EQ(RecordedResourceCalls(), (std::vector<std::string>{"release whileLost", "release a", "release whileLost", "release a",
                                               "changed a", "changed whileLost", "changed a", "changed whileLost",
                                               "create a", "create whileLost"}))
      << "released twice in one recreation, then made again oldest first";

  // With nothing pending, the same loss now takes the cheaper path: the device is kept and the
  // resources see lost and reset.
  system.deviceLost = true;
  RecordedResourceCalls().clear();
  manager->CheckDeviceLost();
  EXPECT_EQ(manager->GetStatus(), kD3D9StatusCreated);
  EXPECT_EQ(RecordedResourceCalls(), (std::vector<std::string>{"lost whileLost", "lost a", "reset a", "reset whileLost"}));

  system.deviceLost = true;
  system.failedDeviceResets = 1;
  RecordedResourceCalls().clear();
  manager->CheckDeviceLost();
  EXPECT_EQ(manager->GetStatus(), kD3D9StatusCreated) << "a failing reset recreates";
  // The reset is tried before the recreation, so the lost calls still come first and the create
  // calls last.
  EXPECT_EQ(RecordedResourceCalls().front(), "lost whileLost");
  EXPECT_EQ(RecordedResourceCalls().back(), "create whileLost");
}

TEST_F(PCDeviceManagerTest, AResourceThatFailsItsResetMakesTheManagerRecreate) {
  PCDeviceManager* manager = Acquire();
  ASSERT_TRUE(manager->ApplySettings(1, Windowed()));
  RecordingInternalResource a(manager, "a");
  RecordingInternalResource b(manager, "b");
  // `a` was registered first and is therefore the first to be reset, so `b` never gets its reset
  // call.
  a.failReset = true;
  a.reportFailure = true;
  GetD3DSystem().deviceLost = true;
  RecordedResourceCalls().clear();
  manager->CheckDeviceLost();
  EXPECT_EQ(manager->GetStatus(), kD3D9StatusCreated);
  EXPECT_EQ(RecordedResourceCalls(), (std::vector<std::string>{"lost b", "lost a", "reset a", "release b", "release a", "release b",
                                               "release a", "changed a", "changed b", "changed a", "changed b",
                                               "create a", "create b"}))
      << "the walk stops at the failure; the error and the recreation each release";
}

TEST_F(PCDeviceManagerTest, RecoveryMakesANewDeviceAfterAnErrorAndTheFrameDefersTheRelease) {
  PCDeviceManager* manager = Acquire();
  ASSERT_TRUE(manager->ApplySettings(1, Windowed()));
  RecordingInternalResource a(manager, "a");
  // Work within a frame may still use the device, so an error raised there must not take it away.
  // The release waits until the flag is cleared, after which the device is gone and the resource
  // has been released once.
  manager->SetInFrame(true);
  manager->OnDeviceError();
  EXPECT_EQ(manager->GetStatus(), kD3D9StatusDeviceError);
  EXPECT_NE(Device(manager), nullptr) << "inside the frame only the status is stored";
  RecordedResourceCalls().clear();
  manager->SetInFrame(false);
  EXPECT_EQ(Device(manager), nullptr);
  EXPECT_EQ(RecordedResourceCalls(), (std::vector<std::string>{"release a"}));
  manager->CheckDeviceLost();  // nothing with no device
  // With the status at device error this call makes a new device, whereas for a device that is
  // merely lost it returns true and leaves the work to the lost-device check.
  EXPECT_TRUE(manager->RecoverDevice());
  EXPECT_EQ(manager->GetStatus(), kD3D9StatusCreated);
  EXPECT_EQ(RecordedResourceCalls().back(), "create a");
}

}  // namespace
}  // namespace zyn
