#pragma once
// The render device every back end derives from: frame memory, the deferred release of
// back-end objects, the frame and scene flags, the render state block scenes copy, the pass
// table, the render-event callbacks and the small shared operations. Exactly one device exists;
// zyn::g_renderDevice names it (null until the back end has made it, or after a failure).
//
//   if (device->BeginFrame(seconds)) {                  // false: no usable device, skip
//     device->BeginScene(&view, color, depth, 0, 0, 0);
//     device->AddDrawable(drawable, passMask);
//     device->EndScene();
//     device->EndFrame();
//   }
//   resource->Release();   // a back-end object: destroyed at the start of frame N + 2
//
// Frame memory lives one frame: what AllocFrame hands out is never freed, only forgotten
// when the frame arena is rewound at the next frame start. The common state is not locked:
// the main thread writes it between BeginFrame and EndFrame.

#include <cstdint>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/device/DeviceRenderStates.h"
#include "engine/render/device/DeviceViewport.h"
#include "engine/render/device/ModelPassMasks.h"
#include "engine/render/device/RenderDevice.h"
#include "engine/render/device/RenderQuery.h"
#include "engine/render/device/RenderStateBlock.h"

namespace zyn {

class RenderExternalResource;
class RenderPassTable;
class RenderTargetBinding;
struct HeldObjectTable;
struct LodEntry;
struct MaterialParamBlock;
struct ScreenEffectDispatch;
struct ScreenEffectQuad;
struct PassBucket;

/// The back end's object that receives the visibility results of each view and every
/// drawable added to the device.
class RenderViewSink {
 public:
  virtual void ReceiveView(const void* array, uint32_t count, uintptr_t wordA, uintptr_t wordB, uint32_t limit,
                           uint32_t mirrorFlags) = 0;
  virtual void ReceiveDrawable(IRenderDrawable* drawable, bool added, int32_t index) = 0;

 protected:
  ~RenderViewSink() = default;
};

/// An instance with per-frame copies to commit when the next frame starts.
class PendingRenderInstance {
 public:
  /// Commits the instance's pending copies; `forced` commits even what could wait.
  virtual void CommitPending(bool forced) = 0;

  PendingRenderInstance* nextPending = nullptr;  ///< link in the device's pending list

 protected:
  ~PendingRenderInstance() = default;
};

/// What the device did since it was made: frames opened, scenes begun, drawables added and
/// back-end objects destroyed by the deferred release, with the refusals of its sound forms.
/// The pass a caller draws in now and what its callbacks are handed.
struct RenderPassContext {
  static constexpr int32_t kNoIndex = -1;
  int32_t pass = 0;
  bool flag = false;  ///< bit 0 of the caller's flags
  IRenderPassCallback* callbacks = nullptr;
  uint32_t value = 0;
  const void* data = nullptr;
  uint32_t secondValue = 0;
  int32_t index = kNoIndex;
};

struct RenderDeviceTotals {
  uint64_t scenes = 0;
  uint64_t drawables = 0;
  uint64_t released = 0;
  uint64_t frameAllocationsRefused = 0;
  uint64_t surfacesNotListed = 0;
  uint64_t modelInstances = 0;  ///< render model instances made
  uint64_t modelDrawables = 0;  ///< model drawables built from them
};

class CommonRenderDevice : public RenderDevice {
 public:
  static constexpr uint32_t kFrameArenaBytes = 10 * 1024 * 1024;
  static constexpr uint32_t kOutsideFrameArenaBytes = 0x60000;
  static constexpr uint32_t kFrameAlignment = kArenaStep;
  static constexpr uint32_t kMaxCascades = 4;
  static constexpr uint32_t kMaxRenderEventCallbacks = 8;
  static constexpr uint32_t kMaxSurfacesUsed = 128;
  static constexpr uint32_t kPassCount = 32;
  static constexpr uint32_t kDrawableTypeCount = 16;
  /// Pass-mask bit of the draws the view sink also receives.
  static constexpr uint32_t kViewSinkPassBit = 1u << 7;
  /// Flag bit BeginChildScene adds to its scene's flags.
  static constexpr uint32_t kChildSceneFlag = 1u << 3;
  /// Draw flag that keeps DrawVertices from adding its first vertex's view depth to the sort
  /// value.
  static constexpr uint32_t kFlagNoFirstVertexSort = 0x1000;

