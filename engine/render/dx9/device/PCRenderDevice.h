#pragma once
// The Direct3D 9 render device: the common device over the device manager's Direct3D 9
// device, with its own memory (a "RenderDevice" arena and a 1.25 MiB thread-safe internal
// heap), the render contexts, the per-frame vertex and index pools of its double buffer, the
// built-in textures and vertex formats, the ambient spherical-harmonics block, the matrix
// states and the buffer-texture cache its targets and depth buffers take surfaces from.
//
//   zyn::CommonRenderDevice* device = zyn::CreateD3D9CommonRenderDevice(window, 1280, 720);
//   zyn::PCRenderDevice* d3d9 = zyn::GetPCRenderDevice();
//   d3d9->Resize(1600, 900);             // the window's new client size
//   d3d9->WaitForPresent();              // every present job has finished
//   zyn::DestroyD3D9CommonRenderDevice();
//
// The device is one of the manager's device-dependent resources: it is listed before its
// contexts, pools and textures, so a device creation reaches it first. Resources are made on
// the main thread; the internal heap is locked, so present jobs may use it too.

#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/core/memory/ThreadSafeMemHeapAllocator.h"
#include "engine/instance/drawing/StencilState.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/dx9/PCAmbientSH.h"
#include "engine/render/dx9/PCInternalResource.h"
#include "engine/render/dx9/PCStateManager.h"
#include "engine/render/dx9/device/PCFrameDrawables.h"
#include "engine/render/dx9/device/PCFrameRecords.h"
#include "engine/render/dx9/device/PCShaderWarmUp.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/dx9/drawables/PCImmediateDraws.h"
#include "engine/render/dx9/models/PCModelSubmission.h"
#include "engine/render/dx9/scene/PCLetterbox.h"
#include "engine/render/passes/RenderTargetPassCallback.h"
#include "platform/threads/Event.h"

namespace zyn {

class PCBufferTextureCache;
struct PCBatchRecord;
class PCDefaultRenderTarget;
class PCDeviceMaterials;
class PCPassScene;
class PCDeviceManager;
class PCIndexPool;
class PCLightManager;
struct LightFrameRecord;
class PCMaterial;
class PCNormalPassHook;
class PCShaderLib;
class PCShaderTable;
class PCScene;
struct PCScreenQuad;
struct PCBoundTexture;
class PCShadowTiles;
class PCMatrixState;
class PCRenderContext;
class PCStaticIndexBuffer;
class PCStreamDecl;
class PCStreamDeclCache;
class PCTexture;
struct PCTerrainDrawRequest;
class PCVertexBufferMemPool;
class PCVertexShader;
class VertexDecl;

/// The built-in textures, in the order the device makes them.
enum class PCBuiltInTexture : uint8_t { White, Black, Grey, ColouredCube, WhiteCube, Count };
/// The built-in vertex formats: (position, colour, two texture coordinates), (four-float
/// position, colour), (position, texture coordinate, normal), (position, colour, texture
/// coordinate, normal) with a stride of 48.
constexpr uint32_t kBuiltInVertexFormats = 4;
/// Those of them that get a Direct3D 9 declaration.
constexpr uint32_t kBuiltInDeclarations = 2;

/// The drawable types the device registers: model drawables, terrain drawables and batches.
struct PCDrawableTypes {
  uint32_t model = 0;
  uint32_t terrain = 0;
  uint32_t batch = 0;
};

/// What the device made since it was created, for the closing render line and tests.
struct PCRenderDeviceCounts {
  uint32_t textures = 0;
  uint32_t proceduralTextures = 0;
  uint32_t vertexBuffers = 0;
  uint32_t indexBuffers = 0;
  uint32_t renderTargets = 0;
  uint32_t depthBuffers = 0;
  uint32_t framesDrawn = 0;  ///< frames whose scenes were drawn
  uint32_t scenesDrawn = 0;
  uint64_t passesDrawn = 0;  ///< render passes the scenes executed
  uint64_t screenEffectQuads = 0;  ///< quads the screen effects drew with the device
  uint64_t terrainDrawables = 0;  ///< drawables the queued lit terrain draws made
  uint64_t terrainLightsDropped = 0;  ///< lights past a lit terrain draw's room
};

class PCRenderDevice final : public PCInternalResource, public CommonRenderDevice {
 public:
  static constexpr uint32_t kDeviceArenaBytes = 0x80000;
  static constexpr uint32_t kInternalHeapBytes = 0x140000;
  static constexpr uint32_t kInternalHeapAlignment = 16;
  static constexpr uint32_t kFramesInFlight = 2;
  static constexpr float kMillisecondsPerSecond = 1000.0f;
  static constexpr uint32_t kTextBufferBytes = 260;
  /// Pixel shader register that receives the depth-decoding weights.
  static constexpr uint32_t kDepthDecodeRegister = 14;
  /// Global texture bindings of the grey and the black built-in textures.
  static constexpr uint32_t kGreyGlobalTexture = 6;
  static constexpr uint32_t kBlackGlobalTexture = 7;
  static constexpr uint32_t kGlobalTextures = 8;

