/*
 * Checks how Direct3D 9 render targets and depth buffers get, share, resolve and give back their
 * surfaces, and how they follow context sizes and device losses. A test starts a manager with its
 * settings, makes the device on it, creates targets and looks at them inside or between frames.
 * Targets without the persistent flag hold their surface for one frame and hand it back to a cache
 * shared by the whole device, while persistent ones keep theirs. Settings must be applied before
 * the device exists, and the device must go before its manager. Released targets are followed by a
 * frame, since their destruction is not expected to be complete at the Release itself.
 */
#include "engine/render/dx9/targets/PCRenderTargets.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCRenderContext.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/targets/PCBufferTextureCache.h"
#include "engine/render/dx9/targets/PCContextTargets.h"
#include "engine/render/dx9/targets/PCDepthBuffers.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/InjectedFailures.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kTargetsGameWindow = 1;
constexpr uint32_t kTargetsToolWindow = 7;
// This is the value 8, passed as the multisample mode. The tests rely on it giving a surface whose
// description has a nonzero sample count.
constexpr uint32_t kTargetsFourSamples = 1u << 3;

// Holds the device under test and remembers whether a manager reference is still owed. Tests that
// build several devices in a loop tear them down themselves and clear that mark.
class PCRenderTargetsTest : public ::testing::Test {
 protected:
  void SetUp() override { d3d::ResetD3DSystem(); }
  void TearDown() override {
    // The device goes first because it works through the manager. After the looping tests this
    // call runs with the device already destroyed.
    DestroyD3D9CommonRenderDevice();
    // Skipped when the test has released the manager itself, as a second release would have no
    // acquire to match it.
    if (ownManager_) ReleasePCDeviceManager();
    // Injected failures left over from one test would otherwise hit the device creation of the
    // next.
    d3d::ClearInjectedFailures();
    d3d::ResetD3DSystem();
  }
  // A device on a manager applied with the settings (the defaults unless given).
  PCRenderDevice* Start(const RenderDeviceSettings& settings = RenderDeviceSettings{}) {
    EXPECT_NE(AcquirePCDeviceManager(settings), nullptr);
    ownManager_ = true;
    // Applied before the device is created, so that the main context's default targets are already
    // made with the requested multisample mode.
    EXPECT_TRUE(GetPCDeviceManager()->ApplySettings(kTargetsGameWindow, settings));
    // The 1280 by 720 size is the base of the percent sizes below: a target of 50 percent is 640
    // by 360.
    device_ = static_cast<PCRenderDevice*>(CreateD3D9CommonRenderDevice(kTargetsGameWindow, 1280, 720));
    return device_;
  }
  PCHeapRenderTarget* Target(uint32_t width, uint32_t height, uint32_t flags, uint32_t format = 0) {
    return static_cast<PCHeapRenderTarget*>(device_->CreateRenderTarget(width, height, flags, format));
  }
  PCHeapDepthBuffer* Depth(uint32_t width, uint32_t height, uint32_t flags) {
    // No depth format is asked for. The buffer then takes either the INTZ texture format or the
    // adapter's own depth format, depending on its flags and on what the adapter supports.
    return static_cast<PCHeapDepthBuffer*>(device_->CreateDepthBuffer(width, height, flags, 0));
  }
  // Asks the manager at every call, so no test keeps a device pointer across a reset or a
  // recreation.
  static d3d::Device9* Device() { return GetPCDeviceManager()->GetDevice(); }
  // A frame that ends at once; one the device refuses (not ready) ends all the same.
  void Frame() {
    // The result is ignored on purpose: the last test runs this on a released device, where the
    // frame still has to end.
    device_->BeginFrame(0.016f);
    device_->EndFrame();
  }

  PCRenderDevice* device_ = nullptr;
  bool ownManager_ = false;
};

