/*
 * Drives the job queue over one unit of four records and checks the outcome: a single tree of the
 * records that are active and have a model, a link from the unit to that tree, and live counts
 * that return to where they began. The fixture publishes its own ImfTreeInstancing as the
 * instancing service, so a queued part job reaches it while the queue runs. Removing the unit's
 * links starts the teardown, and device frames must run before the trees and records are counted
 * again. A derived fixture adds a scene with a cell group, where the finished tree is placed in a
 * cell. The last test needs no fixture and turns a record and its model entry into a level
 * description.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/core/statics/Service.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/world/ImfRecord.h"
#include "engine/render/world/ImfTree.h"
#include "engine/render/world/ImfTreeInstancing.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"
#include "engine/scene/terrain/LoadedSceneTerrains.h"
#include "engine/scene/terrain/SceneTerrainInstance.h"
#include "engine/scene/terrain/SceneTerrainObjects.h"
#include "engine/world/imf/ImfJobs.h"
#include "engine/world/imf/ImfModelResources.h"
#include "engine/world/imf/ImfTreeLinks.h"
#include "tests/engine/render/world/ImfTreeFixtures.h"
#include "tests/engine/scene/cells/CellGroupFixtures.h"
#include "tests/support/ImfFixtures.h"
#include "tests/support/TestRenderDevice.h"

namespace {

constexpr uint32_t kModelKey = 7;
// No entry is registered under this key, so a record that carries it has no model.
constexpr uint32_t kUnknownKey = 8;
constexpr int32_t kPart = 1;

// A render model as the resource section holds one: a resource that is a model of two levels
// with a box of half size 1.
class ResourceModel final : public zyn::RenderResource, public zyn::test::FixtureModel {
 public:
  ResourceModel() : FixtureModel({}) {}
  // The fixture's unique_ptr owns the model, so giving it back must not delete it.
  void Release() override {}
  bool GetBoundingBox(float minimum[3], float maximum[3]) const override {
    for (int a = 0; a < 3; ++a) {
      minimum[a] = -1.0f;
      maximum[a] = 1.0f;
    }
    return true;
  }
  uint32_t GetLevelCount() const override { return 2; }
};

// A unit of records in one part: some with a known model, one without, one inactive.
class ImfTreeInstancingTest : public ::testing::Test {
 protected:
  // The four records stand at x = 0, 20, 40 and 60. Index 2 has the unknown key and index 3 is
  // made inactive in the body, which leaves indices 0 and 1 as the two records that the tests
  // count.
  ImfTreeInstancingTest()
      : unit_(0, 40,
              {{.part = kPart, .modelKey = kModelKey, .x = 0.0f},
               {.part = kPart, .modelKey = kModelKey, .x = 20.0f},
               {.part = kPart, .modelKey = kUnknownKey, .x = 40.0f},
               {.part = kPart, .modelKey = kModelKey, .x = 60.0f}},
              false) {
    // The queue is shared by the whole process, so jobs left in it by another test would run here
    // too.
    zyn::GetImfJobs().Clear();
    // The class has two bases whose addresses can differ, so the cast names the one that the entry
    // must point to.
    entry_.model = static_cast<zyn::RenderResource*>(model_.get());
    services_.resources[kModelKey] = &entry_;
    unit_.Record(3).flags |= zyn::UnitImfRecord::kInactive;
    unit_.SetParts(2, {kPart}, {kPart});
    // Trees and records are counted for the whole process, so the tests compare with the counts at
    // the start and not with zero.
    treesBefore_ = zyn::IMFTree::LiveCount();
    recordsBefore_ = zyn::IMFRecord::LiveCount();
  }
  // Members are destroyed only after this body, so the links go while the device, the services and
  // the unit still exist. Clearing the queue then drops jobs queued for a unit that is about to
  // go.
  ~ImfTreeInstancingTest() override {
    zyn::RemoveTreeLinksOfUnit(unit_.Unit());
    zyn::GetImfJobs().Clear();
  }

  // Gives the trees released so far back through the device's deferred-release chain.
  void SettleReleases() { device_.RunFrames(3); }

  // Declared first and so destroyed last, because trees_ is made with its address.
  zyn::test::TestRenderDevice device_;
  // The entry's 32-bit word names it: it lives on the low heap.
  std::unique_ptr<ResourceModel> model_ = std::make_unique<ResourceModel>();
  zyn::ImfModelResourceEntry entry_{};
  ::test::RecordingImfServices services_;
  ::test::ImfListUnit unit_;
  zyn::ImfTreeInstancing trees_{&device_};
  // Declared after trees_, so the registration ends before the object it points to is destroyed.
  zyn::ScopedService<zyn::ImfInstancingServices> use_{zyn::ImfInstancingServicesSlot(), trees_};
  zyn::ImfJobs& jobs_ = zyn::GetImfJobs();
  uint32_t treesBefore_ = 0;
  uint32_t recordsBefore_ = 0;
};

TEST_F(ImfTreeInstancingTest, APartsActiveRecordsWithAModelBecomeOneTreeThatLivesUntilTheUnitsLinksGo) {
  const uint32_t built = zyn::IMFTree::BuiltCount();
  const uint32_t links = zyn::ImfTreeLinkCount();
  zyn::QueueUnitPartImfJob(unit_.Unit(), kPart);
  // With no limit one call finishes both steps, building and handing over, which a frame's budget
  // spreads over two runs.
  jobs_.Run(zyn::ImfJobBudget::kUnlimited);

  EXPECT_EQ(jobs_.PendingCount(), 0u);
  EXPECT_EQ(zyn::IMFTree::BuiltCount(), built + 1);
  EXPECT_EQ(zyn::IMFTree::LiveCount(), treesBefore_ + 1);
  EXPECT_EQ(zyn::ImfTreeLinkCount(), links + 1);
  EXPECT_EQ(trees_.PlacedRecordCount(), 2u);  // no model, or inactive: left out
  EXPECT_EQ(trees_.HeldCount(), 0u);          // the job's holds ended; the tree keeps its records
  EXPECT_EQ(zyn::IMFRecord::LiveCount(), recordsBefore_ + 2);

  // The part's records are drawn by the tree now: another job builds nothing twice.
  zyn::QueueUnitPartImfJob(unit_.Unit(), kPart);
  jobs_.Run(zyn::ImfJobBudget::kUnlimited);
  EXPECT_EQ(zyn::IMFTree::BuiltCount(), built + 1);
  EXPECT_EQ(zyn::IMFRecord::LiveCount(), recordsBefore_ + 2);

  // The tree goes with the unit's links and takes its two records along. Its release is deferred,
  // so the live counts are read only after the frames.
  zyn::RemoveTreeLinksOfUnit(unit_.Unit());
  SettleReleases();
  EXPECT_EQ(zyn::ImfTreeLinkCount(), links);
  EXPECT_EQ(trees_.PlacedRecordCount(), 0u);
  EXPECT_EQ(zyn::IMFTree::LiveCount(), treesBefore_);
  EXPECT_EQ(zyn::IMFRecord::LiveCount(), recordsBefore_);
}

TEST_F(ImfTreeInstancingTest, ATreeIsBuiltInOneBudgetedRunAndHandedOverInTheNext) {
  const uint32_t built = zyn::IMFTree::BuiltCount();
  const uint32_t links = zyn::ImfTreeLinkCount();
  zyn::QueueUnitPartImfJob(unit_.Unit(), kPart);
  // The first run stops after building: the built count has risen, the link count has not, and the
  // job stays pending.
  jobs_.Run(zyn::kImfFrameBudgetMs);
  EXPECT_EQ(zyn::IMFTree::BuiltCount(), built + 1);
  EXPECT_EQ(zyn::ImfTreeLinkCount(), links);
  EXPECT_EQ(jobs_.PendingCount(), 1u);

  // The same job goes on from where it stopped, makes the link and leaves the queue empty.
  jobs_.Run(zyn::kImfFrameBudgetMs);
  EXPECT_EQ(zyn::ImfTreeLinkCount(), links + 1);
  EXPECT_EQ(jobs_.PendingCount(), 0u);
}

TEST_F(ImfTreeInstancingTest, AJobAbortedBetweenItsStepsLeavesNoTreeBehindWhenItsWorkRecordIsReused) {
  zyn::QueueUnitPartImfJob(unit_.Unit(), kPart);
  jobs_.Run(zyn::kImfFrameBudgetMs);  // built, not handed over
  // At this point a tree exists that no link refers to, so the abort or the next job has to
  // dispose of it.
  jobs_.AbortPartJobs(unit_.Unit(), kPart);
  zyn::QueueUnitPartImfJob(unit_.Unit(), kPart);
  jobs_.Run(zyn::ImfJobBudget::kUnlimited);
  SettleReleases();
  // One tree above the start, not two: a tree left over from the aborted job would show here, and
  // its records in the next count.
  EXPECT_EQ(zyn::IMFTree::LiveCount(), treesBefore_ + 1);
  EXPECT_EQ(zyn::IMFRecord::LiveCount(), recordsBefore_ + 2);

  zyn::RemoveTreeLinksOfUnit(unit_.Unit());
  SettleReleases();
  EXPECT_EQ(zyn::IMFTree::LiveCount(), treesBefore_);
  EXPECT_EQ(zyn::IMFRecord::LiveCount(), recordsBefore_);
}

TEST_F(ImfTreeInstancingTest, RecordsGroupByTheCellGroupTheyLiveIn) {
  // Sized by the service's own limit, since QueryOverlaps fills the array and returns how many
  // keys it wrote.
  uint16_t keys[zyn::ImfInstancingServices::kMaxOverlaps] = {};
  EXPECT_EQ(trees_.QueryOverlaps(unit_.Record(0), keys), 0u);  // no render record yet
  trees_.MakeRenderObject(unit_.Record(0), unit_.Unit());
  // This flag moves record 1 out of the unit's group, so it answers with the global key while
  // record 0 keeps the unit's key.
  unit_.Record(1).flags |= zyn::UnitImfRecord::kGlobalCellGroup;
  trees_.MakeRenderObject(unit_.Record(1), unit_.Unit());
  ASSERT_EQ(trees_.QueryOverlaps(unit_.Record(0), keys), 1u);
  EXPECT_EQ(keys[0], zyn::ImfTreeInstancing::kUnitGroupKey);
  ASSERT_EQ(trees_.QueryOverlaps(unit_.Record(1), keys), 1u);
  EXPECT_EQ(keys[0], zyn::ImfTreeInstancing::kGlobalGroupKey);
  // No job runs in this test, so the render objects made by hand are also given back by hand. The
  // count is back at its start without a device frame.
  trees_.RefreshRecord(unit_.Record(0), unit_.Unit());
  trees_.RefreshRecord(unit_.Record(1), unit_.Unit());
  EXPECT_EQ(zyn::IMFRecord::LiveCount(), recordsBefore_);
}

// The same unit in a scene: its cell group is the market's one cell.
class ImfTreePlacementTest : public ImfTreeInstancingTest {
 protected:
  ImfTreePlacementTest() {
    // Creation can give null, and a constructor cannot hold a fatal assertion, so both tests check
    // group_ before they queue a job.
    group_ = scene_.CreateCellGroup(data_.record(), data_.bytes.get(), data_.size, nullptr);
    unit_.Unit().cellGroup = group_;
  }
  // Runs before the base destructor and while scene_ still exists, so the tree can leave its cell.
  // The unit belongs to the base and outlives the scene, so its pointer to the group is cleared
  // here.
  ~ImfTreePlacementTest() override {
    zyn::RemoveTreeLinksOfUnit(unit_.Unit());
    unit_.Unit().cellGroup = nullptr;
  }

  // Declared ahead of scene_, so the service is there when the scene is built and still there when
  // it is destroyed.
  zyn::ScopedService<zyn::SceneTerrainObjects> useTerrains_{zyn::SceneTerrainObjectsSlot(), zyn::LoadedSceneTerrains()};
  // The group's data outlives the scene that reads it.
  cells_test::PlacedGroup data_{packer::LayOutCellGroup(cells_test::Market())};
  zyn::Scene scene_{&device_};
  zyn::SceneCellGroup* group_ = nullptr;
};

TEST_F(ImfTreePlacementTest, AHandedOverTreeIsPlacedInTheCellThatHoldsItAndLeavesItWithItsLinks) {
  ASSERT_NE(group_, nullptr);
  zyn::SceneCell* stalls = group_->GetCell(0);
  // The count is also the index of the next object placed, as a new one goes at the end.
  const uint32_t before = stalls->GetPlacedObjectCount();
  zyn::QueueUnitPartImfJob(unit_.Unit(), kPart);
  jobs_.Run(zyn::ImfJobBudget::kUnlimited);

  ASSERT_EQ(stalls->GetPlacedObjectCount(), before + 1);
  const zyn::SceneTerrainInstance& placed = stalls->GetPlacedObject(before);
  ASSERT_NE(placed.terrain, nullptr);
  EXPECT_EQ(placed.terrain->GetKind(), zyn::kTerrainKindTree);
  EXPECT_EQ(placed.nodeCount, 3u);  // a root over the two records' leaves
  EXPECT_NE(placed.renderInstance, nullptr) << "the scene's device makes the tree's instance";

  // The part switched off: its tree stays placed and draws nothing.
  zyn::SetTreeLinkValue(unit_.Unit(), static_cast<uint32_t>(kPart), 0);
  // The kind checked above is what allows the cast to IMFTree.
  EXPECT_FALSE(static_cast<const zyn::IMFTree*>(placed.terrain)->IsEnabled());

  zyn::RemoveTreeLinksOfUnit(unit_.Unit());
  // The cell drops the tree at once, with no frame in between; only the live counts below wait for
  // the device.
  EXPECT_EQ(stalls->GetPlacedObjectCount(), before);
  SettleReleases();
  EXPECT_EQ(zyn::IMFTree::LiveCount(), treesBefore_);
  EXPECT_EQ(zyn::IMFRecord::LiveCount(), recordsBefore_);
}

TEST_F(ImfTreePlacementTest, TheTreesLevelTreeLinksARecordToItsParentAndTakesTheEntrysLevels) {
  ASSERT_NE(group_, nullptr);
  // The last two numbers of an entry become a threshold's start and end: 30 to 40 for level 0, 90
  // to 100 for level 1.
  entry_.lods[0] = {0.0f, 0.0f, 30.0f, 40.0f};
  entry_.lods[1] = {30.0f, 40.0f, 90.0f, 100.0f};
  zyn::UnitImfRecord& detail = unit_.Record(1);
  // Makes record 1 a child of record 0, shown from the parent's level 1 on. No far level is set
  // here, and the last level then comes out as 1 too.
  detail.parent = &unit_.Record(0);
  detail.lodOwn = 1;
  zyn::SceneCell* stalls = group_->GetCell(0);
  const uint32_t before = stalls->GetPlacedObjectCount();
  zyn::QueueUnitPartImfJob(unit_.Unit(), kPart);
  jobs_.Run(zyn::ImfJobBudget::kUnlimited);

  ASSERT_EQ(stalls->GetPlacedObjectCount(), before + 1);
  const auto* tree = static_cast<const zyn::IMFTree*>(stalls->GetPlacedObject(before).terrain);
  const zyn::IMFLodTree* lod = tree->GetLodTree();
  ASSERT_NE(lod, nullptr);
  ASSERT_EQ(lod->GetCount(), 2u);
  const zyn::IMFLodNode& top = lod->GetNode(0);
  // Offsets are relative to the node itself: the child at index 1 has -1, which leads to 0, and
  // the top's 0 means no parent. The subtree size counts the node too, so 2 is the top and its
  // child.
  EXPECT_EQ(top.parentOffset, 0);
  EXPECT_EQ(top.subtreeSize, 2u);
  ASSERT_EQ(top.thresholdCount, 2u);
  EXPECT_EQ(top.thresholds[0].start, 30.0f);
  EXPECT_EQ(top.thresholds[1].end, 100.0f);
  // The larger of the two threshold ends, 40 and 100.
  EXPECT_EQ(top.maxDistance, 100.0f);
  const zyn::IMFLodNode& child = lod->GetNode(1);
  EXPECT_EQ(child.parentOffset, -1);
  EXPECT_EQ(child.firstLevel, 1);
  EXPECT_EQ(child.lastLevel, 1) << "its far entry is its own";

  // Every leaf's slot names its record's weight.
  uint32_t weighted = 0;
  // A slot counts when its weight index is not negative. The root holds no record, so only the two
  // leaves add to the sum.
  for (uint32_t node = 0; node < tree->GetNodeCount(); ++node) weighted += tree->Slot(node).weightIndex >= 0 ? 1 : 0;
  EXPECT_EQ(weighted, 2u);
}

TEST(ImfLevelOfRecordTest, TheRecordAndItsEntryGiveTheLevelDescription) {
  zyn::UnitImfRecord record{};
  record.lodOwn = 2;
  record.lodFar = 3;
  record.scale = 0.5f;
  record.offset = 4.0f;
  zyn::ImfModelResourceEntry entry{};
  entry.centre[0] = 1.0f;
  entry.centre[2] = 3.0f;
  entry.lodMode = 2;
  entry.lods[0] = {0.0f, 0.0f, 10.0f, 20.0f};
  entry.lods[1] = {0.0f, 0.0f, 5.0f, 5.0f};                      // empty: no change of level
  entry.lods[2] = {0.0f, 0.0f, 3.4028235e38f, 3.4028235e38f};    // never fades
  entry.lods[4] = {0.0f, 0.0f, 50.0f, 80.0f};

  const zyn::IMFLevelDesc level = zyn::ImfLevelOfRecord(record, &entry, 6);
  EXPECT_EQ(level.parent, 6);
  EXPECT_EQ(level.firstLevel, 2);
  EXPECT_EQ(level.lastLevel, 3);
  EXPECT_EQ(level.multiplier, 0.5f);
  EXPECT_EQ(level.offset, 4.0f);
  EXPECT_EQ(level.centre[0], 1.0f);
  EXPECT_EQ(level.centre[2], 3.0f);
  EXPECT_EQ(level.distanceFlags, 2u);
  // Entries 0 and 4 are the ones that change the level, so bits 0 and 4 are set: 0x01 + 0x10 =
  // 0x11.
  EXPECT_EQ(level.thresholdMask, 0x11u);
  EXPECT_EQ(level.thresholds[4][0], 50.0f);
  EXPECT_EQ(level.thresholds[4][1], 80.0f);
  // The largest end among the entries in the mask, 20 and 80; the huge end of entry 2 does not
  // count.
  EXPECT_EQ(level.maxDistance, 80.0f);

  // No entry, or one without a change of level: never out of range.
  const zyn::IMFLevelDesc bare = zyn::ImfLevelOfRecord(record, nullptr, zyn::IMFLevelDesc::kNoParent);
  EXPECT_EQ(bare.thresholdMask, 0u);
  EXPECT_EQ(bare.maxDistance, zyn::IMFLevelDesc{}.maxDistance);
  // Overwrites both entries that changed the level with the empty one. No threshold is left, so
  // the distance falls back to that of a fresh description.
  entry.lods[0] = entry.lods[4] = entry.lods[1];
  EXPECT_EQ(zyn::ImfLevelOfRecord(record, &entry, 0).maxDistance, zyn::IMFLevelDesc{}.maxDistance);
}

}  // namespace
