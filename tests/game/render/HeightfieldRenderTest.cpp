// The heightfield terrain as the scene and the device see it: its entity from construction to
// destruction, its bounds per axis, and the 53 draws of a frame placed around the focus point.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/render/null/NullRenderDevice.h"
#include "engine/render/params/DrawParamBlock.h"
#include "engine/scene/IScene.h"
#include "engine/scene/Scene.h"
#include "engine/scene/entities/SceneEntity.h"
#include "game/render/world/HeightfieldRender.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

constexpr float kCellSize = 100.0f;
constexpr uint32_t kResolution = 64;
constexpr float kFineExtent = kResolution * kCellSize;   // 6400
// The cell size doubles once per ring, so the last ring has cells of 1600 units, and the centre is
// snapped to that step.
constexpr float kCoarsestCell = kCellSize * 16.0f;       // four rings of doubling cells
// The fine grid, then for each ring one draw of strips and twelve blocks: 1 + 4 x 13 = 53.
constexpr uint32_t kDrawsPerFrame = 1 + 4 * 13;

// Gives a test a scene in the service slot and a device with an open frame. A terrain made inside
// a test goes before the fixture does, so its entity leaves a scene that still exists.
struct HeightfieldRenderTest : testing::Test {
  // The scene is declared ahead of useScene, so it already exists when the slot takes it.
  HeightfieldRenderTest() : scene(CreateSceneFactory()->Create(nullptr, SceneKey::None())), useScene(SceneSlot(), *scene) {
    device.BeginFrame(test::TestRenderDevice::kFrameSeconds);
  }
  ~HeightfieldRenderTest() override {
    device.EndFrame();
    // The scene is a plain pointer, so its reference has to be given back by hand.
    scene->Release();
  }
  // The value is built directly in the caller's variable, with no copy or move. That matters
  // because the entity keeps the address of its drawable.
  HeightfieldRender Make(RenderTexture* texture) {
    return HeightfieldRender(nullptr, texture, 2000.0f, 300.0f, kCellSize, 102400.0f, kResolution, 0);
  }
  const std::vector<NullRenderDevice::VertexDraw>& Draws() const { return device.GetVertexDraws(); }
  static Vector4 Vector(const NullRenderDevice::VertexDraw& draw, uint32_t index) { return draw.block.vectors[index]; }

  Scene* scene;
  ScopedService<IScene> useScene;
  test::TestRenderDevice device;
  NullRenderTexture heights{256, 320};  // 25,600 units on its narrower side
};

TEST_F(HeightfieldRenderTest, TheTerrainIsANamedUnlitEntityUntilItGoes) {
  // The scene may already hold entities, so the tests compare against this number and not against
  // zero.
  const uint32_t before = scene->GetEntityCount();
  {
    // The inner block ends the terrain's life before the last count is taken.
    HeightfieldRender terrain = Make(&heights);
    SceneEntity* entity = terrain.Entity();
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(scene->GetEntityCount(), before + 1);
    EXPECT_STREQ(entity->GetName(), "HeightfieldTerrain");
    EXPECT_EQ(entity->GetDrawable(), &terrain);
    EXPECT_EQ(entity->GetLightMode(), HeightfieldRender::kEntityLightMode);
    EXPECT_TRUE(entity->IsEnabled());
    // The narrower side counts: 256 texels x 100 units.
    EXPECT_EQ(terrain.WorldSize(), 25600.0f);
    EXPECT_EQ(terrain.FineGrid().vertexCount, 4225u);
    EXPECT_EQ(terrain.CoarseGrid().triangleCount, 512u);
    EXPECT_EQ(terrain.EdgeStrips().vertexCount, 260u);
  }
  EXPECT_EQ(scene->GetEntityCount(), before) << "the entity goes with its drawable";
}

TEST_F(HeightfieldRenderTest, BoundsFollowEachAxisAndTheEntityIsMovedThere) {
  HeightfieldRender terrain = Make(&heights);
  terrain.SetPosition({1000.0f, -3000.0f, 50.0f, 1.0f});
  // Half of the 25,600 units the terrain covers on x and on y.
  const float h = 12800.0f;
  EXPECT_EQ(terrain.BoundsMinimum().x, 1000.0f - h);
  EXPECT_EQ(terrain.BoundsMaximum().y, -3000.0f + h);
  // The position and the height offset of 300 give the middle, and half of the 2000 height range
  // lies on either side.
  EXPECT_EQ(terrain.BoundsMinimum().z, 50.0f + 300.0f - 1000.0f);
  EXPECT_EQ(terrain.BoundsMaximum().z, 50.0f + 300.0f + 1000.0f);
  // The matrix keeps its translation in row 3.
  EXPECT_EQ(terrain.Entity()->GetPublicData().matrix.m[3][0], 1000.0f);
  EXPECT_EQ(terrain.Entity()->GetPublicData().matrix.m[3][1], -3000.0f);

  BoundingVolume box;
  terrain.GetBoundingVolume(box);
  EXPECT_EQ(box.kind, BoundingVolume::kBox);
  EXPECT_EQ(box.minimum.x, -h) << "around the drawable's origin: the entity's matrix places it";
  EXPECT_EQ(box.maximum.y, h);
  EXPECT_EQ(box.maximum.z, HeightfieldRender::kBoundsHalfHeight);
}

