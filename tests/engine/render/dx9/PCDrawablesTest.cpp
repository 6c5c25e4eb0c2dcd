// The Direct3D 9 drawables on the recording device: immediate primitives (vertex counts,
// quad runs, depth writes by blend mode, no room), batch drawables (pass masks, their own
// shaders), model drawables (two-sided groups, merged groups, a failed draw's retry) and the
// draw orders the device registers for each kind; terrain drawables' batch runs; what a
// material's slot-2 flags ask of its drawables; images drawn through the draw-immediate call.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/core/memory/LinearArena.h"
#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/device/ArenaBytes.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCDynamicBuffers.h"
#include "engine/render/dx9/PCStaticIndexBuffer.h"
#include "engine/render/dx9/PCStreamDecl.h"
#include "engine/render/dx9/PCTexture.h"
#include "engine/render/dx9/PCVertexBufferMemPool.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/drawables/PCBlendModes.h"
#include "engine/render/dx9/drawables/PCDrawableRoutines.h"
#include "engine/render/dx11/draws/ImmediateLineBatch.h"
#include "engine/render/dx9/drawables/PCDrawableSorts.h"
#include "engine/render/dx9/drawables/PCImmediateDraws.h"
#include "engine/render/dx9/drawables/PCModelDrawable.h"
#include "engine/render/dx9/drawables/PCNGAPrimitive.h"
#include "engine/render/dx9/drawables/PCNormalPassHook.h"
#include "engine/render/dx9/drawables/PCPrimitive.h"
#include "engine/render/dx9/drawables/PCPrimitiveDraws.h"
#include "engine/render/dx9/drawables/PCRenderImage.h"
#include "engine/render/dx9/drawables/PCTerrainDrawable.h"
#include "engine/render/dx9/drawables/PCDrawableMaterials.h"
#include "engine/render/dx9/materials/MaterialInstance.h"
#include "engine/render/dx9/materials/PCMaterial.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/d3d/States9.h"
#include "tests/engine/render/dx9/LoadedMaterials.h"
#include "tools/packer/textures/PCD9TextureWriter.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

constexpr uint32_t kDrawablesWindow = 1;
// Eight floats. SetUp checks it against the declaration's own stride, so the vertex-count sums in
// the tests cannot drift from the format.
constexpr uint32_t kVertexStride = 32;  // built-in format 0
// The kinds sit in shifted bits beside the flags and a list is zero, so a flags word that names no
// kind describes a triangle list.
constexpr uint32_t kListKind = 0;
constexpr uint32_t kQuadKind = 1u << kPrimitiveKindShift;
constexpr uint32_t kStripKind = 2u << kPrimitiveKindShift;
constexpr uint32_t kTranslucentPass = 3;

// Gives each test a fresh recording Direct3D 9 device with a frame already begun. Tests build
// drawables in that frame's arena, clear the call log, draw, then read back either the recorded
// calls or the state the device was left in. Objects that only borrow fixture storage must not
// outlive the test.
class PCDrawablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Wipes what an earlier test left in the shared system before the device is created on it.
    d3d::ResetD3DSystem();
    ASSERT_NE(CreateD3D9CommonRenderDevice(kDrawablesWindow, 640, 360), nullptr);
    device_ = GetPCRenderDevice();
    std::string reason;
    ASSERT_TRUE(device_->CreateBuiltInShaderTables(BuiltInShaderSectionBytes(), &reason)) << reason;
    d3d_ = GetPCDeviceManager()->GetDevice();
    states_ = GetPCDeviceManager()->GetStateManager();
    // Depth and colour-write states reach the device only with a depth buffer and a target.
    ASSERT_TRUE(states_->SetDepthBuffer(&depth_));
    target_.surface = d3d_->GetRenderTarget(0);
    states_->SetRenderTargets(&target_, nullptr, nullptr, nullptr, 1);
    // Begins the frame before anything is built, since InFrame and the vertex buffers take their
    // memory from the current frame's arena and pool.
    device_->BeginFrame(1.0f / 30.0f);
    declaration_ = device_->GetBuiltInDeclaration(0);
    ASSERT_NE(declaration_, nullptr);
    ASSERT_EQ(declaration_->GetStride(), kVertexStride);
  }
  void TearDown() override {
    // The materials came from the device, so their references go back while it still exists.
    for (PCMaterial* material : materials_) material->Release();
    states_->SetDepthBuffer(nullptr);
    DestroyD3D9CommonRenderDevice();
    // A failure count that a test set but did not use up would otherwise make draws fail in a
    // later test.
    d3d::GetD3DSystem().failedIndexedDraws9 = 0;
    d3d::ResetD3DSystem();
  }

  // Constructs a T in the current frame's arena. Nothing here runs its destructor or frees it, so
  // a test must not delete the result, and a type that owns heap memory would leak it.
  template <typename T, typename... Args>
  T* InFrame(Args&&... args) {
    void* memory = TakeArenaBytes(*device_->GetCurrentFrameArena(), sizeof(T));
    return new (memory) T(static_cast<Args&&>(args)...);
  }
  // Builds a primitive from zeroed vertices, sized from the kind in the flags: a strip of 5 needs
  // 7 vertices, 7 * 32 / 4 = 56 floats. The source array is a fixture member that the next call
  // refills, so a test must not count on an earlier primitive's source data.
  PCPrimitive* Primitive(uint32_t count, uint32_t flags) {
    vertices_.assign(static_cast<size_t>(VerticesForPrimitives(PrimitiveKindOf(flags), count)) * kVertexStride / 4,
                     0.0f);
    Matrix identity;
    identity.SetIdentity();
    return InFrame<PCPrimitive>(nullptr, declaration_, nullptr, vertices_.data(), count, flags | kPrimitiveCallerDepth,
                                0.0f, identity, device_);
  }
  // Returns copies of the matching records in the order they were made, so a result stays valid
  // after the log is cleared. The meaning of a, b and c depends on the call: for indexed draws the
  // tests read b as the primitive count and c as the start index.
  std::vector<d3d::CallRecord9> Calls(d3d::Call9 call) const {
    std::vector<d3d::CallRecord9> found;
    for (const d3d::CallRecord9& record : d3d_->GetCalls()) {
      if (record.call == call) found.push_back(record);
    }
    return found;
  }
  /// The values a render state was set to, in order.
  std::vector<uint32_t> RenderStateSets(uint32_t state) const {
    std::vector<uint32_t> values;
    for (const d3d::CallRecord9& record : Calls(d3d::Call9::SetRenderState)) {
      if (record.a == state) values.push_back(record.b);
    }
    return values;
  }
  // Makes a material with no data loaded. The fixture keeps the reference and releases it in
  // TearDown, so tests must not release it themselves.
  PCMaterial* Material() {
    materials_.push_back(static_cast<PCMaterial*>(device_->CreateMaterial()));
    return materials_.back();
  }

  PCRenderDevice* device_ = nullptr;
  d3d::Device9* d3d_ = nullptr;
  PCStateManager* states_ = nullptr;
  PCStreamDecl* declaration_ = nullptr;
  // The surface pointer is merely non-null, which is enough to count as a bound depth buffer. It
  // points at no real surface, so nothing may read through it.
  PCBoundDepthBuffer depth_{reinterpret_cast<d3d::Surface9*>(1)};
  PCBoundTarget target_;
  std::vector<float> vertices_;
  std::vector<PCMaterial*> materials_;
};

