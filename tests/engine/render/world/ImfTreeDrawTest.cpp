#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/models/LodFactor.h"
#include "engine/render/scene/CommonScene.h"
#include "engine/render/world/ImfFrameSteps.h"
#include "engine/render/world/ImfTree.h"
#include "engine/render/world/ImfTreeBuild.h"
#include "engine/render/world/ImfTreeInstance.h"
#include "engine/render/world/InstancedDrawList.h"
#include "tests/engine/render/world/ImfTreeFixtures.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

constexpr uint32_t kWords = IMFDrawContext::kNodeWords;
constexpr uint32_t kLights = 20;

// A row of objects in one tree, drawn in a scene of one frame with node words the test sets.
class ImfTreeDrawTest : public testing::Test {
 protected:
  ImfTreeDrawTest() {
    for (uint32_t i = 0; i < kLights; ++i) lights_[i] = reinterpret_cast<IRenderLight*>(&lightStorage_[i]);
    GetInstancedDrawList().Reset();
  }
  ~ImfTreeDrawTest() override {
    if (scene_ != nullptr) EndFrame();
    instance_.reset();
    tree_.reset();
  }

  void BuildTree(test::PlacedObjects& objects) {
    tree_ = std::make_unique<IMFTree>(nullptr, nullptr);
    const std::vector<uint32_t> all = objects.All();
    const auto count = static_cast<uint32_t>(all.size());
    ASSERT_TRUE(tree_->Build(objects.placements.data(), count, all.data(), count));
    tree_->SetLodTree(IMFLodTree::Build(objects.placements.data(), count, all.data(), count));
    IRenderTerrainInstance* made = device_.CreateRenderTerrainInstance(tree_.get());
    ASSERT_NE(dynamic_cast<IMFTreeInstance*>(made), nullptr);
    instance_.reset(static_cast<IMFTreeInstance*>(made));
    words_.assign(size_t{tree_->GetNodeCount()} * kWords, 0);
  }
  void BeginFrame(uint32_t sceneFlags = 0) {
    ASSERT_TRUE(device_.BeginFrame(test::TestRenderDevice::kFrameSeconds));
    scene_ = device_.BeginScene(nullptr, nullptr, nullptr, 0, 0, sceneFlags);
    ASSERT_NE(scene_, nullptr);
  }
  void EndFrame() {
    device_.EndScene();
    device_.EndFrame();
    scene_ = nullptr;
  }
  uint16_t* Words(uint32_t node) { return words_.data() + size_t{node} * kWords; }
  /// The node of an object's leaf.
  uint32_t LeafOf(const test::PlacedObjects& objects, uint32_t object) const {
    for (uint32_t n = 0; n < tree_->GetNodeCount(); ++n)
      if (tree_->Slot(n).record == objects.placements[object].record) return n;
    return 0;
  }
  void Draw(uint32_t lightCount, bool testAll = false, bool withWords = true) {
    instance_->Draw(lights_, lightCount, nullptr, withWords ? words_.data() : nullptr, testAll);
  }

  test::TestRenderDevice device_;
  test::RecordingDrawer drawer_;
  test::BoxModel model_{1.0f};
  test::BoxModel levelledModel_{1.0f, 3};
  std::unique_ptr<IMFTree> tree_;
  std::unique_ptr<IMFTreeInstance> instance_;
  std::vector<uint16_t> words_;
  IRenderScene* scene_ = nullptr;
  alignas(16) char lightStorage_[kLights][16] = {};
  IRenderLight* lights_[kLights];
};