TEST_F(PCRenderTargetsTest, PercentSizesFollowTheContextOrTheViewSize) {
  Start();
  // The three targets are given the same 50 by 50. The flags alone decide whether that means
  // percent of the context, percent of the view or pixels.
  PCHeapRenderTarget* context = Target(50, 50, kTargetHasTexture | kTargetPercentSize);
  PCHeapRenderTarget* view = Target(50, 50, kTargetHasTexture | kTargetPercentSize | kTargetViewRelative);
  PCHeapRenderTarget* pixels = Target(50, 50, kTargetHasTexture);
  EXPECT_EQ(context->GetWidth(), 640);
  EXPECT_EQ(context->GetHeight(), 360);
  PCRenderContext* tool = device_->CreateRenderContext(kTargetsToolWindow, 800, 600, false);
  // Half of 800 by 600 is 400 by 300. The size is worked out when asked for, so the view-relative
  // target changes without being made again.
  device_->SetCurrentContext(tool);
  EXPECT_EQ(view->GetWidth(), 400) << "the view is the current context's";
  EXPECT_EQ(view->GetHeight(), 300);
  EXPECT_EQ(context->GetWidth(), 640) << "the context size is the presented (else main) one";
  EXPECT_EQ(pixels->GetWidth(), 50);
  // The current context is cleared before the tool context is deleted, so the device does not keep
  // a pointer to a dead context.
  device_->SetCurrentContext(nullptr);
  delete tool;
  for (PCHeapRenderTarget* target : {context, view, pixels}) target->Release();
  Frame();
}

// Two targets of equal size, format and flags compete for one cache bucket. Within a frame both
// need their own texture; in the next frame either may take what the other used.
TEST_F(PCRenderTargetsTest, TargetsShareBufferTexturesAcrossFramesButNotWithinOne) {
  Start();
  PCHeapRenderTarget* first = Target(256, 128, kTargetHasTexture);
  PCHeapRenderTarget* second = Target(256, 128, kTargetHasTexture);
  ASSERT_TRUE(device_->BeginFrame(0.016f));
  // Asking for the surface is what acquires it: after the frame ends the target holds nothing
  // until it is asked again.
  ASSERT_NE(first->GetSurface(), nullptr);
  ASSERT_NE(second->GetSurface(), nullptr);
  PCDeviceTexture* firstTexture = first->GetDeviceTexture();
  EXPECT_NE(firstTexture, second->GetDeviceTexture()) << "acquired in the same frame";
  EXPECT_EQ(first->GetSurface(), firstTexture->GetSurface()) << "renders straight into its texture";
  EXPECT_FALSE(first->IsResolvePending());
  // One surface per target is on the frame's list, and EndFrame empties that list when it gives
  // them back.
  EXPECT_EQ(device_->CountFrameSurfaces(), 2u);
  device_->EndFrame();
  EXPECT_FALSE(first->IsAcquired()) << "given back when the frame ended";
  EXPECT_EQ(device_->CountFrameSurfaces(), 0u);
  ASSERT_TRUE(device_->BeginFrame(0.016f));
  // The second target alone acquires in this frame, so it can be given the texture that the first
  // one had before.
  second->GetSurface();
  EXPECT_EQ(second->GetDeviceTexture(), firstTexture) << "the free texture of the bucket is taken again";
  device_->EndFrame();
  first->Release();
  second->Release();
  Frame();
}