TEST_F(PCDrawablesTest, PrimitivesUploadTheirKindsVerticesAndQuadsDrawInRunsOf1000) {
  PCPrimitive* strip = Primitive(5, kStripKind);
  EXPECT_EQ(strip->GetVertexCount(), 7u) << "a strip of 5 uploads 7 vertices";
  ASSERT_NE(strip->GetVertexBuffer(), nullptr);
  EXPECT_EQ(strip->GetVertexBuffer()->GetVertexCount(), 7u);
  // Building the primitive may record calls of its own, so the log is emptied to leave just those
  // of the draw.
  d3d_->ClearCalls();
  strip->DrawInPass(kTranslucentPass);
  const auto draws = Calls(d3d::Call9::DrawPrimitive);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].a, platform::d3d::kPrimitive9TriangleStrip);
  EXPECT_EQ(draws[0].b, 5u);

  PCPrimitive* quads = Primitive(2500, kQuadKind);
  // Four vertices a quad, 2500 * 4. The triangles come from the shared quad index buffer, not from
  // repeated vertices.
  EXPECT_EQ(quads->GetVertexCount(), 10000u);
  d3d_->ClearCalls();
  quads->DrawInPass(kTranslucentPass);
  const auto runs = Calls(d3d::Call9::DrawIndexedPrimitive);
  ASSERT_EQ(runs.size(), 3u);
  // The count is in triangles, two a quad, so a full run of 1,000 quads shows as 2,000.
  EXPECT_EQ(runs[0].b, 2000u);
  EXPECT_EQ(runs[1].b, 2000u);
  EXPECT_EQ(runs[2].b, 1000u) << "1,000, 1,000 and 500 quads";
  // The third run starts at the same first index as a lone run would. The step to its own vertices
  // is therefore not made through the start index, and one index buffer covering a single run
  // serves a primitive of any length.
  EXPECT_EQ(runs[2].c, device_->GetQuadIndexBuffer()->GetBaseIndex());
  EXPECT_EQ(d3d_->GetIndices(), device_->GetQuadIndexBuffer()->GetD3DBuffer());

  PCPrimitive* secondHalf = Primitive(3, kQuadKind | kPrimitiveSecondQuadHalf);
  d3d_->ClearCalls();
  secondHalf->DrawInPass(kTranslucentPass);
  // The flag moves the start index by a fixed amount into the same buffer, which selects the other
  // half's indices without a second buffer.
  EXPECT_EQ(Calls(d3d::Call9::DrawIndexedPrimitive)[0].c,
            device_->GetQuadIndexBuffer()->GetBaseIndex() + kQuadSecondHalfIndex);
}

TEST_F(PCDrawablesTest, APrimitiveWritesDepthOutsidePass1OnlyWhenItsModeSaysSo) {
  struct Case {
    uint32_t flags;
    uint32_t depthWrite;
  };
  const Case cases[] = {
      {0, 0},                                     // opaque in pass 3: no depth writes
      {1, 1},                                     // alpha-tested
      {2, 0},                                     // blended
      {2 | kPrimitiveBlendedWritesDepth, 1},      // blended, still writing depth
      {1 | kPrimitiveNoDepthWrites, 0},           // never with 0x200
  };
  for (const Case& c : cases) {
    // The list kind is zero, so each case's flags reach the primitive unchanged apart from the
    // caller-depth flag that the helper adds.
    PCPrimitive* primitive = Primitive(1, kListKind | c.flags);
    primitive->DrawInPass(kTranslucentPass);
    // Reads the state the device holds, not the calls that set it, so a case whose value equals
    // the previous one's passes whether or not the state was sent again.
    EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ZWriteEnable), c.depthWrite) << std::hex << c.flags;
    // The log is not cleared between cases, so the last record is the one this case made.
    EXPECT_EQ(Calls(d3d::Call9::DrawPrimitive).back().a, platform::d3d::kPrimitive9TriangleList);
  }
  PCPrimitive* noColour = Primitive(1, kPrimitiveNoColourWrites | kPrimitiveDepthAlways | kPrimitiveTwoSided);
  noColour->DrawInPass(kTranslucentPass);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ColourWriteEnable), 0u);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ZFunction), kDepthAlways);
  // A two-sided immediate primitive turns culling off. Batches and models draw twice with opposite
  // culling instead, as later tests show.
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9CullMode), d3d::kCull9None);
}

TEST_F(PCDrawablesTest, APrimitiveWhoseVerticesFindNoRoomDrawsNothing) {
  // One triangle more than the whole pool can hold: a triangle takes 3 * 32 = 96 bytes, so the
  // pool's size divided by 96, plus one, cannot fit even in an empty pool.
  const uint32_t tooMany = kFrameVertexPoolBytes / (3 * kVertexStride) + 1;
  PCPrimitive* primitive = Primitive(tooMany, kListKind);
  // Running out of room shows as a primitive count of zero. The object itself still exists and may
  // be drawn, which must then do nothing.
  EXPECT_EQ(primitive->GetPrimitiveCount(), 0u);
  d3d_->ClearCalls();
  primitive->DrawInPass(kTranslucentPass);
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawPrimitive), 0u);
}

// Bit n of the mask stands for pass n, so 0x408 = 0x400 + 0x8 means passes 10 and 3. The mask is
// worked out from the record alone, and no vertices or device are needed.
TEST_F(PCDrawablesTest, BatchPassMasksFollowTheirBlendModeOpacityAndFlags) {
  struct Case {
    uint32_t flags;
    float opacityOffset;
    uint32_t mask;
  };
  // Blending, fading or the translucent flag each lead to the translucent mask. The depth-only
  // flag narrows an opaque batch but changes nothing on a blended one, as the last case checks.
  const Case cases[] = {
      {0, 0.0f, 0x8003},                        // passes 0, 1 and 15
      {kBatchDepthPassOnly, 0.0f, 0x2},         // an opaque batch with 0x200: pass 1 only
      {2, 0.0f, 0x408},                         // blended: passes 3 and 10
      {0, 0.25f, 0x408},                        // fading
      {kBatchTranslucent, 0.0f, 0x408},
      {2 | kBatchDepthPassOnly, 0.0f, 0x408},
  };
  for (const Case& c : cases) {
    PCBatchRecord record;
    record.flags = c.flags;
    record.opacityOffset = c.opacityOffset;
    EXPECT_EQ(PCNGAPrimitive::PassMaskOf(record), c.mask) << std::hex << c.flags << " " << c.opacityOffset;
  }
}