  CommonRenderDevice();
  ~CommonRenderDevice() override;
  CommonRenderDevice(const CommonRenderDevice&) = delete;
  CommonRenderDevice& operator=(const CommonRenderDevice&) = delete;

  bool IsInFrame() const override { return inFrame_; }
  bool IsDrawingFrame() const override { return drawingFrame_; }
  uint32_t GetFrameIndex() const override { return frameIndex_; }
  /// A number no other device of the process had: what code keeping state per device keys it
  /// by (a device made anew may take the address of one gone).
  uint32_t GetDeviceSerial() const { return deviceSerial_; }
  uint32_t GetTotalMilliseconds() const override { return totalMilliseconds_; }

  /// BeginScene with the child flag; the new scene is linked under the current one, which
  /// stays current.
  IRenderScene* BeginChildScene(const SceneViewDesc* view, IRenderSurface* colorTarget, IRenderSurface* depthTarget,
                                uintptr_t wordA, uintptr_t wordB, uint32_t flags) override;
  bool IsInScene() const override { return inScene_; }
  IRenderScene* GetCurrentScene() const override { return currentScene_; }
  IRenderSurface* GetSceneColorTarget() const override;
  IRenderSurface* GetSceneDepthTarget() const override;
  const SceneViewDesc* GetSceneViewData() const override;

  // The pass table's operations (CommonRenderDevicePasses.cpp).
  int32_t RegisterPass(uint32_t kind, uint32_t order, uint32_t sortMode, uint32_t functionSet) override;
  void UnregisterPass(int32_t passId) override;
  uint32_t GetPassOrder(int32_t passId) const override;
  void SetPassOrder(int32_t passId, uint32_t order) override;
  IRenderPassCallback* SetPassCallbacks(int32_t passId, IRenderPassCallback* callbacks) override;
  uint32_t RegisterDrawableType(const char* name) override;
  void UnregisterDrawableType(uint32_t typeId) override;
  void SetDrawFunction(uint32_t typeId, uint32_t functionSet, RenderDrawFunction function) override;
  RenderDrawFunction GetDrawFunction(uint32_t typeId, uint32_t functionSet) const override;
  void SetCompareFunction(uint32_t typeId, uint32_t functionSet, RenderCompareFunction function) override;
  RenderCompareFunction GetCompareFunction(uint32_t typeId, uint32_t functionSet) const override;
  void SetDrawUserData(uint32_t typeId, uint32_t functionSet, uintptr_t word) override;
  uintptr_t GetDrawUserData(uint32_t typeId, uint32_t functionSet) const override;
  uint32_t ExecuteRenderPasses(PassDrawableLists* lists, uint32_t passMask, float sortValue) override;
  /// Makes `pass` (with bit 0 of `flags`) the device's current pass state and keeps the
  /// callbacks and their arguments as the pass context the pass's callbacks are handed.
  void SetPassContext(int32_t pass, IRenderPassCallback* callbacks, uint32_t value, const void* data,
                      uint32_t secondValue, int32_t index, uint32_t flags);
  const RenderPassContext& GetPassContext() const { return passContext_; }
  /// The pass table (null until the passes are built in).
  RenderPassTable* GetPassTable() const { return passTable_; }

  /// The first free entry 0..7, or IRenderEventCallback::kNoHandle when all eight are used.
  int32_t RegisterRenderEventCallback(IRenderEventCallback* callback) override;
  /// Clears the entry; an index outside 0..7 changes nothing.
  void UnregisterRenderEventCallback(int32_t index) override;
  /// The callback of the entry; null for a free entry or an index outside 0..7.
  IRenderEventCallback* GetRenderEventCallback(int32_t index) const;

