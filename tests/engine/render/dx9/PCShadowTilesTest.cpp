// The shadow atlas's tile placement (largest first into halved free squares, a request no
// square holds refused, resolutions rounded down to powers of two before admission), the
// tile's part of the shadow matrix, and the device's tile renderer on the recording device:
// each placed tile given its viewport and cleared, a spot light's casters drawn in pass 7,
// then its own pass lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/render/dx11/lights/PCDX11RenderLight.h"
#include "engine/render/dx9/lights/LightFrameRecord.h"
#include "engine/render/dx9/lights/PCCascadeFit.h"
#include "engine/render/dx9/lights/PCLightManager.h"
#include "engine/render/dx9/lights/PCShadowAtlasLayout.h"
#include "engine/render/dx9/lights/PCShadowAtlasRequests.h"
#include "engine/render/dx9/lights/PCShadowTiles.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/scene/TransformPointByMatrix.h"
#include "tests/engine/render/dx9/PCFrameFixture.h"

namespace zyn {
namespace {

namespace d3d = platform::d3d;

// Packs a request with the size in the high 16 bits and the tile index in the low 16:
// Request(1024, 3) is 0x04000003. Sorting these words downwards puts larger tiles first and, among
// equal sizes, higher indices first.
constexpr uint32_t Request(uint32_t size, uint32_t index) { return size << 16 | index; }

// The atlas is 4096 by 2048, two squares of 2048, so two full-size tiles use it up. The lowest
// index is placed last and is the one to lose its shadow.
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
  // Positions are listed by placement order, not by tile index. Within each 2048 half y advances
  // before x, and the right half starts once the left is full.
  const uint32_t expected[8][2] = {{0, 0},    {0, 1024},    {1024, 0},    {1024, 1024},
                                   {2048, 0}, {2048, 1024}, {3072, 0},    {3072, 1024}};
  // Placed largest first, equal sizes by descending index: tile 7 first.
  for (uint32_t order = 0; order < 8; ++order) {
    // Converts placement order to tile index: order 0 is tile 7 at (0, 0), and order 7 is tile 0
    // at (3072, 1024).
    const PCShadowTilePlace& tile = layout.tiles[7 - order];
    ASSERT_TRUE(tile.placed) << order;
    EXPECT_EQ(tile.x, expected[order][0]) << order;
    EXPECT_EQ(tile.y, expected[order][1]) << order;
    EXPECT_EQ(tile.size, 1024u);
  }
  EXPECT_EQ(layout.refused, 0u);
}

TEST(PCShadowAtlasLayoutTest, MixedSizesSplitSquaresAndMalformedRequestsAreRefused) {
  // Four sizes are in the mix with two malformed entries and one index out of range. Requests 3, 4
  // and 20 are turned away, and the other three must be placed as if those were not in the list.
  const uint32_t requests[] = {Request(512, 0), Request(2048, 1), Request(1024, 2), Request(1500, 3),
                               Request(4096, 4), Request(512, 20)};
  const PCShadowAtlasLayout layout = PlaceShadowTiles(requests, 6);
  EXPECT_EQ(layout.tiles[1].x, 0u) << "the largest takes the left half";
  EXPECT_EQ(layout.tiles[2].x, 2048u);
  EXPECT_EQ(layout.tiles[2].y, 0u);
  // The 1024 tile split the right half and took its corner at (2048, 0). The next free quarter is
  // at (2048, 1024), and the 512 tile splits that one in turn.
  EXPECT_EQ(layout.tiles[0].x, 2048u) << "the 512 tile takes the top-left of the next free 1024 square";
  EXPECT_EQ(layout.tiles[0].y, 1024u);
  EXPECT_FALSE(layout.tiles[3].placed) << "not a power of two";
  EXPECT_FALSE(layout.tiles[4].placed) << "larger than the atlas's squares";
  EXPECT_EQ(layout.refused, 3u) << "and a tile index past 16";
}

// ShadowTileMatrix appends a scale and offset to a light's clip matrix. With the identity as that
// matrix, the outputs show the tile part alone.
TEST(PCShadowAtlasLayoutTest, TheTileTransformMapsClipSpaceOntoTheTilesTexels) {
  Matrix identity;
  identity.SetIdentity();
  // The place is given as x, y and size in texels, followed by the placed flag: a 512 square whose
  // corner is at (1024, 512).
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
  // Results are compared before the divide by w. In the third row w is 2, so u is 2 x (1024 + 256
  // + 0.5) / 4096, and dividing by w brings it to the tile's centre. Z and w must come through
  // unchanged.
  for (const Case& c : cases) {
    const Vector4 out = TransformPointByMatrix(shadow, c.clip);
    EXPECT_FLOAT_EQ(out.x, c.u);
    EXPECT_FLOAT_EQ(out.y, c.v);
    EXPECT_FLOAT_EQ(out.z, c.clip.z);
    EXPECT_FLOAT_EQ(out.w, c.clip.w);
  }
}

// A size that is no power of two would be refused by the placement, as 1500 is in the layout test.
// Rounding it down first lets such a light keep a smaller shadow: 3000 becomes 2048 and 3 becomes
// 2.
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
    // The stored tile word has the layout that Request builds, so the size is read from its high
    // half.
    EXPECT_EQ(atlas.GetTile(0) >> 16, c.size) << c.resolution;
  }
}