TEST_F(PCRenderTargetsTest, AMultisampledTargetResolvesIntoItsTextureOncePerResolve) {
  RenderDeviceSettings settings;
  settings.multisampleMode = kTargetsFourSamples;
  Start(settings);
  // The persistent flag lets the test read the surface without opening a frame.
  PCHeapRenderTarget* target = Target(100, 100, kTargetHasTexture | kTargetMultisampled | kTargetPersistent);
  ASSERT_TRUE(target->IsAcquired()) << "persistent targets acquire when made";
  d3d::Surface9* surface = target->GetSurface();
  ASSERT_NE(surface, nullptr);
  // Drawing goes to a separate multisampled surface here, so its pixels reach the texture through
  // a StretchRect copy and not by themselves.
  EXPECT_NE(surface, target->GetDeviceTexture()->GetSurface());
  EXPECT_NE(surface->GetDescription().samples, 0u);
  EXPECT_TRUE(target->IsResolvePending());
  const uint32_t before = Device()->CountCalls(d3d::Call9::StretchRect);
  // The copy is made lazily, when the Direct3D texture is fetched. Before a Resolve there is
  // nothing to bring over, so the fetch adds no call.
  target->GetDeviceTexture()->GetD3DTexture();
  EXPECT_EQ(Device()->CountCalls(d3d::Call9::StretchRect), before) << "nothing to copy before a resolve";
  target->Resolve();
  target->GetDeviceTexture()->GetD3DTexture();
  // The second fetch shows that the first one used up the pending resolve: two fetches after one
  // Resolve cost one copy.
  target->GetDeviceTexture()->GetD3DTexture();
  EXPECT_EQ(Device()->CountCalls(d3d::Call9::StretchRect), before + 1);
  // Reads the last recorded call, so no other device call may come between the copy and this line.
  // Its first argument holds the filter.
  EXPECT_EQ(Device()->GetCalls().back().a, GetPCDeviceManager()->GetCurrentAdapter()->stretchRectFilter);
  target->Resolve();
  target->GetDeviceTexture()->GetD3DTexture();
  EXPECT_EQ(Device()->CountCalls(d3d::Call9::StretchRect), before + 2);
  Frame();
  EXPECT_TRUE(target->IsAcquired()) << "persistent targets outlive the frame";
  target->Release();
  Frame();
}

// Each case sets whether the adapter offers INTZ depth textures and which flags are asked for.
// With INTZ the depth buffer is itself a readable texture; without it a colour target of the same
// size is made beside it. A buffer that needs no texture gets neither.
TEST_F(PCRenderTargetsTest, DepthBuffersTakeADepthTextureOrACompanionTarget) {
  struct Case {
    bool intz;
    uint32_t flags;
    bool depthTexture;
    uint32_t companionFlags;  // 0: none
  };
  const Case cases[] = {
      {true, kTargetHasTexture, true, 0},
      {false, kTargetHasTexture, false, kCompanionFrame},
      {false, kTargetHasTexture | kTargetPersistent, false, kCompanionPersistent},
      {true, 0, false, 0},
  };
  for (const Case& c : cases) {
    d3d::ResetD3DSystem();
    if (!c.intz) {
      // The refusal is in place before Start, so the manager and the device are created on an
      // adapter that already lacks the format.
      d3d::GetD3DSystem().adapters[0].refusedFormats9.push_back(
          {d3d::kFormat9Intz, d3d::kResourceType9Texture, d3d::kUsage9DepthStencil});
    }
    Start();
    ASSERT_TRUE(device_->BeginFrame(0.016f));
    PCHeapDepthBuffer* depth = Depth(320, 240, c.flags);
    ASSERT_NE(depth->GetSurface(), nullptr) << c.flags;
    EXPECT_EQ(depth->GetDepthTexture() != nullptr, c.depthTexture) << c.flags;
    if (c.depthTexture) {
      EXPECT_EQ(depth->GetDepthFormat(), d3d::kFormat9Intz);
      EXPECT_EQ(depth->GetDepthTexture()->GetFilterLevel(), 1u);
      // The depth surface that gets bound is the texture's own, so no copy is needed before the
      // texture is read.
      EXPECT_EQ(depth->GetSurface(), depth->GetDepthTexture()->GetSurface());
    } else {
      EXPECT_EQ(depth->GetDepthFormat(), GetPCDeviceManager()->GetCurrentAdapter()->depthFormat);
      EXPECT_EQ(depth->GetSurface()->GetDescription().usage, d3d::kUsage9DepthStencil);
    }
    ASSERT_EQ(depth->GetCompanion() != nullptr, c.companionFlags != 0) << c.flags;
    if (depth->GetCompanion() != nullptr) {
      // The companion takes over the buffer's lifetime: a frame one for a frame buffer, a
      // persistent one for a persistent buffer.
      EXPECT_EQ(depth->GetCompanion()->GetFlags(), c.companionFlags);
      EXPECT_EQ(depth->GetCompanion()->GetFormat(), d3d::kFormat9A8R8G8B8);
      EXPECT_EQ(depth->GetCompanion()->GetWidth(), 320);
    }
    device_->EndFrame();
    // Of the four cases, only the third has the persistent flag and still holds its surface here.
    EXPECT_EQ(depth->IsAcquired(), (c.flags & kTargetPersistent) != 0);
    depth->Release();
    Frame();
    Frame();
    // Every case needs its own device and manager, because the supported formats differ. The same
    // order as in TearDown applies.
    DestroyD3D9CommonRenderDevice();
    ReleasePCDeviceManager();
    // The reference is gone already; without this TearDown would release the manager again, or an
    // assertion failing later would leave the mark wrong.
    ownManager_ = false;
  }
}

