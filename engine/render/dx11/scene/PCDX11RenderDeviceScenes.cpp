// The Direct3D 11 device's scenes: opening and ending them while a frame is built (each
// ended scene joins its sub-frame's scene list, or trails its parent), the targets they draw
// into, the pass-target binding and the reset of the draw functions' material bindings.
#include <new>

#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderContext.h"
#include "engine/render/dx11/PCDX11RenderDevice.h"
#include "engine/render/dx11/draws/MaterialSetup.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/scene/PCDX11Scene.h"
#include "engine/render/dx11/textures/PCDX11BaseTexture.h"
#include "engine/render/dx11/textures/PCDX11DepthBuffer.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/textures/PCDX11SurfaceViews.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {

namespace {

constexpr uint32_t kSceneTag = 0;
/// The scene asks for a depth buffer matching its colour target.
constexpr uint32_t kSceneMakesDepth = 0x1;
// Marks the first scene of a sub-frame that was begun with neither a colour nor a depth target.
constexpr uint32_t kSceneWithoutTargets = 0x10;
constexpr uint32_t kMatchingDepthFlags = 0x11;

}  // namespace

// Null as long as there is no main context, as with the three getters below.
IRenderSurface* PCDX11RenderDevice::GetMainColorTarget() const {
  return mainContext_ != nullptr ? mainContext_->GetSceneColorTarget() : nullptr;
}
IRenderSurface* PCDX11RenderDevice::GetMainDepthBuffer() const {
  return mainContext_ != nullptr ? mainContext_->GetSceneDepthBuffer() : nullptr;
}
// The alternate pair is the main context's scaled targets. It can be the same surface as the main
// one, which PCDX11Scene::UseAlternateTargets tests for.
IRenderSurface* PCDX11RenderDevice::GetAlternateColorTarget() const {
  return mainContext_ != nullptr ? mainContext_->GetScaledColorTarget() : nullptr;
}
IRenderSurface* PCDX11RenderDevice::GetAlternateDepthBuffer() const {
  return mainContext_ != nullptr ? mainContext_->GetScaledDepthBuffer() : nullptr;
}

// Follows the current context, not the main one, so the answer changes with the context being
// built for. The argument has no effect.
IRenderSurface* PCDX11RenderDevice::GetSubFrameColorTarget(bool) const {
  const PCDX11RenderContext* context = GetCurrentContext();
  return context != nullptr ? context->GetSceneColorTarget() : nullptr;
}

IRenderSurface* PCDX11RenderDevice::GetSubFrameDepthTarget(bool) const {
  const PCDX11RenderContext* context = GetCurrentContext();
  return context != nullptr ? context->GetSceneDepthBuffer() : nullptr;
}

void PCDX11RenderDevice::StateManagerTargets::BindTargets(IRenderSurface* colorTarget, IRenderSurface* depthBuffer) {
  PCDX11StateManager* states = device_->GetManager()->GetStateManager();
  if (states == nullptr) return;
  states->SetRenderTargets(PCDX11TargetsOf(colorTarget, depthBuffer), false);
  states->ApplyViewport();
}

// To be called after state is changed outside the draw functions, so that the next draw doesn't
// take its material for already bound.
void PCDX11RenderDevice::InvalidateMaterialBinding() {
  ++materialBindingResets_;
  MaterialSetup::Invalidate();
}

IRenderScene* PCDX11RenderDevice::BeginScene(const SceneViewDesc* view, IRenderSurface* colorTarget,
                                             IRenderSurface* depthTarget, uintptr_t wordA, uintptr_t wordB,
                                             uint32_t flags) {
  return BeginSceneOfLight(view, colorTarget, depthTarget, wordA, wordB, flags, nullptr);
}

// The caller words are 0 here, and the added flag is what later enters the scene in the frame's
// shadow views along with its light.
IRenderScene* PCDX11RenderDevice::BeginShadowViewScene(const SceneViewDesc* view, IRenderSurface* colorTarget,
                                                       IRenderSurface* depthTarget, PCDX11RenderLight* light,
                                                       uint32_t flags) {
  return BeginSceneOfLight(view, colorTarget, depthTarget, 0, 0, flags | CommonScene::kShadowViewFlag, light);
}