/// Counts its draws and the function set they came with, and notes itself in `order`.
class CountingCaster final : public IRenderDrawable {
 public:
  void Draw(uint32_t functionSet, IRenderDrawable*) override {
    ++draws;
    lastFunctionSet = functionSet;
    if (order != nullptr) order->push_back(this);
  }
  uint32_t draws = 0;
  // Starts at 99 so that a caster that was never drawn can't pass for one drawn with a low
  // function set such as 0.
  uint32_t lastFunctionSet = 99;
  // Borrowed and optional: several casters may share one vector to record their order relative to
  // each other, and null records nothing.
  std::vector<const CountingCaster*>* order = nullptr;
};

class PCShadowTilesTest : public PCFrameFixture {};

TEST_F(PCShadowTilesTest, EachPlacedTileIsClearedInItsViewportAndASpotLightsCastersDrawInPass7) {
  CountingCaster caster;
  // A list of one: the same node is given as both ends, with a count of 1. Node and caster live on
  // the test's stack and must outlast RenderTiles.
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
  // Two faces make the directional light ask for two tiles, which is why the spot light offered
  // after it gets tile 2.
  sun.faceCount = 2;

  PCShadowAtlasRequests atlas;
  atlas.Reset(1000, 1000);
  ASSERT_TRUE(atlas.Offer(sun, Vector4{}));   // tiles 0 and 1
  ASSERT_TRUE(atlas.Offer(spot, Vector4{}));  // tile 2
  // Cleared after the offers and right before rendering, so the viewport and clear counts below
  // belong to RenderTiles alone.
  d3d_->ClearCalls();
  PCShadowTiles& tiles = device_->GetShadowTiles();
  // The counter is read beforehand and compared as a difference, because it runs on over the
  // device's life and isn't reset by RenderTiles.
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
    // The recorder packs the viewport's size into one word, width in the low 16 bits and height in
    // the high 16.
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

// With a single request the tile index and the placement order coincide, so the tile sits at the
// atlas's origin. This isolates the spot light's path from the cascades.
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
  // A near offset of 0 would give a perspective projection with its near plane at the eye. The
  // floor keeps it above that: a range of 100 gives 0.001.
  EXPECT_FLOAT_EQ(PCShadowTiles::SpotShadowNear(spot), 100.0f * 0.00001f) << "at least range x 1e-5";
}


// Light pass lists are made on demand and kept in the light's record. The test follows the
// refusals first, then the one creation, then the draw order against the casters.
TEST_F(PCShadowTilesTest, ASpotLightsOwnPassListsHoldItsShadowPassAndDrawAfterItsCasters) {
  constexpr uint32_t kShadowPass = 1u << kShadowCasterPassId;
  EXPECT_EQ(device_->GetLightPassMask(), kShadowPass);
  // The interface's world pass joins the second order list but is no light's.
  ASSERT_GE(device_->RegisterPass(RenderPassTable::kKindOwnOrder, 0x9000, 0, 0), 0);
  EXPECT_EQ(device_->GetLightPassMask(), kShadowPass);
  LightFrameRecord sun;
  sun.kind = LightKind::Directional;
  EXPECT_EQ(device_->MakeLightPassLists(sun, ~0u), nullptr) << "a directional light casts into its cascades";
  LightFrameRecord spot;
  spot.kind = LightKind::Spot;
  spot.shadowResolution = 1024;
  spot.range = 100.0f;
  spot.spotAngle = 0.5f;
  spot.light.SetIdentity();
  // This refusal is tried before the successful call, because that call leaves its lists in
  // spot.passLists and later calls return them.
  EXPECT_EQ(device_->MakeLightPassLists(spot, ~kShadowPass), nullptr) << "a view without light passes";
  PassDrawableLists* lists = device_->MakeLightPassLists(spot, ~0u);
  ASSERT_NE(lists, nullptr);
  EXPECT_EQ(spot.passLists, lists);
  // The view asked for all 32 passes, and the lists keep the part that belongs to lights.
  EXPECT_EQ(lists->mask, kShadowPass);
  EXPECT_EQ(device_->MakeLightPassLists(spot, ~0u), lists) << "made once a frame";

  std::vector<const CountingCaster*> order;
  CountingCaster caster;
  CountingCaster own;
  // Both drawables write to one vector, so it holds their relative order, which two separate draw
  // counters could not show.
  caster.order = own.order = &order;
  ShadowCasterList::Node node{nullptr, &caster};
  spot.casters[0] = {&node, &node, 1};
  // Reaches the tile through the light's own lists, while caster comes through casters[0].
  // RenderTiles has to visit both, casters first.
  lists->Add(&own, kShadowPass);
  PCShadowAtlasRequests atlas;
  atlas.Reset(1000, 1000);
  ASSERT_TRUE(atlas.Offer(spot, Vector4{}));
  device_->GetShadowTiles().RenderTiles(atlas);
  EXPECT_EQ(order, (std::vector<const CountingCaster*>{&caster, &own}));
  EXPECT_EQ(own.lastFunctionSet, device_->GetPassTable()->GetPass(kShadowCasterPassId).functionSet);
}