TEST_F(PCDrawablesTest, ABatchWithoutShadersDrawsInTheErrorShaderAndTwoSidedBackFacesFirst) {
  // Six vertices are just enough for the two triangles of the list drawn below.
  PCDynamicVertexBuffer* vertices = InFrame<PCDynamicVertexBuffer>(device_->GetCurrentVertexPool(), kVertexStride, 6);
  PCBatchRecord record;
  record.vertices = vertices;
  record.declaration = declaration_;
  record.primitiveCount = 2;
  record.flags = kPrimitiveTwoSided;
  record.textures[0] = device_->GetBuiltInTexture(PCBuiltInTexture::Grey);
  // Two different values, so that swapped or repeated words would show in the instance block.
  record.parameterWords[0] = 0xA11;
  record.parameterWords[1] = 0xB22;
  auto* batch = InFrame<PCNGAPrimitive>(&record, 0.0f, nullptr, nullptr, device_);
  EXPECT_EQ(batch->type, device_->GetDrawableTypes().batch);
  EXPECT_EQ(batch->GetInstanceFlags(), kPrimitiveTwoSided) << "the masked flags";
  EXPECT_EQ(batch->GetInstanceBlock().ownerWords[0], 0xA11u) << "the batch's parameter words";
  EXPECT_EQ(batch->GetInstanceBlock().ownerWords[1], 0xB22u);
  d3d_->ClearCalls();
  // The routine is called directly and not through the pass table, so no pass is being drawn at
  // this moment and it has nothing to draw for.
  DrawBatchRoutine(0, batch, nullptr);
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawPrimitive), 0u) << "outside a pass nothing draws";
  batch->DrawInPass(1);
  EXPECT_EQ(d3d_->GetPixelShaderConstantF(5)[0], 1.0f) << "red";
  EXPECT_EQ(d3d_->GetPixelShaderConstantF(5)[1], 0.0f);
  // One batch gives two draw calls, one for each side.
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawPrimitive), 2u);
  // Culling clockwise faces leaves the back faces, which must be drawn first so that the front
  // faces blend over them. Ending on counter-clockwise also leaves Direct3D's default culling for
  // whatever is drawn next.
  EXPECT_EQ(RenderStateSets(d3d::kRenderState9CullMode),
            (std::vector<uint32_t>{d3d::kCull9None, d3d::kCull9Clockwise, d3d::kCull9CounterClockwise}));
}

// Adds a mesh and six primitive groups to the device fixture. Tests point drawables at them by
// hand, without a model or a scene.
class PCModelDrawableTest : public PCDrawablesTest {
 protected:
  void SetUp() override {
    PCDrawablesTest::SetUp();
    vertices_ = InFrame<PCDynamicVertexBuffer>(device_->GetCurrentVertexPool(), kVertexStride, 64);
    mesh_.vertices = vertices_;
    // Any index buffer would do. This one may start at a base index other than zero, which is why
    // the tests add GetBaseIndex to the start they expect.
    mesh_.indices = device_->GetQuadIndexBuffer();
    mesh_.format = device_->GetBuiltInFormat(0);
    mesh_.declaration = declaration_;
    // Both the start and the count tell which group was drawn: group 0 starts at index 0 with 10
    // triangles, group 2 at index 60 with 12.
    for (uint32_t i = 0; i < 6; ++i) groups_[i] = PCPrimitiveGroup{30 * i, 10 + i, uint16_t(i), 0};
  }
  // Fills in a drawable for a single group. The triangle count is packed into the upper part of
  // primitiveWord with the low bits left zero, so a merged drawable must have the whole word
  // replaced, as the merging test does. The drawable borrows the mesh and the groups from the
  // fixture.
  PCModelDrawable* Drawable(PCMaterial* material, uint32_t group = 0) {
    auto* drawable = InFrame<PCModelDrawable>();
    drawable->type = static_cast<uint16_t>(device_->GetDrawableTypes().model);
    drawable->device = device_;
    drawable->mesh = &mesh_;
    drawable->firstGroup = &groups_[group];
    drawable->primitiveWord = groups_[group].primitiveCount << PCModelDrawable::kPrimitiveCountShift;
    auto* instance = InFrame<MaterialInstance>();
    instance->Init(material);
    drawable->material = instance;
    return drawable;
  }

  // Hides the base fixture's float array of the same name. The Primitive helper still uses that
  // array, while tests of this class see the vertex buffer.
  PCDynamicVertexBuffer* vertices_ = nullptr;
  PCModelMesh mesh_;
  PCPrimitiveGroup groups_[6];
};

TEST_F(PCModelDrawableTest, TwoSidedGroupsDrawBackFacesFirstAndMergedGroupsDrawOnce) {
  PCModelDrawable* drawable = Drawable(Material());
  d3d_->ClearCalls();
  // The result counts triangles drawn, so the 10 of group 0 count twice when both sides are drawn.
  EXPECT_EQ(drawable->DrawGroups(declaration_, true), 20u);
  auto draws = Calls(d3d::Call9::DrawIndexedPrimitive);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(RenderStateSets(d3d::kRenderState9CullMode),
            (std::vector<uint32_t>{d3d::kCull9Clockwise, d3d::kCull9CounterClockwise}))
      << "back faces, then front faces";
  EXPECT_EQ(draws[0].c, mesh_.indices->GetBaseIndex());

  PCModelDrawable* merged = Drawable(Material(), 2);
  merged->kind = 1;
  // Packs four groups starting at group 2 into the word, in place of the one-group value that the
  // helper stored.
  merged->primitiveWord = PCModelDrawable::PrimitiveWordOf(&groups_[2], 4, 0);
  d3d_->ClearCalls();
  merged->DrawGroups(declaration_, false);
  draws = Calls(d3d::Call9::DrawIndexedPrimitive);
  ASSERT_EQ(draws.size(), 1u) << "groups 2-5 in one draw";
  // The merged draw adds up the four groups' counts, 54 triangles in all, and starts where the
  // first group starts: index 60 plus the buffer's base.
  EXPECT_EQ(draws[0].b, 12u + 13u + 14u + 15u);
  EXPECT_EQ(draws[0].c, 60u + mesh_.indices->GetBaseIndex());
}

