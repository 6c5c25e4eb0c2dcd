/*
 * Checks how the DX11 device manager lists adapters and modes, validates settings, makes and
 * releases its device, and passes these events on to resources. The tests run on a simulated
 * Direct3D system; a test that needs other adapters or modes sets them before it constructs the
 * manager, whose lists are ready straight after construction. The fixture resets that system
 * around each test, while tests that change the monitors or the level of detail scales put those
 * back themselves. Later tests cover the shared, reference-counted manager and the wait between
 * the creator thread and the render device.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/log/Log.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11InternalResource.h"
#include "engine/render/models/LevelOfDetailScales.h"
#include "engine/render/resources/TextureReload.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

using platform::d3d::GetD3DSystem;
using platform::d3d::ListedMode;

/// The machine's first output lists exactly these modes.
void ListModes(std::vector<ListedMode> modes) {
  auto& adapter = GetD3DSystem().adapters[0];
  // An adapter without outputs gets one first, as outputs[0] below would otherwise index an empty
  // list.
  if (adapter.outputs.empty()) adapter.outputs.push_back(platform::d3d::Output{1, {}});
  adapter.outputs[0].listedModes = std::move(modes);
}

// Both full screen flags are set because the display mode is checked only for exclusive full
// screen.
RenderDeviceSettings FullscreenAt(uint16_t width, uint16_t height, uint8_t rate) {
  RenderDeviceSettings settings;
  settings.fullscreen = true;
  settings.exclusiveFullscreen = true;
  settings.fullscreenWidth = width;
  settings.fullscreenHeight = height;
  settings.fullscreenRefreshRate = rate;
  return settings;
}

class PCDX11DeviceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::d3d::ResetD3DSystem();
    // These fold into two modes: index 0 is 1280 by 720 at 60 Hz, index 1 is 1920 by 1080 at 60
    // and 75 Hz. The expectations on indices and fallback rates below rest on this list.
    ListModes({{1280, 720, 60, 1}, {1920, 1080, 60, 1}, {1920, 1080, 75, 1}});
  }
  void TearDown() override { platform::d3d::ResetD3DSystem(); }
};

/// Records which device events a resource saw, in order, into a shared trace.
class TracingResource : public PCDX11InternalResource {
 public:
  // Each event adds a sign and the resource's letter to the trace: + for creation, - for release,
  // ~ for changed settings. The trace is borrowed and must outlive the resource.
  TracingResource(PCDX11DeviceManager* manager, std::string* trace, char name)
      : PCDX11InternalResource(manager), trace_(trace), name_(name) {}
  bool OnCreateDevice() override {
    *trace_ += std::string("+") + name_;
    // The letter x marks a resource that refuses creation. Its + is already in the trace by then,
    // which proves that it was asked.
    return name_ != 'x';
  }
  void OnDestroyDevice() override { *trace_ += std::string("-") + name_; }
  void OnSettingsChanged() override { *trace_ += std::string("~") + name_; }

 private:
  std::string* trace_;
  char name_;
};

// Rates are compared after rounding: 60000/1001 is about 59.94 and becomes 60, the same as 60/1,
// so it is listed once. Modes of one size share an entry at the place where the size first came
// up, which is why 1024 by 768 comes before 1280 by 720 with both of its rates.
TEST_F(PCDX11DeviceManagerTest, ModeListsFoldRatesPerSizeAndDropSmallModes) {
  struct Case {
    const char* what;
    std::vector<ListedMode> listed;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> expected;  // width, rates
  } cases[] = {
      {"59.94 and 60 Hz fold into one 60", {{1920, 1080, 60000, 1001}, {1920, 1080, 60, 1}}, {{1920, {60}}}},
      {"rates stay in enumeration order",
       {{1024, 768, 75, 1}, {1280, 720, 60, 1}, {1024, 768, 60, 1}},
       {{1024, {75, 60}}, {1280, {60}}}},
      {"a mode small on one side only stays", {{640, 480, 60, 1}, {800, 480, 60, 1}}, {{800, {60}}}},
  };
  for (const Case& c : cases) {
    ListModes(c.listed);
    PCDX11DeviceManager manager(RenderDeviceSettings{});
    const auto& modes = manager.GetAdapters()[0].outputs[0].modes;
    // The loop uses positions in modes to index the expected list, so unequal sizes must end the
    // test here.
    ASSERT_EQ(modes.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < modes.size(); ++i) {
      EXPECT_EQ(modes[i].width, c.expected[i].first) << c.what;
      EXPECT_EQ(modes[i].refreshRates, c.expected[i].second) << c.what;
    }
  }
}

// When no listed mode is large enough, the manager makes one up from the monitor. It takes the
// first rectangle, 900 high, not the second, 860 high, and uses 60 Hz although the monitor entry
// ends in 75.
TEST_F(PCDX11DeviceManagerTest, OnlySmallModesGiveOneModeOfTheFullScreenSizeAt60) {
  size_t count = 0;
  const platform::Monitor* known = platform::GetMonitors(&count);
  // The monitors are copied by value, so that the list can be put back after SetMonitors has
  // replaced it.
  const std::vector<platform::Monitor> before(known, known + count);
  const platform::Monitor primary{1, {0, 0, 1600, 900}, {0, 0, 1600, 860}, 0, 0, 75};
  platform::SetMonitors(&primary, 1);
  ListModes({{640, 480, 60, 1}, {640, 480, 75, 1}});
  {
    // The inner scope ends the manager before the monitors are put back.
    PCDX11DeviceManager manager(RenderDeviceSettings{});
    const auto& modes = manager.GetAdapters()[0].outputs[0].modes;
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].width, 1600);
    EXPECT_EQ(modes[0].height, 900);
    EXPECT_EQ(modes[0].refreshRates, std::vector<uint8_t>{60});
  }
  platform::SetMonitors(before.data(), before.size());
}

// The rate is passed by pointer and may be overwritten. The size 1920 by 1080 offers 60 and 75, so
// 0 and 85 both turn into 60 and the mode still counts as valid. No mode is 1600 by 900, so that
// case fails and its rate stays as it was.
TEST_F(PCDX11DeviceManagerTest, ValidateDisplayModeFallsBackToTheModesFirstRate) {
  ::test::TempFolder folder;
  ::test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  // The log is opened after XDG_STATE_HOME points to the temporary folder, so that the test reads
  // back a log of its own.
  OpenLog();
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  struct Case {
    RenderDeviceSettings settings;
    uint8_t rate;
    bool valid;
    uint8_t rateAfter;
  } cases[] = {
      {FullscreenAt(1920, 1080, 0), 0, true, 60},
      {FullscreenAt(1920, 1080, 75), 75, true, 75},
      {FullscreenAt(1920, 1080, 85), 85, true, 60},
      {FullscreenAt(1600, 900, 60), 60, false, 60},
  };
  for (const Case& c : cases) {
    uint8_t rate = c.rate;
    EXPECT_EQ(manager.ValidateDisplayMode(c.settings, &rate), c.valid) << int{c.rate};
    EXPECT_EQ(rate, c.rateAfter) << int{c.rate};
  }
  RenderDeviceSettings badOutput = FullscreenAt(1920, 1080, 60);
  badOutput.dx11OutputId = 5;
  uint8_t rate = 60;
  EXPECT_FALSE(manager.ValidateDisplayMode(badOutput, &rate));
  char path[4096];
  ASSERT_TRUE(GetLogFilePath(path, sizeof(path)));
  // The path is fetched while the log is open, and the log is closed before its text is read.
  CloseLog();
  const std::string text = ::test::ReadFile(path);
  EXPECT_EQ(text.find("invalid refresh rate (0)"), std::string::npos) << "rate 0 falls back silently";
  EXPECT_NE(text.find("ValidateDisplayMode: invalid refresh rate (85) encountered; falling back to 60."),
            std::string::npos);
  EXPECT_NE(text.find("ValidateDisplayMode failed : mode not found!"), std::string::npos);
  EXPECT_NE(text.find("ValidateDisplayMode invalid outputId id : (5, 1)"), std::string::npos);
}

TEST_F(PCDX11DeviceManagerTest, ValidateSettingsRefusesWhatCannotBeMadeAndClearsStereo) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  // 85 Hz is not listed for this size, but an unlisted rate leads to a fallback and not to a
  // refusal. The fallback is not written into the settings, whereas the stereo flag is.
  RenderDeviceSettings settings = FullscreenAt(1920, 1080, 85);
  settings.stereoEnabled = true;
  EXPECT_TRUE(manager.ValidateSettings(&settings));
  EXPECT_EQ(settings.fullscreenRefreshRate, 85) << "the caller's rate is left alone";
  EXPECT_FALSE(settings.stereoEnabled) << "no stereo without the vendor libraries";
  struct Case {
    const char* what;
    void (*change)(RenderDeviceSettings&);
  } refused[] = {
      {"adapter", [](RenderDeviceSettings& s) { s.dx11AdapterId = 1; }},
      {"output", [](RenderDeviceSettings& s) { s.dx11OutputId = -1; }},
      {"mode", [](RenderDeviceSettings& s) { s.fullscreenWidth = 1000; }},
      {"multisample count", [](RenderDeviceSettings& s) { s.multisampleCount = 0; }},
  };
  // Each case spoils one field of settings that would otherwise pass, so a refusal can be put down
  // to that field.
  for (const Case& c : refused) {
    RenderDeviceSettings broken = FullscreenAt(1920, 1080, 60);
    c.change(broken);
    EXPECT_FALSE(manager.ValidateSettings(&broken)) << c.what;
  }
  // No listed mode is 1000 by 1000. The fullscreen flag stays on, so it is exclusiveFullscreen
  // alone that turns the mode check off.
  RenderDeviceSettings windowed = FullscreenAt(1000, 1000, 0);
  windowed.exclusiveFullscreen = false;
  EXPECT_TRUE(manager.ValidateSettings(&windowed)) << "the mode matters only in exclusive full screen";
}

// The adapter's recorded level is the probe's 11.0 until Init makes the device. After that the
// current adapter reports 10.0, the level of the device and not the best the hardware offers.
TEST_F(PCDX11DeviceManagerTest, RenderApi10MakesALevel10DeviceOnLevel11Hardware) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  EXPECT_EQ(manager.GetAdapters()[0].featureLevel, platform::d3d::kFeatureLevel11_0) << "the probe's level";
  RenderDeviceSettings settings = FullscreenAt(1920, 1080, 60);
  settings.renderApi = 10;
  ASSERT_TRUE(manager.Init(7, settings));
  EXPECT_EQ(manager.GetStatus(), kDeviceStatusCreated);
  EXPECT_EQ(manager.GetDevice()->GetFeatureLevel(), platform::d3d::kFeatureLevel10_0);
  EXPECT_EQ(manager.GetCurrentAdapter()->featureLevel, platform::d3d::kFeatureLevel10_0);
  EXPECT_EQ(manager.GetWindow(), 7u);
}

// Adapter 0 has no readable description, adapter 1 has one unreadable and one readable output, and
// adapter 2 has no output. Only adapter 1 is kept. It gets index 0 in the manager's list, yet the
// number in its name is its place in the system's enumeration counted from one, so it reads (2).
// Its remaining output is numbered the same way.
TEST_F(PCDX11DeviceManagerTest, UnreadableAdaptersAndOutputsAreSkippedAndEnumerationGoesOn) {
  auto& adapters = GetD3DSystem().adapters;
  adapters.push_back(adapters[0]);
  adapters.push_back(adapters[0]);
  adapters[0].descriptionReadable = false;
  adapters[1].description = "Readable";
  adapters[1].outputs.push_back(adapters[1].outputs[0]);
  adapters[1].outputs[0].descriptionReadable = false;
  adapters[2].description = "Outputless";
  adapters[2].outputs.clear();
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  ASSERT_EQ(manager.GetAdapterCount(), 1);
  EXPECT_EQ(manager.GetAdapters()[0].name, u"Readable (2)");
  EXPECT_EQ(manager.GetAdapters()[0].index, 0);
  ASSERT_EQ(manager.GetAdapters()[0].outputs.size(), 1u);
  // The copied output still has the device name DISPLAY1, so the (2) expected next comes from its
  // position and not from its name.
  ASSERT_EQ(adapters[1].outputs[1].deviceName, "\\\\.\\DISPLAY1");
  EXPECT_EQ(manager.GetAdapters()[0].outputs[0].name, u"\\\\.\\DISPLAY1 (2)");
}

TEST_F(PCDX11DeviceManagerTest, AdapterNamesAreWideTextCutAt128Characters) {
  // The literal is split before "fik" because a hex escape takes in every hex digit that follows
  // it, and f is one.
  GetD3DSystem().adapters[0].description = "Gr\xC3\xA4" "fik \xE2\x82\xAC";  // UTF-8 of "Gräfik €"
  {
    PCDX11DeviceManager manager(RenderDeviceSettings{});
    EXPECT_EQ(manager.GetAdapters()[0].name, u"Gr\u00E4" u"fik \u20AC (1)");
  }
  GetD3DSystem().adapters[0].description = std::string(200, 'a');
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  // The limit covers the whole name: with 200 letters, the " (1)" at the end is cut off too.
  EXPECT_EQ(manager.GetAdapters()[0].name, std::u16string(kAdapterNameCharacters, u'a'));
}

// Width and height go in as limits and come out as the size of the chosen mode. For 1366 by 768
// only mode 0 fits; for 3840 by 2160 both fit and the later one, 1, wins. For 1024 by 768 even
// 1280 is too wide, so the result is -1 and the size is left alone.
TEST_F(PCDX11DeviceManagerTest, FitDisplayModeTakesTheLastModeThatFits) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  struct Case {
    uint16_t width, height;
    int32_t index;
    uint16_t fittedWidth, fittedHeight;
  } cases[] = {{1366, 768, 0, 1280, 720}, {3840, 2160, 1, 1920, 1080}, {1024, 768, -1, 1024, 768}};
  for (const Case& c : cases) {
    uint16_t width = c.width;
    uint16_t height = c.height;
    EXPECT_EQ(manager.FitDisplayMode(&width, &height), c.index) << c.width;
    EXPECT_EQ(width, c.fittedWidth);
    EXPECT_EQ(height, c.fittedHeight);
  }
}

TEST_F(PCDX11DeviceManagerTest, CreationFailuresLeaveNoDeviceAndTheirStatus) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  RenderDeviceSettings settings = FullscreenAt(1920, 1080, 60);
  settings.dx11AdapterId = 3;
  EXPECT_FALSE(manager.CreateDevice(settings));
  EXPECT_EQ(manager.GetStatus(), kDeviceStatusInvalidAdapter);
  settings.dx11AdapterId = 0;
  platform::d3d::InjectFailure(platform::d3d::CallKind::CreateDevice, platform::d3d::kErrorFail);
  EXPECT_FALSE(manager.CreateDevice(settings));
  EXPECT_EQ(manager.GetStatus(), kDeviceStatusCreateFailed);
  EXPECT_EQ(manager.GetDevice(), nullptr);
  // Adapter 0 exists, but without concurrent creates it is turned down with the same status as an
  // index outside the list.
  GetD3DSystem().adapters[0].concurrentCreates = false;
  EXPECT_FALSE(manager.CreateDevice(settings));
  EXPECT_EQ(manager.GetStatus(), kDeviceStatusInvalidAdapter);
  EXPECT_EQ(manager.GetDevice(), nullptr);
}

// At level 10.1 the answer depends on the support bits of R16G16B16A16_UNORM: the render target
// bit alone is not enough. The table is changed before each manager is made, so each device is
// created with its own case's bits.
TEST_F(PCDX11DeviceManagerTest, Level10DevicesAskTheFormatTableFor16BitBlending) {
  GetD3DSystem().adapters[0].featureLevel = platform::d3d::kFeatureLevel10_1;
  struct Case {
    uint32_t bits;
    bool blending;
  } cases[] = {{platform::d3d::kFormatSupportAll, true}, {platform::d3d::kFormatSupportRenderTarget, false}};
  for (const Case& c : cases) {
    GetD3DSystem().adapters[0].formatSupport = {{platform::d3d::kFormatR16G16B16A16Unorm, c.bits}};
    PCDX11DeviceManager manager(RenderDeviceSettings{});
    ASSERT_TRUE(manager.CreateDevice(FullscreenAt(1920, 1080, 60)));
    EXPECT_EQ(manager.Has16BitBlending(), c.blending);
  }
}

TEST_F(PCDX11DeviceManagerTest, ResourcesHearOfCreationHeadToTailAndOfReleaseTailToHead) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  std::string trace;
  TracingResource a(&manager, &trace, 'a');
  {
    // This resource registers and is gone before b registers, so the walk must still lead from a
    // to b.
    TracingResource gone(&manager, &trace, 'g');
  }
  TracingResource b(&manager, &trace, 'b');
  RenderDeviceSettings settings = FullscreenAt(1920, 1080, 60);
  ASSERT_TRUE(manager.Init(0, settings));
  settings.brightness = 1.5f;
  ASSERT_TRUE(manager.Init(0, settings)) << "a second Init applies the settings";
  EXPECT_TRUE(manager.Init(0, settings)) << "unchanged settings tell nobody";
  manager.ReleaseDevice(kDeviceStatusIdle);
  // The first Init tells of the settings, ~a~b, and then creates the device, +a+b. The new
  // brightness gives another ~a~b without a new device, the third Init adds nothing, and the
  // release runs backwards as -b-a. No g appears, because a destroyed resource leaves the list.
  EXPECT_EQ(trace, "~a~b+a+b~a~b-b-a");
}

TEST_F(PCDX11DeviceManagerTest, AFailingResourceStopsTheCreationWalk) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  std::string trace;
  TracingResource failing(&manager, &trace, 'x');
  TracingResource after(&manager, &trace, 'b');
  // The result is true even though x refused: the refusal ends the walk, so b gets no +, but it
  // does not reach the caller.
  EXPECT_TRUE(manager.CreateDevice(FullscreenAt(1920, 1080, 60)));
  EXPECT_EQ(trace, "~x~b+x");
}

/// Counts the reloads asked of the texture sections.
struct CountingTextureSections final : ITextureSections {
  void ReloadAll() override { ++reloads; }
  int reloads = 0;
};

TEST_F(PCDX11DeviceManagerTest, InitSetsTheLevelOfDetailFactorFromLodScale) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  // Indexed by lodScale, the factor is 2 to the power of 2 - lodScale: 4 at 0, 1 at 2 and 0.25 at
  // 4.
  const float expected[] = {4.0f, 2.0f, 1.0f, 0.5f, 0.25f};
  for (int32_t scale = 0; scale <= 4; ++scale) {
    RenderDeviceSettings settings = FullscreenAt(1920, 1080, 60);
    settings.lodScale = scale;
    ASSERT_TRUE(manager.Init(0, settings));
    EXPECT_FLOAT_EQ(GetLevelOfDetailScales().scene, expected[scale]);
    EXPECT_FLOAT_EQ(GetLevelOfDetailScales().game, expected[scale]);
  }
  CountingTextureSections sections;
  // Declared after the sections it points to, so it is destroyed before them.
  ScopedTextureSections install(&sections);
  RenderDeviceSettings settings = FullscreenAt(1920, 1080, 60);
  settings.textureQuality = 2;
  ASSERT_TRUE(manager.Init(0, settings));
  EXPECT_EQ(sections.reloads, 1);
  ASSERT_TRUE(manager.Init(0, settings));  // unchanged quality: no reload
  EXPECT_EQ(sections.reloads, 1);
  // The scales are global and outlive the manager, so they go back to their defaults for the tests
  // that follow.
  GetLevelOfDetailScales() = LevelOfDetailScales{};
}

// Both acquires return the same manager, so it takes two releases to end it; after the first one
// it is still there.
TEST_F(PCDX11DeviceManagerTest, AcquireCountsReferencesAndFailsWithoutDirect3D11) {
  PCDX11DeviceManager* first = AcquirePCDX11DeviceManager(RenderDeviceSettings{});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(AcquirePCDX11DeviceManager(RenderDeviceSettings{}), first);
  ReleasePCDX11DeviceManager();
  EXPECT_EQ(GetPCDX11DeviceManager(), first);
  ReleasePCDX11DeviceManager();
  EXPECT_EQ(GetPCDX11DeviceManager(), nullptr);
  GetD3DSystem().d3d11Available = false;
  EXPECT_EQ(AcquirePCDX11DeviceManager(RenderDeviceSettings{}), nullptr);
  // Direct3D 11 is made available again first, so that the next null can be put down to the
  // missing outputs.
  GetD3DSystem().d3d11Available = true;
  GetD3DSystem().adapters[0].outputs.clear();
  EXPECT_EQ(AcquirePCDX11DeviceManager(RenderDeviceSettings{}), nullptr) << "no adapter with an output";
}

// No listed mode spans several displays, so the viewport stays at zero even after a successful
// Init. The stereo depth and strength still have values, 60 and 5, while the stereo mode is none.
TEST_F(PCDX11DeviceManagerTest, SurroundViewportIsEmptyWithoutSpanningModes) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  RenderDeviceSettings settings = FullscreenAt(1920, 1080, 60);
  ASSERT_TRUE(manager.Init(0, settings));
  const SurroundViewport* viewport = manager.GetSurroundViewport();
  EXPECT_EQ(viewport->centreDisplay, 0);
  EXPECT_EQ(viewport->fullWidth, 0);
  EXPECT_FALSE(manager.HasSurroundModes());
  EXPECT_EQ(manager.GetStereoMode(nullptr), kStereoNone);
  EXPECT_FLOAT_EQ(manager.GetStereoDepthParameter(), 60.0f);
  EXPECT_FLOAT_EQ(manager.GetStereoStrengthParameter(), 5.0f);
}

// The wait happens only when a render device is present, it is busy and the caller is the creator
// thread, here the test's own. The first two calls each lack one of these and must return at once;
// if they waited, the test would hang, as nothing clears the busy flag yet.
TEST_F(PCDX11DeviceManagerTest, TheCreatorThreadWaitsForTheRenderDeviceToBeIdle) {
  PCDX11DeviceManager manager(RenderDeviceSettings{});
  ASSERT_TRUE(manager.Init(0, FullscreenAt(1920, 1080, 60)));
  manager.SetRenderDeviceBusy(true);
  manager.WaitIfCreatorThread();  // no render device yet: nothing to wait for

  manager.SetRenderDevicePresent(true);
  std::thread([&] { manager.WaitIfCreatorThread(); }).join();  // other threads never wait

  std::atomic<bool> idleMarked{false};
  std::thread renderThread([&] {
    // The mark is set before the flag is cleared, so a wait that returned too early could find it
    // unset. Its relaxed order adds no synchronisation, so the main thread can count on seeing it
    // only through the busy flag's own hand-over.
    idleMarked.store(true, std::memory_order_relaxed);
    manager.SetRenderDeviceBusy(false);
  });
  manager.WaitIfCreatorThread();
  EXPECT_TRUE(idleMarked.load(std::memory_order_relaxed));
  renderThread.join();

  // Init waits the same way before it touches the settings.
  manager.SetRenderDeviceBusy(true);
  // This thread may clear the flag before or after Init reaches its wait, and Init has to succeed
  // either way.
  std::thread idleLater([&] { manager.SetRenderDeviceBusy(false); });
  EXPECT_TRUE(manager.Init(0, FullscreenAt(1920, 1080, 75)));
  idleLater.join();
  EXPECT_EQ(manager.GetSettings()->fullscreenRefreshRate, 75);
  manager.SetRenderDevicePresent(false);
}

}  // namespace
}  // namespace zyn
