/*
 * Sets up and gives back the device state around the render passes, and registers those passes
 * with the device's table. A PreRender finds the scene being drawn through the device, changes the
 * state manager or the scene's targets, and returns false to skip the pass; the PostRender undoes
 * the setup. The callback objects hold no data of their own, so what one pass leaves for a later
 * one travels through the scene, its published textures and the state manager. Pushes and pops of
 * targets, and locks and unlocks of state, must therefore stay paired.
 */
#include "engine/render/dx11/scene/PCDX11PassCallbacks.h"

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/scene/PCDX11Scene.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/textures/PCDX11SurfaceViews.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/passes/RenderTargetPassCallback.h"
#include "platform/d3d/RecordingContext.h"

namespace zyn {

namespace {

// The comparison values are those of D3D11_COMPARISON_FUNC.
constexpr int32_t kDepthLess = 2;
constexpr int32_t kDepthLessEqual = 4;
constexpr uint32_t kMaskNone = 0;
// Write masks use D3D11's channel bits, red 1, green 2, blue 4 and alpha 8, so 7 is colour without
// alpha.
constexpr uint32_t kMaskColour = 7;
constexpr uint32_t kMaskAlpha = 8;
constexpr uint32_t kMaskAll = 15;
/// Blending off, every channel written.
constexpr uint32_t kBlendOpaque = 0xFF00000E;
constexpr uint32_t kBlendOpaqueColour = 0xFFFF;
constexpr uint32_t kBlendDecalNormal = 0x06540541;
/// The packed colour a normal buffer starts from: a normal facing the viewer.
constexpr float kNormalClear[4] = {128.0f / 255.0f, 128.0f / 255.0f, 1.0f, 1.0f};
constexpr uint32_t kNormalTextureWord = 6;
constexpr uint32_t kDepthTextureWord = 5;
constexpr uint32_t kLightTextureWord = 7;
// Bit n of the executed mask stands for pass n.
constexpr uint32_t kNormalPassRan = 1u << kPassNormal;
constexpr uint32_t kClearStencil = 2;
constexpr float kFarDepth = 1.0f;

PCDX11RenderDevice* Device(CommonRenderDevice* device) { return static_cast<PCDX11RenderDevice*>(device); }
PCDX11StateManager* States(CommonRenderDevice* device) { return Device(device)->GetManager()->GetStateManager(); }
// Null when no scene is being drawn, which the callbacks check before they touch the scene.
PCDX11Scene* Scene(CommonRenderDevice* device) { return Device(device)->GetDrawingScene(); }

// Replaces the current targets without pushing, so no pop belongs to it. The viewport is applied
// again because the new targets may differ in size.
void BindSceneTargets(CommonRenderDevice* device, PCDX11Scene* scene) {
  PCDX11StateManager* states = States(device);
  states->SetRenderTargets(PCDX11TargetsOf(scene->GetColorTarget(), scene->GetDepthTarget()), false);
  states->ApplyViewport();
}

/// A frame-memory target the size of the scene's colour target for the pass's own output.
IRenderSurface* PassTarget(CommonRenderDevice* device, PCDX11Scene* scene, uint32_t format) {
  IRenderSurface* colour = scene->GetColorTarget();
  if (colour == nullptr) return nullptr;
  auto* depth = dynamic_cast<PCDX11DepthBuffer*>(scene->GetDepthTarget());
  // The sample count comes from the depth buffer because D3D11 wants the colour and depth views
  // bound together to agree on it. A scene with no depth buffer of this type gets a single-sampled
  // target.
  const bool multisampled = depth != nullptr && depth->GetDepthTexture().GetSamples() > 1;
  return Device(device)->CreateRenderTarget(static_cast<uint32_t>(colour->GetWidth()),
                                            static_cast<uint32_t>(colour->GetHeight()),
                                            multisampled ? kPassTargetFlagsMultisampled : kPassTargetFlags, format);
}

// Draws depth alone, with no colour target bound. One object serves passes 0 and 15.
class PCDX11DepthPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) override {
    PCDX11Scene* scene = Scene(device);
    if (scene == nullptr) return false;
    // This has to come before GetDepthBuffer below, since the switch replaces the depth buffer
    // that call returns. A scene taking this branch runs the pass even with a count of 0; for
    // others an empty pass is skipped.
    if (scene->IsShadowView() || (scene->GetFlags() & kSceneAlternateInDepthPass) != 0) {
      scene->UseAlternateTargets(true);
    } else if (count == 0) {
      return false;
    }
    PCDX11DepthBuffer* depth = scene->GetDepthBuffer();
    // The buffer is about to be written as the depth target, so it stops being readable until
    // PostRender.
    if (depth != nullptr) depth->SetReadable(false);
    const uint32_t stencil = scene->Parameters().stencilClear;
    PCDX11StateManager* states = States(device);
    states->PushAndSetRenderTargets(PCDX11TargetsOf(nullptr, depth));
    // Just these two stencil settings ask for a depth clear here. It follows the push because
    // Clear works on the bound targets.
    if (stencil == kStencilClearDepthA || stencil == kStencilClearDepthB)
      scene->Clear(kSceneClearDepth, Vector4{}, kFarDepth, 0);
    states->SetColorWriteMask(kMaskNone);
    states->SetDepthState(kDepthLessEqual, true);
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    PCDX11StateManager* states = States(device);
    states->PopRenderTargets();
    // Mask and blend go to fixed values, not to those in force before the pass.
    states->SetColorWriteMask(kMaskAll);
    states->SetBlendMode(kBlendOpaque, 0, kBlendOpaqueColour);
    if (PCDX11Scene* scene = Scene(device); scene != nullptr && scene->GetDepthBuffer() != nullptr)
      scene->GetDepthBuffer()->SetReadable(true);
  }
};

