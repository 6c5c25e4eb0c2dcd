/*
 * Draws one model instance and one terrain instance through a registered pass and reads back what
 * the device recorded. An instance's draw is queued first, the instance is then changed, and only
 * scene->Draw runs the pass, so the recorded draw must still point at the old records. Both tests
 * end by counting released resources over the following frames. Draws are read between scene->Draw
 * and CloseScene.
 */
#include "engine/render/null/NullRenderInstances.h"

#include <gtest/gtest.h>

#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/scene/CommonScene.h"
#include "engine/render/terrain/CommonRenderTerrainInstance.h"
#include "tests/support/RenderModelInstanceFixtures.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

constexpr uint32_t kRock = 0x100;
constexpr uint32_t kModelFunctionSet = 4;

// Makes distinct non-null pointers with no texture behind them (1 gives 0x100, 2 gives 0x200), so
// they may be compared but not dereferenced.
RenderTexture* GroundTexture(uintptr_t n) { return reinterpret_cast<RenderTexture*>(n * 0x100); }

// A loaded model as a back end's is: a render resource that is a common render model.
class LoadedModel final : public RenderResource, public test::FixtureModel {
 public:
  using FixtureModel::FixtureModel;
  // Does nothing because the model is a local of the test: its scope ends its life, not a
  // reference count.
  void Release() override {}
};

// Instances drawn in a frame of the least back end, in the instancing mode, through one pass.
class NullRenderInstancesTest : public testing::Test {
 protected:
  NullRenderInstancesTest() {
    pass_ = device_.RegisterPass(0, 0x1000, RenderPassTable::kUnsorted, kModelFunctionSet);
  }
  // Members outlive the destructor's body, so device_ still exists when the pass is given back.
  ~NullRenderInstancesTest() override { device_.UnregisterPass(pass_); }
  CommonScene* OpenScene() {
    // An ASSERT can't be used in a function that returns a value, so a failed BeginFrame is
    // reported and the scene is still opened.
    EXPECT_TRUE(device_.BeginFrame(test::TestRenderDevice::kFrameSeconds));
    return static_cast<CommonScene*>(device_.BeginScene(nullptr, nullptr, nullptr, 0, 0, 0));
  }
  void CloseScene() {
    device_.EndScene();
    device_.EndFrame();
  }

  test::TestRenderDevice device_;
  test::ScopedRenderMode mode_{kRenderModeD3D11};
  test::FixtureMaterial rock_{kRock, 0x1};  // draws in pass 0
  int32_t pass_ = -1;
};

TEST_F(NullRenderInstancesTest, AModelInstanceIsDrawnThroughAPassWithTheRecordsItHeldWhenDrawn) {
  LoadedModel model{&rock_};
  RenderResource* loaded = &model;
  auto* instance = static_cast<NullRenderModelInstance*>(device_.CreateRenderModelInstance(loaded));
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(device_.CreateRenderModelInstance(nullptr), nullptr);
  instance->SetGroupFloat(-1, 0.5f);

  CommonScene* scene = OpenScene();
  ASSERT_NE(scene, nullptr);
  Matrix world;
  world.SetIdentity();
  instance->DrawWithMatrices(world, 0.75f);
  // Taken before the next SetGroupFloat, since afterwards GetGroupRecord(0) returns the new
  // snapshot holding 0.25.
  const GroupRecord* drawn = instance->GetGroupRecord(0);
  EXPECT_EQ(instance->GetLastDrawFrame(), device_.GetFrameIndex());
  instance->SetGroupFloat(-1, 0.25f);  // after the draw: into a snapshot, the drawn records kept
  scene->Draw(0, nullptr);

  ASSERT_EQ(device_.GetInstanceDraws().size(), 1u);
  const NullInstanceDraw& draw = device_.GetInstanceDraws()[0];
  EXPECT_EQ(draw.instance, static_cast<const void*>(instance));
  EXPECT_EQ(draw.records, drawn);
  EXPECT_EQ(static_cast<const GroupRecord*>(draw.records)->textures.value, 0.5f);
  EXPECT_EQ(instance->GetGroupRecord(0)->textures.value, 0.25f);
  EXPECT_EQ(draw.functionSet, kModelFunctionSet);
  EXPECT_EQ(draw.instanceCount, 1u);  // drawn alone: the least back end instances nothing
  EXPECT_EQ(draw.weight, 0.75f);
  CloseScene();

  // Outside its passes (its materials draw in pass 0 only) an instance adds nothing.
  instance->SetPassMask(~1u);
  scene = OpenScene();
  // The mask ~1u leaves out bit 0, the one bit rock_ has: 0x1 & 0xFFFFFFFE is 0, so no pass is
  // left to draw in.
  instance->DrawWithMatrices(world, 1.0f);
  scene->Draw(0, nullptr);
  EXPECT_TRUE(device_.GetInstanceDraws().empty());
  CloseScene();

  const uint64_t released = device_.GetTotals().released;
  instance->Release();
  // Release is deferred: the count stands still through the first frame and rises by one in the
  // second.
  device_.RunFrames(1);
  EXPECT_EQ(device_.GetTotals().released, released);
  device_.RunFrames(1);
  EXPECT_EQ(device_.GetTotals().released, released + 1);
}

TEST_F(NullRenderInstancesTest, ATerrainInstanceIsDrawnThroughAPassWithTheTexturesItHeldWhenDrawn) {
  TerrainGroup groups[1] = {};
  groups[0].material = &rock_;
  groups[0].textures[0] = GroundTexture(1);
  // On the heap, unlike the model above, and given up through Release rather than delete; it
  // therefore adds one to the released count at the end.
  auto* terrain = new NullRenderTerrain(groups, 1, &device_);
  IRenderTerrainInstance* made = device_.CreateRenderTerrainInstance(terrain);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(device_.CreateRenderTerrainInstance(nullptr), nullptr);
  auto* instance = static_cast<CommonRenderTerrainInstance*>(made);

  CommonScene* scene = OpenScene();
  ASSERT_NE(scene, nullptr);
  instance->Draw(TerrainDrawArgs{});
  instance->SetTexture(0, GroundTexture(2));  // drawn this frame: the draw keeps the old one
  // Reaches the device as a single CollectTriangles call and adds no instance draw, so the list
  // below still holds one entry.
  instance->CaptureNode(nullptr, nullptr);
  scene->Draw(0, nullptr);
  ASSERT_EQ(device_.GetInstanceDraws().size(), 1u);
  const NullInstanceDraw& draw = device_.GetInstanceDraws()[0];
  EXPECT_EQ(draw.instance, static_cast<const void*>(instance));
  // The records pointer is untyped; a terrain draw's must be read as TerrainGroupRecord, a model
  // draw's as GroupRecord.
  EXPECT_EQ(static_cast<const TerrainGroupRecord*>(draw.records)->textures.textures[0], GroundTexture(1));
  EXPECT_EQ(instance->GetGroupRecords()[0].textures.textures[0], GroundTexture(2));
  EXPECT_EQ(draw.functionSet, kModelFunctionSet);
  EXPECT_EQ(device_.CountCalls("CollectTriangles"), 1u);
  CloseScene();

  const uint64_t released = device_.GetTotals().released;
  instance->Release();
  terrain->Release();
  device_.RunFrames(2);
  EXPECT_EQ(device_.GetTotals().released, released + 2);
}

}  // namespace
}  // namespace zyn
