/*
 * Runs the render device against a recording Direct3D system and checks its threading, swap chain,
 * sub-frames, memory pools and deferred updates. The fixture owns a device manager and, once a
 * test asks for one, a render device that uses it; a test changes the manager's settings, then
 * builds the device or announces the change. Frames go through BeginFrame, optional sub-frames and
 * EndFrame, after which another thread may still be working on them, so frame counts are read once
 * WaitForIdle has returned. Thread modes serve as indices into the tables of expected values.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/log/Log.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderContext.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11ThreadMode.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/resources/IRenderLight.h"
#include "tests/engine/render/lights/RenderLightShadowChecks.h"
#include "engine/render/resources/RenderResources.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

using platform::d3d::GetD3DSystem;

constexpr uint32_t kWindow = 7;
constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
// Presents a new swap chain makes before it is handed over (the cleared first buffer).
constexpr uint32_t kCreationPresents = 1;
// "MultiCoreFlushMode" values that give modes 0, 1, 2 and 3 on any machine.
constexpr int32_t kFlushForMode[] = {5, 2, 3, 4};

// Settings 0 and 1 leave the choice to the processor count: with 0, five processors give the draw
// thread and six the build thread. Settings 2 to 5 fix the mode whatever the count, so 3 takes the
// build thread even on two processors. The values tried outside the range, -1 and 9, end up in the
// same mode as 4.
TEST(PCDX11ThreadModeTest, TheSettingAndTheProcessorCountChooseTheMode) {
  struct Case {
    int32_t setting;
    uint32_t processors;
    int32_t mode;
  } cases[] = {
      {0, 5, kThreadModeDrawThread},  {0, 6, kThreadModeBuildThread}, {1, 1, kThreadModeDrawThread},
      {1, 6, kThreadModeBuildThread}, {2, 16, kThreadModeDrawThread}, {3, 2, kThreadModeBuildThread},
      {5, 16, kThreadModeInline},     {4, 5, kThreadModeBuildThreadInline}, {-1, 6, kThreadModeBuildThreadInline},
      {9, 6, kThreadModeBuildThreadInline},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseThreadMode(c.setting, c.processors), c.mode) << c.setting << " on " << c.processors;
  }
}

class PCDX11RenderDeviceTest : public ::testing::Test {
 protected:
  // The Direct3D system is shared by the whole process, so it is reset before the manager reads
  // it. Adapter 0 needs an output with a listed 1920 x 1080 mode, the size that the exclusive
  // full-screen test switches to.
  void SetUp() override {
    platform::d3d::ResetD3DSystem();
    auto& adapter = GetD3DSystem().adapters[0];
    if (adapter.outputs.empty()) adapter.outputs.push_back(platform::d3d::Output{1, {}});
    adapter.outputs[0].listedModes = {{1920, 1080, 60, 1}};
    manager_ = std::make_unique<PCDX11DeviceManager>(RenderDeviceSettings{});
    ASSERT_TRUE(manager_->Init(kWindow, RenderDeviceSettings{}));
  }
  // The device was given a raw pointer to the manager and so must go first. The super-sample scale
  // and injected failures live outside both objects and would otherwise carry over into the next
  // test.
  void TearDown() override {
    device_.reset();
    manager_.reset();
    SetSuperSampleScale(0);
    platform::d3d::ClearInjectedFailures();
    platform::d3d::ResetD3DSystem();
  }
  // The flush mode is stored first because the constructor fixes the thread mode from it. When
  // device_ is already filled, the new device is complete before the old one is destroyed, and
  // references to the old one dangle from then on; tests that loop over modes empty device_ first.
  PCDX11RenderDevice& MakeDevice(int32_t flushMode, uint32_t processors = 4, int32_t width = kWidth,
                                 int32_t height = kHeight) {
    manager_->GetSettings()->multiCoreFlushMode = flushMode;
    device_ = std::make_unique<PCDX11RenderDevice>(manager_.get(), kWindow, width, height, processors);
    return *device_;
  }
  // The assertion returns from this helper alone, so after a refused BeginFrame the remaining
  // frames are skipped but the calling test goes on.
  static void RunFrames(PCDX11RenderDevice& device, uint32_t frames) {
    for (uint32_t i = 0; i < frames; ++i) {
      ASSERT_TRUE(device.BeginFrame(1.0f / 60.0f));
      device.BeginSubFrame(nullptr);
      device.EndSubFrame();
      device.EndFrame();
    }
  }

  std::unique_ptr<PCDX11DeviceManager> manager_;
  std::unique_ptr<PCDX11RenderDevice> device_;
};

TEST_F(PCDX11RenderDeviceTest, RenderLightsShadowsFollowTheirResource) {
  zyn_test::ExpectRenderLightShadowsFollowTheirResource(MakeDevice(0));
}

TEST_F(PCDX11RenderDeviceTest, TheShadowAtlasFollowsShadowModeAndResolution) {
  // Set before the device exists, since its light manager is expected to have the atlas at once.
  // The later change takes effect through OnSettingsChanged.
  manager_->GetSettings()->shadowMode = 1;
  manager_->GetSettings()->shadowResolution = 2;
  PCDX11RenderDevice& device = MakeDevice(0);
  const IRenderSurface* atlas = device.GetLightManager().GetShadowAtlas();
  ASSERT_NE(atlas, nullptr);
  EXPECT_TRUE(device.GetLightManager().AreShadowsOn());
  EXPECT_EQ(atlas->GetWidth(), 8192);
  EXPECT_EQ(atlas->GetHeight(), 4096);
  manager_->GetSettings()->shadowMode = 0;
  device.OnSettingsChanged();
  EXPECT_EQ(device.GetLightManager().GetShadowAtlas(), nullptr) << "no atlas with shadows off";
  EXPECT_FALSE(device.GetLightManager().AreShadowsOn());
  RunFrames(device, 3);  // the released atlas leaves through the release chain
}

TEST_F(PCDX11RenderDeviceTest, EveryModeDrawsAndPresentsEachFrameOnItsOwnThreads) {
  constexpr uint32_t kFrames = 12;
  // The row number is the thread mode. Mode 0 draws inline and asks no thread, mode 1 sends each
  // frame to the draw thread, mode 2 uses both, and mode 3 builds on a thread but draws without a
  // separate request.
  struct Expected {
    uint32_t buildRequests;
    uint32_t drawRequests;
  } expected[] = {{0, 0}, {0, kFrames}, {kFrames, kFrames}, {kFrames, 0}};
  for (int32_t mode = 0; mode < 4; ++mode) {
    PCDX11RenderDevice& device = MakeDevice(kFlushForMode[mode]);
    ASSERT_EQ(device.GetThreadMode(), mode);
    ASSERT_NE(device.GetMainContext(), nullptr);
    platform::d3d::SwapChain* chain = device.GetMainContext()->GetSwapChain();
    ASSERT_NE(chain, nullptr) << mode;
    RunFrames(device, kFrames);
    // EndFrame may return with the frame still queued, so the counts are settled only after this
    // wait.
    device.WaitForIdle();
    const PCDX11DeviceCounts counts = device.GetCounts();
    EXPECT_EQ(counts.framesRendered, kFrames) << mode;
    EXPECT_EQ(counts.framesPresented, kFrames) << mode;
    EXPECT_EQ(counts.buildRequests, expected[mode].buildRequests) << mode;
    EXPECT_EQ(counts.drawRequests, expected[mode].drawRequests) << mode;
    EXPECT_EQ(counts.swapChainRequests, 1u) << mode;
    EXPECT_EQ(chain->GetPresentCount(), kFrames + kCreationPresents) << mode;
    EXPECT_EQ(device.GetFrameIndex(), kFrames) << mode;
    EXPECT_TRUE(manager_->GetIdleEvent().IsSignalled()) << mode;
    device_.reset();
  }
}

TEST_F(PCDX11RenderDeviceTest, TheModeIsFixedWhenTheDeviceIsMade) {
  PCDX11RenderDevice& device = MakeDevice(0, 5);
  EXPECT_EQ(device.GetThreadMode(), kThreadModeDrawThread);
  manager_->GetSettings()->multiCoreFlushMode = 5;
  RunFrames(device, 2);
  EXPECT_EQ(device.GetThreadMode(), kThreadModeDrawThread);
  EXPECT_EQ(device.GetRequestedThreadMode(), kThreadModeDrawThread);
  // MakeDevice puts the setting back to 0, and six processors now choose the build thread. The
  // first device is destroyed by this call, so its reference must not be used below.
  EXPECT_EQ(MakeDevice(0, 6).GetThreadMode(), kThreadModeBuildThread);
}

TEST_F(PCDX11RenderDeviceTest, TheSwapChainFollowsTheWindowAndASizeOfZeroBecomesOne) {
  PCDX11RenderDevice& device = MakeDevice(kFlushForMode[kThreadModeBuildThread], 4, 0, 0);
  EXPECT_EQ(device.GetWindowWidth(), 1);
  EXPECT_EQ(device.GetWindowHeight(), 1);
  PCDX11RenderContext* context = device.GetMainContext();
  ASSERT_NE(context->GetSwapChain(), nullptr);
  EXPECT_EQ(context->GetSwapChain()->Description().window, kWindow);
  EXPECT_EQ(context->GetSwapChain()->Description().bufferCount, kDoubleBufferCount);
  EXPECT_EQ(context->GetRenderWidth(), 1);

  device.Resize(kWidth, kHeight);
  device.Resize(1600, 900);  // two swap-chain requests in a row, each served before the next
  EXPECT_EQ(device.GetCounts().swapChainRequests, 3u);
  EXPECT_EQ(context->GetSwapChain()->Description().width, 1600u);
  EXPECT_EQ(context->GetSwapChain()->Description().height, 900u);
  EXPECT_EQ(context->GetRenderWidth(), 1600);
  EXPECT_EQ(context->GetBackBuffer()->Texture().width, 1600u);
  // Three requests but two clears: the context's state is cleared for the resizes, because a back
  // buffer that is still bound keeps its swap chain from being resized.
  EXPECT_EQ(manager_->GetImmediateContext()->GetCallCount(platform::d3d::ContextOp::ClearState), 2u);

  device.Resize(0, -5);
  EXPECT_EQ(context->GetSwapChain()->Description().width, 1u);
  EXPECT_EQ(context->GetSwapChain()->Description().height, 1u);
  EXPECT_TRUE(manager_->GetIdleEvent().IsSignalled());
}

TEST_F(PCDX11RenderDeviceTest, AResizeToTheSameSizeOnlyLogsUnlessForced) {
  ::test::TempFolder folder;
  ::test::ScopedEnv state("XDG_STATE_HOME", folder.Path().c_str());
  // The log is opened after the state folder is redirected, so it is written to the temporary
  // folder and not the user's own.
  OpenLog();
  PCDX11RenderDevice& device = MakeDevice(kFlushForMode[kThreadModeDrawThread]);
  PCDX11RenderContext* context = device.GetMainContext();
  const uint32_t before = device.GetCounts().swapChainRequests;
  context->Resize(kWidth, kHeight, false);
  EXPECT_EQ(device.GetCounts().swapChainRequests, before);
  context->Resize(kWidth, kHeight, true);
  EXPECT_EQ(device.GetCounts().swapChainRequests, before + 1);
  char path[4096];
  ASSERT_TRUE(GetLogFilePath(path, sizeof(path)));
  // Closed before it is read, so that lines still held in a buffer are not missed.
  CloseLog();
  const std::string text = ::test::ReadFile(path);
  EXPECT_NE(text.find("CreateSwapChain() = 0"), std::string::npos);
  EXPECT_NE(text.find("PCDX11RenderContext::Resize(1280, 720, False)"), std::string::npos);
  EXPECT_NE(text.find("PCDX11RenderContext::Resize no change"), std::string::npos);
  EXPECT_NE(text.find("PCDX11RenderContext::Resize(1280, 720, True)"), std::string::npos);
  EXPECT_NE(text.find("ResizeSwapChain(1280,720) == 0"), std::string::npos);
}

TEST_F(PCDX11RenderDeviceTest, SettingsChangesResizeOrRecreateTheSwapChain) {
  PCDX11RenderDevice& device = MakeDevice(kFlushForMode[kThreadModeBuildThreadInline]);
  PCDX11RenderContext* context = device.GetMainContext();
  RenderDeviceSettings& settings = *manager_->GetSettings();

  settings.vsyncMode = kVSyncTripleBuffered;
  context->OnSettingsChanged();
  EXPECT_TRUE(context->IsTripleBuffered());
  EXPECT_EQ(context->GetBufferCount(), kTripleBufferCount);

  // Mode 3 renders at twice the size in each direction, 2560 x 1440 here. Going back to 0 keeps
  // the factor out of the full-screen checks below.
  settings.antiAliasingMode = 3;
  context->OnSettingsChanged();
  EXPECT_EQ(context->GetScaledWidth(), 2 * kWidth);
  EXPECT_EQ(context->GetScaledHeight(), 2 * kHeight);
  settings.antiAliasingMode = 0;
  context->OnSettingsChanged();
  EXPECT_EQ(context->GetScaledWidth(), kWidth);

  // Counted afresh because the changes above may have made requests of their own.
  const uint32_t requests = device.GetCounts().swapChainRequests;
  settings.fullscreen = true;
  settings.exclusiveFullscreen = true;
  settings.fullscreenWidth = 1920;
  settings.fullscreenHeight = 1080;
  context->OnSettingsChanged();
  ASSERT_NE(context->GetSwapChain(), nullptr);
  EXPECT_EQ(device.GetCounts().swapChainRequests, requests + 1) << "exclusive full screen needs a new swap chain";
  EXPECT_TRUE(context->IsExclusive());
  EXPECT_TRUE(context->GetSwapChain()->IsFullscreen());
  EXPECT_EQ(context->GetWidth(), 1920);
  EXPECT_EQ(context->GetSwapChain()->Description().bufferCount, kTripleBufferCount);
}

TEST_F(PCDX11RenderDeviceTest, BorderlessFullScreenRendersAtTheSettingsSize) {
  RenderDeviceSettings& settings = *manager_->GetSettings();
  // Without exclusive mode the swap chain keeps the window's 1280 x 720 while the scene is
  // rendered at 1920 x 1080, so the two sizes are not interchangeable.
  settings.fullscreen = true;
  settings.exclusiveFullscreen = false;
  settings.fullscreenWidth = 1920;
  settings.fullscreenHeight = 1080;
  PCDX11RenderContext* context = MakeDevice(kFlushForMode[kThreadModeInline]).GetMainContext();
  EXPECT_EQ(context->GetSwapChain()->Description().width, static_cast<uint32_t>(kWidth));
  EXPECT_FALSE(context->GetSwapChain()->IsFullscreen());
  EXPECT_EQ(context->GetRenderWidth(), 1920);
  EXPECT_EQ(context->GetRenderHeight(), 1080);
}

TEST_F(PCDX11RenderDeviceTest, DestroyingTheDeviceWhileAFrameIsDrawnWaitsForIt) {
  // Mode 0 is left out: it draws inline, so no frame can be pending when the device goes.
  for (int32_t mode = 1; mode < 4; ++mode) {
    PCDX11RenderDevice& device = MakeDevice(kFlushForMode[mode]);
    platform::d3d::SwapChain* chain = device.GetMainContext()->GetSwapChain();
    // This extra reference keeps the chain alive past the device, so its presents can still be
    // counted; the Release below balances it.
    chain->AddRef();
    RunFrames(device, 2);
    device_.reset();  // frames still queued or drawing
    EXPECT_EQ(chain->GetPresentCount(), 2u + kCreationPresents) << mode;
    EXPECT_TRUE(manager_->GetIdleEvent().IsSignalled()) << mode;
    chain->Release();
  }
}

TEST_F(PCDX11RenderDeviceTest, WithoutADirect3DDeviceNoFrameOpensAndTheNextOneRuns) {
  PCDX11RenderDevice& device = MakeDevice(kFlushForMode[kThreadModeDrawThread]);
  manager_->ReleaseDevice(kDeviceStatusIdle);
  EXPECT_EQ(device.GetMainContext()->GetSwapChain(), nullptr);
  EXPECT_FALSE(device.BeginFrame(0.0f));
  EXPECT_FALSE(device.BeginFrame(0.0f)) << "a refused frame holds no slot";
  EXPECT_FALSE(device.BeginFrame(0.0f));
  EXPECT_TRUE(device.IsOutsideFrame());
  // The same render device and context pick up the new Direct3D device: the swap chain is back
  // without either being rebuilt, and the refused frames do not show in the count.
  ASSERT_TRUE(manager_->CreateDevice(*manager_->GetSettings()));
  ASSERT_NE(device.GetMainContext()->GetSwapChain(), nullptr);
  RunFrames(device, 3);
  device.WaitForIdle();
  EXPECT_EQ(device.GetCounts().framesPresented, 3u);
}

TEST_F(PCDX11RenderDeviceTest, SubFramesTakeTheirRectangleInPixelsOfTheContext) {
  PCDX11RenderDevice& device = MakeDevice(kFlushForMode[kThreadModeInline]);
  ASSERT_TRUE(device.BeginFrame(0.0f));
  // Position and size as fractions of 1280 x 720: x = 640, y = 180, width 960 and height 360. From
  // x = 640 only 640 pixels remain, so the width is cut; the rectangle ends at y = 540 and keeps
  // its height.
  const NormalizedRect rect{0.5f, 0.25f, 0.75f, 0.5f};
  device.BeginSubFrame(&rect);
  EXPECT_TRUE(device.HasSubFrame());
  EXPECT_EQ(device.GetSubFrameWidth(), kWidth / 2) << "cut at the context's right edge";
  EXPECT_EQ(device.GetSubFrameHeight(), kHeight / 2);
  EXPECT_FALSE(device.IsSubFrameWholeBuffer());
  device.EndSubFrame();
  device.BeginSubFrame(nullptr);
  device.EndFrame();  // closes the open sub-frame
  const PCDX11SubFrame* drawn = device.GetDrawSubFrames();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->x, kWidth / 2);
  EXPECT_EQ(drawn->y, kHeight / 4);
  ASSERT_NE(drawn->next, nullptr);
  EXPECT_TRUE(drawn->next->wholeBuffer);
  EXPECT_EQ(drawn->next->width, kWidth);
  EXPECT_EQ(drawn->next->next, nullptr);
}

TEST_F(PCDX11RenderDeviceTest, TheDeviceOwnsItsHeapArenaAndStaticPools) {
  PCDX11RenderDevice& device = MakeDevice(kFlushForMode[kThreadModeInline]);
  void* block = device.AllocPersistent(256);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(device.GetInternalHeap().ContainsAddress(block));
  device.FreePersistent(block);
  EXPECT_EQ(device.GetDeviceArena().size, PCDX11RenderDevice::kDeviceArenaBytes);
  PCDX11StaticAllocation vertices;
  device.GetStaticVertexPool()->Alloc(&vertices, 12, 4);
  ASSERT_NE(vertices.buffer, nullptr);
  // A small request is served from a shared page, so the buffer has the size of a page rather than
  // of the vertices.
  EXPECT_EQ(vertices.buffer->Buffer().byteWidth, PCDX11RenderDevice::kStaticPoolPageBytes);
  device.GetStaticVertexPool()->Free(&vertices);
  EXPECT_TRUE(device.IsAsyncCreateQueueEmpty());
}

// Counts its runs and the frame each ran in; can queue itself again from its update.
class CountingUpdate final : public PCDX11DeferredUpdate {
 public:
  void Update(PCDX11RenderDevice* device) override {
    ++runs;
    lastFrame = device->GetFrameIndex();
    if (requeue) {
      // Cleared before queueing, so the update repeats once and not at each take-over.
      requeue = false;
      device->QueueDeferredUpdate(this);
    }
  }
  // Atomic because Update can run on a drawing thread while the test's own thread reads the
  // counters.
  std::atomic<uint32_t> runs{0};
  std::atomic<uint32_t> lastFrame{0};
  bool requeue = false;
};

TEST_F(PCDX11RenderDeviceTest, DeferredUpdatesRunOnceAtTheTakeOverOfTheirFrame) {
  for (int32_t mode = 0; mode < 4; ++mode) {
    PCDX11RenderDevice& device = MakeDevice(kFlushForMode[mode]);
    CountingUpdate once, cancelled, again;
    ASSERT_TRUE(device.BeginFrame(0.0f));
    device.QueueDeferredUpdate(&once);
    device.QueueDeferredUpdate(&once);  // queued once
    device.QueueDeferredUpdate(&cancelled);
    device.QueueDeferredUpdate(&again);
    again.requeue = true;  // from the drawing side: runs at the next take-over
    device.CancelDeferredUpdate(&cancelled);
    device.CancelDeferredUpdate(&cancelled);  // no longer queued: nothing
    EXPECT_EQ(once.runs, 0u) << "not before the frame is handed over";
    device.EndFrame();
    device.WaitForIdle();
    EXPECT_EQ(once.runs, 1u) << mode;
    EXPECT_EQ(once.lastFrame, 1u) << mode;
    EXPECT_EQ(cancelled.runs, 0u) << mode;
    EXPECT_EQ(again.runs, 1u) << mode;
    RunFrames(device, 1);
    device.WaitForIdle();
    EXPECT_EQ(once.runs, 1u) << mode;
    EXPECT_EQ(again.runs, 2u) << mode;
    EXPECT_EQ(again.lastFrame, 2u) << mode;
    device.QueueDeferredUpdate(&cancelled);  // between frames: for the next one
    RunFrames(device, 1);
    device.WaitForIdle();
    EXPECT_EQ(cancelled.runs, 1u) << mode << ": a cancelled update can be queued again";
    device.QueueDeferredUpdate(&once);
    device.CancelDeferredUpdate(&once);  // its owner goes away before it ran
    // An update that was queued and cancelled again must not run while the device is torn down.
    // The updates are locals that outlive device_, so the device never holds a pointer to a dead
    // one.
    device_.reset();
    EXPECT_EQ(once.runs, 1u) << mode;
  }
}

}  // namespace
}  // namespace zyn