// Returns drawing to the scene's own targets. Binding and depth slice come before the count test,
// so a scene with nothing in this pass still leaves them set for the passes that follow.
class PCDX11CompositePassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) override {
    PCDX11Scene* scene = Scene(device);
    if (scene == nullptr) return false;
    BindSceneTargets(device, scene);
    PCDX11StateManager* states = Device(device)->GetManager()->GetStateManager();
    const bool farSlice = scene->Parameters().farDepthSlice != 0;
    // The slice is changed only when it differs from the one in force.
    if (states != nullptr && farSlice != states->IsFarDepthSlice()) states->SetFarDepthSlice(farSlice);
    if (count == 0) return false;
    Device(device)->InvalidateMaterialBinding();
    // Relies on the binding above, since the clear hits whatever is bound.
    if ((scene->Parameters().clearFlags & kSceneClearInComposite) != 0)
      scene->Clear(kSceneClearColour, scene->Parameters().clearColour, kFarDepth, 0);
    scene->TakeProtectAlpha();
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    if (PCDX11Scene* scene = Scene(device)) scene->SetProtectAlpha(false);
  }
};

// Shared by passes 10 and 3. PostRender binds the scene's targets again, so the next pass starts
// from them whatever the translucent draws bound.
class PCDX11TranslucentPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) override {
    PCDX11Scene* scene = Scene(device);
    if (scene == nullptr || count == 0) return false;
    scene->TakeProtectAlpha();
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    PCDX11Scene* scene = Scene(device);
    if (scene == nullptr) return;
    BindSceneTargets(device, scene);
    scene->SetProtectAlpha(false);
  }
};

// Writes nothing but alpha, over opaque blending, with depth tested and not written.
class PCDX11AlphaBloomFSXPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) override {
    PCDX11Scene* scene = Scene(device);
    if (scene == nullptr || count == 0) return false;
    scene->TakeProtectAlpha();
    PCDX11StateManager* states = States(device);
    // The allowed mask still has the last word: 15 & 8 leaves alpha, while 7 & 8 is 0 and writes
    // nothing.
    states->SetColorWriteMask(states->GetAllowedColorWriteMask() & kMaskAlpha);
    states->SetBlendMode(kBlendOpaque, 0, kBlendOpaqueColour);
    states->SetDepthState(kDepthLessEqual, false);
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    if (PCDX11Scene* scene = Scene(device)) scene->SetProtectAlpha(false);
    // The pass changed mask, blend and depth state directly, so the next draw must set its
    // material up afresh.
    Device(device)->InvalidateMaterialBinding();
  }
};