  /// Width and height of 0 become 1. The manager must have been acquired by the caller.
  PCRenderDevice(PCDeviceManager* manager, uint32_t window, uint32_t width, uint32_t height);
  ~PCRenderDevice() override;

  // As a listed resource of the device manager.
  /// Sizes the main context and the buffer-texture cache, uploads the depth-decoding weights.
  bool OnCreateDevice() override;
  void OnReleaseDevice() override;
  /// Empties the buffer-texture cache.
  void OnLostDevice() override;

  // Render contexts.
  PCRenderContext* CreateRenderContext(uint32_t window, uint32_t width, uint32_t height, bool primary);
  PCRenderContext* GetMainContext() const { return mainContext_.get(); }
  /// The current context, else the main one.
  PCRenderContext* GetCurrentContext() const;
  /// The current context (may be null).
  PCRenderContext* GetActiveContext() const { return currentContext_; }
  void SetCurrentContext(PCRenderContext* context) { currentContext_ = context; }
  /// Of the current (or main) context.
  uint32_t GetWidth() const;
  uint32_t GetHeight() const;
  /// Of the context being presented, else the main one.
  void GetContextSize(uint32_t* width, uint32_t* height) const;
  /// The window's new client size: waits for the presents, then the main context and the
  /// buffer-texture cache follow (borderless full screen keeps the full-screen size).
  void Resize(uint32_t width, uint32_t height);
  /// Blocks until every present job has finished.
  void WaitForPresent();
  /// Empties the buffer-texture cache.
  void ReleaseBufferTextures();
  /// Builds the device's own shader tables (four vertex, five pixel) over copies of the
  /// built-in shader section's blobs, then the back end's built-in libraries and the default
  /// and error materials over them; false, with the reason and no tables, when the section
  /// is damaged or does not hold them.
  bool CreateBuiltInShaderTables(std::span<const uint8_t> section, std::string* reason);
  /// The screen-effect shader library over a copy of the section's downsampling table,
  /// made on first use; null until the built-in tables were made.
  ShaderLibrary* GetScreenEffectShaderLib() override;
  /// One quad of a screen-effect library program over pixels of the bound target (clip-space
  /// corners are taken to its pixels), constants at the quad's pixel register, culling off
  /// and the viewport's depth range 0..1 while it draws; the textures it binds are put back
  /// after. Nothing while the device is lost or without the library or the program.
  void DrawScreenEffectQuad(const ScreenEffectQuad& quad) override;
  /// The device's own tables, in the section's order (empty until made).
  const std::vector<std::unique_ptr<PCShaderTable>>& GetBuiltInShaderTables() const { return shaderTables_; }
  /// Shaders waiting to be drawn once before their first real draw (PCRenderDeviceWarmUp.cpp).
  PCShaderWarmUp& GetShaderWarmUp() { return shaderWarmUp_; }
  /// The settings' PrecreateShaders: requests are made and served only with it set.
  bool IsShaderWarmUpOn() const;
  /// The 16-byte (four-float position) declaration warm-up triangles are drawn with.
  PCStreamDecl* GetWarmUpDeclaration() const { return warmUpDeclaration_; }
  /// True when no vertex shader table is live.
  bool HasNoVertexShaderTables() const { return vertexShaderTables_ == 0; }
  void AddVertexShaderTable() { ++vertexShaderTables_; }
  void RemoveVertexShaderTable() { --vertexShaderTables_; }