  /// All zeros without a current scene; else the point (w = 1) through the scene's view and
  /// projection: orthographic views give (x/2 + 1/2, 1/2 - y/2, z), perspective ones
  /// divide x and y by w and give w third.
  Vector4 ProjectToScreen(const Vector4& worldPoint) const override;
  DrawParams* CreateDrawParams(bool transient) override;
  void AddFogVolume(const FogVolume* volume, float weight) override;
  /// Into the current scene's lists (the first child's while mirroring), then the view sink.
  void AddDrawable(IRenderDrawable* drawable, uint32_t passMask) override;
  void SetBrightness(float) override {}

  RenderStateBlock* SetSceneTargets(IRenderSurface* colorTarget, IRenderSurface* depthTarget, uint32_t flags) override;
  RenderStateBlock* GetRenderState() override { return CurrentStateBlock(); }
  /// Forwards to the view sink, then keeps the enable flag and the mirror bit.
  void SetViewSubmission(bool enable, const void* array, uint32_t count, uintptr_t wordA, uintptr_t wordB,
                         uint32_t limit, uint32_t mirrorFlags) override;
  /// The passes model instances are kept out of (none until set).
  const ModelPassMasks& GetModelPassMasks() const { return modelPassMasks_; }
  void SetModelPassMasks(const ModelPassMasks& masks) { modelPassMasks_ = masks; }
  void SetLodBias(float bias) override { lodBias_ = bias; }
  float GetLodBias() const override { return lodBias_; }
  void SetGlobalFloatB(float value) override { globalFloatB_ = value; }
  float GetGlobalFloatB() const override { return globalFloatB_; }
  CapturedModel* CreateCapturedModel() override;
  void SetFogOverride(float start, float end, float red, float green, float blue, uint32_t enabled) override;
  /// The count clamped to 4, the distances made non-decreasing from 0 and those from the
  /// count on set to the last one used (0 for a count of 0).
  void SetShadowCascades(uint32_t count, const float* distances) override;
  /// Ignored unless first + count <= 16.
  void SetStateVectors(uint32_t firstRegister, uint32_t count, const Vector4* vectors) override;
  /// Ignored unless reg <= 15 and component <= 3.
  void SetStateVectorComponent(uint32_t reg, uint32_t component, float value) override;
  RenderStateBlock* SetStateVectorsFixed(const Vector4* vectors) override;
  /// An index outside 0..7 changes nothing.
  void SetStateWord(uint32_t index, uintptr_t word) override;
  /// The current scene's (or the device's default) ambient colour; its fourth component 0.
  void SetAmbientColour(float red, float green, float blue);
  /// The current scene's (or the default) three light vectors.
  void SetLightVectors(const Vector4& a, const Vector4& b, const Vector4& c);
  /// The state drawables change at their point of a pass (global textures, blend, stencil,
  /// colour write, clip planes and the screen effects' switches).
  DeviceRenderStates& GetRenderStates() { return renderStates_; }
  /// The back end takes what a render-state drawable changed (`RenderStateChange` bits) into
  /// its own state at the drawable's point of the pass; the common device only keeps them.
  virtual void ApplyRenderStates(uint32_t /*changes*/) {}
  /// Copies the source target's contents into the destination (the back end's copy).
  virtual void CopyRenderTarget(IRenderSurface* /*destination*/, IRenderSurface* /*source*/) {}
  /// Copies the source depth buffer's depth and stencil into the destination at once (the
  /// drawing side, at this point of a pass); false, nothing copied, where the back end keeps no
  /// depth copies or either buffer is not its own.
  virtual bool CopyDepthBuffer(IRenderSurface* /*destination*/, IRenderSurface* /*source*/) { return false; }
  /// Clears the depth of the depth target bound at this point of a pass to `depth` at once;
  /// nothing without one.
  virtual void ClearBoundDepth(float /*depth*/) {}
  /// The viewport as fractions of the current scene's target (of the back buffer outside a
  /// scene), kept in whole pixels of it, rounded to the nearest.
  /// Scenes begun afterwards into the frame's own target draw into it.
  virtual void SetViewport(const NormalizedRect& rect);
  const DeviceViewport& GetViewport() const { return viewport_; }
  /// Scenes begun afterwards draw into the whole target again.
  void ResetViewport() { viewport_ = DeviceViewport{}; }
  /// Closes what was queued since the last call into the frame. Drawables join their scene's
  /// pass lists as they are queued, so the common device has nothing left to link; a back end
  /// that gathers them apart links them here.
  virtual void LinkPendingDrawables() {}
  /// Queues a drawable the drawing side draws, on its own thread, before the frame's scenes
  /// (frame memory, building side): the start state of what the frame draws. False when the
  /// back end keeps no such list or the frame's memory is full.
  virtual bool QueuePreDraw(IRenderDrawable* /*drawable*/) { return false; }