// The common path of both kinds of scene. It gives null outside a frame, without a view, when no
// sub-frame can be begun or when frame memory runs out, so callers have to test the result.
IRenderScene* PCDX11RenderDevice::BeginSceneOfLight(const SceneViewDesc* view, IRenderSurface* colorTarget,
                                                    IRenderSurface* depthTarget, uintptr_t wordA, uintptr_t wordB,
                                                    uint32_t flags, PCDX11RenderLight* shadowLight) {
  if (!IsInFrame() || view == nullptr) return nullptr;
  // A sub-frame is begun on demand; the second test covers the case where that didn't work.
  if (buildSubFrame_ == nullptr) BeginSubFrame(nullptr);
  if (buildSubFrame_ == nullptr) return nullptr;
  // The flag is worked out here whatever the caller passed. No colour target counts as drawing
  // into the sub-frame, just as naming its own target does.
  if (colorTarget != nullptr && colorTarget != GetSubFrameColorTarget(false)) {
    flags &= ~kSceneDrawsIntoSubFrame;
  } else {
    flags |= kSceneDrawsIntoSubFrame;
  }
  // Lines gathered so far belong to the scene still current, so they go out before the new one
  // takes its place.
  if (GetCurrentScene() != nullptr) lineBatch_.Flush();
  // A depth buffer passed in wins over the flag, and without a colour target there is no size to
  // match.
  if ((flags & kSceneMakesDepth) != 0 && colorTarget != nullptr && depthTarget == nullptr) {
    depthTarget = CreateDepthBuffer(static_cast<uint32_t>(colorTarget->GetWidth()),
                                    static_cast<uint32_t>(colorTarget->GetHeight()), kMatchingDepthFlags, 0);
  }
  // Later scenes without targets in the same sub-frame don't get the flag.
  if (colorTarget == nullptr && depthTarget == nullptr && !buildSubFrame_->hasUntargetedScene) {
    flags |= kSceneWithoutTargets;
    buildSubFrame_->hasUntargetedScene = true;
  }
  // The scene lives in frame memory and is not deleted here, so pointers to it must not be kept
  // beyond the frame's memory.
  void* memory = AllocFrame(sizeof(PCDX11Scene), kSceneTag);
  if (memory == nullptr) return nullptr;
  static_assert(alignof(PCDX11Scene) <= kFrameAlignment);
  // Only this device's scenes are ever current on it.
  auto* parent = static_cast<CommonScene*>(GetCurrentScene());
  const uintptr_t words[CommonScene::kCallerWordCount] = {wordA, wordB, 0};
  auto* scene = new (memory)
      PCDX11Scene(this, sceneNumber_++, flags, parent, *view, colorTarget, depthTarget, words, *GetRenderState());
  // The parent was read above because opening makes the new scene the current one.
  OpenScene(scene);
  if ((flags & CommonScene::kShadowViewFlag) != 0) lightManager_->GetFrameShadowViews().Add(scene, shadowLight);
  return scene;
}

// Ending with no scene open counts as success.
bool PCDX11RenderDevice::EndScene() {
  auto* scene = static_cast<CommonScene*>(GetCurrentScene());
  if (scene == nullptr) return true;
  CloseCurrentScene();
  lineBatch_.Flush();
  // The scene can still be used after it was closed, because its frame memory remains. Without a
  // sub-frame there is no list for it to join.
  scene->FinishFog(buildSubFrame_ != nullptr ? &buildSubFrame_->scenes : nullptr, buildFog_.Register(scene), false);
  RefreshPublishedTextures(*scene->GetStateBlock());
  return true;
}

// Brings the published textures up to date once the scene has ended and returns how many needed
// it.
uint32_t PCDX11RenderDevice::RefreshPublishedTextures(const RenderStateBlock& block) {
  uint32_t updated = 0;
  // The state words hold the render textures the scene's passes published, or 0.
  for (const uintptr_t word : block.stateWords) {
    // A word must be 0 or a pointer stored as RenderTexture*, since the cast back takes its type
    // on trust. Zero and textures of other kinds come out of the dynamic cast as null and are
    // passed over.
    auto* texture = dynamic_cast<PCDX11BaseTexture*>(reinterpret_cast<RenderTexture*>(word));
    if (texture == nullptr || !texture->NeedsUpdate()) continue;
    texture->UpdateBeforeUse();
    ++updated;
  }
  return updated;
}

}  // namespace zyn