  /// The scene the pass callbacks draw for; the least scene while none is drawn.
  PCPassScene& GetPassScene() const { return *passScene_; }
  /// Null goes back to the least scene.
  void SetPassScene(PCPassScene* scene);
  /// What the scene tells pass 12 of each model drawable; the least hook while none is set.
  PCNormalPassHook& GetNormalPassHook() const { return *normalPassHook_; }
  /// Null goes back to the least hook.
  void SetNormalPassHook(PCNormalPassHook* hook);
  /// The draw-immediate call images and other screen quads draw through: the device's own
  /// (DrawScreenQuad) unless another was set.
  PCImmediateDraws& GetImmediateDraws() const { return *immediateDraws_; }
  /// Null goes back to the device's own.
  void SetImmediateDraws(PCImmediateDraws* draws);
  /// The scene being drawn mirrors its winding (its drawables swap their cull modes).
  bool IsSceneMirrored() const { return sceneMirrored_; }
  void SetSceneMirrored(bool mirrored) { sceneMirrored_ = mirrored; }
  /// A scene's draw executed these passes (the mask it ran).
  void CountScenePasses(uint32_t executedMask) {
    counts_.passesDrawn += static_cast<uint64_t>(std::popcount(executedMask));
  }
  /// The letterbox scenes flagged for it draw (off until set).
  const PCLetterbox& GetLetterbox() const { return letterbox_; }
  void SetLetterbox(const PCLetterbox& letterbox) { letterbox_ = letterbox; }
  /// The drawable type ids the device registered at construction.
  const PCDrawableTypes& GetDrawableTypes() const { return drawableTypes_; }

  // Materials (PCRenderDeviceMaterials.cpp).
  /// The built-in libraries, default and error materials, the material state cache and the
  /// pass context the materials draw with.
  PCDeviceMaterials& GetMaterials() const { return *materials_; }
  /// The fallback vertex shader of the variant, the solid-colour pixel shader, pixel
  /// constant 5 = `colour`.
  void UseErrorShader(uint32_t variant, const Vector4& colour);
  /// The material state cache back to no pass with nothing cached.
  void ResetMaterialStateCache();

  /// The light manager: frame records, light sets, the light table and the shadow atlas.
  PCLightManager& GetLightManager() const { return *lightManager_; }
  /// What renders the shadow lights' atlas tiles for the light manager.
  PCShadowTiles& GetShadowTiles() const { return *shadowTiles_; }
  /// The passes lights keep lists of their own for (PCRenderDevicePasses.cpp): the shadow
  /// casters' pass 7 of the second order list.
  uint32_t GetLightPassMask() const;
  /// The light's own pass lists for the light passes of `viewPassMask`, made on first use in
  /// the frame's memory; a directional light's leave out pass 7, its casters going to its
  /// cascades' caster lists. Null when no light pass is left or the memory is full.
  PassDrawableLists* MakeLightPassLists(LightFrameRecord& record, uint32_t viewPassMask);

  // Memory.
  /// A block of the internal heap; its exhaustion is fatal.
  void* AllocInternal(uint32_t size);
  void FreeInternal(void* block);
  ThreadSafeMemHeapAllocator& GetInternalHeap() { return *internalHeap_; }
  LinearArena& GetDeviceArena() { return deviceArena_; }
  /// The arena of the frame being filled; the second one between frames.
  LinearArena* GetCurrentFrameArena() const;

  // Targets and depth buffers acquired in this frame, given back when it ends.
  void AddFrameSurface(IRenderSurface* surface);
  /// Nothing for a surface not listed.
  void RemoveFrameSurface(IRenderSurface* surface);
  size_t CountFrameSurfaces() const { return frameSurfaces_.size(); }

  // Lighting.
  /// The irradiance constants of nine coefficients (four floats each); between frames into a
  /// block of the frame arena that becomes current until the frame ends.
  void SetAmbientSH(const Vector4* coefficients) override;
  /// The view's lights (`array`, `count`) and shadow lights (pointer and count in the two
  /// words) join the light view of the scene being built, which gives it its light-table row
  /// and its shadow maps.
  void SetViewSubmission(bool enable, const void* array, uint32_t count, uintptr_t wordA, uintptr_t wordB,
                         uint32_t limit, uint32_t mirrorFlags) override;
  /// Blend, stencil and their locks, the forced alpha source, colour-write masks and the
  /// material mip bias into the state manager; a stale cache is forgotten
  /// (PCRenderDeviceStates.cpp).
  void ApplyRenderStates(uint32_t changes) override;
  const float* GetAmbientSHConstants() const { return currentAmbient_; }
  /// The same constants as the seven-register block drawables of lit materials upload.
  const Vector4* GetSharedConstantBlock() const { return reinterpret_cast<const Vector4*>(currentAmbient_); }
  void ProjectLightsToSH(const float* lights, uint32_t count, float ambient, float* out) const {
    zyn::ProjectLightsToSH(lights, count, ambient, out);
  }

