/*
 * Flattens the selected placements into an array of nodes in preorder, so that a subtree is one
 * contiguous run, then computes a weight per node from the camera distance. Build links the nodes
 * and folds each parent chain's scale; ComputeWeights visits the top nodes and recurses, each node
 * passing its level and fraction down to its children. Parents come before their children
 * throughout, because a child's weight multiplies one already stored in the caller's array, which
 * needs room for GetCount() floats.
 */
#include "engine/render/world/ImfLodTree.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/render/models/LodWeights.h"

namespace zyn {
namespace {

// Below this many thresholds the level is searched one by one, else four at a time.
constexpr uint32_t kGroupedSearch = 4;
// Selections smaller than this share of all placements map parents through a hash map.
constexpr uint32_t kSparseShare = 4;

// The number of thresholds whose end lies below `s`.
int32_t LevelOf(const IMFLodNode& node, float s) {
  uint32_t level = 0;
  if (node.thresholdCount < kGroupedSearch) {
    while (level < node.thresholdCount && node.thresholds[level].end < s) ++level;
    return static_cast<int32_t>(level);
  }
  // Counts the ends below s in each group and stops at the first group that is not entirely below.
  // This relies on ascending ends: with 10, 20, 30, 40 and s = 25 two lie below, giving level 2.
  // An end equal to s does not count, as in the short search.
  while (level < node.thresholdCount) {
    uint32_t below = 0;
    const uint32_t group = std::min(kGroupedSearch, node.thresholdCount - level);
    for (uint32_t i = 0; i < group; ++i) below += node.thresholds[level + i].end < s ? 1 : 0;
    level += below;
    if (below < group) break;
  }
  return static_cast<int32_t>(level);
}

// How far s has come through the threshold pair of its level: a pair from 10 to 20 gives 0.5 at s
// = 15. Beyond the last pair there is nothing to cross, so the result is 0.
float FractionAt(const IMFLodNode& node, int32_t level, float s) {
  if (level >= static_cast<int32_t>(node.thresholdCount)) return 0.0f;
  const IMFLodThreshold& t = node.thresholds[level];
  if (s <= t.start) return 0.0f;
  if (s >= t.end) return 1.0f;
  return std::min((s - t.start) * t.inverse, 1.0f);
}

void CollectThresholds(const IMFLevelDesc& level, IMFLodNode* node) {
  node->thresholdCount = 0;
  for (uint32_t pair = 0; pair < IMFLevelDesc::kMaxThresholds; ++pair) {
    // Selected pairs are packed together, so levels count only those: mask 00101 puts pairs 0 and
    // 2 in slots 0 and 1.
    if ((level.thresholdMask >> pair & 1u) == 0) continue;
    IMFLodThreshold& t = node->thresholds[node->thresholdCount++];
    t.start = level.thresholds[pair][0];
    t.end = level.thresholds[pair][1];
    // Equal ends give a step: the fraction is then 0 below the end and 1 from it on.
    t.inverse = t.end > t.start ? 1.0f / (t.end - t.start) : 0.0f;
  }
}

// The node's own multiplier and offset, then its parents' in turn: each link scales what
// the chain below it gave and adds its offset.
void ComputeChainScale(const IMFPlacement* placements, uint32_t placementCount, uint32_t placement,
                       IMFLodNode* node) {
  float multiplier = 1.0f;
  float offset = 0.0f;
  int64_t at = placement;
  // An own scale of 2 and offset of 1 under a parent with 3 and 5 fold to 6 and 1 * 3 + 5 = 8, so
  // a distance of 10 gives 68 either way. Parents outside the selection count too, and the link
  // limit ends a chain that loops.
  for (uint32_t link = 0; link < IMFLodTree::kMaxChain && at >= 0 && at < placementCount; ++link) {
    const IMFLevelDesc& level = placements[at].level;
    multiplier *= level.multiplier;
    offset = offset * level.multiplier + level.offset;
    at = level.parent;
  }
  node->multiplier = multiplier;
  node->offset = offset;
}

}  // namespace

std::unique_ptr<IMFLodTree> IMFLodTree::Build(const IMFPlacement* placements, uint32_t placementCount,
                                              const uint32_t* selected, uint32_t count) {
  // Parent offsets are 16-bit: a larger selection cannot be linked.
  if (placements == nullptr || selected == nullptr || count == 0 || count > kMaxNodes) return nullptr;
  // The selection position of each selected placement: a hash map for a sparse
  // selection, an index array for a dense one.
  std::unordered_map<uint32_t, uint32_t> sparse;
  std::vector<int32_t> dense;
  const bool useMap = count < placementCount / kSparseShare;
  if (!useMap) dense.assign(placementCount, kNoNode);
  for (uint32_t i = 0; i < count; ++i) {
    if (selected[i] >= placementCount) continue;
    if (useMap) {
      // The first position wins for a placement selected twice, just as in the array branch. The
      // linking loop below then skips the later duplicates because their position does not match.
      sparse.emplace(selected[i], i);
    } else if (dense[selected[i]] == kNoNode) {
      dense[selected[i]] = static_cast<int32_t>(i);
    }
  }
  auto positionOf = [&](int32_t placement) -> int32_t {
    if (placement < 0 || static_cast<uint32_t>(placement) >= placementCount) return kNoNode;
    if (useMap) {
      const auto found = sparse.find(static_cast<uint32_t>(placement));
      return found != sparse.end() ? static_cast<int32_t>(found->second) : kNoNode;
    }
    return dense[static_cast<uint32_t>(placement)];
  };
  // Children per selection position, in selection order; a parent outside makes a top node.
  std::vector<std::vector<uint32_t>> children(count);
  std::vector<uint32_t> tops;
  for (uint32_t i = 0; i < count; ++i) {
    if (selected[i] >= placementCount || positionOf(static_cast<int32_t>(selected[i])) != static_cast<int32_t>(i))
      continue;
    const int32_t parent = positionOf(placements[selected[i]].level.parent);
    if (parent == kNoNode || parent == static_cast<int32_t>(i)) {
      tops.push_back(i);
    } else {
      children[static_cast<uint32_t>(parent)].push_back(i);
    }
  }
  auto tree = std::unique_ptr<IMFLodTree>(new IMFLodTree);
  // Placements that get no node, whether unselected or caught in a parent loop, keep kNoNode.
  tree->nodeOfPlacement_.assign(placementCount, kNoNode);
  struct Pending {
    uint32_t position;
    int32_t parentNode;
  };
  for (uint32_t top : tops) {
    // An explicit stack gives the depth-first order without recursion, so deep parent chains do
    // not use up the call stack.
    std::vector<Pending> stack = {{top, kNoNode}};
    while (!stack.empty()) {
      const Pending next = stack.back();
      stack.pop_back();
      const uint32_t placement = selected[next.position];
      // A parent loop never reaches a top node, so each position is placed once.
      if (tree->nodeOfPlacement_[placement] != kNoNode) continue;
      const IMFPlacement& object = placements[placement];
      const IMFLevelDesc& level = object.level;
      // Taken before the append, so it is the new node's own index.
      const uint32_t at = tree->GetCount();
      IMFLodNode& node = tree->nodes_.emplace_back();
      const Vector3 local = {level.centre[0], level.centre[1], level.centre[2], 1.0f};
      const Vector3 centre = TransformPoint(local, object.world);
      node.centre[0] = centre.x;
      node.centre[1] = centre.y;
      node.centre[2] = centre.z;
      // Relative and always negative for a child, since the parent was placed earlier: parent 3
      // and node 5 give -2. That leaves 0 free to mean a top node.
      node.parentOffset = next.parentNode == kNoNode ? 0 : static_cast<int16_t>(next.parentNode - static_cast<int32_t>(at));
      node.subtreeSize = 1;
      node.firstLevel = level.firstLevel;
      node.lastLevel = level.lastLevel < 0 ? level.firstLevel : level.lastLevel;
      node.flags = level.distanceFlags;
      node.maxDistance = level.maxDistance;
      CollectThresholds(level, &node);
      ComputeChainScale(placements, placementCount, placement, &node);
      tree->nodeOfPlacement_[placement] = static_cast<int32_t>(at);
      const std::vector<uint32_t>& kids = children[next.position];
      // Pushed in reverse so that the first child is popped first and siblings keep their
      // selection order.
      for (auto child = kids.rbegin(); child != kids.rend(); ++child)
        stack.push_back({*child, static_cast<int32_t>(at)});
    }
  }
  // Subtree sizes: in preorder each node follows its parent.
  for (uint32_t i = tree->GetCount(); i-- > 0;) {
    // Going backwards, a node's size is final before it is added to its parent's. For a root with
    // one child that has two leaves, the child reaches 3 and then the root 4.
    const IMFLodNode& node = tree->nodes_[i];
    if (node.parentOffset != 0) tree->nodes_[i + node.parentOffset].subtreeSize += node.subtreeSize;
  }
  return tree;
}

int32_t IMFLodTree::NodeOfPlacement(uint32_t placement) const {
  return placement < nodeOfPlacement_.size() ? nodeOfPlacement_[placement] : kNoNode;
}

void IMFLodTree::ZeroSubtree(uint32_t node, float* weights) const {
  // Preorder puts the node and all its descendants side by side, so one fill covers them.
  std::fill_n(weights + node, nodes_[node].subtreeSize, 0.0f);
}

void IMFLodTree::ComputeWeights(const Vector4& cameraOffset, float distanceFactor, float* weights) const {
  // Adding the subtree size jumps from one top node to the next.
  for (uint32_t top = 0; top < GetCount(); top += nodes_[top].subtreeSize) {
    if (!ComputeNodeWeights(top, cameraOffset, distanceFactor, weights, 0, 0.0f)) ZeroSubtree(top, weights);
  }
}

// The parent's weight must already be in the array when this runs for a child. The passed level
// and fraction are the parent's; top nodes ignore them and start from weight 1.
bool IMFLodTree::ComputeNodeWeights(uint32_t index, const Vector4& cameraOffset, float distanceFactor,
                                    float* weights, int32_t parentLevel, float parentFraction) const {
  const IMFLodNode& node = nodes_[index];
  const bool hasChildren = node.subtreeSize > 1;
  int32_t level = 0;
  float fraction = 0.0f;
  // Level and fraction serve only the children, so a leaf skips the distance work, and with it the
  // maxDistance test.
  if (hasChildren) {
    const float dx = node.centre[0] - cameraOffset.x;
    const float dy = node.centre[1] - cameraOffset.y;
    const float dz = node.centre[2] - cameraOffset.z;
    const float distance = std::sqrt(dx * dx + (dy * dy + dz * dz));
    const float s = std::max(0.0f, LodDistanceTransform(distance, distanceFactor, node.flags) * node.multiplier +
                                       node.offset);
    // Compared after scaling and offset, so maxDistance is in the same units as the thresholds.
    if (s >= node.maxDistance) {
      ZeroSubtree(index, weights);
      return false;
    }
    level = LevelOf(node, s);
    fraction = FractionAt(node, level, s);
  }
  float weight = 1.0f;
  if (node.parentOffset != 0) {
    const float parentWeight = weights[index + node.parentOffset];
    // The level just before firstLevel is let through because the node fades in across it. With
    // levels 1 to 2 and a parent fraction of 0.25, parent level 0 gives 0.25, level 1 gives 1 and
    // level 2 gives -0.75.
    if (parentLevel > node.lastLevel || parentLevel < node.firstLevel - 1) {
      weight = 0.0f;
    } else {
      float r = 1.0f;
      if (parentLevel == node.firstLevel - 1) {
        r = parentFraction;  // fading in
      } else if (parentLevel == node.lastLevel) {
        r = parentFraction - 1.0f;  // fading out
        // A fade-out that has not begun yields -1; it becomes 1 so that the node counts as fully
        // shown rather than as fading.
        if (r == -1.0f) r = 1.0f;
      }
      weight = parentWeight * r;
    }
  }
  weights[index] = weight;
  if (weight == 0.0f) {
    ZeroSubtree(index, weights);
    return false;
  }
  // Starts right after the node and hops over whole subtrees, so only direct children are visited
  // here; the recursion handles the deeper ones.
  for (uint32_t child = index + 1; child < index + node.subtreeSize; child += nodes_[child].subtreeSize) {
    if (!ComputeNodeWeights(child, cameraOffset, distanceFactor, weights, level, fraction)) ZeroSubtree(child, weights);
  }
  return true;
}

}  // namespace zyn
