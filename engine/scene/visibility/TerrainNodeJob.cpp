/*
 * Marks the nodes of a terrain block that pass one query, by OR-ing bits into a mark array that
 * several jobs may write at once. Run handles kMarkAll itself and gives the other kinds to a
 * TerrainWalk, which tests the block's header nodes first and then descends the hierarchy. A node
 * that fails cuts off its subtree, and one that is fully settled has its subtree marked without
 * further tests. Otherwise the node is marked and its children are tested. What a parent has
 * settled travels down by value, so siblings do not affect each other.
 */
#include "engine/scene/visibility/TerrainNodeJob.h"

#include <atomic>
#include <cmath>

#include "engine/scene/culling/AxisProjection.h"
#include "engine/scene/culling/CullingAnswer.h"
#include "engine/scene/culling/PackedOcclusionTree.h"
#include "engine/scene/culling/TerrainNode.h"
#include "engine/scene/culling/VolumePairTests.h"
#include "engine/scene/jobs/CullingJobCompletion.h"
#include "engine/scene/terrain/TerrainNodeBlock.h"

namespace zyn {

namespace {

/// Every header box so far is wholly inside: the whole block is marked.
constexpr int kHeaderInside = -1;
/// Kind 7's path state: the volume, the polytope already wholly inside on this path.
constexpr uint8_t kVolumeInside = 0x1;
// At most one of the two flags is set at a time: when both would hold, VolumeAndPolytope answers
// inside and the descent ends, which is why it can compare the state with ==.
constexpr uint8_t kPolytopeInside = 0x2;
/// The rectangle sets start full: one bit per rectangle.
constexpr uint8_t kAllRectangles = 0xF;
constexpr uint32_t kRectangles = 4;
// The touched set goes into bits 28 to 31 of a mark: rectangles 0 and 2, 0x5, become 0x50000000.
constexpr uint32_t kTouchedShift = 28;
constexpr uint32_t kMaskBits = 64;

/// The stored box, or in a scaled block its world box: the centre times the scale, the
/// axis-aligned half extents (|A0| + |A1| + |A2|) times |scale|.
OrientedBox ScaleTerrainNodeBox(const TerrainNode& node, const Vector4& scale, const Vector4& absScale) {
  const OrientedBox& b = node.box;
  // With half axes (3, 4, 0), (-4, 3, 0) and (0, 0, 1), the x sum is 7; a scale of 2 makes it 14
  // and moves a centre x of 5 to 10. The result encloses the turned box, so a test may find an
  // overlap the exact box would not have, but not miss one.
  const float hx = (std::fabs(b.axes[0].x) + std::fabs(b.axes[1].x) + std::fabs(b.axes[2].x)) * absScale.x;
  const float hy = (std::fabs(b.axes[0].y) + std::fabs(b.axes[1].y) + std::fabs(b.axes[2].y)) * absScale.y;
  const float hz = (std::fabs(b.axes[0].z) + std::fabs(b.axes[1].z) + std::fabs(b.axes[2].z)) * absScale.z;
  OrientedBox out;
  out.axes[0] = {hx, 0, 0, 0};
  out.axes[1] = {0, hy, 0, 0};
  out.axes[2] = {0, 0, hz, 0};
  out.centre = {b.centre.x * scale.x, b.centre.y * scale.y, b.centre.z * scale.z, 0};
  return out;
}

// A mirroring scale such as -2 has to flip the centre yet leave the half extents positive, so the
// walk keeps both forms.
Vector4 CopyScaleAndAbs(const Vector4& scale) {
  return {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z), std::fabs(scale.w)};
}

/// One job's walk of one block.
class TerrainWalk {
 public:
  TerrainWalk(const TerrainNodeQuery& query, const TerrainNodeBlock& block, const TerrainNode* nodes, const void* extra,
              bool scaled)
      : query_(query), block_(block), nodes_(nodes), extra_(extra), scaled_(scaled), scale_(block.scale),
        absScale_(CopyScaleAndAbs(block.scale)) {
    // The default case repeats markMask in the upper half, so 0x4 becomes 0x00040004; kMarkAll,
    // kVolume and kLightBit write it once. The view tree and plane kinds ignore markMask and use
    // their fixed masks.
    const uint32_t m = query.markMask;
    switch (query.kind) {
      case TerrainNodeQuery::kViewTree: mask_ = TerrainNodeQuery::kViewTreeMask; break;
      case TerrainNodeQuery::kPlane: mask_ = TerrainNodeQuery::kPlaneMask; break;
      case TerrainNodeQuery::kMarkAll:
      case TerrainNodeQuery::kVolume:
      case TerrainNodeQuery::kLightBit: mask_ = m; break;
      default: mask_ = m | (m << 16); break;
    }
  }

