// The entity jobs run on the test's thread: the shadow-testing job, the dynamic-entity job
// with and without the test flag and trees, and the occlusion-tree job's query mode and
// tree volumes. Each ends with its count, its done word and (here) no semaphore.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/jobs/Job.h"
#include "engine/scene/culling/PackedOcclusionTree.h"
#include "engine/scene/culling/Polytope.h"
#include "engine/scene/jobs/CullingJobCompletion.h"
#include "engine/scene/visibility/DynamicEntitiesJob.h"
#include "engine/scene/visibility/OcclusionTreeJob.h"
#include "engine/scene/visibility/ShadowTestingJob.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "tests/engine/scene/entities/LightTestSupport.h"

namespace {

using zyn::SceneEntity;

// Entity flags used throughout the file: the shadow test keeps only entities that carry 0x01, and
// the dynamic-entity job reports an entity as drawn only when it carries 0x40. An entity may carry
// both.
constexpr uint32_t kCastsShadows = 0x01;
constexpr uint32_t kDrawnInViews = 0x40;

// All jobs of a test share one completion record, one context and one result buffer. That works
// because each job runs to its end on the calling thread before the next one is built.
class CullingJobsTest : public entities_test::LightSceneTest {
 protected:
  CullingJobsTest() {
    // The completion holds the addresses of two members, so it stays valid as long as the fixture
    // does. No semaphore is put into the context, so the done word is what the tests look at.
    record_.completion = {&record_, &context_};
    context_.eyePoint = {0, 0, 1.5f, 1};
    // With every count at zero this shadow volume has no planes, and a caster handed to a job with
    // it passes the shadow test.
    emptyBlock_.vertCount = emptyBlock_.planeCount = emptyBlock_.edgeCount = emptyBlock_.boundsOffset = 0;
    // A tree that sees everything east of the eye, and one of no nodes that sees nothing.
    zyn::RenderParams view;
    // The third camera row is the viewing direction, here +x, and the fourth is the eye at height
    // 1.5. An entity at x = 5 is therefore ahead, between the near distance 0.5 and the far
    // distance 500, and one at x = -5 is behind.
    view.fieldOfView = 1.0f;
    view.nearDistance = 0.5f;
    view.farDistance = 500.0f;
    view.camera.SetRows({0, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 1.5f, 1});
    zyn::ViewVolume volume{};
    volume.Init(&zyn::DefaultCullingAllocator::Shared());
    volume.InitFromView(view, nullptr);
    // The size is in bytes and the vector counts 16-byte elements. The 16 added elements make up
    // for the remainder the division drops and leave room behind the tree, which the view-mode
    // test uses for its point set.
    seeing_.resize(volume.SerialisedSize() / 16 + 16);
    volume.Serialise(reinterpret_cast<zyn::PackedOcclusionTree*>(seeing_.data()));
    // The volume can go now: the jobs read the serialised copy in seeing_, not the volume.
    volume.Reset();
    blind_.resize(zyn::PackedOcclusionTree::BlockBytes(0) / 16);
    reinterpret_cast<zyn::PackedOcclusionTree*>(blind_.data())->flags = 0;
  }
  // Every entity sits at the eye's height, so x and y alone decide whether it is ahead, behind or
  // in reach.
  SceneEntity* Entity(float x, float y, uint32_t flags) { return MakeEntity({x, y, 1.5f}, 0.3f, 2, flags); }
  const zyn::PackedOcclusionTree& Seeing() const { return *reinterpret_cast<const zyn::PackedOcclusionTree*>(seeing_.data()); }
  template <class Harness>
  void Run(zyn::Job& job) {
    // Calling the job's function directly makes the run synchronous, so the caller may read the
    // results as soon as this returns. The done check means something only because NewJob put the
    // word back to queued; otherwise an earlier job's mark would satisfy it.
    job.run = &zyn::RunJobHarness<Harness>;
    job.run(&job);
    EXPECT_TRUE(zyn::IsCullingJobDone(record_));
  }
  // Input 0 is always the completion, so the inputs a test adds afterwards start at index 1 and
  // their order is part of what the job expects.
  zyn::Job NewJob() {
    zyn::Job job;
    job.Reset();
    record_.done.store(zyn::kCullingJobQueued);
    job.AddInput(&record_.completion, sizeof(record_.completion));
    return job;
  }

