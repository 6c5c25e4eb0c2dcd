/*
 * Prepares and restores device state around render passes: targets, viewport, write masks, and
 * depth, blend and stencil state. PreRender sets a pass up and, in most classes, returns false
 * when there is nothing to draw; PostRender undoes what must not leak into later passes. The
 * callback objects hold no state, so whatever has to survive between the two calls is kept in
 * PCPassScene or PCStateManager. InstallPCPassCallbacks ties the shared objects to their pass
 * numbers.
 */
#include "engine/render/dx9/passes/PCPassCallbacks.h"

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/passes/PCPassScene.h"
#include "platform/d3d/RecordingDevice9.h"
#include "platform/d3d/States9.h"

namespace zyn {

namespace {

namespace d3d = platform::d3d;

// Direct3D 9 write-mask bits are red 1, green 2, blue 4 and alpha 8, so 7 is the three colours and
// 15 adds alpha.
constexpr uint32_t kPassColourAll = 15;
constexpr uint32_t kPassColourNone = 0;
constexpr uint32_t kPassColourAlpha = 8;
constexpr uint32_t kPassColourRgb = 7;
constexpr uint32_t kPassWhite = 0xFFFFFFFFu;
/// The encoded normal (0, 0, 1).
constexpr uint32_t kPassFlatNormal = 0xFF8080FFu;
// The largest depth value, so that after a clear the first surface drawn passes a less-or-equal
// test.
constexpr float kPassFarDepth = 1.0f;
// Used as a bit index into the done mask by the deferred shading pass, so it must match the number
// NormalPassCallbacks is installed under.
constexpr uint32_t kPassNormalPass = 12;
constexpr uint32_t kPassSecondPredatorPass = 6;
constexpr uint32_t kPassDecalBlendWord = 0x06540541;
constexpr uint32_t kPassDecalReference = 1;
// Engine formats and flags of the temporary targets.
constexpr uint32_t kPassNormalFormat = 17;
constexpr uint32_t kPassNormalFormatHdr = 49;
constexpr uint32_t kPassHdrTargetFlag = 0x20;
constexpr uint32_t kPassLightFormat = 81;
constexpr uint32_t kPassLightFormatHdr = 113;
// Scene texture slots the passes register.
constexpr uint32_t kPassSceneTextureDepth = 5;
constexpr uint32_t kPassSceneTextureNormals = 6;
constexpr uint32_t kPassSceneTextureLight = 7;

// Gathered afresh for each callback. The d3d pointer may be null, which Clear tests for.
struct PassTools {
  PCRenderDevice& device;
  PCStateManager& states;
  d3d::Device9* d3d;
  PCPassScene& scene;
};

PassTools ToolsOf(CommonRenderDevice* common) {
  // An unchecked cast: these callbacks may only be installed on a PCRenderDevice.
  auto& device = static_cast<PCRenderDevice&>(*common);
  PCDeviceManager* manager = device.GetManager();
  return {device, *manager->GetStateManager(), manager->GetDevice(), device.GetPassScene()};
}

void Clear(const PassTools& tools, uint32_t flags, uint32_t colour) {
  // Direct3D clears the bound targets within the current viewport when no rectangles are given, so
  // callers push their target and apply the viewport first.
  if (tools.d3d != nullptr) tools.d3d->Clear(0, nullptr, flags, colour, kPassFarDepth, 0);
}

// Without bloom this passes false, which also drops a reservation still in force.
void ReserveAlphaForBloom(const PassTools& tools) { tools.scene.SetAlphaReserved(tools.scene.HasBloom()); }

}  // namespace

bool DepthPassCallbacks::PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) {
  const PassTools tools = ToolsOf(device);
  const uint32_t kind = tools.scene.GetViewKind();
  const bool white = kind == kViewKindDepthToColour || kind == kViewKindDepthToColourWhite;
  const PCBoundTarget* colour = tools.scene.GetDepthColourTarget();
  // The two depth-to-colour kinds need their target even with no drawables, because it must still
  // be cleared to white. For other kinds, a count of 0 leaves the colour target unbound.
  const bool active = colour != nullptr && (count > 0 || white);
  // Kept in the scene for PostRender, which pops a target only if one was pushed here.
  tools.scene.SetDepthTargetActive(active);
  if (active) {
    tools.states.PushRenderTargets(colour, nullptr, nullptr, nullptr, 1);
    tools.scene.ApplyViewport(true);
    tools.states.SetColourWriteMask(kPassColourAll);
    if (white) Clear(tools, d3d::kClear9Target | d3d::kClear9ZBuffer, kPassWhite);
  } else {
    // No colour target is in use, so the pass lays down depth alone.
    tools.states.SetColourWriteMask(kPassColourNone);
  }
  tools.states.SetDepthState(d3d::kCompare9LessEqual, 1);
  return true;
}