// Serves both predator passes; the pass id tells them apart.
class PCDX11PredatorPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t passId, uint32_t count, uint32_t) override {
    PCDX11Scene* scene = Scene(device);
    if (scene == nullptr || count == 0) return false;
    // The copy is taken before the pass draws, so its own output isn't in the image it reads. The
    // other predator pass takes no new copy.
    if (passId == kPassPredatorRefresh) scene->ResolveColor();
    scene->TakeProtectAlpha();
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    PCDX11Scene* scene = Scene(device);
    if (scene == nullptr) return;
    scene->SetProtectAlpha(false);
    // A nested scene clears the flag on its parent too. The cast yields null for a scene without a
    // parent, which skips this.
    if (auto* parent = dynamic_cast<PCDX11Scene*>(scene->GetParentScene())) parent->SetProtectAlpha(false);
  }
};

// Draws that are to be counted but not seen: no colour, no depth writes, and a strict less-than
// depth test.
class OcclusionQueryPasscallbacks11 final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) override {
    if (Scene(device) == nullptr || count == 0) return false;
    PCDX11StateManager* states = States(device);
    states->SetColorWriteMask(kMaskNone);
    // With nothing allowed, a later mask that is combined with the allowed one, as other passes
    // do, also comes out as 0.
    states->SetAllowedColorWriteMask(kMaskNone);
    states->SetDepthState(kDepthLess, false);
    // Locked after the state is set, so that the draws keep this depth test instead of bringing
    // their own.
    states->LockDepthState(true);
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    PCDX11StateManager* states = States(device);
    // The lock has to go before later passes can set their depth state.
    states->LockDepthState(false);
    states->SetAllowedColorWriteMask(kMaskAll);
  }
};

// Ends the stretch drawn into the alternate targets, which the depth pass may have begun. Passes
// ordered after this one draw into the main targets.
class PCDX11DecalApplyPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) override {
    PCDX11Scene* scene = Scene(device);
    if (scene == nullptr) return false;
    // The switch back must happen even when there are no decals, or the rest of the scene would
    // stay on the alternate targets.
    if (count == 0) {
      scene->UseAlternateTargets(false);
      return false;
    }
    scene->TakeProtectAlpha();
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    PCDX11Scene* scene = Scene(device);
    if (scene == nullptr) return;
    scene->SetProtectAlpha(false);
    scene->UseAlternateTargets(false);
  }
};

// Adds the depth of these drawables to a copy of the scene's depth, leaving the main depth buffer
// as it was.
class PCDX11PreTranslucentDepthPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) override {
    PCDX11Scene* scene = Scene(device);
    if (scene == nullptr || count == 0) return false;
    PCDX11DepthBuffer* second = scene->GetSecondDepthBuffer();
    PCDX11DepthBuffer* main = scene->GetDepthBuffer();
    // Without both buffers there is nothing to copy or draw into, and returning here comes before
    // any push.
    if (second == nullptr || main == nullptr) return false;
    second->SetReadable(false);
    // Starting from the opaque depth lets the test below reject what lies behind it.
    second->CopyFrom(*main);
    second->SetReadable(false);
    PCDX11StateManager* states = States(device);
    // D3D11 doesn't allow one resource to be a shader input and the bound depth target at the same
    // time, so a leftover pixel-stage binding has to go first.
    states->GetStage(kStagePixel).UnbindResource(second->GetDepthTexture().GetResource());
    states->PushAndSetRenderTargets(PCDX11TargetsOf(nullptr, second));
    states->SetDepthState(kDepthLessEqual, true);
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    PCDX11Scene* scene = Scene(device);
    if (scene != nullptr && scene->GetSecondDepthBuffer() != nullptr) scene->GetSecondDepthBuffer()->SetReadable(true);
    States(device)->PopRenderTargets();
    Device(device)->InvalidateMaterialBinding();
  }
};

