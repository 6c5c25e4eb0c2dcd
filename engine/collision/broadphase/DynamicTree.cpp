#include "engine/collision/broadphase/DynamicTree.h"

#include <initializer_list>
#include <utility>

#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

bool SameBox(const Aabb& a, const Aabb& b) {
  return a.minimum.x == b.minimum.x && a.minimum.y == b.minimum.y && a.minimum.z == b.minimum.z &&
         a.maximum.x == b.maximum.x && a.maximum.y == b.maximum.y && a.maximum.z == b.maximum.z;
}

/// A candidate of the sibling search: a node and the growth its ancestors already took.
struct SiblingCandidate {
  BroadPhaseNode* node;
  double inherited;
};

Vector3 Centre(const Aabb& box) { return vec::Scale(vec::Add(box.minimum, box.maximum), 0.5f); }

/// Puts the items whose centre lies strictly beyond `split` on `axis` first; returns how many.
uint32_t PartitionBeyond(BroadPhaseItem** items, uint32_t count, int axis, float split) {
  uint32_t first = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (vec::Lane(Centre(items[i]->box), axis) > split) std::swap(items[i], items[first++]);
  }
  return first;
}

}  // namespace

double BoxVolume(const Aabb& box) {
  const double x = static_cast<double>(box.maximum.x) - box.minimum.x;
  const double y = static_cast<double>(box.maximum.y) - box.minimum.y;
  const double z = static_cast<double>(box.maximum.z) - box.minimum.z;
  return x * y * z;
}

Aabb UnionBox(const Aabb& a, const Aabb& b) {
  Aabb out;
  out.minimum = vec::Min(a.minimum, b.minimum);
  out.maximum = vec::Max(a.maximum, b.maximum);
  out.minimum.w = 0.0f;
  out.maximum.w = 0.0f;
  return out;
}

DynamicTree::DynamicTree(uint32_t nodeCapacity)
    : capacity_(nodeCapacity), nodes_(std::make_unique<BroadPhaseNode[]>(nodeCapacity)) {
  Clear();
}

void DynamicTree::Clear() {
  free_ = nullptr;
  for (uint32_t i = capacity_; i-- > 0;) {
    nodes_[i] = {};
    nodes_[i].nextFree = free_;
    free_ = &nodes_[i];
  }
  root_ = nullptr;
  inUse_ = 0;
}

BroadPhaseNode* DynamicTree::Alloc() {
  BroadPhaseNode* node = free_;
  if (node == nullptr) return nullptr;
  free_ = node->nextFree;
  *node = {};
  ++inUse_;
  return node;
}

void DynamicTree::Free(BroadPhaseNode* node) {
  *node = {};
  node->nextFree = free_;
  free_ = node;
  --inUse_;
}

BroadPhaseNode* DynamicTree::FindSibling(const Aabb& box) const {
  // Pairing with node N costs the new parent's volume plus what N's ancestors grow by; a
  // descendant of N costs at least the leaf's own volume plus N's growth more.
  const double leafVolume = BoxVolume(box);
  BroadPhaseNode* best = root_;
  double bestCost = BoxVolume(UnionBox(box, root_->box));
  SiblingCandidate stack[kTreeStackDepth];
  uint32_t size = 0;
  stack[size++] = {root_, 0.0};
  while (size > 0) {
    const SiblingCandidate candidate = stack[--size];
    const double joined = BoxVolume(UnionBox(box, candidate.node->box));
    const double cost = candidate.inherited + joined;
    if (cost < bestCost) {
      bestCost = cost;
      best = candidate.node;
    }
    if (candidate.node->IsLeaf()) continue;
    const double inherited = candidate.inherited + joined - BoxVolume(candidate.node->box);
    if (inherited + leafVolume >= bestCost) continue;
    for (BroadPhaseNode* child : {candidate.node->childA, candidate.node->childB}) {
      if (size < kTreeStackDepth) stack[size++] = {child, inherited};
    }
  }
  return best;
}

BroadPhaseNode* DynamicTree::Insert(BroadPhaseItem* item) {
  BroadPhaseNode* leaf = Alloc();
  if (leaf == nullptr) return nullptr;
  leaf->box.Assign(item->box.minimum, item->box.maximum);
  leaf->item = item;
  item->node = leaf;
  if (root_ == nullptr) {
    root_ = leaf;
    return leaf;
  }
  BroadPhaseNode* parent = Alloc();
  if (parent == nullptr) {
    item->node = nullptr;
    Free(leaf);
    return nullptr;
  }
  BroadPhaseNode* sibling = FindSibling(leaf->box);
  BroadPhaseNode* grand = sibling->parent;
  parent->box = UnionBox(leaf->box, sibling->box);
  parent->childA = sibling;
  parent->childB = leaf;
  parent->parent = grand;
  sibling->parent = parent;
  leaf->parent = parent;
  if (grand == nullptr) {
    root_ = parent;
  } else {
    (grand->childA == sibling ? grand->childA : grand->childB) = parent;
    RefitUpwards(grand);
  }
  return leaf;
}