TEST_F(PCRenderTargetsTest, ReadBackCopiesTheTargetsPixelsAndGivesNoneForAMultisampledSurface) {
  RenderDeviceSettings settings;
  settings.multisampleMode = kTargetsFourSamples;
  Start(settings);
  PCHeapRenderTarget* plain = Target(8, 4, kTargetPersistent);
  d3d::Surface9* surface = plain->GetSurface();
  ASSERT_NE(surface, nullptr);
  // Byte i gets the value i modulo 256, so a row copied from the wrong place shows up in the
  // comparison.
  for (size_t i = 0; i < surface->GetBytes().size(); ++i) surface->GetBytes()[i] = static_cast<uint8_t>(i);
  uint32_t width = 0, height = 0;
  uint8_t* pixels = plain->ReadBack(&width, &height);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 8u);
  EXPECT_EQ(height, 4u);
  for (uint32_t row = 0; row < 4; ++row) {
    // The copy is packed at 8 pixels of 4 bytes, 32 bytes a row, while the surface steps by its
    // pitch, which may be larger. Comparing row by row allows for both.
    EXPECT_EQ(std::memcmp(pixels + row * 32, surface->GetBytes().data() + row * surface->GetPitch(), 32), 0) << row;
  }
  // The pixels belong to the caller, who has to give them back through the device that allocated
  // them.
  device_->FreeAligned(pixels);
  PCHeapRenderTarget* multisampled = Target(8, 4, kTargetPersistent | kTargetMultisampled);
  EXPECT_EQ(multisampled->ReadBack(&width, &height), nullptr);
  // The width was 8 from the first read-back, so a 0 shows that the failing call clears it and
  // does not leave the old size behind.
  EXPECT_EQ(width, 0u);
  plain->Release();
  multisampled->Release();
  Frame();
}

TEST_F(PCRenderTargetsTest, ContextsGetTheirDefaultTargetsAndViewsTheirSubFrameTargets) {
  struct Case {
    uint32_t multisampleMode;
    uint32_t mainFlags;
  };
  // The main context's targets follow the multisample setting, so their base flags change with it.
  // Everything else must hold in both modes.
  for (const Case& c : {Case{0, kContextTargetFlags}, Case{kTargetsFourSamples, kContextTargetFlagsMultisampled}}) {
    d3d::ResetD3DSystem();
    RenderDeviceSettings settings;
    settings.multisampleMode = c.multisampleMode;
    Start(settings);
    const PCContextTargets& targets = device_->GetMainContext()->GetDefaultTargets();
    auto* screen = static_cast<PCDefaultRenderTarget*>(targets.screen);
    auto* backBuffer = static_cast<PCDefaultRenderTarget*>(targets.backBuffer);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(targets.depth, nullptr);
    EXPECT_EQ(screen->GetFlags(), c.mainFlags | kTargetNoSurface) << "windowed: the context's surface";
    EXPECT_EQ(static_cast<PCDepthBuffer*>(targets.depth)->GetFlags(), c.mainFlags | kTargetNoSurface);
    // The back buffer loses the percent flag and so has a size in pixels, 1280 by 720, where the
    // screen target takes its size from the context.
    EXPECT_EQ(backBuffer->GetFlags(), (c.mainFlags & ~kTargetPercentSize) | kTargetNoSurface);
    EXPECT_EQ(screen->GetWidth(), 1280);
    EXPECT_EQ(backBuffer->GetWidth(), 1280);
    EXPECT_EQ(backBuffer->GetHeight(), 720);
    PCRenderContext* tool = device_->CreateRenderContext(kTargetsToolWindow, 320, 200, false);
    EXPECT_EQ(static_cast<PCDefaultRenderTarget*>(tool->GetDefaultTargets().screen)->GetFlags(),
              kContextTargetFlags | kTargetNoSurface)
        << "other windows never multisample";

    ASSERT_TRUE(device_->BeginFrame(0.016f));
    // The four numbers are x, y, width and height. Read as corners, 20 and 200 would give a height
    // of 180 and not the 200 expected below.
    const int32_t rect[4] = {10, 20, 300, 200};
    const PCViewOutput part = MakeViewOutput(device_, rect);
    auto* sub = static_cast<PCSubFrameRenderTarget*>(part.target);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetParent(), targets.screen);
    EXPECT_EQ(sub->GetX(), 10);
    EXPECT_EQ(sub->GetHeight(), 200);
    // The sub-frame target owns no texture. It describes a part of its parent, so both must name
    // the same one.
    EXPECT_EQ(sub->GetRenderTexture(), screen->GetRenderTexture());
    EXPECT_EQ(part.depth, targets.depth);
    // Without a rectangle no sub-frame target is made: the view gets the context's screen target
    // itself at full size.
    const PCViewOutput whole = MakeViewOutput(device_, nullptr);
    EXPECT_EQ(whole.target, targets.screen);
    EXPECT_EQ(whole.width, 1280);
    device_->EndFrame();
    // The tool context is deleted after the frame has ended and before the device that made it is
    // destroyed.
    delete tool;
    Frame();
    DestroyD3D9CommonRenderDevice();
    ReleasePCDeviceManager();
    ownManager_ = false;
  }
}

