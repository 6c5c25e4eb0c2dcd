// The load-time check of a chunk's area tree: sound trees of one leaf, a few leaves, gaps
// before far children and the deepest tree a 256-entry walk holds pass; each kind of broken
// tree is refused with its fault, and one level deeper than the walks hold is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bfx/runtime/boxtree/AreaTreeCheck.h"
#include "bfx/runtime/boxtree/AreaTreeLayout.h"

namespace {

using bfx::AreaTreeFault;

/// Writes area trees the way a packer lays them out: split node, near subtree, far subtree.
class TreeWriter {
 public:
  void Leaf(uint32_t areaOffset) { Word(bfx::AreaTreeLeafWord(areaOffset)); }
  /// A split node whose far child is written later: returns where to patch its offset.
  size_t Split(uint32_t axis) {
    const size_t at = nodes_.size();
    Word(bfx::AreaTreeSplitWord(axis, 0));
    Float(1.0f);
    Float(2.0f);
    return at;
  }
  /// The far child of the split at `split` starts here.
  void FarChildHere(size_t split) { PatchFar(split, static_cast<uint32_t>(nodes_.size() - split)); }
  void PatchFar(size_t split, uint32_t offset) {
    uint32_t word;
    std::memcpy(&word, nodes_.data() + split, 4);
    word = bfx::AreaTreeSplitWord(bfx::AreaTreeSplitAxis(word), offset);
    std::memcpy(nodes_.data() + split, &word, 4);
  }
  void Word(uint32_t word) { Bytes(&word, 4); }
  void Float(float value) { Bytes(&value, 4); }
  /// The whole tree: header (stating `statedBytes`, or the stream's own size) and nodes.
  std::vector<uint8_t> Tree(int64_t statedBytes = -1) const {
    bfx::AreaTreeHeader header{{{0, 0, 0}, {1, 1, 1}}, static_cast<uint32_t>(statedBytes < 0 ? nodes_.size() : statedBytes)};
    std::vector<uint8_t> tree(sizeof header);
    std::memcpy(tree.data(), &header, sizeof header);
    tree.insert(tree.end(), nodes_.begin(), nodes_.end());
    return tree;
  }
  size_t Size() const { return nodes_.size(); }

 private:
  void Bytes(const void* data, size_t n) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    nodes_.insert(nodes_.end(), bytes, bytes + n);
  }
  std::vector<uint8_t> nodes_;
};

// Areas of a chunk start at 316 and are 52 + 24 n bytes long; these are three triangles.
const std::vector<uint32_t> kAreaStarts = {316, 440, 564};

AreaTreeFault Check(const std::vector<uint8_t>& tree, int64_t chunkBytes = -1) {
  return bfx::CheckAreaTree(tree.data(), static_cast<uint32_t>(chunkBytes < 0 ? tree.size() : chunkBytes),
                            kAreaStarts.data(), static_cast<int32_t>(kAreaStarts.size()));
}

/// Three leaves: split (leaf 316, split (leaf 440, leaf 564)).
TreeWriter ThreeLeaves() {
  TreeWriter w;
  const size_t root = w.Split(0);
  w.Leaf(316);
  w.FarChildHere(root);
  const size_t inner = w.Split(2);
  w.Leaf(440);
  w.FarChildHere(inner);
  w.Leaf(564);
  return w;
}

/// A chain of `splits` split nodes, each the near child of the one before and each with a leaf
/// as its far child: the walks, which go down the near side first here, leave a far leaf
/// pending at every level, and the deepest leaf lies `splits` levels below the root.
TreeWriter Chain(int splits) {
  TreeWriter w;
  std::vector<size_t> chain;
  for (int i = 0; i < splits; ++i) chain.push_back(w.Split(static_cast<uint32_t>(i % 3)));
  w.Leaf(440);
  for (int i = splits - 1; i >= 0; --i) {
    w.FarChildHere(chain[i]);
    w.Leaf(316);
  }
  return w;
}

/// The most entries a depth-first walk's stack holds on the tree: it pops a node and pushes
/// both children of a split.
int WalkStackPeak(const std::vector<uint8_t>& tree) {
  const uint8_t* root = bfx::AreaTreeRoot(tree.data());
  std::vector<const uint8_t*> stack{root};
  int peak = 1;
  while (!stack.empty()) {
    const uint8_t* node = stack.back();
    stack.pop_back();
    const uint32_t word = bfx::ReadAreaTreeWord(node);
    if (bfx::IsAreaTreeLeaf(word)) continue;
    stack.push_back(node + bfx::AreaTreeFarOffset(word));
    stack.push_back(node + sizeof(bfx::AreaTreeSplitNode));
    peak = std::max(peak, static_cast<int>(stack.size()));
  }
  return peak;
}