TEST_F(HeightfieldRenderTest, AFrameDrawsTheFineGridThenFourRingsAroundTheSnappedFocus) {
  HeightfieldRender terrain = Make(&heights);
  terrain.SetPosition({0.0f, 0.0f, 0.0f, 1.0f});
  // With a step of 1600, x = 1234 snaps to 0 and y = 5678 snaps to 3 x 1600 = 4800. Unequal
  // results keep the axes apart in the checks below.
  terrain.DrawOn(device, {1234.0f, 5678.0f, 0.0f, 1.0f});
  ASSERT_EQ(Draws().size(), kDrawsPerFrame);
  for (const auto& draw : Draws()) {
    EXPECT_EQ(draw.sortValue, HeightfieldRender::kSortValue);
    EXPECT_EQ(draw.decl, terrain.VertexFormat());
    EXPECT_EQ(draw.block.textures[HeightfieldRender::kHeightfieldTextureSlot], &heights);
    // The height vector carries the height range in x and one over the narrower texture side in z.
    EXPECT_EQ(Vector(draw, HeightfieldRender::kHeightVector).x, 2000.0f);
    EXPECT_EQ(Vector(draw, HeightfieldRender::kHeightVector).z, 1.0f / 256.0f);
  }
  const auto& fine = Draws()[0];
  EXPECT_EQ(fine.vertexCount, 4225u);
  EXPECT_EQ(fine.primitiveCount, 8192u);
  EXPECT_EQ(fine.block.flags, TerrainMesh::kGridFlags);
  const Vector4 placement = Vector(fine, HeightfieldRender::kPlacementVector);
  EXPECT_EQ(placement.x, kFineExtent / 2.0f);
  EXPECT_EQ(placement.z, 0.0f) << "1234 snapped down to a multiple of " << kCoarsestCell;
  EXPECT_EQ(placement.w, 4800.0f);

  // Each ring: its strips, then twelve blocks half its extent wide.
  float extent = kFineExtent;
  // A ring's blocks are half its extent wide and lie four to a side, so it reaches out to twice
  // the extent, which is where the next ring begins.
  for (uint32_t ring = 0; ring < HeightfieldRender::kRingCount; ++ring, extent *= 2.0f) {
    // Draw 0 is the fine grid, so ring r starts at 1 + 13r, with its strips ahead of its blocks.
    const auto& strips = Draws()[1 + ring * 13];
    EXPECT_EQ(strips.block.flags, TerrainMesh::kStripFlags) << ring;
    EXPECT_EQ(strips.vertexCount, 260u) << ring;
    // Half the extent puts the strips on the inner edge of the ring, where cells of two sizes
    // meet.
    EXPECT_EQ(Vector(strips, HeightfieldRender::kPlacementVector).x, extent / 2.0f) << ring;
    const auto& firstBlock = Draws()[2 + ring * 13];
    EXPECT_EQ(firstBlock.vertexCount, 17u * 17u) << ring;
    const Vector4 at = Vector(firstBlock, HeightfieldRender::kPlacementVector);
    EXPECT_EQ(at.x, extent / 4.0f) << ring;
    // For ring 0 this is -0.75 x 6400 = -4800, with a half size of 1600. The block spans -6400 to
    // -3200 and touches the fine grid's edge at -3200.
    EXPECT_EQ(at.z, 0.0f - extent * 0.75f) << ring;
    EXPECT_EQ(at.w, 4800.0f + extent * 0.75f) << ring;
  }
}

TEST_F(HeightfieldRenderTest, TheCentreStaysPutForSmallMovesAndInsideTheEdges) {
  HeightfieldRender terrain = Make(&heights);
  terrain.SetPosition({0.0f, 0.0f, 0.0f, 1.0f});
  // Opens a new frame for each focus, so that draw 0 is the fine grid of this call. The centre is
  // read back from z and w of its placement.
  const auto fineCentre = [&](const Vector4& focus) {
    device.EndFrame();
    device.BeginFrame(test::TestRenderDevice::kFrameSeconds);
    terrain.DrawOn(device, focus);
    const Vector4 placement = Vector(Draws()[0], HeightfieldRender::kPlacementVector);
    return std::pair<float, float>{placement.z, placement.w};
  };
  // Both points snap to (1600, 1600): 1700 and 3150 lie between 1600 and 3200, and so does 1650.
  EXPECT_EQ(fineCentre({1700.0f, 1700.0f, 0, 1}), fineCentre({3150.0f, 1650.0f, 0, 1})) << "within one coarsest cell";
  // The centre keeps half a fine grid away from the edge: 12800 - 3200 = 9600.
  const float inside = 12800.0f - kFineExtent / 2.0f;
  EXPECT_EQ(fineCentre({50000.0f, -50000.0f, 0, 1}), (std::pair<float, float>{inside, -inside}));
}

TEST_F(HeightfieldRenderTest, WithoutHeightsNothingIsDrawn) {
  // Without a texture there is no side to measure, so the world size is 0, and the draw call has
  // to cope with that.
  HeightfieldRender terrain = Make(nullptr);
  terrain.SetPosition({0.0f, 0.0f, 0.0f, 1.0f});
  terrain.DrawOn(device, {0.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_TRUE(Draws().empty());
  EXPECT_EQ(terrain.WorldSize(), 0.0f);
}

}  // namespace
}  // namespace zyn