// A persistent target keeps its surface between frames, so a size change would leave it with an
// old one. The context therefore keeps a list of persistent percent targets and has them acquire
// again on a resize.
TEST_F(PCRenderTargetsTest, PersistentPercentTargetsFollowTheirContextsSize) {
  Start();
  PCHeapRenderTarget* half = Target(50, 50, kTargetHasTexture | kTargetPercentSize | kTargetPersistent);
  PCHeapDepthBuffer* depth = Depth(100, 100, kTargetPercentSize | kTargetPersistent);
  PCHeapRenderTarget* fixed = Target(64, 64, kTargetHasTexture | kTargetPersistent);
  EXPECT_EQ(device_->GetMainContext()->CountSizeFollowers(), 2u) << "only persistent percent ones follow";
  EXPECT_EQ(half->GetDeviceTexture()->GetWidth(), 640u);
  // At 800 by 600 the half target becomes 400 wide and the 100 percent depth buffer 800, while the
  // 64 pixel target is left alone.
  device_->Resize(800, 600);
  ASSERT_TRUE(half->IsAcquired());
  EXPECT_EQ(half->GetDeviceTexture()->GetWidth(), 400u) << "acquired again at the new size";
  EXPECT_EQ(depth->GetSurfaceRecord()->width, 800u);
  EXPECT_EQ(fixed->GetDeviceTexture()->GetWidth(), 64u);
  half->Release();
  // The released target is expected to be destroyed after two frames, and its destruction has to
  // take it off the context's list, or the next resize would reach a dead target.
  Frame();
  Frame();
  EXPECT_EQ(device_->GetMainContext()->CountSizeFollowers(), 1u) << "a destroyed target stops following";
  depth->Release();
  fixed->Release();
  Frame();
}

TEST_F(PCRenderTargetsTest, BackBufferTargetsTakeNoSurfaceAndZeroSizesAreServedAsOne) {
  Start();
  PCBufferTextureCache* cache = device_->GetBufferTextureCache();
  // Counted before the target is made, so the test sees whether creating it or asking for its
  // surface adds a record to the cache.
  const uint32_t surfaces = cache->CountSurfaces();
  PCHeapRenderTarget* backBuffer = Target(1280, 720, kTargetNoSurface);
  EXPECT_EQ(backBuffer->GetSurface(), nullptr);
  EXPECT_EQ(cache->CountSurfaces(), surfaces);
  // A size of 0 by 0, as a percent of a tiny or minimized window can give, is raised to 1 by 1 in
  // each direction.
  PCBufferTexture* texture = cache->AcquireTexture(0, 0, d3d::kFormat9A8R8G8B8, kDeviceTextureRenderTarget, false);
  EXPECT_EQ(texture->GetWidth(), 1u);
  EXPECT_EQ(texture->GetHeight(), 1u);
  texture->Delete();
  backBuffer->Release();
  Frame();
}

