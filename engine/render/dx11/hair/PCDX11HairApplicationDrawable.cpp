/*
 * Blends the gathered hair fragments into the scene, then copies the scene's depth into a colour
 * target that other effects can read. Draw checks the quality setting and the shared hair objects,
 * uploads the per-object block, widens the depth range for the resolve and puts it back at the
 * end. CopyDepth runs after the resolve and talks to the device context directly, so it restores
 * by hand the bindings it replaces. The shared PCDX11HairData owns the states, the quad and the
 * fallback target used here.
 */
#include "engine/render/dx11/hair/PCDX11HairApplicationDrawable.h"

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/hair/HairPassSetup.h"
#include "engine/render/dx11/hair/HairSceneBlock.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "engine/render/dx11/hair/ResolveHairFragments.h"
#include "engine/render/dx11/models/PCDX11HairObject.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/textures/PCDX11RenderTexture.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

using platform::d3d::ShaderStage;

constexpr float kApplicationCleared[4] = {0.0f, 0.0f, 0.0f, 0.0f};
constexpr uint32_t kApplicationSampleMask = 0xFFFFFFFFu;
constexpr uint32_t kApplicationQuadVertices = 4;

/// The shader view of the scene's depth buffer, or null when the bound depth is none of ours.
platform::d3d::View* HairSceneDepthView(const PCDX11TargetPair& targets) {
  // A null depth surface also gives null here, so CopyDepth can use scene.depthSurface without a
  // test of its own once this view is known to exist.
  auto* depth = dynamic_cast<PCDX11DepthBuffer*>(targets.depthSurface);
  return depth != nullptr ? depth->GetDepthTexture().GetShaderResourceView() : nullptr;
}

}  // namespace

PCDX11HairApplicationDrawable::PCDX11HairApplicationDrawable(PCDX11RenderDevice* device, PCDX11HairObject* object,
                                                             PCDX11DefaultRenderTarget* applicationTarget,
                                                             float sortKey)
    : device_(device), object_(object), target_(applicationTarget) {
  sortValue = sortKey;
}

void PCDX11HairApplicationDrawable::CopyDepth() {
  PCDX11StateManager* states = device_->GetManager()->GetStateManager();
  PCDX11HairData* shared = device_->GetHairData();
  platform::d3d::DeviceContext* context = device_->GetManager()->GetImmediateContext();
  const PCDX11TargetPair scene = states->GetRenderTargets();
  platform::d3d::View* sceneDepth = HairSceneDepthView(scene);
  // Leaving here, or at the two tests below, publishes nothing: the texture published earlier, if
  // there is one, stays in force.
  if (sceneDepth == nullptr) return;
  // Without a target of its own the drawable takes the view's, sized to the scene it draws in.
  PCDX11DefaultRenderTarget* target =
      target_ != nullptr ? target_
                         : shared->ApplicationTarget(device_, static_cast<uint32_t>(scene.depthSurface->GetWidth()),
                                                     static_cast<uint32_t>(scene.depthSurface->GetHeight()));
  if (target == nullptr) return;
  target->MarkUsed();
  platform::d3d::View* colour = target->GetTargetView();
  if (colour == nullptr) return;
  context->ClearRenderTargetView(colour, kApplicationCleared);
  context->SetRenderTargets(1, &colour, scene.depth);
  context->SetDepthStencilState(shared->GetDepthState(5), 0);
  context->SetRasterizerState(shared->GetRasterizerState());
  const float width = static_cast<float>(scene.depthSurface->GetWidth());
  const float height = static_cast<float>(scene.depthSurface->GetHeight());
  context->SetViewport(0.0f, 0.0f, width, height);
  // Half a texel in each direction, then two fixed values: a 1920 by 1080 scene gives about
  // 0.00026 and 0.00046.
  const float offsets[4] = {0.5f / width, 0.5f / height, 1.0f, 0.0f};
  context->UpdateSubresource(shared->GetCopyOffsetsBuffer(), 0, nullptr, offsets, 0, 0);
  context->SetConstantBuffer(ShaderStage::Pixel, kOffsetsSlot, shared->GetCopyOffsetsBuffer());
  context->SetBlendState(shared->GetBlendState(3), kApplicationSampleMask);
  context->SetShader(ShaderStage::Pixel, BuiltInD3DShader(kHairDepthCopyPixelLibrary, 0));
  context->SetShaderResource(ShaderStage::Pixel, kSceneDepthSlot, sceneDepth);
  context->SetSampler(ShaderStage::Pixel, kPointSamplerSlot, shared->GetPointSampler());
  context->SetInputLayout(shared->GetQuadLayout());
  context->SetVertexBuffer(0, shared->GetQuadBuffer(), PCDX11HairData::kQuadStride, 0);
  context->SetPrimitiveTopology(kTopologyTriangleStrip);
  context->Draw(kApplicationQuadVertices, 0);
  // The calls above went to the context and not through the state manager, so the hand-back is
  // explicit: the depth view leaves its slot, the constant slot gets the buffer the manager holds
  // in force, and the scene's own targets are bound again.
  context->SetShaderResource(ShaderStage::Pixel, kSceneDepthSlot, nullptr);
  context->SetConstantBuffer(ShaderStage::Pixel, kOffsetsSlot, states->GetPixelConstantsInForce(kOffsetsSlot));
  context->SetRenderTargets(1, &scene.colour, scene.depth);
  // Only a pointer is handed over. For the fallback target, PCDX11HairData withdraws it when that
  // target is replaced or released.
  shared->PublishDepthWithHair(&target->GetTexture());
}