void DepthPassCallbacks::PostRender(CommonRenderDevice* device, uint32_t) {
  const PassTools tools = ToolsOf(device);
  if (tools.scene.IsDepthTargetActive()) {
    // The target is popped before it is resolved, so it is no longer bound by this pass when
    // ResolveDepthColour runs.
    tools.states.PopRenderTargets();
    tools.scene.ApplyViewport(false);
    tools.scene.ResolveDepthColour();
  }
  // Done with or without a colour target, so that the stencil state is back at its initial key
  // either way.
  tools.states.SetStencilState(kInitialStencilKey);
}

bool CompositePassCallbacks::PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) {
  const PassTools tools = ToolsOf(device);
  // Targets, viewport and clip planes are set before the count is tested, so an empty composite
  // pass still leaves them in place for the passes after it.
  tools.scene.BindTargets();
  tools.scene.ApplyViewport(false);
  tools.scene.UpdateClipPlanes();
  if (count == 0) return false;
  tools.device.ResetMaterialStateCache();
  ReserveAlphaForBloom(tools);
  return true;
}

void CompositePassCallbacks::PostRender(CommonRenderDevice* device, uint32_t) {
  ToolsOf(device).scene.SetAlphaReserved(false);
}

bool TranslucentPassCallbacks::PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) {
  // Binds no targets of its own; the translucent drawables go into whatever is bound when the pass
  // starts.
  if (count == 0) return false;
  ReserveAlphaForBloom(ToolsOf(device));
  return true;
}

void TranslucentPassCallbacks::PostRender(CommonRenderDevice* device, uint32_t) {
  ToolsOf(device).scene.SetAlphaReserved(false);
}

bool AlphaBloomFSXPassCallbacks::PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) {
  if (count == 0) return false;
  const PassTools tools = ToolsOf(device);
  // Reserved without asking whether the scene has bloom, unlike the other passes, because this
  // pass itself writes alpha and masks out the colours.
  tools.scene.SetAlphaReserved(true);
  tools.states.SetColourWriteMask(kPassColourAlpha);
  tools.states.SetStencilState(kInitialStencilKey);
  tools.states.SetDepthState(d3d::kCompare9LessEqual, 0);
  return true;
}

void AlphaBloomFSXPassCallbacks::PostRender(CommonRenderDevice* device, uint32_t) {
  ToolsOf(device).scene.SetAlphaReserved(false);
}

bool PredatorPassCallbacks::PreRender(CommonRenderDevice* device, uint32_t pass, uint32_t count, uint32_t) {
  const PassTools tools = ToolsOf(device);
  // The first predator pass refreshes the colour copy even with nothing to draw.
  if (pass != kPassSecondPredatorPass || count > 0) tools.scene.CaptureColour();
  if (count == 0) return false;
  ReserveAlphaForBloom(tools);
  return true;
}

void PredatorPassCallbacks::PostRender(CommonRenderDevice* device, uint32_t) {
  ToolsOf(device).scene.SetAlphaReserved(false);
}

bool OcclusionQueryPasscallbacks::PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) {
  if (count == 0) return false;
  const PassTools tools = ToolsOf(device);
  tools.states.SetColourWriteMask(kPassColourNone);
  // Narrows what may be written at all, so a drawable that sets its own write mask cannot bring
  // colour output back during the queries.
  tools.states.SetAllowedColourWriteMask(kPassColourNone);
  tools.states.SetDepthState(d3d::kCompare9Less, 0);
  // Locked last, after the depth state that the lock is there to hold.
  tools.states.lockDepth = true;
  return true;
}

void OcclusionQueryPasscallbacks::PostRender(CommonRenderDevice* device, uint32_t) {
  const PassTools tools = ToolsOf(device);
  // Both limits have to be lifted here, or the passes that follow would stay without colour writes
  // and with a fixed depth state.
  tools.states.lockDepth = false;
  tools.states.SetAllowedColourWriteMask(kPassColourAll);
}

bool DecalApplyPassCallbacks::PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) {
  const PassTools tools = ToolsOf(device);
  // Comes before the count test, so the depth target is prepared even when there are no decals.
  tools.scene.PrepareDepthTarget();
  if (count == 0) return false;
  tools.scene.SetAlphaReserved(true);
  return true;
}

void DecalApplyPassCallbacks::PostRender(CommonRenderDevice* device, uint32_t) {
  ToolsOf(device).scene.SetAlphaReserved(false);
}

bool NormalPassCallbacks::PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) {
  if (count == 0) return false;
  const PassTools tools = ToolsOf(device);
  const bool hdr = tools.scene.IsHighDynamicRange();
  // High dynamic range selects another format and also adds a target flag; otherwise the flags are
  // 0.
  const PCBoundTarget* target =
      tools.scene.AcquireTemporaryTarget(hdr ? kPassNormalFormatHdr : kPassNormalFormat, hdr ? kPassHdrTargetFlag : 0u);
  if (target != nullptr) tools.states.PushRenderTargets(target, nullptr, nullptr, nullptr, 1);
  tools.scene.ApplyViewport(false);
  tools.states.SetColourWriteMask(kPassColourRgb);
  // Pixels that no drawable covers then read as a normal of (0, 0, 1) and not as leftovers from
  // the target's earlier use.
  Clear(tools, d3d::kClear9Target | d3d::kClear9ZBuffer, kPassFlatNormal);
  return true;
}

