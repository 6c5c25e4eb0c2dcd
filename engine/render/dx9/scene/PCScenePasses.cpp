// What a Direct3D 9 scene gives the pass callbacks while its passes run: its targets bound
// again, the depth target's companion for the depth passes, temporary targets of its colour
// size, the scene textures the passes register for the materials, and the alpha channel kept
// for the bloom mask.
#include <cstdint>

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/materials/PCMaterialDeviceStates.h"
#include "engine/render/dx9/scene/PCScene.h"
#include "engine/render/dx9/targets/PCDepthBuffers.h"
#include "engine/render/dx9/targets/PCRenderTargets.h"
#include "engine/render/dx9/targets/PCTargetBinding.h"
#include "engine/render/dx9/targets/PCTargetFlags.h"
#include "engine/render/resources/IRenderSurface.h"

namespace zyn {

namespace {
/// Colour writes with the alpha channel kept, and all of them.
constexpr uint32_t kRgbChannels = 7;
constexpr uint32_t kAllChannelsAllowed = 15;
/// The scene texture the depth passes' companion target becomes.
constexpr uint32_t kDepthSceneTexture = 5;
/// Temporary targets: a texture, made in frame memory and given back when the frame ends.
constexpr uint32_t kTemporaryTargetFlags = kTargetHasTexture | kTargetFrameOwned;

/// A bound-target record of a colour target; false without its surface.
bool RecordOf(PCDefaultRenderTarget* target, PCBoundTarget* record) {
  if (target == nullptr || target->GetSurface() == nullptr) return false;
  *record = PCBoundTarget{};
  record->surface = target->GetSurface();
  record->width = static_cast<uint16_t>(target->GetWidth());
  record->height = static_cast<uint16_t>(target->GetHeight());
  record->format = target->GetFormat();
  record->srgb = target->IsSRGB();
  record->owner = target;
  return true;
}
}  // namespace

PCStateManager& PCScene::States() const { return *device_->GetManager()->GetStateManager(); }

void PCScene::SetAlphaReserved(bool reserved) {
  States().SetAllowedColourWriteMask(reserved ? kRgbChannels : kAllChannelsAllowed);
}

const PCBoundTarget* PCScene::GetDepthColourTarget() const {
  auto* depth = dynamic_cast<PCDepthBuffer*>(GetDepthTarget());
  return depth != nullptr && RecordOf(depth->GetCompanion(), &depthColourRecord_) ? &depthColourRecord_ : nullptr;
}

void PCScene::ResolveDepthColour() {
  auto* depth = dynamic_cast<PCDepthBuffer*>(GetDepthTarget());
  PCDefaultRenderTarget* companion = depth != nullptr ? depth->GetCompanion() : nullptr;
  if (companion == nullptr) return;
  companion->Resolve();
  SetSceneSurfaceTexture(kDepthSceneTexture, companion);
}

void PCScene::BindTargets() {
  PCStateManager& states = States();
  if (colourRecord_.surface != nullptr) states.SetRenderTargets(&colourRecord_, nullptr, nullptr, nullptr, 1);
  states.SetDepthBuffer(GetDepthBuffer());
}

const PCBoundDepthBuffer* PCScene::GetDepthBuffer() const {
  return depthRecord_.owner != nullptr ? &depthRecord_ : nullptr;
}

void PCScene::ApplyViewport(bool depthOnly) { States().ApplyViewport(depthOnly); }

void PCScene::UpdateClipPlanes() { States().ApplyClipPlaneEnable(); }

void PCScene::PrepareDepthTarget() {
  if (auto* depth = dynamic_cast<PCDepthBuffer*>(GetDepthTarget())) depth->GetSurface();
}

const PCBoundTarget* PCScene::AcquireTemporaryTarget(uint32_t format, uint32_t flags) {
  const IRenderSurface* colour = GetColorTarget();
  if (colour == nullptr || colour->GetWidth() <= 0 || colour->GetHeight() <= 0 ||
      temporaryTargets_ >= kTemporaryTargets) {
    return nullptr;
  }
  auto* target = dynamic_cast<PCDefaultRenderTarget*>(
      device_->CreateRenderTarget(static_cast<uint32_t>(colour->GetWidth()), static_cast<uint32_t>(colour->GetHeight()),
                                  kTemporaryTargetFlags | flags, format));
  PCBoundTarget& record = temporaryRecords_[temporaryTargets_];
  if (!RecordOf(target, &record)) return nullptr;
  ++temporaryTargets_;
  return &record;
}

void PCScene::SetSceneTexture(uint32_t slot, const PCBoundTarget* target) {
  SetSceneSurfaceTexture(slot, target != nullptr ? target->owner : nullptr);
}

void PCScene::SetSceneDepthTexture(uint32_t slot) { SetSceneSurfaceTexture(slot, GetDepthTarget()); }

void PCScene::SetSceneSurfaceTexture(uint32_t slot, IRenderSurface* surface) {
  if (slot >= kSceneTextureRecords) return;
  PCMaterialDeviceStates& stages = device_->GetMaterials().GetStageStates();
  const bool bound = surface != nullptr && BoundTextureOf(surface->GetRenderTexture(), &passTextures_[slot]);
  stages.SetSceneTarget(slot, bound ? &passTextures_[slot] : nullptr);
  device_->ResetMaterialStateCache();
}

void PCScene::ClearPassTextures() {
  PCMaterialDeviceStates& stages = device_->GetMaterials().GetStageStates();
  for (uint32_t slot = 0; slot < kSceneTextureRecords; ++slot) {
    if (stages.GetSceneTarget(slot) == &passTextures_[slot]) stages.SetSceneTarget(slot, nullptr);
  }
}

}  // namespace zyn