TEST(PCCascadeFitTest, OnlyTheFarthestSlotIsFittedWholeWithoutTheDepthShare) {
  // Slot ends d3 = 10 (the nearest) to d0 = 80, the near plane at 1, a view 90 degrees wide.
  CascadeView view{};
  view.camera.SetIdentity();
  view.projectionX = 1.0f;
  view.projectionY = 1.0f;
  // The splits ascend from the near plane while the slots are numbered from the far end: slot 3
  // covers 1 to 10, slot 2 covers 10 to 20, slot 1 covers 20 to 40 and slot 0 covers 40 to 80.
  const float splits[kCascadeSplits] = {1.0f, 10.0f, 20.0f, 40.0f, 80.0f};
  std::copy(std::begin(splits), std::end(splits), view.splits);
  Matrix sun;
  sun.SetIdentity();

  view.count = 1;
  const PCCascadeFit one = FitLightCascades(view, sun, 1024);
  // The light's slots are counted down from 3, so the farthest one in use is 4 - count: slot 3 for
  // one cascade, slot 2 for two.
  EXPECT_EQ(one.farthest, 3u);
  // The centre would lie past the slot's end (16.5): it stays at 10, the sphere reaching the
  // far corner (10, 10, 10); the extent is the cone's at the end, no 0.65 limit.
  EXPECT_FLOAT_EQ(one.slots[3].radius, std::sqrt(200.0f));
  EXPECT_FLOAT_EQ(one.slots[3].extent, 10.0f);
  EXPECT_TRUE(one.slots[3].own);
  // The flag separates slots the light renders from those that are merely fitted. Slot 2 is not
  // owned with a count of 1 but still gets a valid radius.
  EXPECT_FALSE(one.slots[2].own);
  for (const PCCascadeSlot& slot : one.slots) EXPECT_GT(slot.radius, 0.0f) << "every slot is fitted";

  view.count = 2;
  const PCCascadeFit two = FitLightCascades(view, sun, 1024);
  EXPECT_EQ(two.farthest, 2u);
  // Slot 3 is 10 - 1 = 9 deep, so its extent is limited to 5.85, where the whole cone needed 10 in
  // the fit above. Adding a farther cascade therefore changes the nearer slot as well.
  EXPECT_FLOAT_EQ(two.slots[3].extent, 0.65f * 9.0f) << "a nearer slot keeps within 0.65 of its depth";
  // As the farthest slot, slot 2 escapes the 0.65 limit. Its extent is the cone's half width at
  // its end, 20 x 1.
  EXPECT_FLOAT_EQ(two.slots[2].extent, 20.0f);
  EXPECT_TRUE(two.slots[2].own && two.slots[3].own);
  EXPECT_FALSE(two.slots[1].own);
}