  // The atomic OR keeps bits that another job sets in the same word. While jobs run, any other
  // access to these words must be atomic too.
  void Mark(uint32_t word, uint32_t value) const {
    // Relaxed: marks only accumulate, and the renderer reads them after every job finished.
    std::atomic_ref<uint32_t>(query_.marks[word]).fetch_or(value, std::memory_order_relaxed);
  }
  // The block's own nodes have consecutive mark words: with rootIndex 40, node 3 marks word 43.
  void MarkNode(uint32_t i, uint32_t value) const { Mark(block_.rootIndex + i, value); }
  // Nodes are stored depth first, so a subtree is one run of SubtreeSize() nodes that starts with
  // node i itself.
  void MarkSubtree(uint32_t i, uint32_t value) const {
    for (uint32_t k = 0; k < nodes_[i].SubtreeSize(); ++k) MarkNode(i + k, value);
  }
  // Header nodes lie outside the block's consecutive run, so each one's mark word is looked up in
  // ancestors.
  void MarkHeader(uint32_t j, uint32_t value) const { Mark(block_.ancestors[j], value); }
  /// Calls f(child index) for each child of node i.
  template <class F>
  void ForChildren(uint32_t i, F&& f) const {
    // Adding a child's subtree size skips its descendants: if node 0 has children of sizes 3 and
    // 2, they sit at 1 and 4.
    uint32_t child = i + 1;
    for (uint32_t c = 0; c < nodes_[i].ChildCount(); ++c) {
      f(child);
      child += nodes_[child].SubtreeSize();
    }
  }
  // Reached only for the three kinds that test a polytope: kRectanglesInPolytope,
  // kVolumeAndPolytope and kLightBitInPolytope.
  const PolytopeBlock& Polytope() const { return *reinterpret_cast<const PolytopeBlock*>(query_.polytope); }
  /// The query bit in the 64-bit mask words starting at `masks`.
  bool HasBit(const uint64_t* masks) const {
    return ((masks[query_.bitIndex / kMaskBits] >> (query_.bitIndex % kMaskBits)) & 1u) != 0;
  }
  // One 64-bit word per node, after a leading word that is skipped when rootIndexOdd is set: node
  // 2 then starts at word 3.
  const uint64_t* NodeMasks(uint32_t i) const {
    return static_cast<const uint64_t*>(extra_) + (block_.rootIndexOdd != 0 ? 1 : 0) + i;
  }

  /// The tri-state answer of the kinds the node walk tests, with the path state of kinds 7
  /// and 10.
  int Test(const TerrainNode& node, const uint64_t* masks, uint8_t& state) const {
    TerrainNode box = node;
    if (scaled_) box.box = ScaleTerrainNodeBox(node, scale_, absScale_);
    switch (query_.kind) {
      case TerrainNodeQuery::kViewTree:
        return PackedOcclusionTree::ClassifyOrientedBox(*static_cast<const PackedOcclusionTree*>(extra_), box.box).visibility;
      case TerrainNodeQuery::kPlane: {
        // With plane.w at 10, a box spanning 11 to 14 along the normal is apart, 8 to 12 overlaps
        // and 3 to 9 is inside. A box that just touches the plane counts as overlapping.
        const Vector4& plane = query_.rectangles[0];
        Vector4 interval;
        ProjectOrientedBox(box.box, &interval, {plane.x, plane.y, plane.z, 0});
        if (plane.w < interval.x) return kCullingApart;
        return plane.w <= interval.y ? kCullingOverlapping : kCullingInside;
      }
      case TerrainNodeQuery::kVolume:
      case TerrainNodeQuery::kVolumeBothHalves:
        return VolumeTest(box);
      case TerrainNodeQuery::kVolumeAndPolytope:
        return VolumeAndPolytope(box, state);
      case TerrainNodeQuery::kLightBitInPolytope: {
        // This kind never answers inside, because a descendant may lack the bit even when the
        // polytope holds the whole subtree. The state only spares the descendants the polytope
        // test.
        if (!HasBit(masks)) return kCullingApart;
        if (state != 0) return kCullingOverlapping;
        const int b = TerrainNode::TestPolytopeBlock(box, Polytope());
        if (b == kCullingApart) return kCullingApart;
        if (b == kCullingInside) state = 1;
        return kCullingOverlapping;
      }
      default:
        return kCullingApart;
    }
  }

