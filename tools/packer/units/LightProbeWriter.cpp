/*
 * Flattens a group's light probes into one block of linked records inside a ByteLayout. The set
 * record comes first, then the cell, group and node arrays, and after them the pointer lists and
 * group descriptions those records refer to. Source indices become pointers computed from an
 * array's start and element size, so each array is reserved whole before any record is filled.
 * When the source has cells but no tree, a two-level tree is generated first.
 */
#include "tools/packer/units/LightProbeWriter.h"

#include <cstddef>

#include "engine/scene/cells/LightProbeData.h"

namespace packer {

namespace {

// Width of one pointer slot in the written data, whatever the pointer size of the machine running
// the packer.
constexpr uint32_t kPointerBytes = 4;

/// Appends a list of pointers to the elements of an array at `first`, by index.
uint32_t AppendPointerList(ByteLayout& out, const std::vector<uint32_t>& indices, uint32_t first, uint32_t elementBytes,
                           bool terminated) {
  // With `terminated`, the list gets one slot more than it has indices, and the loop leaves that
  // last slot without a target.
  const auto count = static_cast<uint32_t>(indices.size());
  const uint32_t list = out.Append((count + (terminated ? 1 : 0)) * kPointerBytes);
  // With `first` 100, `elementBytes` 48 and indices {2, 0}, the slots point at 196 and 100.
  // Indices are not range-checked here, so they must lie inside the array.
  for (uint32_t i = 0; i < count; ++i) out.Point(list + i * kPointerBytes, first + indices[i] * elementBytes);
  return list;
}

}  // namespace

// Node 0 is the root, and each cell listing in a group becomes a leaf directly under it; a cell
// listed by two groups gets two leaves. Groups listing cells {2, 0} and {1} give leaves 1, 2, 3
// with group 0, 0, 1 and cellIndex 0, 1, 0: cellIndex is the position in the group's list, not in
// `probes.cells`.
std::vector<LightProbeNodeSource> FlatProbeTree(const LightProbeSource& probes, float radius) {
  std::vector<LightProbeNodeSource> nodes(1);
  for (uint32_t g = 0; g < probes.groups.size(); ++g) {
    const std::vector<uint32_t>& cells = probes.groups[g].cells;
    for (uint32_t i = 0; i < cells.size(); ++i) {
      // Taken before the push, the size is the index the new leaf is about to get.
      nodes[0].children.push_back(static_cast<uint32_t>(nodes.size()));
      nodes.push_back({.centre = probes.cells[cells[i]].centre, .radius = radius, .group = g, .cellIndex = i});
    }
  }
  return nodes;
}

uint32_t AppendLightProbes(ByteLayout& out, const LightProbeSource& source) {
  // Works on a copy because the generated tree is stored in it.
  LightProbeSource probes = source;
  if (probes.nodes.empty() && !probes.cells.empty()) probes.nodes = FlatProbeTree(probes, 0.0f);
  using zyn::SceneLightProbeSet, zyn::SceneProbeCell, zyn::SceneProbeGroup, zyn::SceneProbeTreeNode;
  const auto cellCount = static_cast<uint32_t>(probes.cells.size());
  const auto groupCount = static_cast<uint32_t>(probes.groups.size());
  const auto nodeCount = static_cast<uint32_t>(probes.nodes.size());
  const uint32_t set = out.Append(sizeof(SceneLightProbeSet));
  const uint32_t cells = out.Append(cellCount * sizeof(SceneProbeCell));
  const uint32_t groups = out.Append(groupCount * sizeof(SceneProbeGroup));
  const uint32_t nodes = out.Append(nodeCount * sizeof(SceneProbeTreeNode));
  out.Put<uint32_t>(set + offsetof(SceneLightProbeSet, probeCount), cellCount);
  out.Put<uint32_t>(set + offsetof(SceneLightProbeSet, nodeCount), nodeCount);
  out.Put<uint32_t>(set + offsetof(SceneLightProbeSet, groupCount), groupCount);
  if (cellCount != 0) out.Point(set + offsetof(SceneLightProbeSet, storage), cells);
  if (nodeCount != 0) {
    // Root and array share an offset, so a supplied tree must have its root at node 0.
    out.Point(set + offsetof(SceneLightProbeSet, root), nodes);
    out.Point(set + offsetof(SceneLightProbeSet, nodes), nodes);
  }
  if (groupCount != 0) out.Point(set + offsetof(SceneLightProbeSet, groups), groups);

  for (uint32_t c = 0; c < cellCount; ++c) {
    const LightProbeCellSource& source = probes.cells[c];
    const uint32_t at = cells + c * static_cast<uint32_t>(sizeof(SceneProbeCell));
    for (uint32_t i = 0; i < 3; ++i) out.Put<float>(at + offsetof(SceneProbeCell, centre) + 4 * i, source.centre[i]);
    for (uint32_t k = 0; k < SceneProbeCell::kCoefficientCount; ++k) {
      out.Put<float>(at + offsetof(SceneProbeCell, coefficients) + 4 * k, source.coefficients[k]);
    }
    out.Put<uint32_t>(at + offsetof(SceneProbeCell, neighbourCount), static_cast<uint32_t>(source.neighbours.size()));
    if (!source.neighbours.empty()) {
      // The list is appended while the record is being filled; `at` is an offset, so it still
      // names the same record after the layout grows.
      out.Point(at + offsetof(SceneProbeCell, neighbours),
                AppendPointerList(out, source.neighbours, cells, sizeof(SceneProbeCell), false));
    }
  }
  for (uint32_t g = 0; g < groupCount; ++g) {
    const LightProbeGroupSource& source = probes.groups[g];
    const uint32_t at = groups + g * static_cast<uint32_t>(sizeof(SceneProbeGroup));
    const uint32_t description = out.Append(sizeof(zyn::SceneProbeDescription));
    for (uint32_t i = 0; i < 3; ++i) out.Put<uint8_t>(description + offsetof(zyn::SceneProbeDescription, tint) + i, source.tint[i]);
    out.Put<float>(description + offsetof(zyn::SceneProbeDescription, value1), source.value1);
    out.Put<float>(description + offsetof(zyn::SceneProbeDescription, value2), source.value2);
    out.Point(at + offsetof(SceneProbeGroup, description), description);
    out.Put<uint32_t>(at + offsetof(SceneProbeGroup, tintIndex), source.tintIndex);
    out.Put<uint32_t>(at + offsetof(SceneProbeGroup, cellCount), static_cast<uint32_t>(source.cells.size()));
    if (!source.cells.empty()) {
      out.Point(at + offsetof(SceneProbeGroup, cells), AppendPointerList(out, source.cells, cells, sizeof(SceneProbeCell), false));
    }
  }
  for (uint32_t n = 0; n < nodeCount; ++n) {
    const LightProbeNodeSource& source = probes.nodes[n];
    const uint32_t at = nodes + n * static_cast<uint32_t>(sizeof(SceneProbeTreeNode));
    for (uint32_t i = 0; i < 3; ++i) out.Put<float>(at + offsetof(SceneProbeTreeNode, centre) + 4 * i, source.centre[i]);
    out.Put<float>(at + offsetof(SceneProbeTreeNode, radius), source.radius);
    // A node without children is written as a leaf. A group index outside the array leaves the
    // group pointer unset, while cellIndex is written regardless.
    if (source.children.empty()) {
      if (source.group < groupCount) {
        out.Point(at + offsetof(SceneProbeTreeNode, group), groups + source.group * static_cast<uint32_t>(sizeof(SceneProbeGroup)));
      }
      out.Put<uint32_t>(at + offsetof(SceneProbeTreeNode, cellIndex), source.cellIndex);
    } else {
      // Nodes store no child count, so this list, unlike the others, takes the extra end slot.
      out.Point(at + offsetof(SceneProbeTreeNode, children),
                AppendPointerList(out, source.children, nodes, sizeof(SceneProbeTreeNode), true));
    }
  }
  return set;
}

}  // namespace packer
