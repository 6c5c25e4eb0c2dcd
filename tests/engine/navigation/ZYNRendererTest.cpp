// The navigation's debug renderer: colours packed at 127, lines and triangles placed by the
// camera and sent in batches of 100, world text placed only beyond the depth limit, and
// screen text lines stacked from the top of each frame.
#include "engine/navigation/debug/ZYNRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "engine/navigation/debug/NavDebugDraw.h"

namespace {

using bfx::Vec3;

// Stands in for the debug draw service and records what zyn::ZYNRenderer sends to it, while the
// test sets the projected point, depth limit and line height it answers with. The fixture installs
// it through NavDebugDrawSlot for the length of one test and begins a debug frame with a shifted
// placement, so recorded vertices show whether the renderer applied that placement. Text tests
// look at the cursors and scales instead of vertices. The colour packing test needs none of this,
// and the last test runs a renderer with no recorder installed.
class RecordingDraw final : public zyn::NavDebugDraw {
 public:
  void DrawLines(const zyn::NavLineVertex* vertices, uint32_t lineCount) override {
    lineBatches.push_back(lineCount);
    // The count is of lines, so a batch of 100 brings 200 vertices. Batches are appended end to
    // end, which puts line i at vertices 2i and 2i + 1 however the lines were split.
    lines.insert(lines.end(), vertices, vertices + lineCount * 2);
  }
  void DrawTriangles(uint32_t renderFlags, const void* texture, const zyn::NavTriangleVertex* vertices,
                     uint32_t triangleCount) override {
    EXPECT_EQ(renderFlags, 1u);
    EXPECT_EQ(texture, nullptr);
    triangleBatches.push_back(triangleCount);
    triangles.insert(triangles.end(), vertices, vertices + triangleCount * 3);
  }
  zyn::NavScreenPoint ProjectToDebugScreen(const zyn::Matrix& placement, const zyn::Vector3& point) override {
    projectedWith = placement;
    projectedW = point.w;
    return projected;
  }
  bool ViewDepthLimit(float* limit) override {
    // Without a limit the output is left untouched, so the renderer has to fall back on its own
    // 5.0.
    if (hasLimit) *limit = limit_;
    return hasLimit;
  }
  void GetTextScale(float* x, float* y) override {
    *x = scaleX;
    *y = scaleY;
  }
  void SetTextScale(float x, float y) override {
    scaleX = x;
    scaleY = y;
    // Only x is logged, which is enough to show the order of setting and restoring; y is checked
    // by its final value.
    scalesSet.push_back(x);
  }
  float GetTextFixedAdvance() override { return advance; }
  void SetTextFixedAdvance(float value) override { advance = value; }
  void SetTextColour(uint8_t r, uint8_t, uint8_t) override { red = r; }
  void SetTextCursor(float x, float y) override { cursors.push_back({x, y}); }
  float TextLineHeight() override { return lineHeight; }

  std::vector<uint32_t> lineBatches, triangleBatches;
  std::vector<zyn::NavLineVertex> lines;
  std::vector<zyn::NavTriangleVertex> triangles;
  zyn::NavScreenPoint projected{};
  zyn::Matrix projectedWith{};
  // Starts at a value the test never expects, so a projection that was not asked for cannot pass
  // as w = 0.
  float projectedW = -1.0f;
  bool hasLimit = false;
  float limit_ = 0.0f;
  float scaleX = 1.0f, scaleY = 1.0f, advance = 0.0f, lineHeight = 12.0f;
  uint8_t red = 0;
  std::vector<float> scalesSet;
  std::vector<std::pair<float, float>> cursors;
};

class ZYNRendererTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the recorder is already installed when the
  // frame begins.
  ZYNRendererTest() { zyn::NavHost::BeginDebugFrame(Shifted()); }
  // The placement is held outside the fixture, so identity is put back to keep the shifted one
  // from reaching later tests.
  ~ZYNRendererTest() override {
    zyn::Matrix identity;
    identity.SetIdentity();
    zyn::NavHost::BeginDebugFrame(identity);
  }
  // A placement that moves points by (1000, 0, 0) and swaps x and y.
  static zyn::Matrix Shifted() {
    zyn::Matrix m;
    // The fourth row is the translation: (x, y, z) becomes (y + 1000, x, z), so (0, 1, 7) lands on
    // (1001, 0, 7).
    m.SetRows({0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {1000, 0, 0, 1});
    return m;
  }
  RecordingDraw draw;
  // Declared after draw because members are destroyed in reverse order: the installation ends
  // while the recorder still exists.
  zyn::ScopedService<zyn::NavDebugDraw> use{zyn::NavDebugDrawSlot(), draw};
  zyn::ZYNRenderer renderer;
};

TEST(NavDebugColourTest, PacksEachComponentTimes127IntoItsByte) {
  EXPECT_EQ(zyn::PackNavDebugColour({1, 1, 1, 1}), 0x7F7F7F7Fu);
  // The first component goes into the lowest byte and the fourth into the highest.
  EXPECT_EQ(zyn::PackNavDebugColour({1, 0, 0, 0}), 0x0000007Fu);
  EXPECT_EQ(zyn::PackNavDebugColour({0, 0.5f, 0, 1}), 0x7F003F00u);  // 63.5 truncates to 63
  EXPECT_EQ(zyn::PackNavDebugColour({0, 0, 0, 0}), 0u);
}

TEST_F(ZYNRendererTest, LinesArePlacedAndSentInBatchesOfAHundred) {
  struct Case {
    int32_t lines;
    std::vector<uint32_t> batches;
  };
  // No lines must send no batch at all, and exactly 100 must not be followed by an empty one.
  const Case cases[] = {{0, {}}, {1, {1}}, {100, {100}}, {250, {100, 100, 50}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    draw.lineBatches.clear();
    draw.lines.clear();
    std::vector<std::array<Vec3, 2>> source(c.lines);
    // Line i runs from (i, 2, 3) to (4, i, 6), which the placement turns into (1002, i, 3) and
    // (1000 + i, 4, 6).
    for (int32_t i = 0; i < c.lines; ++i) source[i] = {Vec3{float(i), 2, 3}, Vec3{4, float(i), 6}};
    renderer.DrawLines(reinterpret_cast<const Vec3(*)[2]>(source.data()), c.lines, {1, 0, 0, 1});
    EXPECT_EQ(draw.lineBatches, c.batches);
    ASSERT_EQ(draw.lines.size(), source.size() * 2);
    for (int32_t i = 0; i < c.lines; ++i) {
      const zyn::NavLineVertex& from = draw.lines[i * 2];
      const zyn::NavLineVertex& to = draw.lines[i * 2 + 1];
      EXPECT_FLOAT_EQ(from.x, 1002.0f);
      EXPECT_FLOAT_EQ(from.y, float(i));
      EXPECT_FLOAT_EQ(to.x, 1000.0f + float(i));
      EXPECT_FLOAT_EQ(to.y, 4.0f);
      EXPECT_EQ(from.colour, 0x7F00007Fu);
    }
  }
}

TEST_F(ZYNRendererTest, TrianglesArePlacedWithTheirSpareWordsZeroInBatchesOfAHundred) {
  std::vector<std::array<Vec3, 3>> source(101);
  for (auto& t : source) t = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 7}};
  // One triangle more than a batch holds, so the last one goes out alone.
  renderer.DrawTriangles(reinterpret_cast<const Vec3(*)[3]>(source.data()), 101, {0, 0, 1, 0});
  EXPECT_EQ(draw.triangleBatches, (std::vector<uint32_t>{100, 1}));
  ASSERT_EQ(draw.triangles.size(), 303u);
  const zyn::NavTriangleVertex& third = draw.triangles[2];
  EXPECT_FLOAT_EQ(third.x, 1001.0f);
  EXPECT_FLOAT_EQ(third.y, 0.0f);
  EXPECT_FLOAT_EQ(third.z, 7.0f);
  EXPECT_EQ(third.colour, 0x007F0000u);
  for (const zyn::NavTriangleVertex& v : draw.triangles)
    EXPECT_EQ(v.unused[0] | v.unused[1] | v.unused[2] | v.unused[3], 0u);
}