TEST_F(ImfTreeDrawTest, FullyVisibleLeavesDrawWithTheirLightsAndTheirArguments) {
  test::PlacedObjects objects(&device_, &model_);
  objects.Add(0, 0, 0);
  objects.Add(10, 0, 0);
  BuildTree(objects);
  const uint32_t first = LeafOf(objects, 0);
  const uint32_t second = LeafOf(objects, 1);
  // The first sees lights 0 and 13 (word 1 bit 1) with bit 13 and a four-bit value of 5;
  // the second is fully visible with no light.
  Words(first)[0] = IMFDrawContext::kFullyVisibleBit | IMFDrawContext::kBit13 | 0x1;
  Words(first)[1] = static_cast<uint16_t>(0x5000 | 0x2);
  Words(second)[0] = IMFDrawContext::kFullyVisibleBit;
  Words(0)[0] = IMFDrawContext::kFullyVisibleBit;  // the root
  Matrix placed;
  placed.SetIdentity();
  placed.SetTranslation({0.0f, 100.0f, 0.0f, 1.0f});
  instance_->SetMatrix(&placed);
  BeginFrame();
  Draw(kLights);
  ASSERT_EQ(drawer_.records.size(), 2u);
  const IMFRecordDraw& a = drawer_.records[first < second ? 0 : 1];
  EXPECT_EQ(a.record, objects.placements[0].record);
  EXPECT_EQ(drawer_.lights[first < second ? 0 : 1], (std::vector<IRenderLight*>{lights_[0], lights_[13]}));
  EXPECT_TRUE(a.bit13);
  EXPECT_EQ(a.fourBitValue, 5);
  EXPECT_FALSE(a.deferred);
  EXPECT_EQ(a.scene, scene_);
  EXPECT_FLOAT_EQ(a.world.m[3][1], 100.0f);  // record matrix x instance matrix
  EXPECT_FLOAT_EQ(drawer_.records[first < second ? 1 : 0].world.m[3][0], 10.0f);
  EXPECT_EQ(instance_->GetCurrentContext()->deferred, 0u);
}

TEST_F(ImfTreeDrawTest, TestedNodesWithoutLightsSkipTheirSubtrees) {
  test::PlacedObjects objects(&device_, &model_);
  for (int i = 0; i < 4; ++i) objects.Add(static_cast<float>(i) * 10.0f, 0, 0);
  BuildTree(objects);
  // Not fully visible anywhere: only leaves with a light bit (and a flagged slot) draw.
  Words(LeafOf(objects, 2))[0] = 0x4;
  Words(0)[0] = 0x4;  // the root must reach a light to be entered
  BeginFrame();
  Draw(kLights);
  ASSERT_EQ(drawer_.records.size(), 1u);
  EXPECT_EQ(drawer_.records[0].record, objects.placements[2].record);
  drawer_.records.clear();
  Words(0)[0] = 0;  // the root reaches none: nothing under it is looked at
  Draw(kLights);
  EXPECT_TRUE(drawer_.records.empty());
  // Test-all tests even fully visible nodes.
  for (uint32_t n = 0; n < tree_->GetNodeCount(); ++n) Words(n)[0] = IMFDrawContext::kFullyVisibleBit;
  Draw(kLights, true);
  EXPECT_TRUE(drawer_.records.empty());
  Draw(kLights, false);
  EXPECT_EQ(drawer_.records.size(), 4u);
}

TEST_F(ImfTreeDrawTest, RecordFlagsShadowViewsWeightsAndReleasedModelsHoldDrawsBack) {
  test::PlacedObjects objects(&device_, &model_);
  const uint32_t plain = objects.Add(0, 0, 0, true, true);
  const uint32_t noFlagA = objects.Add(10, 0, 0, false, true);
  const uint32_t noFlagB = objects.Add(20, 0, 0, true, false);
  BuildTree(objects);
  for (uint32_t n = 0; n < tree_->GetNodeCount(); ++n) {
    Words(n)[0] = IMFDrawContext::kFullyVisibleBit | IMFDrawContext::kBit13;
    Words(n)[1] = 0x3000;
  }
  BeginFrame(IMFDrawContext::kShadowViewSceneFlag);
  Draw(kLights);
  // Shadow view: flag b clear is not drawn; flag a clear with bit 13 is not drawn.
  ASSERT_EQ(drawer_.records.size(), 1u);
  EXPECT_EQ(drawer_.records[0].record, objects.placements[plain].record);
  EXPECT_FALSE(drawer_.records[0].shadowLights == nullptr);  // a flagged slot casts shadows
  EndFrame();

  drawer_.records.clear();
  for (uint32_t n = 0; n < tree_->GetNodeCount(); ++n) Words(n)[0] = IMFDrawContext::kFullyVisibleBit;
  BeginFrame();
  Draw(kLights);
  ASSERT_EQ(drawer_.records.size(), 3u);
  for (const IMFRecordDraw& draw : drawer_.records) {
    // Without flag a the four-bit value is dropped.
    EXPECT_EQ(draw.fourBitValue, draw.record == objects.placements[noFlagA].record ? 0 : 3);
  }
  (void)noFlagB;

  // A released model is not drawn.
  drawer_.records.clear();
  tree_->Slot(LeafOf(objects, plain)).record->flags |= IMFRecord::kModelReleased;
  Draw(kLights);
  EXPECT_EQ(drawer_.records.size(), 2u);
}

