// The shadow atlas's tile placement (largest first into halved free squares, a request no
// square holds refused, resolutions rounded down to powers of two before admission), the
// tile's part of the shadow matrix, and the device's tile renderer on the recording device:
// each placed tile given its viewport and cleared, a spot light's casters drawn in pass 7.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/lights/PCShadowAtlasLayout.h"
#include "engine/render/dx9/lights/PCShadowAtlasRequests.h"
#include "engine/render/dx9/lights/PCShadowTiles.h"
#include "engine/render/scene/TransformPointByMatrix.h"
#include "tests/engine/render/dx9/PCFrameFixture.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

constexpr uint32_t Request(uint32_t size, uint32_t index) { return size << 16 | index; }

TEST(PCShadowAtlasLayoutTest, TwoFullSizeTilesTakeTheTwoHalvesAndAThirdIsRefused) {
  const uint32_t requests[] = {Request(2048, 0), Request(2048, 1), Request(2048, 2)};
  const PCShadowAtlasLayout layout = PlaceShadowTiles(requests, 3);
  // Equal sizes go by descending index: tile 2 takes the left half, tile 1 the right.
  EXPECT_TRUE(layout.tiles[2].placed);
  EXPECT_EQ(layout.tiles[2].x, 0u);
  EXPECT_EQ(layout.tiles[1].x, 2048u);
  EXPECT_EQ(layout.tiles[1].y, 0u);
  EXPECT_FALSE(layout.tiles[0].placed) << "no square is left for a third";
  EXPECT_EQ(layout.refused, 1u);
}

TEST(PCShadowAtlasLayoutTest, EightQuarterTilesFillTheAtlasInTheirPlacementOrder) {
  std::array<uint32_t, 8> requests{};
  for (uint32_t i = 0; i < 8; ++i) requests[i] = Request(1024, i);
  const PCShadowAtlasLayout layout = PlaceShadowTiles(requests.data(), 8);
  const uint32_t expected[8][2] = {{0, 0},    {0, 1024},    {1024, 0},    {1024, 1024},
                                   {2048, 0}, {2048, 1024}, {3072, 0},    {3072, 1024}};
  // Placed largest first, equal sizes by descending index: tile 7 first.
  for (uint32_t order = 0; order < 8; ++order) {
    const PCShadowTilePlace& tile = layout.tiles[7 - order];
    ASSERT_TRUE(tile.placed) << order;
    EXPECT_EQ(tile.x, expected[order][0]) << order;
    EXPECT_EQ(tile.y, expected[order][1]) << order;
    EXPECT_EQ(tile.size, 1024u);
  }
  EXPECT_EQ(layout.refused, 0u);
}

TEST(PCShadowAtlasLayoutTest, MixedSizesSplitSquaresAndMalformedRequestsAreRefused) {
  const uint32_t requests[] = {Request(512, 0), Request(2048, 1), Request(1024, 2), Request(1500, 3),
                               Request(4096, 4), Request(512, 20)};
  const PCShadowAtlasLayout layout = PlaceShadowTiles(requests, 6);
  EXPECT_EQ(layout.tiles[1].x, 0u) << "the largest takes the left half";
  EXPECT_EQ(layout.tiles[2].x, 2048u);
  EXPECT_EQ(layout.tiles[2].y, 0u);
  EXPECT_EQ(layout.tiles[0].x, 2048u) << "the 512 tile takes the top-left of the next free 1024 square";
  EXPECT_EQ(layout.tiles[0].y, 1024u);
  EXPECT_FALSE(layout.tiles[3].placed) << "not a power of two";
  EXPECT_FALSE(layout.tiles[4].placed) << "larger than the atlas's squares";
  EXPECT_EQ(layout.refused, 3u) << "and a tile index past 16";
}

TEST(PCShadowAtlasLayoutTest, TheTileTransformMapsClipSpaceOntoTheTilesTexels) {
  Matrix identity;
  identity.SetIdentity();
  const PCShadowTilePlace tile{1024, 512, 512, true};
  const Matrix shadow = ShadowTileMatrix(identity, tile, 4096, 2048);
  struct Case {
    Vector4 clip;
    float u;
    float v;
  };
  // Clip (-1, 1) is the tile's top-left corner, (1, -1) its bottom-right, half a texel in.
  const Case cases[] = {{{-1, 1, 0.5f, 1}, (1024 + 0.5f) / 4096, (512 + 0.5f) / 2048},
                        {{1, -1, 0.5f, 1}, (1024 + 512 + 0.5f) / 4096, (512 + 512 + 0.5f) / 2048},
                        {{0, 0, 0.5f, 2}, 2 * (1024 + 256 + 0.5f) / 4096, 2 * (512 + 256 + 0.5f) / 2048}};
  for (const Case& c : cases) {
    const Vector4 out = TransformPointByMatrix(shadow, c.clip);
    EXPECT_FLOAT_EQ(out.x, c.u);
    EXPECT_FLOAT_EQ(out.y, c.v);
    EXPECT_FLOAT_EQ(out.z, c.clip.z);
    EXPECT_FLOAT_EQ(out.w, c.clip.w);
  }
}

