/*
 * Drives the device's immediate draw calls and checks what they hand to the primitive queue. The
 * fixture opens a frame and puts a recording queue in place of the default one, so a draw can be
 * read back as its queued setup, parameter block, pass mask and shadow-caster entry. Most tests
 * fill a DrawParams, call DrawVertices and read the recording; the later ones go through the
 * screen-quad, immediate-mesh and matrix calls, which end in the same queue. Vertex and index
 * contents are read from the CPU shadows of the dynamic buffers. The draws need an open frame, so
 * a test that closes it has to open it again before TearDown.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11Pool.h"
#include "engine/render/dx11/draws/MaterialSetup.h"
#include "engine/render/dx11/draws/PCDX11ImmediateDrawDevice.h"
#include "engine/render/dx11/draws/PCDX11PrimitiveQueue.h"
#include "engine/render/dx11/lights/PCDX11LightManager.h"
#include "engine/render/dx11/lights/PCDX11LightResource.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/dx11/streams/PCDX11DynamicBuffers.h"
#include "engine/render/params/DrawParamBlock.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/params/VertexDecl.h"
#include "engine/render/passes/RenderDrawable.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"
#include "tests/engine/render/lights/LightRecordFixture.h"

namespace zyn {
namespace {

/// What the primitive queue was handed.
class RecordingPrimitiveQueue final : public IPCDX11PrimitiveQueue {
 public:
  // One do-nothing primitive answers all draws, because the device only needs something to pass on
  // to the two Add calls below.
  class Primitive final : public IRenderDrawable {
   public:
    void Draw(uint32_t, IRenderDrawable*) override {}
  };
  IRenderDrawable* MakePrimitive(PCDX11RenderDevice*, const PCDX11QueuedDraw& draw) override {
    // The block behind params is not copied, so the tests read it while the frame that made it is
    // still open.
    draws.push_back(draw);
    return &primitive;
  }
  // The mask arrives already reduced to the passes the draw will use, which is what the pass tests
  // compare.
  void AddToLightScenes(IRenderDrawable*, uint32_t passMask) override { masks.push_back(passMask); }
  void AddShadowCaster(PCDX11RenderDevice*, IRenderDrawable*, bool opaque) override { casters.push_back(opaque); }

  Primitive primitive;
  std::vector<PCDX11QueuedDraw> draws;
  std::vector<uint32_t> masks;
  std::vector<bool> casters;
};

// Laid out to match the screen-quad format: 12 bytes of position, 4 of colour and 16 of texture
// coordinates make the 32-byte stride the tests expect.
struct QuadVertex {
  float x, y, z;
  uint32_t colour;
  float u0, v0, u1, v1;
};

class PCDX11DrawSubmissionTest : public RenderDeviceOnFullHdTest {
 protected:
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
    // Draws that set no material of their own take one of the built-in defaults, so these must
    // exist before the first draw.
    ASSERT_TRUE(CreateBuiltInResources(&libraries_, BuiltInShaderSectionBytes(), manager_->GetShaderManager(),
                                       platform::d3d::kFeatureLevel11_0, 0));
    ASSERT_TRUE(device_->BeginFrame(0.0f));
  }
  // The frame is closed and the device idle before the libraries go, and the libraries go before
  // the base class takes the device down.
  void TearDown() override {
    device_->EndFrame();
    device_->WaitForIdle();
    libraries_.Release();
    RenderDeviceOnFullHdTest::TearDown();
  }
  static std::vector<QuadVertex> Vertices(uint32_t count) {
    std::vector<QuadVertex> vertices(count);
    // x counts up with the index, so a vertex copied to the wrong place shows in a byte
    // comparison.
    for (uint32_t i = 0; i < count; ++i) vertices[i] = {float(i), 0.0f, 0.0f, 0xFF00FF00u, 0.0f, 0.0f, 1.0f, 1.0f};
    return vertices;
  }
  /// The passes a built-in default material draws in.
  uint32_t DefaultPasses(uint32_t index) const {
    const PCDX11Material* material = libraries_.GetMaterials()->GetDefault(index);
    // Bit 0 of the blend word says whether the material's translucent mask or its opaque one
    // applies. The masks are read afresh on each call, so a SetPassMask shows in the next result.
    return material->GetPassMaskOf((material->GetBlendState() & 1) != 0);
  }

  PCDX11BuiltInShaderLibs libraries_;
  RecordingPrimitiveQueue queue_;
  // Declared after queue_ and so destroyed before it: the installed pointer never outlives the
  // queue it points to.
  ScopedPCDX11PrimitiveQueue scopedQueue_{&queue_};
};

TEST_F(PCDX11DrawSubmissionTest, QuadsAreCopiedIntoTheFramesPoolsAndWoundAsTheFlagsSay) {
  const std::vector<QuadVertex> vertices = Vertices(8);
  const uint16_t quads[] = {0, 1, 2, 3, 4, 5, 6, 7};
  const uint32_t windings[] = {0, kFlagAlternateQuadWinding};
  for (uint32_t winding : windings) {
    // Both windings run in one frame and draws[0] is read below, so the previous round's draw has
    // to go first.
    queue_.draws.clear();
    DrawParams params(true, device_.get());
    params.SetFlags(kPrimitiveQuads | CommonRenderDevice::kFlagNoFirstVertexSort | winding | 0x2);  // blend mode 2
    params.passMask = 0xFFFFFFFFu;
    device_->DrawVertices(&params, vertices.data(), device_->GetScreenQuadFormat(), 8, quads, 2, 5.0f);
    ASSERT_EQ(queue_.draws.size(), 1u);
    const PCDX11QueuedDraw& draw = queue_.draws[0];
    // Each quad becomes two triangles: 2 quads * 6 indices = 12.
    EXPECT_EQ(draw.setup.indexCount, 12u);
    EXPECT_EQ(draw.setup.topology, 4u);
    EXPECT_EQ(draw.sortValue, 5.0f);
    // Defaults lie in pairs by blend mode: mode 2 starts at 2 * 2 = 4, and the clear bit 28 adds
    // 1, giving default 5.
    EXPECT_EQ(draw.material, libraries_.GetMaterials()->GetDefault(2 * 2 + 1)) << "bit 28 clear: the second of the pair";
    auto* vertexBuffer = static_cast<const PCDX11DynamicVertexBuffer*>(draw.params->vertexBuffer);
    ASSERT_NE(vertexBuffer->GetShadow(), nullptr);
    EXPECT_EQ(std::memcmp(vertexBuffer->GetShadow(), vertices.data(), sizeof(QuadVertex) * 8), 0);
    EXPECT_EQ(vertexBuffer->GetStride(), 32u);
    auto* indexBuffer = static_cast<const PCDX11DynamicIndexBuffer*>(draw.params->indexBuffer);
    // The shadow is expected to begin with this draw's own indices, also in the second round, when
    // the same frame has already taken a draw.
    const auto* written = reinterpret_cast<const uint16_t*>(indexBuffer->GetShadow());
    // Quad 4 5 6 7 turns into 4 5 6 and 4 6 7 without the flag, and into 4 7 5 and 4 6 7 with it;
    // only the first triangle of a quad differs.
    const std::vector<uint16_t> expected = winding == 0 ? std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}
                                                        : std::vector<uint16_t>{0, 3, 1, 0, 2, 3, 4, 7, 5, 4, 6, 7};
    EXPECT_EQ(std::vector<uint16_t>(written, written + 12), expected) << winding;
    params.Release();
  }
}

TEST_F(PCDX11DrawSubmissionTest, PassesAreTheParametersWithinTheMaterialsAndShadowCastersGoToTheLights) {
  const std::vector<QuadVertex> vertices = Vertices(3);
  DrawParams params(true, device_.get());
  // Blend mode 0 with bit 28 set selects default 0 * 2 + 0, the material whose mask
  // DefaultPasses(0) reads.
  params.SetFlags(kPrimitiveTriangles | CommonRenderDevice::kFlagNoFirstVertexSort | (1u << 28));
  const uint32_t material = DefaultPasses(0);
  ASSERT_NE(material, 0u);
  // The parameters' mask is intersected with the material's. The complement shares no bit with it,
  // so the draw ends before the queue is asked for a primitive.
  params.passMask = ~material;
  device_->DrawVertices(&params, vertices.data(), device_->GetScreenQuadFormat(), 3, nullptr, 1, 0.0f);
  EXPECT_TRUE(queue_.draws.empty()) << "no pass left: nothing queued";

  params.passMask = 0xFFFFFFFFu;
  device_->DrawVertices(&params, vertices.data(), device_->GetScreenQuadFormat(), 3, nullptr, 1, 0.0f);
  // Still one entry after two draws, since the first was dropped. With all bits allowed, the
  // intersection is the material's own mask.
  ASSERT_EQ(queue_.masks.size(), 1u);
  EXPECT_EQ(queue_.masks[0], material);
  EXPECT_EQ(queue_.draws[0].material, libraries_.GetMaterials()->GetDefault(0));
  EXPECT_EQ(queue_.casters.size(), (material & 0x80) != 0 ? 1u : 0u) << "only through the shadow-caster pass";
  params.Release();
}

TEST_F(PCDX11DrawSubmissionTest, TheDefaultQueueHandsShadowCastersToTheDevicesCurrentLights) {
  PCDX11Material* caster = libraries_.GetMaterials()->GetDefault(0);
  const bool translucent = (caster->GetBlendState() & 1) != 0;
  const uint32_t before = DefaultPasses(0);
  // Adds the shadow-caster pass, bit 7 (0x80), to whichever mask the material uses. The old mask
  // is kept in before and put back at the end.
  caster->SetPassMask(before | 0x80, translucent);
  const uint32_t material = DefaultPasses(0);
  ASSERT_NE(material & 0x80, 0u);
  // Some other pass must remain as well, or the second draw below would be dropped for having no
  // passes and would prove nothing about casters.
  ASSERT_NE(material & ~0x80u, 0u);
  light_test::LightRecordFixture record;
  record.Put<uint32_t>(light_data::kType, kLightTypeDirectional);
  record.Put<float>(light_data::kRange, 100.0f);
  record.Put<float>(light_data::kIntensity, 1.0f);
  record.Put<uint8_t>(light_data::kCastsShadows, 1);
  PCDX11LightResource* resource = NewPCDX11LightResource(record.Bytes(), light_test::LightRecordFixture::kBlockSize);
  auto* sun = new PCDX11RenderLight(resource);
  LinearArena arena{1u << 20, 0, 0, nullptr, "caster frame", 0};
  PCDX11LightManager& lights = device_->GetLightManager();
  // The light manager needs a frame with an arena before lights are made current; the light's draw
  // record is looked up only after that and the draws.
  lights.BeginFrame(&arena, 0, true);
  PCDX11RenderLight* current[] = {sun};
  lights.SetCurrentLights(current, 1, nullptr, 0, kAllCasterBits);

  // Null brings the default queue back for the rest of this test, in place of the fixture's
  // recording one.
  ScopedPCDX11PrimitiveQueue least(nullptr);
  const std::vector<QuadVertex> vertices = Vertices(3);
  DrawParams params(true, device_.get());
  params.SetFlags(kPrimitiveTriangles | CommonRenderDevice::kFlagNoFirstVertexSort | (1u << 28));
  params.passMask = 0x80;
  device_->DrawVertices(&params, vertices.data(), device_->GetScreenQuadFormat(), 3, nullptr, 1, 0.0f);
  params.passMask = material & ~0x80u;
  // This draw has all of the material's passes except 0x80. If it were taken as a caster too, the
  // counts below would be 2 instead of 1.
  device_->DrawVertices(&params, vertices.data(), device_->GetScreenQuadFormat(), 3, nullptr, 1, 0.0f);
  ASSERT_NE(sun->GetDrawRecord(), nullptr);
  for (uint32_t cascade = 0; cascade < kLightCascades; ++cascade)
    EXPECT_EQ(sun->GetDrawRecord()->casters[cascade].count, 1u) << "every cascade, only the pass-7 draw: " << cascade;
  EXPECT_NE(sun->GetDrawRecord()->casters[0].head->drawable, nullptr);

  lights.EndFrame();
  // Beginning with a null arena replaces the pointer to the local one, which is destroyed when the
  // test returns. The light is released only after this.
  lights.BeginFrame(nullptr, 0, true);
  caster->SetPassMask(before, translucent);
  params.Release();
  sun->Release();
  resource->Release();
}

TEST_F(PCDX11DrawSubmissionTest, TheDevicesMaterialBindingResetStartsTheDrawFunctionsSetupOver) {
  MaterialSetupRequest request;
  request.material = libraries_.GetMaterials()->GetDefault(0);
  request.format = device_->GetScreenQuadFormat();
  MaterialSetup::Get().Setup(1, request, device_.get());
  // A valid kind first, so that the invalid one read after the reset is known to come from the
  // reset.
  ASSERT_EQ(MaterialSetup::Get().GetKind(), MaterialSetup::kKindDepth);
  // Compared as a difference, because setting up the device and the frame may already have counted
  // resets.
  const uint32_t resets = device_->GetMaterialBindingResets();
  device_->InvalidateMaterialBinding();
  EXPECT_EQ(MaterialSetup::Get().GetKind(), MaterialSetup::kKindInvalid);
  EXPECT_EQ(device_->GetMaterialBindingResets(), resets + 1);
}

TEST_F(PCDX11DrawSubmissionTest, OnlyASortValueOfZeroWithoutFlag0x400ReadsTheMaterialsOpaquePasses) {
  // A built-in material with separate masks (blend word bit 0), given different ones.
  PCDX11Material* material = nullptr;
  for (uint32_t i = 0; i < PCDX11BuiltInMaterials::kDefaultCount && material == nullptr; ++i) {
    PCDX11Material* candidate = libraries_.GetMaterials()->GetDefault(i);
    if ((candidate->GetBlendState() & 1) != 0) material = candidate;
  }
  ASSERT_NE(material, nullptr);
  // The two masks share no bit, so the queued mask alone tells which of them was read: 0x2 for
  // opaque, 0x408 for translucent.
  material->SetPassMask(0x2, false);
  material->SetPassMask(0x408, true);
  ASSERT_NE(material->GetPassMaskOf(false), material->GetPassMaskOf(true));
  struct Case {
    uint32_t flags;
    float sortValue;
    bool translucent;
  };
  // Either condition is enough for the translucent mask: flag 0x400 with sort value 0, or sort
  // value 2 without the flag. Only the first row has neither.
  const Case cases[] = {{0, 0.0f, false}, {0x400, 0.0f, true}, {0, 2.0f, true}, {0x400, 2.0f, true}};
  const std::vector<QuadVertex> vertices = Vertices(3);
  for (const Case& c : cases) {
    queue_.masks.clear();
    DrawParams params(true, device_.get());
    params.SetFlags(kPrimitiveTriangles | CommonRenderDevice::kFlagNoFirstVertexSort | c.flags);
    params.SetMaterial(material);
    params.passMask = 0xFFFFFFFFu;
    device_->DrawVertices(&params, vertices.data(), device_->GetScreenQuadFormat(), 3, nullptr, 1, c.sortValue);
    ASSERT_EQ(queue_.masks.size(), 1u) << c.flags << " " << c.sortValue;
    EXPECT_EQ(queue_.masks[0], c.translucent ? 0x408u : 0x2u) << c.flags << " " << c.sortValue;
    params.Release();
  }
}

TEST_F(PCDX11DrawSubmissionTest, AFirstVertexSortsByItsViewDepthOnlyWithAScene) {
  const std::vector<QuadVertex> vertices = Vertices(3);
  DrawParams params(true, device_.get());
  // kFlagNoFirstVertexSort is left out here, so the draw asks to be sorted by its first vertex.
  // Without a scene the sort value passed in, 2, has to survive.
  params.SetFlags(kPrimitiveTriangles);
  params.passMask = 0xFFFFFFFFu;
  device_->DrawVertices(&params, vertices.data(), device_->GetScreenQuadFormat(), 3, nullptr, 1, 2.0f);
  ASSERT_EQ(queue_.draws.size(), 1u);
  EXPECT_EQ(queue_.draws[0].sortValue, 2.0f) << "no scene: no view to sort in";
  params.Release();
}

TEST_F(PCDX11DrawSubmissionTest, AnExhaustedVertexPoolQueuesTheDrawWithNothingToDraw) {
  // One 32-byte vertex more than a dynamic vertex page holds, so the copy cannot get its space.
  const uint32_t tooMany = kDynamicVertexPageBytes / 32 + 1;
  const std::vector<QuadVertex> vertices = Vertices(tooMany);
  DrawParams params(true, device_.get());
  params.SetFlags(kPrimitiveTriangles | CommonRenderDevice::kFlagNoFirstVertexSort);
  params.passMask = 0xFFFFFFFFu;
  device_->DrawVertices(&params, vertices.data(), device_->GetScreenQuadFormat(), tooMany, nullptr, tooMany / 3, 0.0f);
  // The draw is queued all the same, with a primitive count of 0, so a queue has to accept draws
  // that have nothing to draw.
  ASSERT_EQ(queue_.draws.size(), 1u);
  EXPECT_EQ(queue_.draws[0].setup.primitiveCount, 0u);
  params.Release();
}

TEST_F(PCDX11DrawSubmissionTest, ScreenQuadsCarryTheirTextureValuesAndStateWordOnlyInsideAFrame) {
  const std::vector<QuadVertex> vertices = Vertices(4);
  Matrix matrix;
  matrix.SetIdentity();
  // Set before the draw, which copies the value into its block as thirdFloat.
  device_->SetLineParameter(1.5f);
  device_->DrawScreenQuad(&matrix, nullptr, vertices.data(), 2, kPrimitiveLines | 0x200000 | 0x400000 | 0x1002000, 3.0f);
  ASSERT_EQ(queue_.draws.size(), 1u);
  // Refers to the queued block itself, so it is read only before EndFrame below.
  const DrawParamBlock& block = *queue_.draws[0].params;
  EXPECT_EQ(block.flags, kPrimitiveLines | 0x200000u | 0x400000u) << "bits 0x1000000 and 0x2000 removed";
  EXPECT_EQ(block.firstFloat, 0.0f);
  EXPECT_EQ(block.secondFloat, 2.0f) << "(0, 2) with both value flags";
  EXPECT_EQ(block.wordA, 0x800Bu);
  EXPECT_EQ(block.thirdFloat, 1.5f) << "lines carry the line parameter";
  EXPECT_EQ(block.vertexDecl, device_->GetScreenQuadFormat());
  EXPECT_EQ(queue_.draws[0].setup.indexCount, 4u) << "two lines, four vertices";

  device_->DrawScreenQuad(&matrix, nullptr, vertices.data(), 0, 0, 0.0f);
  EXPECT_EQ(queue_.draws.size(), 1u) << "a count of 0 draws nothing";
  device_->EndFrame();
  device_->WaitForIdle();
  device_->DrawScreenQuad(&matrix, nullptr, vertices.data(), 1, 0, 0.0f);
  EXPECT_EQ(queue_.draws.size(), 1u) << "outside a frame nothing is queued";
  // TearDown ends a frame, so one has to be open again by then.
  ASSERT_TRUE(device_->BeginFrame(0.0f));
}


TEST_F(PCDX11DrawSubmissionTest, TheImmediateMeshDrawIsAScreenQuadSortedByItsExtraValue) {
  const std::vector<QuadVertex> vertices = Vertices(4);
  PCDX11ImmediateDrawDevice immediate(device_.get());
  Matrix matrix;
  matrix.SetIdentity();
  // A translation of 10 marks the matrix, so the check below can tell that this one reached the
  // block.
  matrix.m[3][0] = 10.0f;
  immediate.DrawImmediateMesh(matrix, nullptr, vertices.data(), 1, kPrimitiveQuads | 0x10600000, 48827.0f);
  ASSERT_EQ(queue_.draws.size(), 1u);
  EXPECT_EQ(queue_.draws[0].sortValue, 48827.0f);
  // Without an index list a quad counts its 4 vertices; the indexed quads of the first test count
  // 6 each.
  EXPECT_EQ(queue_.draws[0].setup.indexCount, 4u) << "one quad without an index list";
  ASSERT_NE(queue_.draws[0].params->worldMatrix, nullptr);
  EXPECT_EQ(queue_.draws[0].params->worldMatrix->m[3][0], 10.0f);
  EXPECT_TRUE(immediate.ScreenMatrix().IsIdentity()) << "the game render's half stays the least one";
}


TEST_F(PCDX11DrawSubmissionTest, MatrixDrawsGoThroughTheImmediateDrawWithTheirBuiltInFormats) {
  // 12 floats a vertex give 3 * 48 = 144 bytes, enough for three vertices of either format: 3 * 32
  // = 96 and 3 * 36 = 108.
  const float vertices[3][12] = {};
  Matrix matrix;
  matrix.SetIdentity();
  device_->DrawWithMatrixA(&matrix, nullptr, vertices, 3, kPrimitiveTriangles | (1u << 28), 0.0f, nullptr, 0xFFFFFFFFu);
  device_->DrawWithMatrixB(&matrix, nullptr, vertices, 3, kPrimitiveTriangles | (1u << 28), 0.0f, nullptr, 0xFFFFFFFFu);
  ASSERT_EQ(queue_.draws.size(), 2u);
  const VertexDecl* textured = queue_.draws[0].params->vertexDecl;
  const VertexDecl* coloured = queue_.draws[1].params->vertexDecl;
  ASSERT_NE(textured, nullptr);
  ASSERT_NE(coloured, nullptr);
  EXPECT_EQ(textured->count, 3u);
  EXPECT_EQ(textured->stride0, 32u) << "position, texture coordinate, normal";
  EXPECT_EQ(coloured->count, 4u);
  // The colour adds 4 bytes to the other format's 12 + 8 + 12 = 32.
  EXPECT_EQ(coloured->stride0, 36u) << "position, colour, texture coordinate, normal";
  EXPECT_NE(coloured->FindElement(VertexDecl::SemanticId("Normal")), VertexDecl::kNotFound);
  EXPECT_EQ(device_->GetScreenQuadFormat()->stride0, 32u);
}

}  // namespace
}  // namespace zyn
