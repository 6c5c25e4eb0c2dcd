#include "engine/render/dx9/scene/PCScene.h"

#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/targets/PCDepthBuffers.h"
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

}  // namespace zyn