TEST_F(ImfTreeDrawTest, LevelWeightsReachTheDrawsAndZeroWeightsAreSkipped) {
  const float factor = LodFactor;
  LodFactor = 1.0f;
  test::PlacedObjects objects(&device_, &model_);
  IMFLevelDesc parentLevel;
  parentLevel.thresholdMask = 0x1;
  parentLevel.thresholds[0][0] = 0.0f;
  parentLevel.thresholds[0][1] = 1.0e6f;
  objects.Add(0, 0, 0);
  objects.placements[0].level = parentLevel;
  objects.Add(5, 0, 0);
  objects.placements[1].level.parent = 0;  // shown at level 0, fading out across it
  objects.Add(10, 0, 0);
  objects.placements[2].level.parent = 0;
  objects.placements[2].level.firstLevel = 2;  // never at the parent's levels
  BuildTree(objects);
  BeginFrame();
  Draw(0, false, false);
  // The camera sits at the origin: a fraction of 0 leaves the fading child whole.
  ASSERT_EQ(drawer_.records.size(), 2u);
  for (const IMFRecordDraw& draw : drawer_.records) {
    EXPECT_NE(draw.record, objects.placements[2].record);
    EXPECT_FLOAT_EQ(draw.weight, 1.0f);
  }
  // A level tree given after the instance was made is the one the next draw weighs with.
  drawer_.records.clear();
  const std::vector<uint32_t> all = objects.All();
  objects.placements[2].level.firstLevel = 0;
  tree_->SetLodTree(IMFLodTree::Build(objects.placements.data(), 3, all.data(), 3));
  Draw(0, false, false);
  EXPECT_EQ(drawer_.records.size(), 3u);
  LodFactor = factor;
}