  /// Kinds 0, 1, 5, 6, 7 and 10: the header boxes, then the hierarchy.
  void MarkTerrainNodes() const {
    uint8_t headerState = 0;
    uint32_t passed = 0;
    int answer = kCullingOverlapping;
    // Stopping at the first inside answer relies on each header box enclosing the later ones and
    // the block itself.
    for (uint32_t j = 0; j < block_.headerCount; ++j) {
      const int a = Test(block_.ancestorNodes[j], &block_.ancestorMasks[j], headerState);
      if (a == kCullingApart) {
        answer = kCullingApart;
        break;
      }
      if (a == kCullingInside) {
        answer = kHeaderInside;
        break;
      }
      ++passed;
    }
    if (answer == kHeaderInside) {
      for (uint32_t j = 0; j < block_.headerCount; ++j) MarkHeader(j, mask_);
      MarkSubtree(0, mask_);
      return;
    }
    // Headers ahead of the failing one keep their marks: if the third of three is apart, the first
    // two are marked and the hierarchy is not entered.
    for (uint32_t j = 0; j < passed; ++j) MarkHeader(j, mask_);
    if (passed < block_.headerCount) return;  // a header box lies outside
    MarkTerrainSubtree(0, 0);
  }
  // Test may update this call's copy of the state, and the children start from that copy.
  void MarkTerrainSubtree(uint32_t i, uint8_t state) const {
    const int a = Test(nodes_[i], NodeMasks(i), state);
    if (a == kCullingInside) {
      MarkSubtree(i, mask_);
    } else if (a == kCullingOverlapping) {
      MarkNode(i, mask_);
      ForChildren(i, [&](uint32_t child) { MarkTerrainSubtree(child, state); });
    }
  }

  /// Kinds 8 and 9: the headers while they carry the bit, then the hierarchy.
  void MarkTerrainByBitMask() const {
    // Pruning at the first missing bit relies on a parent's mask including the bits of everything
    // below it.
    for (uint32_t j = 0; j < block_.headerCount; ++j) {
      if (!HasBit(&block_.ancestorMasks[j])) return;
      MarkHeader(j, mask_);
    }
    MarkByBit(0);
  }
  void MarkByBit(uint32_t i) const {
    if (!HasBit(NodeMasks(i))) return;
    MarkNode(i, mask_);
    ForChildren(i, [&](uint32_t child) { MarkByBit(child); });
  }

  /// Kinds 3 and 4.
  void MarkTerrainRectangles() const {
    // All four rectangles start as touched and still to test; the steps below only ever clear
    // bits.
    RectangleState s{kAllRectangles, kAllRectangles, kCullingOverlapping, false};
    const bool polytope = query_.kind == TerrainNodeQuery::kRectanglesInPolytope;
    // Without a polytope the strict comparison applies from the start. With one, it takes over
    // after the first header found wholly inside the polytope.
    bool strictWalk = !polytope;
    for (uint32_t j = 0; j < block_.headerCount; ++j) {
      const TerrainNode& header = block_.ancestorNodes[j];
      if (polytope && !strictWalk && s.polytope == kCullingOverlapping) {
        s.polytope = TerrainNode::TestPolytopeBlock(header, Polytope());
        if (s.polytope == kCullingApart) return;
      }
      if (s.toTest != 0) {
        s.strict = strictWalk;
        RectangleStep(header, s);
        if (s.touched == 0) return;
      }
      MarkHeader(j, MarkValue(s));
      if (polytope && !strictWalk && s.polytope == kCullingInside) strictWalk = true;
      // Nothing further down can change the touched set now, so the remaining headers and the
      // whole block get the same mark.
      if (strictWalk && s.toTest == 0) {
        for (uint32_t k = j + 1; k < block_.headerCount; ++k) MarkHeader(k, MarkValue(s));
        MarkSubtree(0, MarkValue(s));
        return;
      }
    }
    if (strictWalk) {
      s.strict = true;
      StrictWalk(0, s);
    } else {
      s.strict = false;
      PolytopeWalk(0, s);
    }
  }