TEST_F(ZYNRendererTest, WorldTextMovesTheCursorOnlyBeyondTheDepthLimit) {
  struct Case {
    bool hasLimit;
    float limit;
    float depth;
    bool placed;
  };
  const Case cases[] = {
      {false, 0, 5.0f, false},   // no limit: 5.0, and at it nothing moves
      {false, 0, 5.5f, true},
      {true, 20, 19.0f, false},  // in front of the view's own limit
      {true, 20, 20.0f, false},
      {true, 20, 21.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    draw.cursors.clear();
    draw.hasLimit = c.hasLimit;
    draw.limit_ = c.limit;
    // The fractions tell truncation from rounding: 100.75 must become 100, where rounding would
    // give 101.
    draw.projected = {100.75f, 37.5f, c.depth};
    renderer.DrawText3D(0, {1, 2, 3}, "area 7");
    EXPECT_FLOAT_EQ(draw.projectedW, 0.0f);
    EXPECT_TRUE(draw.projectedWith.Equals(Shifted()));
    if (c.placed) {
      EXPECT_EQ(draw.cursors, (std::vector<std::pair<float, float>>{{100.0f, 37.0f}}));
    } else {
      EXPECT_TRUE(draw.cursors.empty());
    }
  }
}

TEST_F(ZYNRendererTest, ScreenTextLinesStackFromTheTopOfEachFrameAndKeepTheTextState) {
  draw.scaleX = 2.0f;
  draw.scaleY = 3.0f;
  draw.advance = 4.0f;
  for (int i = 0; i < 3; ++i) renderer.DrawText2D(0, "line");
  EXPECT_EQ(draw.cursors, (std::vector<std::pair<float, float>>{{0, 0}, {0, 12}, {0, 24}}));
  // Each call sets 0.6 and then puts the caller's 2.0 back, so three calls leave three pairs.
  EXPECT_EQ(draw.scalesSet, (std::vector<float>{0.6f, 2.0f, 0.6f, 2.0f, 0.6f, 2.0f}));
  EXPECT_FLOAT_EQ(draw.scaleY, 3.0f);
  EXPECT_FLOAT_EQ(draw.advance, 4.0f);
  EXPECT_EQ(draw.red, 128);  // the colour stays as the text left it

  // A new frame starts the stack again: without the reset the next line would be placed at 36.
  zyn::NavHost::BeginDebugFrame(Shifted());
  draw.cursors.clear();
  renderer.DrawText2D(0, "again");
  EXPECT_EQ(draw.cursors, (std::vector<std::pair<float, float>>{{0, 0}}));
}

TEST(ZYNRendererLeastDrawTest, DrawsNothingAndPlacesNoText) {
  zyn::ZYNRenderer renderer;
  const Vec3 line[1][2] = {{{0, 0, 0}, {1, 1, 1}}};
  renderer.DrawLines(line, 1, {1, 1, 1, 1});
  renderer.DrawText3D(0, {0, 0, 0}, "x");
  renderer.DrawText2D(0, "x");
  float x = 0, y = 0;
  zyn::GetNavDebugDraw().GetTextScale(&x, &y);
  EXPECT_FLOAT_EQ(x, 1.0f);  // restored after the screen text
}

}  // namespace