  // The screen effects that draw with the device directly (ScreenEffectDraws.h), called at
  // their drawing point of a pass.
  /// The screen-effect shader library, made on first use and kept for the device's life;
  /// null on back ends without one.
  virtual ShaderLibrary* GetScreenEffectShaderLib() { return nullptr; }
  /// Draws the quad at once with the render states in force.
  virtual void DrawScreenEffectQuad(const ScreenEffectQuad& /*quad*/) {}
  /// Runs the dispatch at once; false where the back end has no such program.
  virtual bool DispatchScreenEffect(const ScreenEffectDispatch& /*dispatch*/) { return false; }
  /// Bokeh work target `which` (BokehWorkTarget) of that size, made on first use and kept
  /// (made again for another size); null where the back end has none.
  virtual IRenderSurface* GetBokehWorkTarget(uint32_t /*which*/, uint32_t /*width*/, uint32_t /*height*/) {
    return nullptr;
  }
  /// The feature level of the device's adapter (0x9100 ... 0xB000; 0 where it has none).
  virtual uint32_t GetFeatureLevel() const { return 0; }

  // Hardware queries (RenderQuery.h); the begin, end and result calls run on the drawing side.
  /// Makes a query of the kind; the result code, and the query (null unless it was made).
  virtual int32_t CreateQuery(uint32_t /*kind*/, uint32_t /*flags*/, RenderQuery** query) {
    *query = nullptr;
    return kRenderQueryUnsupported;
  }
  virtual void ReleaseQuery(RenderQuery* /*query*/) {}
  virtual void BeginQuery(RenderQuery* /*query*/) {}
  virtual void EndQuery(RenderQuery* /*query*/) {}
  /// Copies `size` bytes of the result without waiting; false while it is not ready.
  virtual bool GetQueryData(RenderQuery* /*query*/, void* /*data*/, uint32_t /*size*/, uint32_t /*flags*/) {
    return false;
  }
  /// The colour target the drawing side draws into at this point of a pass; null without one.
  virtual IRenderSurface* GetDrawingColorTarget() const { return nullptr; }

  void* AllocAligned(uint32_t size, uint32_t alignment, const char* name) override;
  void FreeAligned(void* pointer) override;
  /// `size` rounded up to 16 bytes of the frame arena; null, counted, when the arena has
  /// not that much left (callers skip what they could not place). The tag is not used.
  void* AllocFrame(uint32_t size, uint32_t tag) override;

  virtual void* AllocPersistent(uint32_t size);
  virtual void FreePersistent(void* pointer);
  virtual void* Identity(void* pointer) { return pointer; }
  virtual void Unused4(uintptr_t) {}

  // What the loading and the level waits ask of the back end.

  /// A byte flag of the open scene (or of the one being handed over); false without one.
  virtual bool IsSceneFlagged() const { return false; }
  /// True once the device has what a newly loaded level needs.
  virtual bool IsReadyAfterLoad() const { return true; }
  /// The device's step after a level has loaded.
  virtual void OnLevelLoaded() {}
  /// The object of a render resource of a section sub-type for `size` loaded bytes; null
  /// for kinds without one.
  virtual RenderResource* CreateRenderResource(uint32_t subType, uint32_t size) = 0;
  /// The block (4-byte aligned, low address) a material is built from.
  virtual void* AllocMaterialData(uint32_t size) = 0;
  virtual void FreeMaterialData(void* data) = 0;

