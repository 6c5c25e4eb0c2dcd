#include "engine/render/dx9/scene/PCScene.h"

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/targets/PCDepthBuffers.h"
#include "engine/render/dx9/targets/PCRenderTargets.h"
#include "engine/render/dx9/targets/PCTargetFlags.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/resources/IRenderSurface.h"

namespace zyn {

namespace {

constexpr uint32_t kPassBloomMask = 1u << 4;
constexpr uint32_t kPassColourCopy = 1u << 5;
constexpr uint32_t kPassOwnDepth = 1u << 6;
constexpr uint32_t kPassUnused = 1u << 11;
constexpr uint32_t kPassNormals = 1u << 12;
constexpr uint32_t kPassDepth = 1u << 0;
constexpr uint32_t kPassDepthSecond = 1u << 15;
/// The pass-table kind whose lists a scene holds.
constexpr uint32_t kScenePassKind = 0;

PCSceneTargetsInfo TargetsInfoOf(IRenderSurface* colour, IRenderSurface* depth, uint32_t flags) {
  PCSceneTargetsInfo info;
  info.colourUsable = colour != nullptr && colour->GetRenderTexture() != nullptr;
  info.hasDepthTarget = depth != nullptr;
  const auto* depthBuffer = dynamic_cast<const PCDepthBuffer*>(depth);
  info.depthTargetReadable = depthBuffer != nullptr && (depthBuffer->GetFlags() & kTargetHasTexture) != 0;
  info.bloom = (flags & kPCSceneBloom) != 0;
  return info;
}

}  // namespace

uint32_t ReduceScenePassMask(uint32_t viewMask, const PCSceneTargetsInfo& targets) {
  uint32_t mask = viewMask;
  if (!targets.colourUsable) mask &= ~kPassColourCopy;
  if (targets.hasDepthTarget) mask &= ~kPassOwnDepth;
  if (!targets.bloom) mask &= ~kPassBloomMask;
  const bool depthPassSuffices = (mask & kPassNormals) == 0 || (targets.hasDepthTarget && targets.depthTargetReadable);
  mask &= depthPassSuffices ? ~kPassDepthSecond : ~kPassDepth;
  return mask & ~kPassUnused;
}

PCScene::PCScene(PCRenderDevice* device, uintptr_t number, uint32_t flags, CommonScene* parent,
                 const SceneViewDesc& view, IRenderSurface* colourTarget, IRenderSurface* depthTarget,
                 const uintptr_t words[kCallerWordCount], const RenderStateBlock& state)
    : CommonScene(number, flags, device, parent, view, colourTarget, depthTarget, words, state, 0, nullptr, nullptr),
      device_(device) {
  passMask_ = ReduceScenePassMask(view.passMask, TargetsInfoOf(GetColorTarget(), GetDepthTarget(), flags));
  if (RenderPassTable* table = device->GetPassTable()) {
    SetPassLists(table->CreateLists(kScenePassKind, passMask_, device->GetFrameArena()), 0);
    placementSortedPasses_ = passMask_ & table->GetPlacementSortMask();
  }
}

bool PCScene::BindTargets(PCStateManager& states) {
  auto* colour = dynamic_cast<PCDefaultRenderTarget*>(GetColorTarget());
  if (colour == nullptr) return false;
  colourRecord_.surface = colour->GetSurface();
  colourRecord_.width = static_cast<uint16_t>(colour->GetWidth());
  colourRecord_.height = static_cast<uint16_t>(colour->GetHeight());
  colourRecord_.format = colour->GetFormat();
  if (!states.PushRenderTargets(&colourRecord_, nullptr, nullptr, nullptr, 1)) return false;
  auto* depth = dynamic_cast<PCDepthBuffer*>(GetDepthTarget());
  depthRecord_.surface = depth != nullptr ? depth->GetSurface() : nullptr;
  states.SetDepthBuffer(depth != nullptr ? &depthRecord_ : nullptr);
  return true;
}

void PCScene::SetViewConstants(PCStateManager& states) const {
  const Matrix& camera = *GetCameraMatrix();
  states.SetProjection(*GetProjectionMatrix());
  states.SetCamera(camera, Vector3{camera.m[3][0], camera.m[3][1], camera.m[3][2], 0.0f});
  states.SetVertexShaderConstants(kSceneViewProjectionRegister, &GetViewProjectionMatrix()->m[0][0], 4);
  const float position[4] = {camera.m[3][0], camera.m[3][1], camera.m[3][2], 1.0f};
  states.SetVertexShaderConstants(kSceneCameraVertexRegister, position, 1);
  states.SetPixelShaderConstants(kSceneCameraPixelRegister, position, 1);
  const float column[4] = {camera.m[0][2], camera.m[1][2], camera.m[2][2], camera.m[3][2]};
  states.SetPixelShaderConstants(kSceneCameraColumnRegister, column, 1);
}

void PCScene::Draw(uint32_t functionSet, IRenderDrawable* previous) {
  PCStateManager* states = device_->GetManager()->GetStateManager();
  if (states == nullptr) return;
  const PCBoundDepthBuffer* outerDepth = states->GetDepthBuffer();
  const bool pushed = BindTargets(*states);
  SetViewConstants(*states);
  const bool outerMirrored = device_->IsSceneMirrored();
  device_->SetSceneMirrored(GetViewDesc()->viewDeterminant < 0.0f);
  CommonScene::Draw(functionSet, previous);
  device_->SetSceneMirrored(outerMirrored);
  if (pushed) {
    states->PopRenderTargets();
    states->SetDepthBuffer(outerDepth);
  }
  device_->ResetMaterialStateCache();
}

}  // namespace zyn