 private:
  // A bit in touched means the rectangle is not ruled out; a bit in toTest means its edge may
  // still cross the box. toTest is a subset of touched: a box inside rectangle 0, across the edge
  // of 1 and clear of 2 and 3 leaves touched 0x3 and toTest 0x2.
  struct RectangleState {
    uint8_t touched;
    uint8_t toTest;
    int polytope;
    bool strict;
  };
  uint32_t MarkValue(const RectangleState& s) const { return mask_ | (static_cast<uint32_t>(s.touched) << kTouchedShift); }
  /// The box against each rectangle still to test, on the boxes as stored.
  void RectangleStep(const TerrainNode& node, RectangleState& s) const {
    if (s.toTest == 0) return;
    Vector4 interval0, interval1;
    ProjectOrientedBox(node.box, &interval0, query_.axes[0]);
    ProjectOrientedBox(node.box, &interval1, query_.axes[1]);
    const float lo0 = interval0.x, hi0 = interval0.y, lo1 = interval1.x, hi1 = interval1.y;
    for (uint32_t j = 0; j < kRectangles; ++j) {
      const uint8_t bit = static_cast<uint8_t>(1u << j);
      if ((s.toTest & bit) == 0) continue;
      const Vector4& r = query_.rectangles[j];  // {min0, max0, min1, max1}
      // A box that only meets the rectangle's edge still counts as touching it. A miss clears both
      // bits, since no descendant can reach the rectangle either.
      if (hi0 < r.x || lo0 > r.y || hi1 < r.z || lo1 > r.w) {
        s.touched = static_cast<uint8_t>(s.touched & ~bit);
        s.toTest = static_cast<uint8_t>(s.toTest & ~bit);
        continue;
      }
      // The modes differ only on shared edges: a box spanning 0 to 10 in a rectangle spanning 0 to
      // 10 stays to be tested when strict, and is settled as inside otherwise.
      const bool inside = s.strict ? (lo0 > r.x && hi0 < r.y && lo1 > r.z && hi1 < r.w)
                                   : (lo0 >= r.x && hi0 <= r.y && lo1 >= r.z && hi1 <= r.w);
      if (inside) s.toTest = static_cast<uint8_t>(s.toTest & ~bit);
    }
  }
  // An empty toTest ends the descent: the subtree is marked if some rectangle is still touched and
  // left alone if none is.
  void StrictWalk(uint32_t i, RectangleState s) const {
    RectangleStep(nodes_[i], s);
    if (s.toTest != 0) {
      MarkNode(i, MarkValue(s));
      ForChildren(i, [&](uint32_t child) { StrictWalk(child, s); });
    } else if (s.touched != 0) {
      MarkSubtree(i, MarkValue(s));
    }
  }
  // Here the polytope and the rectangles must both be settled before a subtree can be marked in
  // one go; an open question in either sends the walk to the children.
  void PolytopeWalk(uint32_t i, RectangleState s) const {
    if (s.polytope == kCullingOverlapping) {
      s.polytope = TerrainNode::TestPolytopeBlock(nodes_[i], Polytope());
      if (s.polytope == kCullingApart) return;
    }
    RectangleStep(nodes_[i], s);
    if (s.polytope == kCullingOverlapping || s.toTest != 0) {
      MarkNode(i, MarkValue(s));
      ForChildren(i, [&](uint32_t child) { PolytopeWalk(child, s); });
    } else {
      MarkSubtree(i, MarkValue(s));
    }
  }
  int VolumeTest(const TerrainNode& box) const {
    BasicCullingVolume candidate{};
    candidate.kind = kVolumeOrientedBox;
    candidate.box = box.box;
    return OrientedBoxAgainstVolume(query_.volume, candidate);
  }
  int VolumeAndPolytope(const TerrainNode& box, uint8_t& state) const {
    // An ancestor inside the volume leaves only the polytope to decide. For example, a parent
    // inside the volume that straddles the polytope passes 0x1 down, and a child inside the
    // polytope then has its whole subtree marked.
    if (state == kVolumeInside) {
      const int b = TerrainNode::TestPolytopeBlock(box, Polytope());
      return b == kCullingInside ? kCullingInside : (b != kCullingApart ? kCullingOverlapping : kCullingApart);
    }
    if (state == kPolytopeInside) {
      const int a = VolumeTest(box);
      return a == kCullingInside ? kCullingInside : (a != kCullingApart ? kCullingOverlapping : kCullingApart);
    }
    // Nothing is settled on this path yet, so both tests run. The answer is inside only if both
    // say so; a single inside is kept in the state for the children.
    const int a = VolumeTest(box);
    if (a == kCullingApart) return kCullingApart;
    if (a == kCullingInside) state |= kVolumeInside;
    const int b = TerrainNode::TestPolytopeBlock(box, Polytope());
    if (b == kCullingApart) return kCullingApart;
    if (b == kCullingInside) {
      if (state == kVolumeInside) return kCullingInside;
      state |= kPolytopeInside;
    }
    return kCullingOverlapping;
  }

