/*
 * Carries frames from the building side to the drawing side and owns the resources both use.
 * BeginFrame opens a frame, sub-frames are linked into it, and EndFrame builds the scenes here or
 * queues a request, depending on the thread mode. RenderFrame takes the frame over, draws it,
 * recycles its memory and presents. Paired build and draw members keep the two sides apart, while
 * frameTakenEvent_ and frameSlots_ hold back the builder. Device objects follow the manager's
 * create and destroy calls, and teardown waits for idle before it frees anything.
 */
#include "engine/render/dx11/PCDX11RenderDevice.h"

#include <initializer_list>
#include <new>
#include <utility>

#include "engine/core/FatalError.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/core/processor/ProcessorCount.h"
#include "engine/render/dx11/frame/PCDX11LightDataTexture.h"
#include "engine/render/dx11/hair/PCDX11HairData.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11ShadowViews.h"
#include "engine/render/dx11/models/PCDX11DrawableDevice.h"
#include "engine/render/dx11/models/PCDX11ModelDrawable.h"
#include "engine/render/dx11/terrain/PCDX11TerrainDrawable.h"
#include "engine/render/dx11/scene/PCDX11PassCallbacks.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "engine/render/dx11/PCDX11RenderContext.h"
#include "engine/render/dx11/PCDX11ShaderLib.h"
#include "engine/render/dx11/PCDX11ThreadMode.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/dx11/streams/StreamDeclCache.h"
#include "engine/render/dx11/textures/PCDX11RenderTargets.h"
#include "engine/render/dx11/textures/RenderBufferHeap.h"
#include "platform/d3d/RecordedResources.h"

namespace zyn {
namespace {
constexpr uint32_t kSubFrameTag = 0;
constexpr uint32_t kNoDeviceThread = UINT32_MAX;
constexpr uint32_t kIndicesPerQuad = 6;
constexpr uint32_t kVerticesPerQuad = 4;
// The full-screen quad's corners, just in front of the near plane.
constexpr float kFullScreenQuad[PCDX11RenderDevice::kQuadCorners][3] = {
    {1.0f, -1.0f, 0.0001f}, {-1.0f, -1.0f, 0.0001f}, {1.0f, 1.0f, 0.0001f}, {-1.0f, 1.0f, 0.0001f}};

// Two lists of 1000 quads of four vertices each: (v, v+1, v+2, v, v+2, v+3), then
// (v, v+3, v+1, v, v+2, v+3).
uint16_t* BuildQuadIndices() {
  // The device keeps this block until its destructor, so that OnCreateDevice can fill a new index
  // buffer from it whenever a device is made.
  auto* indices = static_cast<uint16_t*>(
      GameHeap().Alloc(PCDX11RenderDevice::kQuadIndexCount * sizeof(uint16_t), kMemMisc));
  // The second list starts at index 6000. For quad 2, v is 8: the first list holds 8, 9, 10, 8,
  // 10, 11 and the second 8, 11, 9, 8, 10, 11. The largest index, 999 * 4 + 3 = 3999, fits 16
  // bits.
  constexpr uint32_t kSecondList = PCDX11RenderDevice::kQuadCount * kIndicesPerQuad;
  for (uint32_t quad = 0; quad < PCDX11RenderDevice::kQuadCount; ++quad) {
    const auto v = static_cast<uint16_t>(quad * kVerticesPerQuad);
    const uint16_t first[kIndicesPerQuad] = {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2),
                                             v, static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3)};
    const uint16_t second[kIndicesPerQuad] = {v, static_cast<uint16_t>(v + 3), static_cast<uint16_t>(v + 1),
                                              v, static_cast<uint16_t>(v + 2), static_cast<uint16_t>(v + 3)};
    for (uint32_t i = 0; i < kIndicesPerQuad; ++i) {
      indices[quad * kIndicesPerQuad + i] = first[i];
      indices[kSecondList + quad * kIndicesPerQuad + i] = second[i];
    }
  }
  return indices;
}

uint32_t LogicalProcessorsOrMachine(uint32_t logicalProcessors) {
  // Zero asks for the machine's own count; a caller's nonzero number is taken as given.
  if (logicalProcessors != 0) return logicalProcessors;
  uint32_t logical = 1, cores = 1, physical = 1;
  CountProcessors(logical, cores, physical);
  return logical;
}

}  // namespace

