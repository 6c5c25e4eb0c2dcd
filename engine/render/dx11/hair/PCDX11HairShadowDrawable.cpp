/*
 * Draws one hair object's strands as lines into whatever depth target is bound, with no pixel
 * shader. It needs only the shared constant group, so it neither sizes nor touches the fragment
 * lists. The object's number comes from a counter separate from the gathering pass; both passes
 * pick the same profile for an object only if they visit the objects in the same order.
 */
#include "engine/render/dx11/hair/PCDX11HairShadowDrawable.h"

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/hair/HairPassSetup.h"
#include "engine/render/dx11/hair/HairSceneBlock.h"
#include "engine/render/dx11/hair/HairSimulationConstants.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "engine/render/dx11/models/PCDX11HairObject.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

// Drawing side only: the frame's n-th hair object as the shadow drawables count it.
uint32_t g_shadowObjectNumber = 0;

}  // namespace

PCDX11HairShadowDrawable::PCDX11HairShadowDrawable(PCDX11RenderDevice* device, PCDX11HairObject* object,
                                                   const Matrix& world, bool first)
    : device_(device), object_(object), world_(world), first_(first) {}

// Sets no render targets of its own, so the caller must have bound the shadow view's before this
// runs.
void PCDX11HairShadowDrawable::Draw(uint32_t, IRenderDrawable*) {
  PCDX11DeviceManager* manager = device_->GetManager();
  PCDX11HairData* shared = device_->GetHairData();
  PCDX11StateManager* states = manager->GetStateManager();
  if (!shared->KeepForQuality(manager->GetSettings()->hairQuality)) return;
  if (states == nullptr || !shared->InitConstantData()) return;
  // The first object restarts the count at 0 and later ones add 1, so a drawable marked first has
  // to lead each run.
  g_shadowObjectNumber = first_ ? 0 : g_shadowObjectNumber + 1;
  objectNumber_ = g_shadowObjectNumber;
  const HairProfileRecord& profile = shared->GetProfile(HairDrawChoiceOf(objectNumber_).profile);

  const HairPassState saved(device_);
  // Zero-initialised because the shading parameters, window size and beauty light are not filled
  // in for this pass.
  HairSceneBlock block{};
  block.viewProjection = states->GetViewProjection();  // the shadow view's
  block.inverseViewProjection = kIdentityTransform;
  block.modelTransformForHead = kIdentityTransform;
  const Vector3 eye = HairEyeOf(device_);
  block.eye[0] = eye.x;
  block.eye[1] = eye.y;
  block.eye[2] = eye.z;
  // Alpha and radius come from the same profile fields as in the gathering pass, so an object with
  // the same number in both gets equal values.
  block.fiberAlpha = profile.shadingB;
  block.fiberRadius = profile.shadingA;
  block.useCoverage = block.expandPixels = 1.0f;
  block.fieldOfView = HairFieldOfViewOf(device_);
  UploadHairScene(device_, block, false);
  platform::d3d::DeviceContext* context = manager->GetImmediateContext();
  // Numbered from 1, so 3 selects the third entry of the depth-stencil array.
  context->SetDepthStencilState(shared->GetDepthState(3), 0);
  context->SetRasterizerState(shared->GetRasterizerState());
  context->SetShader(platform::d3d::ShaderStage::Vertex, BuiltInD3DShader(kHairShadowVertexLibrary, 0));
  // Without a pixel shader the rasterizer's depth is still tested and written, which is all a
  // shadow map needs.
  context->SetShader(platform::d3d::ShaderStage::Pixel, nullptr);
  BindHairStrands(device_, *object_);
  context->SetInputLayout(nullptr);
  context->SetPrimitiveTopology(kTopologyLineList);
  // The line list takes the vertices in pairs, each pair giving one separate line.
  context->Draw(object_->SegmentCount() * kVerticesPerSegment, 0);
}

}  // namespace zyn