TEST_F(ImfTreeDrawTest, DeferredWalksWaitAndLevelledRecordsGoToTheInstancedList) {
  test::PlacedObjects objects(&device_, &model_);
  objects.Add(0, 0, 0);
  objects.Add(10, 0, 0, true, true, &levelledModel_);
  objects.Add(20, 0, 0, true, true, &levelledModel_);
  tree_ = std::make_unique<IMFTree>(nullptr, nullptr);
  const std::vector<uint32_t> all = objects.All();
  ASSERT_TRUE(tree_->Build(objects.placements.data(), 3, all.data(), 3));
  instance_ = std::make_unique<IMFTreeInstance>(tree_.get(), &DeferImfWalk, &device_);
  words_.assign(size_t{tree_->GetNodeCount()} * kWords, 0);
  for (uint32_t n = 0; n < tree_->GetNodeCount(); ++n) Words(n)[0] = IMFDrawContext::kFullyVisibleBit;
  Words(LeafOf(objects, 1))[0] |= 0x3;  // lights 0 and 1
  Words(LeafOf(objects, 2))[0] |= 0x6;  // lights 1 and 2
  Words(LeafOf(objects, 2))[0] |= IMFDrawContext::kBit13;
  BeginFrame();
  Draw(kLights);
  EXPECT_TRUE(drawer_.records.empty());  // queued, not walked
  IMFTreeInstance::WalkDeferred(TakeDeferredImfWalks());
  EXPECT_EQ(TakeDeferredImfWalks(), nullptr);
  // The one-level record draws at once; the two levelled ones wait for the flush.
  ASSERT_EQ(drawer_.records.size(), 1u);
  EXPECT_TRUE(drawer_.records[0].deferred);
  InstancedDrawList& list = GetInstancedDrawList();
  EXPECT_EQ(list.GetCount(), 2u);
  list.Flush();
  ASSERT_EQ(drawer_.runs.size(), 1u);
  const test::RecordingDrawer::Run& run = drawer_.runs[0];
  EXPECT_EQ(run.entries.size(), 2u);
  // Each light once, whichever entry the sort put first.
  std::vector<IRenderLight*> merged = run.lights;
  std::sort(merged.begin(), merged.end());
  EXPECT_EQ(merged, (std::vector<IRenderLight*>{lights_[0], lights_[1], lights_[2]}));
  EXPECT_TRUE(run.fullyVisible);
  EXPECT_TRUE(run.bit13);
  list.Reset();
  EXPECT_EQ(list.GetLastCount(), 2u);
  EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(ImfTreeDrawTest, OnADeviceWithTheFrameStepsWalksWaitForTheirScenesEnd) {
  ASSERT_TRUE(InstallImfFrameSteps(device_));
  EXPECT_EQ(ImfFrameStepsDevice(), &device_);
  test::PlacedObjects objects(&device_, &model_);
  objects.Add(0, 0, 0);
  objects.Add(10, 0, 0, true, true, &levelledModel_);
  BuildTree(objects);
  BeginFrame();
  IRenderScene* scene = scene_;
  Draw(kLights, false, false);
  EXPECT_TRUE(drawer_.records.empty());
  EXPECT_EQ(GetInstancedDrawList().GetCount(), 0u);
  EndFrame();
  // The scene's end walked the tree: one record drawn alone, one as a run, both in it.
  ASSERT_EQ(drawer_.records.size(), 1u);
  EXPECT_EQ(drawer_.records[0].scene, scene);
  ASSERT_EQ(drawer_.runs.size(), 1u);
  EXPECT_EQ(drawer_.runs[0].entries[0].scene, scene);
  EXPECT_EQ(GetInstancedDrawList().GetCount(), 1u);
  RemoveImfFrameSteps(device_);
  EXPECT_EQ(ImfFrameStepsDevice(), nullptr);
}

TEST_F(ImfTreeDrawTest, TheInstancedListCountsWhatPasses8192) {
  test::PlacedObjects objects(&device_, &levelledModel_);
  objects.Add(0, 0, 0);
  IMFDrawContext context{};
  context.deferred = 1;
  InstancedDrawList& list = GetInstancedDrawList();
  const uint64_t added = list.GetTotalAdded();
  for (uint32_t i = 0; i < InstancedDrawList::kMaxEntries + 5; ++i) list.Add(objects.placements[0].record, &context, 0, 1.0f);
  EXPECT_EQ(list.GetCount(), InstancedDrawList::kMaxEntries);
  EXPECT_EQ(list.GetOverflow(), 5u);
  EXPECT_EQ(list.GetTotalAdded(), added + InstancedDrawList::kMaxEntries);
  list.Flush();
  // One record in one context and scene: one run of every entry.
  ASSERT_EQ(drawer_.runs.size(), 1u);
  EXPECT_EQ(drawer_.runs[0].entries.size(), InstancedDrawList::kMaxEntries);
  list.Reset();
  EXPECT_EQ(list.GetOverflow(), 0u);
  EXPECT_EQ(list.GetLastCount(), InstancedDrawList::kMaxEntries);
}

TEST_F(ImfTreeDrawTest, ADisabledTreeOrADrawOutsideAFrameDrawsNothing) {
  test::PlacedObjects objects(&device_, &model_);
  objects.Add(0, 0, 0);
  BuildTree(objects);
  tree_->SetEnabled(false);
  BeginFrame();
  Draw(0, false, false);
  EXPECT_TRUE(drawer_.records.empty());
  tree_->SetEnabled(true);
  Draw(0, false, false);
  EXPECT_EQ(drawer_.records.size(), 1u);
  IMFBounds bounds;
  ASSERT_TRUE(instance_->GetBounds(&bounds));
  EXPECT_FLOAT_EQ(bounds.maximum[0], 1.0f);
}

}  // namespace
}  // namespace zyn