CommonRenderDevice* PCDX11RenderDevice::Create(uint32_t window, int32_t width, int32_t height,
                                               uint32_t logicalProcessors) {
  const RenderDeviceSettings defaults;
  PCDX11DeviceManager* manager = AcquirePCDX11DeviceManager(defaults);
  if (manager == nullptr) return nullptr;
  // A manager that is already past idle is used as it stands. From here on each failure path
  // releases the manager acquired above, to keep acquire and release paired.
  if (manager->GetStatus() == kDeviceStatusIdle && !manager->Init(window, defaults)) {
    ReleasePCDX11DeviceManager();
    return nullptr;
  }
  auto* device = new (std::nothrow) PCDX11RenderDevice(manager, window, width, height, logicalProcessors);
  g_renderDevice = device;
  if (device == nullptr) {
    ReleasePCDX11DeviceManager();
    return nullptr;
  }
  // Installed once the device is fully constructed, because the drawables' answers ask the device.
  device->drawableInstall_ = std::make_unique<PCDX11DrawableDeviceInstall>(device);
  return device;
}

void PCDX11RenderDevice::Destroy(CommonRenderDevice* device) {
  if (device == nullptr) return;
  // The drawables' answers go before the device they ask.
  static_cast<PCDX11RenderDevice*>(device)->drawableInstall_.reset();
  delete device;
  // After the device: its destructor still unlinks from the manager.
  ReleasePCDX11DeviceManager();
}

PCDX11RenderDevice::PCDX11RenderDevice(PCDX11DeviceManager* manager, uint32_t window, int32_t width, int32_t height,
                                       uint32_t logicalProcessors)
    : PCDX11InternalResource(manager),
      window_(window),
      windowWidth_(AtLeastOnePixel(width)),
      windowHeight_(AtLeastOnePixel(height)),
      requestedThreadMode_(
          ChooseThreadMode(manager->GetSettings()->multiCoreFlushMode, LogicalProcessorsOrMachine(logicalProcessors))),
      threadMode_(requestedThreadMode_),
      deviceArena_(kDeviceArenaBytes, 0, 0, nullptr, "RenderDevice", 0),
      internalHeapBlock_(GameHeap().Alloc(kInternalHeapBytes, kMemMisc)),
      internalHeap_(std::make_unique<ThreadSafeMemHeapAllocator>(internalHeapBlock_, kInternalHeapBytes,
                                                                 kInternalHeapAlignment,
                                                                 "ThreadSafeMemHeapAllocator")),
      quadIndices_(BuildQuadIndices()) {
  RegisterPCDX11Passes(this);
  modelDrawableType_ = RegisterModelDrawableType(this);
  terrainDrawableType_ = RegisterTerrainDrawableTypes(this);
  if (GetPassTable() != nullptr) GetPassTable()->SetInstancing(modelInstancing_);
  manager->SetRenderDevicePresent(true);
  // The threads start before the main context is made, as its constructor may at once request a
  // swap chain from the thread that owns device work.
  StartThreads();
  const RenderDeviceSettings& settings = *manager->GetSettings();
  const bool exclusive = settings.fullscreen && settings.exclusiveFullscreen;
  mainContext_ = CreateRenderContext(window, exclusive ? settings.fullscreenWidth : windowWidth_,
                                     exclusive ? settings.fullscreenHeight : windowHeight_, true);
  dynamicVertexPool_ =
      std::make_unique<PCDX11Pool>(manager, platform::d3d::kBindVertexBuffer, kDynamicVertexPageBytes, nullptr);
  dynamicIndexPool_ =
      std::make_unique<PCDX11Pool>(manager, platform::d3d::kBindIndexBuffer, kDynamicIndexPageBytes, nullptr);
  constantBufferPool_ = std::make_unique<PCDX11BufferPool>(manager, internalHeap_.get());
  streamDecls_ = std::make_unique<StreamDeclCache>(this);
  renderBuffers_ = std::make_unique<RenderBufferHeap>();
  staticVertexPool_ =
      std::make_unique<PCDX11StaticPool>(manager, platform::d3d::kBindVertexBuffer, kStaticPoolPageBytes, nullptr);
  staticIndexPool_ =
      std::make_unique<PCDX11StaticPool>(manager, platform::d3d::kBindIndexBuffer, kStaticPoolPageBytes, nullptr);
  defaultTextures_ = std::make_unique<PCDX11DefaultTextures>(this);
  lightManager_ = std::make_unique<PCDX11LightManager>();
  hairData_ = std::make_unique<PCDX11HairData>(manager);
  // The screen effects read the targets bound at their point of a pass.
  if (PCDX11StateManager* states = manager->GetStateManager()) states->SetBoundTargetsRecord(&GetRenderStates());
  // Every colour format of the scene targets carries alpha, which can hold the bloom mask.
  GetRenderStates().destinationAlphaCapable = 1;
  // Comes last: OnCreateDevice uses the main context, the quad indices and the light manager, and
  // the light manager is used there without a null check.
  CreateIfDeviceExists();
}

