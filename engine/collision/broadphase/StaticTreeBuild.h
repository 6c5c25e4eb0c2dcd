#pragma once
// The build of one subtree of the broad phase's static tree: a median-split tree written
// depth-first into a node range the caller reserved, leaves of at most four chained items.
// A rebuild of the static tree hands one to four such builds to the job workers.
//
//   zyn::StaticTreeBuild build{zyn::StaticTreeBuild::kMedianSplit, nodes, count, items, 0};
//   chain.AddJob(zyn::MakeStaticTreeJob(&build));
//   chain.WaitAll();                  // build.nodeCount now holds the nodes written
//
// A build owns its node range and the chain offsets of its items while it runs; the ranges
// of one rebuild never overlap, so the builds need no lock.

#include <cstdint>

#include "engine/collision/broadphase/BoundingTree.h"
#include "engine/core/jobs/Job.h"

namespace zyn {

/// The record a tree-build job reads and writes; it must outlive the job.
struct StaticTreeBuild {
  /// Mode bit: build by median split (the only mode there is).
  static constexpr uint32_t kMedianSplit = 0x1;

  uint32_t mode;
  /// First node of the range (TreeNodeCount(itemCount) nodes).
  BroadPhaseNode* nodes;
  uint16_t itemCount;
  /// First of the range's consecutive items.
  BroadPhaseItem* items;
  /// Out: nodes written.
  int32_t nodeCount;
};

/// Items a leaf holds at most.
inline constexpr uint32_t kLeafItems = 4;

/// Builds the subtree of `count` items (pointers reordered in place) into `node` and the
/// nodes after it; returns the nodes written. Only inner nodes below the subtree's root record
/// their parent.
uint32_t BuildMedianSplit(BroadPhaseNode* node, BroadPhaseItem** items, uint32_t count, BroadPhaseNode* parent);

/// Stack scratch of the job for a range of `count` items: room to align, plus a pointer per item.
uint32_t StaticTreeJobScratch(uint32_t count);

/// The job that runs the build on a worker (scratch from StaticTreeJobScratch).
Job MakeStaticTreeJob(StaticTreeBuild* build);

}  // namespace zyn
