// The navigation's debug drawing over the process render device: the renderer's batches
// reach the device's line and screen-quad draws as they were placed, points project to the
// debug screen through the current scene, the depth limit is the scene's near distance and
// the text calls work the debug text's own state.
#include "game/shell/startup/GameNavDebugDraw.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/memory/MemorySystem.h"
#include "engine/navigation/debug/ZYNRenderer.h"
#include "engine/render/text/DebugText.h"
#include "engine/render/text/DebugTextState.h"
#include "tests/support/GameHeapObjects.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

using zyn_test::DeleteOnGameHeap;
using zyn_test::NewOnGameHeap;

using bfx::Vec3;

class GameNavDebugDrawTest : public testing::Test {
 protected:
  GameNavDebugDrawTest() {
    // The frame is opened before a test draws, and the placement given to NavHost is a shift, so
    // positions that reach the device unplaced can be told from placed ones.
    device.BeginFrame(test::TestRenderDevice::kFrameSeconds);
    NavHost::BeginDebugFrame(Shifted());
  }
  // The placement is set through a static call and would outlast the fixture, so the identity is
  // put back. The debug text's state is shared in the same way and is restored from the copy taken
  // at construction.
  ~GameNavDebugDrawTest() override {
    Matrix identity;
    identity.SetIdentity();
    NavHost::BeginDebugFrame(identity);
    text.Restore();
  }
  // Moves points by (1000, 0, 0).
  static Matrix Shifted() {
    Matrix m;
    // The translation sits in the fourth row, so points are multiplied as row vectors.
    m.SetRows({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1000, 0, 0, 1});
    return m;
  }
  // Turns a recorded draw's raw bytes into typed vertices. Copying avoids reading Vertex objects
  // through a byte pointer that may not be aligned for them; bytes short of a whole vertex are
  // left out.
  template <class Vertex>
  static std::vector<Vertex> Copied(const std::vector<uint8_t>& bytes) {
    std::vector<Vertex> vertices(bytes.size() / sizeof(Vertex));
    memcpy(vertices.data(), bytes.data(), vertices.size() * sizeof(Vertex));
    return vertices;
  }

  // The first member, so the state is captured before the device, the service or the renderer is
  // built.
  DebugTextState text = DebugTextState::Capture();
  test::TestRenderDevice device;
  // The drawing service is in place before the renderer is built and, as members are destroyed in
  // reverse, is withdrawn after the renderer has gone.
  ScopedService<NavDebugDraw> use{NavDebugDrawSlot(), GetGameNavDebugDraw()};
  ZYNRenderer renderer;
};

TEST_F(GameNavDebugDrawTest, LinesReachTheDeviceInBatchesOfAHundredAsPlaced) {
  std::vector<std::array<Vec3, 2>> lines(250);
  for (size_t i = 0; i < lines.size(); ++i) lines[i] = {Vec3{float(i), 2, 3}, Vec3{4, float(i), 6}};
  renderer.DrawLines(reinterpret_cast<const Vec3(*)[2]>(lines.data()), 250, {1, 1, 1, 1});

  const auto& draws = device.GetLineDraws();
  ASSERT_EQ(draws.size(), 3u);
  const uint32_t batches[] = {100, 100, 50};
  // Counts on across the draws, so a line lost, repeated or out of order at a batch boundary shows
  // up as a wrong coordinate.
  size_t line = 0;
  for (size_t d = 0; d < draws.size(); ++d) {
    SCOPED_TRACE(d);
    EXPECT_EQ(draws[d].lineCount, batches[d]);
    const std::vector<NavLineVertex> vertices = Copied<NavLineVertex>(draws[d].points);
    ASSERT_EQ(vertices.size(), batches[d] * 2);
    for (size_t v = 0; v < vertices.size(); v += 2, ++line) {
      EXPECT_EQ(vertices[v].x, float(line) + 1000.0f);
      EXPECT_EQ(vertices[v + 1].y, float(line));
      // A colour component of 1 becomes 0x7F, not 0xFF.
      EXPECT_EQ(vertices[v].colour, 0x7F7F7F7Fu);
    }
  }
  EXPECT_EQ(line, lines.size());
}

TEST_F(GameNavDebugDrawTest, TrianglesReachTheScreenQuadDrawWithTheirOwnVertexCount) {
  // One more than a batch holds, so the second draw carries a single triangle.
  std::vector<std::array<Vec3, 3>> triangles(101);
  for (size_t i = 0; i < triangles.size(); ++i) triangles[i] = {Vec3{float(i), 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
  renderer.DrawTriangles(reinterpret_cast<const Vec3(*)[3]>(triangles.data()), 101, {0, 0, 1, 0});

  const auto& draws = device.GetScreenQuads();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].count, 100u);
  EXPECT_EQ(draws[1].count, 1u);
  for (const auto& draw : draws) {
    EXPECT_EQ(draw.flags, 1u);
    EXPECT_EQ(draw.texture, nullptr);
    // A draw's count is in triangles, so 100 of them carry 300 vertices.
    EXPECT_EQ(draw.vertices.size(), draw.count * 3 * sizeof(NavTriangleVertex));
  }
  const std::vector<NavTriangleVertex> last = Copied<NavTriangleVertex>(draws[1].vertices);
  // The second draw holds triangle 100 alone, whose first x is its index plus the shift.
  EXPECT_EQ(last[0].x, 100.0f + 1000.0f);
  EXPECT_EQ(last[2].z, 1.0f);
  // The third colour component lands in bits 16 to 23, and a zero fourth component leaves the top
  // byte zero.
  EXPECT_EQ(last[1].colour, 0x007F0000u);
  EXPECT_EQ(device.CountCalls("DrawLines"), 0u);
}