PCDX11RenderDevice::~PCDX11RenderDevice() {
  // Frames still in flight use the pools, lights and contexts freed below, so the work is drained
  // and the threads stopped before anything goes.
  WaitForIdle();
  StopThreads();
  if (PCDX11StateManager* states = GetManager()->GetStateManager()) states->SetBoundTargetsRecord(nullptr);
  defaultTextures_.reset();
  lightManager_.reset();
  hairData_.reset();
  // The pass table would otherwise keep referring to modelInstancing_, a member of the device
  // being destroyed.
  if (GetPassTable() != nullptr) GetPassTable()->SetInstancing(NoRenderInstancing());
  streamDecls_.reset();
  renderBuffers_.reset();
  ReleaseDeviceBuffers();
  // Freed after ReleaseDeviceBuffers has dropped the index buffer that was made from it.
  GameHeap().Free(quadIndices_);
  staticIndexPool_.reset();
  staticVertexPool_.reset();
  dynamicIndexPool_.reset();
  dynamicVertexPool_.reset();
  constantBufferPool_.reset();
  // The context was made with plain new and is owned here. Its destructor still needs the manager,
  // which Destroy releases after this device.
  delete mainContext_;
  mainContext_ = nullptr;
  // The constant buffer pool was given this heap, so it is destroyed first; the heap in turn goes
  // before the block it manages.
  internalHeap_.reset();
  GameHeap().Free(internalHeapBlock_);
  GetManager()->SetRenderDevicePresent(false);
  // Cleared only if it still names this device, so another one installed meanwhile keeps its
  // place.
  if (g_renderDevice == this) g_renderDevice = nullptr;
}

bool PCDX11RenderDevice::OnCreateDevice() {
  PCDX11DeviceManager* manager = GetManager();
  fullScreenQuad_ =
      std::make_unique<PCDX11SimpleStaticVertexBuffer>(manager, kQuadCornerStride, kQuadCorners, kFullScreenQuad);
  dynamicQuad_ = std::make_unique<PCDX11SimpleDynamicVertexBuffer>(manager, kDynamicQuadStride, kQuadCorners);
  quadIndexBuffer_ = std::make_unique<PCDX11SimpleStaticIndexBuffer>(manager, kQuadIndexCount, quadIndices_);
  const RenderDeviceSettings& settings = *GetManager()->GetSettings();
  // In exclusive full screen the chain's size comes from the settings, so the window's size is not
  // applied to it.
  if (mainContext_ != nullptr && !(settings.fullscreen && settings.exclusiveFullscreen)) {
    mainContext_->ResizeUnforced(windowWidth_, windowHeight_);
  }
  CreateShadowAtlas();
  return true;
}

void PCDX11RenderDevice::CreateShadowAtlas() {
  const RenderDeviceSettings& settings = *GetManager()->GetSettings();
  const AdapterInfo* adapter = GetManager()->GetCurrentAdapter();
  // With no current adapter the feature level is passed as 0.
  lightManager_->CreateShadowAtlas(this, settings.shadowMode, settings.shadowResolution,
                                   adapter != nullptr ? adapter->featureLevel : 0);
}

void PCDX11RenderDevice::OnDestroyDevice() {
  // The drawing side may still be using these buffers and the shadow atlas, so its work has to
  // finish before they are released.
  WaitForIdle();
  ReleaseDeviceBuffers();
  lightManager_->ReleaseShadowAtlas();
}

