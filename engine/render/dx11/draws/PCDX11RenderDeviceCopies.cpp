// The device's textured screen quads and full-screen copies, drawn at once on the immediate
// context by the resolve steps, render targets and depth buffers, and the depth copies and
// clears that passes make at their point of the frame.
#include <new>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/PCDX11Shader.h"
#include "engine/render/dx11/constants/PCDX11DynamicConstantBuffer.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/draws/PCDX11TargetDrawables.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/streams/StreamDeclCache.h"
#include "engine/render/dx11/textures/PCDX11BaseTexture.h"
#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

constexpr uint32_t kCopyBlendWord = 0x07010010;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
// Indexed by copy mode, and the values are entries of the surface copy library. The two part
// company after mode 1: mode 2 draws with entry 3 and mode 3 with entry 4.
constexpr uint32_t kCopyShaderEntries[] = {0, 1, 3, 4};
// Also the bound FullScreenCopy checks its mode against, so a mode is accepted once it has an
// entry in the table above.
constexpr uint32_t kCopyModeCount = sizeof(kCopyShaderEntries) / sizeof(kCopyShaderEntries[0]);
constexpr uint32_t kCopyValueSlot = 7;
constexpr int32_t kCopyValueRegisters = 1;
constexpr uint32_t kCopyConstantsTag = 0;

}  // namespace

void PCDX11RenderDevice::DrawTexturedQuad(PCDX11BaseTexture* texture, float x0, float y0, float x1, float y1, float p,
                                          float q, float r, float s, uint32_t argb, uint32_t blendWord,
                                          bool depthWrite, platform::d3d::Shader* pixelShader) {
  // The texture, depth, blend and bias states set below stay in force after the draw; a caller
  // that needs the earlier ones must set them again.
  PCDX11StateManager* states = GetManager()->GetStateManager();
  if (states == nullptr || GetManager()->GetImmediateContext() == nullptr) return;
  // A texture that asks for filtering takes the stage's; any other is read point by point.
  const bool filtered = texture != nullptr && texture->GetFilterCode() != 0;
  states->GetStage(kStagePixel).SetTexture(0, texture, filtered ? kLargestFilterCode : 0, false, false);
  // The comparison always passes, so what the depth buffer holds cannot reject the quad;
  // depthWrite alone decides whether the quad's depth is stored.
  states->SetDepthState(kComparisonAlways, depthWrite);
  // Only the blend word changes: the alpha reference and blend colour are read back and handed in
  // as they were.
  states->SetBlendMode(blendWord, states->GetAlphaReference(), states->GetBlendColour());
  states->SetDepthBias(0);
  states->SetSlopeScaledDepthBias(0.0f);
  DrawQuadWithShaders(pixelShader != nullptr ? pixelShader : BuiltInD3DShader(kTexturedPixelLibrary, 0), x0, y0, x1,
                      y1, p, q, r, s, argb);
}

void PCDX11RenderDevice::DrawQuadWithShaders(platform::d3d::Shader* pixelShader, float x0, float y0, float x1,
                                             float y1, float p, float q, float r, float s, uint32_t argb) {
  PCDX11StateManager* states = GetManager()->GetStateManager();
  PCDX11Shader* vertexShader = BuiltInShader(kScreenQuadVertexLibrary, 0);
  states->SetVertexShader(vertexShader != nullptr ? vertexShader->GetD3DShader() : nullptr);
  states->SetPixelShader(pixelShader);
  // Tessellation stages left bound by an earlier draw would not accept the triangle strip set
  // below, so both are cleared.
  states->SetHullShader(nullptr);
  states->SetDomainShader(nullptr);
  // The input layout is looked up against the vertex shader's bytecode, so without a shader there
  // is no layout to apply.
  if (vertexShader != nullptr) {
    streamDecls_->GetForFormat(GetScreenQuadFormat(), &vertexShader->Bytecode())->Apply(states);
  }
  // Matches the corner order DrawQuadVertices writes. That method also applies the gathered state
  // just before drawing, so all state must be set before the call.
  states->SetPrimitiveTopology(kTopologyTriangleStrip);
  DrawQuadVertices(x0, y0, x1, y1, p, q, r, s, argb);
}

