/*
 * Calls the renderer directly, as the movie kit would, and looks at what arrives at a recording
 * device or at the state the renderer reports. The usual course is Attach, BeginDisplay, then fill
 * style, vertices and indices, a draw call and EndDisplay. Tests of colours, blending or mask
 * state can leave the device out, since the renderer works these out without one. The fixture
 * closes the scene and frame that a test leaves open and shuts the renderer down while its device
 * still exists.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instance/drawing/StencilState.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/params/DrawParams.h"
#include "engine/render/params/VertexDecl.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/ScaleformRenderer.h"
#include "game/ui/flash/ScaleformTexture.h"
#include "tests/game/ui/flash/FlashUiFixture.h"

namespace zyn {
namespace {

/// Keeps the vertex and index bytes of every triangle draw, which the renderer frees after
/// the draw.
class VertexKeepingDevice final : public NullRenderDevice {
 public:
  // The vertex bytes are a copy, but the indices are just the address that was passed. That
  // address may be compared but not read after the draw.
  struct Kept {
    std::vector<uint8_t> vertices;
    const uint16_t* indices;
    uint32_t stride;
  };
  void DrawVertices(DrawParams* params, const void* vertices, const VertexDecl* decl, uint32_t vertexCount,
                    const uint16_t* indices, uint32_t primitiveCount, float sortValue) override {
    // The base class records the draw as well, so kept[i] and GetVertexDraws()[i] describe the
    // same draw.
    NullRenderDevice::DrawVertices(params, vertices, decl, vertexCount, indices, primitiveCount, sortValue);
    // Without a declaration the stride is 0 and no bytes are copied.
    const uint32_t stride = decl != nullptr ? decl->stride0 : 0;
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    kept.push_back({std::vector<uint8_t>(bytes, bytes + size_t{vertexCount} * stride), indices, stride});
  }
  std::vector<Kept> kept;
};

/// A texture the renderer binds.
class SizedTexture final : public RenderTexture {
 public:
  int32_t GetWidth() const override { return 64; }
  int32_t GetHeight() const override { return 64; }
};

class ScaleformRendererTest : public testing::Test {
 protected:
  // The argument selects the Direct3D 9 path; with false the renderer converts vertices as for
  // Direct3D 11. A failing ASSERT in here leaves only this function, not the test that called it.
  void Attach(bool direct3D9) {
    renderer.Attach(&device, direct3D9);
    ASSERT_TRUE(device.BeginFrame(0.0f));
  }
  // The scene has to end before the frame that contains it. Both are asked for first, because some
  // tests never attach and others have already ended their display.
  void TearDown() override {
    if (device.IsInScene()) device.EndScene();
    if (device.IsInFrame()) device.EndFrame();
    renderer.Shutdown();
  }
  // Needs at least one draw, since back() on an empty list is undefined. Use the reference before
  // the next draw, which may move the list.
  const DrawParamBlock& LastBlock() const { return device.GetVertexDraws().back().block; }

  // Members are destroyed in reverse order, so the renderer goes before the hooks and the device
  // that it uses.
  VertexKeepingDevice device;
  test::RecordingFlashHooks hooks;
  ScopedService<FlashUiHooks> useHooks{FlashUiHooksSlot(), hooks};
  ScaleformRenderer renderer;
};

TEST_F(ScaleformRendererTest, BlendStackKeepsTheNearestOwnBlendBelowTheTop) {
  struct Step {
    bool push;
    uint32_t mode;
    uint32_t expected;
  };
  // One renderer runs through all the steps, so each result depends on those before it. The stack
  // goes: 3; empty; 3; 3 and 1; 3; 3 and add; 3; empty; empty. Normal is not a blend of its own,
  // so the multiply below it stays in force.
  const Step steps[] = {
      {true, flashkit::kBlendMultiply, flashkit::kBlendMultiply},  // 3 over 0
      {false, 0, flashkit::kBlendNone},                             // back to 0
      {true, flashkit::kBlendMultiply, flashkit::kBlendMultiply},
      {true, flashkit::kBlendNormal, flashkit::kBlendMultiply},     // 1 keeps 3
      {false, 0, flashkit::kBlendMultiply},                         // the top entry (3) counts
      {true, flashkit::kBlendAdd, flashkit::kBlendAdd},
      {false, 0, flashkit::kBlendMultiply},
      {false, 0, flashkit::kBlendNone},
      {false, 0, flashkit::kBlendNone},                             // empty stack: unchanged
  };
  for (const Step& step : steps) {
    if (step.push) renderer.PushBlendMode(step.mode);
    else renderer.PopBlendMode();
    EXPECT_EQ(renderer.GetBlendMode(), step.expected);
  }
}

TEST_F(ScaleformRendererTest, MultiplyTurnsTransparentColoursWhiteAndMasksDrawNearlyTransparent) {
  // The alpha byte is 0. Under multiply such a colour must leave the target as it is, and white
  // does that, while the given colour would darken it.
  renderer.FillStyleColor(0x00203040u);
  renderer.PushBlendMode(flashkit::kBlendMultiply);
  // A draw with zero counts still settles the current colour, which is all this test reads.
  renderer.DrawIndexedTriList(0, 0, 0, 0, 0);
  EXPECT_EQ(renderer.GetCurrentColor().x, 1.0f);
  EXPECT_EQ(renderer.GetCurrentColor().y, 1.0f);
  EXPECT_EQ(renderer.GetCurrentColor().z, 1.0f);
  renderer.PopBlendMode();
  renderer.FillStyleColor(0xFF336699u);
  renderer.BeginSubmitMask(flashkit::kMaskIncrement);
  renderer.DrawIndexedTriList(0, 0, 0, 0, 0);
  // The colour word holds alpha, red, green and blue from the top byte down, so 0x33 is red. The
  // fill's alpha of 0xFF is replaced by 1 / 255 for a mask shape.
  EXPECT_FLOAT_EQ(renderer.GetCurrentColor().x, 0x33 / 255.0f);
  EXPECT_FLOAT_EQ(renderer.GetCurrentColor().w, 1.0f / 255.0f) << "mask shapes write the stencil only";
}

TEST_F(ScaleformRendererTest, MaskModesWriteTheirStencilWordsAndTheCounterWraps) {
  Attach(false);
  renderer.BeginDisplay(0, 0.0f, 640.0f, 0.0f, 480.0f);
  renderer.BeginSubmitMask(flashkit::kMaskClear);
  // The word is put together from the reference at bit 16, the operation at bit 4, the comparison
  // at bit 1 and the enable bit at 0.
  EXPECT_EQ(renderer.GetStencil().front, 0xFF010000u | (2u << 4) | (7u << 1) | 1u) << "replace, always, reference 1";
  EXPECT_EQ(renderer.GetSceneBlock().clearFlags, FlashSceneBlock::kClearStencil) << "a new scene clears the stencil";
  EXPECT_EQ(device.CountCalls("AddClear"), 1u);
  renderer.EndSubmitMask();
  // After the shapes are submitted the mask is tested and no longer written: 5 is comparison 2,
  // equal, with the enable bit, against reference 1.
  EXPECT_EQ(renderer.GetStencil().front, 0xFF010005u);
  renderer.BeginSubmitMask(flashkit::kMaskIncrement);
  // Level 1 is in force, so the shape increments where the stencil equals 1, and the level becomes
  // 2.
  EXPECT_EQ(renderer.GetStencil().front, 0xFF010000u | (3u << 4) | (2u << 1) | 1u);
  EXPECT_EQ(renderer.GetMaskLevel(), 2u);
  renderer.BeginSubmitMask(flashkit::kMaskDecrement);
  // Now the reference is 2 and the operation decrements, which takes the level back to 1.
  EXPECT_EQ(renderer.GetStencil().front, 0xFF020000u | (5u << 4) | (2u << 1) | 1u);
  EXPECT_EQ(renderer.GetMaskLevel(), 1u);
  renderer.DisableMask();
  EXPECT_EQ(renderer.GetStencil().front, ScaleformRenderer::kStencilDisabled.front);
  EXPECT_EQ(renderer.GetMaskLevel(), 0u);
  renderer.EndDisplay();

  renderer.maskMode = 1;  // counter mode
  // In this mode each EndSubmitMask moves the reference on by one, so 255 calls bring it from 0 to
  // 255. The next call still draws with 255 and then wraps the counter, because the reference has
  // to fit in 8 bits.
  for (uint32_t i = 0; i < 255; ++i) renderer.EndSubmitMask();
  EXPECT_EQ(renderer.GetMaskReference(), 255u);
  renderer.EndSubmitMask();
  EXPECT_EQ(renderer.GetStencil().front, 0xFFFF0005u) << "reference 255";
  EXPECT_EQ(renderer.GetMaskReference(), 0u) << "wraps from 256 to 0";
}

TEST_F(ScaleformRendererTest, WorldMoviesMaskOnlyInTheMainMenu) {
  renderer.worldMode = true;
  renderer.BeginSubmitMask(flashkit::kMaskIncrement);
  // Outside the main menu a mask request from a world movie leaves the stencil disabled.
  EXPECT_EQ(renderer.GetStencil().front, ScaleformRenderer::kStencilDisabled.front);
  // The hook is asked at each request, so the same renderer starts masking as soon as the answer
  // changes.
  hooks.inMainMenu = true;
  renderer.BeginSubmitMask(flashkit::kMaskIncrement);
  EXPECT_EQ(renderer.GetMaskLevel(), 1u);
}

TEST_F(ScaleformRendererTest, Direct3D11ConvertsKitPositionsToFloatsAndKeepsTheExtraWords) {
  Attach(false);
  // 12 bytes as the kit lays them out: two 16-bit coordinates and two words. On the device each
  // coordinate becomes a 4-byte float, which gives the stride of 16 checked below.
  struct KitVertex {
    int16_t x, y;
    uint32_t color, factors;
  };
  // The negative x shows that coordinates are converted as signed numbers.
  const KitVertex vertices[] = {{-3, 7, 0x11223344u, 0x55667788u}, {1, 2, 0, 0}, {3, 4, 0, 0}};
  const uint16_t indices[] = {0, 1, 2};
  renderer.BeginDisplay(0, 0.0f, 640.0f, 0.0f, 480.0f);
  renderer.FillStyleColor(0xFFFFFFFFu);
  renderer.SetVertexData(vertices, 3, flashkit::kVertexXY16iCF32);
  renderer.SetIndexData(indices, 3, flashkit::kIndex16);
  renderer.DrawIndexedTriList(0, 0, 3, 0, 1);
  ASSERT_EQ(device.kept.size(), 1u);
  const VertexKeepingDevice::Kept& draw = device.kept[0];
  EXPECT_EQ(draw.stride, 16u);
  float position[2];
  uint32_t words[2];
  std::memcpy(position, draw.vertices.data(), sizeof(position));
  // The two extra words follow the two floats, at byte 8, and must arrive bit for bit.
  std::memcpy(words, draw.vertices.data() + 8, sizeof(words));
  EXPECT_EQ(position[0], -3.0f);
  EXPECT_EQ(position[1], 7.0f);
  EXPECT_EQ(words[0], 0x11223344u);
  EXPECT_EQ(words[1], 0x55667788u);
  EXPECT_EQ(device.GetVertexDraws()[0].decl, renderer.GetVertexFormat(ScaleformRenderer::kFormat32fCF));
  EXPECT_EQ(device.GetVertexDraws()[0].primitiveCount, 1u);
  EXPECT_EQ(LastBlock().flags, ScaleformRenderer::kFlagsTriangles);
  EXPECT_EQ(device.GetVertexDraws()[0].passMask, ScaleformRenderer::kScreenPassMask);
  EXPECT_EQ(device.GetVertexDraws()[0].sortValue, 0.0f) << "the first draw of a display";
  EXPECT_EQ(device.CountCalls("DrawVertices"), 1u);
}

TEST_F(ScaleformRendererTest, Direct3D9DrawsTheKitArraysInChunksOf16384Triangles) {
  Attach(true);
  constexpr uint32_t kTriangles = 40000;
  // Three vertices and indices that are all 0 are enough, since only the splitting and the
  // pointers are checked.
  const std::vector<int16_t> vertices(2 * 3, 0);
  const std::vector<uint16_t> indices(kTriangles * 3, 0);
  renderer.BeginDisplay(0, 0.0f, 640.0f, 0.0f, 480.0f);
  renderer.FillStyleColor(0xFF000000u);
  renderer.SetVertexData(vertices.data(), 3, flashkit::kVertexXY16i);
  renderer.SetIndexData(indices.data(), kTriangles * 3, flashkit::kIndex16);
  renderer.DrawIndexedTriList(0, 0, 3, 0, kTriangles);
  const auto& draws = device.GetVertexDraws();
  ASSERT_EQ(draws.size(), 3u);
  // 40000 = 16384 + 16384 + 7232.
  const uint32_t expected[] = {16384, 16384, 7232};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(draws[i].primitiveCount, expected[i]);
    EXPECT_EQ(draws[i].vertices, vertices.data()) << "the kit's own array";
    EXPECT_EQ(draws[i].decl, renderer.GetVertexFormat(ScaleformRenderer::kFormat16));
  }
  // Each chunk starts 3 indices per triangle further into the same array, and no copy is made.
  EXPECT_EQ(draws[1].indices, indices.data() + 16384 * 3);
  EXPECT_EQ(draws[2].indices, indices.data() + 32768 * 3);
  EXPECT_EQ(renderer.GetTotals().triangles, kTriangles);
}

TEST_F(ScaleformRendererTest, BitmapListsGoOutInBatchesOf192Quads) {
  Attach(false);
  SizedTexture engineTexture;
  ScaleformTextureHandle* handle = ScaleformTextureHandle::FindOrCreate(&engineTexture, nullptr);
  auto* texture = new ScaleformTexture(&renderer, 64, 64);
  texture->AttachHandle(handle);
  // Drops the test's own reference once the texture has the handle attached. The texture itself is
  // released at the end of the test.
  handle->Release();
  std::vector<flashkit::BitmapDesc> list(200);
  // Each bitmap's left edge is its own index, so a quad can be recognised by its x: bitmap 192
  // starts at 192.
  for (uint32_t i = 0; i < list.size(); ++i)
    list[i] = {float(i), 1.0f, float(i) + 2.0f, 3.0f, 0.25f, 0.5f, 0.75f, 1.0f, {0x10, 0x20, 0x30, 0x40}};
  renderer.BeginDisplay(0, 0.0f, 640.0f, 0.0f, 480.0f);
  renderer.DrawBitmaps(list.data(), 200, 0, 200, texture, flashkit::Matrix2x3{});
  const auto& draws = device.GetVertexDraws();
  ASSERT_EQ(draws.size(), 2u);
  // 192 quads of 6 vertices make 1152, in 384 triangles. The remaining 8 quads make 48 vertices.
  // Corners are repeated, so no indices are needed.
  EXPECT_EQ(draws[0].vertexCount, 1152u);
  EXPECT_EQ(draws[0].primitiveCount, 384u);
  EXPECT_EQ(draws[1].vertexCount, 48u);
  EXPECT_EQ(draws[0].indices, nullptr);
  EXPECT_EQ(draws[0].decl, renderer.GetVertexFormat(ScaleformRenderer::kFormatBitmap));
  EXPECT_EQ(draws[0].sortValue, 0.0f);
  // The sort value falls by one with each draw of the display, which keeps the batches in order.
  EXPECT_EQ(draws[1].sortValue, -1.0f);
  EXPECT_EQ(draws[0].block.flags, ScaleformRenderer::kFlagsBitmaps);
  ASSERT_NE(draws[0].block.textures, nullptr);
  EXPECT_EQ(draws[0].block.textures[0], &engineTexture);
  struct QuadVertex {
    float x, y, z;
    uint32_t color;
    float u, v, u2, v2;
  };
  QuadVertex quad[6];
  std::memcpy(quad, device.kept[1].vertices.data(), sizeof(quad));  // bitmap 192
  // Two triangles a quad: top left, top right, bottom left, then bottom left, top right, bottom
  // right. The columns are x, y, u and v.
  const float corners[6][4] = {{192, 1, 0.25f, 0.5f}, {194, 1, 0.75f, 0.5f}, {192, 3, 0.25f, 1},
                               {192, 3, 0.25f, 1},    {194, 1, 0.75f, 0.5f}, {194, 3, 0.75f, 1}};
  for (int v = 0; v < 6; ++v) {
    EXPECT_EQ(quad[v].x, corners[v][0]);
    EXPECT_EQ(quad[v].y, corners[v][1]);
    EXPECT_EQ(quad[v].u, corners[v][2]);
    EXPECT_EQ(quad[v].v, corners[v][3]);
    // The four colour bytes 10, 20, 30, 40 are packed with the last one, alpha, on top.
    EXPECT_EQ(quad[v].color, 0x40102030u);
  }
  texture->Release();
}

TEST_F(ScaleformRendererTest, LineStripsDrawEachSegmentInTheLineColour) {
  Attach(false);
  const int16_t points[] = {0, 0, 10, 0, 10, 20};
  renderer.BeginDisplay(0, 0.0f, 640.0f, 0.0f, 480.0f);
  renderer.LineStyleColor(0xFF00FF00u);
  renderer.SetVertexData(points, 3, flashkit::kVertexXY16i);
  renderer.DrawLineStrip(0, 0);
  EXPECT_EQ(device.CountCalls("DrawLines"), 0u) << "no lines, no draw";
  renderer.DrawLineStrip(0, 2);
  // Three points make two segments, and the middle point is sent twice: as the end of the first
  // and the start of the second.
  ASSERT_EQ(device.GetLineDraws().size(), 1u);
  const auto& draw = device.GetLineDraws()[0];
  EXPECT_EQ(draw.lineCount, 2u);
  EXPECT_EQ(draw.flags, ScaleformRenderer::kFlagsTriangles);
  float p[4 * 4];
  std::memcpy(p, draw.points.data(), sizeof(p));
  const float expected[4][2] = {{0, 0}, {10, 0}, {10, 0}, {10, 20}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p[i * 4], expected[i][0]);
    EXPECT_EQ(p[i * 4 + 1], expected[i][1]);
    uint32_t color;
    // The fourth float of a point carries the colour's bits. Copying the bytes reads them
    // unchanged, where a conversion from float would not.
    std::memcpy(&color, &p[i * 4 + 3], sizeof(color));
    EXPECT_EQ(color, 0xFF00FF00u);
  }
}

TEST_F(ScaleformRendererTest, MaterialsComeFromTheTableByKeyAndBlendKind) {
  Attach(false);
  // Loaded records hold 32-bit words: the materials and entries live in static data.
  static int solidNormal = 0, solidAdd = 0, bitmap = 0;
  // An entry holds the key, the blend kind and the material. The third has a key that solid fills
  // do not ask for, so it must not be chosen below.
  static const ScaleformMaterialEntry entries[] = {{0, 0, Ptr32<const void>(&solidNormal)},
                                            {0, 1, Ptr32<const void>(&solidAdd)},
                                            {2, 0, Ptr32<const void>(&bitmap)}};
  ScaleformMaterialTable table{};
  table.entries = Ptr32<const ScaleformMaterialEntry>(entries);
  table.count = 3;
  // The renderer is given only the address, so the table has to outlive the draws.
  renderer.materialTable = &table;
  const int16_t vertices[] = {0, 0, 1, 0, 0, 1};
  const uint16_t indices[] = {0, 1, 2};
  renderer.BeginDisplay(0, 0.0f, 640.0f, 0.0f, 480.0f);
  renderer.FillStyleColor(0xFFFFFFFFu);
  renderer.SetVertexData(vertices, 3, flashkit::kVertexXY16i);
  renderer.SetIndexData(indices, 3, flashkit::kIndex16);
  const struct {
    uint32_t blend;
    const void* material;
  } cases[] = {{flashkit::kBlendNone, &solidNormal},
               {flashkit::kBlendAdd, &solidAdd},
               {flashkit::kBlendScreen, nullptr},  // no blend kind serves it
               {flashkit::kBlendNone, &solidNormal}};
  for (const auto& c : cases) {
    // Each blend is pushed for one draw and popped again, so the cases do not affect each other.
    // The last one repeats the first to show that the draw without a material left nothing behind.
    renderer.PushBlendMode(c.blend);
    renderer.DrawIndexedTriList(0, 0, 3, 0, 1);
    renderer.PopBlendMode();
    EXPECT_EQ(static_cast<const void*>(LastBlock().material), c.material) << c.blend;
  }
}

TEST_F(ScaleformRendererTest, FlatShapesMapTheStageOntoTheScreenPlusTheOffset) {
  Attach(false);
  renderer.screenOffsetX = 0.5f;
  renderer.BeginDisplay(0, 0.0f, 640.0f, 0.0f, 480.0f);
  EXPECT_EQ(device.CountCalls("BeginScene"), 1u) << "a flat display opens a scene of its own";
  EXPECT_TRUE(device.IsInScene());
  flashkit::Matrix2x3 shape;
  shape.m[0][2] = 320.0f;  // the stage centre
  shape.m[1][2] = 240.0f;
  renderer.SetMatrix(shape);
  renderer.FillStyleColor(0xFFFFFFFFu);
  // Zero counts again: the draw is there to work out the matrix.
  renderer.DrawIndexedTriList(0, 0, 0, 0, 0);
  const Matrix& m = renderer.GetDrawMatrix();
  // The stage is 640 × 480 and the screen runs from -1 to 1, so x is scaled by 2 / 640 and y by -2
  // / 480, as y points down on the stage. The centre gives 320 × 2 / 640 - 1 = 0, to which the
  // offset of 0.5 is added.
  EXPECT_FLOAT_EQ(m.m[0][0], 2.0f / 640.0f);
  EXPECT_FLOAT_EQ(m.m[1][1], -2.0f / 480.0f);
  EXPECT_FLOAT_EQ(m.m[3][0], 0.5f) << "centre at 0, plus the offset";
  EXPECT_FLOAT_EQ(m.m[3][1], 0.0f);
  renderer.EndDisplay();
  EXPECT_FALSE(device.IsInScene());
}

TEST_F(ScaleformRendererTest, WorldMoviesDrawIntoTheOpenSceneWithTheirOwnPassAndStencil) {
  Attach(false);
  // The mask is 0 until a renderer has been attached, so the table of cases below has to be built
  // after Attach.
  ASSERT_NE(ScaleformRenderer::WorldPassMask(), 0u) << "the first attach registers the world pass";
  const int16_t vertices[] = {0, 0, 1, 0, 0, 1};
  const uint16_t indices[] = {0, 1, 2};
  renderer.worldMode = true;
  // Either switch moves the draw to the world pass with the plain flags, but only worldStencil
  // brings the world stencil with it. With both off, the draw keeps the screen pass and uses the
  // world flags.
  const struct {
    bool stencil, pass;
    uint32_t flags, passMask;
    FlashStencilState drawStencil;
  } cases[] = {
      {false, false, ScaleformRenderer::kFlagsWorldTriangles, ScaleformRenderer::kScreenPassMask,
       ScaleformRenderer::kStencilDisabled},
      {true, false, ScaleformRenderer::kFlagsTriangles, ScaleformRenderer::WorldPassMask(),
       ScaleformRenderer::kStencilWorld},
      {false, true, ScaleformRenderer::kFlagsTriangles, ScaleformRenderer::WorldPassMask(),
       ScaleformRenderer::kStencilDisabled},
  };
  for (const auto& c : cases) {
    renderer.worldStencil = c.stencil;
    renderer.worldPass = c.pass;
    renderer.BeginDisplay(0, 0.0f, 640.0f, 0.0f, 480.0f);
    EXPECT_FALSE(device.IsInScene()) << "world movies open no scene of their own";
    renderer.FillStyleColor(0xFFFFFFFFu);
    renderer.SetVertexData(vertices, 3, flashkit::kVertexXY16i);
    renderer.SetIndexData(indices, 3, flashkit::kIndex16);
    renderer.DrawIndexedTriList(0, 0, 3, 0, 1);
    // A second draw is needed to see the depth step: the first has depth 0, this one 1, and 0 - 1
    // × 0.01 = -0.01.
    renderer.DrawIndexedTriList(0, 0, 3, 0, 1);
    renderer.EndDisplay();
    const auto& draw = device.GetVertexDraws().back();
    EXPECT_EQ(draw.block.flags, c.flags);
    EXPECT_EQ(draw.passMask, c.passMask);
    EXPECT_FLOAT_EQ(draw.sortValue, -0.01f) << "base depth 0 plus a hundredth of the draw depth";
    EXPECT_EQ(renderer.GetDrawStencil().front, c.drawStencil.front);
    const StencilState handed{{c.drawStencil.front, c.drawStencil.back, c.drawStencil.mask}};
    EXPECT_EQ(draw.block.stencil, handed) << "the draw block carries the record";
  }
}

TEST_F(ScaleformRendererTest, DisplaysSetThePassContextAndMaskedShapesDrawWithTheMaskStencil) {
  Attach(false);
  // Fills the context with values that differ from those expected below, so the checks show that
  // BeginDisplay replaced them.
  device.SetPassContext(7, nullptr, 3, &device, 4, 2, 1);
  renderer.BeginDisplay(0, 0.0f, 640.0f, 0.0f, 480.0f);
  const RenderPassContext& context = device.GetPassContext();
  EXPECT_EQ(context.pass, 1);
  EXPECT_FALSE(context.flag);
  EXPECT_EQ(context.callbacks, nullptr);
  EXPECT_EQ(context.data, nullptr);
  EXPECT_EQ(context.index, RenderPassContext::kNoIndex);
  const int16_t vertices[] = {0, 0, 1, 0, 0, 1};
  const uint16_t indices[] = {0, 1, 2};
  // Draws one triangle under whatever mask is in force and returns a copy of the stencil it was
  // drawn with, so the result stays valid after later draws.
  const auto draw = [&] {
    renderer.FillStyleColor(0xFFFFFFFFu);
    renderer.SetVertexData(vertices, 3, flashkit::kVertexXY16i);
    renderer.SetIndexData(indices, 3, flashkit::kIndex16);
    renderer.DrawIndexedTriList(0, 0, 3, 0, 1);
    return LastBlock().stencil;
  };
  EXPECT_EQ(draw(), kStencilStateDisabled);
  renderer.BeginSubmitMask(flashkit::kMaskIncrement);
  EXPECT_EQ(draw(), (StencilState{{0xFF000035u, 0xFF00000Eu, 0xFFFFu}})) << "increment where equal to level 0";
  // The increment raised the level from 0 to 1, so the shapes that follow are compared with
  // reference 1.
  renderer.EndSubmitMask();
  EXPECT_EQ(draw(), (StencilState{{0xFF010005u, 0xFF00000Eu, 0xFFFFu}})) << "drawn where the mask is";
  renderer.DisableMask();
  EXPECT_EQ(draw(), kStencilStateDisabled);
  renderer.EndDisplay();
  EXPECT_EQ(renderer.GetTotals().maskLevels, 1u);
}

TEST_F(ScaleformRendererTest, BitmapFillsBindTheirTextureWithItsMatrixAndTheStyleTransform) {
  Attach(false);
  SizedTexture engineTexture;
  ScaleformTextureHandle* handle = ScaleformTextureHandle::FindOrCreate(&engineTexture, nullptr);
  auto* texture = new ScaleformTexture(&renderer, 64, 64);
  texture->AttachHandle(handle);
  handle->Release();
  const int16_t vertices[] = {0, 0, 1, 0, 0, 1};
  const uint16_t indices[] = {0, 1, 2};
  renderer.BeginDisplay(0, 0.0f, 640.0f, 0.0f, 480.0f);
  flashkit::ColorTransform half;
  half.m[3][flashkit::ColorTransform::kMult] = 0.5f;  // 50 % opacity
  // Added amounts are given on a scale of 0 to 255 and reach the shader divided by 255: 51 becomes
  // 0.2.
  half.m[0][flashkit::ColorTransform::kAdd] = 51.0f;
  renderer.SetCxform(half);
  flashkit::FillTexture fill;
  fill.texture = texture;
  fill.textureMatrix.m[0][0] = 0.25f;
  // The offset in the matrix's third column ends up in the w of its row, not in z.
  fill.textureMatrix.m[1][2] = 3.0f;
  renderer.FillStyleBitmap(fill);
  renderer.SetVertexData(vertices, 3, flashkit::kVertexXY16i);
  renderer.SetIndexData(indices, 3, flashkit::kIndex16);
  renderer.DrawIndexedTriList(0, 0, 3, 0, 1);
  const DrawParamBlock& block = LastBlock();
  ASSERT_NE(block.textures, nullptr);
  EXPECT_EQ(block.textures[0], &engineTexture);
  const Vector4* v = block.vectors;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v[ScaleformRenderer::kConstTextureRow0].x, 0.25f);
  EXPECT_EQ(v[ScaleformRenderer::kConstTextureRow1].w, 3.0f);
  EXPECT_EQ(v[ScaleformRenderer::kConstColor].w, 1.0f) << "textured fills draw white";
  EXPECT_EQ(v[ScaleformRenderer::kConstMultiply].w, 0.5f);
  EXPECT_FLOAT_EQ(v[ScaleformRenderer::kConstAdd].x, 51.0f / 255.0f);

  renderer.SetCxform(flashkit::ColorTransform{});
  renderer.FillStyleColor(0xFF0000FFu);
  // The vertices and indices set before the first draw are still in force, so only the fill and
  // the colour transform differ.
  renderer.DrawIndexedTriList(0, 0, 3, 0, 1);
  EXPECT_EQ(LastBlock().textures[0], nullptr) << "the binding goes after each draw";
  EXPECT_EQ(LastBlock().vectors[ScaleformRenderer::kConstMultiply].w, 1.0f) << "solid fills: the identity transform";
  texture->Release();
}

TEST_F(ScaleformRendererTest, VertexFormatsHaveTheKitAndBitmapStrides) {
  Attach(false);
  // In the order of the Format values. The first, for bitmaps, is 3 floats, a colour word and 4
  // floats: 12 + 4 + 16 = 32 bytes. The next three hold 16-bit positions with 0, 1 or 2 extra
  // words, and the last three the same with float positions.
  const uint8_t strides[ScaleformRenderer::kFormatCount] = {32, 4, 8, 12, 8, 12, 16};
  for (uint32_t f = 0; f < ScaleformRenderer::kFormatCount; ++f) {
    const VertexDecl* format = renderer.GetVertexFormat(static_cast<ScaleformRenderer::Format>(f));
    ASSERT_NE(format, nullptr) << f;
    EXPECT_EQ(format->stride0, strides[f]) << f;
  }
}

TEST_F(ScaleformRendererTest, WithoutADeviceNothingIsDrawn) {
  const int16_t vertices[] = {0, 0, 1, 0, 0, 1};
  const uint16_t indices[] = {0, 1, 2};
  // Attach is left out on purpose: the whole sequence of a display must run through without a
  // device.
  renderer.BeginDisplay(0, 0.0f, 640.0f, 0.0f, 480.0f);
  renderer.SetVertexData(vertices, 3, flashkit::kVertexXY16i);
  renderer.SetIndexData(indices, 3, flashkit::kIndex16);
  renderer.DrawIndexedTriList(0, 0, 3, 0, 1);
  renderer.EndDisplay();
  EXPECT_EQ(device.CountCalls("DrawVertices"), 0u);
  FlashRenderCaps caps{};
  // The capabilities can be asked for before any device is attached.
  ASSERT_TRUE(renderer.GetRenderCaps(&caps));
  EXPECT_EQ(caps.vertexFormats, 0x30Bu);
}

}  // namespace
}  // namespace zyn