  // What the passes ask of the back end.

  /// The state manager's binding of pass targets (IRenderTargetPassCallback).
  virtual RenderTargetBinding& GetTargetBinding() = 0;

  // Non-virtual operations.

  /// Draws `count` caller vertices (and, with `indices`, as many indices, each naming one of
  /// those vertices) through transient parameters and DrawVertices. `count` is what callers
  /// hold, so DrawVertices gets it as its vertex count and the whole primitives it makes
  /// under the flags' primitive kind as its primitive count: no setup reaches past the
  /// caller's vertices. A sort position, when given, is the point the draw is sorted by in
  /// place of its first vertex: its view depth in the current scene is added to the sort
  /// value. `block` may carry the marker bit. False when frame memory is full (nothing drawn).
  bool DrawImmediate(const Matrix& matrix, const Vector3* sortPosition, const VertexDecl* decl, const void* vertices,
                     const uint16_t* indices, uint32_t count, uint32_t flags, Material* material,
                     const MaterialParamBlock* block, float sortValue, uint32_t passMask,
                     const Matrix* secondMatrix);
  /// The whole primitives `vertexCount` vertices make under bits 16-17 of `flags`
  /// (a strip's count is its vertex count).
  static uint32_t PrimitiveCountForVertices(uint32_t flags, uint32_t vertexCount);

  /// The level-of-detail distance of a camera-space point: LodDistanceTransform of its
  /// length times the multiplier plus the offset and the device's bias, never below 0.
  float LodMetric(const Vector4& cameraPoint, float factor, float multiplier, float offset, uint8_t flags) const;
  /// The weight of each of `count` entries seen through `camera` (LodMetric distances); an
  /// entry out of its range zeroes its whole subtree. Counts that run past the array are cut
  /// at its end.
  void ComputeLodWeights(float* weights, const LodEntry* entries, uint32_t count, const Matrix& camera, float factor,
                         float multiplier, float offset, float topWeight) const;

  /// Commits the pending model and terrain instances' copies.
  void FlushPendingInstances(bool forced);
  void QueuePendingModelInstance(PendingRenderInstance* instance);
  void QueuePendingTerrainInstance(PendingRenderInstance* instance);
  /// True on the thread that owns the device's state now, while its busy word is 0.
  bool IsOwnerThread() const;
  void NotifyFrameBegin(float frameSeconds);
  void NotifyFrameEnd();
  /// The render event of a scene that has begun and is current.
  void RaiseRenderEvent(IRenderScene* scene);
  void NotifySceneEnd(IRenderScene* scene);
  /// Puts a released back-end object on the current release chain.
  void QueueRelease(RenderExternalResource* resource);
  /// Lists a surface used this frame; one past 128 is not listed (counted).
  void AddSurfaceUsed(IRenderSurface* surface);
  /// Discards each surface used this frame, in list order, and empties the list.
  void RunEndOfFrameObjects();
  uint32_t GetSurfacesUsedCount() const { return surfacesUsedCount_; }

  void SetViewSink(RenderViewSink* sink) { viewSink_ = sink; }
  void SetHeldObjects(HeldObjectTable* table) { heldObjects_ = table; }
  HeldObjectTable* GetHeldObjects() const { return heldObjects_; }
  uint32_t GetCascadeCount() const { return cascadeCount_; }
  const float* GetCascadeDistances() const { return cascadeDistances_; }
  bool ScenePassesEnabled() const { return scenePassesEnabled_; }
  bool MirrorsToChildScene() const { return mirrorToChildScene_; }
  float GetFrameSeconds() const { return frameSeconds_; }
  /// The arena of the frame being built, and the one a threaded back end swaps with it.
  LinearArena* GetFrameArena() const { return frameArena_; }
  LinearArena* GetSecondFrameArena() const { return secondFrameArena_; }
  LinearArena& GetOutsideFrameArena() { return outsideFrameArena_; }
  const RenderDeviceTotals& GetTotals() const { return totals_; }
  void CountModelInstance() { ++totals_.modelInstances; }
  void CountModelDrawables(uint32_t count) { totals_.modelDrawables += count; }

