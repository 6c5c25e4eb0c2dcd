/*
 * Puts the common render device on top of an already created Direct3D 9 device, and takes it down
 * again at exit after logging its counts. StartD3D9RenderDevice refuses when another API is chosen
 * or no device exists, and then StopD3D9RenderDevice finds no render device and does nothing. A
 * damaged shader section is logged but does not fail the start.
 */
#include "game/shell/startup/D3D9DeviceStart.h"

#include <string>

#include "engine/core/log/Log.h"
#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/lights/PCShadowTiles.h"
#include "engine/render/world/OcclusionQueryPool.h"

namespace zyn {

bool StartD3D9RenderDevice(const DeviceParams& params) {
  PCDeviceManager* manager = GetPCDeviceManager();
  // The manager is tested before its device is asked for, so the order of these conditions
  // matters.
  if (GetRenderApiChoice() != kRenderApiChoiceD3D9 || manager == nullptr || manager->GetDevice() == nullptr) {
    return false;
  }
  if (CreateD3D9CommonRenderDevice(params.window, params.width, params.height) == nullptr) {
    Log("[Render] the Direct3D 9 render device could not be made");
    return false;
  }
  std::string reason;
  // On failure the device stays in place without its tables and the function still returns true;
  // the reason goes only to the log.
  if (!GetPCRenderDevice()->CreateBuiltInShaderTables(BuiltInShaderSectionBytes(), &reason)) {
    Log("[Render] the built-in shader section is damaged (%s): the Direct3D 9 device has no shader tables",
        reason.c_str());
  }
  return true;
}

void StopD3D9RenderDevice() {
  const PCRenderDevice* device = GetPCRenderDevice();
  if (device == nullptr) return;
  // The counts are a reference obtained through the device, so all logging comes before the
  // destruction below.
  const PCRenderDeviceCounts& counts = device->GetCounts();
  Log("[Render] Direct3D 9 device %ux%u, textures %u (device textures %u), vertex buffers %u, index buffers %u, targets %u, "
      "depth buffers %u, declarations %u, shader tables %zu",
      device->GetWidth(), device->GetHeight(), counts.textures, device->CountDeviceTextures(), counts.vertexBuffers,
      counts.indexBuffers, counts.renderTargets, counts.depthBuffers, device->CountDeclarations(),
      device->GetBuiltInShaderTables().size());
  const RenderDeviceTotals& totals = device->GetTotals();
  Log("[Render] Direct3D 9 frames drawn %u, scenes %u, passes %llu, shadow tiles %u, model instances %llu, model "
      "drawables %llu, terrain drawables %llu, screen-effect quads %llu, device errors %u",
      counts.framesDrawn, counts.scenesDrawn, static_cast<unsigned long long>(counts.passesDrawn),
      device->GetShadowTiles().GetRenderedTiles(),
      static_cast<unsigned long long>(totals.modelInstances), static_cast<unsigned long long>(totals.modelDrawables),
      static_cast<unsigned long long>(counts.terrainDrawables), static_cast<unsigned long long>(counts.screenEffectQuads), device->GetManager()->GetDeviceErrors());
  // The occlusion queries are the device's: they go before it does.
  OcclusionQueryPool::ReleaseAll(*GetPCRenderDevice());
  DestroyD3D9CommonRenderDevice();
}

}  // namespace zyn