  zyn::CullingJobRecord record_;
  zyn::CullingContext context_;
  zyn::PolytopeBlock emptyBlock_{};
  std::vector<zyn::Vector4> seeing_;
  std::vector<zyn::Vector4> blind_;
  // Word 0 receives the number of results and the entries follow it. Nothing clears the buffer
  // between runs, so entries past the count may be left from an earlier job and must not be read.
  alignas(16) uint32_t results_[64] = {};
};

TEST_F(CullingJobsTest, TheShadowTestKeepsCastersOfTheLightsCategoriesThatPassTheDistanceFilter) {
  std::vector<SceneEntity*> entities{Entity(5, 0, kCastsShadows), Entity(6, 0, 0), Entity(7, 0, kCastsShadows | kDrawnInViews)};
  // Mask 1 keeps the first and third entities, which cast shadows, and drops the second, which has
  // no flags. Mask 2 shares no category with any of them, so even the casters are dropped.
  for (const auto& c : std::vector<std::pair<uint32_t, std::vector<SceneEntity*>>>{
           {1u, {entities[0], entities[2]}}, {2u, {}}}) {
    const zyn::ShadowTestingRequest request{c.first, static_cast<uint32_t>(entities.size())};
    zyn::Job job = NewJob();
    job.AddInput(&request, sizeof(request));
    job.AddInput(entities.data(), static_cast<uint32_t>(entities.size() * sizeof(SceneEntity*)));
    job.AddOutput(&emptyBlock_, sizeof(emptyBlock_));
    job.SetScratch(results_, sizeof(results_));
    Run<zyn::JobHarness_JobShadowTesting>(job);
    auto* results = reinterpret_cast<zyn::ShadowTestingResults*>(results_);
    EXPECT_EQ(std::vector<SceneEntity*>(results->Entities(), results->Entities() + results->head.count), c.second)
        << "category mask " << c.first;
  }
  context_.drawFilterMask = 1;
  context_.drawFilterValue = 2;  // no entity mask passes
  // Category mask 1 kept two of these same entities above, so the distance filter now set in the
  // context is what brings the count to zero.
  const zyn::ShadowTestingRequest request{1, static_cast<uint32_t>(entities.size())};
  zyn::Job job = NewJob();
  job.AddInput(&request, sizeof(request));
  job.AddInput(entities.data(), static_cast<uint32_t>(entities.size() * sizeof(SceneEntity*)));
  job.AddOutput(&emptyBlock_, sizeof(emptyBlock_));
  job.SetScratch(results_, sizeof(results_));
  Run<zyn::JobHarness_JobShadowTesting>(job);
  EXPECT_EQ(results_[0], 0u);

  const zyn::ShadowTestingRequest none{1, 0};
  zyn::Job empty = NewJob();
  empty.AddInput(&none, sizeof(none));
  empty.AddInput(nullptr, 0);
  empty.AddOutput(&emptyBlock_, sizeof(emptyBlock_));
  // A value no run would leave is planted first, so a zero afterwards proves that the job wrote
  // its count even without entities.
  results_[0] = 99;
  empty.SetScratch(results_, sizeof(results_));
  Run<zyn::JobHarness_JobShadowTesting>(empty);
  EXPECT_EQ(results_[0], 0u) << "a request of no entities still counts and completes";
}

TEST_F(CullingJobsTest, TheDynamicEntityJobReportsByTheTestFlagTheTreesAndTheShadowTest) {
  // Ahead of the eye, behind it, and a caster only.
  std::vector<SceneEntity*> entities{Entity(5, 0, kDrawnInViews), Entity(-5, 0, kDrawnInViews), Entity(5, 1, kCastsShadows)};
  // An expected entry is the cell's base number 100 plus the entity's place in the list, with the
  // outcome in the top bits. The entity at x = -5 is entry 101: reported when nothing is tested,
  // dropped once the tree looks. The caster is entry 102 and appears only when the shadow test is
  // on, since it lacks the flag for being drawn.
  struct Case {
    uint8_t test;
    bool trees;
    bool shadows;
    std::vector<uint32_t> expected;
  } cases[] = {
      {0, false, false, {100 | 0x40000000u, 101 | 0x40000000u}},  // no test: every candidate is seen
      {1, true, false, {100 | 0x40000000u}},                      // the tree sees only what lies ahead
      {1, true, true, {100 | 0x40000000u, 102 | 0xC0000000u}},    // the caster passes the empty block and the tree
  };
  for (const Case& c : cases) {
    // The request is one block, a header with its cell directly behind it. Zeroing it leaves each
    // field not set below at zero, and the alignment suits the vectors in the header.
    alignas(16) unsigned char request[sizeof(zyn::FindDynamicEntitiesRequest) + sizeof(zyn::DynamicEntityCell)] = {};
    auto& head = *reinterpret_cast<zyn::FindDynamicEntitiesRequest*>(request);
    // An unbounded query volume rules nothing out, which leaves the decision to the test flag, the
    // tree and the shadow test.
    head.queryVolume.kind = zyn::kVolumeUnbounded;
    head.shadowFlag = c.shadows ? 1 : 0;
    head.viewCategoryMask = head.shadowCategoryMask = 1;
    head.cellCount = 1;
    head.treeCount = c.trees ? 1 : 0;
    head.cellOffset = sizeof(zyn::FindDynamicEntitiesRequest);
    auto& cell = *reinterpret_cast<zyn::DynamicEntityCell*>(request + head.cellOffset);
    // Three entities numbered from 100, so the results can only be 100, 101 and 102 plus their
    // flag bits.
    cell = {static_cast<uint32_t>(entities.size()), 100, c.test, {}, 0};
    zyn::Job job = NewJob();
    job.AddInput(request, sizeof(request));
    // The tree is bound even when the request says there are none, so the entity list stays at the
    // same input index in every case.
    job.AddInput(seeing_.data(), static_cast<uint32_t>(seeing_.size() * sizeof(zyn::Vector4)));
    job.AddInput(entities.data(), static_cast<uint32_t>(entities.size() * sizeof(SceneEntity*)));
    job.AddOutput(&emptyBlock_, sizeof(emptyBlock_));
    job.SetScratch(results_, sizeof(results_));
    Run<zyn::JobHarness_JobFindDynamicEntities>(job);
    EXPECT_EQ(std::vector<uint32_t>(results_ + 1, results_ + 1 + results_[0]), c.expected)
        << "test " << int(c.test) << " trees " << c.trees << " shadows " << c.shadows;
  }
}

TEST_F(CullingJobsTest, QueryModeSkipsGroupsOutsideTheQueryAndTreeVolumesWithoutTreesFollowTheirVolume) {
  SceneEntity* near = Entity(5, 0, kDrawnInViews);
  SceneEntity* far = Entity(60, 0, kDrawnInViews);
  // A negative distance serves as the mark for "never measured". Afterwards the near entity must
  // have a real distance and the far one must still hold the mark.
  near->lodDistance = far->lodDistance = -1.0f;
  std::vector<SceneEntity*> group0{near};
  std::vector<SceneEntity*> group1{far};
  zyn::BasicCullingVolume loose[2]{};
  loose[0].kind = zyn::kVolumeSphere;
  loose[0].sphere = {5, 0, 1.5f, 1};
  loose[1].kind = zyn::kVolumeSphere;
  loose[1].sphere = {60, 0, 1.5f, 1};

  alignas(16) unsigned char block[1024] = {};
  // The block is laid out as header, groups, keys, volume pointers, tree counts and trees, each
  // found by its byte offset from the start of the block.
  auto& request = *reinterpret_cast<zyn::OcclTreeRequest*>(block);
  request.queryVolume.kind = zyn::kVolumeSphere;
  // Centre 5 and radius 10 reach x = 15, while the far group's box begins at x = 59.
  request.queryVolume.sphere = {5, 0, 1.5f, 10};  // reaches the near group only
  request.flags = zyn::OcclTreeRequest::kQueryMode | zyn::OcclTreeRequest::kClassifyGroups;
  request.groupCount = 2;
  request.looseCount = 2;
  request.groupOffset = sizeof(zyn::OcclTreeRequest);
  auto* groups = reinterpret_cast<zyn::OcclTreeGroup*>(block + request.groupOffset);
  // The 7 and the 8 are the numbers the results use for the groups' entities, so finding 7 and no
  // 8 shows which group was tested.
  groups[0] = {{{5, 0, 1.5f, 0}, {1, 1, 1, 0}}, 0, 1, 7, 0};
  groups[1] = {{{60, 0, 1.5f, 0}, {1, 1, 1, 0}}, 0, 1, 8, 0};
  request.keyOffset = request.groupOffset + 2 * sizeof(zyn::OcclTreeGroup);
  auto* keys = reinterpret_cast<uint32_t*>(block + request.keyOffset);
  keys[0] = 0x11;
  keys[1] = 0x22;
  // Two keys fill only 8 bytes; stepping 16 keeps the pointer table behind them aligned.
  request.volumeOffset = request.keyOffset + 16;
  auto** volumes = reinterpret_cast<const zyn::BasicCullingVolume**>(block + request.volumeOffset);
  volumes[0] = &loose[0];
  volumes[1] = &loose[1];
  request.treeCountOffset = request.treeOffset = request.volumeOffset + 16;
  zyn::Job job = NewJob();
  job.AddInput(block, sizeof(block));
  job.AddInput(group0.data(), sizeof(SceneEntity*));
  job.AddInput(group1.data(), sizeof(SceneEntity*));
  job.SetScratch(results_, sizeof(results_));
  Run<zyn::JobHarness_JobOcclTreeIntersections>(job);
  // The near group's entity comes first, then the key of the first loose volume. The second, at x
  // = 60, lies outside the query like the far group.
  EXPECT_EQ(std::vector<uint32_t>(results_ + 1, results_ + 1 + results_[0]), (std::vector<uint32_t>{7, 0x11}));
  EXPECT_EQ(far->lodDistance.load(), -1.0f) << "a group outside the query is skipped before any distance test";
  EXPECT_GE(near->lodDistance.load(), 0.0f);

  // View mode: a tree volume with no trees of its own is reported whenever V takes its volume.
  request.flags = zyn::OcclTreeRequest::kHasTree;
  // The same block now serves a view: without groups and loose volumes, the two keys and volume
  // pointers are read for the tree volumes instead.
  request.groupCount = 0;
  request.looseCount = 0;
  request.treeVolumeCount = 2;
  auto* treeCounts = reinterpret_cast<uint32_t*>(block + request.treeCountOffset);
  treeCounts[0] = treeCounts[1] = 0;
  // The trees' offset equalled that of the counts while there were none of either. The two counts
  // now need their own 8 bytes, padded to 16.
  request.treeOffset = request.treeCountOffset + 16;
  keys[0] = 0x20000001;
  keys[1] = 0x20000002;
  loose[1].sphere = {-60, 0, 1.5f, 1};  // behind the eye
  // The job takes V as an output, so it gets a copy and the fixture's tree stays as it was built.
  std::vector<zyn::Vector4> vp = seeing_;  // V, then an empty point set behind it
  zyn::Job view = NewJob();
  view.AddInput(block, sizeof(block));
  view.AddOutput(vp.data(), static_cast<uint32_t>(vp.size() * sizeof(zyn::Vector4)));
  view.SetScratch(results_, sizeof(results_));
  Run<zyn::JobHarness_JobOcclTreeIntersections>(view);
  // Both volumes are spheres of radius 1 with no trees; the one at x = 5 is ahead of the eye and
  // reported, the one at x = -60 is not.
  EXPECT_EQ(std::vector<uint32_t>(results_ + 1, results_ + 1 + results_[0]), (std::vector<uint32_t>{0x20000001}));
}

}  // namespace