// Draws normals into a frame-memory target the size of the scene's colour target, then publishes
// that target and the depth buffer for later passes to sample.
class PCDX11NormalPassCallbacks final : public IRenderTargetPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) override {
    PCDX11Scene* scene = Scene(device);
    if (scene == nullptr || count == 0) return false;
    // Made before any state is changed, so a failure can return without a push to undo.
    IRenderSurface* target = PassTarget(device, scene, kNormalTargetFormat);
    if (target == nullptr) return false;
    PCDX11DepthBuffer* depth = scene->GetDepthBuffer();
    if (depth != nullptr) depth->SetReadable(false);
    PCDX11StateManager* states = States(device);
    states->PushAndSetRenderTargets(PCDX11TargetsOf(target, depth));
    // PostRender gets the target back through GetColorSlot, so it has to be bound here first.
    BindTarget(scene, target, depth, true);
    states->ApplyViewport();
    // Draws leave alpha alone, but clears in D3D11 ignore the write mask, so alpha holds the 1
    // from kNormalClear.
    states->SetColorWriteMask(states->GetAllowedColorWriteMask() & kMaskColour);
    if (platform::d3d::DeviceContext* context = Device(device)->GetManager()->GetImmediateContext();
        context != nullptr && states->GetRenderTargets().colour != nullptr)
      context->ClearRenderTargetView(states->GetRenderTargets().colour, kNormalClear);
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    PCDX11StateManager* states = States(device);
    // The pop comes before publishing, so the target is no longer being written when it is offered
    // as a texture.
    states->PopRenderTargets();
    states->ApplyViewport();
    PCDX11Scene* scene = Scene(device);
    if (scene == nullptr) return;
    PCDX11DepthBuffer* depth = scene->GetDepthBuffer();
    if (depth != nullptr) depth->SetReadable(true);
    PublishSceneTexture(scene, GetColorSlot(scene->GetDepth()), kNormalTextureWord);
    PublishSceneTexture(scene, depth, kDepthTextureWord);
  }
};

// Blends decal normals with depth tested and not written. State is set first and locked
// afterwards, so the draws can't replace it with their materials' own.
class PCDX11DecalNormalPassCallbacks final : public IRenderPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t) override {
    if (Scene(device) == nullptr || count == 0) return false;
    PCDX11StateManager* states = States(device);
    states->SetDepthState(kDepthLessEqual, false);
    states->SetBlendMode(kBlendDecalNormal, 0, 0);
    const uint32_t mask = states->GetAllowedColorWriteMask() & kMaskColour;
    states->SetColorWriteMask(mask);
    // Narrowing the allowed mask as well keeps alpha closed to draws that set a mask of their own:
    // 15 & 7 gives 7. PostRender opens it to 15 again.
    states->SetAllowedColorWriteMask(mask);
    states->LockDepthState(true);
    states->LockBlendState(true);
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    PCDX11StateManager* states = States(device);
    states->LockDepthState(false);
    states->LockBlendState(false);
    states->SetAllowedColorWriteMask(kMaskAll);
  }
};

// Gathers light into a floating-point target cleared to zero, so that lights add up from black.
class PCDX11DeferredShadingPassCallbacks final : public IRenderTargetPassCallback {
 public:
  bool PreRender(CommonRenderDevice* device, uint32_t, uint32_t count, uint32_t executed) override {
    PCDX11Scene* scene = Scene(device);
    // Needs the normals of this scene. The normal pass, at order 0x1800, comes before this one at
    // 0x1950, so its bit is already settled here; if it was skipped, so is this pass.
    if (scene == nullptr || count == 0 || (executed & kNormalPassRan) == 0) return false;
    IRenderSurface* target = PassTarget(device, scene, kLightTargetFormat);
    if (target == nullptr) return false;
    PCDX11StateManager* states = States(device);
    states->PushAndSetRenderTargets(PCDX11TargetsOf(target, scene->GetDepthTarget()));
    BindTarget(scene, target, scene->GetDepthTarget(), true);
    states->ApplyViewport();
    states->SetColorWriteMask(states->GetAllowedColorWriteMask() & kMaskAll);
    // Clear shifts its flags right by one to get D3D's bits: 2 << 1 is 4, which becomes 2 again,
    // D3D11_CLEAR_STENCIL. Stencil thus goes to 0, and kFarDepth is passed without a request to
    // clear depth.
    scene->Clear(kSceneClearColour | (kClearStencil << 1), Vector4{0.0f, 0.0f, 0.0f, 0.0f}, kFarDepth, 0);
    return true;
  }
  void PostRender(CommonRenderDevice* device, uint32_t) override {
    PCDX11StateManager* states = States(device);
    states->PopRenderTargets();
    states->ApplyViewport();
    PCDX11Scene* scene = Scene(device);
    if (scene == nullptr) return;
    IRenderSurface* target = GetColorSlot(scene->GetDepth());
    PublishSceneTexture(scene, target, kLightTextureWord);
    // The scene also keeps the light buffer directly, besides the published state word.
    scene->SetFirstLightTexture(target);
  }
};

