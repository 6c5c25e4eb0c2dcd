// The Direct3D 9 device's scenes while a frame is built: each opens in frame memory as the
// current scene and, when it ends, queues itself (or trails its parent) to be drawn with the
// frame; the targets scenes without their own draw into come from the frame record.
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx9/PCRenderContext.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/lights/PCLightFrame.h"
#include "engine/render/dx9/scene/PCScene.h"

namespace zyn {

IRenderSurface* PCRenderDevice::GetSubFrameColorTarget(bool shown) const {
  const PCFrameRecord* record = frameRecords_.GetCurrent(shown);
  if (record != nullptr) return record->target;
  const PCRenderContext* context = GetCurrentContext();
  return context != nullptr ? context->GetDefaultTargets().screen : nullptr;
}

IRenderSurface* PCRenderDevice::GetSubFrameDepthTarget(bool shown) const {
  const PCFrameRecord* record = frameRecords_.GetCurrent(shown);
  if (record != nullptr) return record->depthBuffer;
  const PCRenderContext* context = GetCurrentContext();
  return context != nullptr ? context->GetDefaultTargets().depth : nullptr;
}

IRenderScene* PCRenderDevice::BeginScene(const SceneViewDesc* view, IRenderSurface* colorTarget,
                                         IRenderSurface* depthTarget, uintptr_t wordA, uintptr_t wordB,
                                         uint32_t flags) {
  FlushLines();
  if (IsDrawingRefused() || view == nullptr) return nullptr;
  if (frameRecords_.GetFilling() == nullptr) BeginSubFrame(nullptr);
  static_assert(alignof(PCScene) <= kArenaStep);
  // Only this device's scenes are ever current on it.
  auto* parent = static_cast<CommonScene*>(GetCurrentScene());
  const uintptr_t words[CommonScene::kCallerWordCount] = {wordA, wordB, 0};
  auto* scene = MakeInArena<PCScene>(*GetFrameArena(), this, uintptr_t{sceneNumber_}, flags, parent, *view,
                                     colorTarget, depthTarget, words, *GetRenderState());
  if (scene == nullptr) return nullptr;
  ++sceneNumber_;
  OpenScene(scene);
  return scene;
}

bool PCRenderDevice::EndScene() {
  FlushLines();
  auto* scene = static_cast<CommonScene*>(GetCurrentScene());
  if (scene == nullptr) return true;
  CloseCurrentScene();
  // Only this device's scenes are ever current on it.
  const uint32_t row = static_cast<PCScene*>(scene)->FinishLightView();
  scene->FinishFog(&frameScenes_, PCLightFrame::TableCoordinate(static_cast<int32_t>(row)), false);
  return true;
}

}  // namespace zyn