  const TerrainNodeQuery& query_;
  const TerrainNodeBlock& block_;
  const TerrainNode* nodes_;
  const void* extra_;
  bool scaled_;
  Vector4 scale_;
  Vector4 absScale_;
  uint32_t mask_ = 0;
};

// Kinds that reach the default case differ only in what Test does with a box.
void MarkByKind(const TerrainWalk& walk, uint32_t kind) {
  switch (kind) {
    case TerrainNodeQuery::kRectangles:
    case TerrainNodeQuery::kRectanglesInPolytope: walk.MarkTerrainRectangles(); break;
    case TerrainNodeQuery::kLightBit:
    case TerrainNodeQuery::kLightBitBothHalves: walk.MarkTerrainByBitMask(); break;
    default: walk.MarkTerrainNodes(); break;
  }
}

}  // namespace

void JobHarness_JobTerrainNodeIntersections::Run() {
  const auto& completion = *static_cast<const CullingJobCompletion*>(job_.GetInput(0).data);
  const auto& query = *static_cast<const TerrainNodeQuery*>(job_.GetOutput(0).data);
  // Needs no block: the first nodeCount mark words are set directly, before outputs 1 and 2 are
  // looked at.
  if (query.kind == TerrainNodeQuery::kMarkAll) {
    for (uint32_t i = 0; i < query.nodeCount; ++i) {
      std::atomic_ref<uint32_t>(query.marks[i]).fetch_or(query.markMask, std::memory_order_relaxed);
    }
  } else if (query.kind <= TerrainNodeQuery::kLightBitInPolytope) {
    const auto& block = *static_cast<const TerrainNodeBlock*>(job_.GetOutput(1).data);
    const auto* nodes = static_cast<const TerrainNode*>(job_.GetOutput(2).data);
    // The fourth output is the occlusion tree for kViewTree and the node masks for the light bit
    // kinds, which therefore require it.
    const void* extra = job_.outputCount > 3 ? job_.GetOutput(3).data : nullptr;
    // A scaled block's boxes are brought to world size for every test but the rectangles'.
    const TerrainWalk walk(query, block, nodes, extra, block.scaled != 0);
    MarkByKind(walk, query.kind);
  }
  // Reached on every path, even for a kind that marked nothing. The results are the marks
  // themselves, so no result block or count is passed.
  FinishCullingJob(completion, nullptr, 0);
}

}  // namespace zyn
