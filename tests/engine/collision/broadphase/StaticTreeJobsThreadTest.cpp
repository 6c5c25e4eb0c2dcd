// The static tree's build jobs on the workers: no worker, one worker or several give the same
// tree, node for node.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/collision/broadphase/BroadPhase.h"
#include "engine/collision/CollisionModel.h"
#include "engine/collision/geometry/VectorOps.h"
#include "tests/engine/core/jobs/JobTestSupport.h"

namespace {

using zyn::vec::Make;

/// The static tree over a fixed random set, as item indices in depth-first order.
std::vector<int64_t> BuildShape(uint32_t workers, uint32_t count) {
  jobtest::ScopedJobSystem jobs(jobtest::LogicalForWorkers(workers));
  std::mt19937 rng(count);
  std::uniform_real_distribution<float> place(-100.0f, 100.0f), size(0.5f, 6.0f);
  std::vector<zyn::StaticCollisionItem> items(count);
  zyn::BroadPhase broadPhase({0, 0, count});
  for (zyn::StaticCollisionItem& item : items) {
    item = {};
    item.boundsMinimum = Make(place(rng), place(rng), place(rng));
    item.boundsMaximum = zyn::vec::Add(item.boundsMinimum, Make(size(rng), size(rng), size(rng)));
    broadPhase.AddStaticItem(item);
  }
  broadPhase.Update();
  std::vector<int64_t> shape;
  std::vector<const zyn::BroadPhaseNode*> stack{broadPhase.StaticRoot()};
  while (!stack.empty()) {
    const zyn::BroadPhaseNode* node = stack.back();
    stack.pop_back();
    if (node->IsLeaf()) {
      for (zyn::BroadPhaseItem* item = node->item; item != nullptr; item = item->Next()) {
        shape.push_back(static_cast<zyn::StaticCollisionItem*>(item->owner) - items.data());
      }
      shape.push_back(-1);
      continue;
    }
    shape.push_back(-2);
    stack.push_back(node->childB);
    stack.push_back(node->childA);
  }
  return shape;
}

TEST(StaticTreeJobsThreadTest, WorkerCountsGiveTheSameTree) {
  for (uint32_t count : {4u, 5u, 33u, 5000u}) {
    const std::vector<int64_t> inline0 = BuildShape(0, count);
    EXPECT_EQ(BuildShape(1, count), inline0) << count;
    EXPECT_EQ(BuildShape(4, count), inline0) << count;
  }
}

}  // namespace