// These live as long as the program, so the device can hold plain pointers to them. Some stand
// behind two passes, which is why they must not gather state per pass.
PCDX11DepthPassCallbacks g_depthPass;
PCDX11CompositePassCallbacks g_compositePass;
PCDX11TranslucentPassCallbacks g_translucentPass;
PCDX11AlphaBloomFSXPassCallbacks g_alphaBloomPass;
PCDX11PredatorPassCallbacks g_predatorPass;
OcclusionQueryPasscallbacks11 g_occlusionQueryPass;
PCDX11DecalApplyPassCallbacks g_decalApplyPass;
PCDX11PreTranslucentDepthPassCallbacks g_preTranslucentDepthPass;
PCDX11NormalPassCallbacks g_normalPass;
PCDX11DecalNormalPassCallbacks g_decalNormalPass;
PCDX11DeferredShadingPassCallbacks g_deferredShadingPass;

struct PassRegistration {
  uint32_t id;
  uint32_t kind;
  // Lower values run earlier, whatever the place in the table: pass 15 at 0x1400 falls between
  // pass 0 at 0x1000 and pass 12 at 0x1800.
  uint32_t order;
  uint32_t sortMode;
  uint32_t functionSet;
  // Null for a pass that needs no state of its own around its draws.
  IRenderPassCallback* callbacks;
};

// In registration order; the main list then runs 0, 15, 12, 8, 13, 14, 1, 9, 11, 10, 3, 4,
// 6, 5 and pass 7 alone forms the shadow list. Pass 2 stays free for the game.
const PassRegistration kPasses[] = {
    {0, 0, 0x1000, 1, 1, &g_depthPass},
    {1, 0, 0x2000, 1, 4, &g_compositePass},
    {9, 0, 0x3500, 0, 5, &g_decalApplyPass},
    {11, 0, 0x37FF, 0, 11, &g_preTranslucentDepthPass},
    {10, 0, 0x3800, 0, 5, &g_translucentPass},
    {3, 0, 0x4000, 0, 5, &g_translucentPass},
    {4, 0, 0x5000, 0, 7, &g_alphaBloomPass},
    {5, 0, 0x7000, 0, 6, &g_predatorPass},
    {6, 0, 0x6000, 1, 8, &g_predatorPass},
    {7, 2, 0x8000, 1, 2, nullptr},
    {12, 0, 0x1800, 1, 10, &g_normalPass},
    {13, 0, 0x1900, 2, 10, &g_decalNormalPass},
    {8, 0, 0x1850, 2, 5, &g_occlusionQueryPass},
    {14, 0, 0x1950, 2, 5, &g_deferredShadingPass},
    {15, 0, 0x1400, 1, 1, &g_depthPass},
};

}  // namespace

// The device must already have its pass table; without one nothing is registered.
void RegisterPCDX11Passes(PCDX11RenderDevice* device) {
  RenderPassTable* table = device->GetPassTable();
  if (table == nullptr) return;
  for (const PassRegistration& pass : kPasses) {
    const int32_t id = table->RegisterPass(pass.kind, pass.order, pass.sortMode, pass.functionSet, pass.id);
    // Callbacks are bound only if the table granted the id asked for, since otherwise they would
    // end up on a different pass.
    if (id == static_cast<int32_t>(pass.id) && pass.callbacks != nullptr) device->SetPassCallbacks(id, pass.callbacks);
  }
}

}  // namespace zyn
