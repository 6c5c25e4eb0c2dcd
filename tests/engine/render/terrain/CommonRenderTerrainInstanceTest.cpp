/*
 * Checks a terrain instance, which holds a record of material, textures and batch number for each
 * group of its terrain. Setters change the records, SortTerrainGroups numbers them into batches,
 * and Draw passes them on through the terrain's QueueLitDraw. Records that a draw has used must
 * keep their contents, so later changes go to another copy until enough frames have passed. Draw
 * also computes the weights of the terrain's LOD levels from the current scene's camera, unless
 * the caller supplies them. FixtureTerrain records what arrives at the terrain's end.
 */
#include "engine/render/terrain/CommonRenderTerrainInstance.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/models/LodWeights.h"
#include "tests/support/RenderModelInstanceFixtures.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

using test::FixtureMaterial;

// A terrain over caller-made groups whose draws are counted.
class FixtureTerrain final : public CommonRenderTerrain {
 public:
  explicit FixtureTerrain(std::vector<TerrainGroup> groups) : groups_(std::move(groups)) {
    // The base class is given a pointer into groups_, so the vector must not be resized
    // afterwards.
    SetGroups(groups_.data(), uint32_t(groups_.size()));
  }
  ~FixtureTerrain() override = default;
  void Release() override {}
  void QueueLitDraw(IRenderTerrainInstance*, const TerrainDrawArgs& args) override {
    ++litDraws;
    // The argument words carry pointers as integers. The weights are copied out here so that a
    // test can read them after the draw has returned; a null pointer leaves lastWeights empty.
    const auto* weights = reinterpret_cast<const float*>(args.words[TerrainDrawArgs::kLodWeightsArg]);
    const auto count = static_cast<uint32_t>(args.words[TerrainDrawArgs::kLodWeightCountArg]);
    lastWeights.assign(weights, weights != nullptr ? weights + count : weights);
  }
  void KeepLodLevels(const std::vector<LodEntry>& levels) { SetLodLevels(levels.data(), uint32_t(levels.size())); }
  void CollectTriangles(IRenderTerrainInstance*, CapturedModel*, const void* node) override {
    ++collects;
    lastNode = node;
  }

  int litDraws = 0;
  std::vector<float> lastWeights;  // the last draw's LOD weights
  int collects = 0;
  const void* lastNode = nullptr;

 private:
  std::vector<TerrainGroup> groups_;
};

RenderTexture* Texture(uintptr_t n) { return reinterpret_cast<RenderTexture*>(n * 0x100); }

TerrainGroup Group(CommonMaterial* material, uint32_t word) {
  TerrainGroup group = {};
  group.material = material;
  group.secondWord = word;
  group.textures[0] = Texture(1);
  return group;
}

class CommonRenderTerrainInstanceTest : public testing::Test {
 protected:
  test::TestRenderDevice device_;
  FixtureMaterial rock_{1, 0};
  FixtureMaterial sand_{2, 0};
};

TEST_F(CommonRenderTerrainInstanceTest, ANewInstanceTakesEachGroupsMaterialAndTexturesUnsorted) {
  FixtureTerrain terrain({Group(&rock_, 0), Group(&sand_, 0)});
  CommonRenderTerrainInstance instance(&terrain, &device_);
  EXPECT_EQ(instance.GetTerrain()->GetKind(), kTerrainKindCommon);
  EXPECT_EQ(instance.GetGroupRecords()[1].material, &sand_);
  EXPECT_EQ(instance.GetGroupRecords()[0].textures.textures[0], Texture(1));
  EXPECT_EQ(instance.GetGroupRecords()[0].batch, TerrainGroupRecord::kUnsorted);
  EXPECT_EQ(instance.GetFloatB(), 1.0f);
  EXPECT_EQ(instance.GetVectors(), nullptr);
  EXPECT_EQ(instance.GetSlotConstant(), 4u);
  instance.SetWord(9);
  EXPECT_EQ(instance.GetWord(), 9u);
  const int node = 0;
  // The node is passed to the terrain straight away, and EndCapture adds no second collection.
  instance.CaptureNode(nullptr, &node);
  instance.EndCapture(nullptr);
  EXPECT_EQ(terrain.collects, 1) << "a captured node's triangles are collected as it comes";
  EXPECT_EQ(terrain.lastNode, &node);
  // Flags are changed on all groups by bit: setting 0x5 and clearing 0x1 leaves 0x4, read here
  // from the second group.
  terrain.SetGroupFlags(0x5);
  terrain.ClearGroupFlags(0x1);
  EXPECT_EQ(terrain.GetGroup(1).flags, 0x4u);
}

