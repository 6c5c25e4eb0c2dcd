/*
 * Two quads are drawn on the immediate context: the first blends the gathered fragments into the
 * scene colour and a one-channel depth target, the second carries that target's values into the
 * scene depth. The depth target is an output of the first pass and a shader input of the second,
 * so the order of binds and unbinds between them matters. The scene's colour and depth are bound
 * again at the end.
 */
#include "engine/render/dx11/hair/ResolveHairFragments.h"

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

using platform::d3d::ShaderStage;

// Pixels the first pass does not write keep 1.0, the far end of the default depth range.
constexpr float kResolveFarDepth[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr uint32_t kResolveEmptyHeads[4] = {PCDX11HairData::kHeadClear, PCDX11HairData::kHeadClear,
                                     PCDX11HairData::kHeadClear, PCDX11HairData::kHeadClear};
constexpr uint32_t kResolveHairStencil = 2;
constexpr uint32_t kResolveQuadVertices = 4;
constexpr uint32_t kResolveHeadSlot = 0;
constexpr uint32_t kResolveFragmentSlot = 1;
constexpr uint32_t kResolveDepthSlot = 1;
constexpr uint32_t kResolveSamplerSlot = 1;
constexpr uint32_t kResolveSampleMask = 0xFFFFFFFFu;

// Four strip vertices make two triangles. Shaders, targets and blend and depth states are the
// caller's to set first, which lets both passes share this.
void DrawHairQuad(platform::d3d::DeviceContext* context, const PCDX11HairData& shared) {
  context->SetInputLayout(shared.GetQuadLayout());
  context->SetVertexBuffer(0, shared.GetQuadBuffer(), PCDX11HairData::kQuadStride, 0);
  context->SetPrimitiveTopology(kTopologyTriangleStrip);
  context->Draw(kResolveQuadVertices, 0);
}

}  // namespace

void ResolveHairFragments(PCDX11RenderDevice* device) {
  PCDX11HairData* shared = device->GetHairData();
  const uint8_t both = PCDX11HairData::kScreenObjects | PCDX11HairData::kConstantObjects;
  PCDX11StateManager* states = device->GetManager()->GetStateManager();
  // Both bits must be set: a device holding just one group of objects returns here with no state
  // touched.
  if ((shared->GetFlags() & both) != both || states == nullptr) return;
  platform::d3d::DeviceContext* context = device->GetManager()->GetImmediateContext();
  // Taken before the targets change, since the second pass and the final restore need them.
  const PCDX11TargetPair scene = states->GetRenderTargets();

  context->ClearRenderTargetView(shared->GetDepthTargetView(), kResolveFarDepth);
  context->SetBlendState(shared->GetBlendState(2), kResolveSampleMask);
  context->SetDepthStencilState(shared->GetDepthState(2), kResolveHairStencil);
  platform::d3d::View* const targets[2] = {scene.colour, shared->GetDepthTargetView()};
  context->SetRenderTargets(2, targets, scene.depth);
  context->SetShader(ShaderStage::Vertex, BuiltInD3DShader(kHairQuadVertexLibrary, 0));
  context->SetShader(ShaderStage::Pixel, BuiltInD3DShader(kHairResolvePixelLibrary, 0));
  context->SetShaderResource(ShaderStage::Pixel, kResolveHeadSlot, shared->GetHeadShaderView());
  context->SetShaderResource(ShaderStage::Pixel, kResolveFragmentSlot, shared->GetFragmentShaderView());
  DrawHairQuad(context, *shared);
  // Direct3D 11 does not keep a resource bound for reading and writing at once, so the views are
  // let go before the buffers are next written.
  context->SetShaderResource(ShaderStage::Pixel, kResolveHeadSlot, nullptr);
  context->SetShaderResource(ShaderStage::Pixel, kResolveFragmentSlot, nullptr);
  // Must follow the draw above, which still reads the heads.
  context->ClearUnorderedAccessViewUint(shared->GetHeadAccessView(), kResolveEmptyHeads);

  // The hair's depth into the scene depth, where the stencil marks hair.
  context->SetRenderTargets(0, nullptr, scene.depth);
  context->SetDepthStencilState(shared->GetDepthState(6), kResolveHairStencil);
  context->SetBlendState(shared->GetBlendState(1), kResolveSampleMask);
  context->SetShader(ShaderStage::Pixel, BuiltInD3DShader(kHairDepthPixelLibrary, 0));
  // Readable now because the target change above took this texture off the outputs.
  context->SetShaderResource(ShaderStage::Pixel, kResolveDepthSlot, shared->GetDepthShaderView());
  context->SetSampler(ShaderStage::Pixel, kResolveSamplerSlot, shared->GetPointSampler());
  DrawHairQuad(context, *shared);
  // Released so that the next resolve can bind the texture as a target again.
  context->SetShaderResource(ShaderStage::Pixel, kResolveDepthSlot, nullptr);
  context->SetRenderTargets(1, &scene.colour, scene.depth);
  ++shared->Counts().resolves;
}

}  // namespace zyn