void PCDX11RenderDevice::ReleaseDeviceBuffers() {
  // Reached from the destructor as well as from OnDestroyDevice, possibly one after the other, so
  // each step has to accept that its object is already gone.
  if (constantBufferPool_ != nullptr) constantBufferPool_->ReleaseAll();
  fullScreenQuad_.reset();
  dynamicQuad_.reset();
  quadIndexBuffer_.reset();
}

void PCDX11RenderDevice::OnSettingsChanged() {
  GetManager()->WaitIfCreatorThread();
  // Without a device nothing is made now; OnCreateDevice makes the atlas later from the settings
  // current at that time.
  if (GetManager()->GetDevice() != nullptr) CreateShadowAtlas();
}

PCDX11RenderContext* PCDX11RenderDevice::CreateRenderContext(uint32_t window, int32_t width, int32_t height,
                                                             bool main) {
  // The caller owns the returned context, which is null when memory runs out.
  return new (std::nothrow) PCDX11RenderContext(window, width, height, main, this);
}

PCDX11RenderContext* PCDX11RenderDevice::GetCurrentContext() const {
  return boundContext_ != nullptr ? boundContext_ : mainContext_;
}

void PCDX11RenderDevice::SetCurrentContext(PCDX11RenderContext* context) {
  // Ignored inside a frame: sub-frame rectangles are worked out from the current context's size,
  // and a switch would mix two sizes in one frame.
  if (IsInFrame()) return;
  boundContext_ = context;
}

int32_t PCDX11RenderDevice::GetContextWidth() const {
  const PCDX11RenderContext* context = GetCurrentContext();
  return context != nullptr ? context->GetWidth() : windowWidth_;
}

int32_t PCDX11RenderDevice::GetContextHeight() const {
  const PCDX11RenderContext* context = GetCurrentContext();
  return context != nullptr ? context->GetHeight() : windowHeight_;
}

void PCDX11RenderDevice::Resize(int32_t width, int32_t height) {
  GetManager()->WaitIfCreatorThread();
  // Kept even when there is no main context, because OnCreateDevice applies these sizes later.
  windowWidth_ = AtLeastOnePixel(width);
  windowHeight_ = AtLeastOnePixel(height);
  if (mainContext_ == nullptr) return;
  // Bound views hold references to the back buffer, and those would make ResizeBuffers fail;
  // clearing the state unbinds them first.
  if (GetManager()->GetImmediateContext() != nullptr) GetManager()->GetImmediateContext()->ClearState();
  mainContext_->ResizeUnforced(windowWidth_, windowHeight_);
}

bool PCDX11RenderDevice::IsAsyncCreateQueueEmpty() const { return GetManager()->GetWorker().IsIdle(); }

// Frames ---------------------------------------------------------------------------------

bool PCDX11RenderDevice::BeginFrame(float frameSeconds) {
  // A frame left open is closed and submitted before the next one starts.
  if (IsInFrame()) EndFrame();
  // Held until the drawing side has taken the previous frame, because the resets below would wipe
  // lists it has not yet read. The slot acquired next comes back when a frame has been drawn,
  // which bounds the frames in flight.
  frameTakenEvent_.Wait();
  frameSlots_.Acquire();
  if (GetManager()->GetDevice() == nullptr) {
    // Nothing will be drawn: the slot and the take-over go back at once, no frame opens.
    frameSlots_.Release();
    frameTakenEvent_.Signal();
    return false;
  }
  OpenFrame(frameSeconds);
  // Made on the building side: the device's resource list is not the drawing side's to grow.
  if (lightData_ == nullptr) lightData_ = std::make_unique<PCDX11LightDataTexture>(this);
  // The last take-over has already uploaded the shadows, so their ranges can be written again.
  dynamicVertexPool_->StartFrame();
  dynamicIndexPool_->StartFrame();
  buildSubFrame_ = nullptr;
  firstSubFrame_ = nullptr;
  lastSubFrame_ = nullptr;
  return true;
}