void NormalPassCallbacks::PostRender(CommonRenderDevice* device, uint32_t) {
  const PassTools tools = ToolsOf(device);
  // The target acquired in PreRender is not remembered, so it is read back from slot 0. It is left
  // pushed: DecalNormalPassCallbacks binds no target and draws into the one already there.
  tools.scene.SetSceneTexture(kPassSceneTextureNormals, tools.states.GetRenderTarget(0));
  tools.scene.SetSceneDepthTexture(kPassSceneTextureDepth);
}

bool DecalNormalPassCallbacks::PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) {
  if (count == 0) return false;
  const PassTools tools = ToolsOf(device);
  tools.states.SetDepthState(d3d::kCompare9LessEqual, 0);
  tools.states.SetBlendState(kPassDecalBlendWord, kPassDecalReference, 0);
  tools.states.SetColourWriteMask(kPassColourRgb);
  // Depth and blend are locked only after both are set, so that decal materials do not replace
  // them. The allowed mask likewise confines writes to the three colour channels.
  tools.states.lockDepth = true;
  tools.states.lockBlend = true;
  tools.states.SetAllowedColourWriteMask(kPassColourRgb);
  return true;
}

void DecalNormalPassCallbacks::PostRender(CommonRenderDevice* device, uint32_t) {
  const PassTools tools = ToolsOf(device);
  // Matches the locks taken in PreRender; left set, they would impose the decal state on later
  // passes.
  tools.states.lockDepth = false;
  tools.states.lockBlend = false;
  tools.states.SetAllowedColourWriteMask(kPassColourAll);
}

bool DeferredShadingPassCallbacks::PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t done) {
  // The shift binds tighter than the &, so this reads bit 12 of done: 0x1000 lets the pass run and
  // 0x0FFF does not. Shading relies on the normals and depth textures that the normal pass
  // registers.
  if (count == 0 || (done >> kPassNormalPass & 1u) == 0) return false;
  const PassTools tools = ToolsOf(device);
  const bool hdr = tools.scene.IsHighDynamicRange();
  const PCBoundTarget* target = tools.scene.AcquireTemporaryTarget(hdr ? kPassLightFormatHdr : kPassLightFormat, 0);
  if (target != nullptr) tools.states.PushRenderTargets(target, nullptr, nullptr, nullptr, 1);
  // The scene's depth buffer must be attached before the Clear below, which also clears stencil
  // and needs a surface that has it.
  tools.states.SetDepthBuffer(tools.scene.GetDepthBuffer());
  tools.scene.ApplyViewport(false);
  tools.states.SetColourWriteMask(kPassColourAll);
  // Depth is left out of the flags, so the scene's depth survives for the lights to be tested
  // against. Light starts from 0 in all four channels.
  Clear(tools, d3d::kClear9Target | d3d::kClear9Stencil, 0);
  // Registered now, while the target is at hand, since PostRender pops it.
  tools.scene.SetSceneTexture(kPassSceneTextureLight, target);
  return true;
}

void DeferredShadingPassCallbacks::PostRender(CommonRenderDevice* device, uint32_t) {
  const PassTools tools = ToolsOf(device);
  tools.states.PopRenderTargets();
  // Unbinding the depth buffer also turns the depth test off.
  if (tools.states.GetDepthBuffer() != nullptr) tools.states.SetDepthBuffer(nullptr);
  tools.scene.ApplyViewport(false);
}

void InstallPCPassCallbacks(CommonRenderDevice* device) {
  // Stateless, shared by every device, and alive while any device may run a pass.
  static DepthPassCallbacks* depth = new DepthPassCallbacks;
  // Function-local statics are created on the first call only, so installing on a second device
  // hands out the same objects.
  static CompositePassCallbacks* composite = new CompositePassCallbacks;
  static TranslucentPassCallbacks* translucent = new TranslucentPassCallbacks;
  static AlphaBloomFSXPassCallbacks* bloom = new AlphaBloomFSXPassCallbacks;
  static PredatorPassCallbacks* predator = new PredatorPassCallbacks;
  static OcclusionQueryPasscallbacks* occlusion = new OcclusionQueryPasscallbacks;
  static DecalApplyPassCallbacks* decals = new DecalApplyPassCallbacks;
  static NormalPassCallbacks* normals = new NormalPassCallbacks;
  static DecalNormalPassCallbacks* decalNormals = new DecalNormalPassCallbacks;
  static DeferredShadingPassCallbacks* deferred = new DeferredShadingPassCallbacks;
  const struct {
    int32_t pass;
    IRenderPassCallback* callbacks;
  } installs[] = {{0, depth},       {15, depth},  {8, occlusion}, {1, composite}, {10, translucent}, {3, translucent},
                  {9, decals},      {4, bloom},   {5, predator},  {12, normals},  {13, decalNormals}, {14, deferred}};
  // The depth callbacks serve passes 0 and 15, and the translucent ones 3 and 10. Each pass number
  // appears once in the table, so the order of its entries does not matter.
  for (const auto& install : installs) device->SetPassCallbacks(install.pass, install.callbacks);
}

}  // namespace zyn