  // What the device holds.
  PCBufferTextureCache* GetBufferTextureCache() const { return bufferTextures_.get(); }
  PCVertexBufferMemPool* GetVertexPool(uint32_t frame) const { return vertexPools_[frame % kFramesInFlight].get(); }
  PCIndexPool* GetIndexPool(uint32_t frame) const { return indexPools_[frame % kFramesInFlight].get(); }
  /// The pools of the frame being filled.
  PCVertexBufferMemPool* GetCurrentVertexPool() const { return GetVertexPool(poolFrame_); }
  PCIndexPool* GetCurrentIndexPool() const { return GetIndexPool(poolFrame_); }
  PCMatrixState* GetMatrixState(uint32_t frame) const { return matrixStates_[frame % kFramesInFlight]; }
  PCTexture* GetBuiltInTexture(PCBuiltInTexture which) const;
  /// The texture bound to a global slot (none for 4 and 5, and outside 0..7).
  PCTexture* GetGlobalTexture(uint32_t slot) const { return slot < kGlobalTextures ? globalTextures_[slot] : nullptr; }
  const VertexDecl* GetBuiltInFormat(uint32_t index) const { return builtInFormats_[index]; }
  PCStreamDecl* GetBuiltInDeclaration(uint32_t index) const { return builtInDeclarations_[index]; }
  PCStaticIndexBuffer* GetQuadIndexBuffer() const { return quadIndexBuffer_.get(); }
  PCStreamDeclCache* GetStreamDeclCache() const { return streamDecls_.get(); }
  uint32_t GetWindow() const { return window_; }
  const PCRenderDeviceCounts& GetCounts() const { return counts_; }
  /// Device textures listed with the manager (built-in, loaded and the cache's).
  uint32_t CountDeviceTextures() const;
  /// Vertex declarations the device's cache holds.
  uint32_t CountDeclarations() const;
  platform::Event& GetFrameEvent() { return frameEvent_; }

  // Frames (the common device's protocol).
  bool IsOutsideFrame() const override { return !IsInFrame(); }
  /// Opens the frame and hands the frame's index pool its frame memory; false (the frame
  /// open but skipped) while the device is not ready or the context has counted more than
  /// two lost frames.
  bool BeginFrame(float frameSeconds) override;
  /// Closes the frame: its scenes are drawn (RenderFrame), the frame's pools are rewound and
  /// the other pair becomes current.
  bool EndFrame() override;
  /// Begins the frame record being filled (a pending one is linked first): the viewport of
  /// the fractions of the presented (else main) context, none without; the context's
  /// targets; a light block. True even when the frame memory is full (no record then).
  bool BeginSubFrame(const NormalizedRect* rect) override;
  /// Links the record being filled onto the frame's chain.
  bool EndSubFrame() override;
  /// Bytes of the frame records the common front's effect jobs take for their parameters.
  static constexpr uint32_t kFrameRecordBytes = 36;
  /// One frame record of kFrameRecordBytes (16-byte aligned) from the frame memory, the
  /// allocation the water surfaces hand the common front for their band jobs; null when
  /// the frame has no room.
  void* AllocFrameRecord36() { return AllocFrame(kFrameRecordBytes, 0); }
  bool HasSubFrame() const override { return frameRecords_.GetFilling() != nullptr; }
  /// This frame's records, and those of the frame being shown.
  const PCFrameRecordChain& GetFrameRecords() const { return frameRecords_; }
  /// The target and depth buffer of the current record (`shown`: the shown frame's first).
  const PCFrameRecord* GetFrameTarget(bool shown) const { return frameRecords_.GetCurrent(shown); }
  /// The scenes this frame ended, in the order they are drawn.
  const PassBucket& GetFrameScenes() const { return frameScenes_; }
  /// Drawn first inside the frame's Direct3D scene, before its constants and scenes.
  bool QueuePreDraw(IRenderDrawable* drawable) override;
  int32_t GetSubFrameWidth() const override { return static_cast<int32_t>(GetWidth()); }
  int32_t GetSubFrameHeight() const override { return static_cast<int32_t>(GetHeight()); }
  bool IsSubFrameWholeBuffer() const override { return true; }
  void GetBackBufferSize(int32_t* width, int32_t* height) const override;
  void GetWindowSize(int32_t* width, int32_t* height) const override { GetBackBufferSize(width, height); }
  /// Forwards to the device manager.
  void SetBrightness(float brightness) override;

