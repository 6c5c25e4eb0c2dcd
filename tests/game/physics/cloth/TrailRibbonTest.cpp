/*
 * Feeds points to a trail ribbon and checks the quads it hands to its drawer. AddPoint takes each
 * point through the shared scratch matrix and, from the third point on, draws the stretch one
 * point behind the newest, so a trail of n points gives n - 2 quads. A recorder installed as the
 * drawer service copies each quad for the checks. The scratch matrix lives outside the ribbon, so
 * the fixture sets it to identity before and after each test.
 */
#include "game/physics/cloth/TrailRibbon.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/math/TempMatrix.h"

namespace {

struct DrawnQuad {
  uint32_t flags;
  uint32_t texture;
  zyn::TrailVertex vertices[4];
};

class QuadRecorder final : public zyn::TrailQuadDrawer {
 public:
  void DrawQuadList(uint32_t flags, uint32_t texture, const zyn::TrailVertex* quads, uint32_t count) override {
    // The count is in quads, not vertices, so one quad means four vertices to copy. On a failure
    // the assertion leaves this function and nothing is recorded.
    ASSERT_EQ(count, 1u);
    DrawnQuad quad{flags, texture, {}};
    for (int i = 0; i < 4; ++i) quad.vertices[i] = quads[i];
    drawn.push_back(quad);
  }
  std::vector<DrawnQuad> drawn;
};

struct TrailRibbonTest : ::testing::Test {
  TrailRibbonTest() {
    zyn::Matrix identity;
    identity.SetIdentity();
    zyn::SetTempMatrix(identity);
    ribbon = zyn::TrailRibbon{};
    ribbon.texture = 42;
    // Half of this, 5, is the distance from the centre line to each side in the expected values.
    ribbon.width = 10.0f;
  }
  // Restores identity because one test installs a translation, which would shift the points of
  // whatever runs next.
  ~TrailRibbonTest() override {
    zyn::Matrix identity;
    identity.SetIdentity();
    zyn::SetTempMatrix(identity);
  }
  // Sets the last-point flag on the final point alone. An empty list makes no call at all.
  void Feed(const std::vector<zyn::Vector3>& points) {
    for (size_t i = 0; i < points.size(); ++i) zyn::TrailRibbon::AddPoint(points[i], &ribbon, i + 1 == points.size());
  }
  QuadRecorder recorder;
  zyn::ScopedService<zyn::TrailQuadDrawer> use{zyn::TrailQuadDrawerSlot(), recorder};
  zyn::TrailRibbon ribbon{};
};

TEST_F(TrailRibbonTest, ATrailOfNPointsDrawsNMinusTwoQuads) {
  for (size_t n : {0u, 1u, 2u, 3u, 6u}) {
    recorder.drawn.clear();
    // A new ribbon for each length, so the points of one trail don't join the next.
    ribbon = zyn::TrailRibbon{};
    ribbon.width = 4.0f;
    std::vector<zyn::Vector3> points;
    for (size_t i = 0; i < n; ++i) points.push_back({0.0f, 20.0f * i, 0.0f, 1.0f});
    Feed(points);
    // n is unsigned, so n - 2 would wrap for 0 and 1; the condition avoids that.
    EXPECT_EQ(recorder.drawn.size(), n > 2 ? n - 2 : 0) << n << " points";
  }
}

TEST_F(TrailRibbonTest, ThreePointsEndingLastDrawOneQuadFromTheFirstPoint) {
  // The uneven spacing, 10 and then 20, shows where the quad ends: its current side must lie at y
  // 10, not 30.
  Feed({{0, 0, 5, 1}, {0, 10, 5, 1}, {0, 30, 5, 1}});
  ASSERT_EQ(recorder.drawn.size(), 1u);
  const DrawnQuad& quad = recorder.drawn[0];
  EXPECT_EQ(quad.texture, 42u);
  // h = 5 and the chord (0, 10): offsets of (5, 0) around the first point, then the current.
  EXPECT_EQ(quad.vertices[zyn::kTrailPreviousFirst].x, 5.0f);
  EXPECT_EQ(quad.vertices[zyn::kTrailPreviousFirst].y, 0.0f);
  EXPECT_EQ(quad.vertices[zyn::kTrailPreviousSecond].x, -5.0f);
  EXPECT_EQ(quad.vertices[zyn::kTrailPreviousSecond].z, 5.0f);
  EXPECT_EQ(quad.vertices[zyn::kTrailCurrentFirst].x, 5.0f);
  EXPECT_EQ(quad.vertices[zyn::kTrailCurrentFirst].y, 10.0f);
  EXPECT_EQ(quad.vertices[zyn::kTrailCurrentSecond].x, -5.0f);
}

// The offset is the chord turned a quarter, (dy, -dx), scaled to the half width and rounded to a
// whole number. For half width 1.5 and chord (0, 1), a = 2 * 1.5 * 1 / 1 = 3, and its half, 1.5,
// rounds to 2. The opposite chord gives -2, where adding 0.5 and taking the floor would give -1.
TEST_F(TrailRibbonTest, SidePairsRoundHalfAwayFromZeroAcrossTheChord) {
  struct Case {
    float halfWidth;
    float dx, dy;
    float px, py;  // P - C
  };
  // In the last case the chord is 0.5 long but its length counts as 1: a = 2 * 5 * 0.5 / 1 = 5,
  // and 2.5 rounds to 3. Dividing by the true length would give the full 5.
  const Case cases[] = {
      {5.0f, 0.0f, 10.0f, 5.0f, 0.0f},    // a = 10
      {5.0f, 0.0f, -10.0f, -5.0f, 0.0f},  // a = -10
      {1.5f, 0.0f, 1.0f, 2.0f, 0.0f},     // a = 3: ox 2
      {1.5f, 0.0f, -1.0f, -2.0f, 0.0f},   // a = -3: ox -2
      {0.5f, 0.0f, 1.0f, 1.0f, 0.0f},     // a = 1: ox 1
      {0.0f, 0.0f, 1.0f, 0.0f, 0.0f},     // a = 0
      {5.0f, 10.0f, 0.0f, 0.0f, -5.0f},   // along x: P = C - (0, oy)
      {5.0f, 0.0f, 0.5f, 3.0f, 0.0f},     // a chord under a unit: len 1, a = 5, ox 3 (not 5)
  };
  for (const Case& c : cases) {
    zyn::TrailRibbon r{};
    // With the previous point at the origin, the coordinates of toward are the chord itself.
    r.previous = zyn::TrailPoint{0, 0, 0, {}};
    const zyn::TrailPoint toward{c.dx, c.dy, 0, {}};
    // Lies away from both chord points, so the offsets are seen to be taken around the centre,
    // whose z passes through unchanged.
    const zyn::TrailPoint centre{100, 200, 7, {}};
    zyn::TrailVertex p{};
    zyn::TrailVertex q{};
    zyn::TrailRibbon::MakeSidePair(r, toward, centre, &p, &q, c.halfWidth);
    EXPECT_EQ(p.x - 100.0f, c.px) << c.halfWidth << " (" << c.dx << ", " << c.dy << ")";
    EXPECT_EQ(p.y - 200.0f, c.py) << c.halfWidth << " (" << c.dx << ", " << c.dy << ")";
    // The second side mirrors the first exactly. Where the offset is 0, the negated value is -0,
    // which compares equal.
    EXPECT_EQ(q.x - 100.0f, -c.px);
    EXPECT_EQ(q.y - 200.0f, -c.py);
    EXPECT_EQ(p.z, 7.0f);
  }
}

TEST_F(TrailRibbonTest, VRunsByWorldDistanceAndWrapsPastThree) {
  ribbon.vLength = 100.0f;
  std::vector<zyn::Vector3> points;
  for (int i = 0; i < 6; ++i) points.push_back({150.0f * i, 0, 0, 1});
  Feed(points);
  ASSERT_EQ(recorder.drawn.size(), 4u);
  // Each stretch of 150 over a length of 100 adds 1.5. The third quad may start at 3.0, which is
  // not past three, and run on to 4.5; the fourth starts at 0.5 instead of 4.5, a whole number
  // less, so a repeating texture still lines up.
  const float expected[4][2] = {{0.0f, 1.5f}, {1.5f, 3.0f}, {3.0f, 4.5f}, {0.5f, 2.0f}};
  for (int q = 0; q < 4; ++q) {
    EXPECT_FLOAT_EQ(recorder.drawn[q].vertices[zyn::kTrailPreviousFirst].v, expected[q][0]) << q;
    EXPECT_FLOAT_EQ(recorder.drawn[q].vertices[zyn::kTrailCurrentSecond].v, expected[q][1]) << q;
  }
}

TEST_F(TrailRibbonTest, WithoutAVLengthVAlternatesAndWidthZeroDrawsNoArea) {
  ribbon.width = 0.0f;
  std::vector<zyn::Vector3> points;
  for (int i = 0; i < 6; ++i) points.push_back({0, 30.0f * i, 0, 1});
  Feed(points);
  // Zero width still draws all four quads; their two sides just coincide.
  ASSERT_EQ(recorder.drawn.size(), 4u);
  const float alternating[4] = {zyn::kTrailAlternateV, 0.0f, zyn::kTrailAlternateV, 0.0f};
  for (int q = 0; q < 4; ++q) {
    EXPECT_EQ(recorder.drawn[q].vertices[zyn::kTrailCurrentFirst].v, alternating[q]) << q;
    EXPECT_EQ(recorder.drawn[q].vertices[zyn::kTrailCurrentFirst].x, recorder.drawn[q].vertices[zyn::kTrailCurrentSecond].x);
    EXPECT_EQ(recorder.drawn[q].vertices[zyn::kTrailPreviousFirst].y, recorder.drawn[q].vertices[zyn::kTrailPreviousSecond].y);
  }
}

TEST_F(TrailRibbonTest, PointsAreTakenIntoTheScratchMatrixSpaceAndColoursAreLeftAlone) {
  zyn::Matrix shift;
  shift.BuildTranslation({1000, 0, 0, 1});
  zyn::SetTempMatrix(shift);
  // Set on the ribbon's own quad beforehand, because AddPoint fills in positions and v but must
  // leave the colour as it finds it.
  for (zyn::TrailVertex& v : ribbon.quad) v.colour = 0xFF00FF00u;
  Feed({{0, 0, 0, 1}, {0, 10, 0, 1}, {0, 20, 0, 1}});
  ASSERT_EQ(recorder.drawn.size(), 1u);
  // The first point moves from x 0 to 1000, and the half width adds 5.
  EXPECT_EQ(recorder.drawn[0].vertices[zyn::kTrailPreviousFirst].x, 1005.0f);
  EXPECT_EQ(recorder.drawn[0].vertices[zyn::kTrailCurrentFirst].colour, 0xFF00FF00u);
}

TEST(ObjectModelTextureTest, IndicesAreCheckedAndAnEmptyTableGivesNone) {
  // Words 0 to 9 hold the first table, two header words and eight handles; words 10 and 11 are
  // left for the empty one.
  const auto words = std::make_unique<uint32_t[]>(12);
  uint32_t* table = words.get();
  table[0] = 8;  // eight handles after two header words
  for (uint32_t t = 0; t < 8; ++t) table[2 + t] = 100 + t;
  uint32_t* empty = words.get() + 10;
  empty[0] = 0;
  const zyn::Ptr32<const zyn::TrailModelTextures> models[2] = {
      reinterpret_cast<const zyn::TrailModelTextures*>(table), reinterpret_cast<const zyn::TrailModelTextures*>(empty)};
  EXPECT_EQ(zyn::GetObjectModelTexture(models, 2, 0, 7), 107u) << "the drawers' model 0, texture 7";
  // Texture 8 would be word 10, past the last handle, so the check against the table's count has
  // to give 0.
  EXPECT_EQ(zyn::GetObjectModelTexture(models, 2, 0, 8), 0u);
  EXPECT_EQ(zyn::GetObjectModelTexture(models, 2, 1, 0), 0u) << "a table starting with 0";
  EXPECT_EQ(zyn::GetObjectModelTexture(models, 2, 2, 0), 0u);
  EXPECT_EQ(zyn::GetObjectModelTexture(nullptr, 0, 0, 0), 0u);
}

}  // namespace
