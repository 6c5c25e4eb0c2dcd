/*
 * Helpers for hair passes that bind straight to the device context instead of going through the
 * state cache. A pass holds a HairPassState for its duration, clears the resource slots, then
 * binds the strands and uploads its block before drawing. When the HairPassState goes out of
 * scope, the shaders are put back and the cache is made to forget bindings that may no longer be
 * true.
 */
#include "engine/render/dx11/hair/HairPassSetup.h"

#include <iterator>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/hair/HairSceneBlock.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "engine/render/dx11/models/PCDX11HairObject.h"
#include "engine/render/dx11/scene/PCDX11Scene.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

using platform::d3d::ShaderStage;

constexpr uint32_t kSceneSlot = 8;
constexpr uint32_t kForwardRow = 2;
// The object's thickness, tangent and position buffers at vertex t1, t2, t3.
constexpr uint32_t kStrandBuffers[] = {2, 4, 0};
// Slot 0 is left alone by the strand binding: t1 takes view 2, t2 view 4 and t3 view 0 of the
// object.
constexpr uint32_t kFirstStrandSlot = 1;

}  // namespace

Vector3 HairEyeOf(const PCDX11RenderDevice* device) {
  const PCDX11Scene* scene = device->GetDrawingScene();
  return scene != nullptr ? scene->GetViewDesc()->camera.GetTranslation() : Vector3{0.0f, 0.0f, 0.0f, 0.0f};
}

Vector3 HairViewDirectionOf(const PCDX11RenderDevice* device) {
  const PCDX11Scene* scene = device->GetDrawingScene();
  if (scene == nullptr) return Vector3{0.0f, 1.0f, 0.0f, 0.0f};
  const Matrix& camera = scene->GetViewDesc()->camera;
  // This is the matrix whose translation is the eye, so it maps camera to world and its row can be
  // used as a world direction. The row is not normalised here, so its length is 1 only if the
  // matrix has no scale.
  return Vector3{camera.m[kForwardRow][0], camera.m[kForwardRow][1], camera.m[kForwardRow][2], 0.0f};
}

float HairFieldOfViewOf(const PCDX11RenderDevice* device) {
  const PCDX11Scene* scene = device->GetDrawingScene();
  return scene != nullptr ? scene->GetViewDesc()->fieldOfView : 0.0f;
}

// Slots at or above the given counts keep what the context has bound. Call it before
// BindHairStrands, since a vertex count of 2 or more would remove strand buffers again.
void ClearHairResourceSlots(PCDX11RenderDevice* device, uint32_t pixelSlots, uint32_t vertexSlots) {
  platform::d3d::DeviceContext* context = device->GetManager()->GetImmediateContext();
  for (uint32_t slot = 0; slot < pixelSlots; ++slot) context->SetShaderResource(ShaderStage::Pixel, slot, nullptr);
  for (uint32_t slot = 0; slot < vertexSlots; ++slot) context->SetShaderResource(ShaderStage::Vertex, slot, nullptr);
  PCDX11StateManager* states = device->GetManager()->GetStateManager();
  // Both stages are cleared in the cache even when a count is zero, because its record no longer
  // matches the emptied context.
  states->GetStage(kStagePixel).Clear();
  states->GetStage(kStageVertex).Clear();
}

void BindHairStrands(PCDX11RenderDevice* device, const PCDX11HairObject& object) {
  platform::d3d::DeviceContext* context = device->GetManager()->GetImmediateContext();
  for (uint32_t i = 0; i < std::size(kStrandBuffers); ++i) {
    context->SetShaderResource(ShaderStage::Vertex, kFirstStrandSlot + i, object.shaderViews[kStrandBuffers[i]]);
  }
}

void UploadHairScene(PCDX11RenderDevice* device, const HairSceneBlock& block, bool pixelToo) {
  platform::d3d::DeviceContext* context = device->GetManager()->GetImmediateContext();
  platform::d3d::Resource* buffer = device->GetHairData()->GetPerSceneBuffer();
  // The null box replaces the buffer's whole content, so the block must be complete. The buffer is
  // shared by the device's hair, so each object has to upload its own block before its draw.
  context->UpdateSubresource(buffer, 0, nullptr, &block, 0, 0);
  context->SetConstantBuffer(ShaderStage::Vertex, kSceneSlot, buffer);
  if (pixelToo) context->SetConstantBuffer(ShaderStage::Pixel, kSceneSlot, buffer);
}

// Must be constructed before the pass sets its own shaders. The pointers are kept without adding a
// reference here, so the shaders must outlive this object.
HairPassState::HairPassState(PCDX11RenderDevice* device) : device_(device) {
  PCDX11StateManager* states = device->GetManager()->GetStateManager();
  vertex_ = states->GetVertexShader();
  pixel_ = states->GetPixelShader();
}

HairPassState::~HairPassState() {
  PCDX11StateManager* states = device_->GetManager()->GetStateManager();
  platform::d3d::DeviceContext* context = device_->GetManager()->GetImmediateContext();
  // Set on the context directly, because the pass changed the shaders there without telling the
  // cache.
  context->SetShader(ShaderStage::Vertex, vertex_);
  context->SetShader(ShaderStage::Pixel, pixel_);
  // Slot 8 is emptied at both stages, whether or not the upload used the pixel one.
  context->SetConstantBuffer(ShaderStage::Vertex, kSceneSlot, nullptr);
  context->SetConstantBuffer(ShaderStage::Pixel, kSceneSlot, nullptr);
  // Comes after the direct changes above, so the cache does not go on trusting constant buffers
  // that have been unbound.
  states->ClearConstantBindings();
  states->ForgetDirectBindings();
}

}  // namespace zyn
