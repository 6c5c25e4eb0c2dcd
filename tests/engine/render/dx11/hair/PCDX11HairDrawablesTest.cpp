// The hair's drawing drawables on the recording device: fragment gathering with the head and
// fragment buffers beside the scene's targets and the object's shading in the per-object
// block, the shadow lines, and the application drawable's resolve (two quads, the head buffer
// emptied) and depth copy into the view's application target, skipped while super-sampling.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/hair/HairSceneBlock.h"
#include "engine/render/dx11/hair/PCDX11HairApplicationDrawable.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "engine/render/dx11/hair/PCDX11HairDrawable.h"
#include "engine/render/dx11/hair/PCDX11HairShadowDrawable.h"
#include "engine/render/dx11/models/PCDX11HairObject.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/textures/PCDX11RenderTexture.h"
#include "engine/render/dx11/textures/PCDX11SurfaceViews.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/engine/render/dx11/hair/HairDeviceTest.h"

namespace zyn {
namespace {

using platform::d3d::ContextCall;
using platform::d3d::ContextOp;
using platform::d3d::ShaderStage;

// Keeps a frame open with the main colour and depth targets bound for the whole test, because the
// drawables draw beside the scene's targets and take their size from them.
class PCDX11HairDrawablesTest : public HairDeviceTest {
 protected:
  void SetUp() override {
    HairDeviceTest::SetUp();
    // A fatal failure in the base set-up returns from that function alone, so it is checked here
    // before the device is used.
    if (HasFatalFailure()) return;
    object_.strandCount = 64;
    object_.indexCount = 60 * PCDX11HairObject::kIndicesPerSegment;
    world_.SetIdentity();
    states_ = manager_->GetStateManager();
    ASSERT_TRUE(device_->BeginFrame(1.0f / 30.0f));
    states_->PushAndSetRenderTargets(PCDX11TargetsOf(device_->GetMainColorTarget(), device_->GetMainDepthBuffer()));
    // Drops the calls made by the set-up, so that index 0 in a test's list is the drawable's own
    // first call.
    Context()->ClearLog();
  }
  // Undoes the set-up in reverse. The targets are popped while the frame is open, the device is
  // idle before target_ is discarded, and the base class comes last because target_ was made with
  // its device.
  void TearDown() override {
    states_->PopRenderTargets();
    device_->EndFrame();
    device_->WaitForIdle();
    if (target_ != nullptr) target_->Discard();
    target_.reset();
    HairDeviceTest::TearDown();
  }
  std::vector<ContextCall> Calls(ContextOp op) const {
    std::vector<ContextCall> calls;
    for (const ContextCall& call : Context()->GetLog()) {
      if (call.op == op) calls.push_back(call);
    }
    return calls;
  }
  // Gives the shader in place at the first draw: the search stops there, so what is bound or
  // unbound afterwards does not count. Null means that the stage was bound to nothing or not bound
  // at all.
  const void* LastShader(ShaderStage stage) const {
    const void* bound = nullptr;
    for (const ContextCall& call : Context()->GetLog()) {
      if (call.op == ContextOp::Draw) break;
      if (call.op == ContextOp::SetShader && call.args[0] == static_cast<uint32_t>(stage)) bound = call.object;
    }
    return bound;
  }
  // Reads what the buffer holds now, that is the latest upload, so it has to be called before
  // another drawable overwrites the block.
  HairSceneBlock UploadedScene() const {
    HairSceneBlock block;
    std::memcpy(&block, device_->GetHairData()->GetPerSceneBuffer()->GetSubresource(0)->bytes.data(), sizeof(block));
    return block;
  }
  // Makes and draws one gathering drawable. The flag starts the frame's object numbering again,
  // and the number is kept in number_ because the drawable ends with this call.
  void Gather(bool first) {
    PCDX11HairDrawable drawable(device_.get(), &object_, world_, first, false, -5.0f);
    drawable.Draw(0, nullptr);
    number_ = drawable.GetObjectNumber();
  }

