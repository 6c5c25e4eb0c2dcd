#include "game/shell/startup/ProcessRenderDevice.h"

#include <cinttypes>

#include "engine/core/log/Log.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/hair/HairWorldServices.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "engine/render/dx11/water/PCDX11WaveParticles.h"
#include "engine/render/null/NullDrawableDevice.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/resources/RenderSections.h"
#include "engine/render/water/CommonWaterSurface.h"
#include "engine/render/world/ImfFrameSteps.h"
#include "engine/render/world/ImfModelResourceLookup.h"
#include "engine/render/world/ImfTree.h"
#include "engine/render/world/ImfTreeInstancing.h"
#include "engine/render/world/InstancedDrawList.h"
#include "engine/render/world/OcclusionQueryPool.h"
#include "game/render/GameRenderFront.h"
#include "game/render/lights/LightRenderer.h"
#include "game/render/screen/DynamicLightRig.h"
#include "game/render/screen/ScreenEffectTotals.h"
#include "game/render/world/GameTerrainCallback.h"
#include "game/shell/startup/GameHairWorld.h"
#include "game/shell/window/WindowDevice.h"

namespace zyn {

namespace {

/// The Direct3D 11 render device when that back end's manager made its device; else null.
CommonRenderDevice* CreateDX11ProcessDevice() {
  const PCDX11DeviceManager* manager = GetPCDX11DeviceManager();
  if (GetRenderApiChoice() != kRenderApiChoiceD3D11 || manager == nullptr ||
      manager->GetStatus() != kDeviceStatusCreated) {
    return nullptr;
  }
  const DeviceParams& params = GetWindowDevice().GetDeviceParams();
  return PCDX11RenderDevice::Create(params.window, params.width, params.height);
}

/// The frame's tree steps and the instancing jobs' trees, both on the process's device, the
/// occlusion queries' pool with the device's queries, and the game's answers to the hair.
void InstallWorldRendering(CommonRenderDevice& device) {
  OcclusionQueryPool::CreateAll(device);
  HairWorldServicesSlot().Install(GetGameHairWorld());
  InstallImfFrameSteps(device);
  // Lives as long as the process, as the device does.
  static ImfTreeInstancing* trees = new ImfTreeInstancing(&device);
  ImfInstancingServicesSlot().Install(*trees);
  // Model entries come from the loaded shader library sections; the view and physics answers
  // stay with the services in force.
  static ImfModelResourceServices* resources = new ImfModelResourceServices(ImfRenderServicesSlot().Get());
  ImfRenderServicesSlot().Install(*resources);
}

void LogDX11Draws(const PCDX11RenderDevice& device) {
  const PCDX11DrawTotals totals = device.GetDrawTotals();
  const uint64_t frames = device.GetCounts().framesRendered;
  const auto perFrame = [frames](uint64_t total) { return frames != 0 ? total / frames : 0; };
  Log("[Render] draws per frame %" PRIu64 " (model %" PRIu64 ", terrain %" PRIu64 ", primitive %" PRIu64
      "), passes run %" PRIu64 ", shadow maps %" PRIu64 ", lights %" PRIu64 ", screen-effect quads %" PRIu64
      ", screen-effect compute runs %" PRIu64,
      perFrame(totals.drawables), perFrame(totals.models), perFrame(totals.terrain), perFrame(totals.primitives),
      perFrame(totals.passesRun), perFrame(totals.shadowMaps), perFrame(totals.lights),
      perFrame(totals.screenEffectQuads), perFrame(totals.screenEffectDispatches));
}

void LogWorldRenderTotals() {
  const InstancedDrawList& instanced = GetInstancedDrawList();
  Log("[Render] IMF trees %u, instanced draws %" PRIu64 " (overflow %" PRIu64 "), occlusion queries issued %" PRIu64
      " (answered %" PRIu64 "), water steps %" PRIu64,
      IMFTree::BuiltCount(), instanced.GetTotalAdded(), instanced.GetTotalOverflow(), OcclusionQueryPool::IssuedCount(),
      OcclusionQueryPool::AnsweredCount(), CommonWaterSurface::StepsTaken());
}

/// What the hair drawables and the wave particles ran over the whole run.
void LogHairAndWaveParticles(const PCDX11RenderDevice& device) {
  const HairDrawCounts& hair = device.GetHairData()->GetCounts();
  Log("[Render] hair simulations %u, gathers %u, resolves %u, wave particle frames %u", hair.simulations,
      hair.gathers, hair.resolves, PCDX11WaveParticles::GetPassFrameCount());
}

void LogGameRenderTotals() {
  const GameRenderTotals& totals = GameRenderFront::Get().GetTotals();
  const auto perFrame = [&totals](uint64_t total) { return totals.frames != 0 ? total / totals.frames : 0; };
  Log("[GameRender] frames %" PRIu64 ", views per frame %" PRIu64 ", scenes per frame %" PRIu64
      ", world draws per frame %" PRIu64 ", post-process drawables per frame (depth %" PRIu64 ", colour %" PRIu64
      "), active override layers per frame %" PRIu64 ", fog contributions per frame %" PRIu64,
      totals.frames, perFrame(totals.views), perFrame(totals.scenes), perFrame(totals.worldDraws),
      perFrame(totals.depthPostProcessDrawables), perFrame(totals.colourPostProcessDrawables),
      perFrame(totals.overrideLayers), perFrame(totals.fogContributions));
  using Path = ScreenEffectTotals::Path;
  const ScreenEffectTotals& ao = GetScreenEffectTotals(ScreenRenderMgr::kSSAOSlot);
  const ScreenEffectTotals& fog = GetScreenEffectTotals(ScreenRenderMgr::kFogSlot);
  const ScreenEffectTotals& bloom = GetScreenEffectTotals(ScreenRenderMgr::kBloomSlot);
  Log("[GameRender] screen effects: occlusion drawables per frame %" PRIu64 ", targets made %" PRIu64
      " and evicted %" PRIu64 ", pixel passes %" PRIu64 ", blurred %" PRIu64 ", compute %" PRIu64
      "; fog drawables per frame %" PRIu64 "; bloom drawables per frame %" PRIu64 ", targets made %" PRIu64
      " and evicted %" PRIu64 ", composites plain %" PRIu64 ", tone-mapped %" PRIu64 ", adaptive %" PRIu64
      ", shafts %" PRIu64 ", adaptations %" PRIu64 " (counts of the run)",
      perFrame(ao.drawables), ao.targetsMade, ao.targetsEvicted, ao.paths[Path::kOcclusionPixel],
      ao.paths[Path::kOcclusionBlurred], ao.paths[Path::kOcclusionCompute], perFrame(fog.drawables),
      perFrame(bloom.drawables), bloom.targetsMade, bloom.targetsEvicted,
      bloom.paths[Path::kBloomPlainComposite], bloom.paths[Path::kBloomToneMappedComposite],
      bloom.paths[Path::kBloomAdaptiveComposite], bloom.paths[Path::kBloomShafts],
      bloom.paths[Path::kBloomAdaptations]);
}

/// The lights the scene offered the co-lighting effect and where they went, the reflection
/// passes and the terrain nodes drawn.
void LogLightTotals() {
  const GameRenderTotals& front = GameRenderFront::Get().GetTotals();
  const LightTotals& lights = LightRenderer::GetTotals();
  const auto perFrame = [&front](uint64_t total) { return front.frames != 0 ? total / front.frames : 0; };
  Log("[GameRender] lights offered per frame %" PRIu64 ", kept by the scene %" PRIu64 ", routed per frame (standard %"
      PRIu64 ", deferred only %" PRIu64 ", low-res alpha %" PRIu64 ", wet %" PRIu64 ", probe %" PRIu64
      ", low-res colour %" PRIu64 ", separate %" PRIu64 "), drawn per frame %" PRIu64 " (of all %" PRIu64
      " light draws, %" PRIu64 " with a shader); reflection passes %" PRIu64
      " (surfaces %" PRIu64 "); terrain nodes drawn per frame %" PRIu64,
      perFrame(lights.offered), perFrame(lights.kept),
      perFrame(lights.routed[kLightModeStandard] + lights.routed[kLightModeUnset]),
      perFrame(lights.routed[kLightModeDeferredOnly]), perFrame(lights.routed[kLightModeLowResAlpha]),
      perFrame(lights.routed[kLightModeWet]), perFrame(lights.routed[kLightModeProbe]),
      perFrame(lights.routed[kLightModeLowResColor]), perFrame(lights.routed[kLightModeSeparateBuffer]),
      perFrame(lights.drawn), lights.drawn, lights.shaded, front.reflectionPasses, front.reflectiveSurfaces,
      perFrame(GetGameTerrainCallback().DrawnNodeCount()));
}

/// The lens, offscreen alpha and light rig effects over the whole run: the frames each path
/// took and the last final composite's material.
void LogScreenEffectPaths() {
  using Path = ScreenEffectTotals::Path;
  const ScreenEffectTotals& lens = GetScreenEffectTotals(ScreenRenderMgr::kLensEffectSlot);
  const ScreenEffectTotals& offscreen = GetScreenEffectTotals(ScreenRenderMgr::kOffscreenAlphaSlot);
  Log("[GameRender] lens frames %" PRIu64 " (DOF separable %" PRIu64 ", DOF bokeh %" PRIu64 ", blur only %" PRIu64
      ", motion blur %" PRIu64 ", object motion %" PRIu64 ", final composites %" PRIu64
      ", last final material %u), offscreen alpha frames %" PRIu64 " (empty requests %" PRIu64
      "), late passes %" PRIu64 ", light rig renders %u",
      lens.paths[Path::kLensFrames], lens.paths[Path::kLensSeparableDof], lens.paths[Path::kLensBokehDof],
      lens.paths[Path::kLensBlurOnly], lens.paths[Path::kLensMotionBlur], lens.paths[Path::kLensObjectMotion],
      lens.paths[Path::kLensFinalComposites], lens.lastFinalMaterial, offscreen.paths[Path::kOffscreenFrames],
      offscreen.paths[Path::kOffscreenEmptyRequests], offscreen.paths[Path::kOffscreenLatePasses],
      DynamicLightRig::RenderedCount());
}

}  // namespace

void CreateProcessRenderDevice() {
  if (g_renderDevice != nullptr) {
    // The Direct3D 9 device came with the window: it draws the world as the others do.
    InstallWorldRendering(*g_renderDevice);
    return;
  }
  // Lives as long as the process, as the least back end does.
  if (CommonRenderDevice* dx11 = CreateDX11ProcessDevice()) {
    InstallWorldRendering(*dx11);
    return;
  }
  // Lives as long as the process: the program ends without exit handlers.
  static NullRenderDevice* device = new NullRenderDevice();
  g_renderDevice = device;
  // Instance drawables make their model instances of it, for as long as the process lives.
  static NullDrawableDevice* drawing = new NullDrawableDevice(device, DrawableRenderDeviceSlot().Get());
  DrawableRenderDeviceSlot().Install(*drawing);
  InstallWorldRendering(*device);
}

void LogRenderTotals() {
  const CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr) return;
  const RenderDeviceTotals& totals = device->GetTotals();
  const uint32_t frames = device->GetFrameIndex();
  const uint64_t modelDrawablesPerFrame = frames != 0 ? totals.modelDrawables / frames : 0;
  Log("[Render] frames %u, scenes %" PRIu64 ", drawables %" PRIu64 ", released %" PRIu64
      ", materials built %u, models %u, model instances %" PRIu64 ", model drawables per frame %" PRIu64,
      frames, totals.scenes, totals.drawables, totals.released, CountBuiltMaterials(), CountBuiltRenderModels(),
      totals.modelInstances, modelDrawablesPerFrame);
  if (const auto* dx11 = dynamic_cast<const PCDX11RenderDevice*>(device)) LogDX11Draws(*dx11);
  LogWorldRenderTotals();
  if (const auto* dx11 = dynamic_cast<const PCDX11RenderDevice*>(device)) LogHairAndWaveParticles(*dx11);
  LogGameRenderTotals();
  LogLightTotals();
  LogScreenEffectPaths();
}

}  // namespace zyn

namespace zyn {

void StopProcessRenderDevice() {
  auto* dx11 = dynamic_cast<PCDX11RenderDevice*>(g_renderDevice);
  if (dx11 == nullptr) {
    GameRenderFront::Get().ReleaseScreenEffects();
    return;
  }
  // The views' screen effects give their kept targets back once no frame is in flight.
  dx11->WaitForIdle();
  GameRenderFront::Get().ReleaseScreenEffects();
  OcclusionQueryPool::ReleaseAll(*dx11);
  PCDX11RenderDevice::Destroy(dx11);
}

}  // namespace zyn