TEST_F(PCRenderTargetsTest, ASurfaceThatCannotBeMadeIsTriedOnceMoreAfterAnEviction) {
  Start();
  PCBufferTextureCache* cache = device_->GetBufferTextureCache();
  const uint32_t evictions = Device()->CountCalls(d3d::Call9::EvictManagedResources);
  // One failure hits the first attempt. The cache then evicts managed resources and tries again,
  // and that second attempt succeeds.
  d3d::InjectFailure(d3d::CallKind::CreateTexture, d3d::kError9OutOfVideoMemory, 1);
  PCBufferSurface* once = cache->AcquireSurface(64, 64, d3d::kFormat9A8R8G8B8, kBufferSurfaceColour);
  EXPECT_NE(once->surface, nullptr);
  EXPECT_EQ(Device()->CountCalls(d3d::Call9::EvictManagedResources), evictions + 1);
  // Two failures use up both attempts. The caller still gets a record, so it has to check the
  // record's surface and not the returned pointer.
  d3d::InjectFailure(d3d::CallKind::CreateTexture, d3d::kError9OutOfVideoMemory, 2);
  PCBufferSurface* never = cache->AcquireSurface(32, 32, d3d::kFormat9A8R8G8B8, kBufferSurfaceColour);
  EXPECT_EQ(never->surface, nullptr) << "a second failure leaves the record without a surface";
  cache->ReleaseSurface(once);
  // A record without a surface must be given back like any other.
  cache->ReleaseSurface(never);
  // The same record comes back, not just an equal one, since size, format and kind match those of
  // the released one.
  EXPECT_EQ(cache->AcquireSurface(64, 64, d3d::kFormat9A8R8G8B8, kBufferSurfaceColour), once)
      << "a free record of the bucket is taken again";
  cache->ReleaseSurface(once);
}

TEST_F(PCRenderTargetsTest, PersistentTargetsSurviveResetsAndRecreationsAndUndoOnADeviceThatIsNotReady) {
  Start();
  PCHeapRenderTarget* target = Target(128, 128, kTargetHasTexture | kTargetPersistent);
  PCHeapDepthBuffer* depth = Depth(128, 128, kTargetPersistent);
  // With 0 the reset works at once. With 1 the first reset fails and the manager has to bring the
  // device back regardless; the targets must be usable again either way.
  for (const uint32_t failedResets : {0u, 1u}) {
    d3d::GetD3DSystem().deviceLost = true;
    d3d::GetD3DSystem().failedDeviceResets = failedResets;
    GetPCDeviceManager()->CheckDeviceLost();
    ASSERT_EQ(GetPCDeviceManager()->GetStatus(), kD3D9StatusCreated) << "failed resets " << failedResets;
    EXPECT_TRUE(target->IsAcquired());
    ASSERT_NE(target->GetSurface(), nullptr);
    EXPECT_NE(target->GetDeviceTexture()->GetD3DTexture(), nullptr);
    EXPECT_NE(depth->GetSurface(), nullptr);
  }
  // Releasing the device takes the surfaces from persistent targets too.
  GetPCDeviceManager()->ReleaseDevice(kD3D9StatusIdle);
  EXPECT_FALSE(target->IsAcquired());
  // Asking for a surface starts an acquisition, which cannot finish here. It must leave nothing
  // half taken, or a later device would find the target marked as acquired.
  EXPECT_EQ(target->GetSurface(), nullptr) << "a device that is not ready: the acquisition undoes itself";
  EXPECT_FALSE(target->IsAcquired());
  target->Release();
  depth->Release();
  // Runs on the released device: BeginFrame refuses, and the frame still has to end with two
  // released targets waiting.
  Frame();
}

}  // namespace
}  // namespace zyn
