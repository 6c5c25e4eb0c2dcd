/*
 * Checks that clears and target changes queued on the render device become drawables that keep
 * their arguments, and that drawing them makes the right context calls. The fixture gives the
 * device a sink that collects the drawables, and a test then calls Draw on them by hand. Order
 * matters there: a target change binds the views and records the surfaces in the device's render
 * states, and a later clear acts on whatever is bound. One frame stays open from the end of SetUp
 * until TearDown.
 */
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

#include "FullHdMachineTest.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/draws/PCDX11TargetDrawables.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {
namespace {

using platform::d3d::ContextCall;
using platform::d3d::ContextOp;

/// Keeps every drawable the device adds.
class DrawableLog final : public RenderViewSink {
 public:
  void ReceiveView(const void*, uint32_t, uintptr_t, uintptr_t, uint32_t, uint32_t) override {}
  // Stores the bare pointer without taking ownership. The tests use the list only within the frame
  // that SetUp opened.
  void ReceiveDrawable(IRenderDrawable* drawable, bool, int32_t) override { drawables.push_back(drawable); }
  std::vector<IRenderDrawable*> drawables;
};

class PCDX11TargetDrawablesTest : public FullHdMachineTest {
 protected:
  void SetUp() override {
    FullHdMachineTest::SetUp();
    manager_ = std::make_unique<PCDX11DeviceManager>(Settings());
    ASSERT_TRUE(manager_->Init(0, Settings()));
    manager_->GetSettings()->multiCoreFlushMode = 3;
    device_ = std::make_unique<PCDX11RenderDevice>(manager_.get(), 0, 1280, 720, 4);
    device_->SetViewSink(&log_);
    // Both surfaces are 64 by 32, larger than the 32 by 16 rectangles used below, so a viewport
    // shows whether the whole target or a part was set.
    target_ = device_->CreateRenderTarget(64, 32, 0, 0);
    depth_ = device_->CreateDepthBuffer(64, 32, 0, 0);
    ASSERT_TRUE(device_->BeginFrame(0.0f));
  }
  // The frame is ended and the device idle before the surfaces are released, because the queued
  // drawables refer to them.
  void TearDown() override {
    device_->EndFrame();
    device_->WaitForIdle();
    target_->Release();
    depth_->Release();
    // The empty frames come after the releases and while the device still exists, so that work it
    // puts off for a few frames is done before it is destroyed.
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(device_->BeginFrame(0.0f));
      device_->EndFrame();
      device_->WaitForIdle();
    }
    device_->SetViewSink(nullptr);
    // The device was built with a pointer to the manager, so it has to go first.
    device_.reset();
    manager_.reset();
    FullHdMachineTest::TearDown();
  }
  platform::d3d::DeviceContext* Context() const { return manager_->GetImmediateContext(); }
  // Returns copies in the order they were logged. The log keeps growing until ClearLog, so a test
  // that wants the calls of one Draw must clear it beforehand.
  std::vector<ContextCall> Calls(ContextOp op) const {
    std::vector<ContextCall> calls;
    for (const ContextCall& call : Context()->GetLog()) {
      if (call.op == op) calls.push_back(call);
    }
    return calls;
  }
  // The cast is unchecked and relies on target_ coming from CreateRenderTarget. DepthView depends
  // on CreateDepthBuffer in the same way.
  platform::d3d::View* TargetView() { return static_cast<PCDX11DefaultRenderTarget*>(target_)->GetTargetView(); }
  platform::d3d::View* DepthView() {
    return static_cast<PCDX11DepthBuffer*>(depth_)->GetDepthTexture().GetTargetView();
  }

  // Members are destroyed in reverse order, so even if TearDown's resets were skipped, device_
  // would go before manager_, and log_ would outlive both.
  DrawableLog log_;
  std::unique_ptr<PCDX11DeviceManager> manager_;
  std::unique_ptr<PCDX11RenderDevice> device_;
  IRenderSurface* target_ = nullptr;
  IRenderSurface* depth_ = nullptr;
};

TEST_F(PCDX11TargetDrawablesTest, ClearFlagsBecomeTheDirect3DMask) {
  struct Case {
    uint32_t flags;
    uint32_t mask;
  };
  // 0x1A is 0x02, 0x08 and 0x10 together and gives all three bits. The last case sets only flags
  // outside those three, so its mask must be empty.
  const Case cases[] = {{0x02, kD3DClearDepth},
                        {0x08, kD3DClearStencil},
                        {0x10, kD3DClearColour},
                        {0x1A, kD3DClearDepth | kD3DClearStencil | kD3DClearColour},
                        {0x01 | 0x04 | 0x20, 0}};
  for (const Case& c : cases) EXPECT_EQ(ClearMaskFromFlags(c.flags), c.mask) << std::hex << c.flags;
}

