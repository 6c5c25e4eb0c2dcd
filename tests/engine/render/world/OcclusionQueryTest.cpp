/*
 * Runs occlusion queries through whole frames on a test device and checks how a pixel count
 * travels from a query to the drawable that asked for it. A drawable takes a record from a static
 * pool; drawing it queues work for pass 8, and when that pass runs it collects an answered query
 * and, if one is due, begins the next in the record's ring. The drawable copies the record's
 * results as Draw is called, so a count shows there one frame after it was collected. The tests
 * put the answers into the null queries by hand. The pool has to be created before a drawable is
 * made, as the fixture only releases it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/null/NullRenderSurface.h"
#include "engine/render/passes/RenderPassTable.h"
#include "engine/render/scene/CommonScene.h"
#include "engine/render/world/OcclusionQueryDrawable.h"
#include "engine/render/world/OcclusionQueryPool.h"
#include "tests/support/RenderModelInstanceFixtures.h"
#include "tests/support/TestRenderDevice.h"

namespace zyn {
namespace {

// The pass number is also the bit index in a material's pass mask: glow_ carries 1 << 8 = 0x100.
constexpr uint32_t kQueryPass = 8;
constexpr uint32_t kFunctionSet = 0;
constexpr uint32_t kQueriesSceneFlags = OcclusionQueryDrawable::kSceneQueriesFlag;
// With 100 records and a ring of five this is 500, the number of queries one CreateAll makes.
constexpr uint32_t kQueriesPerPool = OcclusionQueryPool::kRecordCount * OcclusionQueryRecord::kRingSize;

// Release does nothing because the model is a member of the fixture: it outlives the drawables and
// must not be destroyed through a resource release.
class LoadedModel final : public RenderResource, public test::FixtureModel {
 public:
  using FixtureModel::FixtureModel;
  void Release() override {}
};

// The pool made on the least back end, passes 0..8 registered so that pass 8 exists
// (unsorted, as the query pass is), and one model whose material draws in pass 8.
class OcclusionQueryTest : public testing::Test {
 protected:
  // Passes get consecutive indices as they are registered, so eight others have to come first for
  // the ninth to land on index 8. The check on the last index notices a device that starts with
  // passes of its own.
  OcclusionQueryTest() {
    for (uint32_t pass = 0; pass <= kQueryPass; ++pass) {
      passes_.push_back(device_.RegisterPass(0, 0x1000 + pass, RenderPassTable::kUnsorted, kFunctionSet));
    }
    EXPECT_EQ(passes_.back(), static_cast<int32_t>(kQueryPass));
    world_.SetIdentity();
  }
  // Drawables are locals of the test bodies and are gone by now. The pool is static, so without
  // ReleaseAll it would keep queries of a device that dies with this fixture.
  ~OcclusionQueryTest() override {
    OcclusionQueryPool::ReleaseAll(device_);
    for (int32_t pass : passes_) device_.UnregisterPass(pass);
  }

  /// One frame with one scene of those flags in which the drawable is drawn and the scene's
  /// passes run.
  void RunFrame(OcclusionQueryDrawable& drawable, uint32_t sceneFlags, IRenderSurface* target = nullptr) {
    ASSERT_TRUE(device_.BeginFrame(test::TestRenderDevice::kFrameSeconds));
    auto* scene = static_cast<CommonScene*>(device_.BeginScene(nullptr, nullptr, nullptr, 0, 0, sceneFlags));
    ASSERT_NE(scene, nullptr);
    // Draw has to come while the scene is open. It copies the record's last results; the query
    // itself is begun only when the scene's passes run below.
    drawable.Draw(world_, zyn::DrawFrame{});
    // Set before the passes run, because a query's begin records the size of the target it finds
    // then; null stands for no colour target.
    device_.drawingColorTarget = target;
    scene->Draw(kFunctionSet, nullptr);
    device_.EndScene();
    device_.EndFrame();
  }
  // The argument is a slot of the record's ring, not the age of a query. The record must not be
  // null, so this cannot be used on a drawable made from a full pool.
  NullRenderQuery& Query(const OcclusionQueryDrawable& drawable, uint32_t ring) {
    return *static_cast<NullRenderQuery*>(drawable.GetRecord()->queries[ring]);
  }

  test::TestRenderDevice device_;
  test::ScopedRenderMode mode_{kRenderModeD3D11};
  std::vector<int32_t> passes_;
  test::FixtureMaterial glow_{0x300, 1u << kQueryPass};
  LoadedModel model_{&glow_};
  Matrix world_;
};

TEST_F(OcclusionQueryTest, ThePoolMakesFiveQueriesPerRecordAndHandsOutAHundredRecords) {
  EXPECT_EQ(OcclusionQueryPool::RecreateAll(&device_), 0);  // never created: nothing made
  EXPECT_EQ(OcclusionQueryPool::CreateAll(device_), kRenderQueryCreated);
  EXPECT_TRUE(OcclusionQueryPool::IsCreated());
  ASSERT_EQ(device_.GetQueries().size(), kQueriesPerPool);
  EXPECT_EQ(device_.GetQueries()[0]->kind, kRenderQueryOcclusion);
  EXPECT_EQ(device_.GetQueries()[0]->flags, 0u);

  // Taking all 100 records makes the next Alloc return null. It also means that a record freed
  // later is the only one that can come back.
  std::vector<OcclusionQueryRecord*> records;
  for (uint32_t i = 0; i < OcclusionQueryPool::kRecordCount; ++i) records.push_back(OcclusionQueryPool::Alloc());
  for (OcclusionQueryRecord* record : records) ASSERT_NE(record, nullptr);
  EXPECT_EQ(OcclusionQueryPool::Alloc(), nullptr);
  const OcclusionQueryRecord& first = *records[0];
  EXPECT_EQ(first.visiblePixels, 0u);
  EXPECT_EQ(first.targetWidth, OcclusionQueryRecord::kNoTargetSize);
  EXPECT_EQ(first.targetHeight, OcclusionQueryRecord::kNoTargetSize);
  EXPECT_EQ(first.issuePeriod, 1u);

  OcclusionQueryRecord outside{};
  outside.inUse = 1;
  OcclusionQueryPool::Free(&outside);  // not the pool's: untouched
  EXPECT_EQ(outside.inUse, 1u);
  // A value other than zero, so that the reset on the next Alloc can be seen.
  records[42]->visiblePixels = 77;
  OcclusionQueryPool::Free(records[42]);
  EXPECT_EQ(OcclusionQueryPool::Alloc(), records[42]);
  EXPECT_EQ(records[42]->visiblePixels, 0u);  // reset as it is handed out again

  // A device reset makes the queries again and leaves the records as they were.
  records[3]->visiblePixels = 9;
  // The old pointer stays readable after the queries are made again: the device keeps released
  // queries in its list, which is why that list then counts 1000 and not 500.
  RenderQuery* before = records[3]->queries[0];
  EXPECT_EQ(OcclusionQueryPool::RecreateAll(&device_), kRenderQueryCreated);
  EXPECT_TRUE(static_cast<NullRenderQuery*>(before)->released);
  EXPECT_NE(records[3]->queries[0], before);
  EXPECT_EQ(records[3]->visiblePixels, 9u);
  EXPECT_EQ(records[3]->inUse, 1u);
  EXPECT_EQ(device_.GetQueries().size(), 2 * kQueriesPerPool);
  EXPECT_EQ(OcclusionQueryPool::RecreateAll(nullptr), 0);
  for (OcclusionQueryRecord* record : records) OcclusionQueryPool::Free(record);
}

TEST_F(OcclusionQueryTest, ADrawWrapsTheModelInAQueryAndTheResultArrivesInALaterFrame) {
  OcclusionQueryPool::CreateAll(device_);
  OcclusionQueryDrawable drawable(&model_, &glow_);
  ASSERT_NE(drawable.GetRecord(), nullptr);
  ASSERT_NE(drawable.GetModelInstance(), nullptr);
  EXPECT_EQ(drawable.GetModelInstance()->GetGroupMaterial(0), &glow_);
  BoundingVolume bounds;
  drawable.GetBoundingVolume(bounds);
  EXPECT_EQ(bounds.kind, BoundingVolume::kUnbounded);
  EXPECT_EQ(drawable.GetLightMask(), 4u);

  NullRenderSurface target(640, 360, 0, 0, false);
  RunFrame(drawable, kQueriesSceneFlags, &target);
  EXPECT_EQ(device_.GetInstanceDraws().size(), 1u);  // the model, between the two ends
  EXPECT_EQ(Query(drawable, 0).begins, 1u);
  EXPECT_EQ(Query(drawable, 0).ends, 1u);
  EXPECT_EQ(Query(drawable, 0).reads, 0u);  // nothing outstanding before the first
  EXPECT_EQ(drawable.GetRecord()->targetWidth, 640u);
  EXPECT_EQ(drawable.GetRecord()->writeIndex, 1u);
  EXPECT_EQ(drawable.GetVisiblePixels(), 0u);  // copied before the drawing side ran
  EXPECT_EQ(drawable.GetTargetWidth(), OcclusionQueryRecord::kNoTargetSize);

  // The counter is static and may already hold results of earlier tests, so only the difference is
  // compared.
  const uint64_t answered = OcclusionQueryPool::AnsweredCount();
  // The answer is 4294967296 + 1234, of which the record keeps 1234. It goes to slot 0, which the
  // first frame issued and the second one reads.
  Query(drawable, 0).answers.push_back({true, (uint64_t{1} << 32) | 1234});
  RunFrame(drawable, kQueriesSceneFlags, &target);
  EXPECT_EQ(drawable.GetRecord()->visiblePixels, 1234u);  // the low 32 bits
  EXPECT_EQ(OcclusionQueryPool::AnsweredCount(), answered + 1) << "the result collected is counted";
  EXPECT_EQ(drawable.GetRecord()->readIndex, 1u);
  // The third Draw copies what the second frame left in the record, 1234 pixels and 640 by 360.
  // Only afterwards does the pass begin a query without a target, so drawable and record differ at
  // the end.
  RunFrame(drawable, kQueriesSceneFlags, nullptr);
  EXPECT_EQ(drawable.GetVisiblePixels(), 1234u);
  EXPECT_EQ(drawable.GetTargetWidth(), 640u);
  EXPECT_EQ(drawable.GetTargetHeight(), 360u);
  // Begun without a colour target, the size is recorded as none.
  EXPECT_EQ(drawable.GetRecord()->targetWidth, OcclusionQueryRecord::kNoTargetSize);
  EXPECT_EQ(drawable.GetRecord()->targetHeight, OcclusionQueryRecord::kNoTargetSize);
}

TEST_F(OcclusionQueryTest, ASceneThatAsksForNoQueriesQueuesNothingAndTheLastResultsStay) {
  OcclusionQueryPool::CreateAll(device_);
  OcclusionQueryDrawable drawable(&model_, &glow_);
  // It takes three frames until 55 is visible: the first issues query 0, the second collects its
  // answer into the record, and the third copies it to the drawable.
  RunFrame(drawable, kQueriesSceneFlags);
  Query(drawable, 0).answers.push_back({true, 55});
  RunFrame(drawable, kQueriesSceneFlags);
  RunFrame(drawable, kQueriesSceneFlags);
  ASSERT_EQ(drawable.GetVisiblePixels(), 55u);
  const uint32_t begins = device_.CountCalls("BeginQuery");
  const uint8_t counter = drawable.GetRecord()->frameCounter;

  RunFrame(drawable, 0);
  // The instance draws are those of the last frame alone, while the BeginQuery count runs on over
  // all frames and is therefore compared with a saved value.
  EXPECT_TRUE(device_.GetInstanceDraws().empty());
  EXPECT_EQ(device_.CountCalls("BeginQuery"), begins);
  EXPECT_EQ(drawable.GetRecord()->frameCounter, counter);
  EXPECT_EQ(drawable.GetVisiblePixels(), 55u);
}

TEST_F(OcclusionQueryTest, ResultsThatStayLateSlowTheIssueRateToEverySecondThenThirdFrame) {
  OcclusionQueryPool::CreateAll(device_);
  OcclusionQueryDrawable drawable(&model_, &glow_);
  const OcclusionQueryRecord& record = *drawable.GetRecord();
  // Whether each of the next `frames` frames began a query.
  auto issuedPerFrame = [&](uint32_t frames) {
    std::vector<bool> issued;
    for (uint32_t frame = 0; frame < frames; ++frame) {
      const uint32_t begins = device_.CountCalls("BeginQuery");
      RunFrame(drawable, kQueriesSceneFlags);
      issued.push_back(device_.CountCalls("BeginQuery") > begins);
    }
    return issued;
  };
  // Four frames leave four queries outstanding and one slot free, so the period is still 1.
  EXPECT_EQ(issuedPerFrame(OcclusionQueryRecord::kRingSize - 1), std::vector<bool>(4, true));
  EXPECT_EQ(record.issuePeriod, 1u);
  RunFrame(drawable, kQueriesSceneFlags);  // the fifth outstanding query fills the ring
  EXPECT_EQ(record.issuePeriod, 2u);
  // Without answers the read index stays 0, while the write index goes 1, 2, 3, 4 and back to 0,
  // where the two meet.
  EXPECT_EQ(record.writeIndex, record.readIndex);

  // Every second frame issues; the oldest result, once there, is collected in a frame between.
  EXPECT_EQ(issuedPerFrame(2), (std::vector<bool>{false, true}));
  // The issue just made used slot 0 again, the slot the read index still points to, so the answer
  // has to go there.
  Query(drawable, 0).answers.push_back({true, 10});
  EXPECT_EQ(issuedPerFrame(1), (std::vector<bool>{false}));
  EXPECT_EQ(record.visiblePixels, 10u);
  EXPECT_EQ(record.readIndex, 1u);

  // Still late: five more issues fill the ring again, and the period becomes 3 for good.
  EXPECT_EQ(issuedPerFrame(9), (std::vector<bool>{true, false, true, false, true, false, true, false, true}));
  // The five issues went to slots 1, 2, 3, 4 and 0 and brought the write index back to 1, where
  // the read index has stood since the one result was collected.
  EXPECT_EQ(record.issuePeriod, 3u);
  // The last of the nine frames issued, so two idle frames come before the next issue.
  EXPECT_EQ(issuedPerFrame(6), (std::vector<bool>{false, false, true, false, false, true}));
  EXPECT_EQ(record.issuePeriod, 3u);
}

TEST_F(OcclusionQueryTest, AQueryThatCouldNotBeMadeIsNeverBegunOrReadAndTheRecordKeepsItsResults) {
  // All 500 creations fail, yet records are still handed out: the drawable gets one whose queries
  // cannot be used.
  device_.failCreateQuery = kQueriesPerPool;
  EXPECT_EQ(OcclusionQueryPool::CreateAll(device_), kRenderQueryCreateFailed);
  OcclusionQueryDrawable drawable(&model_, &glow_);
  // Set by hand, as no query can deliver a count here; Draw must still copy it from the record.
  drawable.GetRecord()->visiblePixels = 31;
  for (uint32_t frame = 0; frame < 3; ++frame) RunFrame(drawable, kQueriesSceneFlags);
  EXPECT_EQ(device_.CountCalls("BeginQuery"), 0u);
  EXPECT_EQ(device_.CountCalls("EndQuery"), 0u);
  EXPECT_EQ(device_.CountCalls("GetQueryData"), 0u);
  EXPECT_EQ(drawable.GetVisiblePixels(), 31u);
  // Frames that begin nothing do not move the write index, so the ring cannot fill and the period
  // stays 1.
  EXPECT_EQ(drawable.GetRecord()->writeIndex, 0u);
  EXPECT_EQ(drawable.GetRecord()->issuePeriod, 1u);
}

TEST_F(OcclusionQueryTest, Direct3D9ReadsFourByteResults) {
  // Set over the fixture's Direct3D 11 mode before the pool is created, so that queries are both
  // made and read under Direct3D 9.
  test::ScopedRenderMode d3d9(kRenderModeD3D9);
  OcclusionQueryPool::CreateAll(device_);
  OcclusionQueryDrawable drawable(&model_, &glow_);
  RunFrame(drawable, kQueriesSceneFlags);
  Query(drawable, 0).answers.push_back({true, 4321});
  RunFrame(drawable, kQueriesSceneFlags);
  EXPECT_EQ(drawable.GetRecord()->visiblePixels, 4321u);
}

TEST_F(OcclusionQueryTest, AFullPoolLeavesTheDrawableWithoutARecordAndItMeasuresNothing) {
  OcclusionQueryPool::CreateAll(device_);
  std::vector<std::unique_ptr<OcclusionQueryDrawable>> drawables;
  for (uint32_t i = 0; i < OcclusionQueryPool::kRecordCount; ++i) {
    drawables.push_back(std::make_unique<OcclusionQueryDrawable>(&model_, &glow_));
  }
  OcclusionQueryDrawable extra(&model_, &glow_);
  EXPECT_EQ(extra.GetRecord(), nullptr);
  // A drawable without a record must still pass through Draw and the scene's passes without
  // touching a query.
  RunFrame(extra, kQueriesSceneFlags);
  EXPECT_EQ(device_.CountCalls("BeginQuery"), 0u);
  EXPECT_EQ(extra.GetVisiblePixels(), 0u);

  // A drawable given up frees its record for the next one.
  drawables.front()->Release();
  // Release has taken over the end of the drawable's life, so the unique_ptr gives up its pointer
  // instead of deleting the object a second time.
  drawables.front().release();
  // The record need not be free at once: two frames pass before the next drawable asks for it.
  device_.RunFrames(2);
  OcclusionQueryDrawable next(&model_, &glow_);
  EXPECT_NE(next.GetRecord(), nullptr);
}

}  // namespace
}  // namespace zyn