 protected:
  /// The common steps of a frame start: flags, arenas rewound, pending instances committed,
  /// the oldest releases destroyed, index and time advanced, listeners told.
  void OpenFrame(float frameSeconds);
  /// The common steps of a frame end: listeners told (unless asked not to), frame closed.
  void CloseFrame(bool notify);
  /// Makes a scene the back end created current, counted, listeners told.
  void OpenScene(IRenderScene* scene);
  /// Ends a scene: listeners told, each child ended first, then its parent made current.
  void CloseCurrentScene();
  /// Swaps the two frame arenas (a threaded back end taking a built frame over).
  void SwapFrameArenas();
  /// Destroys every object queued for release now: for a back end whose objects need what
  /// it destroys before the common device goes.
  void DestroyReleased();
  void SetDrawingFrame(bool drawing) { drawingFrame_ = drawing; }
  void SetDeviceThread(uint32_t threadId) { deviceThreadId_ = threadId; }
  void SetOwnerIsMainThread(bool mainThread) { ownerIsMainThread_ = mainThread; }
  /// Draws a pre-draw list in order through the pass table's default function set (a
  /// drawable without a function there draws itself).
  void DrawPreDrawList(const PassBucket& list) const;

 private:
  // The pass table is built in by the passes' own file.
  void InitPassTable();
  void ReleasePassTable();
  RenderStateBlock* CurrentStateBlock();
  void DestroyChain(RenderExternalResource* head);
  void LogFrameAllocationRefusals();

  LinearArena* frameArena_;
  LinearArena* secondFrameArena_;
  LinearArena outsideFrameArena_;
  float lodBias_ = 0.0f;
  ModelPassMasks modelPassMasks_;
  float globalFloatB_ = 1.0f;
  bool inFrame_ = false;
  bool frameOpening_ = false;
  bool drawingFrame_ = false;
  bool inScene_ = false;
  bool ownerIsMainThread_ = true;
  float frameSeconds_ = 0.0f;
  uint32_t totalMilliseconds_ = 0;
  uint32_t frameIndex_ = 0;
  uint32_t deviceSerial_ = 0;
  uint32_t cascadeCount_ = kMaxCascades;
  float cascadeDistances_[kMaxCascades] = {2000.0f, 4000.0f, 8000.0f, 16000.0f};
  HeldObjectTable* heldObjects_ = nullptr;
  IRenderScene* currentScene_ = nullptr;
  RenderViewSink* viewSink_ = nullptr;
  bool scenePassesEnabled_ = true;
  bool mirrorToChildScene_ = false;
  RenderStateBlock defaultState_;
  DeviceRenderStates renderStates_;
  DeviceViewport viewport_;
  // Released two frames ago, one frame ago, and this frame (head and last link).
  RenderExternalResource* releasedTwoFramesAgo_ = nullptr;
  RenderExternalResource* releasedOneFrameAgo_ = nullptr;
  RenderExternalResource* releasedThisFrame_ = nullptr;
  RenderExternalResource** releaseTail_ = &releasedThisFrame_;
  IRenderSurface* surfacesUsed_[kMaxSurfacesUsed] = {};
  uint32_t surfacesUsedCount_ = 0;
  RenderPassTable* passTable_ = nullptr;
  RenderPassContext passContext_;
  PendingRenderInstance* pendingModelInstances_ = nullptr;
  PendingRenderInstance* pendingTerrainInstances_ = nullptr;
  uint32_t mainThreadId_;
  uint32_t mainThreadBusy_ = 0;
  uint32_t deviceThreadId_ = UINT32_MAX;
  uint32_t deviceThreadBusy_ = 0;
  IRenderEventCallback* renderEventCallbacks_[kMaxRenderEventCallbacks] = {};
  uint32_t frameAllocationsRefusedThisFrame_ = 0;
  RenderDeviceTotals totals_;
};

/// The one render device; null until the back end has created it, and after a failure.
extern CommonRenderDevice* g_renderDevice;

}  // namespace zyn