bool PCDX11RenderDevice::EndFrame() {
  // A sub-frame still open is linked now, or its scenes would be missing from the frame.
  if (buildSubFrame_ != nullptr) EndSubFrame();
  CloseFrame(true);
  {
    // Appended to what the frame list still holds: an update queued from the drawing side
    // after the last take-over runs at the next one.
    platform::ScopedLock hold(updateLock_);
    // Finds the end of the pending list and hooks the frame list on there: pending A, B and a held
    // C become A, B, C. The lock is needed because the drawing side takes from the same list.
    PCDX11DeferredUpdate** tail = &pendingUpdates_;
    while (*tail != nullptr) tail = &(*tail)->nextUpdate;
    *tail = frameUpdates_;
    frameUpdates_ = pendingUpdates_;
    pendingUpdates_ = nullptr;
  }
  switch (threadMode_) {
    case kThreadModeInline:
    case kThreadModeDrawThread:
      // Counted before the work starts, because RenderFrame ends by calling FinishPendingWork and
      // may do so on another thread before this call returns.
      AddPendingWork();
      BuildScenes();
      break;
    case kThreadModeBuildThreadInline:
      // Waits out the earlier frame before this one is queued, so that the two do not overlap
      // although scenes are built on another thread.
      WaitForIdle();
      [[fallthrough]];
    case kThreadModeBuildThread:
      AddPendingWork();
      QueueBuildRequest(kRequestBuildScenes);
      break;
    default:
      break;
  }
  return true;
}

bool PCDX11RenderDevice::BeginSubFrame(const NormalizedRect* rect) {
  // Lives in the frame arena and is not deleted one by one; BeginFrame merely drops the pointers
  // to the old ones.
  auto* subFrame = static_cast<PCDX11SubFrame*>(AllocFrame(sizeof(PCDX11SubFrame), kSubFrameTag));
  if (subFrame == nullptr) return true;
  const int32_t width = GetContextWidth();
  const int32_t height = GetContextHeight();
  if (rect == nullptr) {
    *subFrame = PCDX11SubFrame{0, 0, width, height, true, nullptr, {}, false};
  } else {
    // The position is cut down and the size rounded, so halves meet: at a width of 1365, x = 0.5
    // gives 682 and a width of 0.5 gives 683, which reach the edge exactly. The clamp handles
    // overhang: at 1280, x = 0.5 with a width of 0.75 gives 640 and 960, cut to 640.
    const int32_t x = static_cast<int32_t>(static_cast<float>(width) * rect->x);
    const int32_t y = static_cast<int32_t>(static_cast<float>(height) * rect->y);
    int32_t w = static_cast<int32_t>(static_cast<float>(width) * rect->width + 0.5f);
    int32_t h = static_cast<int32_t>(static_cast<float>(height) * rect->height + 0.5f);
    if (w > width - x) w = width - x;
    if (h > height - y) h = height - y;
    *subFrame = PCDX11SubFrame{x, y, w, h, false, nullptr, {}, false};
  }
  // Set after the assignments above, which reset the scenes and would clear it.
  subFrame->scenes.arena = GetFrameArena();
  buildSubFrame_ = subFrame;
  return true;
}

bool PCDX11RenderDevice::EndSubFrame() {
  if (buildSubFrame_ == nullptr) return true;
  // Linked at the tail, so sub-frames are kept in the order they were ended.
  if (lastSubFrame_ != nullptr) {
    lastSubFrame_->next = buildSubFrame_;
  } else {
    firstSubFrame_ = buildSubFrame_;
  }
  lastSubFrame_ = buildSubFrame_;
  buildSubFrame_ = nullptr;
  return true;
}

const PCDX11SubFrame* PCDX11RenderDevice::OwnSideSubFrame() const {
  // The thread recorded by RenderFrame gets the taken frame's list and any other thread the
  // sub-frame being built. The getters below can therefore answer differently on the two sides,
  // and give 0 or false when their side has none.
  const bool drawingSide = drawingThread_.load(std::memory_order_acquire) == platform::GetCurrentThreadId();
  return drawingSide ? drawSubFrames_ : buildSubFrame_;
}

int32_t PCDX11RenderDevice::GetSubFrameWidth() const {
  const PCDX11SubFrame* subFrame = OwnSideSubFrame();
  return subFrame != nullptr ? subFrame->width : 0;
}

int32_t PCDX11RenderDevice::GetSubFrameHeight() const {
  const PCDX11SubFrame* subFrame = OwnSideSubFrame();
  return subFrame != nullptr ? subFrame->height : 0;
}

