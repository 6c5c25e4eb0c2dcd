/*
 * Owns what the Direct3D 9 renderer keeps between frames and leads each frame from BeginFrame to
 * EndFrame. The constructor builds parts that lean on one another, and the destructor takes them
 * down so that users go before what they use. Vertex pools, index pools and arenas exist once per
 * frame in flight; EndFrame draws first and only then rotates them. OnCreateDevice and
 * OnLostDevice refill and empty the surface cache as the Direct3D device comes and goes. The free
 * functions at the end keep the one device and its hold on the manager.
 */
#include "engine/render/dx9/device/PCRenderDevice.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "engine/core/FatalError.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCIndexPool.h"
#include "engine/render/dx9/PCQuadIndices.h"
#include "engine/render/dx9/PCRenderContext.h"
#include "engine/render/dx9/PCShaderLib.h"
#include "engine/render/dx9/PCShaderTable.h"
#include "engine/render/dx9/PCStaticIndexBuffer.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/PCVertexBufferMemPool.h"
#include "engine/render/dx9/device/PCBuiltInTextures.h"
#include "engine/render/dx9/device/PCMatrixState.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/lights/PCShadowTiles.h"
#include "engine/render/dx9/materials/PCDeviceMaterials.h"
#include "engine/render/dx9/models/PCDrawableDevice.h"
#include "engine/render/dx9/targets/PCBufferTextureCache.h"
#include "engine/render/dx9/targets/PCContextTargets.h"
#include "engine/render/dx9/targets/PCRenderTargets.h"
#include "engine/render/params/VertexDecl.h"
#include "engine/render/world/OcclusionQueryPool.h"
#include "engine/render/resources/IRenderSurface.h"
#include "platform/d3d/Formats9.h"
#include "platform/d3d/RecordingDevice9.h"

