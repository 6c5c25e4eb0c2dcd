/*
 * Draws textured quads and full-screen copies through the device, then reads the state manager and
 * the context's call log to see what was bound. The state manager tells what is set once a draw
 * has returned; the log tells what was set at the moment of the draw, which matters where the
 * device puts the caller's state back afterwards. The fixture loads the built-in shader libraries
 * first, as the draws take their shaders from them, and clears the log last so that it starts with
 * the test's own calls.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11SimpleBuffers.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/PCDX11Shader.h"
#include "engine/render/dx11/constants/PCDX11DynamicConstantBuffer.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/streams/PCDX11StreamDecl.h"
#include "engine/render/dx11/streams/StreamDeclCache.h"
#include "engine/render/dx11/textures/PCDX11RenderTexture.h"
#include "engine/render/dx11/textures/PCDX11SurfaceCopies.h"
#include "engine/render/params/VertexDecl.h"
#include "platform/d3d/FormatBlocks.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"

namespace zyn {
namespace {

using platform::d3d::ContextCall;
using platform::d3d::ContextOp;
using platform::d3d::ShaderStage;

/// The device with its built-in libraries, a colour texture to copy and a log of what it drew.
class PCDX11ScreenCopiesTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
    ASSERT_TRUE(CreateBuiltInResources(&libraries_, BuiltInShaderSectionBytes(), manager_->GetShaderManager(),
                                       platform::d3d::kFeatureLevel11_0, 0));
    source_ = std::make_unique<PCDX11RenderTexture>(64, 32, 0, kRenderTextureColor, device_.get());
    source_->SetFormat(28);
    source_->Realize();
    ASSERT_NE(source_->GetShaderResourceView(), nullptr);
    states_ = manager_->GetStateManager();
    Context()->ClearLog();
  }
  // The texture and the libraries were made with the device and its manager, so they are let go
  // before the base class tears those down.
  void TearDown() override {
    source_->Discard();
    source_.reset();
    libraries_.Release();
    RenderDeviceOnFullHdTest::TearDown();
  }
  std::vector<ContextCall> Calls(ContextOp op) const {
    std::vector<ContextCall> calls;
    for (const ContextCall& call : Context()->GetLog()) {
      if (call.op == op) calls.push_back(call);
    }
    return calls;
  }
  // Goes through the whole log and keeps the last view set at the pixel slot, so a later bind
  // wins, even one of null.
  const void* PixelResource(uint32_t slot) const {
    const void* view = nullptr;
    for (const ContextCall& call : Calls(ContextOp::SetShaderResource)) {
      if (call.args[0] == static_cast<uint32_t>(ShaderStage::Pixel) && call.args[1] == slot) view = call.object;
    }
    return view;
  }

  PCDX11BuiltInShaderLibs libraries_;
  std::unique_ptr<PCDX11RenderTexture> source_;
  PCDX11StateManager* states_ = nullptr;
};

TEST_F(PCDX11ScreenCopiesTest, ATexturedQuadDrawsAStripWithTheScreenQuadShaders) {
  ASSERT_NE(BuiltInD3DShader(kScreenQuadVertexLibrary, 0), nullptr);
  // Biases other than zero are set beforehand, so that the zeros checked after the draw can only
  // come from the draw itself.
  states_->SetDepthBias(4);
  states_->SetSlopeScaledDepthBias(1.5f);
  ASSERT_NE(BuiltInD3DShader(kTexturedPixelLibrary, 0), nullptr);
  // The null at the end asks for the default pixel shader, and the false before it for no depth
  // writes.
  device_->DrawTexturedQuad(source_.get(), -1.0f, -1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu, 0x7010010,
                            false, nullptr);
  EXPECT_EQ(states_->GetVertexShader(), BuiltInD3DShader(kScreenQuadVertexLibrary, 0));
  EXPECT_EQ(states_->GetPixelShader(), BuiltInD3DShader(kTexturedPixelLibrary, 0)) << "the default";
  EXPECT_EQ(PixelResource(0), source_->GetShaderResourceView());
  // The quad's 32-byte vertices are read through the screen-quad format's declaration for the
  // screen-quad vertex shader, bound before the draw.
  PCDX11StreamDecl* streams = device_->GetStreamDeclCache()->GetForFormat(
      device_->GetScreenQuadFormat(), &BuiltInShader(kScreenQuadVertexLibrary, 0)->Bytecode());
  ASSERT_NE(streams->GetInputLayout(), nullptr);
  const std::vector<ContextCall> layouts = Calls(ContextOp::SetInputLayout);
  ASSERT_EQ(layouts.size(), 1u);
  EXPECT_EQ(layouts[0].object, streams->GetInputLayout());
  EXPECT_EQ(device_->GetScreenQuadFormat()->stride0, 32u);
  const std::vector<ContextCall> topologies = Calls(ContextOp::SetPrimitiveTopology);
  ASSERT_FALSE(topologies.empty());
  EXPECT_EQ(topologies.back().args[0], kTopologyTriangleStrip);
  const std::vector<ContextCall> draws = Calls(ContextOp::Draw);
  ASSERT_EQ(draws.size(), 1u);
  // Four vertices as a strip make the quad's two triangles without an index buffer.
  EXPECT_EQ(draws[0].args[0], 4u);
  EXPECT_EQ(states_->GetDepthStencilDesc().depthFunction, kComparisonAlways);
  EXPECT_EQ(states_->GetDepthStencilDesc().depthWriteMask, 0) << "no depth writes asked";
  EXPECT_EQ(states_->GetBlendWord(), 0x7010010u);
  EXPECT_EQ(states_->GetRasterizerDesc().depthBias, 0);
  EXPECT_EQ(states_->GetRasterizerDesc().slopeScaledDepthBias, 0.0f) << "no bias of any kind";

  // A pixel shader of the caller's replaces the default.
  platform::d3d::Shader* own = BuiltInD3DShader(kSurfaceCopyLibrary, 4);
  ASSERT_NE(own, nullptr);
  // Unless the two shaders differ, the check after the draw could not tell the caller's from the
  // default.
  ASSERT_NE(own, BuiltInD3DShader(kTexturedPixelLibrary, 0));
  device_->DrawTexturedQuad(source_.get(), 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu, 0, true, own);
  EXPECT_EQ(states_->GetPixelShader(), own);
  EXPECT_EQ(states_->GetDepthStencilDesc().depthWriteMask, kDepthWriteAll);
}

TEST_F(PCDX11ScreenCopiesTest, CopyModesTakeTheirShadersAndDepthCopiesTheWholeRangeOnlyForTheDraw) {
  // The range and the far slice are set to values that a copy over the whole range 0 to 1 has to
  // change, so a copy that did not restore them would show.
  states_->SetDepthRange(0.25f, 0.75f);
  states_->SetFarDepthSlice(true);
  // The copy library's entry for each mode, looked up by the mode's number, so the modes have to
  // fit the indices 0 to 3. Mode 2 takes entry 3; entry 2 is not expected for any mode here.
  const uint32_t entries[] = {0, 1, 3, 4};
  for (uint32_t mode = PCDX11RenderDevice::kCopyColour; mode <= PCDX11RenderDevice::kCopyStencil; ++mode) {
    Context()->ClearLog();
    device_->FullScreenCopy(mode, source_.get(), 0.5f);
    ASSERT_NE(BuiltInD3DShader(kSurfaceCopyLibrary, entries[mode]), nullptr) << mode;
    EXPECT_EQ(states_->GetPixelShader(), BuiltInD3DShader(kSurfaceCopyLibrary, entries[mode])) << mode;
    EXPECT_EQ(Calls(ContextOp::Draw).size(), 1u) << mode;
    EXPECT_EQ(states_->GetBlendWord(), 0x07010010u) << mode;
    // The modes after colour write depth, while a colour copy must leave the depth buffer as it
    // is.
    const bool depth = mode != PCDX11RenderDevice::kCopyColour;
    EXPECT_EQ(states_->GetDepthStencilDesc().depthWriteMask, depth ? kDepthWriteAll : 0) << mode;
    // The caller's depth range comes back after the draw.
    EXPECT_EQ(states_->GetNearDepth(), 0.25f) << mode;
    EXPECT_EQ(states_->GetFarDepth(), 0.75f) << mode;
    EXPECT_TRUE(states_->IsFarDepthSlice()) << mode;
    EXPECT_EQ(states_->GetDepthStencilDesc().stencilEnable, 0) << "stencil writes end with the copy";
  }
}

TEST_F(PCDX11ScreenCopiesTest, AStencilCopyGivesItsValueAtPixelSlotSevenAndWritesTheStencil) {
  // A pass's own buffer at slot 7 is bound there again after the copy.
  PCDX11DynamicConstantBuffer passConstants(device_->GetConstantBufferPool(), 1);
  passConstants.Map(Context());
  passConstants.Unmap();
  states_->SetPixelConstantBuffer(7, passConstants.GetBuffer());
  // Clears away the pass's own bind, so that a buffer found at slot 7 before the draw was put
  // there by the copy.
  Context()->ClearLog();
  device_->FullScreenCopy(PCDX11RenderDevice::kCopyStencil, source_.get(), 0.125f);
  const void* drawnConstants = nullptr;
  // Keeps the last buffer bound at pixel slot 7 and stops at the draw. The state manager cannot
  // tell which one was drawn with, since it already shows the pass's buffer again.
  for (const ContextCall& call : Context()->GetLog()) {
    if (call.op == ContextOp::Draw) break;
    if (call.op == ContextOp::SetConstantBuffer && call.args[0] == static_cast<uint32_t>(ShaderStage::Pixel) &&
        call.args[1] == 7)
      drawnConstants = call.object;
  }
  ASSERT_NE(drawnConstants, nullptr);
  ASSERT_NE(drawnConstants, passConstants.GetBuffer());
  const auto* constants = static_cast<const platform::d3d::Resource*>(drawnConstants);
  EXPECT_EQ(states_->GetPixelConstantBuffer(7), passConstants.GetBuffer());
  EXPECT_EQ(Calls(ContextOp::SetConstantBuffer).back().object, passConstants.GetBuffer());
  float value[4];
  // Reads the bytes of the buffer that was drawn with: the stencil value, 0.125 here, sits in the
  // first float and the second is 0.
  std::memcpy(value, constants->GetSubresource(0)->bytes.data(), sizeof(value));
  EXPECT_EQ(value[0], 0.125f);
  EXPECT_EQ(value[1], 0.0f);
  // The state drawn with had stencil writes on: the depth-stencil state set before the draw.
  const void* drawnState = nullptr;
  for (const ContextCall& call : Context()->GetLog()) {
    // The last state set before the draw counts. The copy has switched stencil off again by now,
    // so the description has to come from the log and not from the state manager.
    if (call.op == ContextOp::SetDepthStencilState) drawnState = call.object;
    if (call.op == ContextOp::Draw) break;
  }
  ASSERT_NE(drawnState, nullptr);
  PCDX11DepthStencilDesc description;
  const auto& bytes = static_cast<const platform::d3d::StateObject*>(drawnState)->Description();
  // The state object gives its description as raw bytes, and the size must match before they are
  // copied into the struct.
  ASSERT_EQ(bytes.size(), sizeof(description));
  std::memcpy(&description, bytes.data(), sizeof(description));
  EXPECT_EQ(description.stencilEnable, 1);
  EXPECT_EQ(description.frontFace.passOp, kStencilOpReplace);
  EXPECT_EQ(description.depthFunction, kComparisonAlways);
}

TEST_F(PCDX11ScreenCopiesTest, TheDevicesSurfaceCopiesDrawIntoTheirTargetBetweenTheSavedPair) {
  PCDX11RenderTexture target(64, 32, 0, kRenderTextureColor, device_.get());
  target.SetFormat(28);
  // This fixture scopes no recorder, so the call reaches copies that really draw.
  GetPCDX11SurfaceCopies().CopyColor(device_.get(), &target, source_.get());
  std::vector<ContextCall> binds = Calls(ContextOp::SetRenderTargets);
  // One bind is for the copy's target and one puts the earlier pair back. Nothing was bound before
  // the copy, so the second sets no colour targets.
  ASSERT_EQ(binds.size(), 2u);
  EXPECT_EQ(binds[0].object, target.GetTargetView());
  EXPECT_EQ(binds[1].args[0], 0u) << "nothing was bound before";
  EXPECT_EQ(Calls(ContextOp::Draw).size(), 1u);
  EXPECT_EQ(states_->GetPixelShader(), BuiltInD3DShader(kSurfaceCopyLibrary, 0)) << "the colour copy";

  Context()->ClearLog();
  PCDX11RenderTexture depth(64, 32, 0, kRenderTextureDepth, device_.get());
  PCDX11RenderTexture copy(64, 32, 0, kRenderTextureDepth, device_.get());
  for (PCDX11RenderTexture* texture : {&depth, &copy}) {
    texture->SetFormat(platform::d3d::kFormatR24G8Typeless);
    texture->Realize();
  }
  GetPCDX11SurfaceCopies().CopyDepth(device_.get(), &depth, &copy);
  binds = Calls(ContextOp::SetRenderTargets);
  ASSERT_EQ(binds.size(), 2u);
  // No colour target is bound, and the object of the call is then the depth view, so the draw can
  // write depth and nothing else.
  EXPECT_EQ(binds[0].args[0], 0u);
  EXPECT_EQ(binds[0].object, copy.GetTargetView()) << "the copy's depth alone";
  // The depth copy draws from the device's own full-screen quad, so the last vertex buffer bound
  // must be that one, with the stride of its corners.
  const std::vector<ContextCall> buffers = Calls(ContextOp::SetVertexBuffer);
  ASSERT_FALSE(buffers.empty());
  EXPECT_EQ(buffers.back().object, device_->GetFullScreenQuad()->GetD3DBuffer());
  EXPECT_EQ(buffers.back().args[1], PCDX11RenderDevice::kQuadCornerStride);
  EXPECT_EQ(states_->GetPixelShader(), BuiltInD3DShader(kSurfaceCopyLibrary, 1)) << "the depth copy";
  for (PCDX11RenderTexture* texture : {&target, &depth, &copy}) texture->Discard();
}

}  // namespace
}  // namespace zyn
