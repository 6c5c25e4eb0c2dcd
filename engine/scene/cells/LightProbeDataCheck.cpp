/*
 * Validates a loaded probe set before its pointers are followed, working from the outside in. The
 * set record and its three arrays are bounds-checked first, because the later steps read their
 * elements directly. Pointers into those arrays are then accepted by turning them into an index,
 * and the tree is walked last, relying on the arrays and groups already checked. The first failure
 * ends the check and passes its reason up.
 */
#include <cstring>
#include <vector>

#include "engine/instance/objects/LoadedSpan.h"
#include "engine/scene/cells/LightProbeData.h"

namespace zyn {

namespace {

// Writes the reason only on refusal, so a successful check leaves *why as the caller set it. The
// messages are string literals, so the pointer stays valid after the call.
bool RefuseProbes(const char** why, const char* what) {
  if (why != nullptr) *why = what;
  return false;
}

/// `count` elements at `at` inside the section; an empty array may be null.
template <typename T>
bool ArrayFits(const T* at, uint64_t count, const void* base, size_t size) {
  // The pointer is not looked at for a zero count, so callers must not dereference it in that
  // case.
  if (count == 0) return true;
  return at != nullptr && ElementsInsideSection(at, count, base, size);
}

/// The index of `element` in the array of `count` elements at `first`, or -1 when it is not
/// one of them.
template <typename T>
int64_t IndexIn(const T* element, const T* first, uint32_t count) {
  if (element == nullptr || first == nullptr) return -1;
  const auto at = reinterpret_cast<uintptr_t>(element), begin = reinterpret_cast<uintptr_t>(first);
  // The order test comes first because the unsigned subtraction would wrap for an address below
  // the array. With 128-byte probe cells, an offset of 256 gives index 2, while 130 leaves a
  // remainder of 2 and is refused.
  if (at < begin || (at - begin) % sizeof(T) != 0) return -1;
  const uintptr_t index = (at - begin) / sizeof(T);
  return index < count ? static_cast<int64_t>(index) : -1;
}

/// A list of `count` cell pointers, each one of the storage's cells.
bool CellListFits(const Ptr32<SceneProbeCell>* list, uint32_t count, const SceneLightProbeSet& set, const void* base,
                  size_t size) {
  if (!ArrayFits(list, count, base, size)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    // A null entry is refused too, since IndexIn returns -1 for it.
    if (IndexIn<SceneProbeCell>(list[i].Get(), set.storage.Get(), set.probeCount) < 0) return false;
  }
  return true;
}

/// Walks the tree from the root, each node at most once; false at the first fault.
bool TreeFits(const SceneLightProbeSet& set, const void* base, size_t size, const char** why) {
  const SceneProbeTreeNode* nodes = set.nodes.Get();
  const int64_t root = IndexIn<SceneProbeTreeNode>(set.root.Get(), nodes, set.nodeCount);
  if (root < 0) return RefuseProbes(why, "Light probes: the root is not a node of the tree");
  std::vector<bool> reached(set.nodeCount, false);
  std::vector<uint32_t> pending{static_cast<uint32_t>(root)};
  // Nodes are marked when queued, not when popped, so none is queued twice and the walk ends after
  // at most nodeCount pops. Marking the root here also catches a child link back to it.
  reached[static_cast<size_t>(root)] = true;
  while (!pending.empty()) {
    const SceneProbeTreeNode& node = nodes[pending.back()];
    pending.pop_back();
    uint32_t childCount = 0;
    if (const Ptr32<SceneProbeTreeNode>* children = node.children.Get()) {
      for (;; ++childCount) {
        // The list stores no length, so each entry is checked before it is read, the terminating
        // null included.
        if (!ElementsInsideSection(children + childCount, 1, base, size)) {
          return RefuseProbes(why, "Light probes: a list of child nodes runs out of the section");
        }
        const SceneProbeTreeNode* child = children[childCount].Get();
        if (child == nullptr) break;
        const int64_t index = IndexIn(child, nodes, set.nodeCount);
        if (index < 0) return RefuseProbes(why, "Light probes: a child is not a node of the tree");
        if (reached[static_cast<size_t>(index)]) return RefuseProbes(why, "Light probes: a node is reached twice");
        reached[static_cast<size_t>(index)] = true;
        pending.push_back(static_cast<uint32_t>(index));
      }
    }
    // The root may stand alone without children: the set then yields no cell.
    if (childCount != 0 || &node == set.root.Get()) continue;
    const int64_t group = IndexIn(node.group.Get(), set.groups.Get(), set.groupCount);
    if (group < 0) return RefuseProbes(why, "Light probes: a leaf names no group of the set");
    // A group with no cells fails here for any index. The group's own cell list was checked before
    // the walk, so a valid index leads to a cell of the storage.
    if (node.cellIndex >= set.groups.Get()[group].cellCount) return RefuseProbes(why, "Light probes: a leaf's cell index is past its group's cells");
  }
  return true;
}

}  // namespace

bool CheckLightProbeSet(const SceneLightProbeSet* set, const void* base, size_t size, const char** why) {
  if (set == nullptr || !ElementsInsideSection(set, 1, base, size)) {
    return RefuseProbes(why, "Light probes: the probe set lies outside the section");
  }
  if (!ArrayFits(set->storage.Get(), set->probeCount, base, size)) {
    return RefuseProbes(why, "Light probes: the probe cells lie outside the section");
  }
  if (!ArrayFits(set->nodes.Get(), set->nodeCount, base, size) || !ArrayFits(set->groups.Get(), set->groupCount, base, size)) {
    return RefuseProbes(why, "Light probes: the tree's nodes or the groups lie outside the section");
  }
  for (uint32_t c = 0; c < set->probeCount; ++c) {
    const SceneProbeCell& cell = set->storage.Get()[c];
    if (!CellListFits(cell.neighbours.Get(), cell.neighbourCount, *set, base, size)) {
      return RefuseProbes(why, "Light probes: a cell's neighbours are not cells of the set");
    }
  }
  for (uint32_t g = 0; g < set->groupCount; ++g) {
    const SceneProbeGroup& group = set->groups.Get()[g];
    if (group.description.Get() == nullptr || !ElementsInsideSection(group.description.Get(), 1, base, size)) {
      return RefuseProbes(why, "Light probes: a group's description lies outside the section");
    }
    if (group.tintIndex >= SceneProbeGroup::kTintEntries) return RefuseProbes(why, "Light probes: a group's tint index is past the tint table");
    if (!CellListFits(group.cells.Get(), group.cellCount, *set, base, size)) {
      return RefuseProbes(why, "Light probes: a group's cells are not cells of the set");
    }
  }
  // Without a root there is no tree to walk, but the arrays, cells and groups have still had to
  // pass.
  if (set->root.Get() == nullptr) return true;
  return TreeFits(*set, base, size, why);
}

}  // namespace zyn