TEST(PCShadowAtlasRequestsTest, ALightsResolutionIsRoundedDownToAPowerOfTwoBeforeAdmission) {
  struct Case {
    uint32_t resolution;
    uint32_t size;
  };
  for (const Case c : {Case{1500, 1024}, Case{1024, 1024}, Case{3000, 2048}, Case{3, 2}}) {
    PCShadowAtlasRequests atlas;
    atlas.Reset(1000, 1000);
    LightFrameRecord record;
    record.kind = LightKind::Spot;
    record.shadowResolution = c.resolution;
    ASSERT_TRUE(atlas.Offer(record, Vector4{})) << c.resolution;
    EXPECT_EQ(atlas.GetTile(0) >> 16, c.size) << c.resolution;
  }
}

/// Counts its draws and the function set they came with.
class CountingCaster final : public IRenderDrawable {
 public:
  void Draw(uint32_t functionSet, IRenderDrawable*) override {
    ++draws;
    lastFunctionSet = functionSet;
  }
  uint32_t draws = 0;
  uint32_t lastFunctionSet = 99;
};

class PCShadowTilesTest : public PCFrameFixture {};

TEST_F(PCShadowTilesTest, EachPlacedTileIsClearedInItsViewportAndASpotLightsCastersDrawInPass7) {
  CountingCaster caster;
  ShadowCasterList::Node node{nullptr, &caster};
  LightFrameRecord spot;
  spot.kind = LightKind::Spot;
  spot.shadowResolution = 1024;
  spot.range = 100.0f;
  spot.spotAngle = 0.5f;
  spot.light.SetIdentity();
  spot.casters[0] = {&node, &node, 1};
  LightFrameRecord sun;
  sun.kind = LightKind::Directional;
  sun.shadowResolution = 1024;
  sun.faceCount = 2;

  PCShadowAtlasRequests atlas;
  atlas.Reset(1000, 1000);
  ASSERT_TRUE(atlas.Offer(sun, Vector4{}));   // tiles 0 and 1
  ASSERT_TRUE(atlas.Offer(spot, Vector4{}));  // tile 2
  d3d_->ClearCalls();
  PCShadowTiles& tiles = device_->GetShadowTiles();
  const uint32_t before = tiles.GetRenderedTiles();
  tiles.RenderTiles(atlas);

  // Rendered light by light in request order, each tile where the placement put it: tile 2
  // was placed first (descending index) at (0, 0), tile 1 at (0, 1024), tile 0 at (1024, 0).
  const auto viewports = Calls(d3d::Call9::SetViewport);
  ASSERT_EQ(viewports.size(), 3u);
  const uint32_t expected[3][2] = {{1024, 0}, {0, 1024}, {0, 0}};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(viewports[i].a, expected[i][0]) << i;
    EXPECT_EQ(viewports[i].b, expected[i][1]) << i;
    EXPECT_EQ(viewports[i].c, 1024u | 1024u << 16) << i;
  }
  const auto clears = Calls(d3d::Call9::Clear);
  ASSERT_EQ(clears.size(), 3u);
  for (const auto& clear : clears) {
    EXPECT_EQ(clear.b, kShadowTileClearColour);
    EXPECT_EQ(clear.depth, 1.0f);
  }
  EXPECT_EQ(caster.draws, 1u) << "only the spot light draws its casters";
  EXPECT_EQ(tiles.GetRenderedTiles() - before, 3u);
  EXPECT_EQ(device_->GetLightManager().GetCurrentLight(), nullptr) << "no light is current afterwards";
}

TEST_F(PCShadowTilesTest, ASpotLightAloneRendersItsCastersIntoItsTile) {
  CountingCaster caster;
  ShadowCasterList::Node node{nullptr, &caster};
  LightFrameRecord spot;
  spot.kind = LightKind::Spot;
  spot.shadowResolution = 1024;
  spot.range = 100.0f;
  spot.spotNearOffset = 0.0f;
  spot.spotAngle = 0.5f;
  spot.light.SetIdentity();
  spot.casters[0] = {&node, &node, 1};
  PCShadowAtlasRequests atlas;
  atlas.Reset(1000, 1000);
  ASSERT_TRUE(atlas.Offer(spot, Vector4{}));
  d3d_->ClearCalls();
  device_->GetShadowTiles().RenderTiles(atlas);
  const auto viewports = Calls(d3d::Call9::SetViewport);
  ASSERT_EQ(viewports.size(), 1u);
  EXPECT_EQ(viewports[0].a, 0u);
  EXPECT_EQ(viewports[0].b, 0u);
  EXPECT_EQ(viewports[0].c, 1024u | 1024u << 16);
  EXPECT_EQ(caster.draws, 1u);
  EXPECT_EQ(caster.lastFunctionSet, device_->GetPassTable()->GetPass(kShadowCasterPassId).functionSet);
  EXPECT_FLOAT_EQ(PCShadowTiles::SpotShadowNear(spot), 100.0f * 0.00001f) << "at least range x 1e-5";
}

}  // namespace
}  // namespace zyn
