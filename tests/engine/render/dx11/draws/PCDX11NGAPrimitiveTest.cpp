/*
 * Draws primitives on the recording context and checks the calls and state they leave: index
 * ranges, topology, the colour write mask, and stereo depth and separation. A test fills block_,
 * builds a primitive from it, runs material setup to get the vertex layout, then draws and picks
 * the calls of interest from the log. That order matters, since the draw needs the layout the
 * setup returns. The fixture keeps one device frame open for the whole test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/BuiltInShaderSection.h"
#include "engine/render/dx11/PCDX11BuiltInShaderLibs.h"
#include "engine/render/dx11/PCDX11Shader.h"
#include "engine/render/dx11/PCDX11SimpleBuffers.h"
#include "engine/render/dx11/draws/BuiltInShaders.h"
#include "engine/render/dx11/draws/MaterialSetup.h"
#include "engine/render/dx11/draws/PCDX11NGAPrimitive.h"
#include "engine/render/dx11/draws/PCDX11PrimitiveSetup.h"
#include "engine/render/dx11/materials/PCDX11BuiltInMaterials.h"
#include "engine/render/dx11/materials/PCDX11Material.h"
#include "engine/render/dx11/state/PCDX11StateManager.h"
#include "engine/render/params/DrawParamBlock.h"
#include "platform/d3d/RecordingContext.h"
#include "tests/engine/render/dx11/RenderDeviceOnFullHdTest.h"

namespace zyn {
namespace {

using platform::d3d::ContextCall;
using platform::d3d::ContextOp;

// The set that material setup prepares here; the hull shader test relies on it giving the depth
// kind.
constexpr uint32_t kPrimitiveDepthSet = 1;
// Not zero, so a draw that loses the base vertex shows up in the expected arguments.
constexpr uint32_t kPrimitiveBaseVertex = 7;

class PCDX11NGAPrimitiveTest : public RenderDeviceOnFullHdTest {
 protected:
  // The libraries are created with the manager's shader manager, so the device comes first.
  // MaterialSetup is reached through a static Get() and outlives a test, so it is invalidated lest
  // it still describe the previous test's device.
  void SetUp() override {
    RenderDeviceOnFullHdTest::SetUp();
    MakeDevice(640, 480);
    ASSERT_TRUE(CreateBuiltInResources(&libraries_, BuiltInShaderSectionBytes(), manager_->GetShaderManager(),
                                       platform::d3d::kFeatureLevel11_0, 0));
    MaterialSetup::Invalidate();
    ASSERT_TRUE(device_->BeginFrame(0.0f));
    block_.material = libraries_.GetMaterials()->GetErrorMaterial();
    block_.vertexDecl = device_->GetScreenQuadFormat();
  }
  // The frame is ended and waited for before the libraries go, because its draws use their shaders
  // and materials. The manager and device are destroyed last, by the base class.
  void TearDown() override {
    device_->EndFrame();
    device_->WaitForIdle();
    MaterialSetup::Invalidate();
    libraries_.Release();
    RenderDeviceOnFullHdTest::TearDown();
  }
  /// A primitive of `count` primitives of the flags' kind over the full-screen quad's buffer
  /// (any vertex buffer serves the recording device), with indices when `indexed`.
  PCDX11NGAPrimitive* Primitive(uint32_t flags, uint32_t count, bool indexed, uint32_t firstIndex = 0) {
    block_.flags = flags;
    PCDX11QueuedDraw draw{&block_, MakePrimitiveSetup(flags, count, indexed), 5.0f, block_.material};
    draw.buffers.vertices = device_->GetFullScreenQuad()->GetD3DBuffer();
    draw.buffers.stride = 32;
    draw.buffers.baseVertex = kPrimitiveBaseVertex;
    if (indexed) {
      draw.buffers.indices = device_->GetQuadIndexBuffer()->GetD3DBuffer();
      // Not zero for the same reason as the base vertex: an indexed draw has to add this to the
      // primitive's own first index.
      draw.buffers.startIndex = 100;
    }
    draw.firstIndex = firstIndex;
    return static_cast<PCDX11NGAPrimitive*>(MakeNGAPrimitive(device_.get(), draw));
  }
  // Runs material setup for the primitive and returns the layout to draw with. A draw can leave
  // the setup invalid, so call this for each primitive before drawing it.
  PCDX11StreamDecl* Layout(PCDX11NGAPrimitive* primitive) {
    MaterialSetupRequest request;
    request.material = primitive->material;
    request.textures = primitive->textures;
    request.format = block_.vertexDecl;
    return MaterialSetup::Get().Setup(kPrimitiveDepthSet, request, device_.get());
  }
  // Returns copies in log order, so element i is the i-th call of that kind and stays readable
  // after the log is cleared.
  std::vector<ContextCall> Calls(ContextOp op) const {
    std::vector<ContextCall> out;
    for (const ContextCall& call : Context()->GetLog()) {
      if (call.op == op) out.push_back(call);
    }
    return out;
  }

  PCDX11BuiltInShaderLibs libraries_;
  DrawParamBlock block_;
};

TEST_F(PCDX11NGAPrimitiveTest, QuadsWithoutIndicesDrawThroughTheSharedQuadIndicesInChunksOfAThousand) {
  for (const bool twoSided : {false, true}) {
    PCDX11NGAPrimitive* primitive = Primitive(kPrimitiveQuads, 2500, false, 12);
    ASSERT_NE(primitive, nullptr);
    EXPECT_EQ(primitive->type, PCDX11NGAPrimitive::kPrimitiveType);
    PCDX11StreamDecl* layout = Layout(primitive);
    ASSERT_NE(layout, nullptr);
    Context()->ClearLog();
    primitive->DrawPrimitive(manager_->GetStateManager(), layout, twoSided, false);
    const std::vector<ContextCall> draws = Calls(ContextOp::DrawIndexed);
    // 2500 quads split into 1000, 1000 and 500. At six indices a quad that is 6000, 6000 and 3000;
    // at four vertices a quad the first vertex moves from 12 to 4012 and 8012. The index list is
    // shared, so the vertex offset advances while the start index stays at 0.
    const std::vector<std::pair<uint32_t, uint32_t>> chunks = {{6000, 12}, {6000, 4012}, {3000, 8012}};
    // A two-sided draw issues the three chunks again, hence the i % 3 below.
    ASSERT_EQ(draws.size(), twoSided ? 6u : 3u);
    for (size_t i = 0; i < draws.size(); ++i) {
      EXPECT_EQ(draws[i].args[0], chunks[i % 3].first) << i;
      EXPECT_EQ(draws[i].args[1], 0u) << "the first winding starts the shared list";
      EXPECT_EQ(draws[i].args[2], chunks[i % 3].second + kPrimitiveBaseVertex) << i;
    }
  }
  // The second winding starts 6,000 indices in.
  PCDX11NGAPrimitive* alternate = Primitive(kPrimitiveQuads | kFlagAlternateQuadWinding, 10, false);
  PCDX11StreamDecl* layout = Layout(alternate);
  Context()->ClearLog();
  alternate->DrawPrimitive(manager_->GetStateManager(), layout, false, false);
  ASSERT_EQ(Calls(ContextOp::DrawIndexed).size(), 1u);
  // The first winding takes up 1000 quads * 6 indices = 6000 entries, and the second follows
  // directly after it.
  EXPECT_EQ(Calls(ContextOp::DrawIndexed)[0].args[1], PCDX11NGAPrimitive::kSecondWindingIndices);
}

TEST_F(PCDX11NGAPrimitiveTest, IndexedAndPlainPrimitivesDrawOnceOrTwiceWhenTwoSided) {
  PCDX11NGAPrimitive* indexed = Primitive(kPrimitiveTriangles, 50, true, 9);
  PCDX11StateManager* state = manager_->GetStateManager();
  Context()->ClearLog();
  // The layout is an argument, so setup runs after the log was cleared and its calls are logged
  // too; the filter by operation leaves them out. The return value counts the draws: two for a
  // two-sided primitive.
  EXPECT_EQ(indexed->DrawPrimitive(state, Layout(indexed), true, false), 2u);
  std::vector<ContextCall> draws = Calls(ContextOp::DrawIndexed);
  ASSERT_EQ(draws.size(), 2u);
  // 50 triangles * 3 indices.
  EXPECT_EQ(draws[0].args[0], 150u) << "one chunk of every triangle";
  EXPECT_EQ(draws[0].args[1], 109u) << "the buffer's first index and the primitive's";
  EXPECT_EQ(draws[0].args[2], kPrimitiveBaseVertex);

  PCDX11NGAPrimitive* plain = Primitive(kPrimitiveTriangles, 4, false, 3);
  Context()->ClearLog();
  EXPECT_EQ(plain->DrawPrimitive(state, Layout(plain), false, false), 1u);
  draws = Calls(ContextOp::Draw);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].args[0], 12u);
  // Without indices the primitive's first index counts vertices, so it is added to the base
  // vertex, 7 + 3 = 10, where the indexed draw above adds it to the start index.
  EXPECT_EQ(draws[0].args[1], kPrimitiveBaseVertex + 3);
  EXPECT_EQ(plain->DrawPrimitive(state, nullptr, false, false), 0u) << "nothing without a layout";
}

TEST_F(PCDX11NGAPrimitiveTest, AHullShaderDrawsPatchesAndFlag0x100EndsColourWritesAndTheCache) {
  PCDX11StateManager* state = manager_->GetStateManager();
  PCDX11NGAPrimitive* primitive = Primitive(kPrimitiveTriangles | PCDX11NGAPrimitive::kNoColourWrites, 2, true);
  PCDX11StreamDecl* layout = Layout(primitive);
  ASSERT_EQ(MaterialSetup::Get().GetKind(), MaterialSetup::kKindDepth);
  // The test needs just a shader that is not null in the hull slot, so an entry of a vertex
  // library serves. With the slot filled, triangles must go out as three-point patches.
  PCDX11Shader* hull = BuiltInShader(kScreenQuadVertexLibrary, 0);
  ASSERT_NE(hull, nullptr);
  state->SetHullShader(hull->GetD3DShader());
  Context()->ClearLog();
  primitive->DrawPrimitive(state, layout, false, false);
  const std::vector<ContextCall> topologies = Calls(ContextOp::SetPrimitiveTopology);
  ASSERT_FALSE(topologies.empty());
  EXPECT_EQ(topologies.back().args[0], kTopologyThreePointPatchList);
  EXPECT_EQ(state->GetColorWriteMask(), 0u);
  // The draw leaves colour writes off, so the cached setup no longer matches the state. If it
  // still counted as valid, a later setup for the same material could be skipped with the mask
  // still at 0.
  EXPECT_EQ(MaterialSetup::Get().GetKind(), MaterialSetup::kKindInvalid);
  state->SetHullShader(nullptr);
}

TEST_F(PCDX11NGAPrimitiveTest, TheTextureSetTakesTheDescriptionsBoundsOverrideAndFlags) {
  block_.firstFloat = 0.25f;
  block_.secondFloat = 0.75f;
  Vector4 override{};
  block_.extraVector = &override;
  // Sets all flag bits except those of the primitive kind, so the texture set's flags show exactly
  // which ones are let through.
  PCDX11NGAPrimitive* primitive = Primitive(0xFFFFFFFF & ~kPrimitiveKindMask, 1, true);
  EXPECT_EQ(primitive->textures->lowValue, 0.25f);
  EXPECT_EQ(primitive->textures->highValue, 0.75f);
  EXPECT_EQ(primitive->textures->materialOverride, reinterpret_cast<uint32_t*>(&override));
  EXPECT_EQ(primitive->textures->flags, PCDX11NGAPrimitive::kTextureSetFlags);
  EXPECT_EQ(primitive->sortValue, 5.0f);
  // The device registered the primitive's functions for type 3.
  EXPECT_NE(device_->GetDrawFunction(PCDX11NGAPrimitive::kPrimitiveType, kPrimitiveDepthSet), device_->GetDrawFunction(0, kPrimitiveDepthSet));
}

TEST_F(PCDX11NGAPrimitiveTest, InStereoADrawTakesItsDescriptionsDepthAndSeparationAndPutsThemBackAfter) {
  PCDX11StateManager* state = manager_->GetStateManager();
  manager_->GetSettings()->stereoEnabled = true;
  // The state manager takes up the changed stereo setting when its frame begins, so this call must
  // follow the change; the end of the test does the same to switch stereo off.
  state->BeginFrame();
  ASSERT_TRUE(state->IsStereo());
  Vector4 separation{60.0f, 2.5f, 0.0f, 0.0f};
  struct Case {
    const char* name;
    uint32_t flags;
    Vector4* vector;
    bool overridden;
  };
  // A depth is taken in all four cases, but an override is set just for a separation vector or a
  // flat flag. The third case has both, and the flag wins: it is drawn without separation.
  const Case cases[] = {
      {"plain", 0, nullptr, false},
      {"its own separation", 0, &separation, true},
      {"flag bit 31: flat", 0x80000000u, &separation, true},
      {"flag bit 28: flat", 0x10000000u, nullptr, true},
  };
  Matrix projection;
  projection.SetIdentity();
  // These two elements make w come from z instead of being 1, as in a perspective projection.
  projection.m[2][3] = 1.0f;
  projection.m[3][3] = 0.0f;
  for (const Case& c : cases) {
    block_.secondExtraVector = c.vector;
    block_.largestFloat = 40.0f;
    PCDX11NGAPrimitive* primitive = Primitive(c.flags, 2, true);
    ASSERT_NE(primitive, nullptr);
    EXPECT_EQ(primitive->BeginStereo(state), c.overridden) << c.name;
    EXPECT_EQ(state->GetStereoDepth(), 40.0f) << c.name;
    EXPECT_EQ(state->HasStereoOverride(), c.overridden) << c.name;
    // 0x90000000 is bit 31 and bit 28 together, so this picks the two flat cases. Their override
    // must leave the matrix unchanged bit for bit.
    if (c.overridden && (c.flags & 0x90000000u) != 0) {
      Matrix shifted = projection;
      state->ApplyStereo(&shifted);
      EXPECT_EQ(std::memcmp(&shifted, &projection, sizeof(Matrix)), 0) << c.name << ": drawn without separation";
    }
    // Gets what BeginStereo returned, so the two calls form a pair: the depth goes back to none
    // and an override set by the first is removed.
    primitive->EndStereo(state, c.overridden);
    EXPECT_EQ(state->GetStereoDepth(), kNoStereoDepth) << c.name;
    EXPECT_FALSE(state->HasStereoOverride()) << c.name;
  }
  // A whole draw leaves the stereo state as it found it.
  block_.secondExtraVector = &separation;
  PCDX11NGAPrimitive* primitive = Primitive(0, 2, true);
  Context()->ClearLog();
  EXPECT_EQ(primitive->DrawPrimitive(state, Layout(primitive), false, false), 1u);
  EXPECT_EQ(state->GetStereoDepth(), kNoStereoDepth);
  EXPECT_FALSE(state->HasStereoOverride());
  // separation is a local variable, so its address is taken out of block_ before the test ends and
  // TearDown finishes the frame.
  block_.secondExtraVector = nullptr;
  block_.largestFloat = kNoStereoDepth;
  manager_->GetSettings()->stereoEnabled = false;
  state->BeginFrame();
}

}  // namespace
}  // namespace zyn