TEST_F(CommonRenderTerrainInstanceTest, ATextureSetAfterTheDrawLeavesTheDrawnSnapshotAsItWas) {
  FixtureTerrain terrain({Group(&rock_, 0), Group(&sand_, 0)});
  CommonRenderTerrainInstance instance(&terrain, &device_);
  instance.SetVector(2, {1.0f, 2.0f, 3.0f, 4.0f});
  ASSERT_TRUE(device_.BeginFrame(test::TestRenderDevice::kFrameSeconds));
  instance.Draw({});
  EXPECT_EQ(terrain.litDraws, 1);
  EXPECT_TRUE(instance.IsInUse());
  // Both pointers are taken before the changes below, so they keep looking at the storage the draw
  // used.
  const TerrainGroupRecord* drawn = instance.GetGroupRecords();
  const Vector4* drawnVectors = instance.GetVectors();
  // The new texture goes into slot 0 of the groups' records, as the check on group 1 shows. Since
  // the drawn records are in use, the change is made in a copy.
  instance.SetTexture(0, Texture(7));
  instance.SetVector(2, {5.0f, 6.0f, 7.0f, 8.0f});
  EXPECT_EQ(drawn[0].textures.textures[0], Texture(1));
  EXPECT_EQ(drawnVectors[2].x, 1.0f);
  EXPECT_EQ(instance.GetGroupRecords()[1].textures.textures[0], Texture(7));
  EXPECT_EQ(instance.GetVectors()[2].x, 5.0f);
  EXPECT_TRUE(instance.IsOnPendingList());
  // The instance now points at the copy, which has not been drawn yet.
  EXPECT_FALSE(instance.IsInUse());
  device_.EndFrame();
  device_.RunFrames(3);  // two frames past the draw it is back in its own storage
  EXPECT_TRUE(instance.UsesOwnRecords());
  EXPECT_FALSE(instance.IsOnPendingList());
  // The old pointer addresses the instance's own storage. Once the draw is done with it the
  // changed records are copied back, so the new texture shows up there.
  EXPECT_EQ(drawn[0].textures.textures[0], Texture(7));
  EXPECT_EQ(instance.GetVectors()[2].y, 6.0f);
  instance.SetVector(8, {});  // no ninth vector
}

TEST_F(CommonRenderTerrainInstanceTest, BatchesJoinOpaqueGroupsOfEqualFlagsAndWords) {
  FixtureMaterial blended(3, 0);
  blended.Word(CommonMaterial::kBlendStateWord) = 0x07000001;
  FixtureMaterial tessellated(4, 0);
  tessellated.tessellated = true;
  FixtureMaterial flagged(5, 0);
  flagged.passFlags = 0x0040;
  // The two materials differ but have equal flags, which is what lets rock and sand share a batch.
  rock_.passFlags = sand_.passFlags = 0x0002;  // outside the batching mask: equal once masked
  FixtureTerrain terrain({Group(&blended, 0), Group(&rock_, 0), Group(&tessellated, 0), Group(&sand_, 0),
                          Group(&flagged, 0), Group(&rock_, 1)});
  CommonRenderTerrainInstance instance(&terrain, &device_);
  TerrainGroupRecord* records = instance.GetGroupRecords();
  // A non-zero value is planted so that the clearing by the sort can be seen.
  records[1].textures.spare[0] = 0xDEAD;
  SortTerrainGroups(&instance, records);
  EXPECT_EQ(records[1].textures.spare[0], 0u);  // the sort's words are cleared once
  // Opaque untessellated first (rock, sand, rock with another word, then flagged), by flags.
  EXPECT_EQ(records[1].sortPosition, 0u);
  // Rock with word 1 comes after sand because flags are equal and its index is higher; the flagged
  // group comes last of the four although its index is 4.
  EXPECT_EQ(records[3].sortPosition, 1u);
  EXPECT_EQ(records[5].sortPosition, 2u);
  EXPECT_EQ(records[4].sortPosition, 3u);
  EXPECT_EQ(records[1].batch, records[3].batch);
  EXPECT_NE(records[5].batch, records[3].batch);  // another group word
  EXPECT_NE(records[4].batch, records[5].batch);  // other flags
  // The blended, tessellated and flagged groups share a batch with none of the others compared
  // here.
  EXPECT_NE(records[0].batch, records[2].batch);
  EXPECT_NE(records[0].batch, records[4].batch);
  EXPECT_NE(records[2].batch, records[4].batch);

  // Sorted stays sorted; a new material marks the records unsorted and they are renumbered.
  const uint16_t before = records[0].batch;
  SortTerrainGroups(&instance, records);
  EXPECT_EQ(records[0].batch, before);
  // Replaces the material wherever the group's default is the first argument. Group 0 becomes rock
  // with word 0, so after the next sort it joins the batch of group 1.
  instance.SetMaterial(&blended, &rock_);
  EXPECT_EQ(instance.GetGroupRecords()[0].batch, TerrainGroupRecord::kUnsorted);
  SortTerrainGroups(&instance, instance.GetGroupRecords());
  EXPECT_EQ(instance.GetGroupRecords()[0].batch, instance.GetGroupRecords()[1].batch);
  instance.SetMaterial(&tessellated, nullptr);  // back to the default: still tessellated
  EXPECT_EQ(instance.GetGroupRecords()[2].material, &tessellated);
  FixtureMaterial unused(9, 0);
  instance.SetMaterial(&unused, nullptr);  // matches nothing
  EXPECT_EQ(instance.GetGroupRecords()[0].batch, TerrainGroupRecord::kUnsorted);
}