  PCDX11HairObject object_;
  Matrix world_;
  PCDX11StateManager* states_ = nullptr;
  std::unique_ptr<PCDX11DefaultRenderTarget> target_;
  uint32_t number_ = 0;
};

TEST_F(PCDX11HairDrawablesTest, GatheringDrawsSixVerticesASegmentIntoTheFragmentLists) {
  Gather(true);
  PCDX11HairData* shared = device_->GetHairData();
  // The test has not created the shared objects itself; drawing the first hair does it, at the
  // size of the main colour target.
  ASSERT_TRUE(shared->HairDataReady());
  EXPECT_EQ(shared->GetScreenWidth(), static_cast<uint32_t>(device_->GetMainColorTarget()->GetWidth()));
  const std::vector<ContextCall> draws = Calls(ContextOp::Draw);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].args[0], 60u * 6);
  EXPECT_EQ(LastShader(ShaderStage::Vertex), BuiltInD3DShader(kHairGatherVertexLibrary, 0));
  EXPECT_EQ(LastShader(ShaderStage::Pixel), BuiltInD3DShader(kHairGatherPixelLibrary, 0));
  const std::vector<ContextCall> access = Calls(ContextOp::SetUnorderedAccess);
  ASSERT_GE(access.size(), 2u);
  // Unordered access views share their slot numbers with render targets in the pixel stage. The
  // scene colour holds slot 0, so the head buffer starts at 1 and the fragment list follows.
  EXPECT_EQ(access[0].args[0], 1u);
  EXPECT_EQ(access[0].object, shared->GetHeadAccessView());
  EXPECT_EQ(access[1].object, shared->GetFragmentAccessView());
  const std::vector<ContextCall> depth = Calls(ContextOp::SetDepthStencilState);
  ASSERT_FALSE(depth.empty());
  EXPECT_EQ(depth[0].object, shared->GetDepthState(1));
  // The reference value that depth state 1 writes into the stencil where hair passes, through its
  // replace operation.
  EXPECT_EQ(depth[0].args[0], 0xCAu);
  EXPECT_EQ(Calls(ContextOp::SetPrimitiveTopology)[0].args[0], kTopologyTriangleList);

  const HairSceneBlock block = UploadedScene();
  // Object 0 draws with profile 3 and shading record 0: floats 1, 0, 6, 7 and 2 to 5.
  EXPECT_FLOAT_EQ(block.hairParams1[0], 0.75f);
  EXPECT_FLOAT_EQ(block.hairParams1[1], 0.2f);
  EXPECT_FLOAT_EQ(block.hairParams1[3], -0.6f);
  EXPECT_FLOAT_EQ(block.hairParams2[1], 50.0f);
  EXPECT_FLOAT_EQ(block.fiberAlpha, 0.35f);
  EXPECT_FLOAT_EQ(block.fiberRadius, 0.14f);
  // Follows the object's default-slot choice, false for object 0 and true for object 1, which is
  // why the second gather below uploads 1.
  EXPECT_EQ(block.fiberSpacing, 0.0f);
  EXPECT_EQ(block.useCoverage, 1.0f);
  EXPECT_FLOAT_EQ(block.beautyLight.diffuseColor[0], 0.447f);
  EXPECT_EQ(block.windowSize[0], static_cast<float>(shared->GetScreenWidth()));

  Gather(false);  // the second object of the frame takes the default slot
  EXPECT_EQ(number_, 1u);
  EXPECT_EQ(UploadedScene().fiberSpacing, 1.0f);
}

