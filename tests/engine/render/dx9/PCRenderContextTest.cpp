/*
 * Checks how a render context makes, sizes, presents through and renews its Direct3D 9 swap chain
 * as settings, device loss, resizes and monitor moves change the device beneath it. The fixture
 * acquires the shared device manager; Apply has it create a device for the game window, and
 * contexts built afterwards take their chain from that device. A frame must be marked pending
 * before Present queues it, and WaitForPresentJobs has to return before a chain's present records
 * are read. The simulated Direct3D system and the monitor list are global state, so set-up,
 * teardown and the tests that alter them put them back. Each test runs once per worker count
 * listed at the end.
 */
#include "engine/render/dx9/PCRenderContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/dx9/PCDeviceManager.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/window/Desktop.h"
#include "tests/engine/core/jobs/JobTestSupport.h"

namespace zyn {
namespace {

using platform::d3d::GetD3DSystem;
using platform::d3d::PresentRecord9;
using platform::d3d::Rect9;

constexpr uint32_t kGameWindow = 1;
constexpr uint32_t kToolWindow = 7;
// A single bit selects the mode: 1 << 3 is 8, which is not the sample count itself.
constexpr uint32_t kFourSamples = 1u << 3;

// Runs each case with present jobs inline and on two workers.
class PCRenderContextTest : public ::testing::TestWithParam<uint32_t> {
 protected:
  // The job system is created before the manager whose present jobs run on it, and the simulated
  // Direct3D system is reset before the manager is acquired, so adapters or a lost flag left by
  // another test are not picked up.
  void SetUp() override {
    jobs_ = std::make_unique<jobtest::ScopedJobSystem>(jobtest::LogicalForWorkers(GetParam()));
    platform::d3d::ResetD3DSystem();
    manager_ = AcquirePCDeviceManager(RenderDeviceSettings{});
    ASSERT_NE(manager_, nullptr);
  }
  // Undoes the set-up with the manager first and the job system last, so the job system still
  // exists while the manager shuts down. Injected failures are cleared here too, since one that
  // never fired would otherwise hit a later test.
  void TearDown() override {
    ReleasePCDeviceManager();
    platform::d3d::ClearInjectedFailures();
    platform::d3d::ResetD3DSystem();
    jobs_.reset();
  }
  // The ASSERT macros return from the function they stand in, so a failure here is recorded but
  // does not stop the calling test.
  void Apply(const RenderDeviceSettings& settings) {
    ASSERT_TRUE(manager_->ApplySettings(kGameWindow, settings));
    ASSERT_EQ(manager_->GetStatus(), kD3D9StatusCreated);
  }
  // Presents the finished frame and waits for its job.
  bool PresentFrame(PCRenderContext* context, const Rect9* source, const Rect9* destination, uint64_t window) {
    // The result tells whether a present was queued, not whether it succeeded: the lost-device
    // test gets true from a present that fails.
    const bool queued = context->Present(source, destination, window);
    // With two workers the job may still be running when Present returns. Without this wait the
    // tests would read the chain's records and the manager's status too early.
    manager_->WaitForPresentJobs();
    return queued;
  }