  /// Draws the frame's queued scenes inside one Direct3D scene (nothing for a skipped frame
  /// or a lost device), run by EndFrame; -1.
  int32_t RenderFrame(bool skipped);
  /// A scene's shadow maps, before it draws: the shadow tiles fit directional cascades to its
  /// view, and the light manager renders the shadow lights of the scene's light view into
  /// the atlas.
  void RenderSceneShadowMaps(const PCScene& scene);
  /// The newest warm-up request drawn before a scene: depth test equal without writes, opaque
  /// blending, the warm-up declaration and the fallback vertex shader, the warm-up textures
  /// in samplers 0-13 (cube where the request says), then one degenerate triangle per
  /// light-mask value with that value as the pixel boolean mask. False when none was drawn.
  bool ServeShaderWarmUp();
  /// Puts a lit terrain draw (frame memory) at the head of the frame's node list.
  void QueueTerrainDraw(PCTerrainDrawRequest* request, uint32_t droppedLights);
  /// The frame's queued terrain draws, newest first (null: none).
  const PCTerrainDrawRequest* GetQueuedTerrainDraws() const { return terrainDraws_; }
  /// Walks the frame's queued terrain draws into their scenes and empties the list; the
  /// frame's end does it before the scenes draw.
  void BuildQueuedTerrainDraws();
  /// True while BeginFrame refused the frame (the device not ready): draws make nothing.
  bool IsFrameSkipped() const { return frameSkipped_; }

  // Scenes (PCRenderDeviceScenes.cpp).
  /// Flushes the debug lines and opens a PCScene in frame memory as the current scene (a
  /// frame record is begun when none is being filled). Null outside a frame, in a refused
  /// one, without a view or when the frame memory is full.
  IRenderScene* BeginScene(const SceneViewDesc* view, IRenderSurface* colorTarget, IRenderSurface* depthTarget,
                           uintptr_t wordA, uintptr_t wordB, uint32_t flags) override;
  /// Flushes the debug lines, ends the current scene (its children first) and queues it to
  /// be drawn with the frame; the parent becomes current.
  bool EndScene() override;
  /// The current record's target and depth buffer (`shown`: of the shown frame).
  IRenderSurface* GetSubFrameColorTarget(bool shown) const override;
  IRenderSurface* GetSubFrameDepthTarget(bool shown) const override;

  // Draw submission (PCRenderDeviceDraws.cpp): draws become drawables in the frame's memory,
  // added to the current scene's passes.
  /// Nothing for passes 0. Engine flag bits 1, 3 and 4 clear colour, depth and stencil.
  void AddClear(uint32_t clearFlags, uint32_t passMask, float sortValue, const Vector4& colour, float depth,
                uint32_t stencil) override;
  void AddSetRenderTarget(IRenderSurface* target, IRenderSurface* depthBuffer, uintptr_t, uint32_t passMask,
                          float sortValue) override;
  /// The second to fourth targets come as words, `count` of the four are bound.
  void AddSetRenderTargets(IRenderSurface* target, int32_t t1, int32_t t2, int32_t t3, int32_t count,
                           IRenderSurface* depthBuffer, uintptr_t, uint32_t passMask, float sortValue) override;
  /// The draw-immediate call: `count` primitives of the flags' kind in the first built-in
  /// format, drawn with the default material of the flags in passes 0, 1, 3, 10 and 15.
  void DrawScreenQuad(const Matrix* matrix, RenderTexture* texture, const void* vertices, uint32_t count,
                      uint32_t flags, float sortValue) override;
  /// Draws a quad over pixels of the bound target at once (PCScreenQuads.cpp): textures at
  /// samplers 0 and 1, depth test always without writes, all channels, the quad's blend word
  /// and pixel shader, no depth bias. False, drawing nothing, while the device is lost or the
  /// frame is skipped.
  bool DrawScreenQuad(const PCScreenQuad& quad);
  /// A quad from pixel corners of the bound target (else of the viewport) made into clip
  /// space, drawn with the first built-in declaration and the clip-quad library's first
  /// vertex shader; the pixel shader stays the one bound. False, drawing nothing, while the
  /// device is lost, the frame skipped, or without the shader or a size.
  bool DrawClipQuad(float x0, float y0, float x1, float y1, const float textureRect[4], uint32_t colour);
  /// Writes the depth texture's values over the whole bound target: depth test always with
  /// writes, colour writes off, opaque blending, the device's depth-copy pixel shader.
  bool RestoreDepthFromTexture(const PCBoundTexture* texture);
  /// In borderless full screen the frame is drawn into the context's screen target, a texture
  /// of the full-screen size: it is copied over the whole back buffer (the desktop's size)
  /// with the screen-effect library's colour copy, opaque. False, copying nothing, in the
  /// other modes, where the screen target is the back buffer itself.
  bool CopyFrameToBackBuffer(PCRenderContext& context);
  /// The target scenes whose colour target has no texture copy their colour into: made on
  /// first use at the size asked for, kept, and made again when a size differs.
  PCDefaultRenderTarget* GetSceneColourCopy(uint32_t width, uint32_t height);
  /// The parameters' own vertex and index buffers of this device: `count` triangles from
  /// index `firstIndex` (without index buffer, primitives of the flags' kind from the first
  /// vertex), drawn as a batch drawable like DrawVertices. Nothing when the buffers are not
  /// this device's, not placed this frame, or too short for the count.
  void DrawIndexed(DrawParams* params, uint32_t firstIndex, uint32_t count, float sortValue) override;
  /// User primitives: the vertices (a count of 0: as many as the primitives take) and
  /// indices (quads become two triangles each) copied into this frame's pools, drawn as a
  /// batch drawable with the parameters' material (else the flags' default) in the passes
  /// both allow.
  void DrawVertices(DrawParams* params, const void* vertices, const VertexDecl* decl, uint32_t vertexCount,
                    const uint16_t* indices, uint32_t primitiveCount, float sortValue) override;
  /// The draw-immediate call over a vertex buffer (first built-in format) and an index
  /// buffer: the immediate parameters of DrawScreenQuad, drawn as DrawIndexed draws.
  void DrawScreenQuadBuffers(const Matrix* matrix, RenderTexture* texture, RenderResource* vertexBuffer,
                             uint32_t firstIndex, RenderResource* indexBuffer, uint32_t count, uint32_t flags,
                             float sortValue) override;
  /// The common device's immediate draw with the built-in (position, texture coordinate,
  /// normal) format (A) or (position, colour, texture coordinate, normal) format (B).
  void DrawWithMatrixA(const Matrix* matrix, Material* material, const void* vertices, uint32_t count, uint32_t flags,
                       float sortValue, const MaterialParamBlock* params, uint32_t passMask) override;
  void DrawWithMatrixB(const Matrix* matrix, Material* material, const void* vertices, uint32_t count, uint32_t flags,
                       float sortValue, const MaterialParamBlock* params, uint32_t passMask) override;
  /// Debug lines, batched up to 2,000 a drawable; another flags word or width flushes the
  /// batch first. `points` holds two line points (x, y, z, colour) a line.
  void DrawLines(const Matrix* matrix, const void* points, uint32_t lineCount, uint32_t flags, float width) override;