TEST_F(PCDX11HairDrawablesTest, TheFirstObjectOfAFrameEmptiesTheFragmentCounterAndLaterOnesAppend) {
  using platform::d3d::kKeepHiddenCounter;
  Gather(true);
  PCDX11HairData* shared = device_->GetHairData();
  platform::d3d::View* fragments = shared->GetFragmentAccessView();
  ASSERT_NE(fragments, nullptr);
  ASSERT_TRUE(fragments->HasHiddenCounter());
  EXPECT_FALSE(shared->GetHeadAccessView()->HasHiddenCounter());
  // The first gather bound the view with a count of 0, and no pixel program has run to raise it.
  EXPECT_EQ(fragments->GetHiddenCounter(), 0u);

  // The recording device runs no pixel program: a bind stands in for the fragments it appended.
  constexpr uint32_t kAppended = 1234;
  Context()->SetUnorderedAccess(PCDX11HairDrawable::kFragmentAccessSlot, fragments, kAppended);
  Context()->ClearLog();
  Gather(false);
  EXPECT_EQ(fragments->GetHiddenCounter(), kAppended) << "the second object appends to the frame's list";
  std::vector<ContextCall> access = Calls(ContextOp::SetUnorderedAccess);
  ASSERT_GE(access.size(), 2u);
  EXPECT_EQ(access[0].args[1], kKeepHiddenCounter) << "the head buffer has no counter to set";
  EXPECT_EQ(access[1].args[1], kKeepHiddenCounter);

  Context()->ClearLog();
  // A first object binds with 0 where a later one passes the keep value. Without that restart the
  // count would go on from 1234 and the list would fill up over the frames.
  Gather(true);
  EXPECT_EQ(fragments->GetHiddenCounter(), 0u) << "the next frame's first object starts the list again";
  access = Calls(ContextOp::SetUnorderedAccess);
  ASSERT_GE(access.size(), 2u);
  EXPECT_EQ(access[1].object, fragments);
  EXPECT_EQ(access[1].args[1], 0u);
}

TEST_F(PCDX11HairDrawablesTest, ShadowsDrawTwoVerticesASegmentAsLinesWithoutAPixelProgram) {
  PCDX11HairShadowDrawable shadow(device_.get(), &object_, world_, true);
  shadow.Draw(0, nullptr);
  const std::vector<ContextCall> draws = Calls(ContextOp::Draw);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].args[0], 60u * 2);
  EXPECT_EQ(Calls(ContextOp::SetPrimitiveTopology)[0].args[0], kTopologyLineList);
  EXPECT_EQ(LastShader(ShaderStage::Vertex), BuiltInD3DShader(kHairShadowVertexLibrary, 0));
  // Shadows need depth alone, so the pixel stage is empty; a program left over from an earlier
  // draw would run for nothing.
  EXPECT_EQ(LastShader(ShaderStage::Pixel), nullptr);
  EXPECT_EQ(Calls(ContextOp::SetDepthStencilState)[0].object, device_->GetHairData()->GetDepthState(3));
}

TEST_F(PCDX11HairDrawablesTest, TheApplicationResolvesEmptiesTheHeadsAndCopiesTheDepth) {
  Gather(true);
  target_ = std::make_unique<PCDX11DefaultRenderTarget>(640, 480, kRenderTargetGivenFormat | kRenderTextureKeep, 41,
                                                        device_.get(), nullptr);
  Context()->ClearLog();
  PCDX11HairApplicationDrawable application(device_.get(), &object_, target_.get(), -5.0f * 16);
  application.Draw(0, nullptr);
  PCDX11HairData* shared = device_->GetHairData();
  const std::vector<ContextCall> draws = Calls(ContextOp::Draw);
  // Each draw is the shared four-corner quad, so the vertex count is 4 whatever the hair's own
  // size.
  ASSERT_EQ(draws.size(), 3u);  // the resolve, the hair depth, the copy
  for (const ContextCall& draw : draws) EXPECT_EQ(draw.args[0], 4u);
  const std::vector<ContextCall> targets = Calls(ContextOp::SetRenderTargets);
  ASSERT_FALSE(targets.empty());
  EXPECT_EQ(targets[0].args[0], 2u);  // the scene colour and the hair depth target
  const std::vector<ContextCall> clears = Calls(ContextOp::ClearUnorderedAccessUint);
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_EQ(clears[0].object, shared->GetHeadAccessView());
  const std::vector<uint8_t>& heads = shared->GetHeadBuffer()->GetSubresource(0)->bytes;
  // All ones marks a pixel without fragments. Checking the first and last byte shows that the
  // clear reached both ends, so the next gather does not link to entries of this frame.
  EXPECT_EQ(heads.front(), 0xFFu);
  EXPECT_EQ(heads.back(), 0xFFu);
  const std::vector<ContextCall> colourClears = Calls(ContextOp::ClearRenderTarget);
  ASSERT_EQ(colourClears.size(), 2u);
  EXPECT_EQ(colourClears[0].object, shared->GetDepthTargetView());
  // The bits of the float 1.0, the far end of the depth range, so pixels without hair count as
  // farthest away.
  EXPECT_EQ(colourClears[0].args[0], 0x3F800000u);  // 1.0
  EXPECT_EQ(shared->GetDepthWithHair(), &target_->GetTexture());
  float offsets[4];
  std::memcpy(offsets, shared->GetCopyOffsetsBuffer()->GetSubresource(0)->bytes.data(), sizeof(offsets));
  // Half a texel of the source depth: for a width of 1280, for example, 0.5 / 1280 is about
  // 0.00039.
  EXPECT_FLOAT_EQ(offsets[0], 0.5f / static_cast<float>(device_->GetMainDepthBuffer()->GetWidth()));
  EXPECT_EQ(offsets[2], 1.0f);
  EXPECT_EQ(UploadedScene().zWriteValue, object_.projectedDepth);

  EXPECT_EQ(shared->GetCounts().gathers, 1u);
  EXPECT_EQ(shared->GetCounts().resolves, 1u);

  manager_->GetSettings()->antiAliasingMode = 2;  // super-sampling copies elsewhere
  Context()->ClearLog();
  application.Draw(0, nullptr);
  // The resolve and the hair depth still run on this second draw; the copy is the one left out.
  EXPECT_EQ(Calls(ContextOp::Draw).size(), 2u);
}

