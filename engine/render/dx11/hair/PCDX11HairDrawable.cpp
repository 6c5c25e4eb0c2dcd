/*
 * Appends one hair object's fragments to the per-pixel lists that all hair objects of a frame
 * share, leaving them for a later resolve. The constructor only records its arguments; Draw does
 * the work once the shared GPU objects exist and fit the bound target. Draw numbers the object
 * first, because FillScene picks the profile and shading record from that number. The counter is a
 * file-level variable, so the drawables must run in order on the drawing side, starting with the
 * one marked first.
 */
#include "engine/render/dx11/hair/PCDX11HairDrawable.h"

#include <cmath>
#include <iterator>

#include "engine/core/math/MatrixInverse.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/hair/HairPassSetup.h"
#include "engine/render/dx11/hair/HairSceneBlock.h"
#include "engine/render/dx11/hair/HairSimulationConstants.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "engine/render/dx11/models/PCDX11HairObject.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/resources/IRenderSurface.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

using platform::d3d::ShaderStage;

constexpr float kBeautyColour[4] = {0.447f, 0.431f, 0.404f, 1.0f};
constexpr uint32_t kGatherSampleMask = 0xFFFFFFFFu;

// Drawing side only: the frame's n-th hair object as the gathering drawables count it.
uint32_t g_gatherObjectNumber = 0;

}  // namespace

// Keeps the object by pointer and the transform by value, so the object must stay alive until Draw
// has run. Draw also writes results back into it.
PCDX11HairDrawable::PCDX11HairDrawable(PCDX11RenderDevice* device, PCDX11HairObject* object, const Matrix& world,
                                       bool first, bool secondTargets, float sortKey)
    : device_(device), object_(object), world_(world), first_(first), secondTargets_(secondTargets) {
  sortValue = sortKey;
}

// Needs objectNumber_ to be set already and a state manager that is not null; Draw sees to both
// before it calls this.
void PCDX11HairDrawable::FillScene(HairSceneBlock* block, uint32_t width, uint32_t height) const {
  PCDX11StateManager* states = device_->GetManager()->GetStateManager();
  PCDX11HairData* shared = device_->GetHairData();
  const HairDrawChoice choice = HairDrawChoiceOf(objectNumber_);
  const HairProfileRecord& profile = shared->GetProfile(choice.profile);
  const float* shading = shared->GetShading(choice.shading);
  block->viewProjection = states->GetViewProjection();
  // A view-projection that cannot be inverted gets the identity, so the block never carries a
  // half-made inverse to the shaders.
  if (!MatrixInverse(&block->inverseViewProjection, block->viewProjection)) {
    block->inverseViewProjection = kIdentityTransform;
  }
  block->modelTransformForHead = world_;
  // The block's order differs from the record's: entries 0 and 1 are swapped, 6 and 7 complete the
  // first vector, and 2 to 5 fill the second.
  const float params1[4] = {shading[1], shading[0], shading[6], shading[7]};
  const float params2[4] = {shading[2], shading[3], shading[4], shading[5]};
  std::copy(std::begin(params1), std::end(params1), block->hairParams1);
  std::copy(std::begin(params2), std::end(params2), block->hairParams2);
  const Vector3 eye = HairEyeOf(device_);
  block->eye[0] = eye.x;
  block->eye[1] = eye.y;
  block->eye[2] = eye.z;
  block->fiberAlpha = profile.shadingB;
  block->windowSize[0] = static_cast<float>(width);
  block->windowSize[1] = static_cast<float>(height);
  // Carries a flag here, 1 or 0, rather than a measured distance.
  block->fiberSpacing = choice.defaultSlot ? 1.0f : 0.0f;
  block->fiberRadius = profile.shadingA;
  block->useCoverage = block->expandPixels = 1.0f;
  block->fieldOfView = HairFieldOfViewOf(device_);
  const Vector3 root = world_.GetTranslation();
  block->normalSourcePos[0] = root.x;
  block->normalSourcePos[1] = root.y;
  block->normalSourcePos[2] = root.z;
  // The beauty light looks from a point ahead of the camera back at the root.
  const Vector3 forward = HairViewDirectionOf(device_);
  // With the eye at the origin, forward (0, 0, 1) and the root at (0, 0, 5), the light stands at
  // (0, 0, 200) and its direction is (0, 0, -195), normalised to (0, 0, -1).
  const float light[3] = {eye.x + forward.x * kBeautyLightDistance, eye.y + forward.y * kBeautyLightDistance,
                          eye.z + forward.z * kBeautyLightDistance};
  float towards[3] = {root.x - light[0], root.y - light[1], root.z - light[2]};
  const float length = std::sqrt(towards[0] * towards[0] + towards[1] * towards[1] + towards[2] * towards[2]);
  // A root exactly at the light keeps a zero direction; dividing by the zero length would put NaNs
  // in the constants.
  if (length > 0.0f) {
    for (float& c : towards) c /= length;
  }
  HairBeautyLight& beauty = block->beautyLight;
  beauty.position[0] = light[0];
  beauty.position[1] = light[1];
  beauty.position[2] = light[2];
  beauty.position[3] = 1.0f;
  std::copy(std::begin(towards), std::end(towards), beauty.direction);
  std::copy(std::begin(kBeautyColour), std::end(kBeautyColour), beauty.diffuseColor);
}