void PCDX11RenderDevice::FullScreenCopy(uint32_t mode, PCDX11BaseTexture* source, float value) {
  PCDX11StateManager* states = GetManager()->GetStateManager();
  platform::d3d::DeviceContext* context = GetManager()->GetImmediateContext();
  if (mode >= kCopyModeCount || states == nullptr || context == nullptr) return;
  // Every mode but the colour copy writes depth, and needs the depth range below changed for its
  // draw.
  const bool depth = mode != kCopyColour;
  const float nearDepth = states->GetNearDepth();
  const float farDepth = states->GetFarDepth();
  const bool farSlice = states->IsFarDepthSlice();
  if (depth) {
    // With the full 0 to 1 range the copied depths are not confined to the scene's near and far
    // range. Both settings are put back after the draw.
    states->SetDepthRange(0.0f, 1.0f);
    states->SetFarDepthSlice(false);
  }
  // The stencil copy's value takes slot 7 for the draw only: what was bound there comes back.
  platform::d3d::Resource* previousValue = nullptr;
  bool valueBound = false;
  if (mode == kCopyStencil) {
    // Pending uber buffers bind themselves when uploaded. Flushing them first keeps the draw from
    // replacing the value in slot 7, and lets the next line read the buffer truly in force.
    states->FlushUberConstantBuffers();
    previousValue = states->GetPixelConstantsInForce(kCopyValueSlot);
    void* memory = AllocFrame(sizeof(PCDX11DynamicConstantBuffer), kCopyConstantsTag);
    auto* constants =
        memory != nullptr ? new (memory) PCDX11DynamicConstantBuffer(GetConstantBufferPool(), kCopyValueRegisters) : nullptr;
    if (constants != nullptr) {
      // One register of four floats, with the value in the first and zeros in the rest.
      const float registers[4] = {value, 0.0f, 0.0f, 0.0f};
      constants->Map(context);
      constants->SetRegisters(0, registers, kCopyValueRegisters);
      constants->Unmap();
      states->SetPixelConstantBuffer(kCopyValueSlot, constants->GetBuffer());
      // Recorded apart from previousValue, which may itself be null when the slot was empty; the
      // restore below must still happen then.
      valueBound = true;
    }
    states->SetStencilWrite(true);
  }
  // Corners from -1 to 1 cover the whole of clip space and the texture rectangle runs from 0 to 1.
  // The depth flag is passed as depthWrite, so a colour copy leaves the depth buffer as it was.
  DrawTexturedQuad(source, -1.0f, -1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, kOpaqueWhite, kCopyBlendWord, depth,
                   BuiltInD3DShader(kSurfaceCopyLibrary, kCopyShaderEntries[mode]));
  // Stencil writing is switched off, not returned to an earlier setting.
  if (mode == kCopyStencil) states->SetStencilWrite(false);
  if (valueBound) states->SetPixelConstantBuffer(kCopyValueSlot, previousValue);
  if (depth) {
    states->SetDepthRange(nearDepth, farDepth);
    states->SetFarDepthSlice(farSlice);
  }
}

bool PCDX11RenderDevice::CopyDepthBuffer(IRenderSurface* destination, IRenderSurface* source) {
  auto* to = dynamic_cast<PCDX11DepthBuffer*>(destination);
  auto* from = dynamic_cast<PCDX11DepthBuffer*>(source);
  // The casts turn away null and any surface that is not a Direct3D 11 depth buffer. Copying a
  // buffer onto itself is also refused, and false tells the caller nothing was copied.
  if (to == nullptr || from == nullptr || to == from || GetManager()->GetImmediateContext() == nullptr) return false;
  to->MarkUsed();
  from->MarkUsed();
  to->CopyFrom(*from);
  return true;
}

void PCDX11RenderDevice::ClearBoundDepth(float depth) {
  PCDX11StateManager* states = GetManager()->GetStateManager();
  platform::d3d::DeviceContext* context = GetManager()->GetImmediateContext();
  if (states == nullptr || context == nullptr || states->GetRenderTargets().depth == nullptr) return;
  // Only the depth flag is given, so the stencil part keeps its contents and the final 0 is not
  // used.
  context->ClearDepthStencilView(states->GetRenderTargets().depth, kD3DClearDepth, depth, 0);
}

}  // namespace zyn
