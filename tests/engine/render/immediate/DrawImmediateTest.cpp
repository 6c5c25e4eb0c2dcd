// The immediate draw: what the back end's DrawVertices receives from DrawImmediate, from the
// least back end's DrawWithMatrixA/B and from a vertex batch.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/immediate/MaterialParamBlock.h"
#include "engine/render/immediate/VertexBatch.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/params/VertexDecl.h"
#include "engine/render/scene/IRenderScene.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

using test::TestRenderDevice;

// Each test makes one or more draws on a TestRenderDevice and compares the VertexDraw it recorded
// with the arguments given. The fixture begins a frame before any draw, Draw fills in the usual
// arguments, and LastDraw reads the newest record. The later tests send their draws through
// DrawWithMatrixA/B and a VertexBatch, and read them back from the same list. Matrices, vectors
// and the extra vector are compared by content, while vertices, declarations, textures and the
// material must arrive as the same pointers.
constexpr uint32_t kTriangleFlags = 0x5;
constexpr uint32_t kPassMask = 0x1234;
constexpr float kSortValue = 3.5f;

// The offset sits in the fourth row, so points are multiplied as row vectors. The sort position
// test depends on this: a point at z = 10 moved by the fixture's world matrix ends at z = 13.
Matrix Translation(float x, float y, float z) {
  Matrix m;
  m.SetIdentity();
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

// A bitwise comparison, stricter than comparing floats: 0.0 and -0.0 count as different. It suits
// matrices that are handed over, not recomputed.
bool SameMatrix(const Matrix& a, const Matrix& b) { return memcmp(&a, &b, sizeof(Matrix)) == 0; }

class DrawImmediateTest : public testing::Test {
 protected:
  DrawImmediateTest() {
    device.BeginFrame(TestRenderDevice::kFrameSeconds);
    // Clearing the block makes every texture slot and the extra vector null, and also makes both
    // floats 0. A test that wants secondFloat at 1 has to set it itself.
    memset(&block, 0, sizeof(block));
    // Every component gets its own value, for example 2, 2.25, 2.5 and 2.75 for vector 2, so a
    // swapped or shortened copy fails the memcmp. Quarters are exact in binary.
    for (uint32_t i = 0; i < MaterialParamBlock::kVectorCount; ++i)
      block.vectors[i] = Vector4{float(i), float(i) + 0.25f, float(i) + 0.5f, float(i) + 0.75f};
  }

  // Indices are always null here. The default of six vertices with flags 0x5 makes two triangles,
  // since bits 16 and 17, which choose the primitive type, are clear.
  bool Draw(const MaterialParamBlock* params, const Matrix* second = nullptr, uint32_t count = 6,
            uint32_t flags = kTriangleFlags, const Vector3* sortPosition = nullptr) {
    return device.DrawImmediate(world, sortPosition, decl, vertices, nullptr, count, flags, material, params,
                                kSortValue, kPassMask, second);
  }
  // Needs at least one recorded draw, as back() on an empty list is undefined. The reference is
  // into the device's own list, so call this again after each further draw.
  const NullRenderDevice::VertexDraw& LastDraw() const { return device.GetVertexDraws().back(); }

  TestRenderDevice device;
  Matrix world = Translation(1.0f, 2.0f, 3.0f);
  // Never read by the least back end: only its address travels.
  alignas(16) uint8_t materialStandIn[16] = {};
  Material* material = reinterpret_cast<Material*>(materialStandIn);
  const VertexDecl* decl = device.GetTexturedNormalDecl();
  float vertices[8 * 8] = {};
  NullRenderTexture textureA{4, 4};
  NullRenderTexture textureB{8, 8};
  MaterialParamBlock block;
};

TEST_F(DrawImmediateTest, WithoutABlockHandsOverTheDrawAsGiven) {
  ASSERT_TRUE(Draw(nullptr));
  ASSERT_EQ(device.GetVertexDraws().size(), 1u);
  const NullRenderDevice::VertexDraw& draw = LastDraw();
  EXPECT_EQ(draw.block.flags, kTriangleFlags);
  EXPECT_EQ(draw.passMask, kPassMask);
  EXPECT_EQ(draw.block.material, material);
  ASSERT_NE(draw.block.worldMatrix, nullptr);
  EXPECT_TRUE(SameMatrix(*draw.block.worldMatrix, world));
  EXPECT_EQ(draw.block.secondMatrix, nullptr);
  EXPECT_EQ(draw.block.textures, nullptr);
  EXPECT_EQ(draw.block.extraVector, nullptr);
  // 0 and 1 are the values a draw has when no block sets them; the test of empty slots below
  // writes the same pair into its block.
  EXPECT_EQ(draw.block.firstFloat, 0.0f);
  EXPECT_EQ(draw.block.secondFloat, 1.0f);
  // The vector count tells where the vectors came from: this constant without a block,
  // DrawParamBlock::kVectorCount with one.
  EXPECT_EQ(draw.vectorCount, DrawParams::kTransientVectorCount);
  EXPECT_EQ(draw.vertices, vertices);
  EXPECT_EQ(draw.decl, decl);
  EXPECT_EQ(draw.indices, nullptr);
  EXPECT_EQ(draw.vertexCount, 6u);
  EXPECT_EQ(draw.primitiveCount, 2u);
  EXPECT_EQ(draw.sortValue, kSortValue);
}

TEST_F(DrawImmediateTest, AMarkedBlockGivesItsTexturesVectorsFloatsAndExtraVector) {
  const Vector4 extra{9.0f, 8.0f, 7.0f, 6.0f};
  block.textures[0] = &textureA;
  block.textures[3] = &textureB;
  block.firstFloat = 0.25f;
  block.secondFloat = 0.75f;
  block.extraVector = &extra;
  const Matrix second = Translation(-4.0f, 0.0f, 0.0f);
  // The mark travels in a bit of the pointer itself, so the block's address must have that bit
  // clear. The assertion below checks this by taking the mark off again and expecting the original
  // address; a draw must do the same before it reads the block.
  const auto* marked =
      reinterpret_cast<const MaterialParamBlock*>(reinterpret_cast<uintptr_t>(&block) | MaterialParamBlock::kMarkerBit);
  ASSERT_EQ(MaterialParamBlock::Unmarked(marked), &block);

  ASSERT_TRUE(Draw(marked, &second));
  const NullRenderDevice::VertexDraw& draw = LastDraw();
  ASSERT_NE(draw.block.textures, nullptr);
  EXPECT_EQ(draw.block.textures[0], &textureA);
  EXPECT_EQ(draw.block.textures[1], nullptr);
  EXPECT_EQ(draw.block.textures[3], &textureB);
  // Slot i sets bit i + 1: slot 0 gives bit 1 and slot 3 gives bit 4, so the mask is 0x12.
  EXPECT_EQ(draw.block.textureMask, (1u << 1) | (1u << 4));  // only the slots given
  ASSERT_NE(draw.block.vectors, nullptr);
  EXPECT_EQ(draw.vectorCount, DrawParamBlock::kVectorCount);
  EXPECT_EQ(memcmp(draw.block.vectors, block.vectors, sizeof(block.vectors)), 0);
  EXPECT_EQ(draw.block.firstFloat, 0.25f);
  EXPECT_EQ(draw.block.secondFloat, 0.75f);
  ASSERT_NE(draw.block.extraVector, nullptr);
  EXPECT_EQ(memcmp(draw.block.extraVector, &extra, sizeof(extra)), 0);
  ASSERT_NE(draw.block.secondMatrix, nullptr);
  EXPECT_TRUE(SameMatrix(*draw.block.secondMatrix, second));
}

TEST_F(DrawImmediateTest, ABlockOfEmptySlotsAndDefaultFloatsLeavesThemUnset) {
  block.firstFloat = 0.0f;
  block.secondFloat = 1.0f;
  ASSERT_TRUE(Draw(&block));
  const NullRenderDevice::VertexDraw& draw = LastDraw();
  EXPECT_EQ(draw.block.textures, nullptr);
  EXPECT_EQ(draw.block.textureMask, 0u);
  EXPECT_EQ(draw.block.extraVector, nullptr);
  // The vectors still come from the block even when its textures, floats and extra vector add
  // nothing.
  EXPECT_EQ(draw.vectorCount, DrawParamBlock::kVectorCount);
}

TEST_F(DrawImmediateTest, PrimitiveCountsStayWithinTheCallersVertices) {
  // Bits 16 and 17 of the flags choose the divisor, and the division rounds down: 7 / 3 = 2
  // triangles, 9 / 4 = 2 quads, 5 / 2 = 2 lines. A strip keeps its vertex count undivided.
  struct Case {
    uint32_t flags;
    uint32_t vertexCount;
    uint32_t primitiveCount;
  } const cases[] = {
      {0x00000, 7, 2},  // triangles: the seventh vertex makes none
      {0x10000, 9, 2},  // quads
      {0x20000, 5, 5},  // a strip counts its vertices
      {0x30000, 5, 2},  // lines
      {0x00000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // A count of 0 still succeeds and is recorded: the last case would otherwise read the 5
    // vertices of the case before it.
    ASSERT_TRUE(Draw(nullptr, nullptr, c.vertexCount, c.flags));
    EXPECT_EQ(LastDraw().vertexCount, c.vertexCount);
    EXPECT_EQ(LastDraw().primitiveCount, c.primitiveCount);
    EXPECT_EQ(LastDraw().block.flags, c.flags);
  }
}

TEST_F(DrawImmediateTest, ASortPositionSortsByItsViewDepthInsteadOfTheFirstVertex) {
  const SceneViewDesc view = test::PerspectiveView(1.0f, 100.0f);  // the identity camera
  // The view depth needs a scene with a camera, so the scene has to begin before the draw.
  ASSERT_NE(device.BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
  const Vector3 point{0.0f, 0.0f, 10.0f, 1.0f};
  ASSERT_TRUE(Draw(nullptr, nullptr, 6, kTriangleFlags, &point));
  // World z is 10 + 3 = 13 and the identity camera leaves it so, which gives 3.5 + 13 = 16.5. The
  // added flag keeps the first vertex from being used for sorting as well.
  EXPECT_FLOAT_EQ(LastDraw().sortValue, kSortValue + 13.0f);  // the point moved by the world matrix
  EXPECT_EQ(LastDraw().block.flags, kTriangleFlags | CommonRenderDevice::kFlagNoFirstVertexSort);
  device.EndScene();
}

TEST_F(DrawImmediateTest, AFullFrameArenaDrawsNothing) {
  constexpr uint32_t kChunk = 1u << 20;
  // Big chunks use up most of the arena quickly, but can leave almost a whole chunk free. The
  // second loop takes the rest 16 bytes at a time, so that even a small request by the draw fails.
  while (device.AllocFrame(kChunk, 0) != nullptr) {
  }
  while (device.AllocFrame(16, 0) != nullptr) {
  }
  EXPECT_FALSE(Draw(&block));
  EXPECT_EQ(device.CountCalls("DrawVertices"), 0u);
}

TEST_F(DrawImmediateTest, DrawWithMatrixUsesTheBuiltInDeclarations) {
  // A null semantic marks the unused fourth slot of the declaration without colour. The strides
  // add up from the elements: 12 + 8 + 12 = 32 bytes, and 4 more for the colour make 36.
  struct Case {
    bool colored;
    const char* semantics[4];
    uint8_t stride;
  } const cases[] = {
      {false, {"POSITION", "TEXCOORD0", "NORMAL", nullptr}, 32},
      {true, {"POSITION", "COLOR0", "TEXCOORD0", "NORMAL"}, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colored);
    if (c.colored)
      device.DrawWithMatrixB(&world, material, vertices, 4, 0x10000, kSortValue, &block, kPassMask);
    else
      device.DrawWithMatrixA(&world, material, vertices, 4, 0x10000, kSortValue, &block, kPassMask);
    const NullRenderDevice::VertexDraw& draw = LastDraw();
    const VertexDecl* expected = c.colored ? device.GetColoredNormalDecl() : device.GetTexturedNormalDecl();
    EXPECT_EQ(draw.decl, expected);
    EXPECT_EQ(expected->stride0, c.stride);
    uint16_t elements = 0;
    for (const char* semantic : c.semantics) {
      if (semantic == nullptr) continue;
      ++elements;
      EXPECT_NE(expected->FindElement(VertexDecl::SemanticId(semantic)), VertexDecl::kNotFound) << semantic;
    }
    // Together with the lookups above, an equal count shows that the declaration holds no further
    // elements.
    EXPECT_EQ(expected->count, elements);
    EXPECT_EQ(draw.vertices, vertices);
    EXPECT_EQ(draw.vertexCount, 4u);
    // Flags 0x10000 mean quads, so four vertices make one.
    EXPECT_EQ(draw.primitiveCount, 1u);
    EXPECT_EQ(draw.passMask, kPassMask);
    EXPECT_EQ(draw.block.flags, 0x10000u);
    EXPECT_EQ(draw.block.material, material);
    EXPECT_EQ(draw.sortValue, kSortValue);
    EXPECT_EQ(draw.vectorCount, DrawParamBlock::kVectorCount);
  }
  EXPECT_EQ(device.CountCalls("DrawVertices"), 2u);
}

// Inherits the device, material and parameter block. The batch is new for each test, so its
// declaration starts out null.
class VertexBatchTest : public DrawImmediateTest {
 protected:
  VertexBatch batch;
  VertexBatch::Vertex corners[6] = {};
};

TEST_F(VertexBatchTest, NoVerticesReturnsOneWithoutDrawing) {
  batch.vertices = corners;
  // The result is 1 here as well as after a real draw, so it does not tell whether anything was
  // drawn. The declaration stays null because an empty batch returns before making it.
  EXPECT_EQ(batch.Draw(kTriangleFlags, material, nullptr), 1u);
  EXPECT_EQ(device.CountCalls("DrawVertices"), 0u);
  EXPECT_EQ(batch.decl, nullptr);
}

TEST_F(VertexBatchTest, DrawsItsTrianglesWithTheIdentityAndItsOwnDeclaration) {
  batch.vertices = corners;
  batch.vertexCount = 6;
  // 0x30005 asks for lines, but the batch clears bits 16 and 17 and so draws triangles: six
  // vertices give 2 primitives, where lines would give 3.
  EXPECT_EQ(batch.Draw(0x30005u, material, &block), 1u);
  const NullRenderDevice::VertexDraw& draw = LastDraw();
  Matrix identity;
  identity.SetIdentity();
  ASSERT_NE(draw.block.worldMatrix, nullptr);
  EXPECT_TRUE(SameMatrix(*draw.block.worldMatrix, identity));
  EXPECT_EQ(draw.block.secondMatrix, nullptr);
  EXPECT_EQ(draw.block.flags, 0x20000005u);  // bits 16 and 17 cleared, bit 29 set
  EXPECT_EQ(draw.passMask, VertexBatch::kPassMask);
  EXPECT_EQ(draw.sortValue, 0.0f);
  EXPECT_EQ(draw.indices, nullptr);
  EXPECT_EQ(draw.vertices, corners);
  EXPECT_EQ(draw.vertexCount, 6u);
  EXPECT_EQ(draw.primitiveCount, 2u);
  EXPECT_EQ(draw.block.material, material);

  ASSERT_NE(batch.decl, nullptr);
  EXPECT_EQ(draw.decl, batch.decl);
  EXPECT_EQ(batch.decl->count, 4u);
  EXPECT_EQ(batch.decl->stride0, VertexBatch::kVertexBytes);
  struct Element {
    const char* semantic;
    uint16_t offset;
    uint8_t type;
  } const expected[] = {{"POSITION", 0, 2}, {"COLOR0", 12, 4}, {"TEXCOORD0", 16, 1}, {"TEXCOORD1", 24, 1}};
  // Each offset is the sum of the sizes before it: 12 bytes of position, 4 of colour, then 8 for
  // the first texture coordinate, giving 12, 16 and 24. Elements are found by semantic, so their
  // order in the declaration is free.
  for (const Element& e : expected) {
    const uint16_t index = batch.decl->FindElement(VertexDecl::SemanticId(e.semantic));
    ASSERT_NE(index, VertexDecl::kNotFound) << e.semantic;
    EXPECT_EQ(batch.decl->Elements()[index].offset, e.offset) << e.semantic;
    EXPECT_EQ(batch.decl->Elements()[index].type, e.type) << e.semantic;
    EXPECT_EQ(batch.decl->Elements()[index].stream, 0u) << e.semantic;
  }

  const VertexDecl* first = batch.decl;
  batch.Draw(0, material, nullptr);
  EXPECT_EQ(batch.decl, first);  // built once
  EXPECT_EQ(LastDraw().decl, first);
}

}  // namespace
}  // namespace zyn
