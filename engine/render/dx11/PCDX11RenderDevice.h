#pragma once
// The Direct3D 11 render device: the common device over the device manager's Direct3D 11
// device, with its own memory (a "RenderDevice" arena and a 1.25 MiB thread-safe heap), the
// static buffer pools, the main render context, and two device threads that build and draw
// frames by the threading mode chosen from "MultiCoreFlushMode".
//
//   zyn::CommonRenderDevice* device = zyn::PCDX11RenderDevice::Create(window, 1280, 720);
//   if (device->BeginFrame(seconds)) {   // waits until the previous frame was taken over
//     ...                                // sub-frames, scenes and draws
//     device->EndFrame();                // builds and draws inline or on the device threads
//   }
//
// Frame protocol: a frame slot semaphore (two slots) keeps at most two frames between
// BeginFrame and the end of their drawing; the frame-taken event keeps the main thread from
// opening frame N+1 before the render side has taken frame N over (the two frame arenas
// are swapped then); the pending-work count with the device manager's idle event covers
// every frame and swap-chain request from its queueing until it is done.

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/core/memory/LinearArena.h"
#include "engine/core/memory/ThreadSafeMemHeapAllocator.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/ScreenEffectDraws.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderTargetPassCallback.h"
#include "engine/render/dx11/PCDX11DeferredUpdate.h"
#include "engine/render/dx11/PCDX11InternalResource.h"
#include "engine/render/dx11/PCDX11Pool.h"
#include "engine/render/dx11/PCDX11RequestQueue.h"
#include "engine/render/dx11/draws/ImmediateLineBatch.h"
#include "engine/render/dx11/draws/PCDX11BuiltInFormats.h"
#include "engine/render/dx11/frame/PCDX11FogScenes.h"
#include "engine/render/dx11/lights/PCDX11FrameLights.h"
#include "engine/render/dx11/PCDX11SimpleBuffers.h"
#include "engine/render/dx11/PCDX11StaticPool.h"
#include "engine/render/dx11/constants/PCDX11BufferPool.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/models/PCDX11ModelInstancing.h"
#include "engine/render/dx11/terrain/PCDX11TerrainDraws.h"
#include "engine/render/dx11/textures/PCDX11DefaultTextures.h"
#include "platform/threads/CriticalSection.h"
#include "platform/threads/Event.h"
#include "platform/threads/Semaphore.h"
#include "platform/threads/Thread.h"

namespace platform::d3d {
class Shader;
}

