/*
 * Sorts boxed items into a tree of halved cells and writes it out as a flat preorder array of
 * terrain nodes. Items are inserted one at a time and cells are cut on demand; later passes drop
 * empty cells, give each item a leaf, cap the child count and shrink the bounds to the contents.
 * The passes must run in that order, as they rely on the shape left by earlier ones. They share
 * one pool, which has to live until Flatten is done.
 */
#include "engine/render/world/ImfTreeBuild.h"

#include <algorithm>
#include <array>
#include <memory>

namespace zyn::IMFBuild {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;

struct BuildNode {
  IMFBounds bounds;
  std::vector<uint32_t> items;
  std::vector<BuildNode*> children;
  uint32_t subtreeItems = 0;
  BuildNode* nextFree = nullptr;
};

// Build nodes in pages with a free list; every node goes back when the pool does.
class NodePool {
 public:
  // Pruned and collapsed nodes are not handed back; they stay in their page until the pool goes.
  // Pages are allocated separately, so node pointers survive later growth.
  BuildNode* Take(const IMFBounds& bounds) {
    if (free_ == nullptr) Grow();
    BuildNode* node = free_;
    // The free link is read before the node is reset, which wipes it.
    free_ = node->nextFree;
    *node = BuildNode{};
    node->bounds = bounds;
    return node;
  }

 private:
  void Grow() {
    pages_.push_back(std::make_unique<std::array<BuildNode, kPageNodes>>());
    for (BuildNode& node : *pages_.back()) {
      node.nextFree = free_;
      free_ = &node;
    }
  }