  std::unique_ptr<jobtest::ScopedJobSystem> jobs_;
  // Not owned through this pointer: acquire and release come in pairs, and a test that releases
  // the manager to change the adapters must store the newly acquired one here for TearDown.
  PCDeviceManager* manager_ = nullptr;
};

TEST_P(PCRenderContextTest, MainContextCopiesTheDevicePresentationAtItsSize) {
  RenderDeviceSettings settings;
  settings.multisampleMode = kFourSamples;
  Apply(settings);
  PCRenderContext context(manager_, kGameWindow, 640, 360, true);
  ASSERT_NE(context.GetSwapChain(), nullptr);
  const platform::d3d::PresentParameters9& made = context.GetSwapChain()->GetPresentParameters();
  const platform::d3d::PresentParameters9& device = manager_->GetPresentParameters();
  EXPECT_EQ(made.backBufferWidth, 640u);
  EXPECT_EQ(made.backBufferHeight, 360u);
  EXPECT_EQ(made.multiSampleType, device.multiSampleType);
  // Two zeros would also compare equal above, so this shows that the four-sample setting really
  // reached both the device and the chain.
  EXPECT_NE(made.multiSampleType, 0u);
  EXPECT_EQ(made.swapEffect, platform::d3d::kSwapEffect9Discard);
  EXPECT_EQ(made.deviceWindow, kGameWindow);
  EXPECT_EQ(made.backBufferFormat, manager_->GetCurrentAdapter()->backBufferFormat);
  EXPECT_TRUE(made.windowed);
  EXPECT_FALSE(made.enableAutoDepthStencil);
  ASSERT_NE(context.GetBackBufferSurface(), nullptr);
  EXPECT_EQ(context.GetBackBufferSurface()->GetDescription().width, 640u);
}

TEST_P(PCRenderContextTest, SecondWindowCopiesWithoutMultisampling) {
  RenderDeviceSettings settings;
  settings.multisampleMode = kFourSamples;
  Apply(settings);
  PCRenderContext main(manager_, kGameWindow, 640, 360, true);
  // The same device serves both contexts. The last argument alone marks the main one, and it
  // decides between the discard effect with the device's samples and the copy effect with none.
  // Direct3D 9 allows multisampling just with the discard effect, so the two properties must
  // change together.
  PCRenderContext tool(manager_, kToolWindow, 200, 100, false);
  ASSERT_NE(tool.GetSwapChain(), nullptr);
  const platform::d3d::PresentParameters9& made = tool.GetSwapChain()->GetPresentParameters();
  EXPECT_EQ(made.swapEffect, platform::d3d::kSwapEffect9Copy);
  EXPECT_EQ(made.multiSampleType, 0u);
  EXPECT_EQ(made.multiSampleQuality, 0u);
  EXPECT_EQ(made.deviceWindow, kToolWindow);
  EXPECT_NE(main.GetSwapChain()->GetPresentParameters().multiSampleType, 0u);
}

TEST_P(PCRenderContextTest, BorderlessFullScreenTakesTheFullScreenSize) {
  RenderDeviceSettings settings;
  settings.fullscreen = true;
  settings.fullscreenWidth = 1280;
  settings.fullscreenHeight = 720;
  Apply(settings);
  // The context asks for 300 x 200 but full screen wins: both its reported size and its back
  // buffer follow the 1280 x 720 of the settings.
  PCRenderContext context(manager_, kGameWindow, 300, 200, true);
  uint32_t width = 0, height = 0;
  context.GetSize(&width, &height);
  EXPECT_EQ(width, 1280u);
  EXPECT_EQ(height, 720u);
  EXPECT_EQ(context.GetSwapChain()->GetPresentParameters().backBufferWidth, 1280u);
}

TEST_P(PCRenderContextTest, ExclusiveFullScreenPresentsThroughTheDeviceChainAcrossResets) {
  ReleasePCDeviceManager();
  // The mode list is replaced while no manager exists, so the one acquired next finds 1024 x 768
  // at 60 Hz, the mode the exclusive settings ask for.
  GetD3DSystem().adapters[0].modes9 = {{1024, 768, 60}};
  manager_ = AcquirePCDeviceManager(RenderDeviceSettings{});
  ASSERT_NE(manager_, nullptr);
  RenderDeviceSettings settings;
  settings.fullscreen = true;
  settings.exclusiveFullscreen = true;
  settings.fullscreenWidth = 1024;
  settings.fullscreenHeight = 768;
  settings.fullscreenRefreshRate = 60;
  Apply(settings);
  PCRenderContext context(manager_, kGameWindow, 300, 200, true);
  // Chain 0 is the device's implicit swap chain. GetSwapChain hands it out with a reference added,
  // which is why it is released right after the pointers are compared.
  platform::d3d::SwapChain9* own = nullptr;
  ASSERT_EQ(manager_->GetDevice()->GetSwapChain(0, &own), platform::d3d::kOk);
  EXPECT_EQ(context.GetSwapChain(), own);
  own->Release();
  uint32_t width = 0, height = 0;
  context.GetSize(&width, &height);
  EXPECT_EQ(width, 1024u);
  EXPECT_EQ(height, 768u);

  // The flag simulates the loss, and CheckDeviceLost then resets the device. The context is not
  // told by the test, yet it must hold a usable chain again afterwards.
  GetD3DSystem().deviceLost = true;
  manager_->CheckDeviceLost();
  ASSERT_EQ(manager_->GetStatus(), kD3D9StatusCreated);
  EXPECT_EQ(manager_->GetDevice()->GetResetCount(), 1u);
  ASSERT_NE(context.GetSwapChain(), nullptr);
  context.SetPresentPending();
  ASSERT_TRUE(PresentFrame(&context, nullptr, nullptr, 0));
  EXPECT_EQ(context.GetSwapChain()->GetPresents().size(), 1u);
}

TEST_P(PCRenderContextTest, PresentsOnlyAFinishedFrame) {
  // Built before Apply, so there is no device to make a chain from. Present has to answer false
  // here instead of reaching for a chain.
  PCRenderContext early(manager_, kGameWindow, 64, 64, true);  // no device yet
  EXPECT_FALSE(early.Present(nullptr, nullptr, 0));
  Apply(RenderDeviceSettings{});
  PCRenderContext context(manager_, kGameWindow, 64, 64, true);
  // The chain exists now, but SetPresentPending was not called, so nothing is queued and the
  // record list stays empty.
  EXPECT_FALSE(PresentFrame(&context, nullptr, nullptr, 0));
  EXPECT_TRUE(context.GetSwapChain()->GetPresents().empty());

  context.SetPresentPending();
  EXPECT_TRUE(PresentFrame(&context, nullptr, nullptr, 0));
  const std::vector<PresentRecord9> presents = context.GetSwapChain()->GetPresents();
  ASSERT_EQ(presents.size(), 1u);
  EXPECT_FALSE(presents[0].hasSource);
  EXPECT_FALSE(presents[0].hasDestination);
  EXPECT_EQ(presents[0].window, 0u);
}

TEST_P(PCRenderContextTest, RectanglesAndWindowReachTheSwapChain) {
  Apply(RenderDeviceSettings{});
  PCRenderContext context(manager_, kGameWindow, 64, 64, true);
  context.SetPresentPending();
  const Rect9 source{1, 2, 30, 40};
  const Rect9 destination{-5, -6, 70, 80};
  // A right edge of 9 against a left edge of 10 gives a negative width, so the present goes out as
  // if no source had been given.
  const Rect9 backwards{10, 0, 9, 4};  // right left of left: no rectangle
  ASSERT_TRUE(PresentFrame(&context, &source, &destination, kToolWindow));
  // SetPresentPending was called once for both presents: presenting leaves the frame pending, so
  // the same frame can be shown again.
  ASSERT_TRUE(PresentFrame(&context, &backwards, nullptr, 0));
  const std::vector<PresentRecord9> presents = context.GetSwapChain()->GetPresents();
  ASSERT_EQ(presents.size(), 2u);
  EXPECT_TRUE(presents[0].hasSource);
  EXPECT_EQ(presents[0].source, source);
  EXPECT_TRUE(presents[0].hasDestination);
  EXPECT_EQ(presents[0].destination, destination);
  EXPECT_EQ(presents[0].window, kToolWindow);
  EXPECT_FALSE(presents[1].hasSource);
  EXPECT_FALSE(presents[1].hasDestination);
}

TEST_P(PCRenderContextTest, LostFramesRepaintTheWindowInstead) {
  Apply(RenderDeviceSettings{});
  PCRenderContext context(manager_, kGameWindow, 64, 64, true);
  context.SetPresentPending();
  // With lost frames counted, the queued job invalidates the window and leaves the chain alone.
  // Present still returns true because the job was queued.
  context.SetLostFrames(2);
  ASSERT_TRUE(PresentFrame(&context, nullptr, nullptr, 0));
  EXPECT_TRUE(context.GetSwapChain()->GetPresents().empty());
  EXPECT_EQ(context.GetInvalidations(), 1u);
}

TEST_P(PCRenderContextTest, FailedPresentMarksLostAndTheResetRestoresTheSwapChain) {
  Apply(RenderDeviceSettings{});
  PCRenderContext context(manager_, kGameWindow, 64, 64, true);
  context.SetPresentPending();
  // The flag makes the coming present fail. The chain records the attempt, which is why one record
  // exists below, and the failure moves the manager's status to lost.
  GetD3DSystem().deviceLost = true;
  ASSERT_TRUE(PresentFrame(&context, nullptr, nullptr, 0));
  EXPECT_EQ(manager_->GetStatus(), kD3D9StatusLost);
  // A lost device presents nothing more.
  ASSERT_TRUE(PresentFrame(&context, nullptr, nullptr, 0));
  EXPECT_EQ(context.GetSwapChain()->GetPresents().size(), 1u);

  const uint32_t resets = manager_->GetDevice()->GetResetCount();
  manager_->CheckDeviceLost();
  ASSERT_EQ(manager_->GetStatus(), kD3D9StatusCreated);
  // Direct3D 9 refuses a reset while an additional swap chain is still held, so a successful reset
  // shows that the context let go of its chain first and made one again afterwards.
  EXPECT_EQ(manager_->GetDevice()->GetResetCount(), resets + 1);  // the chain let the reset through
  ASSERT_NE(context.GetSwapChain(), nullptr);
  EXPECT_TRUE(context.GetSwapChain()->GetPresents().empty());
  // The frame before the reset is not presented again.
  EXPECT_FALSE(context.Present(nullptr, nullptr, 0));
}

TEST_P(PCRenderContextTest, ResizeMakesTheSwapChainAgainOnlyForANewSize) {
  Apply(RenderDeviceSettings{});
  PCRenderContext context(manager_, kGameWindow, 64, 64, true);
  platform::d3d::SwapChain9* first = context.GetSwapChain();
  context.SetPresentPending();
  // The same size keeps the chain and the pending frame. Making the chain again would throw away a
  // finished frame for nothing.
  context.Resize(64, 64);
  EXPECT_EQ(context.GetSwapChain(), first);
  EXPECT_TRUE(context.IsPresentPending());

  // A zero width, as a collapsed window may report, is raised to 1, so the chain becomes 1 x 48.
  // The new back buffer holds no finished frame, hence the pending mark is dropped.
  context.Resize(0, 48);
  uint32_t width = 0, height = 0;
  context.GetSize(&width, &height);
  EXPECT_EQ(width, 1u);
  EXPECT_EQ(height, 48u);
  ASSERT_NE(context.GetSwapChain(), nullptr);
  EXPECT_EQ(context.GetSwapChain()->GetPresentParameters().backBufferWidth, 1u);
  EXPECT_EQ(context.GetSwapChain()->GetPresentParameters().backBufferHeight, 48u);
  EXPECT_FALSE(context.IsPresentPending());
}

TEST_P(PCRenderContextTest, FailedSwapChainReleasesTheDevice) {
  Apply(RenderDeviceSettings{});
  // The failure is armed after Apply, so the device itself is created normally and the context's
  // own CreateSwapChain call is the one that fails.
  platform::d3d::InjectFailure(platform::d3d::CallKind::CreateSwapChain, platform::d3d::kError9OutOfVideoMemory);
  PCRenderContext context(manager_, kGameWindow, 64, 64, true);
  EXPECT_EQ(context.GetSwapChain(), nullptr);
  EXPECT_EQ(manager_->GetStatus(), kD3D9StatusDeviceError);
  EXPECT_EQ(manager_->GetDevice(), nullptr);
  // Recovery makes a device again and the existing context gets its chain from it without being
  // rebuilt.
  EXPECT_TRUE(manager_->RecoverDevice());
  EXPECT_NE(context.GetSwapChain(), nullptr);
}

TEST_P(PCRenderContextTest, MovingToAnotherMonitorMovesTheDevice) {
  size_t count = 0;
  const platform::Monitor* monitors = platform::GetMonitors(&count);
  // A copy, because SetMonitors replaces the process-wide list and the old entries are needed to
  // restore it.
  const std::vector<platform::Monitor> saved(monitors, monitors + count);
  const platform::Monitor desk[] = {{1, {0, 0, 1600, 900}, {0, 0, 1600, 860}, 0, 0, 60},
                                    {2, {1600, 0, 3200, 900}, {1600, 0, 3200, 900}, 0, 0, 60}};
  platform::SetMonitors(desk, 2);
  ReleasePCDeviceManager();
  platform::d3d::ResetD3DSystem();
  // The adapter is copied before its outputs are cut. The original then keeps output 0 and the
  // copy keeps the rest, which gives one adapter per monitor. Cutting first would leave the copy
  // without the second output.
  platform::d3d::Adapter second = GetD3DSystem().adapters[0];
  GetD3DSystem().adapters[0].outputs.resize(1);  // the primary monitor
  second.outputs.erase(second.outputs.begin());  // the other one
  GetD3DSystem().adapters.push_back(second);
  manager_ = AcquirePCDeviceManager(RenderDeviceSettings{});
  ASSERT_NE(manager_, nullptr);
  RenderDeviceSettings settings;
  settings.d3d9AdapterId = 1;
  Apply(settings);
  ASSERT_EQ(manager_->GetCurrentAdapter()->ordinal, 1u);

  // The game window is no desktop window here: it counts as on the primary monitor.
  PCRenderContext context(manager_, kGameWindow, 64, 64, true);
  context.OnWindowMonitorChanged();
  // Restored ahead of the ASSERT lines that follow, since a failing ASSERT returns at once and
  // would leave the two-monitor desk to later tests.
  platform::SetMonitors(saved.data(), saved.size());
  ASSERT_EQ(manager_->GetStatus(), kD3D9StatusCreated);
  EXPECT_EQ(manager_->GetCurrentAdapter()->ordinal, 0u);
  EXPECT_EQ(manager_->GetSettings()->d3d9AdapterId, 1) << "the stored settings keep their adapter";
  ASSERT_NE(context.GetSwapChain(), nullptr);
  platform::d3d::SwapChain9* made = context.GetSwapChain();
  // A second notice with nothing to move must not rebuild anything, so the chain pointer has to
  // stay the same.
  context.OnWindowMonitorChanged();  // already on that monitor's adapter
  EXPECT_EQ(context.GetSwapChain(), made);
}

INSTANTIATE_TEST_SUITE_P(Workers, PCRenderContextTest, ::testing::Values(0u, 2u));

}  // namespace
}  // namespace zyn