namespace zyn {
namespace d3d = platform::d3d;

namespace {

constexpr uint32_t kAmbientTag = 0;
constexpr uint8_t kTypeFourFloats = 3;
constexpr uint8_t kStride48 = 48;

// The engine's default ambient light: red, green and blue of the nine coefficients.
constexpr float kDefaultAmbient[kSHCoefficients][3] = {
    {0.38f, 0.43f, 0.45f},    {0.29f, 0.36f, 0.41f},   {0.04f, 0.03f, 0.01f},
    {-0.10f, -0.10f, -0.09f}, {-0.06f, -0.06f, -0.04f}, {0.01f, -0.01f, -0.05f},
    {-0.09f, -0.13f, -0.15f}, {-0.06f, -0.05f, -0.04f}, {0.02f, 0.00f, -0.05f}};

// Depth-decoding weights: a readable depth texture gives the depth in its second channel;
// otherwise the depth is packed into three 8-bit channels (255/256, 255/65536, 255/16777216).
constexpr float kDepthTextureWeights[4] = {0.0f, 1.0f, 0.0f, 0.0f};
constexpr float kPackedDepthWeights[4] = {0.99609375f, 0.0038909912f, 1.5199184e-05f, 0.0f};
constexpr uint32_t kFormatIntz = 0x5A544E49;  // "INTZ"

// Keeps zero sizes away from contexts and cached surfaces: 0 becomes 1, other sizes pass
// unchanged.
uint32_t AtLeastOne(uint32_t size) { return size != 0 ? size : 1; }

// Offsets are left automatic, so the element arrays below must list their elements in the order
// they have in a vertex.
VertexDeclElement Element(const char* semantic, uint8_t type) {
  return VertexDeclElement{VertexDecl::SemanticId(semantic), VertexDeclElement::kAutoOffset, type, 0};
}

PCRenderDevice* g_pcRenderDevice = nullptr;  // main thread
/// The device's answers to instance drawables, in force while it lives.
PCDrawableDeviceInstall* g_drawableInstall = nullptr;

}  // namespace

// The order of the steps matters: the declaration cache precedes the built-in formats, the
// built-in textures precede the materials, and the materials precede the light manager, which
// takes their stage states. CreateIfReady comes last, when the main context and texture cache that
// OnCreateDevice uses exist.
PCRenderDevice::PCRenderDevice(PCDeviceManager* manager, uint32_t window, uint32_t width, uint32_t height)
    : PCInternalResource(manager),
      deviceArena_(kDeviceArenaBytes, 0, 0, nullptr, "RenderDevice", 0),
      internalHeapBlock_(GameHeap().AllocAligned(kInternalHeapAlignment, kInternalHeapBytes, kMemMisc)),
      internalHeap_(std::make_unique<ThreadSafeMemHeapAllocator>(internalHeapBlock_, kInternalHeapBytes,
                                                                 kInternalHeapAlignment,
                                                                 "ThreadSafeMemHeapAllocator")),
      window_(window),
      width_(AtLeastOne(width)),
      height_(AtLeastOne(height)) {
  mainContext_.reset(CreateRenderContext(window, width_, height_, true));
  for (uint32_t frame = 0; frame < kFramesInFlight; ++frame) {
    vertexPools_[frame] = std::make_unique<PCVertexBufferMemPool>(manager, kFrameVertexPoolBytes, 1);
    indexPools_[frame] = std::make_unique<PCIndexPool>(manager, kRenderDeviceIndexPoolNodes);
  }
  streamDecls_ = std::make_unique<PCStreamDeclCache>(manager);
  BuildBuiltInFormats();
  Vector4 ambient[kSHCoefficients] = {};
  for (uint32_t i = 0; i < kSHCoefficients; ++i) {
    ambient[i] = Vector4{kDefaultAmbient[i][0], kDefaultAmbient[i][1], kDefaultAmbient[i][2], 0.0f};
  }
  // This also points currentAmbient_ at a filled block, so the first frame has an ambient light
  // even if nobody sets one.
  SetAmbientSH(ambient);
  bufferTextures_ = std::make_unique<PCBufferTextureCache>(this);
  quadIndices_ = static_cast<uint16_t*>(GameHeap().Alloc(kQuadIndexCount * sizeof(uint16_t), kMemMisc));
  BuildQuadIndices(quadIndices_);
  // Without a static pool there is no index buffer, but the indices in quadIndices_ are still
  // there.
  if (PCStaticPool* pool = manager->GetStaticPool()) {
    quadIndexBuffer_ = std::make_unique<PCStaticIndexBuffer>(pool);
    quadIndexBuffer_->Init(quadIndices_, kQuadIndexCount);
  }
  for (size_t i = 0; i < builtInTextures_.size(); ++i) {
    // The index doubles as the enum value, so the array's order is that of PCBuiltInTexture, which
    // GetBuiltInTexture relies on.
    builtInTextures_[i] = MakeBuiltInTexture(manager, static_cast<PCBuiltInTexture>(i));
  }
  for (uint32_t frame = 0; frame < kFramesInFlight; ++frame) {
    // The state at index 1 allocates from the second frame arena, the other from the first.
    matrixStates_[frame] = new PCMatrixState(this, nullptr, frame == 1);
  }
  RegisterPasses();
  // The default materials' instance texture is the fifth built-in texture.
  PCTexture* textures[static_cast<size_t>(PCBuiltInTexture::Count)];
  // These are borrowed pointers; builtInTextures_ keeps ownership, and the destructor therefore
  // resets the materials before the textures.
  for (size_t i = 0; i < builtInTextures_.size(); ++i) textures[i] = builtInTextures_[i].get();
  materials_ = std::make_unique<PCDeviceMaterials>(manager->GetStateManager(), streamDecls_.get(),
                                                   manager->GetShaderManager(), textures,
                                                   GetBuiltInTexture(PCBuiltInTexture::White),
                                                   GetBuiltInTexture(PCBuiltInTexture::WhiteCube));
  lightManager_ = std::make_unique<PCLightManager>(manager, &materials_->GetStageStates());
  shadowTiles_ = std::make_unique<PCShadowTiles>(this);
  // The light manager gets a bare pointer to the shadow tiles, so it must be destroyed before
  // them.
  lightManager_->SetShadowTileRenderer(shadowTiles_.get());
  globalTextures_[kGreyGlobalTexture] = GetBuiltInTexture(PCBuiltInTexture::Grey);
  globalTextures_[kBlackGlobalTexture] = GetBuiltInTexture(PCBuiltInTexture::Black);
  materials_->GetStageStates().SetGlobalTextures(&GetRenderStates(), globalTextures_.data());
  // The screen effects read the targets bound at their point of a pass.
  if (PCStateManager* states = manager->GetStateManager()) states->SetBoundTargetsRecord(&GetRenderStates());
  // The scene targets' A8R8G8B8 colour can hold the bloom mask in its alpha.
  GetRenderStates().destinationAlphaCapable = 1;
  CreateIfReady();
}

// Present work is finished first, then contexts and targets go, then the users of shared
// resources, then the resources themselves. Moving a step can leave a part pointing at something
// already destroyed.
PCRenderDevice::~PCRenderDevice() {
  // A frame still open is ended first: its targets go back to the cache and its pools rewind.
  if (IsInFrame()) EndFrame();
  // Present jobs may still be running, so they have to finish before the contexts are destroyed.
  WaitForPresent();
  // The state manager belongs to the device manager and lives on, so its pointer to this device's
  // render states is withdrawn.
  if (PCStateManager* states = GetManager()->GetStateManager()) states->SetBoundTargetsRecord(nullptr);
  currentContext_ = nullptr;
  presentedContext_ = nullptr;
  mainContext_.reset();
  if (sceneColourCopy_ != nullptr) sceneColourCopy_->Release();
  sceneColourCopy_ = nullptr;
  // Released targets (the main context's among them) give their surfaces back to the cache,
  // which goes below.
  DestroyReleased();
  for (PCMatrixState*& state : matrixStates_) {
    if (state != nullptr) state->Release();
    state = nullptr;
  }
  globalTextures_ = {};
  // The light manager refers to both the shadow tiles and the materials' stage states, so it goes
  // before them.
  lightManager_.reset();
  shadowTiles_.reset();
  materials_.reset();
  for (auto& texture : builtInTextures_) texture.reset();
  screenEffectLib_.reset();
  screenEffectBlob_.clear();
  shaderTables_.clear();
  shaderBlobs_.clear();
  vertexShaderTables_ = 0;
  // The declarations came from the cache reset on the next line, so these pointers are dropped
  // with it.
  builtInDeclarations_ = {};
  streamDecls_.reset();
  FreeBuiltInFormats();
  // Empties the surface cache while the cache object still exists.
  OnReleaseDevice();
  bufferTextures_.reset();
  quadIndexBuffer_.reset();
  GameHeap().Free(quadIndices_);
  for (auto& pool : indexPools_) pool.reset();
  for (auto& pool : vertexPools_) pool.reset();
  // The heap object works inside internalHeapBlock_, so it is destroyed before that memory is
  // freed.
  internalHeap_.reset();
  GameHeap().Free(internalHeapBlock_);
  // Another device may have been made the common one, and then its pointer is kept.
  if (g_renderDevice == this) g_renderDevice = nullptr;
}

void PCRenderDevice::BuildBuiltInFormats() {
  const VertexDeclElement coloured2[] = {Element("Position", VertexDeclElement::kTypeThreeFloats),
                                         Element("Color1", VertexDeclElement::kTypeColor),
                                         Element("Texcoord1", VertexDeclElement::kTypeTwoFloats),
                                         Element("Texcoord2", VertexDeclElement::kTypeTwoFloats)};
  // Four floats and a colour make 20 bytes, the layout of PCLineVertex.
  const VertexDeclElement coloured[] = {Element("Position", kTypeFourFloats),
                                        Element("Color1", VertexDeclElement::kTypeColor)};
  const VertexDeclElement texturedNormal[] = {Element("Position", VertexDeclElement::kTypeThreeFloats),
                                              Element("Texcoord1", VertexDeclElement::kTypeTwoFloats),
                                              Element("Normal", VertexDeclElement::kTypeThreeFloats)};
  const VertexDeclElement colouredNormal[] = {Element("Position", VertexDeclElement::kTypeThreeFloats),
                                              Element("Color1", VertexDeclElement::kTypeColor),
                                              Element("Texcoord1", VertexDeclElement::kTypeTwoFloats),
                                              Element("Normal", VertexDeclElement::kTypeThreeFloats)};
  builtInFormats_[0] = VertexDecl::Create(coloured2, std::size(coloured2), VertexDecl::kStrideFromElements);
  builtInFormats_[1] = VertexDecl::Create(coloured, std::size(coloured), VertexDecl::kStrideFromElements);
  builtInFormats_[2] = VertexDecl::Create(texturedNormal, std::size(texturedNormal), VertexDecl::kStrideFromElements);
  // The elements take 12 + 4 + 8 + 12 = 36 bytes, but the stride is set to 48, so 12 bytes at the
  // end of each vertex go unread.
  builtInFormats_[3] = VertexDecl::Create(colouredNormal, std::size(colouredNormal), kStride48);
  for (uint32_t i = 0; i < kBuiltInDeclarations; ++i) {
    // A format that could not be made leaves a null declaration in its slot, so the indices of the
    // others do not shift.
    builtInDeclarations_[i] = builtInFormats_[i] != nullptr ? streamDecls_->Get(*builtInFormats_[i]) : nullptr;
  }
  const VertexDeclElement position[] = {Element("Position", kTypeFourFloats)};
  warmUpFormat_ = VertexDecl::Create(position, std::size(position), VertexDecl::kStrideFromElements);
  warmUpDeclaration_ = warmUpFormat_ != nullptr ? streamDecls_->Get(*warmUpFormat_) : nullptr;
}

// Frees the formats only; the declarations belong to streamDecls_. Each pointer is cleared
// afterwards, so a second call does nothing.
void PCRenderDevice::FreeBuiltInFormats() {
  for (VertexDecl*& format : builtInFormats_) {
    if (format != nullptr) VertexDecl::Free(format);
    format = nullptr;
  }
  if (warmUpFormat_ != nullptr) VertexDecl::Free(warmUpFormat_);
  warmUpFormat_ = nullptr;
  warmUpDeclaration_ = nullptr;
}

// The value must be below Count, as the index is not checked.
PCTexture* PCRenderDevice::GetBuiltInTexture(PCBuiltInTexture which) const {
  return builtInTextures_[static_cast<size_t>(which)].get();
}

// Runs whenever the Direct3D device is made. The main context learns its size even if the device
// is not in the created state; queries, surfaces and shader constants need that state and are
// skipped without it. False means that the surfaces could not be set up.
bool PCRenderDevice::OnCreateDevice() {
  PCDeviceManager* manager = GetManager();
  const RenderDeviceSettings& settings = *manager->GetSettings();
  const uint32_t width = settings.fullscreen ? settings.fullscreenWidth : width_;
  const uint32_t height = settings.fullscreen ? settings.fullscreenHeight : height_;
  if (mainContext_ != nullptr) mainContext_->Resize(AtLeastOne(width), AtLeastOne(height));
  if (manager->GetStatus() != kD3D9StatusCreated) return true;
  // The pool's hardware queries are device objects: made again whenever the device's are.
  OcclusionQueryPool::RecreateAll(this);
  if (!ResizeBufferTextures(AtLeastOne(width), AtLeastOne(height))) {
    // Surfaces from a half-finished attempt are dropped, so none of them stays cached.
    bufferTextures_->Empty();
    return false;
  }
  const PCDeviceManager::AdapterInfo* adapter = manager->GetCurrentAdapter();
  // The depth texture is used only if the adapter offers INTZ and the settings do not switch
  // hardware shadow maps off; otherwise shaders decode packed depth.
  const bool depthTexture =
      adapter != nullptr && adapter->depthTextureFormat == kFormatIntz && !settings.disableHardwareShadowMaps;
  // Shader constants are device state and are lost with the device, so the weights are set again
  // here.
  manager->GetDevice()->SetPixelShaderConstantF(kDepthDecodeRegister,
                                                depthTexture ? kDepthTextureWeights : kPackedDepthWeights, 1);
  return true;
}

void PCRenderDevice::OnReleaseDevice() { OnLostDevice(); }

void PCRenderDevice::OnLostDevice() {
  // Direct3D 9 cannot reset a device while render targets from its default pool are held, so the
  // cache lets go of them. The cache is null until the constructor has made it.
  if (bufferTextures_ != nullptr) bufferTextures_->Empty();
}

// Makes the cache match a screen size and multisample mode. If all three values already match,
// nothing is touched; otherwise the old contents go before the new size is set. The result tells
// whether the device is still in the created state afterwards.
bool PCRenderDevice::ResizeBufferTextures(uint32_t width, uint32_t height) {
  PCDeviceManager* manager = GetManager();
  const bool multisampled = manager->GetSettings()->multisampleMode != 0;
  PCBufferTextureCache& cache = *bufferTextures_;
  if (cache.GetWidth() == width && cache.GetHeight() == height && cache.IsMultisampled() == multisampled) return true;
  cache.Empty();
  cache.SetCachedSize(width, height, multisampled);
  const PCDeviceManager::AdapterInfo* adapter = manager->GetCurrentAdapter();
  if (multisampled && adapter != nullptr) {
    // Each surface is acquired and given back at once, which fills the cache now and not in the
    // middle of a frame.
    cache.ReleaseSurface(cache.AcquireSurface(width, height, adapter->depthFormat,
                                              kBufferSurfaceMultisampled | kBufferSurfaceDepthStencil));
    cache.ReleaseSurface(
        cache.AcquireSurface(width, height, d3d::kFormat9A8R8G8B8, kBufferSurfaceMultisampled | kBufferSurfaceColour));
  }
  cache.AcquireTexture(width, height, d3d::kFormat9A8R8G8B8, kDeviceTextureRenderTarget, false)->Delete();
  // Asked again at the end, since the allocations above can reveal a device failure.
  return manager->GetStatus() == kD3D9StatusCreated;
}

// The caller owns the context, as mainContext_ does for the primary one; null means that memory
// ran out. The default targets are made second because they are built from the finished context.
PCRenderContext* PCRenderDevice::CreateRenderContext(uint32_t window, uint32_t width, uint32_t height, bool primary) {
  auto* context =
      new (std::nothrow) PCRenderContext(GetManager(), window, AtLeastOne(width), AtLeastOne(height), primary);
  if (context != nullptr) context->SetDefaultTargets(MakeContextTargets(this, *context));
  return context;
}

PCRenderContext* PCRenderDevice::GetCurrentContext() const {
  return currentContext_ != nullptr ? currentContext_ : mainContext_.get();
}

// The device's own size serves only as a fallback when there is no context.
uint32_t PCRenderDevice::GetWidth() const {
  uint32_t width = width_, height = height_;
  if (const PCRenderContext* context = GetCurrentContext()) context->GetSize(&width, &height);
  return width;
}

uint32_t PCRenderDevice::GetHeight() const {
  uint32_t width = width_, height = height_;
  if (const PCRenderContext* context = GetCurrentContext()) context->GetSize(&width, &height);
  return height;
}

// Prefers the context that was presented, while GetWidth and GetHeight ask the current one, so the
// two can differ when several contexts are in use.
void PCRenderDevice::GetContextSize(uint32_t* width, uint32_t* height) const {
  *width = width_;
  *height = height_;
  const PCRenderContext* context = presentedContext_ != nullptr ? presentedContext_ : mainContext_.get();
  if (context != nullptr) context->GetSize(width, height);
}

void PCRenderDevice::GetBackBufferSize(int32_t* width, int32_t* height) const {
  *width = static_cast<int32_t>(GetWidth());
  *height = static_cast<int32_t>(GetHeight());
}

// Present jobs are waited for because the context they use is about to change size.
void PCRenderDevice::Resize(uint32_t width, uint32_t height) {
  WaitForPresent();
  // The requested size is stored before the borderless override. A request for 800 x 600 with a
  // 1920 x 1080 fullscreen setting stores 800 x 600 but sizes the context and cache to 1920 x
  // 1080.
  width_ = width;
  height_ = height;
  const RenderDeviceSettings& settings = *GetManager()->GetSettings();
  if (IsBorderlessFullscreen(settings)) {
    width = settings.fullscreenWidth;
    height = settings.fullscreenHeight;
  }
  width = AtLeastOne(width);
  height = AtLeastOne(height);
  if (mainContext_ != nullptr) mainContext_->Resize(width, height);
  // Without a created device only the context changes; OnCreateDevice sizes the cache later.
  if (GetManager()->GetStatus() == kD3D9StatusCreated) ResizeBufferTextures(width, height);
}

void PCRenderDevice::WaitForPresent() { GetManager()->WaitForPresentJobs(); }

void PCRenderDevice::ReleaseBufferTextures() { bufferTextures_->Empty(); }

// Running out of this fixed-size heap is fatal, so callers do not handle a null block. Blocks must
// go back through FreeInternal, not the game heap.
void* PCRenderDevice::AllocInternal(uint32_t size) {
  void* block = internalHeap_->TryAlloc(size, kMemMisc);
  if (block == nullptr) FatalError("PCRenderDevice: Internal heap is out of memory!");
  return block;
}

void PCRenderDevice::FreeInternal(void* block) {
  if (block != nullptr) internalHeap_->Free(block);
}

LinearArena* PCRenderDevice::GetCurrentFrameArena() const {
  return IsInFrame() ? GetFrameArena() : GetSecondFrameArena();
}

// Null leaves the present light as it is. Within a frame each call takes a new block, so draws
// that already refer to the earlier one keep their light. If the frame memory is full, the
// device's own block is overwritten instead.
void PCRenderDevice::SetAmbientSH(const Vector4* coefficients) {
  if (coefficients == nullptr) return;
  float* block = ambientSH_;
  if (IsInFrame()) {
    // Frames keep their own block; the frame's end copies it back into the device's.
    if (auto* frameBlock = static_cast<float*>(AllocFrame(sizeof(ambientSH_), kAmbientTag))) block = frameBlock;
  }
  static_assert(sizeof(Vector4) == kSHCoefficientFloats * sizeof(float));
  // The nine vectors are read as one run of floats, which the assertion above makes valid by
  // ruling out padding in Vector4.
  BuildAmbientSHConstants(&coefficients[0].x, block);
  currentAmbient_ = block;
}

// Opens the frame and resets the per-frame state before checking the device, so that even a
// refused frame is in a state EndFrame can close. False tells the caller that nothing will be
// drawn.
bool PCRenderDevice::BeginFrame(float frameSeconds) {
  if (IsInFrame()) EndFrame();
  OpenFrame(frameSeconds);
  // The arena is known only once the frame is open, so the index pool and both buckets are pointed
  // at it here.
  GetCurrentIndexPool()->SetFrameAllocator(GetFrameArena());
  frameRecords_.Clear();
  frameScenes_ = PassBucket{};
  frameScenes_.arena = GetFrameArena();
  preDraw_ = PassBucket{};
  preDraw_.arena = GetFrameArena();
  sceneNumber_ = 0;
  terrainDraws_ = nullptr;
  // Fractions of a millisecond are cut: 0.0167 seconds adds 16.
  lightTimeMs_ += static_cast<uint32_t>(frameSeconds * kMillisecondsPerSecond);
  lightManager_->BeginFrame(GetFrameArena(), lightTimeMs_, true);
  // Lines held from a frame that never flushed them go with it.
  lineBatchCount_ = 0;
  lineBatchFlags_ = kNoLineBatch;
  // A refused frame stays open: its draws make nothing and the next BeginFrame ends it.
  frameSkipped_ = true;
  PCDeviceManager* manager = GetManager();
  if (manager->GetStatus() != 0 || manager->GetDevice() == nullptr) return false;
  PCRenderContext* context = GetCurrentContext();
  // After more than kMaxLostFrames lost frames this one is refused and the counter starts again,
  // so the next frame gets a new try.
  if (context != nullptr && context->GetLostFrames() > kMaxLostFrames) {
    context->SetLostFrames(0);
    return false;
  }
  frameSkipped_ = false;
  return true;
}

// Closes the open frame, and does nothing if there is none. Everything the frame made lives in its
// arena, so drawing has to finish before the pools and arenas move on.
bool PCRenderDevice::EndFrame() {
  if (!IsInFrame()) return false;
  // Covers a sub-frame that was opened but never ended.
  frameRecords_.Link();
  // Lines still batched become draws now; after RenderFrame they would be too late.
  FlushLines();
  // The block may lie in frame memory that will be reused, so the light is copied into the
  // device's own block to last into the next frame.
  if (currentAmbient_ != ambientSH_) std::memcpy(ambientSH_, currentAmbient_, sizeof(ambientSH_));
  currentAmbient_ = ambientSH_;
  // A skipped frame draws nothing, so its queued terrain is dropped unbuilt.
  if (!frameSkipped_) BuildQueuedTerrainDraws();
  terrainDraws_ = nullptr;
  // Drawn while the frame's records, lights and scenes are still in place.
  RenderFrame(frameSkipped_);
  lightManager_->EndFrame();
  CloseFrame(true);
  // Newest first; each is taken off the list before it lets its surface go.
  while (!frameSurfaces_.empty()) {
    IRenderSurface* surface = frameSurfaces_.back();
    frameSurfaces_.pop_back();
    surface->Discard();
  }
  // Both pools are told that their frame is over before poolFrame_ moves to the next pair; it
  // wraps to 0 at kFramesInFlight.
  GetCurrentVertexPool()->NextFrame();
  GetCurrentIndexPool()->NextFrame();
  poolFrame_ = (poolFrame_ + 1) % kFramesInFlight;
  SwapFrameArenas();
  // The shown records stay in the arena just swapped out, untouched until the next frame ends.
  frameRecords_.Swap();
  // The buckets still point into the arena swapped out above, so they are emptied.
  frameScenes_ = PassBucket{};
  preDraw_ = PassBucket{};
  RunEndOfFrameObjects();
  return true;
}

// Outside a frame no record is made, yet the result is true. It is also true when the frame memory
// is full, and the sub-frame then simply has no record.
bool PCRenderDevice::BeginSubFrame(const NormalizedRect* rect) {
  if (!IsInFrame()) return true;
  uint32_t width = 0;
  uint32_t height = 0;
  GetContextSize(&width, &height);
  const PCRenderContext* context = GetCurrentContext();
  // Without a context the record gets empty targets.
  const PCContextTargets targets = context != nullptr ? context->GetDefaultTargets() : PCContextTargets{};
  frameRecords_.Begin(*GetFrameArena(), rect, static_cast<int32_t>(width), static_cast<int32_t>(height),
                      targets.screen, targets.depth);
  return true;
}

bool PCRenderDevice::EndSubFrame() {
  frameRecords_.Link();
  return true;
}

// The surface is not owned in the usual way: EndFrame calls Discard on it unless
// RemoveFrameSurface takes it off first.
void PCRenderDevice::AddFrameSurface(IRenderSurface* surface) { frameSurfaces_.push_back(surface); }

// A surface that is not listed is ignored, so a call after EndFrame has already taken it off does
// nothing.
void PCRenderDevice::RemoveFrameSurface(IRenderSurface* surface) {
  const auto found = std::find(frameSurfaces_.begin(), frameSurfaces_.end(), surface);
  if (found != frameSurfaces_.end()) frameSurfaces_.erase(found);
}

void PCRenderDevice::SetBrightness(float brightness) { GetManager()->SetBrightness(brightness); }

// Only one device exists at a time: a second call returns it and ignores the arguments. Each
// failure after the manager was acquired releases it again, so a null result leaves no hold on it.
CommonRenderDevice* CreateD3D9CommonRenderDevice(uint32_t window, uint32_t width, uint32_t height) {
  if (g_pcRenderDevice != nullptr) return g_pcRenderDevice;
  const RenderDeviceSettings defaults;
  PCDeviceManager* manager = AcquirePCDeviceManager(defaults);
  if (manager == nullptr) return nullptr;
  // Settings are applied only if the manager has no Direct3D device yet; an existing one is used
  // as it is.
  if (manager->GetDevice() == nullptr && !manager->ApplySettings(window, defaults)) {
    ReleasePCDeviceManager();
    return nullptr;
  }
  auto* device = new (std::nothrow) PCRenderDevice(manager, window, width, height);
  if (device == nullptr) {
    ReleasePCDeviceManager();
    return nullptr;
  }
  g_pcRenderDevice = device;
  g_renderDevice = device;
  g_drawableInstall = new PCDrawableDeviceInstall(device);
  return device;
}

// Undoes the creation in reverse and does nothing without a device. The drawable install refers to
// the device, so it is deleted first.
void DestroyD3D9CommonRenderDevice() {
  if (g_pcRenderDevice == nullptr) return;
  delete g_drawableInstall;
  g_drawableInstall = nullptr;
  delete g_pcRenderDevice;
  // Cleared only after the destructor has run, so GetPCRenderDevice still returns the device
  // during its teardown.
  g_pcRenderDevice = nullptr;
  // After the device: its destructor still unlinks from the manager.
  ReleasePCDeviceManager();
}

PCRenderDevice* GetPCRenderDevice() { return g_pcRenderDevice; }

}  // namespace zyn
