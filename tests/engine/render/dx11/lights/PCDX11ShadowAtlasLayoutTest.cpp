// Placing a frame's shadow views in the atlas: raised spot maps, distance scaling, the
// budget, the two-largest-maps limit and its retry, cascades, and the quadtree squares.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/dx11/lights/PCDX11ShadowAtlasLayout.h"

namespace zyn {
namespace {

ShadowViewRequest View(uint8_t kind, uint32_t resolution, uint32_t maps = 1) {
  ShadowViewRequest view;
  view.kind = kind;
  view.resolution = resolution;
  view.mapCount = maps;
  return view;
}

TEST(ShadowAtlasLayoutTest, MapSizesAreRaisedForSpotsAndShrinkWithDistance) {
  ShadowAtlasOptions options;
  struct Case {
    ShadowViewRequest view;
    bool retry;
    bool benchmark;
    uint32_t size;
  };
  ShadowViewRequest far = View(kShadowViewDirectional, 2048);
  far.flags = kShadowViewScalesWithDistance;
  far.thresholds[0] = 10.0f;
  far.thresholds[1] = 20.0f;
  far.thresholds[2] = 40.0f;
  far.radius = 5.0f;
  far.position = {0.0f, 0.0f, -30.0f, 1.0f};  // the camera is 30 away: 25 outside the radius
  const Case cases[] = {
      {View(kShadowViewSpot, 512), false, false, 1024},   // raised
      {View(kShadowViewSpot, 512), true, false, 512},     // not when retrying
      {View(kShadowViewSpot, 512), false, true, 512},     // nor in a benchmark run
      {View(kShadowViewSpot, 2048), false, false, 2048},  // only up to 1024
      {View(kShadowViewDirectional, 512), false, false, 512},
      {far, false, false, 512},                           // between the second and third: a quarter
  };
  for (const Case& c : cases) {
    options.benchmarkRunning = c.benchmark;
    EXPECT_EQ(ShadowMapSize(c.view, c.retry, options), c.size) << c.view.resolution << " retry " << c.retry;
  }
}

TEST(ShadowAtlasLayoutTest, AThirdLargestMapIsRefusedAndRetriedSmaller) {
  ShadowAtlasOptions options;
  std::vector<ShadowViewRequest> views = {View(kShadowViewDirectional, 2048), View(kShadowViewDirectional, 2048),
                                          View(kShadowViewDirectional, 2048)};
  ShadowAtlasPlacement placement;
  EXPECT_FALSE(PlaceShadowViews(views.data(), 3, options, &placement)) << "no smaller maps to retry with";
  EXPECT_EQ(placement.attempts, 2u);
  EXPECT_TRUE(placement.retried);
  EXPECT_TRUE(views[0].placed);
  EXPECT_TRUE(views[1].placed);
  EXPECT_FALSE(views[2].placed);

  // Spots at 2048 are placed first; retried, they keep their own smaller resolution.
  views = {View(kShadowViewDirectional, 2048), View(kShadowViewSpot, 2048), View(kShadowViewSpot, 2048),
           View(kShadowViewSpot, 600)};
  EXPECT_FALSE(PlaceShadowViews(views.data(), 4, options, &placement));
  EXPECT_TRUE(views[1].placed && views[2].placed) << "spots go first";
  EXPECT_FALSE(views[0].placed);

  views = {View(kShadowViewSpot, 512), View(kShadowViewSpot, 512)};
  EXPECT_TRUE(PlaceShadowViews(views.data(), 2, options, &placement));
  EXPECT_EQ(placement.attempts, 1u);
  EXPECT_EQ(views[0].mapSize, 1024u);
  EXPECT_EQ(placement.budget, kAtlasTexelBudget - 2u * 1024u * 1024u);
}

TEST(ShadowAtlasLayoutTest, FourLargestCascadesAreRefusedAndSeventeenMapsDoNotFit) {
  ShadowAtlasOptions options;
  ShadowViewRequest sun = View(kShadowViewDirectional, 2048, 4);
  ShadowAtlasPlacement placement;
  EXPECT_FALSE(PlaceShadowViews(&sun, 1, options, &placement));
  EXPECT_EQ(placement.largestMaps, 4u);

  std::vector<ShadowViewRequest> small(17, View(kShadowViewDirectional, 128));
  EXPECT_FALSE(PlaceShadowViews(small.data(), 17, options, &placement));
  EXPECT_EQ(placement.requestCount, kAtlasRequestSlots);
  EXPECT_FALSE(small[16].placed);
}

TEST(ShadowAtlasLayoutTest, SquaresComeFromAQuadtreeOverDescendingSizes) {
  ShadowAtlasOptions options;
  std::vector<ShadowViewRequest> views = {View(kShadowViewDirectional, 512), View(kShadowViewDirectional, 2048),
                                          View(kShadowViewDirectional, 1024), View(kShadowViewDirectional, 512)};
  ShadowAtlasPlacement placement;
  ASSERT_TRUE(PlaceShadowViews(views.data(), 4, options, &placement));
  AllocateAtlasSquares(placement);
  struct Expect {
    uint32_t request;
    uint16_t x, y;
    uint32_t size;
  };
  // 2048 takes (0, 0); 1024 the top-left of (2048, 0); the two 512s the top-left quadrants
  // that follow on the stack (of equal sizes the later request first).
  const Expect expected[] = {{1, 0, 0, 2048}, {2, 2048, 0, 1024}, {3, 2048, 1024, 512}, {0, 2048, 1536, 512}};
  for (const Expect& e : expected) {
    const AtlasSquare& square = placement.squares[views[e.request].firstRequest];
    EXPECT_EQ(square.x, e.x) << e.request;
    EXPECT_EQ(square.y, e.y) << e.request;
    EXPECT_EQ(square.size, e.size) << e.request;
  }
}

TEST(ShadowAtlasLayoutTest, TheShiftDoublesTheAtlasUntilItReachesTheContext) {
  EXPECT_EQ(AtlasSizeShift(4096, 2048, 1280, 720), 0);
  EXPECT_EQ(AtlasSizeShift(2048, 1024, 2560, 1440), 1);
  EXPECT_EQ(AtlasSizeShift(512, 256, 3840, 2160), 3);
}

}  // namespace
}  // namespace zyn
