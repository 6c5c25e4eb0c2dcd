#pragma once
// The least back end: draws nothing and records what it is asked, for headless runs and
// tests. It runs the common frame protocol (frame memory, deferred release, listeners),
// opens common scenes whose pass lists take the drawables added to them, keeps the screen-quad draws with
// their vertices, and makes the byte-keeping objects of RenderResourceStandIns.h for loaded
// data. Objects no stand-in exists for are answered null.
//
//   zyn::NullRenderDevice device;
//   zyn::g_renderDevice = &device;
//   ... zyn::DebugText::Flush(true) ...
//   EXPECT_EQ(device.GetScreenQuads().size(), 1u);
//   EXPECT_EQ(device.CountCalls("DrawLines"), 0u);

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/device/ScreenEffectDraws.h"
#include "engine/render/null/NullPassBackEnd.h"
#include "engine/render/null/NullRenderInstances.h"
#include "engine/render/null/NullRenderQuery.h"
#include "engine/render/params/DrawParamBlock.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {

class NullRenderSurface;

/// A texture of a given size that holds no texels.
class NullRenderTexture : public RenderTexture {
 public:
  NullRenderTexture(int32_t width, int32_t height) : width_(width), height_(height) {}
  int32_t GetWidth() const override { return width_; }
  int32_t GetHeight() const override { return height_; }

 private:
  int32_t width_;
  int32_t height_;
};

class NullRenderDevice : public CommonRenderDevice {
 public:
  /// The target flag of a per-frame temporary.
  static constexpr uint32_t kTemporaryTarget = 0x10;

  /// One screen-quad draw as it was handed over (the vertices copied).
  struct ScreenQuadDraw {
    RenderTexture* texture;
    uint32_t count;
    uint32_t flags;
    float sortValue;
    std::vector<uint8_t> vertices;
  };
  /// One DrawLines call as it was handed over (the points copied, two of 16 bytes a line).
  struct LineDraw {
    uint32_t lineCount;
    uint32_t flags;
    float sortValue;
    std::vector<uint8_t> points;
  };
  /// One DrawVertices call as it was handed over. The block is copied; its sub-blocks stay
  /// in frame memory, readable until the next frame is built.
  struct VertexDraw {
    DrawParamBlock block;
    uint32_t passMask;
    uint8_t vectorCount;
    const void* vertices;
    const VertexDecl* decl;
    uint32_t vertexCount;
    const uint16_t* indices;
    uint32_t primitiveCount;
    float sortValue;
  };

  /// One screen-effect quad as it was drawn, with its constants and the render states in
  /// force then.
  struct ScreenEffectQuadDraw {
    ScreenEffectQuad quad;
    std::vector<Vector4> constants;
    uint32_t blendWord;
    uint8_t alphaReference;
    uint32_t colourWriteMask;
    StencilRecord stencil;
  };
  /// One screen-effect dispatch as it was run, its constants copied.
  struct ScreenEffectDispatchRun {
    ScreenEffectDispatch dispatch;
    std::vector<Vector4> constants;
  };

  NullRenderDevice();
  ~NullRenderDevice() override;

