#pragma once
// The terrain-node job: walks one terrain block's node hierarchy against one query (a view's
// packed tree, a plane, a volume, a polytope, rectangles on two axes, or a bit of the nodes'
// light masks) and ORs the query's mask into the mark word of every node it reaches. Jobs of
// several queries mark one block at once: every mark is one atomic OR.
//
//   job outputs: 0 the TerrainNodeQuery, 1 the TerrainNodeBlock, 2 the block's nodes from its
//   root, 3 the packed tree (kind 0) or the nodes' 64-bit masks (kinds 8 to 10); a kind-2
//   query has output 0 only. No result block.
//
// Runtime records built by sizeof and offsetof; nothing stores them.

#include <cstddef>
#include <cstdint>

#include "engine/core/jobs/JobHarness.h"
#include "engine/scene/culling/BasicCullingVolume.h"

namespace zyn {

struct alignas(16) TerrainNodeQuery {
  /// Query kinds.
  enum Kind : uint32_t {
    kViewTree = 0,
    kPlane = 1,
    kMarkAll = 2,
    kRectangles = 3,
    kRectanglesInPolytope = 4,
    kVolume = 5,
    kVolumeBothHalves = 6,
    kVolumeAndPolytope = 7,
    kLightBit = 8,
    kLightBitBothHalves = 9,
    kLightBitInPolytope = 10,
  };
  /// The masks of kinds 0 and 1; the others use the query's own.
  static constexpr uint32_t kViewTreeMask = 0x1000;
  static constexpr uint32_t kPlaneMask = 0x2000;
  /// Room of the polytope block.
  static constexpr size_t kPolytopeBytes = 1024;

  uint32_t kind;
  uint32_t bitIndex;
  uint16_t markMask;
  uint16_t spare;
  uint32_t nodeCount;
  uint32_t* marks;
  BasicCullingVolume volume;
  alignas(16) unsigned char polytope[kPolytopeBytes];
  /// Kinds 3 and 4: two axes, then four rectangles {min0, max0, min1, max1}; kind 1's plane
  /// {n, d} shares the first rectangle's bytes.
  Vector4 axes[2];
  Vector4 rectangles[4];
};
static_assert(offsetof(TerrainNodeQuery, marks) == 16, "the mark words' pointer at 16");
static_assert(offsetof(TerrainNodeQuery, volume) == 32, "the volume at 32");
static_assert(offsetof(TerrainNodeQuery, polytope) == 128, "the polytope at 128");
static_assert(offsetof(TerrainNodeQuery, axes) == 1152, "the rectangle query at 1152");
static_assert(sizeof(TerrainNodeQuery) == 1248, "the query is 1248 bytes");

class JobHarness_JobTerrainNodeIntersections final : public JobHarness {
 public:
  using JobHarness::JobHarness;
  void Run() override;
};

}  // namespace zyn