TEST(AreaTreeCheckTest, SoundTreesPass) {
  TreeWriter single;
  single.Leaf(440);
  EXPECT_EQ(Check(single.Tree()), AreaTreeFault::kNone) << "a single leaf";
  EXPECT_EQ(Check(ThreeLeaves().Tree()), AreaTreeFault::kNone);
  EXPECT_EQ(Check(ThreeLeaves().Tree(), 4096), AreaTreeFault::kNone) << "more chunk after the tree";

  TreeWriter gap;
  const size_t root = gap.Split(1);
  gap.Leaf(316);
  gap.Word(0xDEADBEEF);  // unused bytes between the near subtree and the far child
  gap.FarChildHere(root);
  gap.Leaf(564);
  EXPECT_EQ(Check(gap.Tree()), AreaTreeFault::kNone);
}

TEST(AreaTreeCheckTest, BrokenTreesAreRefusedWithTheirFault) {
  const std::vector<uint8_t> sound = ThreeLeaves().Tree();
  struct Case {
    const char* what;
    std::vector<uint8_t> tree;
    int64_t chunkBytes;
    AreaTreeFault fault;
  };
  std::vector<Case> cases;
  cases.push_back({"the chunk ends inside the header", sound, 20, AreaTreeFault::kHeaderPastEnd});
  cases.push_back({"more nodes stated than the chunk holds", ThreeLeaves().Tree(1000), -1,
                   AreaTreeFault::kStreamPastEnd});
  cases.push_back({"the chunk ends before the stated nodes", sound, static_cast<int64_t>(sound.size()) - 1,
                   AreaTreeFault::kStreamPastEnd});
  cases.push_back({"no nodes", TreeWriter().Tree(), -1, AreaTreeFault::kNoRoot});
  {
    TreeWriter w;
    w.Split(0);
    cases.push_back({"a split node cut short", w.Tree(8), -1, AreaTreeFault::kNodePastStream});
  }
  {
    TreeWriter w = ThreeLeaves();
    cases.push_back({"the stream ends before the last far child", w.Tree(static_cast<int64_t>(w.Size()) - 4), -1,
                     AreaTreeFault::kFarChildMisplaced});
  }
  {
    TreeWriter w;
    const size_t root = w.Split(0);
    w.Leaf(316);
    w.FarChildHere(root);
    w.Leaf(440);
    std::vector<uint8_t> tree = w.Tree();
    const uint32_t badAxis = bfx::AreaTreeSplitWord(3, 16);
    std::memcpy(tree.data() + sizeof(bfx::AreaTreeHeader), &badAxis, 4);
    cases.push_back({"axis 3", tree, -1, AreaTreeFault::kBadAxis});
  }
  {
    TreeWriter w = ThreeLeaves();
    w.PatchFar(0, 12);  // the root's far child is its near child: both would be walked twice
    cases.push_back({"a far child shared with the near subtree", w.Tree(), -1, AreaTreeFault::kFarChildMisplaced});
  }
  {
    TreeWriter w = ThreeLeaves();
    w.PatchFar(0, 0);  // the root its own far child: a walk would never end
    cases.push_back({"a split its own far child", w.Tree(), -1, AreaTreeFault::kFarChildMisplaced});
  }
  {
    TreeWriter w = ThreeLeaves();
    w.PatchFar(0, 4000);
    cases.push_back({"a far child past the stream", w.Tree(), -1, AreaTreeFault::kFarChildMisplaced});
  }
  {
    TreeWriter w;
    const size_t root = w.Split(0);
    w.Leaf(316);
    w.FarChildHere(root);
    w.Leaf(452);  // inside the second area, not at its start
    cases.push_back({"a leaf inside an area", w.Tree(), -1, AreaTreeFault::kLeafNotAnArea});
  }
  for (const Case& c : cases) EXPECT_EQ(Check(c.tree, c.chunkBytes), c.fault) << c.what;
}

TEST(AreaTreeCheckTest, TreesDeeperThanAWalksStackHoldsAreRefused) {
  const std::vector<uint8_t> deepest = Chain(static_cast<int>(bfx::kAreaTreeMaxDepth)).Tree();
  EXPECT_EQ(Check(deepest, 1 << 20), AreaTreeFault::kNone);
  EXPECT_EQ(WalkStackPeak(deepest), bfx::kAreaTreeStackEntries) << "the deepest passing tree fills the stack";
  const std::vector<uint8_t> deeper = Chain(static_cast<int>(bfx::kAreaTreeMaxDepth) + 1).Tree();
  EXPECT_EQ(Check(deeper, 1 << 20), AreaTreeFault::kTooDeep);
  EXPECT_EQ(WalkStackPeak(deeper), bfx::kAreaTreeStackEntries + 1);
}

TEST(AreaTreeCheckTest, EveryFaultHasAPhrase) {
  for (int f = static_cast<int>(AreaTreeFault::kNone); f <= static_cast<int>(AreaTreeFault::kTooDeep); ++f) {
    EXPECT_STRNE(bfx::AreaTreeFaultText(static_cast<AreaTreeFault>(f)), "unknown") << f;
  }
}

}  // namespace