  bool IsOutsideFrame() const override { return !IsInFrame(); }
  /// Runs the common frame start; false (and no frame) while `failBeginFrame` is set.
  bool BeginFrame(float frameSeconds) override;
  bool EndFrame() override;
  bool BeginSubFrame(const NormalizedRect* rect) override;
  bool EndSubFrame() override;
  bool HasSubFrame() const override { return subFrameOpen_; }
  int32_t GetSubFrameWidth() const override { return backBufferWidth; }
  int32_t GetSubFrameHeight() const override { return backBufferHeight; }
  bool IsSubFrameWholeBuffer() const override { return true; }
  /// A CommonScene in frame memory with pass lists for the view's passes (every pass without
  /// a view); null when the frame arena is full.
  IRenderScene* BeginScene(const SceneViewDesc* view, IRenderSurface* colorTarget, IRenderSurface* depthTarget,
                           uintptr_t wordA, uintptr_t wordB, uint32_t flags) override;
  bool EndScene() override;
  IRenderSurface* GetSubFrameColorTarget(bool) const override { return nullptr; }
  IRenderSurface* GetSubFrameDepthTarget(bool) const override { return nullptr; }
  void GetBackBufferSize(int32_t* width, int32_t* height) const override;
  void AddClear(uint32_t, uint32_t, float, const Vector4&, float, uint32_t) override { Record("AddClear"); }
  void AddSetRenderTarget(IRenderSurface*, IRenderSurface*, uintptr_t, uint32_t, float) override {
    Record("AddSetRenderTarget");
  }
  void AddSetRenderTargets(IRenderSurface*, int32_t, int32_t, int32_t, int32_t, IRenderSurface*, uintptr_t, uint32_t,
                           float) override {
    Record("AddSetRenderTargets");
  }
  /// Keeps the draw (as many vertices as `count` primitives of the flags' kind take);
  /// nothing for no vertices or while a frame is opening.
  void DrawScreenQuad(const Matrix* matrix, RenderTexture* texture, const void* vertices, uint32_t count,
                      uint32_t flags, float sortValue) override;
  void DrawIndexed(DrawParams*, uint32_t, uint32_t, float) override { Record("DrawIndexed"); }
  /// Keeps the draw (the parameters' current block).
  void DrawVertices(DrawParams* params, const void* vertices, const VertexDecl* decl, uint32_t vertexCount,
                    const uint16_t* indices, uint32_t primitiveCount, float sortValue) override;
  void DrawScreenQuadBuffers(const Matrix*, RenderTexture*, RenderResource*, uint32_t, RenderResource*, uint32_t,
                             uint32_t, float) override {
    Record("DrawScreenQuadBuffers");
  }
  /// The immediate draw with the built-in (POSITION, TEXCOORD0, NORMAL) declaration.
  void DrawWithMatrixA(const Matrix* matrix, Material* material, const void* vertices, uint32_t count, uint32_t flags,
                       float sortValue, const MaterialParamBlock* params, uint32_t passMask) override;
  /// The immediate draw with the built-in (POSITION, COLOR0, TEXCOORD0, NORMAL) declaration.
  void DrawWithMatrixB(const Matrix* matrix, Material* material, const void* vertices, uint32_t count, uint32_t flags,
                       float sortValue, const MaterialParamBlock* params, uint32_t passMask) override;
  /// Keeps the draw; nothing for no lines or while a frame is opening.
  void DrawLines(const Matrix* matrix, const void* points, uint32_t lineCount, uint32_t flags,
                 float sortValue) override;
  void SetAmbientSH(const Vector4*) override { Record("SetAmbientSH"); }