TEST_F(PCModelDrawableTest, ANearLayerMeshDrawsInTheNearSliceWhileTheDepthIsPartitioned) {
  // With the depth range at 0 to 1, the partition leaves 0 to 0.98 to ordinary drawables and 0.98
  // to 1 to the near layer.
  states_->SetDepthRange(0.0f, 1.0f);
  states_->SetDepthPartition(true);
  states_->SetNearLayer(false);
  states_->ApplyViewport(true);  // as a scene does when its passes start
  PCModelDrawable* plain = Drawable(Material());
  // A copy, so that marking it near leaves the mesh of the plain drawable as it was.
  PCModelMesh nearMesh = mesh_;
  nearMesh.nearLayer = true;
  PCModelDrawable* nearLayer = Drawable(Material());
  nearLayer->mesh = &nearMesh;
  struct Step {
    PCModelDrawable* drawable;
    float minimum, maximum;
  };
  // The plain drawable comes again after the near one to prove that each draw picks its own slice.
  // Without the switch back, the third step would still see 0.98 to 1.
  for (const Step step : {Step{plain, 0.0f, 0.98f}, Step{nearLayer, 0.98f, 1.0f}, Step{plain, 0.0f, 0.98f}}) {
    step.drawable->DrawGroups(declaration_, false);
    EXPECT_FLOAT_EQ(d3d_->GetViewport().minZ, step.minimum);
    EXPECT_FLOAT_EQ(d3d_->GetViewport().maxZ, step.maximum);
  }
  EXPECT_FALSE(states_->InNearLayer()) << "the plain mesh switched back";
  states_->SetDepthPartition(false);
}

TEST_F(PCModelDrawableTest, AFailedDrawIsRedrawnOnceInTheErrorShader) {
  PCModelDrawable* drawable = Drawable(Material());
  // Makes just the next indexed draw fail. The failed call is recorded too, so the log holds two:
  // the failure and its one retry.
  d3d::GetD3DSystem().failedIndexedDraws9 = 1;
  d3d_->ClearCalls();
  drawable->DrawGroups(declaration_, false);
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawIndexedPrimitive), 2u);
  EXPECT_EQ(d3d_->GetPixelShaderConstantF(5)[0], 1.0f) << "in red";
  // The retry must not leave its own culling behind for the next drawable.
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9CullMode), d3d::kCull9CounterClockwise);
  // A lost device keeps its states but draws nothing.
  GetPCDeviceManager()->MarkLost();
  d3d_->ClearCalls();
  drawable->DrawGroups(declaration_, false);
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawIndexedPrimitive), 0u);
}

TEST_F(PCModelDrawableTest, Pass7OrdersByMaterialAloneAndPass10ByVertexBufferFirst) {
  RenderPassTable& table = *device_->GetPassTable();
  const uint32_t model = device_->GetDrawableTypes().model;
  // Orders are registered by drawable type and function set, not by pass number, so each check
  // first looks up which set the pass uses. Passes that share a set share an order.
  EXPECT_EQ(table.GetCompareFunction(model, table.GetPass(7).functionSet), &ModelOrderS2);
  EXPECT_EQ(table.GetCompareFunction(model, table.GetPass(10).functionSet), &ModelOrderS4);
  EXPECT_EQ(table.GetCompareFunction(model, table.GetPass(1).functionSet), &ModelOrderS1);
  EXPECT_EQ(table.GetCompareFunction(device_->GetDrawableTypes().batch, table.GetPass(7).functionSet), &BatchOrderB);
  EXPECT_EQ(table.GetDrawFunction(model, table.GetPass(10).functionSet), &DrawModelRoutine);

  PCMaterial* first = Material();
  PCMaterial* second = Material();
  // The orders compare addresses, and the order of allocation says nothing about those, so the two
  // are swapped into a known order first.
  if (second < first) std::swap(first, second);
  // Vertices of the other frame's pool lie in another buffer.
  PCVertexBufferMemPool* otherPool =
      device_->GetVertexPool(0) == device_->GetCurrentVertexPool() ? device_->GetVertexPool(1) : device_->GetVertexPool(0);
  PCDynamicVertexBuffer* otherVertices = InFrame<PCDynamicVertexBuffer>(otherPool, kVertexStride, 64);
  PCModelMesh otherMesh = mesh_;
  otherMesh.vertices = otherVertices;
  // Without two distinct buffers the vertex-buffer key would tie and the pass 10 checks would
  // prove nothing.
  ASSERT_NE(otherVertices->GetD3DBuffer(), vertices_->GetD3DBuffer());
  // Which pool's buffer has the lower address is not known beforehand. If the other pool's is
  // lower, a takes the other mesh; if not, b does. Either way a ends up in the earlier buffer,
  // with the later material.
  const bool otherBufferFirst = otherVertices->GetD3DBuffer() < vertices_->GetD3DBuffer();
  // a: the later material in the earlier buffer; b: the earlier material in the later buffer.
  PCModelDrawable* a = Drawable(second);
  PCModelDrawable* b = Drawable(first);
  (otherBufferFirst ? a : b)->mesh = &otherMesh;
  EXPECT_FALSE(ModelOrderS2(0, a, b)) << "pass 7: by material only";
  EXPECT_TRUE(ModelOrderS2(0, b, a));
  EXPECT_TRUE(ModelOrderS4(0, a, b)) << "pass 10: by vertex buffer first";
  EXPECT_FALSE(ModelOrderS4(0, b, a));
  // The functions answer "at or before", not the strict "before" that std::sort requires, so they
  // fit only a sort that accepts a yes for equal keys.
  EXPECT_TRUE(ModelOrderS2(0, a, a)) << "equal keys answer yes";

  // Sorted by the pass's own order in the pass table.
  LinearArena arena(1u << 12, 0, 0, nullptr, "SortTest", 0);
  PassBucket bucket;
  bucket.arena = &arena;
  // Appended in the wrong order for pass 7, so that b at the head can only be the sort's doing.
  bucket.Append(a);
  bucket.Append(b);
  table.SortBucket(bucket, 7);
  EXPECT_EQ(bucket.head->drawable, b);
  // Drawn through the pass's function set: pass 7 runs its routine, pass 8 (whose function set
  // pass 10 shares) the draw slot.
  d3d_->ClearCalls();
  table.DrawPassBucket(bucket, 7);
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawIndexedPrimitive), 2u);
  // The drawing pass is set just while a bucket is drawn, so it must read as none once the call
  // returns.
  EXPECT_EQ(RenderPassTable::GetDrawingPass(), RenderPassTable::kNoDrawingPass);
  table.DrawPassBucket(bucket, 8);
  // The log was not cleared after pass 7, so the two draws of pass 8 bring the total to four.
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawIndexedPrimitive), 4u);
  EXPECT_EQ(d3d_->GetPixelShader(), nullptr) << "the draw slot's fixed-function stage";
}