TEST_F(GameNavDebugDrawTest, WithoutADeviceNothingIsDrawnAndNoLimitIsReported) {
  CommonRenderDevice* const kept = g_renderDevice;
  // The pointer is shared by the process and is put back before the calls are counted. The checks
  // in between are EXPECTs, which don't return early and leave it null.
  g_renderDevice = nullptr;
  const Vec3 line[1][2] = {{Vec3{0, 0, 0}, Vec3{1, 1, 1}}};
  const Vec3 triangle[1][3] = {{Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}}};
  renderer.DrawLines(line, 1, {1, 0, 0, 1});
  renderer.DrawTriangles(triangle, 1, {1, 0, 0, 1});
  float limit = -1.0f;
  EXPECT_FALSE(GetNavDebugDraw().ViewDepthLimit(&limit));
  // A refused request must leave the caller's value as it was.
  EXPECT_EQ(limit, -1.0f);
  g_renderDevice = kept;
  EXPECT_EQ(device.CountCalls("DrawLines"), 0u);
  EXPECT_EQ(device.CountCalls("DrawScreenQuad"), 0u);
}

TEST_F(GameNavDebugDrawTest, TheDepthLimitIsTheOpenScenesNearDistance) {
  float limit = -1.0f;
  // An open frame is not enough: with a device but no scene there is still no limit.
  EXPECT_FALSE(GetNavDebugDraw().ViewDepthLimit(&limit));
  const SceneViewDesc view = test::PerspectiveView(2.5f, 100.0f);
  ASSERT_NE(device.BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
  EXPECT_TRUE(GetNavDebugDraw().ViewDepthLimit(&limit));
  EXPECT_EQ(limit, 2.5f);
  device.EndScene();
}

TEST_F(GameNavDebugDrawTest, PointsProjectToTheDebugScreenWithThePlacementsTranslation) {
  // No scene: the projection is the identity, so x and y map from -1..1 onto 512 x 448.
  struct Case {
    float offset;
    Vector3 point;
    NavScreenPoint expected;
  };
  // Screen x is (x + 1) * 256 and y is (y + 1) * 224, so (0.5, -0.5) lands on (384, 112). Depth is
  // the point's z, unscaled. In the last case the offset of 1 moves x = 0 to the right edge, 512.
  const Case cases[] = {
      {0.0f, {0.0f, 0.0f, 3.0f, 0.0f}, {256.0f, 224.0f, 3.0f}},
      {0.0f, {0.5f, -0.5f, 7.0f, 0.0f}, {384.0f, 112.0f, 7.0f}},
      {1.0f, {0.0f, 0.0f, 2.0f, 0.0f}, {512.0f, 224.0f, 2.0f}},
  };
  for (const Case& c : cases) {
    Matrix placement;
    placement.SetRows({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {c.offset, 0, 0, 1});
    const NavScreenPoint at = GetNavDebugDraw().ProjectToDebugScreen(placement, c.point);
    EXPECT_FLOAT_EQ(at.x, c.expected.x);
    EXPECT_FLOAT_EQ(at.y, c.expected.y);
    EXPECT_FLOAT_EQ(at.depth, c.expected.depth);
  }
}

TEST_F(GameNavDebugDrawTest, ScreenTextWorksTheDebugTextStateAndStacksByTheFontsLineHeight) {
  DebugText::SetScale(2.0f, 3.0f);
  DebugText::SetFixedAdvance(0.0f);
  // The colour channels differ from grey and the alpha is full, so the later check can tell which
  // parts the renderer replaced.
  DebugText::SetColorWord(0xFF0000FFu);
  EXPECT_EQ(GetNavDebugDraw().TextLineHeight(), 0.0f);  // no font
  renderer.DrawText2D(0, "first");
  float x = -1.0f, y = -1.0f;
  DebugText::GetCursor(&x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
  EXPECT_EQ(DebugText::GetColor(), 0xFF808080u);  // grey, alpha kept, not put back
  // The scale and the fixed advance set above are back after the draw, unlike the colour.
  DebugText::GetScale(&x, &y);
  EXPECT_EQ(x, 2.0f);
  EXPECT_EQ(y, 3.0f);
  EXPECT_EQ(DebugText::GetFixedAdvance(), 0.0f);

  // The font uses these objects until DebugText::Shutdown, so they are deleted after it, the
  // record first. One page fills both texture places of the record and is therefore deleted once.
  auto* glyph = NewOnGameHeap<DebugGlyph>(DebugGlyph{'a', 6.0f, 0.0f, 0.0f});
  auto* page = NewOnGameHeap<NullRenderTexture>(256, 128);
  auto* record = NewOnGameHeap<DebugFontRecord>(page, page, 16.0f, 1u, glyph, 1.0f, 2.0f, 1.0f, 1.0f, 0u, 0.0f);
  ASSERT_TRUE(DebugText::Init(record));
  DebugText::SetScale(2.0f, 3.0f);
  // Each line is (16 - 1 + 2) x the renderer's own scale 0.6 below the one before.
  renderer.DrawText2D(0, "second");
  renderer.DrawText2D(0, "third");
  DebugText::GetCursor(&x, &y);
  // "second" starts at the top, because "first" was drawn without a font and its line had no
  // height. "third" is one line lower, at 17 x 0.6 = 10.2.
  EXPECT_FLOAT_EQ(y, 17.0f * 0.6f);
  EXPECT_FLOAT_EQ(GetNavDebugDraw().TextLineHeight(), 17.0f * 3.0f);  // at the restored scale
  DebugText::Shutdown();
  DeleteOnGameHeap(record);
  DeleteOnGameHeap(page);
  DeleteOnGameHeap(glyph);
}

}  // namespace
}  // namespace zyn