  std::vector<std::unique_ptr<std::array<BuildNode, kPageNodes>>> pages_;
  BuildNode* free_ = nullptr;
};

void Grow(IMFBounds* into, const IMFBounds& other) {
  for (int a = 0; a < 3; ++a) {
    into->minimum[a] = std::min(into->minimum[a], other.minimum[a]);
    into->maximum[a] = std::max(into->maximum[a], other.maximum[a]);
  }
}

// The longest side (ties: x, then y, then z) and its length.
int LongestAxis(const IMFBounds& bounds, float* length) {
  int axis = 0;
  *length = bounds.maximum[0] - bounds.minimum[0];
  for (int a = 1; a < 3; ++a) {
    const float side = bounds.maximum[a] - bounds.minimum[a];
    if (side > *length) {
      *length = side;
      axis = a;
    }
  }
  return axis;
}

BuildNode* FirstContaining(const BuildNode& node, const Item& item) {
  for (BuildNode* child : node.children)
    if (LooselyContains(child->bounds, item)) return child;
  return nullptr;
}

void Split(NodePool& pool, BuildNode* node, const std::vector<Item>& items, int axis) {
  // A side from 0 to 100 is cut into 0 to 50 and 50 to 100. An item that fits both halves goes to
  // the low one, tried first; one that fits neither stays on this node.
  const float middle = (node->bounds.minimum[axis] + node->bounds.maximum[axis]) * 0.5f;
  IMFBounds low = node->bounds;
  IMFBounds high = node->bounds;
  low.maximum[axis] = middle;
  high.minimum[axis] = middle;
  node->children = {pool.Take(low), pool.Take(high)};
  std::vector<uint32_t> kept;
  for (uint32_t index : node->items) {
    BuildNode* half = FirstContaining(*node, items[index]);
    if (half != nullptr) {
      half->items.push_back(index);
    } else {
      kept.push_back(index);
    }
  }
  node->items = std::move(kept);
}

void Insert(NodePool& pool, BuildNode* root, const std::vector<Item>& items, uint32_t index) {
  BuildNode* node = root;
  for (;;) {
    float length = 0.0f;
    const int axis = LongestAxis(node->bounds, &length);
    // The first item rests in the root uncut; the second makes the root split, which may move the
    // first down before the new one descends. Nodes no longer than kSplitSize are not cut, so
    // items at the same spot stop descending and share a node.
    if (node->children.empty() && !node->items.empty() && length > kSplitSize) Split(pool, node, items, axis);
    BuildNode* child = FirstContaining(*node, items[index]);
    if (child == nullptr) {
      node->items.push_back(index);
      return;
    }
    node = child;
  }
}

uint32_t CountItems(BuildNode* node) {
  node->subtreeItems = static_cast<uint32_t>(node->items.size());
  for (BuildNode* child : node->children) node->subtreeItems += CountItems(child);
  return node->subtreeItems;
}

void PruneEmpty(BuildNode* node) {
  // Relies on the totals CountItems left; the root itself is not tested.
  std::erase_if(node->children, [](const BuildNode* child) { return child->subtreeItems == 0; });
  for (BuildNode* child : node->children) PruneEmpty(child);
}

// A node with no items of its own and one child gives way to that child.
BuildNode* Collapse(BuildNode* node) {
  // Children go first, so a whole chain of single-child nodes shrinks to its last node. The root
  // can change too, so the caller must use the returned pointer.
  for (BuildNode*& child : node->children) child = Collapse(child);
  if (node->items.empty() && node->children.size() == 1) return node->children.front();
  return node;
}

void OneItemPerLeaf(NodePool& pool, BuildNode* node, const std::vector<Item>& items) {
  // The recursion runs before new leaves are added, so they are not visited. Afterwards a node has
  // either one item or children, not both.
  for (BuildNode* child : node->children) OneItemPerLeaf(pool, child, items);
  if (node->children.empty() && node->items.size() <= 1) return;
  for (uint32_t index : node->items) {
    BuildNode* leaf = pool.Take(items[index].bounds);
    leaf->items.push_back(index);
    node->children.push_back(leaf);
  }
  node->items.clear();
}

// Past kMaxChildren children a node's children are shared out under nodes of their own.
void LimitChildren(NodePool& pool, BuildNode* node) {
  // Twice kMaxChildren plus one children become three groups, the last with a single child; the
  // loop repeats while the groups are still too many. Their bounds are placeholders until
  // FitBounds.
  while (node->children.size() > kMaxChildren) {
    std::vector<BuildNode*> grouped;
    for (size_t first = 0; first < node->children.size(); first += kMaxChildren) {
      BuildNode* group = pool.Take(node->bounds);
      const size_t last = std::min(first + kMaxChildren, node->children.size());
      group->children.assign(node->children.begin() + first, node->children.begin() + last);
      grouped.push_back(group);
    }
    node->children = std::move(grouped);
  }
  for (BuildNode* child : node->children) LimitChildren(pool, child);
}

// Works from the leaves up and returns the subtree's node count. Inner bounds start from the first
// child, not from the old cell, which may be larger than its contents.
uint32_t FitBounds(BuildNode* node, const std::vector<Item>& items) {
  uint32_t count = 1;
  if (node->children.empty()) {
    if (!node->items.empty()) node->bounds = items[node->items.front()].bounds;
    return count;
  }
  bool first = true;
  for (BuildNode* child : node->children) {
    count += FitBounds(child, items);
    if (first) {
      node->bounds = child->bounds;
      first = false;
    } else {
      Grow(&node->bounds, child->bounds);
    }
  }
  return count;
}

void PackBox(const IMFBounds& bounds, TerrainNode* out) {
  const Vector4 centre = {(bounds.minimum[0] + bounds.maximum[0]) * 0.5f, (bounds.minimum[1] + bounds.maximum[1]) * 0.5f,
                          (bounds.minimum[2] + bounds.maximum[2]) * 0.5f, 0.0f};
  const Vector4 half = {(bounds.maximum[0] - bounds.minimum[0]) * 0.5f, (bounds.maximum[1] - bounds.minimum[1]) * 0.5f,
                        (bounds.maximum[2] - bounds.minimum[2]) * 0.5f, 0.0f};
  OrientedBox::SetFromAabb(&out->box, centre, half);
}

void Flatten(BuildNode* root, const std::vector<Item>& items, FlatTree* out) {
  struct Pending {
    BuildNode* node;
    uint32_t parent;
  };
  std::vector<Pending> stack = {{root, kNone}};
  std::vector<uint32_t> parentOf;
  while (!stack.empty()) {
    const Pending next = stack.back();
    stack.pop_back();
    const BuildNode* node = next.node;
    const uint32_t at = static_cast<uint32_t>(out->nodes.size());
    TerrainNode& flat = out->nodes.emplace_back();
    const bool leaf = node->children.empty() && !node->items.empty();
    if (leaf) {
      // A leaf keeps its item's oriented box; inner nodes get an axis-aligned one. Either goes in
      // before SetPacking, because the packing shares the centre's fourth word.
      flat.box = items[node->items.front()].box;
    } else {
      PackBox(node->bounds, &flat);
    }
    // The packing word is written once the subtree sizes are known; the child count now.
    flat.SetPacking(1, static_cast<uint8_t>(node->children.size()), false);
    out->leafItems.push_back(leaf ? node->items.front() : FlatTree::kNoItem);
    parentOf.push_back(next.parent);
    // Pushed last to first so that the first child is popped next: a root with children A and B,
    // where A has child C, comes out as root, A, C, B.
    for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) stack.push_back({*child, at});
  }
  // In preorder every node comes after its parent: summing from the end gives each size.
  std::vector<uint32_t> sizes(out->nodes.size(), 1);
  // For root, A, C, B the parents are none, 0, 1, 0 and the sizes end as 4, 2, 1, 1. The loop
  // stops before the root, which has no parent to add to.
  for (size_t i = out->nodes.size(); i-- > 1;) sizes[parentOf[i]] += sizes[i];
  for (size_t i = 0; i < out->nodes.size(); ++i) {
    TerrainNode& node = out->nodes[i];
    node.SetPacking(static_cast<uint16_t>(sizes[i]), node.ChildCount(), false);
    if (out->leafItems[i] != FlatTree::kNoItem) {
      reinterpret_cast<unsigned char*>(&node)[TerrainNode::kPayloadOffset] = kLeafFlag;
    }
  }
}

}  // namespace

bool LooselyContains(const IMFBounds& node, const Item& item) {
  for (int a = 0; a < 3; ++a) {
    // The centre must lie inside, ends included, while the bounds may stick out by half a side:
    // for a side from 0 to 50, an item may reach from -25 to 75.
    if (item.centre[a] < node.minimum[a] || item.centre[a] > node.maximum[a]) return false;
    const float slack = (node.maximum[a] - node.minimum[a]) * 0.5f;
    if (item.bounds.minimum[a] < node.minimum[a] - slack || item.bounds.maximum[a] > node.maximum[a] + slack) return false;
  }
  return true;
}

bool BuildTree(const std::vector<Item>& items, FlatTree* out) {
  out->nodes.clear();
  out->leafItems.clear();
  if (items.empty()) return false;
  NodePool pool;
  IMFBounds rootBounds = items.front().bounds;
  for (const Item& item : items) Grow(&rootBounds, item.bounds);
  BuildNode* root = pool.Take(rootBounds);
  for (uint32_t i = 0; i < items.size(); ++i) Insert(pool, root, items, i);
  CountItems(root);
  PruneEmpty(root);
  root = Collapse(root);
  OneItemPerLeaf(pool, root, items);
  LimitChildren(pool, root);
  // Checked before Flatten, which stores subtree sizes in 16 bits; on failure the output stays
  // empty.
  if (FitBounds(root, items) > kMaxNodes) return false;
  Flatten(root, items, out);
  return true;
}

}  // namespace zyn::IMFBuild