// Without the snap a moving camera would shift the map by fractions of a texel and the shadow
// edges would crawl. The check is that each centre is a whole number of texels from the light's
// origin.
TEST(PCCascadeFitTest, ASlotsCentreIsSnappedToWholeTexelsAcrossTheLight) {
  CascadeView view{};
  view.camera.SetIdentity();
  view.camera.m[3][0] = 0.3f;  // the camera off a texel boundary
  view.projectionX = 1.0f;
  view.projectionY = 1.0f;
  const float splits[kCascadeSplits] = {1.0f, 10.0f, 20.0f, 40.0f, 80.0f};
  std::copy(std::begin(splits), std::end(splits), view.splits);
  view.count = 4;
  Matrix sun;
  sun.SetIdentity();
  const PCCascadeFit fit = FitLightCascades(view, sun, 512);
  for (const PCCascadeSlot& slot : fit.slots) {
    // Texels per world unit: 512 texels span the slot's diameter of 2 x radius, which gives 256 /
    // radius.
    const float texels = 256.0f / slot.radius;
    const float u = slot.frame.m[3][0] * texels;
    // The tolerance covers float rounding, which grows as the position is multiplied by the texel
    // density. It is far below the half texel by which an unsnapped centre could miss.
    EXPECT_NEAR(u, std::round(u), 1e-2f) << "whole texels along the light's right axis";
    EXPECT_EQ(slot.frame.m[3][3], 1.0f) << "the position row keeps its fourth element";
  }
}

// CropToReceivers edits the projection in place and answers whether it could crop. On false the
// caller goes on with the full cone, so the first check also looks at the matrix.
TEST_F(PCShadowTilesTest, ASpotLightsWindowNarrowsToItsReceiversUnlessTheyCoverItAll) {
  const Matrix base = LightPerspectiveMatrix(1.0f, 1.0f, 1.0f, 100.0f);
  LightFrameRecord record;
  Matrix projection = base;
  EXPECT_FALSE(PCShadowTiles::CropToReceivers(&projection, record)) << "no receivers";
  EXPECT_EQ(projection.m[0][0], base.m[0][0]);

  // Receivers wider than the cone: clamped to clip space, the crop's scale is 1.
  record.receiverMin = {-1000.0f, -1000.0f, 10.0f, 0.0f};
  record.receiverMax = {1000.0f, 1000.0f, 50.0f, 0.0f};
  ASSERT_TRUE(PCShadowTiles::CropToReceivers(&projection, record));
  for (uint32_t row = 0; row < 4; ++row) {
    for (uint32_t column = 0; column < 4; ++column) EXPECT_FLOAT_EQ(projection.m[row][column], base.m[row][column]);
  }

  // Receivers in the right half of the cone at depth 10: x doubles and shifts left.
  const float halfWidth = 10.0f / base.m[0][0];
  record.receiverMin = {0.0f, -halfWidth, 10.0f, 0.0f};
  record.receiverMax = {halfWidth, halfWidth, 10.0f, 0.0f};
  // The projection is restored before each further crop, since cropping an already cropped matrix
  // would compound the two.
  projection = base;
  ASSERT_TRUE(PCShadowTiles::CropToReceivers(&projection, record));
  // Receivers cover clip x from 0 to 1, half of the range of 2, so x is scaled by 2 / 1. In y they
  // span -1 to 1, and that scale stays.
  EXPECT_FLOAT_EQ(projection.m[0][0], 2.0f * base.m[0][0]);
  EXPECT_FLOAT_EQ(projection.m[1][1], base.m[1][1]);

  // A corner behind the eye has a negative w, and dividing by it would flip the point to the other
  // side. No valid window follows, so the crop is declined.
  record.receiverMin = {0.0f, 0.0f, -5.0f, 0.0f};  // behind the light's eye
  projection = base;
  EXPECT_FALSE(PCShadowTiles::CropToReceivers(&projection, record));
}

TEST_F(PCShadowTilesTest, ASpotLightsShadowMatrixMapsItsAxisToItsTilesCentre) {
  LightFrameRecord spot;
  spot.kind = LightKind::Spot;
  spot.shadowResolution = 1024;
  spot.range = 100.0f;
  spot.spotAngle = 0.5f;
  spot.light.SetIdentity();
  // The light's matrix and its inverse are separate fields and have to agree. With both set to
  // identity, world space and light space are the same here.
  spot.inverseLight.SetIdentity();
  PCShadowAtlasRequests atlas;
  atlas.Reset(1000, 1000);
  ASSERT_TRUE(atlas.Offer(spot, Vector4{}));
  device_->GetShadowTiles().RenderTiles(atlas);
  const Vector4 onAxis = TransformPointByMatrix(spot.shadowMatrix, {0.0f, 0.0f, 50.0f, 1.0f});
  // The lone tile is at (0, 0) with side 1024, so its centre is at 512, plus half a texel. The
  // atlas isn't square: x is divided by 4096 and y by 2048, giving about 0.1251 and 0.2502.
  EXPECT_NEAR(onAxis.x / onAxis.w, (512.0f + 0.5f) / 4096.0f, 1e-6f);
  EXPECT_NEAR(onAxis.y / onAxis.w, (512.0f + 0.5f) / 2048.0f, 1e-6f);
}

