/*
 * Checks the visibility walk over a packed tree of planes, using blocks laid out by hand. An
 * interior node sends a shape to its inner child, its outer child or both, by comparing the
 * shape's interval along the plane normal with the plane's distance; a leaf is seen, blocked, or
 * blocked except in front of its own plane. The Test calls give a yes or no, while the Classify
 * calls also tell partly from wholly visible and name the deciding node. A random test then holds
 * box, oriented box, point set and sphere against each other and against a point-wise model of the
 * same tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/PackedOcclusionTree.h"
#include "tests/engine/scene/culling/CullingTestSupport.h"

namespace {

using culling_test::Sphere;
using culling_test::V;
using zyn::BasicCullingVolume;
using zyn::PackedOcclusionNode;
using zyn::PackedOcclusionTree;
using zyn::Vector4;

constexpr uint32_t kLeaf = PackedOcclusionNode::kLeaf;
constexpr uint32_t kBlocked = PackedOcclusionNode::kBlocked;
constexpr uint32_t kOccluder = PackedOcclusionNode::kOccluder;

/// A tree block built by hand from its layout.
class TreeBlock {
 public:
  // The low bits of the flags word hold the node count and extraFlags is merged into the same
  // word, so a test that rewrites flags must put the count back.
  explicit TreeBlock(std::vector<PackedOcclusionNode> nodes, uint32_t extraFlags = 0)
      : storage_(PackedOcclusionTree::BlockBytes(static_cast<uint32_t>(nodes.size())) / 16) {
    PackedOcclusionTree& tree = Tree();
    tree = PackedOcclusionTree{V(0, 0, 1), {0, 0, -1, 0}, 0.0f, 0.0f, static_cast<uint32_t>(nodes.size()) | extraFlags, 0};
    // Nodes start three 16-byte vectors, or 48 bytes, into the block, right behind the header.
    std::memcpy(storage_.data() + 3, nodes.data(), nodes.size() * sizeof(PackedOcclusionNode));
  }
  // The reference points into storage_, so it is valid only while the block lives.
  PackedOcclusionTree& Tree() { return *reinterpret_cast<PackedOcclusionTree*>(storage_.data()); }

 private:
  // Storing the block as Vector4 elements counts its size in 16-byte units, hence the division of
  // BlockBytes by 16.
  std::vector<Vector4> storage_;
};

// Inner is the index of the inner child, and the outer child is the node right after it.
PackedOcclusionNode Interior(const zyn::Plane& plane, uint32_t inner) { return {plane, inner, {}}; }
PackedOcclusionNode Leaf(uint32_t flags, const zyn::Plane& plane = {0, 0, 0, 0}) { return {plane, kLeaf | flags, {}}; }

/// x <= 0 blocked; beyond, y <= 0 seen, else only what lies in front of the occluder z = 5.
TreeBlock SplitTree() {
  // The root's children are nodes 1 and 2, and node 2's are nodes 3 and 4. The point (2, 1, 6)
  // goes to node 2 as x > 0, then to node 4 as y > 0, and is seen because 6 > 5; at z = 4 it would
  // be hidden.
  return TreeBlock({Interior({1, 0, 0, 0}, 1), Leaf(kBlocked), Interior({0, 1, 0, 0}, 3), Leaf(0),
                    Leaf(kBlocked | kOccluder, {0, 0, 1, 5})});
}
// Restates the tree above for a single point, so the two must be changed together.
bool SeenThroughSplitTree(const Vector4& p) { return p.x > 0 && (p.y <= 0 || p.z > 5); }

TEST(PackedOcclusionTreeTest, EmptyTreeRejectsEverything) {
  TreeBlock block({});
  const PackedOcclusionTree& tree = block.Tree();
  EXPECT_EQ(PackedOcclusionTree::BlockBytes(0), 80u);
  EXPECT_FALSE(PackedOcclusionTree::TestVolume(tree, Sphere(V(0, 0, 0), 100)));
  BasicCullingVolume unbounded{};
  unbounded.kind = zyn::kVolumeUnbounded;
  // Without nodes even an unbounded volume is rejected, and the Classify calls report not visible
  // with a null node.
  EXPECT_FALSE(PackedOcclusionTree::TestVolume(tree, unbounded));
  const zyn::OcclusionClass answer = PackedOcclusionTree::ClassifyBox(tree, {V(0, 0, 0), V(1, 1, 1)});
  EXPECT_EQ(answer.visibility, zyn::kOcclusionNotVisible);
  EXPECT_EQ(answer.node, nullptr);
  const zyn::OrientedBox box{{V(1, 0, 0), V(0, 1, 0), V(0, 0, 1)}, V(0, 0, 0)};
  EXPECT_EQ(PackedOcclusionTree::ClassifyOrientedBox(tree, box).node, nullptr);
}

TEST(PackedOcclusionTreeTest, SingleLeaves) {
  TreeBlock visible({Leaf(0)});
  EXPECT_TRUE(PackedOcclusionTree::TestVolume(visible.Tree(), Sphere(V(3, 4, 5), 1)));
  const zyn::OcclusionClass answer = PackedOcclusionTree::ClassifyBox(visible.Tree(), {V(0, 0, 0), V(1, 1, 1)});
  EXPECT_EQ(answer.visibility, zyn::kOcclusionWhollyVisible);
  EXPECT_EQ(answer.node, visible.Tree().Nodes());
  BasicCullingVolume unbounded{};
  unbounded.kind = zyn::kVolumeUnbounded;
  EXPECT_TRUE(PackedOcclusionTree::TestVolume(visible.Tree(), unbounded));
  TreeBlock blocked({Leaf(kBlocked)});
  EXPECT_FALSE(PackedOcclusionTree::TestVolume(blocked.Tree(), unbounded));
  EXPECT_FALSE(PackedOcclusionTree::TestVolume(blocked.Tree(), Sphere(V(0, 0, 0), 1)));
  TreeBlock occluder({Leaf(kBlocked | kOccluder, {0, 0, 1, 2})});
  // An occluder leaf hides only what is not in front of its plane, so an unbounded volume is still
  // seen, unlike at the plainly blocked leaf.
  EXPECT_TRUE(PackedOcclusionTree::TestVolume(occluder.Tree(), unbounded));
  EXPECT_FALSE(PackedOcclusionTree::TestVolume(occluder.Tree(), Sphere(V(0, 0, 1), 1)));  // hi = d is not in front
  // The sphere reaches z = 2.5, past the plane at 2, and that is enough for a yes.
  EXPECT_TRUE(PackedOcclusionTree::TestVolume(occluder.Tree(), Sphere(V(0, 0, 1.5f), 1)));
  const zyn::CentreExtentBox crossing{V(0, 0, 2), V(1, 1, 1)};
  // The box spans z from 1 to 3 and so lies on both sides of the plane at 2; the next one spans
  // 2.5 to 4.5 and is wholly in front.
  EXPECT_EQ(PackedOcclusionTree::ClassifyBox(occluder.Tree(), crossing).visibility, zyn::kOcclusionPartlyVisible);
  EXPECT_EQ(PackedOcclusionTree::ClassifyBox(occluder.Tree(), {V(0, 0, 3.5f), V(1, 1, 1)}).visibility,
            zyn::kOcclusionWhollyVisible);
}

TEST(PackedOcclusionTreeTest, OtherKindsAreRejected) {
  TreeBlock visible({Leaf(0)});
  for (uint32_t kind : {2u, 3u, 4u, 6u, 7u, 8u, 9u, 11u}) {
    BasicCullingVolume volume = Sphere(V(0, 0, 0), 1);
    volume.kind = kind;
    // The single seen leaf accepts a sphere, so a rejection here can come only from the kind.
    EXPECT_FALSE(PackedOcclusionTree::TestVolume(visible.Tree(), volume)) << kind;
  }
}

TEST(PackedOcclusionTreeTest, TiesGoWhollyToOneSide) {
  TreeBlock block = SplitTree();
  const PackedOcclusionTree& tree = block.Tree();
  // Touching x = 0 from the inner side (hi = d): the blocked inner child alone decides.
  const zyn::OcclusionClass inner = PackedOcclusionTree::ClassifyBox(tree, {V(-1, 0, 0), V(1, 1, 1)});
  EXPECT_EQ(inner.visibility, zyn::kOcclusionNotVisible);
  EXPECT_EQ(inner.node, tree.Nodes() + 1);
  // The boolean walk visits both sides of a tie (lo <= d and d <= hi), so the seen outer side
  // keeps the sphere.
  EXPECT_TRUE(PackedOcclusionTree::TestSphere(tree, Sphere(V(-1, -5, 0), 1)));
  // A sphere of NaNs lies on neither side of the first plane.
  EXPECT_FALSE(PackedOcclusionTree::TestSphere(tree, Sphere(V(std::nanf(""), 0, 0), 1)));
  // lo = d: wholly to the outer side.
  const zyn::OcclusionClass outer = PackedOcclusionTree::ClassifyBox(tree, {V(1, -2, 0), V(1, 1, 1)});
  EXPECT_EQ(outer.visibility, zyn::kOcclusionWhollyVisible);
  EXPECT_EQ(outer.node, tree.Nodes() + 3);
  // Straddling a seen and a hidden side: partly, decided at the root.
  const zyn::OcclusionClass both = PackedOcclusionTree::ClassifyBox(tree, {V(0, -2, 0), V(1, 1, 1)});
  EXPECT_EQ(both.visibility, zyn::kOcclusionPartlyVisible);
  EXPECT_EQ(both.node, tree.Nodes());
}

TEST(PackedOcclusionTreeTest, HeaderDepthRangeAndUserPlane) {
  TreeBlock block({Leaf(0)}, PackedOcclusionTree::kDepthRange);
  PackedOcclusionTree& tree = block.Tree();
  tree.nearDistance = 10.0f;
  tree.farDistance = 20.0f;
  EXPECT_FALSE(PackedOcclusionTree::TestSphere(tree, Sphere(V(0, 0, 9), 1)));  // far extent equals near
  // The depth range is open at both ends: reaching exactly 10 or starting exactly at 20 is a miss,
  // while 9.5 + 1 = 10.5 is a hit.
  EXPECT_TRUE(PackedOcclusionTree::TestSphere(tree, Sphere(V(0, 0, 9.5f), 1)));
  EXPECT_FALSE(PackedOcclusionTree::TestSphere(tree, Sphere(V(0, 0, 21), 1)));  // near extent equals far
  EXPECT_EQ(PackedOcclusionTree::ClassifyBox(tree, {V(0, 0, 25), V(1, 1, 1)}).node, nullptr);
  // Assigning the whole word drops kDepthRange, which would otherwise reject these spheres at z =
  // 0, and keeps the node count of 1.
  tree.flags = 1 | PackedOcclusionTree::kUserPlane;
  tree.userPlane = {1, 0, 0, 3};  // keeps what reaches x >= 3
  // Touching counts for this plane, unlike for the depth range: 2 + 1 = 3 is kept and 1.9 + 1 =
  // 2.9 is not.
  EXPECT_TRUE(PackedOcclusionTree::TestSphere(tree, Sphere(V(2, 0, 0), 1)));
  EXPECT_FALSE(PackedOcclusionTree::TestSphere(tree, Sphere(V(1.9f, 0, 0), 1)));
}

TEST(PackedOcclusionTreeTest, ShapesAgreeWithThePointsTheySee) {
  TreeBlock block = SplitTree();
  const PackedOcclusionTree& tree = block.Tree();
  culling_test::Shapes shapes(41);
  int seen = 0;
  for (int i = 0; i < 2000; ++i) {
    const Vector4 c = shapes.Point(10);
    const float h = shapes.Uniform(0.1f, 3);
    const zyn::CentreExtentBox box{c, V(h, h, h)};
    // Its half axes lie along x, y and z, so it is the same solid as box and must give the same
    // class and the same node.
    const zyn::OrientedBox oriented{{V(h, 0, 0), V(0, h, 0), V(0, 0, h)}, c};
    bool any = false, all = true;
    for (int s = 0; s < 27; ++s) {
      // Reads s as three base-3 digits, giving a 3 by 3 by 3 grid over the box with its corners
      // and centre. For s = 5 the offsets are +h, 0 and -h.
      const Vector4 p = V(c.x + h * (s % 3 - 1), c.y + h * (s / 3 % 3 - 1), c.z + h * (s / 9 - 1));
      any = any || SeenThroughSplitTree(p);
      all = all && SeenThroughSplitTree(p);
    }
    const zyn::OcclusionClass answer = PackedOcclusionTree::ClassifyBox(tree, box);
    const zyn::OcclusionClass orientedAnswer = PackedOcclusionTree::ClassifyOrientedBox(tree, oriented);
    EXPECT_EQ(answer.visibility, orientedAnswer.visibility) << i;
    EXPECT_EQ(answer.node, orientedAnswer.node) << i;
    if (answer.visibility == zyn::kOcclusionNotVisible) {
      EXPECT_FALSE(any) << i;
    }
    if (answer.visibility == zyn::kOcclusionWhollyVisible) {
      EXPECT_TRUE(all) << i;
    }
    const bool boxSeen = PackedOcclusionTree::TestOrientedBox(tree, oriented);
    // Holds one way only: the walk may keep a box although none of the 27 sampled points is seen.
    if (any) {
      EXPECT_TRUE(boxSeen) << i;
    }
    seen += boxSeen;
    // A point set of the box's corners and a zero-radius sphere at a point.
    struct alignas(16) {
      zyn::PointSet header{8, {}};
      Vector4 points[8];
    } corners;
    for (int k = 0; k < 8; ++k) corners.points[k] = V(c.x + (k & 1 ? h : -h), c.y + (k & 2 ? h : -h), c.z + (k & 4 ? h : -h));
    // A box and its eight corners have the same interval along any normal, so the two answers must
    // be equal.
    EXPECT_EQ(PackedOcclusionTree::TestPointSet(tree, corners.header), boxSeen) << i;
    // With a count of 1 only the first corner is read, and a sphere of radius 0 there has the same
    // interval.
    corners.header.count = 1;
    EXPECT_EQ(PackedOcclusionTree::TestPointSet(tree, corners.header),
              PackedOcclusionTree::TestSphere(tree, Sphere(corners.points[0], 0.0f)));
  }
  // The bounds make sure that the samples include plenty of both answers.
  EXPECT_GT(seen, 200);
  EXPECT_LT(seen, 1800);
}

TEST(PackedOcclusionTreeTest, ConesAreWalkedByTheirInterval) {
  TreeBlock block = SplitTree();
  BasicCullingVolume cone{};
  // The wide end reaches x = -2 + 1 = -1, so the whole cone stays on the blocked inner side.
  cone.SetCone(V(-10, -1, 0), V(-2, -1, 0), 0.5f, 1.0f);  // wholly at x < 0
  EXPECT_FALSE(PackedOcclusionTree::TestVolume(block.Tree(), cone));
  cone.SetCone(V(-10, -1, 0), V(2, -1, 0), 0.5f, 1.0f);  // reaching the seen quarter
  EXPECT_TRUE(PackedOcclusionTree::TestVolume(block.Tree(), cone));
  // The narrowest y is 2 - 1 = 1 and the lowest x is 4 - 1 = 3, so the walk goes to the occluder
  // leaf, where z reaches only 1, short of 5. At z = 6 the same cone is in front.
  cone.SetCone(V(4, 10, 0), V(4, 2, 0), 0.5f, 1.0f);  // behind the occluder
  EXPECT_FALSE(PackedOcclusionTree::TestVolume(block.Tree(), cone));
  cone.SetCone(V(4, 10, 6), V(4, 2, 6), 0.5f, 1.0f);  // in front of it
  EXPECT_TRUE(PackedOcclusionTree::TestVolume(block.Tree(), cone));
}

}  // namespace