TEST_F(PCModelDrawableTest, PassRoutinesDrawThroughTheMaterialAndOtherPassesThroughTheDrawSlot) {
  // These predicates decide which passes get a routine of their own. A pass answered with false is
  // left to the drawable's plain draw slot.
  EXPECT_TRUE(ModelDrawsInPass(7));
  EXPECT_TRUE(ModelDrawsInPass(2)) << "the wet-light pass";
  EXPECT_FALSE(ModelDrawsInPass(8)) << "the occlusion pass uses the draw slot";
  EXPECT_FALSE(BatchDrawsInPass(12));
  PCModelDrawable* drawable = Drawable(Material());
  d3d_->ClearCalls();
  drawable->DrawInPass(7, nullptr);
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawIndexedPrimitive), 1u);
  d3d_->ClearCalls();
  // The draw slot ignores the material's shaders, so it must clear the pixel shader that the pass
  // 7 draw may have left bound.
  drawable->Draw(0, nullptr);
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawIndexedPrimitive), 1u);
  EXPECT_EQ(d3d_->GetPixelShader(), nullptr) << "the default draw runs the fixed-function stage";
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ZWriteEnable), 1u);
}

// Stands in for the scene's hook: it answers with whatever slot and material the test has set, and
// counts how often it is told that a drawable is done.
class ScriptedNormalHook final : public PCNormalPassHook {
 public:
  int32_t Choose(const PCModelDrawable&, PCMaterial** material) override {
    // When no replacement is set, the caller's pointer is left alone and the drawable keeps its
    // own material.
    if (replacement != nullptr) *material = replacement;
    return slot;
  }
  void Done(const PCModelDrawable&) override { ++done; }
  // Index into the material instance's declarations, or -1 to skip the drawable.
  int32_t slot = -1;
  PCMaterial* replacement = nullptr;
  uint32_t done = 0;
};

TEST_F(PCModelDrawableTest, TheNormalPassDrawsWhatTheScenesHookChoosesAndPutsTheDeclarationBack) {
  ScriptedNormalHook hook;
  // The device keeps a pointer to this local object, so it must be taken out again before the test
  // returns.
  device_->SetNormalPassHook(&hook);
  PCModelDrawable* drawable = Drawable(Material());
  d3d_->ClearCalls();
  drawable->DrawInPass(12, nullptr);
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawIndexedPrimitive), 0u) << "slot -1 skips the drawable";
  EXPECT_EQ(hook.done, 1u) << "and the hook is told";

  auto* remembered = reinterpret_cast<PCStreamDecl*>(declaration_);
  // Plants a known declaration in the entry the hook is about to choose, so the test can tell
  // whether the draw restores it after using the replacement material.
  drawable->material->declarations[3] = remembered;
  hook.slot = 3;
  hook.replacement = Material();
  drawable->DrawInPass(12, nullptr);
  // The skipped draw before this one recorded nothing, so a single draw in the uncleared log
  // belongs to this call.
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawIndexedPrimitive), 1u);
  EXPECT_EQ(drawable->material->declarations[3], remembered) << "the instance's declaration is put back";
  EXPECT_EQ(hook.done, 2u);
  // Null brings back the default hook, not an empty slot, as the next line checks. The checks
  // above are all EXPECT, which do not return early, so this line is reached even when one fails.
  device_->SetNormalPassHook(nullptr);
  EXPECT_EQ(&device_->GetNormalPassHook(), &LeastNormalPassHook());
}

TEST_F(PCModelDrawableTest, TheSlotTwoFlagsLightTheDrawableAndMarkTheTranslucentPasses) {
  test::LoadedMaterials loaded(device_);
  struct Case {
    uint32_t flags;
    uint8_t kind;
    bool lit;
    bool shared;
    uint16_t drawFlags;
  };
  const Case cases[] = {
      {0, 0, false, false, 0},
      {kMaterialLit, 0, true, false, 0},
      {kMaterialLit, PCModelDrawable::kMergedKind, false, false, 0},  // merged drawables take no set
      {kMaterialReadsSharedBlock, 0, false, true, 0},
      {kMaterialDrawFlag | kMaterialLit | kMaterialReadsSharedBlock, 0, true, true, kDrawableMaterialFlag},
  };
  auto* viewSet = reinterpret_cast<const LightSet*>(&groups_[0]);  // only its address is kept
  for (const Case& c : cases) {
    packer::MaterialSource source = test::LoadedMaterials::Source();
    // The flags travel in the mode word of one particular pass slot of the source material, and
    // the assertion below confirms that they survive packing and loading.
    test::LoadedMaterials::PassOf(source, kMaterialSlotTwoFlagsSlot).mode = c.flags;
    PCMaterial* material = loaded.Make(source);
    ASSERT_EQ(MaterialSlotTwoFlags(material), c.flags);
    PCModelDrawable* drawable = Drawable(material);
    drawable->kind = c.kind;
    // A bit set beforehand shows that the material's flag is added to the draw flags and does not
    // replace them: the last case must end with 0x400 as well as its own bit.
    drawable->drawFlags = 0x400;
    drawable->TakeMaterialFlags(viewSet, c.kind == PCModelDrawable::kMergedKind);
    EXPECT_EQ(drawable->lightSet, c.lit ? viewSet : nullptr) << std::hex << c.flags;
    EXPECT_EQ(drawable->sharedBlock, c.shared ? device_->GetSharedConstantBlock() : nullptr) << std::hex << c.flags;
    EXPECT_EQ(drawable->drawFlags, 0x400 | c.drawFlags) << std::hex << c.flags;
    if (c.lit) {
      drawable->kind = 1;  // the kind of a full-pass instance's own drawable too
      // The same kind value now takes the light set, so it is the argument, not the kind, that
      // withholds lights from a merged drawable.
      drawable->TakeMaterialFlags(viewSet, false);
      EXPECT_EQ(drawable->lightSet, viewSet) << "unmerged, it keeps its lights";
    }
  }
  // A material with no data loaded must read as having no flags, so callers need not test for the
  // slot first.
  EXPECT_EQ(MaterialSlotTwoFlags(Material()), 0u) << "no slot 2";

  // Bit 4 sets pixel constant 4 in passes 4, 5 and 6 only.
  packer::MaterialSource source = test::LoadedMaterials::Source();
  test::LoadedMaterials::PassOf(source, kMaterialSlotTwoFlagsSlot).mode = kMaterialTranslucentConstant;
  PCModelDrawable* marked = Drawable(loaded.Make(source));
  PCModelDrawable* plain = Drawable(loaded.Make(test::LoadedMaterials::Source()));
  // Counts every upload that starts at register 4 since the log was last cleared, which is why the
  // loop compares a count before and after the marked draw.
  auto uploadsOf4 = [&] {
    uint32_t count = 0;
    for (const d3d::CallRecord9& call : Calls(d3d::Call9::SetPixelShaderConstantF)) count += call.a == 4 ? 1 : 0;
    return count;
  };
  struct PassCase {
    uint32_t pass;
    bool sets;
  };
  for (const PassCase c : {PassCase{4, true}, PassCase{5, true}, PassCase{6, true}, PassCase{7, false},
                           PassCase{1, false}}) {
    d3d_->ClearCalls();
    // The plain drawable goes first as a baseline. Anything a pass uploads to register 4 for
    // ordinary materials is in the first count and drops out of the difference.
    plain->DrawInPass(c.pass, nullptr);
    const uint32_t before = uploadsOf4();
    marked->DrawInPass(c.pass, nullptr);
    ASSERT_EQ(d3d_->CountCalls(d3d::Call9::DrawIndexedPrimitive), 2u) << c.pass;
    EXPECT_EQ(uploadsOf4() - before, c.sets ? 1u : 0u) << c.pass;
    if (c.sets) {
      const float expected[4] = {1.0f, 1.0f, 0.0f, 1.0f};
      // The register is read after the marked draw, so it holds the value that draw left.
      EXPECT_EQ(std::memcmp(d3d_->GetPixelShaderConstantF(4), expected, sizeof(expected)), 0) << c.pass;
    }
  }
}