void PCDX11HairApplicationDrawable::Draw(uint32_t, IRenderDrawable*) {
  PCDX11DeviceManager* manager = device_->GetManager();
  PCDX11HairData* shared = device_->GetHairData();
  PCDX11StateManager* states = manager->GetStateManager();
  const uint8_t both = PCDX11HairData::kScreenObjects | PCDX11HairData::kConstantObjects;
  // More than a test: with hair switched off this call releases the shared screen and constant
  // objects, so nothing of theirs may be fetched before it.
  if (!shared->KeepForQuality(manager->GetSettings()->hairQuality)) return;
  // Nothing is created here. Both sets must already exist, or the resolve would run without its
  // fragment lists or its states.
  if (states == nullptr || (shared->GetFlags() & both) != both) return;
  ClearHairResourceSlots(device_, kClearedPixelSlots, kClearedVertexSlots);
  // Held in a named local so that it lives to the end of Draw, across the resolve and the depth
  // copy.
  const HairPassState saved(device_);
  float nearDepth = 0.0f;
  float farDepth = 1.0f;
  // Read before the range is widened below: the scene's own values go into zMinMax and are needed
  // again for the restore at the end.
  states->GetDepthRange(&nearDepth, &farDepth);
  const bool farSlice = states->IsFarDepthSlice();

  HairSceneBlock block{};
  block.viewProjection = kIdentityTransform;
  block.inverseViewProjection = kIdentityTransform;
  block.modelTransformForHead = kIdentityTransform;
  block.windowSize[0] = static_cast<float>(shared->GetScreenWidth());
  block.windowSize[1] = static_cast<float>(shared->GetScreenHeight());
  block.zWriteValue = object_->projectedDepth;
  block.zMinMax[0] = nearDepth;
  block.zMinMax[1] = farDepth;
  UploadHairScene(device_, block, true);

  // The resolve writes over the whole depth range.
  states->SetFarDepthSlice(false);
  states->SetDepthRange(0.0f, 1.0f);
  states->ApplyViewport();
  ResolveHairFragments(device_);
  // Has to follow the resolve, since the copy is meant to hold the depth with the hair in it.
  if (manager->GetSettings()->antiAliasingMode <= kLargestCopyingAntiAliasing) CopyDepth();
  states->SetDepthRange(nearDepth, farDepth);
  states->SetFarDepthSlice(farSlice);
}

}  // namespace zyn