TEST_F(PCDX11HairDrawablesTest, WithoutATargetOfItsOwnTheDepthGoesToTheViewsApplicationTarget) {
  Gather(true);
  Context()->ClearLog();
  PCDX11HairData* shared = device_->GetHairData();
  PCDX11HairApplicationDrawable application(device_.get(), &object_, nullptr, -5.0f * 16);
  application.Draw(0, nullptr);
  EXPECT_EQ(Calls(ContextOp::Draw).size(), 3u);  // the resolve, the hair depth, the copy
  const int32_t width = device_->GetMainDepthBuffer()->GetWidth();
  const int32_t height = device_->GetMainDepthBuffer()->GetHeight();
  PCDX11DefaultRenderTarget* view = shared->ApplicationTarget(device_.get(), width, height);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetFormat(), 41u);  // R32_FLOAT
  // The published depth being this very target shows that the lookup above returned the one the
  // draw had used and did not make another.
  EXPECT_EQ(shared->GetDepthWithHair(), &view->GetTexture());
  // The next frame of the same size copies into the same target.
  Context()->ClearLog();
  application.Draw(0, nullptr);
  EXPECT_EQ(shared->ApplicationTarget(device_.get(), width, height), view);
  // A width of 0 gives null and no target, so a caller has to be ready for that.
  EXPECT_EQ(shared->ApplicationTarget(device_.get(), 0, height), nullptr);
  // It goes with the screen group, and the published depth with it.
  shared->ReleaseHairScreenData();
  EXPECT_EQ(shared->GetDepthWithHair(), nullptr);
}

TEST_F(PCDX11HairDrawablesTest, WithoutTheSharedObjectsOrWithHairOffNothingIsDrawn) {
  PCDX11HairApplicationDrawable application(device_.get(), &object_, nullptr, 0.0f);
  application.Draw(0, nullptr);  // nothing gathered yet
  EXPECT_TRUE(Calls(ContextOp::Draw).empty());
  // Makes the shared objects first, so that the empty log further down comes from the setting and
  // not from their absence as in the case above.
  Gather(true);
  manager_->GetSettings()->hairQuality = 0;
  Context()->ClearLog();
  Gather(true);
  PCDX11HairShadowDrawable shadow(device_.get(), &object_, world_, true);
  shadow.Draw(0, nullptr);
  application.Draw(0, nullptr);
  EXPECT_TRUE(Calls(ContextOp::Draw).empty());
  // No frame boundary has passed since the setting changed, so it is the drawables that let the
  // shared objects go when they find hair off.
  EXPECT_FALSE(device_->GetHairData()->HairDataReady());
}

}  // namespace
}  // namespace zyn