void DynamicTree::Remove(BroadPhaseItem* item) {
  BroadPhaseNode* leaf = item->node;
  item->node = nullptr;
  if (leaf == nullptr) return;
  BroadPhaseNode* parent = leaf->parent;
  if (parent == nullptr) {
    root_ = nullptr;
    Free(leaf);
    return;
  }
  BroadPhaseNode* sibling = parent->childA == leaf ? parent->childB : parent->childA;
  BroadPhaseNode* grand = parent->parent;
  sibling->parent = grand;
  if (grand == nullptr) {
    root_ = sibling;
  } else {
    (grand->childA == parent ? grand->childA : grand->childB) = sibling;
    RefitUpwards(grand);
  }
  Free(parent);
  Free(leaf);
}

void DynamicTree::RefitUpwards(BroadPhaseNode* node) {
  for (; node != nullptr; node = node->parent) {
    const Aabb refit = UnionBox(node->childA->box, node->childB->box);
    if (SameBox(refit, node->box)) return;
    node->box = refit;
    Rotate(node);
  }
}

void DynamicTree::Rotate(BroadPhaseNode* node) {
  // Swapping a child with one of its sibling's children changes only that sibling's box:
  // take the swap that shrinks it most.
  BroadPhaseNode* best = nullptr;
  BroadPhaseNode* bestGrandchild = nullptr;
  double bestGain = 0.0;
  for (BroadPhaseNode* uncle : {node->childA, node->childB}) {
    BroadPhaseNode* aunt = uncle == node->childA ? node->childB : node->childA;
    if (aunt->IsLeaf()) continue;
    const double before = BoxVolume(aunt->box);
    for (BroadPhaseNode* grandchild : {aunt->childA, aunt->childB}) {
      BroadPhaseNode* stays = grandchild == aunt->childA ? aunt->childB : aunt->childA;
      const double gain = before - BoxVolume(UnionBox(uncle->box, stays->box));
      if (gain > bestGain) {
        bestGain = gain;
        best = uncle;
        bestGrandchild = grandchild;
      }
    }
  }
  if (best == nullptr) return;
  BroadPhaseNode* aunt = bestGrandchild->parent;
  (node->childA == best ? node->childA : node->childB) = bestGrandchild;
  bestGrandchild->parent = node;
  (aunt->childA == bestGrandchild ? aunt->childA : aunt->childB) = best;
  best->parent = aunt;
  aunt->box = UnionBox(aunt->childA->box, aunt->childB->box);
}

void DynamicTree::Rebuild(BroadPhaseItem** items, uint32_t count) {
  Clear();
  if (count > 0) root_ = BuildRange(items, count, nullptr);
}

BroadPhaseNode* DynamicTree::BuildRange(BroadPhaseItem** items, uint32_t count, BroadPhaseNode* parent) {
  BroadPhaseNode* node = Alloc();
  node->parent = parent;
  if (count == 1) {
    node->box.Assign(items[0]->box.minimum, items[0]->box.maximum);
    node->item = items[0];
    items[0]->node = node;
    return node;
  }
  Aabb bounds = items[0]->box;
  for (uint32_t i = 1; i < count; ++i) bounds = UnionBox(bounds, items[i]->box);
  node->box = UnionBox(bounds, bounds);
  const Vector3 extent = vec::Sub(bounds.maximum, bounds.minimum);
  int axis = 0;
  if (extent.y > vec::Lane(extent, axis)) axis = 1;
  if (extent.z > vec::Lane(extent, axis)) axis = 2;
  const Vector3 centre = Centre(bounds);
  // A split that leaves a single item behind is taken: that item is the one whose box
  // stretches the set's (a ground box among the bodies on it). Passing it over for the next
  // axis, as long as no split leaves two, ends in peeling one arbitrary item a level, and
  // the big box's side of the tree becomes a list hundreds deep that every pair search
  // walks to its end.
  uint32_t first = 0;
  for (int tried = 0; tried < 3; ++tried, axis = (axis + 1) % 3) {
    first = PartitionBeyond(items, count, axis, vec::Lane(centre, axis));
    if (first != 0 && first < count) break;
    first = 0;
  }
  if (first == 0) first = 1;
  node->childA = BuildRange(items, first, node);
  node->childB = BuildRange(items + first, count - first, node);
  return node;
}

void DynamicTree::Shift(const Vector3& delta) {
  for (uint32_t i = 0; i < capacity_; ++i) {
    BroadPhaseNode& node = nodes_[i];
    if (node.item == nullptr && node.childA == nullptr) continue;
    node.box.Assign(vec::Add(node.box.minimum, delta), vec::Add(node.box.maximum, delta));
  }
}

}  // namespace zyn
