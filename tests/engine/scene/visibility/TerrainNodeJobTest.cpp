// The terrain-node job on a small block: a root box over two child boxes, with and without
// ancestors above it, against volumes, rectangles and the mark-all query.

#include "engine/scene/visibility/TerrainNodeJob.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/jobs/Job.h"
#include "engine/scene/culling/Polytope.h"
#include "engine/scene/culling/TerrainNode.h"
#include "engine/scene/jobs/CullingJobCompletion.h"
#include "engine/scene/terrain/TerrainNodeBlock.h"

namespace {

using zyn::TerrainNode;
using zyn::TerrainNodeQuery;

TerrainNode Box(float cx, float hx, uint16_t subtree, uint8_t children) {
  TerrainNode node{};
  zyn::OrientedBox::SetFromAabb(&node.box, {cx, 0, 0, 0}, {hx, 1, 1, 0});
  node.SetPacking(subtree, children, true);
  return node;
}

class TerrainNodeJobTest : public ::testing::Test {
 protected:
  TerrainNodeJobTest() : block_(new zyn::TerrainNodeBlock{}) {
    record_.completion = {&record_, &context_};
    // Root [0, 10] on x over children [0, 4] and [6, 10]; its words start at 5.
    nodes_[0] = Box(5, 5, 3, 2);
    nodes_[1] = Box(2, 2, 1, 0);
    nodes_[2] = Box(8, 2, 1, 0);
    block_->rootIndex = 5;
    block_->scale = {1, 1, 1, 1};
    query_.marks = marks_;
    query_.markMask = 0x0003;
  }
  void AddAncestor(float cx, float hx, uint32_t word) {
    const uint16_t j = block_->headerCount++;
    block_->ancestors[j] = word;
    block_->ancestorNodes[j] = Box(cx, hx, 10, 1);
  }
  void Run() {
    zyn::Job job;
    job.Reset();
    job.AddInput(&record_.completion, sizeof(record_.completion));
    job.AddOutput(&query_, sizeof(query_));
    if (query_.kind != TerrainNodeQuery::kMarkAll) {
      job.AddOutput(block_.get(), sizeof(zyn::TerrainNodeBlock));
      job.AddOutput(nodes_, sizeof(nodes_));
    }
    job.run = &zyn::RunJobHarness<zyn::JobHarness_JobTerrainNodeIntersections>;
    job.run(&job);
    EXPECT_TRUE(zyn::IsCullingJobDone(record_));
  }
  /// A sphere query around a point of the x axis.
  void SphereQuery(float x, float radius) {
    query_.kind = TerrainNodeQuery::kVolume;
    query_.volume.kind = zyn::kVolumeSphere;
    query_.volume.sphere = {x, 0, 0, radius};
  }
  std::vector<uint32_t> Marks(uint32_t from, uint32_t count) const { return {marks_ + from, marks_ + from + count}; }

  zyn::CullingJobRecord record_;
  zyn::CullingContext context_;
  std::unique_ptr<zyn::TerrainNodeBlock> block_;
  TerrainNode nodes_[3];
  TerrainNodeQuery query_{};
  uint32_t marks_[16] = {};
};

TEST_F(TerrainNodeJobTest, MarkAllOrsTheLowMaskIntoExactlyTheNodeCountWords) {
  query_.kind = TerrainNodeQuery::kMarkAll;
  query_.nodeCount = 3;
  query_.markMask = 0x8001;
  marks_[1] = 0x10;
  Run();
  EXPECT_EQ(Marks(0, 4), (std::vector<uint32_t>{0x8001, 0x8011, 0x8001, 0}));
}

TEST_F(TerrainNodeJobTest, ABlockWithoutAncestorsIsWalkedFromItsRoot) {
  SphereQuery(1, 1.5f);  // the root and the first child, not the second
  Run();
  EXPECT_EQ(Marks(5, 3), (std::vector<uint32_t>{3, 3, 0})) << "kind 5 marks the low half";
  SphereQuery(5, 100);  // the root wholly inside: its subtree without tests
  query_.kind = TerrainNodeQuery::kVolumeBothHalves;
  Run();
  EXPECT_EQ(Marks(5, 3), (std::vector<uint32_t>{0x30003, 0x30003, 0x30003}));
}

TEST_F(TerrainNodeJobTest, AnAncestorOutsideTheQueryEndsTheBlockThoughLaterOnesAreInside) {
  AddAncestor(50, 1, 0);  // outside
  AddAncestor(5, 5, 1);   // would be inside
  SphereQuery(5, 6);
  Run();
  EXPECT_EQ(Marks(0, 8), (std::vector<uint32_t>(8, 0)));
  block_->headerCount = 0;
  AddAncestor(5, 6, 0);  // partly inside: marked, then the walk
  SphereQuery(1, 1.5f);
  Run();
  EXPECT_EQ(Marks(0, 8), (std::vector<uint32_t>{3, 0, 0, 0, 0, 3, 3, 0}));
}

TEST_F(TerrainNodeJobTest, RectanglesMarkWithTheTouchedSetAndDifferOnlyOnSharedEdges) {
  query_.axes[0] = {1, 0, 0, 0};
  query_.axes[1] = {0, 1, 0, 0};
  // Four rectangles that each hold the whole root box strictly.
  for (zyn::Vector4& r : query_.rectangles) r = {-1, 11, -2, 2};
  query_.kind = TerrainNodeQuery::kRectangles;
  query_.markMask = 0x1;
  Run();
  const uint32_t all = 0x10001u | (0xFu << 28);
  EXPECT_EQ(Marks(5, 3), (std::vector<uint32_t>{all, all, all})) << "inside every rectangle: the subtree whole";

  // Rectangles that miss every box: nothing for kind 3.
  for (zyn::Vector4& r : query_.rectangles) r = {20, 30, -2, 2};
  std::fill(std::begin(marks_), std::end(marks_), 0u);
  Run();
  EXPECT_EQ(Marks(5, 3), (std::vector<uint32_t>(3, 0)));

  // A rectangle whose edges are the root box's (a child lies beyond it): kind 4's walk holds
  // the root and takes its subtree whole; kind 3's does not, and tests the child, which misses.
  nodes_[2] = Box(22, 2, 1, 0);
  for (zyn::Vector4& r : query_.rectangles) r = {0, 10, -1, 1};
  struct Case {
    uint32_t kind;
    uint32_t farChild;
  } cases[] = {{TerrainNodeQuery::kRectangles, 0}, {TerrainNodeQuery::kRectanglesInPolytope, all}};
  for (const Case& c : cases) {
    std::fill(std::begin(marks_), std::end(marks_), 0u);
    query_.kind = c.kind;
    *reinterpret_cast<zyn::PolytopeBlock*>(query_.polytope) = {};  // no planes: holds every box
    Run();
    EXPECT_EQ(marks_[5], all) << "kind " << c.kind;
    EXPECT_EQ(marks_[7], c.farChild) << "kind " << c.kind;
  }
}

}  // namespace
