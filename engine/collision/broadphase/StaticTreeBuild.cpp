/*
 * Turns a run of consecutive items into a depth-first subtree, wrapped as a job. MakeStaticTreeJob
 * sizes the stack scratch from the item count, and Run fills that scratch with one pointer per
 * item. BuildMedianSplit then reorders the pointers, not the items, while it writes the nodes. The
 * node count returns to the caller through the build record.
 */
#include "engine/collision/broadphase/StaticTreeBuild.h"

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/jobs/JobHarness.h"

namespace zyn {
namespace {

/// Bytes kept ahead of the pointer array, covering its alignment.
constexpr uint32_t kScratchHead = 512;
constexpr uintptr_t kScratchAlignment = 16;

// Needs at least one item, as the bounds start from the first; Run turns empty builds away before
// they get here.
Aabb UnionOfItems(BroadPhaseItem* const* items, uint32_t count) {
  Aabb bounds;
  bounds.minimum = items[0]->box.minimum;
  bounds.maximum = items[0]->box.maximum;
  for (uint32_t i = 1; i < count; ++i) {
    bounds.minimum = vec::Min(bounds.minimum, items[i]->box.minimum);
    bounds.maximum = vec::Max(bounds.maximum, items[i]->box.maximum);
  }
  bounds.minimum.w = 0.0f;
  bounds.maximum.w = 0.0f;
  return bounds;
}

}  // namespace

uint32_t BuildMedianSplit(BroadPhaseNode* node, BroadPhaseItem** items, uint32_t count, BroadPhaseNode* parent) {
  const Aabb bounds = UnionOfItems(items, count);
  node->box.Assign(bounds.minimum, bounds.maximum);
  if (count > kLeafItems) {
    const uint32_t half = SplitItemsAtMedian(items, count, bounds);
    const uint32_t left = BuildMedianSplit(node + 1, items, half, node);
    // The right subtree starts where the left one ended, so the left must be built first. If five
    // items split into 2 and 3, both halves are leaves: they take node + 1 and node + 2, and 3 is
    // returned.
    const uint32_t right = BuildMedianSplit(node + 1 + left, items + half, count - half, node);
    node->childA = node + 1;
    node->childB = node + 1 + left;
    node->parent = parent;
    node->item = nullptr;
    return left + right + 1;
  }
  node->childA = nullptr;
  node->childB = nullptr;
  node->parent = nullptr;
  node->item = items[0];
  // Links are distances in items within the shared array. A leaf holding items 7, 2 and 9 stores
  // -5, 7 and 0; two different items are never 0 apart, so 0 can end the chain.
  for (uint32_t i = 0; i + 1 < count; ++i) items[i]->chainOffset = static_cast<int16_t>(items[i + 1] - items[i]);
  items[count - 1]->chainOffset = 0;
  return 1;
}

uint32_t StaticTreeJobScratch(uint32_t count) {
  return kScratchHead + count * static_cast<uint32_t>(sizeof(BroadPhaseItem*));
}

/// Builds one static subtree from the record in its only input block.
class JobHarness_AABBCollisionJob final : public JobHarness {
 public:
  using JobHarness::JobHarness;

  void Run() override {
    auto* build = static_cast<StaticTreeBuild*>(job_.GetInput(0).data);
    const uintptr_t raw = reinterpret_cast<uintptr_t>(stackScratch_);
    // Rounds up to the next multiple of 16, for example 0x1008 to 0x1010. The skip is at most 15
    // bytes, which the scratch head covers.
    auto** pointers = reinterpret_cast<BroadPhaseItem**>((raw + kScratchAlignment - 1) & ~(kScratchAlignment - 1));
    if ((build->mode & StaticTreeBuild::kMedianSplit) == 0 || build->itemCount == 0) {
      build->nodeCount = 0;
      return;
    }
    for (uint32_t i = 0; i < build->itemCount; ++i) pointers[i] = build->items + i;
    build->nodeCount = static_cast<int32_t>(BuildMedianSplit(build->nodes, pointers, build->itemCount, nullptr));
  }
};

Job MakeStaticTreeJob(StaticTreeBuild* build) {
  Job job;
  job.Reset();
  job.AddInput(build, sizeof(StaticTreeBuild));
  // The count is read here for the scratch and again when the job runs, so it must be final by
  // now; a larger one later would overrun the pointer array.
  job.stackScratchSize = StaticTreeJobScratch(build->itemCount);
  job.run = &RunJobHarness<JobHarness_AABBCollisionJob>;
  return job;
}

}  // namespace zyn