void PCDX11HairDrawable::Draw(uint32_t, IRenderDrawable*) {
  PCDX11DeviceManager* manager = device_->GetManager();
  PCDX11HairData* shared = device_->GetHairData();
  PCDX11StateManager* states = manager->GetStateManager();
  // Must come before any shared object is fetched, since a refusal here also releases both groups.
  if (!shared->KeepForQuality(manager->GetSettings()->hairQuality)) return;
  if (states == nullptr) return;
  const PCDX11TargetPair targets = states->GetRenderTargets();
  // The head buffer is laid out per pixel, so the size comes from the bound colour surface; the
  // context's size stands in when there is none.
  const uint32_t width = static_cast<uint32_t>(targets.colourSurface != nullptr ? targets.colourSurface->GetWidth()
                                                                                 : device_->GetContextWidth());
  const uint32_t height = static_cast<uint32_t>(
      targets.colourSurface != nullptr ? targets.colourSurface->GetHeight() : device_->GetContextHeight());
  if (!shared->EnsureHairScreenData(width, height) || !shared->InitConstantData()) return;
  // Three objects in a frame get 0, 1 and 2; the next frame's first object returns the count to 0.
  g_gatherObjectNumber = first_ ? 0 : g_gatherObjectNumber + 1;
  objectNumber_ = g_gatherObjectNumber;

  // The root's distance from the camera and its depth in clip space, which the resolve writes.
  const Vector3 root = world_.GetTranslation();
  const Vector3 eye = HairEyeOf(device_);
  const float d[3] = {root.x - eye.x, root.y - eye.y, root.z - eye.z};
  object_->cameraDistance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  const Matrix& viewProjection = states->GetViewProjection();
  float clip[4];
  // Row vector times matrix with w taken as 1, which is why row 3 is added unscaled.
  for (int c = 0; c < 4; ++c) {
    clip[c] = root.x * viewProjection.m[0][c] + root.y * viewProjection.m[1][c] + root.z * viewProjection.m[2][c] +
              viewProjection.m[3][c];
  }
  // A clip position with z 9 and w 10 stores 0.9; a zero w stores 0 instead of dividing.
  object_->projectedDepth = clip[3] != 0.0f ? clip[2] / clip[3] : 0.0f;

  // Direct3D 11 does not allow a resource to be bound for shader reading and unordered writing at
  // once, so old shader views have to go before the two buffers are bound below.
  ClearHairResourceSlots(device_, kClearedPixelSlots, kClearedVertexSlots);
  const HairPassState saved(device_);
  HairSceneBlock block{};
  FillScene(&block, width, height);
  UploadHairScene(device_, block, true);
  platform::d3d::DeviceContext* context = manager->GetImmediateContext();
  // Render targets and pixel-stage access views share one slot range: colour takes slot 0, so the
  // head buffer sits at 1 and the fragment buffer at 2.
  context->SetRenderTargets(1, &targets.colour, targets.depth);
  context->SetUnorderedAccess(kHeadAccessSlot, shared->GetHeadAccessView());
  // The fragment list starts again with the frame's first object; later ones append to it.
  context->SetUnorderedAccess(kFragmentAccessSlot, shared->GetFragmentAccessView(),
                              ResetsFragmentCounter() ? 0u : platform::d3d::kKeepHiddenCounter);
  context->SetRasterizerState(shared->GetRasterizerState());
  // State numbers count from 1, so this is the first entry of the blend array.
  context->SetBlendState(shared->GetBlendState(1), kGatherSampleMask);
  context->SetDepthStencilState(shared->GetDepthState(1), kStencilReference);
  context->SetShader(ShaderStage::Vertex, BuiltInD3DShader(kHairGatherVertexLibrary, 0));
  context->SetShader(ShaderStage::Pixel, BuiltInD3DShader(kHairGatherPixelLibrary, 0));
  BindHairStrands(device_, *object_);
  // No vertex data is fed in; the vertex shader has only the vertex index and the bound strand
  // resources to build each quad from.
  context->SetInputLayout(nullptr);
  context->SetVertexBuffer(0, nullptr, 0, 0);
  context->SetPrimitiveTopology(kTopologyTriangleList);
  // Six vertices make the two triangles of a segment's quad, so 100 segments draw 600 vertices.
  context->Draw(object_->SegmentCount() * kVerticesPerSegment, 0);
  ++shared->Counts().gathers;
  // Both buffers are released from writing here, otherwise the resolve could not read them through
  // their shader views.
  context->SetUnorderedAccess(kHeadAccessSlot, nullptr);
  context->SetUnorderedAccess(kFragmentAccessSlot, nullptr);
  context->SetRenderTargets(1, &targets.colour, targets.depth);
}

}  // namespace zyn