bool PCDX11RenderDevice::IsSubFrameWholeBuffer() const {
  const PCDX11SubFrame* subFrame = OwnSideSubFrame();
  return subFrame != nullptr && subFrame->wholeBuffer;
}

void PCDX11RenderDevice::GetBackBufferSize(int32_t* width, int32_t* height) const {
  *width = GetContextWidth();
  *height = GetContextHeight();
}

void PCDX11RenderDevice::GetWindowSize(int32_t* width, int32_t* height) const {
  const RenderDeviceSettings& settings = *GetManager()->GetSettings();
  const PCDX11RenderContext* context = GetCurrentContext();
  // Exclusive full screen reports the context's render size; otherwise the last size given for the
  // window is the answer.
  if (settings.fullscreen && settings.exclusiveFullscreen && context != nullptr) {
    *width = context->GetRenderWidth();
    *height = context->GetRenderHeight();
    return;
  }
  *width = windowWidth_;
  *height = windowHeight_;
}

void PCDX11RenderDevice::SetBrightness(float brightness) { GetManager()->SetBrightness(brightness); }

void* PCDX11RenderDevice::AllocPersistent(uint32_t size) {
  // Running out is treated as fatal here. Blocks come from the device's own heap and have to go
  // back through FreePersistent, not to the game heap.
  void* block = internalHeap_->TryAlloc(size, kMemMisc);
  if (block == nullptr) FatalError("PCDX11RenderDevice: Internal heap is out of memory!");
  return block;
}

void PCDX11RenderDevice::FreePersistent(void* pointer) { internalHeap_->Free(pointer); }

// The render side ------------------------------------------------------------------------

void PCDX11RenderDevice::TakeOverFrame() {
  if (platform::d3d::DeviceContext* context = GetManager()->GetImmediateContext(); context != nullptr) {
    // Uploaded before the signal below: once it is given, BeginFrame resets the ranges and writers
    // overwrite the shadows.
    dynamicVertexPool_->UpdateAllBuffers(context);
    dynamicIndexPool_->UpdateAllBuffers(context);
  }
  // The arena just built into becomes the second one, from which AllocFrame serves the drawing
  // side.
  SwapFrameArenas();
  drawSubFrames_ = firstSubFrame_;
  drawPreDraw_ = buildPreDraw_;
  buildPreDraw_ = PassBucket{};
  drawFog_ = buildFog_;
  buildFog_ = PCDX11FogScenes{};
  // Swapped and not copied: the building side gets back the set drawn last time and empties it for
  // its next frame.
  std::swap(drawLights_, buildLights_);
  buildLights_->Clear();
  // The next BeginFrame waits for the take-over, so the frame's times are read before the
  // building side moves on to the next frame's.
  drawFrameSeconds_ = GetFrameSeconds();
  drawTotalMilliseconds_ = GetTotalMilliseconds();
  SetStateWord(0, 0);
  // Run before the signal, so the building side cannot open another frame while updates are
  // changing their objects.
  RunDeferredUpdates();
  hairData_->OnFrameTaken();
  frameTakenEvent_.Signal();
}

void PCDX11RenderDevice::RunDeferredUpdates() {
  {
    platform::ScopedLock hold(updateLock_);
    // The whole list is detached first. An update that queues itself again from Update lands in
    // the emptied frame list and runs at the next take-over, not endlessly in this loop.
    runningUpdates_ = frameUpdates_;
    frameUpdates_ = nullptr;
  }
  // Taken one at a time, so an owner destroyed meanwhile can still take its update out.
  for (;;) {
    PCDX11DeferredUpdate* update = nullptr;
    {
      platform::ScopedLock hold(updateLock_);
      update = runningUpdates_;
      if (update == nullptr) return;
      runningUpdates_ = update->nextUpdate;
      update->nextUpdate = nullptr;
      update->updateQueued = false;  // it may queue itself again from Update
    }
    // Called with the lock released, because Update may queue again and QueueDeferredUpdate takes
    // the same lock.
    update->Update(this);
  }
}

