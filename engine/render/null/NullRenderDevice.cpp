#include "engine/render/null/NullRenderDevice.h"

#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

#include "engine/render/lights/CommonLightResource.h"
#include "engine/render/null/NullRenderSurface.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/params/VertexDecl.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/resources/RenderResourceStandIns.h"
#include "engine/render/scene/CommonScene.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"

namespace zyn {

namespace {
// DrawScreenQuad sizes its copy by this stride, so callers' vertices must have it: one quad is 4 *
// 32 = 128 bytes.
constexpr size_t kScreenQuadVertexBytes = 32;
}  // namespace

// The line points and the primitive kinds of bits 16-17 of the draw flags (a strip's count is its vertices').
namespace null_primitives {
constexpr uint32_t kKindShift = 16;
constexpr uint32_t kKindMask = 3;
constexpr uint32_t kTriangles = 0;
constexpr uint32_t kQuads = 1;
constexpr uint32_t kStrip = 2;
constexpr size_t kVerticesPerTriangle = 3;
constexpr size_t kVerticesPerQuad = 4;
constexpr size_t kLinePointBytes = 16;
constexpr size_t kPointsPerLine = 2;

// Flags 0x10000 give kind 1, so a count of 3 is 3 * 4 = 12 vertices; flags 0x20000 give a strip,
// where a count of 5 stays 5. The remaining kind, 3, falls to the default and takes two vertices
// per primitive.
size_t VerticesOfPrimitives(uint32_t flags, uint32_t count) {
  switch ((flags >> kKindShift) & kKindMask) {
    case kTriangles:
      return count * kVerticesPerTriangle;
    case kQuads:
      return count * kVerticesPerQuad;
    case kStrip:
      return count;
    default:
      return count * kPointsPerLine;
  }
}
}  // namespace null_primitives

namespace {
constexpr uint32_t kSceneTag = 0;
// The pass kind scene lists are made of.
constexpr uint32_t kScenePassKind = 0;
// The row of the fog lookup texture a scene of no light list takes: (224 + 0.5) / 256.
constexpr float kSceneFogRow = 224.5f / 256.0f;
constexpr float kDefaultNear = 5.0f;
constexpr float kDefaultFar = 316455.0f;

// What a scene begun without a view sees: the identity camera, every pass.
SceneViewDesc DefaultView() {
  SceneViewDesc desc;
  // Fields not set below stay zero.
  memset(&desc, 0, sizeof(desc));
  desc.nearDistance = kDefaultNear;
  desc.farDistance = kDefaultFar;
  desc.aspect = 1.0f;
  desc.camera.SetIdentity();
  desc.passMask = ~0u;
  desc.alpha = 1.0f;
  return desc;
}

// Offsets are left automatic, so the order of the elements in the arrays below matters: vertices
// must be laid out the same way.
VertexDeclElement Element(const char* semantic, uint8_t type) {
  return VertexDeclElement{VertexDecl::SemanticId(semantic), VertexDeclElement::kAutoOffset, type, 0};
}

// A draw given no matrix is drawn untransformed.
Matrix MatrixOrIdentity(const Matrix* matrix) {
  if (matrix != nullptr) return *matrix;
  Matrix identity;
  identity.SetIdentity();
  return identity;
}

// The elements add up to 12 + 8 + 12 = 32 bytes. The device owns the result and hands it to
// VertexDecl::Free when it goes.
VertexDecl* BuildTexturedNormalDecl() {
  const VertexDeclElement elements[] = {Element("POSITION", VertexDeclElement::kTypeThreeFloats),
                                        Element("TEXCOORD0", VertexDeclElement::kTypeTwoFloats),
                                        Element("NORMAL", VertexDeclElement::kTypeThreeFloats)};
  return VertexDecl::Create(elements, std::size(elements), VertexDecl::kStrideFromElements);
}

VertexDecl* BuildColoredNormalDecl() {
  const VertexDeclElement elements[] = {Element("POSITION", VertexDeclElement::kTypeThreeFloats),
                                        Element("COLOR0", VertexDeclElement::kTypePackedColor),
                                        Element("TEXCOORD0", VertexDeclElement::kTypeTwoFloats),
                                        Element("NORMAL", VertexDeclElement::kTypeThreeFloats)};
  return VertexDecl::Create(elements, std::size(elements), VertexDecl::kStrideFromElements);
}
}  // namespace

NullRenderDevice::NullRenderDevice()
    : texturedNormalDecl_(BuildTexturedNormalDecl()), coloredNormalDecl_(BuildColoredNormalDecl()) {
  // Gives the pass table this device's own recorder, so the instance counts set through the table
  // can be read from GetNullInstancing.
  GetPassTable()->SetInstancing(instancing_);
}

NullRenderDevice::~NullRenderDevice() {
  // The library is made on first request, so it is still null when nobody asked for it.
  if (screenEffectLib_ != nullptr) screenEffectLib_->Release();
  VertexDecl::Free(texturedNormalDecl_);
  VertexDecl::Free(coloredNormalDecl_);
}

bool NullRenderDevice::BeginFrame(float frameSeconds) {
  Record("BeginFrame");
  // Leaves before the lists are cleared, so a refused frame keeps the draws recorded for the
  // previous one.
  if (failBeginFrame) return false;
  // Cleared before OpenFrame, so a vertex draw made while the frame opens counts towards the new
  // frame. Screen-effect draws, depth copies and depth clears are not touched and pile up over the
  // device's life.
  screenQuads_.clear();
  lineDraws_.clear();
  vertexDraws_.clear();
  instanceDraws_.clear();
  sceneNumber_ = 0;
  // While this is set, DrawScreenQuad and DrawLines count their calls but keep nothing.
  frameOpening_ = true;
  OpenFrame(frameSeconds);
  frameOpening_ = false;
  preDraw_ = PassBucket{};
  // Taken after OpenFrame, so the queue uses the arena of the frame just opened.
  preDraw_.arena = GetFrameArena();
  return true;
}

bool NullRenderDevice::QueuePreDraw(IRenderDrawable* drawable) {
  Record("QueuePreDraw");
  // The arena is null before the first frame and again once EndFrame has reset the bucket, so a
  // drawable queued then is refused.
  if (drawable == nullptr || !IsInFrame() || preDraw_.arena == nullptr) return false;
  return preDraw_.Append(drawable);
}

bool NullRenderDevice::EndFrame() {
  Record("EndFrame");
  // A sub-frame left open is closed here, which also adds one to the EndSubFrame count.
  if (subFrameOpen_) EndSubFrame();
  // Must come before CloseFrame and the arena swap, since the list was built in this frame's
  // memory. The reset that follows drops the bucket's hold on that memory.
  DrawPreDrawList(preDraw_);
  preDraw_ = PassBucket{};
  CloseFrame(true);
  // The frame is drawn at once: what it used is given back now. It is taken over as a
  // threaded back end takes a built frame, so its memory stays whole while the next frame
  // is built and the copies made at that frame's start cannot land on it.
  SwapFrameArenas();
  RunEndOfFrameObjects();
  return true;
}

// The rectangle is ignored, as sub-frames here cover the whole back buffer. Only a flag is kept,
// so beginning twice still needs just one end.
bool NullRenderDevice::BeginSubFrame(const NormalizedRect*) {
  Record("BeginSubFrame");
  subFrameOpen_ = true;
  return true;
}

bool NullRenderDevice::EndSubFrame() {
  Record("EndSubFrame");
  subFrameOpen_ = false;
  return true;
}

IRenderScene* NullRenderDevice::BeginScene(const SceneViewDesc* view, IRenderSurface* colorTarget,
                                           IRenderSurface* depthTarget, uintptr_t wordA, uintptr_t wordB,
                                           uint32_t flags) {
  Record("BeginScene");
  void* memory = AllocFrame(sizeof(CommonScene), kSceneTag);
  if (memory == nullptr) return nullptr;
  // Frame memory is aligned to kFrameAlignment at most, so a scene type needing more must fail to
  // compile rather than be built at a bad address.
  static_assert(alignof(CommonScene) <= kFrameAlignment);
  const SceneViewDesc desc = view != nullptr ? *view : DefaultView();
  // Only this back end's scenes are ever current on it.
  auto* parent = static_cast<CommonScene*>(GetCurrentScene());
  // Callers supply two words; the third is zero.
  const uintptr_t words[CommonScene::kCallerWordCount] = {wordA, wordB, 0};
  // Numbers restart at 0 each frame: the first scene gets 0, the second 1. A failed allocation
  // returned earlier and uses up no number.
  auto* scene = new (memory) CommonScene(sceneNumber_++, flags, this, parent, desc, colorTarget, depthTarget, words,
                                         *GetRenderState(), 0, nullptr, nullptr);
  // The lists are set before OpenScene makes the scene current, so drawables added to the current
  // scene find them in place.
  scene->SetPassLists(GetPassTable()->CreateLists(kScenePassKind, desc.passMask, GetFrameArena()), 0);
  OpenScene(scene);
  return scene;
}

bool NullRenderDevice::EndScene() {
  Record("EndScene");
  // Fetched before closing, because CloseCurrentScene changes which scene is current while
  // FinishFog still needs this one.
  auto* scene = static_cast<CommonScene*>(GetCurrentScene());
  if (scene == nullptr) return false;
  CloseCurrentScene();
  // Nothing draws the frame's scene list here, so the scene is finished without one.
  scene->FinishFog(nullptr, kSceneFogRow, false);
  return true;
}

RenderModelInstance* NullRenderDevice::CreateRenderModelInstance(RenderResource* model) {
  Record("CreateRenderModelInstance");
  // The cast gives null both for a null model and for a resource of another type, so one test
  // covers both.
  auto* common = dynamic_cast<CommonRenderModel*>(model);
  return common != nullptr ? new NullRenderModelInstance(common, this) : nullptr;
}

IRenderTerrainInstance* NullRenderDevice::CreateRenderTerrainInstance(IRenderTerrain* terrain) {
  Record("CreateRenderTerrainInstance");
  // Tree terrain builds its own instance. After the next check only the common kind is left, which
  // is what makes the static_cast below valid.
  if (terrain != nullptr && terrain->GetKind() == kTerrainKindTree) return terrain->CreateTreeInstance(this);
  if (terrain == nullptr || terrain->GetKind() != kTerrainKindCommon) return nullptr;
  return new CommonRenderTerrainInstance(static_cast<CommonRenderTerrain*>(terrain), this);
}

void NullRenderDevice::GetBackBufferSize(int32_t* width, int32_t* height) const {
  *width = backBufferWidth;
  *height = backBufferHeight;
}

// The matrix is not kept, so a recorded draw cannot tell how it was placed.
void NullRenderDevice::DrawScreenQuad(const Matrix*, RenderTexture* texture, const void* vertices, uint32_t count,
                                      uint32_t flags, float sortValue) {
  Record("DrawScreenQuad");
  if (count == 0 || frameOpening_) return;
  ScreenQuadDraw draw{texture, count, flags, sortValue, {}};
  // Two quads give 8 vertices, so 8 * 32 = 256 bytes are copied. The caller may reuse its vertices
  // as soon as the call returns.
  draw.vertices.resize(null_primitives::VerticesOfPrimitives(flags, count) * kScreenQuadVertexBytes);
  memcpy(draw.vertices.data(), vertices, draw.vertices.size());
  screenQuads_.push_back(std::move(draw));
}

void NullRenderDevice::DrawLines(const Matrix*, const void* points, uint32_t lineCount, uint32_t flags,
                                 float sortValue) {
  Record("DrawLines");
  if (lineCount == 0 || points == nullptr || frameOpening_) return;
  LineDraw draw{lineCount, flags, sortValue, {}};
  // Three lines take 3 * 2 * 16 = 96 bytes.
  draw.points.resize(lineCount * null_primitives::kPointsPerLine * null_primitives::kLinePointBytes);
  memcpy(draw.points.data(), points, draw.points.size());
  lineDraws_.push_back(std::move(draw));
}

// Only the parameter block is copied. Vertices, declaration and indices are kept as plain
// pointers, so they can be read from the record only while the caller's memory lives. Unlike the
// quad and line draws, a draw made while the frame opens is kept.
void NullRenderDevice::DrawVertices(DrawParams* params, const void* vertices, const VertexDecl* decl,
                                    uint32_t vertexCount, const uint16_t* indices, uint32_t primitiveCount,
                                    float sortValue) {
  Record("DrawVertices");
  if (params == nullptr || params->block == nullptr) return;
  vertexDraws_.push_back(VertexDraw{*params->block, params->passMask, params->vectorCount, vertices, decl, vertexCount,
                                    indices, primitiveCount, sortValue});
}

// Adds no entry to a list here; the work goes to DrawImmediate. The vertices must match the
// built-in declaration, since the caller cannot pass another.
void NullRenderDevice::DrawWithMatrixA(const Matrix* matrix, Material* material, const void* vertices, uint32_t count,
                                       uint32_t flags, float sortValue, const MaterialParamBlock* params,
                                       uint32_t passMask) {
  Record("DrawWithMatrixA");
  DrawImmediate(MatrixOrIdentity(matrix), nullptr, texturedNormalDecl_, vertices, nullptr, count, flags, material, params,
                sortValue, passMask, nullptr);
}

// Differs from DrawWithMatrixA only in the declaration, whose vertices carry a colour between
// position and texture coordinate.
void NullRenderDevice::DrawWithMatrixB(const Matrix* matrix, Material* material, const void* vertices, uint32_t count,
                                       uint32_t flags, float sortValue, const MaterialParamBlock* params,
                                       uint32_t passMask) {
  Record("DrawWithMatrixB");
  DrawImmediate(MatrixOrIdentity(matrix), nullptr, coloredNormalDecl_, vertices, nullptr, count, flags, material, params,
                sortValue, passMask, nullptr);
}

Material* NullRenderDevice::CreateMaterial() {
  Record("CreateMaterial");
  return NewStandInMaterial();
}

// The surface is built inside frame memory and must not be deleted; its pointer is good only as
// long as that memory. Callers record the operation under their own names first.
IRenderSurface* NullRenderDevice::CreateTemporarySurface(uint32_t width, uint32_t height, uint32_t flags,
                                                         uint32_t format, bool depth) {
  if ((flags & kTemporaryTarget) == 0) return nullptr;
  void* memory = AllocFrame(sizeof(NullRenderSurface), 0);
  return memory != nullptr ? new (memory) NullRenderSurface(width, height, flags, format, depth) : nullptr;
}

IRenderSurface* NullRenderDevice::CreateRenderTarget(uint32_t width, uint32_t height, uint32_t flags,
                                                     uint32_t format) {
  Record("CreateRenderTarget");
  // The flag is tested as a bit: 0x12 contains 0x10 and gives a temporary, while 0x02 gives a kept
  // target.
  if ((flags & kTemporaryTarget) != 0) return CreateTemporarySurface(width, height, flags, format, false);
  // Each surface has its own allocation, so pointers already handed out stay valid when the vector
  // grows.
  keptTargets_.push_back(std::make_unique<NullRenderSurface>(width, height, flags, format, false));
  return keptTargets_.back().get();
}

IRenderSurface* NullRenderDevice::CreateDepthBuffer(uint32_t width, uint32_t height, uint32_t flags, uint32_t format) {
  Record("CreateDepthBuffer");
  if ((flags & kTemporaryTarget) != 0) return CreateTemporarySurface(width, height, flags, format, true);
  keptTargets_.push_back(std::make_unique<NullRenderSurface>(width, height, flags, format, true));
  return keptTargets_.back().get();
}

bool NullRenderDevice::CopyDepthBuffer(IRenderSurface* destination, IRenderSurface* source) {
  Record("CopyDepthBuffer");
  // A refused copy still shows in CountCalls but adds no pair.
  if (refuseDepthCopies || destination == nullptr || source == nullptr) return false;
  depthCopies_.push_back({destination, source});
  return true;
}

void NullRenderDevice::ClearBoundDepth(float depth) {
  Record("ClearBoundDepth");
  depthClears_.push_back(depth);
}

ShaderLibrary* NullRenderDevice::CreateShaderLib(uint32_t size) {
  Record("CreateShaderLib");
  return NewResidentShaderLibrary(size);
}

ShaderLibrary* NullRenderDevice::GetScreenEffectShaderLib() {
  if (screenEffectLib_ == nullptr) {
    // Recorded only on creation, so this count never passes 1 however often the library is
    // fetched.
    Record("CreateScreenEffectShaderLib");
    screenEffectLib_ = NewResidentShaderLibrary(0);
  }
  return screenEffectLib_;
}

void NullRenderDevice::DrawScreenEffectQuad(const ScreenEffectQuad& quad) {
  Record("DrawScreenEffectQuad");
  const DeviceRenderStates& states = GetRenderStates();
  // The states are copied now because later draws may run under different ones. The values follow
  // the field order of ScreenEffectQuadDraw, so a change to that struct must be matched here.
  ScreenEffectQuadDraw draw{quad, {}, states.blendWord, states.alphaReference, states.colourWriteMask, states.stencil};
  if (quad.constants != nullptr) draw.constants.assign(quad.constants, quad.constants + quad.constantVectors);
  draw.quad.constants = nullptr;  // the caller's memory is gone with its frame
  screenEffectQuads_.push_back(std::move(draw));
}

bool NullRenderDevice::DispatchScreenEffect(const ScreenEffectDispatch& dispatch) {
  Record("DispatchScreenEffect");
  ScreenEffectDispatchRun run{dispatch, {}};
  if (dispatch.constants != nullptr)
    run.constants.assign(dispatch.constants, dispatch.constants + dispatch.constantVectors);
  // Cleared so that readers use the copy in run.constants and not the caller's pointer.
  run.dispatch.constants = nullptr;
  screenEffectDispatches_.push_back(std::move(run));
  return true;
}

IRenderSurface* NullRenderDevice::GetBokehWorkTarget(uint32_t which, uint32_t width, uint32_t height) {
  // Checked first because the index reaches into both the target array and the format table.
  if (which >= kBokehWorkTargets || width == 0 || height == 0) return nullptr;
  std::unique_ptr<NullRenderSurface>& target = bokehWorkTargets_[which];
  // Asking twice for 640 by 360 returns the same surface; asking next for 320 by 180 replaces it,
  // and the earlier pointer then dangles.
  if (target == nullptr || static_cast<uint32_t>(target->GetWidth()) != width ||
      static_cast<uint32_t>(target->GetHeight()) != height) {
    Record("CreateBokehWorkTarget");
    target = std::make_unique<NullRenderSurface>(width, height, 0, kBokehWorkFormats[which], false);
  }
  return target.get();
}

LightResource* NullRenderDevice::CreateLightResource(const void* data, uint32_t size) {
  Record("CreateLightResource");
  return NewCommonLightResource(data, size);
}

RenderResource* NullRenderDevice::CreateRenderResource(uint32_t subType, uint32_t size) {
  Record("CreateRenderResource");
  switch (subType) {
    case kRenderResourceTexture:
    case kRenderResourceTerrain:
      return NewResidentRenderResource(size);
    // Models have a maker of their own, as CreateRenderModelInstance accepts nothing but a
    // CommonRenderModel.
    case kRenderResourceModel:
      return NewResidentRenderModel(size);
    default:
      return nullptr;
  }
}

// Bytes from here must go back through FreeMaterialData, which pairs with this allocator. Neither
// call is recorded.
void* NullRenderDevice::AllocMaterialData(uint32_t size) { return NewStandInBytes(size); }
void NullRenderDevice::FreeMaterialData(void* data) { FreeStandInBytes(data); }

void NullRenderDevice::Record(const char* operation) {
  for (CallCount& call : calls_) {
    // Compares the text, not the pointer, so equal names from different places share one counter.
    if (call.operation == operation) {
      ++call.count;
      return;
    }
  }
  // Only a view of the name is stored, so the characters must outlive the device, as string
  // literals do.
  calls_.push_back(CallCount{operation, 1});
}

uint32_t NullRenderDevice::CountCalls(std::string_view operation) const {
  for (const CallCount& call : calls_)
    if (call.operation == operation) return call.count;
  // A misspelt name also answers 0, just like an operation that was not called.
  return 0;
}

}  // namespace zyn