TEST_F(CommonRenderTerrainInstanceTest, TheOrderPutsBatchableGroupsFirstThenFlagsThenIndex) {
  FixtureMaterial blended(3, 0);
  blended.Word(CommonMaterial::kBlendStateWord) = 0;
  FixtureMaterial high(6, 0);
  high.passFlags = 0x8000;
  FixtureTerrain terrain({Group(&blended, 0), Group(&high, 0), Group(&rock_, 0), Group(&rock_, 0)});
  CommonRenderTerrainInstance instance(&terrain, &device_);
  const TerrainGroupRecord* r = instance.GetGroupRecords();
  // Rock goes first despite its higher index, because the blended group cannot be batched.
  EXPECT_TRUE(CompareTerrainGroups(r, 2, 0));
  EXPECT_FALSE(CompareTerrainGroups(r, 0, 2));
  // Both groups can be batched here, so the lower flags decide, again against the order of the
  // indices.
  EXPECT_TRUE(CompareTerrainGroups(r, 2, 1));
  // Equal in material, flags and word, the two groups fall back to their index. The reversed call
  // is false, as a strict ordering for a sort requires.
  EXPECT_TRUE(CompareTerrainGroups(r, 2, 3));
  EXPECT_FALSE(CompareTerrainGroups(r, 3, 2));
}

/// A level drawn from 0 to 60 units, fading out past 40.
LodEntry Level(float x) {
  LodEntry level{};
  level.centre[0] = x;
  level.maximum = 60.0f;
  level.fadeOutStart = 40.0f;
  return level;
}

TEST_F(CommonRenderTerrainInstanceTest, ADrawWeighsTheTerrainsLodLevelsByTheirCentresDistanceFromTheCamera) {
  FixtureTerrain terrain({Group(&rock_, 0)});
  // Level 1 lies about a node at the origin, level 2 about one 100 units along x; the
  // instance sits 10 units further along x.
  const std::vector<LodEntry> levels = {Level(0.0f), Level(100.0f)};
  terrain.KeepLodLevels(levels);
  CommonRenderTerrainInstance instance(&terrain, &device_);
  Matrix world;
  world.SetIdentity();
  // Moves the level centres from 0 and 100 to 10 and 110, the positions the camera cases below are
  // measured from.
  world.SetTranslation({10.0f, 0.0f, 0.0f, 1.0f});
  instance.SetMatrix(&world);
  ASSERT_TRUE(device_.BeginFrame(test::TestRenderDevice::kFrameSeconds));
  instance.Draw(TerrainDrawArgs{});
  EXPECT_TRUE(terrain.lastWeights.empty()) << "outside a scene there is no camera to weigh by";

  struct Case {
    float cameraX;
    float level1;
    float level2;
  };
  const Case cases[] = {
      {10.0f, 1.0f, 0.0f},    // at the near node: the far node's level is past its range
      {110.0f, 0.0f, 1.0f},   // at the far node
      {60.0f, -0.5f, -0.5f},  // halfway: both fade out, 50 units from each
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cameraX);
    SceneViewDesc view = test::PerspectiveView(1.0f, 1000.0f);
    view.camera.SetTranslation({c.cameraX, 0.0f, 0.0f, 1.0f});
    ASSERT_NE(device_.BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
    instance.Draw(TerrainDrawArgs{});
    device_.EndScene();
    ASSERT_EQ(terrain.lastWeights.size(), 2u);
    EXPECT_NEAR(terrain.lastWeights[0], c.level1, 1e-5f);
    EXPECT_NEAR(terrain.lastWeights[1], c.level2, 1e-5f);
  }

  // A draw's own transform places the levels; weights the draw brings are kept.
  SceneViewDesc view = test::PerspectiveView(1.0f, 1000.0f);
  ASSERT_NE(device_.BeginScene(&view, nullptr, nullptr, 0, 0, 0), nullptr);
  Matrix moved;
  moved.SetIdentity();
  // The centres land at -100 and 0, and the camera is at the origin, so level 2 has full weight.
  // The instance's own matrix would put them at 10 and 110 and give the opposite result.
  moved.SetTranslation({-100.0f, 0.0f, 0.0f, 1.0f});
  TerrainDrawArgs args{};
  args.words[TerrainDrawArgs::kTransformArg] = reinterpret_cast<uintptr_t>(&moved);
  instance.Draw(args);
  EXPECT_EQ(terrain.lastWeights, (std::vector<float>{0.0f, 1.0f}));
  // One weight for two levels shows that the caller's array is passed on as it is, neither
  // recomputed nor extended to the number of levels.
  const float given[] = {0.25f};
  args.words[TerrainDrawArgs::kLodWeightsArg] = reinterpret_cast<uintptr_t>(given);
  args.words[TerrainDrawArgs::kLodWeightCountArg] = 1;
  instance.Draw(args);
  EXPECT_EQ(terrain.lastWeights, (std::vector<float>{0.25f}));
  device_.EndScene();
  device_.EndFrame();
}

}  // namespace
}  // namespace zyn
