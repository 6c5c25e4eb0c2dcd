#include "engine/render/device/CommonRenderDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/device/RenderEventCallback.h"
#include "engine/render/resources/IRenderSurface.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/scene/IRenderScene.h"
#include "engine/render/scene/SceneViewDesc.h"
#include "engine/render/scene/TransformPointByMatrix.h"
#include "platform/threads/Thread.h"

namespace zyn {

CommonRenderDevice* g_renderDevice = nullptr;

namespace {
constexpr const char* kArenaName = "RenderDevice";
constexpr uint32_t kPersistentAlignment = 16;
constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr uint32_t kVectorComponents = 4;

// Devices are made on the main thread.
uint32_t NextDeviceSerial() {
  static uint32_t last = 0;
  return ++last;
}
}  // namespace

CommonRenderDevice::CommonRenderDevice()
    : frameArena_(new LinearArena(kFrameArenaBytes, 0, 0, nullptr, kArenaName, 0)),
      secondFrameArena_(new LinearArena(kFrameArenaBytes, 0, 0, nullptr, kArenaName, 0)),
      outsideFrameArena_(kOutsideFrameArenaBytes, 0, 0, nullptr, kArenaName, 0),
      mainThreadId_(platform::GetCurrentThreadId()) {
  deviceSerial_ = NextDeviceSerial();
  defaultState_.Clear();
  InitPassTable();
}

CommonRenderDevice::~CommonRenderDevice() {
  // Whatever is still queued for release goes with the device.
  DestroyReleased();
  ReleasePassTable();
  delete frameArena_;
  delete secondFrameArena_;
}

// Frames ---------------------------------------------------------------------------------

void CommonRenderDevice::OpenFrame(float frameSeconds) {
  frameOpening_ = true;
  inFrame_ = true;
  LogFrameAllocationRefusals();
  frameArena_->current = frameArena_->begin;
  FlushPendingInstances(false);
  outsideFrameArena_.current = outsideFrameArena_.begin;
  // Shifted first: what frame N released is destroyed as frame N + 2 opens, once no frame
  // that could still draw it is in flight.
  releasedTwoFramesAgo_ = releasedOneFrameAgo_;
  releasedOneFrameAgo_ = releasedThisFrame_;
  releasedThisFrame_ = nullptr;
  releaseTail_ = &releasedThisFrame_;
  DestroyChain(releasedTwoFramesAgo_);
  releasedTwoFramesAgo_ = nullptr;
  ++frameIndex_;
  frameSeconds_ = frameSeconds;
  totalMilliseconds_ += static_cast<uint32_t>(frameSeconds * kMillisecondsPerSecond);
  NotifyFrameBegin(frameSeconds);
  frameOpening_ = false;
}

void CommonRenderDevice::CloseFrame(bool notify) {
  if (notify) NotifyFrameEnd();
  inFrame_ = false;
}

void CommonRenderDevice::LogFrameAllocationRefusals() {
  if (frameAllocationsRefusedThisFrame_ == 0) return;
  Log("[Render] frame %u: %u frame allocations did not fit the frame arena", frameIndex_,
      frameAllocationsRefusedThisFrame_);
  frameAllocationsRefusedThisFrame_ = 0;
}

void CommonRenderDevice::SwapFrameArenas() { std::swap(frameArena_, secondFrameArena_); }

void CommonRenderDevice::DestroyReleased() {
  DestroyChain(releasedTwoFramesAgo_);
  DestroyChain(releasedOneFrameAgo_);
  DestroyChain(releasedThisFrame_);
  releasedTwoFramesAgo_ = nullptr;
  releasedOneFrameAgo_ = nullptr;
  releasedThisFrame_ = nullptr;
  releaseTail_ = &releasedThisFrame_;
}

void CommonRenderDevice::DestroyChain(RenderExternalResource* head) {
  while (head != nullptr) {
    RenderExternalResource* next = head->next;
    delete head;
    ++totals_.released;
    head = next;
  }
}

void CommonRenderDevice::QueueRelease(RenderExternalResource* resource) {
  resource->next = nullptr;
  *releaseTail_ = resource;
  releaseTail_ = &resource->next;
}

void CommonRenderDevice::AddSurfaceUsed(IRenderSurface* surface) {
  if (surfacesUsedCount_ >= kMaxSurfacesUsed) {
    ++totals_.surfacesNotListed;
    return;
  }
  surfacesUsed_[surfacesUsedCount_++] = surface;
}

void CommonRenderDevice::RunEndOfFrameObjects() {
  for (uint32_t i = 0; i < surfacesUsedCount_; ++i) surfacesUsed_[i]->Discard();
  surfacesUsedCount_ = 0;
}

void CommonRenderDevice::FlushPendingInstances(bool forced) {
  for (PendingRenderInstance** list : {&pendingModelInstances_, &pendingTerrainInstances_}) {
    PendingRenderInstance* instance = *list;
    *list = nullptr;  // an instance may queue itself again while committing
    while (instance != nullptr) {
      PendingRenderInstance* next = instance->nextPending;
      instance->nextPending = nullptr;
      instance->CommitPending(forced);
      instance = next;
    }
  }
}

void CommonRenderDevice::QueuePendingModelInstance(PendingRenderInstance* instance) {
  instance->nextPending = pendingModelInstances_;
  pendingModelInstances_ = instance;
}

void CommonRenderDevice::QueuePendingTerrainInstance(PendingRenderInstance* instance) {
  instance->nextPending = pendingTerrainInstances_;
  pendingTerrainInstances_ = instance;
}

bool CommonRenderDevice::IsOwnerThread() const {
  const uint32_t self = platform::GetCurrentThreadId();
  if (ownerIsMainThread_) return self == mainThreadId_ && mainThreadBusy_ == 0;
  return self == deviceThreadId_ && deviceThreadBusy_ == 0;
}

// Render-event callbacks -----------------------------------------------------------------

int32_t CommonRenderDevice::RegisterRenderEventCallback(IRenderEventCallback* callback) {
  for (uint32_t i = 0; i < kMaxRenderEventCallbacks; ++i) {
    if (renderEventCallbacks_[i] != nullptr) continue;
    renderEventCallbacks_[i] = callback;
    return static_cast<int32_t>(i);
  }
  return IRenderEventCallback::kNoHandle;
}

IRenderEventCallback* CommonRenderDevice::GetRenderEventCallback(int32_t index) const {
  return index >= 0 && static_cast<uint32_t>(index) < kMaxRenderEventCallbacks ? renderEventCallbacks_[index] : nullptr;
}

void CommonRenderDevice::UnregisterRenderEventCallback(int32_t index) {
  if (index >= 0 && static_cast<uint32_t>(index) < kMaxRenderEventCallbacks) renderEventCallbacks_[index] = nullptr;
}

void CommonRenderDevice::NotifyFrameBegin(float frameSeconds) {
  for (IRenderEventCallback* listener : renderEventCallbacks_)
    if (listener != nullptr) listener->OnFrameBegin(frameSeconds);
}

void CommonRenderDevice::NotifyFrameEnd() {
  for (IRenderEventCallback* listener : renderEventCallbacks_)
    if (listener != nullptr) listener->OnFrameEnd();
}

void CommonRenderDevice::RaiseRenderEvent(IRenderScene* scene) {
  for (IRenderEventCallback* listener : renderEventCallbacks_)
    if (listener != nullptr) listener->OnRenderEvent(scene);
}

void CommonRenderDevice::NotifySceneEnd(IRenderScene* scene) {
  for (IRenderEventCallback* listener : renderEventCallbacks_)
    if (listener != nullptr) listener->OnSceneEnd(scene);
}

// Scenes ---------------------------------------------------------------------------------

void CommonRenderDevice::OpenScene(IRenderScene* scene) {
  currentScene_ = scene;
  inScene_ = true;
  ++totals_.scenes;
  RaiseRenderEvent(scene);
}

void CommonRenderDevice::CloseCurrentScene() {
  IRenderScene* scene = currentScene_;
  NotifySceneEnd(scene);
  while (IRenderScene* child = scene->TakeFirstChildScene()) {
    currentScene_ = child;
    EndScene();
  }
  currentScene_ = scene->GetParentScene();
  inScene_ = currentScene_ != nullptr;
}

IRenderScene* CommonRenderDevice::BeginChildScene(const SceneViewDesc* view, IRenderSurface* colorTarget,
                                                  IRenderSurface* depthTarget, uintptr_t wordA, uintptr_t wordB,
                                                  uint32_t flags) {
  IRenderScene* parent = currentScene_;
  const bool wasInScene = inScene_;
  IRenderScene* child = BeginScene(view, colorTarget, depthTarget, wordA, wordB, flags | kChildSceneFlag);
  currentScene_ = parent;
  inScene_ = wasInScene;
  if (child != nullptr && parent != nullptr) parent->LinkChildScene(child);
  return child;
}

IRenderSurface* CommonRenderDevice::GetSceneColorTarget() const {
  return currentScene_ != nullptr ? currentScene_->GetColorTarget() : nullptr;
}

void CommonRenderDevice::SetViewport(const NormalizedRect& rect) {
  int32_t width = 0;
  int32_t height = 0;
  if (const IRenderSurface* target = GetSceneColorTarget()) {
    width = target->GetWidth();
    height = target->GetHeight();
  } else {
    GetBackBufferSize(&width, &height);
  }
  const auto pixels = [](float fraction, int32_t size) {
    return static_cast<int32_t>(std::lround(fraction * static_cast<float>(size)));
  };
  viewport_.x = pixels(rect.x, width);
  viewport_.y = pixels(rect.y, height);
  viewport_.width = pixels(rect.width, width);
  viewport_.height = pixels(rect.height, height);
}

IRenderSurface* CommonRenderDevice::GetSceneDepthTarget() const {
  return currentScene_ != nullptr ? currentScene_->GetDepthTarget() : nullptr;
}

const SceneViewDesc* CommonRenderDevice::GetSceneViewData() const {
  return currentScene_ != nullptr ? currentScene_->GetViewDesc() : nullptr;
}

Vector4 CommonRenderDevice::ProjectToScreen(const Vector4& worldPoint) const {
  if (currentScene_ == nullptr) return Vector4{0.0f, 0.0f, 0.0f, 0.0f};
  const Vector4 point{worldPoint.x, worldPoint.y, worldPoint.z, 1.0f};
  const Vector4 viewPoint = TransformPointByMatrix(*currentScene_->GetViewMatrix(), point);
  const Vector4 clip = TransformPointByMatrix(*currentScene_->GetProjectionMatrix(), viewPoint);
  const SceneViewDesc* view = currentScene_->GetViewDesc();
  if (view == nullptr || !(view->fieldOfView > 0.0f))
    return Vector4{clip.x * 0.5f + 0.5f, 0.5f - clip.y * 0.5f, clip.z, clip.w};
  const float x = clip.x / clip.w;
  const float y = clip.y / clip.w;
  return Vector4{x * 0.5f + 0.5f, 0.5f - y * 0.5f, clip.w, clip.w};
}

void CommonRenderDevice::AddFogVolume(const FogVolume* volume, float weight) {
  if (currentScene_ != nullptr) currentScene_->AddFogVolume(volume, weight);
}

void CommonRenderDevice::AddDrawable(IRenderDrawable* drawable, uint32_t passMask) {
  if (currentScene_ != nullptr) {
    currentScene_->AddDrawable(drawable, passMask, mirrorToChildScene_);
    ++totals_.drawables;
  }
  if (viewSink_ != nullptr) viewSink_->ReceiveDrawable(drawable, true, -1);
}

void CommonRenderDevice::SetViewSubmission(bool enable, const void* array, uint32_t count, uintptr_t wordA,
                                           uintptr_t wordB, uint32_t limit, uint32_t mirrorFlags) {
  if (viewSink_ != nullptr) viewSink_->ReceiveView(array, count, wordA, wordB, limit, mirrorFlags);
  mirrorToChildScene_ = (mirrorFlags & 1u) != 0;
  scenePassesEnabled_ = enable;
}

// Render state ---------------------------------------------------------------------------

RenderStateBlock* CommonRenderDevice::CurrentStateBlock() {
  return currentScene_ != nullptr ? currentScene_->GetStateBlock() : &defaultState_;
}

RenderStateBlock* CommonRenderDevice::SetSceneTargets(IRenderSurface* colorTarget, IRenderSurface* depthTarget,
                                                      uint32_t flags) {
  RenderStateBlock* block = CurrentStateBlock();
  block->colorTarget = colorTarget;
  block->depthTarget = depthTarget;
  block->targetFlags = flags;
  block->spare = 0;
  return block;
}

void CommonRenderDevice::SetFogOverride(float start, float end, float red, float green, float blue,
                                        uint32_t enabled) {
  CurrentStateBlock()->fog = RenderFogOverride{start, end, red, green, blue, enabled};
}

void CommonRenderDevice::SetShadowCascades(uint32_t count, const float* distances) {
  cascadeCount_ = std::min(count, kMaxCascades);
  float last = 0.0f;
  for (uint32_t i = 0; i < kMaxCascades; ++i) {
    if (i < cascadeCount_) last = std::max(distances[i], last);
    cascadeDistances_[i] = last;
  }
}

void CommonRenderDevice::SetStateVectors(uint32_t firstRegister, uint32_t count, const Vector4* vectors) {
  if (firstRegister > RenderStateBlock::kVectorRegisterCount ||
      count > RenderStateBlock::kVectorRegisterCount - firstRegister)
    return;
  RenderStateBlock* block = CurrentStateBlock();
  for (uint32_t i = 0; i < count; ++i) block->vectorRegisters[firstRegister + i] = vectors[i];
}

void CommonRenderDevice::SetStateVectorComponent(uint32_t reg, uint32_t component, float value) {
  if (reg >= RenderStateBlock::kVectorRegisterCount || component >= kVectorComponents) return;
  Vector4& vector = CurrentStateBlock()->vectorRegisters[reg];
  float* lanes[kVectorComponents] = {&vector.x, &vector.y, &vector.z, &vector.w};
  *lanes[component] = value;
}

RenderStateBlock* CommonRenderDevice::SetStateVectorsFixed(const Vector4* vectors) {
  RenderStateBlock* block = CurrentStateBlock();
  for (uint32_t i = 0; i < RenderStateBlock::kFixedVectorCount; ++i) block->fixedVectors[i] = vectors[i];
  return block;
}

void CommonRenderDevice::SetStateWord(uint32_t index, uintptr_t word) {
  if (index < RenderStateBlock::kStateWordCount) CurrentStateBlock()->stateWords[index] = word;
}

void CommonRenderDevice::SetAmbientColour(float red, float green, float blue) {
  CurrentStateBlock()->ambientColour = {red, green, blue, 0.0f};
}

void CommonRenderDevice::SetLightVectors(const Vector4& a, const Vector4& b, const Vector4& c) {
  Vector4* vectors = CurrentStateBlock()->lightVectors;
  vectors[0] = a;
  vectors[1] = b;
  vectors[2] = c;
}

// Memory ---------------------------------------------------------------------------------

void* CommonRenderDevice::AllocAligned(uint32_t size, uint32_t alignment, const char*) {
  return GameHeap().AllocAligned(alignment, size, kMemMisc);
}

void CommonRenderDevice::FreeAligned(void* pointer) { GameHeap().Free(pointer); }

void* CommonRenderDevice::AllocFrame(uint32_t size, uint32_t) {
  void* block = TakeArenaBytes(*frameArena_, size);
  if (block == nullptr) {
    ++frameAllocationsRefusedThisFrame_;
    ++totals_.frameAllocationsRefused;
  }
  return block;
}

void* CommonRenderDevice::AllocPersistent(uint32_t size) { return AllocAligned(size, kPersistentAlignment, nullptr); }

void CommonRenderDevice::FreePersistent(void* pointer) { FreeAligned(pointer); }


}  // namespace zyn