// Adds a terrain with one vertex buffer, one format and a three-entry palette, so entries 0 to 2
// are valid and any higher one lies past the end.
class PCTerrainDrawableTest : public PCDrawablesTest {
 protected:
  void SetUp() override {
    PCDrawablesTest::SetUp();
    vertexBuffer_ = InFrame<PCDynamicVertexBuffer>(device_->GetCurrentVertexPool(), kVertexStride, 64);
    format_ = device_->GetBuiltInFormat(0);
    buffers_.vertexBuffers = &vertexBuffer_;
    buffers_.formats = &format_;
    buffers_.vertexBufferCount = 1;
    buffers_.indices = device_->GetQuadIndexBuffer();
    buffers_.palette = palette_;
    buffers_.paletteCount = 3;
  }
  // Builds a drawable over the given batches, each a first index, an index count and a palette
  // entry. The batches, their pointers and the render record live in fixture members that the next
  // call overwrites, so only the newest drawable from this helper may be drawn.
  PCTerrainDrawable* Drawable(PCMaterial* material, std::vector<PCTerrainBatch> batches) {
    batches_ = std::move(batches);
    batchPointers_.clear();
    // The pointers are taken after the batches have their final place, since a vector that grew
    // later would move them and leave the pointers stale.
    for (const PCTerrainBatch& batch : batches_) batchPointers_.push_back(&batch);
    auto* instance = InFrame<MaterialInstance>();
    instance->Init(material);
    record_.material = instance;
    auto* drawable = InFrame<PCTerrainDrawable>();
    drawable->type = static_cast<uint16_t>(device_->GetDrawableTypes().terrain);
    drawable->device = device_;
    drawable->terrain = &buffers_;
    drawable->renderRecord = &record_;
    drawable->batches = batchPointers_.data();
    drawable->batchCount = static_cast<uint32_t>(batchPointers_.size());
    return drawable;
  }
  /// "P" for each palette upload and "D" for each draw, in order.
  std::string PaletteAndDraws() const {
    std::string events;
    for (const d3d::CallRecord9& call : d3d_->GetCalls()) {
      // Matches uploads that start at the palette register, so the constants a material sets
      // elsewhere do not appear in the string.
      if (call.call == d3d::Call9::SetPixelShaderConstantF && call.a == PCTerrainDrawable::kPaletteRegister) {
        events += 'P';
      }
      if (call.call == d3d::Call9::DrawIndexedPrimitive) events += 'D';
    }
    return events;
  }

  PCVertexBuffer* vertexBuffer_ = nullptr;
  const VertexDecl* format_ = nullptr;
  Vector4 palette_[3] = {{0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f}, {1, 1, 1, 1}};
  PCTerrainBuffers buffers_;
  PCTerrainRenderRecord record_;
  std::vector<PCTerrainBatch> batches_;
  std::vector<const PCTerrainBatch*> batchPointers_;
};

TEST_F(PCTerrainDrawableTest, BatchesEndToEndUnderOnePaletteEntryDrawAsOneRun) {
  PCTerrainDrawable* drawable = Drawable(Material(), {{0, 30, 0},     // run 1: 45 indices
                                                      {30, 15, 0},
                                                      {90, 30, 0},    // a gap: run 2, same entry
                                                      {120, 6, 1},    // end to end, another entry
                                                      {126, 3, 7}});  // an entry past the palette
  d3d_->ClearCalls();
  // Triangles, three indices each: (30 + 15) / 3, 30 / 3, 6 / 3 and 3 / 3, so 28 in all.
  EXPECT_EQ(drawable->DrawInPass(7), 15u + 10u + 2u + 1u);
  const auto draws = Calls(d3d::Call9::DrawIndexedPrimitive);
  ASSERT_EQ(draws.size(), 4u);
  const uint32_t base = buffers_.indices->GetBaseIndex();
  // Start index and triangle count of each run. The first two batches become one draw of 15 from
  // index 0. The third starts at 90, not at 45, so it cannot join them.
  const uint32_t expected[][2] = {{0, 15}, {90, 10}, {120, 2}, {126, 1}};
  for (size_t i = 0; i < draws.size(); ++i) {
    EXPECT_EQ(draws[i].c, expected[i][0] + base) << i;
    EXPECT_EQ(draws[i].b, expected[i][1]) << i;
  }
  // Runs 1 and 2 share entry 0 and need one upload between them; entries 1 and 7 each bring
  // another.
  EXPECT_EQ(PaletteAndDraws(), "PDDPDPD") << "the palette entry is set only when it changes";
  EXPECT_EQ(d3d_->GetPixelShaderConstantF(4)[0], 0.0f) << "an entry past the palette reads as zeros";
  EXPECT_EQ(d3d_->GetIndices(), buffers_.indices->GetD3DBuffer());

  PCTerrainDrawable* second = Drawable(Material(), {{0, 3, 1}});
  second->DrawInPass(1);
  // The second component of palette entry 1, which shows that the entry's own colour reached the
  // register after the zeros left by the draw before.
  EXPECT_EQ(d3d_->GetPixelShaderConstantF(4)[1], 0.6f);

  GetPCDeviceManager()->MarkLost();
  d3d_->ClearCalls();
  EXPECT_EQ(second->DrawInPass(7), 0u);
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawIndexedPrimitive), 0u) << "a lost device draws nothing";
}