// Drives a directional light from caster lists to tiles and shader constants. It needs a cascade
// view set before RenderTiles, which the spot light tests do without.
TEST_F(PCShadowTilesTest, TwoCascadesRenderSlotsThreeAndTwoIntoTheirTilesAndWriteEveryConstant) {
  CountingCaster nearCaster;
  CountingCaster farCaster;
  CountingCaster unusedCaster;
  ShadowCasterList::Node nearNode{nullptr, &nearCaster};
  ShadowCasterList::Node farNode{nullptr, &farCaster};
  ShadowCasterList::Node unusedNode{nullptr, &unusedCaster};
  LightFrameRecord sun;
  sun.kind = LightKind::Directional;
  sun.shadowResolution = 1024;
  // Two cascades use the slots nearest the viewer, 3 and 2. Casters are also put in slot 1 to show
  // that a filled list alone doesn't get a slot drawn.
  sun.faceCount = 2;
  sun.light.SetIdentity();
  sun.casters[3] = {&nearNode, &nearNode, 1};
  sun.casters[2] = {&farNode, &farNode, 1};
  sun.casters[1] = {&unusedNode, &unusedNode, 1};
  PCShadowAtlasRequests atlas;
  atlas.Reset(1000, 1000);
  ASSERT_TRUE(atlas.Offer(sun, Vector4{}));

  CascadeView view{};
  view.camera.SetIdentity();
  view.projectionX = 1.0f;
  view.projectionY = 1.0f;
  const float splits[kCascadeSplits] = {1.0f, 10.0f, 20.0f, 40.0f, 80.0f};
  std::copy(std::begin(splits), std::end(splits), view.splits);
  PCShadowTiles& tiles = device_->GetShadowTiles();
  tiles.SetCascadeView(&view);
  d3d_->ClearCalls();
  tiles.RenderTiles(atlas);
  // Taken back as soon as the tiles are rendered, because view is a local of this test while the
  // tile renderer belongs to the device. The layout and fit read below remain from the render.
  tiles.SetCascadeView(nullptr);

  EXPECT_EQ(nearCaster.draws, 1u);
  EXPECT_EQ(farCaster.draws, 1u);
  EXPECT_EQ(unusedCaster.draws, 0u) << "slot 1 is not the light's";
  const auto viewports = Calls(d3d::Call9::SetViewport);
  ASSERT_EQ(viewports.size(), 2u);
  const PCShadowAtlasLayout& layout = tiles.GetLayout();
  EXPECT_EQ(viewports[0].a, layout.tiles[0].x) << "slot 3 in the light's first tile";
  EXPECT_EQ(viewports[1].a, layout.tiles[1].x) << "slot 2 in its second";
  const PCCascadeFit& fit = tiles.GetCascadeFit();
  EXPECT_EQ(fit.farthest, 2u);
  // The ends go to the shader farthest first, so element i belongs to slot i: 80, 40, 20, 10, the
  // reverse of the order in splits.
  EXPECT_FLOAT_EQ(d3d_->GetPixelShaderConstantF(kCascadeEndsRegister)[0], 80.0f) << "d0, the farthest end";
  EXPECT_FLOAT_EQ(d3d_->GetPixelShaderConstantF(kCascadeEndsRegister)[3], 10.0f);
  EXPECT_FLOAT_EQ(d3d_->GetPixelShaderConstantF(kCascadeExtentsRegister)[2], fit.slots[2].extent);
  EXPECT_FLOAT_EQ(d3d_->GetPixelShaderConstantF(kCascadeRatioRegister)[3], 1.0f) << "c202's fourth element";
  EXPECT_FLOAT_EQ(d3d_->GetPixelShaderConstantF(kCascadeRatioRegister + 4)[0], fit.ratios[4].x) << "slot 3's ratio";
  EXPECT_GT(fit.slots[0].radius, 0.0f) << "slots 1 and 0 are fitted too";
  // Slots are drawn from 3 down to 2 and each overwrites this register, so slot 2's position is
  // what remains after the render.
  EXPECT_FLOAT_EQ(d3d_->GetVertexShaderConstantF(kCascadePositionRegister)[2], fit.slots[2].frame.m[3][2])
      << "the last drawn slot's position row";
  // The light's shadow matrix gives the view depth as its fourth output.
  const Vector4 ahead = TransformPointByMatrix(sun.shadowMatrix, {0.0f, 0.0f, 30.0f, 1.0f});
  // The camera is the identity, so a point's view depth is its z: 30 in gives w = 30. This w
  // carries a depth and is no perspective divisor.
  EXPECT_FLOAT_EQ(ahead.w, 30.0f);
}

}  // namespace
}  // namespace zyn