  // Resource creation (PCRenderDeviceFactories.cpp): null when allocation fails, and for the
  // kinds whose back-end classes are not built yet.
  /// An empty Direct3D 9 material over the device's error and built-in data.
  Material* CreateMaterial() override;
  RenderResource* CreateTexture() override;
  /// Format 0 is A8R8G8B8; null unless the adapter samples the format.
  RenderResource* CreateProceduralTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t format,
                                          uint32_t flags) override;
  /// A streamed library; with PrecreateShaders its pixel shaders join the warm-up when built.
  ShaderLibrary* CreateShaderLib(uint32_t size) override;
  RenderResource* CreateRenderModel(const void*) override { return nullptr; }
  /// A PCRenderModelInstance of a model this device made; null for anything else.
  RenderModelInstance* CreateRenderModelInstance(RenderResource* model) override;
  IRenderTerrain* CreateRenderTerrain(const void*) override { return nullptr; }
  /// A common terrain instance of a terrain this device made, the tree's instance of an IMF
  /// tree; null for any other terrain.
  IRenderTerrainInstance* CreateRenderTerrainInstance(IRenderTerrain* terrain) override;
  /// A PCRenderImage with an empty texture (the data comes through its Fill).
  RenderResource* CreateRenderImage(const void* data) override;
  /// A PCWaterSurface: `size` is the 32-bit address of the surface's two sizes (x, y; null
  /// makes none), the other four words the bits of its four simulation values.
  RenderResource* CreateWaterSurface(uint32_t size, uint32_t a, uint32_t b, uint32_t c, uint32_t d) override;
  LightResource* CreateLightResource(const void* data, uint32_t size) override;
  /// A PCRenderLight of the light resource the light data is.
  IRenderLight* CreateRenderLight(const void* lightData) override;
  RenderResource* CreateMatrixState() override;
  /// Flag bit 1: in the current frame's memory; else on the game heap. Bits 0 or 1: dynamic.
  RenderResource* CreateVertexBuffer(uint32_t count, uint32_t stride, uint32_t flags) override;
  RenderResource* CreateIndexBuffer(uint32_t count, uint32_t flags) override;
  /// Flag bit 4: in the current frame's memory, not persistent; else a listed heap target.
  IRenderSurface* CreateRenderTarget(uint32_t width, uint32_t height, uint32_t flags, uint32_t format) override;
  IRenderSurface* CreateDepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format) override;
  void* GetPlatformDevice() override;
  /// Textures become PCTexture and models PCRenderModel; terrain keeps its bytes until its
  /// class exists here.
  RenderResource* CreateRenderResource(uint32_t subType, uint32_t size) override;
  void* AllocMaterialData(uint32_t size) override;
  void FreeMaterialData(void* data) override;
  RenderTargetBinding& GetTargetBinding() override { return targetBinding_; }

  // Hardware queries: occlusion queries of the Direct3D 9 device (four-byte results).
  int32_t CreateQuery(uint32_t kind, uint32_t flags, RenderQuery** query) override;
  void ReleaseQuery(RenderQuery* query) override;
  void BeginQuery(RenderQuery* query) override;
  void EndQuery(RenderQuery* query) override;
  bool GetQueryData(RenderQuery* query, void* data, uint32_t size, uint32_t flags) override;
  /// The owner of the bound first colour target; null without one.
  IRenderSurface* GetDrawingColorTarget() const override;

 private:
  static constexpr uint32_t kLinesPerBatch = 2000;
  static constexpr uint32_t kNoLineBatch = 0xFFFFFFFFu;
  /// Frames a context may count lost before BeginFrame refuses one and starts counting again.
  static constexpr uint32_t kMaxLostFrames = 2;

  /// The device's own draw-immediate call.
  class OwnImmediateDraws final : public PCImmediateDraws {
   public:
    explicit OwnImmediateDraws(PCRenderDevice* device) : device_(device) {}
    void DrawImmediate(const Matrix& matrix, PCTexture* texture, const void* vertices, uint32_t count,
                       uint32_t flags, float sortKey) override;

   private:
    PCRenderDevice* device_;
  };
  /// What a user-primitive draw takes from its caller.
  struct PCUserPrimitives {
    PCMaterial* material = nullptr;
    RenderResource* textures[4] = {};
    Matrix matrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    Vector4 parameter = {};
    uint32_t flags = 0;
    uint32_t passMask = 0;
    StencilState stencil = kStencilStateDisabled;
  };

  bool IsDrawingRefused() const;
  void DrawImmediateQuads(const Matrix* matrix, RenderResource* texture, const void* vertices, uint32_t count,
                          uint32_t flags, float sortValue);
  /// The draw-immediate parameters: the texture, the parameter value the flags choose,
  /// the flags less those never passed on, the immediate passes.
  PCUserPrimitives ImmediatePrimitives(const Matrix* matrix, RenderResource* texture, uint32_t flags) const;
  PCUserPrimitives ParameterPrimitives(const DrawParams& params) const;
  PCMaterial* MaterialOf(const PCUserPrimitives& draw) const;
  static uint32_t PassesOf(const PCUserPrimitives& draw, const PCMaterial* material);
  PCBatchRecord* MakeBatchRecord(const PCUserPrimitives& draw, const VertexDecl* format, uint32_t primitiveCount);
  /// The sort value plus the first vertex's view depth, unless the flags keep the caller's.
  float UserPrimitiveDepth(const PCUserPrimitives& draw, const PCMaterial* material, const void* firstVertex,
                           float sortValue) const;
  void QueueBatch(PCBatchRecord* record, PCMaterial* material, uint32_t passMask, float depth);
  void QueueBufferPrimitives(const PCUserPrimitives& draw, const VertexDecl* format, RenderResource* vertexBuffer,
                             RenderResource* indexBuffer, uint32_t firstIndex, uint32_t primitiveCount,
                             float sortValue);
  void QueueUserPrimitives(const PCUserPrimitives& draw, const void* vertices, const VertexDecl* format,
                           uint32_t vertexCount, const uint16_t* indices, uint32_t primitiveCount, float sortValue);
  void AddTargetsDrawable(const std::array<IRenderSurface*, PCSetRTDrawable::kMaxTargets>& targets, uint32_t count,
                          IRenderSurface* depthBuffer, uint32_t passMask, float sortValue);
  /// The held debug lines become one drawable; the batch is emptied.
  void FlushLines();
  PCVertexShader* LineShader(uint32_t variant) const;
  /// DrawScreenQuad with the depth writes and colour channels given.
  bool DrawPixelQuad(const PCScreenQuad& quad, bool depthWrites, uint32_t colourWriteMask);

  /// Pass targets are bound by the state manager once this device draws; until then nothing.
  class UnboundTargets final : public RenderTargetBinding {
   public:
    void BindTargets(IRenderSurface*, IRenderSurface*) override {}
    void InvalidateMaterialBinding() override {}
  };

  /// With warm-up on, every pixel shader of the device's own tables (light mask 0) and of the
  /// built-in material libraries (every light mask) is asked to be drawn once.
  void RequestBuiltInWarmUps();
  /// Registers the device's render passes and drawable types (PCRenderDevicePasses.cpp).
  void RegisterPasses();
  void BuildBuiltInFormats();
  void FreeBuiltInFormats();
  /// Resizes the buffer-texture cache when the size or the multisample mode changed; false
  /// (the cache emptied) when that left the device not ready.
  bool ResizeBufferTextures(uint32_t width, uint32_t height);

  LinearArena deviceArena_;
  void* internalHeapBlock_;
  std::unique_ptr<ThreadSafeMemHeapAllocator> internalHeap_;
  std::unique_ptr<PCBufferTextureCache> bufferTextures_;
  std::array<std::unique_ptr<PCTexture>, static_cast<size_t>(PCBuiltInTexture::Count)> builtInTextures_;
  std::array<PCTexture*, kGlobalTextures> globalTextures_ = {};
  std::array<std::array<char, kTextBufferBytes>, 2> textBuffers_ = {};
  uint32_t window_;
  uint32_t width_;
  uint32_t height_;
  std::unique_ptr<PCRenderContext> mainContext_;
  PCRenderContext* currentContext_ = nullptr;
  PCRenderContext* presentedContext_ = nullptr;
  std::array<std::unique_ptr<PCVertexBufferMemPool>, kFramesInFlight> vertexPools_;
  std::array<std::unique_ptr<PCIndexPool>, kFramesInFlight> indexPools_;
  uint32_t poolFrame_ = 0;
  std::array<PCMatrixState*, kFramesInFlight> matrixStates_ = {};
  std::unique_ptr<PCStreamDeclCache> streamDecls_;
  std::unique_ptr<PCDeviceMaterials> materials_;
  std::unique_ptr<PCLightManager> lightManager_;
  std::unique_ptr<PCShadowTiles> shadowTiles_;
  PCLetterbox letterbox_;
  PCDrawableTypes drawableTypes_;
  PCPassScene* passScene_ = nullptr;
  std::array<VertexDecl*, kBuiltInVertexFormats> builtInFormats_ = {};
  std::array<PCStreamDecl*, kBuiltInDeclarations> builtInDeclarations_ = {};
  VertexDecl* warmUpFormat_ = nullptr;
  PCStreamDecl* warmUpDeclaration_ = nullptr;
  PCShaderWarmUp shaderWarmUp_;
  // Read as registers of four floats, like the frame arena's blocks.
  alignas(16) float ambientSH_[kAmbientSHConstantFloats] = {};
  float* currentAmbient_ = ambientSH_;
  uint32_t vertexShaderTables_ = 0;
  /// The clock light flicker runs on: the frames' elapsed times added up.
  uint32_t lightTimeMs_ = 0;
  std::vector<std::vector<uint8_t>> shaderBlobs_;
  std::vector<std::unique_ptr<PCShaderTable>> shaderTables_;
  std::vector<uint8_t> screenEffectBlob_;
  std::unique_ptr<PCShaderLib> screenEffectLib_;
  uint16_t* quadIndices_ = nullptr;  // game heap
  std::unique_ptr<PCStaticIndexBuffer> quadIndexBuffer_;
  PCFrameRecordChain frameRecords_;
  PassBucket frameScenes_;
  PassBucket preDraw_;
  PCDefaultRenderTarget* sceneColourCopy_ = nullptr;
  PCBoundTarget frameCopyTarget_;
  uint32_t sceneNumber_ = 0;
  bool sceneMirrored_ = false;
  PCNormalPassHook* normalPassHook_ = nullptr;
  OwnImmediateDraws ownImmediateDraws_{this};
  PCImmediateDraws* immediateDraws_ = &ownImmediateDraws_;
  bool frameSkipped_ = false;
  std::vector<PCLineVertex> lineVertices_ = std::vector<PCLineVertex>(2 * kLinesPerBatch);
  uint32_t lineBatchCount_ = 0;
  uint32_t lineBatchFlags_ = kNoLineBatch;
  float lineBatchWidth_ = 0.0f;
  std::vector<IRenderSurface*> frameSurfaces_;
  PCRenderDeviceCounts counts_;
  PCTerrainDrawRequest* terrainDraws_ = nullptr;  // the frame's node list, newest first
  UnboundTargets targetBinding_;
  platform::Event frameEvent_{platform::EventReset::Auto, true};
};

/// Makes sure Direct3D 9 is loaded; when the device manager has no device yet, makes one for
/// the window with the default settings (null, the back end released, when that fails);
/// then makes the render device for the window and size and makes it zyn::g_renderDevice.
CommonRenderDevice* CreateD3D9CommonRenderDevice(uint32_t window, uint32_t width, uint32_t height);
/// Destroys the device CreateD3D9CommonRenderDevice made and drops its manager reference.
void DestroyD3D9CommonRenderDevice();
/// The device CreateD3D9CommonRenderDevice made, or null.
PCRenderDevice* GetPCRenderDevice();

}  // namespace zyn