TEST_F(PCTerrainDrawableTest, ANearNodesBatchesDrawInTheNearSliceWithoutTheUserClipPlane) {
  const float plane[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  // The plane and the permission are both set, so clipping would be on for an ordinary drawable. A
  // zero in the near case is then the near layer's doing.
  states_->SetClipPlane(plane);
  states_->SetClippingAllowed(true);
  states_->SetDepthRange(0.0f, 1.0f);
  states_->SetDepthPartition(true);
  states_->SetNearLayer(false);
  PCTerrainDrawable* drawable = Drawable(Material(), {{0, 30, 0}});
  drawable->nearLayer = true;
  d3d_->ClearCalls();
  ASSERT_EQ(drawable->DrawInPass(7), 10u);
  EXPECT_FLOAT_EQ(d3d_->GetViewport().minZ, 0.98f);
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ClipPlaneEnable), 0u);
  drawable->nearLayer = false;
  drawable->DrawInPass(7);
  EXPECT_FLOAT_EQ(d3d_->GetViewport().maxZ, 0.98f);
  // Bit 0 stands for clip plane 0. It has to come back with the next ordinary drawable, just as
  // the depth slice does.
  EXPECT_EQ(d3d_->GetRenderState(d3d::kRenderState9ClipPlaneEnable), 1u);
  states_->SetDepthPartition(false);
  states_->SetClipPlane(nullptr);
}

TEST_F(PCTerrainDrawableTest, TwoSidedRunsDrawTheOtherFacesFirstAndOnlyInTheTwoSidedPasses) {
  test::LoadedMaterials loaded(device_);
  packer::MaterialSource source = test::LoadedMaterials::Source();
  source.flagsA = kMaterialTwoSidedFlag;
  // The gap between index 6 and index 30 keeps these as two runs of 2 triangles and 1.
  PCTerrainDrawable* drawable = Drawable(loaded.Make(source), {{0, 6, 0}, {30, 3, 0}});
  d3d_->ClearCalls();
  EXPECT_EQ(drawable->DrawInPass(7), 2u * (2u + 1u));
  EXPECT_EQ(PaletteAndDraws(), "PDDDD");
  const std::vector<uint32_t> culls = RenderStateSets(d3d::kRenderState9CullMode);
  ASSERT_GE(culls.size(), 4u);
  // Just the last four sets are compared, because applying the material may set culling as well.
  // They alternate, so each run draws both of its sides before the next run starts.
  EXPECT_EQ(std::vector<uint32_t>(culls.end() - 4, culls.end()),
            (std::vector<uint32_t>{d3d::kCull9Clockwise, d3d::kCull9CounterClockwise, d3d::kCull9Clockwise,
                                   d3d::kCull9CounterClockwise}));
  d3d_->ClearCalls();
  EXPECT_EQ(drawable->DrawInPass(1), 3u) << "pass 1 draws one side";
  // A pass without an apply operation draws nothing; the routine leaves out pass 8.
  EXPECT_EQ(drawable->DrawInPass(8), 0u);
  d3d_->ClearCalls();
  RenderPassTable& table = *device_->GetPassTable();
  const uint32_t terrain = device_->GetDrawableTypes().terrain;
  LinearArena arena(1u << 12, 0, 0, nullptr, "TerrainPasses", 0);
  PassBucket bucket;
  bucket.arena = &arena;
  bucket.Append(drawable);
  table.DrawPassBucket(bucket, 8);
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawIndexedPrimitive), 0u) << "terrain has no occlusion draw";
  table.DrawPassBucket(bucket, 10);
  // One draw for each run: in pass 10 even a two-sided material draws a single side.
  EXPECT_EQ(d3d_->CountCalls(d3d::Call9::DrawIndexedPrimitive), 2u);
  EXPECT_EQ(table.GetDrawFunction(terrain, table.GetPass(5).functionSet), &DrawTerrainRoutine);
}

TEST_F(PCTerrainDrawableTest, TheTerrainOrdersCompareTheirKeysInTurn) {
  RenderPassTable& table = *device_->GetPassTable();
  const uint32_t terrain = device_->GetDrawableTypes().terrain;
  struct Registered {
    uint32_t pass;
    RenderCompareFunction order;
  };
  // Passes 4, 6 and 7 share one order, while passes 1 and 10 each have another.
  for (const Registered r : {Registered{1, &TerrainOrderT1}, Registered{7, &TerrainOrderT2},
                             Registered{4, &TerrainOrderT2}, Registered{6, &TerrainOrderT2},
                             Registered{10, &TerrainOrderT3}}) {
    EXPECT_EQ(table.GetCompareFunction(terrain, table.GetPass(r.pass).functionSet), r.order) << r.pass;
  }

  PCMaterial* low = Material();
  PCMaterial* high = Material();
  if (high < low) std::swap(low, high);
  // The two leading words are zero in both records, so an order that compares them first ties
  // there and moves on to its next key.
  PCTerrainRenderRecord lowRecord{0, 0, InFrame<MaterialInstance>()};
  PCTerrainRenderRecord highRecord{0, 0, InFrame<MaterialInstance>()};
  lowRecord.material->Init(low);
  highRecord.material->Init(high);
  // Just the addresses matter. Elements of one array have a defined order, so keys[3] is certain
  // to come after keys[0].
  const char keys[4] = {};
  auto make = [&](const PCTerrainRenderRecord* record, uint32_t vb, const void* light, const void* matrices,
                  const void* group) {
    auto* d = InFrame<PCTerrainDrawable>();
    d->renderRecord = record;
    d->vertexBufferIndex = vb;
    d->lightSet = static_cast<const LightSet*>(light);
    d->viewMatrices = matrices;
    d->group = group;
    return d;
  };
  // a's material comes first, every later key favours b.
  PCTerrainDrawable* a = make(&lowRecord, 5, &keys[3], &keys[3], &keys[3]);
  PCTerrainDrawable* b = make(&highRecord, 1, &keys[0], &keys[0], &keys[0]);
  // The material decides before any other key is looked at, even though a's vertex buffer, light
  // set, matrices and group all come later than b's.
  EXPECT_TRUE(TerrainOrderT2(0, a, b));
  EXPECT_FALSE(TerrainOrderT2(0, b, a));
  EXPECT_TRUE(TerrainOrderT3(0, a, b));
  EXPECT_FALSE(TerrainOrderT3(0, b, a));
  // Both opaque words are equal: T1 goes on to the view's matrices.
  EXPECT_FALSE(TerrainOrderT1(0, a, b));
  EXPECT_TRUE(TerrainOrderT1(0, b, a));
  // Same material: T2 goes on to the light set, T3 to the vertex-buffer index.
  PCTerrainDrawable* c = make(&lowRecord, 0, &keys[2], &keys[0], &keys[2]);
  EXPECT_FALSE(TerrainOrderT2(0, a, c)) << "a's light set is later";
  EXPECT_FALSE(TerrainOrderT3(0, a, c)) << "a's vertex buffer is later";
  // Equal to a in every key but the group, so the answer shows that the group record is compared
  // once the matrices tie.
  PCTerrainDrawable* d = make(&lowRecord, 5, &keys[3], &keys[3], &keys[1]);
  EXPECT_FALSE(TerrainOrderT1(0, a, d)) << "then the group record";
  EXPECT_TRUE(TerrainOrderT1(0, d, a));
  EXPECT_TRUE(TerrainOrderT3(0, a, a)) << "equal keys answer yes";
}