TEST_F(PCDX11TargetDrawablesTest, QueuedDrawablesCarryTheCallAndNoMaskQueuesNothing) {
  device_->AddClear(0x12, 0, 1.0f, Vector4{1.0f, 0.0f, 0.0f, 1.0f}, 0.5f, 3);
  device_->AddSetRenderTarget(target_, depth_, 0, 0, 1.0f);
  device_->AddSetRenderTargets(target_, 0, 0, 8, 8, depth_, 0, 0, 1.0f);
  EXPECT_TRUE(log_.drawables.empty()) << "pass mask 0";

  // 0x12 names depth and colour but not stencil. The stencil value 3 is still stored; the mask
  // alone decides what gets cleared.
  device_->AddClear(0x12, 0x4, 7.0f, Vector4{1.0f, 0.0f, 0.0f, 1.0f}, 0.5f, 3);
  device_->AddSetRenderTarget(target_, depth_, 0, 0x4, 8.0f);
  device_->AddSetRenderTargets(target_, 16, 8, 32, 16, nullptr, 0, 0x4, 9.0f);
  ASSERT_EQ(log_.drawables.size(), 3u);
  auto* clear = dynamic_cast<PCDX11ClearDrawable*>(log_.drawables[0]);
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->GetMask(), kD3DClearDepth | kD3DClearColour);
  // The colour is packed with alpha in the top byte, then red, green and blue: (1, 0, 0, 1)
  // becomes FF, FF, 00, 00.
  EXPECT_EQ(clear->GetColour(), 0xFFFF0000u);
  EXPECT_EQ(clear->GetDepth(), 0.5f);
  EXPECT_EQ(clear->GetStencil(), 3u);
  EXPECT_EQ(clear->sortValue, 7.0f);
  auto* whole = dynamic_cast<PCDX11SetRTDrawable*>(log_.drawables[1]);
  ASSERT_NE(whole, nullptr);
  EXPECT_TRUE(whole->IsWholeTarget());
  EXPECT_EQ(whole->GetDepthBuffer(), depth_);
  auto* part = dynamic_cast<PCDX11SetRTDrawable*>(log_.drawables[2]);
  ASSERT_NE(part, nullptr);
  EXPECT_FALSE(part->IsWholeTarget());
  EXPECT_EQ(part->sortValue, 9.0f);
}

TEST_F(PCDX11TargetDrawablesTest, DrawnTheyBindTargetsSetTheViewportAndClearWhatTheMaskNames) {
  device_->AddSetRenderTargets(target_, 16, 8, 32, 16, depth_, 0, 0x1, 0.0f);
  device_->AddClear(0x10 | 0x08, 0x1, 0.0f, Vector4{0.0f, 1.0f, 0.0f, 1.0f}, 0.25f, 9);
  device_->AddSetRenderTarget(target_, nullptr, 0, 0x1, 0.0f);
  ASSERT_EQ(log_.drawables.size(), 3u);
  // Emptied after queueing, so everything logged from here on comes from Draw.
  Context()->ClearLog();

  log_.drawables[0]->Draw(0, nullptr);
  // A reference, as is kept below, so the later checks see the state after the third drawable
  // without fetching it again.
  const PCDX11TargetPair& bound = manager_->GetStateManager()->GetRenderTargets();
  EXPECT_EQ(bound.colour, TargetView());
  EXPECT_EQ(bound.depth, DepthView());
  const DeviceRenderStates& kept = device_->GetRenderStates();
  EXPECT_EQ(kept.boundColourTarget, target_) << "for the screen effects drawn next";
  EXPECT_EQ(kept.boundDepthTarget, depth_);
  std::vector<ContextCall> viewports = Calls(ContextOp::SetViewport);
  ASSERT_EQ(viewports.size(), 1u);
  // The log stores arguments as 32-bit integers, and the cast turns the same bits back into a
  // float. The order is x, y, width, height.
  EXPECT_EQ(std::bit_cast<float>(viewports[0].args[0]), 16.0f);
  EXPECT_EQ(std::bit_cast<float>(viewports[0].args[1]), 8.0f);
  EXPECT_EQ(std::bit_cast<float>(viewports[0].args[2]), 32.0f);
  EXPECT_EQ(std::bit_cast<float>(viewports[0].args[3]), 16.0f);

  // The clear names no target itself; it acts on the views the first drawable has just bound.
  log_.drawables[1]->Draw(0, nullptr);
  const std::vector<ContextCall> colourClears = Calls(ContextOp::ClearRenderTarget);
  ASSERT_EQ(colourClears.size(), 1u);
  EXPECT_EQ(colourClears[0].object, TargetView());
  // Exact comparison works because zeros and ones survive the packing to 8 bits per channel; a
  // value such as 0.5 would not come back exactly.
  EXPECT_EQ(std::bit_cast<float>(colourClears[0].args[0]), 0.0f) << "red";
  EXPECT_EQ(std::bit_cast<float>(colourClears[0].args[1]), 1.0f) << "green";
  EXPECT_EQ(std::bit_cast<float>(colourClears[0].args[2]), 0.0f) << "blue";
  EXPECT_EQ(std::bit_cast<float>(colourClears[0].args[3]), 1.0f) << "alpha";
  const std::vector<ContextCall> depthClears = Calls(ContextOp::ClearDepthStencil);
  ASSERT_EQ(depthClears.size(), 1u);
  EXPECT_EQ(depthClears[0].args[0], kD3DClearStencil) << "stencil only";
  EXPECT_EQ(depthClears[0].args[2], 9u);

  Context()->ClearLog();
  log_.drawables[2]->Draw(0, nullptr);
  EXPECT_EQ(bound.colour, TargetView());
  // A null depth buffer unbinds the previous one, so the depth view of the first drawable must not
  // linger here or in the kept states.
  EXPECT_EQ(bound.depth, nullptr);
  EXPECT_EQ(kept.boundColourTarget, target_);
  EXPECT_EQ(kept.boundDepthTarget, nullptr);
  viewports = Calls(ContextOp::SetViewport);
  ASSERT_EQ(viewports.size(), 1u);
  EXPECT_EQ(std::bit_cast<float>(viewports[0].args[2]), 64.0f) << "the whole target";
  EXPECT_EQ(std::bit_cast<float>(viewports[0].args[3]), 32.0f);
}

}  // namespace
}  // namespace zyn