  Material* CreateMaterial() override;
  RenderResource* CreateTexture() override { return RecordNull<RenderResource>("CreateTexture"); }
  RenderResource* CreateProceduralTexture(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override {
    return RecordNull<RenderResource>("CreateProceduralTexture");
  }
  ShaderLibrary* CreateShaderLib(uint32_t size) override;
  RenderResource* CreateRenderModel(const void*) override { return RecordNull<RenderResource>("CreateRenderModel"); }
  /// A NullRenderModelInstance of a common render model; null for anything else.
  RenderModelInstance* CreateRenderModelInstance(RenderResource* model) override;
  IRenderTerrain* CreateRenderTerrain(const void*) override { return RecordNull<IRenderTerrain>("CreateRenderTerrain"); }
  /// A CommonRenderTerrainInstance of a common terrain; null for other kinds (trees).
  IRenderTerrainInstance* CreateRenderTerrainInstance(IRenderTerrain* terrain) override;
  RenderResource* CreateRenderImage(const void*) override { return RecordNull<RenderResource>("CreateRenderImage"); }
  RenderResource* CreateWaterSurface(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override {
    return RecordNull<RenderResource>("CreateWaterSurface");
  }
  LightResource* CreateLightResource(const void* data, uint32_t size) override;
  IRenderLight* CreateRenderLight(const void*) override { return RecordNull<IRenderLight>("CreateRenderLight"); }
  RenderResource* CreateMatrixState() override { return RecordNull<RenderResource>("CreateMatrixState"); }
  RenderResource* CreateVertexBuffer(uint32_t, uint32_t, uint32_t) override {
    return RecordNull<RenderResource>("CreateVertexBuffer");
  }
  RenderResource* CreateIndexBuffer(uint32_t, uint32_t) override { return RecordNull<RenderResource>("CreateIndexBuffer"); }
  /// A per-frame temporary (flag kTemporaryTarget) in frame memory (NullRenderSurface.h),
  /// null when frame memory is full; any other target is kept for the device's life.
  IRenderSurface* CreateRenderTarget(uint32_t width, uint32_t height, uint32_t flags, uint32_t format) override;
  /// As CreateRenderTarget, a depth buffer.
  IRenderSurface* CreateDepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format) override;
  void CopyRenderTarget(IRenderSurface*, IRenderSurface*) override { Record("CopyRenderTarget"); }
  /// Keeps the pair (GetDepthCopies) and records the call; false (nothing kept) while
  /// `refuseDepthCopies` is set, as a back end without depth copies answers.
  bool CopyDepthBuffer(IRenderSurface* destination, IRenderSurface* source) override;
  /// Keeps the value (GetDepthClears) and records the call.
  void ClearBoundDepth(float depth) override;
  /// Keeps the viewport (GetViewport) and records the call.
  void SetViewport(const NormalizedRect& rect) override {
    Record("SetViewport");
    CommonRenderDevice::SetViewport(rect);
  }
  void LinkPendingDrawables() override { Record("LinkPendingDrawables"); }
  /// A resident stand-in, made (and recorded) once.
  ShaderLibrary* GetScreenEffectShaderLib() override;
  /// Keeps the draw (GetScreenEffectQuads).
  void DrawScreenEffectQuad(const ScreenEffectQuad& quad) override;
  /// Keeps the run (GetScreenEffectDispatches); true.
  bool DispatchScreenEffect(const ScreenEffectDispatch& dispatch) override;
  /// A kept surface of the work target's format; null for an unknown target or a zero size.
  IRenderSurface* GetBokehWorkTarget(uint32_t which, uint32_t width, uint32_t height) override;
  uint32_t GetFeatureLevel() const override { return featureLevel; }
  /// Queries are kept (and recorded) until the device goes; `failCreateQuery` makes the
  /// next that many fail.
  int32_t CreateQuery(uint32_t kind, uint32_t flags, RenderQuery** query) override;
  void ReleaseQuery(RenderQuery* query) override;
  void BeginQuery(RenderQuery* query) override;
  void EndQuery(RenderQuery* query) override;
  /// The query's next scripted answer (NullRenderQuery.h); only sizes 4 and 8 are answered.
  bool GetQueryData(RenderQuery* query, void* data, uint32_t size, uint32_t flags) override;
  IRenderSurface* GetDrawingColorTarget() const override { return drawingColorTarget; }
  /// The queries made so far, oldest first.
  const std::vector<std::unique_ptr<NullRenderQuery>>& GetQueries() const { return queries_; }
  /// Drawn when the frame ends, before anything else of it is given back.
  bool QueuePreDraw(IRenderDrawable* drawable) override;
  /// Records the call and the changes it was told of.
  void ApplyRenderStates(uint32_t changes) override {
    Record("ApplyRenderStates");
    appliedRenderStateChanges |= changes;
  }
  void GetWindowSize(int32_t* width, int32_t* height) const override { GetBackBufferSize(width, height); }
  void* GetPlatformDevice() override { return nullptr; }

  bool IsSceneFlagged() const override { return sceneFlagged; }
  /// Every `RenderStateChange` bit ApplyRenderStates was told of.
  uint32_t appliedRenderStateChanges = 0;
  RenderResource* CreateRenderResource(uint32_t subType, uint32_t size) override;
  void* AllocMaterialData(uint32_t size) override;
  void FreeMaterialData(void* data) override;
  /// Records the bindings and invalidations it is asked for.
  NullTargetBinding& GetTargetBinding() override { return targetBinding_; }
  /// The pass table's instancing: no runs, the counts recorded.
  NullInstancing& GetNullInstancing() { return instancing_; }

  /// Marks the device as drawing a frame (as a threaded back end does while it renders).
  using CommonRenderDevice::SetDrawingFrame;

  /// The screen-quad draws of the current frame (of every call while no frame began), oldest first.
  const std::vector<ScreenQuadDraw>& GetScreenQuads() const { return screenQuads_; }
  void ClearScreenQuads() { screenQuads_.clear(); }
  /// The line draws of the current frame (of every call while no frame began), oldest first.
  const std::vector<LineDraw>& GetLineDraws() const { return lineDraws_; }
  /// The DrawVertices calls of the current frame (of every call while no frame began),
  /// oldest first.
  const std::vector<VertexDraw>& GetVertexDraws() const { return vertexDraws_; }
  /// The built-in declarations DrawWithMatrixA and DrawWithMatrixB draw with.
  const VertexDecl* GetTexturedNormalDecl() const { return texturedNormalDecl_; }
  const VertexDecl* GetColoredNormalDecl() const { return coloredNormalDecl_; }
  /// How often the back-end operation of that name was asked for.
  uint32_t CountCalls(std::string_view operation) const;
  /// Counts a call of the back-end operation of that name (its objects' calls too).
  void Record(const char* operation);
  /// The instance drawables the passes drew this frame (NullRenderInstances.h), oldest first.
  const std::vector<NullInstanceDraw>& GetInstanceDraws() const { return instanceDraws_; }
  void RecordInstanceDraw(const NullInstanceDraw& draw) { instanceDraws_.push_back(draw); }
  /// The screen-effect quads and dispatches since the device was made, oldest first.
  const std::vector<ScreenEffectQuadDraw>& GetScreenEffectQuads() const { return screenEffectQuads_; }
  const std::vector<ScreenEffectDispatchRun>& GetScreenEffectDispatches() const { return screenEffectDispatches_; }
  /// One depth copy as it was asked for.
  struct DepthCopy {
    IRenderSurface* destination;
    IRenderSurface* source;
  };
  /// The depth copies and the depth clears (their values) since the device was made, oldest first.
  const std::vector<DepthCopy>& GetDepthCopies() const { return depthCopies_; }
  const std::vector<float>& GetDepthClears() const { return depthClears_; }

  bool failBeginFrame = false;
  bool sceneFlagged = false;
  int32_t backBufferWidth = 1280;
  int32_t backBufferHeight = 720;
  uint32_t featureLevel = 0;
  uint32_t failCreateQuery = 0;
  bool refuseDepthCopies = false;
  IRenderSurface* drawingColorTarget = nullptr;

 private:
  IRenderSurface* CreateTemporarySurface(uint32_t width, uint32_t height, uint32_t flags, uint32_t format, bool depth);
  template <class T>
  T* RecordNull(const char* operation) {
    Record(operation);
    return nullptr;
  }

  struct CallCount {
    std::string_view operation;
    uint32_t count;
  };
  std::vector<CallCount> calls_;
  NullTargetBinding targetBinding_;
  NullInstancing instancing_;
  std::vector<ScreenQuadDraw> screenQuads_;
  std::vector<LineDraw> lineDraws_;
  std::vector<VertexDraw> vertexDraws_;
  std::vector<NullInstanceDraw> instanceDraws_;
  std::vector<ScreenEffectQuadDraw> screenEffectQuads_;
  std::vector<ScreenEffectDispatchRun> screenEffectDispatches_;
  std::vector<DepthCopy> depthCopies_;
  std::vector<float> depthClears_;
  std::vector<std::unique_ptr<NullRenderQuery>> queries_;
  ShaderLibrary* screenEffectLib_ = nullptr;
  std::unique_ptr<NullRenderSurface> bokehWorkTargets_[kBokehWorkTargets];
  std::vector<std::unique_ptr<NullRenderSurface>> keptTargets_;
  PassBucket preDraw_;
  VertexDecl* texturedNormalDecl_;
  VertexDecl* coloredNormalDecl_;
  uintptr_t sceneNumber_ = 0;  ///< scenes begun in this frame
  bool frameOpening_ = false;
  bool subFrameOpen_ = false;
};

}  // namespace zyn