/// Keeps what each draw-immediate call was handed.
class RecordedImmediateDraws final : public PCImmediateDraws {
 public:
  // Copies the vertices, since the caller's array need not outlive the call. Four are copied
  // whatever the count says, so the caller must hand over at least one whole quad. The last
  // argument is not kept.
  void DrawImmediate(const Matrix& matrix, PCTexture* texture, const void* vertices, uint32_t count, uint32_t flags,
                     float) override {
    lastMatrix = matrix;
    lastTexture = texture;
    std::memcpy(quad, vertices, sizeof(quad));
    lastCount = count;
    lastFlags = flags;
    ++draws;
  }
  Matrix lastMatrix;
  PCTexture* lastTexture = nullptr;
  BatchVertex quad[4] = {};
  uint32_t lastCount = 0;
  uint32_t lastFlags = 0;
  uint32_t draws = 0;
};

/// Puts `draws` in for the scope and the previous draws back after.
class ScopedImmediateDraws {
 public:
  // The current draws are noted in the initialiser list, before the body replaces them. The device
  // only borrows the new object, which must therefore be declared before this one so that it is
  // destroyed after it.
  ScopedImmediateDraws(PCRenderDevice* device, PCImmediateDraws* draws)
      : device_(device), previous_(&device->GetImmediateDraws()) {
    device_->SetImmediateDraws(draws);
  }
  // Runs on an early return from a failed ASSERT too, so the device is not left pointing at a dead
  // local.
  ~ScopedImmediateDraws() { device_->SetImmediateDraws(previous_); }

 private:
  PCRenderDevice* device_;
  PCImmediateDraws* previous_;
};

TEST_F(PCDrawablesTest, AnImageDrawsOneQuadOffsetByHalfATexelOfItsTexture) {
  RecordedImmediateDraws recorded;
  ScopedImmediateDraws scoped(device_, &recorded);
  auto* image = static_cast<PCRenderImage*>(device_->CreateRenderImage(nullptr));
  ASSERT_NE(image, nullptr);
  // Starts at one so that the zeros checked below must have been written by GetSize.
  uint32_t width = 1;
  uint32_t height = 1;
  image->GetSize(&width, &height);
  EXPECT_EQ(width, 0u) << "no texture before its data";
  // Without a texture size the offset is half a unit rather than a division by zero.
  image->DrawQuad(4.0f, 8.0f, 2.0f, 2.0f, 0.0f, 0xFFFFFFFF, false);
  // 4.0 less the half unit.
  EXPECT_FLOAT_EQ(recorded.quad[0].x, 3.5f);

  const std::vector<uint8_t> data = packer::WritePCD9Texture({.width = 64, .height = 32, .levels = 1});
  image->Fill(data.data(), static_cast<uint32_t>(data.size()), 0);
  image->GetSize(&width, &height);
  EXPECT_EQ(width, 64u);
  EXPECT_EQ(height, 32u);

  struct Case {
    bool additive;
    uint32_t flags;
  };
  // The two flag words differ in one bit, 0x2, which is set for an additive draw. The plain case
  // comes last, so the recorder holds its call for the checks after the loop.
  for (const Case c : {Case{true, 0x10010042u}, Case{false, 0x10010040u}}) {
    image->DrawQuad(10.0f, 20.0f, 100.0f, 50.0f, 0.25f, 0xFF00FF00, c.additive);
    EXPECT_EQ(recorded.lastFlags, c.flags) << c.additive;
  }
  // The draw made before the image had data counts as well: one then, two in the loop.
  EXPECT_EQ(recorded.draws, 3u);
  EXPECT_EQ(recorded.lastCount, 1u) << "one quad";
  EXPECT_EQ(recorded.lastTexture, image->GetTexture());
  Matrix identity;
  identity.SetIdentity();
  EXPECT_EQ(std::memcmp(&recorded.lastMatrix, &identity, sizeof(Matrix)), 0);
  // Half a texel as a fraction of the texture's size: 0.5 / 64 = 0.0078125 gives x0 = 9.9921875,
  // and 0.5 / 32 = 0.015625 gives y0 = 19.984375. The shift moves the whole quad, so its width and
  // height stay 100 and 50.
  const float x0 = 10.0f - 0.5f / 64.0f;
  const float y0 = 20.0f - 0.5f / 32.0f;
  struct Corner {
    float x, y, u, v;
  };
  // The corners go round the quad, not row by row, which is the order that the quad index buffer's
  // users must supply.
  const Corner corners[] = {{x0, y0, 0, 0}, {x0 + 100.0f, y0, 1, 0}, {x0 + 100.0f, y0 + 50.0f, 1, 1}, {x0, y0 + 50.0f, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(recorded.quad[i].x, corners[i].x) << i;
    EXPECT_FLOAT_EQ(recorded.quad[i].y, corners[i].y) << i;
    // Texture coordinates are exactly 0 or 1 and take no part in the half-texel shift, so they are
    // compared exactly.
    EXPECT_EQ(recorded.quad[i].u, corners[i].u) << i;
    EXPECT_EQ(recorded.quad[i].v, corners[i].v) << i;
    EXPECT_EQ(recorded.quad[i].z, 0.25f);
    EXPECT_EQ(recorded.quad[i].colour, 0xFF00FF00u);
  }
  image->Release();
}

}  // namespace
}  // namespace zyn