namespace zyn {

class PCDX11BaseTexture;
class PCDX11DefaultRenderTarget;
class PCDX11DeviceManager;
struct DrawParamBlock;
struct RenderStateBlock;
struct PCDX11QueuedDraw;
struct PCDX11TerrainDrawRequest;
class PCDX11TerrainDrawBuilder;
class PCDX11DrawableDeviceInstall;
class PCDX11LightDataTexture;
class PCDX11HairData;
class PCDX11LightManager;
class PCDX11RenderContext;
class PCDX11Scene;
class PCDX11ShaderLib;
class RenderBufferHeap;
class StreamDeclCache;

/// What the device did since it was made, for the closing render line and tests.
struct PCDX11DeviceCounts {
  uint32_t framesRendered = 0;
  uint32_t framesPresented = 0;
  uint32_t buildRequests = 0;
  uint32_t drawRequests = 0;
  uint32_t swapChainRequests = 0;
};

/// What the drawn frames drew, summed over them (written by the drawing side).
struct PCDX11DrawTotals {
  uint64_t drawables = 0;  ///< every drawable of the passes that ran
  uint64_t models = 0;     ///< of them, by drawable type
  uint64_t terrain = 0;
  uint64_t primitives = 0;
  uint64_t passesRun = 0;
  uint64_t shadowMaps = 0;  ///< maps placed in the shadow atlas
  uint64_t lights = 0;      ///< light draw records
  uint64_t atlasRetries = 0;
  uint64_t screenEffectQuads = 0;       ///< the screen effects' quads drawn
  uint64_t screenEffectDispatches = 0;  ///< and their compute programs run
};

/// One sub-frame of a frame being built: its rectangle in pixels of the current context and
/// the scenes it draws, in the order they ended.
struct PCDX11SubFrame {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  bool wholeBuffer;
  PCDX11SubFrame* next;
  PassBucket scenes;
  /// A scene without targets of its own was begun in it.
  bool hasUntargetedScene;
};

/// The device's letterbox option and the view rectangle {x0, x1, ya, yb} in pixels.
struct PCDX11Letterbox {
  bool on = false;
  float rect[4] = {};
};

/// A sub-frame's shadow views and the light records they were made from (drawing side).
struct PCDX11ShadowViews;

class PCDX11RenderDevice final : public PCDX11InternalResource,
                                 public CommonRenderDevice,
                                 private IImmediateBatchSink {
 public:
  static constexpr uint32_t kDeviceArenaBytes = 0x80000;
  static constexpr uint32_t kInternalHeapBytes = 0x140000;
  static constexpr uint32_t kInternalHeapAlignment = 16;
  static constexpr uint32_t kStaticPoolPageBytes = 0xA00000;
  static constexpr int32_t kFrameSlots = 2;
  static constexpr int32_t kDrawWakeMaximum = 1024;
  static constexpr size_t kThreadStackBytes = 0x20000;
  static constexpr uint32_t kNoDrawingThread = 0;
  /// Quads the quad index data covers, and its two index lists' length.
  static constexpr uint32_t kQuadCount = 1000;
  static constexpr uint32_t kQuadIndexCount = 12000;
  /// The full-screen quads: four corners of three floats, and four vertices of 32 bytes.
  static constexpr uint32_t kQuadCorners = 4;
  static constexpr uint32_t kQuadCornerStride = 12;
  static constexpr uint32_t kDynamicQuadStride = 32;
  /// The modes of FullScreenCopy.
  static constexpr uint32_t kCopyColour = 0;
  static constexpr uint32_t kCopyDepth = 1;
  static constexpr uint32_t kCopyDepthResolve = 2;
  static constexpr uint32_t kCopyStencil = 3;

  /// Acquires the device manager (initialising it for the window when it is not), makes the
  /// device and stores it as g_renderDevice; null when the manager cannot be had or set up.
  /// `logicalProcessors` 0 counts the machine's for the automatic threading mode.
  static CommonRenderDevice* Create(uint32_t window, int32_t width, int32_t height, uint32_t logicalProcessors = 0);
  /// Destroys a device Create made and drops its device manager reference.
  static void Destroy(CommonRenderDevice* device);

  /// Width and height below 1 become 1. The threading mode is fixed here for the device's life.
  PCDX11RenderDevice(PCDX11DeviceManager* manager, uint32_t window, int32_t width, int32_t height,
                     uint32_t logicalProcessors);
  /// Waits for the frames in flight, ends the build thread, then the draw thread.
  ~PCDX11RenderDevice() override;

  // As a listed resource of the device manager.
  bool OnCreateDevice() override;
  void OnDestroyDevice() override;
  void OnSettingsChanged() override;

  // Render contexts.
  PCDX11RenderContext* CreateRenderContext(uint32_t window, int32_t width, int32_t height, bool main);
  PCDX11RenderContext* GetMainContext() const { return mainContext_; }
  /// The bound context, else the main one.
  PCDX11RenderContext* GetCurrentContext() const;
  PCDX11RenderContext* GetBoundContext() const { return boundContext_; }
  /// Binds a context (null: the main one); ignored while a frame is open.
  void SetCurrentContext(PCDX11RenderContext* context);
  int32_t GetContextWidth() const;
  int32_t GetContextHeight() const;
  /// The window's new client size (0 or below becomes 1): the main context's buffers follow.
  void Resize(int32_t width, int32_t height);
  int32_t GetWindowWidth() const { return windowWidth_; }
  int32_t GetWindowHeight() const { return windowHeight_; }
  /// True when the manager's ring of asynchronous creations is empty.
  bool IsAsyncCreateQueueEmpty() const;

  // Frames (the common device's operations).
  bool IsOutsideFrame() const override { return !IsInFrame(); }
  /// Waits for the previous frame's take-over and a frame slot; false (the frame left open,
  /// closed by the next call) while the manager has no Direct3D device.
  bool BeginFrame(float frameSeconds) override;
  /// Hands the frame to the render side by the threading mode.
  bool EndFrame() override;
  bool BeginSubFrame(const NormalizedRect* rect) override;
  bool EndSubFrame() override;
  bool HasSubFrame() const override { return buildSubFrame_ != nullptr; }
  int32_t GetSubFrameWidth() const override;
  int32_t GetSubFrameHeight() const override;
  bool IsSubFrameWholeBuffer() const override;
  void GetBackBufferSize(int32_t* width, int32_t* height) const override;
  void GetWindowSize(int32_t* width, int32_t* height) const override;
  void SetBrightness(float brightness) override;
  void* AllocPersistent(uint32_t size) override;
  void FreePersistent(void* pointer) override;

  // The device threads and their requests.
  /// Creates or resizes the context's swap chain on the thread that owns device work, and
  /// returns when it is done.
  void RunSwapChainRequest(PCDX11RenderContext* context, bool create);
  /// Waits until no frame or request is in flight.
  void WaitForIdle();
  void AddPendingWork();
  void FinishPendingWork();
  /// The second stage of a frame: completes the built sub-frames, then draws or hands over.
  void BuildScenes();
  /// Takes the frame over, presents the main context, frees the frame's slot and ends the
  /// frame's pending work.
  void RenderFrame(bool draw);

  /// Queues the update once: for the frame being drawn when the caller is drawing it, else
  /// for the frame being built.
  void QueueDeferredUpdate(PCDX11DeferredUpdate* update);
  /// Takes a queued update out (nothing when it is not queued); for its owner's destructor.
  void CancelDeferredUpdate(PCDX11DeferredUpdate* update);

  int32_t GetThreadMode() const { return threadMode_; }
  int32_t GetRequestedThreadMode() const { return requestedThreadMode_; }
  /// True while BuildScenes runs.
  bool IsBuildingFrame() const { return buildingFrame_.load(std::memory_order_acquire); }
  /// The counts, read while the device is idle.
  PCDX11DeviceCounts GetCounts() const;
  ThreadSafeMemHeapAllocator& GetInternalHeap() { return *internalHeap_; }
  LinearArena& GetDeviceArena() { return deviceArena_; }
  PCDX11Pool* GetDynamicVertexPool() const { return dynamicVertexPool_.get(); }
  PCDX11Pool* GetDynamicIndexPool() const { return dynamicIndexPool_.get(); }
  /// The buffers of per-draw constant buffers, recycled at the end of every drawn frame.
  PCDX11BufferPool* GetConstantBufferPool() const { return constantBufferPool_.get(); }
  /// The stream declarations, kept until the device goes.
  StreamDeclCache* GetStreamDeclCache() const { return streamDecls_.get(); }
  /// The device memory render textures borrow frame by frame.
  RenderBufferHeap* GetRenderBufferHeap() const { return renderBuffers_.get(); }
  PCDX11StaticPool* GetStaticVertexPool() const { return staticVertexPool_.get(); }
  PCDX11StaticPool* GetStaticIndexPool() const { return staticIndexPool_.get(); }
  PCDX11SimpleStaticVertexBuffer* GetFullScreenQuad() const { return fullScreenQuad_.get(); }
  PCDX11SimpleDynamicVertexBuffer* GetDynamicQuad() const { return dynamicQuad_.get(); }
  PCDX11SimpleStaticIndexBuffer* GetQuadIndexBuffer() const { return quadIndexBuffer_.get(); }
  /// Draws the rectangle (x0, y0)-(x1, y1) at once as a strip of four vertices of the dynamic
  /// quad buffer, each with the four values and the packed colour; nothing (logged) when the
  /// buffer cannot be mapped.
  void DrawQuadVertices(float x0, float y0, float x1, float y1, float p, float q, float r, float s, uint32_t argb);
  /// Draws `texture` (pixel slot 0) over the rectangle as DrawQuadVertices does, as a strip:
  /// depth function always with writes as asked, the blend word, no depth bias, the built-in
  /// screen-quad vertex shader and `pixelShader` (null: the default textured one), no
  /// tessellation.
  void DrawTexturedQuad(PCDX11BaseTexture* texture, float x0, float y0, float x1, float y1, float p, float q, float r,
                        float s, uint32_t argb, uint32_t blendWord, bool depthWrite, platform::d3d::Shader* pixelShader);
  /// Draws `source` over the whole bound target with the surface-copy shader of `mode`:
  /// kCopyColour, kCopyDepth and kCopyDepthResolve (depth written), kCopyStencil (the stencil
  /// written where the shader keeps a pixel for `value`, given at pixel constant slot 7). The
  /// depth copies draw over the whole depth range.
  void FullScreenCopy(uint32_t mode, PCDX11BaseTexture* source, float value);
  // The screen effects' own draws (draws/PCDX11ScreenEffectDraws.cpp).
  /// A lazy library over the built-in downsampling blob, made on first use; null without the
  /// built-in libraries.
  ShaderLibrary* GetScreenEffectShaderLib() override;
  /// Blend word, alpha reference and colour-write mask from the device's render states; no
  /// culling; the constants in a frame buffer bound in place of the register's for the draw.
  void DrawScreenEffectQuad(const ScreenEffectQuad& quad) override;
  uint32_t GetFeatureLevel() const override;
  // Occlusion queries on the device and its immediate context (PCDX11Queries.cpp).
  /// The device's result code; null when there is no device.
  int32_t CreateQuery(uint32_t kind, uint32_t flags, RenderQuery** query) override;
  void ReleaseQuery(RenderQuery* query) override;
  void BeginQuery(RenderQuery* query) override;
  void EndQuery(RenderQuery* query) override;
  bool GetQueryData(RenderQuery* query, void* data, uint32_t size, uint32_t flags) override;
  /// The state manager's bound colour target.
  IRenderSurface* GetDrawingColorTarget() const override;
  /// Between two of the device's depth buffers (PCDX11DepthBuffer::CopyFrom); false for
  /// another kind of surface or without an immediate context.
  bool CopyDepthBuffer(IRenderSurface* destination, IRenderSurface* source) override;
  /// Clears the state manager's bound depth view (depth only).
  void ClearBoundDepth(float depth) override;
  /// The bokeh compute programs of the built-in libraries (feature level 11.0 alone) over the
  /// inputs' shader views into the output's unordered-access view; false, with nothing run,
  /// without the program or an output view.
  bool DispatchScreenEffect(const ScreenEffectDispatch& dispatch) override;
  /// A kept target with unordered access of the work target's format.
  IRenderSurface* GetBokehWorkTarget(uint32_t which, uint32_t width, uint32_t height) override;
  /// One of the five one-texel textures made at construction.
  PCDX11Texture* GetDefaultTexture(PCDX11DefaultTexture which) const { return defaultTextures_->Get(which); }
  /// The lights' falloff rows, frame records, light sets and states, and the shadow atlas.
  PCDX11LightManager& GetLightManager() const { return *lightManager_; }
  /// The GPU objects every hair object shares.
  PCDX11HairData* GetHairData() const { return hairData_.get(); }
  /// The drawable type id "RenderModelDrawable" got at construction.
  uint32_t GetModelDrawableType() const { return modelDrawableType_; }
  /// The drawable type id "RenderTerrainDrawable" got at construction (the primitive
  /// drawable's is the next).
  uint32_t GetTerrainDrawableType() const { return terrainDrawableType_; }
  /// Pushes a queued lit terrain draw on this frame's list (main thread); `droppedLights`
  /// lights it had no room for are counted.
  void QueueTerrainDraw(PCDX11TerrainDrawRequest* request, uint32_t droppedLights);
  /// Turns the frame's queued terrain draws into drawables in their scenes (building side).
  void BuildQueuedTerrainDraws();
  /// What the queued terrain draws made since the device was made, read while it is idle.
  const TerrainDrawCounts& GetTerrainDrawCounts() const { return terrainCounts_; }
  uint32_t GetTerrainLightsDropped() const { return terrainLightsDropped_; }
  /// The sub-frames of the frame being drawn (handed over at the take-over).
  const PCDX11SubFrame* GetDrawSubFrames() const { return drawSubFrames_; }
  /// Queues a drawable that the frame draws before its first sub-frame's shadow atlas and
  /// scenes (building side, frame memory); false when the frame's memory is full.
  bool QueuePreDraw(IRenderDrawable* drawable) override;

  // Scenes as they are drawn (scene/PCDX11RenderDeviceScenes.cpp).
  /// The scene the drawing side draws now; null between scenes.
  PCDX11Scene* GetDrawingScene() const { return drawingScene_; }
  void SetDrawingScene(PCDX11Scene* scene) { drawingScene_ = scene; }
  /// The main pair the scenes draw into (the main context's scene targets) and the
  /// alternate pair (its super-sampled twins: the same objects at a scale of 1).
  IRenderSurface* GetMainColorTarget() const;
  IRenderSurface* GetMainDepthBuffer() const;
  IRenderSurface* GetAlternateColorTarget() const;
  IRenderSurface* GetAlternateDepthBuffer() const;
  const PCDX11Letterbox& GetLetterbox() const { return letterbox_; }
  void SetLetterbox(const PCDX11Letterbox& letterbox) { letterbox_ = letterbox; }
  /// Adds what a scene's executed passes drew to the frame totals.
  void CountSceneDraws(const PassDrawableLists& lists, uint32_t executedMask);
  PCDX11DrawTotals GetDrawTotals() const;
  /// The light-data texture: the lights' falloff rows, a cleared row 224, the scenes' fog rows.
  PCDX11LightDataTexture* GetLightDataTexture() const { return lightData_.get(); }
  /// Forwards the view's submission, and lists its lights and shadow lights for the frame
  /// being built: the drawing side makes their draw records before it uploads the light data.
  void SetViewSubmission(bool enable, const void* array, uint32_t count, uintptr_t wordA, uintptr_t wordB,
                         uint32_t limit, uint32_t mirrorFlags) override;
  /// The lights the frame being built lists so far, and the casters queued for them.
  const PCDX11FrameLights& GetBuildingFrameLights() const { return *buildLights_; }
  /// Queues a shadow caster that the building side made for a light's lists of the cascades;
  /// the drawing side adds it once the light's draw record is made. False when the frame's
  /// memory is full.
  bool QueueShadowCaster(PCDX11RenderLight* light, IRenderDrawable* drawable, uint32_t cascades);
  /// Set while a benchmark runs: spot maps keep their own resolution then.
  void SetBenchmarkRunning(bool running) { benchmarkRunning_ = running; }
  /// The frame constants of the frame being drawn, as uber buffer 2 holds them.
  static constexpr int32_t kFrameTimeRegister = 24;
  static constexpr int32_t kFrameFirstRegister = 0;
  static constexpr int32_t kAtlasConstantsRegister = 23;
  /// Has the draw functions bind every material afresh (counted).
  void InvalidateMaterialBinding();
  uint32_t GetMaterialBindingResets() const { return materialBindingResets_; }

  // The draw submission and resource creation of this device (PCDX11RenderDeviceDraws.cpp).
  /// A scene begun with the shadow-view flag is a directional light's view of the frame.
  IRenderScene* BeginScene(const SceneViewDesc* view, IRenderSurface* colorTarget, IRenderSurface* depthTarget,
                           uintptr_t wordA, uintptr_t wordB, uint32_t flags) override;
  /// Begins a shadow-view scene of `light`: a spot view for a light that does not shine
  /// along one direction (its terrain casts are the nodes whose masks hold it), else
  /// directional.
  IRenderScene* BeginShadowViewScene(const SceneViewDesc* view, IRenderSurface* colorTarget,
                                     IRenderSurface* depthTarget, PCDX11RenderLight* light, uint32_t flags);
  bool EndScene() override;
  /// Brings each texture published in the state words that asks for it up to date; the
  /// count updated.
  static uint32_t RefreshPublishedTextures(const RenderStateBlock& block);
  IRenderSurface* GetSubFrameColorTarget(bool renderingSide) const override;
  IRenderSurface* GetSubFrameDepthTarget(bool renderingSide) const override;
  void AddClear(uint32_t clearFlags, uint32_t passMask, float sortValue, const Vector4& color, float depth,
                uint32_t stencil) override;
  void AddSetRenderTarget(IRenderSurface* target, IRenderSurface* depthBuffer, uintptr_t ignored, uint32_t passMask,
                          float sortValue) override;
  void AddSetRenderTargets(IRenderSurface* target, int32_t x, int32_t y, int32_t width, int32_t height,
                           IRenderSurface* depthBuffer, uintptr_t ignored, uint32_t passMask,
                           float sortValue) override;
  void DrawScreenQuad(const Matrix* matrix, RenderTexture* texture, const void* vertices, uint32_t count,
                      uint32_t flags, float sortValue) override;
  void DrawIndexed(DrawParams* params, uint32_t firstIndex, uint32_t count, float sortValue) override;
  void DrawVertices(DrawParams* params, const void* vertices, const VertexDecl* decl, uint32_t vertexCount,
                    const uint16_t* indices, uint32_t primitiveCount, float sortValue) override;
  void DrawScreenQuadBuffers(const Matrix* matrix, RenderTexture* texture, RenderResource* vertexBuffer,
                             uint32_t firstVertex, RenderResource* indexBuffer, uint32_t count, uint32_t flags,
                             float sortValue) override;
  void DrawWithMatrixA(const Matrix* matrix, Material* material, const void* vertices, uint32_t count, uint32_t flags,
                       float sortValue, const MaterialParamBlock* params, uint32_t passMask) override;
  void DrawWithMatrixB(const Matrix* matrix, Material* material, const void* vertices, uint32_t count, uint32_t flags,
                       float sortValue, const MaterialParamBlock* params, uint32_t passMask) override;
  void DrawLines(const Matrix* matrix, const void* points, uint32_t lineCount, uint32_t flags,
                 float sortValue) override;
  void SetAmbientSH(const Vector4* coefficients) override;
  /// Blend word and lock, forced alpha source, colour-write masks and the clip-plane switch
  /// into the state manager; a stale cache has every material bound afresh
  /// (PCDX11RenderDeviceStates.cpp).
  void ApplyRenderStates(uint32_t changes) override;
  Material* CreateMaterial() override;
  RenderResource* CreateTexture() override;
  RenderResource* CreateProceduralTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t format,
                                          uint32_t flags) override;
  ShaderLibrary* CreateShaderLib(uint32_t size) override;
  RenderResource* CreateRenderModel(const void* data) override;
  RenderModelInstance* CreateRenderModelInstance(RenderResource* model) override;
  IRenderTerrain* CreateRenderTerrain(const void* data) override;
  IRenderTerrainInstance* CreateRenderTerrainInstance(IRenderTerrain* terrain) override;
  RenderResource* CreateRenderImage(const void* data) override;
  RenderResource* CreateWaterSurface(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e) override;
  LightResource* CreateLightResource(const void* data, uint32_t size) override;
  /// A light of the scene's light resource (the light data).
  IRenderLight* CreateRenderLight(const void* lightData) override;
  /// Frame memory of the frame the calling side works on: the drawing side's comes from the
  /// frame it draws, whose arena the building side leaves alone until that frame is done.
  void* AllocFrame(uint32_t size, uint32_t tag) override;
  RenderResource* CreateMatrixState() override;
  RenderResource* CreateVertexBuffer(uint32_t count, uint32_t stride, uint32_t flags) override;
  RenderResource* CreateIndexBuffer(uint32_t count, uint32_t flags) override;
  IRenderSurface* CreateRenderTarget(uint32_t width, uint32_t height, uint32_t flags, uint32_t format) override;
  IRenderSurface* CreateDepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format) override;
  void* GetPlatformDevice() override;
  RenderResource* CreateRenderResource(uint32_t subType, uint32_t size) override;
  void* AllocMaterialData(uint32_t size) override;
  void FreeMaterialData(void* data) override;
  RenderTargetBinding& GetTargetBinding() override { return targetBinding_; }
  /// The line width the Flash UI renderer sets before drawing lines; screen-quad lines carry it.
  void SetLineParameter(float value) { lineParameter_ = value; }
  /// The first built-in vertex format (position, colour, two texture coordinates; 32 bytes),
  /// the one screen quads and the immediate batch are drawn with.
  const VertexDecl* GetScreenQuadFormat() const { return builtInFormats_.Get(kFormatScreenQuad); }

 private:
  /// Pass targets bound through the state manager.
  class StateManagerTargets final : public RenderTargetBinding {
   public:
    explicit StateManagerTargets(PCDX11RenderDevice* device) : device_(device) {}
    void BindTargets(IRenderSurface* colorTarget, IRenderSurface* depthBuffer) override;
    void InvalidateMaterialBinding() override { device_->InvalidateMaterialBinding(); }

   private:
    PCDX11RenderDevice* device_;
  };

  /// Begins a scene; a shadow-view scene is kept as `shadowLight`'s view of the frame.
  IRenderScene* BeginSceneOfLight(const SceneViewDesc* view, IRenderSurface* colorTarget, IRenderSurface* depthTarget,
                                  uintptr_t wordA, uintptr_t wordB, uint32_t flags, PCDX11RenderLight* shadowLight);
  static uint32_t BuildThreadMain(void* device);
  static uint32_t DrawThreadMain(void* device);
  /// Serves one popped request on a device thread; false for the exit request.
  bool ServeRequest(int32_t request, int32_t ownFrameRequest);
  void ServeSwapChainRequest(int32_t request);
  void StartThreads();
  void StopThreads();
  void TakeOverFrame();
  // The drawing steps of a frame (frame/PCDX11FrameDrawing.cpp and its neighbours).
  void DrawFrame();
  void WriteFrameConstants();
  void UploadLightData();
  /// The draw records of the lights the drawn frame lists, as the frame's bottom light level.
  void MakeFrameLightRecords();
  void DrawSubFrameScenes(const PCDX11SubFrame& subFrame);
  /// Draws the taken-over pre-draw list through the pass table and empties it.
  void RunPreDrawList();
  void DrawShadowAtlas();
  void ResolveMono();
  void ResolveStereo(bool firstEye);
  void CopyEyeImage(bool firstEye, uint32_t x, uint32_t y, uint32_t boxWidth, uint32_t boxHeight);
  /// Binds the screen-quad vertex shader and `pixelShader` and draws the rectangle as a strip
  /// (DrawQuadVertices).
  void DrawQuadWithShaders(platform::d3d::Shader* pixelShader, float x0, float y0, float x1, float y1, float p,
                           float q, float r, float s, uint32_t argb);
  /// Draws the scene colour over the back buffer with entry `entry` of a built-in pixel
  /// library (-1: the default pixel shader), the brightness constants when asked.
  void DrawToBackBuffer(int32_t librarySlot, uint32_t entry, uint32_t blendWord, bool brightness);
  void ReleaseDeviceBuffers();
  /// The shadow atlas the settings ask for, made again on every device or settings change.
  void CreateShadowAtlas();
  void RunDeferredUpdates();
  void QueueDrawRequest(int32_t request);
  void QueueBuildRequest(int32_t request);
  // Queued draws (draws/PCDX11RenderDeviceSubmission.cpp).
  Material* DrawMaterial(const DrawParamBlock& block) const;
  /// The parameters' passes within the material's for the draw's sort value.
  uint32_t DrawPasses(const DrawParams& params, const DrawParamBlock& block, Material* material, float sortValue,
                      bool scenePasses) const;
  void QueueVertices(DrawParams* params, const void* vertices, const VertexDecl* decl, uint32_t vertexCount,
                     const uint16_t* indices, uint32_t primitiveCount, float sortValue, bool scenePasses);
  void QueuePrimitive(const PCDX11QueuedDraw& draw, uint32_t passMask);
  const PCDX11SubFrame* OwnSideSubFrame() const;

  StateManagerTargets targetBinding_{this};
  PCDX11Scene* drawingScene_ = nullptr;
  PCDX11Letterbox letterbox_;
  uint32_t materialBindingResets_ = 0;
  uint32_t sceneNumber_ = 0;
  /// The immediate batch draws as a screen quad of lines.
  void DrawBatch(const Matrix& matrix, const BatchVertex* vertices, uint32_t primitives, uint32_t flags,
                 float sortValue) override;
  ImmediateLineBatch lineBatch_{this};
  uint32_t window_;
  int32_t windowWidth_;
  int32_t windowHeight_;
  int32_t requestedThreadMode_;
  int32_t threadMode_;
  LinearArena deviceArena_;
  void* internalHeapBlock_;
  std::unique_ptr<ThreadSafeMemHeapAllocator> internalHeap_;
  /// Instance drawables draw through the process device (made by Create).
  std::unique_ptr<PCDX11DrawableDeviceInstall> drawableInstall_;
  std::unique_ptr<PCDX11Pool> dynamicVertexPool_;
  std::unique_ptr<PCDX11Pool> dynamicIndexPool_;
  std::unique_ptr<PCDX11BufferPool> constantBufferPool_;
  std::unique_ptr<StreamDeclCache> streamDecls_;
  std::unique_ptr<RenderBufferHeap> renderBuffers_;
  std::unique_ptr<PCDX11StaticPool> staticVertexPool_;
  std::unique_ptr<PCDX11StaticPool> staticIndexPool_;
  std::unique_ptr<PCDX11DefaultTextures> defaultTextures_;
  std::unique_ptr<PCDX11LightManager> lightManager_;
  std::unique_ptr<PCDX11HairData> hairData_;
  std::unique_ptr<PCDX11LightDataTexture> lightData_;
  std::unique_ptr<PCDX11ShadowViews> shadowViews_;
  bool benchmarkRunning_ = false;
  // Written by the drawing side only; read while the device is idle.
  PCDX11DrawTotals drawTotals_;
  uint16_t* quadIndices_;  // game heap
  uint32_t modelDrawableType_ = 0;
  uint32_t terrainDrawableType_ = 0;
  // The frame's queued lit terrain draws (frame memory), pushed by the main thread and taken
  // by BuildScenes, which runs while the main thread waits for the frame's take-over.
  PCDX11TerrainDrawRequest* queuedTerrainDraws_ = nullptr;
  std::unique_ptr<PCDX11TerrainDrawBuilder> terrainBuilder_;
  TerrainDrawCounts terrainCounts_;
  uint32_t terrainLightsDropped_ = 0;
  PCDX11ModelInstancing modelInstancing_{GetManager()};
  float lineParameter_ = 0.0f;
  PCDX11BuiltInFormats builtInFormats_;
  std::unique_ptr<PCDX11ShaderLib> screenEffectLib_;
  std::unique_ptr<PCDX11DefaultRenderTarget> bokehWorkTargets_[kBokehWorkTargets];
  std::unique_ptr<PCDX11SimpleStaticVertexBuffer> fullScreenQuad_;
  std::unique_ptr<PCDX11SimpleDynamicVertexBuffer> dynamicQuad_;
  std::unique_ptr<PCDX11SimpleStaticIndexBuffer> quadIndexBuffer_;
  PCDX11RenderContext* mainContext_ = nullptr;
  PCDX11RenderContext* boundContext_ = nullptr;
  // The context of the one swap-chain request in flight: written before the serving thread
  // is woken, read after it popped the request (the wake orders the two).
  PCDX11RenderContext* swapChainRequestContext_ = nullptr;
  PCDX11SubFrame* buildSubFrame_ = nullptr;
  PCDX11SubFrame* firstSubFrame_ = nullptr;
  PCDX11SubFrame* lastSubFrame_ = nullptr;
  PCDX11SubFrame* drawSubFrames_ = nullptr;
  // The pre-draw lists of the frame being built and of the one being drawn.
  PassBucket buildPreDraw_;
  PassBucket drawPreDraw_;
  // The lights of the frame being built and of the one being drawn.
  std::unique_ptr<PCDX11FrameLights> buildLights_ = std::make_unique<PCDX11FrameLights>();
  std::unique_ptr<PCDX11FrameLights> drawLights_ = std::make_unique<PCDX11FrameLights>();
  // The fog scenes of the frame being built and of the one being drawn.
  PCDX11FogScenes buildFog_;
  PCDX11FogScenes drawFog_;
  // The drawn frame's times, taken over with it.
  float drawFrameSeconds_ = 0.0f;
  uint32_t drawTotalMilliseconds_ = 0;
  bool frameLeftOpen_ = false;  // a BeginFrame that found no device
  // What the materials this device makes fall back to and make their constants with.
  PCDX11MaterialHost materialHost_;

  // Updates queued while building (moved to the frame's at EndFrame) and those the next
  // take-over runs; under updateLock_.
  platform::CriticalSection updateLock_;
  PCDX11DeferredUpdate* pendingUpdates_ = nullptr;
  PCDX11DeferredUpdate* frameUpdates_ = nullptr;
  PCDX11DeferredUpdate* runningUpdates_ = nullptr;  // taken by the take-over, not yet run
  platform::CriticalSection pendingLock_;
  int32_t pendingWork_ = 0;  // under pendingLock_
  platform::Semaphore frameSlots_{kFrameSlots, kFrameSlots};
  platform::Event frameTakenEvent_{platform::EventReset::Auto, true};
  PCDX11RequestQueue buildQueue_;
  platform::Event buildWakeEvent_{platform::EventReset::Auto, false};
  platform::Thread buildThread_;
  PCDX11RequestQueue drawQueue_;
  platform::Semaphore drawWakeSemaphore_{0, kDrawWakeMaximum};
  platform::Thread drawThread_;
  std::atomic<bool> buildingFrame_{false};
  // The thread inside RenderFrame (the drawing side's sub-frames are its), else none.
  std::atomic<uint32_t> drawingThread_{kNoDrawingThread};
  // Written on whichever thread draws; read by the main thread while the device is idle.
  std::atomic<uint32_t> framesRendered_{0};
  std::atomic<uint32_t> framesPresented_{0};
  std::atomic<uint32_t> swapChainRequests_{0};
  std::atomic<uint32_t> buildRequests_{0};
  std::atomic<uint32_t> drawRequests_{0};
};

}  // namespace zyn