void PCDX11RenderDevice::QueueDeferredUpdate(PCDX11DeferredUpdate* update) {
  platform::ScopedLock hold(updateLock_);
  // An update has a single link field and so can be in one list at a time; queueing it twice would
  // corrupt the chain.
  if (update->updateQueued) return;
  update->updateQueued = true;
  const bool drawingSide = drawingThread_.load(std::memory_order_acquire) == platform::GetCurrentThreadId();
  // The building side's updates wait in the pending list until EndFrame, which keeps them out of
  // an earlier frame's take-over. Each goes in at the head, so A queued before B runs after it.
  PCDX11DeferredUpdate** list = drawingSide ? &frameUpdates_ : &pendingUpdates_;
  update->nextUpdate = *list;
  *list = update;
}

void PCDX11RenderDevice::CancelDeferredUpdate(PCDX11DeferredUpdate* update) {
  platform::ScopedLock hold(updateLock_);
  if (!update->updateQueued) return;
  // A queued update may be in any of the three lists. Walking the links themselves removes a head
  // and a middle entry in the same way.
  for (PCDX11DeferredUpdate** list : {&pendingUpdates_, &frameUpdates_, &runningUpdates_}) {
    for (PCDX11DeferredUpdate** link = list; *link != nullptr; link = &(*link)->nextUpdate) {
      if (*link != update) continue;
      *link = update->nextUpdate;
      update->nextUpdate = nullptr;
      update->updateQueued = false;
      return;
    }
  }
}

void* PCDX11RenderDevice::AllocFrame(uint32_t size, uint32_t tag) {
  // The drawing side allocates from the arena of the frame it took, leaving the one being filled
  // to the building side. Without a second arena it gets null.
  if (drawingThread_.load(std::memory_order_acquire) != platform::GetCurrentThreadId())
    return CommonRenderDevice::AllocFrame(size, tag);
  LinearArena* drawn = GetSecondFrameArena();
  return drawn != nullptr ? TakeArenaBytes(*drawn, size) : nullptr;
}

void PCDX11RenderDevice::RenderFrame(bool draw) {
  SetDrawingFrame(true);
  SetDeviceThread(platform::GetCurrentThreadId());
  // Stored before the take-over, because deferred updates run there and their AllocFrame and
  // QueueDeferredUpdate calls must count as the drawing side's.
  drawingThread_.store(platform::GetCurrentThreadId(), std::memory_order_release);
  TakeOverFrame();
  // Without a state manager or context nothing is drawn, but the frame is still taken over and
  // retired, so threads waiting on the event, slot or pending work go on.
  const bool canDraw = GetManager()->GetStateManager() != nullptr && GetManager()->GetImmediateContext() != nullptr;
  if (draw && canDraw) DrawFrame();
  drawTotals_.lights += lightManager_->GetFrameRecordCount();
  lightManager_->EndFrame();
  // The frame is drawn: its per-draw constant buffers and its surfaces' memory are free
  // for the next one.
  constantBufferPool_->RecycleAll();
  RunEndOfFrameObjects();
  // From here this thread's calls count as the building side's again, which matters when one
  // thread both builds and draws.
  drawingThread_.store(kNoDrawingThread, std::memory_order_release);
  SetDeviceThread(kNoDeviceThread);
  SetDrawingFrame(false);
  // Released before Present, which may wait for the display's refresh, so the building side need
  // not wait with it.
  frameSlots_.Release();
  if (draw && mainContext_ != nullptr && mainContext_->Present())
    framesPresented_.fetch_add(1, std::memory_order_relaxed);
  GetManager()->PollStereo();
  // Comes last, so the work counted in EndFrame stays pending until the swap chain is no longer in
  // use for this frame.
  FinishPendingWork();
}

PCDX11DeviceCounts PCDX11RenderDevice::GetCounts() const {
  // Each counter is read on its own without ordering, so while frames are running the set need not
  // describe a single moment.
  PCDX11DeviceCounts counts;
  counts.framesRendered = framesRendered_.load(std::memory_order_relaxed);
  counts.framesPresented = framesPresented_.load(std::memory_order_relaxed);
  counts.buildRequests = buildRequests_.load(std::memory_order_relaxed);
  counts.drawRequests = drawRequests_.load(std::memory_order_relaxed);
  counts.swapChainRequests = swapChainRequests_.load(std::memory_order_relaxed);
  return counts;
}

}  // namespace zyn
